// The Proximity page's bar: name order and the row and column searches, and
// under the reveal button which guests show (all, one group, one group with
// everyone who has a level with it), which columns show, the assignable-only
// switch and the bulk edit. Every control acts on the grid at once; the
// shell keeps the plan's choices with its view state.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>

class MNAffinityView;
class MNFindEdit;
class MNGroup;
class MNView;
class QShowEvent;

namespace Ui {
class MNAffinityViewFilter;
}

class MNAffinityViewFilterImpl : public QWidget
{
    Q_OBJECT
public:
    MNAffinityViewFilterImpl(QWidget *parent, MNView *view);
    ~MNAffinityViewFilterImpl() override;

    void setView(MNView *view);
    MNAffinityView *view() const { return m_view; }
    Ui::MNAffinityViewFilter *form() const { return m_ui.get(); }
    MNFindEdit *rowSearchField() const { return m_findRowLineEdit; }
    MNFindEdit *columnSearchField() const { return m_findColLineEdit; }
    // The groups of the group list, in its order, as the plan holds them now.
    QList<MNGroup *> groups() const;

    // The choices kept with the plan.
    int nameOrder() const;
    int showBy() const;
    bool assignableOnly() const;
    int showColumns() const;
    // A plan's choices, with no slot running: the grid and the group list
    // catch up on the refresh that follows (or when next shown).
    void restoreOptions(int nameOrder, int showBy, bool assignableOnly, int showColumns);
    // Before another plan replaces this one.
    void clearSearchFields();

public slots:
    void findRow();
    void findCol();
    void nameOrderChanged();
    void showColsChanged();
    void updateFromShowBy();
    void groupSelected();
    void prevGroup();
    void nextGroup();
    void assignableToggled();
    void reveal(bool show);
    void updateGroups();
    void onBulkEdit();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateBulkEditButton();
    // The group of the combo's current entry; null for none or a group the
    // plan no longer has.
    MNGroup *currentGroup() const;

    std::unique_ptr<Ui::MNAffinityViewFilter> m_ui;
    MNFindEdit *m_findRowLineEdit = nullptr;
    MNFindEdit *m_findColLineEdit = nullptr;
    MNAffinityView *m_view = nullptr;
    // The entries' groups by id: undo and imports replace the plan's groups.
    QStringList m_groupIds;
    // The group shown, kept while the plan has no groups at all (a plan
    // opened again is emptied first), found again by its id.
    QString m_shownGroupId;
    bool m_groupsPending = false;
    // The show-by choice the groups list was last filled for.
    int m_appliedShowBy = 0;
};

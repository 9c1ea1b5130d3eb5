// The bar above the guests and groups lists: mode, multi-level sort, search,
// assignment and RSVP filters, the columns shown and the hover marking. It
// only forwards choices to its list and asks the list which controls apply.
#pragma once

#include "mnguestslistview.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class MNFindEdit;
class QCheckBox;

namespace Ui {
class MNGuestViewFilter;
}

// The guests pane's part of the per-plan view state.
struct MNGuestsViewState
{
    // display name, last, VIP, title, suffix, assigned, RSVP, first, locked,
    // meal, notes, special, work phone, home phone, mobile, email, group
    QList<bool> columnFlags;
    bool hoverMark = true;
    bool searchAll = true;
    QList<bool> customFieldFlags;
    // By column number, custom columns included.
    QList<int> columnWidths;
    // For each visual position, the column shown there.
    QList<int> columnOrder;
    QList<MNSortKey> sortKeys;
};

// Runs the multi-level sort dialog over the keys; true when confirmed.
using MNSortGuestsDialog =
        std::function<bool(QWidget *parent, MNDocument *document, const QStringList &columnLabels,
                           QList<MNSortKey> &keys)>;

class MNGuestViewFilterImpl : public QWidget
{
    Q_OBJECT
public:
    MNGuestViewFilterImpl(QWidget *parent, MNGuestsListView *list);
    ~MNGuestViewFilterImpl() override;

    void setListView(MNGuestsListView *list);
    // The page container's name for setListView.
    void setView(MNGuestsListView *list) { setListView(list); }
    MNGuestsListView *listView() const { return m_listView; }

    void updateSearchHints();
    QList<bool> customFieldStates() const;
    MNGuestsViewState viewState() const;
    void restoreViewState(const MNGuestsViewState &state);
    // Before another plan is shown: no search text and no assignment or RSVP
    // filter is left over from the plan before, as neither is kept with a plan.
    void clearSearchAndFilters();

    // The sort dialog lives with the guest editing dialogs; until one is
    // registered the sort button stays disabled.
    static void setSortGuestsDialog(MNSortGuestsDialog dialog);

public slots:
    void setHoverMarkEnabled(bool enabled);

protected slots:
    void showDisplayNameChanged(bool show);
    void showTitleChanged(bool show);
    void showFirstNameChanged(bool show);
    void showLastNameChanged(bool show);
    void showSuffixChanged(bool show);
    void showAssignedChanged(bool show);
    void showLockedChanged(bool show);
    void showVIPChanged(bool show);
    void showAcceptedChanged(bool show);
    void showMealChanged(bool show);
    void showNotesChanged(bool show);
    void showSpecialChanged(bool show);
    void showWorkPhoneChanged(bool show);
    void showHomePhoneChanged(bool show);
    void showMobilePhoneChanged(bool show);
    void showEmailChanged(bool show);
    void showGroupChanged(bool show);
    void reveal(bool revealed);
    void search();
    void onAssignedFilterChanged();
    void onRSVPFilterChanged();
    void changeMode();
    void updateCustomFields();
    void customCheckBoxToggled(bool show);
    void changeHoverMark(bool on);
    void onSearchAllChanged();
    void onSortGuests();
    void onFilterToggled(bool on);

private:
    using ColumnToggle = void (MNGuestsListView::*)(bool);
    // The 17 column boxes with their list switches, in the order of the
    // view state's column flags.
    QList<QPair<QCheckBox *, ColumnToggle>> columnBoxesInStateOrder() const;
    void toggled(ColumnToggle toggle, bool show);

    std::unique_ptr<Ui::MNGuestViewFilter> m_ui;
    MNFindEdit *m_findLineEdit = nullptr;
    MNGuestsListView *m_listView = nullptr;
    QList<QCheckBox *> m_customCheckBoxes;
    QMetaObject::Connection m_customFieldsConnection;
    QList<QMetaObject::Connection> m_expandConnections;
};

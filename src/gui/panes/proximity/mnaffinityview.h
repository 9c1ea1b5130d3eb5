// The Proximity page's grid: a row and a column for every guest its bar lets
// through, in the same order on both axes, and in each cell the level wished
// between the two guests. The plan stores one level per pair, so a level set
// at (A, B) shows at (B, A) as well; the diagonal holds none.
#pragma once

#include "mnaffinitytable.h"
// The slots carry guests, which the meta-object wants whole.
#include "mnguest.h"
#include "mnview.h"

#include <QList>
#include <QString>

class MNGroup;
class QMouseEvent;
class QPaintEvent;
class QShowEvent;

class MNAffinityView : public MNAffinityTable, public MNView
{
    Q_OBJECT
public:
    // Which columns show: all, only those without a level, only those with one.
    enum ShowColumns { ShowAllColumns = 0, HideNonEmptyColumns = 1, HideEmptyColumns = 2 };

    MNAffinityView(QWidget *parent, MNDocument *document);

    // A name order outside the known codes is the default "Last, First".
    static int validNameOrder(int code);

    int nameOrder() const { return m_nameOrder; }
    int showColumns() const { return m_showColumns; }
    // The group the grid shows, as the plan holds it now; null for none or
    // a group the plan no longer has.
    MNGroup *groupFilter() const;
    bool withProximity() const { return m_withProximity; }
    bool assignableOnly() const { return m_assignableOnly; }
    QString rowSearch() const { return m_rowSearch; }
    QString columnSearch() const { return m_columnSearch; }
    // Levels set through this grid since it was made.
    int levelsSet() const { return m_levelsSet; }
    // Row i and column i stand for guest i.
    const QList<MNGuest *> &guests() const { return m_guests; }

    // Each rebuilds or re-filters and marks the plan modified.
    void setNameOrder(int code);
    void setShowColumns(int mode);
    // A plan's stored choices, taken as they are: the refresh that follows
    // the opened plan builds the grid.
    void restoreNameOrder(int code);
    void restoreShowColumns(int mode);
    // Rebuilds when any of the three changes; true when it did.
    bool setGroupFilter(MNGroup *group, bool withProximity, bool assignableOnly);
    // Blanks alone filter nothing; the match ignores case.
    void setRowSearch(const QString &text);
    void setColumnSearch(const QString &text);

    // Whether the filters let the guest in.
    bool isShownGuest(MNGuest *guest) const;
    // Adds the guest's row and column in name order; -1 when not shown.
    int insertGuest(MNGuest *guest);
    // Adds or removes the guest's row and column as the filters now say.
    void updateGuest(MNGuest *guest);
    // A column is empty when the plan holds no level between its guest and
    // any other guest of the grid, hidden rows included.
    bool isColumnEmpty(int column) const;

    int proximityAt(int row, int column) const override;
    // An undo step, then the level stored and the plan rescored; nothing
    // when the pair holds that level already.
    void setProximityAt(int row, int column, int level) override;

    // MNView: the grid offers no command on its selection.
    void deleteSelection() override { }
    void editProperties() override { }
    void unassignSelection() override { }
    void insertSeat() override { }
    void print() override { }
    void copyToClipboard() override { }
    void rotateClockwise() override { }
    void rotateAntiClockwise() override { }
    void setSelectionProximity(int) override { }
    void changeGroup() override { }
    void moveToBack() override { }
    bool canDelete() const override { return false; }
    bool canEditProperties() const override { return false; }
    bool canUnassign() const override { return false; }
    bool canInsertSeat() const override { return false; }
    bool canShuffleGuests() const override { return false; }
    // Whether getSelection reports a guest: the current row's.
    bool hasSelectedGuests() const override;
    bool canPrint() const override { return false; }
    bool canCopy() const override { return false; }
    bool canSetProximity() const override { return false; }
    bool canRotate() const override { return false; }
    bool canChangeGroup() const override { return false; }
    bool canMoveToBack() const override { return false; }
    void selectAll() override { }
    bool canSelectAll() const override { return false; }
    void getSelection(QList<MNGuest *> &guests, QList<MNGuest *> &seatedGuests,
                      QList<MNTable *> &tables, QList<TableSeat> &seats) const override;
    // Selects the first guest's whole row, without a current cell.
    void selectObjects(const QList<MNGuest *> &guests, const QList<MNGuest *> &seatedGuests,
                       const QList<MNTable *> &tables, bool scrollTo) override;
    QString viewName() const override { return QStringLiteral("proximity_table"); }
    void clearView() override;

public slots:
    void updateOnNewGuest(MNGuest *guest);
    void updateOnDeleteGuest(MNGuest *guest);
    void updateOnEditGuests(const QList<MNGuest *> &guests);
    void updateOnChangeGroup(const QList<MNGuest *> &guests);
    void updateOnEditAffinity(MNGuest *guest1, MNGuest *guest2);
    void updateOnRefresh();
    void updateOnClear();
    void updateOnAssignmentAllowedForRSVPChanged();
    void setActiveView();
    void checkForSetProximityBalloonTip();

protected:
    bool rebuildNow() override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    bool isShownGuestOf(MNGuest *guest, const MNGroup *group) const;
    void removeGuestAt(int index);
    QString nameOf(const MNGuest *guest) const;
    // Per grid guest: whether some other grid guest shares a level with it.
    QList<bool> columnsWithLevels() const;
    void applyColumnFilter(int column, bool hasLevels);
    void applyColumnFilterToAll();
    void applyRowFilter(int row);
    void applyRowFilterToAll();

    int m_nameOrder = 1;
    int m_showColumns = ShowAllColumns;
    QList<MNGuest *> m_guests;
    // The group by its id: undo and imports replace the plan's groups.
    QString m_groupFilterId;
    bool m_withProximity = false;
    bool m_assignableOnly = false;
    QString m_columnSearch;
    QString m_rowSearch;
    int m_levelsSet = 0;
};

// The Guests pane: one sortable row per guest of the plan, following every
// change of the plan, filtered by its filter bar, dragged to the seating
// panes and edited in place in its Edit mode.
#pragma once

// Whole plan types: signals and slots carry them, and their meta-types need them.
#include "mneditablelistview.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnlistviewitem.h"
#include "mnpropertychoice.h"
#include "mntable.h"

#include <QCollatorSortKey>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMimeData;

// A sort level: a column and its order. The first key is the primary one.
using MNSortKey = QPair<int, Qt::SortOrder>;

class MNGuestListViewItem : public MNListViewItem
{
public:
    MNGuestListViewItem(QTreeWidget *parent, MNDocument *document, MNGuest *guest);
    MNGuestListViewItem(QTreeWidgetItem *parent, MNDocument *document, MNGuest *guest);

    virtual MNGuest *guest() const { return m_guest; }
    // A row kept out of the tree while the plan is replaced (Undo, Redo)
    // names no guest until it is given the guest of the same id, whose
    // cells it then shows.
    void setGuest(MNGuest *guest);
    // Rewrites every cell from the guest; a sorted tree re-places the row.
    virtual void updateContent();

    bool operator<(const QTreeWidgetItem &other) const override;
    void showContextMenu(const QPoint &globalPos) override;

    // The lower-case sort text of a column; empty beyond the columns.
    QString sortKey(int column) const;
    // Columns whose order is a number (picture, title and suffix ranks,
    // locked, VIP, RSVP, Yes/No fields) give it here; nullopt for text.
    std::optional<int> sortRank(int column) const;
    // Negative, zero or positive as this row sorts before, with or after
    // the other in the column, ascending.
    int compareColumn(const MNGuestListViewItem &other, int column) const;

    // The notes as the Notes column shows them.
    static QString notesCellText(const QString &notes);

private:
    void fill();
    const QCollatorSortKey &collatorKey(int column) const;

    MNDocument *m_document;
    MNGuest *m_guest;
    // Locale-aware keys, made on the first sort by each column, with the
    // sort text each was made from: a row filled in again keeps a key whose
    // text stayed.
    struct CollatorKey
    {
        QString source;
        QCollatorSortKey key;
    };
    mutable std::vector<std::optional<CollatorKey>> m_collatorKeys;
};

class MNGuestsListView : public MNEditableListView
{
    Q_OBJECT
public:
    enum Column {
        PictureColumn = 0,
        DisplayNameColumn,
        TitleColumn,
        FirstColumn,
        LastColumn,
        SuffixColumn,
        AssignedColumn,
        LockedColumn,
        VipColumn,
        RsvpColumn,
        MealColumn,
        SpecialColumn,
        WorkPhoneColumn,
        HomePhoneColumn,
        MobileColumn,
        EmailColumn,
        GroupColumn,
        NotesColumn,
        FixedColumnCount
    };

    MNGuestsListView(QWidget *parent, MNDocument *document);
    ~MNGuestsListView() override;

    // What rows exist for whom, in constant time.
    virtual MNGuestListViewItem *findGuestItem(MNGuest *guest) const;
    virtual QList<MNGuest *> selectedGuests() const;
    // All guest rows, hidden ones too, in tree order.
    virtual QList<MNGuest *> guestsInListOrder(bool includeLocked, bool includeRsvpExcluded) const;
    virtual bool hasGroupRows() const { return false; }
    virtual bool hasSearchColumnsChoice() const { return true; }
    virtual bool hasStatusFilters() const { return true; }
    virtual void setHoverMarking(bool on);
    bool hoverMarking() const { return m_hoverMarkEnabled; }
    virtual QString searchHintText() const;
    virtual QString searchToolTipText() const;
    virtual bool showsGroupColumn() const { return true; }
    virtual void addCustomFieldColumns();
    virtual void removeCustomFieldColumns();
    virtual void reportHoverItem(QTreeWidgetItem *item);
    virtual int defaultSortColumn() const { return LastColumn; }
    // The guests a drag from the selection carries; with Shift the rest of
    // each selected guest's group follows, each guest once.
    QList<MNGuest *> dragGuests(Qt::KeyboardModifiers modifiers) const;
    // The hint painted over the pane; empty when rows show.
    virtual QString emptyHintText() const;
    virtual Qt::SortOrder defaultSortOrder() const { return Qt::AscendingOrder; }
    // Rows made for these guests while the set is held get a ticked check box
    // as each is made: a mark made once the list is full costs a search of it
    // per row.
    void setCheckedGuestRows(const QSet<const MNGuest *> &guests) { m_checkedRows = guests; }

    // Column switches of the filter bar.
    void showDisplayNameColumn(bool show) { showColumn(DisplayNameColumn, show); }
    void showTitleColumn(bool show) { showColumn(TitleColumn, show); }
    void showFirstNameColumn(bool show) { showColumn(FirstColumn, show); }
    void showLastNameColumn(bool show) { showColumn(LastColumn, show); }
    void showSuffixColumn(bool show) { showColumn(SuffixColumn, show); }
    void showAssignedColumn(bool show) { showColumn(AssignedColumn, show); }
    void showLockedColumn(bool show) { showColumn(LockedColumn, show); }
    void showVipColumn(bool show) { showColumn(VipColumn, show); }
    void showAcceptedColumn(bool show) { showColumn(RsvpColumn, show); }
    void showMealColumn(bool show) { showColumn(MealColumn, show); }
    void showSpecialColumn(bool show) { showColumn(SpecialColumn, show); }
    void showWorkPhoneColumn(bool show) { showColumn(WorkPhoneColumn, show); }
    void showHomePhoneColumn(bool show) { showColumn(HomePhoneColumn, show); }
    void showMobilePhoneColumn(bool show) { showColumn(MobileColumn, show); }
    void showEmailColumn(bool show) { showColumn(EmailColumn, show); }
    void showGroupColumn(bool show) { showColumn(GroupColumn, show); }
    void showNotesColumn(bool show) { showColumn(NotesColumn, show); }
    void showCustomFieldColumn(int index, bool show) { showColumn(FixedColumnCount + index, show); }

    // The sort levels by the columns where they stand now.
    QList<MNSortKey> sortKeys() const { return m_sortKeys; }
    const QList<MNSortKey> &sortKeysRef() const { return m_sortKeys; }
    // Replaces the sort levels (the default level when empty) and sorts. A
    // level on a custom field's column stays on that field when the fields
    // move; a column the list does not have is dropped.
    void setSortKeys(const QList<MNSortKey> &keys);
    // A negative column stands for the default one.
    void setSingleSortKey(int column, Qt::SortOrder order);
    QStringList headerLabels() const;
    bool searchAll() const { return m_searchAllColumns; }
    void setSearchAll(bool all);

    // Hands data dropped from outside the plan to the import; answers whether
    // anything was handed over. Tests and the import replace the default,
    // which asks the main window's postDroppedData(const QMimeData*).
    using DroppedDataHandler = bool (*)(const QMimeData *data);
    static void setDroppedDataHandler(DroppedDataHandler handler);
    static bool handOverDroppedData(const QMimeData *data);
    // The rows' context menu from the main window's actions; extra actions
    // follow "Properties...".
    static void execContextMenu(const QPoint &globalPos, const QList<QAction *> &extra = {});

    // MNView
    void deleteSelection() override;
    void unassignSelection() override;
    void setSelectionProximity(int level) override;
    void changeGroup() override;
    void insertSeat() override { }
    void print() override { }
    void copyToClipboard() override { }
    void rotateClockwise() override { }
    void rotateAntiClockwise() override { }
    bool canDelete() const override;
    bool canEditProperties() const override;
    bool canUnassign() const override;
    bool hasSelectedGuests() const override;
    bool canSetProximity() const override;
    bool canChangeGroup() const override;
    bool canInsertSeat() const override { return false; }
    bool canShuffleGuests() const override { return false; }
    bool canPrint() const override { return false; }
    bool canCopy() const override { return false; }
    bool canRotate() const override { return false; }
    void getSelection(QList<MNGuest *> &guests, QList<MNGuest *> &seatedGuests,
                      QList<MNTable *> &tables, QList<TableSeat> &seats) const override;
    void selectObjects(const QList<MNGuest *> &guests, const QList<MNGuest *> &seatedGuests,
                       const QList<MNTable *> &tables, bool scrollTo) override;
    QString viewName() const override { return QStringLiteral("guests"); }
    void clearView() override;

    // MNEditableListView
    bool isColumnEditable(int column, QTreeWidgetItem *item) const override;
    int firstSearchColumn() const override { return DisplayNameColumn; }
    int lastSearchColumn() const override;
    bool isItemAssigned(QTreeWidgetItem *item) const override;
    int itemRsvp(QTreeWidgetItem *item) const override;

signals:
    void hoveringOver(QList<MNGuest *> guests);
    void refreshed();

public slots:
    virtual void updateOnNewGuest(MNGuest *guest);
    virtual void updateOnDeleteGuest(MNGuest *guest);
    virtual void updateOnEditGuests(const QList<MNGuest *> &guests);
    virtual void updateOnEditGroups(const QList<MNGroup *> &groups);
    virtual void updateOnGuestsChangeGroup(const QList<MNGuest *> &guests);
    virtual void updateOnEditTables(const QList<MNTable *> &tables);
    virtual void updateOnRefresh();
    virtual void updateOnClear();
    virtual void clickedOnItem(QTreeWidgetItem *item);
    virtual void updateOnEditCustomFields();
    virtual void populate();
    void onItemDoubleClick(QTreeWidgetItem *item) override;

public:
    // A column's width as the plan keeps it: the width the user gave it, or
    // the plan or the list did. The last shown column is stretched to the
    // list's edge; that width is the window's, not the user's.
    int keptColumnWidth(int column) const;
    void setKeptColumnWidth(int column, int width);

protected slots:
    void onHeaderModified();
    void onSectionResized(int column, int oldWidth, int newWidth);
    void onSortIndicatorChanged(int column, Qt::SortOrder order);

protected:
    bool rowIdentity(QTreeWidgetItem *row, MNSelectionIds::Entry &entry) const override;
    QTreeWidgetItem *rowOfIdentity(const MNSelectionIds::Entry &entry,
                                   MNElementsById &elements) const override;
    // Unseats the unlocked guests and says how many locked ones stayed.
    void unassignUnlocked(const QList<MNGuest *> &guests);
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // The font a guest's row is drawn with: struck out when declined or
    // cancelled, underlined when locked, bold without a seat.
    QFont guestRowFont(const QFont &base, const MNGuest *guest) const;
    // Row bookkeeping: every guest row is in the guest index.
    MNGuestListViewItem *createGuestRow(MNGuest *guest, QTreeWidgetItem *parentRow);
    virtual void forgetRow(QTreeWidgetItem *row);
    virtual void removeAllRows();
    // Takes the row out, moving the selection to its neighbour when it was
    // selected; next is tried first, then previous.
    void deleteRowKeepingSelection(QTreeWidgetItem *row, QTreeWidgetItem *next,
                                   QTreeWidgetItem *previous);
    // Every row made anew from the plan, whether the list is shown or not.
    virtual void rebuildRows();
    bool rebuildNow() override;
    // Runs fn with sorting off and sorts once afterwards; nests.
    void withSortingDeferred(const std::function<void()> &fn);
    // The header's sort indicator, without reacting to it.
    void applySortIndicator(int column, Qt::SortOrder order);
    bool isFloorPlanVisible() const;
    QList<MNGuest *> guestsOfSelectedRows() const;

    QHash<MNGuest *, MNGuestListViewItem *> m_guestRows;

private:
    // The plan is about to be replaced by another state of itself: the rows
    // leave the tree and are kept by their guest's id, to show the guest of
    // the same id when the plan that comes is shown. A row costs far more to
    // make than to fill in again.
    void keepRowsThroughReplace();
    // The row kept for the guest's id, given the guest; null for none.
    MNGuestListViewItem *takeKeptRow(MNGuest *guest);
    void dropKeptRows();
    // A check box, ticked, on the row of a guest the list was asked to tick.
    void checkIfAskedFor(MNGuestListViewItem *row);

    QSet<const MNGuest *> m_checkedRows;
    QHash<QString, MNGuestListViewItem *> m_keptRows;
    // A column as the list keeps it while the custom columns are made anew:
    // a fixed column by its number, a custom field's column by the field.
    struct ColumnRef
    {
        int fixed = -1;
        MNPropertyChoice field;
    };
    struct SortLevel
    {
        ColumnRef column;
        Qt::SortOrder order = Qt::AscendingOrder;
    };

    void setUpColumns();
    void showInitialColumns();
    ColumnRef columnRef(int column) const;
    // Where the column stands now; -1 when its field is gone.
    int columnOf(const ColumnRef &ref) const;
    // The levels put on the columns where they stand now: a level whose
    // field is gone is dropped, the default level stands in for none.
    void applySortLevels();

    bool m_hoverMarkEnabled = false;
    bool m_searchAllColumns = true;
    QList<SortLevel> m_sortLevels;
    // m_sortLevels by column number, for the row comparison.
    QList<MNSortKey> m_sortKeys;
    // The field of each custom column, in column order.
    QList<MNPropertyChoice> m_columnFields;
    int m_sortingDeferred = 0;
    // By column number: each width as last given by the user, the plan or
    // the list itself.
    QHash<int, int> m_keptWidths;
    // The column the header stretches; -1 when none.
    int stretchedColumn() const;
};

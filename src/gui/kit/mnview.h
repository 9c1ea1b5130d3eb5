// What every pane that shows the plan offers the main window: the selection
// commands and their queries, the selection itself, its name, and the marks
// for deferred refreshes and frozen drawing.
#pragma once

#include "mnselectionids.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class MNDocument;
class MNGuest;
class MNTable;
class QWidget;
struct TableSeat;

// Not a QObject: each view class derives from a Qt widget class as well, and
// the shell reaches one side from the other with viewWidget() and viewOf().
class MNView
{
public:
    explicit MNView(MNDocument *document);
    virtual ~MNView();
    MNView(const MNView &) = delete;
    MNView &operator=(const MNView &) = delete;

    MNDocument *document() const { return m_document; }

    // Commands on the current selection; a pane without the command does nothing.
    virtual void deleteSelection() = 0;
    virtual void editProperties() = 0;
    virtual void unassignSelection() = 0;
    virtual void insertSeat() = 0;
    virtual void print() = 0;
    virtual void copyToClipboard() = 0;
    virtual void rotateClockwise() = 0;
    virtual void rotateAntiClockwise() = 0;
    // kind: 0 next to, 1 near, 2 neutral, 3 not next to, 4 not near, 5 near but not next to.
    virtual void setSelectionProximity(int kind) = 0;
    virtual void changeGroup() = 0;
    virtual void moveToBack() = 0;

    // Whether each command applies now; false in a pane without it.
    virtual bool canDelete() const = 0;
    virtual bool canEditProperties() const = 0;
    virtual bool canUnassign() const = 0;
    virtual bool canInsertSeat() const = 0;
    virtual bool canShuffleGuests() const = 0;
    virtual bool hasSelectedGuests() const = 0;
    virtual bool canPrint() const = 0;
    virtual bool canCopy() const = 0;
    // canPrint and canCopy answer from the page the pane has built, so a
    // pane behind the plan is brought up to date before they are asked.
    virtual bool printsWhatItBuilt() const { return false; }
    virtual bool canSetProximity() const = 0;
    virtual bool canRotate() const = 0;
    virtual bool canChangeGroup() const = 0;
    virtual bool canMoveToBack() const = 0;

    virtual void selectAll() = 0;
    // Appends the selection, each guest and table once: the guests held or
    // covered (a selected table or group covers its guests), those of them
    // that have a seat, the selected tables and the selected seats.
    virtual void getSelection(QList<MNGuest *> &guests, QList<MNGuest *> &seatedGuests,
                              QList<MNTable *> &tables, QList<TableSeat> &seats) const = 0;
    // Replaces the selection by the objects the pane shows; with scrollTo the
    // first of them is scrolled into view.
    virtual void selectObjects(const QList<MNGuest *> &guests, const QList<MNGuest *> &seatedGuests,
                               const QList<MNTable *> &tables, bool scrollTo) = 0;
    virtual bool canSelectAll() const = 0;

    // The selection by the ids of what is selected, for the same plan after
    // its content is replaced: while the pane waits for its deferred
    // rebuild, the selection it will put back then.
    MNSelectionIds keptSelection() const;
    // Selects again what of the kept selection the plan still holds; a pane
    // that waits for its deferred rebuild does so after it.
    void restoreSelection(const MNSelectionIds &ids);
    // Another plan comes: a selection waiting for the rebuild is dropped.
    void forgetKeptSelection() { m_pendingSelection.reset(); }

    // A change arrived while the view was hidden and it has not rebuilt since.
    virtual bool isRefreshPending() const;
    virtual void setRefreshPending(bool pending);
    // The refresh rule of every pane: a change that arrives while the pane's
    // widget is hidden only marks a refresh pending, and the pane rebuilds
    // when it is shown. True when the change was deferred so; the handler
    // then leaves it to the rebuild. What the plan deletes is the exception:
    // it leaves the pane at once, hidden or not (the handlers of the
    // eventBeforeDelete... signals never defer), so nothing a pane holds
    // outlives its object.
    bool deferRefreshWhileHidden();
    // For showEvent: runs rebuild when a refresh is pending; true when it ran.
    bool refreshIfPending(const std::function<void()> &rebuild);
    // A pane's full rebuild under the refresh rule: deferred while hidden,
    // else run under a busy cursor, after which no refresh is pending.
    void rebuildView(const std::function<void()> &rebuild);
    // Every command that reads what a pane holds (its rows and their order,
    // its selection, its page) calls this first: a refresh deferred while
    // the pane was hidden runs now, shown or not. Panes that lay out or draw
    // what commands read (charts, cards) add that here.
    virtual void bringUpToDate();
    // A choice kept with the plan's view state may have changed: whether the
    // plan needs saving is derived again from what would be written.
    virtual void markNeedsSaving();

    // Freeze drawing around a bulk change. Pairs nest; the depth is not
    // clamped, so an extra resume leaves drawing on until suspends catch up.
    virtual void suspendUpdates();
    virtual void resumeUpdates();
    // A bulk change holds the view's drawing now.
    bool areUpdatesSuspended() const { return m_suspendDepth > 0; }

    // Lower-case words joined by "_", e.g. "floor_plan".
    virtual QString viewName() const = 0;
    // The name with blanks for "_", for people to read.
    virtual QString viewTitle() const;
    // Called on the active view when another view, or none, takes over.
    virtual void onDeactivate(MNView *newActive);
    // Drops everything shown: the plan is about to be replaced.
    virtual void clearView() = 0;

protected:
    // The pane's full rebuild for bringUpToDate, run whether the pane is
    // shown or not; false when there is nothing to rebuild now, which leaves
    // the refresh pending.
    virtual bool rebuildNow();
    // The panes that select plan elements say what is selected, by ids, and
    // select by ids, quietly: putting a selection back makes no pane the
    // active one. The base has no selection.
    virtual MNSelectionIds selectionIds() const { return {}; }
    virtual void selectByIds(const MNSelectionIds &) { }

private:
    void applyUpdatesEnabled();
    void applyPendingSelection();

    MNDocument *const m_document;
    bool m_refreshPending = false;
    int m_suspendDepth = 0;
    std::optional<MNSelectionIds> m_pendingSelection;
};

// Freezes a view's drawing for its lifetime: one suspendUpdates and
// resumeUpdates pair, nesting with the view's others.
class MNUpdatesSuspender
{
public:
    // A null view holds nothing.
    explicit MNUpdatesSuspender(MNView *view) : m_view(view)
    {
        if (m_view)
            m_view->suspendUpdates();
    }
    ~MNUpdatesSuspender()
    {
        if (m_view)
            m_view->resumeUpdates();
    }
    MNUpdatesSuspender(const MNUpdatesSuspender &) = delete;
    MNUpdatesSuspender &operator=(const MNUpdatesSuspender &) = delete;

private:
    MNView *const m_view;
};

// The widget a view is, or null for a view that is no widget.
QWidget *viewWidget(MNView *view);
// The view a widget is, or null.
MNView *viewOf(QWidget *widget);

// The main window's seat-assignment commands: shuffling selected guests and
// the suggested guests for a seat.
#include "mnmainwinimpl.h"

#include "mnbusylock.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnseatsuggestions.h"
#include "mnshuffle.h"
#include "mnshuffledlgimpl.h"
#include "mnview.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

// What a view has selected, fetched in one go. The shuffle commands check the guests for locks but
// move the seated guests; the suggestion commands use only the seats.
struct ViewSelection
{
    QList<MNGuest *> guests;
    QList<MNGuest *> seatedGuests;
    QList<MNTable *> tables;
    QList<TableSeat> seats;
};

// A null view gives four empty lists, so callers need not test for an active view first.
ViewSelection selectionOf(const MNView *view)
{
    ViewSelection selection;
    if (view)
        view->getSelection(selection.guests, selection.seatedGuests, selection.tables,
                           selection.seats);
    return selection;
}

} // namespace

// False without a view, without its widget or before the top pane exists. The cast is there
// because viewWidget takes a non-const view; the widget is only compared with the pages.
bool MNMainWinImpl::isShufflePane(const MNView *view) const
{
    QWidget *widget = view ? viewWidget(const_cast<MNView *>(view)) : nullptr;
    if (!widget || !m_topPane)
        return false;
    // By page, so the answer holds whatever view class each page shows.
    return m_topPane->getFloorPlanPane()->isAncestorOf(widget)
            || m_topPane->getKorvelPane()->isAncestorOf(widget)
            || m_topPane->getSchematicPane()->isAncestorOf(widget);
}

void MNMainWinImpl::shuffleClockwise()
{
    shuffleSelection(true);
}

void MNMainWinImpl::shuffleAntiClockwise()
{
    shuffleSelection(false);
}

// Moves the selected seated guests on by one seat. The result is false when the command is
// refused, but true when there was simply nothing to move.
bool MNMainWinImpl::shuffleSelection(bool clockwise)
{
    if (!isShufflePane(m_activeView))
        return false;
    // A save or a plan read lets events run; the plan must not change under it.
    MNCommandLock lock;
    if (!lock.acquired())
        return false;

    // Read only once the lock is held, so that the guests checked and moved belong to the plan as
    // it stands now.
    const ViewSelection selection = selectionOf(m_activeView);
    const int locked = lockedGuestCount(selection.guests);
    if (locked > 0) {
        showCriticalMessage(lockedGuestsRefusal(locked), tr("OK"));
        return false;
    }
    m_pendingShuffleUndoLabel =
            tr("Shuffle %1").arg(clockwise ? tr("clockwise") : tr("anti-clockwise"));
    const bool done = shuffleGuests(selection.seatedGuests, 1, clockwise);
    // shuffleGuests uses up the label only when there are moves. Left set after an empty shuffle,
    // it would give a later one an undo step with the wrong name.
    m_pendingShuffleUndoLabel.clear();
    return done;
}

// Works under a label set by the caller: a pending label asks for an undo checkpoint before the
// first real move. The selection is read before the guests are seated, because it is needed
// afterwards to select the same objects again.
bool MNMainWinImpl::shuffleGuests(const QList<MNGuest *> &guests, int seats, bool clockwise)
{
    const ViewSelection selection = selectionOf(m_activeView);
    const QList<GuestTableSeat> moves = shuffleMoves(*m_document, guests, seats, clockwise);
    if (moves.isEmpty())
        return true;

    // Clearing the label here makes later calls skip the checkpoint, so three shuffles applied
    // from one dialog are undone in one step. The checkpoint has to come before the guests move,
    // or undo would not bring back the old seating.
    if (!m_pendingShuffleUndoLabel.isEmpty()) {
        addUndoCheckpoint(m_pendingShuffleUndoLabel);
        m_pendingShuffleUndoLabel.clear();
    }
    m_document->seatGuests(moves, true, true);
    if (m_activeView)
        m_activeView->selectObjects(selection.guests, selection.seatedGuests, selection.tables,
                                    false);
    return true;
}

void MNMainWinImpl::editShuffleGuests()
{
    if (!isShufflePane(m_activeView))
        return;
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    // Events still waiting are handled before the selection is read, so the checks and the dialog
    // see whatever those events change.
    QCoreApplication::processEvents();

    const ViewSelection selection = selectionOf(m_activeView);
    const int locked = lockedGuestCount(selection.guests);
    if (locked > 0) {
        showCriticalMessage(lockedGuestsRefusal(locked), tr("OK"));
        return;
    }
    // One step for everything the dialog applies, taken by its first move.
    m_pendingShuffleUndoLabel = tr("Shuffle guests");
    MNShuffleDlgImpl dialog(this, m_document.get(), selection.seatedGuests);
    dialog.exec();
    // Needed when the dialog closes without having moved anyone, since the label is then still
    // pending.
    m_pendingShuffleUndoLabel.clear();
}

// Refills the menu from the current selection. It is cleared before the busy test, so a busy
// program shows an empty menu rather than old suggestions.
void MNMainWinImpl::showSuggestionMenu(QMenu *menu)
{
    if (!menu || !m_activeView)
        return;
    MNBusyCursor busy;
    menu->clear();
    // The trials copy the plan; a task that lets events run may be changing it.
    if (isApplicationBusy())
        return;

    const ViewSelection selection = selectionOf(m_activeView);
    QList<MNSeatSuggestion> entries;
    // Suggestions need exactly one seat; with none or several selected, the menu holds a single
    // entry instead.
    if (selection.seats.size() == 1)
        entries = seatSuggestions(*m_document, selection.seats.first().table,
                                  selection.seats.first().seat);
    else
        entries << selectSingleSeatSuggestion();

    for (const MNSeatSuggestion &entry : std::as_const(entries)) {
        QAction *action = menu->addAction(entry.text);
        // The entry carries the guest's index, which assignSuggestedGuest reads back from the
        // action that was triggered.
        action->setData(entry.guestIndex);
        connect(action, &QAction::triggered, this, &MNMainWinImpl::assignSuggestedGuest);
    }
}

// Works only as a slot of a menu entry, since the guest comes from the sending action; called
// directly, it finds no sender and returns. Everything that can refuse the assignment comes before
// the undo checkpoint, so a refusal leaves no empty undo step.
void MNMainWinImpl::assignSuggestedGuest()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const int index = action->data().toInt();
    // Rejects an index outside the guest list, so with 10 guests 0 to 9 pass and -1 or 10 end the
    // command without a message.
    if (index < 0 || index >= m_document->guestCount())
        return;
    if (refuseIfBusy())
        return;
    // The seat comes from the selection at the time of the click, not from when the menu was
    // filled, and must again be exactly one.
    const ViewSelection selection = selectionOf(m_activeView);
    if (selection.seats.size() != 1)
        return;
    MNBusyLock lock;

    const TableSeat seat = selection.seats.first();
    MNGuest *guest = m_document->guestAt(index);
    MNGuest *occupant = nullptr;
    m_document->guestAtSeat(seat.table, seat.seat, &occupant);
    // Both guests are tested, as the assignment affects the one already in the seat as well as the
    // newcomer. The occupant starts as null, so a seat with nobody in it passes the test.
    for (MNGuest *refused : { occupant, guest }) {
        if (refused && refused->isLocked()) {
            showCriticalMessage(tr("Guest '%1' is locked.").arg(refused->name()) + QLatin1Char('\n')
                                        + tr("Unlock before (re)assigning."),
                                tr("OK"));
            return;
        }
    }
    if (!isAssignableByRsvp(guest)) {
        showCriticalMessage(tr("Cannot assign guest '%1' as their RSVP status is '%2'.\nChange "
                               "their RSVP status or your preferences to allow them to be "
                               "assigned.")
                                    .arg(guest->name(), guest->rsvpAsString(false)),
                            tr("OK"));
        return;
    }
    // Taken before the assignment, so that undo returns to the plan without it.
    addUndoCheckpoint(tr("Assign suggested"));
    m_document->assignGuest(guest, seat.table, seat.seat, true, true);
    settlePlanChanges();
}

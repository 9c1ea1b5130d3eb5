/*
 * Suggests guests for one seat by trying them there and measuring how much the plan's total score
 * rises. The trials run on a private copy of the document, and guests and tables pass between the
 * two by list position, because their pointers belong to one document. Each trial seats a guest,
 * reads the total and restores the seating; the gains are then sorted and cut to a short list.
 */
#include "mnseatsuggestions.h"

#include "mndocument.h"
#include "mnguest.h"
#include "mntable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>

namespace {

constexpr int MaxSuggestions = 5;

// Looks texts up in the MNMainWinImpl context; a literal without an entry there appears
// untranslated.
QString tr(const char *text)
{
    return QCoreApplication::translate("MNMainWinImpl", text);
}

} // namespace

MNSeatSuggestion selectSingleSeatSuggestion()
{
    return MNSeatSuggestion { tr("<Select a single seat>"), 0, -1 };
}

void sortAndCutSuggestions(QList<MNSeatSuggestion> &entries)
{
    // Highest gain first, equal gains by text; the cut below relies on this order to drop only the
    // weakest.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const MNSeatSuggestion &a, const MNSeatSuggestion &b) {
                         if (a.gain != b.gain)
                             return a.gain > b.gain;
                         return QString::compare(a.text, b.text, Qt::CaseSensitive) < 0;
                     });
    if (entries.size() > MaxSuggestions)
        entries.resize(MaxSuggestions);
}

QList<MNSeatSuggestion> seatSuggestions(const MNDocument &doc, MNTable *table, int seat,
                                        int timeLimitMs)
{
    QList<MNSeatSuggestion> entries;
    const int tableIndex = doc.tableIndex(table);
    // The index is tested first, so seatCount() is asked only of a table the document knows.
    if (tableIndex >= 0 && seat >= 0 && seat < table->seatCount()) {
        const int base = doc.totalScore();
        MNGuest *liveOccupant = nullptr;
        doc.guestAtSeat(table, seat, &liveOccupant);
        const int occupantIndex = liveOccupant ? doc.guestIndex(liveOccupant) : -1;

        // One copy per request; every trial is undone in it before the next.
        MNDocument copy(doc);
        copy.beginSignalBlock();
        MNTable *trialTable = copy.tableAt(tableIndex);
        MNGuest *occupant = occupantIndex >= 0 ? copy.guestAt(occupantIndex) : nullptr;

        QElapsedTimer stopwatch;
        stopwatch.start();
        const int guests = copy.guestCount();
        for (int i = 0; i < guests; ++i) {
            if (i == occupantIndex)
                continue;
            MNGuest *candidate = copy.guestAt(i);
            // Guests who may not sit by their RSVP state are no suggestion.
            if (!isAssignableByRsvp(candidate))
                continue;
            MNTable *oldTable = nullptr;
            int oldSeat = -1;
            // Read before the move, since the undo needs the old place.
            const bool wasSeated = copy.findGuest(candidate, &oldTable, &oldSeat);

            copy.assignGuest(candidate, trialTable, seat, true, false);
            // Measured against the live plan, not the previous trial: 140 before and 152 now gives
            // 12, shown as (+12).
            const int gain = copy.totalScore() - base;
            if (gain > 0) {
                QString text = tr("%1 (+%2)").arg(candidate->name()).arg(gain);
                QStringList tags;
                if (wasSeated)
                    tags << tr("assigned");
                if (candidate->isLocked())
                    tags << tr("locked");
                if (!tags.isEmpty())
                    text += tr(" [%1]").arg(tags.join(QLatin1Char('/')));
                entries << MNSeatSuggestion { text, gain, i };
            }

            // Undone with rescoring, so that the next trial's partial rescore
            // starts from scores that describe the plan.
            if (wasSeated)
                copy.assignGuest(candidate, oldTable, oldSeat, true, false);
            else
                copy.unassignGuest(candidate, true, false);
            // Gives the seat back to its occupant, so the next trial again starts from the live
            // seating.
            if (occupant)
                copy.assignGuest(occupant, trialTable, seat, true, false);

            // Checked after the undo, so even a limit of 0 completes one trial; a negative limit
            // means none.
            if (timeLimitMs >= 0 && stopwatch.elapsed() > timeLimitMs)
                break;
        }
        copy.endSignalBlock();
    }

    // Also reached for an unknown table or seat, so callers never get an empty list; index -1
    // marks an entry without a guest.
    if (entries.isEmpty())
        entries << MNSeatSuggestion { tr("<No suggestions>"), 0, -1 };
    sortAndCutSuggestions(entries);
    return entries;
}

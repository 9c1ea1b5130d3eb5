/*
 * Makes several different seatings of one plan in a row and names the file for each. After a
 * seating is written, the proximities of guests who sat together are raised to a higher level, so
 * the next assignment starts from changed wishes. The caller supplies assigning, stopping and
 * writing as steps.
 */
#include "mnmultiseating.h"

#include "mndocument.h"
#include "mnguest.h"

#include <QDir>
#include <QFileInfo>

QStringList multiSeatingFileNames(const QString &planPath, int count)
{
    // baseName stops at the first dot, so "party.v2.mn" with a count of 2 gives "party-1.mn" and
    // "party-2.mn".
    const QString base = QFileInfo(planPath).baseName();
    QStringList names;
    for (int number = 1; number <= count; ++number)
        names << QStringLiteral("%1-%2.%3").arg(base).arg(number).arg(QStringLiteral("mn"));
    return names;
}

QStringList multiSeatingFilePaths(const QString &folder, const QString &planPath, int count)
{
    QString prefix = QDir::toNativeSeparators(folder);
    if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('\\'))
        && !prefix.endsWith(QLatin1Char('/')))
        prefix += QDir::separator();
    QStringList paths;
    for (const QString &name : multiSeatingFileNames(planPath, count))
        paths << prefix + name;
    return paths;
}

namespace {

void worsenPairs(MNDocument &document, MNGuest *guest, const QList<MNGuest *> &others, bool fromAny,
                 int level)
{
    for (MNGuest *other : others) {
        const int current = document.proximity(guest, other);
        // Unless any level may be changed, only pairs at 2 or 3 qualify. Levels only go up: for a
        // target of 4, a 3 becomes 4 and a 5 stays.
        const bool eligible = fromAny || current == 2 || current == 3;
        if (eligible && current < level)
            document.setProximity(guest, other, level, false, false);
    }
}

} // namespace

void worsenSeatedProximities(MNDocument &document, const MNProximityWorsening &worsening)
{
    const QList<MNGuest *> seated = document.assignedGuests();
    // The table pass first: it leaves neighbours to the next-to pass.
    if (worsening.nearToLevel != kMultiSeatingUnchanged) {
        for (MNGuest *guest : seated)
            worsenPairs(document, guest, document.guestsSeatedNear(guest, false),
                        worsening.nearFromAny, worsening.nearToLevel);
    }
    if (worsening.nextToLevel != kMultiSeatingUnchanged) {
        for (MNGuest *guest : seated)
            worsenPairs(document, guest, document.guestsSeatedNextTo(guest), worsening.nextFromAny,
                        worsening.nextToLevel);
    }
    document.rescore();
}

bool runMultiSeatingLoop(MNDocument &document, const QStringList &paths,
                         const MNProximityWorsening &worsening, const MNMultiSeatingSteps &steps)
{
    const int count = paths.size();
    for (int k = 0; k < count; ++k) {
        if (steps.beginSeating)
            steps.beginSeating(k + 1, count);
        if (steps.assign)
            steps.assign();
        // Asked before writing, so a seating from a stopped run is not saved; files written in
        // earlier rounds remain.
        if (steps.stopped && steps.stopped())
            return false;
        if (!steps.write || !steps.write(paths.at(k)))
            return false;
        // Skipped after the last seating, so three files mean two worsenings.
        if (k + 1 < count)
            worsenSeatedProximities(document, worsening);
    }
    return true;
}

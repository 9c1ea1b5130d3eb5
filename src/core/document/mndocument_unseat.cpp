// The plan document: operations over many guests at once: unseating, display
// names, the full stops of titles, and the title and suffix rankings.
#include "mndocument.h"

#include "mnguest.h"
#include "mntable.h"
#include "mnusersettings.h"

#include <QRegularExpression>

namespace {

// Whole title words with and without their full stop; a longer word wins
// over a shorter one at the same place (Mrs over Mr).
const QRegularExpression &dottedTitlePattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\b(Miss|Mrs|Mr|Ms)\\."),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression &plainTitlePattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\b(Miss|Mrs|Mr|Ms)\\b(?!\\.)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Each title word of the text with its full stop added or removed; every
// word keeps its own letter case.
QString toggledTitleStops(const QString &text, bool add)
{
    const QRegularExpression &pattern = add ? plainTitlePattern() : dottedTitlePattern();
    QString result;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(text).mid(last, match.capturedStart(0) - last);
        result += match.captured(1);
        if (add)
            result += QLatin1Char('.');
        last = match.capturedEnd(0);
    }
    result += QStringView(text).mid(last);
    return result;
}

QStringList nonBlank(const QStringList &texts)
{
    QStringList result;
    for (const QString &text : texts) {
        if (!text.trimmed().isEmpty())
            result << text;
    }
    return result;
}

} // namespace

void MNDocument::unassignGuests(const QList<MNGuest *> &guests, bool rescore, bool notify)
{
    QList<MNGuest *> changedGuests;
    QList<MNTable *> changedTables;
    QList<TableSeat> changedSeats;
    for (MNGuest *guest : guests) {
        MNTable *table = nullptr;
        int seat = -1;
        // A guest of another plan sits at a table that is not ours.
        if (!findGuest(guest, &table, &seat) || !m_tables.contains(table))
            continue;
        table->setGuest(nullptr, seat);
        changedGuests << guest;
        changedTables << table;
        changedSeats << TableSeat { table, seat };
    }
    // None of them had a seat: nothing to tell.
    if (changedGuests.isEmpty())
        return;
    finishSeatChange(changedTables, rescore, notify, changedGuests, changedTables, changedSeats);
}

void MNDocument::unassignGuest(MNGuest *guest, bool rescore, bool notify)
{
    unassignGuests({ guest }, rescore, notify);
}

void MNDocument::unassignGuestsWithIncompatibleRsvp()
{
    QList<MNGuest *> incompatible;
    for (MNGuest *guest : std::as_const(m_guests)) {
        if (isAssignableByRsvp(guest) || !findGuest(guest))
            continue;
        if (guest->isLocked())
            guest->setLocked(false);
        incompatible << guest;
    }
    if (!incompatible.isEmpty())
        unassignGuests(incompatible, true, true);
}

QList<MNGuest *> MNDocument::unlockedGuestsAtTable(MNTable *table) const
{
    QList<MNGuest *> unlocked;
    if (!table)
        return unlocked;
    const QList<MNGuest *> seated = guestsAtTable(table, 3, -1);
    for (MNGuest *guest : seated) {
        if (!guest->isLocked())
            unlocked << guest;
    }
    return unlocked;
}

void MNDocument::applyDisplayNameFormat(const QString &previousFormat, bool allGuests)
{
    QList<MNGuest *> changed;
    for (MNGuest *guest : std::as_const(m_guests)) {
        // Names the user changed by hand no longer follow the old format.
        if (!allGuests && guest->displayName() != formatDisplayName(guest, previousFormat, true))
            continue;
        const QString name = defaultDisplayName(guest);
        if (name != guest->displayName()) {
            guest->setDisplayName(name);
            changed << guest;
        }
    }
    if (changed.isEmpty())
        return;
    emit eventEditGuests(changed);
    emit eventModified();
}

void MNDocument::resetDisplayName(MNGuest *guest)
{
    if (guest)
        guest->setDisplayName(defaultDisplayName(guest));
}

void MNDocument::refreshAnonymousGuests()
{
    QList<MNGuest *> anonymous;
    for (MNGuest *guest : std::as_const(m_guests)) {
        if (guest->isAnon())
            anonymous << guest;
    }
    if (!anonymous.isEmpty())
        emit eventEditGuests(anonymous);
}

void MNDocument::toggleTitleFullStops()
{
    // The first title that holds a title word decides the direction.
    int direction = 0; // 1 add, -1 remove
    for (const MNGuest *guest : std::as_const(m_guests)) {
        const QString title = guest->title();
        if (title.contains(dottedTitlePattern())) {
            direction = -1;
            break;
        }
        if (title.contains(plainTitlePattern())) {
            direction = 1;
            break;
        }
    }

    QList<MNGuest *> changed;
    if (direction != 0) {
        const bool add = direction > 0;
        for (MNGuest *guest : std::as_const(m_guests)) {
            bool guestChanged = false;
            const QString title = toggledTitleStops(guest->title(), add);
            if (title != guest->title()) {
                guest->setTitle(title);
                guestChanged = true;
            }
            // An anonymous guest shows a made-up name; its own display name is
            // changed too, for when it is shown again.
            const QString own = guest->ownDisplayName();
            const QString name = toggledTitleStops(own, add);
            if (name != own) {
                guest->setDisplayName(name);
                guestChanged = true;
            }
            if (guestChanged)
                changed << guest;
        }
    }

    // Titles and display names are saved with the plan.
    if (!changed.isEmpty()) {
        emit eventEditGuests(changed);
    }
    emit eventRefresh();
    if (!changed.isEmpty())
        emit eventModified();
}

void MNDocument::updateSuffixSortOrder()
{
    MNGuest::clearSuffixRanks();
    const MNUserSettings *settings = userSettings();
    if (!settings || !settings->sortSuffixesByPreferenceOrder())
        return;
    const QStringList presets = nonBlank(settings->suffixNames());
    if (presets.isEmpty())
        return;
    // The choices hold the presets first, then the other suffixes in use.
    MNGuest::setSuffixRanks(presets,
                            suffixChoices(true, true, false, false, false).mid(presets.size()));
}

void MNDocument::updateTitleSortOrder()
{
    MNGuest::clearTitleRanks();
    const MNUserSettings *settings = userSettings();
    if (!settings || !settings->sortTitlesByPreferenceOrder())
        return;
    const QStringList presets = nonBlank(settings->titleNames());
    if (presets.isEmpty())
        return;
    // The choices hold the presets first, then the other titles in use.
    MNGuest::setTitleRanks(presets,
                           titleChoices(true, true, false, false, false).mid(presets.size()));
}

QString MNDocument::lengthUnitName(int unit, bool abbreviated)
{
    switch (unit) {
    case 0:
        return abbreviated ? QStringLiteral("m") : QStringLiteral("metres");
    case 1:
        return abbreviated ? QStringLiteral("ft") : QStringLiteral("feet");
    default:
        return QString();
    }
}

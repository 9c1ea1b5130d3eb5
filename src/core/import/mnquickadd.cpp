/*
 * Turns typed text into guests of a scratch plan, reading the open plan only for its titles,
 * suffixes, names and field defaults. Each line goes through the name splitter, and its names are
 * checked against an index that grows with each guest added. One answer state, shared by all
 * lines, decides what happens to duplicates. Proximity defaults and the refresh come once, after
 * the last line.
 */
#include "mnquickadd.h"

#include "mncontact.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mngroupproximitydefaults.h"
#include "mnguest.h"
#include "mnguestnameindex.h"
#include "mnnamesplitter.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mnusersettings.h"

#include <QStringList>
#include <QVariant>

namespace MNQuickAdd {

QList<MNGuest *> addLines(const MNDocument &openPlan, MNDocument &scratch, const QString &text,
                          const DuplicateQuestion &ask, QStringList *groupsWithoutDefaults)
{
    // These states are not the reply codes: reply 2 sets AddAll, which is 1 here, and reply 3 sets
    // SkipAll, which is 2.
    enum { Ask = 0, AddAll = 1, SkipAll = 2, Cancelled = 3 };

    scratch.beginSignalBlock();
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QStringList titles = openPlan.titleChoices(true, true, false, false, true);
    const QStringList suffixes = openPlan.suffixChoices(true, true, false, false, true);
    const MNUserSettings *settings = userSettings();

    // Names of the open plan and of the lines before: one look-up each.
    MNGuestNameIndex names(&openPlan);
    // Guests already in scratch count as duplicates too.
    for (const MNGuest *guest : scratch.guests())
        names.add(guest->title(), guest->firstName(), guest->lastName(false));

    QList<MNGuest *> added;
    int answer = Ask;
    for (qsizetype i = 0; i < lines.size() && answer != Cancelled; ++i) {
        const MNNameSplitter splitter(titles, suffixes, {}, {}, {}, {}, { lines.at(i) }, 0, -1,
                                      false);
        // With three lines, i = 0 and i = 1 give true and i = 2 gives false.
        const bool allowAll = i < lines.size() - 1;
        MNGroup *group = nullptr;
        for (const MNSplitName &name : splitter.names) {
            if (!name.anonymous) {
                if (name.firstName.isEmpty() && name.lastName.isEmpty())
                    continue;
                // Once AddAll is set the look-up is skipped. Anonymous guests never get here, so
                // they neither raise the question nor are skipped by it.
                if (answer != AddAll && names.contains(name.title, name.firstName, name.lastName)) {
                    if (answer == SkipAll)
                        continue;
                    // Without a callback the reply is 0, so duplicates are added.
                    const int reply = ask ? ask(name.firstName, name.lastName, allowAll) : 0;
                    if (reply == 1)
                        continue;
                    if (reply == 2) {
                        answer = AddAll;
                    } else if (reply == 3) {
                        answer = SkipAll;
                        continue;
                    } else if (reply != 0) {
                        // Ends both loops: the check below leaves this line's names before the
                        // current one is added, and the outer condition stops further lines.
                        answer = Cancelled;
                    }
                }
            }
            if (answer == Cancelled)
                break;

            int gender = 0;
            int age = 0;
            bool vip = false;
            if (settings)
                settings->titleDefaults(name.title, gender, age, vip);
            // Made only when a name gets this far, so a line whose names are all skipped leaves no
            // empty group. Later names of the line share it.
            if (!group) {
                // Named after the line's first name, added or not.
                const MNSplitName &first = splitter.names.constFirst();
                QString groupName = first.lastName;
                if (groupName.isEmpty())
                    groupName = first.firstName;
                if (groupName.isEmpty())
                    groupName = first.displayName;
                if (groupName.isEmpty())
                    groupName = QStringLiteral("import");
                group = scratch.addGroup(newObjectId(), MNGroupContact(), groupName, QString());
            }
            MNGuest *guest =
                    scratch.addGuest(newObjectId(), name.anonymous, name.displayName, name.title,
                                     name.firstName, name.lastName, name.suffix, QString(), gender,
                                     age, false, QString(), MNPixmap(), vip, MNGuest::RsvpUnset,
                                     QString(), MNGuestContact(), MNCustomValues(), group, false);
            // A null guest is neither returned nor indexed, so the same name on a later line is
            // not taken for its duplicate.
            if (guest) {
                // The scratch plan has no fields of its own: the guest moves
                // into the open plan with the defaults of that plan's fields.
                for (const MNCustomGuestField &field : openPlan.customFields())
                    guest->setCustomValue(field, field.defaultValue());
                added << guest;
                names.add(guest->title(), guest->firstName(), guest->lastName(false));
            }
        }
    }

    // Runs on the whole list, when every group has its final members.
    for (const MNGroup *group : applyGroupProximityDefaultsWithinLimit(scratch, added)) {
        if (groupsWithoutDefaults)
            *groupsWithoutDefaults << groupWithoutDefaultsLine(*group);
    }
    scratch.endSignalBlock();
    emit scratch.eventRefresh();
    return added;
}

} // namespace MNQuickAdd

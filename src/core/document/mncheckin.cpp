/*
 * Works out what a check-in shows, looks up and writes, from the plan and the user's settings, and
 * keeps no state between calls. Detail rows are hidden by an untranslated key, while their labels
 * are translated. The built-in name list, the custom field keys and the rows of checkInDetails
 * therefore have to use the same strings. When the custom fields are edited, the hidden keys are
 * carried over through the fields' identities.
 */
#include "mncheckin.h"

#include "mncontact.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mntexthelpers.h"
#include "mnusersettings.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QSet>

namespace {

// Translations are looked up under this fixed context, so a changed context or source text shows
// untranslated.
QString checkInTr(const char *text)
{
    return QCoreApplication::translate("MNCheckInDlgImpl", text);
}

} // namespace

// These are keys, not labels: each has to match the key checkInDetails gives its row. A name
// missing here would let a custom field of that name share the built-in row's key, and hiding one
// would hide both.
QStringList checkInBuiltInFieldNames()
{
    return { QStringLiteral("Title"),         QStringLiteral("First name(s)"),
             QStringLiteral("Last name(s)"),  QStringLiteral("Suffix"),
             QStringLiteral("Display name"),  QStringLiteral("Gender"),
             QStringLiteral("Age"),           QStringLiteral("Meal"),
             QStringLiteral("Special"),       QStringLiteral("Guest contact"),
             QStringLiteral("Notes"),         QStringLiteral("VIP"),
             QStringLiteral("RSVP"),          QStringLiteral("Assigned"),
             QStringLiteral("Group"),         QStringLiteral("Group members"),
             QStringLiteral("Group notes"),   QStringLiteral("Group contact"),
             QStringLiteral("ID") };
}

QString checkInCustomFieldKey(const QString &fieldName)
{
    // The match minds letter case, as the test against the hidden list does: a field "Meal" gets
    // the key "Custom field: Meal", while "meal" keeps its own name because it already differs
    // from the built-in key.
    if (checkInBuiltInFieldNames().contains(fieldName))
        return QStringLiteral("Custom field: ") + fieldName;
    return fieldName;
}

QStringList checkInHiddenFieldsAfterEdit(const QStringList &hidden,
                                         const QList<MNCustomGuestField> &before,
                                         const QList<MNCustomGuestField> &after)
{
    // Old key to identity, then identity to new key: with "Diet" hidden and that field renamed to
    // "Food", "Diet" leads to the identity and the identity to "Food", which is what the result
    // holds.
    QHash<QString, quint64> identityOfKey;
    for (const MNCustomGuestField &field : before)
        identityOfKey.insert(checkInCustomFieldKey(field.name()), field.identity());
    QHash<quint64, QString> keyOfIdentity;
    QSet<QString> newKeys;
    for (const MNCustomGuestField &field : after) {
        const QString key = checkInCustomFieldKey(field.name());
        keyOfIdentity.insert(field.identity(), key);
        newKeys.insert(key);
    }
    const QStringList builtIn = checkInBuiltInFieldNames();
    QStringList result;
    for (const QString &name : hidden) {
        const auto was = identityOfKey.constFind(name);
        // A key that belonged to an old field is settled by that field alone. If its identity is
        // gone the key is dropped, even when a new field now has the same name, so the new field
        // starts out visible.
        if (was != identityOfKey.constEnd()) {
            const auto now = keyOfIdentity.constFind(*was);
            if (now != keyOfIdentity.constEnd())
                result << *now;
        } else if (builtIn.contains(name) || !newKeys.contains(name)) {
            result << name;
        }
    }
    return result;
}

QString normalisedCheckInId(const QString &text)
{
    // Only the ends are trimmed; a space inside the ID stays and has to match.
    return text.trimmed().toUpper();
}

QMap<QString, MNGuest *> checkInBarcodeMap(const MNDocument &document)
{
    // The map is a snapshot of guest pointers, so it has to be built again once guests are added
    // or removed or their IDs change.
    QMap<QString, MNGuest *> map;
    for (MNGuest *guest : document.guestList())
        map.insert(guest->barcodeId(false), guest);
    return map;
}

int checkInRsvpCode(int stored)
{
    // This relies on Unset being the lowest code and Arrived the highest: with codes 0 to 5 a
    // stored 3 stays 3, while -1 or 6 gives Arrived.
    return stored >= MNGuest::RsvpUnset && stored <= MNGuest::RsvpArrived ? stored
                                                                          : int(MNGuest::RsvpArrived);
}

// With the stamp, notes "Late" and text "Here" become "Late", a blank line, the date and time,
// "Here" and "---", each on its own line. The closing line break is part of the result, and the
// next check-in adds its blank line after it.
QString checkInNotes(const QString &notes, const QString &text, bool stamp,
                     const QDateTime &now)
{
    // A blank line parts the text from notes before it; empty notes need none.
    QString result = notes.isEmpty() ? QString() : notes + QStringLiteral("\n\n");
    if (stamp) {
        // The date is written as plain text in the user's present format, so notes already stamped
        // keep their look when the setting changes.
        const QString format = MNUserSettings::dateFormat() + QLatin1Char(' ')
                + MNUserSettings::timeFormat();
        result += QLocale().toString(now, format) + QLatin1Char('\n');
    }
    result += text;
    if (stamp)
        result += QStringLiteral("\n---\n");
    return result;
}

// Rows come out in the order of the add calls below. Hiding goes by key, so a hidden list keeps
// working when the program's language changes. A null guest gives an empty list.
QList<MNCheckInDetail> checkInDetails(const MNDocument &document, const MNGuest *guest,
                                      const QStringList &hidden)
{
    QList<MNCheckInDetail> rows;
    if (!guest)
        return rows;
    // Trimming serves the test alone: a value of nothing but spaces gives no row, but a value that
    // is shown keeps its spaces.
    auto add = [&](const QString &key, const QString &label, const QString &value) {
        if (!hidden.contains(key) && !value.trimmed().isEmpty())
            rows.append({ key, label, value });
    };
    add(QStringLiteral("ID"), checkInTr("ID"), guest->id());
    add(QStringLiteral("Display name"), checkInTr("Display name"), guest->displayName());
    add(QStringLiteral("VIP"), checkInTr("VIP"), guest->isVip() ? checkInTr("Yes") : checkInTr("No"));
    const QString place = document.tableAndSeatText(guest, true, checkInTr("No"));
    add(QStringLiteral("Assigned"), checkInTr("Assigned"), place);
    add(QStringLiteral("RSVP"), checkInTr("RSVP"), guest->rsvpAsString(false));
    add(QStringLiteral("Meal"), checkInTr("Meal"), guest->meal());
    add(QStringLiteral("Special"), checkInTr("Special req."), guest->special());
    // The limit of 128 applies to the row; the guest's own notes stay whole.
    add(QStringLiteral("Notes"), checkInTr("Notes"), elideText(guest->notes(), 128));
    add(QStringLiteral("Title"), checkInTr("Title"), guest->title());
    add(QStringLiteral("First name(s)"), checkInTr("First name(s)"), guest->firstName());
    add(QStringLiteral("Last name(s)"), checkInTr("Last name(s)"), guest->lastName());
    add(QStringLiteral("Suffix"), checkInTr("Suffix"), guest->suffix());
    add(QStringLiteral("Age"), checkInTr("Age"), guest->ageAsString());
    add(QStringLiteral("Gender"), checkInTr("Gender"), guest->genderAsString());
    QStringList contact = guest->contact().fields(false);
    // Without this, an empty contact would join to a row of bare separators, which add would not
    // see as empty.
    contact.removeAll(QString());
    add(QStringLiteral("Guest contact"), checkInTr("Contact"), contact.join(QStringLiteral("; ")));
    const QList<MNCustomGuestField> &fields = document.customFields();
    // A custom row's label is the field's name as the user wrote it, even where its key carries
    // the prefix that sets it apart from a built-in row.
    for (const MNCustomGuestField &field : fields)
        add(checkInCustomFieldKey(field.name()), field.name(),
            document.customValueText(guest, field, false));
    if (MNGroup *group = document.groupOf(guest)) {
        add(QStringLiteral("Group"), checkInTr("Group"), group->name());
        QStringList members;
        for (MNGuest *member : group->guests()) {
            // The guest is left out of their own group's list, so a group of one gives an empty
            // text and add drops the row. Name and status go in with a single arg call, so a name
            // that contains "%2" is not filled in a second time.
            if (member != guest)
                members << QStringLiteral("%1 (%2)").arg(member->displayName(),
                                                         member->rsvpAsString(false));
        }
        add(QStringLiteral("Group members"), checkInTr("Group members"),
            members.join(QStringLiteral("; ")));
        add(QStringLiteral("Group notes"), checkInTr("Group notes"),
            elideText(group->notes(), 128));
        QStringList groupContact = group->contact().fields(false);
        groupContact.removeAll(QString());
        add(QStringLiteral("Group contact"), checkInTr("Group contact"),
            groupContact.join(QStringLiteral("; ")));
    }
    return rows;
}

QString checkInStatistics(const MNDocument &document)
{
    int unset = 0;
    int sent = 0;
    int accepted = 0;
    int declined = 0;
    int cancelled = 0;
    int arrived = 0;
    // The counts come back by reference and are all int, so two swapped arguments would still
    // compile and show the wrong numbers.
    document.countGuestsByRsvp(unset, sent, accepted, declined, cancelled, arrived);
    return checkInTr("Accepted: %1, Arrived: %2, Assigned: %3, Seats: %4")
            .arg(accepted)
            .arg(arrived)
            .arg(document.assignedGuestCount())
            .arg(document.totalSeatCount());
}

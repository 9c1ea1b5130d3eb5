// The plan document: find and replace over chosen texts of the guests, groups
// and tables, previewed and applied by the same walk.
#include "mndocument.h"

#include "mncontact.h"
#include "mngroup.h"
#include "mngroupnameindex.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mntable.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// The find text is the pattern as it stands, not escaped. Errors are not handled here: both
// callers test isValid() before they run the result.
QRegularExpression replacePattern(const QString &find, Qt::CaseSensitivity cs)
{
    // With Unicode properties, classes such as \w and \d take in letters and digits beyond ASCII,
    // so \w+ covers a name like "Zoë" in full.
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (cs == Qt::CaseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(find, options);
}

} // namespace

// Replaces in a single text, outside the walk of replaceText. The pattern is compiled again on
// every call, so a loop over many values should do as replaceText does: compile once and hand the
// same pattern to replaceInValue.
bool MNDocument::replaceInText(bool apply, QString &value, const QString &find,
                               const QString &replacement, Qt::CaseSensitivity cs, int mode,
                               const QString &label, QMap<QString, int> &record)
{
    if (mode == ReplaceRegExp) {
        const QRegularExpression pattern = replacePattern(find, cs);
        // A pattern that does not compile, or whose match fails (the match
        // limit), matches nothing.
        if (!pattern.isValid() || !pattern.match(value).isValid())
            return false;
        return replaceInValue(apply, value, find, replacement, cs, mode, &pattern, label, record);
    }
    // The other modes need no pattern; replaceInValue looks at the pointer only for ReplaceRegExp.
    return replaceInValue(apply, value, find, replacement, cs, mode, nullptr, label, record);
}

// Works out the new text in result and touches record and value only once the mode has accepted
// the text, so a false return leaves both as they were. With apply false, a true return means that
// the value would change: it is counted in record but not written, which is how a preview fills
// the same record.
bool MNDocument::replaceInValue(bool apply, QString &value, const QString &find,
                                const QString &replacement, Qt::CaseSensitivity cs, int mode,
                                const QRegularExpression *pattern, const QString &label,
                                QMap<QString, int> &record)
{
    QString result;
    switch (mode) {
    case ReplaceWhole:
        // The whole text has to equal find, blanks included. The second test drops a change that
        // changes nothing: with find "anna", replacement "Anna" and case ignored, "ANNA" is
        // replaced, while "Anna" is left alone and not counted.
        if (value.compare(find, cs) != 0 || value == replacement)
            return false;
        result = replacement;
        break;
    case ReplaceEmpty:
        // Blanks are a value; only nothing at all is empty.
        if (!value.isEmpty())
            return false;
        // find plays no part in this mode; the emptiness of the value alone decides.
        result = replacement;
        break;
    case ReplaceRegExp:
        // An empty pattern would insert the replacement between every letter.
        if (!pattern || find.isEmpty())
            return false;
        result = value;
        // QString::replace reads \1, \2 and so on in the replacement as captured groups: find
        // "(\w+) (\w+)" with replacement "\2 \1" turns "Anna Berg" into "Berg Anna".
        result.replace(*pattern, replacement);
        // A pattern can match and still give back the same text, so the result is compared instead
        // of relying on the match.
        if (result == value)
            return false;
        break;
    // Any mode not named above is a plain search for a part of the text. All occurrences are
    // replaced at once: "Tom" to "Tim" turns "Tom and Tom" into "Tim and Tim", which adds one, not
    // two, to the total of replaceText.
    default:
        if (find.isEmpty())
            return false;
        result = value;
        result.replace(find, replacement, cs);
        if (result == value)
            return false;
        break;
    }

    // Takes the old and the new text, so it has to run before value is overwritten below.
    countReplacement(record, label, value, result);
    if (apply)
        value = result;
    return true;
}

// Walks the guests, then the groups, then the tables, and sends each chosen text through visit.
// The return value counts replaced texts, while the three out parameters count objects: a guest
// whose first name and notes both match adds 2 to the result but 1 to guestsChanged. With apply
// false no setter runs and no event goes out, yet the counts and record are filled in.
int MNDocument::replaceText(bool apply, const QString &find, const QString &replacement,
                            Qt::CaseSensitivity cs, int mode, bool guestTitle, bool guestFirstName,
                            bool guestLastName, bool guestSuffix, bool guestDisplayName,
                            bool guestMeal, bool guestSpecial, bool guestContact, bool guestNotes,
                            bool groupName, bool groupContact, bool groupNotes, bool tableName,
                            bool tableNotes, const QList<int> &customFields, int &guestsChanged,
                            int &groupsChanged, int &tablesChanged, QMap<QString, int> &record,
                            QString *errorText)
{
    // Set before the first return, so that a refused pattern leaves zeros and not the counts of an
    // earlier call. record is not cleared here; what it starts with is up to the caller.
    guestsChanged = 0;
    groupsChanged = 0;
    tablesChanged = 0;
    if (errorText)
        errorText->clear();

    // Compiled once for the whole walk; a pattern that does not compile is
    // reported and never run.
    QRegularExpression pattern;
    if (mode == ReplaceRegExp) {
        pattern = replacePattern(find, cs);
        if (!pattern.isValid()) {
            if (errorText)
                *errorText = tr("Invalid regular expression at position %1: %2")
                                     .arg(pattern.patternErrorOffset())
                                     .arg(pattern.errorString());
            return 0;
        }
    }
    // Points at the local pattern, so it is good for this call only. Null in the other modes,
    // which makes visit skip its own matching.
    const QRegularExpression *compiled = mode == ReplaceRegExp ? &pattern : nullptr;

    int replaced = 0;
    // A user's pattern that runs into the engine's match limit on one value
    // matches nothing, there and everywhere after, so a runaway pattern costs
    // one value's limit instead of every value's.
    bool patternFailed = false;
    // Replaces in a copy of the text and hands the result to store when the
    // change is applied; true when the value is (or would be) replaced.
    const auto visit = [&](const QString &text, const QString &label, const auto &store) {
        if (compiled) {
            if (patternFailed)
                return false;
            // Matched here first because the match object tells a failed match from a text without
            // a match; QString::replace reports neither.
            const QRegularExpressionMatch match = compiled->match(text);
            if (!match.isValid()) {
                patternFailed = true;
                return false;
            }
            if (!match.hasMatch())
                return false;
        }
        QString value = text;
        if (!replaceInValue(apply, value, find, replacement, cs, mode, compiled, label, record))
            return false;
        ++replaced;
        // store gets the text only after replaceInValue has accepted it, so a setter is not called
        // for a value that stays the same.
        if (apply)
            store(value);
        return true;
    };

    // Guests
    QList<MNGuest *> changedGuests;
    // These point into m_customFields, so that list must not change while the walk runs. Positions
    // outside it, and fields that are neither Text nor Tags, are passed over without an error.
    QList<const MNCustomGuestField *> fields;
    for (int position : customFields) {
        if (position < 0 || position >= m_customFields.size())
            continue;
        const MNCustomGuestField &field = m_customFields.at(position);
        if (field.type() == MNGuestProperty::Text || field.type() == MNGuestProperty::Tags)
            fields << &field;
    }
    // Tests the fields that were accepted, not customFields: a request that names only unusable
    // positions does not walk the guests at all.
    const bool anyGuestProperty = guestTitle || guestFirstName || guestLastName || guestSuffix
            || guestDisplayName || guestMeal || guestSpecial || guestContact || guestNotes
            || !fields.isEmpty();
    if (anyGuestProperty) {
        for (MNGuest *guest : std::as_const(m_guests)) {
            // An anonymous guest shows a made-up name: its own display name is
            // the one replaced in, shown again once the guest is named.
            const bool namesChosen = guestTitle || guestFirstName || guestLastName || guestSuffix;
            // Has to be read before the setters below run, because the old default can't be worked
            // out once a name part has changed. If the default gives "Anna Berg" and the last name
            // becomes "Lund", a later comparison would fail and the display name would keep
            // "Berg".
            const bool followedDefault =
                    apply && namesChosen && guest->ownDisplayName() == defaultDisplayName(guest);
            bool any = false;
            // Set by the four name parts only. A replacement in the display name sets any but not
            // this, so on its own it does not bring back the default format.
            bool nameChanged = false;

            if (guestTitle && visit(guest->title(), tr("guest title"), [guest](const QString &v) {
                    guest->setTitle(v);
                }))
                any = nameChanged = true;
            if (guestFirstName
                && visit(guest->firstName(), tr("guest first name"),
                         [guest](const QString &v) { guest->setFirstName(v); }))
                any = nameChanged = true;
            if (guestLastName
                && visit(guest->lastName(), tr("guest last name"),
                         [guest](const QString &v) { guest->setLastName(v); }))
                any = nameChanged = true;
            if (guestSuffix
                && visit(guest->suffix(), tr("guest suffix"),
                         [guest](const QString &v) { guest->setSuffix(v); }))
                any = nameChanged = true;
            if (guestDisplayName
                && visit(guest->ownDisplayName(), tr("guest display name"),
                         [guest](const QString &v) { guest->setDisplayName(v); }))
                any = true;
            if (guestMeal && visit(guest->meal(), tr("guest meal"), [guest](const QString &v) {
                    guest->setMeal(v);
                }))
                any = true;
            if (guestSpecial
                && visit(guest->special(), tr("guest special"),
                         [guest](const QString &v) { guest->setSpecial(v); }))
                any = true;
            if (guestContact) {
                // A contact is set as a whole, so its four parts are changed in a local list and
                // one new MNGuestContact is built after the loop. Labels, list and constructor
                // arguments all follow the same order.
                QStringList parts = guest->contact().fields(true);
                const QString labels[] = { tr("guest work phone"), tr("guest home phone"),
                                           tr("guest mobile"), tr("guest eamil") };
                bool contactChanged = false;
                for (int i = 0; i < 4; ++i) {
                    if (visit(parts.at(i), labels[i],
                              [&parts, i](const QString &v) { parts[i] = v; }))
                        contactChanged = true;
                }
                if (contactChanged) {
                    any = true;
                    if (apply)
                        guest->setContact(
                                MNGuestContact(parts.at(0), parts.at(1), parts.at(2), parts.at(3)));
                }
            }
            if (guestNotes && visit(guest->notes(), tr("guest notes"), [guest](const QString &v) {
                    guest->setNotes(v);
                }))
                any = true;
            for (const MNCustomGuestField *field : std::as_const(fields)) {
                // The value is searched in its string form and written back as a string.
                if (visit(guest->customValue(*field).toString(), tr("guest %1").arg(field->name()),
                          [guest, field](const QString &v) { guest->setCustomValue(*field, v); }))
                    any = true;
            }

            // A display name that followed the default format follows the new names.
            if (apply && nameChanged && followedDefault)
                guest->setDisplayName(defaultDisplayName(guest));
            // Added once however many of its texts changed, so the size of the list is the number
            // of guests, and the list can serve as the event's argument.
            if (any)
                changedGuests << guest;
        }
    }

    // Groups
    QList<MNGroup *> changedGroups;
    if (groupName || groupContact || groupNotes) {
        for (MNGroup *group : std::as_const(m_groups)) {
            bool any = false;
            if (groupName && visit(group->name(), tr("group name"), [this, group](const QString &v) {
                    group->setName(v);
                    // Told right after each rename, not once at the end of the walk.
                    groupNameIndexChanged(*this);
                }))
                any = true;
            if (groupContact) {
                const MNGroupContact contact = group->contact();
                // The fields in the order they are visited.
                QString values[] = { contact.address1(),    contact.address2(), contact.city(),
                                     contact.country(),     contact.email(),    contact.homePhone(),
                                     contact.mobilePhone(), contact.state(),    contact.workPhone(),
                                     contact.zip() };
                const QString labels[] = { tr("group address 1"), tr("group address 2"),
                                           tr("group city"),      tr("group country"),
                                           tr("group email"),     tr("group home phone"),
                                           tr("group mobile"),    tr("group state"),
                                           tr("group workphone"), tr("group zip") };
                bool contactChanged = false;
                for (int i = 0; i < 10; ++i) {
                    if (visit(values[i], labels[i],
                              [&values, i](const QString &v) { values[i] = v; }))
                        contactChanged = true;
                }
                if (contactChanged) {
                    any = true;
                    // The constructor takes the fields in another order than the walk: state (7)
                    // and zip (9) come before country (3), followed by work phone (8), home phone
                    // (5), mobile (6) and email (4). A change to the order of values has to be
                    // made in labels and in these indexes as well.
                    if (apply)
                        group->setContact(MNGroupContact(values[0], values[1], values[2], values[7],
                                                         values[9], values[3], values[8], values[5],
                                                         values[6], values[4]));
                }
            }
            if (groupNotes && visit(group->notes(), tr("group notes"), [group](const QString &v) {
                    group->setNotes(v);
                }))
                any = true;
            if (any)
                changedGroups << group;
        }
    }

    // Tables
    QList<MNTable *> changedTables;
    if (tableName || tableNotes) {
        for (MNTable *table : std::as_const(m_tables)) {
            bool any = false;
            if (tableName && visit(table->name(), tr("table name"), [table](const QString &v) {
                    table->setName(v);
                }))
                any = true;
            if (tableNotes && visit(table->notes(), tr("table notes"), [table](const QString &v) {
                    table->setNotes(v);
                }))
                any = true;
            if (any)
                changedTables << table;
        }
    }

    guestsChanged = int(changedGuests.size());
    groupsChanged = int(changedGroups.size());
    tablesChanged = int(changedTables.size());
    // A preview ends here, and so does a run that replaced nothing, so eventModified is emitted
    // only after a real change.
    if (!apply || replaced == 0)
        return replaced;

    // One event for each kind of object, sent after the whole walk, so that listeners find all the
    // new texts in place.
    if (!changedGuests.isEmpty())
        emit eventEditGuests(changedGuests);
    if (!changedGroups.isEmpty())
        emit eventEditGroups(changedGroups);
    if (!changedTables.isEmpty())
        emit eventEditTables(changedTables);
    emit eventModified();
    return replaced;
}

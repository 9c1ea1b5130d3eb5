/*
 * Imports the rows of a source into a plan and works out what the result and prompt texts say
 * about it. run() drives the work in a fixed order: readRows() adds guests, groups and seats,
 * setProximities() links guests once all of them exist, and matchAndMerge() pairs them with the
 * guests that were there before. Group defaults, the search for duplicates, fresh IDs and the
 * issue log follow, each relying on the steps before it. The steps share the lists of imported and
 * matched guests, the guests made from each row, and the names and IDs noted at import, which
 * still serve after a merge has deleted imported guests. The exclusion, colour and text methods at
 * the end only read what run() left behind.
 */
#include "mnimportrun.h"

#include "mncontact.h"
#include "mncustomvalues.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mngroupproximitydefaults.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnguestreferenceindex.h"
#include "mnimportvalues.h"
#include "mninstallation.h"
#include "mnnamesplitter.h"
#include "mnobject.h"
#include "mnseating.h"
#include "mntable.h"
#include "mnusersettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

// Uses the same "MNImportRun" context as the QT_TRANSLATE_NOOP texts further down; with another
// context those marked texts would not be found in a translation.
QString importRunTr(const char *text)
{
    return QCoreApplication::translate("MNImportRun", text);
}

// The guest property an update merge compares for a column's field.
int importRunPropertyId(int field)
{
    // The plain numbers are the same field numbers that readRows() passes to columnsOf(). A field
    // answered with InvalidId is passed over by the property comparison in mergePair(), which
    // deals with seats, proximities, pictures and groups in steps of its own.
    switch (field) {
    case MNImportField::Title: return MNGuestProperty::TitleId;
    case MNImportField::FirstName: return MNGuestProperty::FirstNameId;
    case MNImportField::LastName: return MNGuestProperty::LastNameId;
    case MNImportField::Suffix: return MNGuestProperty::SuffixId;
    case MNImportField::FullName: return MNGuestProperty::DisplayNameId;
    case MNImportField::Meal: return MNGuestProperty::MealId;
    case 7: return MNGuestProperty::GenderId;
    case 8: return MNGuestProperty::AgeId;
    case 9: return MNGuestProperty::SpecialId;
    case 10: return MNGuestProperty::WorkPhoneId;
    case 11: return MNGuestProperty::HomePhoneId;
    case 12: return MNGuestProperty::MobileId;
    case 13: return MNGuestProperty::EmailId;
    case 14: return MNGuestProperty::NotesId;
    case 15: return MNGuestProperty::VipId;
    case 16: return MNGuestProperty::RsvpId;
    default: return MNGuestProperty::InvalidId;
    }
}

// Fields 22 to 31 in contact order, with the texts of a group change.
const char *const importRunContactChanges[10] = {
    QT_TRANSLATE_NOOP("MNImportRun", "Group address 1: %1 -> %2"),
    QT_TRANSLATE_NOOP("MNImportRun", "Group address 2: %1 -> %2"),
    QT_TRANSLATE_NOOP("MNImportRun", "Group town/City: %1 -> %2"),
    QT_TRANSLATE_NOOP("MNImportRun", "Group state/County: %1 -> %2"),
    QT_TRANSLATE_NOOP("MNImportRun", "Group zip/Postcode: %1 -> %2"),
    QT_TRANSLATE_NOOP("MNImportRun", "Group country: %1 -> %2"),
    QT_TRANSLATE_NOOP("MNImportRun", "Group work phone: %1 -> %2"),
    QT_TRANSLATE_NOOP("MNImportRun", "Group home phone: %1 -> %2"),
    QT_TRANSLATE_NOOP("MNImportRun", "Group mobile: %1 -> %2"),
    QT_TRANSLATE_NOOP("MNImportRun", "Group email: %1 -> %2"),
};

MNGroupContact importRunContact(const QStringList &fields)
{
    // QStringList::value() returns an empty string past the end, so a short list gives empty
    // contact fields instead of an out-of-range access. The order must be that of fields 22 to 31.
    return MNGroupContact(fields.value(0), fields.value(1), fields.value(2), fields.value(3),
                          fields.value(4), fields.value(5), fields.value(6), fields.value(7),
                          fields.value(8), fields.value(9));
}

QString importRunPlace(MNDocument &plan, MNGuest *guest)
{
    // Reads the place from the plan as it is at the time of the call, so a text about a move has
    // to be made before the guest is moved.
    MNTable *table = nullptr;
    int seat = -1;
    if (!plan.findGuest(guest, &table, &seat) || !table)
        return importRunTr("unassigned");
    return QStringLiteral("Table='%1' Seat='%2'").arg(table->name(), table->seatName(seat));
}

QString importRunProximityName(int level)
{
    // Level 2 is named here and not through proximityName(). It is the one level from 0 to 5 that
    // no proximity column sets.
    return level == 2 ? importRunTr("Neutral") : MNGuest::proximityName(level);
}

// Fields 36 to 40 in the order the proximity pass sets them, so a later
// one wins for the same pair.
const int importRunProximityOrder[5] = {38, 37, 39, 36, 40};
// Pairs by index with the order above: field 38 sets level 5, 37 sets 1, 39 sets 3, 36 sets 0 and
// 40 sets 4. The labels in setProximities() follow the same index, so the three lists must be
// changed together.
const int importRunProximityLevels[5] = {5, 1, 3, 0, 4};

} // namespace

// The list of existing guests has to be taken before run() adds any: matching, duplicate search
// and the result counts all treat it as the guests that were in the plan beforehand.
MNImportRun::MNImportRun(MNDocument &scratch, const QList<MNGuest *> &existing,
                         const MNImportRunSettings &settings)
    : existingGuests(existing), m_plan(scratch), m_settings(settings)
{
}

// Returns the columns from left to right. That order carries meaning: when several columns have
// the same field, the first belongs to the first guest of a row, the second to the second guest,
// and so on.
QList<int> MNImportRun::columnsOf(int field) const
{
    QList<int> columns;
    for (int column = 0; column < m_settings.columnFields.size(); ++column) {
        if (m_settings.columnFields.at(column) == field)
            columns << column;
    }
    return columns;
}

// Gives the first column with the field, or -1 when none has it. Callers use the sign as the test
// for "this field is mapped".
int MNImportRun::columnOf(int field) const
{
    return m_settings.columnFields.indexOf(field);
}

// Rows count from 1 in this class, as in the issue texts, while the source counts from 0: row 1
// reads source row 0.
QString MNImportRun::cell(int row, int column) const
{
    return m_settings.rows.text(row - 1, column);
}

// Returns one text per column, empty ones included. Dropping empty cells would shift the later
// texts to the wrong guest, since position i in the list stands for guest i of the row.
QStringList MNImportRun::cells(int row, const QList<int> &columns, bool singleLine) const
{
    QStringList texts;
    texts.reserve(columns.size());
    for (int column : columns) {
        const QString text = cell(row, column);
        texts << (singleLine ? importSingleLineText(text) : text);
    }
    return texts;
}

// A negative row means the issue belongs to no single row and gets no prefix; otherwise row 3
// gives "Row 3 : ..." in both the list on screen and the log file. The row number is filled in
// before the text, so a percent sign coming from a cell is not taken for a placeholder.
void MNImportRun::logIssue(MNImportIssue category, const QString &text, int row)
{
    const QString line = row < 0 ? text : QStringLiteral("Row %1 : %2").arg(row).arg(text);
    issues[size_t(category)] << line;
    m_fileLines << line;
    ++issueCount;
}

// The scale is twice the number of rows, because the rows are passed over twice. With 100 rows,
// reading reports 0 to 100 and the proximity pass goes on from 100, out of 200. Unforced calls
// within progressInterval of the last report are dropped; forced ones mark the ends of the stages.
void MNImportRun::reportProgress(int done, bool force)
{
    if (!m_settings.progress)
        return;
    if (!force && m_progressClock.isValid()
        && m_progressClock.elapsed() < m_settings.progressInterval)
        return;
    m_progressClock.start();
    m_settings.progress(done, 2 * int(m_settings.rows.rowCount()));
}

// The test for an empty source is needed because 0 skipped of 0 rows would otherwise count as all
// skipped. Only rows left out by the import column count here, not rows without a name.
bool MNImportRun::allRowsSkipped() const
{
    return !m_settings.rows.isEmpty() && skippedRows == m_settings.rows.rowCount();
}

void MNImportRun::run()
{
    importedGuests.clear();
    importedGroups.clear();
    matchedImportedGuests.clear();
    matchedExistingGuests.clear();
    issueCount = 0;
    // Must be known before readRows(): seatGuest() already compares guests through isSameGuest()
    // while the rows are being read.
    matchById = !columnsOf(MNImportField::Id).isEmpty();

    m_progressClock.invalidate();
    reportProgress(0, true);
    // All rows are read before any proximity is looked up, so a row may refer to a guest who comes
    // further down. Proximities in turn come before the merge, which carries them over from the
    // imported guest to the existing one.
    readRows();
    setProximities();
    matchAndMerge();
    // Guests with a match are kept out of the group defaults. After an update merge they have been
    // deleted from the plan, so their pointers must not be handed on.
    QList<MNGuest *> unmatched;
    for (MNGuest *guest : std::as_const(importedGuests)) {
        if (!matchedImportedGuests.contains(guest))
            unmatched << guest;
    }
    // A source with a column for every proximity level (a data export) lists
    // all the proximities its guests have: group defaults would add ones it
    // leaves out on purpose.
    bool listsEveryProximity = true;
    // A single unmapped proximity field is enough to make this false, and then the group defaults
    // are applied.
    for (int field = MNImportField::NextTo; field <= MNImportField::NotNearTo; ++field)
        listsEveryProximity = listsEveryProximity && columnOf(field) >= 0;
    const QList<MNGroup *> passedOver = listsEveryProximity
            ? QList<MNGroup *>()
            : applyGroupProximityDefaultsWithinLimit(m_plan, unmatched);
    for (MNGroup *group : passedOver) {
        logIssue(MNImportIssue::Proximities,
                 importRunTr("Group '%1' (%2 members) is given no default proximities: the plan "
                             "would hold more than %3 proximities")
                         .arg(group->name())
                         .arg(group->guestCount())
                         .arg(MNMaxDefaultProximities),
                 -1);
    }
    // Comes after the merge but works from the names and IDs noted at import, so imported guests
    // deleted by the merge are still counted as duplicates.
    findAllDuplicates();
    // IDs may change only now: matching by ID needs the imported guest to carry the same ID as the
    // existing one.
    giveFreshIds();
    // The log is written after the last step that can add an issue; anything logged later would be
    // missing from the file.
    writeIssuesFile();
    m_plan.resizeSortKeyCache();
    reportProgress(2 * int(m_settings.rows.rowCount()), true);
}

void MNImportRun::readRows()
{
    // Column lists are worked out once, before the loop. Fields read with columnsOf() may be
    // spread over several columns, one per guest of a row, while those read with columnOf() take
    // the first column only and hold for the whole row.
    const QList<int> titleColumns = columnsOf(MNImportField::Title);
    const QList<int> firstColumns = columnsOf(MNImportField::FirstName);
    const QList<int> lastColumns = columnsOf(MNImportField::LastName);
    const QList<int> suffixColumns = columnsOf(MNImportField::Suffix);
    const QList<int> fullColumns = columnsOf(MNImportField::FullName);
    const QList<int> mealColumns = columnsOf(MNImportField::Meal);
    const QList<int> genderColumns = columnsOf(7);
    const QList<int> ageColumns = columnsOf(8);
    const QList<int> specialColumns = columnsOf(9);
    const QList<int> workColumns = columnsOf(10);
    const QList<int> homeColumns = columnsOf(11);
    const QList<int> mobileColumns = columnsOf(12);
    const QList<int> emailColumns = columnsOf(13);
    const QList<int> notesColumns = columnsOf(14);
    const QList<int> vipColumns = columnsOf(15);
    const QList<int> rsvpColumns = columnsOf(16);
    const int pictureColumn = columnOf(MNImportField::GuestImage);
    const int guestsColumn = columnOf(MNImportField::NumGuests);
    const int inGroupColumn = columnOf(MNImportField::NumInGroup);
    const int groupColumn = columnOf(MNImportField::Group);
    const QList<int> groupNotesColumns = columnsOf(MNImportField::GroupNotes);
    QList<int> contactColumns;
    for (int field = MNImportField::GroupAddress1; field <= MNImportField::GroupEmail; ++field)
        contactColumns << columnOf(field);
    const int importColumn = columnOf(MNImportField::ImportThisRow);
    const int unnamedColumn = columnOf(MNImportField::Unnamed);
    const QList<int> idColumns = columnsOf(MNImportField::Id);
    const QList<int> tableColumns = columnsOf(MNImportField::Table);
    const QList<int> seatColumns = columnsOf(MNImportField::Seat);
    // Each custom field with the columns chosen for it (chosen by the field's
    // place in the list) and, per row, the values read from them. A guest's
    // values are then handed over under their fields, never in list order.
    struct CustomColumns
    {
        MNCustomGuestField field;
        QList<int> columns;
        QList<QVariant> rowValues;
    };
    std::vector<CustomColumns> customs;
    const QList<MNCustomGuestField> fields = m_plan.customFields();
    // The k-th custom field of the plan is chosen in a column as firstCustomFieldIndex + k, so
    // this list must be in the plan's own order of custom fields.
    for (int k = 0; k < fields.size(); ++k)
        customs.push_back({ fields.at(k), columnsOf(m_settings.firstCustomFieldIndex + k), {} });
    // Without a full name column, each guest's display name is reset after it is added, instead of
    // keeping the one the splitter delivered.
    const bool displayNameMapped = !fullColumns.isEmpty();

    const QStringList titles = m_plan.titleChoices(true, true, false, false, true);
    const QStringList suffixes = m_plan.suffixChoices(true, true, false, false, true);
    const QString sourceFolder =
            m_settings.sourceFile.isEmpty() ? QString()
                                            : QFileInfo(m_settings.sourceFile).absolutePath();
    // The same picture file is read once however many rows name it.
    QHash<QString, MNImportPicture> pictures;
    // Remembers only the newest group made by this import, which is what limits the joining by
    // last name below to rows that follow one another.
    MNGroup *lastCreatedGroup = nullptr;
    skippedRows = 0;
    namelessRows = 0;
    rowGuests.clear();
    m_importedKeys.clear();
    m_guestRows.clear();
    m_keepsSeat.clear();
    m_deletedGuests.clear();
    m_anonymousGuests = 0;
    m_anonymousLimitLogged = false;

    for (int row = 1; row <= m_settings.rows.rowCount(); ++row) {
        // Every row gets an entry, even one that is skipped below. setProximities() takes
        // rowGuests.at(row - 1) as the guests of that row, so a missing entry would shift all
        // later rows.
        rowGuests.append(QList<MNGuest *>());
        reportProgress(row - 1, false);
        if (importColumn >= 0) {
            const QString text = importSingleLineText(cell(row, importColumn)).toLower();
            // With an import column, an empty cell and any text beginning with n or f, such as
            // "No" or "FALSE", leaves the row out. Any other text lets it in, and without such a
            // column no row is skipped.
            if (text.isEmpty() || text.startsWith(QLatin1Char('n'))
                || text.startsWith(QLatin1Char('f'))) {
                ++skippedRows;
                continue;
            }
        }

        MNPixmap picture;
        if (pictureColumn >= 0) {
            const QString path = importSingleLineText(cell(row, pictureColumn));
            // The result is kept under the path as written, failures included. A picture that
            // cannot be read is therefore tried once, but its issue is still logged for each row
            // that names it.
            auto found = pictures.constFind(path);
            if (found == pictures.constEnd())
                found = pictures.insert(path, readImportPicture(path, sourceFolder));
            if (!found->issue.isEmpty())
                logIssue(MNImportIssue::GuestImages, found->issue, row);
            picture = found->picture;
        }
        // The two counts differ when unmapped: 0 means no additional guests, while -1 tells the
        // splitter that there is no minimum, which a 0 read from a cell does not.
        int additional = guestsColumn >= 0 ? importGuestCount(cell(row, guestsColumn)) : 0;
        int minimum = inGroupColumn >= 0 ? importGuestCount(cell(row, inGroupColumn)) : -1;

        // The splitter turns one row into the list of guests it stands for. From here on, index i
        // in that list decides which column's value a guest receives.
        MNNameSplitter splitter(titles, suffixes, cells(row, titleColumns, true),
                                cells(row, firstColumns, true), cells(row, lastColumns, true),
                                cells(row, suffixColumns, true), cells(row, fullColumns, true),
                                additional, minimum, m_settings.singleGuestPerRow);
        QList<MNSplitName> names = splitter.names;
        // The cell is read by the same yes/no reading as a VIP cell. A yes throws away the
        // splitter's names, and with them any additional guests the counts asked for.
        if (unnamedColumn >= 0 && importVip(cell(row, unnamedColumn))) {
            // One guest known by a display name only, with any name parts
            // the row holds as they stand.
            MNSplitName unnamed;
            unnamed.anonymous = true;
            // value(0) gives an empty text when the field has no column; of several columns only
            // the first is used.
            unnamed.title = cells(row, titleColumns, true).value(0).trimmed();
            unnamed.firstName = cells(row, firstColumns, true).value(0).trimmed();
            unnamed.lastName = cells(row, lastColumns, true).value(0).trimmed();
            unnamed.suffix = cells(row, suffixColumns, true).value(0).trimmed();
            unnamed.displayName = cells(row, fullColumns, true).value(0).trimmed();
            names = {unnamed};
        }
        // Counts of thousands per row on thousands of rows would make
        // millions of guests: stop making nameless ones at the limit.
        for (int i = 0; i < names.size(); ++i) {
            if (!names.at(i).anonymous)
                continue;
            // Names before i stay, and from i on only the anonymous ones are removed. With a limit
            // of 5, 4 made so far and a row of Ann, two nameless and Bob, the first nameless guest
            // is the fifth, the second is dropped and Bob is kept. No anonymous name is left after
            // that, so the loop can stop.
            if (m_anonymousGuests >= m_settings.anonymousGuestLimit) {
                names.erase(std::remove_if(names.begin() + i, names.end(),
                                           [](const MNSplitName &name) {
                                               return name.anonymous;
                                           }),
                            names.end());
                // Reported for the first row that meets the limit and not again, or a large source
                // would fill the log with the same line.
                if (!m_anonymousLimitLogged) {
                    logIssue(MNImportIssue::Rows,
                             importRunTr("More than %1 guests without names: no further ones "
                                         "are imported")
                                     .arg(m_settings.anonymousGuestLimit),
                             row);
                    m_anonymousLimitLogged = true;
                }
                break;
            }
            ++m_anonymousGuests;
        }

        // The cells are read and converted once per row, before the loop over its guests, which
        // then picks from these lists by index.
        const QStringList meals = cells(row, mealColumns, true);
        const QStringList specials = cells(row, specialColumns, true);
        const QStringList workPhones = cells(row, workColumns, true);
        const QStringList homePhones = cells(row, homeColumns, true);
        const QStringList mobilePhones = cells(row, mobileColumns, true);
        const QStringList emails = cells(row, emailColumns, true);
        QList<int> ages, genders, rsvps;
        QList<bool> vips;
        for (const QString &text : cells(row, ageColumns, false))
            ages << importAge(text);
        for (const QString &text : cells(row, genderColumns, false))
            genders << importGender(text);
        for (const QString &text : cells(row, vipColumns, false))
            vips << importVip(text);
        for (const QString &text : cells(row, rsvpColumns, true))
            rsvps << importRsvpState(text);
        QStringList ids;
        for (const QString &text : cells(row, idColumns, true))
            ids << ensureObjectId(text);
        const QStringList tableTexts = cells(row, tableColumns, true);
        const QStringList seatTexts = cells(row, seatColumns, true);
        const QStringList notes = cells(row, notesColumns, false);
        for (CustomColumns &custom : customs) {
            const MNCustomGuestField &field = custom.field;
            custom.rowValues.clear();
            for (int column : std::as_const(custom.columns)) {
                QStringList texts;
                QVariant value =
                        importCustomValue(field, field.defaultValue(), cell(row, column), &texts);
                // Only for fields listed in selectionDefaultFields does the marker for "no
                // selection" become the field's default; for other fields the marker itself goes
                // on as the value.
                if (value == QVariant(kImportNoSelectionValue)
                    && m_settings.selectionDefaultFields.contains(field.name()))
                    value = field.defaultValue();
                custom.rowValues << value;
                for (const QString &text : std::as_const(texts))
                    logIssue(MNImportIssue::CustomFields, text, row);
            }
        }

        MNGroup *group = nullptr;
        bool haveGroup = false;
        int nameless = 0;
        for (int i = 0; i < names.size(); ++i) {
            const MNSplitName &name = names.at(i);
            // An anonymous guest may lack both names, any other may not. The skipped one still
            // uses up its index: if the first of two names is empty, the second guest keeps the
            // values of the second columns.
            if (!name.anonymous && name.firstName.isEmpty() && name.lastName.isEmpty()) {
                ++nameless;
                continue;
            }
            // Guests beyond the last ID column get a new ID. With one ID column and a row of three
            // guests, the first takes the cell's ID and the other two new ones.
            const QString id = i < ids.size() ? ids.at(i) : newObjectId();
            // What the title implies for gender, age and VIP serves below only as the fallback
            // given to importValueFor(), next to the values read from the row.
            int titleGender = 0;
            int titleAge = 0;
            bool titleVip = false;
            // The lookup also matches "Mrs." to "Mrs", as the name splitter does.
            if (userSettings())
                userSettings()->titleDefaults(name.title, titleGender, titleAge, titleVip);

            // The group is settled once, at the first guest of the row that is really imported,
            // and shared by the rest. Doing it before the loop would create groups for rows that
            // end up with no guest.
            if (!haveGroup) {
                haveGroup = true;
                QString groupName =
                        groupColumn >= 0 ? importSingleLineText(cell(row, groupColumn)) : QString();
                // Applies to an empty group cell as well as to a missing group column. The first
                // name on the row decides, so "Ann Lee" goes to group "Lee"; "quick insert" is
                // used when that name has no last, first or display name.
                if (groupName.isEmpty()) {
                    const MNSplitName &first = names.first();
                    groupName = !first.lastName.isEmpty()    ? first.lastName
                            : !first.firstName.isEmpty()     ? first.firstName
                            : !first.displayName.isEmpty()   ? first.displayName
                                                             : QStringLiteral("quick insert");
                }
                // Without a group column a row gets a new group, unless groupSameLastName is set
                // and the group made last has the same name. Rows for Lee, Lee, Poe and Lee give
                // three groups, because the last Lee no longer follows the first two. With a group
                // column the whole plan is searched, so a row can join a group that was there
                // before the import.
                if (groupColumn < 0) {
                    if (m_settings.groupSameLastName && lastCreatedGroup
                        && lastCreatedGroup->name() == groupName)
                        group = lastCreatedGroup;
                } else {
                    group = m_plan.findGroupByName(groupName);
                }
                QStringList contactFields;
                // An unmapped contact field still adds an empty text, since importRunContact()
                // goes by position.
                for (int column : contactColumns) {
                    contactFields << (column >= 0 ? importSingleLineText(cell(row, column))
                                                  : QString());
                }
                const MNGroupContact contact = importRunContact(contactFields);
                if (group) {
                    const MNGroupContact own = group->contact();
                    // A row without contact details changes nothing. A group without any takes the
                    // row's details; otherwise what the group has stays, and a row with different
                    // details only leaves a message.
                    if (!contact.fields(false).isEmpty()) {
                        if (own.fields(false).isEmpty()) {
                            m_plan.setGroupContact(group, contact);
                        } else if (own.fields(true) != contact.fields(true)) {
                            issues[size_t(MNImportIssue::GroupContacts)]
                                    << importRunTr("Group '%1' contact details are set to '%2'. "
                                                   "Conflicting contact details '%3' are "
                                                   "ignored.")
                                               .arg(group->name(),
                                                    own.fields(true).join(QLatin1Char(';')),
                                                    contact.fields(true).join(QLatin1Char(';')));
                        }
                    }
                } else {
                    m_plan.beginSignalBlock();
                    group = m_plan.addGroup(newObjectId(), contact, groupName, QString());
                    m_plan.endSignalBlock();
                    importedGroups << group;
                    lastCreatedGroup = group;
                }
            }
            for (const QString &text : cells(row, groupNotesColumns, false)) {
                // This runs for each imported guest of the row, so the test for text already
                // present keeps the same cell from being added again. A row of three guests with
                // the note "Near the bar" adds it once, on a line of its own below earlier notes.
                if (text.isEmpty())
                    continue;
                const QString current = group->notes();
                if (current.isEmpty())
                    m_plan.setGroupNotes(group, text);
                else if (!current.contains(text))
                    m_plan.setGroupNotes(group, current + QLatin1Char('\n') + text);
            }

            m_plan.beginSignalBlock();
            QString meal;
            QString guestNotes;
            // With a single guest, all meal and notes columns belong to that guest and are joined.
            // With more, column i goes to guest i.
            if (names.size() == 1) {
                meal = meals.join(QLatin1Char(','));
                // Empty columns at the end leave commas behind: "Fish" and two empty cells join to
                // "Fish,,", which is cut back to "Fish".
                while (meal.endsWith(QLatin1Char(',')))
                    meal.chop(1);
                guestNotes = notes.join(QLatin1Char('\n'));
            } else {
                meal = importValueFor(meals, i, QString());
                guestNotes = importValueFor(notes, i, QString());
            }
            MNCustomValues values;
            for (const CustomColumns &custom : customs) {
                values.setValue(custom.field,
                                importValueFor(custom.rowValues, i, custom.field.defaultValue()));
            }
            const MNGuestContact contact(importValueFor(workPhones, i, QString()),
                                         importValueFor(homePhones, i, QString()),
                                         importValueFor(mobilePhones, i, QString()),
                                         importValueFor(emails, i, QString()));
            // The picture and the group are the same for all guests of the row; the other values
            // are picked by index, with the title's defaults or an empty value to fall back on.
            MNGuest *guest = m_plan.addGuest(
                    id, name.anonymous, name.displayName, name.title, name.firstName,
                    name.lastName, name.suffix, meal, importValueFor(genders, i, titleGender),
                    importValueFor(ages, i, titleAge), false, guestNotes, picture,
                    importValueFor(vips, i, titleVip), importValueFor(rsvps, i, 0),
                    importValueFor(specials, i, QString()), contact, values, group, false);
            if (!displayNameMapped)
                m_plan.resetDisplayName(guest);
            importedGuests << guest;
            rowGuests.last() << guest;
            m_guestRows.insert(guest, row);
            // Notes the ID and names as they were imported. Later steps need them when the guest
            // has been deleted by a merge or has been given another ID.
            m_importedKeys.insert(guest, {guest->id(), guest->firstName(), guest->lastName()});
            const QString tableText = importValueFor(tableTexts, i, QString());
            // The guest has to be in the plan before it can be given a seat. An empty table cell
            // leaves it unassigned, and a seat cell without a table is not looked at.
            if (!tableText.isEmpty())
                seatGuest(guest, tableText, importValueFor(seatTexts, i, QString()), row);
            m_plan.endSignalBlock();
        }
        // Nothing a row holds is left out unsaid; a blank row holds nothing.
        if (rowGuests.last().isEmpty()) {
            // A row counts as lost only if something was in it: empty lines in a source add
            // neither to namelessRows nor to the issues.
            const bool blank = m_settings.rows.isBlankRow(row - 1);
            if (!blank) {
                ++namelessRows;
                logIssue(MNImportIssue::Rows,
                         importRunTr("No first or last name: the row is not imported"), row);
            }
        } else if (nameless > 0) {
            // The row did import somebody, so only the guests left out are reported; %n lets the
            // translation choose singular or plural.
            logIssue(MNImportIssue::Rows,
                     QCoreApplication::translate(
                             "MNImportRun", "%n guest(s) without a first or last name not imported",
                             nullptr, nameless),
                     row);
        }
    }
    reportProgress(int(m_settings.rows.rowCount()), true);
}

// Each check that fails logs an issue and leaves the guest in the plan without a seat; a bad table
// or seat text does not stop the import of the guest.
void MNImportRun::seatGuest(MNGuest *guest, const QString &tableText, const QString &seatText,
                            int row)
{
    if (!isAssignableByRsvp(guest)) {
        logIssue(MNImportIssue::TablesSeats,
                 importRunTr("RSVP status does not allow seat assignment. Import with "
                             "RSVP=Accepted or change 'Allow seat assignment with RSVP' in the "
                             "'Preferences' window"),
                 row);
        return;
    }
    bool moreThanOne = false;
    MNTable *table = m_plan.findTableByName(tableText.trimmed(), false, false, &moreThanOne);
    if (!table) {
        logIssue(MNImportIssue::TablesSeats, importRunTr("No table named '%1'").arg(tableText),
                 row);
        return;
    }
    // Only a warning: the table that findTableByName() returned is used all the same.
    if (moreThanOne) {
        logIssue(MNImportIssue::TablesSeats,
                 importRunTr("More than one table has the name '%1' (tables names are not case "
                             "sensitive)")
                         .arg(tableText),
                 row);
    }
    // A guest re-imported as an update may still hold a seat at this table:
    // that seat is free for the row, which keeps it or moves from it.
    int ownSeat = -1;
    // Looks for a seat at this table held by a guest from before the import who is the same
    // person. Guests of this import are ruled out through m_guestRows, so two imported guests of
    // the same name do not share one seat.
    if (m_settings.reimportedMerge == MNImportMerge::Update) {
        for (int s = 0; s < table->seatCount() && ownSeat < 0; ++s) {
            MNGuest *holder = nullptr;
            if (m_plan.guestAtSeat(table, s, &holder) && holder && !m_guestRows.contains(holder)
                && isSameGuest(guest, holder))
                ownSeat = s;
        }
    }
    // A full table is no obstacle for a guest who already sits there. If all 8 seats are taken and
    // one is the guest's own, a row naming this table can still confirm that seat.
    if (ownSeat < 0 && m_plan.freeSeatCount(table) < 1) {
        logIssue(MNImportIssue::TablesSeats,
                 importRunTr("Too many guests assigned to table '%1'").arg(tableText), row);
        return;
    }
    int seat = -1;
    // With a table but no seat, an update keeps the seat held there; otherwise the first empty one
    // is taken.
    if (seatText.isEmpty()) {
        seat = ownSeat >= 0 ? ownSeat : m_plan.firstEmptySeat(table);
    } else {
        const QString wanted = seatText.trimmed().toLower();
        // Seat names are compared without regard to case or surrounding spaces, and the first one
        // that fits wins.
        for (int s = 0; s < table->seatCount() && seat < 0; ++s) {
            if (table->seatName(s).trimmed().toLower() == wanted)
                seat = s;
        }
        if (seat < 0) {
            logIssue(MNImportIssue::TablesSeats,
                     importRunTr("Invalid seat number/name '%1'").arg(seatText), row);
            return;
        }
    }
    if (seat < 0)
        return;
    // The seat is 0 or higher at this point, so an ownSeat of -1 cannot match by accident. The
    // existing guest still occupies the seat, so the imported one cannot be put there; m_keepsSeat
    // tells mergePair() that the row asked for this very seat.
    if (seat == ownSeat) {
        // The merge leaves the matched guest where it sits.
        m_keepsSeat.insert(guest, table);
        return;
    }
    if (m_plan.guestAtSeat(table, seat)) {
        logIssue(MNImportIssue::TablesSeats,
                 importRunTr("A guest is already assigned to seat %1 on table '%2'")
                         .arg(seatText, tableText),
                 row);
        return;
    }
    m_plan.assignGuest(guest, table, seat, false, true);
}

// Goes over the rows a second time and sets the proximities named in their cells. All guests made
// from a row get the row's proximities, each one in turn.
void MNImportRun::setProximities()
{
    // Entry f here belongs to entry f of the labels and of importRunProximityLevels.
    QList<QList<int>> columns;
    for (int field : importRunProximityOrder)
        columns << columnsOf(field);
    const QString labels[5] = {
        importRunTr("'Near not next to' %1 '%2' unrecognised"),
        importRunTr("'Near to' %1 '%2' unrecognised"),
        importRunTr("'Not next to' %1 '%2' unrecognised"),
        importRunTr("'Next to' %1 '%2' unrecognised"),
        importRunTr("'Not near to' %1 '%2' unrecognised"),
    };
    // The plan does not change while references are looked up.
    const MNGuestReferenceIndex index(m_plan);
    const int rows = int(m_settings.rows.rowCount());
    for (int row = 1; row <= rowGuests.size(); ++row) {
        // Starts where readRows() stopped: with 100 rows, row 1 reports 100 out of 200.
        reportProgress(rows + row - 1, false);
        for (MNGuest *guest : rowGuests.at(row - 1)) {
            // The fields are applied in turn for one guest. If a row names Bob in fields 37 and
            // 36, the pair is first set to level 1 and then to 0, so 0 remains.
            for (int f = 0; f < 5; ++f) {
                for (int column : columns.at(f)) {
                    const QString text = importSingleLineText(cell(row, column));
                    if (text.isEmpty())
                        continue;
                    QStringList unmatched;
                    const QList<MNGuest *> others = index.find(guest, text, &unmatched);
                    // References that were not recognised are gathered in one line per cell; those
                    // that were found still take effect.
                    if (!unmatched.isEmpty()) {
                        for (QString &reference : unmatched)
                            reference = reference.trimmed();
                        // Both texts go in with one arg() call, so a reference that itself
                        // contains "%2" is shown as it stands and not replaced.
                        logIssue(MNImportIssue::Proximities,
                                 labels[f].arg(unmatched.size() == 1
                                                       ? importRunTr("proximity")
                                                       : importRunTr("proximities"),
                                               unmatched.join(QLatin1Char(','))),
                                 row);
                    }
                    for (MNGuest *other : others) {
                        // A reference may lead back to the guest of the row, who gets no proximity
                        // to itself.
                        if (other != guest)
                            m_plan.setProximity(guest, other, importRunProximityLevels[f], false,
                                                false);
                    }
                }
            }
        }
    }
}

// The same rule as keyOf in matchAndMerge(), and the two must stay alike: seatGuest() uses this
// one to find a seat to keep, which only makes sense if the merge then pairs the same guests. By
// name, " ANN " and "ann" are equal.
bool MNImportRun::isSameGuest(MNGuest *imported, MNGuest *existing) const
{
    if (matchById)
        return imported->id() == existing->id();
    return imported->firstName().trimmed().toLower() == existing->firstName().trimmed().toLower()
            && imported->lastName().trimmed().toLower()
            == existing->lastName().trimmed().toLower();
}

void MNImportRun::matchAndMerge()
{
    // Leaves both match lists empty, so every imported guest counts as new and findAllDuplicates()
    // reports the overlap instead.
    if (m_settings.reimportedMerge == MNImportMerge::AsDuplicates)
        return;
    // A hash on the same key finds the same first candidate in plan order
    // as a scan would, without comparing every pair.
    const auto keyOf = [this](MNGuest *guest) {
        // The control character keeps the two names apart. Without it "Jo" + "Ann" and "Joan" +
        // "N" would both give "joann" and be taken for the same person.
        return matchById ? guest->id()
                         : guest->firstName().trimmed().toLower() + QChar(0x1f)
                        + guest->lastName().trimmed().toLower();
    };
    QHash<QString, QList<MNGuest *>> candidates;
    for (MNGuest *existing : std::as_const(existingGuests))
        candidates[keyOf(existing)].append(existing);
    // Counts how many existing guests of a key have been paired, so each is used once at most.
    // With two existing guests named Ann Lee and three imported, the first two are paired in order
    // and the third stays a new guest.
    QHash<QString, int> taken;
    for (MNGuest *imported : std::as_const(importedGuests)) {
        const QString key = keyOf(imported);
        auto found = candidates.constFind(key);
        if (found == candidates.constEnd())
            continue;
        int &next = taken[key];
        if (next >= found->size())
            continue;
        MNGuest *existing = found->at(next++);
        matchedImportedGuests.insert(imported, existing);
        matchedExistingGuests.insert(existing, imported);
    }
    // The other modes need only the match lists, for isGuestExcluded() and the colours; nothing in
    // the plan is changed for them.
    if (m_settings.reimportedMerge != MNImportMerge::Update)
        return;

    QList<MNGuest *> toDelete;
    m_pendingValues.clear();
    m_plan.beginSignalBlock();
    // All matches are known before the first pair is merged. mergePair() depends on this to turn a
    // proximity to another imported guest into one to that guest's existing match.
    for (MNGuest *existing : std::as_const(existingGuests)) {
        MNGuest *imported = matchedExistingGuests.value(existing);
        if (!imported)
            continue;
        mergePair(existing, imported);
        toDelete << imported;
    }
    // Sets each collected value once for all the guests that need it. It has to come after all
    // pairs, as mergePair() fills the collection.
    for (auto it = m_pendingValues.cbegin(); it != m_pendingValues.cend(); ++it) {
        for (const auto &entry : it->byValue)
            m_plan.setGuestsPropertyByField(entry.second, it->property, entry.first);
    }
    m_pendingValues.clear();
    // The signal block opened above has to be closed on this path too.
    if (toDelete.isEmpty()) {
        m_plan.endSignalBlock();
        return;
    }
    const QSet<MNGroup *> groupsBefore(m_plan.groups().cbegin(), m_plan.groups().cend());
    // Imported guests are deleted only after every pair is merged, because a later pair may still
    // have proximities to guests of an earlier one.
    m_plan.deleteGuests(toDelete, false, true);
    m_plan.endSignalBlock();
    // The pointers remain in importedGuests for counting and for the duplicate search; this set
    // tells giveFreshIds() which of them it must not touch.
    for (MNGuest *guest : std::as_const(toDelete))
        m_deletedGuests.insert(guest);
    // Groups emptied by the deletion are gone; no pointer to them is kept.
    const QSet<MNGroup *> groupsAfter(m_plan.groups().cbegin(), m_plan.groups().cend());
    // Compares pointers only and does not look into the groups, since those that vanished may no
    // longer exist.
    importedGroups.removeIf([&](MNGroup *group) {
        return groupsBefore.contains(group) && !groupsAfter.contains(group);
    });
}

// Carries what the row says over to the existing guest, who stays in the plan with its ID. Only
// properties of mapped columns are compared, so anything the source has no column for is left
// alone. Changes are also recorded as texts for display.
void MNImportRun::mergePair(MNGuest *existing, MNGuest *imported)
{
    QSet<int> compared;
    for (int column = 0; column < m_settings.columnFields.size(); ++column) {
        const int field = m_settings.columnFields.at(column);
        MNGuestProperty property;
        if (field >= m_settings.firstCustomFieldIndex) {
            const int k = field - m_settings.firstCustomFieldIndex;
            if (k >= m_plan.customFields().size())
                continue;
            property = m_plan.customFields().at(k);
        } else {
            const int id = importRunPropertyId(field);
            const MNGuestProperty *builtIn =
                    id == MNGuestProperty::InvalidId ? nullptr : m_plan.guestPropertyById(id);
            if (!builtIn)
                continue;
            property = *builtIn;
        }
        // Several columns may have the same field, for instance a meal column for each guest of a
        // row. The property is compared once per pair, so its change is not recorded or counted
        // twice.
        if (compared.contains(property.id()))
            continue;
        compared.insert(property.id());
        const QVariant oldValue = m_plan.guestPropertyValue(existing, property);
        const QVariant newValue = m_plan.guestPropertyValue(imported, property);
        // Property values are still unchanged in the plan at this point, as they are applied only
        // after all pairs; the old value read here is the one from before the import.
        if (oldValue == newValue)
            continue;
        const QString oldText = m_plan.guestPropertyText(existing, property, false);
        const QString newText = m_plan.guestPropertyText(imported, property, false);
        propertyChanges.insert({existing, property.id()},
                               QStringLiteral("%1: %2 -> %3").arg(property.name(), oldText, newText));
        // An empty cell in a mapped column wins over an existing value. The count feeds the
        // warning in promptLines().
        if (newText.isEmpty() && !oldText.isEmpty())
            ++clearedValues;
        // Applied after all pairs, one call per property and value: a
        // change such as gender rescores the whole plan each time.
        PendingValues &pending = m_pendingValues[column];
        pending.property = property;
        const QString valueKey = QString::fromLatin1(newValue.typeName()) + QChar(0x1f)
                + newValue.toString();
        auto &entry = pending.byValue[valueKey];
        entry.first = newValue;
        entry.second << existing;
    }

    if (columnOf(MNImportField::Table) >= 0 && !existing->isLocked()) {
        // A locked guest keeps its seat whatever the file says.
        MNTable *oldTable = nullptr;
        MNTable *newTable = nullptr;
        int oldSeat = -1;
        int newSeat = -1;
        // A guest without a seat is given a null table, so that the comparison below covers
        // unseated guests too.
        if (!m_plan.findGuest(existing, &oldTable, &oldSeat))
            oldTable = nullptr;
        if (!m_plan.findGuest(imported, &newTable, &newSeat))
            newTable = nullptr;
        // The row named the seat the guest holds.
        if (!newTable && oldTable && m_keepsSeat.value(imported) == oldTable) {
            newTable = oldTable;
            newSeat = oldSeat;
        }
        // If the row ended without a seat, for example through an empty table cell, newTable is
        // null and the existing guest loses its seat. If both have the same table and seat,
        // nothing is recorded.
        if (oldTable != newTable || (newTable && oldSeat != newSeat)) {
            seatChanges.insert(existing, QStringLiteral("%1 -> %2")
                                                 .arg(importRunPlace(m_plan, existing),
                                                      importRunPlace(m_plan, imported)));
            if (oldTable)
                m_plan.unassignGuest(existing, false, false);
            if (newTable) {
                // The imported guest still sits on the seat the row named, so it has to get up
                // before the existing guest can take the place.
                m_plan.unassignGuest(imported, false, false);
                m_plan.assignGuest(existing, newTable, newSeat, false, false);
            }
        }
    }

    for (const auto &[other, level] : m_plan.proximitiesOfGuest(imported)) {
        // Translates the other guest to its existing match, or leaves it if it has none. If Ann's
        // row names Bob and both were in the plan before, the proximity ends up between the two
        // existing guests.
        MNGuest *target = matchedImportedGuests.value(other, other);
        // Happens when the row referred to the very guest it is matched with; a guest gets no
        // proximity to itself.
        if (target == existing)
            continue;
        const int current = m_plan.proximity(existing, target);
        // Also keeps the change from being recorded a second time when the other guest of the pair
        // is merged later. Proximities that only the existing guest has are not visited and stay.
        if (current == level)
            continue;
        m_plan.setProximity(existing, target, level, false, false);
        const QString text = importRunTr("Proximity to '%1' changed from '%2' to '%3'");
        const QString from = importRunProximityName(current);
        const QString to = importRunProximityName(level);
        // Recorded for both guests, each text naming the other one.
        proximityChanges[existing] << text.arg(
                (target->firstName() + QLatin1Char(' ') + target->lastName()).trimmed(), from, to);
        proximityChanges[target] << text.arg(
                (existing->firstName() + QLatin1Char(' ') + existing->lastName()).trimmed(), from,
                to);
    }

    if (existing->picture() && imported->picture()
        && !samePixmap(existing->picture(), imported->picture(), false)) {
        existing->setPicture(imported->picture());
        changedPictures.insert(existing);
    }

    MNGroup *importedGroup = imported->group();
    MNGroup *existingGroup = existing->group();
    if (importedGroup && existingGroup && importedGroup != existingGroup) {
        // Two groups of the same name can occur because, without a group column, a row gets a
        // newly made group. The existing guest then stays in its own group, which takes over the
        // imported details.
        if (importedGroup->name() == existingGroup->name()) {
            QStringList changes;
            const QStringList oldFields = existingGroup->contact().fields(true);
            // Starts from the group's own details, so contact fields without a column keep their
            // value, while an empty cell in a mapped column clears it.
            QStringList newFields = oldFields;
            const QStringList importedFields = importedGroup->contact().fields(true);
            for (int f = 0; f < 10; ++f) {
                if (columnOf(MNImportField::GroupAddress1 + f) < 0
                    || importedFields.value(f) == oldFields.value(f))
                    continue;
                changes << importRunTr(importRunContactChanges[f])
                                   .arg(oldFields.value(f), importedFields.value(f));
                newFields[f] = importedFields.value(f);
            }
            if (newFields != oldFields)
                m_plan.setGroupContact(existingGroup, importRunContact(newFields));
            // Here the imported notes replace the group's notes, unlike in readRows(), where notes
            // from several rows are added up.
            if (columnOf(MNImportField::GroupNotes) >= 0
                && importedGroup->notes() != existingGroup->notes()) {
                changes << importRunTr("Group notes: %1 -> %2")
                                   .arg(existingGroup->notes(), importedGroup->notes());
                m_plan.setGroupNotes(existingGroup, importedGroup->notes());
            }
            // A second member of the same two groups finds the details already taken over and has
            // no changes; without this test its empty list would replace the recorded one.
            if (!changes.isEmpty())
                groupChanges.insert(existingGroup, changes);
        } else {
            // The names differ, so the guest follows the row into the imported group. That group
            // then has the existing guest as a member and is not emptied when the imported guest
            // is deleted.
            m_plan.moveGuestToGroup(importedGroup, existing);
            groupMoves.insert(existing, importRunTr("Group: %1 -> %2")
                                                .arg(existingGroup->name(), importedGroup->name()));
        }
    }
}

// The key is also the text shown to the user, such as "First name='ann' Last name='lee'". For
// imported guests it comes from the values noted at import, so it does not look into guests that a
// merge has deleted and ignores IDs changed since.
QString MNImportRun::duplicateKey(MNGuest *guest) const
{
    auto known = m_importedKeys.constFind(guest);
    const QString id = known != m_importedKeys.constEnd() ? known->id : guest->id();
    if (matchById)
        return QStringLiteral("ID='%1'").arg(id.toLower());
    const QString first =
            known != m_importedKeys.constEnd() ? known->firstName : guest->firstName();
    const QString last = known != m_importedKeys.constEnd() ? known->lastName : guest->lastName();
    return QStringLiteral("First name='%1' Last name='%2'")
            .arg(first.trimmed().toLower(), last.trimmed().toLower());
}

// Only matters when guests are told apart by name; with an ID column a guest without a name still
// has a key of its own.
bool MNImportRun::hasNoName(MNGuest *guest) const
{
    if (matchById)
        return false;
    auto known = m_importedKeys.constFind(guest);
    const QString first =
            known != m_importedKeys.constEnd() ? known->firstName : guest->firstName();
    const QString last = known != m_importedKeys.constEnd() ? known->lastName : guest->lastName();
    return first.trimmed().isEmpty() && last.trimmed().isEmpty();
}

// Groups the guests by key and makes one text for each key held by two or more. The map sorts the
// texts by key. The number counts all guests of the key: Ann Lee on three rows gives 3 duplicates,
// not 2, and all three are flagged.
QStringList MNImportRun::findDuplicates(const QList<MNGuest *> &guests)
{
    // The unnamed extra guests of a party ("+ 2") share no name with
    // anybody: flagging them would let "uncheck duplicates" drop them all.
    QMap<QString, QList<MNGuest *>> byKey;
    for (MNGuest *guest : guests) {
        if (!hasNoName(guest))
            byKey[duplicateKey(guest)].append(guest);
    }
    QStringList texts;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        if (it->size() < 2)
            continue;
        QString text = importRunTr("%1 (%2 duplicates)").arg(it.key()).arg(it->size());
        // An ID says little to the user, so the names of the guests sharing it are added.
        if (matchById) {
            QStringList names;
            for (MNGuest *guest : *it) {
                auto known = m_importedKeys.constFind(guest);
                names << (known != m_importedKeys.constEnd()
                                  ? known->firstName + QLatin1Char(' ') + known->lastName
                                  : guest->firstName() + QLatin1Char(' ') + guest->lastName());
            }
            text += QStringLiteral(": ") + names.join(QStringLiteral(", "));
        }
        texts << text;
        for (MNGuest *guest : *it)
            flagged.insert(guest);
    }
    return texts;
}

// Reports each key once, however many imported guests share it, and flags the first on both sides.
// Further guests with that key are already flagged by findDuplicates(), as they are duplicates
// within their own list. Guests without a name find no partner because none is entered in the
// hash.
QStringList MNImportRun::findCrossDuplicates()
{
    QHash<QString, MNGuest *> existingByKey;
    for (auto it = existingGuests.crbegin(); it != existingGuests.crend(); ++it) {
        if (!hasNoName(*it))
            existingByKey.insert(duplicateKey(*it), *it); // the first in plan order wins
    }
    QSet<QString> reported;
    QStringList texts;
    for (MNGuest *imported : std::as_const(importedGuests)) {
        const QString key = duplicateKey(imported);
        MNGuest *existing = existingByKey.value(key);
        if (!existing || reported.contains(key))
            continue;
        reported.insert(key);
        texts << importRunTr("%1 exists in both imported and existing guests").arg(key);
        flagged.insert(imported);
        flagged.insert(existing);
    }
    return texts;
}

void MNImportRun::findAllDuplicates()
{
    flagged.clear();
    for (const QString &text : findDuplicates(importedGuests))
        logIssue(MNImportIssue::DuplicatesImported, text, -1);
    for (const QString &text : findDuplicates(existingGuests))
        logIssue(MNImportIssue::DuplicatesExisting, text, -1);
    // In the other modes the same key on both sides is what matching looks for, so it is not an
    // issue there.
    if (m_settings.reimportedMerge == MNImportMerge::AsDuplicates) {
        for (const QString &text : findCrossDuplicates())
            logIssue(MNImportIssue::DuplicatesBetween, text, -1);
    }
}

void MNImportRun::giveFreshIds()
{
    // Ids must stay unique in the plan: later lookups by reference rely on it.
    QSet<QString> used;
    // Collects the IDs of guests that are not from this import; those keep their IDs in any case.
    for (MNGuest *guest : m_plan.guests()) {
        if (!m_importedKeys.contains(guest))
            used.insert(guest->id());
    }
    // The first imported guest with a free ID keeps it. If X is in use and the rows bring X, Y and
    // Y, the first gets a new ID, the second keeps Y and the third gets a new one.
    for (MNGuest *guest : std::as_const(importedGuests)) {
        if (m_deletedGuests.contains(guest))
            continue;
        // The old ID is copied before setId() because the message below still needs it.
        const QString id = guest->id();
        if (!used.contains(id)) {
            used.insert(id);
            continue;
        }
        QString fresh = newObjectId();
        while (used.contains(fresh))
            fresh = newObjectId();
        guest->setId(fresh);
        used.insert(fresh);
        logIssue(MNImportIssue::Rows,
                 importRunTr("ID '%1' is already in use: '%2' is given a new ID")
                         .arg(id, guest->displayName()),
                 m_guestRows.value(guest, -1));
    }
}

void MNImportRun::writeIssuesFile()
{
    // An empty path means that no log is wanted.
    if (m_settings.issuesFile.isEmpty())
        return;
    QString text = QStringLiteral("Importing %1 at %2\r\n").arg(m_settings.sourceFile, timeStamp());
    for (const QString &line : std::as_const(m_fileLines))
        text += line + QLatin1Char('\n');
    if (issueCount == 0)
        text += QStringLiteral("No errors");
    QSaveFile file(m_settings.issuesFile);
    const QByteArray bytes = text.toUtf8();
    // QSaveFile puts the new log in place only at commit(), so a failed or partial write leaves an
    // earlier log as it was. A failure is not reported, and the import result stands without the
    // log.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}

// Tells whether the chosen merge settings drop the guest. Imported guests are asked about first:
// matched ones go under SkipReimported, new ones under SkipNew. An existing guest with a match
// stays; one without goes only if guests missing from the source are to be deleted.
bool MNImportRun::isGuestExcluded(MNGuest *guest) const
{
    if (m_importedKeys.contains(guest)) {
        if (matchedImportedGuests.contains(guest))
            return m_settings.reimportedMerge == MNImportMerge::SkipReimported;
        return m_settings.newMerge == MNImportMerge::SkipNew;
    }
    if (matchedExistingGuests.contains(guest))
        return false;
    return m_settings.notReimportedMerge == MNImportMerge::Delete;
}

// A group goes only when all its members do. A group without members stays, since no member speaks
// for leaving it out.
bool MNImportRun::isGroupExcluded(MNGroup *group) const
{
    const QList<MNGuest *> members = m_plan.groupMembers(group);
    if (members.isEmpty())
        return false;
    for (MNGuest *member : members) {
        if (!isGuestExcluded(member))
            return false;
    }
    return true;
}

// Three colours: imported guests are pink, existing ones with a match purple, and all others light
// blue. The import test comes first, so an imported guest is pink whether or not it has a match.
QColor MNImportRun::guestColour(MNGuest *guest) const
{
    if (m_importedKeys.contains(guest))
        return QColor(255, 174, 174);
    if (matchedExistingGuests.contains(guest))
        return QColor(196, 162, 214);
    return QColor(210, 230, 255);
}

QColor MNImportRun::groupColour(MNGroup *group) const
{
    // Uses the colours of guestColour(). A change found by the merge comes first, and a group
    // counts as matched only if such a change was recorded.
    if (groupChanges.contains(group))
        return QColor(196, 162, 214);
    // Imported groups are only ever taken out of the list.
    if (m_importedGroupSet.size() != importedGroups.size())
        m_importedGroupSet = QSet<MNGroup *>(importedGroups.cbegin(), importedGroups.cend());
    if (m_importedGroupSet.contains(group))
        return QColor(255, 174, 174);
    return QColor(210, 230, 255);
}

// The text goes into the markup as it is, so callers must escape anything taken from the source or
// the plan beforehand.
QString MNImportRun::redText(const QString &text)
{
    return QStringLiteral("<span style=\"color:#ff0000;\">%1</span>").arg(text);
}

// Without entries nothing is returned, not even the hint, so a category without issues leaves no
// trace in the result. Entries can contain cell texts and are escaped here; the hint may hold
// markup such as a line break and is not.
QStringList MNImportRun::issueSection(const QString &heading, const QString &hint,
                                      const QStringList &entries)
{
    QStringList lines;
    if (entries.isEmpty())
        return lines;
    if (!heading.isEmpty()) {
        lines << redText(QStringLiteral("%1 %2:").arg(
                entries.size() > 1 ? importRunTr("Issues") : importRunTr("Issue"), heading));
    }
    for (const QString &entry : entries)
        lines << redText(QStringLiteral("->") + entry.toHtmlEscaped());
    if (!hint.isEmpty())
        lines << redText(hint);
    return lines;
}

// Builds the summary as rich text: counts first, then one section per issue category, then the
// link to the log. Texts that do not come from the program itself have to be escaped on the way
// in.
QStringList MNImportRun::resultLines() const
{
    const int matches = matchedImportedGuests.size();
    QStringList lines;
    lines << importRunTr("Imported guest(s): %1").arg(importedGuests.size())
          << importRunTr("Existing guest(s): %1").arg(existingGuests.size());
    if (skippedRows > 0) {
        lines << importRunTr("Rows left out by '%1': %2")
                         .arg(importFieldLabel(MNImportField::ImportThisRow).toHtmlEscaped())
                         .arg(skippedRows);
    }
    if (namelessRows > 0) {
        lines << redText(importRunTr("Rows not imported (no first or last name): %1").arg(namelessRows));
    }
    lines
          << importRunTr("Matches by %1 between imported and existing guests: %2")
                     .arg(matchById ? importRunTr("ID") : importRunTr("First name+Last name"))
                     .arg(matches);
    QString duplicateHint;
    // The hint speaks of a link at the bottom of the window, so it stays empty when merging is not
    // shown there.
    if (m_settings.mergingShown) {
        duplicateHint =
                matchById ? importRunTr("Duplicate IDs are likely to cause issues<br>Click the "
                                        "'Merging' link at the bottom of the window to find out "
                                        "about merge imports")
                          : importRunTr("Duplicate guest first+last names might cause "
                                        "issues<br>Click the 'Merging' link at the bottom of the "
                                        "window to find out about merge imports");
    }
    // Takes the category's issues and appends them as a section; the order of the calls below is
    // the order on screen.
    const auto section = [&](MNImportIssue category, const QString &heading,
                             const QString &hint) {
        lines << issueSection(heading, hint, issues[size_t(category)]);
    };
    section(MNImportIssue::DuplicatesImported,
            matchById ? importRunTr("with duplicate guest IDs in imported guests")
                      : importRunTr("with duplicate guest names in imported guests"),
            duplicateHint);
    section(MNImportIssue::DuplicatesExisting,
            matchById ? importRunTr("with duplicate guest IDs in existing guests")
                      : importRunTr("with duplicate guest names in existing guests"),
            duplicateHint);
    section(MNImportIssue::DuplicatesBetween,
            matchById ? importRunTr("with duplicate guest IDs between imported and existing guests")
                      : importRunTr("with duplicate guest names between imported and existing "
                                    "guests"),
            duplicateHint);
    section(MNImportIssue::GroupContacts, importRunTr("conflicting group contacts"),
            importRunTr("A group shares a single set of contact details"));
    section(MNImportIssue::GuestImages, importRunTr("reading guest image files"),
            importRunTr("Please ensure you supply full paths for icon image files"));
    section(MNImportIssue::TablesSeats, importRunTr("assigning guests to tables/seats"),
            importRunTr("Please ensure you create tables with appropriate names and numbers of "
                        "seats before importing guests"));
    section(MNImportIssue::Proximities, importRunTr("cross-referencing proximity"),
            importRunTr("Guest proximity should be cross referenced by ID, display name or "
                        "group"));
    section(MNImportIssue::CustomFields, importRunTr("importing custom fields"), QString());
    section(MNImportIssue::Rows, importRunTr("reading rows"), QString());
    if (issueCount > 0 && !m_settings.issuesFile.isEmpty()) {
        // The path is encoded as a URL for the target and escaped separately for display. The
        // encoded form is escaped once more because characters such as an ampersand are valid in a
        // URL but not in an attribute.
        const QUrl url = QUrl::fromLocalFile(m_settings.issuesFile);
        lines << importRunTr("Issue log at <a href=\"%1\">%2</a>")
                         .arg(QString::fromUtf8(url.toEncoded()).toHtmlEscaped(),
                              m_settings.issuesFile.toHtmlEscaped());
    }
    return lines;
}

// The three numbers come from the caller's view of the guests; everything else is taken from the
// finished run. Each line appears only if it applies, so the list may be empty.
QStringList MNImportRun::promptLines(int struckOutItems, int flaggedItems, int checkBoxes) const
{
    QStringList lines;
    if (issueCount > 0) {
        lines << importRunTr("Check %1 %2 shown in %3 above")
                         .arg(issueCount)
                         .arg(issueCount > 1 ? importRunTr("issues") : importRunTr("issue"),
                              redText(importRunTr("red")));
    }
    if (flaggedItems > 0) {
        lines << (matchById ? importRunTr("Guests with duplicate IDs are flagged")
                            : importRunTr("Guests with duplicate names are flagged"));
    }
    // True as soon as one of the proximity fields has a column, unlike in run(), where all of them
    // are required.
    bool proximityMapped = false;
    for (int field = MNImportField::NextTo; field <= MNImportField::NotNearTo; ++field)
        proximityMapped = proximityMapped || columnOf(field) >= 0;
    // Matches what mergePair() does: it adds or changes proximities named by the source but does
    // not remove others, so the user is told how to start afresh.
    if (m_settings.reimportedMerge == MNImportMerge::Update && proximityMapped) {
        lines << importRunTr("New proximities are merged with existing proximities (delete all "
                             "proximites before import if you want to start from scratch)");
    }
    if (checkBoxes > 0)
        lines << importRunTr("Uncheck any guests you don't wish to import");
    if (m_settings.reimportedMerge == MNImportMerge::Update && !matchedImportedGuests.isEmpty())
        lines << importRunTr("Hover over any darkened properties to see updates merged");
    // Counted in mergePair() alone, so this warning appears only for update merges.
    if (clearedValues > 0) {
        lines << (clearedValues == 1
                          ? importRunTr("1 existing value will be cleared by an empty cell")
                          : importRunTr("%1 existing values will be cleared by empty cells")
                                    .arg(clearedValues));
    }
    if (struckOutItems > 0) {
        lines << importRunTr("Guests and groups that will be deleted are shown with "
                             "<s>strikethrough</s>");
    }
    return lines;
}

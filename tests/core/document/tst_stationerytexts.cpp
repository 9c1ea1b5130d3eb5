/*
 * Checks how fields in braces are replaced by the values of a guest, a group, a table, the event
 * or the whole plan, and which cards a design yields. Most tests call the document's substitute
 * functions directly on a small plan that is built afresh before each run. The card tests go the
 * longer way: they set the kind of card on the document's design, append items, mark the texts
 * stale and then read each text by record number and raw text. The mark has to follow a change,
 * because finished texts are kept until then. The last test needs no document and checks the list
 * of fields offered for each kind of card.
 */
#include "mncontact.h"
#include "mndocument.h"
#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpartialgroup.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnstationerydocument.h"
#include "mnstationeryfields.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <QtTest>

#include <memory>

namespace {

// A text item of a design, as the stationery pane makes them.
MNStationeryDrawingItem *TextItem(const QString &text)
{
    // Place, colour and font are arbitrary here, since the tests read only the text.
    return new MNStationeryTextDrawingItem(10, 10, 0, Qt::black, text, QFont(), Qt::AlignHCenter,
                                           false, false);
}

// An item that shows no text.
MNStationeryDrawingItem *PictureItem()
{
    return new MNStationeryGuestImageDrawingItem(10, 10, 0, 5, 5, false);
}

// Adds a guest without a seat; a test that needs one calls assignGuest afterwards. The custom
// values go by position: the value at index 1 belongs to the custom field made with index 1.
MNGuest *addStationeryGuest(MNDocument &doc, const QString &first, const QString &last,
                            MNGroup *group = nullptr, int rsvp = MNGuest::RsvpAccepted,
                            const QList<QVariant> &customValues = {})
{
    // The display name is first and last name with a blank between, which is what the member lists
    // of groups show, as in "Uma Zed".
    return MNPlanBuilder(doc)
            .guest(first, last)
            .displayName(first + QLatin1Char(' ') + last)
            .gender(MNGuest::Female)
            .rsvp(rsvp)
            .customValues(customValues)
            .group(group)
            .add();
}

// Every table goes to the same spot, as the texts do not depend on the position. When sections are
// given, their seats are expected to add up to the number of seats.
MNTable *addStationeryTable(MNDocument &doc, int shape, const QString &name, int seats,
                            const QList<MNSection> &sections = {})
{
    return MNPlanBuilder(doc)
            .table(name, seats)
            .shape(shape)
            .sections(sections)
            .at(4000, 4000)
            .add();
}

// The index ties the field to a place in each guest's list of custom values, so it has to match
// the order in which addStationeryGuest receives them.
MNCustomGuestField stationeryField(int type, const QString &name, int index)
{
    return MNCustomGuestField(type, name, {}, QVariant(), QString(), 1.0, index);
}

} // namespace

// Qt Test calls init() and cleanup() around each test and also around each data row, so a test may
// change the plan without affecting the next one. The pointers in m_plan belong to the plan in
// m_doc and are of no use once that document is gone.
class tst_StationeryTexts : public QObject
{
    Q_OBJECT

private slots:
    // Dates are written in the default locale, so it is fixed once for all tests; otherwise the
    // results would depend on the machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init()
    {
        // The settings have to exist before the document is made, and cleanup() lets them go only
        // after it.
        m_settings = std::make_unique<MNTestSettings>();
        m_doc = std::make_unique<MNDocument>();
        m_plan = buildSmallPlan(*m_doc);
        // The two blanks in the notes are deliberate: eventAndDateFields() checks that they
        // survive.
        m_doc->setEventInfo(QStringLiteral("Wedding"), QStringLiteral("Hall"), QDate(2024, 3, 5),
                            QStringLiteral("Bring  shoes"));
    }
    void cleanup()
    {
        m_doc.reset();
        m_settings.reset();
    }

    void guestFields_data();
    void guestFields();
    void guestWithoutGroupOrSeat();
    void customFields();
    void customValueBlanks_data();
    void customValueBlanks();
    void valuesAreNotSubstitutedAgain();
    void eventAndDateFields();
    void groupTableNames_data();
    void groupTableNames();
    void tableFields();
    void summaryFields();
    void insertableFields_data();
    void insertableFields();
    void defaultStatusTextOfEmptyPlan();
    void guestCards();
    void groupCards();
    void tableCards();

private:
    // Declared before the document, so that it is also destroyed after it, in the same order as in
    // cleanup().
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    MNPlanFixture m_plan;
};

void tst_StationeryTexts::guestFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Ann Smith, accepted, on seat 0 of Table 1, with Bob in the group Smith.
    QTest::newRow("first name") << "{guest_first_name}"
                                << "Ann";
    QTest::newRow("first name in capitals") << "{GUEST_FIRST_NAME}"
                                            << "Ann";
    // Replacing a field also trims the ends and reduces each run of blanks to one. The next row
    // has no field and keeps its blanks as typed.
    QTest::newRow("blanks collapse") << "  Dear   {guest_first_name}  "
                                     << "Dear Ann";
    QTest::newRow("no field, text as typed") << "  Dear   guest  "
                                             << "  Dear   guest  ";
    // Seats are stored from 0 and shown from 1, so Ann on seat 0 reads as seat 1.
    QTest::newRow("table") << "{guest_table}, seat {guest_seat}"
                           << "Table 1, seat 1";
    // Names that belong to another kind of card, like unknown ones, stay in the text with their
    // braces and are not replaced by nothing.
    QTest::newRow("table field stays on a guest card") << "{table_name}"
                                                       << "{table_name}";
    QTest::newRow("unknown field stays") << "{guest_shoe_size}"
                                         << "{guest_shoe_size}";
    QTest::newRow("rsvp") << "{guest_rsvp}"
                          << "Accepted";
    QTest::newRow("gender and age") << "{guest_gender} {guest_age}"
                                    << "Female Adult";
    // Ann is no VIP, so the field gives an empty text, and the blank left before it is trimmed
    // from the end.
    QTest::newRow("not vip") << "{guest_first_name} {guest_vip}"
                             << "Ann";
    QTest::newRow("barcode") << "{guest_barcode_id}"
                             << "*P0*";
    QTest::newRow("initials") << "{guest_first_name_initials}{guest_last_name_initials}"
                              << "A.S.";
    QTest::newRow("group name and size") << "{group_name} ({group_num_members})"
                                         << "Smith (2)";
    // The line breaks put in by a multi-line field are kept, although runs of blanks are reduced.
    QTest::newRow("group members") << "{group_members_multi_line}"
                                   << "Ann Smith\nBob Smith";
    QTest::newRow("group first member") << "{group_members_first}"
                                        << "Ann Smith";
    QTest::newRow("group tables") << "{group_tables}"
                                  << "Table 1";
    // Table 1 has no sections, so the field is known but empty and only the typed brackets remain.
    QTest::newRow("no sections") << "[{guest_table_section}]"
                                 << "[]";
}

void tst_StationeryTexts::guestFields()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(m_doc->substituteGuestFields(text, m_plan.guests.at(0)), expected);
}

void tst_StationeryTexts::guestWithoutGroupOrSeat()
{
    MNGuest *loner = addStationeryGuest(*m_doc, QStringLiteral("Lone"), QStringLiteral("Wolf"));
    // For a guest without group or seat the text fields and the seat number are empty, while the
    // number of members is 0. That leaves two blanks between "Lone" and "0", which are reduced to
    // one.
    QCOMPARE(m_doc->substituteGuestFields(
                     QStringLiteral("{guest_first_name} {group_name}{group_members}"
                                    "{group_tables}{guest_table}{guest_seat} "
                                    "{group_num_members}"),
                     loner),
             QStringLiteral("Lone 0"));

    // The section counts, 4 and 0 + 2 + 2, add up to the 8 seats of the table.
    const QList<MNSection> sections { MNSection(QStringLiteral("Top"), 4),
                                      MNSection(QStringLiteral("Prong"), 0, 2, 2) };
    MNTable *eTable =
            addStationeryTable(*m_doc, MNTable::EShaped, QStringLiteral("E"), 8, sections);
    // Seat 5 counts from 0 and so lies beyond the four seats 0 to 3 of the first section, in the
    // second one.
    m_doc->assignGuest(loner, eTable, 5, false, false);
    QCOMPARE(m_doc->substituteGuestFields(QStringLiteral("{guest_table_section}"), loner),
             QStringLiteral("Prong"));
}

void tst_StationeryTexts::customFields()
{
    m_doc->setCustomFields(
            { stationeryField(MNGuestProperty::Tags, QStringLiteral("Dietary"), 0),
              stationeryField(MNGuestProperty::Text, QStringLiteral("Seat Pref."), 1),
              stationeryField(MNGuestProperty::Text, QStringLiteral("Guest title"), 2) },
            {}, false);
    // The third value must not turn up in any result: "Guest title" is written {guest_title},
    // which is the built-in field, and that is empty for this guest.
    MNGuest *guest = addStationeryGuest(
            *m_doc, QStringLiteral("Tia"), QStringLiteral("Tang"), nullptr, MNGuest::RsvpAccepted,
            { QStringLiteral("nuts,gluten"), QStringLiteral("Window"), QStringLiteral("custom") });

    // Custom fields are found whatever the case of the letters, and a list of tags goes in exactly
    // as it is stored.
    QCOMPARE(m_doc->substituteGuestFields(QStringLiteral("{DIETARY}"), guest),
             QStringLiteral("nuts,gluten"));
    // The multi-line form breaks the list at its commas, one tag on each line.
    QCOMPARE(m_doc->substituteGuestFields(QStringLiteral("{dietary_multi_line}"), guest),
             QStringLiteral("nuts\ngluten"));
    // The multi-line field is only known in lower case.
    QCOMPARE(m_doc->substituteGuestFields(QStringLiteral("{Dietary_Multi_Line}"), guest),
             QStringLiteral("{Dietary_Multi_Line}"));
    // In a field's name each character that is not a letter or digit becomes an underscore: "Seat
    // Pref." has a blank and a full stop, hence seat_pref_ with one at the end.
    QCOMPARE(m_doc->substituteGuestFields(QStringLiteral("{seat_pref_}"), guest),
             QStringLiteral("Window"));
    // A custom field named like a built-in guest field never matches.
    QCOMPARE(m_doc->substituteGuestFields(QStringLiteral("{guest_title}x"), guest),
             QStringLiteral("x"));
    // Group cards know no custom fields.
    QCOMPARE(m_doc->substituteGroupMemberFields(QStringLiteral("{seat_pref_}"),
                                                MNPartialGroup({ guest })),
             QStringLiteral("{seat_pref_}"));
}

void tst_StationeryTexts::customValueBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("card");
    // The guest's value of "Table note" is "by  the  door".
    QTest::newRow("last field: as it is") << "Note:   {table_note}" << "Note: by  the  door";
    // The blanks typed between the fields are reduced before the custom value goes in, so the
    // double blanks inside the value stay.
    QTest::newRow("after a guest field") << "{guest_first_name}  {table_note}" << "Tia by  the  door";
    QTest::newRow("alone") << "{table_note}" << "by  the  door";
    // Event fields come after the custom ones. By then the value is part of the text, and
    // replacing the event name reduces all its blanks.
    QTest::newRow("a later field collapses it")
            << "{table_note} at {event_name}" << "by the door at Wedding";
    QTest::newRow("an unknown field too") << "{table_note} {nothing}" << "by the door {nothing}";
}

// The blanks of a custom field's value stay unless a field after it makes
// the later steps collapse the text.
void tst_StationeryTexts::customValueBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, card);
    // A document of its own with a single guest makes Tia record 0.
    MNDocument doc;
    doc.setEventInfo(QStringLiteral("Wedding"), QString(), QDate(2024, 3, 5), QString());
    doc.setCustomFields({ stationeryField(MNGuestProperty::Text, QStringLiteral("Table note"), 0) },
                        {}, false);
    addStationeryGuest(doc, QStringLiteral("Tia"), QStringLiteral("Tang"), nullptr,
                       MNGuest::RsvpAccepted, { QStringLiteral("by  the  door") });
    MNStationeryDocument &design = doc.stationeryDocument();
    design.setItemPer(0);
    design.appendItem(TextItem(text));
    // The design was changed through a reference, so the texts are marked stale before the first
    // one is read.
    doc.setStationeryTextsStale(true);
    QCOMPARE(doc.stationeryItemCount(), 1);
    QCOMPARE(doc.substitutedStationeryText(0, text), card);
}

void tst_StationeryTexts::valuesAreNotSubstitutedAgain()
{
    // Values that look like fields must come out as they are. The first name is {event_notes}, and
    // the step that replaces event fields still has to run for {event_name}, yet must leave the
    // name alone.
    MNGuest *guest = addStationeryGuest(*m_doc, QStringLiteral("{event_notes}"),
                                        QStringLiteral("{guest_first_name}"));
    QCOMPARE(m_doc->substituteGuestFields(
                     QStringLiteral("{guest_first_name} {guest_last_name} {event_name}"), guest),
             QStringLiteral("{event_notes} {guest_first_name} Wedding"));

    // The same holds for a table whose name reads like an event field.
    MNTable *table =
            addStationeryTable(*m_doc, MNTable::Circular, QStringLiteral("{event_venue}"), 2);
    QCOMPARE(m_doc->substituteTableFields(QStringLiteral("{table_name}"), table),
             QStringLiteral("{event_venue}"));
}

void tst_StationeryTexts::eventAndDateFields()
{
    // The event's own texts go in as they are, after blanks have collapsed.
    QCOMPARE(m_doc->substituteGuestFields(QStringLiteral(" {event_notes}   at {event_venue} "),
                                          m_plan.guests.at(0)),
             QStringLiteral("Bring  shoes at Hall"));
    // The expected date is written by the same locale, so the test does not depend on how the
    // short format looks.
    QCOMPARE(m_doc->substituteEventFields(QStringLiteral("{event_date}")),
             QLocale::c().toString(QDate(2024, 3, 5), QLocale::ShortFormat));
    // Used alone, the event step accepts capitals but neither trims nor reduces blanks.
    QCOMPARE(m_doc->substituteEventFields(QStringLiteral("  {EVENT_NAME}  ")),
             QStringLiteral("  Wedding  "));

    // An event without a date gives an empty text in place of the field.
    m_doc->setEventInfo(QString(), QString(), QDate(), QString());
    QCOMPARE(m_doc->substituteEventFields(QStringLiteral("[{event_date}]")), QStringLiteral("[]"));

    // The date is read both before and after the call, since midnight may pass in between; either
    // day is accepted.
    const QDate dayBefore = QDate::currentDate();
    const QString date = MNDocument::substituteDateTimeFields(QStringLiteral("{current_date}"));
    QVERIFY2(date == QLocale::c().toString(dayBefore, QLocale::ShortFormat)
                     || date == QLocale::c().toString(QDate::currentDate(), QLocale::ShortFormat),
             qPrintable(date));
    // The clock moves on, so the result is only parsed back as a time and not compared. This also
    // shows that the name is found in mixed case.
    const QString time = MNDocument::substituteDateTimeFields(QStringLiteral("{Current_Time}"));
    QVERIFY2(QTime::fromString(time, Qt::TextDate).isValid(), qPrintable(time));
}

void tst_StationeryTexts::groupTableNames_data()
{
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QString>("expected");

    // Capital A has a lower code than small b and comes first. By the same rule T10 comes before
    // T2 in the next row, because the character 1 is lower than 2.
    QTest::newRow("by character code") << QStringList { "b", "A" } << "A & b";
    QTest::newRow("each name once") << QStringList { "T2", "T10", "T2" } << "T10 & T2";
    // The given separator stands only before the last name; the others are parted by commas.
    QTest::newRow("three") << QStringList { "C", "A", "B" } << "A, B & C";
    QTest::newRow("unseated add nothing") << QStringList { "", "T1", "" } << "T1";
}

void tst_StationeryTexts::groupTableNames()
{
    QFETCH(QStringList, tables);
    QFETCH(QString, expected);

    MNDocument doc;
    MNGroup *group = doc.addGroup(QString(), MNGroupContact(), QStringLiteral("G"), QString());
    QHash<QString, MNTable *> byName;
    QList<MNGuest *> members;
    // Each entry is the table of one member, and an empty one means a member without a seat. It
    // also serves as the guest's last name.
    for (const QString &name : tables) {
        MNGuest *guest = addStationeryGuest(doc, QStringLiteral("M"), name, group);
        members << guest;
        if (name.isEmpty())
            continue;
        // A name that comes again must lead to the table already made, so that two members share
        // T2; two tables of that name would test something else.
        if (!byName.contains(name))
            byName.insert(name, addStationeryTable(doc, MNTable::Circular, name, 4));
        MNTable *table = byName.value(name);
        doc.assignGuest(guest, table, doc.firstEmptySeat(table), false, false);
    }

    QCOMPARE(doc.partialGroupTableNames(MNPartialGroup(members), QStringLiteral(" & ")), expected);
    // The field gives the same list from any member's point of view. In the last row the member
    // asked is not seated, yet the group's table is named.
    QCOMPARE(doc.substituteGuestFields(QStringLiteral("{group_tables}"), members.at(0)), expected);
}

void tst_StationeryTexts::tableFields()
{
    MNTable *table = m_plan.roundTable;
    QCOMPARE(m_doc->substituteTableFields(QStringLiteral("{table_name}: {table_num_seats}"), table),
             QStringLiteral("Table 1: 8"));
    // The table has 8 seats but only four guests, and the empty seats add no lines.
    QCOMPARE(m_doc->substituteTableFields(QStringLiteral("{table_guests_multi_line}"), table),
             QStringLiteral("Ann Smith\nBob Smith\nCarl Jones\nDora Jones"));
    // Group names are sorted and listed once each: Jones comes first although the Smiths head the
    // list of guests.
    QCOMPARE(m_doc->substituteTableFields(QStringLiteral("{table_groups}"), table),
             QStringLiteral("Jones & Smith"));
    QCOMPARE(m_doc->substituteTableFields(QStringLiteral("{table_shape}"), table),
             QStringLiteral("Circular"));
    // Guest fields stay on a table card.
    QCOMPARE(m_doc->substituteTableFields(QStringLiteral("{guest_first_name}"), table),
             QStringLiteral("{guest_first_name}"));

    MNTable *semi = addStationeryTable(*m_doc, MNTable::SemiCircular, QStringLiteral("S"), 5);
    QCOMPARE(m_doc->substituteTableFields(QStringLiteral("{table_shape}"), semi),
             QStringLiteral("Semi-circular"));

    // Ann, Bob and Carl get a meal and Dora none, which the two meal fields treat differently.
    m_plan.guests.at(0)->setMeal(QStringLiteral("Fish"));
    m_plan.guests.at(1)->setMeal(QStringLiteral("Fish"));
    m_plan.guests.at(2)->setMeal(QStringLiteral("Beef"));
    // Meals are sorted by name, and the count is added only above one. Dora adds nothing here.
    QCOMPARE(m_doc->substituteTableFields(QStringLiteral("{table_meals}"), table),
             QStringLiteral("Beef + Fish x2"));
    // Here Dora keeps her line; only the blank after the colon is trimmed.
    QCOMPARE(m_doc->substituteTableFields(QStringLiteral("{table_guest_meals_multi_line}"), table),
             QStringLiteral("Ann Smith: Fish\nBob Smith: Fish\nCarl Jones: Beef\nDora Jones:"));
}

void tst_StationeryTexts::summaryFields()
{
    // The score is brought up to date first, and the expected text takes it from the document, so
    // a change in scoring does not break this test.
    m_doc->rescore();
    const QString text = m_doc->substituteSummaryFields(
            QStringLiteral("{GUESTS}/{assigned}/{unassigned}/{seats}/{accepted}/{arrived}/"
                           "{score}/{other}"));
    // Two of the 8 guests have no seat, yet none counts as unassigned, because that number leaves
    // out guests who may not have one. The name {other} is unknown and stays.
    QCOMPARE(text, QStringLiteral("8/6/0/14/3/1/%1/{other}").arg(m_doc->score()));

    // Guests who may not have a seat, and locked ones, are not waiting for one.
    m_plan.guests.at(7)->setRsvp(MNGuest::RsvpAccepted);
    // The guest is now allowed a seat but has none, so the count rises from 0 to 1.
    QCOMPARE(m_doc->substituteSummaryFields(QStringLiteral("{unassigned}")), QStringLiteral("1"));
}

void tst_StationeryTexts::defaultStatusTextOfEmptyPlan()
{
    // An empty document has a score of 0 without rescoring, and the text comes from the fresh test
    // settings, so it is the default one.
    MNDocument empty;
    QCOMPARE(empty.substituteSummaryFields(m_settings->store()->statusBarText()),
             QStringLiteral("Guests: 0, Assigned: 0, Unassigned: 0, Seats: 0, Score: 0"));
}

void tst_StationeryTexts::guestCards()
{
    MNStationeryDocument &design = m_doc->stationeryDocument();
    // Kind 0 makes one card for each guest.
    design.setItemPer(0);
    design.appendItem(TextItem(QStringLiteral("Dear {guest_first_name}")));
    // An item without text stands between the texts, so collecting them has to step over it.
    design.appendItem(PictureItem());
    design.appendItem(TextItem(QStringLiteral("Welcome")));
    design.appendItem(TextItem(QStringLiteral("{table_name} {guest_table}")));
    m_doc->setStationeryTextsStale(true);

    // All guests, by last name.
    QCOMPARE(m_doc->stationeryItemCount(), 8);
    const QString dear = QStringLiteral("Dear {guest_first_name}");
    QStringList names;
    for (int i = 0; i < 8; ++i)
        names << m_doc->substitutedStationeryText(i, dear);
    // The order follows the last names, not the order in the plan: the two Jones come before the
    // two Smiths, and Ann, the first guest, is record 6.
    QCOMPARE(names,
             QStringList({ "Dear Fred", "Dear Gina", "Dear Hugo", "Dear Carl", "Dear Dora",
                           "Dear Eve", "Dear Ann", "Dear Bob" }));
    // Record 0 is Fred at Table 2. Record 2 is Hugo, who has no table: his field becomes empty and
    // the blank before it is trimmed.
    QCOMPARE(m_doc->substitutedStationeryText(0, QStringLiteral("{table_name} {guest_table}")),
             QStringLiteral("{table_name} Table 2"));
    QCOMPARE(m_doc->substitutedStationeryText(2, QStringLiteral("{table_name} {guest_table}")),
             QStringLiteral("{table_name}"));

    // Raw texts come back for what the records do not hold.
    QCOMPARE(m_doc->substitutedStationeryText(8, dear), dear);
    // The records run from 0 to 7, so 8 above and -1 here lie just outside on either side.
    QCOMPARE(m_doc->substitutedStationeryText(-1, dear), dear);
    QCOMPARE(m_doc->substitutedStationeryText(0, QStringLiteral("Welcome")),
             QStringLiteral("Welcome"));
    // The record and the field exist, but no item of the design has this text, so nothing was
    // prepared for it.
    QCOMPARE(m_doc->substitutedStationeryText(0, QStringLiteral("{guest_last_name}")),
             QStringLiteral("{guest_last_name}"));

    // The texts are kept until they are marked stale.
    m_plan.guests.at(5)->setFirstName(QStringLiteral("Frederick"));
    // Renaming a guest does not mark the texts by itself, so the old name is still returned until
    // the mark is set.
    QCOMPARE(m_doc->substitutedStationeryText(0, dear), QStringLiteral("Dear Fred"));
    m_doc->setStationeryTextsStale(true);
    QCOMPARE(m_doc->substitutedStationeryText(0, dear), QStringLiteral("Dear Frederick"));

    // By table and seat, among the accepted guests only.
    design.setFilter(MNGuest::FilterRsvpAccepted);
    // Sort order 1 goes by table and seat. Like the filter, it shows only after the texts are
    // marked stale.
    design.setSortBy(1);
    m_doc->setStationeryTextsStale(true);
    QCOMPARE(m_doc->stationeryItemCount(), 3);
    // Record numbers follow the filter and order in force: number 2 was Hugo above and is Gina
    // now.
    QCOMPARE(m_doc->substitutedStationeryText(2, dear), QStringLiteral("Dear Gina"));
}

void tst_StationeryTexts::groupCards()
{
    MNDocument doc;
    // Zed is added before Alpha, so the order expected below can only come from sorting by name.
    MNGroup *big = doc.addGroup(QString(), MNGroupContact(), QStringLiteral("Zed"), QString());
    MNGroup *small = doc.addGroup(QString(), MNGroupContact(), QStringLiteral("Alpha"), QString());
    doc.addGroup(QString(), MNGroupContact(), QStringLiteral("Nobody"), QString());
    const char *names[] = { "Uma", "Vic", "Wes", "Xia", "Yan" };
    for (int i = 0; i < 5; ++i) {
        // Members at even places accept, so Uma, Wes and Yan pass the filter while Vic and Xia do
        // not.
        addStationeryGuest(doc, QString::fromLatin1(names[i]), QStringLiteral("Zed"), big,
                           i % 2 == 0 ? MNGuest::RsvpAccepted : MNGuest::RsvpSent);
    }
    addStationeryGuest(doc, QStringLiteral("Abe"), QStringLiteral("Alpha"), small);

    MNStationeryDocument &design = doc.stationeryDocument();
    // Kind 1 makes one card for each group that still has members after filtering.
    design.setItemPer(1);
    design.setFilter(MNGuest::FilterRsvpAccepted);
    const QString text = QStringLiteral("{group_name}: {group_members_multi_line} "
                                        "({group_num_members})");
    design.appendItem(TextItem(text));
    doc.setStationeryTextsStale(true);

    MNPartialGroupList groups(false);
    doc.stationeryGroups(groups);
    // Three groups exist, but the one without members is left out.
    QCOMPARE(groups.count(), 2);
    QCOMPARE(groups.at(0)->group(), small);
    QCOMPARE(groups.at(1)->guests().size(), 3);

    // Three of five members accepted; the group still has five.
    QCOMPARE(doc.stationeryItemCount(), 2);
    QCOMPARE(doc.substitutedStationeryText(0, text), QStringLiteral("Alpha: Abe Alpha (1)"));
    // The member list holds the three who passed the filter, while the number counts the whole
    // group.
    QCOMPARE(doc.substitutedStationeryText(1, text),
             QStringLiteral("Zed: Uma Zed\nWes Zed\nYan Zed (5)"));
}

void tst_StationeryTexts::tableCards()
{
    MNStationeryDocument &design = m_doc->stationeryDocument();
    // Kind 2 makes one card for each table.
    design.setItemPer(2);
    // Filters do not apply to table cards.
    design.setFilter(MNGuest::FilterRsvpArrived);
    const QString text = QStringLiteral("{table_name} ({table_num_seats}) {guest_first_name}");
    design.appendItem(TextItem(text));
    m_doc->setStationeryTextsStale(true);

    // Both tables get a card in spite of the filter, which on guest or group cards would leave out
    // guests who have not arrived.
    QCOMPARE(m_doc->stationeryItemCount(), 2);
    QCOMPARE(m_doc->substitutedStationeryText(0, text),
             QStringLiteral("Table 1 (8) {guest_first_name}"));
    QCOMPARE(m_doc->substitutedStationeryText(1, text),
             QStringLiteral("Table 2 (6) {guest_first_name}"));

    // A design with an item kind it does not know has no cards.
    design.setItemPer(7);
    m_doc->setStationeryTextsStale(true);
    // An unknown kind gives an empty list of records, not an error or the cards of the kind
    // before.
    QCOMPARE(m_doc->stationeryItemCount(), 0);
}

void tst_StationeryTexts::insertableFields_data()
{
    QTest::addColumn<int>("per");
    // This column counts the built-in fields only; the test adds the custom ones for guest cards.
    QTest::addColumn<int>("fixed");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QStringList>("absent");

    // The blank and each bracket in "Dietary needs (main)" become one underscore, hence the double
    // one in the middle. Only the tags field also gets a multi-line form, so {shuttle_multi_line}
    // is listed as absent below.
    const QStringList custom = { "{dietary_needs__main_}", "{dietary_needs__main__multi_line}",
                                 "{shuttle}" };
    QTest::newRow("per guest") << 0 << 52 << custom + QStringList{ "{guest_seat}", "{group_name}" }
                               << QStringList{ "{table_name}", "{guest_notes_multi_line}",
                                               "{table_x}", "{shuttle_multi_line}" };
    // Group and table cards know no custom fields, so all three are expected to be absent here and
    // in the next row.
    QTest::newRow("per group") << 1 << 29 << QStringList{ "{group_members}", "{event_name}" }
                               << custom + QStringList{ "{guest_title}", "{table_name}" };
    QTest::newRow("per table") << 2 << 19 << QStringList{ "{table_guests}", "{current_time}" }
                               << custom + QStringList{ "{guest_title}", "{group_name}" };
}

// The text panel's list: its size and order per kind of card, custom fields
// named as the user typed them, and custom fields that read as built-in
// fields left out.
void tst_StationeryTexts::insertableFields()
{
    QFETCH(int, per);
    QFETCH(int, fixed);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, absent);

    // The last two turn into names that begin with guest_ and table_, like the built-in fields, so
    // they must not be offered.
    const QList<MNCustomGuestField> custom = {
        MNCustomGuestField(MNCustomGuestField::Tags, "Dietary needs (main)", {}, {}, {}, 1, 0),
        MNCustomGuestField(MNCustomGuestField::Text, "Shuttle", {}, {}, {}, 1, 1),
        MNCustomGuestField(MNCustomGuestField::Tags, "Guest notes", {}, {}, {}, 1, 2),
        MNCustomGuestField(MNCustomGuestField::Text, "Table X", {}, {}, {}, 1, 3),
    };
    const QStringList fields = stationeryInsertableFields(per, custom);
    // Guest cards add three entries: the tags field twice, plain and multi-line, and the text
    // field once, so 52 + 3 = 55.
    QCOMPARE(fields.size(), fixed + (per == 0 ? 3 : 0));
    // removeDuplicates() changes the list it is called on and returns how many entries it took
    // out, so it works on a copy.
    QStringList unique = fields;
    QCOMPARE(unique.removeDuplicates(), 0);
    for (const QString &field : offered)
        QVERIFY2(fields.contains(field), qPrintable(field));
    for (const QString &field : absent)
        QVERIFY2(!fields.contains(field), qPrintable(field));
    QStringList sorted = fields;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(fields, sorted);
    if (per == 0) {
        // The order is by character code, and the underscore comes before the closing brace, so
        // the longer name stands first.
        QVERIFY(fields.indexOf("{guest_first_name_initials}") < fields.indexOf("{guest_first_name}"));
        // The fields left out are reported by the names the user typed, in the order of the custom
        // fields, and not in braces.
        QCOMPARE(stationeryFieldCollisions(custom), (QStringList{ "Guest notes", "Table X" }));
    }
}

MN_TEST_MAIN(tst_StationeryTexts)
#include "tst_stationerytexts.moc"

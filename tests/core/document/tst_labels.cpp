/*
 * Compares the texts and figures a document works out from its guests with hand-counted results:
 * seat labels filled in from a format, the slices of the dashboard charts, and the summary
 * statistics. Each test begins with the blank document made in init(), sets its custom fields
 * first, then adds guests and tables through the small helpers and asks the document for one kind
 * of result. Guests carry their custom values as a plain list, so the order of the fields decides
 * which value belongs to which field. Charts are addressed by position, with the built-in ones at
 * 0 to 7 and those for custom fields from 8 on.
 */
#include "mncontact.h"
#include "mndashboardchartdata.h"
#include "mndocument.h"
#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnsummarystatistics.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QLocale>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// The values of one guest to be added. Tests reuse one object for several guests and change just
// the members that differ, so a value set for one guest carries over to the next unless it is set
// again. A row left alone is an accepted guest named Smith of undefined gender.
struct NewGuest
{
    QString first;
    QString last = QStringLiteral("Smith");
    QString meal;
    QString special;
    int rsvp = MNGuest::RsvpAccepted;
    int gender = MNGuest::GenderUndefined;
    QList<QVariant> customValues;
    MNGroup *group = nullptr;
};

// Builds the display name from first and last name with one blank between them, and hands the
// other members to the plan builder as they are. Callers keep the result solely to seat the guest
// and do not delete it.
MNGuest *addLabelGuest(MNDocument &doc, const NewGuest &row)
{
    return MNPlanBuilder(doc)
            .guest(row.first, row.last)
            .displayName(row.first + QLatin1Char(' ') + row.last)
            .meal(row.meal)
            .gender(row.gender)
            .rsvp(row.rsvp)
            .special(row.special)
            .customValues(row.customValues)
            .group(row.group)
            .add();
}

// Tables share one fixed position because these tests compare seats, names and kinds, not the
// layout. A count of 0 seats is used too, to get a table that can hold nobody.
MNTable *addLabelTable(MNDocument &doc, const QString &name, int seats)
{
    return MNPlanBuilder(doc).table(name, seats).at(3000, 3000).add();
}

// In these tests index equals the place of the field in the list given to setCustomFields(), which
// is also the place of its value in NewGuest::customValues. Allowed values matter for selections,
// whose stored value is a position in that list.
MNCustomGuestField labelField(int type, const QString &name, int index,
                              const QStringList &allowed = {})
{
    return MNCustomGuestField(type, name, allowed, QVariant(), QString(), 1.0, index);
}

// Keeps the order of the charts, so comparing the result checks their sequence as well as their
// presence.
QStringList chartNames(const QList<DashboardChartData> &charts)
{
    QStringList names;
    for (const DashboardChartData &chart : charts)
        names << chart.name;
    return names;
}

// "label=count" for every slice.
QStringList sliceCounts(const DashboardChartData &chart)
{
    QStringList counts;
    for (const DashboardSlice &slice : chart.slices)
        counts << QStringLiteral("%1=%2").arg(slice.label).arg(slice.count);
    return counts;
}

// The place of a name here is the index the tests pass to charts.at(): 0 is "guests assigned", 6
// "gender" and 7 "age". A built-in chart added or moved therefore shifts those numbers, and the
// custom charts that start at 8.
const QStringList BuiltInCharts { "guests assigned",
                                  "seats assigned",
                                  "tables/rows filled",
                                  "all RSVP",
                                  "unassigned RSVP",
                                  "assigned RSVP",
                                  "gender",
                                  "age" };

} // namespace

// Qt Test calls init() and cleanup() around each test function and, for seatLabel(), around each
// data row, so guests, tables and fields of one row are gone before the next begins.
class tst_Labels : public QObject
{
    Q_OBJECT

private slots:
    // Pins the default locale, so that results do not depend on the regional settings of the
    // machine running the tests.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init()
    {
        // The settings come first so that they are in place while the document is constructed.
        m_settings = std::make_unique<MNTestSettings>();
        m_doc = std::make_unique<MNDocument>();
    }
    void cleanup()
    {
        // Takes down in reverse order: the document goes while the settings still exist.
        m_doc.reset();
        m_settings.reset();
    }

    void seatLabel_data();
    void seatLabel();
    void seatLabelOfNoGuest();

    void dashboardOfEmptyPlan();
    void dashboardCounts();
    void dashboardCustomFields();
    void dashboardLeavesColoursAlone();

    void statisticsOfEmptyPlan();
    void statisticsBreakdowns();
    void statisticsMealsAndSpecials();
    void statisticsCustomFields();
    void statisticsSumsIn64Bits();
    void codesOutOfRangeAreNotCounted();

private:
    // Declared before m_doc, because members are destroyed in reverse order. The document would
    // still go first if cleanup() had not run.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
};

// One row per rule of label building. The streamed values follow the column order, so the two
// bools in the middle are "seated" and then "grouped". Most rows are about what happens to the
// separators around a field that turns out empty.
void tst_Labels::seatLabel_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("meal");
    QTest::addColumn<bool>("seated");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    // Title and suffix are empty here. Plain substitution would give " Ann Smith ", so the blanks
    // left at both ends have to go.
    QTest::newRow("default format") << "Ann"
                                    << "" << false << true << "{title} {first} {last} {suffix}"
                                    << "Ann Smith";
    // Substitution alone leaves "Ann Smith<br>", which would print an empty second line.
    QTest::newRow("empty meal drops the trailing line break")
            << "Ann"
            << "" << false << true << "{first} {last}<br>{meal}"
            << "Ann Smith";
    QTest::newRow("meal after a line break") << "Ann"
                                             << "Fish" << false << true << "{first}<br>{meal}"
                                             << "Ann<br>Fish";
    // Without a seat the text is "Ann, ", and the comma goes together with the blank.
    QTest::newRow("unseated drops the comma") << "Ann"
                                              << "" << false << true << "{first}, {seat}"
                                              << "Ann";
    // Covers two rules: field names match in capitals too, and the guest put on seat index 0 is
    // shown as seat 1, so labels count from one.
    QTest::newRow("seat field in capitals") << "Ann"
                                            << "" << true << true << "{SEAT}"
                                            << "1";
    QTest::newRow("seat alone, unseated") << "Ann"
                                          << "" << false << true << "{seat}"
                                          << "";
    // Both fields have a value here, so the double break comes from the format itself and is still
    // reduced to one.
    QTest::newRow("two line breaks become one") << "Ann"
                                                << "" << false << true << "{first}<br><br>{last}"
                                                << "Ann<br>Smith";
    // The empty meal leaves "<b></b> Ann". Once the empty pair is removed, the blank that followed
    // it stands at the start and goes as well.
    QTest::newRow("empty bold pair") << "Ann"
                                     << "" << false << true << "<b>{meal}</b> {first}"
                                     << "Ann";
    QTest::newRow("group") << "Ann"
                           << "" << false << true << "{first} ({group})"
                           << "Ann (Family)";
    // The text in between is "Ann ()". Empty brackets vanish along with the blank before them.
    QTest::newRow("no group gives an empty field") << "Ann"
                                                   << "" << false << false << "{first} ({group})"
                                                   << "Ann";
    // Tags written in the format stay mark-up, while angle brackets coming from guest data are
    // escaped. Escaping the finished label instead would spoil the <i> pair as well.
    QTest::newRow("mark-up in a name is escaped") << "<b>x</b>"
                                                  << "" << false << true << "<i>{first}</i>"
                                                  << "<i>&lt;b&gt;x&lt;/b&gt;</i>";
    QTest::newRow("image tag in a meal is escaped")
            << "Ann"
            << "<img src=/etc/x>" << false << true << "{first} {meal}"
            << "Ann &lt;img src=/etc/x&gt;";
    // The first name is literally "{meal}" and the meal is Fish. Replacing field after field in
    // the same string would turn the name into "Fish", so inserted values must not be scanned
    // again.
    QTest::newRow("a value is not searched for fields") << "{meal}"
                                                        << "Fish" << false << true << "{first}"
                                                        << "{meal}";
    QTest::newRow("custom field by name") << "Ann"
                                          << "" << false << true << "{first} {Seat Pref.}"
                                          << "Ann Window";
    // The substitution form of "Seat Pref." is SEAT_PREF_: capitals, with the blank and the full
    // stop each turned into an underscore. Both spellings reach the same value.
    QTest::newRow("custom field by substitution field")
            << "Ann"
            << "" << false << true << "{first} {SEAT_PREF_}"
            << "Ann Window";
    // A field nobody knows is left in the label as typed, whereas a known field without a value
    // disappears.
    QTest::newRow("unknown field stays") << "Ann"
                                         << "" << false << true << "{first} {nothing}"
                                         << "Ann {nothing}";
}

// Builds one guest from the row and compares the finished label. Field, group and seat are set up
// before seatLabel() is called, since the label is made from the state at that moment.
void tst_Labels::seatLabel()
{
    QFETCH(QString, first);
    QFETCH(QString, meal);
    QFETCH(bool, seated);
    QFETCH(bool, grouped);
    QFETCH(QString, format);
    QFETCH(QString, expected);

    // Set before the guest is added, so that the value "Window" at position 0 belongs to this
    // field.
    m_doc->setCustomFields({ labelField(MNGuestProperty::Text, QStringLiteral("Seat Pref."), 0) },
                           {}, false);
    // The group exists in the ungrouped rows too, which shows that a label takes the guest's own
    // group and not just one found in the document.
    MNGroup *group =
            m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("Family"), QString());
    NewGuest row;
    row.first = first;
    row.meal = meal;
    row.customValues = { QStringLiteral("Window") };
    row.group = grouped ? group : nullptr;
    MNGuest *guest = addLabelGuest(*m_doc, row);
    if (seated) {
        MNTable *table = addLabelTable(*m_doc, QStringLiteral("T1"), 4);
        // Seat indexes start at 0, so this is the first of the four seats.
        m_doc->assignGuest(guest, table, 0, false, false);
    }

    QCOMPARE(m_doc->seatLabel(guest, format), expected);
}

// No guest gives an empty label, even though the format itself contains text.
void tst_Labels::seatLabelOfNoGuest()
{
    QCOMPARE(m_doc->seatLabel(nullptr, QStringLiteral("{first}")), QString());
}

// Fixes which charts exist when there is nothing to count, with and without namesOnly. The text
// field "Note" gets no chart, so "Colour" is chart 8 and "Vegan" chart 9, although Vegan is the
// third field.
void tst_Labels::dashboardOfEmptyPlan()
{
    m_doc->setCustomFields({ labelField(MNGuestProperty::Selection, QStringLiteral("Colour"), 0,
                                        { QStringLiteral("Red"), QStringLiteral("Blue") }),
                             labelField(MNGuestProperty::Text, QStringLiteral("Note"), 1),
                             labelField(MNGuestProperty::YesNo, QStringLiteral("Vegan"), 2) },
                           {}, false);

    for (bool namesOnly : { false, true }) {
        const QList<DashboardChartData> charts = m_doc->dashboardChartData(namesOnly);
        QCOMPARE(chartNames(charts), BuiltInCharts + QStringList({ "Colour", "Vegan" }));
        for (int i = 0; i < BuiltInCharts.size(); ++i) {
            // Built-in charts keep their slices at zero in both modes. The check for emptiness is
            // needed because the loop below would pass on a chart without slices.
            QVERIFY(!charts.at(i).slices.isEmpty());
            for (const DashboardSlice &slice : charts.at(i).slices)
                QCOMPARE(slice.count, 0);
        }
        // A selection chart lists just the options somebody has chosen, so without guests it has
        // no slices in either mode.
        QVERIFY(charts.at(8).slices.isEmpty());
        QCOMPARE(charts.at(9).description,
                 QStringLiteral("Values for custom field Vegan for all guests."));
        // A yes/no chart shows both answers even at zero, but with namesOnly its slices are not
        // filled in at all.
        if (namesOnly)
            QVERIFY(charts.at(9).slices.isEmpty());
        else
            QCOMPARE(sliceCounts(charts.at(9)), QStringList({ "Yes=0", "No=0" }));
    }
}

// Extends the small plan, which has 8 guests, 6 of them seated, and two tables with 14 seats
// together. Ivy and two more tables make 9 guests, 7 of them seated, and 15 seats. The expected
// figures below follow from these sums.
void tst_Labels::dashboardCounts()
{
    buildSmallPlan(*m_doc);
    // A table without seats is neither filled nor unfilled.
    addLabelTable(*m_doc, QStringLiteral("Empty"), 0);
    // Its single seat is taken by Ivy, which makes it the one filled table of the plan.
    MNTable *full = addLabelTable(*m_doc, QStringLiteral("Full"), 1);
    NewGuest row;
    row.first = QStringLiteral("Ivy");
    row.gender = MNGuest::Female;
    // Ivy keeps the default RSVP, so the accepted guests rise from 3 to 4 and the women from 4 to
    // 5.
    m_doc->assignGuest(addLabelGuest(*m_doc, row), full, 0, false, false);

    const QList<DashboardChartData> charts = m_doc->dashboardChartData(false);
    QCOMPARE(chartNames(charts), BuiltInCharts);

    const DashboardChartData &guests = charts.at(0);
    QCOMPARE(guests.title, QStringLiteral("Guests Assigned"));
    QCOMPARE(guests.description, QStringLiteral("Guests with seats assigned/unassigned."));
    QCOMPARE(sliceCounts(guests), QStringList({ "Assigned=7", "Unassigned=2" }));
    QCOMPARE(guests.slices.at(0).colour, QColor(90, 156, 255));
    QCOMPARE(guests.slices.at(1).colour, QColor(224, 90, 85));

    // 14 + 0 + 1 = 15 seats with 7 taken leaves 8.
    QCOMPARE(sliceCounts(charts.at(1)), QStringList({ "Assigned=7", "Unassigned=8" }));
    // The plan has four tables but the slices add up to 3, because the one without seats is left
    // out.
    QCOMPARE(sliceCounts(charts.at(2)), QStringList({ "Filled=1", "Unfilled=2" }));
    // Charts 3 to 5 list the RSVP slices in one fixed order, with zeros kept. Chart 3 is the sum
    // of the two after it: the declined guest, for example, is 1 unassigned and 0 assigned.
    QCOMPARE(sliceCounts(charts.at(3)),
             QStringList({ "Unset=1", "Sent=1", "Accepted=4", "Declined=1", "Cancelled=1",
                           "Arrived=1" }));
    QCOMPARE(sliceCounts(charts.at(4)),
             QStringList({ "Unset=0", "Sent=0", "Accepted=0", "Declined=1", "Cancelled=1",
                           "Arrived=0" }));
    QCOMPARE(sliceCounts(charts.at(5)),
             QStringList({ "Unset=1", "Sent=1", "Accepted=4", "Declined=0", "Cancelled=0",
                           "Arrived=1" }));
    // Slice 2 is Accepted, as the list of counts above shows.
    QCOMPARE(charts.at(3).slices.at(2).colour, MNGuest::rsvpColour(MNGuest::RsvpAccepted));

    const DashboardChartData &gender = charts.at(6);
    QCOMPARE(sliceCounts(gender), QStringList({ "Undefined=0", "Male=4", "Female=5" }));
    QCOMPARE(gender.slices.at(1).colour, QColor(118, 193, 245));
    QCOMPARE(sliceCounts(charts.at(7)), QStringList({ "Adult=8", "Child=1" }));
    QCOMPARE(charts.at(7).slices.at(1).colour, QColor(185, 212, 255));
}

// Four guests choose options 2, 0, 2 and 7 out of three, and all say yes to Vegan. The two charts
// treat zero differently: Green is dropped from the selection, while "No=0" stays.
void tst_Labels::dashboardCustomFields()
{
    m_doc->setCustomFields({ labelField(MNGuestProperty::Selection, QStringLiteral("Colour"), 0,
                                        { QStringLiteral("Red"), QStringLiteral("Green"),
                                          QStringLiteral("Blue") }),
                             labelField(MNGuestProperty::YesNo, QStringLiteral("Vegan"), 1) },
                           {}, false);
    NewGuest row;
    row.first = QStringLiteral("A");
    row.customValues = { 2, true };
    addLabelGuest(*m_doc, row);
    row.customValues = { 0, true };
    addLabelGuest(*m_doc, row);
    row.customValues = { 2, true };
    addLabelGuest(*m_doc, row);
    // A selection outside the options counts for none of them.
    row.customValues = { 7, true };
    addLabelGuest(*m_doc, row);

    const QList<DashboardChartData> charts = m_doc->dashboardChartData(false);
    QCOMPARE(chartNames(charts), BuiltInCharts + QStringList({ "Colour", "Vegan" }));
    const DashboardChartData &colour = charts.at(8);
    QCOMPARE(colour.title, QStringLiteral("Colour"));
    // Options in option order, those nobody has left out.
    QCOMPARE(sliceCounts(colour), QStringList({ "Red=1", "Blue=2" }));
    // Each option shows its visualisation colour.
    MNVisualizationColours colours = m_doc->visualizationColours();
    // Looked up by field name and option text, the way the colours are keyed in the document.
    QCOMPARE(colour.slices.at(0).colour,
             colours.colours(QStringLiteral("Colour"), QStringLiteral("Red")).colour1);
    QCOMPARE(colour.slices.at(1).colour,
             colours.colours(QStringLiteral("Colour"), QStringLiteral("Blue")).colour1);
    // Needed because two invalid colours would be equal and let the comparisons above pass.
    QVERIFY(colour.slices.at(0).colour.isValid());
    QVERIFY(colour.slices.at(0).colour != colour.slices.at(1).colour);
    QCOMPARE(sliceCounts(charts.at(9)), QStringList({ "Yes=4", "No=0" }));
}

// Building a chart is a read: it may pick colours for values that have none, but must not store
// them or mark the plan as changed.
void tst_Labels::dashboardLeavesColoursAlone()
{
    m_doc->setCustomFields({ labelField(MNGuestProperty::Selection, QStringLiteral("Colour"), 0,
                                        { QStringLiteral("Red"), QStringLiteral("Blue") }) },
                           {}, false);
    NewGuest row;
    row.first = QStringLiteral("A");
    row.customValues = { 0 };
    addLabelGuest(*m_doc, row);
    row.customValues = { 1 };
    addLabelGuest(*m_doc, row);
    // Neither the field's values nor an unknown gender have colours yet.
    MNVisualizationColours colours;
    // The empty set removes colours the document may have given the field. It has to come before
    // markPlanSaved(), so that a later needsSaving() can be blamed on the chart builds alone.
    m_doc->setVisualizationColours(colours);
    markPlanSaved(m_doc.get());

    const QList<DashboardChartData> first = m_doc->dashboardChartData(false);
    const QList<DashboardChartData> second = m_doc->dashboardChartData(false);
    QVERIFY(!m_doc->needsSaving());
    // Empty names show that the colours in the charts were not written back to the document.
    QVERIFY(m_doc->visualizationColours().propertyNames(false, false).isEmpty());
    // Each value shows a colour of its own, the same on every build.
    for (int chart : { 6, 8 }) {
        // Compared first because the loop below uses the size of one list to index both.
        QCOMPARE(first.at(chart).slices.size(), second.at(chart).slices.size());
        for (int i = 0; i < first.at(chart).slices.size(); ++i) {
            QVERIFY(first.at(chart).slices.at(i).colour.isValid());
            QCOMPARE(first.at(chart).slices.at(i).colour, second.at(chart).slices.at(i).colour);
        }
    }
    // The two options must be told apart even though neither has a stored colour.
    QVERIFY(first.at(8).slices.at(0).colour != first.at(8).slices.at(1).colour);
}

// Without guests the counts are zero, but the shape of the record is still complete and the tables
// are counted.
void tst_Labels::statisticsOfEmptyPlan()
{
    m_doc->setCustomFields({ labelField(MNGuestProperty::Number, QStringLiteral("Gift"), 0),
                             labelField(MNGuestProperty::Tags, QStringLiteral("Diet"), 1) },
                           {}, false);
    addLabelTable(*m_doc, QStringLiteral("T1"), 6);
    addLabelTable(*m_doc, QStringLiteral("T2"), 4);

    MNSummaryStatistics stats;
    // Whatever the record held before is cleared.
    stats.guests = 99;
    // Together with the guest count set above, this makes sure that summaryStatistics() resets a
    // used record, maps included, and does not add to it.
    stats.meals.all.insert(QStringLiteral("Old"), 1);
    m_doc->summaryStatistics(stats);

    QCOMPARE(stats.guests, 0);
    QCOMPARE(stats.seated, 0);
    QCOMPARE(stats.male.all, 0);
    QVERIFY(stats.meals.all.isEmpty());
    QVERIFY(stats.specials.all.isEmpty());
    // There is one map per custom field even when nobody has a value, so the lists can be indexed
    // by field position without checking their size first.
    QCOMPARE(stats.customFields.all.size(), 2);
    QCOMPARE(stats.customFields.seated.size(), 2);
    QVERIFY(stats.customFields.all.at(0).isEmpty());
    QCOMPARE(stats.tables, 2);
    QCOMPARE(stats.seats, 10);
    // The tables of 6 and 4 seats come out as two separate kinds.
    QCOMPARE(stats.tableKinds.size(), 2);
    QCOMPARE(stats.proximities, 0);
}

// Checks how the 8 guests of the small plan are split. Each breakdown has to add up: 4 men and 4
// women, 7 adults and 1 child, 1 VIP and 7 others.
void tst_Labels::statisticsBreakdowns()
{
    MNPlanFixture plan = buildSmallPlan(*m_doc);
    MNSummaryStatistics stats;
    m_doc->summaryStatistics(stats);

    QCOMPARE(stats.guests, 8);
    // Arrived guests are not included in the accepted ones: 3 accepted and 1 arrived are four
    // different people.
    QCOMPARE(stats.accepted, 3);
    QCOMPARE(stats.arrived, 1);
    QCOMPARE(stats.seated, 6);
    // Bob accepted and seated, Carl sent and seated, Fred arrived and
    // seated, Hugo cancelled.
    QCOMPARE(stats.male.all, 4);
    QCOMPARE(stats.male.accepted, 1);
    QCOMPARE(stats.male.arrived, 1);
    QCOMPARE(stats.male.seated, 3);
    QCOMPARE(stats.female.all, 4);
    QCOMPARE(stats.undefinedGender.all, 0);
    QCOMPARE(stats.children.all, 1);
    QCOMPARE(stats.children.seated, 0);
    QCOMPARE(stats.adults.all, 7);
    QCOMPARE(stats.vip.all, 1);
    QCOMPARE(stats.vip.arrived, 1);
    QCOMPARE(stats.notVip.all, 7);

    // A seated guest who was sent an invitation counts only there.
    QCOMPARE(stats.rsvp[MNGuest::RsvpSent], 1);
    QCOMPARE(stats.rsvpSeated[MNGuest::RsvpSent], 1);
    QCOMPARE(stats.rsvpUnseated[MNGuest::RsvpSent], 0);
    QCOMPARE(stats.rsvp[MNGuest::RsvpAccepted], 3);
    // The guest who declined and the one who cancelled are the two without a seat, 8 - 6 = 2.
    QCOMPARE(stats.rsvpUnseated[MNGuest::RsvpDeclined], 1);
    QCOMPARE(stats.rsvpUnseated[MNGuest::RsvpCancelled], 1);

    // The levels below add up to this total: 1 + 1 + 0 + 1 + 1 + 1 = 5.
    QCOMPARE(stats.proximities, 5);
    const int byLevel[6] = { 1, 1, 0, 1, 1, 1 };
    for (int level = 0; level < 6; ++level)
        QCOMPARE(stats.proximitiesByLevel[level], byLevel[level]);

    QCOMPARE(stats.tables, 2);
    QCOMPARE(stats.seats, 14);
    // Kinds are keyed by the description text. value() gives 0 for a missing key, so a different
    // wording fails here as well.
    QCOMPARE(stats.tableKinds.value(m_doc->tableDescription(plan.roundTable)), 1);
    QCOMPARE(stats.tableKinds.value(m_doc->tableDescription(plan.rectTable)), 1);
}

// Meals and special needs are split at commas and counted part by part, with blanks around a part
// removed. Just the first guest is accepted and seated, which separates the maps compared below.
void tst_Labels::statisticsMealsAndSpecials()
{
    NewGuest row;
    row.first = QStringLiteral("A");
    row.meal = QStringLiteral("Chicken, Fish");
    // Nothing at all between the two commas adds no entry, and the blank at the end must not make
    // a second kind of "Nut allergy".
    row.special = QStringLiteral("Vegan,,Nut allergy ");
    MNGuest *first = addLabelGuest(*m_doc, row);
    row.meal = QStringLiteral("Chicken");
    // Here the middle part holds a blank, which is not dropped like the empty part above but ends
    // up under the empty key.
    row.special = QStringLiteral("Vegan, ,Halal");
    row.rsvp = MNGuest::RsvpSent;
    addLabelGuest(*m_doc, row);
    row.meal.clear();
    row.special.clear();
    // Without texts this guest adds to none of the maps. The guest is still "sent", since the row
    // keeps its RSVP.
    addLabelGuest(*m_doc, row);
    MNTable *table = addLabelTable(*m_doc, QStringLiteral("T"), 4);
    m_doc->assignGuest(first, table, 0, false, false);

    MNSummaryStatistics stats;
    m_doc->summaryStatistics(stats);

    QCOMPARE(stats.meals.all, (QMap<QString, int> { { "Chicken", 2 }, { "Fish", 1 } }));
    QCOMPARE(stats.meals.accepted, (QMap<QString, int> { { "Chicken", 1 }, { "Fish", 1 } }));
    QCOMPARE(stats.meals.seated, (QMap<QString, int> { { "Chicken", 1 }, { "Fish", 1 } }));
    QVERIFY(stats.meals.arrived.isEmpty());
    // A part of blanks counts under the empty text.
    QCOMPARE(stats.specials.all,
             (QMap<QString, int> {
                     { "Vegan", 2 }, { "Nut allergy", 1 }, { "", 1 }, { "Halal", 1 } }));
}

// Each field type has its own way of counting: numbers and currencies add up under "Sum", tags,
// yes/no and selections count per value, and a text field yields nothing.
void tst_Labels::statisticsCustomFields()
{
    m_doc->setCustomFields({ labelField(MNGuestProperty::Number, QStringLiteral("Gift"), 0),
                             labelField(MNGuestProperty::Currency, QStringLiteral("Paid"), 1),
                             labelField(MNGuestProperty::Tags, QStringLiteral("Diet"), 2),
                             labelField(MNGuestProperty::YesNo, QStringLiteral("Vegan"), 3),
                             labelField(MNGuestProperty::Selection, QStringLiteral("Colour"), 4,
                                        { QStringLiteral("Red"), QStringLiteral("Blue") }),
                             labelField(MNGuestProperty::Text, QStringLiteral("Note"), 5) },
                           {}, false);
    NewGuest row;
    row.first = QStringLiteral("A");
    row.customValues = { 3, QStringLiteral("10.50"), QStringLiteral("nuts, ,gluten"), true,
                         1, QStringLiteral("hello") };
    addLabelGuest(*m_doc, row);
    row.customValues = { 4, QStringLiteral("0.25"), QStringLiteral("nuts"), false,
                         9, QStringLiteral("hello") };
    addLabelGuest(*m_doc, row);
    // A guest with blanks who has arrived. The number, currency and tags add nothing, and the RSVP
    // keeps this guest out of the accepted counts.
    row.customValues = { QVariant(), QVariant(), QVariant(), false, 1, QVariant() };
    row.rsvp = MNGuest::RsvpArrived;
    addLabelGuest(*m_doc, row);

    MNSummaryStatistics stats;
    m_doc->summaryStatistics(stats);
    using Counts = QMap<QString, qint64>;
    const QList<Counts> &all = stats.customFields.all;
    QCOMPARE(all.size(), 6);
    QCOMPARE(all.at(0), (Counts { { "Sum", 7 } }));
    // Currency is summed in hundredths: 10.50 + 0.25 = 10.75 gives 1075.
    QCOMPARE(all.at(1), (Counts { { "Sum", 1075 } }));
    // The blank part of "nuts, ,gluten" is dropped here, unlike in the special needs, where it has
    // a key.
    QCOMPARE(all.at(2), (Counts { { "nuts", 2 }, { "gluten", 1 } }));
    QCOMPARE(all.at(3), (Counts { { "Yes", 1 }, { "No", 2 } }));
    // A selection outside the options has no key.
    QCOMPARE(all.at(4), (Counts { { "Blue", 2 } }));
    QVERIFY(all.at(5).isEmpty());
    QCOMPARE(stats.customFields.arrived.at(4), (Counts { { "Blue", 1 } }));
    // The accepted guests are the first two: 3 + 4 = 7.
    QCOMPARE(stats.customFields.accepted.at(0), (Counts { { "Sum", 7 } }));
}

// Each single value still fits an int, but the sum of three does not, so an int anywhere in the
// adding would show.
void tst_Labels::statisticsSumsIn64Bits()
{
    m_doc->setCustomFields({ labelField(MNGuestProperty::Number, QStringLiteral("Gift"), 0),
                             labelField(MNGuestProperty::Currency, QStringLiteral("Paid"), 1) },
                           {}, false);
    NewGuest row;
    row.first = QStringLiteral("A");
    for (int i = 0; i < 3; ++i) {
        // 20000000.00 is 2000000000 hundredths, just below the int limit of 2147483647. Three
        // guests make 6000000000.
        row.customValues = { std::numeric_limits<int>::max(), QStringLiteral("20000000.00") };
        addLabelGuest(*m_doc, row);
    }
    row.customValues = { std::numeric_limits<int>::min(), QStringLiteral("-20000000.00") };
    // The negative values need a document of their own, as they would cancel out the positive ones
    // in a shared sum.
    MNDocument negative;
    negative.setCustomFields(m_doc->customFields(), {}, false);
    for (int i = 0; i < 3; ++i)
        addLabelGuest(negative, row);

    // Sums neither wrap round nor stop at the ends of the int range.
    MNSummaryStatistics stats;
    m_doc->summaryStatistics(stats);
    // The expected value is widened to 64 bits before multiplying, otherwise the test itself would
    // overflow.
    QCOMPARE(stats.customFields.all.at(0).value(QStringLiteral("Sum")),
             3 * qint64(std::numeric_limits<int>::max()));
    QCOMPARE(stats.customFields.all.at(1).value(QStringLiteral("Sum")), qint64(6000000000));

    // Filling the same record again relies on it being cleared first. Left-over sums would cancel
    // the new ones almost to zero.
    negative.summaryStatistics(stats);
    QCOMPARE(stats.customFields.all.at(0).value(QStringLiteral("Sum")),
             3 * qint64(std::numeric_limits<int>::min()));
    QCOMPARE(stats.customFields.all.at(1).value(QStringLiteral("Sum")), qint64(-6000000000));
}

// Tries codes on both sides of the valid range, for RSVP 9 and -1, for gender -4 and 3. The latter
// is the first value past the three genders.
void tst_Labels::codesOutOfRangeAreNotCounted()
{
    // Codes as a damaged file may hold them.
    NewGuest row;
    row.first = QStringLiteral("A");
    row.rsvp = 9;
    row.gender = -4;
    addLabelGuest(*m_doc, row);
    row.rsvp = -1;
    row.gender = 3;
    addLabelGuest(*m_doc, row);

    // They are read as unset and undefined, and never index past a table.
    MNSummaryStatistics stats;
    m_doc->summaryStatistics(stats);
    QCOMPARE(stats.guests, 2);
    // Both guests are counted as unset, so the RSVP figures still add up to the number of guests.
    QCOMPARE(stats.rsvp[MNGuest::RsvpUnset], 2);
    QCOMPARE(stats.rsvpUnseated[MNGuest::RsvpUnset], 2);
    QCOMPARE(stats.undefinedGender.all, 2);

    const QList<DashboardChartData> charts = m_doc->dashboardChartData(false);
    // The dashboard has to map such codes the same way as the statistics do.
    QCOMPARE(sliceCounts(charts.at(3)),
             QStringList({ "Unset=2", "Sent=0", "Accepted=0", "Declined=0", "Cancelled=0",
                           "Arrived=0" }));
    QCOMPARE(sliceCounts(charts.at(6)), QStringList({ "Undefined=2", "Male=0", "Female=0" }));
}

// The .moc include after this is needed because the Q_OBJECT class is declared in a source file
// and not in a header.
MN_TEST_MAIN(tst_Labels)
#include "tst_labels.moc"

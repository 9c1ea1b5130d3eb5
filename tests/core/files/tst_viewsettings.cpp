// The per-plan view state: every field survives a write and a read, the file
// carries the entries in its order, and older files are converted.
#include "mndocument.h"
#include "mnsystem.h"
#include "mnviewsettings.h"
#include "mnxmldocument.h"
#include "mntestmain.h"

#include <QTest>

#include <functional>

namespace {

// A root as the plan writer starts it, with custom fields so that the
// numbered families are read back.
QDomElement newRoot(MNXMLDocument &xml, int customFields)
{
    QDomElement root = xml.createElement(QStringLiteral("root"));
    xml.appendChild(root);
    QDomElement fields = xml.createElement(QStringLiteral("guest_custom_fields"));
    // The elements stay empty because the tests use only their number: it sets how many flags of
    // each numbered family readViewSettings() takes from the file.
    for (int i = 0; i < customFields; ++i)
        fields.appendChild(xml.createElement(QStringLiteral("guest_custom_field")));
    // The fields become the root's first child, so the view entries start at position 1, which
    // entriesFollowTheFileOrder() checks.
    root.appendChild(fields);
    return root;
}

// The default of three custom fields matches the three flags per list that randomSettings() draws.
// With fewer, the text would still hold entries that readBack() no longer takes in.
QString written(const MNViewSettings &vs, int customFields = 3)
{
    MNXMLDocument xml(QStringLiteral("korvel"));
    QDomElement root = newRoot(xml, customFields);
    writeViewSettings(xml, root, vs);
    return xml.toString(1);
}

MNViewSettings readBack(const QString &text, int version = 23)
{
    MNXMLDocument xml;
    // QVERIFY leaves the enclosing function with a plain return, which a function returning a
    // record cannot have, hence the void lambda. A parse failure marks the test as failed but ends
    // only the lambda, and the read below still runs.
    [&] { QVERIFY(xml.setContent(text)); }();
    MNViewSettings vs;
    readViewSettings(xml.documentElement(), version, vs);
    return vs;
}

// A file of the given version holding only these "name=value" entries.
MNViewSettings readEntries(const QStringList &entries, int version, int customFields = 0)
{
    MNXMLDocument xml(QStringLiteral("korvel"));
    QDomElement root = newRoot(xml, customFields);
    for (const QString &entry : entries) {
        // Only the first '=' splits the entry, so a value may contain more of them. An entry
        // without one, such as "table_plan_name_order2", becomes an element with no value, which
        // is how the rows describe an entry that is present but empty.
        const int eq = int(entry.indexOf(QLatin1Char('=')));
        if (eq < 0)
            root.appendChild(xml.createElement(entry));
        else
            xml.appendValueElement(root, entry.left(eq), entry.mid(eq + 1));
    }
    MNViewSettings vs;
    // The tree is read as it was built, without going through text as readBack() does. A row can
    // therefore use any old name, count or damaged value that writeViewSettings() would not
    // produce.
    readViewSettings(root, version, vs);
    return vs;
}

bool b()
{
    return randomIndex(2) == 1;
}
int n(int limit = 30)
{
    return randomIndex(limit);
}
QList<bool> flags(int count)
{
    QList<bool> list;
    for (int i = 0; i < count; ++i)
        list.append(b());
    return list;
}
QList<int> ints(int count, int limit)
{
    QList<int> list;
    for (int i = 0; i < count; ++i)
        list.append(n(limit));
    return list;
}
QColor colour()
{
    // The order in which function arguments are evaluated is not fixed in C++, so the same seed
    // can give other colour parts with another compiler. Nothing depends on that, as a drawn
    // record is only compared with its own copy.
    return QColor(n(256), n(256), n(256), n(256));
}

void fillList(MNListViewState &s, bool guestsList)
{
    // The flags are reached through pointers to the members. A new flag has to be added to this
    // list, otherwise it keeps its initial value and the round trip is unlikely to notice when it
    // gets lost.
    for (bool *f : { &s.showDisplayName, &s.showLastName, &s.showVip, &s.showTitle, &s.showSuffix,
                     &s.showAssigned, &s.showAccepted, &s.showFirstName, &s.showLocked, &s.showMeal,
                     &s.showNotes, &s.showSpecial, &s.showWorkPhone, &s.showHomePhone,
                     &s.showMobilePhone, &s.showEmail, &s.showGroup, &s.hoverMarkOn })
        *f = b();
    // The file has an entry for this flag only for the guests, so a value drawn for the groups
    // could not come back from a read.
    if (guestsList)
        s.searchAllCols = b();
    s.customFields = flags(3);
    s.columnWidths = ints(21, 300);
    // The limit equals the number of columns because the reader replaces an order outside the
    // columns, and the second write would then differ from the first. Numbers may repeat: the list
    // need not be a permutation to survive.
    s.columnOrder = ints(21, 21);
    // Two levels are drawn so that both the count and the numbering of the entries are exercised,
    // each level being a pair of numbers that shares one entry.
    s.sortLevels = { { n(21), n(2) }, { n(21), n(2) } };
}

// Every field of the record at a value drawn from the generator.
MNViewSettings randomSettings(quint32 seed)
{
    // Seeding comes before the first draw so that a failing seed can be repeated. Each value
    // depends on the number of draws before it; adding a field shifts the later ones, which is
    // harmless here since no test expects a particular drawn value.
    seedRandom(seed);
    MNViewSettings vs;
    vs.task = n(5);
    vs.frontLeftTab = QStringLiteral("groups");
    vs.frontTopTab = QStringLiteral("floor_plan");

    auto &tc = vs.tableChart;
    // Adding 1 keeps a count of 0 columns out of the record, here and for the other column counts
    // below.
    tc.cols = 1 + n(5);
    for (bool *f :
         { &tc.showNotes, &tc.showMeal, &tc.showSpecial, &tc.showTables, &tc.showTableSections,
           &tc.showSeatNumbers, &tc.byGuest, &tc.showGroup, &tc.showNumInGroup })
        *f = b();
    tc.nameOrder = n();
    tc.sortOrder = n(3);
    tc.customFields = flags(3);

    auto &gc = vs.guestChart;
    gc.cols = 1 + n(5);
    for (bool *f : { &gc.showNotes, &gc.showMeal, &gc.showSpecial, &gc.showRsvp, &gc.showTables,
                     &gc.showTableSections, &gc.showSeatNumbers, &gc.byGuest, &gc.showGroup,
                     &gc.showNumInGroup, &gc.showColHeaders })
        *f = b();
    gc.nameOrder = n();
    gc.filter = n(11);
    gc.customFields = flags(3);

    // These values go in by position, in the order in which the members are declared. Reordering
    // or inserting members in the record means changing these lists as well.
    vs.affinity = { n(), n(3), b(), n(3) };
    vs.schematic = { n(), b() };

    auto &fp = vs.floorPlan;
    fp.nameOrder = n();
    fp.showSeats = n(12);
    for (bool *f : { &fp.showHeatmap, &fp.showGender, &fp.showAge, &fp.showVip, &fp.showGroups,
                     &fp.showLocked, &fp.showSpecial, &fp.showMeal, &fp.showRsvp, &fp.guidesOn,
                     &fp.tableSpacingOn, &fp.freeze, &fp.hideEmptySeats, &fp.showColourKey })
        *f = b();
    fp.showPlaceSettings = n(4);
    fp.displayTable = n(12);
    // The size and the level below start well above zero, because the reader swaps a size of 0 or
    // a negative level for the default and the round trip would then fail.
    fp.magnificationSize = 100 + n(300);
    // Dividing by powers of two gives numbers that a double holds exactly and that need few
    // decimals. The largest seat spacing, for example, is 0.125 + 99 / 32 = 3.21875, so rounding
    // in the text does not blur the comparison.
    fp.magnificationLevel = 1.5 + n(10) / 4.0;
    fp.tableSpacingWithSeats = n(100) / 8.0;
    fp.tableSpacingWithoutSeats = n(100) / 16.0;
    fp.seatSpacing = 0.125 + n(100) / 32.0;
    fp.tableSpacingColour = colour();
    fp.tableSpacingTransparency = n(100);
    fp.customFields = flags(3);

    auto &tp = vs.tablePlan;
    tp.nameOrder = n();
    tp.showSeats = n(12);
    // The legend has flags of its own beside those of the plan, with similar names such as
    // showMeal and legendShowMeal. Drawing them separately lets a mix-up between the two show in
    // the second text.
    for (bool *f : { &tp.showHeatmap,       &tp.showGender,
                     &tp.showAge,           &tp.showVip,
                     &tp.showGroups,        &tp.showLocked,
                     &tp.showSpecial,       &tp.showLegend,
                     &tp.showLegendHeader,  &tp.legendShowSeatNumbers,
                     &tp.legendShowVip,     &tp.legendShowGender,
                     &tp.legendShowAge,     &tp.legendShowMeal,
                     &tp.legendShowSpecial, &tp.legendShowNotes,
                     &tp.legendShowGroup,   &tp.showMeal,
                     &tp.showRsvp,          &tp.hideEmptySeats,
                     &tp.showColourKey })
        *f = b();
    tp.showPlaceSettings = n(4);
    tp.arrowDirection = n(4);
    tp.legendPosition = n(4);
    tp.customFields = flags(3);
    tp.legendCustomFields = flags(3);

    fillList(vs.guests, true);
    fillList(vs.groups, false);

    auto &vdu = vs.vduChart;
    vdu.display = n(3);
    vdu.by = n(3);
    vdu.cols = 1 + n(4);
    vdu.textWidth = 1 + n(100);
    vdu.speed = n(100);
    // The family differs from the "Arial" that a plan without the entry gets, so a font that fell
    // back to the default cannot pass for the original.
    vdu.scrollingFont = QFont(QStringLiteral("Liberation Serif"), 9 + n(30));
    vdu.scrollingColour = colour();
    vdu.backgroundColour = colour();
    vdu.contrastOn = b();
    vdu.contrastColour = colour();
    vdu.autoSizeText = b();
    vdu.floorPlanPosition = n(4);

    auto &r = vs.report;
    r.type = n(9);
    // The ampersand and the spaces are there to test the escaping, as the text ends up in an XML
    // attribute.
    r.display = QStringLiteral("Dietary needs & more");
    r.by = QStringLiteral("Group %1").arg(n());
    r.filter = n(11);
    // A comma separates the items of a list and a percent sign starts an escape in the file, so
    // paths containing both show whether each item is encoded before the list is joined. Read back
    // wrongly, the first path would fall apart into two.
    r.plans = { QStringLiteral("/home/ann/Plans, old/wedding.mn"),
                QStringLiteral("/tmp/b 100%.mn") };
    r.detailed = b();
    r.matchBy = n(3);
    r.multiNearNext = n(2);
    r.multiTimes = n(9);
    r.multiShowSeats = b();

    vs.dashboard = { n(4), n(4), 1 + n(4), flags(5) };
    return vs;
}

// The position of each name among the root's children, -1 when absent.
QList<int> positions(const QString &text, const QStringList &names)
{
    MNXMLDocument xml;
    xml.setContent(text);
    QStringList tags;
    // Only elements directly below the root are counted, so an entry's position is its index among
    // them, with the custom fields element at 0. If a tag occurs twice, indexOf() reports the
    // first.
    for (QDomElement e = xml.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement())
        tags.append(e.tagName());
    QList<int> result;
    for (const QString &name : names)
        result.append(int(tags.indexOf(name)));
    return result;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs each by name, feeding it the
// rows of the slot with the same name and "_data" where there is one. The class has no members:
// each test builds its records from the helpers above and can run alone.
class TestViewSettings : public QObject
{
    Q_OBJECT

private slots:
    void everyFieldSurvivesARoundTrip_data();
    void everyFieldSurvivesARoundTrip();
    void aPlanWithoutViewStateReadsAsTheDefaults();
    void entriesFollowTheFileOrder();
    void numberedEntries();
    void olderVersionsAreConverted_data();
    void olderVersionsAreConverted();
    void damagedValuesFallBackToDefaults_data();
    void damagedValuesFallBackToDefaults();
    void sortLevelsAndPlanLists();
};

void TestViewSettings::everyFieldSurvivesARoundTrip_data()
{
    // The column type has to match both the values streamed into the rows and the type named in
    // QFETCH, which is why the seeds are written as unsigned literals.
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 1") << 1u;
    QTest::newRow("seed 2") << 2u;
    QTest::newRow("seed 3") << 3u;
    QTest::newRow("seed 4") << 4u;
}

void TestViewSettings::everyFieldSurvivesARoundTrip()
{
    QFETCH(quint32, seed);
    const MNViewSettings original = randomSettings(seed);
    const QString first = written(original);
    MNViewSettings read = readBack(first);

    // Each field was given a value of its own: one that is lost, or read into
    // the wrong field, writes differently the second time.
    QCOMPARE(written(read), first);
    // Comparing the two texts cannot reveal a field that is never written, since both would lack
    // it in the same way. These checks go back to the original record for the fields with the more
    // involved formats.
    QCOMPARE(read.guests.columnWidths, original.guests.columnWidths);
    QCOMPARE(read.groups.sortLevels, original.groups.sortLevels);
    QCOMPARE(read.floorPlan.customFields, original.floorPlan.customFields);
    QCOMPARE(read.tablePlan.legendCustomFields, original.tablePlan.legendCustomFields);
    QCOMPARE(read.vduChart.scrollingFont, original.vduChart.scrollingFont);
    QCOMPARE(read.floorPlan.tableSpacingColour, original.floorPlan.tableSpacingColour);
    QCOMPARE(read.floorPlan.seatSpacing, original.floorPlan.seatSpacing);
    QCOMPARE(read.report.plans, original.report.plans);
    QCOMPARE(read.report.display, original.report.display);
    QCOMPARE(read.dashboard.charts, original.dashboard.charts);

    // The values are all in the file's ASCII form.
    for (const QChar c : first)
        QVERIFY2(c.unicode() < 128, qPrintable(first));
}

void TestViewSettings::aPlanWithoutViewStateReadsAsTheDefaults()
{
    MNViewSettings expected;
    // A plan without the entry is expected to show the document's highlight colour, so the fresh
    // record is given it before the comparison.
    expected.floorPlan.tableSpacingColour = MNDocument::highlightColour();
    // The per-field families have one entry per custom field of the file.
    for (QList<bool> *list : { &expected.tableChart.customFields, &expected.guestChart.customFields,
                               &expected.floorPlan.customFields, &expected.tablePlan.customFields,
                               &expected.tablePlan.legendCustomFields })
        *list = { false, false };
    // Custom fields are shown in the two lists unless the file says otherwise, whereas the charts
    // and plans above leave them off. Each list has two flags because the file read below has two
    // custom fields.
    expected.guests.customFields = { true, true };
    expected.groups.customFields = { true, true };
    MNViewSettings read = readEntries({}, 23, 2);
    // Comparing the written forms covers the written fields at once. Both sides start from the
    // record's own initial values, however, so a changed default could slip through; the literal
    // values that follow pin the important ones.
    QCOMPARE(written(read, 2), written(expected, 2));

    // What a plan written by a version without the entries shows.
    QCOMPARE(read.tableChart.cols, 1);
    QCOMPARE(read.guestChart.filter, 4);
    QCOMPARE(read.affinity.nameOrder, 1);
    QCOMPARE(read.floorPlan.magnificationSize, 200);
    QCOMPARE(read.floorPlan.magnificationLevel, 3.0);
    QCOMPARE(read.vduChart.scrollingFont.family(), QStringLiteral("Arial"));
    QCOMPARE(read.vduChart.scrollingFont.pointSize(), 14);
    QCOMPARE(read.vduChart.contrastColour, QColor(160, 160, 164));
    QCOMPARE(read.report.display, QStringLiteral("Meal"));
    QCOMPARE(read.report.by, QStringLiteral("Table"));
    QCOMPARE(read.guests.customFields, QList<bool>({ true, true }));
    QCOMPARE(read.floorPlan.customFields, QList<bool>({ false, false }));
    // Guests and groups share one state type but not all of its defaults: grouping and the search
    // over all columns start on for the guests and off for the groups.
    QVERIFY(read.guests.showGroup);
    QVERIFY(!read.groups.showGroup);
    QVERIFY(read.guests.searchAllCols);
    QVERIFY(!read.groups.searchAllCols);
    // A missing count leaves the list empty, which is different from a list of default widths.
    QVERIFY(read.guests.columnWidths.isEmpty());

    // The file has no place for the spacing mode: the reader leaves it alone.
    MNXMLDocument xml;
    QVERIFY(xml.setContent(written(MNViewSettings())));
    MNViewSettings kept;
    // The flag is set before the read and has to be there afterwards, so readViewSettings() must
    // fill in the caller's record and not clear what the file does not mention.
    kept.floorPlan.spacingMode = true;
    readViewSettings(xml.documentElement(), 23, kept);
    QVERIFY(kept.floorPlan.spacingMode);
}

void TestViewSettings::entriesFollowTheFileOrder()
{
    // Where the order of the entries is easy to get wrong.
    const QStringList names = {
        QStringLiteral("task"),
        QStringLiteral("front_top_tab"),
        QStringLiteral("table_chart_cols"),
        QStringLiteral("table_chart_sort_order"),
        QStringLiteral("guest_chart_cols"),
        QStringLiteral("guest_chart_show_RSVP"),
        QStringLiteral("guest_chart_show_col_headers"),
        QStringLiteral("guest_chart_show_tables"),
        QStringLiteral("guest_chart_name_order"),
        QStringLiteral("guest_chart_filter"),
        QStringLiteral("guest_chart_show_num_in_group"),
        QStringLiteral("vdu_chart_display"),
        QStringLiteral("vdu_chart_headings"),
        QStringLiteral("vdu_chart_by"),
        QStringLiteral("vdu_chart_floor_plan_position"),
        QStringLiteral("affinity_name_order"),
        QStringLiteral("schematic_show_score"),
        QStringLiteral("floor_plan_name_order2"),
        QStringLiteral("floor_plan_show_meal"),
        QStringLiteral("floor_plan_show_colour_key"),
        QStringLiteral("floor_plan_show_rsvp"),
        QStringLiteral("floor_plan_table_spacing_transparency"),
        QStringLiteral("floor_plan_freeze"),
        QStringLiteral("floor_plan_hide_empty_seats"),
        QStringLiteral("table_plan_name_order2"),
        QStringLiteral("table_plan_show_place_settings"),
        QStringLiteral("table_plan_legend_show_group"),
        QStringLiteral("table_plan_arrow_direction"),
        QStringLiteral("table_plan_legend_show_notes"),
        QStringLiteral("table_plan_show_meal"),
        QStringLiteral("table_plan_show_rsvp"),
        QStringLiteral("table_plan_show_colour_key"),
        QStringLiteral("table_plan_hide_empty_seats"),
        QStringLiteral("guests_show_display_name"),
        QStringLiteral("guests_show_locked"),
        QStringLiteral("guests_show_notes"),
        QStringLiteral("guests_show_meal"),
        QStringLiteral("guests_search_all_cols"),
        QStringLiteral("guests_show_custom_field_0"),
        QStringLiteral("guests_num_col_widths"),
        QStringLiteral("guests_num_col_orders"),
        QStringLiteral("guests_num_sort_levels"),
        QStringLiteral("groups_show_display_name"),
        QStringLiteral("groups_show_meal"),
        QStringLiteral("groups_show_locked"),
        QStringLiteral("groups_show_notes"),
        QStringLiteral("groups_hover_mark_on"),
        QStringLiteral("groups_show_custom_field_0"),
        QStringLiteral("groups_num_sort_levels"),
        QStringLiteral("report_type"),
        QStringLiteral("report_for"),
        QStringLiteral("report_plans"),
        QStringLiteral("report_detailed"),
        QStringLiteral("report_multi_show_seats"),
        QStringLiteral("dashboard_chart_type"),
        QStringLiteral("dashboard_num_cols"),
        QStringLiteral("dashboard_num_charts"),
    };
    // One custom field for each list makes the entries numbered 0 in the names above appear. The
    // groups' flag is false on purpose: these two families write an entry for a cleared flag too.
    MNViewSettings vs;
    vs.guests.customFields = { true };
    vs.groups.customFields = { false };
    // Only the relative order is checked, so entries that are not in the list may stand between
    // two names. A new entry needs adding above only if its place matters.
    const QList<int> at = positions(written(vs, 1), names);
    for (int i = 0; i < names.size(); ++i) {
        // Presence is tested first so that a missing entry is reported under its own name, and not
        // as a wrong order at its neighbour.
        QVERIFY2(at.at(i) >= 0, qPrintable(names.at(i)));
        if (i > 0)
            QVERIFY2(at.at(i) > at.at(i - 1), qPrintable(names.at(i)));
    }
    QCOMPARE(at.first(), 1); // right after the custom fields of the test's root
    QVERIFY(!written(vs).contains(QStringLiteral("groups_search_all_cols")));
}

void TestViewSettings::numberedEntries()
{
    MNViewSettings vs;
    // The headings entry joins both settings in one number, 1 for the display and 2 for the other:
    // with both at 1 the file must say 1 + 2 = 3, and with both at 0 it must say 0.
    vs.vduChart.display = 1;
    vs.vduChart.by = 1;
    vs.floorPlan.customFields = { true, false, true };
    vs.guests.customFields = { false, true, false, true, false };
    vs.dashboard.charts = { true, false, true, true };
    vs.guests.sortLevels = { { 3, 1 } };
    const QString text = written(vs, 5);

    QVERIFY(text.contains(QStringLiteral("<vdu_chart_headings value=\"3\"/>")));
    QVERIFY(text.contains(QStringLiteral("<floor_plan_show_custom_0 value=\"1\"/>")));
    // The plan families write only the flags that are set, so the false one in the middle leaves a
    // gap in the numbers. The guests list writes all five, with 0 for a cleared flag.
    QVERIFY(!text.contains(QStringLiteral("floor_plan_show_custom_1")));
    QVERIFY(text.contains(QStringLiteral("<floor_plan_show_custom_2 value=\"1\"/>")));
    QCOMPARE(text.count(QStringLiteral("guests_show_custom_field_")), 5);
    QVERIFY(text.contains(QStringLiteral("<guests_show_custom_field_4 value=\"0\"/>")));
    // Unlike the other counted families, the dashboard's count follows its numbered entries. The
    // line break and the single space in the expected text come from the indent of 1 that
    // written() asks for.
    QVERIFY(text.contains(QStringLiteral("<dashboard_show_chart_3 value=\"1\"/>\n"
                                         " <dashboard_num_charts value=\"4\"/>")));
    // The pair 3 and 1 is joined with a comma, which is then percent-encoded as %2C.
    QVERIFY(text.contains(QStringLiteral("<guests_sort_level_0 value=\"3%2C1\"/>")));
    // An empty list still gets its element, but without a value attribute.
    QVERIFY(text.contains(QStringLiteral("<report_plans/>")));

    vs.vduChart.display = 0;
    vs.vduChart.by = 0;
    QVERIFY(written(vs).contains(QStringLiteral("<vdu_chart_headings value=\"0\"/>")));

    // A file with fewer custom fields than flags reads as many as it has.
    const MNViewSettings read = readBack(written(vs, 2));
    // The text still holds the entry for flag 2, but with two custom fields the reader stops after
    // flag 1. Flag 1 has no entry, being false, and the gap reads as false again.
    QCOMPARE(read.floorPlan.customFields, QList<bool>({ true, false }));
    QCOMPARE(read.guests.customFields, QList<bool>({ false, true }));
}

void TestViewSettings::olderVersionsAreConverted_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("entries");
    // The field is a key into the table of getters in olderVersionsAreConverted(), and the
    // expected numbers follow the order in which that getter lists its values.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QList<int>>("expected");

    const QString fpOrder = QStringLiteral("floorPlan.nameOrder");
    QTest::newRow("v14 floor-plan order 9 stays")
            << 14 << QStringList { QStringLiteral("floor_plan_name_order=9") } << fpOrder
            << QList<int> { 9 };
    QTest::newRow("v14 floor-plan order 17 moves up one")
            << 14 << QStringList { QStringLiteral("floor_plan_name_order=17") } << fpOrder
            << QList<int> { 18 };
    // Versions 7 and 8 need separate rules: an 8 becomes 11 in a version 7 file but stays 8 in a
    // version 8 one, where it is the 9 that becomes 11.
    QTest::newRow("v7 order 8 moves up three")
            << 7 << QStringList { QStringLiteral("floor_plan_name_order=8") } << fpOrder
            << QList<int> { 11 };
    QTest::newRow("v7 order 7 stays")
            << 7 << QStringList { QStringLiteral("floor_plan_name_order=7") } << fpOrder
            << QList<int> { 7 };
    QTest::newRow("v8 order 8 stays")
            << 8 << QStringList { QStringLiteral("floor_plan_name_order=8") } << fpOrder
            << QList<int> { 8 };
    QTest::newRow("v8 order 9 moves up two")
            << 8 << QStringList { QStringLiteral("floor_plan_name_order=9") } << fpOrder
            << QList<int> { 11 };
    // Converting the older entry would give 18 and the newer one is taken unchanged, so the 17
    // shows both that the newer entry was chosen and that it was not renumbered.
    QTest::newRow("second order wins over the older one")
            << 14
            << QStringList { QStringLiteral("floor_plan_name_order=17"),
                             QStringLiteral("floor_plan_name_order2=17") }
            << fpOrder << QList<int> { 17 };
    QTest::newRow("empty second order counts as absent")
            << 14
            << QStringList { QStringLiteral("table_plan_name_order=17"),
                             QStringLiteral("table_plan_name_order2") }
            << QStringLiteral("tablePlan.nameOrder") << QList<int> { 18 };
    // What decides about the renumbering is the version of the file, not the name of the entry:
    // the older name in a version 23 file keeps its 17.
    QTest::newRow("v23 older order taken as it is")
            << 23 << QStringList { QStringLiteral("floor_plan_name_order=17") } << fpOrder
            << QList<int> { 17 };
    // The four numbers stand for the table chart, guest chart, affinity grid and schematic. The
    // first three move up by one, while the schematic's 15 is the same before and after version
    // 15.
    QTest::newRow("v14 chart and grid orders renumbered")
            << 14
            << QStringList { QStringLiteral("table_chart_name_order=16"),
                             QStringLiteral("guest_chart_name_order=20"),
                             QStringLiteral("affinity_name_order=16"),
                             QStringLiteral("schematic_name_order=15") }
            << QStringLiteral("orders") << QList<int> { 17, 21, 17, 15 };
    QTest::newRow("v15 chart orders kept")
            << 15
            << QStringList { QStringLiteral("table_chart_name_order=16"),
                             QStringLiteral("guest_chart_name_order=20"),
                             QStringLiteral("affinity_name_order=16"),
                             QStringLiteral("schematic_name_order=15") }
            << QStringLiteral("orders") << QList<int> { 16, 20, 16, 15 };
    // The two plans use different old numbers here, 11 becoming 7 and 10 becoming 4, so the row
    // covers two conversions at once.
    QTest::newRow("v14 seat display 11 and 10")
            << 14
            << QStringList { QStringLiteral("floor_plan_show_seats=11"),
                             QStringLiteral("table_plan_show_seats=10") }
            << QStringLiteral("seats") << QList<int> { 7, 4 };
    QTest::newRow("v15 seat display kept")
            << 15
            << QStringList { QStringLiteral("floor_plan_show_seats=11"),
                             QStringLiteral("table_plan_show_seats=10") }
            << QStringLiteral("seats") << QList<int> { 11, 10 };
    QTest::newRow("v11 place settings 2 become 3")
            << 11
            << QStringList { QStringLiteral("floor_plan_show_place_settings=2"),
                             QStringLiteral("table_plan_show_place_settings=2") }
            << QStringLiteral("places") << QList<int> { 3, 3 };
    QTest::newRow("v12 place settings kept")
            << 12
            << QStringList { QStringLiteral("floor_plan_show_place_settings=2"),
                             QStringLiteral("table_plan_show_place_settings=1") }
            << QStringLiteral("places") << QList<int> { 2, 1 };
    const QString vdu = QStringLiteral("vdu");
    // In a version 16 file the headings entry decides alone: the display entry says 1, yet the
    // result has display 0 because headings 2 stands for the other setting only.
    QTest::newRow("v16 headings 2: by only")
            << 16
            << QStringList { QStringLiteral("vdu_chart_headings=2"),
                             QStringLiteral("vdu_chart_display=1") }
            << vdu << QList<int> { 0, 1 };
    QTest::newRow("v16 headings 1: display only")
            << 16 << QStringList { QStringLiteral("vdu_chart_headings=1") } << vdu
            << QList<int> { 1, 0 };
    QTest::newRow("v16 headings 3: both")
            << 16 << QStringList { QStringLiteral("vdu_chart_headings=3") } << vdu
            << QList<int> { 1, 1 };
    // The number is matched as a whole and not taken apart into bits. A 7 has the bits of both 1
    // and 2 set, but it is not a known value and switches neither on.
    QTest::newRow("v16 headings 7: neither")
            << 16 << QStringList { QStringLiteral("vdu_chart_headings=7") } << vdu
            << QList<int> { 0, 0 };
    QTest::newRow("v17 reads only display and by")
            << 17 << QStringList { QStringLiteral("vdu_chart_headings=2") } << vdu
            << QList<int> { 0, 0 };

    // Twelve widths fill the indexes 0 to 11, so the column added by the conversion lands at index
    // 12, just past the end. Guests start at 100 and groups at 200 to keep the two lists apart.
    QStringList twelve = { QStringLiteral("guests_num_col_widths=12"),
                           QStringLiteral("groups_num_col_widths=12") };
    for (int i = 0; i < 12; ++i) {
        twelve << QStringLiteral("guests_col_width_%1=%2").arg(i).arg(100 + i)
               << QStringLiteral("groups_col_width_%1=%2").arg(i).arg(200 + i);
    }
    // The expected numbers are the guests' size and width at 12, the groups' size and width at 12,
    // and the guests' width at 11. The new column is 75 wide for guests and 0 for groups, and the
    // 111 shows that the old last column did not move.
    QTest::newRow("v11 widths gain the column at 12")
            << 11 << twelve << QStringLiteral("widths") << QList<int> { 13, 75, 13, 0, 111 };
    QTest::newRow("v12 widths kept")
            << 12 << twelve << QStringLiteral("widths") << QList<int> { 12, -1, 12, -1, 111 };
    // Three widths do not reach the place of the new column, so nothing is inserted and the size
    // stays 3. Each -1 marks an index beyond the end of its list.
    QTest::newRow("v11 short width list kept")
            << 11
            << QStringList { QStringLiteral("guests_num_col_widths=3"),
                             QStringLiteral("guests_col_width_0=100") }
            << QStringLiteral("widths") << QList<int> { 3, -1, 0, -1, -1 };
}

void TestViewSettings::olderVersionsAreConverted()
{
    QFETCH(int, version);
    QFETCH(QStringList, entries);
    QFETCH(QString, field);
    QFETCH(QList<int>, expected);

    const MNViewSettings vs = readEntries(entries, version);
    // QList::at() must not be called with an index outside the list. Returning -1 lets a row state
    // that a column does not exist.
    const auto at = [](const QList<int> &list, int i) { return i < list.size() ? list.at(i) : -1; };
    // The getters hold references to the local record and helper, which is fine as they are called
    // before this function ends. Only the one named by the row runs.
    const QHash<QString, std::function<QList<int>()>> fields = {
        { QStringLiteral("floorPlan.nameOrder"),
          [&] { return QList<int> { vs.floorPlan.nameOrder }; } },
        { QStringLiteral("tablePlan.nameOrder"),
          [&] { return QList<int> { vs.tablePlan.nameOrder }; } },
        { QStringLiteral("orders"),
          [&] {
              return QList<int> { vs.tableChart.nameOrder, vs.guestChart.nameOrder,
                                  vs.affinity.nameOrder, vs.schematic.nameOrder };
          } },
        { QStringLiteral("seats"),
          [&] {
              return QList<int> { vs.floorPlan.showSeats, vs.tablePlan.showSeats };
          } },
        { QStringLiteral("places"),
          [&] {
              return QList<int> { vs.floorPlan.showPlaceSettings, vs.tablePlan.showPlaceSettings };
          } },
        { QStringLiteral("vdu"),
          [&] {
              return QList<int> { vs.vduChart.display, vs.vduChart.by };
          } },
        { QStringLiteral("widths"),
          [&] {
              return QList<int> { int(vs.guests.columnWidths.size()),
                                  at(vs.guests.columnWidths, 12),
                                  int(vs.groups.columnWidths.size()),
                                  at(vs.groups.columnWidths, 12), at(vs.guests.columnWidths, 11) };
          } },
    };
    // Looking up an unknown key would give an empty std::function, and calling that throws. The
    // check turns a misspelt field name into an ordinary test failure.
    QVERIFY(fields.contains(field));
    QCOMPARE(fields.value(field)(), expected);
    // Only the row with the short list expects a size of 3. Its file gives just the first width,
    // 100, and the two that are counted but missing take the default of 75.
    if (field == QStringLiteral("widths") && expected.first() == 3)
        QCOMPARE(vs.guests.columnWidths, QList<int>({ 100, 75, 75 }));
}

void TestViewSettings::damagedValuesFallBackToDefaults_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // A count from the file must not decide how much memory is set aside. One that is out of all
    // proportion leaves the list empty, as a negative one does in the next row.
    QTest::newRow("huge width count")
            << QStringList { QStringLiteral("guests_num_col_widths=2000000000") }
            << QStringLiteral("widths") << QStringLiteral("");
    QTest::newRow("negative order count")
            << QStringList { QStringLiteral("groups_num_col_orders=-4") }
            << QStringLiteral("orders") << QStringLiteral("");
    QTest::newRow("huge dashboard count")
            << QStringList { QStringLiteral("dashboard_num_charts=99999999") }
            << QStringLiteral("charts") << QStringLiteral("0");
    // The two kinds of damage end differently: a negative width is replaced by the default of 75,
    // while text that is not a number counts as 0, and 0 is a width that is kept.
    QTest::newRow("negative width") << QStringList { QStringLiteral("guests_num_col_widths=2"),
                                                     QStringLiteral("guests_col_width_0=-40"),
                                                     QStringLiteral("guests_col_width_1=abc") }
                                    << QStringLiteral("widths") << QStringLiteral("75,0");
    // With three columns, the valid orders are 0 to 2. The 7 at index 1 and the -1 at index 2 are
    // replaced by their own index, giving 2,1,2; the repeated 2 is accepted.
    QTest::newRow("column order outside the columns") << QStringList {
        QStringLiteral("groups_num_col_orders=3"), QStringLiteral("groups_col_order_0=2"),
        QStringLiteral("groups_col_order_1=7"), QStringLiteral("groups_col_order_2=-1")
    } << QStringLiteral("orders") << QStringLiteral("2,1,2");
    QTest::newRow("columns not a number") << QStringList { QStringLiteral("table_chart_cols=x") }
                                          << QStringLiteral("cols") << QStringLiteral("1");
    // A NaN compares false with every number, so a test for values below or equal to zero would
    // let it through. It needs a check of its own before the default of 3 can take over.
    QTest::newRow("magnifier level not finite")
            << QStringList { QStringLiteral("floor_plan_magnification_level=nan") }
            << QStringLiteral("level") << QStringLiteral("3");
    QTest::newRow("magnifier level negative")
            << QStringList { QStringLiteral("floor_plan_magnification_level=-2") }
            << QStringLiteral("level") << QStringLiteral("3");
    QTest::newRow("magnifier size zero")
            << QStringList { QStringLiteral("floor_plan_magnification_size=0") }
            << QStringLiteral("size") << QStringLiteral("200");
    QTest::newRow("spacing not a number")
            << QStringList { QStringLiteral("floor_plan_seat_spacing=wide") }
            << QStringLiteral("spacing") << QStringLiteral("0");
    QTest::newRow("colour of two parts")
            << QStringList { QStringLiteral("vdu_chart_background_colour=10,20") }
            << QStringLiteral("background") << QStringLiteral("invalid");
    // The fourth part is the opacity, and a colour without it counts as fully opaque, 255. With
    // only two parts there is no colour at all, as the row before shows.
    QTest::newRow("colour of three parts")
            << QStringList { QStringLiteral("vdu_chart_background_colour=10,20,30") }
            << QStringLiteral("background") << QStringLiteral("10,20,30,255");
    // Zero is a legal text width and must survive; only a negative one, as in the next row, is
    // replaced by the default of 60.
    QTest::newRow("chart text width 0 is kept")
            << QStringList { QStringLiteral("vdu_chart_text_width=0") }
            << QStringLiteral("text width") << QStringLiteral("0");
    QTest::newRow("chart text width negative")
            << QStringList { QStringLiteral("vdu_chart_text_width=-5") }
            << QStringLiteral("text width") << QStringLiteral("60");
}

void TestViewSettings::damagedValuesFallBackToDefaults()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    // Version 23 keeps the conversions for older files out of the way, so that what the rows see
    // comes from the handling of damaged values alone.
    const MNViewSettings vs = readEntries(entries, 23);
    const auto join = [](const QList<int> &list) {
        QStringList texts;
        for (int v : list)
            texts.append(QString::number(v));
        return texts.join(QLatin1Char(','));
    };
    // A new field name needs a branch of its own below. Without one the text stays empty, and a
    // row that expects an empty list would pass untested. The name "orders" means the groups'
    // column order here, not the name orders of the conversion test.
    QString actual;
    if (field == QStringLiteral("widths"))
        actual = join(vs.guests.columnWidths);
    else if (field == QStringLiteral("orders"))
        actual = join(vs.groups.columnOrder);
    else if (field == QStringLiteral("charts"))
        actual = QString::number(vs.dashboard.charts.size());
    else if (field == QStringLiteral("cols"))
        actual = QString::number(vs.tableChart.cols);
    else if (field == QStringLiteral("level"))
        actual = QString::number(vs.floorPlan.magnificationLevel);
    else if (field == QStringLiteral("size"))
        actual = QString::number(vs.floorPlan.magnificationSize);
    else if (field == QStringLiteral("spacing"))
        actual = QString::number(vs.floorPlan.seatSpacing);
    else if (field == QStringLiteral("text width"))
        actual = QString::number(vs.vduChart.textWidth);
    else if (field == QStringLiteral("background"))
        actual = vs.vduChart.backgroundColour.isValid()
                ? QStringLiteral("%1,%2,%3,%4")
                          .arg(vs.vduChart.backgroundColour.red())
                          .arg(vs.vduChart.backgroundColour.green())
                          .arg(vs.vduChart.backgroundColour.blue())
                          .arg(vs.vduChart.backgroundColour.alpha())
                : QStringLiteral("invalid");
    QCOMPARE(actual, expected);
}

void TestViewSettings::sortLevelsAndPlanLists()
{
    // Levels that are not two numbers are passed over; with none left the
    // record keeps its own.
    MNXMLDocument xml(QStringLiteral("korvel"));
    QDomElement root = newRoot(xml, 0);
    // Of the three levels, "3" has one number too few and "1,2,3" one too many, so only "4,1"
    // remains, and the list shrinks to that single level although the count says 3.
    xml.appendValueElement(root, QStringLiteral("guests_num_sort_levels"), 3);
    xml.appendValueElement(root, QStringLiteral("guests_sort_level_0"), QStringLiteral("3"));
    xml.appendValueElement(root, QStringLiteral("guests_sort_level_1"), QStringLiteral("4,1"));
    xml.appendValueElement(root, QStringLiteral("guests_sort_level_2"), QStringLiteral("1,2,3"));
    xml.appendValueElement(root, QStringLiteral("groups_num_sort_levels"), 1);
    xml.appendValueElement(root, QStringLiteral("groups_sort_level_0"), QStringLiteral("3"));
    MNViewSettings vs;
    // Both lists are filled beforehand to tell the two outcomes apart: the guests' levels are
    // replaced as a whole and not added to, while the groups, whose only entry is unusable, keep
    // theirs.
    vs.guests.sortLevels = { { 0, 0 }, { 1, 0 } };
    vs.groups.sortLevels = { { 5, 1 } };
    readViewSettings(root, 23, vs);
    // The extra parentheses keep the commas of the template arguments and of the braces from being
    // taken as separate arguments of the macro.
    QCOMPARE(vs.guests.sortLevels, (QList<QPair<int, int>> { { 4, 1 } }));
    QCOMPARE(vs.groups.sortLevels, (QList<QPair<int, int>> { { 5, 1 } }));

    // Plan lists as the format wrote them before items could hold commas.
    QDomElement plans = xml.createElement(QStringLiteral("report_plans"));
    // The older form has its own attribute, "plans" instead of "value", and the list was encoded
    // as one piece. Decoding it once gives "/a/one.mn,/b/two.mn", which is then split at the
    // comma.
    plans.setAttribute(QStringLiteral("plans"), QStringLiteral("%2Fa%2Fone.mn%2C%2Fb%2Ftwo.mn"));
    root.appendChild(plans);
    readViewSettings(root, 23, vs);
    QCOMPARE(vs.report.plans,
             QStringList({ QStringLiteral("/a/one.mn"), QStringLiteral("/b/two.mn") }));
}

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header; it has to come after the class.
MN_TEST_GUILESS_MAIN(TestViewSettings)
#include "tst_viewsettings.moc"

/*
 * Checks, with Qt Test, how a plan document keeps its look and layout settings: defaults, unit
 * conversion, colours, fonts, positions, stacking, table order, filters and custom fields. Each
 * test starts from fresh settings and a fresh document, and adds tables or shapes through two
 * small helpers. The recurring pattern is to mark the plan as saved, attach a signal recorder,
 * call a setter, and then compare the stored value, the needs-saving flag and the recorded
 * signals. The marking has to come before the recorder, or the signals it may send would be
 * counted as well. A setter given the value it already holds must leave both the flag and the
 * recorder untouched.
 */
#include "mncontact.h"
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnheaderfooter.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnsignallog.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The stored size of 3.0 by 2.0 metres is set whatever autoSize says, but it only shows when
// autoSize is false; tableSizes relies on these two numbers. Tables added without a position all
// land on (500, 500), which setObjectPositionRefusesForeignObjects expects to find unchanged.
MNTable *addAppearanceTable(MNDocument &doc, int shape, const QString &name, int across,
                            const QPointF &position = QPointF(500, 500), bool autoSize = true,
                            const QList<MNSection> &sections = {})
{
    return MNPlanBuilder(doc)
            .table(name, across)
            .shape(shape)
            .seats(across, 1, across, 1)
            .sections(sections)
            .at(position)
            .autoSize(autoSize)
            .storedSize(3.0, 2.0)
            .add();
}

MNShape *addShape(MNDocument &doc)
{
    return doc.addShape(QString(), MNShape::Square, QStringLiteral("Stage"), QPointF(10, 10), 5.0,
                        QString(), 2.0, 2.0, 0, QFont(), Qt::black, MNGradient(), Qt::black);
}

// The signals the checks follow, under short names.
const MNSignalLog::Labels kAppearanceSignals = {
    { "eventModified", "modified" },
    { "eventUnitsChange", "units" },
    { "eventReorderTables", "reorder" },
    { "eventEditCustomFields", "fields" },
    { "eventRefresh", "refresh" },
    { "eventScoreChange", "score" },
    { "eventVisualizationColoursChanged", "viz" },
    { "eventNeedsSavingChange", "needsSaving" },
};

} // namespace

// Qt Test calls init before and cleanup after each test function, and for data-driven tests around
// each data row, so no test sees what another one did to the document.
class tst_Appearance : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The settings must exist before the document is constructed, because a new document takes
        // its units from the default in the settings store.
        m_settings = std::make_unique<MNTestSettings>();
        m_doc = std::make_unique<MNDocument>();
    }
    void cleanup()
    {
        // Taken down in the reverse order, so the settings outlive the document that was built on
        // them.
        m_doc.reset();
        m_settings.reset();
    }

    void newDocumentDefaults();
    void docIdIsElevenHexDigits();
    void dimensionsInUnits_data();
    void dimensionsInUnits();
    void tableSizes();
    void selectionColourFollowsThePalette();
    void stackingOrderAndColourKeys();
    void tableOrRowWord_data();
    void tableOrRowWord();
    void makeUniqueName_data();
    void makeUniqueName();
    void distinctKindsSortingAndLookups();

    void colourSettersChangeOnlyWhatDiffers();
    void otherSettersChangeOnlyWhatDiffers();
    void titlesAndFootersNeedSaving();
    void setUnits();
    void setDimensions();
    void chairSizeBelongsToOnePlan();
    void setObjectPosition();
    void setObjectPositionRefusesForeignObjects();
    void setObjectZ();
    void setTableOrder_data();
    void setTableOrder();
    void sortGuestsBySeat();
    void setCustomFieldsAlwaysAnnouncesTheFields();
    void setCustomFieldsKeepsTheScore();
    void filtersAndVisualizationColours();

private:
    // Declared before m_doc on purpose: members are destroyed in reverse order, so the document
    // goes first even when cleanup has not run.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
};

// Pins the value of each setting a new plan starts with. Changing a default in the document has to
// be matched here, and it alters how new plans look.
void tst_Appearance::newDocumentDefaults()
{
    MNDocument &doc = *m_doc;
    QVERIFY(doc.eventName().isEmpty());
    QVERIFY(doc.venue().isEmpty());
    // The day the document was made: today, or yesterday just past midnight.
    QVERIFY(doc.eventDate() == QDate::currentDate()
            || doc.eventDate() == QDate::currentDate().addDays(-1));
    QVERIFY(doc.eventNotes().isEmpty());
    QCOMPARE(doc.fixedCost(), 0);
    QCOMPARE(doc.costPerAdult(), 0);
    QCOMPARE(doc.costPerChild(), 0);
    QVERIFY(doc.undoLabel().isEmpty());

    // Room lengths are read in metres.
    QCOMPARE(doc.roomWidth(), 20.0);
    QCOMPARE(doc.roomLength(), 20.0);
    QVERIFY(doc.drawGridOn());
    QVERIFY(!doc.printGridOn());
    QVERIFY(!doc.snapToGridOn());
    // The units are the one default here that is not a constant: they follow the user's settings.
    QCOMPARE(doc.units(), m_settings->store()->defaultUnits());
    // The default chair size started life as a float. Widened to double, 0.87f is about
    // 0.870000005, which QCOMPARE would not accept as equal to the double literal 0.87.
    QCOMPARE(doc.chairSize(MNUnitMetres), double(0.87f));

    const MNGradient seats(Qt::white, QColor(229, 220, 184), 0);
    const MNGradient tables(Qt::white, QColor(234, 234, 234), 0);
    const MNGradient white(Qt::white, Qt::white, 0);
    QCOMPARE(doc.floorPlanSeatsColour(), seats);
    // kind() depends on the two colours: the seats run from white to another colour and count as
    // Gradient, while the inside fill below runs from white to white and counts as Solid.
    QCOMPARE(doc.floorPlanSeatsColour().kind(), int(MNGradient::Gradient));
    QCOMPARE(doc.floorPlanSeatsEdgeColour(), QColor(214, 165, 90));
    QCOMPARE(doc.floorPlanTablesColour(), tables);
    QCOMPARE(doc.floorPlanTablesEdgeColour(), QColor(214, 214, 214));
    QCOMPARE(doc.floorPlanInsideColour(), white);
    QCOMPARE(doc.floorPlanInsideColour().kind(), int(MNGradient::Solid));
    QCOMPARE(doc.floorPlanOutsideColour(), QColor(204, 204, 204));
    QCOMPARE(doc.floorPlanSeatsTextColour(), QColor(86, 66, 36));
    QCOMPARE(doc.floorPlanTableTextColour(), QColor(86, 86, 86));
    QCOMPARE(doc.floorPlanTableFont().pointSize(), 28);
    QCOMPARE(doc.floorPlanSeatFont().pointSize(), 16);
    QCOMPARE(doc.floorPlanCustomNameFormat(), QStringLiteral("{title} {first} {last} {suffix}"));

    // The korvel settings are stored apart from the floor-plan ones although they start with the
    // same colours, fonts and name format. The legend colour and font exist only on this side, the
    // outside colour only on the other.
    QCOMPARE(doc.korvelSeatsColour(), seats);
    QCOMPARE(doc.korvelSeatsEdgeColour(), QColor(214, 165, 90));
    QCOMPARE(doc.korvelTablesColour(), tables);
    QCOMPARE(doc.korvelTablesEdgeColour(), QColor(214, 214, 214));
    QCOMPARE(doc.korvelInsideColour(), white);
    QCOMPARE(doc.korvelSeatsTextColour(), QColor(86, 66, 36));
    QCOMPARE(doc.korvelTableTextColour(), QColor(86, 86, 86));
    QCOMPARE(doc.korvelTableFont().pointSize(), 28);
    QCOMPARE(doc.korvelSeatFont().pointSize(), 16);
    QCOMPARE(doc.korvelLegendColour(), QColor(Qt::black));
    QCOMPARE(doc.korvelLegendFont().pointSize(), 18);
    QCOMPARE(doc.korvelCustomNameFormat(), QStringLiteral("{title} {first} {last} {suffix}"));

    QCOMPARE(doc.tableChartFont().pointSize(), 10);
    QCOMPARE(doc.tableChartBackground(), MNGradient(QColor(Qt::white)));
    QCOMPARE(doc.tableChartTextColour(), QColor(Qt::black));
    // An untouched header or footer equals a default-constructed MNHeaderFooter.
    QCOMPARE(doc.tableChartHeader(), MNHeaderFooter());
    QCOMPARE(doc.tableChartFooter(), MNHeaderFooter());
    QCOMPARE(doc.guestChartFont().pointSize(), 10);
    QCOMPARE(doc.guestChartBackground(), MNGradient(QColor(Qt::white)));
    QCOMPARE(doc.guestChartTextColour(), QColor(Qt::black));
    QCOMPARE(doc.guestChartHeader(), MNHeaderFooter());
    QCOMPARE(doc.guestChartFooter(), MNHeaderFooter());
    QVERIFY(doc.vduChartTitleText().isEmpty());
    QCOMPARE(doc.vduChartTitleFont().pointSize(), 18);
    QCOMPARE(doc.vduChartTitleColour(), QColor(Qt::white));
    QVERIFY(doc.vduChartFooterText().isEmpty());
    QCOMPARE(doc.vduChartFooterFont().pointSize(), 14);
    QCOMPARE(doc.vduChartFooterColour(), QColor(Qt::white));

    QVERIFY(doc.hiddenCheckInFields().isEmpty());
    QVERIFY(doc.textures().isEmpty());
    // nextZOrder only looks at the number; takeNextZOrder is the call that uses it up.
    QCOMPARE(doc.nextZOrder(), 1000.0);
    QCOMPARE(doc.tableOrRowWord(), QStringLiteral("Table"));
    QVERIFY(!doc.isSingleEShapedTable());
    // Filling in the defaults must not count as an edit, or closing an untouched new plan would
    // ask to save it.
    QVERIFY(!doc.needsSaving());
}

// Both ways of getting an id are checked: the one given at construction and the one assigned
// later.
void tst_Appearance::docIdIsElevenHexDigits()
{
    // The anchors make the pattern cover the whole id, so a twelfth digit or a lower-case letter
    // fails.
    const QRegularExpression elevenHex(QStringLiteral("^[0-9A-F]{11}$"));
    QVERIFY(elevenHex.match(m_doc->id()).hasMatch());
    m_doc->assignNewDocId();
    QVERIFY2(elevenHex.match(m_doc->id()).hasMatch(), qPrintable(m_doc->id()));
}

// Units are passed as plain numbers: 0 is metres, 1 feet and 2 plan units. The grid and snap sizes
// are in the plan's own unit, while the expected values are in the unit asked for.
void tst_Appearance::dimensionsInUnits_data()
{
    QTest::addColumn<int>("planUnit");
    QTest::addColumn<int>("gridSize");
    QTest::addColumn<double>("snapSize");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("roomWidth");
    // The grid is a whole number and is rounded to the nearest: 1 metre is 3.281 feet and gives 3,
    // while 5 feet are 1.5239 metres and give 2, where cutting off the fraction would give 1.
    QTest::addColumn<int>("expectedGrid");
    QTest::addColumn<double>("expectedSnap");

    // The room is 20 metres wide, so 20 * 3.281 = 65.62 feet. The snap size is not rounded: 0.5 *
    // 3.281 = 1.6405.
    QTest::newRow("metres plan in feet") << 0 << 1 << 0.5 << 1 << 65.62 << 3 << 0.5 * 3.281;
    // One metre is 167 plan units: the room becomes 20 * 167 = 3340, the grid 167 and the snap
    // size 0.5 * 167 = 83.5.
    QTest::newRow("metres plan in plan units") << 0 << 1 << 0.5 << 2 << 3340.0 << 167 << 83.5;
    // With the same unit on both sides nothing is converted, so the sizes come back exactly as
    // they were given.
    QTest::newRow("metres plan in metres") << 0 << 2 << 0.25 << 0 << 20.0 << 2 << 0.25;
    // 5 feet are 1.5239... metres.
    QTest::newRow("feet plan in metres") << 1 << 5 << 1.0 << 0 << 20.0 << 2 << 1.0 / 3.281;
}

void tst_Appearance::dimensionsInUnits()
{
    QFETCH(int, planUnit);
    QFETCH(int, gridSize);
    QFETCH(double, snapSize);
    QFETCH(int, unit);
    QFETCH(double, roomWidth);
    QFETCH(int, expectedGrid);
    QFETCH(double, expectedSnap);

    // Set before the dimensions, because the grid and snap sizes that follow are understood in the
    // plan's unit.
    m_doc->setUnits(planUnit);
    // The room and chair are always given in metres here, whatever the plan's unit. The length is
    // half the width, so one expected column serves for both.
    m_doc->setDimensions(MNUnitMetres, 20.0, 10.0, double(0.87f), true, false, true, gridSize,
                         snapSize);

    // The flags start as the opposite of what is expected, so an output parameter that is never
    // written makes the test fail.
    double width = 0, length = 0, chair = 0, snap = 0;
    bool draw = false, print = true, snapOn = false;
    int grid = 0;
    m_doc->dimensionsInUnits(unit, width, length, chair, draw, print, snapOn, grid, snap);
    // A small tolerance is used because multiplying or dividing by 3.281 does not give exact
    // doubles.
    QVERIFY(qAbs(width - roomWidth) < 1e-9);
    QVERIFY(qAbs(length - roomWidth / 2) < 1e-9);
    QCOMPARE(chair, convertLength(double(0.87f), MNUnitMetres, unit));
    QVERIFY(draw);
    QVERIFY(!print);
    QVERIFY(snapOn);
    QCOMPARE(grid, expectedGrid);
    QVERIFY2(qAbs(snap - expectedSnap) < 1e-9, qPrintable(QString::number(snap)));

    double asked = 0;
    // snapToGrid returns whether snapping is on and writes the size in the given unit. It has to
    // agree with dimensionsInUnits, or objects would snap to another grid than the one shown to
    // the user.
    QVERIFY(m_doc->snapToGrid(unit, asked));
    QCOMPARE(asked, snap);
}

// An automatic table gets its size from the chair size of the plan on each question, a fixed one
// from its stored size; either is then converted to the unit asked for.
void tst_Appearance::tableSizes()
{
    MNTable *automatic = addAppearanceTable(*m_doc, MNTable::Rectangular, QStringLiteral("A"), 4);
    MNTable *fixed = addAppearanceTable(*m_doc, MNTable::Rectangular, QStringLiteral("F"), 4,
                                        QPointF(900, 900), false);
    // Read from the document, as the automatic size has to follow the plan's own chair size.
    const double chair = m_doc->chairSize(MNUnitMetres);

    QCOMPARE(m_doc->tableSizeAcross(automatic, MNUnitMetres), automatic->autoSizeAcross(chair));
    QCOMPARE(m_doc->tableSizeDown(automatic, MNUnitMetres), automatic->autoSizeDown(chair));
    QCOMPARE(m_doc->tableSizeAcross(fixed, MNUnitMetres), 3.0);
    QCOMPARE(m_doc->tableSizeDown(fixed, MNUnitMetres), 2.0);
    // The stored 3.0 metres become 9.843 feet, and the stored 2.0 metres in the next check become
    // 334 plan units.
    QCOMPARE(m_doc->tableSizeAcross(fixed, MNUnitFeet), 3.0 * 3.281);
    QCOMPARE(m_doc->tableSizeDown(fixed, MNUnitPlan), 2.0 * 167);
    // A null table is allowed and has the size 0.
    QCOMPARE(m_doc->tableSizeAcross(nullptr, MNUnitMetres), 0.0);
}

// Until a selection colour is chosen, both views answer with the highlight colour of the
// application's palette.
void tst_Appearance::selectionColourFollowsThePalette()
{
    const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    QCOMPARE(MNDocument::highlightColour(), highlight);
    QCOMPARE(m_doc->floorPlanSelectedColour(), highlight);
    QCOMPARE(m_doc->korvelSelectedColour(), highlight);

    // Taking the palette's colour is no change of the plan.
    QVERIFY(!m_doc->needsSaving());
    // The setter returns whether it changed something; giving it the palette colour already in
    // effect is no change.
    QVERIFY(!m_doc->setFloorPlanSelectedColour(highlight));

    // A chosen colour belongs to one view only: the floor plan goes on using the palette.
    QVERIFY(m_doc->setKorvelSelectedColour(Qt::green));
    QCOMPARE(m_doc->korvelSelectedColour(), QColor(Qt::green));
    QCOMPARE(m_doc->floorPlanSelectedColour(), highlight);
}

// Stacking numbers come from one counter shared by the whole plan. The exact values below depend
// on the order of the calls, so a line inserted here that takes a number shifts all that follow.
void tst_Appearance::stackingOrderAndColourKeys()
{
    // The current number is returned first and the counter is advanced afterwards.
    QCOMPARE(m_doc->takeNextZOrder(), 1000.0);
    QCOMPARE(m_doc->takeNextZOrder(), 1001.0);

    // Asking whether there is a key makes none.
    QVERIFY(!m_doc->hasFloorPlanColourKey());
    QVERIFY(!m_doc->hasKorvelColourKey());
    // Two numbers have been taken, 1000 and 1001, and the two questions above have used none.
    QCOMPARE(m_doc->nextZOrder(), 1002.0);

    // The getter makes the key on first use and takes a stacking number for it. That is why code
    // that only wants to know whether a key exists has to ask hasFloorPlanColourKey instead.
    MNColourKey *key = m_doc->floorPlanColourKey();
    QVERIFY(key);
    QVERIFY(m_doc->hasFloorPlanColourKey());
    QVERIFY(!m_doc->hasKorvelColourKey());
    QCOMPARE(key->z(), 1002.0);
    QCOMPARE(key->position(), QPointF(0, 0));
    QCOMPARE(key->id().size(), 15);
    // A second call returns the same key and takes no further number, as the 1003 of the next key
    // shows.
    QCOMPARE(m_doc->floorPlanColourKey(), key);

    MNColourKey *tableKey = m_doc->korvelColourKey();
    QVERIFY(tableKey && tableKey != key);
    QCOMPARE(tableKey->z(), 1003.0);
    QCOMPARE(m_doc->nextZOrder(), 1004.0);

    // A copy has keys of its own with the same look.
    MNDocument copy(*m_doc);
    // Were the pointer shared, moving the key in the copy would move it in the original too.
    QVERIFY(copy.floorPlanColourKey() != key);
    QCOMPARE(copy.floorPlanColourKey()->id(), key->id());
    // The key is copied with its stacking number and does not take a new one from the copy's
    // counter.
    QCOMPARE(copy.floorPlanColourKey()->z(), 1002.0);
    QVERIFY(copy.hasKorvelColourKey());

    // Emptied, the plan has no keys until they are shown again.
    m_doc->clear(true, true);
    QVERIFY(!m_doc->hasFloorPlanColourKey());
    QVERIFY(!m_doc->hasKorvelColourKey());
}

// The word depends on which shapes occur: rows alone give "Row", rows mixed with other tables give
// "Table/row", and a plan without rows, the empty one included, gives "Table".
void tst_Appearance::tableOrRowWord_data()
{
    QTest::addColumn<QList<int>>("shapes");
    QTest::addColumn<QString>("word");
    QTest::newRow("no tables") << QList<int>() << QStringLiteral("Table");
    QTest::newRow("tables only") << QList<int> { MNTable::Circular, MNTable::Rectangular }
                                 << QStringLiteral("Table");
    QTest::newRow("table and row")
            << QList<int> { MNTable::Circular, MNTable::SeatRow } << QStringLiteral("Table/row");
    QTest::newRow("rows only") << QList<int> { MNTable::SeatRow, MNTable::SeatRow }
                               << QStringLiteral("Row");
}

void tst_Appearance::tableOrRowWord()
{
    QFETCH(QList<int>, shapes);
    QFETCH(QString, word);
    // All tables get the same name and position, which the plan accepts; only their shapes matter
    // here.
    for (int shape : shapes)
        addAppearanceTable(*m_doc, shape, QStringLiteral("T"), 4);
    QCOMPARE(m_doc->tableOrRowWord(), word);
}

// A free name is returned as it is. Otherwise a space and a number are added, counting up from 2
// until the result is free.
void tst_Appearance::makeUniqueName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList { "Table 2" } << "Table 1"
                          << "Table 1";
    // "Table 1" is taken and so is the first candidate "Table 1 2", so the next number gives
    // "Table 1 3".
    QTest::newRow("taken twice") << QStringList { "Table 1", "Table 1 2" } << "Table 1"
                                 << "Table 1 3";
    // Names are compared exactly, so "table 1" does not stand in the way of "Table 1".
    QTest::newRow("case matters") << QStringList { "table 1" } << "Table 1"
                                  << "Table 1";
    // An empty base gets no special treatment: as "" is taken, the suffix is added to nothing and
    // leaves " 2" with its leading space.
    QTest::newRow("empty base") << QStringList { "" } << ""
                                << " 2";
}

void tst_Appearance::makeUniqueName()
{
    QFETCH(QStringList, names);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    QCOMPARE(MNDocument::makeUniqueName(names, base), expected);
}

void tst_Appearance::distinctKindsSortingAndLookups()
{
    MNTable *t10 = addAppearanceTable(*m_doc, MNTable::Rectangular, QStringLiteral("Table 10"), 4);
    MNTable *t2 = addAppearanceTable(*m_doc, MNTable::Circular, QStringLiteral("Table 2"), 4);
    MNTable *t1 = addAppearanceTable(*m_doc, MNTable::Rectangular, QStringLiteral("Table 1"), 4);
    // The kinds come in the order of their first appearance, each once, and null entries are
    // skipped: rectangular from t10, circular from t2, and t1 adds nothing new.
    QCOMPARE(MNDocument::distinctTableKinds({ t10, t2, nullptr, t1 }),
             (QList<int> { MNTable::Rectangular, MNTable::Circular }));
    // Numbers inside names are compared as numbers. A plain text comparison would put "Table 10"
    // before "Table 2".
    QCOMPARE(m_doc->tablesSortedByName(), (QList<MNTable *> { t1, t2, t10 }));
    // Sorting gives a new list; the plan keeps its own order, here the order of adding.
    QCOMPARE(m_doc->tables(), (QList<MNTable *> { t10, t2, t1 }));

    MNShape *shape = addShape(*m_doc);
    QCOMPARE(m_doc->shapeAt(0), shape);
    // An index past the end or below zero gives null, so callers need no range check but must test
    // the result.
    QCOMPARE(m_doc->shapeAt(1), nullptr);
    QCOMPARE(m_doc->shapeAt(-1), nullptr);

    // One E-shaped table, and only that, is a single E-shaped table.
    QVERIFY(!m_doc->isSingleEShapedTable());
    // Separate documents are used, because the three tables already in m_doc would make the answer
    // false whatever the shape.
    MNDocument single;
    const QList<MNSection> sections { MNSection(QStringLiteral("Top"), 5, 1, 1),
                                      MNSection(QStringLiteral("1"), 1, 2, 2),
                                      MNSection(QStringLiteral("2"), 1, 2, 2) };
    addAppearanceTable(single, MNTable::EShaped, QStringLiteral("E"), 0, QPointF(500, 500), true,
                       sections);
    QVERIFY(single.isSingleEShapedTable());
    // A second table makes the answer false even though it is E-shaped as well.
    addAppearanceTable(single, MNTable::EShaped, QStringLiteral("E2"), 0, QPointF(900, 500), true,
                       sections);
    QVERIFY(!single.isSingleEShapedTable());
    // One table alone is not enough either: it has to be E-shaped.
    MNDocument round;
    addAppearanceTable(round, MNTable::Circular, QStringLiteral("R"), 8);
    QVERIFY(!round.isSingleEShapedTable());
}

// Runs the same check over a table of colour setters. A new colour setting that returns a bool
// from its setter needs just one more entry here.
void tst_Appearance::colourSettersChangeOnlyWhatDiffers()
{
    struct Setter
    {
        const char *name;
        // The setter returns true only when the colour differed from the stored one.
        bool (MNDocument::*set)(const QColor &);
        // std::function can hold a pointer to a member function and call it on the document, so
        // the getters are listed as directly as the setters.
        std::function<QColor(MNDocument &)> get;
    };
    const Setter setters[] = {
        { "fp seats edge", &MNDocument::setFloorPlanSeatsEdgeColour,
          &MNDocument::floorPlanSeatsEdgeColour },
        { "fp tables edge", &MNDocument::setFloorPlanTablesEdgeColour,
          &MNDocument::floorPlanTablesEdgeColour },
        { "fp outside", &MNDocument::setFloorPlanOutsideColour,
          &MNDocument::floorPlanOutsideColour },
        { "fp seats text", &MNDocument::setFloorPlanSeatsTextColour,
          &MNDocument::floorPlanSeatsTextColour },
        { "fp table text", &MNDocument::setFloorPlanTableTextColour,
          &MNDocument::floorPlanTableTextColour },
        { "fp selected", &MNDocument::setFloorPlanSelectedColour,
          &MNDocument::floorPlanSelectedColour },
        { "tp seats edge", &MNDocument::setKorvelSeatsEdgeColour,
          &MNDocument::korvelSeatsEdgeColour },
        { "tp tables edge", &MNDocument::setKorvelTablesEdgeColour,
          &MNDocument::korvelTablesEdgeColour },
        { "tp seats text", &MNDocument::setKorvelSeatsTextColour,
          &MNDocument::korvelSeatsTextColour },
        { "tp table text", &MNDocument::setKorvelTableTextColour,
          &MNDocument::korvelTableTextColour },
        { "tp selected", &MNDocument::setKorvelSelectedColour, &MNDocument::korvelSelectedColour },
        { "tp legend", &MNDocument::setKorvelLegendColour, &MNDocument::korvelLegendColour },
        { "table chart text", &MNDocument::setTableChartTextColour,
          &MNDocument::tableChartTextColour },
        { "guest chart text", &MNDocument::setGuestChartTextColour,
          &MNDocument::guestChartTextColour },
    };
    // The alpha of 78 is deliberate: a setter that dropped the transparency would not give back an
    // equal colour.
    const QColor changed(12, 34, 56, 78);
    for (const Setter &setter : setters) {
        // Each setter gets a document of its own, so a flag or signal left by an earlier one
        // cannot hide a missing one.
        MNDocument doc;
        markPlanSaved(&doc);
        QSignalSpy modified(&doc, &MNDocument::eventModified);
        const QColor current = setter.get(doc);
        // Writing back the current colour has to return false and to leave the flag and the signal
        // count alone.
        QVERIFY2(!(doc.*setter.set)(current), setter.name);
        QVERIFY2(!doc.needsSaving() && modified.isEmpty(), setter.name);

        QVERIFY2((doc.*setter.set)(changed), setter.name);
        QVERIFY2(setter.get(doc) == changed, setter.name);
        QVERIFY2(doc.needsSaving(), setter.name);
        // One change sends exactly one signal; sending more would make listeners do their work
        // again for nothing.
        QVERIFY2(modified.size() == 1, setter.name);
    }
}

// Covers the settings that are not plain colours. As their argument types differ, each entry wraps
// its calls in lambdas, and the return values of the setters are not looked at.
void tst_Appearance::otherSettersChangeOnlyWhatDiffers()
{
    QFont bigFont;
    // No default font in the plan has 41 points, so setting this one is a real change for each
    // font setting.
    bigFont.setPointSize(41);
    const MNGradient red(QColor(Qt::red));
    struct Setter
    {
        const char *name;
        // Writes the current value back, which must have no effect.
        std::function<void(MNDocument &)> keep;
        // Writes a value that differs from the default.
        std::function<void(MNDocument &)> change;
        // Tells whether the value written by change can be read back.
        std::function<bool(MNDocument &)> changed;
    };
    // The lambdas with [&] refer to red and bigFont above, so both must stay alive as long as this
    // array is used.
    const Setter setters[] = {
        { "fp name format",
          [](MNDocument &d) { d.setFloorPlanCustomNameFormat(d.floorPlanCustomNameFormat()); },
          [](MNDocument &d) { d.setFloorPlanCustomNameFormat(QStringLiteral("{first}")); },
          [](MNDocument &d) { return d.floorPlanCustomNameFormat() == QLatin1String("{first}"); } },
        { "fp seats fill",
          [](MNDocument &d) { d.setFloorPlanSeatsColour(d.floorPlanSeatsColour()); },
          [&](MNDocument &d) { d.setFloorPlanSeatsColour(red); },
          [&](MNDocument &d) { return d.floorPlanSeatsColour() == red; } },
        { "fp tables fill",
          [](MNDocument &d) { d.setFloorPlanTablesColour(d.floorPlanTablesColour()); },
          [&](MNDocument &d) { d.setFloorPlanTablesColour(red); },
          [&](MNDocument &d) { return d.floorPlanTablesColour() == red; } },
        { "fp inside", [](MNDocument &d) { d.setFloorPlanInsideColour(d.floorPlanInsideColour()); },
          [&](MNDocument &d) { d.setFloorPlanInsideColour(red); },
          [&](MNDocument &d) { return d.floorPlanInsideColour() == red; } },
        { "fp table font", [](MNDocument &d) { d.setFloorPlanTableFont(d.floorPlanTableFont()); },
          [&](MNDocument &d) { d.setFloorPlanTableFont(bigFont); },
          [&](MNDocument &d) { return d.floorPlanTableFont() == bigFont; } },
        { "fp seat font", [](MNDocument &d) { d.setFloorPlanSeatFont(d.floorPlanSeatFont()); },
          [&](MNDocument &d) { d.setFloorPlanSeatFont(bigFont); },
          [&](MNDocument &d) { return d.floorPlanSeatFont() == bigFont; } },
        { "draw grid", [](MNDocument &d) { d.setDrawGridOn(d.drawGridOn()); },
          [](MNDocument &d) { d.setDrawGridOn(false); },
          [](MNDocument &d) { return !d.drawGridOn(); } },
        { "tp name format",
          [](MNDocument &d) { d.setKorvelCustomNameFormat(d.korvelCustomNameFormat()); },
          [](MNDocument &d) { d.setKorvelCustomNameFormat(QStringLiteral("{last}")); },
          [](MNDocument &d) { return d.korvelCustomNameFormat() == QLatin1String("{last}"); } },
        { "tp seats fill", [](MNDocument &d) { d.setKorvelSeatsColour(d.korvelSeatsColour()); },
          [&](MNDocument &d) { d.setKorvelSeatsColour(red); },
          [&](MNDocument &d) { return d.korvelSeatsColour() == red; } },
        { "tp tables fill", [](MNDocument &d) { d.setKorvelTablesColour(d.korvelTablesColour()); },
          [&](MNDocument &d) { d.setKorvelTablesColour(red); },
          [&](MNDocument &d) { return d.korvelTablesColour() == red; } },
        { "tp inside", [](MNDocument &d) { d.setKorvelInsideColour(d.korvelInsideColour()); },
          [&](MNDocument &d) { d.setKorvelInsideColour(red); },
          [&](MNDocument &d) { return d.korvelInsideColour() == red; } },
        { "tp table font", [](MNDocument &d) { d.setKorvelTableFont(d.korvelTableFont()); },
          [&](MNDocument &d) { d.setKorvelTableFont(bigFont); },
          [&](MNDocument &d) { return d.korvelTableFont() == bigFont; } },
        { "tp seat font", [](MNDocument &d) { d.setKorvelSeatFont(d.korvelSeatFont()); },
          [&](MNDocument &d) { d.setKorvelSeatFont(bigFont); },
          [&](MNDocument &d) { return d.korvelSeatFont() == bigFont; } },
        { "tp legend font", [](MNDocument &d) { d.setKorvelLegendFont(d.korvelLegendFont()); },
          [&](MNDocument &d) { d.setKorvelLegendFont(bigFont); },
          [&](MNDocument &d) { return d.korvelLegendFont() == bigFont; } },
        { "table chart font", [](MNDocument &d) { d.setTableChartFont(d.tableChartFont()); },
          [&](MNDocument &d) { d.setTableChartFont(bigFont); },
          [&](MNDocument &d) { return d.tableChartFont() == bigFont; } },
        { "table chart background",
          [](MNDocument &d) { d.setTableChartBackground(d.tableChartBackground()); },
          [&](MNDocument &d) { d.setTableChartBackground(red); },
          [&](MNDocument &d) { return d.tableChartBackground() == red; } },
        { "guest chart font", [](MNDocument &d) { d.setGuestChartFont(d.guestChartFont()); },
          [&](MNDocument &d) { d.setGuestChartFont(bigFont); },
          [&](MNDocument &d) { return d.guestChartFont() == bigFont; } },
        { "guest chart background",
          [](MNDocument &d) { d.setGuestChartBackground(d.guestChartBackground()); },
          [&](MNDocument &d) { d.setGuestChartBackground(red); },
          [&](MNDocument &d) { return d.guestChartBackground() == red; } },
        { "cost per adult", [](MNDocument &d) { d.setCostPerAdult(d.costPerAdult()); },
          [](MNDocument &d) { d.setCostPerAdult(45); },
          [](MNDocument &d) { return d.costPerAdult() == 45; } },
        { "cost per child", [](MNDocument &d) { d.setCostPerChild(d.costPerChild()); },
          [](MNDocument &d) { d.setCostPerChild(20); },
          [](MNDocument &d) { return d.costPerChild() == 20; } },
        { "hidden check-in fields",
          [](MNDocument &d) { d.setHiddenCheckInFields(d.hiddenCheckInFields()); },
          [](MNDocument &d) { d.setHiddenCheckInFields({ QStringLiteral("Meal") }); },
          [](MNDocument &d) { return d.hiddenCheckInFields() == QStringList { "Meal" }; } },
    };
    for (const Setter &setter : setters) {
        MNDocument doc;
        markPlanSaved(&doc);
        QSignalSpy modified(&doc, &MNDocument::eventModified);
        // keep has to run before change: it is checked on a plan that is still marked as saved and
        // has sent no signal.
        setter.keep(doc);
        QVERIFY2(!doc.needsSaving() && modified.isEmpty(), setter.name);
        setter.change(doc);
        QVERIFY2(setter.changed(doc), setter.name);
        QVERIFY2(doc.needsSaving(), setter.name);
        QVERIFY2(modified.size() == 1, setter.name);
    }
}

void tst_Appearance::titlesAndFootersNeedSaving()
{
    // They are saved in the plan, so changing them must not be lost on close.
    MNHeaderFooter title;
    title.setText(QStringLiteral("Seating"));
    title.setBold(true);
    const std::function<void(MNDocument &)> changes[] = {
        [&](MNDocument &d) { d.setTableChartHeader(title); },
        [&](MNDocument &d) { d.setTableChartFooter(title); },
        [&](MNDocument &d) { d.setGuestChartHeader(title); },
        [&](MNDocument &d) { d.setGuestChartFooter(title); },
        [](MNDocument &d) {
            // Only the text differs from the current title; font and colour are passed back
            // unchanged. A difference in one of the three parts is enough to count as a change.
            d.setVduChartTitle(QStringLiteral("Welcome"), d.vduChartTitleFont(),
                               d.vduChartTitleColour());
        },
        [](MNDocument &d) {
            // Here only the colour differs, while text and font stay as they are.
            d.setVduChartFooter(d.vduChartFooterText(), d.vduChartFooterFont(), Qt::yellow);
        },
    };
    for (const auto &change : changes) {
        MNDocument doc;
        markPlanSaved(&doc);
        QSignalSpy modified(&doc, &MNDocument::eventModified);
        change(doc);
        QVERIFY(doc.needsSaving());
        QCOMPARE(modified.size(), 1);
        // Marked as saved again, so that the second, identical call can show that it does not set
        // the flag; the signal count stays at 1.
        markPlanSaved(&doc);
        change(doc);
        QVERIFY(!doc.needsSaving());
        QCOMPARE(modified.size(), 1);
    }

    // Header and footer are kept apart: setting one leaves the other at its default.
    m_doc->setTableChartHeader(title);
    QCOMPARE(m_doc->tableChartHeader(), title);
    QCOMPARE(m_doc->tableChartFooter(), MNHeaderFooter());
    QFont font;
    font.setPointSize(30);
    m_doc->setVduChartFooter(QStringLiteral("Bye"), font, Qt::blue);
    QCOMPARE(m_doc->vduChartFooterText(), QStringLiteral("Bye"));
    QCOMPARE(m_doc->vduChartFooterFont(), font);
    QCOMPARE(m_doc->vduChartFooterColour(), QColor(Qt::blue));
}

void tst_Appearance::setUnits()
{
    // Set explicitly, because the starting unit comes from the user's settings and the test needs
    // a known one.
    m_doc->setUnits(MNUnitMetres);
    markPlanSaved(m_doc.get());
    MNSignalLog log(m_doc.get(), kAppearanceSignals);

    m_doc->setUnits(MNUnitMetres);
    // Values outside the known units are ignored: no signal is sent and the old unit stays.
    m_doc->setUnits(7);
    m_doc->setUnits(-1);
    QVERIFY(log.names.isEmpty());
    QCOMPARE(m_doc->units(), int(MNUnitMetres));

    m_doc->setUnits(MNUnitFeet);
    QCOMPARE(m_doc->units(), int(MNUnitFeet));
    // The order counts: the specific signal comes first, then the change of the flag, then the
    // general one. The plan was marked as saved, so the flag does change here.
    QCOMPARE(log.names, (QStringList { "units", "needsSaving", "modified" }));
    QVERIFY(m_doc->needsSaving());
}

void tst_Appearance::setDimensions()
{
    markPlanSaved(m_doc.get());
    QSignalSpy modified(m_doc.get(), &MNDocument::eventModified);
    // Read from the document instead of typed in, so that the next call repeats the stored chair
    // size exactly.
    const double chair = m_doc->chairSize(MNUnitMetres);
    // These are the values a new plan already has, so nothing may be announced.
    m_doc->setDimensions(MNUnitMetres, 20.0, 20.0, chair, true, false, false, 1, 0.5);
    QVERIFY(modified.isEmpty());
    QVERIFY(!m_doc->needsSaving());

    // Lengths are given in the unit and kept in metres; the grid sizes as given.
    m_doc->setDimensions(MNUnitFeet, 32.81, 65.62, chair * 3.281, false, true, true, 3, 1.5);
    // All the values differ this time, yet they are applied as one change with one signal.
    QCOMPARE(modified.size(), 1);
    QVERIFY(m_doc->needsSaving());
    // 32.81 / 3.281 = 10 and 65.62 / 3.281 = 20, up to rounding.
    QVERIFY(qAbs(m_doc->roomWidth() - 10.0) < 1e-9);
    QVERIFY(qAbs(m_doc->roomLength() - 20.0) < 1e-9);
    QVERIFY(qAbs(m_doc->chairSize(MNUnitMetres) - chair) < 1e-9);
    QVERIFY(!m_doc->drawGridOn());
    QVERIFY(m_doc->printGridOn());
    QVERIFY(m_doc->snapToGridOn());
    double snap = 0;
    // Asked for in the plan's own unit, the snap size is 1.5 as given. Had it been converted along
    // with the lengths, it would be about 0.457.
    QVERIFY(m_doc->snapToGrid(m_doc->units(), snap));
    QCOMPARE(snap, 1.5);
    double width = 0, length = 0, chairOut = 0;
    bool draw = true, print = false, snapOn = false;
    int grid = 0;
    m_doc->dimensionsInUnits(m_doc->units(), width, length, chairOut, draw, print, snapOn, grid,
                             snap);
    QCOMPARE(grid, 3);

    // The same values again change nothing.
    m_doc->setDimensions(MNUnitMetres, m_doc->roomWidth(), m_doc->roomLength(),
                         m_doc->chairSize(MNUnitMetres), false, true, true, 3, 1.5);
    // The lengths are now given in metres where they were given in feet before. The comparison is
    // made on the stored values, so the count stays at 1.
    QCOMPARE(modified.size(), 1);
}

// Guards against a chair size shared between documents: changing it in a preview must not resize
// the tables of the plan being edited.
void tst_Appearance::chairSizeBelongsToOnePlan()
{
    MNDocument preview;
    MNTable *live = addAppearanceTable(*m_doc, MNTable::Circular, QStringLiteral("Live"), 8);
    MNTable *other = addAppearanceTable(preview, MNTable::Circular, QStringLiteral("Preview"), 8);
    const double liveBefore = m_doc->tableSizeAcross(live, MNUnitMetres);
    const double otherBefore = preview.tableSizeAcross(other, MNUnitMetres);

    preview.setDimensions(MNUnitMetres, 20.0, 20.0, 1.2, true, false, false, 1, 0.5);
    QCOMPARE(preview.chairSize(MNUnitMetres), 1.2);
    // Without a unit the chair size is in metres.
    QCOMPARE(preview.chairSize(), 1.2);
    QVERIFY(preview.tableSizeAcross(other, MNUnitMetres) > otherBefore);
    // The automatic size follows the new chair size at once, without the table being touched.
    QCOMPARE(preview.tableSizeAcross(other, MNUnitMetres), other->autoSizeAcross(1.2));

    QCOMPARE(m_doc->chairSize(MNUnitMetres), double(0.87f));
    QCOMPARE(m_doc->tableSizeAcross(live, MNUnitMetres), liveBefore);
}

void tst_Appearance::setObjectPosition()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    MNTable *empty = addAppearanceTable(*m_doc, MNTable::Circular, QStringLiteral("Empty"), 6,
                                        QPointF(3000, 3000));
    markPlanSaved(m_doc.get());
    MNSignalLog log(m_doc.get(), kAppearanceSignals);

    // The fixture's round table already stands at (500, 500), so this is no move; a null object on
    // the next line is ignored.
    m_doc->setObjectPosition(plan.roundTable, 500, 500);
    m_doc->setObjectPosition(nullptr, 1, 2);
    QVERIFY(log.names.isEmpty());

    // A table with guests among other tables: who sits near whom may change.
    m_doc->setObjectPosition(plan.roundTable, 2900, 3000);
    QCOMPARE(plan.roundTable->position(), QPointF(2900, 3000));
    QCOMPARE(log.names, (QStringList { "score", "needsSaving", "modified" }));
    QVERIFY(m_doc->needsSaving());
    // The round table now stands 100 units from the empty one at (3000, 3000), close enough to
    // count as nearby.
    QCOMPARE(m_doc->nearbyTables(empty), (QList<MNTable *> { plan.roundTable }));

    log.names.clear();
    m_doc->setObjectPosition(empty, 100, 100);
    // Nobody sits at this table, so its move cannot alter the score. The needs-saving signal is
    // absent as well, because the flag was already set by the move before.
    QCOMPARE(log.names, QStringList { "modified" });
    // The nearby-tables lookup follows the move.
    QVERIFY(m_doc->nearbyTables(empty).isEmpty());

    MNShape *shape = addShape(*m_doc);
    log.names.clear();
    m_doc->setObjectPosition(shape, 40, 60);
    QCOMPARE(shape->position(), QPointF(40, 60));
    // A shape seats nobody, so moving it never leads to a rescoring.
    QCOMPARE(log.names, QStringList { "modified" });

    // With one table there are no neighbouring tables to score.
    MNDocument single;
    MNTable *only = addAppearanceTable(single, MNTable::Circular, QStringLiteral("Only"), 4);
    MNGuest *guest = single.addGuest(QString(), false, QStringLiteral("A"), QString(),
                                     QStringLiteral("A"), QString(), QString(), QString(), 0, 0,
                                     false, QString(), MNPixmap(), false, MNGuest::RsvpAccepted,
                                     QString(), MNGuestContact(), {}, nullptr, false);
    // With a guest seated, the missing second table is the only reason left for not rescoring
    // below.
    single.assignGuest(guest, only, 0, false, false);
    QSignalSpy score(&single, &MNDocument::eventScoreChange);
    single.setObjectPosition(only, 800, 800);
    QVERIFY(score.isEmpty());

    // Several at once (a nudged selection): one rescoring and one change for
    // the lot; objects that stay put or belong elsewhere are skipped.
    log.names.clear();
    m_doc->setObjectPositions({ qMakePair(plan.roundTable, QPoint(500, 500)),
                                qMakePair(plan.rectTable, QPoint(1000, 600)),
                                qMakePair(shape, QPoint(40, 60)),
                                qMakePair(only, QPoint(1, 1)) });
    QCOMPARE(plan.roundTable->position(), QPointF(500, 500));
    QCOMPARE(plan.rectTable->position(), QPointF(1000, 600));
    // This table belongs to another document, so it stays at (800, 800) instead of going to (1,
    // 1).
    QCOMPARE(only->position(), QPointF(800, 800));
    // Two tables have moved, but each signal comes once. The flag was set earlier in this test and
    // is not announced again.
    QCOMPARE(log.names, (QStringList { "score", "modified" }));
    log.names.clear();
    m_doc->setObjectPositions({ qMakePair(plan.roundTable, QPoint(500, 500)) });
    QVERIFY(log.names.isEmpty());
}

void tst_Appearance::setObjectPositionRefusesForeignObjects()
{
    MNDocument other;
    MNTable *foreign = addAppearanceTable(other, MNTable::Circular, QStringLiteral("Elsewhere"), 4);
    // The plan has a table of its own, so the foreign one is refused by comparing objects and not
    // because the plan is empty.
    addAppearanceTable(*m_doc, MNTable::Circular, QStringLiteral("Here"), 4);
    markPlanSaved(m_doc.get());
    QSignalSpy modified(m_doc.get(), &MNDocument::eventModified);
    m_doc->setObjectPosition(foreign, 10, 10);
    m_doc->setObjectZ(foreign, 99.0);
    // Position and stacking value are those the helper gave the table, untouched by either call.
    QCOMPARE(foreign->position(), QPointF(500, 500));
    QCOMPARE(foreign->z(), 0.0);
    QVERIFY(modified.isEmpty());
    QVERIFY(!m_doc->needsSaving());
}

void tst_Appearance::setObjectZ()
{
    MNShape *shape = addShape(*m_doc);
    markPlanSaved(m_doc.get());
    QSignalSpy modified(m_doc.get(), &MNDocument::eventModified);
    // 5.0 is the value the shape was added with, so this changes nothing.
    m_doc->setObjectZ(shape, 5.0);
    QVERIFY(modified.isEmpty());
    m_doc->setObjectZ(shape, m_doc->takeNextZOrder());
    // Still the first number of the counter: adding the shape with a value of its own has not used
    // one up.
    QCOMPARE(shape->z(), 1000.0);
    // Taking a stacking number sends no signal by itself; the one counted here comes from the
    // assignment.
    QCOMPARE(modified.size(), 1);
    QVERIFY(m_doc->needsSaving());

    // The colour key is a floor-plan object of the plan too.
    MNColourKey *key = m_doc->floorPlanColourKey();
    // The value may be set freely, also below the numbers the counter hands out.
    m_doc->setObjectZ(key, 0.5);
    QCOMPARE(key->z(), 0.5);
}

// An order is accepted only if it holds each table of the plan exactly once and differs from the
// present order.
void tst_Appearance::setTableOrder_data()
{
    // Indexes into the plan's three tables; 3 is a table of another plan.
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("reversed") << QList<int> { 2, 1, 0 } << true;
    QTest::newRow("rotated") << QList<int> { 1, 2, 0 } << true;
    QTest::newRow("unchanged") << QList<int> { 0, 1, 2 } << false;
    QTest::newRow("missing one") << QList<int> { 2, 1 } << false;
    // Three entries, the right number, but table 2 comes twice and table 0 is missing. Checking
    // the length alone would accept this and lose a table.
    QTest::newRow("duplicate") << QList<int> { 2, 2, 1 } << false;
    QTest::newRow("extra") << QList<int> { 2, 1, 0, 0 } << false;
    // Again three entries, this time with a table of another plan in the place of table 0.
    QTest::newRow("foreign") << QList<int> { 2, 1, 3 } << false;
    QTest::newRow("empty") << QList<int> {} << false;
}

void tst_Appearance::setTableOrder()
{
    QFETCH(QList<int>, order);
    QFETCH(bool, accepted);
    // Owns the fourth table, so it has to live until the end of the test.
    MNDocument other;
    const QList<MNTable *> tables {
        addAppearanceTable(*m_doc, MNTable::Circular, QStringLiteral("A"), 4),
        addAppearanceTable(*m_doc, MNTable::Circular, QStringLiteral("B"), 4, QPointF(900, 500)),
        addAppearanceTable(*m_doc, MNTable::Circular, QStringLiteral("C"), 4, QPointF(1300, 500)),
        addAppearanceTable(other, MNTable::Circular, QStringLiteral("X"), 4)
    };
    markPlanSaved(m_doc.get());
    MNSignalLog log(m_doc.get(), kAppearanceSignals);

    QList<MNTable *> wanted;
    for (int index : order)
        wanted << tables.at(index);
    m_doc->setTableOrder(wanted);

    if (accepted) {
        QCOMPARE(m_doc->tables(), wanted);
        // Views are told of the new order before the general change signals.
        QCOMPARE(log.names, (QStringList { "reorder", "needsSaving", "modified" }));
        QVERIFY(m_doc->needsSaving());
    } else {
        // The expected order leaves out the fourth entry, which was never part of this plan.
        QCOMPARE(m_doc->tables(), tables.mid(0, 3));
        QVERIFY(log.names.isEmpty());
        QVERIFY(!m_doc->needsSaving());
    }
}

// The list is sorted in place, first by the position of the table in the plan and then by seat
// number.
void tst_Appearance::sortGuestsBySeat()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    const QList<MNGuest *> &g = plan.guests;
    // Fred and Gina sit at the second table, Ann to Dora on seats 0-3 of the first.
    QList<MNGuest *> guests { g.at(6), g.at(3), g.at(5), g.at(0), g.at(2) };
    m_doc->sortGuestsBySeat(guests);
    QCOMPARE(guests, (QList<MNGuest *> { g.at(0), g.at(2), g.at(3), g.at(5), g.at(6) }));

    // Swapping the tables swaps the two blocks of guests, while inside each block the seat order
    // stays.
    m_doc->setTableOrder({ plan.rectTable, plan.roundTable });
    m_doc->sortGuestsBySeat(guests);
    QCOMPARE(guests, (QList<MNGuest *> { g.at(5), g.at(6), g.at(0), g.at(2), g.at(3) }));

    // Guests without a seat go last, in their order.
    guests = { g.at(7), g.at(1), g.at(4) };
    m_doc->sortGuestsBySeat(guests);
    // Guest 1 has a seat and moves to the front. Guests 7 and 4 have none and stay in the order
    // given, 7 before 4, so the sort has to be stable.
    QCOMPARE(guests, (QList<MNGuest *> { g.at(1), g.at(7), g.at(4) }));
}

void tst_Appearance::setCustomFieldsAlwaysAnnouncesTheFields()
{
    const MNCustomGuestField field(MNGuestProperty::Text, QStringLiteral("Nick"), {}, QVariant(),
                                   QString(), 1.0, 0);
    MNSignalLog log(m_doc.get(), kAppearanceSignals);
    // Views holding the old fields must hear of it even when not notified.
    m_doc->setCustomFields({ field }, {}, false);
    // The whole log is compared, so this also says that setCustomFields alone sends neither the
    // needs-saving nor the modified signal.
    QCOMPARE(log.names, QStringList { "fields" });
    log.names.clear();
    m_doc->setCustomFields({}, {}, true);
    // The last argument adds the refresh signal, which comes after the one for the fields.
    QCOMPARE(log.names, (QStringList { "fields", "refresh" }));
    QVERIFY(m_doc->customFields().isEmpty());
}

void tst_Appearance::setCustomFieldsKeepsTheScore()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    // All guests get the value 0 while the plan has no custom fields yet, so it has no influence
    // on the score until the field is added.
    for (MNGuest *guest : plan.guests)
        setGuestCustomValues(guest, m_doc->customFields(), { QVariant(0) });
    // Gives a starting score that takes in the fixture as it stands, to compare with after the
    // field is added.
    m_doc->rescore();
    const int before = m_doc->totalScore();

    // Ann and Bob, neighbours on the round table, share the value the field likes.
    MNCustomGuestField team(MNGuestProperty::Selection, QStringLiteral("Team"),
                            { QStringLiteral("Red"), QStringLiteral("Blue") }, QVariant(0),
                            QString(), 1.0, 0);
    // Two guests who both hold the value 0 should sit next to each other, which Ann and Bob do.
    team.setAffinity(0, 0, MNGuest::NextTo);
    MNSignalLog log(m_doc.get(), kAppearanceSignals);
    m_doc->setCustomFields({ team }, {}, false);
    // The score is brought up to date even though notification is off, and before the fields are
    // announced, so a listener to the fields already reads the new score.
    QCOMPARE(log.names, (QStringList { "score", "fields" }));
    QVERIFY(m_doc->totalScore() != before);
    MNDocument copy(*m_doc);
    copy.rescore();
    // A full rescoring of a copy must reach the same total, which shows that the score kept by
    // setCustomFields is not out of date.
    QCOMPARE(m_doc->totalScore(), copy.totalScore());
}

void tst_Appearance::filtersAndVisualizationColours()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    markPlanSaved(m_doc.get());
    MNSignalLog log(m_doc.get(), kAppearanceSignals);

    // The plan has no filters yet, so setting empty ones changes nothing.
    m_doc->setGuestFilter({});
    m_doc->setGroupFilter({});
    QVERIFY(log.names.isEmpty());
    QVERIFY(!m_doc->needsSaving());

    m_doc->setGuestFilter({ plan.guests.at(1) });
    QCOMPARE(log.names, (QStringList { "needsSaving", "modified" }));
    QVERIFY(m_doc->needsSaving());
    m_doc->setGuestFilter({ plan.guests.at(1) });
    // The same filter again adds nothing to the log, which still holds the two signals of the
    // first call.
    QCOMPARE(log.names, (QStringList { "needsSaving", "modified" }));
    m_doc->setGroupFilter({ plan.groups.at(0) });
    // The group filter adds only the modified signal: the needs-saving one is sent when the flag
    // changes, and it was already set.
    QCOMPARE(log.names, (QStringList { "needsSaving", "modified", "modified" }));
    QCOMPARE(m_doc->groupFilter(), QList<MNGroup *> { plan.groups.at(0) });

    markPlanSaved(m_doc.get());
    // Cleared after the marking, so that a signal sent by it does not end up in the next
    // comparison.
    log.names.clear();
    MNVisualizationColours colours = m_doc->visualizationColours();
    colours.setColours(QStringLiteral("Gender"), QStringLiteral("Male"),
                       MNColourPair { Qt::cyan, Qt::cyan });
    // The colours are edited in a local object and take effect only when they are handed back to
    // the document.
    m_doc->setVisualizationColours(colours);
    QCOMPARE(log.names, (QStringList { "viz", "needsSaving", "modified" }));
    QVERIFY(m_doc->needsSaving());
    // Both colours of the pair are cyan, and the lookup for this guest gives a list with a single
    // entry.
    QCOMPARE(m_doc->visualizationColoursForGuest(QStringLiteral("Gender"), plan.guests.at(1)),
             QList<QColor> { QColor(Qt::cyan) });
}

// The class uses Q_OBJECT inside a .cpp file, so the output of moc has to be included below it;
// without that the meta-object that lists the test slots would be undefined.
MN_TEST_MAIN(tst_Appearance)
#include "tst_appearance.moc"

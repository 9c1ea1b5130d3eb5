// The colour key: its title follows the colouring in force, its rows the
// values the shown guests have (at most 50), and it stays inside the scene.
#include "mncolourkeygraphicsitem.h"
#include "mncontact.h"
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnrecordingshell.h"
#include "mntable.h"
#include "mntestgraphicsscene.h"
#include "mntestmain.h"
#include "mntestsupport.h"

#include <QGraphicsSceneMouseEvent>
#include <QtTest>

#include <memory>

namespace {

// Field ids, which are also the positions of the guests' values.
enum Field { Choice = 0, Labels = 1, Empty = 2 };

// Everything a test needs about its plan. The struct owns the document, while table and guests are
// raw pointers handed out by it and never deleted here. Each test declares its KeyPlan before any
// scene, so the scene is destroyed first and never outlives the document it points to.
struct KeyPlan
{
    std::unique_ptr<MNDocument> doc;
    MNTable *table = nullptr;
    QList<MNGuest *> guests;
};

// guests seated guests; guest i has option i of the 60-option "Choice" field
// and the tags given for it; "Empty" has options nobody has.
KeyPlan buildKeyPlan(int guests, const QStringList &tags = {})
{
    KeyPlan plan;
    plan.doc = std::make_unique<MNDocument>();
    MNDocument &doc = *plan.doc;
    QStringList options;
    // The numbers are padded to two digits, V01 to V60, so that sorting by text and counting give
    // the same order. Guest 0 has V01, guest 49 has V50.
    for (int i = 1; i <= 60; ++i)
        options << QStringLiteral("V%1").arg(i, 2, 10, QLatin1Char('0'));
    // The last argument of each field is its id. It has to equal the field's place in this list,
    // because the tests pass the same number to setShownCustomField and the values below are given
    // in this order.
    doc.setCustomFields({ MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Choice"),
                                             options, QVariant(), QString(), 1.0, Choice),
                          MNCustomGuestField(MNGuestProperty::Tags, QStringLiteral("Labels"), {},
                                             QVariant(), QString(), 1.0, Labels),
                          MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Empty"),
                                             { QStringLiteral("x"), QStringLiteral("y") },
                                             QVariant(), QString(), 1.0, Empty) },
                        {}, false);
    MNGroup *group = doc.addGroup(QString(), MNGroupContact(), QStringLiteral("Oaks"), QString());
    plan.table = doc.addTable(QString(), MNTable::Circular, QStringLiteral("T"), 60, 0, 0, 0, {},
                              QPointF(800, 800), 0.0, QString(), false, true, 0.0, 0.0, 0, false,
                              {}, 1, true, false, true, MNGradient(), 0, 0);
    for (int i = 0; i < guests; ++i) {
        const QString name = QStringLiteral("Guest %1").arg(i);
        // Even guests have the meal Beef, odd ones the single string "Fish, Cake", which the key
        // is expected to split into two rows. The Choice value is the index of an option, counted
        // from 0. The value for Empty is a null QVariant, so that field stays unanswered. A guest
        // beyond the end of tags gets an empty string from value(i), so the list may be shorter
        // than the number of guests.
        MNGuest *guest = doc.addGuest(
                QString(), false, name, QString(), name, QString(), QString(),
                i % 2 ? QStringLiteral("Fish, Cake") : QStringLiteral("Beef"), i % 2, 0, false,
                QString(), MNPixmap(), false, 1, QString(), MNGuestContact(),
                customValuesById(doc, { QVariant(i), QVariant(tags.value(i)), QVariant() }), group,
                false);
        // Seating matters: tagsAreMatchedOneByOne takes a guest off the table and expects his
        // values to leave the key.
        doc.assignGuest(guest, plan.table, i, false, false);
        plan.guests << guest;
    }
    return plan;
}

// Keeps the order of the rows, so comparing the result checks their sorting as well as their
// content. The key must not be null.
QStringList rowTexts(const MNColourKeyGraphicsItem *key)
{
    QStringList texts;
    for (const MNColourKeyGraphicsItem::Row &row : key->rows())
        texts << row.text;
    return texts;
}

} // namespace

class tst_ColourKey : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void titleFollowsTheColouring_data();
    void titleFollowsTheColouring();
    void rowsAreCappedAtFifty_data();
    void rowsAreCappedAtFifty();
    void tagsAreMatchedOneByOne();
    void rowsCarryTheValuesColours();
    void firstShowPlacesTheKeyNearTheCorner();
    void releaseKeepsTheKeyInside_data();
    void releaseKeepsTheKeyInside();
    void markerSettersRefillAnExistingKey();

private:
    // Qt Test calls init and cleanup around each test function and each data row, so every one of
    // them gets its own settings object.
    std::unique_ptr<MNTestSettings> m_settings;
};

void tst_ColourKey::init()
{
    m_settings = std::make_unique<MNTestSettings>();
}

void tst_ColourKey::cleanup()
{
    m_settings.reset();
}

// The order inside a marker list matters. The test sets the markers from left to right, and in
// each row with two of them the title expected is that of the one set last.
void tst_ColourKey::titleFollowsTheColouring_data()
{
    QTest::addColumn<QStringList>("markers");
    QTest::addColumn<QString>("title");
    QTest::newRow("meal before gender") << QStringList { "gender", "meal" } << "Meal";
    QTest::newRow("score before gender") << QStringList { "gender", "heatmap" } << "Score";
    QTest::newRow("gender before group") << QStringList { "groups", "gender" } << "Gender";
    QTest::newRow("group before a custom field") << QStringList { "custom", "groups" } << "Group";
    QTest::newRow("custom field") << QStringList { "custom" } << "Choice";
    QTest::newRow("nothing") << QStringList {} << "";
}

void tst_ColourKey::titleFollowsTheColouring()
{
    QFETCH(QStringList, markers);
    QFETCH(QString, title);
    KeyPlan plan = buildKeyPlan(4);
    MNTestGraphicsScene scene(plan.doc.get());
    scene.build();
    // A name that matches no branch sets nothing, so a misspelt marker in the data shows up only
    // as a wrong title.
    for (const QString &marker : markers) {
        if (marker == QLatin1String("meal"))
            scene.setShowMeal(true);
        else if (marker == QLatin1String("gender"))
            scene.setShowGender(true);
        else if (marker == QLatin1String("heatmap"))
            scene.setShowHeatmap(true);
        else if (marker == QLatin1String("groups"))
            scene.setShowGroups(true);
        else if (marker == QLatin1String("custom"))
            scene.setShownCustomField(0);
    }
    // Asked before any key exists: the scene works out the property by itself, and the key made
    // afterwards has to show the same one.
    QCOMPARE(scene.colourKeyProperty(), title);
    scene.setShowColourKey(true);
    MNColourKeyGraphicsItem *key = scene.colourKeyItem();
    QVERIFY(key);
    QVERIFY(key->isVisible());
    QCOMPARE(key->title(), title);
    // With no colouring in force the key still becomes visible, with an empty title and no rows.
    if (title.isEmpty())
        QVERIFY(key->rows().isEmpty());
    // Hiding keeps the item. The last comparison wants the same pointer, not a newly made key.
    scene.setShowColourKey(false);
    QVERIFY(!key->isVisible());
    QCOMPARE(scene.colourKeyItem(), key);
}

// Guest i has option i, so with the Choice field the number of guests is also the number of
// different values. 50 guests give rows V01 to V50; one more replaces the whole list with a single
// message row.
void tst_ColourKey::rowsAreCappedAtFifty_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<int>("field");
    QTest::addColumn<QStringList>("rows");
    QStringList fifty;
    for (int i = 1; i <= 50; ++i)
        fifty << QStringLiteral("V%1").arg(i, 2, 10, QLatin1Char('0'));
    QTest::newRow("50 values") << 50 << int(Choice) << fifty;
    QTest::newRow("51 values") << 51 << int(Choice) << QStringList { "Too many values" };
    QTest::newRow("values nobody has") << 10 << int(Empty) << QStringList { "No values" };
}

void tst_ColourKey::rowsAreCappedAtFifty()
{
    QFETCH(int, guests);
    QFETCH(int, field);
    QFETCH(QStringList, rows);
    KeyPlan plan = buildKeyPlan(guests);
    MNTestGraphicsScene scene(plan.doc.get());
    scene.build();
    scene.setShownCustomField(field);
    scene.setShowColourKey(true);
    MNColourKeyGraphicsItem *key = scene.colourKeyItem();
    QCOMPARE(rowTexts(key), rows);
    // A size of 1 stands for a message here, because the data has either 50 value rows or one
    // message. A new data row with a single real value would wrongly take this branch.
    if (rows.size() == 1) {
        // A message row has no colours.
        QVERIFY(!key->rows().constFirst().colour.isValid());
        QVERIFY(!key->rows().constFirst().innerColour.isValid());
    }
    // The legend grows with its rows.
    const QFontMetrics metrics(scene.seatFont());
    // The height is n + 1 lines of text, the title and the rows, with n + 2 gaps of half a line
    // rounded down. With a line of 15 the gap is 7, so one row gives 15 * 2 + 7 * 3 = 51.
    const int h = metrics.height();
    const int a = int(h * 0.5);
    const int n = int(rows.size());
    QCOMPARE(key->objectRect().height(), double(h * (n + 1) + a * (n + 2)));
    QCOMPARE(key->objectRect().center(), QPointF(0, 0));
}

void tst_ColourKey::tagsAreMatchedOneByOne()
{
    // The third guest is the only one with yellow, so its absence below proves that he was left
    // out. Blue stays because the first guest has it too.
    KeyPlan plan = buildKeyPlan(3,
                                { QStringLiteral("red, blue"), QStringLiteral("Green"),
                                  QStringLiteral(" blue ,yellow") });
    // A guest who is not shown does not bring his tags in.
    plan.doc->unassignGuest(plan.guests.at(2), false, false);
    MNTestGraphicsScene scene(plan.doc.get());
    scene.build();
    scene.setShownCustomField(Labels);
    scene.setShowColourKey(true);
    // Spaces around the commas are dropped, and the order is case-sensitive: the capital G of
    // Green comes before the small letters.
    QCOMPARE(rowTexts(scene.colourKeyItem()),
             (QStringList { QStringLiteral("Green"), QStringLiteral("blue"),
                            QStringLiteral("red") }));
}

void tst_ColourKey::rowsCarryTheValuesColours()
{
    KeyPlan plan = buildKeyPlan(4);
    MNTestGraphicsScene scene(plan.doc.get());
    scene.build();
    scene.setShowMeal(true);
    scene.setShowColourKey(true);
    MNColourKeyGraphicsItem *key = scene.colourKeyItem();
    QCOMPARE(rowTexts(key),
             (QStringList { QStringLiteral("Beef"), QStringLiteral("Cake"),
                            QStringLiteral("Fish") }));
    const MNVisualizationColours &colours = plan.doc->visualizationColours();
    for (const MNColourKeyGraphicsItem::Row &row : key->rows()) {
        const MNColourPair pair = colours.knownColours(QStringLiteral("Meal"), row.text);
        // Checked first, because two invalid colours would compare equal and the comparisons below
        // would pass without any colour known.
        QVERIFY(pair.colour1.isValid());
        QCOMPARE(row.colour, pair.colour1);
        QCOMPARE(row.innerColour, pair.colour2);
    }
    QCOMPARE(key->toolTipText(0), QStringLiteral("Colour key"));
    QVERIFY(!key->isRotatable() && !key->isDeletable() && !key->isEditable());
    QVERIFY(key->isAlignable());
}

void tst_ColourKey::firstShowPlacesTheKeyNearTheCorner()
{
    KeyPlan plan = buildKeyPlan(4);
    MNTestGraphicsScene scene(plan.doc.get());
    scene.build();
    scene.setShowGender(true);
    MNColourKey *object = plan.doc->floorPlanColourKey();
    // Turning on a marker does not place the key. A position of (0, 0) at this point is what leads
    // the first show to choose a place.
    QCOMPARE(object->position(), QPointF(0, 0));
    scene.setShowColourKey(true);
    MNColourKeyGraphicsItem *key = scene.colourKeyItem();
    const QRectF o = key->objectRect();
    // The position is the key's centre. A key 100 wide and 60 high goes to (100, 60), which leaves
    // 50 free on its left and 30 above it.
    QCOMPARE(key->pos(), QPointF(o.width(), o.height()));
    QCOMPARE(object->position(), key->pos());
    // Brought to the front, and the plan object keeps the new value.
    QCOMPARE(object->z(), key->zValue());

    // Hidden and shown again, it stays where it was moved.
    key->setPos(1500, 1200);
    // setPos moves only the item. storePosition writes the place to the plan object, which is
    // where the second scene below finds it.
    key->storePosition();
    scene.setShowColourKey(false);
    scene.setShowColourKey(true);
    QCOMPARE(key->pos(), QPointF(1500, 1200));

    // A key with a stored place is shown there by a new scene.
    MNTestGraphicsScene second(plan.doc.get());
    second.setShowColourKey(true);
    QCOMPARE(second.colourKeyItem()->pos(), QPointF(1500, 1200));
}

void tst_ColourKey::releaseKeepsTheKeyInside_data()
{
    QTest::addColumn<bool>("floorPlan");
    QTest::addColumn<QStringList>("checkpoints");
    // The key's place is written with the plan on both panes: its drag is a
    // step on each.
    QTest::newRow("floor plan") << true << QStringList { "Move item" };
    QTest::newRow("table plan") << false << QStringList { "Move item" };
}

void tst_ColourKey::releaseKeepsTheKeyInside()
{
    QFETCH(bool, floorPlan);
    QFETCH(QStringList, checkpoints);
    KeyPlan plan = buildKeyPlan(4);
    MNRecordingShell shell(plan.doc.get());
    MNTestGraphicsScene scene(plan.doc.get(), floorPlan);
    scene.setShowGroups(true);
    scene.setShowColourKey(true);
    MNColourKeyGraphicsItem *key = scene.colourKeyItem();
    // objectRect is centred on the item's position, so the press at (600, 600) lands in the middle
    // of the key.
    key->setPos(600, 600);
    const QRectF o = key->objectRect();

    // Dragged so that its left half leaves the scene.
    const QPointF from(600, 600);
    // The x value comes down to a quarter of the width. For a key 200 wide that is 50, so its left
    // edge lies at -50, and the release has to push the centre back to 100.
    const QPointF to(from.x() - 600 + o.width() / 4.0, 600);
    // The events go straight to the scene without a view, so each position and button the scene
    // may read has to be filled in by hand. The move names no button of its own, only the one held
    // down, and after the release none is held.
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos(from);
    press.setButtonDownScenePos(Qt::LeftButton, from);
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &press);
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setScenePos(to);
    move.setLastScenePos(from);
    move.setButtonDownScenePos(Qt::LeftButton, from);
    move.setButtons(Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &move);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setScenePos(to);
    release.setButtonDownScenePos(Qt::LeftButton, from);
    release.setButton(Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &release);

    // The item keeps the exact half while the plan rounds it: a width of 201 leaves the key at
    // 100.5 and stores 101.
    QCOMPARE(key->pos(), QPointF(o.width() / 2.0, 600));
    // Stored in whole plan units.
    QCOMPARE(plan.doc->floorPlanColourKey()->position(),
             QPointF(std::lround(o.width() / 2.0), 600));
    // The step's name, however often the release names it.
    QStringList named = shell.checkpoints;
    // Works on a copy, since a single drag may record the same name several times. The comparison
    // then fails only if the name is missing or another one appears.
    named.removeDuplicates();
    QCOMPARE(named, checkpoints);
}

void tst_ColourKey::markerSettersRefillAnExistingKey()
{
    KeyPlan plan = buildKeyPlan(4);
    MNTestGraphicsScene scene(plan.doc.get());
    scene.build();
    // No key yet: nothing is made.
    scene.setShowGender(true);
    QVERIFY(!scene.colourKeyItem());
    scene.setShowColourKey(true);
    QCOMPARE(rowTexts(scene.colourKeyItem()),
             (QStringList { MNGuest::genderName(1), MNGuest::genderName(0) }));
    // Gender is still on here. Setting groups after it changes both title and rows of the existing
    // key, with no need to hide and show it.
    scene.setShowGroups(true);
    QCOMPARE(scene.colourKeyItem()->title(), QStringLiteral("Group"));
    QCOMPARE(rowTexts(scene.colourKeyItem()), QStringList { QStringLiteral("Oaks") });

    // After a deletion the key is filled again from the guests left.
    scene.setShowGender(false);
    scene.setShowGroups(false);
    scene.setShownCustomField(Choice);
    QCOMPARE(scene.colourKeyItem()->title(), QStringLiteral("Choice"));
    QCOMPARE(scene.colourKeyItem()->rows().size(), 4);
    // The scene follows the deletion without a call from the test. The list in plan is not
    // updated, so its fourth pointer must not be used after this.
    plan.doc->deleteGuests({ plan.guests.at(3) }, false, false);
    QCOMPARE(rowTexts(scene.colourKeyItem()),
             (QStringList { QStringLiteral("V01"), QStringLiteral("V02"), QStringLiteral("V03") }));
}

// The moc file has to be included below because a class with Q_OBJECT is declared in this source
// file and not in a header.
MN_TEST_MAIN(tst_ColourKey)
#include "tst_colourkey.moc"

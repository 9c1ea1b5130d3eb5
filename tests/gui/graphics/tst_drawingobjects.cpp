// Shapes, texts and pictures on the floor plan: their rectangles, text
// placement, tool tips and search, the scene's items for every kind of
// drawing object, and a save and reopen that gives the same items back.
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplanobjects.h"
#include "mnimagegraphicsitem.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mnplanreader.h"
#include "mnplanwriter.h"
#include "mnrecordingshell.h"
#include "mnshapegraphicsitem.h"
#include "mnsystem.h"
#include "mntextgraphicsitem.h"
#include "mnviewsettings.h"
#include "mnwallgraphicsitem.h"
#include "mntestmain.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Adds a shape with a new id and the next z value, so each later object lies above the earlier
// ones. Width and height are in metres, as init sets the units, while the position is in scene
// units. Font and colours are fixed, since no test here looks at them.
MNShape *addShape(MNDocument &doc, int kind, const QString &text, double width, double height,
                  int angle = 0, const QPointF &position = QPointF(500, 500))
{
    return doc.addShape(newObjectId(), kind, text, position, doc.takeNextZOrder(), QString(), width,
                        height, angle, QFont(), Qt::black, MNGradient(QColor(Qt::white)), Qt::blue);
}

// Every item the scene shows for a drawing object, by the object's id.
QMap<QString, QPair<QPointF, QRectF>> objectItems(const MNFloorPlanGraphicsScene &scene)
{
    // Keyed by id because ids are written to the file, while item and object pointers differ after
    // a reopen. The scene rectangle takes in both size and angle, so a lost rotation shows up too.
    // Items without a graphical object are skipped.
    QMap<QString, QPair<QPointF, QRectF>> result;
    for (MNGraphicsItem *item : scene.graphicsItems(true, false, false)) {
        if (MNGraphicalObject *object = item->graphicalObject())
            result.insert(object->id(), { item->pos(), item->sceneBoundingRect() });
    }
    return result;
}

// Walls and pictures are kept in metres to six digits in the file, so their
// places come back to within rounding.
bool sameItems(const QMap<QString, QPair<QPointF, QRectF>> &a,
               const QMap<QString, QPair<QPointF, QRectF>> &b)
{
    // QMap returns its keys sorted, so this compares the sets of ids whatever order the items were
    // made in. It also guarantees that the lookup in b below finds a real entry and not a default
    // one.
    if (a.keys() != b.keys())
        return false;
    // The limit is in scene units, of which a metre has 167, so 0.05 is about 0.3 millimetres. It
    // is the same for small and large values.
    auto near = [](double x, double y) { return qAbs(x - y) < 0.05; };
    for (auto it = a.begin(); it != a.end(); ++it) {
        const auto &other = b.value(it.key());
        const QRectF r = it.value().second;
        const QRectF s = other.second;
        if (!near(it.value().first.x(), other.first.x())
            || !near(it.value().first.y(), other.first.y()) || !near(r.x(), s.x())
            || !near(r.y(), s.y()) || !near(r.width(), s.width()) || !near(r.height(), s.height()))
            return false;
    }
    return true;
}

} // namespace

class tst_DrawingObjects : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shapeRectAndTip_data();
    void shapeRectAndTip();
    void shapeTextLayout_data();
    void shapeTextLayout();
    void textAndImageItems();
    void imageWithoutPictureDrawsAndTipsSafely();
    void findMatchesShapesAndTextsOnly();
    void sceneFollowsTheDrawingObjects();
    void objectsSurviveSaveAndReopen();

private:
    std::unique_ptr<MNDocument> m_doc;
    // Holds a plain pointer to the document, so it is declared after it and goes first, both in
    // cleanup and when the class is destroyed.
    std::unique_ptr<MNRecordingShell> m_shell;
};

void tst_DrawingObjects::init()
{
    m_doc = std::make_unique<MNDocument>();
    // The tests give sizes in metres and expect "metres" in the tool tips, so the unit must be set
    // before any object is added.
    m_doc->setUnits(MNUnitMetres);
    m_shell = std::make_unique<MNRecordingShell>(m_doc.get());
}

void tst_DrawingObjects::cleanup()
{
    m_shell.reset();
    m_doc.reset();
}

void tst_DrawingObjects::shapeRectAndTip_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QString>("tip");

    const QString name = QStringLiteral("<b>Name:</b> Stage<br/><b>Size:</b> ");
    // The circle uses its width alone: 3.0 * 167 = 501, centred on the origin from -250.5, while
    // the height of 9.0 appears in neither the rectangle nor the tip.
    QTest::newRow("circle, one size")
            << int(MNShape::Circle) << 3.0 << 9.0 << QString() << QRectF(-250.5, -250.5, 501, 501)
            << name + QStringLiteral("3.00 metres");
    // Both sizes count: 2.5 * 167 = 417.5 and 1.2 * 167 = 200.4. Notes made only of white space
    // add no line to the tip.
    QTest::newRow("rectangle, both sizes")
            << int(MNShape::Rectangle) << 2.5 << 1.2 << QStringLiteral("  \n ")
            << QRectF(-208.75, -100.2, 417.5, 200.4) << name + QStringLiteral("2.50 x 1.20 metres");
    // Notes are escaped, because the tip is rich text and would otherwise show them as italics.
    QTest::newRow("ellipse with notes")
            << int(MNShape::Ellipse) << 2.0 << 1.0 << QStringLiteral("<i>front</i>")
            << QRectF(-167, -83.5, 334, 167)
            << name
                    + QStringLiteral("2.00 x 1.00 metres<br/><b>Notes:</b> "
                                     "&lt;i&gt;front&lt;/i&gt;");
}

void tst_DrawingObjects::shapeRectAndTip()
{
    QFETCH(int, kind);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QString, notes);
    // The tips contain formatted numbers. Without the C locale a machine that uses a decimal comma
    // would give "3,00". The setting holds for the whole process and is not put back.
    QLocale::setDefault(QLocale::c());
    MNShape *shape = addShape(*m_doc, kind, QStringLiteral("Stage"), width, height);
    shape->setNotes(notes);
    MNShapeGraphicsItem item(nullptr, m_doc.get(), shape);
    QTEST(item.objectRect(), "rect");
    QTEST(item.toolTipText(0), "tip");
}

void tst_DrawingObjects::shapeTextLayout_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("advance");
    QTest::addColumn<int>("angle");
    QTest::addColumn<double>("turn");
    QTest::addColumn<QRectF>("textRect");

    // The rectangles are four metres by one, the same turned upright, and a square. The short side
    // of 167 lies between the two text widths used with the long shapes, 100 and 300.
    const QRectF wide(-334, -83.5, 668, 167);
    const QRectF tall(-83.5, -334, 167, 668);
    const QRectF square(-100, -100, 200, 200);
    // The shape's angle and the turn add up to what the reader sees. Here 135 + 180 = 315, a text
    // rising to the right, where 135 alone would be upside down.
    QTest::newRow("wide, turned 135: along the long side, turned round")
            << wide << 300.0 << 135 << 180.0 << wide;
    // The turn cancels the angle, -135 + 135 = 0, and the text rectangle stays that of the shape.
    QTest::newRow("wide, short text: level on screen") << wide << 100.0 << 135 << -135.0 << wide;
    // The text is drawn in axes turned by 90 degrees, so its rectangle has width and height
    // swapped: 668 by 167 for a shape 167 by 668.
    QTest::newRow("tall: along the long side")
            << tall << 300.0 << 0 << 90.0 << QRectF(-334, -83.5, 668, 167);
    // A square has no long side to follow, so the turn is minus the angle even for a text of 500
    // in a side of 200.
    QTest::newRow("square: level at every angle") << square << 500.0 << 200 << -200.0 << square;
    // Reads the right way up: the 271..314 range is no longer turned round.
    QTest::newRow("wide, turned 300: not upside down") << wide << 300.0 << 300 << 0.0 << wide;
    // 270 + 180 = 450, which is 90 degrees on screen, so the text reads downwards.
    QTest::newRow("wide, turned 270: like table names") << wide << 300.0 << 270 << 180.0 << wide;
}

void tst_DrawingObjects::shapeTextLayout()
{
    QFETCH(QRectF, rect);
    QFETCH(double, advance);
    QFETCH(int, angle);
    // Both results come back through references. The starting values, -1 and a null rectangle, are
    // expected by no data row, so a result that was never written would fail the test.
    double turn = -1.0;
    QRectF textRect;
    MNShapeGraphicsItem::textLayout(rect, advance, angle, turn, textRect);
    QTEST(turn, "turn");
    QTEST(textRect, "textRect");
}

void tst_DrawingObjects::textAndImageItems()
{
    QFont font;
    font.setPointSize(20);
    MNText *text = m_doc->addText(newObjectId(), QStringLiteral("Dance <floor>"), QPointF(100, 200),
                                  m_doc->takeNextZOrder(), 30, font, Qt::red);
    MNTextGraphicsItem textItem(nullptr, m_doc.get(), text);
    const QFontMetrics metrics(font);
    // The 14 is split evenly, 7 on each side of the text. The angle of 30 does not enter into it,
    // because objectRect is in the item's own, unturned coordinates.
    const double w = metrics.horizontalAdvance(text->name()) + 14;
    const double h = metrics.height() + 14;
    QCOMPARE(textItem.objectRect(), QRectF(-w / 2, -h / 2, w, h));
    QCOMPARE(textItem.toolTipText(0), QStringLiteral("Dance <floor>"));
    QCOMPARE(textItem.zValue(), text->z());

    QLocale::setDefault(QLocale::c());
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // The height of 5.0 passed here is not the one expected below. For a picture of 200 by 100
    // pixels and a width of 2.0 it becomes 2.0 * 100 / 200 = 1.00 metre, or 167 units.
    MNFloorPlanImage *image = m_doc->addFloorPlanImage(
            newObjectId(), pixmapFromImage(picture, QStringLiteral("logo"), QStringLiteral("PNG")),
            QPointF(300, 300), m_doc->takeNextZOrder(), QString(), true, 2.0, 5.0, 0);
    MNImageGraphicsItem imageItem(nullptr, m_doc.get(), image);
    // The height follows the picture's shape.
    QCOMPARE(imageItem.objectRect(), QRectF(-167, -83.5, 334, 167));
    QCOMPARE(imageItem.toolTipText(0),
             QStringLiteral("<b>Name:</b> logo<br/><b>Size:</b> 2.00 x 1.00 metres"
                            "<br/><b>Image size:</b> 200 x 100 pixels<br/><b>Format:</b> PNG"));
}

void tst_DrawingObjects::imageWithoutPictureDrawsAndTipsSafely()
{
    QLocale::setDefault(QLocale::c());
    MNFloorPlanImage *image =
            m_doc->addFloorPlanImage(newObjectId(), MNPixmap(), QPointF(300, 300),
                                     m_doc->takeNextZOrder(), QString(), false, 1.0, 1.0, 0);
    QVERIFY(!image->pixmap());
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    scene.updateOnRefresh();
    MNGraphicsItem *item = scene.findImageItem(image);
    QVERIFY(item);
    // The name stays as an empty entry, while the lines for image size and format are left out
    // because there is no picture to read them from.
    QCOMPARE(item->toolTipText(0),
             QStringLiteral("<b>Name:</b> <br/><b>Size:</b> 1.00 x 1.00 metres"));
    item->setSelected(true);
    // Source and target have the same size, so one pixel is one scene unit and the positions
    // checked below can be read as scene positions.
    QImage out(600, 600, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    scene.render(&painter, QRectF(0, 0, 600, 600), QRectF(0, 0, 600, 600));
    // The painter has to be finished before the pixels are read and before the image it paints on
    // goes away.
    painter.end();
    // Only the selection outline: the middle of the picture shows the room.
    QCOMPARE(out.pixelColor(300, 300), out.pixelColor(550, 550));
    // The picture is 167 wide and centred on 300, so its left edge is at 216.5 and pixel 217 lies
    // on the outline. Pixel (550, 550) is outside it and serves as the sample of bare floor.
    QVERIFY(out.pixelColor(217, 300) != out.pixelColor(550, 550));
}

void tst_DrawingObjects::findMatchesShapesAndTextsOnly()
{
    MNShape *shape = addShape(*m_doc, MNShape::Rectangle, QStringLiteral("Main Stage"), 2, 1);
    MNText *text = m_doc->addText(newObjectId(), QStringLiteral("Backstage"), QPointF(10, 10),
                                  m_doc->takeNextZOrder(), 0, QFont(), Qt::black);
    MNFloorPlanImage *image =
            m_doc->addFloorPlanImage(newObjectId(), MNPixmap(), QPointF(10, 10),
                                     m_doc->takeNextZOrder(), QString(), false, 1.0, 1.0, 0);
    MNShapeGraphicsItem shapeItem(nullptr, m_doc.get(), shape);
    MNTextGraphicsItem textItem(nullptr, m_doc.get(), text);
    MNImageGraphicsItem imageItem(nullptr, m_doc.get(), image);
    // The search ignores case and matches inside words: "stage" is found in "Main Stage" and
    // "STAGE" in "Backstage", whereas "back" does not occur in the shape's name.
    QVERIFY(shapeItem.matchesText(QStringLiteral("stage")));
    QVERIFY(textItem.matchesText(QStringLiteral("STAGE")));
    QVERIFY(!shapeItem.matchesText(QStringLiteral("back")));
    QVERIFY(!imageItem.matchesText(QString()));
    // No properties dialog yet: Properties must not be offered.
    QVERIFY(!shapeItem.isEditable());
    QVERIFY(!textItem.isEditable());
    QVERIFY(!imageItem.isEditable());
}

void tst_DrawingObjects::sceneFollowsTheDrawingObjects()
{
    MNFloorPlanGraphicsScene scene(nullptr, m_doc.get());
    // The only refresh before objects are added. Everything below up to the selection check has to
    // reach the scene through the document's own changes.
    scene.updateOnRefresh();
    MNShape *shape = addShape(*m_doc, MNShape::Square, QStringLiteral("Bar"), 1, 1, 45);
    MNGraphicsItem *shapeItem = scene.findShapeItem(shape);
    // The cast gives null for a missing item as well as for one of the wrong class, so one check
    // covers both.
    QVERIFY(dynamic_cast<MNShapeGraphicsItem *>(shapeItem));
    QCOMPARE(shapeItem->pos(), QPointF(500, 500));
    QCOMPARE(shapeItem->angle(), 45);
    QCOMPARE(shapeItem->zValue(), shape->z());
    QVERIFY(shapeItem->flags() & QGraphicsItem::ItemIsMovable);

    MNText *text = m_doc->addText(newObjectId(), QStringLiteral("Exit"), QPointF(40, 50),
                                  m_doc->takeNextZOrder(), 0, QFont(), Qt::black);
    MNWall *wall = m_doc->addWall(newObjectId(), QPointF(100, 100),
                                  { QPointF(0, 0), QPointF(2, 0), QPointF(2, 1) }, 0.1,
                                  Qt::darkGray, m_doc->takeNextZOrder());
    QVERIFY(dynamic_cast<MNTextGraphicsItem *>(scene.findTextItem(text)));
    MNGraphicsItem *wallItem = scene.findWallItem(wall);
    QVERIFY(dynamic_cast<MNWallGraphicsItem *>(wallItem));
    QCOMPARE(wallItem->pos(), QPointF(100, 100));

    m_doc->editText(text, QStringLiteral("Way out"), 90, QFont(), Qt::black);
    // The item is looked up again and not kept from before, so the test holds whether the scene
    // updates an item or replaces it. The same goes for the shape after the refresh below.
    QCOMPARE(scene.findTextItem(text)->angle(), 90);

    scene.findShapeItem(shape)->setSelected(true);
    scene.updateOnRefresh();
    // A refresh must carry the selection over, or the user would lose it whenever the plan is
    // redrawn.
    QVERIFY(scene.findShapeItem(shape)->isSelected());
    QCOMPARE(scene.findShapeItem(shape)->angle(), 45);

    m_doc->deleteShape(shape);
    m_doc->deleteWall(wall);
    QVERIFY(!scene.findShapeItem(shape));
    QVERIFY(!scene.findWallItem(wall));
    // Of the three objects added only the text is left, so a count of 1 also shows that no stale
    // item stayed behind.
    QCOMPARE(scene.graphicsItems(true, false, false).size(), 1);
}

void tst_DrawingObjects::objectsSurviveSaveAndReopen()
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    // Each kind of object is added once, and the shape, text and picture have different angles, so
    // a value lost or mixed up in the file moves at least one rectangle.
    MNShape *shape =
            addShape(*m_doc, MNShape::Ellipse, QStringLiteral("Pool"), 3, 2, 30, QPointF(700, 400));
    shape->setNotes(QStringLiteral("deep end"));
    m_doc->addText(newObjectId(), QStringLiteral("Entrance"), QPointF(120, 80),
                   m_doc->takeNextZOrder(), 270, QFont(), Qt::darkGreen);
    m_doc->addFloorPlanImage(newObjectId(),
                             pixmapFromImage(picture, QStringLiteral("map"), QStringLiteral("PNG")),
                             QPointF(900, 900), m_doc->takeNextZOrder(), QStringLiteral("north"),
                             true, 1.5, 1.0, 90);
    m_doc->addWall(newObjectId(), QPointF(50, 60),
                   { QPointF(0, 0), QPointF(3, 0), QPointF(3, 2.5) }, 0.2, QColor(10, 20, 30),
                   m_doc->takeNextZOrder());
    MNFloorPlanGraphicsScene before(nullptr, m_doc.get());
    before.updateOnRefresh();
    const auto expected = objectItems(before);
    // Makes sure that all four objects have items to begin with. Otherwise two scenes lacking the
    // same item would still compare as equal.
    QCOMPARE(expected.size(), 4);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("objects.mn"));
    QCOMPARE(writePlanFile(*m_doc, path, MNViewSettings(), true, QStringLiteral("test")),
             int(PlanWriteOk));
    // A fresh document whose units are not set here, so whatever the second scene shows has to
    // come from the file or the defaults.
    MNDocument reread;
    MNViewSettings settings;
    bool differentVersion = false;
    bool alignment = false;
    QCOMPARE(readPlanFile(reread, path, settings, differentVersion, alignment), int(PlanReadOk));
    MNFloorPlanGraphicsScene after(nullptr, &reread);
    after.updateOnRefresh();
    // On failure the items found are printed, since a plain true or false would not tell which
    // object had moved.
    QVERIFY2(sameItems(objectItems(after), expected),
             qPrintable(QDebug::toString(objectItems(after))));
    // Notes, wall colour and the picture itself do not show in positions or rectangles, so they
    // are checked separately. Taking the first of each list is enough, as only one of each kind
    // was added.
    QCOMPARE(reread.shapes().first()->notes(), QStringLiteral("deep end"));
    QCOMPARE(reread.walls().first()->colour(), QColor(10, 20, 30));
    QCOMPARE(reread.floorPlanImages().first()->pixmap()->size(), QSize(40, 20));
}

MN_TEST_MAIN(tst_DrawingObjects)
#include "tst_drawingobjects.moc"

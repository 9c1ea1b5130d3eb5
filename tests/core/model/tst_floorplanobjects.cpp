/*
 * Checks placement, sizes, copying and ownership of the objects on a floor plan: shapes, texts,
 * images, walls and the colour key. Two helpers build a plain picture and a shape with fixed
 * fields, and the tests compare what the getters return with those literals. The size and wall
 * tests are driven by tables whose expected values follow from the constructor arguments. Images
 * hold only a pointer to their picture, so a test's pixmap has to outlive the image that reads it.
 */
#include "mnfloorplanobjects.h"
#include "mnpixmap.h"
#include "mntestmain.h"

#include <QImage>
#include <QtTest>

#include <memory>

namespace {

// Produces a solid green picture of the given size. Only its size and name matter to the tests:
// the size gives the ratio for constrained images, and the name comes back through name() of the
// image or texture.
MNPixmap picture(int w, int h, const QString &name = QString())
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return pixmapFromImage(image, name, QStringLiteral("PNG"));
}

// Only the kind and the two sizes vary. The other values are fixed, so tests that compare against
// "Stage", "Front", (10, 20), 3.0 or 45 must change together with this helper.
MNShape makeShape(int kind, double width, double height)
{
    return MNShape(QStringLiteral("S1"), kind, QStringLiteral("Stage"), QPointF(10, 20), 3.0,
                   QStringLiteral("Front"), width, height, 45, QFont(QStringLiteral("Serif"), 14),
                   Qt::blue, MNGradient(QColor(Qt::yellow)), Qt::black);
}

} // namespace

class TestFloorPlanObjects : public QObject
{
    Q_OBJECT

private slots:
    void placementThroughTheBase();
    void copyKeepsIdentityAndPlacement();
    void shapeSizes_data();
    void shapeSizes();
    void shapeFields();
    void text();
    void imageSizeDown_data();
    void imageSizeDown();
    void imageNameAndPicture();
    void wallPoints_data();
    void wallPoints();
    void colourKey();
};

void TestFloorPlanObjects::placementThroughTheBase()
{
    MNShape shape = makeShape(MNShape::Square, 2, 2);
    // Values are written through the base reference and read back through the shape, which shows
    // that both see the same state.
    MNGraphicalObject &object = shape;
    QCOMPARE(object.position(), QPointF(10, 20));
    QCOMPARE(object.z(), 3.0);
    QCOMPARE(object.angle(), 45);
    QCOMPARE(object.name(), QStringLiteral("Stage"));
    QCOMPARE(object.notes(), QStringLiteral("Front"));

    object.setPosition(QPointF(-5.5, 7.25));
    object.setZ(-1.5);
    object.setAngle(270);
    QCOMPARE(shape.position(), QPointF(-5.5, 7.25));
    QCOMPARE(shape.z(), -1.5);
    QCOMPARE(shape.angle(), 270);
}

void TestFloorPlanObjects::copyKeepsIdentityAndPlacement()
{
    MNPixmap plan = picture(40, 20, QStringLiteral("Stage plan"));
    // The stored height of 9.0 differs on purpose from the constrained one. The picture is 40 by
    // 20, so a width of 3.0 gives 3.0 * 20 / 40 = 1.5, and a copy that lost the constraint would
    // report 9.0 instead.
    const MNFloorPlanImage image(QStringLiteral("I1"), &plan, QPointF(1, 2), 4.0,
                                 QStringLiteral("Behind the bar"), true, 3.0, 9.0, 90);
    const MNFloorPlanImage copy(image);
    QCOMPARE(copy.id(), QStringLiteral("I1"));
    QCOMPARE(copy.notes(), QStringLiteral("Behind the bar"));
    QCOMPARE(copy.position(), QPointF(1, 2));
    QCOMPARE(copy.z(), 4.0);
    QCOMPARE(copy.angle(), 90);
    // The picture stays shared with the document's store.
    QCOMPARE(copy.pixmap(), &plan);
    QCOMPARE(copy.sizeDown(), 1.5);

    const MNShape shape = makeShape(MNShape::Ellipse, 2, 5);
    const MNShape shapeCopy(shape);
    QCOMPARE(shapeCopy.id(), QStringLiteral("S1"));
    QCOMPARE(shapeCopy.name(), QStringLiteral("Stage"));
    QCOMPARE(shapeCopy.sizeDown(), 5.0);
    QCOMPARE(shapeCopy.insideGradient(), shape.insideGradient());

    // The first point is not the origin, so the constructor shifts the points to (0, 0) and (1,
    // 0). The copy is therefore compared with wall.points() and not with the list given here.
    const MNWall wall(QStringLiteral("W1"), QPointF(0, 0), { QPointF(1, 1), QPointF(2, 1) }, 0.2,
                      Qt::gray, 1.0);
    const MNWall wallCopy(wall);
    QCOMPARE(wallCopy.points(), wall.points());
    QCOMPARE(wallCopy.thickness(), 0.2);
}

// Each row gives the sizes expected from a shape built as 2 across and 5 down. Square and circle
// use the width for both directions, rectangle and ellipse use the stored height, and a kind
// outside the known ones has a height of 0.
void TestFloorPlanObjects::shapeSizes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("across");
    QTest::addColumn<double>("down");

    QTest::newRow("square") << int(MNShape::Square) << 2.0 << 2.0;
    QTest::newRow("rectangle") << int(MNShape::Rectangle) << 2.0 << 5.0;
    QTest::newRow("circle") << int(MNShape::Circle) << 2.0 << 2.0;
    QTest::newRow("ellipse") << int(MNShape::Ellipse) << 2.0 << 5.0;
    QTest::newRow("unknown kind") << 4 << 2.0 << 0.0;
    QTest::newRow("negative kind") << -1 << 2.0 << 0.0;
}

void TestFloorPlanObjects::shapeSizes()
{
    QFETCH(int, kind);
    QFETCH(double, across);
    QFETCH(double, down);

    MNShape shape = makeShape(kind, 2, 5);
    QCOMPARE(shape.sizeAcross(), across);
    QCOMPARE(shape.sizeDown(), down);

    // The height is kept even while the kind does not use it.
    shape.setShape(MNShape::Rectangle);
    // The 5 given at construction reappears for a square or circle too, so reading the height
    // under another kind does not overwrite it.
    QCOMPARE(shape.sizeDown(), 5.0);
    shape.setSizeAcross(4);
    shape.setSizeDown(1.5);
    shape.setShape(kind);
    QCOMPARE(shape.sizeAcross(), 4.0);
    // The expected height is derived from the row: 0 stays 0, a kind whose height equals its width
    // follows the new width of 4.0, and the others show the stored 1.5. A new row for a kind with
    // its own height must not have equal sizes, or it would be taken for a square.
    QCOMPARE(shape.sizeDown(), down == 0.0 ? 0.0 : (down == across ? 4.0 : 1.5));
}

void TestFloorPlanObjects::shapeFields()
{
    MNShape shape = makeShape(MNShape::Circle, 1, 1);
    QCOMPARE(shape.shape(), int(MNShape::Circle));
    QCOMPARE(shape.font().family(), QStringLiteral("Serif"));
    QCOMPARE(shape.fontColour(), QColor(Qt::blue));
    QCOMPARE(shape.outsideColour(), QColor(Qt::black));
    QCOMPARE(shape.insideGradient().colour1(), QColor(Qt::yellow));

    shape.setName(QStringLiteral("Dance\nfloor"));
    QFont font(QStringLiteral("Sans"), 9);
    font.setBold(true);
    shape.setFont(font);
    shape.setFontColour(Qt::red);
    shape.setOutsideColour(Qt::green);
    QCOMPARE(shape.name(), QStringLiteral("Dance\nfloor"));
    QCOMPARE(shape.font(), font);
    QCOMPARE(shape.fontColour(), QColor(Qt::red));
    QCOMPARE(shape.outsideColour(), QColor(Qt::green));

    // A texture fill comes across whole, tiling and picture included.
    const MNGradient texture(picture(8, 4, QStringLiteral("Parquet")), 0.5, true);
    shape.setInsideGradient(texture);
    const MNGradient fill = shape.insideGradient();
    QCOMPARE(fill.kind(), int(MNGradient::Texture));
    QCOMPARE(fill.tileSize(), 0.5);
    QVERIFY(fill.mirrorAlternateTiles());
    QCOMPARE(fill.texture().size(), QSize(8, 4));
    QCOMPARE(fill.texture().name(), QStringLiteral("Parquet"));
    // The whole-value comparison comes last, so that a failure in a single field is reported by
    // the more exact checks above it.
    QCOMPARE(fill, texture);
}

void TestFloorPlanObjects::text()
{
    MNText text(QStringLiteral("T1"), QStringLiteral("Exit\nthis way"), QPointF(3, 4), 2.0, 180,
                QFont(QStringLiteral("Sans"), 20), Qt::darkRed);
    QCOMPARE(text.name(), QStringLiteral("Exit\nthis way"));
    QVERIFY(text.notes().isEmpty());
    QCOMPARE(text.position(), QPointF(3, 4));
    QCOMPARE(text.z(), 2.0);
    QCOMPARE(text.angle(), 180);
    QCOMPARE(text.font().pointSize(), 20);
    QCOMPARE(text.colour(), QColor(Qt::darkRed));

    text.setFont(QFont(QStringLiteral("Serif"), 8));
    text.setColour(Qt::white);
    QCOMPARE(text.font().pointSize(), 8);
    QCOMPARE(text.colour(), QColor(Qt::white));
}

void TestFloorPlanObjects::imageSizeDown_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<bool>("hasPicture");
    QTest::addColumn<bool>("constrained");
    QTest::addColumn<double>("down");

    // With the constraint on, the height is the width times the picture's ratio: 3.0 * 200 / 400 =
    // 1.5 here, and 3.0 * 300 / 100 = 9.0 in the next row.
    QTest::newRow("constrained wide picture") << QSize(400, 200) << true << true << 1.5;
    QTest::newRow("constrained tall picture") << QSize(100, 300) << true << true << 9.0;
    // Without a usable picture there is no ratio, so the height falls back to the width of 3.0.
    // This holds for a null pointer and, in the next row, for a picture that is there but empty.
    QTest::newRow("constrained without picture") << QSize() << false << true << 3.0;
    QTest::newRow("constrained empty picture") << QSize() << true << true << 3.0;
    QTest::newRow("free keeps stored height") << QSize(400, 200) << true << false << 2.25;
    QTest::newRow("free without picture") << QSize() << false << false << 2.25;
}

void TestFloorPlanObjects::imageSizeDown()
{
    QFETCH(QSize, pictureSize);
    QFETCH(bool, hasPicture);
    QFETCH(bool, constrained);
    QFETCH(double, down);

    // A default QSize is invalid, which selects an empty pixmap. The pixmap is declared before the
    // image because the image keeps its address.
    MNPixmap pixmap =
            pictureSize.isValid() ? picture(pictureSize.width(), pictureSize.height()) : MNPixmap();
    MNFloorPlanImage image(QStringLiteral("I1"), hasPicture ? &pixmap : nullptr, QPointF(), 0.0,
                           QString(), constrained, 3.0, 2.25, 0);
    QCOMPARE(image.isConstrained(), constrained);
    QCOMPARE(image.sizeAcross(), 3.0);
    QCOMPARE(image.sizeDown(), down);

    // Switching the constraint shows the stored height again, or the ratio.
    image.setConstrained(!constrained);
    image.setConstrained(constrained);
    QCOMPARE(image.sizeDown(), down);
}

void TestFloorPlanObjects::imageNameAndPicture()
{
    // A name this long must come back in full, since name() is compared with the whole string.
    const QString longName(120, QLatin1Char('n'));
    MNPixmap first = picture(10, 10, longName);
    MNPixmap second = picture(30, 10, QStringLiteral("Garden"));

    auto image = std::make_unique<MNFloorPlanImage>(QStringLiteral("I1"), nullptr, QPointF(), 0.0,
                                                    QString(), true, 6.0, 1.0, 0);
    QVERIFY(image->name().isEmpty());
    QVERIFY(!image->pixmap());

    image->setImage(&first);
    QCOMPARE(image->name(), longName);
    image->setImage(&second);
    QCOMPARE(image->pixmap(), &second);
    QCOMPARE(image->name(), QStringLiteral("Garden"));
    // The ratio follows the picture set last: 6.0 * 10 / 30 = 2.0, where the square first picture
    // would have given 6.0.
    QCOMPARE(image->sizeDown(), 2.0);
    image->setSizeAcross(9.0);
    image->setSizeDown(4.0);
    // The constrained height is 9.0 * 10 / 30 = 3.0. The 4.0 just set is only stored, and shows
    // once the constraint is off.
    QCOMPARE(image->sizeDown(), 3.0);
    image->setConstrained(false);
    QCOMPARE(image->sizeDown(), 4.0);

    // The document's store owns the picture; the object leaves it alone.
    std::unique_ptr<MNGraphicalObject> asBase = std::move(image);
    // The image is destroyed through a base pointer, which needs a virtual destructor in the base.
    // The second picture lives on the stack and is read afterwards, so the image must not delete
    // it.
    asBase.reset();
    QCOMPARE(second.size(), QSize(30, 10));
    QCOMPARE(second.name(), QStringLiteral("Garden"));
}

// Stored points are relative to the first given one, so a non-empty wall starts at (0, 0). For the
// three corners, (5, 7) - (2, 3) gives (3, 4).
void TestFloorPlanObjects::wallPoints_data()
{
    QTest::addColumn<QList<QPointF>>("given");
    QTest::addColumn<QList<QPointF>>("stored");

    QTest::newRow("three corners")
            << QList<QPointF>({ QPointF(2, 3), QPointF(5, 3), QPointF(5, 7) })
            << QList<QPointF>({ QPointF(0, 0), QPointF(3, 0), QPointF(3, 4) });
    QTest::newRow("negative differences") << QList<QPointF>({ QPointF(1.5, -2), QPointF(-0.5, 1) })
                                          << QList<QPointF>({ QPointF(0, 0), QPointF(-2, 3) });
    // Subtracting a first point of (0, 0) changes nothing, so points that were converted once can
    // pass through again unharmed.
    QTest::newRow("already relative") << QList<QPointF>({ QPointF(0, 0), QPointF(4, 0) })
                                      << QList<QPointF>({ QPointF(0, 0), QPointF(4, 0) });
    QTest::newRow("single point") << QList<QPointF>({ QPointF(8, 9) })
                                  << QList<QPointF>({ QPointF(0, 0) });
    QTest::newRow("no points") << QList<QPointF>() << QList<QPointF>();
}

void TestFloorPlanObjects::wallPoints()
{
    QFETCH(QList<QPointF>, given);
    QFETCH(QList<QPointF>, stored);

    // The position is independent of the points: it stays (334, 167) whatever the first given
    // point is, and also when there are none.
    const MNWall wall(QStringLiteral("W1"), QPointF(334, 167), given, 0.25, Qt::darkGray, 6.0);
    QCOMPARE(wall.points(), stored);
    QCOMPARE(wall.position(), QPointF(334, 167));
    QCOMPARE(wall.thickness(), 0.25);
    QCOMPARE(wall.colour(), QColor(Qt::darkGray));
    QCOMPARE(wall.z(), 6.0);
    QCOMPARE(wall.angle(), 0);
    QVERIFY(wall.name().isEmpty());
    QVERIFY(wall.notes().isEmpty());
}

void TestFloorPlanObjects::colourKey()
{
    // Only id, position and z are passed in. The name is fixed by the class, the angle is 0 and
    // the notes are empty.
    const MNColourKey key(QStringLiteral("K1"), QPointF(50, 60), 9.0);
    QCOMPARE(key.name(), QStringLiteral("Colour key"));
    QCOMPARE(key.id(), QStringLiteral("K1"));
    QCOMPARE(key.position(), QPointF(50, 60));
    QCOMPARE(key.z(), 9.0);
    QCOMPARE(key.angle(), 0);
    QVERIFY(key.notes().isEmpty());
}

// The test class is declared with Q_OBJECT in a .cpp file, so the moc output has to be included
// here, after the class.
MN_TEST_MAIN(TestFloorPlanObjects)
#include "tst_floorplanobjects.moc"

/*
 * Exercises fills (solid, gradient, texture and default) and the pixmap helpers they build on,
 * using small pictures made in memory, so no image file is read. Most tests come in pairs: a
 * function ending in _data fills a table of inputs and expected results, and QtTest runs its
 * partner once per row. The rest build their inputs inline, because they compare several related
 * objects or depend on the order of calls. The test class has no fields, so no test relies on what
 * an earlier one left behind.
 */
#include "mngradient.h"
#include "mnpixmap.h"
#include "mntestmain.h"

#include <QBrush>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QtTest>

#include <limits>

// QTest::addColumn and QFETCH pass values through the meta-type system, so a table column of this
// type does not compile without the declaration.
Q_DECLARE_METATYPE(MNGradient)

namespace {

// The default RGB32 format has no alpha channel, so a translucent colour would be stored as
// opaque. Callers that need transparency have to ask for a format such as ARGB32.
QImage filledImage(int w, int h, const QColor &colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

// Leaves the format string empty, so pixmapFromImage picks one by the rule that formatRule_data
// tabulates.
MNPixmap fillPicture(int w, int h, const QColor &colour, const QString &name = QString())
{
    return pixmapFromImage(filledImage(w, h, colour), name, QString());
}

// White everywhere except one pixel, which has to lie inside the picture because QImage ignores a
// position outside it. Two results of the same size built with different pixel colours therefore
// differ in exactly that pixel. PNG is named outright, so the choice of format plays no part in
// the comparison.
MNPixmap pictureWithPixel(int w, int h, const QPoint &pixel, const QColor &pixelColour)
{
    QImage image = filledImage(w, h, Qt::white);
    image.setPixelColor(pixel, pixelColour);
    return pixmapFromImage(image, QString(), QStringLiteral("PNG"));
}

} // namespace

// QtTest finds the tests through the private slots and matches a table to its test purely by the
// _data suffix, so both names must be changed together. Several slots share their name with the
// global function they test; inside the class the slot hides that function, hence the leading ::
// on those calls.
class TestFills : public QObject
{
    Q_OBJECT

private slots:
    void kindAndValidity_data();
    void kindAndValidity();
    void gradientBrush_data();
    void gradientBrush();
    void rotateDirection_data();
    void rotateDirection();
    void averageColour_data();
    void averageColour();
    void equality_data();
    void equality();
    void textureBrush();
    void mirroredTile();
    void degenerateTextureBrush();

    void formatRule_data();
    void formatRule();
    void matching();
    void aspectRatio();
    void roundPixmap();
    void scaledPixmap();
    void imageNameFromLocation_data();
    void imageNameFromLocation();
    void storeOnce();
};

// The kinds are 0 for solid, 1 for gradient, 2 for texture and 3 for a default fill. Kind and
// validity are separate: two equal colours collapse to solid, but an invalid end colour or a null
// picture keeps its kind and only makes the fill invalid.
void TestFills::kindAndValidity_data()
{
    QTest::addColumn<MNGradient>("fill");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("valid");

    QTest::newRow("red and red is solid") << MNGradient(Qt::red, Qt::red, 3) << 0 << true;
    QTest::newRow("red and blue is a gradient") << MNGradient(Qt::red, Qt::blue, 3) << 1 << true;
    QTest::newRow("one colour") << MNGradient(QColor(Qt::green)) << 0 << true;
    QTest::newRow("invalid solid") << MNGradient(QColor()) << 0 << false;
    QTest::newRow("gradient to invalid") << MNGradient(Qt::red, QColor(), 0) << 1 << false;
    QTest::newRow("texture") << MNGradient(fillPicture(4, 4, Qt::red), 1.0, false) << 2 << true;
    QTest::newRow("null texture") << MNGradient(MNPixmap(), 1.0, false) << 2 << false;
    QTest::newRow("default") << MNGradient() << 3 << false;
}

void TestFills::kindAndValidity()
{
    QFETCH(MNGradient, fill);
    QFETCH(int, kind);
    QFETCH(bool, valid);
    QCOMPARE(fill.kind(), kind);
    QCOMPARE(fill.isValid(), valid);
}

// The width of 101 is odd on purpose: the centre is expected at 50, not 50.5, which shows that the
// halving is done in whole numbers. Height 50 gives a middle of 25.
void TestFills::gradientBrush_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");

    const QRectF r(0, 0, 101, 50);
    QTest::newRow("0 top to bottom") << 0 << r << QPointF(50, 0) << QPointF(50, 50);
    QTest::newRow("2 right to left") << 2 << r << QPointF(101, 25) << QPointF(0, 25);
    QTest::newRow("3 bottom right to top left") << 3 << r << QPointF(101, 50) << QPointF(0, 0);
    QTest::newRow("5 bottom left to top right") << 5 << r << QPointF(0, 50) << QPointF(101, 0);
    // Both out-of-range rows start at the top centre, but their ends differ. 9 leaves 1 when
    // divided by 8 and ends bottom left; the largest int leaves 7 and ends bottom right.
    QTest::newRow("out of range starts top centre") << 9 << r << QPointF(50, 0) << QPointF(0, 50);
    QTest::newRow("huge direction")
            << std::numeric_limits<int>::max() << r << QPointF(50, 0) << QPointF(101, 50);
    // The left edge 0.5 becomes 1 and the top -0.5 becomes -1. Half the width is 50 in whole
    // numbers, so x is 1 + 50 = 51, and a height of 50 puts the end at -1 + 50 = 49.
    QTest::newRow("rect rounded half away from zero")
            << 0 << QRectF(0.5, -0.5, 100.5, 49.5) << QPointF(51, -1) << QPointF(51, 49);
}

void TestFills::gradientBrush()
{
    QFETCH(int, direction);
    QFETCH(QRectF, rect);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);

    const MNGradient fill(Qt::red, Qt::blue, direction);
    const QBrush brush = fill.brush(rect);
    QCOMPARE(brush.style(), Qt::LinearGradientPattern);
    // QBrush hands back a base-class pointer that is null for non-gradient styles, so the style
    // check has to come first; a failed QCOMPARE leaves the function. The brush owns the gradient
    // and must outlive this pointer.
    const auto *gradient = static_cast<const QLinearGradient *>(brush.gradient());
    QCOMPARE(gradient->start(), start);
    QCOMPARE(gradient->finalStop(), end);
    const QGradientStops stops = gradient->stops();
    // Checked before first() and last(), which need a list that is not empty.
    QCOMPARE(stops.size(), 2);
    QCOMPARE(stops.first(), QGradientStop(0.0, QColor(Qt::red)));
    QCOMPARE(stops.last(), QGradientStop(1.0, QColor(Qt::blue)));
}

// Directions are eighths of a turn, so an angle counts as angle / 45 steps, rounded, and the sum
// wraps within 0 to 7. From 7, 90 degrees is 2 steps: 9 wraps to 1. 22 degrees is 0.49 of a step
// and changes nothing, while 23 is 0.51 and moves one on. -22.5 rounds to -1, which wraps to 7,
// and -1080 is 24 whole steps back, or three full turns.
void TestFills::rotateDirection_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("expected");

    QTest::newRow("7 by 90") << 7 << 90.0 << 1;
    QTest::newRow("0 by -45") << 0 << -45.0 << 7;
    QTest::newRow("0 by 22") << 0 << 22.0 << 0;
    QTest::newRow("0 by 23") << 0 << 23.0 << 1;
    QTest::newRow("half step rounds away from zero") << 0 << 22.5 << 1;
    QTest::newRow("negative half step") << 0 << -22.5 << 7;
    QTest::newRow("full turns") << 3 << -1080.0 << 3;
    QTest::newRow("not a number leaves it") << 5 << std::numeric_limits<double>::quiet_NaN() << 5;
}

void TestFills::rotateDirection()
{
    QFETCH(int, direction);
    QFETCH(double, angle);
    QFETCH(int, expected);

    MNGradient fill(Qt::red, Qt::blue, direction);
    fill.rotateDirection(angle);
    QCOMPARE(fill.direction(), expected);
}

// Division is in whole numbers: 255 and 0 give 127, and 10 and 11 give 10. If either colour of a
// gradient is invalid there is nothing to average and the first colour is returned as it is, so an
// invalid start gives an invalid result even when the end is red.
void TestFills::averageColour_data()
{
    QTest::addColumn<MNGradient>("fill");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("gradient halves each component, dropping the remainder")
            << MNGradient(QColor(255, 0, 0, 255), QColor(0, 0, 255, 255), 0)
            << QColor(127, 0, 127, 255);
    QTest::newRow("alpha averaged too")
            << MNGradient(QColor(10, 20, 30, 0), QColor(11, 21, 31, 255), 0)
            << QColor(10, 20, 30, 127);
    QTest::newRow("gradient from invalid") << MNGradient(QColor(), Qt::red, 0) << QColor();
    QTest::newRow("gradient to invalid") << MNGradient(Qt::red, QColor(), 0) << QColor(Qt::red);
    QTest::newRow("solid") << MNGradient(QColor(Qt::green)) << QColor(Qt::green);
    QTest::newRow("default") << MNGradient() << QColor();
}

void TestFills::averageColour()
{
    QFETCH(MNGradient, fill);
    QFETCH(QColor, expected);
    QCOMPARE(fill.averageColour(), expected);
}

void TestFills::equality_data()
{
    QTest::addColumn<MNGradient>("a");
    QTest::addColumn<MNGradient>("b");
    QTest::addColumn<bool>("equal");

    // Same size and pixels under different names, so a row using both shows that the picture's
    // name has no say in whether two fills are equal.
    const MNPixmap brick = fillPicture(8, 4, Qt::red, QStringLiteral("brick"));
    const MNPixmap stone = fillPicture(8, 4, Qt::red, QStringLiteral("stone"));

    QTest::newRow("tile sizes within rounding, names differ")
            << MNGradient(brick, 1.0, true) << MNGradient(stone, 1.0 + 1e-15, true) << true;
    QTest::newRow("tile sizes differ")
            << MNGradient(brick, 1.0, false) << MNGradient(brick, 1.1, false) << false;
    QTest::newRow("mirroring differs")
            << MNGradient(brick, 1.0, false) << MNGradient(brick, 1.0, true) << false;
    QTest::newRow("one pixel differs")
            << MNGradient(pictureWithPixel(8, 4, QPoint(0, 0), Qt::white), 1.0, false)
            << MNGradient(pictureWithPixel(8, 4, QPoint(0, 0), Qt::black), 1.0, false) << false;
    QTest::newRow("defaults") << MNGradient() << MNGradient() << true;
    // A fill made from two equal reds is solid, so its direction of 5 must not count against a
    // fill made from one red.
    QTest::newRow("solid") << MNGradient(QColor(Qt::red)) << MNGradient(Qt::red, Qt::red, 5)
                           << true;
    QTest::newRow("solid colours differ")
            << MNGradient(QColor(Qt::red)) << MNGradient(QColor(Qt::blue)) << false;
    QTest::newRow("gradient directions differ")
            << MNGradient(Qt::red, Qt::blue, 1) << MNGradient(Qt::red, Qt::blue, 2) << false;
    QTest::newRow("gradient end colours differ")
            << MNGradient(Qt::red, Qt::blue, 1) << MNGradient(Qt::red, Qt::green, 1) << false;
    // Both fills are invalid and have no usable colour, yet they differ because one is the default
    // kind and the other solid.
    QTest::newRow("kinds differ") << MNGradient() << MNGradient(QColor()) << false;
}

// Compares in both directions, since an equality that depends on operand order would pass a
// one-way check, and ties != to the opposite of ==.
void TestFills::equality()
{
    QFETCH(MNGradient, a);
    QFETCH(MNGradient, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
    QCOMPARE(a != b, !equal);
}

void TestFills::textureBrush()
{
    const MNGradient fill(fillPicture(200, 100, Qt::red), 0.5, false);
    // The tile size is a width, and the height follows from the picture's shape: 0.5 * 100 / 200 =
    // 0.25.
    QCOMPARE(fill.tileHeight(), 0.25);

    const QBrush brush = fill.brush(0, 0, 10, 10);
    QCOMPARE(brush.style(), Qt::TexturePattern);
    QCOMPARE(brush.texture().size(), QSize(200, 100));
    // The picture is scaled by 167 * 0.5 / 200 = 0.4175 on both axes, which makes a tile 83.5 wide
    // and 41.75 high. The same factor on both axes keeps the picture's proportions.
    QCOMPARE(brush.transform(), QTransform::fromScale(167 * 0.5 / 200, 167 * 0.5 / 200));

    // Mirrored: a picture twice the size at the same scale per copy.
    const MNGradient mirrored(fillPicture(200, 100, Qt::red), 0.5, true);
    const QBrush mirroredBrush = mirrored.brush(0, 0, 10, 10);
    QCOMPARE(mirroredBrush.texture().size(), QSize(400, 200));
    QCOMPARE(mirroredBrush.transform(), brush.transform());
}

void TestFills::mirroredTile()
{
    // One red corner in a 2 by 2 picture makes each flip visible. The tile puts the original top
    // left, its mirror image to the right and both again upside down below, so the red pixel lands
    // in all four corners of the 4 by 4 result.
    QImage image = filledImage(2, 2, Qt::white);
    image.setPixelColor(0, 0, Qt::red);
    const MNGradient fill(pixmapFromImage(image, QString(), QStringLiteral("PNG")), 1.0, true);

    // A copy made before the tile is built builds its own; one made after
    // shares the result. Both must paint the same tile.
    const MNGradient before(fill);
    const QImage tile = fill.brush(0, 0, 1, 1).texture().toImage();
    const MNGradient after(fill);
    QCOMPARE(before.brush(0, 0, 1, 1).texture().toImage(), tile);
    QCOMPARE(after.brush(0, 0, 1, 1).texture().toImage(), tile);

    QCOMPARE(tile.size(), QSize(4, 4));
    const QList<QPoint> red = { QPoint(0, 0), QPoint(3, 0), QPoint(0, 3), QPoint(3, 3) };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const QColor expected = red.contains(QPoint(x, y)) ? QColor(Qt::red) : Qt::white;
            QCOMPARE(tile.pixelColor(x, y), expected);
        }
    }
}

// Inputs that cannot give a normal texture still have to give a brush that paints. A size of 0
// would mean a scale of 0, a transform that cannot be inverted; the fill is expected to report a
// tile height of 1.0 instead.
void TestFills::degenerateTextureBrush()
{
    // No picture: plain white.
    const QBrush white = MNGradient(MNPixmap(), 1.0, true).brush(0, 0, 5, 5);
    QCOMPARE(white.style(), Qt::SolidPattern);
    QCOMPARE(white.color(), QColor(Qt::white));

    // A tile size that is not positive must still give a usable brush.
    const MNGradient zero(fillPicture(200, 100, Qt::red), 0.0, false);
    QCOMPARE(zero.tileHeight(), 1.0);
    const QBrush brush = zero.brush(0, 0, 5, 5);
    QVERIFY(brush.transform().isInvertible());

    QPixmap canvas(20, 20);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.fillRect(canvas.rect(), brush);
    // Painting has to be finished before the canvas is read back.
    painter.end();
    // The picture is red throughout, so this pixel must be red wherever the tile edges fall.
    QCOMPARE(canvas.toImage().pixelColor(10, 10), QColor(Qt::red));

    // Solid and default fills paint with their first colour.
    QCOMPARE(MNGradient(QColor(Qt::green)).brush(0, 0, 5, 5).color(), QColor(Qt::green));
}

// With no format given, an opaque picture becomes JPG once either side exceeds 256: 100 by 257
// does, 256 by 256 does not. Transparency or a null image gives PNG, and a format that is given
// wins over the rule. The plain string literals are stored by QtTest as QString, which is why
// those columns have that type.
void TestFills::formatRule_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("wide opaque") << filledImage(300, 100, Qt::red) << QString() << "JPG";
    QTest::newRow("tall opaque") << filledImage(100, 257, Qt::red) << QString() << "JPG";
    QTest::newRow("256 square stays PNG") << filledImage(256, 256, Qt::red) << QString() << "PNG";
    QTest::newRow("wide with alpha")
            << filledImage(300, 100, QColor(255, 0, 0, 128), QImage::Format_ARGB32) << QString()
            << "PNG";
    QTest::newRow("null") << QImage() << QString() << "PNG";
    QTest::newRow("given format kept") << filledImage(300, 100, Qt::red) << "BMP"
                                       << "BMP";
}

void TestFills::formatRule()
{
    QFETCH(QImage, image);
    QFETCH(QString, format);
    QFETCH(QString, expected);

    const MNPixmap pixmap = pixmapFromImage(image, QStringLiteral("pic"), format);
    QCOMPARE(pixmap.format(), expected);
    QCOMPARE(pixmap.name(), QStringLiteral("pic"));
    // A copy must carry the format along with the pixels.
    QCOMPARE(MNPixmap(pixmap).format(), expected);
}

// The last argument says whether names count too. The pointer form also accepts null pointers, and
// a null pointer does not match a real picture.
void TestFills::matching()
{
    const MNPixmap red = fillPicture(10, 10, Qt::red, QStringLiteral("a"));
    const MNPixmap redB = fillPicture(10, 10, Qt::red, QStringLiteral("b"));
    const MNPixmap redWide = fillPicture(11, 10, Qt::red, QStringLiteral("a"));
    // The two pictures differ only in their bottom right pixel, so a comparison that stops short
    // of the last one would wrongly call them equal.
    const MNPixmap dotted = pictureWithPixel(10, 10, QPoint(9, 9), Qt::red);
    const MNPixmap plain = pictureWithPixel(10, 10, QPoint(9, 9), Qt::white);
    const MNPixmap null;

    QVERIFY(samePixmap(&null, &null, true));
    QVERIFY(!samePixmap(&red, nullptr, false));
    QVERIFY(!samePixmap(nullptr, &red, false));
    QVERIFY(samePixmap(&red, &redB, false));
    QVERIFY(!samePixmap(&red, &redB, true));
    QVERIFY(!pixmapsMatch(red, redWide, false));
    QVERIFY(!pixmapsMatch(dotted, plain, false));
    QVERIFY(pixmapsMatch(MNPixmap(), MNPixmap(), true));
}

void TestFills::aspectRatio()
{
    // A null pixmap has no height to divide by, so its ratio is given as 1.0. Otherwise it is
    // width over height.
    QCOMPARE(pixmapAspectRatio(QPixmap()), 1.0);
    QCOMPARE(pixmapAspectRatio(fillPicture(200, 100, Qt::red)), 2.0);
    QCOMPARE(pixmapAspectRatio(fillPicture(100, 400, Qt::red)), 0.25);
}

// The circle's diameter is the longer side of the requested size, and the 30 by 60 source must
// cover it whatever its own shape.
void TestFills::roundPixmap()
{
    const MNPixmap source = fillPicture(30, 60, Qt::red, QStringLiteral("guest"));

    const MNPixmap wide = ::roundPixmap(source, QSize(100, 50));
    QCOMPARE(wide.size(), QSize(100, 50));
    QCOMPARE(wide.name(), QString());
    QCOMPARE(wide.format(), QStringLiteral("PNG"));
    const QImage image = wide.toImage();
    // The circle is 100 across, centred: the corners fall outside it, the
    // middle of every edge inside.
    QCOMPARE(image.pixelColor(2, 2).alpha(), 0);
    QCOMPARE(image.pixelColor(97, 47).alpha(), 0);
    QCOMPARE(image.pixelColor(50, 25), QColor(Qt::red));
    QCOMPARE(image.pixelColor(50, 1), QColor(Qt::red));
    QCOMPARE(image.pixelColor(5, 25), QColor(Qt::red));

    const QImage square = ::roundPixmap(source, QSize(40, 40)).toImage();
    QCOMPARE(square.pixelColor(1, 1).alpha(), 0);
    QCOMPARE(square.pixelColor(20, 20), QColor(Qt::red));

    // A size with no width gives a null pixmap, whereas a null source gives a fully transparent
    // picture of the size asked for.
    QVERIFY(::roundPixmap(source, QSize(0, 10)).isNull());
    const MNPixmap fromNull = ::roundPixmap(QPixmap(), QSize(10, 10));
    QCOMPARE(fromNull.size(), QSize(10, 10));
    QCOMPARE(fromNull.toImage().pixelColor(5, 5).alpha(), 0);
}

// The number is the limit for the longer side and the other side follows: 200 by 100 limited to 50
// becomes 50 by 25, and 100 by 1000 limited to 400 becomes 40 by 400. The name is dropped. The
// formats agree with the rule in formatRule_data, as 400 is above 256.
void TestFills::scaledPixmap()
{
    const MNPixmap small = ::scaledPixmap(fillPicture(200, 100, Qt::red, QStringLiteral("x")), 50);
    QCOMPARE(small.size(), QSize(50, 25));
    QCOMPARE(small.name(), QString());
    QCOMPARE(small.format(), QStringLiteral("PNG"));

    const MNPixmap large = ::scaledPixmap(fillPicture(100, 1000, Qt::red), 400);
    QCOMPARE(large.size(), QSize(40, 400));
    QCOMPARE(large.format(), QStringLiteral("JPG"));

    QVERIFY(::scaledPixmap(QPixmap(), 50).isNull());
}

// A file gives its name up to the first full stop, without any query and with %20 decoded. An
// address ending in a slash has no file name, so host and path are used instead and keep their
// full stops. A length of -1 sets no limit; with 6, the three dots count towards it, leaving three
// letters.
void TestFills::imageNameFromLocation_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("expected");

    QTest::newRow("file name up to its first full stop")
            << "/home/ann/pictures/room plan.final.png" << -1 << "room plan";
    QTest::newRow("address of a file")
            << "https://example.com/img/photo.jpg?size=2" << -1 << "photo";
    QTest::newRow("address ending in a slash")
            << "https://example.com/gallery/" << -1 << "example.com/gallery";
    QTest::newRow("plain http host") << "http://example.com/" << -1 << "example.com";
    QTest::newRow("encoded file url") << "file:///tmp/table%20one.png" << -1 << "table one";
    QTest::newRow("shortened") << "/tmp/averylongname.png" << 6 << "ave...";
}

void TestFills::imageNameFromLocation()
{
    QFETCH(QString, location);
    QFETCH(int, maxLength);
    QFETCH(QString, expected);
    QCOMPARE(::imageNameFromLocation(location, maxLength), expected);
}

// The list holds pointers to copies, which outlive the pixmap that storeOnce was called on; that
// is why calling it on a temporary works here. Whoever holds the list has to delete them.
void TestFills::storeOnce()
{
    QList<MNPixmap *> store;
    const MNPixmap red = fillPicture(6, 6, Qt::red, QStringLiteral("first"));

    MNPixmap *stored = red.storeOnce(store);
    QCOMPARE(store.size(), 1);
    QVERIFY(stored != &red);
    QCOMPARE(stored->name(), QStringLiteral("first"));
    QCOMPARE(stored->format(), red.format());

    // Same pixels under another name: the stored one is reused.
    QCOMPARE(fillPicture(6, 6, Qt::red, QStringLiteral("second")).storeOnce(store), stored);
    QCOMPARE(store.size(), 1);

    MNPixmap *blue = fillPicture(6, 6, Qt::blue).storeOnce(store);
    QVERIFY(blue != stored);
    QCOMPARE(store.size(), 2);
    // A new picture goes to the end, so those already stored keep their positions.
    QCOMPARE(store.last(), blue);

    qDeleteAll(store);
}

// The class is declared in a .cpp file, so the moc output included after this line has to be
// compiled here to supply its meta-object.
MN_TEST_MAIN(TestFills)
#include "tst_fills.moc"

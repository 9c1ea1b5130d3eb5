// The stationery design: its items, picture pool, copies for undo, and the
// page arithmetic of cards (record places, guides, snapping, mirroring).
#include "mnpixmap.h"
#include "mnstationerydocument.h"
#include "mnstationerygeometry.h"
#include "mntestmain.h"

#include <QImage>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Fills the whole image with one colour and gives every picture the same name and format, so
// pictures made here differ only in size and pixels.
MNPixmap picture(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return pixmapFromImage(image, QStringLiteral("p"), QStringLiteral("PNG"));
}

} // namespace

// Each slot builds its own documents and items, so the tests share no state and can run alone. Qt
// Test pairs a slot with the one of the same name ending in _data and runs it once per row that
// one adds.
class TestStationeryDesign : public QObject
{
    Q_OBJECT

private slots:
    void newDesign();
    void newItemSizes();
    void newTextTakesFirstTextsLook();
    void picturePool();
    void copyForUndo();
    void keepItemsInside();
    void hitTests_data();
    void hitTests();
    void textSizeFollowsPoints();
    void fieldsAndUnits();
    void mapping();
    void pageRecords();
    void pageCount_data();
    void pageCount();
    void guides();
    void snap_data();
    void snap();
    void mirror();
};

void TestStationeryDesign::newDesign()
{
    const MNStationeryDocument d;
    QCOMPARE(d.pageWidth(), 210.0);
    QCOMPARE(d.pageHeight(), 297.0);
    QCOMPARE(d.itemWidth(), 210.0);
    QCOMPARE(d.itemHeight(), 297.0);
    // QCOMPARE compares doubles with a tolerance relative to their size, so against 0.0 only an
    // exact zero passes.
    QCOMPARE(d.leftMargin() + d.topMargin() + d.hGap() + d.vGap(), 0.0);
    QCOMPARE(d.itemsPerPage(), 1);
    QCOMPARE(d.guides(), 0);
    QCOMPARE(d.borderThickness(), 0);
    QCOMPARE(d.borderColour(), QColor(Qt::black));
    QCOMPARE(d.backgroundColour(), QColor(Qt::white));
    QVERIFY(!d.hFold() && !d.vFold() && !d.cutMarks());
    QCOMPARE(d.itemPer() + d.sortBy() + d.units(), 0);
    // Every guest ("All") until the user chooses.
    QCOMPARE(d.filter(), 4);
    QCOMPARE(d.displayedRecord(), 1);
    QCOMPARE(d.startPosition(), 1);
    QVERIFY(d.items().isEmpty());
    QCOMPARE(d.imageCount(), 0);
    // An index outside the pool, here with nothing in it, must give a null pointer and not an
    // access out of range.
    QVERIFY(!d.image(-1));
    QVERIFY(!d.image(0));
}

void TestStationeryDesign::newItemSizes()
{
    MNStationeryDocument d;
    // The sizes expected below are fractions of the 50 mm height: 6.25 is an eighth of it, 25 a
    // half and 12.5 a quarter.
    d.setItemWidth(90);
    d.setItemHeight(50);
    auto *spot = d.addColourSpot(10, 10);
    QCOMPARE(spot->width(), 6.25);
    QCOMPARE(spot->fieldName(), QStringLiteral("Meal"));
    QCOMPARE(d.addYouAreHere(10, 10)->height(), 25.0);
    QCOMPARE(d.addGuestImage(10, 10)->width(), 12.5);
    auto *image = d.addUserImage(30, 20);
    QCOMPARE(image->width(), 12.5);
    QVERIFY(image->isConstrained());
    QVERIFY(image->isEmpty());
    // New items go to the front.
    QCOMPARE(d.items().first(), image);
    QCOMPARE(d.itemsInDrawingOrder().first(), spot);

    // A second picture takes the first one's picture and size.
    image->setImage(d.addImage(picture(4, 2, qRgb(1, 2, 3))));
    // Width and constraint are moved away from the 12.5 and true that a new picture starts with,
    // so the second picture can only have them from the first.
    image->setWidth(40);
    image->setConstrained(false);
    auto *second = d.addUserImage(5, 5);
    // The pointers are compared, not the pixels: both items refer to the one picture in the pool.
    QCOMPARE(second->image(), image->image());
    QCOMPARE(second->width(), 40.0);
    QVERIFY(!second->isConstrained());
}

void TestStationeryDesign::newTextTakesFirstTextsLook()
{
    MNStationeryDocument d;
    // With no other text in the design there is no look to borrow, so these are the built-in
    // defaults.
    auto *plain = d.addText(1, 1, QStringLiteral("a"));
    QCOMPARE(plain->font().family(), QStringLiteral("times"));
    QCOMPARE(plain->pointSize(), 18);
    QCOMPARE(plain->alignment(), int(Qt::AlignHCenter));
    plain->setColour(Qt::red);
    plain->setAlignment(Qt::AlignLeft);
    // Bold and left alignment reach the third text by way of the second: the second borrows them
    // from this text when it is added, then turns blue, and the third borrows all three from the
    // second.
    plain->setBold(true);
    auto *second = d.addText(2, 2, QStringLiteral("b"));
    second->setColour(Qt::blue);
    second->setSelected(true);
    // The first text in list order (now the second one added) lends its look.
    auto *third = d.addText(3, 3, QStringLiteral("c"));
    QCOMPARE(third->colour(), QColor(Qt::blue));
    QVERIFY(third->isBold());
    QCOMPARE(third->alignment(), int(Qt::AlignLeft));
    // Selection is not part of the borrowed look: adding the third text leaves the second one
    // selected.
    QCOMPARE(d.selectedItem(), second);
}

void TestStationeryDesign::picturePool()
{
    MNStationeryDocument d;
    MNPixmap red = picture(6, 4, qRgb(200, 0, 0));
    MNPixmap *pooled = d.addImage(red);
    // The same pixels under another name and format are the same picture.
    MNPixmap renamed(red, QStringLiteral("other"), QStringLiteral("JPG"));
    QCOMPARE(d.addImage(renamed), pooled);
    QCOMPARE(d.findImage(renamed), pooled);
    QCOMPARE(d.imageCount(), 1);
    QImage changed = red.toImage();
    // Only the last pixel of the 6 x 4 picture changes, so a comparison has to reach the very end
    // of the data to tell the two apart.
    changed.setPixel(5, 3, qRgb(0, 0, 1));
    MNPixmap *other = d.addImage(pixmapFromImage(changed, QString(), QStringLiteral("PNG")));
    QVERIFY(other != pooled);
    QCOMPARE(d.imageCount(), 2);

    auto *item = d.addUserImage(1, 1);
    item->setImage(other);
    // No item uses the red picture, so it is dropped, and the result says that something was
    // removed. The picture in use keeps its address but is found at index 0 afterwards; the second
    // call has nothing to remove and returns false.
    QVERIFY(d.pruneUnusedImages());
    QCOMPARE(d.imageCount(), 1);
    QCOMPARE(d.image(0), other);
    QVERIFY(!d.pruneUnusedImages());
}

void TestStationeryDesign::copyForUndo()
{
    MNStationeryDocument d;
    // The values set here differ from those of a new design (filter 4, start position 1, no
    // guides), so the copy cannot match by keeping its own defaults.
    d.setFilter(3);
    d.setSortBy(1);
    d.setUnits(1);
    d.setItemsAcross(2);
    d.setGuides(4);
    d.setStartPosition(3);
    auto *image = d.addUserImage(10, 10);
    image->setImage(d.addImage(picture(3, 3, qRgb(9, 9, 9))));
    auto *text = d.addText(5, 6, QStringLiteral("{guest_first_name}"));
    text->setSelected(true);
    text->setRotation(90);

    MNStationeryDocument copy;
    // The copy is assigned to a design that already exists, which runs the assignment operator;
    // writing it as one declaration would run the copy constructor instead.
    copy = d;
    QCOMPARE(copy.items().size(), 2);
    QCOMPARE(copy.itemsAcross(), 2);
    QCOMPARE(copy.guides(), 4);
    QCOMPARE(copy.startPosition(), 3);
    // Filter, sort order and units are written with the design: an undo
    // step brings them back with it.
    QCOMPARE(copy.filter(), 3);
    QCOMPARE(copy.sortBy(), 1);
    QCOMPARE(copy.units(), 1);
    // The casts depend on the list order. The text was added after the picture, so it lies in
    // front at index 0 and the picture at index 1.
    auto *copiedText = static_cast<MNStationeryTextDrawingItem *>(copy.items().at(0));
    QCOMPARE(copiedText->text(), text->text());
    QCOMPARE(copiedText->rotation(), 90);
    QVERIFY(copiedText->isSelected());
    // The copy owns a picture of its own, pooled.
    auto *copiedImage = static_cast<MNStationeryUserImageDrawingItem *>(copy.items().at(1));
    QVERIFY(copiedImage->image() != image->image());
    QCOMPARE(copiedImage->image(), copy.image(0));
    QVERIFY(pixmapsMatch(*copiedImage->image(), *image->image(), false));
    // Editing the copy leaves the original alone.
    copiedText->moveBy(1, 1);
    QCOMPARE(text->x(), 5.0);
}

void TestStationeryDesign::keepItemsInside()
{
    MNStationeryDocument d;
    d.setItemWidth(90);
    d.setItemHeight(50);
    auto *inside = d.addGuestImage(40, 20);
    // The result tells whether anything had to move; an item that is already inside gives false.
    QVERIFY(!d.keepItemsInside());
    auto *outside = d.addGuestImage(-3, 20);
    auto *beyond = d.addGuestImage(95, 60);
    QVERIFY(d.keepItemsInside());
    QCOMPARE(QPointF(outside->x(), outside->y()), QPointF(0, 20));
    // The position is limited to the card, not the whole outline: (95, 60) becomes (90, 50),
    // exactly on the far corner, and part of the item may still reach over the edge.
    QCOMPARE(QPointF(beyond->x(), beyond->y()), QPointF(90, 50));
    QCOMPARE(QPointF(inside->x(), inside->y()), QPointF(40, 20));
}

void TestStationeryDesign::hitTests_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("hit");
    // A 20 x 10 mm picture at (50, 50).
    QTest::newRow("upright edge") << 0 << QPointF(60, 55) << true;
    // The position is the centre. Upright, the picture covers x 40 to 60 and y 45 to 55 with the
    // edges included, so 60 is a hit and 60.01 a miss.
    QTest::newRow("upright past the edge") << 0 << QPointF(60.01, 50) << false;
    // A quarter turn swaps the sides: the picture now covers x 45 to 55 and y 40 to 60. The point
    // (56, 50) would be a hit upright but misses here, and 270 degrees covers the same area as 90.
    QTest::newRow("turned: taller") << 90 << QPointF(50, 60) << true;
    QTest::newRow("turned: narrower") << 90 << QPointF(56, 50) << false;
    QTest::newRow("turned: side edge") << 270 << QPointF(55, 40) << true;
}

void TestStationeryDesign::hitTests()
{
    QFETCH(int, rotation);
    QFETCH(QPointF, point);
    QFETCH(bool, hit);
    MNStationeryYouAreHereImageDrawingItem item(50, 50, rotation, 20, 10);
    QCOMPARE(item.contains(point.x(), point.y()), hit);
}

void TestStationeryDesign::textSizeFollowsPoints()
{
    MNStationeryTextDrawingItem text(50, 20, 0, Qt::black, QStringLiteral("Name"),
                                     QFont(QStringLiteral("times"), 12), Qt::AlignLeft, false,
                                     false);
    double width = 0;
    double height = 0;
    double lines = 0;
    // All three results come back through the arguments. The height follows from the point size, a
    // little under the 4.233 mm that 12 points make at 72 to the inch.
    text.measure(width, height, lines);
    QCOMPARE(lines, 1.0);
    QVERIFY(qAbs(height - 4.1833) < 1e-3);
    // The width depends on the fonts installed on the machine, so no exact number is expected and
    // the points below are worked out from the measured value.
    QVERIFY(width > 0);
    // Left aligned: the box starts at the position.
    QVERIFY(text.contains(50 + width, 20 + height / 2));
    QVERIFY(!text.contains(49.9, 20));
    // Turned by 90 degrees, the text runs down the card from its position, from y 20 to 20 +
    // width, so 19.9 lies just before its start.
    text.setRotation(90);
    QVERIFY(text.contains(50, 20 + width / 2));
    QVERIFY(!text.contains(50, 19.9));
    // Any other alignment is centred on the position.
    text.setRotation(0);
    text.setAlignment(Qt::AlignJustify);
    // This point is half a width left of the position; with left alignment the box would start at
    // 50 and miss it.
    QVERIFY(text.contains(50 - width / 2, 20));

    text.setText(QStringLiteral("one\ntwo"));
    // The one-line height has to be saved here, because the next call writes the new height into
    // the same variable.
    const double oneLine = height;
    text.measure(width, height, lines);
    // Lines are measured in font heights, so two lines count nearly 2.
    QVERIFY(lines > 1.8 && lines <= 2.0);
    QVERIFY(height > 1.8 * oneLine);
}

void TestStationeryDesign::fieldsAndUnits()
{
    MNStationeryTextDrawingItem text(0, 0, 0, Qt::black, QStringLiteral("Hi {guest_first_name}"),
                                     QFont(), Qt::AlignHCenter, false, false);
    QVERIFY(text.hasFields());
    // A field needs a name between two braces: the first pair is empty and the last brace is never
    // closed.
    text.setText(QStringLiteral("{} and {"));
    QVERIFY(!text.hasFields());
    QFont font;
    font.setWeight(QFont::Medium);
    text.setFont(font);
    // Medium is heavier than the normal weight but must not count as bold.
    QVERIFY(!text.isBold());

    MNStationeryDocument d;
    d.addText(1, 1, QStringLiteral("{table_name}"));
    QVERIFY(d.anyTextMatches(QRegularExpression(QStringLiteral("\\{table_(\\w)+\\}"))));
    QVERIFY(!d.anyTextMatches(QRegularExpression(QStringLiteral("\\{guest_(\\w)+\\}"))));
    // This search ignores case: the design holds the name in small letters.
    QVERIFY(d.anyTextContains(QStringLiteral("{TABLE_NAME}")));

    QCOMPARE(MNStationeryDocument::convertUnits(25.4, 0, 1), 1.0);
    QCOMPARE(MNStationeryDocument::convertUnits(1, 1, 0), 25.4);
    // Unit 0 is millimetres and 1 is inches. Between any other pair, such as 2 and 0 here, the
    // value comes back unchanged.
    QCOMPARE(MNStationeryDocument::convertUnits(5, 2, 0), 5.0);
}

void TestStationeryDesign::mapping()
{
    // A 100 x 50 mm card on a 400 x 400 pixel canvas spans rows 100 to 300.
    const MNStationeryMapping m(100, 50, 400, 400);
    // The scale is the smaller of 400 / 100 and 400 / 50, so 4 pixels per mm. The height becomes
    // 50 x 4 = 200, and half of the 200 rows left over goes above the card.
    QCOMPARE(m.drawnWidth(), 400);
    QCOMPARE(m.drawnHeight(), 200);
    QCOMPARE(m.mmToPixel(50, 25), QPoint(200, 200));
    QCOMPARE(m.mmToPixel(0, 0), QPoint(0, 100));
    // A length is only scaled, 10 x 4 = 40; the offset of 100 rows belongs to points.
    QCOMPARE(m.mmToPixels(10), 40);
    QCOMPARE(m.pixelToMm(0, 100), QPointF(0, 0));
    // A tall area on a wide device is centred across.
    const MNStationeryMapping tall(50, 100, 400, 400);
    QCOMPARE(tall.mmToPixel(0, 0), QPoint(100, 0));
}

void TestStationeryDesign::pageRecords()
{
    // 2 across, 3 down, start position 4, 10 records; places count row by
    // row from 1.
    const auto recordAt = [](int page, int place) {
        // Turns a place into a column and row counted from 0: place 4 gives column 1, row 1.
        return stationeryPageRecord(page, (place - 1) % 2, (place - 1) / 2, 2, 3, 4);
    };
    // Three places before the start stay blank, so 3 + 10 = 13 places are needed, which takes
    // three pages of 6.
    QCOMPARE(stationeryPageCount(10, 6, 4, true), 3);
    QList<int> page1;
    for (int place = 1; place <= 6; ++place)
        page1 << recordAt(1, place);
    // Records count from 0, and a negative number marks a place before the start position. Later
    // pages go on counting: page 2, place 6 is 6 + 5 - 3 = 8.
    QCOMPARE(page1, QList<int>({ -3, -2, -1, 0, 1, 2 }));
    QCOMPARE(recordAt(2, 1), 3);
    QCOMPARE(recordAt(2, 6), 8);
    QCOMPARE(recordAt(3, 1), 9);
    // Past the last record: skipped by the renderer.
    QCOMPARE(recordAt(3, 2), 10);
}

void TestStationeryDesign::pageCount_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("pageMode");
    QTest::addColumn<int>("pages");
    // The start position leaves 3 places blank, and 3 + 5 = 8 places fill two pages of 4.
    QTest::newRow("pages") << 5 << 4 << 4 << true << 2;
    QTest::newRow("single items ignore the start") << 5 << 1 << 4 << false << 5;
    // The blank places alone must not make a page: 2 of them rounded up would give one, but
    // without records there is nothing to print.
    QTest::newRow("no records") << 0 << 4 << 3 << true << 0;
    QTest::newRow("exactly full") << 8 << 4 << 1 << true << 2;
}

void TestStationeryDesign::pageCount()
{
    QFETCH(int, records);
    QFETCH(int, perPage);
    QFETCH(int, start);
    QFETCH(bool, pageMode);
    QFETCH(int, pages);
    QCOMPARE(stationeryPageCount(records, perPage, start, pageMode), pages);
}

void TestStationeryDesign::guides()
{
    // Guides 3 on a 100 x 50 mm card on a 400 x 400 canvas.
    const MNStationeryMapping m(100, 50, 400, 400);
    const QPoint topLeft = m.mmToPixel(0, 0);
    const QPoint bottomRight = m.mmToPixel(100, 50);
    // Three guides cut the 200 rows into four parts of 50. The list starts with the near edge and
    // leaves out the far one, so it has one entry more than there are guides.
    QCOMPARE(stationeryGuideLines(topLeft.y(), bottomRight.y() - topLeft.y(), 3),
             QList<int>({ 100, 150, 200, 250 }));
    QCOMPARE(stationeryGuideLines(topLeft.x(), bottomRight.x() - topLeft.x(), 3),
             QList<int>({ 0, 100, 200, 300 }));
    // Without guides the near edge is left out as well.
    QVERIFY(stationeryGuideLines(0, 100, 0).isEmpty());
}

void TestStationeryDesign::snap_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("guides");
    QTest::addColumn<double>("snapped");
    // The guides on 100 mm lie at 25, 50 and 75, and 37.5 is exactly halfway between the first
    // two.
    QTest::newRow("tie goes to the lower guide") << 37.5 << 100.0 << 3 << 25.0;
    QTest::newRow("nearest") << 70.0 << 100.0 << 3 << 75.0;
    // Snapping has no limit on distance, and the edges do not attract: 3 is closer to 0 but still
    // goes to the only guide at 30.
    QTest::newRow("one guide centres") << 3.0 << 60.0 << 1 << 30.0;
    QTest::newRow("no guides") << 3.0 << 60.0 << 0 << 3.0;
}

void TestStationeryDesign::snap()
{
    QFETCH(double, value);
    QFETCH(double, length);
    QFETCH(int, guides);
    QFETCH(double, snapped);
    QCOMPARE(stationerySnap(value, length, guides), snapped);
}

void TestStationeryDesign::mirror()
{
    MNStationeryDocument d;
    d.setItemWidth(100);
    d.setItemHeight(60);
    auto *item = d.addText(20, 30, QStringLiteral("Anna"));
    // This puts another item in front of the text, so the copy is first in the list only if
    // mirroring really puts it there.
    d.addGuestImage(1, 1);
    MNStationeryDrawingItem *copy = mirrorStationeryItem(d, *item);
    QCOMPARE(d.items().first(), copy);
    QCOMPARE(d.items().size(), 3);
    // The copy lies as far from the right edge as the original from the left: 100 - 20 = 80. The
    // value 30 is the middle of the 60 mm height.
    QCOMPARE(QPointF(copy->x(), copy->y()), QPointF(80, 30));
    QCOMPARE(copy->rotation(), 180);
    QCOMPARE(copy->text(), QStringLiteral("Anna"));
    QCOMPARE(QPointF(item->x(), item->y()), QPointF(20, 30));
    QCOMPARE(item->rotation(), 0);
}

// The class is declared in a source file, so the moc output has to be included below for its
// signals and slots to link.
MN_TEST_MAIN(TestStationeryDesign)
#include "tst_stationerydesign.moc"

// Table and seat items: every table shape drawn with its outline, seats and
// labels where the geometry puts them; labels, counts, tips, markers and the
// seat-number font.
#include "mncontact.h"
#include "mndocument.h"
#include "mngraphicstexts.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmarkergraphicsitem.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnrecordingshell.h"
#include "mnseatgraphicsitem.h"
#include "mnseattextgraphicsitem.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegeometry.h"
#include "mntablegraphicsitem.h"
#include "mntestgraphicsscene.h"
#include "mntestmain.h"
#include "mntestsupport.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include <memory>

namespace {

// The arguments of addTable that the tests vary. The defaults describe an unturned rectangular
// table without seats, so a test sets just the fields it needs, and the default constructor lets
// the struct travel as a column of test data.
struct ShapeSpec
{
    int shape = MNTable::Rectangular;
    int across = 0;
    int down = 0;
    int across2 = 0;
    int down2 = 0;
    // Filled for E-shaped tables, which get their seats by section here and leave the four seat
    // numbers above at 0.
    QList<MNSection> sections;
    // Nonzero in the rows for curved shapes: both for the custom table, the first alone for the
    // curved row of seats.
    int end1 = 0;
    int end2 = 0;
    int angle = 0;
};

// Fills in the arguments the tests leave alone. Tests with several tables pass a position of their
// own, so that the pictures taken round the tables do not overlap.
MNTable *addTable(MNDocument &doc, const ShapeSpec &s, const QString &name = QStringLiteral("Tbl"),
                  const QPointF &position = QPointF(1000, 1000))
{
    return doc.addTable(QString(), s.shape, name, s.across, s.down, s.across2, s.down2, s.sections,
                        position, 0.0, QString(), false, true, 0.0, 0.0, s.angle, false, {}, 1,
                        true, false, true, MNGradient(), s.end1, s.end2);
}

// Builds the display name as first name, blank, last name, and leaves the guest unseated. Tests
// that need a meal, notes or a picture call the document directly.
MNGuest *addGuest(MNDocument &doc, const QString &first, const QString &last,
                  MNGroup *group = nullptr)
{
    return doc.addGuest(QString(), false, first + QLatin1Char(' ') + last, QString(), first, last,
                        QString(), QString(), 0, 0, false, QString(), MNPixmap(), false, 1,
                        QString(), MNGuestContact(), {}, group, false);
}

// Each prong has two seats on either side. With three prongs there are two gaps between them, so
// two gaps by two sides by two seats give the eight inner seats that nameOnlyWidths counts.
QList<MNSection> eSections()
{
    return { MNSection(QStringLiteral("Top"), 4, 1, 1), MNSection(QStringLiteral("Left"), 1, 2, 2),
             MNSection(QStringLiteral("Middle"), 1, 2, 2),
             MNSection(QStringLiteral("Right"), 1, 2, 2) };
}

// The part of the scene around the item and its seats, at half size, on white.
QImage renderAround(QGraphicsScene &scene, const QGraphicsItem *item)
{
    // The children's bounds are joined in because seats lie outside the table's own rectangle; 20
    // more units on each side keep their outlines in the picture.
    const QRectF source = item->sceneBoundingRect()
                                  .united(item->mapRectToScene(item->childrenBoundingRect()))
                                  .adjusted(-20, -20, 20, 20);
    QImage image(qCeil(source.width() / 2.0), qCeil(source.height() / 2.0), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The image sides were rounded up, so the source is stretched the fraction of a pixel needed
    // to fill them. Keeping the aspect ratio would shift the picture instead, and pixel positions
    // are worked out from the source's corner.
    scene.render(&painter, QRectF(image.rect()), source, Qt::IgnoreAspectRatio);
    return image;
}

// Counts the pixels that are not pure white, so it suits images filled with white before painting.
// A null area means the whole image, and an area wholly outside the image counts 0.
int inkIn(const QImage &image, const QRect &area = QRect())
{
    const QRect r = area.isNull() ? image.rect() : area.intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) != qRgb(255, 255, 255);
    }
    return n;
}

// Gives -1 for images of different sizes. That fails a test for equality with 0 and a test for
// more than some number alike, so a changed size passes for neither a match nor a difference.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    }
    return n;
}

} // namespace

// Most checks on appearance work by comparison: render a table, change one display setting of the
// scene, render again and count the pixels that differ. Exact pictures are avoided, as letters
// come out differently from one font to the next. Checks on position compare the items with what
// the table geometry computes for the same table. Document, settings and shell are fresh for each
// test, while the scenes are locals.
class tst_TableItems : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyShapeDrawsOutlineSeatsAndLabel_data();
    void everyShapeDrawsOutlineSeatsAndLabel();
    void seatsTurnByDisplayMode_data();
    void seatsTurnByDisplayMode();
    void imageSeatStandsUprightWithItsOutline_data();
    void imageSeatStandsUprightWithItsOutline();
    void countsFollowTheTableDisplay();
    void placeMarkersSkipHiddenEmptySeats();
    void seatNumberFontFitsEachSide();
    void tableToolTip();
    void seatToolTip();
    void labelTextByNameOrder_data();
    void labelTextByNameOrder();
    void displayNamesAreEscaped_data();
    void displayNamesAreEscaped();
    void labelsShrinkToFitAndNeverGrow();
    void nameOnlyWidths();
    void markersAndHighlights();
    void editAndSearch();
    void snapPoints();
    void namesStayReadableOnAnyFill_data();
    void namesStayReadableOnAnyFill();

private:
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<MNRecordingShell> m_shell;
};

void tst_TableItems::init()
{
    // The settings come before the document and outlive it, so whatever the document reads or
    // writes meets the test's settings. Cleanup releases the three in the reverse order.
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
    m_shell = std::make_unique<MNRecordingShell>(m_doc.get());
}

void tst_TableItems::cleanup()
{
    m_shell.reset();
    m_doc.reset();
    m_settings.reset();
}

void tst_TableItems::everyShapeDrawsOutlineSeatsAndLabel_data()
{
    QTest::addColumn<ShapeSpec>("spec");
    // Keeps each shape to one line. The four numbers go to across, down, across2 and down2 in that
    // order, and the last two, for curved ends, may be left out.
    const auto row = [](const char *name, int shape, int a, int b, int a2, int b2, int end1 = 0,
                        int end2 = 0) {
        ShapeSpec spec;
        spec.shape = shape;
        spec.across = a;
        spec.down = b;
        spec.across2 = a2;
        spec.down2 = b2;
        spec.end1 = end1;
        spec.end2 = end2;
        QTest::newRow(name) << spec;
    };
    // A round table passes its whole seat number as the first value.
    row("circular", MNTable::Circular, 8, 0, 0, 0);
    row("rectangular", MNTable::Rectangular, 3, 1, 0, 0);
    // The four old head shapes are given by number. They ask for four seats, yet the test expects
    // no seat items for them.
    row("old head 2", 2, 4, 0, 0, 0);
    row("old head 3", 3, 4, 0, 0, 0);
    row("old head 4", 4, 4, 0, 0, 0);
    row("old head 5", 5, 4, 0, 0, 0);
    row("custom with curved ends", MNTable::Custom, 3, 2, 2, 3, 90, 60);
    row("head", MNTable::Head, 5, 0, 0, 0);
    row("banquet", MNTable::Banquet, 4, 0, 0, 0);
    row("semi-circular", MNTable::SemiCircular, 2, 4, 0, 0);
    row("oval", MNTable::Oval, 10, 0, 0, 0);
    row("row of seats", MNTable::SeatRow, 6, 0, 0, 0);
    row("curved row of seats", MNTable::SeatRow, 6, 0, 0, 0, 120);
    ShapeSpec e;
    e.shape = MNTable::EShaped;
    e.sections = eSections();
    QTest::newRow("E-shaped with sections") << e;
    row("serpentine", MNTable::Serpentine, 7, 2, 4, 2);
    row("half serpentine", MNTable::HalfSerpentine, 5, 2, 3, 2);
    ShapeSpec turned;
    turned.shape = MNTable::Rectangular;
    turned.across = 3;
    turned.down = 1;
    turned.angle = 30;
    QTest::newRow("rectangular turned") << turned;
}

void tst_TableItems::everyShapeDrawsOutlineSeatsAndLabel()
{
    QFETCH(ShapeSpec, spec);
    MNTable *table = addTable(*m_doc, spec);
    // At most two guests are seated, so a table with more seats shows occupied and empty ones
    // together, and a table with fewer is not overrun.
    for (int i = 0; i < qMin(2, table->seatCount()); ++i)
        m_doc->assignGuest(addGuest(*m_doc, QStringLiteral("G%1").arg(i), QStringLiteral("X")),
                           table, i, false, false);
    MNTestGraphicsScene scene(m_doc.get());
    scene.build();
    MNTableGraphicsItem *item = scene.findTableItem(table);
    QVERIFY(item);
    const bool oldHead = spec.shape >= MNTable::OldHead && spec.shape <= MNTable::OldHeadLast;

    // Seats where the geometry puts them, one per seat, in seat order.
    const MNTableGeometry geometry(*table, m_doc->chairSize(MNUnitMetres));
    // The places are asked for in the scene's own seat display, because the geometry takes the
    // display mode as an input.
    const QList<MNSeatPlace> places = geometry.seatPlaces(scene.seatDisplay());
    // Old heads have no seat items, so the loop over the seats below is skipped for them.
    QCOMPARE(item->seatItems().size(), oldHead ? 0 : table->seatCount());
    const QImage image = renderAround(scene, item);
    // Repeats the rectangle that renderAround computes. The two must stay alike, margin of 20
    // included, or the scene points below would be turned into the wrong pixels.
    const QRectF source = item->sceneBoundingRect()
                                  .united(item->mapRectToScene(item->childrenBoundingRect()))
                                  .adjusted(-20, -20, 20, 20);
    for (int i = 0; i < item->seatItems().size(); ++i) {
        MNSeatGraphicsItem *seat = item->seatItem(i);
        QCOMPARE(seat->seatIndex(), i);
        QCOMPARE(seat->seatAngle(), places.at(i).angle);
        // The geometry gives places relative to the table. Mapping them through the item applies
        // its position and angle, which is what tests the turned table.
        const QPointF expected = item->mapToScene(places.at(i).position);
        const QPointF actual = seat->mapToScene(seat->anchor());
        QVERIFY2(QLineF(expected, actual).length() < 0.01,
                 qPrintable(QStringLiteral("seat %1").arg(i)));
        // The seat's symbol is drawn at its place.
        const QPointF pixel = (actual - source.topLeft()) / 2.0;
        // The box of 17 by 17 pixels is centred on the seat and holds 289 pixels. More than 20
        // inked ones show that a symbol is there without fixing its look.
        QVERIFY2(inkIn(image, QRect(pixel.toPoint() - QPoint(8, 8), QSize(17, 17))) > 20,
                 qPrintable(QStringLiteral("seat %1").arg(i)));
    }
    // The outline: ink inside the table's own rectangle.
    if (!oldHead) {
        // From scene to picture: take off the source's corner, then halve, as the picture is drawn
        // at half size.
        const QRectF top = item->mapRectToScene(item->objectRect()).translated(-source.topLeft());
        QVERIFY(inkIn(image, QRectF(top.topLeft() / 2.0, top.size() / 2.0).toRect()) > 50);
        QVERIFY(!item->shape().isEmpty());
    } else {
        // An empty shape leaves nothing for Qt to hit, so an old head cannot be picked by clicking
        // on it.
        QVERIFY(item->shape().isEmpty());
    }
    // The label: hiding the names changes the picture, except on a row of
    // seats, which carries no name of its own.
    scene.setTableDisplay(7);
    // Display 7 leaves the name out, while the first picture was taken with the scene's initial
    // display.
    const QImage unnamed = renderAround(scene, item);
    if (spec.shape == MNTable::SeatRow)
        QCOMPARE(differingPixels(image, unnamed), 0);
    else
        QVERIFY(differingPixels(image, unnamed) > 10);
}

void tst_TableItems::seatsTurnByDisplayMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("seat");
    QTest::addColumn<int>("pageAngle");
    // A rectangular table turned by 30: seat 2 is its right-hand seat (90).
    QTest::newRow("circles stay upright") << int(MNSeatDisplay::CircularName) << 2 << 0;
    // The seat faces 90 on a table turned by 30, which makes 120 on the page.
    QTest::newRow("rectangles turn with the seat") << int(MNSeatDisplay::Rectangular) << 2 << 120;
    QTest::newRow("chairs turn with the seat") << int(MNSeatDisplay::ChairName) << 0 << 30;
    // The text's x axis runs outward from the table. A seat facing 120 clockwise from up points 30
    // clockwise from the right, and that is the angle the axis is measured by.
    QTest::newRow("radial names run outward") << int(MNSeatDisplay::NameOnlyRadial) << 2 << 30;
}

void tst_TableItems::seatsTurnByDisplayMode()
{
    QFETCH(int, mode);
    QFETCH(int, seat);
    QFETCH(int, pageAngle);
    ShapeSpec spec;
    spec.across = 2;
    spec.down = 1;
    spec.angle = 30;
    MNTable *table = addTable(*m_doc, spec);
    MNTestGraphicsScene scene(m_doc.get());
    scene.setSeatDisplay(MNSeatDisplay::Enum(mode));
    scene.build();
    MNSeatGraphicsItem *item = scene.seatItem(table, seat);
    QVERIFY(item);
    // Maps the item's own x axis to the scene to read its turn. QLineF counts angles
    // counter-clockwise, hence the minus sign in the comparison.
    const QLineF axis(item->mapToScene(QPointF(0, 0)), item->mapToScene(QPointF(100, 0)));
    // The second alternative accepts an angle just short of a full turn: 359.995 for an expected 0
    // is off by 0.005 and not by 360.
    QVERIFY2(qAbs(normalizedAngleDegrees(-axis.angle()) - pageAngle) < 0.01
                     || qAbs(normalizedAngleDegrees(-axis.angle()) - pageAngle - 360) < 0.01,
             qPrintable(QString::number(-axis.angle())));
    // Wherever the item was shifted to, its anchor is the seat's place.
    const MNTableGeometry geometry(*table, m_doc->chairSize(MNUnitMetres));
    const QPointF place = geometry.seatPlaces(mode).at(seat).position;
    // The anchor is mapped to the table item, the frame the geometry's places are given in, so no
    // scene position enters here.
    QVERIFY(QLineF(item->mapToParent(item->anchor()), place).length() < 0.01);
    if (mode == MNSeatDisplay::ChairName) {
        // The name above the symbol widens the seat's bounds upwards.
        const QRectF r = item->objectRect();
        // Bounds are 3.5 units wider on each side, and the name takes another 0.6 of the height
        // above. For a seat 100 high the bounds start 63.5 above it.
        QCOMPARE(item->boundingRect(), r.adjusted(-3.5, -0.6 * r.height() - 3.5, 3.5, 3.5));
    }
}

void tst_TableItems::imageSeatStandsUprightWithItsOutline_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("square image") << int(MNSeatDisplay::SquareImage);
    QTest::newRow("square image and name") << int(MNSeatDisplay::SquareImageName);
}

// A rectangular table turned by 30 degrees, its right-hand seat (120 on the
// page) showing the guest's picture: the picture and the seat's square both
// stand upright on the page, one inside the other.
void tst_TableItems::imageSeatStandsUprightWithItsOutline()
{
    QFETCH(int, mode);
    ShapeSpec spec;
    spec.across = 2;
    spec.down = 1;
    spec.angle = 30;
    MNTable *table = addTable(*m_doc, spec);
    // Plain green tells the picture apart from the other things drawn on the seat when the pixels
    // are sorted below.
    QImage face(60, 60, QImage::Format_RGB32);
    face.fill(Qt::green);
    MNGuest *guest = m_doc->addGuest(
            QString(), false, QStringLiteral("Ann Lee"), QString(), QStringLiteral("Ann"),
            QStringLiteral("Lee"), QString(), QString(), 0, 0, false, QString(),
            pixmapFromImage(face, QStringLiteral("face"), QStringLiteral("PNG")), false, 1,
            QString(), MNGuestContact(), {}, nullptr, false);
    m_doc->assignGuest(guest, table, 2, false, true);
    MNTestGraphicsScene scene(m_doc.get());
    scene.setSeatDisplay(MNSeatDisplay::Enum(mode));
    scene.build();
    MNSeatGraphicsItem *item = scene.seatItem(table, 2);
    QVERIFY(item);

    // The seat alone, turned as the page shows it, on white.
    const QRectF r = item->objectRect();
    // Twice the seat's width leaves room for the square even if it were turned, when its diagonal
    // reaches about 1.41 times the width.
    const int side = qCeil(r.width() * 2);
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.translate(side / 2.0, side / 2.0);
        const QTransform page = item->sceneTransform();
        // Keeps the turn and drops the shift of the scene position. Combined with the translation
        // above, it turns the seat first and then moves its origin to the middle of the image.
        painter.setTransform(QTransform(page.m11(), page.m12(), page.m21(), page.m22(), 0, 0),
                             true);
        QStyleOptionGraphicsItem option;
        item->paint(&painter, &option, nullptr);
    }
    // Both start as null rectangles and grow by union to the bounds of the inked and of the green
    // pixels.
    QRect ink;
    QRect green;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.rgb() != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
            // The limits leave some play, as smoothing and scaling may shift the green slightly at
            // the picture's edge.
            if (c.green() > 200 && c.red() < 60 && c.blue() < 60)
                green |= QRect(x, y, 1, 1);
        }
    }
    // Upright: the ink is the square with its 3-unit pen, no wider; a square
    // turned on the page would spread a third further.
    QVERIFY2(qAbs(ink.width() - (r.width() + 3)) <= 3 && qAbs(ink.height() - (r.height() + 3)) <= 3,
             qPrintable(QStringLiteral("%1 x %2 for %3").arg(ink.width()).arg(ink.height())
                                .arg(r.width())));
    QVERIFY(ink.contains(green));
    // The picture must also fill more than half the seat, so a stray patch of green does not pass.
    QVERIFY(green.width() > r.width() / 2);
    // The square's corners are drawn where an upright square has them.
    const QPoint corner = ink.topLeft() + QPoint(1, 1);
    // A turned square touches its bounds at single points and leaves their corners white, so an
    // inked corner shows an upright one.
    QVERIFY(image.pixelColor(corner).rgb() != qRgb(255, 255, 255));
}

void tst_TableItems::countsFollowTheTableDisplay()
{
    ShapeSpec spec;
    spec.across = 3;
    spec.down = 1;
    MNTable *empty = addTable(*m_doc, spec, QStringLiteral("Empty"), QPointF(600, 600));
    MNTable *full = addTable(*m_doc, spec, QStringLiteral("Full"), QPointF(1800, 600));
    // Three guests at one table and none at the other: the display with counts has to treat the
    // two differently.
    for (int i = 0; i < 3; ++i)
        m_doc->assignGuest(addGuest(*m_doc, QStringLiteral("G%1").arg(i), QStringLiteral("X")),
                           full, i, false, false);
    MNTestGraphicsScene scene(m_doc.get());
    scene.build();
    MNTableGraphicsItem *emptyItem = scene.findTableItem(empty);
    MNTableGraphicsItem *fullItem = scene.findTableItem(full);
    // Both pictures are taken before the display changes and serve as the reference for the
    // comparisons that follow.
    const QImage emptyName = renderAround(scene, emptyItem);
    const QImage fullName = renderAround(scene, fullItem);
    scene.setTableDisplay(2); // "Name+assigned"
    // A table without guests shows no count, not even a zero, so its picture stays the same to the
    // pixel.
    QCOMPARE(differingPixels(renderAround(scene, emptyItem), emptyName), 0);
    const QImage fullCount = renderAround(scene, fullItem);
    QVERIFY(differingPixels(fullCount, fullName) > 20);
    // The count is blue: somewhere its ink is bluer than anything else.
    int blue = 0;
    for (int y = 0; y < fullCount.height(); ++y) {
        for (int x = 0; x < fullCount.width(); ++x) {
            const QColor c = fullCount.pixelColor(x, y);
            // Asks blue to lead both other channels by more than 40, which black or grey letters
            // and their smoothed edges do not do.
            blue += c.blue() > c.red() + 40 && c.blue() > c.green() + 40;
        }
    }
    QVERIFY(blue > 10);
    // "None" shows neither name nor count; "Name" only the name.
    scene.setTableDisplay(0);
    // Display 0 must bring back exactly the picture the scene started with; no trace of the count
    // may stay behind.
    QCOMPARE(differingPixels(renderAround(scene, fullItem), fullName), 0);
    scene.setTableDisplay(7);
    QVERIFY(differingPixels(renderAround(scene, fullItem), fullName) > 0);
}

void tst_TableItems::placeMarkersSkipHiddenEmptySeats()
{
    ShapeSpec spec;
    spec.across = 3;
    spec.down = 1;
    MNTable *table = addTable(*m_doc, spec);
    MNTestGraphicsScene scene(m_doc.get());
    scene.build();
    MNTableGraphicsItem *item = scene.findTableItem(table);
    const QImage bare = renderAround(scene, item);
    scene.setShowPlaceSettings(1);
    // Both marker settings are compared with the picture without markers, not with each other.
    QVERIFY(differingPixels(renderAround(scene, item), bare) > 50);
    scene.setShowPlaceSettings(3);
    QVERIFY(differingPixels(renderAround(scene, item), bare) > 20);
    // Hidden empty seats get no marker; an occupied seat keeps its own.
    scene.setHideEmptySeats(true);
    // Hiding the empty seats changes the picture by itself. A new reference without markers is
    // needed, or the comparison would measure the vanished seats.
    scene.setShowPlaceSettings(0);
    const QImage hidden = renderAround(scene, item);
    scene.setShowPlaceSettings(1);
    QCOMPARE(differingPixels(renderAround(scene, item), hidden), 0);
    m_doc->assignGuest(addGuest(*m_doc, QStringLiteral("Ann"), QStringLiteral("Lee")), table, 0,
                       false, false);
    scene.setShowPlaceSettings(0);
    // Seating Ann brings her seat into view, so the reference is taken again; what differs
    // afterwards is her marker.
    const QImage seated = renderAround(scene, item);
    scene.setShowPlaceSettings(1);
    QVERIFY(differingPixels(renderAround(scene, item), seated) > 20);
}

void tst_TableItems::seatNumberFontFitsEachSide()
{
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(40);
    font.setBold(true);
    const int small = MNTableGraphicsItem::seatNumberFont(font, 20).pixelSize();
    const int large = MNTableGraphicsItem::seatNumberFont(font, 40).pixelSize();
    // Each side gets its own fitting, also when asked in turn.
    QCOMPARE(MNTableGraphicsItem::seatNumberFont(font, 20).pixelSize(), small);
    QVERIFY(large > small);
    // Twice the side should give about twice the font; two pixels of play cover the rounding of
    // whole pixel sizes.
    QVERIFY(qAbs(large - 2 * small) <= 2);
    // The font goes in bold and comes out at normal weight.
    QCOMPARE(MNTableGraphicsItem::seatNumberFont(font, 20).weight(), QFont::Normal);
    // "99" fills nine tenths of the side at most.
    const QFontMetricsF metrics(MNTableGraphicsItem::seatNumberFont(font, 40));
    // Nine tenths of 40 is 36; one more pixel is allowed for the font's whole-pixel size.
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("99")) <= 0.9 * 40 + 1);
    QVERIFY(metrics.height() <= 0.9 * 40 + 1);
}

void tst_TableItems::tableToolTip()
{
    MNGroup *group = m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("G"), QString());
    ShapeSpec round;
    round.shape = MNTable::Circular;
    round.across = 4;
    MNTable *circular = addTable(*m_doc, round, QStringLiteral("<b>A&B</b>"));
    // Editing puts the notes in, as the helper leaves them empty. Everything else keeps the values
    // the table was made with, and the 4 seats are passed again.
    m_doc->editTable(circular, circular->name(), circular->shape(), 4, 0, 0, 0, {},
                     QStringLiteral("<img src=\"file:///etc/passwd\">"), false, true, 0.0, 0.0, 0,
                     false, {}, 1, true, false, true, MNGradient(), 0, 0);
    MNGuest *guest = addGuest(*m_doc, QStringLiteral("<i>Ann</i>"), QStringLiteral("Lee"), group);
    m_doc->assignGuest(guest, circular, 1, false, false);
    ShapeSpec rect;
    rect.across = 2;
    rect.down = 1;
    MNTable *rectangular = addTable(*m_doc, rect, QStringLiteral("R"), QPointF(2000, 2000));
    MNTestGraphicsScene scene(m_doc.get());
    scene.build();

    const QString tip = scene.findTableItem(circular)->toolTipText(0);
    // Only the tip's own tags may remain as tags. The name, notes and guest below all bring
    // mark-up with them and have to appear as typed.
    QVERIFY2(tip.startsWith(QStringLiteral("<b>Name:</b> &lt;b&gt;A&amp;B&lt;/b&gt;<br/>")),
             qPrintable(tip));
    QVERIFY(!tip.contains(QStringLiteral("<img")));
    QVERIFY(tip.contains(QStringLiteral("<b>Notes:</b> &lt;img")));
    QVERIFY(tip.contains(QStringLiteral("<b>Guests:</b> &lt;i&gt;Ann&lt;/i&gt; Lee")));
    // Four seats with one guest leave three unassigned. The text is compared as one piece, so the
    // order of the lines counts too.
    QVERIFY(tip.contains(QStringLiteral("<br/><b>Seats:</b> 4<br/><b>Assigned seats:</b> 1"
                                        "<br/><b>Unassigned seats:</b> 3<br/><b>Locked seats:</b> 0"
                                        "<br/><b>VIP table:</b> No")));
    // One size for a round table, width and depth for the others.
    const QRegularExpression oneSize(QStringLiteral("<b>Size:</b> [0-9.,]+ metres<br/>"));
    // The pattern wants the word metres straight after the first number, so a tip giving width and
    // depth would not match. Comma and point are both accepted as decimal mark.
    QVERIFY(oneSize.match(tip).hasMatch());
    const QRegularExpression twoSizes(
            QStringLiteral("<b>Size:</b> [0-9.,]+ x [0-9.,]+ metres<br/>"));
    const QString rectTip = scene.findTableItem(rectangular)->toolTipText(0);
    QVERIFY2(twoSizes.match(rectTip).hasMatch(), qPrintable(rectTip));
    // Nobody sits at the rectangular table, and the line for guests is left out rather than shown
    // empty.
    QVERIFY(!rectTip.contains(QStringLiteral("Guests:")));
}

void tst_TableItems::seatToolTip()
{
    // The field is defined for the document, but the guest made below gets no value for it.
    m_doc->setCustomFields({ MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Side"), {},
                                                QVariant(), QString(), 1.0, 0) },
                           {}, false);
    MNGroup *group =
            m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("<Oaks>"), QString());
    ShapeSpec spec;
    spec.across = 2;
    spec.down = 1;
    MNTable *table = addTable(*m_doc, spec);
    MNGuest *guest = addGuest(*m_doc, QStringLiteral("Ann"), QStringLiteral("<Lee>"), group);
    m_doc->setGuestNotes(guest, QStringLiteral("Likes <b>cake</b>"));
    m_doc->assignGuest(guest, table, 1, false, false);
    MNTestGraphicsScene scene(m_doc.get());
    scene.build();

    // An empty seat has no tip at all, not even its number.
    QVERIFY(scene.seatItem(table, 0)->toolTipText(0).isEmpty());
    const QString tip = scene.seatItem(table, 1)->toolTipText(2);
    // Seats are counted from 0 in the code and from 1 for the reader, so index 1 reads as seat 2.
    QVERIFY2(tip.startsWith(QStringLiteral("<b>Seat:</b> 2<br/><b>Name:</b> ")), qPrintable(tip));
    QVERIFY(tip.contains(QStringLiteral("&lt;Lee&gt;")));
    QVERIFY(tip.contains(QStringLiteral("<br/><b>Group:</b> &lt;Oaks&gt;")));
    // The guest has no meal, and an empty meal gets no line, in contrast to the empty custom field
    // checked at the end.
    QVERIFY(!tip.contains(QStringLiteral("Meal:")));
    QVERIFY(tip.contains(QStringLiteral("<br/><b>RSVP:</b> Accepted<br/><b>VIP:</b> No"
                                        "<br/><b>Locked:</b> No")));
    QVERIFY(tip.contains(QStringLiteral("<br/><b>Notes:</b> Likes &lt;b&gt;cake&lt;/b&gt;")));
    // A custom field without a value still has its line.
    QVERIFY(tip.endsWith(QStringLiteral("<br/><b>Side:</b> ")));
}

void tst_TableItems::labelTextByNameOrder_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("seat");
    QTest::addColumn<QString>("text");
    QTest::newRow("display name") << 0 << 1 << "Ann Lee";
    QTest::newRow("last name first") << 1 << 1 << "Lee, Ann";
    // Seat numbers start at 1 for the reader, so index 1 gives "2". The next row shows that the
    // number also stands on an empty seat, where a name would leave the label blank.
    QTest::newRow("seat number") << 11 << 1 << "2";
    QTest::newRow("seat number of an empty seat") << 11 << 0 << "1";
    QTest::newRow("name on an empty seat") << 0 << 0 << "";
    QTest::newRow("meal") << 12 << 1 << "Fish";
    QTest::newRow("special") << 13 << 1 << "Nuts";
    QTest::newRow("notes, not folded") << 14 << 1 << "line 1\nline 2";
    QTest::newRow("group") << 15 << 1 << "Oaks";
    QTest::newRow("custom name format") << 16 << 1 << "Ann Lee & co";
    // Orders from 17 on pick a custom field by position. The document has one, so 17 is its value
    // and 18 finds none and falls back to the display name.
    QTest::newRow("custom field") << 17 << 1 << "Bride";
    QTest::newRow("beyond the custom fields") << 18 << 1 << "Ann Lee";
}

void tst_TableItems::labelTextByNameOrder()
{
    QFETCH(int, order);
    QFETCH(int, seat);
    QFETCH(QString, text);
    m_doc->setCustomFields({ MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Side"), {},
                                                QVariant(), QString(), 1.0, 0) },
                           {}, false);
    // The placeholder is replaced by the display name and the rest is kept as it stands, so Ann
    // Lee gives "Ann Lee & co".
    m_doc->setFloorPlanCustomNameFormat(QStringLiteral("{display} & co"));
    MNGroup *group =
            m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("Oaks"), QString());
    ShapeSpec spec;
    spec.across = 2;
    spec.down = 1;
    MNTable *table = addTable(*m_doc, spec);
    // Every field an order can show gets a value of its own, so a label taken from the wrong field
    // cannot pass by chance.
    MNGuest *guest = m_doc->addGuest(
            QString(), false, QStringLiteral("Ann Lee"), QString(), QStringLiteral("Ann"),
            QStringLiteral("Lee"), QString(), QStringLiteral("Fish"), 0, 0, false,
            QStringLiteral("line 1\nline 2"), MNPixmap(), false, 1, QStringLiteral("Nuts"),
            MNGuestContact(), customValuesById(*m_doc, { QStringLiteral("Bride") }), group, false);
    m_doc->assignGuest(guest, table, 1, false, false);
    MNTestGraphicsScene scene(m_doc.get());
    scene.setNameOrder(order);
    scene.build();
    MNSeatGraphicsItem *item = scene.seatItem(table, seat);
    QCOMPARE(item->labelText(), text);
    // The text item's own notion of an empty label must agree with the seat's text.
    QCOMPARE(item->textItem()->labelIsEmpty(), text.isEmpty());
    // Searches for the first two letters in capitals, such as FI for Fish: the search ignores case
    // and looks at whatever the label shows. Blank labels are left out, having no letters to
    // search for.
    if (!text.isEmpty())
        QVERIFY(item->matchesText(text.left(2).toUpper()));
}

void tst_TableItems::displayNamesAreEscaped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("markup");
    QTest::newRow("plain") << "Ann Lee"
                           << "Ann Lee";
    QTest::newRow("angle brackets") << "Ann <Lee>"
                                    << "Ann &lt;Lee&gt;";
    QTest::newRow("ampersand") << "A & B"
                               << "A &amp; B";
    QTest::newRow("picture") << "<img src=\"file:///etc/passwd\">"
                             << "&lt;img src=&quot;file:///etc/passwd&quot;&gt;";
    // Old plans' "name**note", as the reader turns it into mark-up.
    QTest::newRow("note of an old plan") << "Ann<br/><i>vegan</i>"
                                         << "Ann<br/><i>vegan</i>";
    // Name and note are escaped separately and joined again by the break and italic tags. The
    // inner bold tags and the lone angle bracket thus become text, while the note's frame stays
    // mark-up.
    QTest::newRow("note with mark-up") << "<b>Ann</b><br/><i>x<y</i>"
                                       << "&lt;b&gt;Ann&lt;/b&gt;<br/><i>x&lt;y</i>";
    // Without the closing italic tag this is not taken for a note, and the whole name is escaped
    // as plain text.
    QTest::newRow("unfinished note") << "Ann<br/><i>vegan"
                                     << "Ann&lt;br/&gt;&lt;i&gt;vegan";
}

void tst_TableItems::displayNamesAreEscaped()
{
    QFETCH(QString, name);
    QFETCH(QString, markup);
    QCOMPARE(displayNameMarkup(name), markup);
}

void tst_TableItems::labelsShrinkToFitAndNeverGrow()
{
    QFont font = m_doc->floorPlanSeatFont();
    // At 30 pixels the long name made below is too wide for a seat, which forces the label to
    // shrink.
    font.setPixelSize(30);
    m_doc->setFloorPlanSeatFont(font);
    ShapeSpec spec;
    spec.across = 2;
    spec.down = 1;
    MNTable *table = addTable(*m_doc, spec);
    MNGuest *guest =
            addGuest(*m_doc, QStringLiteral("Maximiliana"), QStringLiteral("Featherstonehaugh"));
    m_doc->assignGuest(guest, table, 0, false, false);
    MNTestGraphicsScene scene(m_doc.get());
    scene.build();
    MNTableGraphicsItem *item = scene.findTableItem(table);
    MNSeatTextGraphicsItem *label = item->seatItem(0)->textItem();
    // Still 0, because the size is worked out when the label is painted and nothing has been
    // painted yet. The rendering that follows is done for this effect, and its picture is dropped.
    QCOMPARE(label->fittedPixelSize(), 0);
    renderAround(scene, item);
    const int shrunk = label->fittedPixelSize();
    QVERIFY(shrunk > 0 && shrunk < 30);
    // Painting again at the same size gives the same size.
    renderAround(scene, item);
    QCOMPARE(label->fittedPixelSize(), shrunk);
    // A short name is drawn at the seat font's own size, not larger.
    guest->setDisplayName(QStringLiteral("Al"));
    renderAround(scene, item);
    QCOMPARE(label->fittedPixelSize(), 30);
    // A smaller seat font is followed at once.
    font.setPixelSize(12);
    m_doc->setFloorPlanSeatFont(font);
    renderAround(scene, item);
    // The short name fits with room to spare, and the label still stays at the font's 12 pixels.
    QCOMPARE(label->fittedPixelSize(), 12);

    // The same name on a table of the same shape elsewhere, on items made
    // after the first was drawn, is drawn as the first: where a label stands
    // plays no part in its size or its look.
    font.setPixelSize(30);
    m_doc->setFloorPlanSeatFont(font);
    guest->setDisplayName(QStringLiteral("Maximiliana Featherstonehaugh"));
    const QImage first = renderAround(scene, item);
    QCOMPARE(label->fittedPixelSize(), shrunk);
    // The second table carries the same name as the first, so that its label cannot make the two
    // pictures differ.
    MNTable *elsewhere = addTable(*m_doc, spec, QStringLiteral("Tbl"), QPointF(2600, 1400));
    MNGuest *twin =
            addGuest(*m_doc, QStringLiteral("Maximiliana"), QStringLiteral("Featherstonehaugh"));
    m_doc->assignGuest(twin, elsewhere, 0, false, false);
    // Added to the scene that is already built, so these items are made after the first label was
    // fitted and drawn.
    MNTableGraphicsItem *farItem = scene.addTableItem(elsewhere);
    const QImage second = renderAround(scene, farItem);
    QCOMPARE(farItem->seatItem(0)->textItem()->fittedPixelSize(), shrunk);
    // QImage compares size and pixels, so both tables must come out identical and not merely
    // similar.
    QCOMPARE(second, first);
}

void tst_TableItems::nameOnlyWidths()
{
    ShapeSpec spec;
    spec.across = 2;
    spec.down = 1;
    MNTable *first = addTable(*m_doc, spec);
    // The chair's size in plan units, the measure the seat rectangles are compared in.
    const double c = m_doc->chairSize(MNUnitPlan);
    {
        // Kept in a block, so this scene is gone before the next one is built on the same
        // document.
        MNTestGraphicsScene scene(m_doc.get());
        scene.setSeatDisplay(MNSeatDisplay::NameOnlyRadial);
        scene.build();
        // Radial names get a strip four chairs long and nine tenths of a chair high; the banquet
        // display below expects three chairs at an ordinary table.
        QCOMPARE(scene.seatItem(first, 0)->objectRect().width(), 4.0 * c);
        QVERIFY(qAbs(scene.seatItem(first, 0)->objectRect().height() - 0.9 * c) < 1e-9);
    }
    // Seats between the prongs of an E-shaped table fit the gap.
    ShapeSpec e;
    e.shape = MNTable::EShaped;
    e.sections = eSections();
    MNTable *eTable = addTable(*m_doc, e, QStringLiteral("E"), QPointF(2000, 1500));
    MNTestGraphicsScene scene(m_doc.get());
    scene.setSeatDisplay(MNSeatDisplay::NameOnlyBanquet);
    scene.build();
    QCOMPARE(scene.seatItem(first, 0)->objectRect().width(), 3.0 * c);
    int inner = 0;
    // The table gives the gap in metres, while the seats are measured in plan units, so it is
    // converted before the comparison.
    const double gap = convertLength(eTable->sectionGap(m_doc->chairSize(MNUnitMetres)),
                                     MNUnitMetres, MNUnitPlan);
    for (MNSeatGraphicsItem *seat : scene.findTableItem(eTable)->seatItems()) {
        if (eTable->isSeatOnOuterSide(seat->seatIndex()))
            continue;
        ++inner;
        // Two seats face each other across a gap and share 95 per cent of it. A gap of 200 gives
        // each 95 units, which leaves 10 free between them.
        QVERIFY(qAbs(seat->objectRect().width() - 0.95 * gap / 2.0) < 1e-9);
    }
    // Without this count the loop could skip every seat and still pass.
    QCOMPARE(inner, 8);
}

void tst_TableItems::markersAndHighlights()
{
    ShapeSpec spec;
    spec.across = 2;
    spec.down = 1;
    MNTable *table = addTable(*m_doc, spec);
    MNGuest *ann = addGuest(*m_doc, QStringLiteral("Ann"), QStringLiteral("Lee"));
    MNGuest *bob = addGuest(*m_doc, QStringLiteral("Bob"), QStringLiteral("Lee"));
    MNGuest *eve = addGuest(*m_doc, QStringLiteral("Eve"), QStringLiteral("Lee"));
    m_doc->assignGuest(ann, table, 0, false, false);
    m_doc->assignGuest(bob, table, 3, false, false);
    MNTestGraphicsScene scene(m_doc.get());
    scene.build();
    // Counts the marker items in the whole scene, so a marker left on some other seat or added
    // twice is noticed.
    const auto markers = [&scene]() {
        int n = 0;
        for (QGraphicsItem *item : scene.items())
            n += dynamic_cast<MNMarkerGraphicsItem *>(item) != nullptr;
        return n;
    };
    MNSeatGraphicsItem *seat = scene.seatItem(table, 0);
    seat->setMarked(true);
    // Marking a marked seat again must not add a second marker, and unmarking an unmarked one,
    // further down, must not take away another seat's.
    seat->setMarked(true);
    QCOMPARE(markers(), 1);
    QVERIFY(seat->isMarked());
    scene.seatItem(table, 1)->setMarked(false);
    QCOMPARE(markers(), 1);

    // Highlighting replaces the marks already there, including the one set by hand on Ann's seat.
    // Eve has no seat and so gets no marker, which leaves Bob's as the only one.
    scene.highlightGuests({ bob, eve });
    QCOMPARE(markers(), 1);
    QVERIFY(!seat->isMarked());
    QVERIFY(scene.seatItem(table, 3)->isMarked());
    scene.highlightGuests({});
    QCOMPARE(markers(), 0);

    // Marks never reach the printed page; a rebuilt table drops its marks.
    scene.highlightGuests({ ann });
    QImage page(200, 200, QImage::Format_ARGB32);
    QPainter painter(&page);
    // Rendering the page takes the marks off the scene itself, and they do not come back
    // afterwards, as the count of 0 shows.
    scene.render(200, 200, 0.1, true, 0, 0, 1, &painter);
    painter.end();
    QCOMPARE(markers(), 0);
    scene.highlightGuests({ ann });
    // Rebuilding drops the mark without any call to clear it, so Ann has to be highlighted again
    // if her seat is to be marked.
    scene.findTableItem(table)->rebuildSeats();
    QCOMPARE(markers(), 0);
    scene.clearHighlights();
}

void tst_TableItems::editAndSearch()
{
    ShapeSpec spec;
    spec.across = 2;
    spec.down = 1;
    MNTable *table = addTable(*m_doc, spec, QStringLiteral("Garden Table"));
    MNGuest *ann = addGuest(*m_doc, QStringLiteral("Ann"), QStringLiteral("Lee"));
    m_doc->assignGuest(ann, table, 2, false, false);
    MNTestGraphicsScene scene(m_doc.get());
    scene.build();
    MNTableGraphicsItem *item = scene.findTableItem(table);
    // The search ignores case and accepts part of the table's name.
    QVERIFY(item->matchesText(QStringLiteral("garden")));
    QVERIFY(!item->matchesText(QStringLiteral("kitchen")));
    item->edit();
    // Editing opens nothing by itself here: the request goes to the shell, which records the table
    // it was asked to edit.
    QCOMPARE(m_shell->editedTables, QList<MNTable *>({ table }));

    QVERIFY(!item->seatItem(0)->isEditable());
    // An empty seat has no guest to edit. The call is allowed all the same and must leave the
    // shell without a request.
    item->seatItem(0)->edit();
    QVERIFY(m_shell->editedGuests.isEmpty());
    QVERIFY(item->seatItem(2)->isEditable());
    item->seatItem(2)->edit();
    QCOMPARE(m_shell->editedGuests, QList<MNGuest *>({ ann }));
    QVERIFY(item->seatItem(2)->isDeletable());
    // A seat follows its table, so it cannot be turned alone, though an occupied one can be
    // deleted.
    QVERIFY(!item->seatItem(2)->isRotatable());
    QCOMPARE(item->seatItem(2)->graphicalObject(), nullptr);
}

void tst_TableItems::snapPoints()
{
    ShapeSpec round;
    round.shape = MNTable::Circular;
    round.across = 6;
    MNTable *circular = addTable(*m_doc, round);
    ShapeSpec old;
    old.shape = 3;
    MNTable *oldHead = addTable(*m_doc, old, QStringLiteral("Old"), QPointF(2000, 2000));
    MNTestGraphicsScene scene(m_doc.get());
    scene.build();
    MNTableGraphicsItem *item = scene.findTableItem(circular);
    const QRectF b = item->boundingRect();
    // The middles of the four edges, in the order left, right, top, bottom. The zeros hold because
    // the item's origin is at the table's centre.
    QCOMPARE(item->snapPoints(),
             (QList<QPointF> { QPointF(b.left(), 0), QPointF(b.right(), 0), QPointF(0, b.top()),
                               QPointF(0, b.bottom()) }));
    // An old head table has nothing to snap to, in line with its empty shape.
    QVERIFY(scene.findTableItem(oldHead)->snapPoints().isEmpty());
}

void tst_TableItems::namesStayReadableOnAnyFill_data()
{
    QTest::addColumn<int>("fillKind");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("rim");
    QTest::addColumn<bool>("rimmed");

    QTest::newRow("dark name on a picture")
            << int(MNGradient::Texture) << QColor(Qt::black) << QColor(Qt::white) << true;
    QTest::newRow("light name on a picture")
            << int(MNGradient::Texture) << QColor(Qt::white) << QColor(Qt::black) << true;
    // The name is black and the gradient runs down to a very dark grey, so somewhere on the table
    // the letters could sink into it.
    QTest::newRow("gradient reaching the name's colour")
            << int(MNGradient::Gradient) << QColor(Qt::black) << QColor(Qt::white) << true;
    // The fill used for this name differs by just 10 in each channel, too little to tell the
    // letters from it.
    QTest::newRow("name close to a plain colour")
            << int(MNGradient::Solid) << QColor(20, 20, 50) << QColor(Qt::white) << true;
    // Black on light grey stands apart by 200 in each channel and needs no rim.
    QTest::newRow("plain colour that stands apart")
            << int(MNGradient::Solid) << QColor(Qt::black) << QColor(Qt::white) << false;
}

void tst_TableItems::namesStayReadableOnAnyFill()
{
    // The name, drawn large in its colour on the fill, keeps a rim of the
    // opposite lightness round its letters wherever the fill could swallow it.
    QFETCH(int, fillKind);
    QFETCH(QColor, text);
    QFETCH(QColor, rim);
    QFETCH(bool, rimmed);
    MNGradient fill;
    if (fillKind == MNGradient::Texture) {
        // A busy picture of mid and dark tones, as a cloth texture is.
        QImage pattern(8, 8, QImage::Format_RGB32);
        // Two pixels in three are dark and one is lighter. Neither tone is pure black or white, so
        // the fill does not supply the rim's colour.
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x)
                pattern.setPixel(x, y, (x + y) % 3 ? qRgb(40, 90, 60) : qRgb(150, 160, 120));
        }
        fill = MNGradient(MNPixmap(QPixmap::fromImage(pattern), QStringLiteral("Cloth"),
                                   QStringLiteral("PNG")),
                          0.2, false);
    } else if (fillKind == MNGradient::Gradient) {
        fill = MNGradient(QColor(250, 250, 240), QColor(20, 20, 20), 2);
    } else {
        // Used by the two plain rows: light grey under the black name, and a dark blue under the
        // name that nearly matches it.
        fill = MNGradient(text == QColor(Qt::black) ? QColor(200, 200, 200) : QColor(30, 30, 60));
    }
    m_doc->setFloorPlanTableTextColour(text);
    QFont font = m_doc->floorPlanTableFont();
    // Large letters have long outlines, enough for the rim to pass the 300 pixels asked for below.
    font.setPixelSize(60);
    m_doc->setFloorPlanTableFont(font);
    // Calls the document directly, since the helper has no argument for a fill.
    MNTable *table = m_doc->addTable(QString(), MNTable::Rectangular, QStringLiteral("HWMH"), 4, 1,
                                     4, 1, {}, QPointF(1000, 1000), 0.0, QString(), false, false,
                                     3.0, 1.5, 0, false, {}, 1, true, false, true, fill, 0, 0);
    MNTestGraphicsScene scene(m_doc.get());
    scene.build();
    MNTableGraphicsItem *item = scene.findTableItem(table);
    const QRectF source = item->sceneBoundingRect();
    // Paints the table at one pixel per unit and counts the pixels that are exactly the rim's
    // colour. The grey ground cannot be mistaken for a black or white rim.
    const auto rimPixels = [&] {
        QImage image(source.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        scene.render(&painter, QRectF(image.rect()), source, Qt::IgnoreAspectRatio);
        painter.end();
        // Well inside the outline.
        const QRect middle = image.rect().adjusted(image.width() / 6, image.height() / 6,
                                                   -image.width() / 6, -image.height() / 6);
        int n = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y) {
            for (int x = middle.left(); x <= middle.right(); ++x)
                n += QColor(image.pixel(x, y)) == rim;
        }
        return n;
    };
    scene.setTableDisplay(7);
    // The count without the name is the reference: pixels of that colour from other parts of the
    // table appear in both counts and cancel out.
    const int without = rimPixels();
    scene.setTableDisplay(0);
    const int with = rimPixels();
    // With a rim the name must add more than 300 such pixels. Without one it must add none:
    // smoothing black letters on grey gives tones between the two and never white.
    if (rimmed)
        QVERIFY2(with - without > 300, qPrintable(QStringLiteral("%1 %2").arg(without).arg(with)));
    else
        QCOMPARE(with, without);
}

MN_TEST_MAIN(tst_TableItems)
#include "tst_tableitems.moc"

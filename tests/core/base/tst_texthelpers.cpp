/*
 * Checks the helpers that convert colours to and from text, choose readable colours, fit fonts to
 * a box, paint centred text, and shorten, join, encode and sort strings. Most slots take their
 * inputs and expected results from a _data table, one run per row. Font and painting tests measure
 * real glyphs or paint into a QImage and look at its pixels, which is why this program needs a GUI
 * application. Some helpers return their result while others change the string or list passed to
 * them, and the tests for those compare the argument after the call.
 */
#include "mntexthelpers.h"
#include "mntestmain.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QtTest>

// The calls are written with "::" because many slots have the name of the function they test, and
// inside the class the plain name would find the slot.
class TestTextHelpers : public QObject
{
    Q_OBJECT

private slots:
    void colourToText_data();
    void colourToText();
    void colourFromText_data();
    void colourFromText();
    void colourToHex_data();
    void colourToHex();
    void contrastingTextColour_data();
    void contrastingTextColour();
    void distinguishableColour_data();
    void distinguishableColour();
    void proximityColour_data();
    void proximityColour();

    void fontFromText();
    void pixelSizedFont();
    void fittingFontPixelSize_data();
    void fittingFontPixelSize();
    void fittingFontPixelSizeShrinksUntilItFits();
    void fontToFitUnchanged_data();
    void fontToFitUnchanged();
    void fontToFitFillsTheBindingDimension_data();
    void fontToFitFillsTheBindingDimension();
    void drawTextVCentred();

    void elideText_data();
    void elideText();
    void abbreviateList_data();
    void abbreviateList();
    void countedSummary_data();
    void countedSummary();
    void joinWithFinalSeparator_data();
    void joinWithFinalSeparator();
    void markup();
    void collapseWhitespace_data();
    void collapseWhitespace();
    void singleLine();
    void percentEncoding_data();
    void percentEncoding();
    void percentDecodeKeepsStrayPercent_data();
    void percentDecodeKeepsStrayPercent();
    void toggleTrailingDot_data();
    void toggleTrailingDot();
    void paddedNumber_data();
    void paddedNumber();
    void smallTexts();
    void sortNumerically_data();
    void sortNumerically();
    void sortNumericallyLongMixedList();
};

// --- Colours ---------------------------------------------------------------

void TestTextHelpers::colourToText_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("text");
    QTest::newRow("opaque red") << QColor(Qt::red) << "255,0,0,255";
    QTest::newRow("translucent") << QColor(1, 22, 133, 44) << "1,22,133,44";
    // An invalid colour gives a null string, not one made of zeros, so it cannot be read back as a
    // black.
    QTest::newRow("invalid") << QColor() << QString();
}

void TestTextHelpers::colourToText()
{
    QFETCH(QColor, colour);
    QFETCH(QString, text);
    const QString result = ::colourToText(colour);
    QCOMPARE(result, text);
    // QCOMPARE takes a null and an empty QString as equal, so the difference needs its own check.
    QCOMPARE(result.isNull(), text.isNull());
    if (colour.isValid())
        QCOMPARE(::colourFromText(result), colour);
}

void TestTextHelpers::colourFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    // Rules for the text form: empty parts are dropped before counting, at least three must
    // remain, a fourth is alpha, and later ones are ignored. So ",10,,20,30," is a colour of three
    // parts, while "10,,20" has two and is invalid.
    QTest::newRow("no alpha means opaque") << "10,20,30" << QColor(10, 20, 30, 255);
    QTest::newRow("with alpha") << "10,20,30,40" << QColor(10, 20, 30, 40);
    QTest::newRow("parts after alpha ignored") << "10,20,30,40,999" << QColor(10, 20, 30, 40);
    QTest::newRow("empty parts dropped") << ",10,,20,30," << QColor(10, 20, 30);
    // Text that is not a number counts as 0, whereas a number outside 0 to 255 makes the whole
    // colour invalid; it is not clamped.
    QTest::newRow("not a number reads as 0") << "x,20,30" << QColor(0, 20, 30);
    QTest::newRow("two parts") << "10,,20" << QColor();
    QTest::newRow("empty") << "" << QColor();
    QTest::newRow("component above 255") << "10,20,300" << QColor();
    QTest::newRow("negative component") << "10,-1,30" << QColor();
    QTest::newRow("alpha above 255") << "10,20,30,256" << QColor();
}

void TestTextHelpers::colourFromText()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    const QColor result = ::colourFromText(text);
    // Validity is compared on its own because an invalid QColor also has an rgba() value, that of
    // opaque black.
    QCOMPARE(result.isValid(), colour.isValid());
    if (colour.isValid())
        QCOMPARE(result.rgba(), colour.rgba());
}

void TestTextHelpers::colourToHex_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("withAlpha");
    QTest::addColumn<QString>("hex");
    // Values below 16 keep their leading zero, 10 giving "0a"; without it the digits of the next
    // component would shift.
    QTest::newRow("two digits each") << QColor(10, 11, 12) << false << "#0a0b0c";
    QTest::newRow("alpha left out") << QColor(255, 128, 0, 204) << false << "#ff8000";
    // Alpha goes last, as in CSS: 204 is cc, giving #ff8000cc. QColor's own HexArgb name puts it
    // first, as #ccff8000, so that form cannot stand in here.
    QTest::newRow("alpha asked for") << QColor(255, 128, 0, 204) << true << "#ff8000cc";
}

void TestTextHelpers::colourToHex()
{
    QFETCH(QColor, colour);
    QFETCH(bool, withAlpha);
    QFETCH(QString, hex);
    QCOMPARE(::colourToHex(colour, withAlpha), hex);
}

void TestTextHelpers::contrastingTextColour_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("soft");
    QTest::addColumn<QColor>("text");
    // Greys 127 and 128 pin the switch from white to black text to a single step of brightness.
    QTest::newRow("grey 128 is light") << QColor(128, 128, 128) << false << QColor(Qt::black);
    QTest::newRow("grey 127 is dark") << QColor(127, 127, 127) << false << QColor(Qt::white);
    // Soft asks for a dark or light grey instead of full black or white; which side is chosen
    // still depends on the background.
    QTest::newRow("soft on light") << QColor(Qt::yellow) << true << QColor(64, 64, 64);
    QTest::newRow("soft on dark") << QColor(Qt::blue) << true << QColor(208, 208, 208);
    // An even mean of (0, 219, 0) is 73, which would count as dark and call for white text. Black
    // is expected, so green has to weigh much more than a third.
    QTest::newRow("green weighs most") << QColor(0, 219, 0) << false << QColor(Qt::black);
    QTest::newRow("translucent text stays opaque")
            << QColor(0, 0, 0, 10) << false << QColor(Qt::white);
}

void TestTextHelpers::contrastingTextColour()
{
    QFETCH(QColor, background);
    QFETCH(bool, soft);
    QFETCH(QColor, text);
    QCOMPARE(::contrastingTextColour(background, soft).rgba(), text.rgba());
}

void TestTextHelpers::distinguishableColour_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("other");
    QTest::addColumn<QColor>("expected");
    // The rules work on HSV. A colour is kept if its value or saturation is far from the other's;
    // otherwise its value is moved away. Grey 100 next to 130 is darkened to 50, and next to 70 it
    // is lightened to 150, which makes the gap 80 both times.
    const QColor grey100(100, 100, 100);
    QTest::newRow("values far apart")
            << QColor(Qt::black) << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("saturations far apart")
            << QColor(Qt::red) << QColor(Qt::white) << QColor(Qt::red);
    // Both have value 200 and nearly no saturation. darker(200) halves the value to 100, since
    // there is more room below a bright colour than above it.
    QTest::newRow("same value, bright other")
            << QColor(200, 200, 200) << QColor(200, 190, 190) << QColor(200, 200, 200).darker(200);
    // Lightening 40 by half would give just 60, still hard to tell from 40, so a fixed grey is
    // used.
    QTest::newRow("same value, both very dark")
            << QColor(40, 40, 40) << QColor(40, 40, 40) << QColor(Qt::gray);
    QTest::newRow("same value, dim") << grey100 << grey100 << grey100.lighter(150);
    QTest::newRow("darker than other") << grey100 << QColor(130, 130, 130) << grey100.darker(200);
    QTest::newRow("lighter than other") << grey100 << QColor(70, 70, 70) << grey100.lighter(150);
}

void TestTextHelpers::distinguishableColour()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, other);
    QFETCH(QColor, expected);
    // Comparing rgba() leaves out the colour model, which QColor's == also compares, so the same
    // visible colour passes whether it was built as RGB or HSV.
    QCOMPARE(::distinguishableColour(colour, other).rgba(), expected.rgba());
}

void TestTextHelpers::proximityColour_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("widthDelta");
    QTest::newRow("next to") << 0 << QColor(Qt::red) << 1;
    QTest::newRow("near") << 1 << QColor(Qt::magenta) << -1;
    // Kind 2 and the numbers outside 0 to 5 have no colour and no change of line width; an invalid
    // QColor says so.
    QTest::newRow("neutral") << 2 << QColor() << 0;
    QTest::newRow("not next to") << 3 << QColor(Qt::darkGray) << -1;
    QTest::newRow("not near") << 4 << QColor(Qt::black) << 1;
    QTest::newRow("near but not next to") << 5 << QColor(Qt::darkMagenta) << -1;
    QTest::newRow("unknown") << 6 << QColor() << 0;
    QTest::newRow("negative") << -1 << QColor() << 0;
}

void TestTextHelpers::proximityColour()
{
    QFETCH(int, kind);
    QFETCH(QColor, colour);
    QFETCH(int, widthDelta);
    const QColor result = ::proximityColour(kind, 255);
    QCOMPARE(result.isValid(), colour.isValid());
    if (colour.isValid())
        QCOMPARE(result.rgba(), colour.rgba());
    QCOMPARE(::proximityLineWidthDelta(kind), widthDelta);

    // A lower saturation keeps the hue at full value and opacity.
    const QColor pale = ::proximityColour(kind, 100);
    QCOMPARE(pale.isValid(), colour.isValid());
    if (colour.isValid()) {
        QCOMPARE(pale.hsvSaturation(), 100);
        // At saturation 255 dark magenta keeps its own value of 128, but a lower saturation raises
        // every kind to 255. Black and dark grey have no hue: hsvHue() is -1 for them and has to
        // stay so.
        QCOMPARE(pale.value(), 255);
        QCOMPARE(pale.alpha(), 255);
        QCOMPARE(pale.hsvHue(), colour.hsvHue());
    }
}

// --- Fonts and painting ----------------------------------------------------

void TestTextHelpers::fontFromText()
{
    // Empty text gives the application's default font.
    QCOMPARE(::fontFromText(QString()), QFont());

    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(13.5);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    const QFont read = ::fontFromText(font.toString());
    // family() returns the name that was asked for, not the font found in its place, so the check
    // holds even where DejaVu Serif is not installed.
    QCOMPARE(read.family(), font.family());
    QCOMPARE(read.pointSizeF(), 13.5);
    QVERIFY(read.bold());
    QVERIFY(read.italic());
    QVERIFY(read.underline());
}

void TestTextHelpers::pixelSizedFont()
{
    QFont font;
    font.setPointSize(17);
    // QFontInfo tells the pixel size the 17 points really come to on this display, so the test
    // does not depend on a fixed resolution.
    const int resolved = QFontInfo(font).pixelSize();
    const QFont sized = ::pixelSizedFont(font);
    QCOMPARE(sized.pixelSize(), resolved);
    // A QFont has its size either in pixels or in points; -1 shows that the point size was given
    // up for the pixel size.
    QCOMPARE(sized.pointSize(), -1);
    QCOMPARE(sized.family(), font.family());
}

static QFont pixelFont(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

void TestTextHelpers::fittingFontPixelSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<bool>("widthOnly");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("pixels");

    const QString longText(200, QLatin1Char('W'));
    // Rows that expect the start size cover the early exits: the text fits already, or the
    // rectangle has no width or no height to fit into. The long text in the latter two would
    // otherwise be shrunk.
    QTest::newRow("already fits") << "Hi" << QRectF(0, 0, 400, 200) << false << 20 << 20;
    QTest::newRow("no width") << longText << QRectF(0, 0, 0, 200) << false << 20 << 20;
    QTest::newRow("no height") << longText << QRectF(0, 0, 100, 0) << false << 20 << 20;
    QTest::newRow("height ignored when width only")
            << "Hi" << QRectF(0, 0, 400, 2) << true << 20 << 20;
    // A start of -1 makes the test use a font sized in points, whose pixelSize() is -1; that value
    // comes back untouched although the text is far too wide.
    QTest::newRow("not sized in pixels") << longText << QRectF(0, 0, 10, 10) << false << -1 << -1;
    // Far too long: every step shrinks by the cap, 1.05 three times, then 1.1,
    // 1.2 and 1.3: 95, 90, 86, 78, 71, 65, 54, 45, 38, 29, 22, 17, 13, 10, 8, 6.
    QTest::newRow("gives up after 16 steps")
            << longText << QRectF(0, 0, 10, 10) << false << 100 << 6;
    // QFont does not accept a pixel size of 0 or less, so the shrinking has to stop at 1 even
    // though the text still does not fit.
    QTest::newRow("never below 1 pixel") << longText << QRectF(0, 0, 10, 10) << false << 20 << 1;
}

void TestTextHelpers::fittingFontPixelSize()
{
    QFETCH(QString, text);
    QFETCH(QRectF, rect);
    QFETCH(bool, widthOnly);
    QFETCH(int, start);
    QFETCH(int, pixels);

    QFont font = pixelFont(20);
    if (start > 0)
        font.setPixelSize(start);
    else
        font.setPointSize(12);
    QImage image(500, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QCOMPARE(::fittingFontPixelSize(&painter, text, Qt::PlainText, rect, widthOnly, Qt::AlignLeft,
                                    QTextOption::NoWrap, font),
             pixels);
}

void TestTextHelpers::fittingFontPixelSizeShrinksUntilItFits()
{
    QImage image(500, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const QString text = QStringLiteral("Table for the bride's family");
    const QRectF rect(0, 0, 120, 60);

    const int pixels =
            ::fittingFontPixelSize(&painter, text, Qt::PlainText, rect, false, Qt::AlignCenter,
                                   QTextOption::WordWrap, pixelFont(40));
    // Below 40 shows that the text was shrunk, and above 1 that the search ended because it fitted
    // and not because it ran into the lower limit.
    QVERIFY2(pixels < 40 && pixels > 1, qPrintable(QString::number(pixels)));
    // The fitted font is left set on the painter, so a caller can draw straight away, and one that
    // needs its former font must restore it.
    QCOMPARE(painter.font().pixelSize(), pixels);

    // Lays the text out again, independently, with the same alignment, wrapping and width.
    // prepare() gets the fitted font, because the size reported afterwards depends on it.
    QStaticText laidOut(text);
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::WordWrap);
    laidOut.setTextOption(option);
    laidOut.setTextWidth(rect.width());
    laidOut.prepare(QTransform(), pixelFont(pixels));
    QVERIFY(laidOut.size().width() <= rect.width());
    QVERIFY(laidOut.size().height() <= rect.height());
}

void TestTextHelpers::fontToFitUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("shrinkOnly");
    QTest::newRow("empty text") << "" << 100.0 << 100.0 << 1.0 << false;
    // A width below 1 counts as none, and the ratio must lie above 0 and not exceed 1; outside
    // these limits the font comes back as it was.
    QTest::newRow("no width") << "Hi" << 0.5 << 100.0 << 1.0 << false;
    QTest::newRow("no height") << "Hi" << 100.0 << 0.0 << 1.0 << false;
    QTest::newRow("zero ratio") << "Hi" << 100.0 << 100.0 << 0.0 << false;
    QTest::newRow("ratio above 1") << "Hi" << 100.0 << 100.0 << 1.5 << false;
    // Without shrinkOnly this small text would be enlarged to fill half of the 2000 x 2000 box.
    QTest::newRow("already fits, shrink only") << "Hi\nthere" << 2000.0 << 2000.0 << 0.5 << true;
}

void TestTextHelpers::fontToFitUnchanged()
{
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFETCH(qreal, height);
    QFETCH(qreal, ratio);
    QFETCH(bool, shrinkOnly);
    QFont font = pixelFont(20);
    QCOMPARE(::fontToFit(text, font, width, height, ratio, shrinkOnly), font);
    // Repeated with a size in points, since that takes a different property of the font and must
    // come back just as unchanged, fraction included.
    font.setPointSizeF(12.5);
    QCOMPARE(::fontToFit(text, font, width, height, ratio, shrinkOnly), font);
}

void TestTextHelpers::fontToFitFillsTheBindingDimension_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<bool>("byPoints");
    QTest::addColumn<bool>("widthBound");

    // Empty lines count towards the height.
    QTest::newRow("tall, grown by pixels") << "A\n\nB" << 1000.0 << 300.0 << false << false;
    QTest::newRow("tall, grown by points") << "A\n\nB" << 1000.0 << 300.0 << true << false;
    QTest::newRow("wide, shrunk by pixels")
            << "a short line\na much, much longer line" << 100.0 << 400.0 << false << true;
    QTest::newRow("wide, shrunk by points")
            << "a short line\na much, much longer line" << 100.0 << 400.0 << true << true;
}

void TestTextHelpers::fontToFitFillsTheBindingDimension()
{
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFETCH(qreal, height);
    QFETCH(bool, byPoints);
    QFETCH(bool, widthBound);
    const qreal ratio = 0.8;

    QFont font(QStringLiteral("DejaVu Sans"));
    if (byPoints)
        font.setPointSize(20);
    else
        font.setPixelSize(20);

    const QFont fitted = ::fontToFit(text, font, width, height, ratio, false);
    // The fitted font keeps the unit it came with: pointSizeF() is -1 for a font sized in pixels.
    QCOMPARE(fitted.pointSizeF() > 0, byPoints);
    const QFontMetricsF metrics(fitted);
    const QStringList lines = text.split(QLatin1Char('\n'));
    qreal textWidth = 0;
    for (const QString &line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const qreal textHeight = metrics.height() * lines.size();

    // Glyph metrics do not scale exactly, so allow a few per cent.
    const qreal filled = widthBound ? textWidth / width : textHeight / height;
    // With a ratio of 0.8 the dimension that limits the size must be filled between 0.75 and 0.85;
    // the check after this one makes sure that the other dimension still has room.
    QVERIFY2(qAbs(filled - ratio) < 0.05, qPrintable(QString::number(filled)));
    if (widthBound)
        QVERIFY(textHeight < height);
    else
        QVERIFY(textWidth < width);
}

// Returns the smallest rectangle around all pixels that are not pure white, or a null one for a
// blank image. The image must have been filled with white first. Uniting with a null QRect gives
// the other operand, so the first ink pixel needs no special case.
static QRect inkRect(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

void TestTextHelpers::drawTextVCentred()
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRectF rect(20, 40, 160, 120);
    {
        QPainter painter(&image);
        painter.setFont(pixelFont(20));
        ::drawTextVCentred(&painter, QStringLiteral("Top\ntable"), Qt::PlainText, rect,
                           Qt::AlignHCenter, QTextOption::WordWrap, true);
        // The last argument asks for clipping to the rectangle, and the clip is still set on the
        // painter after the call.
        QCOMPARE(painter.clipBoundingRect(), rect);
    }
    // The painter's scope has closed by now, so painting on the image has ended before its pixels
    // are read.
    const QRect ink = inkRect(image);
    QVERIFY(!ink.isEmpty());
    // Centred within the rounding of glyph boxes.
    QVERIFY(qAbs(ink.center().y() - rect.center().y()) <= 4);
    // The rectangle's centre is (100, 100). The ink box depends on the shapes of the letters, so
    // it may be up to 4 pixels off.
    QVERIFY(qAbs(ink.center().x() - rect.center().x()) <= 4);

    // Taller than the rectangle: it starts above the top and the clip cuts it.
    image.fill(Qt::white);
    const QRectF small(20, 90, 160, 20);
    {
        QPainter painter(&image);
        painter.setFont(pixelFont(20));
        ::drawTextVCentred(&painter, QStringLiteral("One\nTwo\nThree\nFour"), Qt::PlainText, small,
                           Qt::AlignLeft, QTextOption::WordWrap, true);
    }
    // Four lines of 20-pixel text need about four times the 20 pixels of height, so ink outside
    // would show a missing clip. contains() is false for a null rectangle, so a blank image fails
    // too.
    QVERIFY(small.toAlignedRect().contains(inkRect(image)));
}

// --- Texts -----------------------------------------------------------------

void TestTextHelpers::elideText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("result");
    const QString ten = QStringLiteral("abcdefghij");
    QTest::newRow("fits exactly") << ten << 10 << ten;
    // n limits the whole result, dots included: 9 leaves 6 characters and 3 dots. From 3 down the
    // text is simply cut, as dots would leave no room for any of it.
    QTest::newRow("cut with dots") << ten << 9 << "abcdef...";
    QTest::newRow("n 4 keeps one character") << ten << 4 << "a...";
    QTest::newRow("n 3 has no room for dots") << ten << 3 << "abc";
    QTest::newRow("n 0") << ten << 0 << "";
    QTest::newRow("negative n") << ten << -2 << "";
}

void TestTextHelpers::elideText()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, result);
    QCOMPARE(::elideText(text, n), result);
}

void TestTextHelpers::abbreviateList_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("result");
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten << QStringLiteral("Guest %1").arg(i);
    // n counts the lines of the result, the closing one included: with 4, three guests stay and 10
    // - 3 = 7 are summed up. So with 9 the last line speaks of two more, not one.
    QTest::newRow("ten with 4") << ten << 4
                                << QStringList { "Guest 1", "Guest 2", "Guest 3", "... +7 more" };
    QTest::newRow("ten with 10") << ten << 10 << ten;
    QTest::newRow("ten with 9") << ten << 9 << (ten.mid(0, 8) << "... +2 more");
    QTest::newRow("ten with 1") << ten << 1 << QStringList { "... +10 more" };
    // An n below 1 is raised to 1, so a list with entries never turns into an empty one that hides
    // them; an empty list stays empty.
    QTest::newRow("ten with 0 counts as 1") << ten << 0 << QStringList { "... +10 more" };
    QTest::newRow("empty with 0") << QStringList() << 0 << QStringList();
}

void TestTextHelpers::abbreviateList()
{
    QFETCH(QStringList, list);
    QFETCH(int, n);
    QFETCH(QStringList, result);
    QCOMPARE(::abbreviateList(list, n), result);
}

void TestTextHelpers::countedSummary_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("summary");
    QTest::newRow("empty") << QStringList() << "";
    QTest::newRow("one") << QStringList { "Fish" } << "Fish";
    // Equal entries are merged with their count, which is left out for a single one, and the names
    // are sorted, so the order of the input does not matter.
    QTest::newRow("counted and sorted")
            << QStringList { "Vegetarian", "Chicken", "Fish", "Chicken", "Vegetarian", "Chicken" }
            << "Chicken x3 + Fish + Vegetarian x2";
    // Sorting goes by code unit, where capitals come before small letters, and names that differ
    // in case are counted apart.
    QTest::newRow("case-sensitive") << QStringList { "fish", "Fish", "fish" } << "Fish + fish x2";
}

void TestTextHelpers::countedSummary()
{
    QFETCH(QStringList, list);
    QFETCH(QString, summary);
    QCOMPARE(::countedSummary(list), summary);
}

void TestTextHelpers::joinWithFinalSeparator_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("joined");
    QTest::newRow("none") << QStringList() << "";
    QTest::newRow("only empty") << QStringList { "", "" } << "";
    QTest::newRow("one") << QStringList { "", "a", "" } << "a";
    QTest::newRow("two") << QStringList { "a", "b" } << "a and b";
    // Empty entries are dropped before the separators are placed. Otherwise the trailing one would
    // take the final " and " and leave c joined by a comma.
    QTest::newRow("three, empties dropped")
            << QStringList { "a", "", "b", "c", "" } << "a, b and c";
}

void TestTextHelpers::joinWithFinalSeparator()
{
    QFETCH(QStringList, list);
    QFETCH(QString, joined);
    QCOMPARE(::joinWithFinalSeparator(list, QStringLiteral(", "), QStringLiteral(" and ")), joined);
}

void TestTextHelpers::markup()
{
    QCOMPARE(::italicNoteMarkup(QStringLiteral("Ann Lee")), QStringLiteral("Ann Lee"));
    QCOMPARE(::italicNoteMarkup(QStringLiteral("Ann Lee**bride's aunt")),
             QStringLiteral("Ann Lee<br/><i>bride's aunt</i>"));
    // Just the first "**" splits the name from the note; a later one stays part of the note.
    QCOMPARE(::italicNoteMarkup(QStringLiteral("A**b**c")), QStringLiteral("A<br/><i>b**c</i>"));

    QCOMPARE(::htmlElement(QStringLiteral("Table 1"), QStringLiteral("td")),
             QStringLiteral("<td>Table 1</td>"));
    // The content is put in as markup and not escaped, so plain text holding < or & has to be
    // escaped by the caller.
    QCOMPARE(::htmlElement(QStringLiteral("<b>x</b>"), QStringLiteral("p"),
                           QStringLiteral("align=\"left\"")),
             QStringLiteral("<p align=\"left\"><b>x</b></p>"));
}

void TestTextHelpers::collapseWhitespace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("trimmed") << "  a b \n"
                             << "a b";
    // A run of two or more blanks or tabs becomes one blank, while a lone tab, as in the next row,
    // is kept.
    QTest::newRow("runs of blanks and tabs") << "a  \t b\t\tc"
                                             << "a b c";
    QTest::newRow("single tab stays") << "a\tb"
                                      << "a\tb";
    // Line breaks do not belong to a run: the blanks before and after them are collapsed
    // separately, one remaining on each side.
    QTest::newRow("line breaks stay") << "a  \n\n  b"
                                      << "a \n\n b";
    QTest::newRow("no-break spaces") << QString::fromUtf8("a\u00a0\u00a0b") << "a b";
}

void TestTextHelpers::collapseWhitespace()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    ::collapseWhitespace(text);
    QCOMPARE(text, result);
}

void TestTextHelpers::singleLine()
{
    // Line breaks at the ends are trimmed off first, so they do not turn into blanks; the one
    // inside becomes a blank.
    QCOMPARE(::singleLine(QStringLiteral("\n12 High Street\nBristol\n")),
             QStringLiteral("12 High Street Bristol"));
    QCOMPARE(::singleLine(QStringLiteral("one")), QStringLiteral("one"));
}

void TestTextHelpers::percentEncoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    // The UTF-8 bytes are encoded, not the character codes: e acute is the two bytes C3 A9. A
    // blank becomes %20 and not the + of web forms.
    QTest::newRow("blank, comma, e acute") << QString::fromUtf8(" ,\u00e9") << "%20%2C%C3%A9";
    QTest::newRow("unreserved stay") << "AZaz09-._~"
                                     << "AZaz09-._~";
    // These characters stand directly beside the ranges that stay plain, such as @ before A, [
    // after Z, / before 0 and : after 9, so a range check that is off by one shows up.
    QTest::newRow("next to the unreserved ranges") << "@[`{/:!*+ A"
                                                   << "%40%5B%60%7B%2F%3A%21%2A%2B%20A";
    QTest::newRow("reserved and markup") << "a/b?c=d&<e>%\"'"
                                         << "a%2Fb%3Fc%3Dd%26%3Ce%3E%25%22%27";
    QTest::newRow("line break") << "a\nb"
                                << "a%0Ab";
    // QString holds this character as two surrogates. They must be encoded together into four
    // bytes; taken one at a time they would not be valid UTF-8.
    QTest::newRow("beyond the basic plane") << QString::fromUtf8("\U0001F382") << "%F0%9F%8E%82";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTextHelpers::percentEncoding()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QString value = text;
    ::percentEncode(value);
    QCOMPARE(value, encoded);
    ::percentDecode(value);
    // Decoding has to give the original back, which works because % itself is encoded as %25 and
    // cannot be mistaken for the start of a code.
    QCOMPARE(value, text);
}

void TestTextHelpers::percentDecodeKeepsStrayPercent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("lower-case digits") << "%c3%a9" << QString::fromUtf8("\u00e9");
    QTest::newRow("percent at the end") << "100%"
                                        << "100%";
    // A % counts as a code only with two hexadecimal digits after it. Otherwise it stays, and
    // decoding goes on behind it, so %zz%41 still yields its A.
    QTest::newRow("one digit at the end") << "a%4"
                                          << "a%4";
    QTest::newRow("not hexadecimal") << "%zz%41"
                                     << "%zzA";
    const QString plain = QString::fromUtf8("caf\u00e9 50%");
    QTest::newRow("plain text passes") << plain << plain;
}

void TestTextHelpers::percentDecodeKeepsStrayPercent()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    ::percentDecode(text);
    QCOMPARE(text, decoded);
}

void TestTextHelpers::toggleTrailingDot_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("regexForm");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("adds a dot") << "Dr" << false << "Dr.";
    QTest::newRow("removes the dot") << "Dr." << false << "Dr";
    // Becomes empty, and an empty text never gains a dot, so toggling again does not bring it
    // back; the test leaves this row out of its round trip.
    QTest::newRow("only a dot") << "." << false << "";
    // In the regex form the added dot comes with a backslash, so that in a pattern it matches a
    // real dot and not any character. Removal takes off a plain dot in either form.
    QTest::newRow("regex form") << "Dr" << true << "Dr\\.";
    QTest::newRow("regex form removes plainly") << "Dr." << true << "Dr";
}

void TestTextHelpers::toggleTrailingDot()
{
    QFETCH(QString, text);
    QFETCH(bool, regexForm);
    QFETCH(QString, result);
    QCOMPARE(::toggleTrailingDot(text, regexForm), result);
    if (!regexForm && text != QLatin1String("."))
        QCOMPARE(::toggleTrailingDot(result, false), text);
}

void TestTextHelpers::paddedNumber_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<char>("fill");
    QTest::addColumn<QString>("result");
    QTest::newRow("zeros") << 7 << 3 << '0' << "007";
    QTest::newRow("already longer") << 12345 << 3 << '0' << "12345";
    QTest::newRow("blanks") << 42 << 5 << ' ' << "   42";
    // The minus is an ordinary character of the text: "-7" is two long, so one 0 goes in front of
    // it. A number longer than the width is never cut.
    QTest::newRow("minus counts, fill goes first") << -7 << 3 << '0' << "0-7";
}

void TestTextHelpers::paddedNumber()
{
    QFETCH(int, value);
    QFETCH(int, width);
    QFETCH(char, fill);
    QFETCH(QString, result);
    QCOMPARE(::paddedNumber(value, width, fill), result);
}

void TestTextHelpers::smallTexts()
{
    // The dollar, pound and euro signs go, while the section sign stays although it is no letter
    // or digit either. The blanks between the amounts are kept.
    QCOMPARE(::stripCurrencySymbols(QString::fromUtf8("$1,200.50 \u00a35 \u20ac7 \u00a57")),
             QString::fromUtf8("1,200.50 5 7 \u00a57"));

    QCOMPARE(::withAcceleratorPrefix(QStringLiteral("Tables")), QStringLiteral("&Tables"));
    // Text made of dots alone gets no accelerator, as there is no letter to press for it.
    QCOMPARE(::withAcceleratorPrefix(QStringLiteral("...")), QStringLiteral("..."));
    QCOMPARE(::withAcceleratorPrefix(QString()), QString());
}

void TestTextHelpers::sortNumerically_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("numbers by value") << QStringList { "10", "9", "-1.5", "100", "2.25" }
                                      << QStringList { "-1.5", "2.25", "9", "10", "100" };
    // Texts are compared character by character, so "Table 10" comes before "Table 9" because 1 is
    // below 9; numbers inside a text are not read as such.
    QTest::newRow("texts by code unit") << QStringList { "b", "B", "a", "Table 10", "Table 9" }
                                        << QStringList { "B", "Table 10", "Table 9", "a", "b" };
    QTest::newRow("numbers before texts") << QStringList { "Head", "12", "3", "Aisle" }
                                          << QStringList { "3", "12", "Aisle", "Head" };
    // Pairwise these compare 9 < 10, "10" < "1a", "1a" < "9": the order must
    // still be consistent.
    QTest::newRow("no cycles") << QStringList { "1a", "10", "9" }
                               << QStringList { "9", "10", "1a" };
    QTest::newRow("nan is text") << QStringList { "nan", "5", "1" }
                                 << QStringList { "1", "5", "nan" };
}

void TestTextHelpers::sortNumerically()
{
    QFETCH(QStringList, list);
    QFETCH(QStringList, sorted);
    ::sortNumerically(list);
    QCOMPARE(list, sorted);
}

void TestTextHelpers::sortNumericallyLongMixedList()
{
    // Many pairs of this list compare inconsistently under a plain
    // number-or-string rule; the sort must still finish with a proper order.
    QStringList mixed;
    for (int i = 0; i < 200; ++i)
        mixed << QStringLiteral("%1a").arg(i % 13) << QString::number(i * 37 % 101);
    ::sortNumerically(mixed);
    const auto isNumber = [](const QString &text) { return !text.endsWith(QLatin1Char('a')); };
    // partition_point() searches by halves, so its answer means something only if the numbers all
    // stand before the texts. The next check proves that before numbersEnd is used.
    const auto numbersEnd = std::partition_point(mixed.begin(), mixed.end(), isNumber);
    QVERIFY(std::is_partitioned(mixed.begin(), mixed.end(), isNumber));
    QVERIFY(std::is_sorted(mixed.begin(), numbersEnd, [](const QString &a, const QString &b) {
        // Numbers are compared by value here because as strings "10" would come before "9"; the
        // texts after them use QString's own order.
        return a.toDouble() < b.toDouble();
    }));
    QVERIFY(std::is_sorted(numbersEnd, mixed.end()));
}

// Font metrics need a QGuiApplication; no widgets are linked.
MN_TEST_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"

/*
 * Holds free functions that keep nothing between calls except one compiled expression, in three
 * groups: colours, fonts with painting, and texts. Measuring and drawing share one layout:
 * fittingFontPixelSize and drawTextVCentred both go through laidOutText, so a size found by the
 * first holds for the second if the painter has that font and the same arguments. The layout takes
 * the painter's font and transform, so both must be set before it. The percent functions work on
 * UTF-8 bytes, and percentEncode relies on percentEncodedSize counting exactly what it writes.
 */
#include "mntexthelpers.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QRegularExpression>
#include <QStaticText>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Dark backgrounds fall below this weighted sum (weights 299, 587, 114).
constexpr int kDarkLuminance = 128000;

// Bounds the loop of fittingFontPixelSize, where each step lays the text out again.
constexpr int kMaxShrinkSteps = 16;

// The largest divisor a step may apply to the pixel size. Early steps are held to 5 per cent, so a
// slight overflow does not cost much size; later ones go faster. All sixteen caps together divide
// by about 17, before rounding.
qreal shrinkCap(int step)
{
    if (step < 3)
        return 1.05;
    if (step < 6)
        return 1.1;
    if (step < 9)
        return 1.2;
    return 1.3;
}

// The value of one hexadecimal digit in either case, or -1 for any other character, which
// percentDecode takes as "no escape here".
int hexValue(char u)
{
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// NaN reads as a number but has no place in an order.
bool readsAsNumber(const QString &text, double *value)
{
    bool ok = false;
    *value = text.toDouble(&ok);
    // The value is written even on failure, so callers must go by the result. Infinity passes,
    // since it can be ordered.
    return ok && !std::isnan(*value);
}

} // namespace

// --- Colours ---------------------------------------------------------------

QString colourToText(const QColor &colour)
{
    // An invalid QColor still reports components, 0,0,0,255, and would come back from
    // colourFromText as opaque black.
    if (!colour.isValid())
        return QString();
    return QStringLiteral("%1,%2,%3,%4")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue())
            .arg(colour.alpha());
}

QColor colourFromText(const QString &text)
{
    // Empty parts are dropped before counting: "1,,2,3" reads as 1,2,3.
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() < 3)
        return QColor();
    // The last entry is the alpha used when only three parts are given: opaque.
    int components[4] = { 0, 0, 0, 255 };
    // Parts after the fourth are ignored.
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        components[i] = parts.at(i).toInt(); // not a number reads as 0
        if (components[i] < 0 || components[i] > 255)
            return QColor();
    }
    return QColor(components[0], components[1], components[2], components[3]);
}

QString colourToHex(const QColor &colour, bool withAlpha)
{
    // Padded to two digits, so 10 gives "0a" and the result keeps its fixed length.
    const auto hex = [](int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')); };
    QString result =
            QLatin1Char('#') + hex(colour.red()) + hex(colour.green()) + hex(colour.blue());
    if (withAlpha)
        result += hex(colour.alpha());
    return result;
}

QColor contrastingTextColour(const QColor &background, bool soft)
{
    // The weights add up to 1000, so the sum runs from 0 to 255000 and the limit matches a grey of
    // 128. Pure red gives 76245 and gets light text; pure green gives 149685 and gets dark text.
    const int luminance =
            299 * background.red() + 587 * background.green() + 114 * background.blue();
    if (luminance < kDarkLuminance)
        return soft ? QColor(208, 208, 208) : QColor(Qt::white);
    return soft ? QColor(64, 64, 64) : QColor(Qt::black);
}

// Compares brightness and saturation in HSV, never hue: pure red against pure blue counts as alike
// and is darkened.
QColor distinguishableColour(const QColor &colour, const QColor &other)
{
    const int dv = colour.value() - other.value();
    const int ds = colour.saturation() - other.saturation();
    if (std::abs(dv) >= 60 || std::abs(ds) >= 90)
        return colour;
    // With equal brightness there is no direction to move away in, so the other colour's
    // brightness decides.
    if (dv == 0) {
        if (other.value() > 128)
            return colour.darker(200);
        // lighter() multiplies the brightness, so black would stay black; a fixed grey is used
        // instead.
        if (colour.value() < 50)
            return QColor(Qt::gray);
        return colour.lighter(150);
    }
    // Moves further to the side the colour is already on: brightness 100 against 130 is halved to
    // 50, while 130 against 100 rises to 195.
    return dv < 0 ? colour.darker(200) : colour.lighter(150);
}

QColor proximityColour(int kind, int saturation)
{
    QColor colour;
    switch (kind) {
    case 0:
        colour = QColor(Qt::red);
        break;
    case 1:
        colour = QColor(Qt::magenta);
        break;
    case 3:
        colour = QColor(Qt::darkGray);
        break;
    case 4:
        colour = QColor(Qt::black);
        break;
    case 5:
        colour = QColor(Qt::darkMagenta);
        break;
    default:
        return QColor();
    }
    // Keeps the hue but sets the saturation, and full brightness with it: red at 128 becomes
    // 255,127,127. A negative saturation counts as 0, because fromHsv answers one out of range
    // with an invalid colour, which here means no line.
    if (saturation < 255)
        colour = QColor::fromHsv(colour.hsvHue(), std::max(saturation, 0), 255, 255);
    return colour;
}

int proximityLineWidthDelta(int kind)
{
    // Kinds without a colour in proximityColour have no change of width here; a new kind needs a
    // case in both.
    switch (kind) {
    case 0:
    case 4:
        return 1;
    case 1:
    case 3:
    case 5:
        return -1;
    default:
        return 0;
    }
}

// --- Fonts and painting ----------------------------------------------------

QFont fontFromText(const QString &text)
{
    QFont font;
    if (isFontText(text))
        font.fromString(text);
    return font;
}

bool isFontText(const QString &text)
{
    constexpr qsizetype MaxLength = 1024;
    constexpr qsizetype MaxCommas = 16;
    // The length is tested before the commas are counted, so the count never runs over a long
    // text.
    return !text.isEmpty() && text.size() <= MaxLength && text.count(QLatin1Char(',')) <= MaxCommas;
}

QFont pixelSizedFont(const QFont &font)
{
    QFont result(font);
    // QFontInfo describes the font actually matched, so this also gives pixels for a font sized in
    // points.
    const int pixels = QFontInfo(font).pixelSize();
    if (pixels > 0)
        result.setPixelSize(pixels);
    return result;
}

QFont lettersKeptApart(const QFont &font)
{
    // Zero means no spacing was set. A font already treated has 100 here and comes back unchanged.
    if (font.letterSpacing() != 0.0)
        return font;
    QFont result(font);
    result.setLetterSpacing(QFont::PercentageSpacing, 100.0);
    return result;
}

QStaticText laidOutText(const QString &text, Qt::TextFormat textFormat, const QRectF &rect,
                        Qt::Alignment alignment, QTextOption::WrapMode wrapMode,
                        const QPainter *painter)
{
    QStaticText staticText(text);
    staticText.setTextFormat(textFormat);
    QTextOption option(alignment);
    option.setWrapMode(wrapMode);
    staticText.setTextOption(option);
    staticText.setTextWidth(rect.width());
    // Lays the text out now, with this font and transform, so that size() is right for callers
    // that measure before drawing. The painter must not be null; callers check it first.
    staticText.prepare(painter->worldTransform(), painter->font());
    return staticText;
}

void drawLaidOutTextVCentred(QPainter *painter, const QStaticText &staticText, const QRectF &rect,
                             bool clip)
{
    if (!painter)
        return;
    // Within whatever clip the painter has already: a printed page's piece
    // of a plan clips the labels of the seats beside it.
    if (clip)
        painter->setClipRect(rect, Qt::IntersectClip);
    // Text taller than the rectangle gets a negative offset and sticks out equally above and
    // below: height 30 in 20 starts 5 above the top.
    const qreal top = rect.top() + (rect.height() - staticText.size().height()) / 2;
    painter->drawStaticText(QPointF(rect.left(), top), staticText);
}

int fittingFontPixelSize(QPainter *painter, const QString &text, Qt::TextFormat textFormat,
                         const QRectF &rect, bool widthOnly, Qt::Alignment alignment,
                         QTextOption::WrapMode wrapMode, const QFont &font)
{
    QFont current(font);
    int pixels = current.pixelSize();
    // Rules out the divisions by zero below. The height may be zero only when it is not looked at.
    if (!painter || pixels <= 0 || rect.width() <= 0 || (rect.height() <= 0 && !widthOnly))
        return pixels;

    // Each step lays the text out at the current size and returns if it fits, else shrinks.
    // Stopping at 1 keeps the size valid for setPixelSize.
    for (int step = 0; step < kMaxShrinkSteps && pixels > 1; ++step) {
        painter->setFont(current);
        const QSizeF size =
                laidOutText(text, textFormat, rect, alignment, wrapMode, painter).size();
        const bool heightFits = widthOnly || size.height() <= rect.height();
        if (size.width() <= rect.width() && heightFits)
            return pixels;

        qreal overflow = size.width() / rect.width();
        if (!widthOnly)
            overflow = std::max(overflow, size.height() / rect.height());
        // Takes 80 per cent of the excess, up to the step's cap. Text 1.5 times too wide asks for
        // 1.4 but gets 1.05 in the first step, so 40 pixels become 38.
        const qreal factor = std::min((overflow - 1) * 0.8 + 1, shrinkCap(step));
        int next = qRound(pixels / factor);
        // Rounding can undo a small shrink: 10 / 1.05 rounds back to 10. Taking off one pixel
        // makes every step progress.
        if (next >= pixels)
            next = pixels - 1;
        pixels = next;
        current.setPixelSize(pixels);
    }
    // Reached when the steps run out or the size is 1. This size was not measured, and the painter
    // still has the font of the step before, if there was one.
    return pixels;
}

QFont fontToFit(const QString &text, const QFont &font, qreal width, qreal height, qreal fillRatio,
                bool shrinkOnly)
{
    // Written as a negation so that a ratio that is NaN is refused too.
    if (text.isEmpty() || width < 1 || height < 1 || !(fillRatio > 0 && fillRatio <= 1))
        return font;

    const QFontMetricsF metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    qreal textWidth = 0;
    for (const QString &line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const qreal textHeight = metrics.height() * lines.size();
    if (textHeight <= 0)
        return font;

    // The side with the larger ratio sets the scale. Text of 200 x 20 in a box of 100 x 40 has
    // ratios 2 and 0.5, so the width decides and the scale is 0.5; with a ratio of 0.9, 12 points
    // become 5.4. Text without width falls to the height, which is above zero here, so nothing
    // divides by zero.
    const bool widthBound = textWidth / width > textHeight / height;
    // The side tested is the tighter one, so if it fits, the other does too. The font is then
    // returned without applying fillRatio.
    if (shrinkOnly && (widthBound ? textWidth <= width : textHeight <= height))
        return font;
    const qreal scale = widthBound ? width / textWidth : height / textHeight;

    QFont result(font);
    // A font sized in pixels reports a point size of -1, so each font is scaled in the unit it was
    // set in.
    if (font.pointSizeF() > 0)
        result.setPointSizeF(font.pointSizeF() * fillRatio * scale);
    else if (font.pixelSize() > 0)
        result.setPixelSize(std::max(1, qRound(font.pixelSize() * fillRatio * scale)));
    return result;
}

void drawTextVCentred(QPainter *painter, const QString &text, Qt::TextFormat textFormat,
                      const QRectF &rect, Qt::Alignment alignment, QTextOption::WrapMode wrapMode,
                      bool clip)
{
    // Needed although drawLaidOutTextVCentred checks as well: laidOutText uses the painter before
    // that.
    if (!painter)
        return;
    drawLaidOutTextVCentred(
            painter, laidOutText(text, textFormat, rect, alignment, wrapMode, painter), rect, clip);
}

// --- Texts -----------------------------------------------------------------

QString elideText(const QString &text, int n)
{
    n = std::max(n, 0);
    if (text.size() <= n)
        return text;
    // The dots count towards n: "Vegetarian" with 7 gives "Vege...".
    if (n > 3)
        return text.left(n - 3) + QStringLiteral("...");
    return text.left(n);
}

QStringList abbreviateList(const QStringList &list, int n)
{
    n = std::max(n, 1);
    if (list.size() <= n)
        return list;
    // One place goes to the closing entry: ten entries with n = 4 keep three and count seven. With
    // n = 1 only the count is left.
    QStringList result = list.mid(0, n - 1);
    result << QCoreApplication::translate("MNTextHelpers", "%1 +%2 more")
                      .arg(QStringLiteral("..."))
                      .arg(list.size() - (n - 1));
    return result;
}

QString countedSummary(const QStringList &list)
{
    // Sorting a copy puts equal entries side by side, so each run can be counted in one pass.
    QStringList sorted = list;
    std::sort(sorted.begin(), sorted.end());
    QStringList parts;
    for (qsizetype i = 0; i < sorted.size();) {
        qsizetype end = i + 1;
        while (end < sorted.size() && sorted.at(end) == sorted.at(i))
            ++end;
        const qsizetype count = end - i;
        parts << (count > 1 ? QStringLiteral("%1 x%2").arg(sorted.at(i)).arg(count) : sorted.at(i));
        i = end;
    }
    return parts.join(QStringLiteral(" + "));
}

QString joinWithFinalSeparator(const QStringList &list, const QString &separator,
                               const QString &finalSeparator)
{
    QStringList texts;
    for (const QString &text : list) {
        if (!text.isEmpty())
            texts << text;
    }
    // value(0) gives an empty string when no text is left.
    if (texts.size() < 2)
        return texts.value(0);
    const QString last = texts.takeLast();
    return texts.join(separator) + finalSeparator + last;
}

QString italicNoteMarkup(const QString &text)
{
    // Only the first "**" splits; later ones stay in the note.
    const qsizetype at = text.indexOf(QStringLiteral("**"));
    if (at < 0)
        return text;
    return text.left(at) + QStringLiteral("<br/><i>") + text.mid(at + 2) + QStringLiteral("</i>");
}

QString htmlElement(const QString &content, const QString &tag, const QString &attributes)
{
    // The arg() overload with several strings fills all places at once, so a "%1" inside the
    // content is not replaced.
    if (attributes.isEmpty())
        return QStringLiteral("<%1>%2</%3>").arg(tag, content, tag);
    return QStringLiteral("<%1 %2>%3</%4>").arg(tag, attributes, content, tag);
}

QList<QStringView> leadingFields(QStringView text, QChar separator, qsizetype maxFields)
{
    QList<QStringView> fields;
    qsizetype start = 0;
    while (start < text.size() && fields.size() < maxFields) {
        qsizetype end = text.indexOf(separator, start);
        if (end < 0)
            end = text.size();
        // Empty fields are not counted towards maxFields: "a,,b,c" with 2 gives a and b. The views
        // point into the caller's text, which must outlive them.
        if (end > start)
            fields.append(text.mid(start, end - start));
        start = end + 1;
    }
    return fields;
}

void collapseWhitespace(QString &text)
{
    // Matches two or more characters, so a single tab stays a tab.
    static const QRegularExpression horizontalRuns(QStringLiteral("\\h\\h+"));
    text = text.trimmed();
    text.replace(horizontalRuns, QStringLiteral(" "));
}

QString singleLine(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return result.trimmed();
}

namespace {

bool percentUnreserved(char16_t u)
{
    // Spelled out as ASCII ranges because QChar's letter test would also accept letters such as
    // "é", which must be encoded.
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'-' || u == u'.' || u == u'_' || u == u'~';
}

} // namespace

bool unpairedSurrogateAt(QStringView text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

int utf8CharacterBytes(QStringView text, qsizetype &i)
{
    const char16_t c = text.at(i).unicode();
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    // Moving i onto the second half lets the caller's own ++i pass the whole pair. The caller must
    // start at the first half, or the second is counted again as one standing alone.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        ++i;
        return 4;
    }
    return 3;
}

qsizetype percentEncodedSize(QStringView text)
{
    qsizetype size = 0;
    // "aé" counts 1 + 3 * 2 = 7, for "a%C3%A9".
    for (qsizetype i = 0; i < text.size(); ++i)
        size += percentUnreserved(text.at(i).unicode()) ? 1 : 3 * utf8CharacterBytes(text, i);
    return size;
}

bool percentEncode(QString &text)
{
    // Most values hold only unreserved characters and stay as they are,
    // without a copy.
    if (std::all_of(text.cbegin(), text.cend(),
                    [](QChar c) { return percentUnreserved(c.unicode()); }))
        return false;
    static constexpr char Digits[] = "0123456789ABCDEF";
    const QStringView in(text);
    // Filled through a bare pointer without bounds checks, so the loop must write exactly the
    // number of characters counted. Change the two functions together.
    QString out(percentEncodedSize(in), Qt::Uninitialized);
    char16_t *at = reinterpret_cast<char16_t *>(out.data());
    const auto put = [&at](uchar byte) {
        *at++ = u'%';
        *at++ = char16_t(Digits[byte >> 4]);
        *at++ = char16_t(Digits[byte & 0xF]);
    };
    bool replaced = false;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char16_t c = in.at(i).unicode();
        if (percentUnreserved(c)) {
            *at++ = c;
            continue;
        }
        char32_t code = c;
        const qsizetype start = i;
        const int bytes = utf8CharacterBytes(in, i);
        // i has moved only for a complete pair, so a surrogate reaching the next branch stands
        // alone.
        if (i > start) {
            code = QChar::surrogateToUcs4(c, in.at(i).unicode());
        } else if (QChar::isSurrogate(c)) {
            code = 0xFFFD;
            replaced = true;
        }
        // Splits the code into UTF-8 bytes, six bits in each one after the first: U+20AC gives E2,
        // 82, AC and is written "%E2%82%AC".
        switch (bytes) {
        case 1:
            put(uchar(code));
            break;
        case 2:
            put(uchar(0xC0 | (code >> 6)));
            put(uchar(0x80 | (code & 0x3F)));
            break;
        case 3:
            put(uchar(0xE0 | (code >> 12)));
            put(uchar(0x80 | ((code >> 6) & 0x3F)));
            put(uchar(0x80 | (code & 0x3F)));
            break;
        default:
            put(uchar(0xF0 | (code >> 18)));
            put(uchar(0x80 | ((code >> 12) & 0x3F)));
            put(uchar(0x80 | ((code >> 6) & 0x3F)));
            put(uchar(0x80 | (code & 0x3F)));
            break;
        }
    }
    // Assigned only now, because the view being read points into text.
    text = std::move(out);
    return replaced;
}

void percentDecode(QString &text)
{
    if (!text.contains(QLatin1Char('%')))
        return;
    // Done by hand: Qt's decoder turns a stray "%" (as in "100%" typed into a
    // file) into a garbage byte. Working on the UTF-8 bytes is safe because
    // multi-byte sequences never contain ASCII bytes.
    const QByteArray input = text.toUtf8();
    const char *in = input.constData();
    const qsizetype size = input.size();
    // Decoding never lengthens the bytes, so the input's size is enough; the rest is cut off at
    // the end.
    QByteArray bytes(size, Qt::Uninitialized);
    char *out = bytes.data();
    qsizetype written = 0;
    qsizetype i = 0;
    while (i < size) {
        // The stretch up to the next "%" is copied whole.
        const char *percent = static_cast<const char *>(std::memchr(in + i, '%', size_t(size - i)));
        const qsizetype run = (percent ? percent - in : size) - i;
        std::memcpy(out + written, in + i, size_t(run));
        written += run;
        i += run;
        if (!percent)
            break;
        // Both digits must lie inside the input: a text ending in "%4" keeps it as it is.
        if (i + 2 < size) {
            const int high = hexValue(in[i + 1]);
            const int low = hexValue(in[i + 2]);
            if (high >= 0 && low >= 0) {
                // "%41" gives 4 * 16 + 1 = 65, "A". Decoded bytes are not looked at again, so
                // "%2541" becomes "%41".
                out[written++] = char(high * 16 + low);
                i += 3;
                continue;
            }
        }
        // Only the "%" is passed, so an escape straight after it still counts: "%%41" gives "%A".
        out[written++] = '%';
        ++i;
    }
    bytes.truncate(written);
    // Converted once all bytes are together, since one character may be spread over several
    // escapes. Bytes that form no UTF-8 become U+FFFD.
    text = QString::fromUtf8(bytes);
}

QString toggleTrailingDot(const QString &text, bool regexForm)
{
    if (text.isEmpty())
        return QString();
    if (text.endsWith(QLatin1Char('.')))
        return text.chopped(1);
    return text + (regexForm ? QStringLiteral("\\.") : QStringLiteral("."));
}

QString paddedNumber(int value, int width, char fill)
{
    // Longer numbers are not cut: 1234 with width 3 stays "1234".
    return QString::number(value).rightJustified(width, QLatin1Char(fill));
}

QString stripCurrencySymbols(const QString &text)
{
    QString result = text;
    result.remove(QLatin1Char('$'));
    result.remove(QChar(0x00A3));
    result.remove(QChar(0x20AC));
    return result;
}

QString withAcceleratorPrefix(const QString &text)
{
    // Neither has a letter that could become the accelerator.
    if (text.isEmpty() || text == QLatin1String("..."))
        return text;
    return QLatin1Char('&') + text;
}

void sortNumerically(QStringList &list)
{
    // Comparing number pairs by value and every other pair as strings is not a
    // consistent order ("9" < "10" < "1a" < "9"), and sorting with such an
    // order is undefined. Numbers therefore go first, by value.
    struct Key
    {
        bool isText;
        double value;
        QString text;
    };
    // Each text is parsed once here instead of in every comparison.
    std::vector<Key> keys;
    keys.reserve(list.size());
    for (const QString &text : std::as_const(list)) {
        double value = 0;
        const bool number = readsAsNumber(text, &value);
        // Texts get 0 in place of what was parsed, so no NaN enters a key.
        keys.push_back({ !number, number ? value : 0.0, text });
    }
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        if (a.isText != b.isText)
            return b.isText;
        if (!a.isText && a.value != b.value)
            return a.value < b.value;
        // Also decides between numbers of equal value, such as "1" and "1.0", so their order does
        // not depend on the input.
        return a.text < b.text;
    });
    for (qsizetype i = 0; i < list.size(); ++i)
        list[i] = keys[size_t(i)].text;
}

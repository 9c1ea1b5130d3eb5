// Stateless helpers for colours, fonts and short texts: their stored text
// forms, readable colour choices, fitting text into boxes and shaping texts
// for lists, messages, HTML and the plan file.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextOption>

class QPainter;
class QStaticText;
class QRectF;

// Colours

// "r,g,b,a" in decimal; null for an invalid colour.
QString colourToText(const QColor &colour);
// Reads "r,g,b[,a]"; fewer than three parts or a component outside 0..255
// gives an invalid colour.
QColor colourFromText(const QString &text);
// "#rrggbb" or "#rrggbbaa", lower-case, for generated HTML.
QString colourToHex(const QColor &colour, bool withAlpha = false);
QColor contrastingTextColour(const QColor &background, bool soft = false);
// The colour, made lighter or darker when it would not stand out against
// the other one (an outline against its fill).
QColor distinguishableColour(const QColor &colour, const QColor &other);
// Line colour of a proximity kind; invalid (no line) for neutral and
// unknown kinds.
QColor proximityColour(int kind, int saturation = 255);
int proximityLineWidthDelta(int kind);

// Fonts and painting

// The default font for a text that is no font's text form (see isFontText).
QFont fontFromText(const QString &text);
// Whether the text can be a font's text form: at most 17 fields between
// commas and a length no font description comes near. QFont is given no
// other, so a damaged file's text is neither split nor repeated in a warning
// in full.
bool isFontText(const QString &text);
// The font sized in the pixels it resolves to now, so it no longer follows
// the screen's resolution.
QFont pixelSizedFont(const QFont &font);
// The font with every letter drawn as its own glyph: no ligature joins "f"
// and "i" into one, so text written into a PDF reads back, and is found by
// a search, as typed. A spacing of 100 per cent changes no advance; any
// spacing set turns the shaper's ligatures off. A font with a spacing of
// its own keeps it.
QFont lettersKeptApart(const QFont &font);
// The pixel size the font must shrink to for the text to fit the rectangle
// (may still not fit after 16 steps). The font must be sized in pixels; one
// that is not is answered with its pixel size (-1) at once. Leaves the last
// font tried set on the painter.
int fittingFontPixelSize(QPainter *painter, const QString &text, Qt::TextFormat textFormat,
                         const QRectF &rect, bool widthOnly, Qt::Alignment alignment,
                         QTextOption::WrapMode wrapMode, const QFont &font);
// The font scaled so that a multi-line text fills width x height by
// fillRatio (0 < fillRatio <= 1).
QFont fontToFit(const QString &text, const QFont &font, qreal width, qreal height, qreal fillRatio,
                bool shrinkOnly);
// The text laid out across the rectangle's width in the painter's font and
// transform, to be drawn as often as needed while they stay the same.
QStaticText laidOutText(const QString &text, Qt::TextFormat textFormat, const QRectF &rect,
                        Qt::Alignment alignment, QTextOption::WrapMode wrapMode,
                        const QPainter *painter);
// Draws laid-out text at the rectangle's left edge, centred vertically. With
// clip set, the painter's clip is narrowed to the rectangle and stays so.
void drawLaidOutTextVCentred(QPainter *painter, const QStaticText &staticText, const QRectF &rect,
                             bool clip);
// Draws the text across the rectangle's width, centred vertically. With clip
// set, the painter's clip is narrowed to the rectangle and stays so.
void drawTextVCentred(QPainter *painter, const QString &text, Qt::TextFormat textFormat,
                      const QRectF &rect, Qt::Alignment alignment, QTextOption::WrapMode wrapMode,
                      bool clip);

// Texts

// At most n characters, ending in "..." when cut and n is above 3.
QString elideText(const QString &text, int n);
// At most n entries, the last one saying how many were left out
// ("... +7 more"). An n below 1 counts as 1.
QStringList abbreviateList(const QStringList &list, int n);
// "Chicken x3 + Fish + Vegetarian x2"
QString countedSummary(const QStringList &list);
// "a, b and c"; empty texts are dropped.
QString joinWithFinalSeparator(const QStringList &list, const QString &separator,
                               const QString &finalSeparator);
// "name**note" becomes "name<br/><i>note</i>" (display names of old plans).
QString italicNoteMarkup(const QString &text);
// "<tag attributes>content</tag>". The content is markup: callers escape
// plain text (QString::toHtmlEscaped) before passing it.
QString htmlElement(const QString &content, const QString &tag,
                    const QString &attributes = QString());
// Trims, then turns every run of horizontal white space into one space;
// line breaks stay.
void collapseWhitespace(QString &text);
QString singleLine(const QString &text);
// The first non-empty fields of text split at separator, at most maxFields,
// as views: a long text is looked at only as far as needed and never copied.
QList<QStringView> leadingFields(QStringView text, QChar separator, qsizetype maxFields);
// The UTF-8 bytes of the character at i, which moves to the last unit it
// takes. Half of a surrogate pair standing alone has no UTF-8 form: it is
// written as U+FFFD, three bytes (see unpairedSurrogateAt). Every measure of
// written text counts with this.
int utf8CharacterBytes(QStringView text, qsizetype &i);
// Whether the unit at i is half of a surrogate pair without its other half.
bool unpairedSurrogateAt(QStringView text, qsizetype i);
// RFC 3986 percent-encoding of the UTF-8 bytes, in place; only A-Z a-z 0-9
// "-._~" stay as they are. A half of a surrogate pair alone is encoded as
// U+FFFD; the result tells whether there was one.
bool percentEncode(QString &text);
// The characters percentEncode makes of the text.
qsizetype percentEncodedSize(QStringView text);
// Reverses percentEncode in place. A "%" not followed by two hexadecimal
// digits is kept as it is.
void percentDecode(QString &text);
// Removes a trailing "." or appends one ("\\." in the regular-expression
// form), to match titles with and without a full stop.
QString toggleTrailingDot(const QString &text, bool regexForm = false);
// The fill goes in front of any minus sign: (-7, 3, '0') gives "0-7".
QString paddedNumber(int value, int width, char fill = ' ');
// Removes "$", "£" and the euro sign.
QString stripCurrencySymbols(const QString &text);
// "&" in front so the first letter becomes a menu accelerator.
QString withAcceleratorPrefix(const QString &text);
// Numbers by value first, then every other text in string order.
void sortNumerically(QStringList &list);

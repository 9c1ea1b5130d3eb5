// A fast pass over a plan file's bytes before the XML parser sees them. The
// parser and the DOM take time and memory in proportion to every character
// of every value, so long values are taken out of the text here and put back
// into the finished tree, and what no plan can hold (a value longer than any
// field needs, more elements or attributes than memory allows) is refused
// with a message naming it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class QDomDocument;

struct MNPlanPrescan
{
    // Limits on what a file may hold. Picture data (attributes named "data")
    // is bounded only by the file's size.
    static constexpr qint64 MaxFileBytes = qint64(64) << 20;
    static constexpr qsizetype MaxValueBytes = qsizetype(2) << 20;
    static constexpr qsizetype MaxElements = 500000;
    static constexpr qsizetype MaxAttributes = 1000000;
    static constexpr int MaxDepth = 64;
    // Values at least this long go round the parser.
    static constexpr qsizetype LongValueBytes = 256;

    // A value taken out: its element's position among all elements in
    // document order, its attribute, where its raw text lies in the file's
    // bytes, and where its stand-in lies in the text.
    struct LongValue
    {
        qsizetype element = 0;
        QByteArray tag;
        QByteArray attribute;
        qsizetype offset = 0;
        qsizetype size = 0;
        qsizetype textOffset = 0;
    };

    bool refused = false;
    // Why the file is refused, for the user.
    QString message;
    // A value refused for its length: where its element starts in the
    // bytes (-1 for none), its tag and attribute, and its size.
    qsizetype refusedElement = -1;
    QByteArray refusedTag;
    QByteArray refusedAttribute;
    qint64 refusedSize = 0;
    // The bytes with each long value replaced by a stand-in that holds only
    // its line breaks, so the parser's line numbers stay right; the bytes
    // themselves when nothing was taken out.
    QByteArray text;
    QList<LongValue> longValues;

    // How many long values have their stand-ins before textEnd (text cut
    // short after a malformed end may hold fewer than were taken out).
    qsizetype longValuesBefore(qsizetype textEnd) const;
};

// Reads bytes as UTF-8 (other encodings are left whole to the parser, which
// the limits then bound less quickly) up to the end of the first element.
MNPlanPrescan prescanPlan(const QByteArray &bytes);

// The message for a value over MaxValueBytes.
QString tooLongValueMessage(const QString &tag, const QString &attribute, qint64 size);

// The values of the named attributes of the element whose "<" is at offset
// in UTF-8 bytes, as the parser gives values; one longer than maxBytes by
// its start, one missing or not well-formed left out.
QHash<QByteArray, QString> elementAttributeValues(const QByteArray &bytes, qsizetype offset,
                                                  const QList<QByteArray> &names,
                                                  qsizetype maxBytes);

// The text of a long value as the parser gives values. False when the value
// is not well-formed XML; message, line and column then say which value, as
// the parser's errors do.
bool longValueText(const QByteArray &bytes, const MNPlanPrescan::LongValue &value, QString &text,
                   QString &message, int &line, int &column);
// The same words for a value whose element or attribute the parser did not
// find where the bytes had it. Always false.
bool longValueError(const QByteArray &bytes, const MNPlanPrescan::LongValue &value,
                    QString &message, int &line, int &column);

// Puts the long values whose stand-ins lie before textEnd back into the
// tree parsed from the prescan's text. False when a value is not well-formed
// XML or the tree does not have the element and attribute where the bytes
// had them; message, line and column then say which value, as the parser's
// errors do.
bool restoreLongValues(QDomDocument &xml, const QByteArray &bytes, const MNPlanPrescan &prescan,
                       qsizetype textEnd, QString &message, int &line, int &column);

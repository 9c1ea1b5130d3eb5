// The guarded read of an XML file the program did not write itself (a plan,
// a design, saved import mappings, an update reply): a streaming pass before
// the DOM is built refuses what would cost the parser minutes or gigabytes
// (deep nesting, entity declarations, too many elements, attributes or
// other nodes such as comments, a value longer than any field needs) with a
// message that names it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <functional>

class QDomDocument;
class QXmlStreamReader;

struct MNXmlLimits
{
    // No file the program reads nests deeper than a plan does.
    int maxDepth = 64;
    qsizetype maxElements = 500000;
    // Every node the tree would hold (elements, texts, comments, processing
    // instructions); 0: as many as elements.
    qsizetype maxNodes = 0;
    qsizetype maxAttributes = 1000000;
    // The parser compares an element's attributes pairwise: far above the
    // most the program writes on one element (a guest with every custom
    // field), and counted before the parser sees the element.
    qsizetype maxElementAttributes = 256;
    // Attributes named "data" (pictures) are bounded only by the file's size.
    qsizetype maxValueBytes = qsizetype(2) << 20;
};

struct MNXmlScan
{
    enum Result { WellFormed, Malformed, Refused };
    enum Refusal { NoRefusal, InternalSubset, TooDeep, TooManyElements, TooManyAttributes,
                   ValueTooLong, TooManyNodes, TooManyElementAttributes };
    Result result = WellFormed;
    Refusal refusal = NoRefusal;
    // The parser's error, or why the file is refused (for the user).
    QString message;
    int line = 0;
    int column = 0;
    // The element the refusal was met at, and the attribute for a long value.
    QString tag;
    QString attribute;
    qsizetype size = 0;
};

// Counts the attributes of each start tag in the raw text, piece by piece,
// before the parser sees it: the parser builds an element whole and compares
// its attributes pairwise, so one element of a hundred thousand attributes
// costs it minutes. The text's encoding is found as the parser finds it (a
// byte order mark, the pattern of its first character, the declaration).
// Also refuses a document type with entity declarations.
class MNXmlAttributeCount
{
public:
    MNXmlAttributeCount(qsizetype perElement, qsizetype total);
    // False once the text is refused.
    bool feed(QByteArrayView bytes);
    // Text already decoded (the declaration no longer counts).
    bool feed(QStringView text);
    // The end of the bytes: a text shorter than the encoding's probe.
    bool finish();
    bool refused() const { return m_refusal != MNXmlScan::NoRefusal; }
    MNXmlScan::Refusal refusal() const { return m_refusal; }
    QString message() const;
    // The element refused, and where its tag began (in bytes when the text
    // is read as bytes, else in characters).
    QString tag() const { return m_tag; }
    qsizetype offset() const { return m_refusedAt; }

private:
    template <typename Unit>
    void run(const Unit *begin, const Unit *end);
    void detect(bool final);
    void refuse(MNXmlScan::Refusal refusal);

    // The most bytes the encoding is looked for in (a declaration's end),
    // and the piece of the bytes decoded at a time.
    static constexpr qsizetype DetectBytes = 4096;
    static constexpr qsizetype DecodeBytes = qsizetype(1) << 20;
    enum class Mode { Detect, Bytes, Decoded, Off };
    enum class State { Text, Open, Bang, Comment, CData, Pi, Doctype, DoctypeQuote, EndTag,
                       TagName, InTag, Name, AfterName, BeforeValue, Value };
    qsizetype m_perElement;
    qsizetype m_total;
    Mode m_mode = Mode::Detect;
    State m_state = State::Text;
    QByteArray m_head;
    QStringDecoder m_decoder;
    // What follows "<!" until it is known to be a comment, a section or the
    // document type; the units of an end ("-->", "]]>", "?>") matched.
    QByteArray m_markup;
    int m_matched = 0;
    char32_t m_quote = 0;
    qsizetype m_attributes = 0;
    qsizetype m_allAttributes = 0;
    qsizetype m_consumed = 0;
    qsizetype m_tagAt = 0;
    QString m_tagName;
    QByteArray m_tagBytes;
    QString m_tag;
    MNXmlScan::Refusal m_refusal = MNXmlScan::NoRefusal;
    qsizetype m_refusedAt = 0;
};

// What the pass has counted so far, as the limits count it.
struct MNXmlCounts
{
    qsizetype elements = 0;
    qsizetype nodes = 0;
    qsizetype attributes = 0;
};

// The streaming pass alone. startElement, when given, sees each start
// element (with its depth) the pass lets through, endElement each end
// element (with the depth of its start); the reader's characterOffset() is
// then just past the tag. The parser reads the bytes a piece at a time, so
// its decoded text never holds the whole file. counts (optional) is kept up
// to date as the pass goes, so the callbacks can measure an element's part.
MNXmlScan scanXml(const QByteArray &bytes, const MNXmlLimits &limits = MNXmlLimits(),
                  const std::function<void(const QXmlStreamReader &, int)> &startElement = {},
                  const std::function<void(const QXmlStreamReader &, int)> &endElement = {},
                  MNXmlCounts *counts = nullptr);

// The name of the encoding the parser reads bytes in: the one a byte order
// mark or the pattern of the first "<" shows, else the one the declaration
// names, else "UTF-8".
QByteArray xmlEncodingName(const QByteArray &bytes);

// The whole guarded read into xml: the plan reader's prescan (long values
// go round the parser), the streaming pass, the parse. False with a message
// for the user when the bytes are refused or not well-formed.
bool parseXmlWithinLimits(QDomDocument &xml, const QByteArray &bytes, QString *message,
                          const MNXmlLimits &limits = MNXmlLimits());

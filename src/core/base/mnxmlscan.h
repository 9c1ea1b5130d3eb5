// The guarded read of an XML file the program did not write itself (a plan,
// a design, saved import mappings, an update reply): a streaming pass before
// the DOM is built refuses what would cost the parser minutes or gigabytes
// (deep nesting, entity declarations, too many elements, attributes or
// other nodes such as comments, a value longer than any field needs) with a
// message that names it.
#pragma once

#include <QByteArray>
#include <QString>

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
    // Attributes named "data" (pictures) are bounded only by the file's size.
    qsizetype maxValueBytes = qsizetype(2) << 20;
};

struct MNXmlScan
{
    enum Result { WellFormed, Malformed, Refused };
    enum Refusal { NoRefusal, InternalSubset, TooDeep, TooManyElements, TooManyAttributes,
                   ValueTooLong, TooManyNodes };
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

// The streaming pass alone. startElement, when given, sees each start
// element (with its depth) the pass lets through.
MNXmlScan scanXml(const QByteArray &bytes, const MNXmlLimits &limits = MNXmlLimits(),
                  const std::function<void(const QXmlStreamReader &, int)> &startElement = {});

// The whole guarded read into xml: the plan reader's prescan (long values
// go round the parser), the streaming pass, the parse. False with a message
// for the user when the bytes are refused or not well-formed.
bool parseXmlWithinLimits(QDomDocument &xml, const QByteArray &bytes, QString *message,
                          const MNXmlLimits &limits = MNXmlLimits());

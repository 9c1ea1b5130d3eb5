#include "mnxmlscan.h"

#include "mnplanprescan.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QXmlStreamReader>

MNXmlScan scanXml(const QByteArray &bytes, const MNXmlLimits &limits,
                  const std::function<void(const QXmlStreamReader &, int)> &startElement)
{
    MNXmlScan scan;
    QXmlStreamReader reader(bytes);
    int depth = 0;
    qsizetype elements = 0;
    qsizetype nodes = 0;
    const qsizetype maxNodes = limits.maxNodes > 0 ? limits.maxNodes : limits.maxElements;
    qsizetype attributes = 0;
    const auto refuse = [&](MNXmlScan::Refusal refusal, const QString &message) {
        scan.result = MNXmlScan::Refused;
        scan.refusal = refusal;
        scan.message = message;
        scan.tag = reader.name().toString();
        scan.line = int(reader.lineNumber());
        scan.column = int(reader.columnNumber());
        return scan;
    };
    // Comments, processing instructions and texts are nodes of the tree as
    // much as elements are: counted alike (spacing alone between elements
    // makes none).
    const auto countNode = [&]() {
        if (++nodes <= maxNodes)
            return true;
        refuse(MNXmlScan::TooManyNodes,
               QCoreApplication::translate(
                       "MNXmlScan",
                       "The file has too many parts to be read: more than %L1 elements, texts, "
                       "comments and processing instructions.")
                       .arg(qint64(maxNodes)));
        return false;
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        switch (token) {
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference:
            if (!countNode())
                return scan;
            break;
        case QXmlStreamReader::Characters:
            if ((reader.isCDATA() || !reader.isWhitespace()) && !countNode())
                return scan;
            break;
        default:
            break;
        }
        switch (token) {
        case QXmlStreamReader::DTD:
            // Entities declared in the file could expand without bound.
            if (reader.text().contains(QLatin1Char('[')))
                return refuse(MNXmlScan::InternalSubset,
                              QCoreApplication::translate(
                                      "MNXmlScan",
                                      "The file declares its own entities, which the program "
                                      "does not read."));
            break;
        case QXmlStreamReader::StartElement: {
            if (++depth > limits.maxDepth)
                return refuse(MNXmlScan::TooDeep,
                              QCoreApplication::translate(
                                      "MNXmlScan",
                                      "The file nests its elements too deeply to be read: more "
                                      "than %L1 levels.")
                                      .arg(limits.maxDepth));
            if (++elements > limits.maxElements)
                return refuse(MNXmlScan::TooManyElements,
                              QCoreApplication::translate(
                                      "MNXmlScan",
                                      "The file has too many elements to be read: more than "
                                      "%L1 (the last one counted is a <%2> element).")
                                      .arg(qint64(limits.maxElements))
                                      .arg(reader.name()));
            if (!countNode())
                return scan;
            const QXmlStreamAttributes values = reader.attributes();
            attributes += values.size();
            if (attributes > limits.maxAttributes)
                return refuse(MNXmlScan::TooManyAttributes,
                              QCoreApplication::translate(
                                      "MNXmlScan",
                                      "The file has too many values to be read: more than %L1 "
                                      "attributes (the last ones counted are in a <%2> "
                                      "element).")
                                      .arg(qint64(limits.maxAttributes))
                                      .arg(reader.name()));
            for (const QXmlStreamAttribute &value : values) {
                if (value.value().size() > limits.maxValueBytes
                    && value.qualifiedName() != QLatin1String("data")) {
                    refuse(MNXmlScan::ValueTooLong,
                           tooLongValueMessage(reader.name().toString(),
                                               value.qualifiedName().toString(),
                                               value.value().size()));
                    scan.attribute = value.qualifiedName().toString();
                    scan.size = value.value().size();
                    return scan;
                }
            }
            if (startElement)
                startElement(reader, depth);
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (!reader.hasError())
        return scan;
    scan.result = MNXmlScan::Malformed;
    scan.message = reader.errorString();
    scan.line = int(reader.lineNumber());
    scan.column = int(reader.columnNumber());
    return scan;
}

bool parseXmlWithinLimits(QDomDocument &xml, const QByteArray &bytes, QString *message,
                          const MNXmlLimits &limits)
{
    const auto fail = [message](const QString &text) {
        if (message)
            *message = text;
        return false;
    };
    const auto formatError = [&fail](const QString &text, int line, int column) {
        return fail(QCoreApplication::translate("MNXmlScan", "Error: %1 at line %2 column %3.")
                            .arg(text)
                            .arg(line)
                            .arg(column));
    };
    MNPlanPrescan prescan = prescanPlan(bytes);
    if (prescan.refused)
        return fail(prescan.message);
    const MNXmlScan scan = scanXml(prescan.text, limits);
    if (scan.result == MNXmlScan::Refused)
        return fail(scan.message);
    if (scan.result == MNXmlScan::Malformed)
        return formatError(scan.message, scan.line, scan.column);
    const qsizetype textEnd = prescan.text.size();
    QString error;
    int line = 0;
    int column = 0;
    if (!xml.setContent(prescan.text, &error, &line, &column))
        return formatError(error, line, column);
    prescan.text.clear();
    if (!restoreLongValues(xml, bytes, prescan, textEnd, error, line, column))
        return formatError(error, line, column);
    return true;
}

#include "mnstationeryfile.h"

#include "mnfiles.h"
#include "mnpicturebudget.h"
#include "mnpixmap.h"
#include "mnplanprescan.h"
#include "mnplanreader.h"
#include "mnplantree.h"
#include "mnstationerydocument.h"
#include "mnxmlscan.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>


namespace {

const QString DocType = QStringLiteral("stationery");
const QString RootTag = QStringLiteral("root");

QString tr(const char *text)
{
    return QCoreApplication::translate("MNStationeryFile", text);
}

// Why the guarded pass refused a text, in the design's words.
QString refusalText(const MNXmlScan &scan)
{
    switch (scan.refusal) {
    case MNXmlScan::InternalSubset:
        return tr("Its document type declares entities, which no stationery design does.");
    case MNXmlScan::TooDeep:
        return tr("Its elements are nested more than %L1 deep, deeper than any "
                  "stationery design.")
                .arg(MNStationeryFile::MaxDepth);
    case MNXmlScan::TooManyElements:
        return tr("The design has too many elements to be read: more than %L1.")
                .arg(MNStationeryFile::MaxElements);
    case MNXmlScan::TooManyNodes:
    case MNXmlScan::TooManyElementAttributes:
        return scan.message;
    default:
        return tr("The design has too many values to be read: more than %L1.")
                .arg(qint64(MNPlanPrescan::MaxAttributes));
    }
}

// The one guarded streaming pass over the prescanned text: refuses what no
// design holds and gives the parser's error for a text that is not
// well-formed; notes the order of the attributes below the root, which a
// DOM tree does not keep, and, given one, builds the elements into dom as
// it meets them, so that no second parse is needed. The tree then holds only
// the attributes the design reads (and those named in inTree); the others
// are kept beside it with the order, which costs far less than the tree's
// nodes and is written back the same.
MNStationeryFileResult scanDesign(const QByteArray &text, MNStationeryFile &file,
                                  QList<QStringList> *orders, MNXMLDocument *dom,
                                  const QSet<QString> &inTree = {})
{
    MNXmlLimits limits;
    limits.maxDepth = MNStationeryFile::MaxDepth;
    limits.maxElements = MNStationeryFile::MaxElements;
    limits.maxAttributes = MNPlanPrescan::MaxAttributes;
    // Long values were taken out by the prescan; nothing else bounds them here.
    limits.maxValueBytes = MNPlanPrescan::MaxFileBytes;
    // The elements not yet ended, outermost first.
    QList<QDomElement> open;
    // One copy of each tag and attribute name, shared by every element that
    // has it (a design repeats a few dozen names), and whether the tree holds
    // attributes of that name.
    struct Name
    {
        QString text;
        bool inTree = true;
    };
    QHash<QString, Name> known;
    const auto name = [&](QStringView text) -> const Name & {
        const QString key = QString::fromRawData(reinterpret_cast<const QChar *>(text.utf16()),
                                                 text.size());
        const auto it = known.constFind(key);
        if (it != known.cend())
            return it.value();
        const QString copy = text.toString();
        return known.insert(copy,
                            Name { copy,
                                   MNStationeryDocument::readsAttribute(copy)
                                           || inTree.contains(copy) })
                .value();
    };
    // The names of the last element's attributes by position: elements of a
    // kind give theirs in the same order, so most are found without hashing.
    QList<Name> lastNames;
    const auto attributeName = [&](qsizetype i, QStringView text) -> const Name & {
        if (i < lastNames.size() && lastNames.at(i).text == text)
            return lastNames.at(i);
        if (i >= lastNames.size())
            lastNames.resize(i + 1);
        lastNames[i] = name(text);
        return lastNames.at(i);
    };
    QStringList names;
    QList<QPair<QString, QString>> kept;
    const auto start = [&](const QXmlStreamReader &reader, int depth) {
        const QXmlStreamAttributes values = reader.attributes();
        names.clear();
        if (!dom) {
            // The parser's tree holds namespace declarations as attributes;
            // they are written first, where a file has them.
            for (const QXmlStreamNamespaceDeclaration &declaration :
                 reader.namespaceDeclarations()) {
                names << (declaration.prefix().isEmpty()
                                  ? QStringLiteral("xmlns")
                                  : QStringLiteral("xmlns:") + declaration.prefix().toString());
            }
            for (qsizetype i = 0; i < values.size(); ++i)
                names << attributeName(i, values.at(i).qualifiedName()).text;
            if (orders && depth > 1)
                *orders << names;
            return;
        }
        QDomElement element = dom->createElement(name(reader.qualifiedName()).text);
        names.reserve(values.size());
        kept.clear();
        kept.reserve(values.size());
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QXmlStreamAttribute &value = values.at(i);
            const Name &known = attributeName(i, value.qualifiedName());
            names << known.text;
            if (known.inTree || depth <= 1)
                element.setAttribute(known.text, value.value().toString());
            else
                kept.append({ known.text, value.value().toString() });
        }
        if (open.isEmpty())
            dom->appendChild(element);
        else
            open.last().appendChild(element);
        open.append(element);
        if (depth > 1 && !names.isEmpty())
            dom->setAttributeOrder(element, names, kept);
    };
    const auto end = [&](const QXmlStreamReader &, int) {
        if (!open.isEmpty())
            open.removeLast();
    };
    const MNXmlScan scan = orders || dom ? scanXml(text, limits, start, end) : scanXml(text, limits);
    switch (scan.result) {
    case MNXmlScan::WellFormed:
        return MNStationeryFileResult::Ok;
    case MNXmlScan::Malformed:
        file.errorMessage = scan.message;
        file.errorLine = scan.line;
        file.errorColumn = scan.column;
        return MNStationeryFileResult::Malformed;
    case MNXmlScan::Refused:
        break;
    }
    file.refusal = refusalText(scan);
    return MNStationeryFileResult::Refused;
}

// The file's size against the most any design file is read to.
QString sizeRefusal(qint64 size)
{
    return tr("The file is too large to be a stationery design: %L1 MB, at most %L2 MB.")
            .arg(double(size) / (1 << 20), 0, 'f', 1)
            .arg(MNPlanPrescan::MaxFileBytes >> 20);
}

} // namespace

MNStationeryFileResult loadStationeryFile(const QString &path, MNStationeryFile &file)
{
    // Only a regular file: a device or a pipe could give bytes without end
    // or none ever.
    const QFileInfo info(path);
    if (!info.exists())
        return MNStationeryFileResult::CannotOpen;
    if (!info.isFile()) {
        file.refusal = tr("It is not a regular file.");
        return MNStationeryFileResult::Refused;
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return MNStationeryFileResult::CannotOpen;
    if (in.size() > MNPlanPrescan::MaxFileBytes) {
        file.refusal = sizeRefusal(in.size());
        return MNStationeryFileResult::Refused;
    }
    QByteArray bytes = in.read(MNPlanPrescan::MaxFileBytes + 1);
    if (in.error() != QFileDevice::NoError)
        return MNStationeryFileResult::CannotOpen;
    in.close();

    // Long values (pictures) go round the parser, as in plans.
    MNPlanPrescan prescan = prescanPlan(bytes);
    if (prescan.refused) {
        file.refusal = prescan.message;
        return MNStationeryFileResult::Refused;
    }
    // One streaming pass, as for plans, builds the design's tree as it goes;
    // only a file with comments, text or namespaces, which the design writes
    // back, is also given to the parser's own tree.
    const bool onlyElements = !xmlHoldsMoreThanElements(prescan.text);
    if (onlyElements)
        file.xml = MNXMLDocument(DocType);
    QList<QStringList> orders;
    // A long value is put back into the tree, which must hold its attribute.
    QSet<QString> longNames;
    for (const MNPlanPrescan::LongValue &value : std::as_const(prescan.longValues))
        longNames.insert(QString::fromUtf8(value.attribute));
    const MNStationeryFileResult scanned = scanDesign(
            prescan.text, file, onlyElements ? nullptr : &orders,
            onlyElements ? &file.xml : nullptr, longNames);
    if (scanned != MNStationeryFileResult::Ok)
        return scanned;
    const qsizetype textEnd = prescan.text.size();
    if (onlyElements) {
        if (xmlDocumentTypeName(prescan.text) != DocType)
            return MNStationeryFileResult::NotStationery;
    } else if (!file.xml.setContent(prescan.text, false, &file.errorMessage, &file.errorLine,
                                    &file.errorColumn)) {
        return MNStationeryFileResult::Malformed;
    }
    prescan.text.clear();
    if (!restoreLongValues(file.xml, bytes, prescan, textEnd, file.errorMessage, file.errorLine,
                           file.errorColumn))
        return MNStationeryFileResult::Malformed;
    bytes.clear();
    if (file.xml.doctype().name() != DocType)
        return MNStationeryFileResult::NotStationery;
    if (!onlyElements)
        file.xml.setAttributeOrders(file.xml.documentElement(), orders);
    bool ok = false;
    file.version = file.xml.elementValue(QStringLiteral("version")).trimmed().toInt(&ok);
    if (!ok)
        file.version = 0;
    return MNStationeryFileResult::Ok;
}

bool readStationeryDesign(MNStationeryFile &file, MNStationeryDocument &design)
{
    design.clear();
    bool aligned = false;
    MNPictureBudget pictures;
    const auto decode = [&pictures](const QDomElement &image, const QString &defaultFormat) {
        return pictures.read(MNXMLDocument::attributeString(image, QStringLiteral("data")),
                             MNXMLDocument::attributeString(image, QStringLiteral("format"),
                                                            defaultFormat),
                             MNXMLDocument::attributeString(image, QStringLiteral("name")));
    };
    QDomElement root = file.xml.documentElement();
    if (root.tagName() != RootTag) {
        design.readXml(file.xml, QDomElement(), true, aligned, decode);
    } else {
        // The block without the file's own version, which a plan does not
        // keep; the tree is the design's from here.
        const QDomElement version = MNXMLDocument::childElement(root, QStringLiteral("version"));
        if (!version.isNull())
            root.removeChild(version);
        design.readXml(file.xml, root, true, aligned, decode, true);
    }
    file.droppedPictures = pictures.dropped();
    return aligned;
}

QByteArray stationeryFileText(const MNStationeryDocument &design)
{
    MNXMLDocument xml(DocType);
    QDomElement root = xml.createElement(RootTag);
    xml.appendChild(root);
    xml.appendValueElement(root, QStringLiteral("version"), StationeryFileVersion);
    design.writeXml(xml, root);
    return xml.text(1);
}

QString stationeryTextRefusal(const QByteArray &text)
{
    if (text.size() > MNPlanPrescan::MaxFileBytes)
        return sizeRefusal(text.size());
    const MNPlanPrescan prescan = prescanPlan(text);
    if (prescan.refused)
        return prescan.message;
    MNStationeryFile file;
    switch (scanDesign(prescan.text, file, nullptr, nullptr)) {
    case MNStationeryFileResult::Ok:
        return QString();
    case MNStationeryFileResult::Refused:
        return file.refusal;
    default:
        return tr("Error: %1 at line %2 column %3.")
                .arg(file.errorMessage)
                .arg(file.errorLine)
                .arg(file.errorColumn);
    }
}

bool writeStationeryFile(const MNStationeryDocument &design, const QString &path, QString *error,
                         bool *refused)
{
    if (refused)
        *refused = false;
    const QByteArray text = stationeryFileText(design);
    // Never a file the reader would turn away: the one on disk stays.
    const QString refusal = stationeryTextRefusal(text);
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        if (refused)
            *refused = true;
        return false;
    }
    return writeFileAtomically(path, text, error);
}

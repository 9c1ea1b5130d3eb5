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
#include <QXmlStreamReader>

#include <algorithm>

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
// design holds, gives the parser's error for a text that is not well-formed
// and, with a tree, fills it with the elements and puts back the long values
// the prescan took out of bytes.
MNStationeryFileResult scanDesign(const QByteArray &text, const QByteArray &bytes,
                                  const MNPlanPrescan &prescan, MNStationeryFile &file,
                                  MNPlanTree *tree)
{
    MNXmlLimits limits;
    limits.maxDepth = MNStationeryFile::MaxDepth;
    limits.maxElements = MNStationeryFile::MaxElements;
    limits.maxAttributes = MNPlanPrescan::MaxAttributes;
    // Long values were taken out by the prescan; nothing else bounds them here.
    limits.maxValueBytes = MNPlanPrescan::MaxFileBytes;
    const QList<MNPlanPrescan::LongValue> &values = prescan.longValues;
    const qsizetype count = tree ? prescan.longValuesBefore(text.size()) : 0;
    qsizetype next = 0;
    bool valueFailed = false;
    if (tree) {
        tree->clear();
        tree->reserve(std::min(text.size() / 128, qsizetype(MNStationeryFile::MaxElements)));
    }
    const auto failValue = [&](const MNPlanPrescan::LongValue &taken) {
        valueFailed = true;
        longValueError(bytes, taken, file.errorMessage, file.errorLine, file.errorColumn);
    };
    const auto start = [&](const QXmlStreamReader &reader, int depth) {
        tree->add(reader, depth);
        const int index = int(tree->size() - 1);
        while (!valueFailed && next < count && values.at(next).element == index) {
            const MNPlanPrescan::LongValue &taken = values.at(next);
            const QString attribute = QString::fromUtf8(taken.attribute);
            QString value;
            if (tree->node(index).tag != QString::fromUtf8(taken.tag)
                || !MNPlanElement(tree, index).hasAttribute(attribute)) {
                failValue(taken);
            } else if (!longValueText(bytes, taken, value, file.errorMessage, file.errorLine,
                                      file.errorColumn)) {
                valueFailed = true;
            } else {
                tree->setAttribute(index, attribute, value);
                ++next;
            }
        }
    };
    const MNXmlScan scan = tree ? scanXml(text, limits, start) : scanXml(text, limits);
    if (tree)
        tree->finish();
    switch (scan.result) {
    case MNXmlScan::WellFormed:
        break;
    case MNXmlScan::Malformed:
        file.errorMessage = scan.message;
        file.errorLine = scan.line;
        file.errorColumn = scan.column;
        return MNStationeryFileResult::Malformed;
    case MNXmlScan::Refused:
        file.refusal = refusalText(scan);
        return MNStationeryFileResult::Refused;
    }
    if (!valueFailed && next < count)
        failValue(values.at(next));
    return valueFailed ? MNStationeryFileResult::Malformed : MNStationeryFileResult::Ok;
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
    // One streaming pass builds the elements, as for plans; the design's
    // DOM tree is made from them.
    MNPlanTree tree;
    const MNStationeryFileResult scanned = scanDesign(prescan.text, bytes, prescan, file, &tree);
    if (scanned != MNStationeryFileResult::Ok)
        return scanned;
    if (xmlDocumentTypeName(prescan.text) != DocType)
        return MNStationeryFileResult::NotStationery;
    // The tree keeps no order of attributes: the file's goes with it.
    QList<QStringList> orders;
    orders.reserve(tree.size());
    for (qsizetype i = 1; i < tree.size(); ++i) {
        const auto &attributes = tree.node(int(i)).attributes;
        QStringList names;
        names.reserve(attributes.size());
        for (const auto &attribute : attributes)
            names << attribute.first;
        orders << names;
    }
    if (xmlHoldsMoreThanElements(prescan.text)) {
        // Rare: comments, text or namespaces, which the design writes back,
        // are kept only by the parser's own tree.
        tree.clear();
        const qsizetype textEnd = prescan.text.size();
        if (!file.xml.setContent(prescan.text, false, &file.errorMessage, &file.errorLine,
                                 &file.errorColumn))
            return MNStationeryFileResult::Malformed;
        prescan.text.clear();
        if (!restoreLongValues(file.xml, bytes, prescan, textEnd, file.errorMessage,
                               file.errorLine, file.errorColumn))
            return MNStationeryFileResult::Malformed;
    } else {
        prescan.text.clear();
        bytes.clear();
        file.xml = MNXMLDocument(DocType);
        file.xml.appendChild(tree.copy(file.xml, tree.root()));
        tree.clear();
    }
    bytes.clear();
    if (file.xml.doctype().name() != DocType)
        return MNStationeryFileResult::NotStationery;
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
    switch (scanDesign(prescan.text, text, prescan, file, nullptr)) {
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

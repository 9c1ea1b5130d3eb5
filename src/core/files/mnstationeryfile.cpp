#include "mnstationeryfile.h"

#include "mnfiles.h"
#include "mnpicturebudget.h"
#include "mnpixmap.h"
#include "mnplanprescan.h"
#include "mnplanreader.h"
#include "mnstationerydocument.h"
#include "mnxmlscan.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

const QString DocType = QStringLiteral("stationery");
const QString RootTag = QStringLiteral("root");

QString tr(const char *text)
{
    return QCoreApplication::translate("MNStationeryFile", text);
}

// One streaming pass before the tree is built: refuses what no design holds
// and gives the parser's error for a text that is not well-formed; notes the
// order of the attributes below the root, which the tree does not keep.
MNStationeryFileResult scanDesign(const QByteArray &text, MNStationeryFile &file,
                                  QList<QStringList> &orders)
{
    MNXmlLimits limits;
    limits.maxDepth = MNStationeryFile::MaxDepth;
    limits.maxElements = MNStationeryFile::MaxElements;
    limits.maxAttributes = MNPlanPrescan::MaxAttributes;
    // Long values were taken out by the prescan; nothing else bounds them here.
    limits.maxValueBytes = MNPlanPrescan::MaxFileBytes;
    const MNXmlScan scan = scanXml(text, limits, [&orders](const QXmlStreamReader &reader, int depth) {
        if (depth <= 1)
            return;
        const QXmlStreamAttributes values = reader.attributes();
        QStringList names;
        names.reserve(values.size());
        for (const QXmlStreamAttribute &value : values)
            names << value.qualifiedName().toString();
        orders << names;
    });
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
    switch (scan.refusal) {
    case MNXmlScan::InternalSubset:
        file.refusal = tr("Its document type declares entities, which no stationery design does.");
        break;
    case MNXmlScan::TooDeep:
        file.refusal = tr("Its elements are nested more than %L1 deep, deeper than any "
                          "stationery design.")
                               .arg(MNStationeryFile::MaxDepth);
        break;
    case MNXmlScan::TooManyElements:
        file.refusal = tr("The design has too many elements to be read: more than %L1.")
                               .arg(MNStationeryFile::MaxElements);
        break;
    case MNXmlScan::TooManyNodes:
    case MNXmlScan::TooManyElementAttributes:
        file.refusal = scan.message;
        break;
    default:
        file.refusal = tr("The design has too many values to be read: more than %L1.")
                               .arg(qint64(MNPlanPrescan::MaxAttributes));
        break;
    }
    return MNStationeryFileResult::Refused;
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
        file.refusal = tr("The file is too large to be a stationery design: %L1 MB, at most "
                          "%L2 MB.")
                               .arg(double(in.size()) / (1 << 20), 0, 'f', 1)
                               .arg(MNPlanPrescan::MaxFileBytes >> 20);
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
    QList<QStringList> orders;
    const MNStationeryFileResult scanned = scanDesign(prescan.text, file, orders);
    if (scanned != MNStationeryFileResult::Ok)
        return scanned;
    const qsizetype textEnd = prescan.text.size();
    if (!file.xml.setContent(prescan.text, false, &file.errorMessage, &file.errorLine,
                             &file.errorColumn))
        return MNStationeryFileResult::Malformed;
    prescan.text.clear();
    if (!restoreLongValues(file.xml, bytes, prescan, textEnd, file.errorMessage, file.errorLine,
                           file.errorColumn))
        return MNStationeryFileResult::Malformed;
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

bool writeStationeryFile(const MNStationeryDocument &design, const QString &path, QString *error)
{
    return writeFileAtomically(path, stationeryFileText(design), error);
}

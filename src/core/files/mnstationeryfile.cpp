#include "mnstationeryfile.h"

#include "mnfiles.h"
#include "mnstationerydocument.h"

#include <QFile>

namespace {

const QString DocType = QStringLiteral("stationery");
const QString RootTag = QStringLiteral("root");
// No design comes near this; a larger file is not taken for one.
constexpr qint64 MaxFileBytes = qint64(512) * 1024 * 1024;

} // namespace

MNStationeryFileResult loadStationeryFile(const QString &path, MNStationeryFile &file)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly) || in.size() > MaxFileBytes)
        return MNStationeryFileResult::CannotOpen;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return MNStationeryFileResult::CannotOpen;
    if (!file.xml.setContent(bytes, false, &file.errorMessage, &file.errorLine,
                             &file.errorColumn))
        return MNStationeryFileResult::Malformed;
    if (file.xml.doctype().name() != DocType)
        return MNStationeryFileResult::NotStationery;
    bool ok = false;
    file.version = file.xml.elementValue(QStringLiteral("version")).trimmed().toInt(&ok);
    if (!ok)
        file.version = 0;
    return MNStationeryFileResult::Ok;
}

bool readStationeryDesign(const MNStationeryFile &file, MNStationeryDocument &design)
{
    design.clear();
    bool aligned = false;
    const QDomElement root = file.xml.documentElement();
    if (root.tagName() != RootTag) {
        design.readXml(file.xml, QDomElement(), true, aligned);
        return aligned;
    }
    // The block without the file's own version, which a plan does not keep.
    MNXMLDocument block;
    QDomElement copy = block.importKeepingOrder(file.xml, root).toElement();
    block.appendChild(copy);
    const QDomElement version = MNXMLDocument::childElement(copy, QStringLiteral("version"));
    if (!version.isNull())
        copy.removeChild(version);
    design.readXml(block, copy, true, aligned);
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

// The plan reader's procedure: checks and recovery, the order in which the
// blocks are read, and the finishing of the document.
#include "mnplanreader.h"

#include "mndocument.h"
#include "mnplanreaderprivate.h"
#include "mnxmldocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPlanReader, "mensaro.files.reader")

const QString PlanDocType = QStringLiteral("korvel");
const QString PlanRootTag = QStringLiteral("root");
const QString PlanEndTag = QStringLiteral("</root>");

// Parses a whole plan; on failure returns false with the parser's message.
bool parsePlan(MNXMLDocument &xml, const QByteArray &bytes, QString &message, int &line,
               int &column)
{
    return xml.setContent(bytes, false, &message, &line, &column);
}

} // namespace

int readPlanFile(MNDocument &doc, const QString &path, MNViewSettings &viewSettings,
                 bool &differentVersion, bool &stationeryAlignmentChanged, QString *errorText,
                 int *fileVersion, const MNPlanReadProgress &progress)
{
    differentVersion = false;
    stationeryAlignmentChanged = false;

    // Everything that can fail is settled before the document is touched.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PlanReadCannotOpen;
    if (file.size() == 0)
        return PlanReadEmptyFile;
    const QByteArray bytes = file.readAll();
    file.close();

    MNXMLDocument xml;
    QString message;
    int line = 0;
    int column = 0;
    if (!parsePlan(xml, bytes, message, line, column)) {
        // Only the parser's words and position: the file's text is the
        // guests' personal data and never goes to a log.
        qCWarning(lcPlanReader).noquote()
                << QStringLiteral("Format error: %1 at line %2 column %3.")
                           .arg(message)
                           .arg(line)
                           .arg(column);
        if (errorText) {
            *errorText = QCoreApplication::translate("MNPlanReader",
                                                     "Error: %1 at line %2 column %3.")
                                 .arg(message)
                                 .arg(line)
                                 .arg(column);
        }
        // Text written after the plan (a damaged save of old) is dropped.
        QString text = QString::fromUtf8(bytes);
        const qsizetype end = text.indexOf(PlanEndTag);
        if (end >= 0)
            text.truncate(end + PlanEndTag.size());
        if (!xml.setContent(text, false))
            return PlanReadBadFormat;
    }

    if (xml.doctype().name() != PlanDocType)
        return PlanReadBadFormat;
    const QDomElement root = xml.documentElement();
    if (root.tagName() != PlanRootTag)
        return PlanReadBadFormat;

    int version = MNPlanFormatVersion;
    const QString versionText = MNXMLDocument::childValue(root, QStringLiteral("version"));
    if (!versionText.isEmpty()) {
        bool ok = false;
        version = versionText.toInt(&ok);
        // Reading it as 0 would run every old-file conversion over what may
        // well be a current plan.
        if (!ok)
            return PlanReadBadFormat;
        differentVersion = version != MNPlanFormatVersion;
    }
    if (fileVersion)
        *fileVersion = version;

    // From here on the read does not fail.
    doc.clear(true, true);
    const QString suffix = QFileInfo(path).suffix();
    const bool opensUnnamed = suffix == QLatin1String("mnb") || suffix == QLatin1String("mnt");

    const QString docId =
            MNXMLDocument::childValue(xml.documentElement(), QStringLiteral("doc_id")).trimmed();
    if (!docId.isEmpty())
        doc.setId(docId);
    if (doc.id().isEmpty())
        doc.assignNewDocId();

    MNPlanReaderPrivate reader(doc, xml, version, progress);
    emit doc.loadingGuests(
            MNXMLDocument::elementsByTagName(
                    MNXMLDocument::childElement(root, QStringLiteral("guests")),
                    QStringLiteral("guest"))
                    .size());
    doc.beginSignalBlock();
    doc.setPath(opensUnnamed ? QString() : QDir::toNativeSeparators(path));

    reader.readPlanSettings(viewSettings);
    reader.readTextures();
    reader.readAppearance();
    reader.readCustomFields();
    reader.readImages();
    reader.readGuestImages();
    reader.readGroups();
    reader.readGuests();
    reader.orderGroupMembers();
    reader.readTables();
    reader.readShapes();
    reader.readTexts();
    reader.readWalls();
    reader.readFloorPlanImages();
    reader.readColourKeys();
    reader.readProximities();
    if (reader.readStationery() && version < 10)
        stationeryAlignmentChanged = true;
    reader.readSelectionFilters();
    reader.readVisualizationColours();

    doc.setNeedsSaving(false);
    doc.rescore();
    doc.endSignalBlock();
    doc.resizeSortKeyCache();
    doc.setStationeryTextsStale(true);
    doc.updateVisualizationColours(false);
    doc.updateTitleSortOrder();
    doc.updateSuffixSortOrder();
    emit doc.eventDocumentNameChange(doc.path());
    emit doc.eventEditCustomFields();
    emit doc.eventModified();
    if (progress)
        progress(reader.progressTotal(), reader.progressTotal());
    return PlanReadOk;
}

MNPlanReaderPrivate::MNPlanReaderPrivate(MNDocument &doc, const MNXMLDocument &xml, int version,
                                         const MNPlanReadProgress &progress)
    : m_doc(doc), m_xml(xml), m_root(xml.documentElement()), m_version(version),
      m_progress(progress)
{
    m_customFields = block(QStringLiteral("guest_custom_fields"),
                           QStringLiteral("guest_custom_field"));
    m_images = block(QStringLiteral("images"), QStringLiteral("image"));
    m_guestImages = block(QStringLiteral("guest_images"), QStringLiteral("image"));
    m_textures = block(QStringLiteral("textures"), QStringLiteral("texture"));
    m_guests = block(QStringLiteral("guests"), QStringLiteral("guest"));
    m_groups = block(QStringLiteral("groups"), QStringLiteral("group"));
    m_tables = block(QStringLiteral("tables"), QStringLiteral("table"));
    m_shapes = block(QStringLiteral("floorplan_shapes"), QStringLiteral("shape"));
    m_floorPlanImages = block(QStringLiteral("floorplan_images"),
                              QStringLiteral("floorplan_image"));
    m_texts = block(QStringLiteral("floorplan_text"), QStringLiteral("text"));
    m_walls = block(QStringLiteral("floorplan_walls"), QStringLiteral("wall"));
    m_proximities = block(QStringLiteral("affinities"), QStringLiteral("affinity"));
    m_vizColours = block(QStringLiteral("viz_colours"), QStringLiteral("viz_colour"));
    const QDomElement filters =
            MNXMLDocument::childElement(m_root, QStringLiteral("selection_filters"));
    m_guestSelection = MNXMLDocument::elementsByTagName(
            MNXMLDocument::childElement(filters, QStringLiteral("guest_selection_filter")),
            QStringLiteral("selected"));
    m_groupSelection = MNXMLDocument::elementsByTagName(
            MNXMLDocument::childElement(filters, QStringLiteral("group_selection_filter")),
            QStringLiteral("selected"));
    m_hiddenCheckinFields =
            MNXMLDocument::childElement(filters, QStringLiteral("hidden_checkin_fields"));

    m_total = SettingsSteps + 1;
    for (const QDomNodeList *list :
         { &m_customFields, &m_images, &m_guestImages, &m_textures, &m_guests, &m_groups,
           &m_tables, &m_shapes, &m_floorPlanImages, &m_texts, &m_walls, &m_proximities,
           &m_guestSelection, &m_groupSelection, &m_vizColours })
        m_total += list->size();
}

QDomNodeList MNPlanReaderPrivate::block(const QString &container, const QString &item) const
{
    return MNXMLDocument::elementsByTagName(MNXMLDocument::childElement(m_root, container),
                                            item);
}

void MNPlanReaderPrivate::step(int n)
{
    m_done += n;
    if (!m_progress || m_total <= 0)
        return;
    // Reported at each whole percent, so a large plan does not call out
    // once per element.
    const int percent = int(qint64(m_done) * 100 / m_total);
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        m_progress(m_done, m_total);
    }
}

// The plan reader's procedure: checks and recovery, the order in which the
// blocks are read, and the finishing of the document.
#include "mnplanreader.h"

#include "mndocument.h"
#include "mnguestproperty.h"
#include "mnplanguestnames.h"
#include "mnplanprescan.h"
#include "mnplanreaderprivate.h"
#include "mnplantree.h"
#include "mnplanwriter.h"
#include "mntextfileencoding.h"
#include "mnxmldocument.h"
#include "mnxmlscan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <cctype>

namespace {

Q_LOGGING_CATEGORY(lcPlanReader, "mensaro.files.reader")

const QString PlanDocType = QStringLiteral("korvel");
const QString PlanRootTag = QStringLiteral("root");
const QString PlanEndTag = QStringLiteral("</root>");

// No plan nests deeper than this (stationery designs are the deepest part);
// a deeper file is refused before a tree is built for it.
// The document type must appear in this much of the file's start.
constexpr qint64 HeaderBytes = 4096;

// The byte-order mark the bytes begin with, and its size; nothing without one.
std::optional<std::pair<QByteArray, int>> planMark(QByteArrayView head)
{
    const std::optional<MNTextFileEncoding> shown = unicodeEncodingShown(head.first(
            std::min<qsizetype>(head.size(), 4)));
    if (!shown || !shown->byteOrderMark)
        return std::nullopt;
    const int size = shown->name == "UTF-8" ? 3 : shown->name.startsWith("UTF-16") ? 2 : 4;
    return std::make_pair(shown->name, size);
}

// The encoding the first four bytes of a plan's text show by their zero
// bytes: its markup begins with ASCII ("<", or blanks), which each Unicode
// encoding writes in its own pattern. Empty for none of them.
QByteArray planTextPattern(QByteArrayView text)
{
    if (text.size() < 4)
        return QByteArray();
    const bool z0 = text.at(0) == 0, z1 = text.at(1) == 0, z2 = text.at(2) == 0,
               z3 = text.at(3) == 0;
    if (!z0 && !z1 && !z2 && !z3)
        return QByteArrayLiteral("UTF-8");
    if (!z0 && z1 && z2 && z3)
        return QByteArrayLiteral("UTF-32LE");
    if (z0 && z1 && z2 && !z3)
        return QByteArrayLiteral("UTF-32BE");
    if (!z0 && z1 && !z2 && z3)
        return QByteArrayLiteral("UTF-16LE");
    if (z0 && !z1 && z2 && !z3)
        return QByteArrayLiteral("UTF-16BE");
    return QByteArray();
}

// Why a file whose byte-order mark names another encoding than its text is
// written in is refused; empty when it has no mark or its text agrees. Read
// by the mark, such a file would be other characters than were written.
QString planMarkContradiction(QByteArrayView head)
{
    const auto mark = planMark(head);
    if (!mark)
        return QString();
    const QByteArray text = planTextPattern(head.sliced(mark->second));
    if (text == mark->first)
        return QString();
    const QString named = QString::fromLatin1(mark->first);
    if (text.isEmpty())
        return QCoreApplication::translate("MNPlanReader",
                                           "The file begins with the byte-order mark of %1, but "
                                           "its text is not written in %1.")
                .arg(named);
    return QCoreApplication::translate("MNPlanReader",
                                       "The file begins with the byte-order mark of %1, but its "
                                       "text is written in %2.")
            .arg(named, QString::fromLatin1(text));
}

// True when the file's start names the plan document type, so a large file of
// another kind is turned away before it is read whole.
bool hasPlanHeader(QFile &file)
{
    const QByteArray head = file.peek(HeaderBytes);
    // Text of 16 or 32 bits, its mark agreeing, is left to the parser.
    if (const auto mark = planMark(head); mark && mark->first != "UTF-8")
        return true;
    const qsizetype at = head.indexOf("<!DOCTYPE");
    if (at < 0)
        return false;
    qsizetype i = at + 9;
    while (i < head.size() && std::isspace(static_cast<unsigned char>(head.at(i))))
        ++i;
    if (head.mid(i, PlanDocType.size()) != PlanDocType.toLatin1())
        return false;
    i += PlanDocType.size();
    return i >= head.size() || head.at(i) == '>' || head.at(i) == '['
            || std::isspace(static_cast<unsigned char>(head.at(i)));
}

// What the one streaming pass over the file found.
struct PlanScan
{
    enum Result { WellFormed, Malformed, Refused };
    Result result = WellFormed;
    // The parser's error, or why the file is refused.
    QString message;
    int line = 0;
    int column = 0;
    // A long value that could not be put back: the parser's words for it.
    bool valueFailed = false;
    QString valueMessage;
    int valueLine = 0;
    int valueColumn = 0;
};

// The one streaming pass (see scanXml), with the plan's own words for what it
// refuses; a document type with an internal subset and nesting deeper than
// any plan are refused without one. Fills tree with the elements of text and
// puts the long values the prescan took out of bytes back into it.
PlanScan scanPlan(const QByteArray &text, const QByteArray &bytes, const MNPlanPrescan &prescan,
                  MNPlanTree &tree)
{
    PlanScan scan;
    MNXmlLimits limits;
    limits.maxDepth = MNPlanPrescan::MaxDepth;
    limits.maxElements = MNPlanPrescan::MaxElements;
    limits.maxAttributes = MNPlanPrescan::MaxAttributes;
    limits.maxValueBytes = MNPlanPrescan::MaxValueBytes;
    tree.clear();
    // Plans spend about a hundred bytes on an element.
    tree.reserve(std::min(text.size() / 128, MNPlanPrescan::MaxElements));
    // Only the values whose stand-ins are in text (cut short after a
    // malformed end, it may hold fewer).
    const QList<MNPlanPrescan::LongValue> &values = prescan.longValues;
    const qsizetype count = prescan.longValuesBefore(text.size());
    qsizetype next = 0;
    const auto failValue = [&](const MNPlanPrescan::LongValue &taken) {
        scan.valueFailed = true;
        longValueError(bytes, taken, scan.valueMessage, scan.valueLine, scan.valueColumn);
    };
    const MNXmlScan xml = scanXml(text, limits, [&](const QXmlStreamReader &reader, int depth) {
        tree.add(reader, depth);
        const int index = int(tree.size() - 1);
        while (!scan.valueFailed && next < count && values.at(next).element == index) {
            const MNPlanPrescan::LongValue &taken = values.at(next);
            const QString attribute = QString::fromUtf8(taken.attribute);
            QString value;
            if (tree.node(index).tag != QString::fromUtf8(taken.tag)
                || !MNPlanElement(&tree, index).hasAttribute(attribute)) {
                failValue(taken);
            } else if (!longValueText(bytes, taken, value, scan.valueMessage, scan.valueLine,
                                      scan.valueColumn)) {
                scan.valueFailed = true;
            } else {
                tree.setAttribute(index, attribute, value);
                ++next;
            }
        }
    });
    tree.finish();
    if (!scan.valueFailed && next < count)
        failValue(values.at(next));
    scan.line = xml.line;
    scan.column = xml.column;
    switch (xml.result) {
    case MNXmlScan::WellFormed:
        break;
    case MNXmlScan::Malformed:
        scan.result = PlanScan::Malformed;
        scan.message = xml.message;
        break;
    case MNXmlScan::Refused:
        scan.result = PlanScan::Refused;
        if (xml.refusal == MNXmlScan::TooManyElements)
            scan.message = QCoreApplication::translate(
                                   "MNPlanReader",
                                   "The plan has too many elements to be read: more than "
                                   "%L1 (the last one counted is a <%2> element).")
                                   .arg(qint64(MNPlanPrescan::MaxElements))
                                   .arg(xml.tag);
        else if (xml.refusal == MNXmlScan::TooManyAttributes)
            scan.message = QCoreApplication::translate(
                                   "MNPlanReader",
                                   "The plan has too many values to be read: more than %L1 "
                                   "attributes (the last ones counted are in a <%2> "
                                   "element).")
                                   .arg(qint64(MNPlanPrescan::MaxAttributes))
                                   .arg(xml.tag);
        else
            scan.message = xml.message;
        break;
    }
    return scan;
}

// Logs why a file is refused and gives it to the caller.
void reportRefusal(const QString &message, QString *errorText)
{
    // The message names elements and sizes, never the file's text.
    qCWarning(lcPlanReader).noquote() << message;
    if (errorText)
        *errorText = message;
}

// Logs the parser's error and gives it to the caller.
void reportFormatError(const QString &message, int line, int column, QString *errorText)
{
    // Only the parser's words and position: the file's text is the guests'
    // personal data and never goes to a log.
    qCWarning(lcPlanReader).noquote() << QStringLiteral("Format error: %1 at line %2 column %3.")
                                                 .arg(message)
                                                 .arg(line)
                                                 .arg(column);
    if (errorText) {
        *errorText = QCoreApplication::translate("MNPlanReader", "Error: %1 at line %2 column %3.")
                             .arg(message)
                             .arg(line)
                             .arg(column);
    }
}

// The name of the field whose values the file's guests hold as
// custom_value_<n>, found as the reader finds it: by the fields' indexes when
// they are 0 to count - 1 each once, else by position.
QString customFieldNameInFile(const QByteArray &bytes, int n)
{
    QList<int> indexes;
    QStringList names;
    const QByteArrayView tag("<guest_custom_field");
    for (qsizetype at = bytes.indexOf(tag); at >= 0; at = bytes.indexOf(tag, at + tag.size())) {
        const qsizetype after = at + tag.size();
        if (after < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes.at(after)))
            && bytes.at(after) != '/' && bytes.at(after) != '>')
            continue;
        const QHash<QByteArray, QString> values = elementAttributeValues(
                bytes, at, { QByteArrayLiteral("index"), QByteArrayLiteral("name") },
                MNPlanPrescan::MaxValueBytes);
        bool ok = false;
        const int index = values.value(QByteArrayLiteral("index")).trimmed().toInt(&ok, 10);
        indexes << (ok ? index : 0);
        names << MNXMLDocument::decoded(values.value(QByteArrayLiteral("name")));
    }
    const QSet<int> distinct(indexes.cbegin(), indexes.cend());
    const bool valid = distinct.size() == indexes.size()
            && std::all_of(indexes.cbegin(), indexes.cend(), [&](int index) {
                   return index >= 0 && index < indexes.size();
               });
    const int position = valid ? int(indexes.indexOf(n - 1)) : n - 1;
    return names.value(position);
}

// For a guest's value too long to read, the message that names the guest and
// the field as the user knows them; empty for a value of another element.
QString tooLongGuestValueMessage(const MNDocument &doc, const QByteArray &bytes,
                                 const MNPlanPrescan &prescan)
{
    if (prescan.refusedElement < 0 || prescan.refusedTag != "guest")
        return QString();
    const QHash<QByteArray, QString> names = elementAttributeValues(
            bytes, prescan.refusedElement,
            { QByteArrayLiteral("first_name"), QByteArrayLiteral("last_name"),
              QByteArrayLiteral("display_name") },
            1024);
    // Names are percent-encoded in the file, as every text value is.
    const auto name = [&names](const char *attribute) {
        return MNXMLDocument::decoded(names.value(QByteArray(attribute)));
    };
    const QString guest =
            planGuestLabel(name("first_name"), name("last_name"), name("display_name"));
    const QString field = planGuestFieldLabel(doc, QString::fromUtf8(prescan.refusedAttribute),
                                              [&bytes](int n) {
                                                  return customFieldNameInFile(bytes, n);
                                              });
    const QString message = guest.isEmpty()
            ? QCoreApplication::translate("MNPlanReader",
                                          "A guest's value of \"%1\" is too long to read: %L2 "
                                          "characters, at most %L3.")
                      .arg(field)
            : QCoreApplication::translate("MNPlanReader",
                                          "Guest \"%1\": the value of \"%2\" is too long to "
                                          "read: %L3 characters, at most %L4.")
                      .arg(guest, field);
    return message.arg(prescan.refusedSize).arg(qint64(MNPlanPrescan::MaxValueBytes));
}

std::atomic<qint64> pictureBudget { MNPlanReaderPrivate::MaxPictureBytes };

} // namespace

qint64 planPictureBudget()
{
    return pictureBudget.load();
}

void setPlanPictureBudget(qint64 bytes)
{
    pictureBudget.store(bytes < 0 ? MNPlanReaderPrivate::MaxPictureBytes : bytes);
}

bool planFileOpensUnnamed(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix == QLatin1String("mnb") || suffix == QLatin1String("mnt");
}

int readPlanFile(MNDocument &doc, const QString &path, MNViewSettings &viewSettings,
                 bool &differentVersion, bool &stationeryAlignmentChanged, QString *errorText,
                 int *fileVersion, const MNPlanReadProgress &progress, int *droppedPictures)
{
    differentVersion = false;
    stationeryAlignmentChanged = false;

    // Everything that can fail is settled before the document is touched.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PlanReadCannotOpen;
    if (file.size() == 0)
        return PlanReadEmptyFile;
    if (file.size() > MNPlanPrescan::MaxFileBytes) {
        reportRefusal(QCoreApplication::translate(
                              "MNPlanReader",
                              "The file is too large to be a plan: %L1 MB, at most %L2 MB.")
                              .arg(double(file.size()) / (1 << 20), 0, 'f', 1)
                              .arg(MNPlanPrescan::MaxFileBytes >> 20),
                      errorText);
        return PlanReadBadFormat;
    }
    if (const QString contradiction = planMarkContradiction(file.peek(16));
        !contradiction.isEmpty()) {
        reportRefusal(contradiction, errorText);
        return PlanReadBadFormat;
    }
    if (!hasPlanHeader(file)) {
        // A start that is not even XML still gets the parser's words; one that
        // is merely cut short is some other XML file.
        QXmlStreamReader head(file.peek(HeaderBytes));
        while (!head.atEnd())
            head.readNext();
        if (head.hasError() && head.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            reportFormatError(head.errorString(), int(head.lineNumber()), int(head.columnNumber()),
                              errorText);
        return PlanReadBadFormat;
    }
    QByteArray bytes = file.readAll();
    file.close();

    // Long values go round the parser; values too long for any field are
    // refused before the parser spends time on them.
    MNPlanPrescan prescan = prescanPlan(bytes);
    if (prescan.refused) {
        reportRefusal(prescan.message, errorText);
        // The user is told the guest and the field by name; the log keeps to
        // the file's own terms, never its text.
        if (const QString named = tooLongGuestValueMessage(doc, bytes, prescan);
            errorText && !named.isEmpty())
            *errorText = named;
        return PlanReadBadFormat;
    }
    QByteArray &text = prescan.text;
    MNPlanTree tree;
    PlanScan scan = scanPlan(text, bytes, prescan, tree);
    if (scan.result == PlanScan::Refused) {
        if (!scan.message.isEmpty())
            reportRefusal(scan.message, errorText);
        return PlanReadBadFormat;
    }
    if (scan.result == PlanScan::Malformed) {
        reportFormatError(scan.message, scan.line, scan.column, errorText);
        // Text written after the plan (a damaged save of old) is dropped.
        const qsizetype end = text.indexOf(PlanEndTag.toLatin1());
        if (end < 0)
            return PlanReadBadFormat;
        text.truncate(end + PlanEndTag.size());
        scan = scanPlan(text, bytes, prescan, tree);
        if (scan.result != PlanScan::WellFormed)
            return PlanReadBadFormat;
    }
    if (scan.valueFailed) {
        reportFormatError(scan.valueMessage, scan.valueLine, scan.valueColumn, errorText);
        return PlanReadBadFormat;
    }
    if (xmlDocumentTypeName(text) != PlanDocType)
        return PlanReadBadFormat;
    const MNPlanElement root = tree.root();
    if (root.tagName() != PlanRootTag)
        return PlanReadBadFormat;

    // Rare: a file with more than elements is also read as a tree, from which
    // the stationery block is kept whole.
    std::unique_ptr<MNXMLDocument> fullXml;
    if (xmlHoldsMoreThanElements(text)) {
        fullXml = std::make_unique<MNXMLDocument>();
        const qsizetype textEnd = text.size();
        if (!fullXml->setContent(text, false))
            return PlanReadBadFormat;
        QString valueError;
        int line = 0;
        int column = 0;
        if (!restoreLongValues(*fullXml, bytes, prescan, textEnd, valueError, line, column)) {
            reportFormatError(valueError, line, column, errorText);
            return PlanReadBadFormat;
        }
    }
    text.clear();
    bytes.clear();

    int version = MNPlanFormatVersion;
    const QString versionText = root.childValue(QStringLiteral("version"));
    if (!versionText.isEmpty()) {
        bool ok = false;
        version = versionText.toInt(&ok);
        // Reading it as 0 would run every old-file conversion over what may
        // well be a current plan: it is read as one, and reported as any
        // other version is.
        if (!ok)
            version = MNPlanFormatVersion;
        differentVersion = !ok || version != MNPlanFormatVersion;
    }
    if (fileVersion)
        *fileVersion = version;

    // What the plan could hold and never save again is refused, not cut:
    // every guest is written with a value of every field, and a field's
    // values to choose from are kept up to a limit.
    const QList<MNPlanElement> fieldElements =
            root.childElement(QStringLiteral("guest_custom_fields"))
                    .elementsByTagName(QStringLiteral("guest_custom_field"));
    if (fieldElements.size() > MNPlanMaxCustomFields) {
        reportRefusal(QCoreApplication::translate("MNPlanReader",
                                                  "The plan has %L1 custom fields, more than a "
                                                  "plan file keeps for every guest: at most %L2.")
                              .arg(qint64(fieldElements.size()))
                              .arg(MNPlanMaxCustomFields),
                      errorText);
        return PlanReadBadFormat;
    }
    for (const MNPlanElement &field : fieldElements) {
        if (field.toInt(QStringLiteral("type"), 0) != MNGuestProperty::Selection)
            continue;
        const QStringList values =
                field.stringList(QStringLiteral("selections"), MNPlanMaxSelectionValues + 1);
        if (values.size() > MNPlanMaxSelectionValues) {
            reportRefusal(planTooManySelectionsText(field.string(QStringLiteral("name"))),
                          errorText);
            return PlanReadBadFormat;
        }
    }

    // From here on the read does not fail.
    doc.clear(true, true);
    const bool opensUnnamed = planFileOpensUnnamed(path);

    const QString docId = root.childValue(QStringLiteral("doc_id")).trimmed();
    if (!docId.isEmpty())
        doc.setId(docId);
    if (doc.id().isEmpty())
        doc.assignNewDocId();
    doc.setWebExportCode(root.childValue(QStringLiteral("web_export_code")).trimmed());

    MNPlanReaderPrivate reader(doc, tree, fullXml.get(), version, progress);
    emit doc.loadingGuests(int(root.childElement(QStringLiteral("guests"))
                                       .elementsByTagName(QStringLiteral("guest"))
                                       .size()));
    doc.beginSignalBlock();
    doc.setPath(opensUnnamed ? QString() : QDir::toNativeSeparators(path));

    reader.planPictures();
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
    if (droppedPictures)
        *droppedPictures = reader.droppedPictures();
    if (progress)
        progress(reader.progressTotal(), reader.progressTotal());
    return PlanReadOk;
}

MNPlanReaderPrivate::MNPlanReaderPrivate(MNDocument &doc, const MNPlanTree &tree,
                                         MNXMLDocument *fullXml, int version,
                                         const MNPlanReadProgress &progress)
    : m_doc(doc),
      m_tree(tree),
      m_fullXml(fullXml),
      m_root(tree.root()),
      m_version(version),
      m_progress(progress)
{
    // The element blocks are read from the elements; the rest goes to the
    // readers of view state and chart titles as a tree.
    static const QSet<QString> blocks = {
        QStringLiteral("guests"),           QStringLiteral("groups"),
        QStringLiteral("tables"),           QStringLiteral("affinities"),
        QStringLiteral("images"),           QStringLiteral("guest_images"),
        QStringLiteral("textures"),         QStringLiteral("floorplan_shapes"),
        QStringLiteral("floorplan_text"),   QStringLiteral("floorplan_walls"),
        QStringLiteral("floorplan_images"), QStringLiteral("selection_filters"),
        QStringLiteral("viz_colours"),      QStringLiteral("stationery")
    };
    m_settingsRoot = m_settings.createElement(QStringLiteral("root"));
    m_settings.appendChild(m_settingsRoot);
    for (MNPlanElement e = m_root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (!blocks.contains(e.tagName()))
            m_settingsRoot.appendChild(tree.copy(m_settings, e));
    }

    m_customFields =
            block(QStringLiteral("guest_custom_fields"), QStringLiteral("guest_custom_field"));
    m_images = block(QStringLiteral("images"), QStringLiteral("image"));
    m_guestImages = block(QStringLiteral("guest_images"), QStringLiteral("image"));
    m_textures = block(QStringLiteral("textures"), QStringLiteral("texture"));
    m_guests = block(QStringLiteral("guests"), QStringLiteral("guest"));
    m_groups = block(QStringLiteral("groups"), QStringLiteral("group"));
    m_tables = block(QStringLiteral("tables"), QStringLiteral("table"));
    m_shapes = block(QStringLiteral("floorplan_shapes"), QStringLiteral("shape"));
    m_floorPlanImages =
            block(QStringLiteral("floorplan_images"), QStringLiteral("floorplan_image"));
    m_texts = block(QStringLiteral("floorplan_text"), QStringLiteral("text"));
    m_walls = block(QStringLiteral("floorplan_walls"), QStringLiteral("wall"));
    m_proximities = block(QStringLiteral("affinities"), QStringLiteral("affinity"));
    m_vizColours = block(QStringLiteral("viz_colours"), QStringLiteral("viz_colour"));
    const MNPlanElement filters = m_root.childElement(QStringLiteral("selection_filters"));
    m_guestSelection = filters.childElement(QStringLiteral("guest_selection_filter"))
                               .elementsByTagName(QStringLiteral("selected"));
    m_groupSelection = filters.childElement(QStringLiteral("group_selection_filter"))
                               .elementsByTagName(QStringLiteral("selected"));
    m_hiddenCheckinFields = filters.childElement(QStringLiteral("hidden_checkin_fields"));

    m_total = SettingsSteps + 1;
    for (const QList<MNPlanElement> *list :
         { &m_customFields, &m_images, &m_guestImages, &m_textures, &m_guests, &m_groups, &m_tables,
           &m_shapes, &m_floorPlanImages, &m_texts, &m_walls, &m_proximities, &m_guestSelection,
           &m_groupSelection, &m_vizColours })
        m_total += list->size();
}

QList<MNPlanElement> MNPlanReaderPrivate::block(const QString &container,
                                                const QString &item) const
{
    return m_root.childElement(container).elementsByTagName(item);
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

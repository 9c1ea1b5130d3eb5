#include "mnimportmapping.h"

#include "mnfiles.h"
#include "mnguest.h"
#include "mnimportvalues.h"
#include "mntexthelpers.h"
#include "mnxmldocument.h"
#include "mnxmlscan.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMap>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

namespace {

const QString importMappingDocType = QStringLiteral("import_map");

// A mapping file's elements as the reader takes them, in document order:
// each with the attributes the reader takes (as the file has them), where
// its descendants end and its next sibling.
struct MNImportMappingNode
{
    QString tag;
    QList<std::pair<QString, QString>> attributes;
    qsizetype end = 0;
    qsizetype next = -1;
};
using MNImportMappingTree = QList<MNImportMappingNode>;
class MNImportMappingElement;
QList<MNImportMappingElement> importMappingElements(const MNImportMappingTree &tree);

// One element of such a tree, asked as the reader asks a DOM element.
class MNImportMappingElement
{
public:
    MNImportMappingElement() = default;
    MNImportMappingElement(const MNImportMappingTree *tree, qsizetype index)
        : m_tree(tree), m_index(index)
    {
    }
    bool isNull() const { return !m_tree; }
    // The value decoded; empty when absent.
    QString attribute(const QString &name) const
    {
        const QString *value = find(name);
        return value ? MNXMLDocument::decoded(*value) : QString();
    }
    bool hasAttribute(const QString &name) const { return find(name) != nullptr; }
    // The first direct child, or the next sibling, of that tag.
    MNImportMappingElement firstChildElement(const QString &tag) const
    {
        const qsizetype child = m_index + 1 < node().end ? m_index + 1 : -1;
        return sameOrNext(child, tag);
    }
    MNImportMappingElement nextSiblingElement(const QString &tag) const
    {
        return sameOrNext(node().next, tag);
    }
    // The elements of that tag below it, at any depth, in document order.
    QList<MNImportMappingElement> elementsByTagName(const QString &tag) const
    {
        QList<MNImportMappingElement> found;
        if (isNull())
            return found;
        for (qsizetype i = m_index + 1; i < node().end; ++i) {
            if (m_tree->at(i).tag == tag)
                found << MNImportMappingElement(m_tree, i);
        }
        return found;
    }

private:
    const MNImportMappingNode &node() const { return m_tree->at(m_index); }
    const QString *find(const QString &name) const
    {
        if (isNull())
            return nullptr;
        for (const auto &[key, value] : node().attributes) {
            if (key == name)
                return &value;
        }
        return nullptr;
    }
    MNImportMappingElement sameOrNext(qsizetype at, const QString &tag) const
    {
        if (isNull())
            return {};
        while (at >= 0 && m_tree->at(at).tag != tag)
            at = m_tree->at(at).next;
        return at >= 0 ? MNImportMappingElement(m_tree, at) : MNImportMappingElement();
    }

    const MNImportMappingTree *m_tree = nullptr;
    qsizetype m_index = 0;
};

// Every "mapping" element of the file, in document order.
QList<MNImportMappingElement> importMappingElements(const MNImportMappingTree &tree)
{
    QList<MNImportMappingElement> found;
    for (qsizetype i = 0; i < tree.size(); ++i) {
        if (tree.at(i).tag == QLatin1String("mapping"))
            found << MNImportMappingElement(&tree, i);
    }
    return found;
}

QString importMappingValue(const MNImportMappingElement &parent, const QString &tag,
                           bool *present = nullptr)
{
    // Of a child that occurs twice the last one wins.
    MNImportMappingElement found;
    for (MNImportMappingElement child = parent.firstChildElement(tag); !child.isNull();
         child = child.nextSiblingElement(tag))
        found = child;
    if (present)
        *present = !found.isNull();
    return found.isNull() ? QString() : found.attribute(QStringLiteral("value"));
}

int importMappingWholeNumber(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

QString mappingTr(const char *text)
{
    return QCoreApplication::translate("MNImportMapping", text);
}

// What a damaged or hostile file may ask for: no source has more columns
// than a worksheet, and a field's values and proximities are bounded as a
// plan's are. A mapping that asks for more is not read (and is kept in the
// file as it is).
constexpr int MaxMappingColumns = 16384;
constexpr int MaxSelectionValues = 1000;
constexpr qint64 MaxProximityCells = 4000000;
constexpr int MaxMappings = 10000;
// Columns named over all mappings of a file.
constexpr qint64 MaxMappingFields = 50000;
// Nodes of the whole file: many times what any user keeps, and read in well
// under a second.
constexpr qsizetype MaxMappingFileNodes = 100000;
// Skipped mappings named one by one; the rest are counted.
constexpr int MaxNamedProblems = 20;

// The custom field elements of a mapping, as the reader takes them.
QList<MNImportMappingElement> importMappingFieldElements(const MNImportMappingElement &mapping)
{
    return mapping.firstChildElement(QStringLiteral("guest_custom_fields"))
            .elementsByTagName(QStringLiteral("guest_custom_field"));
}

int importMappingFieldType(const MNImportMappingElement &e)
{
    const int type = importMappingWholeNumber(e.attribute(QStringLiteral("type")), 0);
    return type < MNGuestProperty::YesNo || type > MNGuestProperty::Tags ? int(MNGuestProperty::Text)
                                                                       : type;
}

// The values of a Selection field, counted, not split: the text may hold a
// million commas.
qint64 importMappingSelectionCount(const MNImportMappingElement &e)
{
    const QString selections = e.attribute(QStringLiteral("selections"));
    return selections.isEmpty() ? 0 : selections.count(QLatin1Char(',')) + 1;
}

// Each value proximity of the field element (at any depth below it) that
// the reader sets, for a field of count values.
void importMappingForEachAffinity(const MNImportMappingElement &e, int count,
                                  const std::function<bool(int, int, int)> &apply)
{
    for (const MNImportMappingElement &pair :
         e.elementsByTagName(QStringLiteral("custom_affinity"))) {
        const auto number = [&pair](const char *name) {
            return importMappingWholeNumber(pair.attribute(QString::fromLatin1(name)), 0);
        };
        const int a = number("index1");
        const int b = number("index2");
        const int level = number("value");
        if (a >= 0 && a < count && b >= 0 && b < count && level >= 0 && level <= 5
            && !apply(a, b, level))
            return;
    }
}

// The cells of the value proximity grid reading the field element builds:
// none until a pair other than neutral is set.
qint64 importMappingAffinityCells(const MNImportMappingElement &e)
{
    const int type = importMappingFieldType(e);
    const qint64 count = type == MNGuestProperty::Selection ? importMappingSelectionCount(e)
            : type == MNGuestProperty::YesNo                ? 2
                                                            : 0;
    if (count == 0 || count > MaxSelectionValues)
        return 0;
    bool built = false;
    importMappingForEachAffinity(e, int(count), [&built](int, int, int level) {
        built = level != MNGuest::Neutral;
        return !built;
    });
    return built ? count * count : 0;
}

// What a file's mappings may take together; each mapping read takes its
// share.
struct MNImportMappingBudget
{
    qint64 cells = MaxProximityCells;
    qint64 fields = MaxMappingFields;
};

// Takes a mapping's columns and value proximity cells from what the file's
// mappings may take together; why the cells do not fit (nothing taken), or
// empty. The columns are checked against it before.
QString importMappingTakeShare(MNImportMappingBudget &budget, qint64 columns, qint64 cells)
{
    if (cells > budget.cells)
        return mappingTr("its custom fields' value proximities take more than the %L1 that "
                         "all mappings together may take")
                .arg(MaxProximityCells);
    budget.cells -= cells;
    budget.fields -= columns;
    return QString();
}

// Why the mapping element (the index-th of its file) cannot be read, or
// empty.
QString mappingProblem(const MNImportMappingElement &e, int index, MNImportMappingBudget &budget)
{
    if (index >= MaxMappings)
        return mappingTr("the file holds more than %L1 mappings").arg(MaxMappings);
    qint64 columns = 0;
    for (MNImportMappingElement field = e.firstChildElement(QStringLiteral("field"));
         !field.isNull(); field = field.nextSiblingElement(QStringLiteral("field"))) {
        const int column =
                importMappingWholeNumber(field.attribute(QStringLiteral("field_index")), -1);
        if (column >= MaxMappingColumns)
            return mappingTr("it names column %L1, past the last one a source can have (%L2)")
                    .arg(qint64(column) + 1)
                    .arg(MaxMappingColumns);
        if (column >= 0)
            ++columns;
    }
    if (columns > budget.fields)
        return mappingTr("the mappings together name more than %L1 columns").arg(MaxMappingFields);
    qint64 needed = 0;
    const QList<MNImportMappingElement> list = importMappingFieldElements(e);
    for (const MNImportMappingElement &field : list) {
        if (importMappingFieldType(field) != MNGuestProperty::Selection)
            continue;
        const qint64 values = importMappingSelectionCount(field);
        if (values > MaxSelectionValues)
            return mappingTr("its custom field '%1' has %L2 values, at most %L3")
                    .arg(field.attribute(QStringLiteral("name")))
                    .arg(values)
                    .arg(MaxSelectionValues);
    }
    for (const MNImportMappingElement &field : list)
        needed += importMappingAffinityCells(field);
    return importMappingTakeShare(budget, columns, needed);
}

// A name for a second mapping of one name: the first "name (n)" that no
// mapping of the file has.
QString importMappingFreeName(const QString &name, const QSet<QString> &taken)
{
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

// The name the file's document type declares, read from the bytes before
// its first element; empty when it declares none. Only called on bytes the
// guard found well-formed.
QByteArray importMappingDocTypeName(const QByteArray &data)
{
    // A file in UTF-16 or UTF-32 is looked at in its own encoding, as the
    // parser reads it.
    const std::optional<QStringConverter::Encoding> encoding =
            QStringConverter::encodingForData(data, u'<');
    const QByteArray bytes = encoding && *encoding != QStringConverter::Utf8
            ? QStringDecoder(*encoding).decode(data).operator QString().toUtf8()
            : data;
    qsizetype at = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (at < bytes.size()) {
        if (isSpace(bytes.at(at))) {
            ++at;
        } else if (bytes.mid(at, 2) == "<?") {
            const qsizetype end = bytes.indexOf("?>", at + 2);
            if (end < 0)
                return QByteArray();
            at = end + 2;
        } else if (bytes.mid(at, 4) == "<!--") {
            const qsizetype end = bytes.indexOf("-->", at + 4);
            if (end < 0)
                return QByteArray();
            at = end + 3;
        } else if (bytes.mid(at, 9) == "<!DOCTYPE") {
            at += 9;
            while (at < bytes.size() && isSpace(bytes.at(at)))
                ++at;
            const qsizetype start = at;
            while (at < bytes.size() && !isSpace(bytes.at(at)) && bytes.at(at) != '>'
                   && bytes.at(at) != '[')
                ++at;
            return bytes.mid(start, at - start);
        } else {
            return QByteArray();
        }
    }
    return QByteArray();
}

// Where an element lies in the parser's text (in characters): the end of
// its start tag and its own end.
struct MNImportMappingPlace
{
    qsizetype tagEnd = 0;
    qsizetype end = 0;
    QString tag;
    // The namespace declarations its elements took from those around it
    // (" xmlns:p=\"uri\""), given to its own start tag when it is copied.
    QString inherited;
    // What the element and all inside it count for the reader's limits.
    MNXmlCounts counts;
};

// The file read for its mappings in one guarded streaming pass: the tree
// holds every element in its place but only the attributes the reader
// takes, never texts or comments, so values of other names cost the pass
// alone. ours is false (and the tree empty) for a file of another document
// type. When places is given (for saving) it receives each "mapping"
// element's place in the parser's text, in document order, others those of
// the root's other elements but "version" that hold no mapping, and bytes
// the file's bytes: what is not read is copied from them.
bool parseMappingFileForReading(const QString &path, MNImportMappingTree &tree, bool &ours,
                                QString *message, QList<MNImportMappingPlace> *places = nullptr,
                                QList<MNImportMappingPlace> *others = nullptr,
                                QByteArray *kept = nullptr)
{
    QByteArray bytes;
    if (!readRegularFile(path, &bytes, message))
        return false;
    static const QStringList taken = {
        QStringLiteral("name"),          QStringLiteral("value"),
        QStringLiteral("property_name"), QStringLiteral("field_index"),
        QStringLiteral("type"),          QStringLiteral("default_value"),
        QStringLiteral("index"),         QStringLiteral("selections"),
        QStringLiteral("notes"),         QStringLiteral("weighting"),
        QStringLiteral("index1"),        QStringLiteral("index2")};
    MNXmlLimits limits;
    limits.maxElements = MaxMappingFileNodes;
    // Of another document type nothing is read: no tree is built.
    ours = importMappingDocTypeName(bytes) == importMappingDocType.toLatin1();
    // The elements still open, innermost last; the mappings among them.
    QList<qsizetype> open;
    QList<qsizetype> openMappings;
    // The root's other element open, and whether it holds a mapping.
    std::optional<MNImportMappingPlace> other;
    bool otherHoldsMapping = false;
    // A file names few tags: each is held once.
    QStringList tags;
    // The namespace declarations of the open elements, outermost first.
    QList<QXmlStreamNamespaceDeclarations> scopes;
    // Those in force around the element just started that it does not make
    // itself, as attributes for its start tag.
    const auto inherited = [&scopes](const QXmlStreamReader &reader) {
        QMap<QString, QString> uris;
        for (const QXmlStreamNamespaceDeclarations &scope : std::as_const(scopes)) {
            for (const QXmlStreamNamespaceDeclaration &declaration : scope)
                uris.insert(declaration.prefix().toString(),
                            declaration.namespaceUri().toString());
        }
        for (const QXmlStreamNamespaceDeclaration &declaration : reader.namespaceDeclarations())
            uris.remove(declaration.prefix().toString());
        QString text;
        for (auto it = uris.cbegin(); it != uris.cend(); ++it) {
            text += it.key().isEmpty() ? QStringLiteral(" xmlns=\"")
                                       : QStringLiteral(" xmlns:") + it.key()
                            + QStringLiteral("=\"");
            text += it.value().toHtmlEscaped();
            text += QLatin1Char('"');
        }
        return text;
    };
    MNXmlCounts counts;
    // Where the counts stood before the element began.
    const auto before = [&counts](const QXmlStreamReader &reader) {
        return MNXmlCounts { counts.elements - 1, counts.nodes - 1,
                             counts.attributes - reader.attributes().size() };
    };
    const auto since = [&counts](const MNXmlCounts &start) {
        return MNXmlCounts { counts.elements - start.elements, counts.nodes - start.nodes,
                             counts.attributes - start.attributes };
    };
    const auto start = [&](const QXmlStreamReader &reader, int depth) {
        if (!ours)
            return;
        if (places) {
            scopes.resize(std::max(depth - 1, 0));
            scopes.append(reader.namespaceDeclarations());
        }
        const qsizetype index = tree.size();
        while (open.size() >= depth) {
            const qsizetype done = open.takeLast();
            tree[done].end = index;
            if (open.size() == depth - 1)
                tree[done].next = index;
        }
        open << index;
        MNImportMappingNode node;
        const QStringView tag = reader.qualifiedName();
        const auto known = std::find(tags.cbegin(), tags.cend(), tag);
        if (known != tags.cend()) {
            node.tag = *known;
        } else {
            node.tag = tag.toString();
            if (tags.size() < 64)
                tags << node.tag;
        }
        for (const QXmlStreamAttribute &attribute : reader.attributes()) {
            const auto name = std::find(taken.cbegin(), taken.cend(), attribute.qualifiedName());
            if (name != taken.cend())
                node.attributes.append({*name, attribute.value().toString()});
        }
        tree.append(std::move(node));
        if (!places)
            return;
        const bool isMapping = tag == QLatin1String("mapping");
        if (isMapping) {
            openMappings << places->size();
            places->append({reader.characterOffset(), reader.characterOffset(), tree.last().tag,
                            scopes.size() > 1 ? inherited(reader) : QString(), before(reader)});
        }
        if (depth == 2 && !isMapping && tag != QLatin1String("version")) {
            other = MNImportMappingPlace{reader.characterOffset(), 0, tree.last().tag,
                                         scopes.size() > 1 ? inherited(reader) : QString(),
                                         before(reader)};
            otherHoldsMapping = false;
        }
        otherHoldsMapping = otherHoldsMapping || isMapping;
    };
    const auto end = [&](const QXmlStreamReader &reader, int depth) {
        if (!ours)
            return;
        if (reader.qualifiedName() == QLatin1String("mapping") && !openMappings.isEmpty()) {
            MNImportMappingPlace &place = (*places)[openMappings.takeLast()];
            place.end = reader.characterOffset();
            place.counts = since(place.counts);
        }
        if (depth == 2 && other) {
            other->end = reader.characterOffset();
            other->counts = since(other->counts);
            // A mapping inside is read, or copied, on its own.
            if (!otherHoldsMapping && others)
                others->append(*other);
            other.reset();
        }
    };
    std::function<void(const QXmlStreamReader &, int)> ends;
    if (places)
        ends = end;
    const MNXmlScan scan = scanXml(bytes, limits, start, ends, &counts);
    if (scan.result == MNXmlScan::Refused) {
        if (message)
            *message = scan.message;
        return false;
    }
    if (scan.result == MNXmlScan::Malformed) {
        if (message)
            *message = QCoreApplication::translate("MNXmlScan", "Error: %1 at line %2 column %3.")
                               .arg(scan.message)
                               .arg(scan.line)
                               .arg(scan.column);
        return false;
    }
    for (const qsizetype index : std::as_const(open))
        tree[index].end = tree.size();
    if (kept)
        *kept = bytes;
    return true;
}

// The original text of the element at each place, in UTF-8; none when a
// place does not hold one whole (the text would be read otherwise than the
// parser read it).
std::optional<QList<QByteArray>> importMappingTexts(const QByteArray &bytes,
                                                    const QList<MNImportMappingPlace> &places)
{
    // Its start and end as the parser gave them.
    const auto whole = [](QStringView text, const QString &tag) {
        return text.size() > tag.size() + 1 && text.startsWith(u'<')
                && text.sliced(1).startsWith(tag)
                && QStringView(u" \t\r\n/>").contains(text.at(tag.size() + 1))
                && text.endsWith(u'>');
    };
    QList<QByteArray> texts;
    if (places.isEmpty())
        return texts;
    const QByteArray encoding = xmlEncodingName(bytes).toLower();
    if (encoding != "utf-8" && encoding != "utf8") {
        QStringDecoder decoder(encoding.constData());
        if (!decoder.isValid())
            return std::nullopt;
        const QString text = decoder(bytes);
        for (const MNImportMappingPlace &place : places) {
            const qsizetype start = text.lastIndexOf(QLatin1Char('<'), place.tagEnd - 1);
            if (start < 0 || place.end > text.size() || place.end < place.tagEnd)
                return std::nullopt;
            const QStringView element = QStringView(text).sliced(start, place.end - start);
            if (!whole(element, place.tag))
                return std::nullopt;
            const qsizetype afterTag = place.tag.size() + 1;
            texts << (element.first(afterTag).toString() + place.inherited
                      + element.sliced(afterTag).toString())
                             .toUtf8();
        }
        return texts;
    }
    // In UTF-8 the parser's characters (UTF-16 units) are counted over the
    // bytes: the file is not decoded whole for a few mappings.
    QList<qsizetype> offsets;
    for (const MNImportMappingPlace &place : places)
        offsets << place.tagEnd << place.end;
    std::sort(offsets.begin(), offsets.end());
    QHash<qsizetype, qsizetype> byteAt;
    qsizetype at = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    qsizetype units = 0;
    for (const qsizetype offset : std::as_const(offsets)) {
        while (units < offset && at < bytes.size()) {
            // Eight ASCII bytes are eight units at once.
            if (offset - units >= 8 && bytes.size() - at >= 8) {
                quint64 word;
                std::memcpy(&word, bytes.constData() + at, sizeof word);
                if ((word & 0x8080808080808080ULL) == 0) {
                    at += 8;
                    units += 8;
                    continue;
                }
            }
            const uchar lead = uchar(bytes.at(at));
            const int length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
            at += length;
            units += length == 4 ? 2 : 1;
        }
        if (units != offset || at > bytes.size())
            return std::nullopt;
        byteAt.insert(offset, at);
    }
    for (const MNImportMappingPlace &place : places) {
        const qsizetype tagEnd = byteAt.value(place.tagEnd);
        const qsizetype end = byteAt.value(place.end);
        const qsizetype start = bytes.lastIndexOf('<', tagEnd - 1);
        if (start < 0 || end < tagEnd)
            return std::nullopt;
        const QByteArray element = bytes.sliced(start, end - start);
        const qsizetype head = std::min(element.size(), place.tag.toUtf8().size() + 2);
        if (!element.endsWith('>')
            || !whole(QString::fromUtf8(element.first(head)) + QLatin1Char('>'), place.tag))
            return std::nullopt;
        if (place.inherited.isEmpty()) {
            texts << element;
        } else {
            const qsizetype afterTag = place.tag.toUtf8().size() + 1;
            texts << element.first(afterTag) + place.inherited.toUtf8()
                            + element.sliced(afterTag);
        }
    }
    return texts;
}

void importMappingAppendValue(QDomDocument &doc, QDomElement &mapping, const QString &tag,
                              const QString &value, bool skipEmpty)
{
    if (skipEmpty && value.isEmpty())
        return;
    QDomElement element = doc.createElement(tag);
    MNXMLDocument::setAttributeString(element, QStringLiteral("value"), value);
    mapping.appendChild(element);
}

MNCustomGuestField importMappingReadField(const MNImportMappingElement &e)
{
    const auto attr = [&e](const char *name) { return e.attribute(QString::fromLatin1(name)); };
    const int type = importMappingFieldType(e);
    QStringList selections;
    if (type == MNGuestProperty::Selection && !attr("selections").isEmpty())
        selections = attr("selections").split(QLatin1Char(','));
    const QVariant defaultValue = e.hasAttribute(QStringLiteral("default_value"))
            ? QVariant(attr("default_value"))
            : QVariant();
    double weighting = 1.0;
    if (e.hasAttribute(QStringLiteral("weighting"))) {
        bool ok = false;
        weighting = attr("weighting").toDouble(&ok);
        if (!ok || !std::isfinite(weighting))
            weighting = 0.0;
    }
    MNCustomGuestField field(type, attr("name"), selections, defaultValue, attr("notes"),
                             weighting, importMappingWholeNumber(attr("index"), 0));
    if (field.supportsAffinities()) {
        importMappingForEachAffinity(e, field.valueCount(), [&field](int a, int b, int level) {
            field.setAffinity(a, b, level);
            return true;
        });
    }
    return field;
}

void importMappingWriteField(QDomDocument &doc, QDomElement &container,
                             const MNCustomGuestField &field)
{
    QDomElement element = doc.createElement(QStringLiteral("guest_custom_field"));
    MNXMLDocument::setAttributeInt(element, QStringLiteral("type"), field.type());
    MNXMLDocument::setAttributeString(element, QStringLiteral("name"), field.name(), true);
    MNXMLDocument::setAttributeString(element, QStringLiteral("default_value"),
                                      field.defaultValue().toString());
    MNXMLDocument::setAttributeInt(element, QStringLiteral("index"), field.id());
    // Joined before encoding, so each separating comma is encoded too.
    if (field.type() == MNGuestProperty::Selection)
        MNXMLDocument::setAttributeString(element, QStringLiteral("selections"),
                                          field.allowedValues().join(QLatin1Char(',')), true);
    MNXMLDocument::setAttributeString(element, QStringLiteral("notes"), field.notes(), true);
    if (std::abs(field.weighting() - 1.0) > 1e-12 * std::max(1.0, std::abs(field.weighting())))
        MNXMLDocument::setAttributeDouble(element, QStringLiteral("weighting"), field.weighting());
    const int count = field.valueCount();
    if (field.supportsAffinities() && field.hasAffinities()) {
        for (int a = 0; a < count; ++a) {
            for (int b = a; b < count; ++b) {
                const int level = field.affinity(a, b);
                if (level == 2)
                    continue;
                QDomElement pair = doc.createElement(QStringLiteral("custom_affinity"));
                MNXMLDocument::setAttributeInt(pair, QStringLiteral("index1"), a);
                MNXMLDocument::setAttributeInt(pair, QStringLiteral("index2"), b);
                MNXMLDocument::setAttributeInt(pair, QStringLiteral("value"), level);
                element.appendChild(pair);
            }
        }
    }
    container.appendChild(element);
}


// Everything of a mapping element but its name, as the reader takes it.
void importMappingReadInto(const MNImportMappingElement &e, MNImportMapping &mapping)
{
    for (MNImportMappingElement field = e.firstChildElement(QStringLiteral("field"));
         !field.isNull(); field = field.nextSiblingElement(QStringLiteral("field"))) {
        const int index =
                importMappingWholeNumber(field.attribute(QStringLiteral("field_index")), -1);
        if (index >= 0)
            mapping.setField(index, field.attribute(QStringLiteral("property_name")));
    }
    mapping.ignoreFirst =
            importMappingWholeNumber(importMappingValue(e, QStringLiteral("ignore_first")), 0);
    mapping.format = importMappingValue(e, QStringLiteral("format"));
    mapping.columnSeparator = importMappingValue(e, QStringLiteral("field_separator"));
    mapping.rowSeparator = importMappingValue(e, QStringLiteral("record_separator"));
    mapping.textEncoding = importMappingValue(e, QStringLiteral("text_encoding"));
    mapping.groupByLastName = importMappingWholeNumber(
                                      importMappingValue(e, QStringLiteral("group_by_lastname")),
                                      0)
            != 0;
    mapping.singleGuestPerRow =
            importMappingWholeNumber(
                    importMappingValue(e, QStringLiteral("single_guest_per_row")), 0)
            != 0;
    for (const MNImportMappingElement &field : importMappingFieldElements(e))
        mapping.customFields << importMappingReadField(field);
}

// The text of one mapping element as the writer writes it (indented, with
// its line end).
QByteArray importMappingElementBytes(const MNImportMapping &mapping)
{
    static const QByteArray head = [] {
        QByteArray bytes = importMappingFileBytes({});
        bytes.chop(int(qstrlen("</root>\n")));
        return bytes;
    }();
    QByteArray bytes = importMappingFileBytes({ mapping });
    bytes.chop(int(qstrlen("</root>\n")));
    return bytes.sliced(head.size());
}

// The columns and value proximity cells a mapping read takes of its file's
// budget, and why it would not be read, as mappingProblem finds for its
// element.
QString importMappingListProblem(const MNImportMapping &mapping, int index,
                                 MNImportMappingBudget &budget)
{
    if (index >= MaxMappings)
        return mappingTr("the file would hold more than %L1 mappings").arg(MaxMappings);
    if (!mapping.columns.isEmpty() && mapping.columns.lastKey() >= MaxMappingColumns)
        return mappingTr("it names column %L1, past the last one a source can have (%L2)")
                .arg(qint64(mapping.columns.lastKey()) + 1)
                .arg(MaxMappingColumns);
    const qint64 columns = mapping.columns.size();
    if (columns > budget.fields)
        return mappingTr("the mappings together name more than %L1 columns").arg(MaxMappingFields);
    qint64 needed = 0;
    for (const MNCustomGuestField &field : mapping.customFields) {
        if (field.type() == MNGuestProperty::Selection
            && field.allowedValues().size() > MaxSelectionValues)
            return mappingTr("its custom field '%1' has %L2 values, at most %L3")
                    .arg(field.name())
                    .arg(field.allowedValues().size())
                    .arg(MaxSelectionValues);
        if (field.supportsAffinities() && field.hasAffinities())
            needed += qint64(field.valueCount()) * field.valueCount();
    }
    return importMappingTakeShare(budget, columns, needed);
}

// What the pieces of a file to be written count for the reader's limits.
struct MNImportMappingTally
{
    qint64 bytes = 0;
    MNXmlCounts counts;
    QString problem;

    void add(const MNXmlCounts &part)
    {
        counts.elements += part.elements;
        counts.nodes += part.nodes;
        counts.attributes += part.attributes;
    }
};

// The counts of text the program writes itself (a few elements): scanned
// as the reader scans it, which also finds a value too long to be read.
bool importMappingTallyWritten(const QByteArray &elementText, MNImportMappingTally &tally)
{
    MNXmlLimits limits;
    limits.maxElements = MaxMappingFileNodes;
    MNXmlCounts counts;
    const MNXmlScan scan = scanXml("<root>" + elementText + "</root>", limits, {}, {}, &counts);
    if (scan.result != MNXmlScan::WellFormed) {
        tally.problem = scan.message;
        return false;
    }
    // The wrapper is not part of it.
    tally.add({ counts.elements - 1, counts.nodes - 1, counts.attributes });
    tally.bytes += elementText.size();
    return true;
}

// Why the reader would refuse a file of these counts, or empty.
QString importMappingTallyProblem(const MNImportMappingTally &tally)
{
    if (!tally.problem.isEmpty())
        return tally.problem;
    const MNXmlLimits limits;
    if (tally.bytes > MaxReadFileBytes)
        return mappingTr("it would be larger than the %L1 MB that are read")
                .arg(MaxReadFileBytes >> 20);
    if (tally.counts.elements > MaxMappingFileNodes || tally.counts.nodes > MaxMappingFileNodes)
        return mappingTr("it would have more than the %L1 elements that are read")
                .arg(qint64(MaxMappingFileNodes));
    if (tally.counts.attributes > limits.maxAttributes)
        return mappingTr("it would have more than the %L1 values that are read")
                .arg(qint64(limits.maxAttributes));
    return QString();
}

} // namespace

MNImportMapping::MNImportMapping() = default;
MNImportMapping::MNImportMapping(const MNImportMapping &other) = default;
MNImportMapping &MNImportMapping::operator=(const MNImportMapping &other) = default;
MNImportMapping::~MNImportMapping() = default;

bool MNImportMapping::operator==(const MNImportMapping &other) const
{
    return columns == other.columns && ignoreFirst == other.ignoreFirst
            && format == other.format && columnSeparator == other.columnSeparator
            && rowSeparator == other.rowSeparator && textEncoding == other.textEncoding
            && groupByLastName == other.groupByLastName
            && singleGuestPerRow == other.singleGuestPerRow && customFields == other.customFields;
}

void MNImportMapping::setField(int column, const QString &key)
{
    if (column < 0)
        return;
    if (key.isEmpty())
        columns.remove(column);
    else
        columns.insert(column, key);
}

QString MNImportMapping::field(int column) const
{
    return columns.value(column);
}

int MNImportMapping::columnCount() const
{
    return columns.isEmpty() ? 0 : columns.lastKey() + 1;
}

QString builtInImportMappingName()
{
    return QStringLiteral("custom");
}

bool readImportMappingFile(const QString &path, QList<MNImportMapping> &mappings,
                           QStringList *problems, bool *parsed)
{
    if (parsed)
        *parsed = false;
    if (!QFileInfo::exists(path))
        return false;
    MNImportMappingTree tree;
    bool ours = false;
    QString error;
    if (!parseMappingFileForReading(path, tree, ours, &error)) {
        // The file's text never goes to the log: only the parser's words.
        qWarning("Saved import mappings not read: %s", qUtf8Printable(error));
        if (problems)
            *problems << mappingTr("The saved import settings in '%1' could not be read: %2")
                                 .arg(QDir::toNativeSeparators(path), error);
        return false;
    }
    if (!ours)
        return false;
    if (parsed)
        *parsed = true;
    QSet<QString> names;
    for (const MNImportMapping &mapping : std::as_const(mappings))
        names.insert(mapping.name);
    names.insert(builtInImportMappingName());
    bool appended = false;
    MNImportMappingBudget budget;
    int skipped = 0;
    int renamed = 0;
    const QList<MNImportMappingElement> elements = importMappingElements(tree);
    // Every name of the file, so that a renamed mapping takes none of them.
    QSet<QString> taken = names;
    for (int i = 0; i < elements.size() && i < MaxMappings; ++i)
        taken.insert(elements.at(i).attribute(QStringLiteral("name")));
    QSet<QString> namesInFile;
    for (int i = 0; i < elements.size(); ++i) {
        const MNImportMappingElement &e = elements.at(i);
        MNImportMapping mapping;
        mapping.name = e.attribute(QStringLiteral("name"));
        const QString problem = mappingProblem(e, i, budget);
        if (!problem.isEmpty()) {
            if (problems && skipped < MaxNamedProblems)
                *problems << mappingTr("The saved import settings '%1' were not read: %2.")
                                     .arg(mapping.name, problem);
            ++skipped;
            continue;
        }
        // The built-in name is never read from a file; the mapping stays
        // in it as it is.
        if (mapping.name == builtInImportMappingName()) {
            if (problems && skipped < MaxNamedProblems)
                *problems << mappingTr("The saved import settings '%1' were not read: it is the "
                                       "name of the built-in settings.")
                                     .arg(mapping.name);
            ++skipped;
            continue;
        }
        // A second mapping of one name in the file is listed under a name
        // of its own: it would otherwise be lost when the file is written
        // again.
        if (namesInFile.contains(mapping.name)) {
            const QString newName = importMappingFreeName(mapping.name, taken);
            if (problems && renamed < MaxNamedProblems)
                *problems << mappingTr("Two saved import settings are named '%1': the second is "
                                       "listed as '%2'.")
                                     .arg(mapping.name, newName);
            ++renamed;
            mapping.name = newName;
            taken.insert(newName);
        }
        namesInFile.insert(mapping.name);
        if (names.contains(mapping.name))
            continue;
        importMappingReadInto(e, mapping);
        names.insert(mapping.name);
        mappings << mapping;
        appended = true;
    }
    if (problems && skipped > MaxNamedProblems)
        *problems << mappingTr("%L1 more saved import settings were not read.")
                             .arg(skipped - MaxNamedProblems);
    if (problems && skipped > 0)
        *problems << mappingTr("What was not read stays in '%1' as it is.")
                             .arg(QDir::toNativeSeparators(path));
    return appended;
}

QByteArray importMappingFileBytes(const QList<MNImportMapping> &mappings)
{
    // The same settings always give the same file.
    const MNDeterministicHashSeed seed;
    MNXMLDocument doc(importMappingDocType);
    QDomElement root = doc.createElement(QStringLiteral("root"));
    doc.appendChild(root);
    QDomElement version = doc.createElement(QStringLiteral("version"));
    MNXMLDocument::setAttributeInt(version, QStringLiteral("value"), 2);
    root.appendChild(version);
    for (const MNImportMapping &mapping : mappings) {
        if (mapping.name == builtInImportMappingName())
            continue;
        QDomElement element = doc.createElement(QStringLiteral("mapping"));
        MNXMLDocument::setAttributeString(element, QStringLiteral("name"), mapping.name, true);
        for (auto it = mapping.columns.cbegin(); it != mapping.columns.cend(); ++it) {
            if (it.value().isEmpty())
                continue;
            QDomElement field = doc.createElement(QStringLiteral("field"));
            MNXMLDocument::setAttributeString(field, QStringLiteral("property_name"), it.value());
            MNXMLDocument::setAttributeInt(field, QStringLiteral("field_index"), it.key());
            element.appendChild(field);
        }
        QDomElement fields = doc.createElement(QStringLiteral("guest_custom_fields"));
        for (const MNCustomGuestField &field : mapping.customFields)
            importMappingWriteField(doc, fields, field);
        element.appendChild(fields);
        importMappingAppendValue(doc, element, QStringLiteral("ignore_first"),
                                 QString::number(mapping.ignoreFirst), false);
        importMappingAppendValue(doc, element, QStringLiteral("format"), mapping.format, true);
        importMappingAppendValue(doc, element, QStringLiteral("field_separator"),
                                 mapping.columnSeparator, true);
        importMappingAppendValue(doc, element, QStringLiteral("record_separator"),
                                 mapping.rowSeparator, true);
        importMappingAppendValue(doc, element, QStringLiteral("text_encoding"),
                                 mapping.textEncoding, true);
        importMappingAppendValue(doc, element, QStringLiteral("group_by_lastname"),
                                 mapping.groupByLastName ? QStringLiteral("1") : QStringLiteral("0"),
                                 false);
        importMappingAppendValue(doc, element, QStringLiteral("single_guest_per_row"),
                                 mapping.singleGuestPerRow ? QStringLiteral("1")
                                                           : QStringLiteral("0"),
                                 false);
        root.appendChild(element);
    }
    return doc.toByteArray(1);
}

bool writeImportMappingFile(const QString &path, const QList<MNImportMapping> &mappings,
                            QString *error)
{
    // Nothing is written that the reader would refuse, or that would leave
    // one of these mappings unread: the file then stays as it was.
    const auto tooMuch = [&](const QString &problem) {
        if (error)
            *error = mappingTr("With these settings the file could not be read again (%1), so "
                               "nothing was written and it is as it was.")
                             .arg(problem);
        return false;
    };
    MNImportMappingBudget listBudget;
    int index = 0;
    for (const MNImportMapping &mapping : mappings) {
        if (mapping.name == builtInImportMappingName())
            continue;
        const QString problem = importMappingListProblem(mapping, index++, listBudget);
        if (!problem.isEmpty())
            return tooMuch(mappingTr("'%1': %2").arg(mapping.name, problem));
    }
    MNImportMappingTally tally;
    const QFileInfo info(path);
    if (!info.exists() || info.size() == 0) {
        const QByteArray text = importMappingFileBytes(mappings);
        // Written by the program alone: scanned whole, as the reader would.
        if (!importMappingTallyWritten(text.sliced(text.indexOf("<root>")), tally))
            return tooMuch(tally.problem);
        tally.bytes = text.size();
        if (const QString problem = importMappingTallyProblem(tally); !problem.isEmpty())
            return tooMuch(problem);
        return writeFileAtomically(path, text, error);
    }
    const auto refuse = [&](const QString &problem) {
        if (error)
            *error = mappingTr("'%1' holds something that could not be read, so it is left "
                               "as it is. %2")
                             .arg(QDir::toNativeSeparators(path), problem);
        return false;
    };
    // The file is read as for reading its mappings, in the one pass. The
    // mappings not read, and the root's elements the program does not know,
    // are copied from its text as they are; so is every mapping written
    // again unchanged, in the form it had.
    MNImportMappingTree tree;
    bool ours = false;
    QList<MNImportMappingPlace> places;
    QList<MNImportMappingPlace> others;
    QByteArray bytes;
    QString problem;
    if (!parseMappingFileForReading(path, tree, ours, &problem, &places, &others, &bytes) || !ours)
        return refuse(problem);
    const QList<MNImportMappingElement> elements = importMappingElements(tree);
    if (places.size() != elements.size())
        return refuse(mappingTr("The text of a mapping that was not read was not found."));
    QHash<QString, qsizetype> byName;
    byName.reserve(mappings.size());
    for (qsizetype i = 0; i < mappings.size(); ++i)
        byName.insert(mappings.at(i).name, i);
    // For each mapping of the list, the place of its unchanged text.
    QList<qsizetype> sameAs(mappings.size(), -1);
    QList<MNImportMappingPlace> kept;
    MNImportMappingBudget budget;
    QSet<QString> seen;
    // A mapping inside one copied is in its text already: copied again, it
    // would be one more each time the file is saved.
    qsizetype copiedTo = -1;
    for (int i = 0; i < elements.size(); ++i) {
        const MNImportMappingElement &e = elements.at(i);
        const MNImportMappingPlace &place = places.at(i);
        const QString name = e.attribute(QStringLiteral("name"));
        if (!mappingProblem(e, i, budget).isEmpty() || name == builtInImportMappingName()) {
            if (place.tagEnd > copiedTo) {
                kept << place;
                copiedTo = place.end;
            }
            continue;
        }
        // A second mapping of a name is read under another: written anew.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        const auto listed = byName.constFind(name);
        if (listed == byName.cend() || sameAs.at(*listed) >= 0
            || !e.elementsByTagName(QStringLiteral("mapping")).isEmpty())
            continue;
        MNImportMapping read;
        importMappingReadInto(e, read);
        if (read == mappings.at(*listed))
            sameAs[*listed] = i;
    }
    tree.clear();
    kept += others;
    QList<MNImportMappingPlace> copied;
    for (const qsizetype at : std::as_const(sameAs)) {
        if (at >= 0)
            copied << places.at(at);
    }
    const std::optional<QList<QByteArray>> texts = importMappingTexts(bytes, copied + kept);
    bytes.clear();
    // Never expected; the file is left as it is rather than lose a mapping.
    if (!texts)
        return refuse(mappingTr("The text of a mapping that was not read was not found."));
    const QByteArray head = [] {
        QByteArray text = importMappingFileBytes({});
        text.chop(int(qstrlen("</root>\n")));
        return text;
    }();
    const QByteArray rootEnd = QByteArrayLiteral("</root>\n");
    // The document type, root and version.
    tally.add({ 2, 2, 1 });
    tally.bytes = head.size() + rootEnd.size();
    for (const MNImportMappingPlace &place : std::as_const(copied) + kept) {
        tally.add(place.counts);
        // Namespace declarations taken along count as values.
        tally.counts.attributes += place.inherited.count(QLatin1String("xmlns"));
    }
    QList<QByteArray> written;
    for (qsizetype i = 0; i < mappings.size(); ++i) {
        if (sameAs.at(i) >= 0 || mappings.at(i).name == builtInImportMappingName())
            continue;
        written << importMappingElementBytes(mappings.at(i));
        if (!importMappingTallyWritten(written.last(), tally))
            return tooMuch(tally.problem);
    }
    for (const QByteArray &text : std::as_const(*texts))
        tally.bytes += text.size() + 2;
    if (const QString problem = importMappingTallyProblem(tally); !problem.isEmpty())
        return tooMuch(problem);

    QByteArray text;
    text.reserve(tally.bytes);
    text += head;
    qsizetype copiedIndex = 0;
    qsizetype writtenIndex = 0;
    for (qsizetype i = 0; i < mappings.size(); ++i) {
        if (sameAs.at(i) >= 0) {
            text += ' ';
            text += texts->at(copiedIndex++);
            text += '\n';
        } else if (mappings.at(i).name != builtInImportMappingName()) {
            text += written.at(writtenIndex++);
        }
    }
    for (qsizetype i = copiedIndex; i < texts->size(); ++i) {
        text += ' ';
        text += texts->at(i);
        text += '\n';
    }
    text += rootEnd;
    return writeFileAtomically(path, text, error);
}

QList<MNImportMapping> loadImportMappings(const QString &userFile, const QString &updateFile,
                                          QDateTime lastUpdate,
                                          const std::function<void(const QDateTime &)> &setLastUpdate,
                                          QStringList *problems)
{
    const QFileInfo update(updateFile);
    if (update.exists() && !QFileInfo::exists(userFile)
        && copyFileTo(updateFile, userFile, true)) {
        lastUpdate = QDateTime::currentDateTime();
        if (setLastUpdate)
            setLastUpdate(lastUpdate);
    }
    QList<MNImportMapping> mappings;
    MNImportMapping builtIn;
    builtIn.name = builtInImportMappingName();
    mappings << builtIn;
    readImportMappingFile(userFile, mappings, problems);
    if (update.exists() && update.lastModified() > lastUpdate) {
        // The date moves on only once the delivered settings are in the
        // user's file: a file that could not be read, or a write refused,
        // is tried again at the next start.
        bool merged = false;
        QString error;
        if (readImportMappingFile(updateFile, mappings, problems, &merged)
            && !writeImportMappingFile(userFile, mappings, &error)) {
            merged = false;
            if (problems)
                *problems << mappingTr("The delivered import settings could not be added to "
                                       "'%1': %2")
                                     .arg(QDir::toNativeSeparators(userFile), error);
        }
        if (merged && setLastUpdate)
            setLastUpdate(QDateTime::currentDateTime());
    }
    return mappings;
}

MNColumnValues collectColumnValues(const QStringList &cells)
{
    MNColumnValues result;
    QMap<QString, int> counts;
    QSet<QString> raw;
    for (const QString &cell : cells) {
        const QString cleaned = cleanSelectionValue(importSingleLineText(cell));
        if (cleaned.isEmpty())
            ++result.emptyCount;
        else
            ++counts[cleaned];
        if (!cell.isEmpty() && !raw.contains(cell)) {
            raw.insert(cell);
            result.rawTexts << cell;
        }
    }
    result.values = counts.keys();
    int best = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > best) {
            best = it.value();
            result.mostFrequent = it.key();
        }
    }
    return result;
}

int guessCustomFieldType(const QStringList &values, const QStringList &rawTexts)
{
    if (!rawTexts.isEmpty()) {
        static const QSet<QString> yesNoWords = {
            QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("true"),
            QStringLiteral("false"), QStringLiteral("y"), QStringLiteral("n"),
            QStringLiteral("t"), QStringLiteral("f"), QStringLiteral("1"), QStringLiteral("0")};
        const auto all = [&rawTexts](const std::function<bool(const QString &)> &test) {
            return std::all_of(rawTexts.cbegin(), rawTexts.cend(), test);
        };
        // Whole words only: "Fish" or "Tom" are no answers to a yes/no question.
        if (all([](const QString &text) { return yesNoWords.contains(text.trimmed().toLower()); }))
            return MNGuestProperty::YesNo;
        if (all([](const QString &text) {
                bool ok = false;
                text.toInt(&ok, 10);
                return ok;
            }))
            return MNGuestProperty::Number;
        if (all([](const QString &text) {
                bool ok = false;
                stripCurrencySymbols(text).toFloat(&ok);
                return ok;
            }))
            return MNGuestProperty::Currency;
    }
    if (std::any_of(rawTexts.cbegin(), rawTexts.cend(),
                    [](const QString &text) { return text.contains(QLatin1Char(',')); }))
        return MNGuestProperty::Tags;
    if (values.size() >= 2 && values.size() <= 99)
        return MNGuestProperty::Selection;
    return MNGuestProperty::Text;
}

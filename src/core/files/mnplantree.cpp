#include "mnplantree.h"

#include "mntexthelpers.h"
#include "mnxmldocument.h"

#include <QColor>
#include <QDomElement>
#include <QXmlStreamReader>

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

QString MNPlanElement::tagName() const
{
    return isNull() ? QString() : m_tree->node(m_index).tag;
}

const QList<QPair<QString, QString>> *MNPlanElement::attributes() const
{
    return isNull() ? nullptr : &m_tree->node(m_index).attributes;
}

bool MNPlanElement::hasAttribute(QStringView name) const
{
    if (const auto *values = attributes()) {
        for (const auto &value : *values) {
            if (value.first == name)
                return true;
        }
    }
    return false;
}

QString MNPlanElement::attribute(QStringView name, const QString &defaultValue) const
{
    if (const auto *values = attributes()) {
        for (const auto &value : *values) {
            if (value.first == name)
                return value.second;
        }
    }
    return defaultValue;
}

int MNPlanElement::lineNumber() const
{
    return isNull() ? -1 : m_tree->node(m_index).line;
}

int MNPlanElement::columnNumber() const
{
    return isNull() ? -1 : m_tree->node(m_index).column;
}

MNPlanElement MNPlanElement::firstChildElement() const
{
    if (isNull() || m_index + 1 >= m_tree->node(m_index).end)
        return MNPlanElement();
    return MNPlanElement(m_tree, m_index + 1);
}

MNPlanElement MNPlanElement::nextSiblingElement() const
{
    if (isNull())
        return MNPlanElement();
    return MNPlanElement(m_tree, m_tree->node(m_index).nextSibling);
}

MNPlanElement MNPlanElement::childElement(QStringView tag) const
{
    for (MNPlanElement e = firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (m_tree->node(e.m_index).tag == tag)
            return e;
    }
    return MNPlanElement();
}

QList<MNPlanElement> MNPlanElement::elementsByTagName(QStringView tag) const
{
    QList<MNPlanElement> list;
    if (isNull())
        return list;
    // Elements are held in document order, so those below this one follow it.
    const int end = m_tree->node(m_index).end;
    for (int i = m_index + 1; i < end; ++i) {
        if (m_tree->node(i).tag == tag)
            list.append(MNPlanElement(m_tree, i));
    }
    return list;
}

QString MNPlanElement::string(QStringView name, const QString &defaultValue) const
{
    return MNXMLDocument::decoded(attribute(name, defaultValue));
}

int MNPlanElement::toInt(QStringView name, int defaultValue) const
{
    if (!hasAttribute(name))
        return defaultValue;
    bool ok = false;
    const int value = string(name).trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

double MNPlanElement::toDouble(QStringView name, double defaultValue) const
{
    if (!hasAttribute(name))
        return defaultValue;
    bool ok = false;
    const double value = string(name).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : defaultValue;
}

QColor MNPlanElement::colour(QStringView name, const QColor &defaultValue) const
{
    if (!hasAttribute(name))
        return defaultValue;
    const QColor colour = colourFromText(string(name));
    return colour.isValid() ? colour : defaultValue;
}

QStringList MNPlanElement::stringList(QStringView name, qsizetype maxItems) const
{
    return MNXMLDocument::splitList(string(name), maxItems);
}

QString MNPlanElement::childValue(QStringView tag, const QString &defaultValue) const
{
    const MNPlanElement child = childElement(tag);
    const QString value = QStringLiteral("value");
    if (child.isNull() || !child.hasAttribute(value))
        return defaultValue;
    return child.string(value);
}

void MNPlanTree::clear()
{
    m_nodes.clear();
    m_open.clear();
    m_lastNames.clear();
}

namespace {

// The pool's copy of the text, made and kept when it has none and there is
// room for one more; looked up without a copy.
QString pooledText(QHash<QString, QString> &pool, QStringView text, qsizetype maxEntries)
{
    const QString key = QString::fromRawData(reinterpret_cast<const QChar *>(text.utf16()),
                                             text.size());
    const auto it = pool.constFind(key);
    if (it != pool.cend())
        return it.value();
    const QString copy = text.toString();
    if (pool.size() < maxEntries)
        pool.insert(copy, copy);
    return copy;
}

} // namespace

QString MNPlanTree::name(QStringView text)
{
    // A plan repeats a few dozen names.
    return pooledText(m_names, text, std::numeric_limits<qsizetype>::max());
}

QString MNPlanTree::value(QStringView text)
{
    // Numbers, flags and colours repeat all over a plan and a design, an
    // allocation each when taken one by one; names and texts seldom do.
    constexpr qsizetype MaxSharedLength = 24;
    constexpr qsizetype MaxShared = qsizetype(1) << 16;
    if (text.size() > MaxSharedLength)
        return text.toString();
    return pooledText(m_values, text, MaxShared);
}

void MNPlanTree::add(const QXmlStreamReader &reader, int depth)
{
    const int index = int(m_nodes.size());
    int previous = -1;
    while (m_open.size() >= depth && !m_open.isEmpty()) {
        if (m_open.size() == depth)
            previous = m_open.last();
        m_nodes[m_open.takeLast()].end = index;
    }
    Node node;
    node.tag = name(reader.qualifiedName());
    node.parent = m_open.isEmpty() ? -1 : m_open.last();
    node.line = int(reader.lineNumber());
    node.column = int(reader.columnNumber());
    const QXmlStreamAttributes values = reader.attributes();
    node.attributes.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QXmlStreamAttribute &value = values.at(i);
        // Elements of a kind give their attributes in the same order, so
        // most names are found by their place without hashing.
        const QStringView text = value.qualifiedName();
        if (i >= m_lastNames.size())
            m_lastNames.resize(i + 1);
        if (m_lastNames.at(i) != text)
            m_lastNames[i] = name(text);
        node.attributes.append({ m_lastNames.at(i), this->value(value.value()) });
    }
    if (previous >= 0)
        m_nodes[previous].nextSibling = index;
    m_nodes.append(std::move(node));
    m_open.append(index);
}

void MNPlanTree::finish()
{
    const int end = int(m_nodes.size());
    for (int index : std::as_const(m_open))
        m_nodes[index].end = end;
    m_open.clear();
}

bool MNPlanTree::setAttribute(int index, const QString &name, const QString &value)
{
    for (auto &attribute : m_nodes[index].attributes) {
        if (attribute.first == name) {
            attribute.second = value;
            return true;
        }
    }
    return false;
}

QDomElement MNPlanTree::copy(MNXMLDocument &xml, const MNPlanElement &element) const
{
    if (element.isNull())
        return QDomElement();
    const Node &source = m_nodes.at(element.index());
    QDomElement copy = xml.createElement(source.tag);
    for (const auto &attribute : source.attributes)
        copy.setAttribute(attribute.first, attribute.second);
    for (MNPlanElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        copy.appendChild(this->copy(xml, child));
    return copy;
}

// The name the file's document type gives, from its start alone.
QString xmlDocumentTypeName(const QByteArray &text)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return reader.dtdName().toString();
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::Invalid:
            return QString();
        default:
            break;
        }
    }
    return QString();
}

// True when text may hold more than elements and blank space between them:
// comments, instructions, character data or text, or namespace declarations
// (which the streaming pass does not give as attributes), or when it is not
// in an encoding whose markup is ASCII. A design keeps all of these when it is
// written back, so such a file is also parsed as a DOM tree.
bool xmlHoldsMoreThanElements(const QByteArray &text)
{
    if (text.contains('\0') || text.contains("xmlns"))
        return true;
    const char *data = text.constData();
    const qsizetype size = text.size();
    qsizetype i = text.startsWith("\xef\xbb\xbf") ? 3 : 0;
    while (i < size && std::isspace(static_cast<unsigned char>(data[i])))
        ++i;
    // The declaration.
    if (text.mid(i, 5) == "<?xml") {
        const qsizetype end = text.indexOf("?>", i);
        if (end < 0)
            return true;
        i = end + 2;
    }
    for (; i < size; ++i) {
        const char c = data[i];
        if (c != '<') {
            if (!std::isspace(static_cast<unsigned char>(c)))
                return true;
            continue;
        }
        const char after = i + 1 < size ? data[i + 1] : 0;
        if (after == '?')
            return true;
        // Only the document type may start "<!".
        if (after == '!' && text.mid(i, 9) != "<!DOCTYPE")
            return true;
        // The rest of the tag; its quoted values, most of a file, are
        // passed over whole.
        for (++i; i < size && data[i] != '>'; ++i) {
            if (data[i] != '"' && data[i] != '\'')
                continue;
            const void *close = std::memchr(data + i + 1, data[i], size_t(size - i - 1));
            if (!close)
                return false;
            i = static_cast<const char *>(close) - data;
        }
    }
    return false;
}

/*
 * Builds XML on top of Qt's DOM, reads typed values back out of attributes and turns the tree into
 * text with its own writer. The setters convert a value to text and put it on an element; the
 * getters decode that text and fall back to a default where it is missing or does not parse.
 * Beside the tree, two stores keyed by node address hold attribute orders and ready-made children
 * text. writeNode looks both up, so they have to be filled before text() is called. Small scoped
 * objects pin Qt's hash seed and count the values that held unpaired surrogates.
 */
#include "mnxmldocument.h"

#include "mnfiles.h"
#include "mntexthelpers.h"

#include <QColor>
#include <QDomDocumentType>
#include <QDomImplementation>
#include <QDomNamedNodeMap>
#include <QFont>
#include <QHashSeed>
#include <QImage>
#include <QTextStream>
#include <QVariant>

#include <cmath>

// Qt's DOM keeps attributes in a hash, so the order writeNode meets them in, when no attribute
// order is set, depends on the hash seed. Holding this object makes that order repeatable. The
// seed is global to the process, not to the thread.
MNDeterministicHashSeed::MNDeterministicHashSeed()
{
    QHashSeed::setDeterministicGlobalSeed();
}

// Goes back to a random seed whatever was in force before, so of two nested objects the inner one
// already ends the effect of the outer.
MNDeterministicHashSeed::~MNDeterministicHashSeed()
{
    QHashSeed::resetRandomGlobalSeed();
}

namespace {

// The innermost live counter of this thread, or null when nobody is counting. Each thread has its
// own, so writes on different threads do not mix their counts.
thread_local MNUnpairedSurrogateCount *unpairedSurrogateCount = nullptr;

} // namespace

// Counters nest as a stack: the new one remembers the current one and takes its place. They must
// therefore be destroyed on the thread that made them, in reverse order of creation.
MNUnpairedSurrogateCount::MNUnpairedSurrogateCount() : m_outer(unpairedSurrogateCount)
{
    unpairedSurrogateCount = this;
}

MNUnpairedSurrogateCount::~MNUnpairedSurrogateCount()
{
    unpairedSurrogateCount = m_outer;
}

// Adds one to the innermost counter; an outer counter does not see values noted while an inner one
// is alive. Without a counter the call does nothing.
void MNUnpairedSurrogateCount::note()
{
    if (unpairedSurrogateCount)
        ++unpairedSurrogateCount->m_values;
}

namespace {

const QString valueAttribute = QStringLiteral("value");

// The address of a node's shared data: the same for every handle of one node.
class NodeKey : public QDomNode
{
public:
    // The shared data pointer is a protected member of QDomNode, reachable only through an object
    // of the derived class, so the handle is first assigned to a NodeKey. The cast picks the base
    // class assignment. The result serves as a key and owns nothing.
    static const void *of(const QDomNode &node)
    {
        NodeKey key;
        static_cast<QDomNode &>(key) = node;
        return key.impl;
    }
};

// With depth 2 and indent 4 this adds eight blanks. An indent of 0 or -1 adds none; the two differ
// in that writeNode still breaks lines at 0.
void appendIndent(QString &out, int depth, int indent)
{
    if (indent > 0)
        out.append(QString(qsizetype(depth) * indent, QLatin1Char(' ')));
}

} // namespace

// Escaped as the DOM escapes them: markup characters always; in attribute
// values also quotes and the line-end and tab characters, which a reader
// would otherwise turn into blanks.
void MNXMLDocument::appendEscaped(QString &out, QStringView text, bool attribute)
{
    const qsizetype size = text.size();
    // Start of the run not yet copied. Plain characters are not appended one by one but as a run,
    // when something needs replacing or at the end. For "a<b" the loop appends "a" and "&lt;" at
    // index 1, sets start to 2, and the tail "b" follows after the loop.
    qsizetype start = 0;
    bool unpaired = false;
    static const QChar Replacement(QChar::ReplacementCharacter);
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
                // A valid pair stays in the current run: both halves are stepped over and start is
                // left alone.
                ++i;
                continue;
            }
            // UTF-8 has no form for it: U+FFFD stands in its place.
            out.append(text.mid(start, i - start));
            out.append(Replacement);
            start = i + 1;
            unpaired = true;
            continue;
        }
        QLatin1String replacement;
        switch (c) {
        case u'<':
            replacement = QLatin1String("&lt;");
            break;
        case u'&':
            replacement = QLatin1String("&amp;");
            break;
        case u'>':
            // Only where it would close "]]>".
            if (i >= 2 && text.at(i - 1) == u']' && text.at(i - 2) == u']')
                replacement = QLatin1String("&gt;");
            break;
        case u'"':
            if (attribute)
                replacement = QLatin1String("&quot;");
            break;
        case u'\n':
            if (attribute)
                replacement = QLatin1String("&#xa;");
            break;
        case u'\r':
            // Escaped in element text too, unlike the line feed: XML readers normalise a bare
            // carriage return to a line feed, so it would not survive a round trip.
            replacement = QLatin1String("&#xd;");
            break;
        case u'\t':
            if (attribute)
                replacement = QLatin1String("&#x9;");
            break;
        default:
            break;
        }
        if (replacement.isEmpty())
            continue;
        out.append(text.mid(start, i - start));
        out.append(replacement);
        start = i + 1;
    }
    out.append(text.mid(start));
    // Noted once per value, however many surrogates were replaced in it.
    if (unpaired)
        MNUnpairedSurrogateCount::note();
}

MNXMLDocument::MNXMLDocument() = default;

// Public and system identifiers are left empty, so text() writes the short form, "<!DOCTYPE
// name>". A document made by the default constructor has no type name and gets no such line.
MNXMLDocument::MNXMLDocument(const QString &docType)
    : QDomDocument(QDomImplementation().createDocumentType(docType, QString(), QString()))
{
}

MNXMLDocument::~MNXMLDocument() = default;

// Works on a copy, since percentEncode changes its argument in place. Its return value goes both
// to the thread's counter and, when the caller passes a pointer, to replaced, which is set to
// false as well as true.
QString MNXMLDocument::encoded(const QString &text, bool *replaced)
{
    QString result(text);
    const bool unpaired = percentEncode(result);
    if (unpaired)
        MNUnpairedSurrogateCount::note();
    if (replaced)
        *replaced = unpaired;
    return result;
}

QString MNXMLDocument::decoded(const QString &text)
{
    QString result(text);
    percentDecode(result);
    return result;
}

// Six significant digits, with trailing zeros dropped: 3.0 becomes "3", 0.75 stays "0.75" and
// 1234567 becomes "1.23457e+06". Anything finer is lost in the file.
QString MNXMLDocument::doubleToText(double value)
{
    return QString::number(value, 'g', 6);
}

// Commas separate the items, so a comma inside an item is escaped, and so is the percent sign that
// starts an escape. The list "a,b" and "50%" becomes "a%2Cb,50%25".
QString MNXMLDocument::joinList(const QStringList &list)
{
    QStringList items;
    items.reserve(list.size());
    for (const QString &item : list) {
        if (!item.contains(QLatin1Char('%')) && !item.contains(QLatin1Char(','))) {
            items.append(item);
            continue;
        }
        QString escaped(item);
        // The percent sign has to go first. The other way round, the "%2C" made from a comma would
        // itself be turned into "%252C".
        escaped.replace(QLatin1Char('%'), QLatin1String("%25"));
        escaped.replace(QLatin1Char(','), QLatin1String("%2C"));
        items.append(escaped);
    }
    return items.join(QLatin1Char(','));
}

// A negative maxItems means no limit; otherwise items past the limit are dropped, so "a,b,c" with
// 2 gives "a" and "b". Empty text gives no items at all, not one empty item, while "a," gives "a"
// and an empty item.
QStringList MNXMLDocument::splitList(const QString &text, qsizetype maxItems)
{
    if (text.isEmpty() || maxItems == 0)
        return QStringList();
    QStringList items;
    if (maxItems < 0) {
        items = text.split(QLatin1Char(','));
    } else {
        // Cuts one item at a time and stops at the limit, so a very long text is not split in full
        // just to be thrown away.
        qsizetype start = 0;
        while (items.size() < maxItems) {
            const qsizetype end = text.indexOf(QLatin1Char(','), start);
            items.append(text.mid(start, end < 0 ? -1 : end - start));
            if (end < 0)
                break;
            start = end + 1;
        }
    }
    // Unescaping comes after the split, or an escaped comma would be taken for a separator.
    for (QString &item : items) {
        if (!item.contains(QLatin1Char('%')))
            continue;
        // Only the two escapes the writer makes; any other "%" stays as typed.
        QString plain;
        plain.reserve(item.size());
        for (qsizetype i = 0; i < item.size(); ++i) {
            if (item.at(i) == QLatin1Char('%') && i + 2 < item.size()
                && item.at(i + 1) == QLatin1Char('2')) {
                // Lower-case "%2c" is accepted as well. The scan moves past each escape it
                // resolves, so its result is not read again: "%252C" becomes "%2C" and not a
                // comma.
                const QChar c = item.at(i + 2).toUpper();
                if (c == QLatin1Char('C')) {
                    plain += QLatin1Char(',');
                    i += 2;
                    continue;
                }
                if (c == QLatin1Char('5')) {
                    plain += QLatin1Char('%');
                    i += 2;
                    continue;
                }
            }
            plain += item.at(i);
        }
        item = plain;
    }
    return items;
}

// Attribute order and the document's text

void MNXMLDocument::setAttributeOrder(const QDomElement &element, const QStringList &names)
{
    // The entry holds the element itself beside the names. That handle keeps the node's data
    // alive, so its address, which is the key, cannot be reused by another node while the entry
    // exists. A second call for the same element replaces the first.
    if (!element.isNull())
        m_attributeOrders.insert(NodeKey::of(element), AttributeOrder { element, names, {} });
}

// kept holds name and value pairs to be written although the tree lacks those attributes. They
// must come in the same order as in names, and each name must occur there, because writeNode walks
// both lists side by side.
void MNXMLDocument::setAttributeOrder(const QDomElement &element, const QStringList &names,
                                      const QList<QPair<QString, QString>> &kept)
{
    if (!element.isNull())
        m_attributeOrders.insert(NodeKey::of(element), AttributeOrder { element, names, kept });
}

// Hands out one list per element below top; top itself gets none. For a top holding a (with child
// b) and then c, the lists go to a, b and c in turn. Nodes other than elements use up no list, and
// when the lists run out the remaining elements are left as they were.
void MNXMLDocument::setAttributeOrders(const QDomElement &top, const QList<QStringList> &orders)
{
    qsizetype next = 0;
    // Depth first, in document order.
    QDomNode node = top.firstChild();
    while (!node.isNull() && next < orders.size()) {
        if (node.isElement())
            setAttributeOrder(node.toElement(), orders.at(next++));
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        // Climbs from the last child until an ancestor has a next sibling. Stopping at top keeps
        // the walk from running on into top's own siblings.
        while (node != top && node.nextSibling().isNull())
            node = node.parentNode();
        if (node == top)
            break;
        node = node.nextSibling();
    }
}

// Null when no order was set for the node. The pointer leads into the store, so do not hold it
// across a call that adds an order.
const MNXMLDocument::AttributeOrder *MNXMLDocument::attributeOrder(const QDomNode &node) const
{
    if (m_attributeOrders.isEmpty())
        return nullptr;
    const auto it = m_attributeOrders.constFind(NodeKey::of(node));
    return it == m_attributeOrders.cend() ? nullptr : &it.value();
}

// Walks both trees in step, pairing children by position, so copy must have the same shape as
// source. If one side has fewer children, the walk ends there.
void MNXMLDocument::copyAttributeOrders(const MNXMLDocument &from, const QDomNode &source,
                                        const QDomNode &copy)
{
    if (from.m_attributeOrders.isEmpty())
        return;
    if (const AttributeOrder *order = from.attributeOrder(source))
        setAttributeOrder(copy.toElement(), order->names, order->kept);
    QDomNode a = source.firstChild();
    QDomNode b = copy.firstChild();
    for (; !a.isNull() && !b.isNull(); a = a.nextSibling(), b = b.nextSibling())
        copyAttributeOrders(from, a, b);
}

// A deep import gives new nodes with new addresses, under which no order is stored yet, so the
// orders are copied over after it. The result has no parent until the caller inserts it. Text
// given to setChildrenText is not carried along.
QDomNode MNXMLDocument::importKeepingOrder(const MNXMLDocument &from, const QDomNode &node)
{
    const QDomNode copy = importNode(node, true);
    copyAttributeOrders(from, node, copy);
    return copy;
}

// The text is written between the element's tags exactly as given, in place of its children in the
// tree. It must already be escaped and indented, and end with a line break so that the closing tag
// starts on its own line. An empty text counts as none, and the tree's children are written.
void MNXMLDocument::setChildrenText(const QDomElement &element, QString children)
{
    if (!element.isNull())
        m_childrenTexts.insert(NodeKey::of(element), ChildrenText { element, std::move(children) });
}

QByteArray MNXMLDocument::text(int indent) const
{
    QString out;
    qsizetype written = 0;
    // The ready-made texts are the part of the size known beforehand. Reserving them plus 65536
    // characters for the rest saves repeated growth of the string.
    for (const ChildrenText &children : m_childrenTexts)
        written += children.text.size();
    if (written > 0)
        out.reserve(written + (qsizetype(1) << 16));
    // The document type is held apart from the children.
    const QDomDocumentType type = doctype();
    if (!type.name().isEmpty())
        writeNode(out, type, 0, indent);
    for (QDomNode node = firstChild(); !node.isNull(); node = node.nextSibling()) {
        // The type was written above; skipping it here keeps it from appearing twice.
        if (!node.isDocumentType())
            writeNode(out, node, 0, indent);
    }
    return out.toUtf8();
}

// Writes the node and everything below it. An indent of -1 gives no line breaks, 0 gives breaks
// without leading blanks, and more gives that many blanks per level.
void MNXMLDocument::writeNode(QString &out, const QDomNode &node, int depth, int indent) const
{
    const QDomNode previous = node.previousSibling();
    const QDomNode next = node.nextSibling();
    // Blanks or line breaks next to a text node would become part of its content when read back,
    // so the layout is left out on whichever side text stands.
    const bool afterText = !previous.isNull() && previous.isText();
    const bool beforeText = !next.isNull() && next.isText();
    switch (node.nodeType()) {
    case QDomNode::ElementNode: {
        const QDomElement element = node.toElement();
        if (!afterText)
            appendIndent(out, depth, indent);
        out += QLatin1Char('<');
        out += element.tagName();
        const QDomNamedNodeMap attributes = element.attributes();
        const int count = attributes.count();
        const auto appendAttribute = [&out](const QString &name, const QString &value) {
            out += QLatin1Char(' ');
            out += name;
            out += QLatin1String("=\"");
            appendEscaped(out, value, true);
            out += QLatin1Char('"');
        };
        const AttributeOrder *order = attributeOrder(node);
        // With names a, b, c, a kept value for b and a tree holding a and d, the output is a, b,
        // d: a from the tree, b from the kept value, c left out because neither has it, d at the
        // end.
        if (order && (count > 0 || !order->kept.isEmpty())) {
            // Kept values follow the names' order, so one pass finds them.
            qsizetype kept = 0;
            int fromTree = 0;
            for (const QString &name : order->names) {
                const bool keptHere =
                        kept < order->kept.size() && order->kept.at(kept).first == name;
                // A value in the tree wins over a kept one of the same name, so a changed
                // attribute is written with its new value.
                if (count > 0 && element.hasAttribute(name)) {
                    appendAttribute(name, element.attribute(name));
                    ++fromTree;
                } else if (keptHere) {
                    appendAttribute(name, order->kept.at(kept).second);
                }
                // Moves on even when the tree's value was used. Otherwise this entry would stay in
                // front and none of the later kept values would match.
                if (keptHere)
                    ++kept;
            }
            // Attributes set since the file was read, after those it had.
            for (int i = 0; fromTree < count && i < count; ++i) {
                const QDomAttr attribute = attributes.item(i).toAttr();
                if (!order->names.contains(attribute.name()))
                    appendAttribute(attribute.name(), attribute.value());
            }
        } else {
            for (int i = 0; i < count; ++i) {
                const QDomAttr attribute = attributes.item(i).toAttr();
                appendAttribute(attribute.name(), attribute.value());
            }
        }
        const QDomNode first = node.firstChild();
        const auto written = m_childrenTexts.isEmpty() ? m_childrenTexts.cend()
                                                       : m_childrenTexts.constFind(NodeKey::of(node));
        if (written != m_childrenTexts.cend() && !written->text.isEmpty()) {
            out += QLatin1Char('>');
            out += QLatin1Char('\n');
            out += written->text;
            appendIndent(out, depth, indent);
            out += QLatin1String("</");
            out += element.tagName();
            out += QLatin1Char('>');
        } else if (first.isNull()) {
            out += QLatin1String("/>");
        } else {
            out += QLatin1Char('>');
            // An element whose first child is text keeps it directly behind the tag, as in
            // "<a>text</a>"; the check on the last child does the same before the closing tag.
            if (!first.isText() && indent != -1)
                out += QLatin1Char('\n');
            for (QDomNode child = first; !child.isNull(); child = child.nextSibling())
                writeNode(out, child, depth + 1, indent);
            if (!node.lastChild().isText())
                appendIndent(out, depth, indent);
            out += QLatin1String("</");
            out += element.tagName();
            out += QLatin1Char('>');
        }
        if (!beforeText && indent != -1)
            out += QLatin1Char('\n');
        break;
    }
    case QDomNode::TextNode:
        appendEscaped(out, node.nodeValue(), false);
        break;
    case QDomNode::DocumentTypeNode: {
        const QDomDocumentType type = node.toDocumentType();
        out += QLatin1String("<!DOCTYPE ");
        out += type.name();
        if (!type.publicId().isEmpty())
            out += QStringLiteral(" PUBLIC \"%1\" \"%2\"").arg(type.publicId(), type.systemId());
        else if (!type.systemId().isEmpty())
            out += QStringLiteral(" SYSTEM \"%1\"").arg(type.systemId());
        out += QLatin1String(">\n");
        break;
    }
    default: {
        // Comments, character data and instructions, which no file of the
        // program holds, as the DOM writes them.
        QString text;
        QTextStream stream(&text);
        node.save(stream, indent);
        stream.flush();
        out += text;
        break;
    }
    }
}

// Setters

void MNXMLDocument::setAttributeString(QDomElement &element, const QString &name,
                                       const QString &value, bool skipEmpty, bool encode)
{
    // Returns without touching the element: an attribute of that name already there keeps its old
    // value.
    if (skipEmpty && value.isEmpty())
        return;
    // The getters run decoded on whatever they find, so a caller that turns encode off must pass
    // text that survives decoding.
    element.setAttribute(name, encode ? encoded(value) : value);
}

void MNXMLDocument::setAttributeText(QDomElement &element, const QString &name,
                                     const QString &value)
{
    setAttributeString(element, name, value, true);
}

void MNXMLDocument::setAttributeInt(QDomElement &element, const QString &name, int value)
{
    element.setAttribute(name, QString::number(value));
}

void MNXMLDocument::setAttributeDouble(QDomElement &element, const QString &name, double value)
{
    setAttributeString(element, name, doubleToText(value));
}

void MNXMLDocument::setAttributeBool(QDomElement &element, const QString &name, bool value)
{
    element.setAttribute(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void MNXMLDocument::setAttributeColour(QDomElement &element, const QString &name,
                                       const QColor &colour)
{
    // An invalid colour writes no attribute, and attributeColour then gives the reader its
    // default.
    if (colour.isValid())
        setAttributeString(element, name, colourToText(colour));
}

void MNXMLDocument::setAttributeFont(QDomElement &element, const QString &name, const QFont &font)
{
    setAttributeString(element, name, font.toString());
}

void MNXMLDocument::setAttributeImage(QDomElement &element, const QString &name,
                                      const QImage &image, const QString &format)
{
    setAttributeString(element, name, imageToHex(image, format), true);
}

void MNXMLDocument::setAttributeStringList(QDomElement &element, const QString &name,
                                           const QStringList &list)
{
    setAttributeString(element, name, joinList(list), true);
}

void MNXMLDocument::setAttributeVariant(QDomElement &element, const QString &name,
                                        const QVariant &value, bool skipEmpty)
{
    setAttributeString(element, name, value.toString(), skipEmpty);
}

// Getters

QString MNXMLDocument::attributeString(const QDomElement &element, const QString &name,
                                       const QString &defaultValue)
{
    // The default passes through decoded too, so percent escapes in it are resolved just like
    // those in the file.
    return decoded(element.attribute(name, defaultValue));
}

int MNXMLDocument::attributeInt(const QDomElement &element, const QString &name, int defaultValue)
{
    if (!element.hasAttribute(name))
        return defaultValue;
    bool ok = false;
    // Blanks around the number are accepted. Base 10 is fixed, so "010" reads as 10, while "0x10"
    // or a number too large for an int gives the default.
    const int value = attributeString(element, name).trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

double MNXMLDocument::attributeDouble(const QDomElement &element, const QString &name,
                                      double defaultValue)
{
    if (!element.hasAttribute(name))
        return defaultValue;
    bool ok = false;
    const double value = attributeString(element, name).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : defaultValue;
}

// Any whole number but 0 is true. Words such as "true" do not parse and give the default.
bool MNXMLDocument::attributeBool(const QDomElement &element, const QString &name,
                                  bool defaultValue)
{
    if (!element.hasAttribute(name))
        return defaultValue;
    bool ok = false;
    const int value = attributeString(element, name).trimmed().toInt(&ok, 10);
    return ok ? value != 0 : defaultValue;
}

QColor MNXMLDocument::attributeColour(const QDomElement &element, const QString &name,
                                      const QColor &defaultValue)
{
    if (!element.hasAttribute(name))
        return defaultValue;
    const QColor colour = colourFromText(attributeString(element, name));
    return colour.isValid() ? colour : defaultValue;
}

QFont MNXMLDocument::attributeFont(const QDomElement &element, const QString &name,
                                   const QFont &defaultValue)
{
    const QString text = attributeString(element, name);
    if (!isFontText(text))
        return defaultValue;
    QFont font;
    return font.fromString(text) ? font : defaultValue;
}

// The default stands in for a missing or empty attribute only. Text that is there but cannot be
// turned into a picture gives whatever imageFromHex returns.
QImage MNXMLDocument::attributeImage(const QDomElement &element, const QString &name,
                                     const QString &format, const QImage &defaultValue)
{
    const QString text = attributeString(element, name);
    if (text.isEmpty())
        return defaultValue;
    return imageFromHex(text, format);
}

QStringList MNXMLDocument::attributeStringList(const QDomElement &element, const QString &name,
                                               const QStringList &defaultValue,
                                               qsizetype maxItems)
{
    // The default takes the same way as a list from a file, so maxItems limits it too, and a
    // default of one empty item comes back as an empty list.
    if (!element.hasAttribute(name))
        return splitList(joinList(defaultValue), maxItems);
    return splitList(attributeString(element, name), maxItems);
}

QVariant MNXMLDocument::attributeVariant(const QDomElement &element, const QString &name,
                                         const QVariant &defaultValue)
{
    return QVariant(attributeString(element, name, defaultValue.toString()));
}

// Navigation

QDomNodeList MNXMLDocument::elementsByTagName(const QDomElement &element, const QString &tag)
{
    return element.elementsByTagName(tag);
}

bool MNXMLDocument::hasAttribute(const QDomElement &element, const QString &name)
{
    return element.hasAttribute(name);
}

// Looks at direct children only and returns the first match, or a null element.
// firstElementByTagName, by contrast, searches the whole document at any depth.
QDomElement MNXMLDocument::childElement(const QDomNode &node, const QString &tag)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == tag)
            return child.toElement();
    }
    return QDomElement();
}

QDomElement MNXMLDocument::firstElementByTagName(const QString &tag) const
{
    // The class's own elementsByTagName, which takes an element, hides the inherited one, so the
    // base class has to be named.
    const QDomNodeList list = QDomDocument::elementsByTagName(tag);
    return list.isEmpty() ? QDomElement() : list.item(0).toElement();
}

QString MNXMLDocument::childValue(const QDomNode &node, const QString &tag,
                                  const QString &defaultValue)
{
    const QDomElement child = childElement(node, tag);
    // An element without a value attribute, as appendValueElement leaves for empty text, counts as
    // missing and gives the default.
    if (child.isNull() || !child.hasAttribute(valueAttribute))
        return defaultValue;
    return attributeString(child, valueAttribute);
}

// Differs from childValue in more than the depth of its search: defaultValue is used only when the
// element is missing. An element found without a value attribute gives attributeString's own
// default.
QString MNXMLDocument::elementValue(const QString &tag, const QString &defaultValue) const
{
    const QDomElement element = firstElementByTagName(tag);
    if (element.isNull())
        return defaultValue;
    return attributeString(element, valueAttribute);
}

// Building

QDomElement MNXMLDocument::appendValueElement(QDomElement &parent, const QString &tag,
                                              const QString &text)
{
    QDomElement element = createElement(tag);
    setAttributeString(element, valueAttribute, text, true);
    parent.appendChild(element);
    return element;
}

QDomElement MNXMLDocument::appendValueElement(QDomElement &parent, const QString &tag,
                                              const QColor &colour)
{
    return appendValueElement(parent, tag, colourToText(colour));
}

QDomElement MNXMLDocument::appendValueElement(QDomElement &parent, const QString &tag, int value)
{
    return appendValueElement(parent, tag, QString::number(value));
}

QDomElement MNXMLDocument::appendRootValue(const QString &tag, const QString &text)
{
    // A named handle, as the parent is taken by non-const reference; it shares the node, so the
    // append reaches the tree. The root must exist by now: on a null one nothing is attached.
    QDomElement root = documentElement();
    return appendValueElement(root, tag, text);
}

QDomElement MNXMLDocument::appendRootValue(const QString &tag, const QColor &colour)
{
    return appendRootValue(tag, colourToText(colour));
}

QDomElement MNXMLDocument::appendRootValue(const QString &tag, const QFont &font)
{
    return appendRootValue(tag, font.toString());
}

QDomElement MNXMLDocument::appendRootValue(const QString &tag, int value)
{
    return appendRootValue(tag, QString::number(value));
}

// Limited to the six significant digits of doubleToText.
QDomElement MNXMLDocument::appendRootValue(const QString &tag, double value)
{
    return appendRootValue(tag, doubleToText(value));
}

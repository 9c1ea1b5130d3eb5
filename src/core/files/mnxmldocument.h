// A DOM document with the program's conventions for attribute values: every
// value is written as text in a fixed form and percent-encoded (so written
// files are ASCII), and every getter decodes and falls back to a default.
// Used by the plan file and by every other XML file the program writes.
#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QColor;
class QFont;
class QImage;
class QVariant;

// While one lives, hashes are seeded the same in every run: a DOM writes an
// element's attributes in the order of its hash, so the same document then
// always gives the same bytes.
class MNDeterministicHashSeed
{
public:
    MNDeterministicHashSeed();
    ~MNDeterministicHashSeed();
    MNDeterministicHashSeed(const MNDeterministicHashSeed &) = delete;
    MNDeterministicHashSeed &operator=(const MNDeterministicHashSeed &) = delete;
};

// While one lives on a thread, the values written there (encoded, or
// escaped as text writes them) that held half of a surrogate pair without
// its other half are counted: no UTF-8 text holds one, so it is written as
// U+FFFD. The innermost of nested counts takes them.
class MNUnpairedSurrogateCount
{
public:
    MNUnpairedSurrogateCount();
    ~MNUnpairedSurrogateCount();
    MNUnpairedSurrogateCount(const MNUnpairedSurrogateCount &) = delete;
    MNUnpairedSurrogateCount &operator=(const MNUnpairedSurrogateCount &) = delete;
    qsizetype values() const { return m_values; }
    // One value more, when a count lives on this thread.
    static void note();

private:
    qsizetype m_values = 0;
    MNUnpairedSurrogateCount *m_outer = nullptr;
};

class MNXMLDocument : public QDomDocument
{
public:
    // An empty document without document type, to parse a file into.
    MNXMLDocument();
    // The serialised document starts with a document type of that name.
    explicit MNXMLDocument(const QString &docType);
    virtual ~MNXMLDocument();

    // Setters: the value's text form, percent-encoded.
    static void setAttributeString(QDomElement &element, const QString &name, const QString &value,
                                   bool skipEmpty = false, bool encode = true);
    // Only when not empty.
    static void setAttributeText(QDomElement &element, const QString &name, const QString &value);
    static void setAttributeInt(QDomElement &element, const QString &name, int value);
    // 6 significant digits, "%g" form, locale-independent.
    static void setAttributeDouble(QDomElement &element, const QString &name, double value);
    static void setAttributeBool(QDomElement &element, const QString &name, bool value);
    // Only for a valid colour.
    static void setAttributeColour(QDomElement &element, const QString &name, const QColor &colour);
    static void setAttributeFont(QDomElement &element, const QString &name, const QFont &font);
    // Only when the image gives bytes in that format (a null image writes nothing).
    static void setAttributeImage(QDomElement &element, const QString &name, const QImage &image,
                                  const QString &format);
    // Only when the joined text is not empty; items are escaped (see joinList).
    static void setAttributeStringList(QDomElement &element, const QString &name,
                                       const QStringList &list);
    static void setAttributeVariant(QDomElement &element, const QString &name,
                                    const QVariant &value, bool skipEmpty = false);

    // Getters: decoded; the default when the attribute is absent or its text
    // is not of the right form.
    static QString attributeString(const QDomElement &element, const QString &name,
                                   const QString &defaultValue = QString());
    static int attributeInt(const QDomElement &element, const QString &name, int defaultValue = 0);
    // Non-finite numbers ("nan", "inf") give the default too.
    static double attributeDouble(const QDomElement &element, const QString &name,
                                  double defaultValue = 0.0);
    // Any non-zero integer is true.
    static bool attributeBool(const QDomElement &element, const QString &name,
                              bool defaultValue = false);
    static QColor attributeColour(const QDomElement &element, const QString &name,
                                  const QColor &defaultValue);
    static QFont attributeFont(const QDomElement &element, const QString &name,
                               const QFont &defaultValue);
    // Null when the text does not decode to an image of that format.
    static QImage attributeImage(const QDomElement &element, const QString &name,
                                 const QString &format, const QImage &defaultValue);
    // At most maxItems items (any number when negative): the rest of a
    // longer list is not looked at.
    static QStringList attributeStringList(const QDomElement &element, const QString &name,
                                           const QStringList &defaultValue = QStringList(),
                                           qsizetype maxItems = -1);
    static QVariant attributeVariant(const QDomElement &element, const QString &name,
                                     const QVariant &defaultValue);

    // Navigation
    using QDomDocument::elementsByTagName;
    static QDomNodeList elementsByTagName(const QDomElement &element, const QString &tag);
    static bool hasAttribute(const QDomElement &element, const QString &name);
    // First direct child element with exactly that tag; null when none.
    static QDomElement childElement(const QDomNode &node, const QString &tag);
    // First element of the whole document with that tag, at any depth.
    QDomElement firstElementByTagName(const QString &tag) const;
    // The decoded "value" of the first such child; the default when missing.
    static QString childValue(const QDomNode &node, const QString &tag,
                              const QString &defaultValue = QString());
    // The default, unchanged, when no element has the tag; an empty text
    // when the element has no "value".
    QString elementValue(const QString &tag, const QString &defaultValue = QString()) const;

    // Building: <tag value="..."/>, without "value" for an empty text.
    QDomElement appendValueElement(QDomElement &parent, const QString &tag, const QString &text);
    QDomElement appendValueElement(QDomElement &parent, const QString &tag, const QColor &colour);
    QDomElement appendValueElement(QDomElement &parent, const QString &tag, int value);
    QDomElement appendRootValue(const QString &tag, const QString &text);
    QDomElement appendRootValue(const QString &tag, const QColor &colour);
    QDomElement appendRootValue(const QString &tag, const QFont &font);
    QDomElement appendRootValue(const QString &tag, int value);
    QDomElement appendRootValue(const QString &tag, double value);

    // Attribute order. The DOM keeps no order of attributes, so an element
    // given one here (a block kept from a file, as the file had it) writes
    // its attributes in that order, names not in it after them; others in
    // the DOM's own order.
    void setAttributeOrder(const QDomElement &element, const QStringList &names);
    // The same, for an element that holds only some of its attributes in the
    // tree: kept gives the others (name and value, in names' order), which
    // the tree never sees and which are written back in their places. A
    // value in the tree wins over a kept one of the same name.
    void setAttributeOrder(const QDomElement &element, const QStringList &names,
                           const QList<QPair<QString, QString>> &kept);
    // The orders of the elements below top (top itself not included), one
    // per element in document order; stops where the list ends.
    void setAttributeOrders(const QDomElement &top, const QList<QStringList> &orders);
    // A deep copy of node, a node of from, whose elements keep the attribute
    // orders from gives them.
    QDomNode importKeepingOrder(const MNXMLDocument &from, const QDomNode &node);

    // The document as QDomDocument::toByteArray writes it (UTF-8, indent
    // spaces per level, one element per line), attributes in the orders set.
    QByteArray text(int indent = 1) const;
    // Children of element written elsewhere, as text (one element per line,
    // indented for their depth): text writes them in place of the tree's
    // children. For large blocks that are cheaper written as text.
    void setChildrenText(const QDomElement &element, QString children);
    // Escapes text as text writes it: markup characters always; in attribute
    // values also quotes, line ends and tabs. A half of a surrogate pair
    // alone becomes U+FFFD (and is counted, see MNUnpairedSurrogateCount).
    static void appendEscaped(QString &out, QStringView text, bool attribute);

    // Text forms shared with callers that build values themselves.
    static QString doubleToText(double value);
    // Percent-encoded (percentEncode); replaced tells whether a half of a
    // surrogate pair alone was written as U+FFFD, which is also counted.
    static QString encoded(const QString &text, bool *replaced = nullptr);
    static QString decoded(const QString &text);
    // Lists are the items joined by ",". So that an item holding a comma
    // survives, "%" in an item is written "%25" and "," is written "%2C";
    // splitting turns exactly these two sequences back. Items without "%"
    // or "," are written unchanged, so lists of older files read as before.
    static QString joinList(const QStringList &list);
    // Split at every ","; empty items kept; an empty text is an empty list.
    // At most maxItems items when maxItems is not negative.
    static QStringList splitList(const QString &text, qsizetype maxItems = -1);

private:
    struct AttributeOrder
    {
        // Held so that the node, whose address is the key, lives on.
        QDomElement element;
        QStringList names;
        QList<QPair<QString, QString>> kept;
    };
    const AttributeOrder *attributeOrder(const QDomNode &node) const;
    void copyAttributeOrders(const MNXMLDocument &from, const QDomNode &source,
                             const QDomNode &copy);
    void writeNode(QString &out, const QDomNode &node, int depth, int indent) const;

    QHash<const void *, AttributeOrder> m_attributeOrders;
    struct ChildrenText
    {
        QDomElement element;
        QString text;
    };
    QHash<const void *, ChildrenText> m_childrenTexts;
};

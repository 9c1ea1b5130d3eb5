// The elements of a plan file as the one streaming pass over it meets them:
// tags and attributes in the file's order, nothing else. Far cheaper to build
// and to drop than a DOM tree; a DOM of any part is made from it on demand.
#pragma once

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class MNPlanTree;
class MNXMLDocument;
class QColor;
class QXmlStreamReader;

// A handle on one element of a tree (null when it names none). Values are
// given as the file holds them; the typed getters decode them as
// MNXMLDocument's getters do.
class MNPlanElement
{
public:
    MNPlanElement() = default;
    MNPlanElement(const MNPlanTree *tree, int index) : m_tree(tree), m_index(index) { }

    bool isNull() const { return !m_tree || m_index < 0; }
    QString tagName() const;
    bool hasAttribute(QStringView name) const;
    // The value as the file holds it, or defaultValue.
    QString attribute(QStringView name, const QString &defaultValue = QString()) const;
    // Where the element's start tag ends in the file.
    int lineNumber() const;
    int columnNumber() const;

    MNPlanElement firstChildElement() const;
    MNPlanElement nextSiblingElement() const;
    // First direct child with exactly that tag; null when none.
    MNPlanElement childElement(QStringView tag) const;
    // Every element below this one with that tag, in document order.
    QList<MNPlanElement> elementsByTagName(QStringView tag) const;

    // MNXMLDocument's getters.
    QString string(QStringView name, const QString &defaultValue = QString()) const;
    int toInt(QStringView name, int defaultValue = 0) const;
    double toDouble(QStringView name, double defaultValue = 0.0) const;
    QColor colour(QStringView name, const QColor &defaultValue) const;
    QStringList stringList(QStringView name, qsizetype maxItems = -1) const;
    // The decoded "value" of the first such child; the default when missing.
    QString childValue(QStringView tag, const QString &defaultValue = QString()) const;

    int index() const { return m_index; }

private:
    const QList<QPair<QString, QString>> *attributes() const;

    const MNPlanTree *m_tree = nullptr;
    int m_index = -1;
};

class MNPlanTree
{
public:
    struct Node
    {
        QString tag;
        QList<QPair<QString, QString>> attributes;
        int parent = -1;
        int nextSibling = -1;
        // One past the last element below this one.
        int end = -1;
        int line = 0;
        int column = 0;
    };

    void clear();
    void reserve(qsizetype elements) { m_nodes.reserve(elements); }
    // Adds the start element the reader stands on, at that depth (1 for the
    // root), after the elements met before it.
    void add(const QXmlStreamReader &reader, int depth);
    // Ends the elements still open; called once the pass is over.
    void finish();

    MNPlanElement root() const { return MNPlanElement(this, m_nodes.isEmpty() ? -1 : 0); }
    qsizetype size() const { return m_nodes.size(); }
    const Node &node(int index) const { return m_nodes.at(index); }
    // Replaces a value read (a long value put back).
    bool setAttribute(int index, const QString &name, const QString &value);

    // element and everything below it as DOM elements of xml, attributes set
    // in the file's order.
    QDomElement copy(MNXMLDocument &xml, const MNPlanElement &element) const;

private:
    QString name(QStringView text);
    QString value(QStringView text);

    QList<Node> m_nodes;
    // The elements not yet ended, outermost first.
    QList<int> m_open;
    // One copy of each tag and attribute name.
    QHash<QString, QString> m_names;
    // One copy of each short value, up to a number of them.
    QHash<QString, QString> m_values;
    // The attribute names of the last element with attributes, by place.
    QList<QString> m_lastNames;
};

// The name the document type of an XML text gives, from its start alone.
QString xmlDocumentTypeName(const QByteArray &text);
// True when an XML text may hold more than elements and blank space between
// them (comments, instructions, text, namespace declarations, an encoding
// whose markup is not ASCII): only a DOM tree keeps all of it.
bool xmlHoldsMoreThanElements(const QByteArray &text);

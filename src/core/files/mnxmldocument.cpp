#include "mnxmldocument.h"

#include "mnfiles.h"
#include "mntexthelpers.h"

#include <QColor>
#include <QDomDocumentType>
#include <QDomImplementation>
#include <QDomNamedNodeMap>
#include <QFont>
#include <QImage>
#include <QVariant>

#include <cmath>

namespace {
const QString valueAttribute = QStringLiteral("value");
}

MNXMLDocument::MNXMLDocument() = default;

MNXMLDocument::MNXMLDocument(const QString &docType)
    : QDomDocument(QDomImplementation().createDocumentType(docType, QString(), QString()))
{
}

MNXMLDocument::~MNXMLDocument() = default;

QString MNXMLDocument::encoded(const QString &text)
{
    QString result(text);
    percentEncode(result);
    return result;
}

QString MNXMLDocument::decoded(const QString &text)
{
    QString result(text);
    percentDecode(result);
    return result;
}

QString MNXMLDocument::doubleToText(double value)
{
    return QString::number(value, 'g', 6);
}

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
        escaped.replace(QLatin1Char('%'), QLatin1String("%25"));
        escaped.replace(QLatin1Char(','), QLatin1String("%2C"));
        items.append(escaped);
    }
    return items.join(QLatin1Char(','));
}

QStringList MNXMLDocument::splitList(const QString &text)
{
    if (text.isEmpty())
        return QStringList();
    QStringList items = text.split(QLatin1Char(','));
    for (QString &item : items) {
        if (!item.contains(QLatin1Char('%')))
            continue;
        // Only the two escapes the writer makes; any other "%" stays as typed.
        QString plain;
        plain.reserve(item.size());
        for (qsizetype i = 0; i < item.size(); ++i) {
            if (item.at(i) == QLatin1Char('%') && i + 2 < item.size()
                && item.at(i + 1) == QLatin1Char('2')) {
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

// Setters

void MNXMLDocument::setAttributeString(QDomElement &element, const QString &name,
                                       const QString &value, bool skipEmpty, bool encode)
{
    if (skipEmpty && value.isEmpty())
        return;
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
    return decoded(element.attribute(name, defaultValue));
}

int MNXMLDocument::attributeInt(const QDomElement &element, const QString &name, int defaultValue)
{
    if (!element.hasAttribute(name))
        return defaultValue;
    bool ok = false;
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
    if (text.isEmpty())
        return defaultValue;
    QFont font;
    return font.fromString(text) ? font : defaultValue;
}

QImage MNXMLDocument::attributeImage(const QDomElement &element, const QString &name,
                                     const QString &format, const QImage &defaultValue)
{
    const QString text = attributeString(element, name);
    if (text.isEmpty())
        return defaultValue;
    return imageFromHex(text, format);
}

QStringList MNXMLDocument::attributeStringList(const QDomElement &element, const QString &name,
                                               const QStringList &defaultValue)
{
    if (!element.hasAttribute(name))
        return splitList(joinList(defaultValue));
    return splitList(attributeString(element, name));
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
    const QDomNodeList list = QDomDocument::elementsByTagName(tag);
    return list.isEmpty() ? QDomElement() : list.item(0).toElement();
}

QString MNXMLDocument::childValue(const QDomNode &node, const QString &tag,
                                  const QString &defaultValue)
{
    const QDomElement child = childElement(node, tag);
    if (child.isNull() || !child.hasAttribute(valueAttribute))
        return defaultValue;
    return attributeString(child, valueAttribute);
}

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

QDomElement MNXMLDocument::appendRootValue(const QString &tag, double value)
{
    return appendRootValue(tag, doubleToText(value));
}

// The stationery design's block of XML. It carries what the design holds
// today: the options and the picture pool, with the item containers present
// and empty so that files stay in the design file's layout.
#include "mnstationerydocument.h"

#include "mnpixmap.h"
#include "mntexthelpers.h"
#include "mnxmldocument.h"

#include <QImage>

namespace {

const QStringList &itemContainers()
{
    static const QStringList names = {QStringLiteral("text_items"), QStringLiteral("image_items"),
                                      QStringLiteral("guest_image_items"),
                                      QStringLiteral("yah_items"), QStringLiteral("cs_items")};
    return names;
}

int optionInt(const QDomElement &element, const QString &tag, int defaultValue)
{
    bool ok = false;
    const int value = MNXMLDocument::childValue(element, tag, QString::number(defaultValue))
                              .trimmed()
                              .toInt(&ok);
    return ok ? value : 0;
}

// A colour option with fewer than three parts is an invalid colour.
QColor optionColour(const QDomElement &element, const QString &tag, const QColor &defaultValue)
{
    return colourFromText(MNXMLDocument::childValue(element, tag, colourToText(defaultValue)));
}

} // namespace

void MNStationeryDocument::writeXml(MNXMLDocument &xml, QDomElement &element) const
{
    xml.appendValueElement(element, QStringLiteral("per"), m_itemsPer);
    xml.appendValueElement(element, QStringLiteral("filter"), m_filter);
    xml.appendValueElement(element, QStringLiteral("sort_by"), m_sortBy);
    xml.appendValueElement(element, QStringLiteral("border_colour"), m_borderColour);
    xml.appendValueElement(element, QStringLiteral("background_colour"), m_backgroundColour);

    QDomElement images = xml.createElement(QStringLiteral("images"));
    element.appendChild(images);
    for (const MNPixmap *image : m_images) {
        QDomElement e = xml.createElement(QStringLiteral("image"));
        MNXMLDocument::setAttributeText(e, QStringLiteral("name"), image->name());
        MNXMLDocument::setAttributeText(e, QStringLiteral("format"), image->format());
        const QString format = image->format().isEmpty() ? QStringLiteral("PNG") : image->format();
        MNXMLDocument::setAttributeImage(e, QStringLiteral("data"), image->toImage(), format);
        images.appendChild(e);
    }
    for (const QString &name : itemContainers())
        element.appendChild(xml.createElement(name));
}

void MNStationeryDocument::readXml(const MNXMLDocument &xml, const QDomElement &element,
                                   bool readImages, bool &alignedTextFound)
{
    Q_UNUSED(xml);
    alignedTextFound = false;
    m_itemsPer = optionInt(element, QStringLiteral("per"), 0);
    m_filter = optionInt(element, QStringLiteral("filter"), 0);
    m_sortBy = optionInt(element, QStringLiteral("sort_by"), 0);
    m_borderColour = optionColour(element, QStringLiteral("border_colour"), Qt::black);
    m_backgroundColour = optionColour(element, QStringLiteral("background_colour"), Qt::white);

    if (!readImages)
        return;
    const QDomElement images = MNXMLDocument::childElement(element, QStringLiteral("images"));
    for (QDomElement e = images.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString format =
                MNXMLDocument::attributeString(e, QStringLiteral("format"), QStringLiteral("PNG"));
        const QImage image =
                MNXMLDocument::attributeImage(e, QStringLiteral("data"), format, QImage());
        // Every entry keeps its place, so later references by pool index
        // stay right even when a picture did not decode.
        m_images.append(new MNPixmap(pixmapFromImage(
                image, MNXMLDocument::attributeString(e, QStringLiteral("name")), format)));
    }
}

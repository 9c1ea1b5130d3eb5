// The stationery design's block of XML. The design holds the options and the
// picture pool; the block a plan file brought (items, layout and the options
// the design does not hold yet) is kept as read and written back with what
// the design holds laid over it, so saving a plan never drops part of its
// design.
#include "mnstationerydocument.h"

#include "mnfiles.h"
#include "mnpixmap.h"
#include "mntexthelpers.h"
#include "mnxmldocument.h"

#include <QDomDocument>
#include <QImage>

namespace {

const QString ValueAttribute = QStringLiteral("value");
const QString ImagesTag = QStringLiteral("images");

const QStringList &itemContainers()
{
    static const QStringList names = { QStringLiteral("text_items"), QStringLiteral("image_items"),
                                       QStringLiteral("guest_image_items"),
                                       QStringLiteral("yah_items"), QStringLiteral("cs_items") };
    return names;
}

// The option elements of a block, in the order they are written.
const QStringList &optionTags()
{
    static const QStringList names = {
        QStringLiteral("per"),           QStringLiteral("filter"),
        QStringLiteral("sort_by"),       QStringLiteral("vfold"),
        QStringLiteral("hfold"),         QStringLiteral("border_thickness"),
        QStringLiteral("border_colour"), QStringLiteral("background_colour"),
        QStringLiteral("guides"),        QStringLiteral("cut_marks"),
        QStringLiteral("units")
    };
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

// Puts a new element of a kept block right after its options, where the
// writer of a new block puts it.
QDomElement insertAfterOptions(MNXMLDocument &xml, QDomElement &block, const QString &tag)
{
    QDomElement element = xml.createElement(tag);
    QDomElement next = block.firstChildElement();
    while (!next.isNull() && optionTags().contains(next.tagName()))
        next = next.nextSiblingElement();
    if (next.isNull())
        block.appendChild(element);
    else
        block.insertBefore(element, next);
    return element;
}

// Gives the option of a kept block the text, adding the option when the
// block has none.
void setOption(MNXMLDocument &xml, QDomElement &block, const QString &tag, const QString &text)
{
    QDomElement option = MNXMLDocument::childElement(block, tag);
    if (option.isNull())
        option = insertAfterOptions(xml, block, tag);
    option.removeAttribute(ValueAttribute);
    MNXMLDocument::setAttributeString(option, ValueAttribute, text, true);
}

QDomElement imageElement(MNXMLDocument &xml, const MNPixmap &image)
{
    QDomElement e = xml.createElement(QStringLiteral("image"));
    MNXMLDocument::setAttributeText(e, QStringLiteral("name"), image.name());
    if (const MNPictureSource *source = image.keptSource()) {
        MNXMLDocument::setAttributeText(e, QStringLiteral("format"), source->format());
        MNXMLDocument::setAttributeString(e, QStringLiteral("data"),
                                          QString::fromLatin1(source->bytes().toHex()), true);
        return e;
    }
    // A picture of a format that cannot be written (GIF, SVG) goes as PNG.
    const QString format = writablePictureFormat(image.format());
    MNXMLDocument::setAttributeText(e, QStringLiteral("format"),
                                    image.format().isEmpty() ? QString() : format);
    MNXMLDocument::setAttributeImage(e, QStringLiteral("data"), image.toImage(), format);
    return e;
}

} // namespace

void MNStationeryDocument::writeXml(MNXMLDocument &xml, QDomElement &element) const
{
    if (!m_source) {
        xml.appendValueElement(element, QStringLiteral("per"), m_itemsPer);
        xml.appendValueElement(element, QStringLiteral("filter"), m_filter);
        xml.appendValueElement(element, QStringLiteral("sort_by"), m_sortBy);
        xml.appendValueElement(element, QStringLiteral("border_colour"), m_borderColour);
        xml.appendValueElement(element, QStringLiteral("background_colour"), m_backgroundColour);

        QDomElement images = xml.createElement(ImagesTag);
        element.appendChild(images);
        for (const MNPixmap *image : m_images)
            images.appendChild(imageElement(xml, *image));
        for (const QString &name : itemContainers())
            element.appendChild(xml.createElement(name));
        return;
    }

    const QDomElement source = m_source->documentElement();
    for (QDomNode node = source.firstChild(); !node.isNull(); node = node.nextSibling())
        element.appendChild(xml.importKeepingOrder(*m_source, node));

    // Options the design holds are written only where they differ from what
    // the block gives, so an untouched block comes back as it was.
    if (optionInt(source, QStringLiteral("per"), 0) != m_itemsPer)
        setOption(xml, element, QStringLiteral("per"), QString::number(m_itemsPer));
    if (optionInt(source, QStringLiteral("filter"), 0) != m_filter)
        setOption(xml, element, QStringLiteral("filter"), QString::number(m_filter));
    if (optionInt(source, QStringLiteral("sort_by"), 0) != m_sortBy)
        setOption(xml, element, QStringLiteral("sort_by"), QString::number(m_sortBy));
    if (optionColour(source, QStringLiteral("border_colour"), Qt::black) != m_borderColour)
        setOption(xml, element, QStringLiteral("border_colour"), colourToText(m_borderColour));
    if (optionColour(source, QStringLiteral("background_colour"), Qt::white) != m_backgroundColour)
        setOption(xml, element, QStringLiteral("background_colour"),
                  colourToText(m_backgroundColour));

    // The pool's first pictures are those of the block, which its items
    // refer to by position; pictures added since go after them.
    if (m_images.size() > m_sourceImageCount) {
        QDomElement images = MNXMLDocument::childElement(element, ImagesTag);
        if (images.isNull())
            images = insertAfterOptions(xml, element, ImagesTag);
        for (qsizetype i = m_sourceImageCount; i < m_images.size(); ++i)
            images.appendChild(imageElement(xml, *m_images.at(i)));
    }
}

void MNStationeryDocument::readXml(const MNXMLDocument &xml, const QDomElement &element,
                                   bool readImages, bool &alignedTextFound,
                                   const PictureDecoder &decodePicture)
{
    alignedTextFound = false;
    m_itemsPer = optionInt(element, QStringLiteral("per"), 0);
    m_filter = optionInt(element, QStringLiteral("filter"), 0);
    m_sortBy = optionInt(element, QStringLiteral("sort_by"), 0);
    m_borderColour = optionColour(element, QStringLiteral("border_colour"), Qt::black);
    m_backgroundColour = optionColour(element, QStringLiteral("background_colour"), Qt::white);

    // A text item without text is no item; any other alignment than centred
    // (4) is drawn differently by older versions.
    const QDomElement textItems =
            MNXMLDocument::childElement(element, QStringLiteral("text_items"));
    for (QDomElement e = textItems.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (MNXMLDocument::attributeString(e, QStringLiteral("text")).isEmpty())
            continue;
        if (MNXMLDocument::attributeInt(e, QStringLiteral("hAlign"), 4) != 4)
            alignedTextFound = true;
    }

    m_source.reset();
    m_sourceImageCount = m_images.size();
    if (!element.isNull()) {
        auto source = std::make_shared<MNXMLDocument>();
        source->appendChild(source->importKeepingOrder(xml, element));
        m_source = std::move(source);
    }

    if (!readImages)
        return;
    const QDomElement images = MNXMLDocument::childElement(element, ImagesTag);
    for (QDomElement e = images.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString format =
                MNXMLDocument::attributeString(e, QStringLiteral("format"), QStringLiteral("PNG"));
        const QString name = MNXMLDocument::attributeString(e, QStringLiteral("name"));
        MNPixmap picture;
        if (decodePicture) {
            picture = decodePicture(e, QStringLiteral("PNG"));
        } else {
            picture = pixmapFromImage(
                    imageFromHex(MNXMLDocument::attributeString(e, QStringLiteral("data")), format),
                    name, format);
        }
        // Every entry keeps its place, so later references by pool index
        // stay right even when a picture did not decode.
        if (picture.isNull())
            picture = MNPixmap(QPixmap(), name, format);
        m_images.append(new MNPixmap(std::move(picture)));
    }
    m_sourceImageCount = m_images.size();
}

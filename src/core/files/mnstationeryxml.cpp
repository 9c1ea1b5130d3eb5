// The stationery design's block of XML. A block that was read is kept as the
// file held it: while the design's items, layout and picture pool stay as
// read, saving writes that block back with the options the design holds laid
// over it, so opening and saving a plan never changes its design. A design
// whose items or layout changed is written afresh; elements of the kept
// block the program does not know go along unchanged.
#include "mnstationerydocument.h"

#include "mnfiles.h"
#include "mnpixmap.h"
#include "mnstationerylayoutlibrary.h"
#include "mntexthelpers.h"
#include "mnwrittenform.h"
#include "mnxmldocument.h"

#include <QColor>
#include <QDomDocument>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QSet>

#include <algorithm>
#include <charconv>

namespace {

const QString ValueAttribute = QStringLiteral("value");
const QString ImagesTag = QStringLiteral("images");
const QString LayoutTag = QStringLiteral("layout");
const QString DisplayNameField = QStringLiteral("{guest_display_name}");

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

bool isKnownTag(const QString &tag)
{
    return optionTags().contains(tag) || itemContainers().contains(tag) || tag == ImagesTag
            || tag == LayoutTag;
}

// A missing option gives the default, a value that is not a number 0.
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

// The options of a design in their written order, as text.
QStringList optionTexts(const MNStationeryDocument &d)
{
    return { QString::number(d.itemPer()),
             QString::number(d.filter()),
             QString::number(d.sortBy()),
             QString::number(d.vFold() ? 1 : 0),
             QString::number(d.hFold() ? 1 : 0),
             QString::number(d.borderThickness()),
             colourToText(d.borderColour()),
             colourToText(d.backgroundColour()),
             QString::number(d.guides()),
             QString::number(d.cutMarks() ? 1 : 0),
             QString::number(d.units()) };
}

// The options a block gives, read as the reader reads them, in the same form.
QStringList blockOptionTexts(const QDomElement &block)
{
    const auto flag = [&block](const QString &tag) {
        return QString::number(optionInt(block, tag, 0) != 0 ? 1 : 0);
    };
    return { QString::number(optionInt(block, QStringLiteral("per"), 0)),
             QString::number(optionInt(block, QStringLiteral("filter"), 0)),
             QString::number(optionInt(block, QStringLiteral("sort_by"), 0)),
             flag(QStringLiteral("vfold")),
             flag(QStringLiteral("hfold")),
             QString::number(optionInt(block, QStringLiteral("border_thickness"), 0)),
             colourToText(optionColour(block, QStringLiteral("border_colour"), Qt::black)),
             colourToText(optionColour(block, QStringLiteral("background_colour"), Qt::white)),
             QString::number(optionInt(block, QStringLiteral("guides"), 0)),
             flag(QStringLiteral("cut_marks")),
             QString::number(optionInt(block, QStringLiteral("units"), 0) == 1 ? 1 : 0) };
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

// Where the items' elements go: the block's tree, or the signature that
// tells whether the items changed since they were read. Values come as the
// file holds them (MNXMLDocument's setters give the same texts).
class ItemSink
{
public:
    virtual ~ItemSink() = default;
    // A new element of that tag in the container of that position.
    virtual void start(int container, const QString &tag) = 0;
    virtual void value(const QString &name, const QString &text) = 0;

    void setString(const QString &name, const QString &text, bool skipEmpty = false)
    {
        if (!skipEmpty || !text.isEmpty())
            value(name, MNXMLDocument::encoded(text));
    }
    void setDouble(const QString &name, double number)
    {
        setString(name, MNXMLDocument::doubleToText(number));
    }
    void setInt(const QString &name, int number) { value(name, QString::number(number)); }
    void setBool(const QString &name, bool flag)
    {
        value(name, flag ? QStringLiteral("1") : QStringLiteral("0"));
    }
    void setColour(const QString &name, const QColor &colour)
    {
        if (colour.isValid())
            setString(name, colourToText(colour));
    }
    void setFont(const QString &name, const QFont &font) { setString(name, font.toString()); }
};

// The elements of the block's tree, under its item containers.
class TreeItemSink : public ItemSink
{
public:
    TreeItemSink(MNXMLDocument &xml, QList<QDomElement> containers)
        : m_xml(xml), m_containers(std::move(containers))
    {
    }
    void start(int container, const QString &tag) override
    {
        m_element = m_xml.createElement(tag);
        m_containers[container].appendChild(m_element);
    }
    void value(const QString &name, const QString &text) override
    {
        m_element.setAttribute(name, text);
    }

private:
    MNXMLDocument &m_xml;
    QList<QDomElement> m_containers;
    QDomElement m_element;
};

// One line of text per item, each value with its length so that no text
// can pass for another: far cheaper than a tree of thousands of items.
// Each piece goes straight onto the line: a design of thousands of items
// has as many values again, and a temporary text for each would cost more
// than the line itself.
class SignatureItemSink : public ItemSink
{
public:
    explicit SignatureItemSink(QString &out) : m_out(out) { }
    void start(int container, const QString &tag) override
    {
        m_out += QLatin1Char('\n');
        appendNumber(container);
        m_out += tag;
    }
    void value(const QString &name, const QString &text) override
    {
        m_out += QLatin1Char(' ');
        m_out += name;
        m_out += QLatin1Char('=');
        appendNumber(text.size());
        m_out += QLatin1Char(':');
        m_out += text;
    }

private:
    void appendNumber(qint64 number)
    {
        char digits[24];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
        m_out += QLatin1String(digits, end.ptr - digits);
    }

    QString &m_out;
};

void writeBase(ItemSink &e, const MNStationeryDrawingItem &item, int zorder)
{
    e.setDouble(QStringLiteral("xpos"), item.x());
    e.setDouble(QStringLiteral("ypos"), item.y());
    e.setInt(QStringLiteral("zorder"), zorder);
    e.setInt(QStringLiteral("rotation"), item.rotation());
}

void writeSize(ItemSink &e, const MNStationeryImageDrawingItem &item)
{
    e.setDouble(QStringLiteral("width"), item.width());
    e.setDouble(QStringLiteral("height"), item.height());
}

// Every item of the design, in its order, into its container: 0 texts,
// 1 pictures, 2 guest pictures, 3 "you are here" maps, 4 colour spots.
void writeItemsTo(const MNStationeryDocument &design, ItemSink &e)
{
    const QList<MNStationeryDrawingItem *> &items = design.items();
    for (int i = 0; i < items.size(); ++i) {
        const MNStationeryDrawingItem *item = items.at(i);
        switch (item->type()) {
        case MNStationeryDrawingItem::Text: {
            const auto *text = static_cast<const MNStationeryTextDrawingItem *>(item);
            e.start(0, QStringLiteral("text_item"));
            writeBase(e, *item, i);
            e.setColour(QStringLiteral("colour"), text->colour());
            e.setString(QStringLiteral("text"), text->text(), true);
            e.setFont(QStringLiteral("font"), text->font());
            e.setInt(QStringLiteral("hAlign"), text->alignment());
            e.setBool(QStringLiteral("wrap"), text->wordWrap());
            e.setBool(QStringLiteral("html"), text->isHtml());
            break;
        }
        case MNStationeryDrawingItem::UserImage: {
            const auto *image = static_cast<const MNStationeryUserImageDrawingItem *>(item);
            // A picture-less image is no item; its place in the order goes unused.
            if (!image->image())
                break;
            e.start(1, QStringLiteral("image_item"));
            writeBase(e, *item, i);
            const int index = design.imageIndex(image->image());
            if (index >= 0)
                e.setInt(QStringLiteral("image_index"), index);
            writeSize(e, *image);
            e.setBool(QStringLiteral("constrained"), image->isConstrained());
            break;
        }
        case MNStationeryDrawingItem::GuestImage: {
            const auto *image = static_cast<const MNStationeryGuestImageDrawingItem *>(item);
            e.start(2, QStringLiteral("guest_image_item"));
            writeBase(e, *item, i);
            writeSize(e, *image);
            e.setBool(QStringLiteral("circular"), image->isCircular());
            break;
        }
        case MNStationeryDrawingItem::YouAreHere: {
            e.start(3, QStringLiteral("yah_item"));
            writeBase(e, *item, i);
            writeSize(e, *static_cast<const MNStationeryImageDrawingItem *>(item));
            break;
        }
        case MNStationeryDrawingItem::ColourSpot: {
            const auto *spot = static_cast<const MNStationeryColourSpotDrawingItem *>(item);
            e.start(4, QStringLiteral("cs_item"));
            writeBase(e, *item, i);
            writeSize(e, *spot);
            e.setString(QStringLiteral("field_name"), spot->fieldName(), true);
            break;
        }
        default:
            break;
        }
    }
}

void writeLayout(QDomElement &e, const MNStationeryLayout &l)
{
    MNXMLDocument::setAttributeText(e, QStringLiteral("name"), l.name);
    MNXMLDocument::setAttributeText(e, QStringLiteral("manufacturer"), l.manufacturer);
    MNXMLDocument::setAttributeText(e, QStringLiteral("type"), l.type);
    MNXMLDocument::setAttributeString(e, QStringLiteral("page_width"),
                                      MNStationeryLayoutLibrary::lengthText(l.pageWidth));
    MNXMLDocument::setAttributeString(e, QStringLiteral("page_height"),
                                      MNStationeryLayoutLibrary::lengthText(l.pageHeight));
    MNXMLDocument::setAttributeString(e, QStringLiteral("item_width"),
                                      MNStationeryLayoutLibrary::lengthText(l.itemWidth));
    MNXMLDocument::setAttributeString(e, QStringLiteral("item_height"),
                                      MNStationeryLayoutLibrary::lengthText(l.itemHeight));
    MNXMLDocument::setAttributeString(e, QStringLiteral("left_margin"),
                                      MNStationeryLayoutLibrary::lengthText(l.leftMargin));
    MNXMLDocument::setAttributeString(e, QStringLiteral("top_margin"),
                                      MNStationeryLayoutLibrary::lengthText(l.topMargin));
    MNXMLDocument::setAttributeString(e, QStringLiteral("h_gap"),
                                      MNStationeryLayoutLibrary::lengthText(l.hGap));
    MNXMLDocument::setAttributeString(e, QStringLiteral("v_gap"),
                                      MNStationeryLayoutLibrary::lengthText(l.vGap));
    MNXMLDocument::setAttributeInt(e, QStringLiteral("items_across"), l.itemsAcross);
    MNXMLDocument::setAttributeInt(e, QStringLiteral("items_down"), l.itemsDown);
}

MNStationeryLayout readLayout(const QDomElement &e)
{
    MNStationeryLayout l;
    if (e.isNull())
        return l;
    l.name = MNXMLDocument::attributeString(e, QStringLiteral("name"));
    l.manufacturer = MNXMLDocument::attributeString(e, QStringLiteral("manufacturer"));
    l.type = MNXMLDocument::attributeString(e, QStringLiteral("type"));
    l.pageWidth = MNXMLDocument::attributeDouble(e, QStringLiteral("page_width"), l.pageWidth);
    l.pageHeight = MNXMLDocument::attributeDouble(e, QStringLiteral("page_height"), l.pageHeight);
    l.itemWidth = MNXMLDocument::attributeDouble(e, QStringLiteral("item_width"), l.itemWidth);
    l.itemHeight = MNXMLDocument::attributeDouble(e, QStringLiteral("item_height"), l.itemHeight);
    l.leftMargin = MNXMLDocument::attributeDouble(e, QStringLiteral("left_margin"), 0);
    l.topMargin = MNXMLDocument::attributeDouble(e, QStringLiteral("top_margin"), 0);
    l.hGap = MNXMLDocument::attributeDouble(e, QStringLiteral("h_gap"), 0);
    l.vGap = MNXMLDocument::attributeDouble(e, QStringLiteral("v_gap"), 0);
    l.itemsAcross = MNXMLDocument::attributeInt(e, QStringLiteral("items_across"), 1);
    l.itemsDown = MNXMLDocument::attributeInt(e, QStringLiteral("items_down"), 1);
    // A zero-sized page or card would divide the canvas by zero.
    return MNStationeryLayoutLibrary::clamped(l);
}

struct ReadItem
{
    MNStationeryDrawingItem *item;
    int zorder;
};

double attr(const QDomElement &e, const char *name)
{
    return MNXMLDocument::attributeDouble(e, QString::fromLatin1(name), 0.0);
}

int intAttr(const QDomElement &e, const char *name, int defaultValue = 0)
{
    return MNXMLDocument::attributeInt(e, QString::fromLatin1(name), defaultValue);
}

// An element's tags and attributes in a fixed order: the DOM keeps no
// order of attributes.
void appendSignature(QString &out, const QDomElement &element)
{
    out += QLatin1Char('<') + element.tagName();
    const QDomNamedNodeMap map = element.attributes();
    QStringList attributes;
    attributes.reserve(map.count());
    for (int i = 0; i < map.count(); ++i)
        attributes << map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue();
    attributes.sort();
    out += QLatin1Char(' ') + attributes.join(QLatin1Char(' ')) + QLatin1Char('>');
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        appendSignature(out, e);
    out += QLatin1Char('/');
}

} // namespace

void MNStationeryDocument::writeItems(MNXMLDocument &xml, QDomElement &element) const
{
    QList<QDomElement> containers;
    for (const QString &name : itemContainers()) {
        containers << xml.createElement(name);
        element.appendChild(containers.constLast());
    }
    TreeItemSink sink(xml, containers);
    writeItemsTo(*this, sink);
}

QString MNStationeryDocument::itemsSignature() const
{
    QString signature;
    SignatureItemSink items(signature);
    writeItemsTo(*this, items);
    MNXMLDocument xml;
    QDomElement layout = xml.createElement(LayoutTag);
    writeLayout(layout, m_layout);
    appendSignature(signature, layout);
    return signature;
}

bool MNStationeryDocument::writesBlockAsRead() const
{
    return m_source && poolAsRead() && itemsSignature() == m_sourceSignature;
}

void MNStationeryDocument::writeXml(MNXMLDocument &xml, QDomElement &element) const
{
    if (writesBlockAsRead()) {
        const QDomElement source = m_source->documentElement();
        for (QDomNode node = source.firstChild(); !node.isNull(); node = node.nextSibling())
            element.appendChild(xml.importKeepingOrder(*m_source, node));

        // Options are written only where they differ from what the block
        // gives, so an untouched block comes back as it was.
        const QStringList held = optionTexts(*this);
        const QStringList given = blockOptionTexts(source);
        for (int i = 0; i < optionTags().size(); ++i) {
            if (held.at(i) != given.at(i))
                setOption(xml, element, optionTags().at(i), held.at(i));
        }
        // The pool's first pictures are those of the block, which its items
        // refer to by position; pictures added since go after them.
        if (m_images.size() > m_sourceImageCount) {
            QDomElement images = MNXMLDocument::childElement(element, ImagesTag);
            if (images.isNull())
                images = insertAfterOptions(xml, element, ImagesTag);
            for (qsizetype i = m_sourceImageCount; i < m_images.size(); ++i)
                images.appendChild(imageElement(xml, *m_images.at(i)));
        }
        return;
    }

    const QStringList options = optionTexts(*this);
    for (int i = 0; i < optionTags().size(); ++i)
        xml.appendValueElement(element, optionTags().at(i), options.at(i));
    QDomElement images = xml.createElement(ImagesTag);
    element.appendChild(images);
    for (const MNPixmap *image : m_images)
        images.appendChild(imageElement(xml, *image));
    writeItems(xml, element);
    QDomElement layout = xml.createElement(LayoutTag);
    writeLayout(layout, m_layout);
    element.appendChild(layout);

    // What a newer version stored in the block goes along unchanged.
    if (m_source) {
        const QDomElement source = m_source->documentElement();
        for (QDomElement e = source.firstChildElement(); !e.isNull();
             e = e.nextSiblingElement()) {
            if (!isKnownTag(e.tagName()))
                element.appendChild(xml.importKeepingOrder(*m_source, e));
        }
    }
}

bool MNStationeryDocument::readsAttribute(QStringView name)
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char *name :
             { "value", "name", "format", "data", "xpos", "ypos", "zorder", "rotation", "colour",
               "text", "font", "hAlign", "wrap", "html", "image_index", "width", "height",
               "constrained", "circular", "field_name", "manufacturer", "type", "page_width",
               "page_height", "item_width", "item_height", "left_margin", "top_margin", "h_gap",
               "v_gap", "items_across", "items_down" })
            set.insert(QString::fromLatin1(name));
        return set;
    }();
    return names.contains(QString::fromRawData(reinterpret_cast<const QChar *>(name.utf16()),
                                               name.size()));
}

void MNStationeryDocument::readXml(const MNXMLDocument &xml, const QDomElement &element,
                                   bool readImages, bool &alignedTextFound,
                                   const PictureDecoder &decodePicture, bool shareTree)
{
    alignedTextFound = false;
    m_itemPer = optionInt(element, QStringLiteral("per"), 0);
    m_filter = optionInt(element, QStringLiteral("filter"), 0);
    m_sortBy = optionInt(element, QStringLiteral("sort_by"), 0);
    m_vFold = optionInt(element, QStringLiteral("vfold"), 0) != 0;
    m_hFold = optionInt(element, QStringLiteral("hfold"), 0) != 0;
    m_borderThickness = optionInt(element, QStringLiteral("border_thickness"), 0);
    m_borderColour = optionColour(element, QStringLiteral("border_colour"), Qt::black);
    m_backgroundColour = optionColour(element, QStringLiteral("background_colour"), Qt::white);
    m_guides = optionInt(element, QStringLiteral("guides"), 0);
    m_cutMarks = optionInt(element, QStringLiteral("cut_marks"), 0) != 0;
    m_units = optionInt(element, QStringLiteral("units"), 0) == 1 ? 1 : 0;

    // Every picture keeps its place, duplicates too, so that an item's
    // "image_index" (a position in the file's list) finds the picture it
    // meant even when a picture did not decode.
    const qsizetype firstImage = m_images.size();
    if (readImages) {
        const QDomElement images = MNXMLDocument::childElement(element, ImagesTag);
        for (QDomElement e = images.firstChildElement(); !e.isNull();
             e = e.nextSiblingElement()) {
            const QString format = MNXMLDocument::attributeString(e, QStringLiteral("format"),
                                                                  QStringLiteral("PNG"));
            const QString name = MNXMLDocument::attributeString(e, QStringLiteral("name"));
            MNPixmap picture;
            if (decodePicture) {
                picture = decodePicture(e, QStringLiteral("PNG"));
            } else {
                picture = pixmapFromImage(
                        imageFromHex(MNXMLDocument::attributeString(e, QStringLiteral("data")),
                                     format),
                        name, format);
            }
            if (picture.isNull())
                picture = MNPixmap(QPixmap(), name, format);
            m_images.append(new MNPixmap(std::move(picture)));
        }
    }
    const qsizetype imagesRead = m_images.size() - firstImage;

    QList<ReadItem> read;
    const auto children = [&element](const char *tag) {
        QList<QDomElement> list;
        const QDomElement container =
                MNXMLDocument::childElement(element, QString::fromLatin1(tag));
        for (QDomElement e = container.firstChildElement(); !e.isNull();
             e = e.nextSiblingElement())
            list << e;
        return list;
    };
    for (const QDomElement &e : children("image_items")) {
        const int index = intAttr(e, "image_index", -1);
        MNPixmap *picture = index >= 0 && index < imagesRead ? m_images.at(firstImage + index)
                                                             : nullptr;
        read << ReadItem { new MNStationeryUserImageDrawingItem(
                                   attr(e, "xpos"), attr(e, "ypos"), intAttr(e, "rotation"),
                                   picture, attr(e, "width"), attr(e, "height"),
                                   MNXMLDocument::attributeBool(e, QStringLiteral("constrained"),
                                                                true)),
                           intAttr(e, "zorder") };
    }
    for (const QDomElement &e : children("cs_items")) {
        read << ReadItem { new MNStationeryColourSpotDrawingItem(
                                   attr(e, "xpos"), attr(e, "ypos"), intAttr(e, "rotation"),
                                   attr(e, "width"), attr(e, "height"),
                                   MNXMLDocument::attributeString(e,
                                                                  QStringLiteral("field_name"))),
                           intAttr(e, "zorder") };
    }
    for (const QDomElement &e : children("guest_image_items")) {
        read << ReadItem { new MNStationeryGuestImageDrawingItem(
                                   attr(e, "xpos"), attr(e, "ypos"), intAttr(e, "rotation"),
                                   attr(e, "width"), attr(e, "height"),
                                   MNXMLDocument::attributeBool(e, QStringLiteral("circular"))),
                           intAttr(e, "zorder") };
    }
    for (const QDomElement &e : children("yah_items")) {
        read << ReadItem { new MNStationeryYouAreHereImageDrawingItem(
                                   attr(e, "xpos"), attr(e, "ypos"), intAttr(e, "rotation"),
                                   attr(e, "width"), attr(e, "height")),
                           intAttr(e, "zorder") };
    }
    // The texts of a large design mostly share a font and a colour: each
    // text of them is read once, and the texts share what it gives.
    QHash<QString, QFont> fonts;
    QHash<QString, QColor> colours;
    const auto fontOf = [&fonts](const QDomElement &e) {
        const QString name = QStringLiteral("font");
        const QString raw = e.attribute(name);
        auto found = fonts.constFind(raw);
        if (found == fonts.cend())
            found = fonts.insert(raw, MNXMLDocument::attributeFont(e, name, QFont()));
        return *found;
    };
    // An absent colour and an empty one both give black.
    const auto colourOf = [&colours](const QDomElement &e) {
        const QString name = QStringLiteral("colour");
        const QString raw = e.attribute(name);
        auto found = colours.constFind(raw);
        if (found == colours.cend())
            found = colours.insert(raw, MNXMLDocument::attributeColour(e, name, Qt::black));
        return *found;
    };
    for (const QDomElement &e : children("text_items")) {
        const QString text = MNXMLDocument::attributeString(e, QStringLiteral("text"));
        if (text.isEmpty())
            continue;
        const int alignment = intAttr(e, "hAlign", Qt::AlignHCenter);
        if (alignment != Qt::AlignHCenter)
            alignedTextFound = true;
        read << ReadItem {
            new MNStationeryTextDrawingItem(
                    attr(e, "xpos"), attr(e, "ypos"), intAttr(e, "rotation"),
                    colourOf(e), text, fontOf(e), alignment,
                    MNXMLDocument::attributeBool(e, QStringLiteral("wrap")),
                    MNXMLDocument::attributeBool(e, QStringLiteral("html"),
                                                 text.contains(DisplayNameField))),
            intAttr(e, "zorder")
        };
    }
    // Equal zorders keep the reading order.
    std::stable_sort(read.begin(), read.end(),
                     [](const ReadItem &a, const ReadItem &b) { return a.zorder < b.zorder; });
    for (const ReadItem &r : std::as_const(read))
        m_items.append(r.item);

    m_layout = readLayout(MNXMLDocument::childElement(element, LayoutTag));

    forgetSource();
    if (!element.isNull()) {
        if (shareTree && element == xml.documentElement()) {
            m_source = std::make_shared<MNXMLDocument>(xml);
        } else {
            auto source = std::make_shared<MNXMLDocument>();
            source->appendChild(source->importKeepingOrder(xml, element));
            m_source = std::move(source);
        }
        m_sourceImageCount = m_images.size();
        m_sourceImages = QList<const MNPixmap *>(m_images.cbegin(), m_images.cend());
        m_sourceSignature = itemsSignature();
    }
}

namespace {

// A design as the writer leaves it: the pictures no item shows pruned.
const MNStationeryDocument &prunedDesign(const MNStationeryDocument &design,
                                         std::unique_ptr<MNStationeryDocument> &copy)
{
    const QList<MNStationeryDrawingItem *> &items = design.items();
    const bool unused = std::any_of(design.images().cbegin(), design.images().cend(),
                                    [&items](const MNPixmap *picture) {
        return std::none_of(items.cbegin(), items.cend(), [picture](const auto *item) {
            return item->type() == MNStationeryDrawingItem::UserImage
                    && static_cast<const MNStationeryUserImageDrawingItem *>(item)->image()
                    == picture;
        });
    });
    if (!unused)
        return design;
    copy = std::make_unique<MNStationeryDocument>(design);
    copy->pruneUnusedImages();
    return *copy;
}

// The written block of a design, its pictures in full: only for designs of
// different blocks, rare enough to afford it.
QString writtenBlock(const MNStationeryDocument &design)
{
    MNXMLDocument xml(QStringLiteral("stationery"));
    QDomElement root = xml.createElement(QStringLiteral("stationery"));
    xml.appendChild(root);
    design.writeXml(xml, root);
    return QString::fromUtf8(xml.text(1));
}

} // namespace

bool MNStationeryDocument::sameDesign(const MNStationeryDocument &otherDesign) const
{
    if (this == &otherDesign)
        return true;
    std::unique_ptr<MNStationeryDocument> copyHere;
    std::unique_ptr<MNStationeryDocument> copyThere;
    const MNStationeryDocument &a = prunedDesign(*this, copyHere);
    const MNStationeryDocument &b = prunedDesign(otherDesign, copyThere);

    if (optionTexts(a) != optionTexts(b) || a.m_images.size() != b.m_images.size())
        return false;
    const bool keptA = a.writesBlockAsRead();
    const bool keptB = b.writesBlockAsRead();
    if (a.m_source != b.m_source || keptA != keptB)
        return writtenBlock(a) == writtenBlock(b);
    // The same block: as read, it holds the items and layout; either way the
    // pictures after its own are written from the pool.
    if (!keptA && a.itemsSignature() != b.itemsSignature())
        return false;
    const qsizetype from = keptA ? a.m_sourceImageCount : 0;
    for (qsizetype i = from; i < a.m_images.size(); ++i) {
        if (!MNWritten::samePicture(a.m_images.at(i), b.m_images.at(i)))
            return false;
    }
    return true;
}

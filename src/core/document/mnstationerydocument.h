// The stationery design a plan carries: place cards, invitations or labels.
#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class MNPixmap;
class MNXMLDocument;
class QImage;
class QDomElement;

// One element of a design; the design owns its items and clones them on copy.
class MNStationeryItem
{
public:
    virtual ~MNStationeryItem();
    virtual MNStationeryItem *clone() const = 0;
    // The raw text as typed, with its substitution fields; empty for items
    // that show no text.
    virtual QString text() const;
};

// The substituted texts of one card (a guest, group or table), cached by the
// plan: raw text of a text item to its substituted text.
struct MNStationeryRecord
{
    QHash<QString, QString> texts;
};

class MNStationeryDocument
{
public:
    MNStationeryDocument();
    MNStationeryDocument(const MNStationeryDocument &other);
    MNStationeryDocument &operator=(const MNStationeryDocument &other);
    ~MNStationeryDocument();

    const QList<MNStationeryItem *> &items() const { return m_items; }
    void addItem(MNStationeryItem *item) { m_items.append(item); }
    const QList<MNPixmap *> &images() const { return m_images; }
    void addImage(MNPixmap *image) { m_images.append(image); }

    // Appends the design's block to the element: a plan's "stationery"
    // element or a design file's root. A block that was read is written back
    // as read, with the options the design holds and the pictures added to
    // its pool since laid over it; otherwise the options, the picture pool
    // and empty item containers.
    void writeXml(MNXMLDocument &xml, QDomElement &element) const;
    // Reads the block of the element (which may be null) into the design,
    // adding to what it holds (callers start from an empty design), and keeps
    // the block for writing; the picture pool only with readImages, each
    // picture made by decodePicture (when given) from its "image" element and
    // the format it has when the element names none (null when it is left
    // out; the block keeps it all the same). alignedTextFound tells whether a
    // text item is aligned other than centred.
    using PictureDecoder =
            std::function<MNPixmap(const QDomElement &image, const QString &defaultFormat)>;
    void readXml(const MNXMLDocument &xml, const QDomElement &element, bool readImages,
                 bool &alignedTextFound, const PictureDecoder &decodePicture = {});

    // Destroys every item and image and forgets the block read; the layout
    // and options stay.
    void clearItems();

    // One card per guest (0), group (1) or table (2).
    int itemsPer() const { return m_itemsPer; }
    void setItemsPer(int itemsPer) { m_itemsPer = itemsPer; }
    // The guest filter of the layout (the codes of the document's guest filters).
    int filter() const { return m_filter; }
    void setFilter(int filter) { m_filter = filter; }
    // 1 sorts by table and seat, anything else by name.
    int sortBy() const { return m_sortBy; }
    void setSortBy(int sortBy) { m_sortBy = sortBy; }
    QColor borderColour() const { return m_borderColour; }
    void setBorderColour(const QColor &colour) { m_borderColour = colour; }
    QColor backgroundColour() const { return m_backgroundColour; }
    void setBackgroundColour(const QColor &colour) { m_backgroundColour = colour; }

private:
    QList<MNStationeryItem *> m_items;
    QList<MNPixmap *> m_images;
    // The block as the file held it, attribute order included, never
    // changed once read (copies share it), and how many of the pool's first
    // pictures came from it.
    std::shared_ptr<const MNXMLDocument> m_source;
    qsizetype m_sourceImageCount = 0;
    int m_itemsPer = 0;
    int m_filter = 4;
    int m_sortBy = 0;
    QColor m_borderColour = Qt::black;
    QColor m_backgroundColour = Qt::white;
};

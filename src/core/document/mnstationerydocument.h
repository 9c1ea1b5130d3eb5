// The stationery design a plan carries: place cards, invitations or labels.
// It knows nothing of guests; the plan document gives the records (guests,
// groups or tables) and their substituted texts from the design's options.
#pragma once

#include "mnstationeryitems.h"
#include "mnstationerylayout.h"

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
class QRegularExpression;

// The substituted texts of one card (a guest, group or table), cached by the
// plan: raw text of a text item to its substituted text.
struct MNStationeryRecord
{
    QHash<QString, QString> texts;
    // The id of the guest, group or table the card is for.
    QString objectId;
};

class MNStationeryDocument
{
public:
    MNStationeryDocument();
    MNStationeryDocument(const MNStationeryDocument &other);
    // Undo snapshots: items and picture pool are copied (the pool as it is,
    // so pictures keep their places), with the layout and every option.
    MNStationeryDocument &operator=(const MNStationeryDocument &other);
    virtual ~MNStationeryDocument();

    // Deletes every item and pooled picture; the layout and options stay.
    void clear();
    // Whether the plan writer writes both designs alike (defined beside the
    // writer, in core/files): layout, options, items and the pictures they
    // show. The record and page shown and the selection are not written.
    bool sameDesign(const MNStationeryDocument &other) const;

    // ---- layout
    const MNStationeryLayout &layout() const { return m_layout; }
    void setLayout(const MNStationeryLayout &layout) { m_layout = layout; }
    double pageWidth() const { return m_layout.pageWidth; }
    void setPageWidth(double value) { m_layout.pageWidth = value; }
    double pageHeight() const { return m_layout.pageHeight; }
    void setPageHeight(double value) { m_layout.pageHeight = value; }
    double itemWidth() const { return m_layout.itemWidth; }
    void setItemWidth(double value) { m_layout.itemWidth = value; }
    double itemHeight() const { return m_layout.itemHeight; }
    void setItemHeight(double value) { m_layout.itemHeight = value; }
    double leftMargin() const { return m_layout.leftMargin; }
    void setLeftMargin(double value) { m_layout.leftMargin = value; }
    double topMargin() const { return m_layout.topMargin; }
    void setTopMargin(double value) { m_layout.topMargin = value; }
    double hGap() const { return m_layout.hGap; }
    void setHGap(double value) { m_layout.hGap = value; }
    double vGap() const { return m_layout.vGap; }
    void setVGap(double value) { m_layout.vGap = value; }
    int itemsAcross() const { return m_layout.itemsAcross; }
    void setItemsAcross(int value) { m_layout.itemsAcross = value; }
    int itemsDown() const { return m_layout.itemsDown; }
    void setItemsDown(int value) { m_layout.itemsDown = value; }
    int itemsPerPage() const { return m_layout.itemsAcross * m_layout.itemsDown; }

    // ---- page options (plain reads and writes; the pane notifies)
    int guides() const { return m_guides; }
    void setGuides(int guides) { m_guides = guides; }
    // Half millimetres; 0 draws no border.
    int borderThickness() const { return m_borderThickness; }
    void setBorderThickness(int thickness) { m_borderThickness = thickness; }
    QColor borderColour() const { return m_borderColour; }
    void setBorderColour(const QColor &colour) { m_borderColour = colour; }
    QColor backgroundColour() const { return m_backgroundColour; }
    void setBackgroundColour(const QColor &colour) { m_backgroundColour = colour; }
    bool hFold() const { return m_hFold; }
    bool vFold() const { return m_vFold; }
    void setFolds(bool hFold, bool vFold)
    {
        m_hFold = hFold;
        m_vFold = vFold;
    }
    bool cutMarks() const { return m_cutMarks; }
    void setCutMarks(bool on) { m_cutMarks = on; }
    // One card per guest (0), group (1) or table (2).
    int itemPer() const { return m_itemPer; }
    void setItemPer(int itemPer) { m_itemPer = itemPer; }
    // 1-based: the record of the one-card preview, the page of the page preview.
    int displayedRecord() const { return m_displayedRecord; }
    void setDisplayedRecord(int record) { m_displayedRecord = record; }
    // 1-based place on the first page of the first record.
    int startPosition() const { return m_startPosition; }
    void setStartPosition(int position) { m_startPosition = position; }
    // The guest filter code of the records (MNDocument::guestsByFilter).
    int filter() const { return m_filter; }
    void setFilter(int filter) { m_filter = filter; }
    // 1 sorts by table and seat, anything else by name.
    int sortBy() const { return m_sortBy; }
    void setSortBy(int sortBy) { m_sortBy = sortBy; }
    // What dialogs show: 0 millimetres, 1 inches.
    int units() const { return m_units; }
    void setUnits(int units) { m_units = units; }

    // ---- items; the first is the frontmost
    const QList<MNStationeryDrawingItem *> &items() const { return m_items; }
    MNStationeryTextDrawingItem *addText(double x, double y, const QString &text);
    MNStationeryUserImageDrawingItem *addUserImage(double x, double y);
    MNStationeryGuestImageDrawingItem *addGuestImage(double x, double y);
    MNStationeryYouAreHereImageDrawingItem *addYouAreHere(double x, double y);
    MNStationeryColourSpotDrawingItem *addColourSpot(double x, double y);
    // Puts an item at the front; the design owns it.
    void insertItem(MNStationeryDrawingItem *item);
    // Appends an item at the back (readers).
    void appendItem(MNStationeryDrawingItem *item);
    // Takes every occurrence out; the caller owns the item afterwards.
    void removeItem(MNStationeryDrawingItem *item);
    void moveToBack(MNStationeryDrawingItem *item);
    bool isBackItem(const MNStationeryDrawingItem *item) const;
    MNStationeryDrawingItem *selectedItem() const;
    // The item (MNStationeryDrawingItem::identity()), or null.
    MNStationeryDrawingItem *itemWithIdentity(quint64 identity) const;
    // Rearmost first.
    QList<MNStationeryDrawingItem *> itemsInDrawingOrder() const;
    // Clamps every item's centre into the card; true when one moved.
    bool keepItemsInside();
    bool anyTextMatches(const QRegularExpression &regExp) const;
    bool anyTextContains(const QString &text) const;
    void renameColourSpotField(const QString &oldName, const QString &newName);
    // All at once, so that swapped names (a to b, b to a) swap the spots.
    void renameColourSpotFields(const QList<QPair<QString, QString>> &renames);
    // Takes out and deletes the colour spots whose field fails isField; the
    // number taken out. Spots with no field name are left alone.
    int removeColourSpots(const std::function<bool(const QString &fieldName)> &isField);
    bool hasYouAreHere() const;

    // ---- picture pool
    // The pooled picture with the same size and pixels, else a pooled copy.
    MNPixmap *addImage(const MNPixmap &picture);
    MNPixmap *findImage(const MNPixmap &picture) const;
    int imageCount() const { return int(m_images.size()); }
    MNPixmap *image(int index) const;
    const QList<MNPixmap *> &images() const { return m_images; }
    int imageIndex(const MNPixmap *picture) const { return int(m_images.indexOf(picture)); }
    // Appends a picture whatever the pool holds, so pictures read from a
    // file keep the places their items refer to; the design owns it.
    void appendImage(MNPixmap *picture) { m_images.append(picture); }
    // Drops the pictures no user image shows; true when one was dropped.
    // keepReadPictures spares those read with the design (a plan keeps its
    // block as read).
    bool pruneUnusedImages(bool keepReadPictures = false);

    static double convertUnits(double value, int fromUnits, int toUnits);

    // Appends the design's block to the element: a plan's "stationery"
    // element or a design file's root. A block that was read and whose items
    // and layout did not change since is written back as read, with the
    // options the design holds and the pictures added since laid over it.
    void writeXml(MNXMLDocument &xml, QDomElement &element) const;
    // Reads the block of the element (which may be null) into the design,
    // adding to what it holds (callers start from an empty design), and keeps
    // the block for writing; the picture pool only with readImages, each
    // picture made by decodePicture (when given) from its "image" element and
    // the format it has when the element names none. alignedTextFound tells whether a text item is aligned other
    // than centred.
    using PictureDecoder =
            std::function<MNPixmap(const QDomElement &image, const QString &defaultFormat)>;
    // With shareTree, when element is xml's root the design keeps xml's tree
    // itself rather than a copy (a design file's tree, not read again).
    void readXml(const MNXMLDocument &xml, const QDomElement &element, bool readImages,
                 bool &alignedTextFound, const PictureDecoder &decodePicture = {},
                 bool shareTree = false);
    void readXml(const MNXMLDocument &xml, const QDomElement &element, bool &alignedTextFound)
    {
        readXml(xml, element, true, alignedTextFound);
    }
    // Whether readXml reads attributes of that name anywhere in a block; a
    // block's tree may hold only those, the others kept beside it as the
    // element's attribute order (see MNXMLDocument::setAttributeOrder).
    static bool readsAttribute(QStringView name);

private:
    void writeItems(MNXMLDocument &xml, QDomElement &element) const;
    QString itemsSignature() const;
    // The block read is written back as it was: the items, layout and pool
    // are as read.
    bool writesBlockAsRead() const;
    void forgetSource();
    // The pool still starts with the pictures read, in their places.
    bool poolAsRead() const;

    QList<MNStationeryDrawingItem *> m_items;
    MNStationeryLayout m_layout;
    int m_guides = 0;
    int m_borderThickness = 0;
    QColor m_borderColour = Qt::black;
    bool m_hFold = false;
    bool m_vFold = false;
    QColor m_backgroundColour = Qt::white;
    bool m_cutMarks = false;
    int m_itemPer = 0;
    int m_displayedRecord = 1;
    int m_startPosition = 1;
    // Every guest until the user chooses, as the filter bar starts.
    int m_filter = 4;
    int m_sortBy = 0;
    int m_units = 0;
    QList<MNPixmap *> m_images;

    // The block as the file held it, attribute order included, never
    // changed once read (copies share it), how many of the pool's first
    // pictures came from it, and the items and layout as read, in the
    // writer's form, to tell whether they changed since.
    std::shared_ptr<const MNXMLDocument> m_source;
    qsizetype m_sourceImageCount = 0;
    QList<const MNPixmap *> m_sourceImages;
    QString m_sourceSignature;
};

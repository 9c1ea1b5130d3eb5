// The state of one plan read: the file's elements, its version, the element
// blocks and the maps from positions in the file to what the document made of
// them. Shared by the reader's procedure, elements and settings.
#pragma once

#include "mnpicturebudget.h"
#include "mnplanreader.h"
#include "mnplantree.h"
#include "mnplanwriter.h"
#include "mnxmldocument.h"

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>

#include <optional>

class MNDocument;
class MNGradient;
class MNGroup;
class MNGuest;
class MNPixmap;
struct MNPlanLook;
class QColor;
class QFont;
class QImage;
class QPointF;
class QSize;

class MNPlanReaderPrivate
{
public:
    // fullXml, when given, is the whole file parsed as a tree, for a file
    // with more than elements (comments, texts) that its stationery block
    // may keep.
    MNPlanReaderPrivate(MNDocument &doc, const MNPlanTree &tree, MNXMLDocument *fullXml,
                        int version, const MNPlanReadProgress &progress);

    // Limits on what a file may ask for; beyond them a value is clamped, so a
    // damaged file cannot make the program allocate without bound.
    static constexpr int MaxSideSeats = 1000;
    static constexpr int MaxSections = 100;
    static constexpr double MaxCoordinate = 1.0e7;
    static constexpr double MaxSizeMetres = 1.0e4;
    static constexpr int MaxFontPoints = 1000;
    // Decoded memory all of a plan's pictures together may take, unless set
    // otherwise (setPlanPictureBudget).
    static constexpr qint64 MaxPictureBytes = qint64(256) << 20;
    // Allowed values of one Selection field.
    static constexpr int MaxSelectionValues = MNPlanMaxSelectionValues;
    // Cells of all fields' value-proximity tables together; the proximities
    // of a field beyond them are passed over.
    static constexpr qint64 MaxProximityCells = 4000000;
    // Progress steps the settings count for.
    static constexpr int SettingsSteps = 229;

    // Settings and view state (read in this order by the procedure).
    void readPlanSettings(MNViewSettings &viewSettings);
    void readTextures();
    void readAppearance();
    // Elements.
    void readCustomFields();
    void readImages();
    void readGuestImages();
    void readGroups();
    void readGuests();
    void orderGroupMembers();
    void readTables();
    void readShapes();
    void readTexts();
    void readWalls();
    void readFloorPlanImages();
    void readColourKeys();
    void readProximities();
    // True when a stationery text item is aligned other than centred.
    bool readStationery();
    void readSelectionFilters();
    void readVisualizationColours();

    // Pictures of the file not shown as they are because they could not be
    // read, were of a kind not accepted, or did not fit in the picture budget.
    int droppedPictures() const { return m_pictures.dropped(); }

    // The picture of a stored element (its data, format or defaultFormat,
    // and name): decoded when it fits in what is left of the picture budget,
    // which it then takes from. Otherwise it is counted as left out and
    // given as a stand-in that keeps the element's bytes to be written back:
    // the picture scaled down while read when that fits in the budget (and
    // in the pixels stand-ins may read), else a plain tile of its shape.
    // Null, not counted, for empty data; null and counted for data that gives
    // no bytes.
    MNPixmap readPicture(const MNPlanElement &e, const QString &defaultFormat);
    // Decides from every picture's header, before any is decoded, which of
    // them the budget lets be decoded whole, read scaled down or only kept:
    // the background, the textures some fill names, floor-plan, guest and
    // stationery pictures, in the order they are read.
    void planPictures();

    void step(int n = 1);
    int progressTotal() const { return m_total; }

    // Attribute readers. "Text numbers" read a malformed text as 0; "strict"
    // ones give the default (the writer's typed getters).
    static int textInt(const MNPlanElement &e, const QString &name,
                       const QString &defaultText = QString());
    static double textDouble(const MNPlanElement &e, const QString &name,
                             const QString &defaultText = QString());
    static bool textFlag(const MNPlanElement &e, const QString &name,
                         const QString &defaultText = QString());
    static double finiteOr(double value, double fallback);
    static double clampCoordinate(double value);
    static double clampSize(double value);
    // X_metres (converted to plan units) when present, else X in plan units.
    static QPointF position(const MNPlanElement &e);
    static QPointF metresPosition(const MNPlanElement &e);

    // The value of a root value element; nothing when the element or its
    // value is missing.
    std::optional<QString> rootValue(const QString &tag) const;
    // The font-size conversion of files older than version 15.
    QFont convertedFont(const QFont &font) const;
    static QFont boundedFont(const QFont &font);
    // A fill text whose texture index is made a position of the document's
    // texture list.
    MNGradient fillFromText(const QString &text);

    MNPlanElement root() const { return m_root; }
    int version() const { return m_version; }

private:
    QList<MNPlanElement> block(const QString &container, const QString &item) const;
    QColor colourValue(const QString &tag, const QColor &defaultColour) const;
    MNGradient fillValue(const QString &tag, const MNGradient &defaultFill);
    QFont fontValue(const QString &tag, const QFont &defaultFont) const;
    // The fills and colours of a pane's look under its prefix ("floorplan_colour_",
    // "korvel_colour_"); absent ones take a new plan's, the selection colour
    // the palette's highlight.
    void readLookColours(const QString &prefix, bool withOutside, MNPlanLook &look);
    void collectUsedTextures();
    // A plain tile of the shape of a picture of that size (square when the
    // size is not known); tiles of one shape share their pixels.
    void markTextureUse(const QString &fillText);

    // The stationery block's pictures, in the order of its store.
    QList<MNPlanElement> stationeryImages() const;
    // The stationery block as the design keeps it: the attributes it reads in
    // the tree, the others beside it (MNXMLDocument::setAttributeOrder).
    // block becomes xml's document element.
    QDomElement stationeryTree(MNXMLDocument &xml, const MNPlanElement &block) const;

    MNDocument &m_doc;
    const MNPlanTree &m_tree;
    MNXMLDocument *m_fullXml;
    MNPlanElement m_root;
    // The root's small parts (settings, view state, chart titles) as a tree
    // for the readers that take one.
    MNXMLDocument m_settings;
    QDomElement m_settingsRoot;
    int m_version;
    MNPlanReadProgress m_progress;
    int m_done = 0;
    int m_total = 0;
    int m_lastPercent = -1;

    QList<MNPlanElement> m_customFields;
    QList<MNPlanElement> m_images;
    QList<MNPlanElement> m_guestImages;
    QList<MNPlanElement> m_textures;
    QList<MNPlanElement> m_guests;
    QList<MNPlanElement> m_groups;
    QList<MNPlanElement> m_tables;
    QList<MNPlanElement> m_shapes;
    QList<MNPlanElement> m_floorPlanImages;
    QList<MNPlanElement> m_texts;
    QList<MNPlanElement> m_walls;
    QList<MNPlanElement> m_proximities;
    QList<MNPlanElement> m_vizColours;
    QList<MNPlanElement> m_guestSelection;
    QList<MNPlanElement> m_groupSelection;
    MNPlanElement m_hiddenCheckinFields;

    // Positions in the file to positions in the document's stores, -1 for
    // entries that gave nothing (a picture listed twice maps both positions
    // to the one stored copy).
    QList<int> m_imageIndex;
    QList<int> m_guestImageIndex;
    QList<int> m_textureIndex;
    // Texture positions that some fill of the file names.
    QList<bool> m_textureUsed;
    // Guests and groups by their position in the file; null for one not added.
    QList<MNGuest *> m_guestAt;
    QList<MNGroup *> m_groupAt;
    QHash<MNGuest *, int> m_memberPosition;
    MNPictureBudget m_pictures;
    qint64 m_proximityCells = MaxProximityCells;
    // The file's stacking counter; making a colour key draws on it.
    double m_nextZOrder = 1000.0;
};

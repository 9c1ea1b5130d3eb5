// The state of one plan write: the XML document being built, the positions
// elements are referred to by, and the progress count. Shared by the
// writer's procedure, its settings part and its elements part.
#pragma once

#include "mnplanwriter.h"
#include "mnxmldocument.h"

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QStringList>
#include <QString>

class MNDocument;
class MNGradient;
class MNGraphicalObject;
class MNGroup;
class MNGuest;
class MNPixmap;
struct MNPlanLook;
class QColor;
class QFont;
class QPointF;

// An element of a large block, written straight to text as the tree would
// write it: the setters are MNXMLDocument's, and the attributes go out in the
// order the tree would give them.
class MNPlanTextElement
{
public:
    // A sizing element keeps only how long each value is and is written as
    // it would be: nothing, only writtenSize() (its values are never made).
    explicit MNPlanTextElement(const QString &tag, bool sizing = false)
        : m_tag(tag), m_sizing(sizing)
    {
    }

    // A value as it goes to the file; a name set before keeps its place.
    void setAttribute(const QString &name, const QString &value);
    void setString(const QString &name, const QString &value, bool skipEmpty = false,
                   bool encode = true);
    void setText(const QString &name, const QString &value) { setString(name, value, true); }
    void setInt(const QString &name, int value) { setAttribute(name, QString::number(value)); }
    void setDouble(const QString &name, double value);
    void setBool(const QString &name, bool value);
    void setColour(const QString &name, const QColor &colour);
    void setFont(const QString &name, const QFont &font);
    void setStringList(const QString &name, const QStringList &list);
    void appendChild(MNPlanTextElement child) { m_children.append(std::move(child)); }
    // Names and values as they go to the file, in their order (a sizing
    // element's values are empty).
    const QList<QPair<QString, QString>> &attributes() const { return m_attributes; }
    // The characters of the attribute's value as stored, before escaping.
    qsizetype valueSize(qsizetype attribute) const { return m_valueSizes.at(attribute); }
    // The attributes whose encoded values had a half of a surrogate pair
    // alone written as U+FFFD.
    const QStringList &unpairedSurrogateAttributes() const { return m_unpaired; }

    // The element and its children, the element at depth.
    void write(QString &out, int depth) const;
    // The UTF-8 bytes write() gives.
    qsizetype writtenSize(int depth) const;

private:
    void addValue(const QString &name, const QString &value, qsizetype size, qsizetype bytes);

    QString m_tag;
    bool m_sizing = false;
    QList<QPair<QString, QString>> m_attributes;
    // Of each attribute: the value's characters as stored and its bytes as
    // written (escaped, in UTF-8).
    QList<qsizetype> m_valueSizes;
    QList<qsizetype> m_valueBytes;
    QList<MNPlanTextElement> m_children;
    QStringList m_unpaired;
};

// Ends a write for the cache of encoded pictures: what it wrote is kept for
// the next write, the rest dropped.
void finishPlanPictureWrite();
// A plan read begins: pictures an earlier read remembered are dropped.
void startPlanPictureRead();
// The bytes a plan file held for a picture it read whole in format: a write
// that finds the picture unchanged writes them instead of encoding it again.
void rememberReadPlanPicture(const QPixmap &picture, const QString &format,
                             const QByteArray &bytes);

class MNPlanWriterPrivate
{
public:
    MNPlanWriterPrivate(MNDocument &doc, const MNPlanWriteProgress &progress);

    // Header, background picture, view state and appearance, in file order.
    void writeHeader(const QString &savedBy);
    void writeBackgroundImage();
    void writeViewState(const MNViewSettings &viewSettings);
    void writeAppearance();
    // The element containers, in file order.
    void writeElements();

    // The finished text, one element per line, one space per level.
    QByteArray text() const;

    int progressTotal() const { return m_total; }
    void showProgress(int done);
    // The first guest written with more than a plan file holds (a value too
    // long, too many values), named with the field and the limit; empty
    // when none.
    QString guestBeyondLimits() const { return m_guestBeyondLimits; }
    // The guests' values written with U+FFFD for a half of a surrogate pair
    // alone, each as "Guest "name": "field"", in file order.
    const QStringList &unpairedSurrogateValues() const { return m_unpairedValues; }

    // Whether the guests' values are, by their lengths alone, too short to
    // take a value or the file past a limit: nothing needs sizing then.
    bool guestsSurelyWithinLimits() const;
    // The quick pass: the bytes the guests' elements will take in the file,
    // found without making their text; it notes the first guest beyond
    // the limits as writing them does.
    qsizetype sizeGuests();
    // The guests are left out of the text (their container stays, empty):
    // a plan refused for them is sized without their text.
    void leaveGuestsOut() { m_guestsLeftOut = true; }
    // The bytes a root container of text adds, its children's included,
    // when it holds children of that size rather than none.
    static qsizetype filledBlockBytes(const QString &tag, qsizetype children);

private:
    void step();
    QDomElement appendContainer(const QString &tag);
    // A container of the root whose elements are written as text (see
    // MNPlanTextElement); the text goes to the tree when the block ends.
    class TextBlock
    {
    public:
        TextBlock(MNXMLDocument &xml, const QDomElement &container)
            : m_xml(xml), m_container(container)
        {
        }
        ~TextBlock() { m_xml.setChildrenText(m_container, std::move(m_text)); }
        TextBlock(const TextBlock &) = delete;
        TextBlock &operator=(const TextBlock &) = delete;
        void append(const MNPlanTextElement &element) { element.write(m_text, 2); }

    private:
        MNXMLDocument &m_xml;
        QDomElement m_container;
        QString m_text;
    };
    TextBlock appendTextBlock(const QString &tag);
    void writeCustomFields();
    void writePictures(TextBlock &store, const QString &tag, const QList<MNPixmap *> &pictures);
    void indexElements();
    MNPlanTextElement guestElement(const MNGuest &guest, bool sizing);
    void writeGuests();
    // Notes the first guest whose element the reader would refuse.
    void checkGuestLimits(const MNGuest &guest, const MNPlanTextElement &element);
    void writeGroups();
    void writeTables();
    void writeShapes();
    void writeTexts();
    void writeWalls();
    void writeFloorPlanImages();
    void writeColourKeys();
    void writeProximities();
    void writeStationery();
    void writeSelectionFilters();
    void writeVisualizationColours();

    // Fills are written by texture index; a texture that is not stored yet
    // is added to the store, which is therefore written last.
    QString fillText(const MNGradient &fill);
    void appendFill(const QString &tag, const MNGradient &fill);
    void appendHeaderFooter(const QString &tag, bool tableChart, bool header);
    // A pane's look: its fills and colours under colourPrefix, its fonts under
    // fontPrefix, the selection colour only when chosen.
    void appendLook(const QString &colourPrefix, const QString &fontPrefix, const MNPlanLook &look,
                    bool withOutside);
    // X, Y in plan units and X_metres, Y_metres.
    static void setPosition(QDomElement &element, const QPointF &position, bool planUnits);
    static void setPosition(MNPlanTextElement &element, const QPointF &position, bool planUnits);

    int guestIndex(const MNGuest *guest) const { return m_guestIndex.value(guest, -1); }
    int groupIndex(const MNGroup *group) const { return m_groupIndex.value(group, -1); }

    MNDocument &m_doc;
    MNXMLDocument m_xml;
    QDomElement m_root;
    MNPlanWriteProgress m_progress;
    int m_done = 0;
    int m_total = 0;
    int m_lastPercent = -1;
    QHash<const MNGuest *, int> m_guestIndex;
    QHash<const MNGroup *, int> m_groupIndex;
    QString m_guestBeyondLimits;
    QStringList m_unpairedValues;
    // "custom_value_<n>", made once for every guest.
    QStringList m_valueNames;
    bool m_guestsLeftOut = false;
};

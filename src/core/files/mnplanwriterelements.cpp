// The element containers of the plan file: custom fields, picture stores,
// guests, groups, tables, floor-plan objects, proximities, stationery,
// selection filters and visualisation colours.
#include "mnplanwriterprivate.h"

#include "mndocument.h"
#include "mnfiles.h"
#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnpixmap.h"
#include "mnsystem.h"
#include "mntable.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QPointF>

namespace {

// The file holds these words whatever language the program shows.
QString genderText(int gender)
{
    switch (gender) {
    case 0:
        return QStringLiteral("Undefined");
    case 1:
        return QStringLiteral("Male");
    case 2:
        return QStringLiteral("Female");
    default:
        return QString();
    }
}

QString ageText(int age)
{
    switch (age) {
    case 0:
        return QStringLiteral("Adult");
    case 1:
        return QStringLiteral("Child");
    default:
        return QString();
    }
}

// The encoded text of the pictures of the last write, by the pixmap's key
// and format: encoding a picture takes far longer than writing the rest of
// its plan, and a picture's key changes with its pixels. Each write keeps
// only what it wrote, so the cache holds one plan's pictures at most.
class EncodedPictures
{
public:
    QString hex(const QPixmap &picture, const QString &format)
    {
        const Key key { picture.cacheKey(), format };
        QString text;
        {
            const QMutexLocker lock(&m_mutex);
            text = m_last.value(key);
        }
        if (text.isNull())
            text = imageToHex(picture.toImage(), format);
        const QMutexLocker lock(&m_mutex);
        m_current.insert(key, text);
        return text;
    }
    // The pictures of the write that ends are the ones kept.
    void finishWrite()
    {
        const QMutexLocker lock(&m_mutex);
        m_last = std::move(m_current);
        m_current.clear();
    }

private:
    using Key = QPair<qint64, QString>;
    QMutex m_mutex;
    QHash<Key, QString> m_last;
    QHash<Key, QString> m_current;
};

EncodedPictures &encodedPictures()
{
    static EncodedPictures pictures;
    return pictures;
}

} // namespace

void finishPlanPictureWrite()
{
    encodedPictures().finishWrite();
}

QDomElement MNPlanWriterPrivate::appendContainer(const QString &tag)
{
    QDomElement element = m_xml.createElement(tag);
    m_root.appendChild(element);
    return element;
}

void MNPlanWriterPrivate::setPosition(QDomElement &element, const QPointF &position, bool planUnits)
{
    if (planUnits) {
        MNXMLDocument::setAttributeDouble(element, QStringLiteral("X"), position.x());
        MNXMLDocument::setAttributeDouble(element, QStringLiteral("Y"), position.y());
    }
    MNXMLDocument::setAttributeDouble(element, QStringLiteral("X_metres"),
                                      convertLength(position.x(), MNUnitPlan, MNUnitMetres));
    MNXMLDocument::setAttributeDouble(element, QStringLiteral("Y_metres"),
                                      convertLength(position.y(), MNUnitPlan, MNUnitMetres));
}

void MNPlanWriterPrivate::writeElements()
{
    const QList<MNGuest *> &guests = m_doc.guests();
    for (int i = 0; i < guests.size(); ++i)
        m_guestIndex.insert(guests.at(i), i);
    const QList<MNGroup *> &groups = m_doc.groups();
    for (int i = 0; i < groups.size(); ++i)
        m_groupIndex.insert(groups.at(i), i);

    writeCustomFields();
    QDomElement images = appendContainer(QStringLiteral("images"));
    writePictures(images, QStringLiteral("image"), m_doc.imagePictures());
    QDomElement guestImages = appendContainer(QStringLiteral("guest_images"));
    writePictures(guestImages, QStringLiteral("image"), m_doc.guestPictures());
    // Filled at the end: the fills below may still add textures.
    QDomElement textures = appendContainer(QStringLiteral("textures"));
    writeGuests();
    writeGroups();
    writeTables();
    writeShapes();
    writeTexts();
    writeWalls();
    writeFloorPlanImages();
    writeColourKeys();
    writeProximities();
    writeStationery();
    writeSelectionFilters();
    writeVisualizationColours();
    writePictures(textures, QStringLiteral("texture"), m_doc.textures());
}

void MNPlanWriterPrivate::writeCustomFields()
{
    QDomElement container = appendContainer(QStringLiteral("guest_custom_fields"));
    for (const MNCustomGuestField &field : m_doc.customFields()) {
        QDomElement element = m_xml.createElement(QStringLiteral("guest_custom_field"));
        MNXMLDocument::setAttributeInt(element, QStringLiteral("type"), field.type());
        MNXMLDocument::setAttributeText(element, QStringLiteral("name"), field.name());
        MNXMLDocument::setAttributeString(element, QStringLiteral("default_value"),
                                          field.defaultValue().toString());
        MNXMLDocument::setAttributeInt(element, QStringLiteral("index"), field.id());
        if (field.type() == MNGuestProperty::Selection)
            MNXMLDocument::setAttributeStringList(element, QStringLiteral("selections"),
                                                  field.allowedValues());
        MNXMLDocument::setAttributeText(element, QStringLiteral("notes"), field.notes());
        if (!qFuzzyCompare(field.weighting(), 1.0))
            MNXMLDocument::setAttributeDouble(element, QStringLiteral("weighting"),
                                              field.weighting());
        const int n = field.valueCount();
        if (n > 0 && field.hasAffinities()) {
            for (int a = 0; a < n; ++a) {
                for (int b = a; b < n; ++b) {
                    const int level = field.affinity(a, b);
                    if (level == 2)
                        continue;
                    QDomElement pair = m_xml.createElement(QStringLiteral("custom_affinity"));
                    MNXMLDocument::setAttributeInt(pair, QStringLiteral("index1"), a);
                    MNXMLDocument::setAttributeInt(pair, QStringLiteral("index2"), b);
                    MNXMLDocument::setAttributeInt(pair, QStringLiteral("value"), level);
                    element.appendChild(pair);
                }
            }
        }
        container.appendChild(element);
        step();
    }
}

void MNPlanWriterPrivate::writePictures(QDomElement &store, const QString &tag,
                                        const QList<MNPixmap *> &pictures)
{
    for (const MNPixmap *picture : pictures) {
        // An empty entry keeps its place, so later positions stay right.
        QDomElement element = m_xml.createElement(tag);
        if (const MNPictureSource *source = picture ? picture->keptSource() : nullptr) {
            // Shown only as a stand-in: the picture goes back as it was read.
            MNXMLDocument::setAttributeText(element, QStringLiteral("name"), picture->name());
            MNXMLDocument::setAttributeText(element, QStringLiteral("format"), source->format());
            MNXMLDocument::setAttributeString(element, QStringLiteral("data"),
                                              QString::fromLatin1(source->bytes().toHex()), true);
        } else if (picture && !picture->isNull()) {
            const QString format = writablePictureFormat(picture->format());
            MNXMLDocument::setAttributeText(element, QStringLiteral("name"), picture->name());
            MNXMLDocument::setAttributeText(element, QStringLiteral("format"), format);
            MNXMLDocument::setAttributeString(element, QStringLiteral("data"),
                                              encodedPictures().hex(*picture, format), true, false);
        }
        store.appendChild(element);
        step();
    }
}

void MNPlanWriterPrivate::writeGuests()
{
    QDomElement container = appendContainer(QStringLiteral("guests"));
    for (const MNGuest *guest : m_doc.guests()) {
        QDomElement e = m_xml.createElement(QStringLiteral("guest"));
        MNXMLDocument::setAttributeText(e, QStringLiteral("id"), guest->id());
        MNXMLDocument::setAttributeBool(e, QStringLiteral("anon"), guest->isAnon());
        MNXMLDocument::setAttributeText(e, QStringLiteral("display_name"), guest->displayName());
        MNXMLDocument::setAttributeText(e, QStringLiteral("title"), guest->title());
        MNXMLDocument::setAttributeText(e, QStringLiteral("first_name"), guest->firstName());
        MNXMLDocument::setAttributeText(e, QStringLiteral("last_name"), guest->lastName(false));
        MNXMLDocument::setAttributeText(e, QStringLiteral("suffix"), guest->suffix());
        MNXMLDocument::setAttributeText(e, QStringLiteral("meal"), guest->meal());
        MNXMLDocument::setAttributeText(e, QStringLiteral("gender"), genderText(guest->gender()));
        MNXMLDocument::setAttributeText(e, QStringLiteral("age"), ageText(guest->age()));
        MNXMLDocument::setAttributeBool(e, QStringLiteral("locked"), guest->isLocked());
        MNXMLDocument::setAttributeText(e, QStringLiteral("notes"), guest->notes());
        MNXMLDocument::setAttributeBool(e, QStringLiteral("vip"), guest->isVip());
        MNXMLDocument::setAttributeInt(e, QStringLiteral("accepted"), guest->rsvp());
        MNXMLDocument::setAttributeText(e, QStringLiteral("special"), guest->special());
        const MNGuestContact contact = guest->contact();
        MNXMLDocument::setAttributeText(e, QStringLiteral("guest_work_phone"), contact.workPhone());
        MNXMLDocument::setAttributeText(e, QStringLiteral("guest_home_phone"), contact.homePhone());
        MNXMLDocument::setAttributeText(e, QStringLiteral("guest_mobile_phone"),
                                        contact.mobilePhone());
        MNXMLDocument::setAttributeText(e, QStringLiteral("guest_email"), contact.email());
        const MNGroup *group = guest->group();
        const int groupPosition = groupIndex(group);
        if (group && groupPosition >= 0)
            MNXMLDocument::setAttributeInt(e, QStringLiteral("group_member"),
                                           int(group->guests().indexOf(guest)));
        MNXMLDocument::setAttributeInt(e, QStringLiteral("image"),
                                       m_doc.guestPicturePixmapIndex(guest->picture()));
        if (group && groupPosition >= 0)
            MNXMLDocument::setAttributeInt(e, QStringLiteral("group"), groupPosition);
        const QList<QVariant> values = guest->customValues();
        for (int k = 0; k < values.size(); ++k)
            MNXMLDocument::setAttributeString(e, QStringLiteral("custom_value_%1").arg(k + 1),
                                              values.at(k).toString());
        container.appendChild(e);
        step();
    }
}

void MNPlanWriterPrivate::writeGroups()
{
    QDomElement container = appendContainer(QStringLiteral("groups"));
    for (const MNGroup *group : m_doc.groups()) {
        QDomElement e = m_xml.createElement(QStringLiteral("group"));
        MNXMLDocument::setAttributeText(e, QStringLiteral("id"), group->id());
        const MNGroupContact contact = group->contact();
        MNXMLDocument::setAttributeText(e, QStringLiteral("address1"), contact.address1());
        MNXMLDocument::setAttributeText(e, QStringLiteral("address2"), contact.address2());
        MNXMLDocument::setAttributeText(e, QStringLiteral("city"), contact.city());
        MNXMLDocument::setAttributeText(e, QStringLiteral("state"), contact.state());
        MNXMLDocument::setAttributeText(e, QStringLiteral("zip"), contact.zip());
        MNXMLDocument::setAttributeText(e, QStringLiteral("country"), contact.country());
        MNXMLDocument::setAttributeText(e, QStringLiteral("work_phone"), contact.workPhone());
        MNXMLDocument::setAttributeText(e, QStringLiteral("home_phone"), contact.homePhone());
        MNXMLDocument::setAttributeText(e, QStringLiteral("mobile_phone"), contact.mobilePhone());
        MNXMLDocument::setAttributeText(e, QStringLiteral("email"), contact.email());
        MNXMLDocument::setAttributeText(e, QStringLiteral("name"), group->name());
        MNXMLDocument::setAttributeText(e, QStringLiteral("notes"), group->notes());
        container.appendChild(e);
        step();
    }
}

void MNPlanWriterPrivate::writeTables()
{
    QDomElement container = appendContainer(QStringLiteral("tables"));
    const double chairSize = m_doc.chairSize();
    for (MNTable *table : m_doc.tables()) {
        QDomElement e = m_xml.createElement(QStringLiteral("table"));
        const int shape = table->shape();
        MNXMLDocument::setAttributeText(e, QStringLiteral("id"), table->id());
        MNXMLDocument::setAttributeText(e, QStringLiteral("table"), table->name());
        MNXMLDocument::setAttributeInt(e, QStringLiteral("shape"), shape);
        switch (shape) {
        case MNTable::Rectangular:
        case MNTable::SemiCircular:
            MNXMLDocument::setAttributeInt(e, QStringLiteral("seats_across"), table->seatsAcross());
            MNXMLDocument::setAttributeInt(e, QStringLiteral("seats_down"), table->seatsDown());
            break;
        case MNTable::Banquet:
            MNXMLDocument::setAttributeInt(e, QStringLiteral("seats_across"), table->seatsAcross());
            break;
        case MNTable::Custom:
        case MNTable::Serpentine:
        case MNTable::HalfSerpentine:
            MNXMLDocument::setAttributeInt(e, QStringLiteral("seats_across"), table->seatsAcross());
            MNXMLDocument::setAttributeInt(e, QStringLiteral("seats_down"), table->seatsDown());
            MNXMLDocument::setAttributeInt(e, QStringLiteral("seats_across_2"),
                                           table->seatsAcross2());
            MNXMLDocument::setAttributeInt(e, QStringLiteral("seats_down_2"), table->seatsDown2());
            break;
        default:
            // Round, head, oval and seat-row tables count their seats by
            // "assigned"; E-shaped ones by their sections.
            break;
        }
        if (!table->hasSections())
            MNXMLDocument::setAttributeBool(e, QStringLiteral("vip_table"), table->isVipTable());
        MNXMLDocument::setAttributeText(e, QStringLiteral("notes"), table->notes());
        MNXMLDocument::setAttributeBool(e, QStringLiteral("auto_size"), table->isAutoSize());
        MNXMLDocument::setAttributeDouble(e, QStringLiteral("size_across"),
                                          table->sizeAcross(chairSize));
        MNXMLDocument::setAttributeDouble(e, QStringLiteral("size_down"),
                                          table->sizeDown(chairSize));
        const int seats = table->seatCount();
        if (seats > 0) {
            QStringList occupants;
            occupants.reserve(seats);
            for (int seat = 0; seat < seats; ++seat)
                occupants.append(QString::number(guestIndex(table->guest(seat))));
            MNXMLDocument::setAttributeString(e, QStringLiteral("assigned"),
                                              occupants.join(QLatin1Char(',')));
        }
        setPosition(e, table->position(), true);
        MNXMLDocument::setAttributeDouble(e, QStringLiteral("Z"), table->z());
        MNXMLDocument::setAttributeInt(e, QStringLiteral("angle"), table->angle());
        if (shape == MNTable::Custom || shape == MNTable::SeatRow)
            MNXMLDocument::setAttributeInt(e, QStringLiteral("end_1_curve"), table->end1Curve());
        if (shape == MNTable::Custom)
            MNXMLDocument::setAttributeInt(e, QStringLiteral("end_2_curve"), table->end2Curve());
        MNXMLDocument::setAttributeText(e, QStringLiteral("colour"), fillText(table->gradient()));
        MNXMLDocument::setAttributeBool(e, QStringLiteral("uses_custom_seat_numbers"),
                                        table->usesCustomSeatNumbers());
        if (table->usesCustomSeatNumbers())
            MNXMLDocument::setAttributeStringList(e, QStringLiteral("custom_seat_numbers"),
                                                  table->customSeatNumbers());
        MNXMLDocument::setAttributeBool(e, QStringLiteral("seats_numbered_clockwise"),
                                        table->seatsNumberedClockwise());
        MNXMLDocument::setAttributeInt(e, QStringLiteral("seats_numbered_from"),
                                       table->seatsNumberedFrom());
        if (shape == MNTable::Circular)
            MNXMLDocument::setAttributeBool(e, QStringLiteral("space_seats_evenly"),
                                            table->spaceSeatsEvenly());
        if (shape == MNTable::EShaped) {
            MNXMLDocument::setAttributeBool(e, QStringLiteral("number_seats_by_section"),
                                            table->numberSeatsBySection());
            for (const MNSection &section : table->sections()) {
                QDomElement s = m_xml.createElement(QStringLiteral("section"));
                MNXMLDocument::setAttributeText(s, QStringLiteral("section"), section.name());
                MNXMLDocument::setAttributeBool(s, QStringLiteral("vip_table"),
                                                section.isVipTable());
                MNXMLDocument::setAttributeBool(s, QStringLiteral("auto_size"), section.autoSize());
                MNXMLDocument::setAttributeDouble(s, QStringLiteral("size_across"),
                                                  section.sizeAcross(chairSize));
                MNXMLDocument::setAttributeDouble(s, QStringLiteral("size_down"),
                                                  section.sizeDown(chairSize));
                MNXMLDocument::setAttributeInt(s, QStringLiteral("seats_across"),
                                               section.seatsAcross());
                MNXMLDocument::setAttributeInt(s, QStringLiteral("seats_down"),
                                               section.seatsDown());
                MNXMLDocument::setAttributeInt(s, QStringLiteral("seats_down_2"),
                                               section.seatsDown2());
                e.appendChild(s);
            }
        }
        container.appendChild(e);
        step();
    }
}

void MNPlanWriterPrivate::writeShapes()
{
    QDomElement container = appendContainer(QStringLiteral("floorplan_shapes"));
    for (const MNShape *shape : m_doc.shapes()) {
        QDomElement e = m_xml.createElement(QStringLiteral("shape"));
        MNXMLDocument::setAttributeText(e, QStringLiteral("id"), shape->id());
        MNXMLDocument::setAttributeText(e, QStringLiteral("name"), shape->name());
        MNXMLDocument::setAttributeInt(e, QStringLiteral("shape"), shape->shape());
        MNXMLDocument::setAttributeText(e, QStringLiteral("notes"), shape->notes());
        MNXMLDocument::setAttributeDouble(e, QStringLiteral("size_across"), shape->sizeAcross());
        MNXMLDocument::setAttributeDouble(e, QStringLiteral("size_down"), shape->sizeDown());
        setPosition(e, shape->position(), true);
        MNXMLDocument::setAttributeDouble(e, QStringLiteral("Z"), shape->z());
        MNXMLDocument::setAttributeInt(e, QStringLiteral("angle"), shape->angle());
        MNXMLDocument::setAttributeFont(e, QStringLiteral("font"), shape->font());
        MNXMLDocument::setAttributeColour(e, QStringLiteral("font_colour"), shape->fontColour());
        MNXMLDocument::setAttributeText(e, QStringLiteral("inside_gradient"),
                                        fillText(shape->insideGradient()));
        MNXMLDocument::setAttributeColour(e, QStringLiteral("outside_colour"),
                                          shape->outsideColour());
        container.appendChild(e);
        step();
    }
}

void MNPlanWriterPrivate::writeTexts()
{
    QDomElement container = appendContainer(QStringLiteral("floorplan_text"));
    for (const MNText *text : m_doc.texts()) {
        QDomElement e = m_xml.createElement(QStringLiteral("text"));
        MNXMLDocument::setAttributeText(e, QStringLiteral("id"), text->id());
        MNXMLDocument::setAttributeText(e, QStringLiteral("name"), text->name());
        setPosition(e, text->position(), true);
        MNXMLDocument::setAttributeDouble(e, QStringLiteral("Z"), text->z());
        MNXMLDocument::setAttributeInt(e, QStringLiteral("angle"), text->angle());
        MNXMLDocument::setAttributeFont(e, QStringLiteral("font"), text->font());
        MNXMLDocument::setAttributeColour(e, QStringLiteral("font_colour"), text->colour());
        container.appendChild(e);
        step();
    }
}

void MNPlanWriterPrivate::writeWalls()
{
    QDomElement container = appendContainer(QStringLiteral("floorplan_walls"));
    for (const MNWall *wall : m_doc.walls()) {
        QDomElement e = m_xml.createElement(QStringLiteral("wall"));
        MNXMLDocument::setAttributeText(e, QStringLiteral("id"), wall->id());
        MNXMLDocument::setAttributeDouble(e, QStringLiteral("Z"), wall->z());
        MNXMLDocument::setAttributeColour(e, QStringLiteral("colour"), wall->colour());
        MNXMLDocument::setAttributeDouble(e, QStringLiteral("thickness"), wall->thickness());
        setPosition(e, wall->position(), false);
        QDomElement points = m_xml.createElement(QStringLiteral("points"));
        for (const QPointF &corner : wall->points()) {
            QDomElement point = m_xml.createElement(QStringLiteral("point"));
            MNXMLDocument::setAttributeDouble(point, QStringLiteral("X_metres"), corner.x());
            MNXMLDocument::setAttributeDouble(point, QStringLiteral("Y_metres"), corner.y());
            points.appendChild(point);
        }
        e.appendChild(points);
        container.appendChild(e);
        step();
    }
}

void MNPlanWriterPrivate::writeFloorPlanImages()
{
    QDomElement container = appendContainer(QStringLiteral("floorplan_images"));
    for (const MNFloorPlanImage *image : m_doc.floorPlanImages()) {
        const int pictureIndex = m_doc.floorPlanImagePixmapIndex(image->pixmap());
        if (pictureIndex >= 0) {
            QDomElement e = m_xml.createElement(QStringLiteral("floorplan_image"));
            MNXMLDocument::setAttributeText(e, QStringLiteral("id"), image->id());
            MNXMLDocument::setAttributeDouble(e, QStringLiteral("size_across"),
                                              image->sizeAcross());
            MNXMLDocument::setAttributeDouble(e, QStringLiteral("size_down"), image->sizeDown());
            setPosition(e, image->position(), false);
            MNXMLDocument::setAttributeDouble(e, QStringLiteral("Z"), image->z());
            MNXMLDocument::setAttributeInt(e, QStringLiteral("angle"), image->angle());
            MNXMLDocument::setAttributeBool(e, QStringLiteral("constrain"), image->isConstrained());
            MNXMLDocument::setAttributeText(e, QStringLiteral("notes"), image->notes());
            MNXMLDocument::setAttributeInt(e, QStringLiteral("image"), pictureIndex);
            container.appendChild(e);
        }
        step();
    }
}

void MNPlanWriterPrivate::writeColourKeys()
{
    const auto writeKey = [this](const QString &tag, const MNColourKey *key) {
        QDomElement e = appendContainer(tag);
        setPosition(e, key->position(), false);
        MNXMLDocument::setAttributeDouble(e, QStringLiteral("Z"), key->z());
    };
    // Only a key the plan has: asking for one would make it.
    if (m_doc.hasFloorPlanColourKey())
        writeKey(QStringLiteral("floorplan_colour_key"), m_doc.floorPlanColourKey());
    if (m_doc.hasKorvelColourKey())
        writeKey(QStringLiteral("korvel_colour_key"), m_doc.korvelColourKey());
}

void MNPlanWriterPrivate::writeProximities()
{
    QDomElement container = appendContainer(QStringLiteral("affinities"));
    // Sorted by the pair of positions, each pair once.
    QMap<QPair<int, int>, int> sorted;
    const MNProximityTable &table = m_doc.proximityTable();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const int a = guestIndex(it.key().first);
        const int b = guestIndex(it.key().second);
        if (a < 0 || b < 0 || a == b || it.value() == 2)
            continue;
        sorted.insert(qMakePair(qMin(a, b), qMax(a, b)), it.value());
    }
    for (auto it = sorted.cbegin(); it != sorted.cend(); ++it) {
        QDomElement e = m_xml.createElement(QStringLiteral("affinity"));
        MNXMLDocument::setAttributeInt(e, QStringLiteral("guest1"), it.key().first);
        MNXMLDocument::setAttributeInt(e, QStringLiteral("guest2"), it.key().second);
        MNXMLDocument::setAttributeInt(e, QStringLiteral("value"), it.value());
        container.appendChild(e);
        step();
    }
}

void MNPlanWriterPrivate::writeStationery()
{
    QDomElement container = appendContainer(QStringLiteral("stationery"));
    m_doc.stationeryDocument().writeXml(m_xml, container);
}

void MNPlanWriterPrivate::writeSelectionFilters()
{
    QDomElement container = appendContainer(QStringLiteral("selection_filters"));
    QDomElement guestFilter = m_xml.createElement(QStringLiteral("guest_selection_filter"));
    for (const MNGuest *guest : m_doc.guestFilter()) {
        const int index = guestIndex(guest);
        if (index >= 0) {
            QDomElement e = m_xml.createElement(QStringLiteral("selected"));
            MNXMLDocument::setAttributeInt(e, QStringLiteral("index"), index);
            guestFilter.appendChild(e);
        }
        step();
    }
    container.appendChild(guestFilter);
    QDomElement groupFilter = m_xml.createElement(QStringLiteral("group_selection_filter"));
    for (const MNGroup *group : m_doc.groupFilter()) {
        const int index = groupIndex(group);
        if (index >= 0) {
            QDomElement e = m_xml.createElement(QStringLiteral("selected"));
            MNXMLDocument::setAttributeInt(e, QStringLiteral("index"), index);
            groupFilter.appendChild(e);
        }
        step();
    }
    container.appendChild(groupFilter);
    QDomElement hidden = m_xml.createElement(QStringLiteral("hidden_checkin_fields"));
    MNXMLDocument::setAttributeStringList(hidden, QStringLiteral("value"),
                                          m_doc.hiddenCheckInFields());
    container.appendChild(hidden);
    step();
}

void MNPlanWriterPrivate::writeVisualizationColours()
{
    QDomElement container = appendContainer(QStringLiteral("viz_colours"));
    // A copy: reading an entry must not create one in the plan.
    MNVisualizationColours colours = m_doc.visualizationColours();
    const QStringList properties = colours.propertyNames(true, true);
    for (const QString &property : properties) {
        QDomElement e = m_xml.createElement(QStringLiteral("viz_colour"));
        MNXMLDocument::setAttributeText(e, QStringLiteral("name"), property);
        MNXMLDocument::setAttributeInt(e, QStringLiteral("num_colours"),
                                       colours.numColours(property));
        MNXMLDocument::setAttributeInt(e, QStringLiteral("max_colours"),
                                       colours.maxColours(property));
        MNXMLDocument::setAttributeInt(e, QStringLiteral("next_colour"),
                                       colours.nextColour(property));
        const MNVisualizationEntry &entry = colours.entry(property);
        for (auto it = entry.colours.cbegin(); it != entry.colours.cend(); ++it) {
            if (it.key().isEmpty())
                continue;
            QDomElement value = m_xml.createElement(QStringLiteral("viz_colour"));
            MNXMLDocument::setAttributeText(value, QStringLiteral("value"), it.key());
            MNXMLDocument::setAttributeColour(value, QStringLiteral("colour1"), it.value().colour1);
            MNXMLDocument::setAttributeColour(value, QStringLiteral("colour2"), it.value().colour2);
            e.appendChild(value);
        }
        container.appendChild(e);
        step();
    }
}

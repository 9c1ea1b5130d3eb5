// Reading the plan's elements: custom fields, pictures, groups, guests,
// tables, floor-plan objects, proximities, stationery, selection filters and
// visualisation colours. Every index a file gives is checked against the list
// it names; what cannot be placed is passed over.
#include "mncustomvalues.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mnplanreaderprivate.h"
#include "mnplanwriterprivate.h"
#include "mnstationerydocument.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mnxmldocument.h"

#include <QDomElement>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSet>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace {

QString attr(const MNPlanElement &e, const QString &name, const QString &defaultText = QString())
{
    return e.string(name, defaultText);
}

// A negative count from the file becomes 0 and one past the maximum becomes the maximum, so a
// damaged number cannot ask for a table of millions of seats.
int boundedCount(int count, int maximum)
{
    return std::clamp(count, 0, maximum);
}

// The first entries of a list of numbers, at most maxEntries: the non-empty
// items between commas. Views into text, so a long list costs no copies.
QList<QStringView> listEntries(const QString &text, qsizetype maxEntries)
{
    // With "3,,5" the item at 0 to 1 gives "3", the empty item at 2 is passed over, and the last
    // item, which no comma ends, runs to the end of the text and gives "5": two entries, not
    // three. Items are not trimmed here, so callers trim before converting. The views point into
    // text, which must outlive the list.
    QList<QStringView> entries;
    qsizetype start = 0;
    while (start < text.size() && entries.size() < maxEntries) {
        qsizetype end = text.indexOf(QLatin1Char(','), start);
        if (end < 0)
            end = text.size();
        if (end > start)
            entries.append(QStringView(text).mid(start, end - start));
        start = end + 1;
    }
    return entries;
}

} // namespace

namespace {

// Tells a picture element from the others of its file: where it starts.
quint64 pictureKey(const MNPlanElement &e)
{
    const int line = e.lineNumber();
    const int column = e.columnNumber();
    if (line < 0 || column < 0)
        return 0;
    return quint64(line) << 32 | quint64(column) | (quint64(1) << 63);
}

} // namespace

// Reads the picture under the key that planPictures computed for the same element, which is what
// ties this read to the planned entry. Both sides must therefore go on using pictureKey.
MNPixmap MNPlanReaderPrivate::readPicture(const MNPlanElement &e, const QString &defaultFormat)
{
    return m_pictures.read(attr(e, QStringLiteral("data")),
                           attr(e, QStringLiteral("format"), defaultFormat),
                           attr(e, QStringLiteral("name")), pictureKey(e));
}

// Lists the pictures the read is going to ask for and hands them to m_pictures in one go, before
// readPicture is called for them. A new kind of picture read through readPicture belongs in this
// list too, with the default format its reader uses.
void MNPlanReaderPrivate::planPictures()
{
    // A picture read whole and saved unchanged goes back as the file held it,
    // without being encoded again.
    startPlanPictureRead();
    m_pictures.setRemembersPlanPictures(true);
    QList<MNPictureBudget::Entry> pictures;
    // An element that is missing, or whose place in the file is unknown, is not listed: with key 0
    // it could not be told from others like it.
    const auto add = [&pictures](const MNPlanElement &e, const QString &defaultFormat) {
        const quint64 key = pictureKey(e);
        if (!e.isNull() && key != 0)
            pictures.append({ key, attr(e, QStringLiteral("data")),
                              attr(e, QStringLiteral("format"), defaultFormat) });
    };
    add(m_root.childElement(QStringLiteral("floor_plan_background_image")),
        QStringLiteral("JPG"));
    // This has to run before the loop, which asks m_textureUsed. A texture that no fill names is
    // not read later by readTextures, so it is not planned for either.
    collectUsedTextures();
    for (int i = 0; i < m_textures.size(); ++i) {
        if (i < m_textureUsed.size() && m_textureUsed.at(i))
            add(m_textures.at(i), QStringLiteral("PNG"));
    }
    for (int i = 0; i < m_images.size(); ++i)
        add(m_images.at(i), QStringLiteral("PNG"));
    // Guest pictures have no default format, here as in readGuestImages, whereas the other lists
    // fall back to PNG.
    for (int i = 0; i < m_guestImages.size(); ++i)
        add(m_guestImages.at(i), QString());
    for (const MNPlanElement &e : stationeryImages())
        add(e, QStringLiteral("PNG"));
    m_pictures.plan(pictures);
}

// The default is text and goes through the same conversion as the file's value. Text that is no
// whole number, such as "abc" or "2.5", or one too large for an int gives 0, not the default.
int MNPlanReaderPrivate::textInt(const MNPlanElement &e, const QString &name,
                                 const QString &defaultText)
{
    return attr(e, name, defaultText).trimmed().toInt();
}

// Qt's conversion accepts "inf" and "nan" as numbers, so the result is passed through finiteOr;
// these, like text that is no number, come out as 0.
double MNPlanReaderPrivate::textDouble(const MNPlanElement &e, const QString &name,
                                       const QString &defaultText)
{
    return finiteOr(attr(e, name, defaultText).trimmed().toDouble(), 0.0);
}

// A number other than 0 counts as set, so "1", "2" and "-1" are true. A word such as "true"
// converts to 0 and is false.
bool MNPlanReaderPrivate::textFlag(const MNPlanElement &e, const QString &name,
                                   const QString &defaultText)
{
    return textInt(e, name, defaultText) != 0;
}

double MNPlanReaderPrivate::finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

double MNPlanReaderPrivate::clampCoordinate(double value)
{
    // The finite test has to come first: std::clamp compares, each comparison with a NaN is false,
    // and the NaN would pass through unchanged. An infinite coordinate becomes 0 rather than the
    // bound.
    return std::clamp(finiteOr(value, 0.0), -MaxCoordinate, MaxCoordinate);
}

double MNPlanReaderPrivate::clampSize(double value)
{
    // As for coordinates, the finite test comes before the clamp. Negative sizes become 0, and so
    // does an infinite one.
    return std::clamp(finiteOr(value, 0.0), 0.0, MaxSizeMetres);
}

// Each axis is settled on its own, from its metres attribute when there is one and from plan units
// otherwise, so X and Y may come from different attributes. The result is in plan units and within
// MaxCoordinate.
QPointF MNPlanReaderPrivate::position(const MNPlanElement &e)
{
    const auto coordinate = [&e](const QString &metres, const QString &units) {
        if (!e.hasAttribute(metres))
            return textDouble(e, units);
        const double fromMetres = convertLength(textDouble(e, metres), MNUnitMetres, MNUnitPlan);
        // Metres are written with six digits, so a plan-unit value that
        // agrees with them to that precision is the same point, kept
        // exactly; otherwise the metres win.
        if (e.hasAttribute(units)) {
            const double planUnits = textDouble(e, units);
            // With 1000 plan units from the metres the tolerance is about 0.01: a stored 1000.005
            // is returned as it stands, while 1000.5 loses to the metres. The small constant keeps
            // the tolerance above zero when the metres are 0.
            if (std::abs(planUnits - fromMetres) <= 1.0e-5 * std::abs(fromMetres) + 1.0e-9)
                return planUnits;
        }
        return fromMetres;
    };
    return QPointF(clampCoordinate(coordinate(QStringLiteral("X_metres"), QStringLiteral("X"))),
                   clampCoordinate(coordinate(QStringLiteral("Y_metres"), QStringLiteral("Y"))));
}

// Unlike position, this does not look at plan units: a missing metres attribute puts that axis at
// 0. Walls, placed pictures and the colour keys are read with it.
QPointF MNPlanReaderPrivate::metresPosition(const MNPlanElement &e)
{
    return QPointF(clampCoordinate(convertLength(textDouble(e, QStringLiteral("X_metres")),
                                                 MNUnitMetres, MNUnitPlan)),
                   clampCoordinate(convertLength(textDouble(e, QStringLiteral("Y_metres")),
                                                 MNUnitMetres, MNUnitPlan)));
}

QFont MNPlanReaderPrivate::convertedFont(const QFont &font) const
{
    // Qt gives a point size of -1 for a font sized in pixels, so such a font is returned as it is,
    // as are the fonts of plans from version 15 on.
    if (m_version >= 15 || font.pointSize() <= 0)
        return font;
    // Older plans were drawn at a larger scale: p x 0.67, rounded half away
    // from zero (sizes are positive here).
    QFont converted(font);
    // 10 points give 6.7 + 0.5 = 7.2, cut to 7; 12 points give 8.04 + 0.5 = 8.54, cut to 8.
    converted.setPointSize(std::max(1, int(font.pointSize() * 0.67 + 0.5)));
    return converted;
}

QFont MNPlanReaderPrivate::boundedFont(const QFont &font)
{
    // A Qt font is sized either in points or in pixels and reports -1 for the other, so at most
    // one of the two limits can be exceeded, and the branch below changes the measure the font
    // really uses.
    if (font.pointSizeF() <= MaxFontPoints && font.pixelSize() <= MaxFontPoints * 2)
        return font;
    QFont bounded(font);
    if (font.pointSizeF() > MaxFontPoints)
        bounded.setPointSize(MaxFontPoints);
    else
        bounded.setPixelSize(MaxFontPoints * 2);
    return bounded;
}

// Custom fields

void MNPlanReaderPrivate::readCustomFields()
{
    // Fields and the indexes the file gives them are gathered side by side and settled after the
    // loop, since one bad index changes how the whole set is numbered. This must be done before
    // readGuests, which takes the fields back from the document.
    QList<MNCustomGuestField> fields;
    QList<int> indexes;
    for (int i = 0; i < m_customFields.size(); ++i) {
        const MNPlanElement e = m_customFields.at(i);
        int type = e.toInt(QStringLiteral("type"), 0);
        // A type outside the known range makes a text field instead of dropping the field, so the
        // guests' values for it still have a place.
        if (type < MNGuestProperty::YesNo || type > MNGuestProperty::Tags)
            type = MNGuestProperty::Text;
        // The value proximities of a field take a square of its value count.
        const QStringList selections = type == MNGuestProperty::Selection
                ? e.stringList(QStringLiteral("selections"),
                                                     MaxSelectionValues)
                : QStringList();
        double weighting = textDouble(e, QStringLiteral("weighting"), QStringLiteral("1"));
        MNCustomGuestField field(type, attr(e, QStringLiteral("name")), selections,
                                 QVariant(attr(e, QStringLiteral("default_value"))),
                                 attr(e, QStringLiteral("notes")), weighting, 0);
        // The first factor is widened before the multiplication, so the square is computed in 64
        // bits and cannot overflow an int.
        const qint64 cells = qint64(field.valueCount()) * field.valueCount();
        // m_proximityCells is what is left of an allowance the fields share. A field whose square
        // does not fit keeps its values but loses its proximities; a smaller field after it may
        // still fit.
        if (field.supportsAffinities() && cells <= m_proximityCells) {
            const int count = field.valueCount();
            const QList<MNPlanElement> pairs =
                    e.elementsByTagName(QStringLiteral("custom_affinity"));
            for (int p = 0; p < pairs.size(); ++p) {
                const MNPlanElement pair = pairs.at(p);
                const int a = textInt(pair, QStringLiteral("index1"));
                const int b = textInt(pair, QStringLiteral("index2"));
                const int level = textInt(pair, QStringLiteral("value"));
                // Both indexes must name a value of this field and the level must be 0 to 5, the
                // same range readProximities accepts between guests. A pair that fails is passed
                // over alone.
                if (a >= 0 && a < count && b >= 0 && b < count && level >= 0 && level <= 5)
                    field.setAffinity(a, b, level);
            }
            // The allowance is charged when the field really holds a matrix, so a field for which
            // the file gives no usable pair need not use it up.
            if (field.hasAffinityMatrix())
                m_proximityCells -= cells;
        }
        fields << field;
        indexes << e.toInt(QStringLiteral("index"), 0);
        step();
    }

    // A field's index numbers the guests' values, so the indexes must be
    // 0 to n-1, each once. A file where they are not gets them by position.
    const QSet<int> distinct(indexes.cbegin(), indexes.cend());
    // For three fields the indexes 2, 0, 1 are kept. With 0, 0, 1 the set has two members instead
    // of three, and with 1, 2, 3 the last is out of range; either way the fields are numbered 0,
    // 1, 2 as they stand in the file. One bad index is enough to renumber them all.
    const bool valid = distinct.size() == indexes.size()
            && std::all_of(indexes.cbegin(), indexes.cend(),
                           [&](int index) { return index >= 0 && index < indexes.size(); });
    for (int i = 0; i < fields.size(); ++i)
        fields[i].setIndex(valid ? indexes.at(i) : i);
    m_doc.setCustomFields(fields, {}, false);
}

// Pictures

void MNPlanReaderPrivate::readImages()
{
    // m_imageIndex gets one entry per picture of the file, -1 for one that gave nothing. Skipping
    // the entry instead would shift the numbers after it, and readFloorPlanImages would show the
    // wrong pictures.
    for (int i = 0; i < m_images.size(); ++i) {
        const MNPixmap picture = readPicture(m_images.at(i), QStringLiteral("PNG"));
        int index = -1;
        // The document is asked for the index rather than i being used, because a picture left out
        // makes the two numberings differ.
        if (!picture.isNull())
            index = m_doc.floorPlanImagePixmapIndex(m_doc.addImagePicture(picture));
        m_imageIndex << index;
        step();
    }
}

void MNPlanReaderPrivate::readGuestImages()
{
    // As with the floor-plan pictures, one entry is kept per picture in the file, -1 for none.
    // readGuests looks its pictures up in this list, so it has to be filled first.
    for (int i = 0; i < m_guestImages.size(); ++i) {
        const MNPixmap picture = readPicture(m_guestImages.at(i), QString());
        int index = -1;
        if (!picture.isNull())
            index = m_doc.guestPicturePixmapIndex(m_doc.addGuestPicture(picture));
        m_guestImageIndex << index;
        step();
    }
}

void MNPlanReaderPrivate::readTextures()
{
    // Only textures that some fill names are kept, so they are found first
    // (when the pictures were planned, already).
    if (m_textureUsed.size() != m_textures.size())
        collectUsedTextures();
    for (int i = 0; i < m_textures.size(); ++i) {
        int index = -1;
        if (i < m_textureUsed.size() && m_textureUsed.at(i)) {
            const MNPixmap picture =
                    readPicture(m_textures.at(i), QStringLiteral("PNG"));
            if (!picture.isNull())
                index = m_doc.textures().indexOf(m_doc.addTexture(picture));
        }
        // Unused textures get an entry of -1 as well, so that a texture number from the file can
        // still be used as a position in this list.
        m_textureIndex << index;
        step();
    }
}

// Groups and guests

void MNPlanReaderPrivate::readGroups()
{
    // m_groupAt keeps the groups in file order, because guests and the group filter name a group
    // by its position in the file. It must be filled before either is read.
    for (int i = 0; i < m_groups.size(); ++i) {
        const MNPlanElement e = m_groups.at(i);
        const MNGroupContact contact(
                attr(e, QStringLiteral("address1")), attr(e, QStringLiteral("address2")),
                attr(e, QStringLiteral("city")), attr(e, QStringLiteral("state")),
                attr(e, QStringLiteral("zip")), attr(e, QStringLiteral("country")),
                attr(e, QStringLiteral("work_phone")), attr(e, QStringLiteral("home_phone")),
                attr(e, QStringLiteral("mobile_phone")), attr(e, QStringLiteral("email")));
        m_groupAt << m_doc.addGroup(ensureObjectId(attr(e, QStringLiteral("id"))), contact,
                                    attr(e, QStringLiteral("name")),
                                    attr(e, QStringLiteral("notes")));
        step();
    }
}

// Fills m_guestAt with one entry per guest of the file, null where none could be made. Seats,
// proximities and the guest filter name guests by that position, so an entry left out would move
// them to the wrong people. Fields, groups and guest pictures must have been read by now.
void MNPlanReaderPrivate::readGuests()
{
    // A field's value is stored under its id counted from 1; a guest without
    // one takes the field's default.
    const QList<MNCustomGuestField> fields = m_doc.customFields();
    // The attribute names are built once for the whole list, in the order of fields, so that
    // position k means the same field in both lists. A field with id 0 is read from
    // "custom_value_1".
    QStringList valueNames;
    for (const MNCustomGuestField &field : fields)
        valueNames << QStringLiteral("custom_value_%1").arg(field.id() + 1);
    for (int i = 0; i < m_guests.size(); ++i) {
        const MNPlanElement e = m_guests.at(i);

        // A group index that names no group is taken like a missing one:
        // the guest joins the first group rather than being lost.
        MNGroup *group = nullptr;
        bool ok = false;
        const int groupIndex = attr(e, QStringLiteral("group")).trimmed().toInt(&ok);
        if (ok && groupIndex >= 0 && groupIndex < m_groupAt.size())
            group = m_groupAt.at(groupIndex);
        // In a plan without groups the first guest to get here causes the group "all" to be made,
        // and the guests after it find that group through the same path.
        if (!group) {
            if (m_doc.groups().isEmpty())
                m_doc.addGroup(newObjectId(), MNGroupContact(), QStringLiteral("all"), QString());
            group = m_doc.groups().value(0);
        }
        if (!group) {
            // The empty place keeps the positions of the guests that follow.
            m_guestAt << nullptr;
            step();
            continue;
        }

        MNCustomValues values;
        for (int k = 0; k < valueNames.size(); ++k) {
            // The test for presence matters: an attribute that is there but empty is stored as an
            // empty value, while a missing one is not stored, which leaves the field's default in
            // force.
            if (e.hasAttribute(valueNames.at(k)))
                values.setValue(fields.at(k), QVariant(attr(e, valueNames.at(k))));
        }

        QString displayName = attr(e, QStringLiteral("display_name"));
        if (m_version < 23)
            displayName = italicNoteMarkup(displayName);
        const MNGuestContact contact(attr(e, QStringLiteral("guest_work_phone")),
                                     attr(e, QStringLiteral("guest_home_phone")),
                                     attr(e, QStringLiteral("guest_mobile_phone")),
                                     attr(e, QStringLiteral("guest_email")));
        const int fileImage = e.toInt(QStringLiteral("image"), -1);
        // QList::value returns the -1 given here for a negative or too large position, so a guest
        // without a picture, one naming a picture that does not exist and one whose picture gave
        // nothing end up alike.
        const int pictureIndex = m_guestImageIndex.value(fileImage, -1);
        // The guest's own constructor takes RSVP, gender and age codes out of
        // range as 0.
        MNGuest *guest = m_doc.addGuestWithPictureIndex(
                ensureObjectId(attr(e, QStringLiteral("id"))),
                textFlag(e, QStringLiteral("anon"), QStringLiteral("0")), displayName,
                attr(e, QStringLiteral("title")), attr(e, QStringLiteral("first_name")),
                attr(e, QStringLiteral("last_name")), attr(e, QStringLiteral("suffix")),
                attr(e, QStringLiteral("meal")),
                MNGuest::genderFromString(attr(e, QStringLiteral("gender"), QStringLiteral("0"))),
                // A missing age is an adult's, without the warning an
                // unknown age text gives.
                e.hasAttribute(QStringLiteral("age"))
                        ? MNGuest::ageFromString(attr(e, QStringLiteral("age")))
                        : int(MNGuest::Adult),
                textFlag(e, QStringLiteral("locked"), QStringLiteral("0")),
                attr(e, QStringLiteral("notes")), pictureIndex,
                textFlag(e, QStringLiteral("vip"), QStringLiteral("0")),
                textInt(e, QStringLiteral("accepted"), QStringLiteral("0")),
                attr(e, QStringLiteral("special")), contact, values, group, false);
        m_guestAt << guest;
        if (guest) {
            // -1 means that the file gives no place within the group. The guest's position in the
            // file is used instead, so such members stay in file order among themselves.
            int member = textInt(e, QStringLiteral("group_member"), QStringLiteral("-1"));
            if (member == -1)
                member = i;
            m_memberPosition.insert(guest, member);
        }
        step();
    }
}

// Puts each group's members in order once the guests exist: plans before version 19 are sorted by
// sortGroupMembers, those from version 22 on by the places readGuests noted in m_memberPosition.
// It has to follow readGuests, which adds members in file order.
void MNPlanReaderPrivate::orderGroupMembers()
{
    // Versions 19 to 21 stored members in guest order, which is how they
    // were added.
    if (m_version >= 19 && m_version <= 21)
        return;
    for (MNGroup *group : m_doc.groups()) {
        QList<MNGuest *> members = group->guests();
        if (m_version < 19)
            sortGroupMembers(members);
        else
            sortMembersByStoredPosition(members, m_memberPosition);
        group->setGuests(members);
    }
}

// Tables

void MNPlanReaderPrivate::readTables()
{
    // Seats are collected while the tables are made and filled in a single call at the end. The
    // guests must have been read, as m_guestAt turns the file's numbers into guests.
    QList<GuestTableSeat> seating;
    for (int i = 0; i < m_tables.size(); ++i) {
        const MNPlanElement e = m_tables.at(i);
        // Counted before the tests below, so a table that is passed over still moves the progress
        // on.
        step();
        int shape = textInt(e, QStringLiteral("shape"));
        // A table of unknown shape is left out altogether, since the shape decides which counts
        // are read. Guests listed on it get no seat from it.
        if (shape < MNTable::Circular || shape > MNTable::HalfSerpentine)
            continue;

        const QString id = ensureObjectId(attr(e, QStringLiteral("id")));
        const bool vip = textFlag(e, QStringLiteral("vip_table"));
        const QPointF pos = position(e);
        // A table without a usable Z is stacked by the number of tables already made: with two in
        // the document it gets 1002, above earlier ones placed the same way.
        const double z = finiteOr(
                e.toDouble(QStringLiteral("Z"), 1000.0 + m_doc.tableCount()),
                1000.0 + m_doc.tableCount());
        const QString notes = attr(e, QStringLiteral("notes"));
        int angle = textInt(e, QStringLiteral("angle"));
        const MNGradient fill = fillFromText(attr(e, QStringLiteral("colour")));
        // Older files have one shape number per direction of a head table. The distance from
        // OldHead gives the quarter turns, so OldHead + 2 becomes a head table at 180 degrees, and
        // the stored angle is overridden. This must come before the switch, which knows the plain
        // Head shape.
        if (shape >= MNTable::OldHead && shape <= MNTable::OldHeadLast) {
            angle = (shape - MNTable::OldHead) * 90;
            shape = MNTable::Head;
        }

        const QString assigned = attr(e, QStringLiteral("assigned"));
        int across = 0, down = 0, across2 = 0, down2 = 0, end1 = 0, end2 = 0;
        bool bySection = false;
        QList<MNSection> sections;
        // The seat counts of a side go through this bound; the end curves below are no counts and
        // are taken as given.
        const auto count = [&e](const char *name) {
            return boundedCount(textInt(e, QLatin1String(name)), MaxSideSeats);
        };
        // Counts that a shape does not use stay 0, even if the file has attributes for them.
        switch (shape) {
        case MNTable::Rectangular:
        case MNTable::SemiCircular:
            across = count("seats_across");
            down = count("seats_down");
            break;
        case MNTable::Banquet:
            across = count("seats_across");
            break;
        case MNTable::Custom:
            across = count("seats_across");
            down = count("seats_down");
            across2 = count("seats_across_2");
            down2 = count("seats_down_2");
            end1 = textInt(e, QStringLiteral("end_1_curve"));
            end2 = textInt(e, QStringLiteral("end_2_curve"));
            break;
        case MNTable::Serpentine:
        case MNTable::HalfSerpentine:
            across = count("seats_across");
            down = count("seats_down");
            across2 = count("seats_across_2");
            down2 = count("seats_down_2");
            break;
        // A row of seats stores no count: its length is the number of entries in the assigned
        // list. "4,-1,9" makes three seats, the middle one empty, because -1 is an entry but names
        // no guest.
        case MNTable::SeatRow:
            across = int(listEntries(assigned, MaxSideSeats).size());
            end1 = textInt(e, QStringLiteral("end_1_curve"));
            break;
        case MNTable::EShaped: {
            bySection = textFlag(e, QStringLiteral("number_seats_by_section"), QStringLiteral("0"));
            const QList<MNPlanElement> list =
                    e.elementsByTagName(QStringLiteral("section"));
            // Sections past MaxSections are dropped. Where a section does not say whether it is
            // the VIP one, the first is taken to be and the others not.
            for (int s = 0; s < list.size() && s < MaxSections; ++s) {
                const MNPlanElement se = list.at(s);
                const auto sideCount = [&se](const char *name) {
                    return boundedCount(textInt(se, QLatin1String(name)), MaxSideSeats);
                };
                sections << MNSection(
                        attr(se, QStringLiteral("section")), sideCount("seats_across"),
                        sideCount("seats_down"), sideCount("seats_down_2"),
                        textFlag(se, QStringLiteral("auto_size"), QStringLiteral("1")),
                        clampSize(textDouble(se, QStringLiteral("size_across"))),
                        clampSize(textDouble(se, QStringLiteral("size_down"))),
                        textFlag(se, QStringLiteral("vip_table"),
                                 s == 0 ? QStringLiteral("1") : QStringLiteral("0")));
            }
            break;
        }
        default:
            // Circular, head and oval tables have as many seats as entries.
            across = int(listEntries(assigned, MaxSideSeats).size());
            break;
        }

        const bool autoSize = textFlag(e, QStringLiteral("auto_size"), QStringLiteral("1"));
        const double sizeAcross = clampSize(textDouble(e, QStringLiteral("size_across")));
        const double sizeDown = clampSize(textDouble(e, QStringLiteral("size_down")));
        const QString name = attr(e, QStringLiteral("table"));
        const bool customNumbers =
                textFlag(e, QStringLiteral("uses_custom_seat_numbers"), QStringLiteral("0"));
        // Labels past the seats are kept (a table made smaller keeps them),
        // but no more than the most seats a table of any shape could have
        // with these sections.
        int labelBound = 4 * MaxSideSeats;
        // The four side counts, each held to MaxSideSeats, make the starting value; an E-shaped
        // table has its seats in its sections, so theirs are added.
        for (const MNSection &section : sections)
            labelBound += section.seatCount();
        const QStringList labels = customNumbers
                ? e.stringList(QStringLiteral("custom_seat_numbers"),
                                                     labelBound)
                : QStringList();
        const bool clockwise =
                textFlag(e, QStringLiteral("seats_numbered_clockwise"), QStringLiteral("1"));
        const int numberedFrom =
                textInt(e, QStringLiteral("seats_numbered_from"), QStringLiteral("1"));
        const bool evenly = textFlag(e, QStringLiteral("space_seats_evenly"), QStringLiteral("1"));

        MNTable *table = m_doc.addTable(id, shape, name, across, down, across2, down2, sections,
                                        pos, z, notes, vip, autoSize, sizeAcross, sizeDown, angle,
                                        customNumbers, labels, numberedFrom, clockwise, bySection,
                                        evenly, fill, end1, end2);
        if (!table)
            continue;
        // Entries beyond the table's seats are ignored.
        const QList<QStringView> entries = listEntries(assigned, table->seatCount());
        // The place of an entry in the list is its seat number. The list is cut at the seat count
        // of the finished table, not at the counts read above, so seat stays a valid seat of that
        // table.
        for (int seat = 0; seat < int(entries.size()); ++seat) {
            const int guestIndex = entries.at(seat).trimmed().toInt();
            // A negative number, one past the guests or one whose guest could not be made leaves
            // the seat empty; the seats after it keep their numbers.
            if (guestIndex < 0 || guestIndex >= m_guestAt.size() || !m_guestAt.at(guestIndex))
                continue;
            seating << GuestTableSeat { m_guestAt.at(guestIndex), table, seat };
        }
    }
    // In file order, so a guest named on two seats ends on the later one.
    if (!seating.isEmpty())
        m_doc.seatGuests(seating, false, false);
}

// Floor-plan objects

void MNPlanReaderPrivate::readShapes()
{
    for (int i = 0; i < m_shapes.size(); ++i) {
        const MNPlanElement e = m_shapes.at(i);
        int kind = textInt(e, QStringLiteral("shape"));
        // Unlike a table, a shape of unknown kind is kept, as a square, because its other
        // attributes mean the same for the kinds read here.
        if (kind < MNShape::Square || kind > MNShape::Ellipse)
            kind = MNShape::Square;
        // The conversion for old plans comes before the limit, so the size compared with the limit
        // is the one the text will really have. A large old font that shrinks below it is not cut.
        const QFont font =
                boundedFont(convertedFont(fontFromText(attr(e, QStringLiteral("font")))));
        m_doc.addShape(ensureObjectId(attr(e, QStringLiteral("id"))), kind,
                       attr(e, QStringLiteral("name")), position(e),
                       textDouble(e, QStringLiteral("Z")), attr(e, QStringLiteral("notes")),
                       clampSize(textDouble(e, QStringLiteral("size_across"))),
                       clampSize(textDouble(e, QStringLiteral("size_down"))),
                       textInt(e, QStringLiteral("angle")), font,
                       colourFromText(attr(e, QStringLiteral("font_colour"))),
                       fillFromText(attr(e, QStringLiteral("inside_gradient"))),
                       colourFromText(attr(e, QStringLiteral("outside_colour"))));
        step();
    }
}

void MNPlanReaderPrivate::readTexts()
{
    for (int i = 0; i < m_texts.size(); ++i) {
        const MNPlanElement e = m_texts.at(i);
        step();
        const QString text = attr(e, QStringLiteral("name"));
        // A text of nothing but blanks is passed over, but one that is kept goes in untrimmed,
        // with the spaces the file has around it.
        if (text.trimmed().isEmpty())
            continue;
        const QFont font =
                boundedFont(convertedFont(fontFromText(attr(e, QStringLiteral("font")))));
        m_doc.addText(ensureObjectId(attr(e, QStringLiteral("id"))), text, position(e),
                      textDouble(e, QStringLiteral("Z")), textInt(e, QStringLiteral("angle")), font,
                      colourFromText(attr(e, QStringLiteral("font_colour"))));
    }
}

void MNPlanReaderPrivate::readWalls()
{
    for (int i = 0; i < m_walls.size(); ++i) {
        const MNPlanElement e = m_walls.at(i);
        QList<QPointF> points;
        const QList<MNPlanElement> list =
                e.childElement(QStringLiteral("points")).elementsByTagName(QStringLiteral("point"));
        points.reserve(list.size());
        for (int p = 0; p < list.size(); ++p) {
            const MNPlanElement pe = list.at(p);
            // Offsets from the first corner, kept in metres.
            const double bound = MaxCoordinate / 167.0;
            // The offsets are not converted to plan units as the first corner is, so they need a
            // bound in metres of their own. textDouble has already turned infinities and NaN into
            // 0, which std::clamp could not do.
            points << QPointF(
                    std::clamp(textDouble(pe, QStringLiteral("X_metres")), -bound, bound),
                    std::clamp(textDouble(pe, QStringLiteral("Y_metres")), -bound, bound));
        }
        m_doc.addWall(ensureObjectId(attr(e, QStringLiteral("id"))), metresPosition(e), points,
                      clampSize(textDouble(e, QStringLiteral("thickness"))),
                      colourFromText(attr(e, QStringLiteral("colour"))),
                      textDouble(e, QStringLiteral("Z")));
        step();
    }
}

void MNPlanReaderPrivate::readFloorPlanImages()
{
    for (int i = 0; i < m_floorPlanImages.size(); ++i) {
        const MNPlanElement e = m_floorPlanImages.at(i);
        step();
        const int fileIndex = e.toInt(QStringLiteral("image"), -1);
        // Goes from the file's picture number to the document's through the list readImages
        // filled. A missing number, one out of range and a picture that gave nothing all come out
        // as -1, and the object is not added.
        const int index = m_imageIndex.value(fileIndex, -1);
        if (index < 0)
            continue;
        m_doc.addFloorPlanImageWithPictureIndex(
                ensureObjectId(attr(e, QStringLiteral("id"))), index, metresPosition(e),
                textDouble(e, QStringLiteral("Z")), attr(e, QStringLiteral("notes")),
                e.toInt(QStringLiteral("constrain"), 1) != 0,
                clampSize(textDouble(e, QStringLiteral("size_across"))),
                clampSize(textDouble(e, QStringLiteral("size_down"))),
                textInt(e, QStringLiteral("angle")));
    }
}

void MNPlanReaderPrivate::readColourKeys()
{
    const MNPlanElement floorPlanKey =
            m_root.childElement(QStringLiteral("floorplan_colour_key"));
    if (!floorPlanKey.isNull()) {
        // The key is asked for when the file has one, not before, because asking can create it.
        // The position and stacking value of the file then replace those it was made with.
        MNColourKey *key = m_doc.floorPlanColourKey();
        key->setPosition(metresPosition(floorPlanKey));
        key->setZ(textDouble(floorPlanKey, QStringLiteral("Z")));
    }
    const MNPlanElement tablePlanKey =
            m_root.childElement(QStringLiteral("korvel_colour_key"));
    if (!tablePlanKey.isNull()) {
        MNColourKey *key = m_doc.korvelColourKey();
        key->setPosition(metresPosition(tablePlanKey));
        key->setZ(textDouble(tablePlanKey, QStringLiteral("Z")));
    }
    // Made here with a stacking value of their own, the keys must not move
    // the counter the file gives.
    m_doc.setNextZOrder(m_nextZOrder);
}

// Proximities, stationery, filters, visualisation colours

void MNPlanReaderPrivate::readProximities()
{
    for (int i = 0; i < m_proximities.size(); ++i) {
        const MNPlanElement e = m_proximities.at(i);
        step();
        const int first = textInt(e, QStringLiteral("guest1"));
        const int second = textInt(e, QStringLiteral("guest2"));
        const int level = textInt(e, QStringLiteral("value"));
        // A guest has no proximity to itself, and levels run from 0 to 5; a pair outside these
        // rules is passed over.
        if (first == second || level < 0 || level > 5)
            continue;
        // QList::value gives null for a position past the end, and m_guestAt may itself hold null
        // for a guest that could not be made, so the test below covers both.
        MNGuest *guest1 = first >= 0 ? m_guestAt.value(first) : nullptr;
        MNGuest *guest2 = second >= 0 ? m_guestAt.value(second) : nullptr;
        if (guest1 && guest2)
            m_doc.setProximity(guest1, guest2, level, false, false);
    }
}

// Returns the children of the stationery's image store in file order. planPictures and
// readStationery both go through here, so they see the same elements and therefore the same
// picture keys. Without a store the list is empty.
QList<MNPlanElement> MNPlanReaderPrivate::stationeryImages() const
{
    QList<MNPlanElement> images;
    const MNPlanElement store = m_root.childElement(QStringLiteral("stationery"))
                                        .childElement(QStringLiteral("images"));
    for (MNPlanElement e = store.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        images << e;
    return images;
}

// Takes the block from the full XML document when there is one and otherwise builds a tree for it
// from m_tree. Returns whether reading the design changed a text alignment.
bool MNPlanReaderPrivate::readStationery()
{
    // The design keeps its block as a tree of its own to write it back.
    const MNPlanElement block = m_root.childElement(QStringLiteral("stationery"));
    MNXMLDocument own;
    const MNXMLDocument *xml = m_fullXml;
    QDomElement element;
    if (xml) {
        element = MNXMLDocument::childElement(xml->documentElement(), QStringLiteral("stationery"));
        if (!element.isNull()) {
            // The tree keeps no order of attributes; the file's goes with it.
            QList<QStringList> orders;
            // A node's descendants follow it directly in m_tree, up to end. Starting one past the
            // block leaves the block's own attributes out, as stationeryTree does when it records
            // orders.
            const int end = m_tree.node(block.index()).end;
            for (int i = block.index() + 1; i < end; ++i) {
                QStringList names;
                for (const auto &attribute : m_tree.node(i).attributes)
                    names << attribute.first;
                orders << names;
            }
            // The document is held as const; the cast is there to record the attribute orders
            // beside the tree, and they must be in place before readXml is given the document.
            const_cast<MNXMLDocument *>(xml)->setAttributeOrders(element, orders);
        }
    } else if (!block.isNull()) {
        element = stationeryTree(own, block);
        xml = &own;
    }
    // The design asks for its pictures in the order of its store.
    const QList<MNPlanElement> images = stationeryImages();
    // The pictures are handed out by counting the calls, not by the element passed in, so the
    // design must ask once per stored picture and in order. The callback refers to these locals
    // and may not be kept after readXml returns.
    qsizetype next = 0;
    bool alignmentChanged = false;
    // A tree of its own is the design's from here, not copied again.
    m_doc.stationeryDocument().readXml(
            xml ? *xml : own, element, true, alignmentChanged,
            [this, &images, &next](const QDomElement &, const QString &defaultFormat) {
                // A request past the last stored picture gets a null picture instead of reading
                // beyond the list.
                return next < images.size() ? readPicture(images.at(next++), defaultFormat)
                                            : MNPixmap();
            },
            xml == &own);
    return alignmentChanged;
}

QDomElement MNPlanReaderPrivate::stationeryTree(MNXMLDocument &xml, const MNPlanElement &block) const
{
    // As a design file is read: the tree holds the attributes the design
    // reads, the others are kept beside it in the file's order, which costs
    // far less than the tree's nodes (a design may carry a million values it
    // does not read) and is written back the same.
    const int first = block.index();
    const int end = m_tree.node(first).end;
    // Holds the element made for each node, at the node's index less first, so that a child can
    // find its parent. Nodes come parent before child, which means the parent's place is filled by
    // the time it is needed.
    QList<QDomElement> made(end - first);
    QStringList names;
    QList<QPair<QString, QString>> kept;
    // Whether the design reads the names of the last element, by place:
    // elements of a kind give theirs in the same order.
    QStringList lastNames;
    QList<bool> lastRead;
    for (int i = first; i < end; ++i) {
        const MNPlanTree::Node &node = m_tree.node(i);
        QDomElement element = xml.createElement(node.tag);
        names.clear();
        kept.clear();
        for (qsizetype a = 0; a < node.attributes.size(); ++a) {
            const QPair<QString, QString> &attribute = node.attributes.at(a);
            names << attribute.first;
            // A place not met before gets an empty name, which differs from the attribute's name,
            // so the test below looks it up at once.
            if (a >= lastNames.size()) {
                lastNames.resize(a + 1);
                lastRead.resize(a + 1);
            }
            // The lookup is repeated only when the name at this place differs from the previous
            // element's. A thousand elements with the same three attributes in the same order cost
            // three lookups, not three thousand.
            if (lastNames.at(a) != attribute.first) {
                lastNames[a] = attribute.first;
                lastRead[a] = MNStationeryDocument::readsAttribute(attribute.first);
            }
            // The block's own element gets all its attributes in the tree, because no order or
            // kept list is recorded for it below and anything set aside would be lost.
            if (i == first || lastRead.at(a))
                element.setAttribute(attribute.first, attribute.second);
            else
                kept.append(attribute);
        }
        if (i == first)
            xml.appendChild(element);
        else
            made[node.parent - first].appendChild(element);
        // names has every attribute in file order, kept just those absent from the tree, with
        // their values. Together with the tree they are enough to write the element back as it
        // was.
        if (i > first && !names.isEmpty())
            xml.setAttributeOrder(element, names, kept);
        // Copying a QDomElement copies a handle, not the node, so children appended through this
        // list end up in the tree.
        made[i - first] = element;
    }
    return made.constFirst();
}

// Turns the file's positions into guests and groups through m_guestAt and m_groupAt, so both must
// be filled. Positions that name nothing are passed over, and the filters are set even when the
// lists come out empty.
void MNPlanReaderPrivate::readSelectionFilters()
{
    QList<MNGuest *> guests;
    for (int i = 0; i < m_guestSelection.size(); ++i) {
        const int index = m_guestSelection.at(i).toInt(QStringLiteral("index"), -1);
        if (MNGuest *guest = index >= 0 ? m_guestAt.value(index) : nullptr)
            guests << guest;
        step();
    }
    QList<MNGroup *> groups;
    for (int i = 0; i < m_groupSelection.size(); ++i) {
        const int index = m_groupSelection.at(i).toInt(QStringLiteral("index"), -1);
        if (MNGroup *group = index >= 0 ? m_groupAt.value(index) : nullptr)
            groups << group;
        step();
    }
    m_doc.setGuestFilter(guests);
    m_doc.setGroupFilter(groups);
    m_doc.setHiddenCheckInFields(
            m_hiddenCheckinFields.stringList(QStringLiteral("value")));
    // The hidden check-in fields count as one step together, which the total has to allow for.
    step();
}

void MNPlanReaderPrivate::readVisualizationColours()
{
    // Starts from the colours the document already has, so a property the file does not mention
    // keeps its entry.
    MNVisualizationColours colours = m_doc.visualizationColours();
    bool any = false;
    for (int i = 0; i < m_vizColours.size(); ++i) {
        const MNPlanElement e = m_vizColours.at(i);
        step();
        const QString name = attr(e, QStringLiteral("name"));
        // Nameless ones are the value entries of a property, met on the way.
        if (name.isEmpty())
            continue;
        const int numColours =
                std::clamp(e.toInt(QStringLiteral("num_colours"), 1), 1, 2);
        const int maxColours =
                std::clamp(e.toInt(QStringLiteral("max_colours"), 1), 1, 2);
        // It only grows from here, so it is kept well clear of overflow.
        const int nextColour = std::clamp(
                e.toInt(QStringLiteral("next_colour"), 0), 0, 1000000);
        QStringList values;
        QList<MNColourPair> pairs;
        const QList<MNPlanElement> list = e.elementsByTagName(QStringLiteral("viz_colour"));
        for (int v = 0; v < list.size(); ++v) {
            const MNPlanElement ve = list.at(v);
            const QString value = attr(ve, QStringLiteral("value"));
            const QColor colour1 =
                    ve.colour(QStringLiteral("colour1"), QColor());
            const QColor colour2 =
                    ve.colour(QStringLiteral("colour2"), QColor());
            // An entry needs its value and both colours. Skipping it before either list grows
            // keeps values and pairs the same length, with the pair for a value at the same
            // position.
            if (value.isEmpty() || !colour1.isValid() || !colour2.isValid())
                continue;
            values << value;
            pairs << MNColourPair { colour1, colour2 };
        }
        colours.setEntry(name, numColours, maxColours, nextColour, values, pairs);
        any = true;
    }
    // Without a named property in the file the document's colours are not set again.
    if (any)
        m_doc.setVisualizationColours(colours);
}

// The plan document: the text form of fills, the colours colour visualisation
// gives a guest, and the description texts of the web export.
#include "mndocument.h"

#include "mnfiles.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnpixmap.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntexthelpers.h"

#include <QImage>
#include <QLocale>

#include <algorithm>

namespace {

// The seven fields a texture fill starts with; readers know a texture by its
// field count alone.
const char TexturePrefix[] = "255,255,255,255,255,255,0,";

// Used for the format and the name in an embedded texture reference, whose three parts are told
// apart by slashes alone. A name "a/b" is written as "ab"; kept as it was, it would be read back
// as "a", because the reader looks at the first three parts only.
QString withoutSlashes(QString text)
{
    return text.remove(QLatin1Char('/'));
}

// A channel read from a fill text; out of range gives -1, which makes the
// colour invalid.
int channel(const QStringList &fields, int index, int missing)
{
    // The default stands in only for a field that is absent. A field that is there but holds no
    // number reads as 0, which is in range and is kept.
    if (index >= fields.size())
        return missing;
    const int value = fields.at(index).toInt();
    return value >= 0 && value <= 255 ? value : -1;
}

// An embedded picture's name may hold commas, as the writer leaves them: the
// picture runs from the eighth field to the two after it, the tile size and
// the mirror flag. Empty fields count as the reader drops them elsewhere, but
// the comma just before the tile size is the name's own end.
bool embeddedTextureFields(const QString &text, QStringView &picture, QStringView &tile,
                           QStringView &mirror)
{
    // The three results are views into the text, so they are valid only as long as the caller's
    // string lives unchanged.
    const QStringView all(text);
    const qsizetype n = all.size();
    const QChar comma(QLatin1Char(','));
    qsizetype at = 0;
    // Steps over the seven colour and direction fields. Each pass skips a run of commas, then
    // moves to the comma that ends the field; a text that stops before the seventh such comma has
    // no picture and fails.
    for (int field = 0; field < 7; ++field) {
        while (at < n && all.at(at) == comma)
            ++at;
        const qsizetype end = at < n ? all.indexOf(comma, at) : -1;
        if (end < 0)
            return false;
        at = end;
    }
    while (at < n && all.at(at) == comma)
        ++at;
    const qsizetype start = at;
    qsizetype last = n;
    // Commas at the very end are no part of the mirror flag, so the search from the back starts at
    // its last character.
    while (last > start && all.at(last - 1) == comma)
        --last;
    qsizetype before = last > start ? all.lastIndexOf(comma, last - 1) : -1;
    if (before < start)
        return false;
    // The last two fields are cut off from the back, since commas in front of them may belong to
    // the name. With "PNG/89/a,b,0.5,1" after the prefix, the last comma yields the flag "1", the
    // one before it the tile size "0.5", and "PNG/89/a,b" remains as the picture.
    mirror = all.mid(before + 1, last - before - 1);
    last = before;
    while (last > start && all.at(last - 1) == comma)
        --last;
    before = last > start ? all.lastIndexOf(comma, last - 1) : -1;
    if (before < start)
        return false;
    tile = all.mid(before + 1, last - before - 1);
    picture = all.mid(start, before - start);
    return true;
}

// One bad channel spoils the whole colour instead of being clamped. For "300,0,0" the first red is
// -1, the absent second red takes that -1 over, and both colours come out invalid.
QColor colourFrom(int red, int green, int blue, int alpha)
{
    if (red < 0 || green < 0 || blue < 0 || alpha < 0)
        return QColor();
    return QColor(red, green, blue, alpha);
}

} // namespace

// An invalid fill becomes an empty text, which gradientFromText turns back into a default fill.
// The text does not say whether a texture is given by index or embedded, so both directions must
// be called with the same byTextureIndex: an embedded picture read as an index would count as
// number 0. Writing by index can call addTexture and so change the document, which is why this is
// not const.
QString MNDocument::gradientToText(const MNGradient &fill, bool byTextureIndex)
{
    if (!fill.isValid())
        return QString();

    if (fill.kind() == MNGradient::Texture) {
        const MNPixmap texture = fill.texture();
        QString reference;
        if (byTextureIndex) {
            int index = findTextureIndex(texture);
            if (index < 0) {
                // Written as -1 the fill would be lost on reading: store it.
                index = indexOfPointer(addTexture(texture), m_textures);
            }
            reference = QString::number(index);
        } else {
            // Formats Qt cannot write (or none at all) go as PNG.
            QString format = withoutSlashes(texture.format());
            QString hex = format.isEmpty() ? QString() : imageToHex(texture.toImage(), format);
            // The format is replaced together with the data, because the reader decodes the hex
            // digits with the format written in front of them.
            if (hex.isEmpty()) {
                format = QStringLiteral("PNG");
                hex = imageToHex(texture.toImage(), format);
            }
            reference = QStringLiteral("%1/%2/%3").arg(format, hex, withoutSlashes(texture.name()));
        }
        // The prefix and these three fields make the ten that mark a texture. Texture 3 with tile
        // size 0.5 and mirroring ends in "3,0.5,1". QString::number writes a decimal point
        // whatever the locale; a decimal comma would split the field. Passing all values in one
        // arg call keeps a "%2" inside a picture name from being replaced.
        return QLatin1String(TexturePrefix)
                + QStringLiteral("%1,%2,%3")
                          .arg(reference, QString::number(fill.tileSize(), 'g', 6),
                               fill.mirrorAlternateTiles() ? QStringLiteral("1")
                                                           : QStringLiteral("0"));
    }

    const QColor first = fill.colour1().isValid() ? fill.colour1() : fill.colour2();
    // A solid fill writes its one colour twice, so the direction is the seventh field for every
    // colour fill. Opaque red with direction 0 gives "255,0,0,255,0,0,0".
    const QColor second = fill.kind() == MNGradient::Solid ? first : fill.colour2();
    QStringList fields { QString::number(first.red()),     QString::number(first.green()),
                         QString::number(first.blue()),    QString::number(second.red()),
                         QString::number(second.green()),  QString::number(second.blue()),
                         QString::number(fill.direction()) };
    // Both alphas are written as soon as one is not opaque, so a colour fill has seven or nine
    // fields and stays below the ten that would make it a texture.
    if (first.alpha() != 255 || second.alpha() != 255)
        fields << QString::number(first.alpha()) << QString::number(second.alpha());
    return fields.join(QLatin1Char(','));
}

QStringList MNDocument::fillTextFields(const QString &text)
{
    // A texture fill has ten fields; a colour fill fewer.
    constexpr qsizetype MaxFields = 10;
    QStringList fields;
    for (const QStringView field : leadingFields(text, QLatin1Char(','), MaxFields))
        fields.append(field.toString());
    return fields;
}

// The number of fields decides how the text is read: ten mean a texture, fewer mean colours. An
// empty text, an unusable index and a picture that cannot be split or decoded all give a default
// fill. Reading by index also marks the texture in m_texturesInUse, so this is more than a pure
// conversion.
MNGradient MNDocument::gradientFromText(const QString &text, bool byTextureIndex)
{
    if (text.isEmpty())
        return MNGradient();

    const QStringList fields = fillTextFields(text);
    if (fields.size() > 9) {
        const double tileSize = fields.at(8).toDouble();
        const bool mirror = fields.at(9).toInt() != 0;
        if (byTextureIndex) {
            // Like every field, an index that is no number reads as 0.
            const int index = fields.at(7).toInt();
            // An entry of m_textures may be null, so an index within the range is not enough
            // before the pointer is followed.
            if (index < 0 || index >= m_textures.size() || !m_textures.at(index))
                return MNGradient();
            if (index < m_texturesInUse.size())
                m_texturesInUse[index] = true;
            return MNGradient(*m_textures.at(index), tileSize, mirror);
        }
        // The fields split above cannot be used here, since a comma in the name shifts them: with
        // the name "a,b" and tile size 0.5, field 8 would be "b" and field 9 "0.5". The text is
        // therefore taken apart again from both ends.
        QStringView picture;
        QStringView tile;
        QStringView flag;
        if (!embeddedTextureFields(text, picture, tile, flag))
            return MNGradient();
        // Empty parts are kept so that a picture without a name, written as "PNG/89ab/", still has
        // its three parts.
        const QList<QStringView> parts = picture.split(QLatin1Char('/'), Qt::KeepEmptyParts);
        if (parts.size() < 3)
            return MNGradient();
        const QString format = parts.at(0).toString();
        const QImage image = imageFromHex(parts.at(1).toString(), format);
        if (image.isNull())
            return MNGradient();
        return MNGradient(pixmapFromImage(image, parts.at(2).toString(), format),
                          tile.toDouble(), flag.toInt() != 0);
    }

    // No field at all (a text of commas only) leaves every default: white.
    const int red1 = channel(fields, 0, 255);
    const int green1 = channel(fields, 1, 255);
    const int blue1 = channel(fields, 2, 255);
    // Each channel missing from the second colour copies the first, so "0,0,255" reads as blue on
    // both sides. A lone alpha field likewise serves both colours.
    const int red2 = channel(fields, 3, red1);
    const int green2 = channel(fields, 4, green1);
    const int blue2 = channel(fields, 5, blue1);
    const int direction = fields.size() > 6 ? fields.at(6).toInt() : 0;
    const int alpha1 = channel(fields, 7, 255);
    const int alpha2 = channel(fields, 8, alpha1);
    return MNGradient(colourFrom(red1, green1, blue1, alpha1),
                      colourFrom(red2, green2, blue2, alpha2), direction);
}

// Returns no colour at all for a null guest, an unseated guest under "Score", a guest without a
// group under "Group", and for property types not handled below. Several courses or tags give one
// colour each, in the order in which the guest has them, repeats included.
QList<QColor> MNDocument::visualizationColoursForGuest(const QString &propertyName,
                                                       const MNGuest *guest)
{
    QList<QColor> result;
    if (!guest)
        return result;
    MNVisualizationColours &colours = m_visualizationColours;

    // colour1, then colour2 where the property shows two colours.
    const auto appendPair = [&](const QString &property, const QString &value) {
        const MNColourPair pair = colours.colours(property, value);
        result << pair.colour1;
        if (pair.colour2 != pair.colour1 && colours.numColours(property) > 1)
            result << pair.colour2;
    };

    if (propertyName == QLatin1String("Meal")) {
        const QStringList courses = guest->mealCourses();
        for (const QString &course : courses) {
            if (!course.isEmpty())
                result << colours.colours(propertyName, course.trimmed()).colour1;
        }
    } else if (propertyName == QLatin1String("Score")) {
        MNTable *seatTable = nullptr;
        int seat = -1;
        if (findGuest(guest, &seatTable, &seat) && seatTable) {
            // Red at -60 and below, yellow at 0, green at 60 and above.
            const int sum = std::clamp(
                    seatScoreComponent(seatTable, seat, MNSeating::RawSumComponent), -60, 60);
            // The clamped sum moved up by 60 is the hue in degrees, from 0 for red to 120 for
            // green. A sum of 25 gives hue 85, a yellowish green, and a sum of 200 is held at 120.
            result << QColor::fromHsv(sum + 60, 192, 255, 255);
        }
    } else if (propertyName == QLatin1String("Gender")) {
        result << colours.colours(propertyName, MNGuest::genderName(guest->gender())).colour1;
    } else if (propertyName == QLatin1String("Group")) {
        if (guest->group())
            appendPair(propertyName, guest->group()->name());
    } else {
        const MNGuestProperty property = guestPropertyByName(propertyName);
        const QString text = guestPropertyText(guest, property, false);
        switch (property.type()) {
        case MNGuestProperty::YesNo:
            result << colours.colours(propertyName, text).colour1;
            break;
        case MNGuestProperty::Selection:
            appendPair(propertyName, text);
            break;
        case MNGuestProperty::Tags: {
            // The property text holds the tags separated by commas; "red, blue" is looked up as
            // "red" and as "blue", without the space.
            const QStringList tags = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
            for (const QString &tag : tags) {
                if (!tag.isEmpty())
                    result << colours.colours(propertyName, tag.trimmed()).colour1;
            }
            break;
        }
        default:
            break;
        }
    }
    return result;
}

// The order here is the order in the exported text. The short form leaves out the personal
// details, the notes and the custom fields. A null guest gives no fields, and so an empty
// description.
QList<MNDocument::WebField> MNDocument::webGuestFields(const MNGuest *guest, bool detailed) const
{
    QList<WebField> fields;
    if (!guest)
        return fields;

    MNTable *table = nullptr;
    int seat = -1;
    // The table pointer is tested as well, because the table and seat texts below follow it
    // whenever this is true.
    const bool seated = findGuest(guest, &table, &seat) && table;
    const QString notApplicable = tr("N/A");

    fields << WebField(tr("Display name"), guest->displayName())
           << WebField(tr("Title"), guest->title())
           << WebField(tr("First name"), guest->firstName())
           << WebField(tr("Last Name"), guest->lastName(false))
           << WebField(tr("Suffix"), guest->suffix())
           << WebField(tr("Table"), seated ? table->name() : notApplicable)
           << WebField(tr("Seat"), seated ? table->seatName(seat) : notApplicable)
           << WebField(tr("Group"), guest->group() ? guest->group()->name() : QString());
    if (detailed) {
        fields << WebField(tr("Gender"), guest->genderAsString())
               << WebField(tr("Age"), guest->ageAsString()) << WebField(tr("Meal"), guest->meal())
               << WebField(tr("Special"), guest->special());
    }
    fields << WebField(tr("RSVP"), guest->rsvpAsString(false));
    if (detailed) {
        fields << WebField(tr("VIP"), guest->isVip() ? tr("Yes") : tr("No"))
               << WebField(tr("Notes"), guest->notes(false));
        for (const MNCustomGuestField &field : m_customFields)
            fields << WebField(field.name(), customValueText(guest, field, false));
    }
    return fields;
}

// Each field becomes label, colon, value, colon, so two fields may read "Name:Ann:Seat:4:".
// percentEncode works in place, hence the copies of label and value. Encoding has to come before
// joining, or the separating colons would go through it too.
QString MNDocument::encodeWebFields(const QList<WebField> &fields)
{
    QString text;
    for (const WebField &field : fields) {
        QString label = field.first;
        QString value = field.second;
        percentEncode(label);
        percentEncode(value);
        text += label + QLatin1Char(':') + value + QLatin1Char(':');
    }
    return text;
}

QString MNDocument::webGuestDescription(const MNGuest *guest, bool detailed) const
{
    return encodeWebFields(webGuestFields(guest, detailed));
}

QString MNDocument::webGroupDescription(const MNGroup *group, bool detailed) const
{
    if (!group)
        return QString();
    QStringList members;
    const QList<MNGuest *> guests = group->guests();
    for (const MNGuest *guest : guests)
        members << guest->displayName();

    QList<WebField> fields { WebField(tr("Name"), group->name()),
                             WebField(tr("Members"), members.join(QLatin1Char(','))) };
    if (detailed)
        fields << WebField(tr("Notes"), group->notes(false));
    return encodeWebFields(fields);
}

QString MNDocument::webTableDescription(const MNTable *table, bool detailed) const
{
    if (!table)
        return QString();
    // The seating queries take a modifiable table; they change nothing.
    auto *seating = const_cast<MNTable *>(table);

    const QLocale locale;
    // Any unit other than feet is treated as metres, so that the two sizes and the unit named
    // after them agree.
    const int unit = m_units == MNUnitFeet ? MNUnitFeet : MNUnitMetres;
    QString size = locale.toString(tableSizeAcross(table, unit), 'f', 2);
    // A circular table has one measure, its width across; other shapes show both. In an English
    // locale that reads "1.80 metres" or "1.80 x 0.90 metres".
    if (table->shape() != MNTable::Circular)
        size += tr(" x ") + locale.toString(tableSizeDown(table, unit), 'f', 2);
    size += unit == MNUnitFeet ? tr(" feet") : tr(" metres");

    const int seats = table->seatCount();
    const int occupied = occupiedSeatCount(seating);
    QStringList guests;
    const QList<MNGuest *> atTable = guestsAtTable(seating, 3);
    for (const MNGuest *guest : atTable)
        guests << guest->displayName();

    QList<WebField> fields { WebField(tr("Name"), table->name()),
                             WebField(tr("Shape"), MNTable::shapeName(table->shape(), true)),
                             WebField(tr("Size"), size),
                             WebField(tr("Seats"), QString::number(seats)),
                             WebField(tr("Assigned seats"), QString::number(occupied)),
                             WebField(tr("Unassigned seats"), QString::number(seats - occupied)),
                             WebField(tr("Guests"), guests.join(QLatin1Char(','))) };
    if (detailed)
        fields << WebField(tr("Notes"), table->notes(false).trimmed());
    return encodeWebFields(fields);
}

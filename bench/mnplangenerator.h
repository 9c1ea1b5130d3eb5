// Makes realistic plans for the file benchmarks and the sample plans: guests
// with names, meals, contacts, custom values and pictures, in families and
// couples; tables of every shape on a grid with about one seat in twenty
// left over; proximities inside families and between friends; a floor plan
// with shapes, texts, walls, pictures and both colour keys. The same options
// always give the same plan, element ids included; only the plan's own
// identifier differs from run to run.
#pragma once

#include "mncontact.h"
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mngradient.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mnsystem.h"
#include "mntable.h"

#include <QDate>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QVariant>

#include <cmath>

struct MNPlanGeneratorOptions
{
    // Met exactly, because the last party is cut to fit. The number of pictures, in contrast, is
    // only an upper bound.
    int guestCount = 120;
    // Guests with a picture of their own.
    int pictureCount = 20;
    // Starts both the random draws and the element ids, so plans with different seeds also differ
    // in their ids.
    quint32 seed = 1;
    // Share of the accepted guests who get a seat, in percent.
    int seatedPercent = 90;
};

namespace mnplangen {

// Takes one random draw and needs a list that is not empty. Repeating an entry raises its share:
// two empty strings among five titles leave two guests in five without a title.
inline QString pick(const QStringList &list)
{
    return list.at(randomIndex(int(list.size())));
}

// A picture that differs from every other index: a portrait-like gradient
// with the index in the first pixels.
inline MNPixmap picture(int index, int size, const QString &name)
{
    QImage image(size, size, QImage::Format_RGB32);
    // The hue moves by 47 degrees per index and wraps at 360, so index 1 gives 47 and index 8
    // gives 376 - 360 = 16. As 47 and 360 have no common factor, a hue returns only after 360
    // pictures.
    const QColor a = QColor::fromHsv((index * 47) % 360, 90 + index % 100, 200);
    const QColor b = QColor::fromHsv((index * 47 + 120) % 360, 60, 120);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, size);
    gradient.setColorAt(0, a);
    gradient.setColorAt(1, b);
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(240, 220, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(size / 2.0, size * 0.42), size * 0.2, size * 0.24);
    // Centred on the bottom edge, so only its upper half shows, like shoulders below the head
    // drawn above.
    painter.drawEllipse(QPointF(size / 2.0, size * 1.0), size * 0.36, size * 0.3);
    // The painter has to let go of the image before the pixel is set and the image is converted.
    painter.end();
    // Set last, since the fill would cover it. Index 9999 is 39 * 256 + 15 and gives red 15 and
    // green 39; the two bytes tell indexes 0 to 65535 apart even where the gradients are alike.
    image.setPixel(0, 0, qRgb(index & 0xff, (index >> 8) & 0xff, 7));
    return pixmapFromImage(image, name, QStringLiteral("PNG"));
}

// Ids of the usual form (15 upper-case hex digits) that follow from the seed.
class IdMaker
{
public:
    // The shift leaves each seed 1048576 ids before it would run into those of the next seed. The
    // largest seed still needs only 52 bits, or 13 hex digits, so the 15 digits always suffice at
    // the start.
    explicit IdMaker(quint32 seed) : m_next(quint64(seed) << 20) { }
    QString operator()()
    {
        // The number is padded with zeros on the left, and toUpper is needed because arg writes
        // hex digits in lower case. Seed 1 starts at 000000000100000.
        return QStringLiteral("%1").arg(m_next++, 15, 16, QLatin1Char('0')).toUpper();
    }

private:
    // Rises by one on each call, so an element's id depends on how many elements were made before
    // it.
    quint64 m_next;
};

// The shape and the four numbers that go to addTable in this order. The E-shaped kind has zeros
// here because its seats come from sections.
struct TableKind
{
    int shape;
    int across;
    int down;
    int across2;
    int down2;
};

} // namespace mnplangen

// Fills doc in dependent steps: fields, then guests in parties, then enough tables for them, then
// seats and proximities, then a room sized by the grid of tables. The random draws share one
// sequence, so adding or removing a draw changes the values drawn after it.
inline void buildGeneratedPlan(MNDocument &doc, const MNPlanGeneratorOptions &options)
{
    using namespace mnplangen;
    seedRandom(options.seed);
    IdMaker nextId(options.seed);
    // Paired with endSignalBlock near the end. An early return added in between would leave the
    // block open.
    doc.beginSignalBlock();

    const QStringList firstMale = {
        QStringLiteral("James"),  QStringLiteral("Oliver"), QStringLiteral("Lucas"),
        QStringLiteral("Henri"),  QStringLiteral("Mateo"),  QStringLiteral("Arjun"),
        QStringLiteral("Tomasz"), QStringLiteral("Kenji"),  QStringLiteral("Samuel"),
        QStringLiteral("David"),  QStringLiteral("Liam"),   QStringLiteral("Noah"),
        QStringLiteral("Elias"),  QStringLiteral("Finn"),   QStringLiteral("Rafael")
    };
    const QStringList firstFemale = {
        QStringLiteral("Emma"),   QStringLiteral("Sofia"), QStringLiteral("Amelia"),
        QStringLiteral("Chloé"),  QStringLiteral("Priya"), QStringLiteral("Zofia"),
        QStringLiteral("Yuki"),   QStringLiteral("Grace"), QStringLiteral("Hannah"),
        QStringLiteral("Isla"),   QStringLiteral("Mia"),   QStringLiteral("Lena"),
        QStringLiteral("Olivia"), QStringLiteral("Ava"),   QStringLiteral("Nora")
    };
    const QStringList lastNames = {
        QStringLiteral("Smith"),        QStringLiteral("García"),   QStringLiteral("Müller"),
        QStringLiteral("O'Brien"),      QStringLiteral("Nowak"),    QStringLiteral("Rossi"),
        QStringLiteral("Dubois"),       QStringLiteral("Patel"),    QStringLiteral("Tanaka"),
        QStringLiteral("Jensen"),       QStringLiteral("Kowalski"), QStringLiteral("Brown"),
        QStringLiteral("Van der Berg"), QStringLiteral("Silva"),    QStringLiteral("Murphy"),
        QStringLiteral("Fischer"),      QStringLiteral("Lee"),      QStringLiteral("Novak"),
        QStringLiteral("Andersson"),    QStringLiteral("Costa")
    };
    // Titles (and the suffix "Jr") that fit the guest's gender. Both lists
    // have the same length, so choosing a title takes the same random draw
    // whatever the gender.
    const QStringList maleTitles = { QString(), QString(), QStringLiteral("Dr"),
                                     QStringLiteral("Mr"), QStringLiteral("Mr") };
    const QStringList femaleTitles = { QString(), QString(), QStringLiteral("Dr"),
                                       QStringLiteral("Ms"), QStringLiteral("Mrs") };
    const QStringList meals = { QStringLiteral("Beef"), QStringLiteral("Fish"),
                                QStringLiteral("Chicken"), QStringLiteral("Vegetarian"),
                                QStringLiteral("Vegan") };
    // Four of the eight entries are empty, so about half of the guests have no special need.
    const QStringList specials = { QString(),
                                   QString(),
                                   QString(),
                                   QString(),
                                   QStringLiteral("Wheelchair access"),
                                   QStringLiteral("Nut allergy"),
                                   QStringLiteral("High chair"),
                                   QStringLiteral("Gluten free, no dairy") };

    // Custom fields of every type that a plan commonly has.
    const QStringList sides = { QStringLiteral("Bride"), QStringLiteral("Groom"),
                                QStringLiteral("Both") };
    // The last entry holds a comma but is one choice. Guests get an index into this list from
    // randomIndex(4), so that number must follow the list's length; the same holds for sides and
    // randomIndex(3).
    const QStringList circles = { QStringLiteral("Family"), QStringLiteral("Friends"),
                                  QStringLiteral("Work"), QStringLiteral("School, old friends") };
    // The last argument of the five fields runs from 0 to 4, in the order in which they are handed
    // to setCustomFields.
    MNCustomGuestField side(MNGuestProperty::Selection, QStringLiteral("Side"), sides, QVariant(2),
                            QStringLiteral("Whose guest"), 1.0, 0);
    side.setAffinity(0, 0, 1);
    side.setAffinity(1, 1, 1);
    MNCustomGuestField circle(MNGuestProperty::Selection, QStringLiteral("Circle"), circles,
                              QVariant(0), QString(), 0.5, 1);
    circle.setAffinity(2, 3, 4);
    MNCustomGuestField shuttle(MNGuestProperty::YesNo, QStringLiteral("Shuttle bus"), {},
                               QVariant(0), QString(), 1.0, 2);
    MNCustomGuestField gift(MNGuestProperty::Currency, QStringLiteral("Gift"), {}, QVariant(0.0),
                            QString(), 1.0, 3);
    MNCustomGuestField hotel(MNGuestProperty::Text, QStringLiteral("Hotel"), {}, QVariant(),
                             QStringLiteral("Where they stay"), 1.0, 4);
    // The list takes copies, so the affinities have to be set on the fields before this call.
    doc.setCustomFields({ side, circle, shuttle, gift, hotel }, {}, false);
    // The last hotel contains an ampersand and quotation marks, which need escaping in XML.
    const QStringList hotels = { QString(), QStringLiteral("Grand Hotel"),
                                 QStringLiteral("Lakeside Inn"), QStringLiteral("B&B \"Rose\"") };

    // Guests in parties of one to six: couples, families with children.
    QList<MNGuest *> guests;
    // Holds the same guest pointers as guests, grouped by party; seating and proximities need the
    // grouping, random friendships the flat list. Nothing here deletes the guests.
    QList<QList<MNGuest *>> parties;
    int pictures = 0;
    int partyNumber = 0;
    while (guests.size() < options.guestCount) {
        const int roll = randomIndex(100);
        // Out of 100 rolls, 15 give a single guest, 50 a couple, 15 a party of three, 13 of four
        // and 7 of six, about 2.5 guests on average. Five comes about only through the cut in the
        // next line.
        int size = roll < 15 ? 1 : roll < 65 ? 2 : roll < 80 ? 3 : roll < 93 ? 4 : 6;
        // Keeps the total exact: with 118 of 120 guests made, a party of six is cut to two. The
        // loop condition makes sure at least one place is left, so each round adds a guest.
        size = qMin(size, options.guestCount - int(guests.size()));
        const QString last = pick(lastNames);
        // Only one branch runs, so partyNumber goes up once per party and keeps names apart when a
        // surname comes again.
        const QString partyName = size == 1
                ? QStringLiteral("Party %1").arg(++partyNumber)
                : QStringLiteral("%1 family %2").arg(last).arg(++partyNumber);
        const MNGroupContact contact(
                QStringLiteral("%1 Elm Street").arg(1 + randomIndex(200)), QString(),
                pick({ QStringLiteral("Springfield"), QStringLiteral("Lyon"),
                       QStringLiteral("Kraków") }),
                QString(), QStringLiteral("%1").arg(10000 + randomIndex(89999)),
                pick({ QStringLiteral("France"), QStringLiteral("Poland"), QString() }), QString(),
                QString(), QString(), QString());
        MNGroup *group =
                doc.addGroup(nextId(), contact, partyName,
                             randomIndex(10) == 0 ? QStringLiteral("Arrives late") : QString());
        // One answer for the whole party, which is why the seating below looks only at the first
        // guest. The second draw takes place only for the one party in five that misses the 80
        // percent.
        const int rsvp = randomIndex(100) < 80 ? MNGuest::RsvpAccepted : randomIndex(6);
        const int sideValue = randomIndex(3);
        QList<MNGuest *> party;
        for (int k = 0; k < size; ++k) {
            const bool child = k >= 2;
            // The first guest is male, the second female, and the rest are drawn. Any value other
            // than Male gets a female first name and, for an adult, a female title.
            const int gender = k == 0 ? MNGuest::Male
                    : k == 1          ? MNGuest::Female
                                      : MNGuest::Male + randomIndex(2);
            const QString first = pick(gender == MNGuest::Male ? firstMale : firstFemale);
            MNPixmap face;
            // The draw is skipped once the pictures are used up, so changing pictureCount also
            // changes the random values of later guests. While pictures remain, two guests in
            // three get one.
            if (pictures < options.pictureCount && randomIndex(3) != 0) {
                // The running count is the picture's index, so guests' pictures differ from one
                // another. The linen, monogram and flowers use 9999, 5000 and 5001, out of reach
                // while there are at most 5000 guest pictures.
                face = picture(pictures, 64, first);
                ++pictures;
            }
            const MNGuestContact phones(
                    QString(), QString(),
                    randomIndex(2) ? QStringLiteral("+33 6 %1").arg(10000000 + randomIndex(9999999))
                                   : QString(),
                    randomIndex(2) ? QStringLiteral("%1.%2@example.com").arg(first, last).toLower()
                                   : QString());
            MNCustomValues values;
            // Side is the party's common value, while circle and the other fields are drawn for
            // each guest.
            values.setValue(side, sideValue);
            values.setValue(circle, randomIndex(4));
            values.setValue(shuttle, randomIndex(2));
            // Multiples of 5 from 0 to 195.
            values.setValue(gift, double(randomIndex(40) * 5));
            values.setValue(hotel, pick(hotels));
            // Guests from the third on get no title, and about half of them are marked as
            // children. The draw for "Jr" comes before the gender test, so it is taken for women
            // too and the sequence does not depend on gender there. The party's answer and group
            // are passed to each member.
            party.append(doc.addGuest(
                    nextId(), false, first + QLatin1Char(' ') + last,
                    child ? QString() : pick(gender == MNGuest::Male ? maleTitles : femaleTitles),
                    first, last,
                    randomIndex(20) == 0 && gender == MNGuest::Male ? QStringLiteral("Jr")
                                                                    : QString(),
                    pick(meals), gender,
                    child && randomIndex(2) == 0 ? MNGuest::Child : MNGuest::Adult,
                    randomIndex(40) == 0,
                    randomIndex(15) == 0
                            ? QStringLiteral("Gives a speech at 21:00, needs a microphone")
                            : QString(),
                    face, randomIndex(25) == 0, rsvp, pick(specials), phones, values, group,
                    false));
        }
        guests.append(party);
        parties.append(party);
    }

    // Tables of every shape, about 5 % more seats than guests.
    const QList<TableKind> kinds = {
        { MNTable::Circular, 10, 0, 0, 0 },   { MNTable::Circular, 8, 0, 0, 0 },
        { MNTable::Rectangular, 4, 1, 0, 0 }, { MNTable::Oval, 12, 0, 0, 0 },
        { MNTable::Banquet, 5, 1, 0, 0 },     { MNTable::SemiCircular, 6, 0, 0, 0 },
        { MNTable::SeatRow, 8, 0, 0, 0 },     { MNTable::Custom, 3, 2, 3, 2 },
        { MNTable::Serpentine, 8, 0, 0, 0 },  { MNTable::HalfSerpentine, 6, 0, 0, 0 },
        { MNTable::EShaped, 0, 0, 0, 0 },     { MNTable::Circular, 10, 0, 0, 0 }
    };
    // The whole-number division gives 120 + 6 + 1 = 127 seats for 120 guests. The added 1 keeps at
    // least one spare seat in plans with fewer than 20 guests.
    const int wantedSeats = options.guestCount + options.guestCount / 20 + 1;
    // Counts on about nine seats per table and makes the grid roughly square: 127 / 9 is about
    // 14.1, its root about 3.76, so four columns. Small plans still get three.
    const int columns = qMax(3, int(std::ceil(std::sqrt(wantedSeats / 9.0))));
    MNPixmap *linen = doc.addTexture(picture(9999, 32, QStringLiteral("Linen")));
    QList<MNTable *> tables;
    int seats = 0;
    // The head table first, for the couple and their parents.
    tables.append(doc.addTable(nextId(), MNTable::Head, QStringLiteral("Head table"), 8, 0, 0, 0,
                               {}, QPointF(1200, 400), 10.0, QString(), true, true, 0.0, 0.0, 0,
                               false, {}, 1, true, false, false,
                               MNGradient(QColor(255, 250, 240), QColor(230, 220, 200), 2), 0, 0));
    // Asks the table for its seats instead of adding up the arguments, whose meaning depends on
    // the shape.
    seats += tables.last()->seatCount();
    // Runs until there are enough seats, not for a set number of tables, so the last table can go
    // past the wanted number. The head table has no place in the count t or in the grid.
    for (int t = 0; seats < wantedSeats; ++t) {
        const TableKind &kind = kinds.at(t % kinds.size());
        QList<MNSection> sections;
        if (kind.shape == MNTable::EShaped)
            sections = { MNSection(QStringLiteral("Top"), 6, 0, 0),
                         MNSection(QStringLiteral("Left"), 0, 3, 3),
                         MNSection(QStringLiteral("Right"), 0, 3, 3) };
        // Fills the grid row by row: with four columns, table 5 is in column 1 of row 1, at (1300,
        // 1750). The first row starts at 1100, below the head table at 400.
        const QPointF position(600 + 700 * (t % columns), 1100 + 650 * (t / columns));
        const bool customNumbers = t % 7 == 3;
        QStringList labels;
        if (customNumbers) {
            // For t = 3, an oval table of 12, this makes 12 + 0 + 16 = 28 labels, D1 to D28. The
            // letter follows t and returns to A after 26 tables.
            for (int s = 0; s < kind.across + kind.down * 2 + 16; ++s)
                labels.append(QStringLiteral("%1%2").arg(QChar(u'A' + t % 26)).arg(s + 1));
        }
        MNGradient colour;
        // In every five tables one gets the linen texture, one a gradient and three the default
        // colour.
        if (t % 5 == 1)
            colour = MNGradient(*linen, 0.5, t % 2 == 0);
        else if (t % 5 == 2)
            colour = MNGradient(QColor(250, 245, 230), QColor(220, 200, 170), t % 8);
        // The options follow from remainders of t with different divisors, so they fall on
        // different shapes as t grows. No random draw is made in this loop, so the number of
        // tables does not disturb the draws that follow. The angle goes through 0, 45, 90 and 135.
        tables.append(doc.addTable(
                nextId(), kind.shape, QStringLiteral("Table %1").arg(t + 1), kind.across, kind.down,
                kind.across2, kind.down2, sections, position, 20.0 + t,
                t % 9 == 0 ? QStringLiteral("Near the dance floor") : QString(), t % 17 == 5,
                t % 6 != 4, 1.8, 1.2, (t % 4) * 45, customNumbers, labels, t % 3, t % 2 == 0,
                kind.shape == MNTable::EShaped, kind.shape == MNTable::Circular && t % 2, colour,
                kind.shape == MNTable::Custom ? 30 : 0, kind.shape == MNTable::Custom ? 60 : 0));
        seats += tables.last()->seatCount();
    }

    // Families sit together where they fit; some accepted guests stay unseated.
    QList<GuestTableSeat> requests;
    // The table being filled, starting with the head table, and the next free seat at it. Both
    // only move forward, apart from seat returning to 0 at a new table.
    int tableIndex = 0;
    int seat = 0;
    for (const QList<MNGuest *> &party : parties) {
        // Accepts or skips a whole party. The draw is made only for parties that accepted; at 90
        // percent, values 0 to 89 are seated.
        if (party.first()->rsvp() != MNGuest::RsvpAccepted
            || randomIndex(100) >= options.seatedPercent)
            continue;
        // With 8 seats and 7 taken, a couple would need 9, so it moves to the next table. The seat
        // left behind stays empty, as the loop never goes back.
        if (seat + party.size() > tables.at(tableIndex)->seatCount()) {
            ++tableIndex;
            seat = 0;
        }
        // Has to come before the table is used again. When the tables run out, the remaining
        // parties stay unseated.
        if (tableIndex >= tables.size())
            break;
        for (MNGuest *guest : party) {
            // Matters when a party is larger than the new table: the members past the last seat
            // get no request and stay unseated.
            if (seat < tables.at(tableIndex)->seatCount())
                requests.append(GuestTableSeat { guest, tables.at(tableIndex), seat++ });
        }
    }
    // The seats are requested in one call, after the loop has settled them all.
    doc.seatGuests(requests, false, false);

    // Couples next to each other, families near, a few friendships and feuds.
    const QList<int> wishes = { 1, 1, 0, 5, 3, 4 };
    for (const QList<MNGuest *> &party : parties) {
        if (party.size() >= 2)
            doc.setProximity(party.at(0), party.at(1), 0, false, false);
        // Links further members to the first guest only, not to the second or to each other.
        for (int k = 2; k < party.size(); ++k)
            doc.setProximity(party.at(0), party.at(k), 1, false, false);
    }
    // Makes one attempt for every four guests, 30 for 120. An attempt that draws the same guest
    // twice is dropped, and a pair can come up again, even one from the same party, so fewer new
    // pairs may result. Below four guests the loop does not run.
    for (int i = 0; i < guests.size() / 4; ++i) {
        MNGuest *a = guests.at(randomIndex(int(guests.size())));
        MNGuest *b = guests.at(randomIndex(int(guests.size())));
        if (a != b)
            doc.setProximity(a, b, wishes.at(randomIndex(int(wishes.size()))), false, false);
    }

    // The room around the tables.
    const double width = 600 + 700 * columns;
    // The whole-number division counts full rows and the added 1 covers a started one. With 15
    // tables in four columns this is 1500 + 650 * 4 = 4100.
    const double length = 1500 + 650 * (tables.size() / columns + 1);
    // The corner points are relative to the position and divided by 167, as the dimensions below
    // are, while the position uses the same units as the tables. The first point is repeated at
    // the end to close the outline.
    doc.addWall(nextId(), QPointF(100, 100),
                { QPointF(0, 0), QPointF(width / 167.0, 0), QPointF(width / 167.0, length / 167.0),
                  QPointF(0, length / 167.0), QPointF(0, 0) },
                0.2, QColor(90, 90, 90), 1.0);
    doc.addWall(nextId(), QPointF(100 + width / 2, 100), { QPointF(0, 0), QPointF(0, 2.5) }, 0.1,
                QColor(120, 100, 80), 2.0);
    const QFont font(QStringLiteral("Liberation Sans"), 12);
    // The number after the position rises from 3.0 to 9.5 through the shapes, texts and pictures.
    // The head table has 10.0 and the others 20.0 and up, so no two of these objects share a
    // value.
    doc.addShape(nextId(), MNShape::Rectangle, QStringLiteral("Dance floor"),
                 QPointF(width / 2, 500), 3.0, QString(), 6.0, 5.0, 0, font, Qt::black,
                 MNGradient(QColor(200, 180, 140), QColor(160, 130, 90), 1), QColor(80, 60, 40));
    doc.addShape(nextId(), MNShape::Square, QStringLiteral("Bar"), QPointF(300, 400), 4.0,
                 QStringLiteral("Open until 2 am"), 2.0, 2.0, 0, font, Qt::white,
                 MNGradient(QColor(60, 40, 30)), QColor(20, 10, 5));
    doc.addShape(nextId(), MNShape::Circle, QStringLiteral("Cake"), QPointF(width - 300, 400), 5.0,
                 QString(), 1.0, 1.0, 0, font, Qt::black, MNGradient(Qt::white),
                 QColor(200, 200, 200));
    // Placed from the computed length, as other objects are from the width, so it stays near the
    // far wall whatever the number of tables.
    doc.addShape(nextId(), MNShape::Ellipse, QStringLiteral("Fountain"),
                 QPointF(width / 2, length - 300), 6.0, QString(), 3.0, 1.5, 30, font, Qt::blue,
                 MNGradient(QColor(180, 210, 240)), QColor(60, 90, 160));
    doc.addText(nextId(), QStringLiteral("Stage"), QPointF(width / 2, 250), 7.0, 0,
                QFont(QStringLiteral("Liberation Serif"), 18, QFont::Bold), QColor(40, 40, 40));
    doc.addText(nextId(), QStringLiteral("Exit →"), QPointF(width - 200, length - 100), 8.0, 90,
                font, QColor(200, 0, 0));
    doc.addFloorPlanImage(nextId(), picture(5000, 96, QStringLiteral("Monogram")),
                          QPointF(width / 2, 150), 9.0, QString(), true, 1.5, 1.5, 0);
    doc.addFloorPlanImage(nextId(), picture(5001, 48, QStringLiteral("Flowers")),
                          QPointF(200, length - 200), 9.5, QStringLiteral("Corner"), false, 1.0,
                          0.6, 45);
    // Rounded up after adding 200, so the room is never smaller than the walls: a width of 3400
    // gives 3600 / 167, about 21.6, and so 22.
    doc.setDimensions(0, std::ceil((width + 200) / 167.0), std::ceil((length + 200) / 167.0), 0.87,
                      true, false, true, 1, 0.25);
    doc.floorPlanColourKey();
    doc.korvelColourKey();

    // A fixed date keeps the plan independent of the day it is made.
    doc.setEventInfo(QStringLiteral("Wedding of Emma & James"),
                     QStringLiteral("Château des Lilas, Lyon"), QDate(2027, 6, 12),
                     QStringLiteral("Ceremony at 15:00, dinner at 19:00."));
    doc.setFixedCost(4500);
    // Gives the four chart headers and footers one colour; only text, size and boldness vary. The
    // size is passed as text.
    const auto title = [](const QString &text, const QString &size, bool bold) {
        MNHeaderFooter h;
        h.setText(text);
        h.setSize(size);
        h.setBold(bold);
        h.setColour(QColor(90, 60, 40));
        return h;
    };
    doc.setTableChartHeader(
            title(QStringLiteral("Emma & James: tables"), QStringLiteral("16"), true));
    doc.setTableChartFooter(title(QStringLiteral("12 June 2027"), QStringLiteral("10"), false));
    doc.setGuestChartHeader(title(QStringLiteral("Find your seat"), QStringLiteral("16"), true));
    // The text is empty, but size and colour are set all the same.
    doc.setGuestChartFooter(title(QString(), QStringLiteral("10"), false));
    doc.setVduChartTitle(QStringLiteral("Welcome!"), QFont(QStringLiteral("Liberation Sans"), 18),
                         Qt::white);
    doc.setVduChartFooter(QStringLiteral("Dinner is served at 19:00"),
                          QFont(QStringLiteral("Liberation Sans"), 14), Qt::white);
    doc.updateVisualizationColours(false);
    doc.endSignalBlock();
    // Comes last, once guests, seats and proximities are in place and the signal block has ended,
    // so the score belongs to the finished plan.
    doc.rescore();
}

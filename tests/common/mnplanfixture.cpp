/*
 * Fills a document with one of two plans: a small one written out here with fixed ids, and a large
 * one read from a data file and then extended. Elements go in by dependency, because later calls
 * take pointers to earlier ones: groups before the guests that join them, guests and tables before
 * seats and proximities. Both functions add their elements inside a signal block. Tables made by
 * the two helpers go through the plan builder, while guests are added with the full argument list.
 */
#include "mnplanfixture.h"
#include "mnplanbuilder.h"

#include "mncontact.h"
#include "mndocument.h"
#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnpixmap.h"
#include "mntable.h"

#include "mnplanreader.h"
#include "mntestsupport.h"
#include "mnviewsettings.h"

#include <QColor>
#include <QImage>
#include <QPointF>

namespace {

// Gives opposite sides the same seats: across 2 and down 1 are stored as 2, 1, 2, 1, which makes
// six on a rectangular table. The seats() call replaces the count that table() was given.
MNTable *addPlanTable(MNDocument &doc, int shape, const QString &name, int across, int down,
                      const QPointF &position)
{
    return MNPlanBuilder(doc)
            .table(name, across)
            .shape(shape)
            .seats(across, down, across, down)
            .at(position)
            .add();
}

// Derives most settings from the shape's number, so that the tables differ from one another. Shape
// number 3 gets z 1103, angle 45, no VIP mark, no automatic sizing and clockwise numbering; number
// 4 gets z 1104, angle 60, a VIP mark, automatic sizing and anticlockwise numbering. As
// storedSize() leaves the sizing mode alone, autoSize() decides it.
MNTable *addTableOfShape(MNDocument &doc, int shape, int across, int down, int across2, int down2,
                         const QPointF &position)
{
    return MNPlanBuilder(doc)
            .table(QStringLiteral("Shape %1").arg(shape))
            .id(newObjectId())
            .shape(shape)
            .seats(across, down, across2, down2)
            .at(position)
            .z(1100.0 + shape)
            .notes(QStringLiteral("n"))
            .vip(shape % 2 == 0)
            .storedSize(1.2, 0.8)
            .autoSize(shape % 3 != 0)
            .angle(15 * shape)
            .clockwise(shape % 2 == 1)
            .colour(MNGradient(QColor(10, 20, 30)))
            .endCurves(10, 20)
            .add();
}

} // namespace

MNPlanFixture buildSmallPlan(MNDocument &doc, bool seatGuests)
{
    MNPlanFixture plan;
    doc.beginSignalBlock();

    // The ids are fixed, where the builder would make new ones, so tests can look the groups up by
    // id as well as by place.
    plan.groups << doc.addGroup(QStringLiteral("G0"), MNGroupContact(), QStringLiteral("Smith"),
                                QString())
                << doc.addGroup(QStringLiteral("G1"), MNGroupContact(), QStringLiteral("Jones"),
                                QString())
                << doc.addGroup(QStringLiteral("G2"), MNGroupContact(), QStringLiteral("Brown"),
                                QString());

    struct Row
    {
        const char *first;
        const char *last;
        int gender;
        int age;
        bool locked;
        bool vip;
        int rsvp;
        // Index into plan.groups, or -1 for a guest without a group.
        int group;
    };
    // The order is part of the fixture: a row's place gives the guest's id and the index in
    // plan.guests, from P0 for Ann to P7 for Hugo. The proximities and seats below go by that
    // index, so a row inserted in the middle would shift them to other people.
    const Row rows[] = {
        { "Ann", "Smith", MNGuest::Female, MNGuest::Adult, false, false, MNGuest::RsvpAccepted, 0 },
        { "Bob", "Smith", MNGuest::Male, MNGuest::Adult, false, false, MNGuest::RsvpAccepted, 0 },
        { "Carl", "Jones", MNGuest::Male, MNGuest::Adult, false, false, MNGuest::RsvpSent, 1 },
        { "Dora", "Jones", MNGuest::Female, MNGuest::Adult, false, false, MNGuest::RsvpUnset, 1 },
        { "Eve", "Jones", MNGuest::Female, MNGuest::Child, false, false, MNGuest::RsvpDeclined, 1 },
        { "Fred", "Brown", MNGuest::Male, MNGuest::Adult, false, true, MNGuest::RsvpArrived, 2 },
        { "Gina", "Green", MNGuest::Female, MNGuest::Adult, true, false, MNGuest::RsvpAccepted,
          -1 },
        { "Hugo", "Hill", MNGuest::Male, MNGuest::Adult, false, false, MNGuest::RsvpCancelled, -1 },
    };
    int n = 0;
    for (const Row &row : rows) {
        const QString first = QString::fromLatin1(row.first);
        const QString last = QString::fromLatin1(row.last);
        plan.guests << doc.addGuest(
                QStringLiteral("P%1").arg(n++), false, first + QLatin1Char(' ') + last, QString(),
                first, last, QString(), QString(), row.gender, row.age, row.locked, QString(),
                MNPixmap(), row.vip, row.rsvp, QString(), MNGuestContact(), {},
                row.group >= 0 ? plan.groups.at(row.group) : nullptr, false);
    }

    plan.roundTable = addPlanTable(doc, MNTable::Circular, QStringLiteral("Table 1"), 8, 0,
                                   QPointF(500, 500));
    plan.rectTable = addPlanTable(doc, MNTable::Rectangular, QStringLiteral("Table 2"), 2, 1,
                                  QPointF(1000, 500));

    const QList<MNGuest *> &g = plan.guests;
    doc.setProximity(g.at(0), g.at(1), MNGuest::NextTo, false, false);
    doc.setProximity(g.at(2), g.at(3), MNGuest::NearTo, false, false);
    doc.setProximity(g.at(5), g.at(6), MNGuest::NotNextTo, false, false);
    doc.setProximity(g.at(0), g.at(7), MNGuest::NotNearTo, false, false);
    doc.setProximity(g.at(1), g.at(2), MNGuest::NearNotNextTo, false, false);

    if (seatGuests) {
        for (int i = 0; i < 4; ++i)
            doc.setOccupant(plan.roundTable, i, g.at(i));
        doc.setOccupant(plan.rectTable, 0, g.at(5));
        doc.setOccupant(plan.rectTable, 1, g.at(6));
    }

    doc.endSignalBlock();
    return plan;
}

// The data file must hold at least two groups and one guest, since groups().at(1) and
// guests().at(0) are taken unchecked below. Reading comes before the signal block, which covers
// only the additions.
void buildFullPlan(MNDocument &doc)
{
    // These three are here for the call's sake; nothing below reads them.
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    if (readPlanFile(doc, testDataPath(QStringLiteral("plans/full_v23.mn")), vs, differentVersion,
                     alignment)
        != PlanReadOk)
        qFatal("the plan fixture does not read");
    doc.beginSignalBlock();
    const QList<int> shapes { MNTable::Head, MNTable::Banquet,    MNTable::SemiCircular,
                              MNTable::Oval, MNTable::Serpentine, MNTable::HalfSerpentine };
    // The tables stand in a row, 200 apart, from x 0 to x 1000. Sides of 4, 2, 3 and 2 seats keep
    // across and across2 apart, so mixing them up would show.
    for (int i = 0; i < shapes.size(); ++i)
        addTableOfShape(doc, shapes.at(i), 4, 2, 3, 2, QPointF(200.0 * i, 900.0));
    // Unequal sides and an alpha of 200 make a swapped size or a lost transparency visible.
    QImage picture(5, 3, QImage::Format_ARGB32);
    picture.fill(QColor(40, 80, 120, 200));
    MNGuest *guest = doc.addGuest(
            newObjectId(), true, QStringLiteral("Anon"), QStringLiteral("Dr"),
            QStringLiteral("Ina"), QStringLiteral("van Berg"), QStringLiteral("Jr"),
            QStringLiteral("Fish, Cake"), 2, 1, true, QStringLiteral("note, with comma"),
            pixmapFromImage(picture, QStringLiteral("ina"), QStringLiteral("PNG")), true, 5,
            QStringLiteral("vegan"),
            MNGuestContact(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("ina@example.org")),
            customValuesById(doc,
                             { QVariant(QStringLiteral("1")), QVariant(true),
                               QVariant(QStringLiteral("x,y")) }),
            doc.groups().at(1), false);
    doc.assignGuest(guest, doc.tables().last(), 1, false, false);
    doc.setProximity(guest, doc.guests().at(0), 5, false, false);
    doc.endSignalBlock();
    // Scores once, when everything is in place and this function's signal block has ended.
    doc.rescore();
}


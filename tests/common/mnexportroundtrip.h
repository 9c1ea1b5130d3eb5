// A plan for data export round trips (a party with unnamed extra guests, a
// couple with a group contact, titles and suffixes, seats, proximities by
// hand and by default), and the differences between it and a plan its
// export was imported into, compared guest by guest through the ids.
#pragma once

#include "mncontact.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnplanbuilder.h"
#include "mntable.h"

#include <QHash>
#include <QMap>
#include <QStringList>

// Builds two tables, three groups and six guests, then seats three of them and sets proximities.
// Every guest gets a fixed id, because exportRoundTripDifferences() pairs the guests of both plans
// by id and the unnamed ones have no name to go by.
inline void fillExportRoundTripPlan(MNDocument &plan)
{
    MNPlanBuilder build(plan);
    MNTable *top = build.table(QStringLiteral("Top"), 8).add();
    // Nobody is seated here; the three seated guests all go to Top.
    build.table(QStringLiteral("Side"), 6).add();
    MNGroup *tanaka = plan.addGroup(QStringLiteral("G1"), MNGroupContact(), QStringLiteral("Tanaka"),
                                    QString());
    // Ken carries the awkward text: a comma, a line break and double quotes in the notes, and an
    // empty second contact field between two filled ones, so a shifted field shows up as a
    // difference.
    MNGuest *ken = build.guest(QStringLiteral("Ken"), QStringLiteral("Tanaka"))
                           .id(QStringLiteral("K1"))
                           .title(QStringLiteral("Mr"))
                           .gender(MNGuest::Male)
                           .meal(QStringLiteral("Fish"))
                           .rsvp(1)
                           .vip()
                           .notes(QStringLiteral("Arrives late,\nleaves \"early\""))
                           .contact(MNGuestContact(QStringLiteral("0101"), QString(),
                                                   QStringLiteral("0707"),
                                                   QStringLiteral("ken@example.org")))
                           .group(tanaka)
                           .add();
    // An unnamed guest with a meal and a seat of its own, so its values must come back although it
    // has no name.
    MNGuest *extra1 = build.guest(QString()).id(QStringLiteral("K2")).anonymous().rsvp(1)
                              .meal(QStringLiteral("Beef")).group(tanaka).add();
    // Unlike K2, this one has no answer, meal or seat set, only an age, so the defaults have to
    // survive the trip too.
    build.guest(QString()).id(QStringLiteral("K3")).anonymous().age(MNGuest::Child)
            .group(tanaka).add();
    // The address leaves gaps between its filled fields, and this is the one group with notes.
    MNGroup *lee = plan.addGroup(
            QStringLiteral("G2"),
            MNGroupContact(QStringLiteral("1 High St"), QString(), QStringLiteral("Leeds"),
                           QString(), QStringLiteral("LS1"), QStringLiteral("UK"), QString(),
                           QString(), QString(), QStringLiteral("lees@example.org")),
            QStringLiteral("Lee"), QStringLiteral("Both vegetarian"));
    MNGuest *ann = build.guest(QStringLiteral("Ann"), QStringLiteral("Lee"))
                           .id(QStringLiteral("A1"))
                           .title(QStringLiteral("Dr"))
                           .suffix(QStringLiteral("PhD"))
                           .gender(MNGuest::Female)
                           .special(QStringLiteral("Wheelchair"))
                           .rsvp(1)
                           .group(lee)
                           .add();
    // Bob has an rsvp value no other guest has, and stays without a seat.
    MNGuest *bob = build.guest(QStringLiteral("Bob"), QStringLiteral("Lee"))
                           .id(QStringLiteral("B1"))
                           .gender(MNGuest::Male)
                           .rsvp(2)
                           .group(lee)
                           .add();
    MNGroup *fox = plan.addGroup(QStringLiteral("G3"), MNGroupContact(), QStringLiteral("Fox"),
                                 QString());
    // The last name has a space in it and differs from the group's name, Fox, so neither can stand
    // in for the other.
    build.guest(QStringLiteral("Cy"), QStringLiteral("van Fox")).id(QStringLiteral("C1")).rsvp(1)
            .group(fox).add();
    // Seats 0, 2 and 5 leave gaps: an import that filled the seats in turn would put the second
    // guest on seat 1 and be reported.
    plan.assignGuest(ken, top, 0, false, false);
    plan.assignGuest(extra1, top, 2, false, false);
    plan.assignGuest(ann, top, 5, false, false);
    // The defaults go in first so that the two levels set by hand below have the last word. Both
    // of those pairs join a Lee with a Tanaka guest.
    plan.applyGroupProximityDefaults(plan.guests());
    plan.setProximity(ann, ken, MNGuest::NotNextTo, false, false);
    plan.setProximity(bob, extra1, MNGuest::NearTo, false, false);
}

// Empty when every guest of source is in imported under its id with the same
// values, group and seat, with the same groups and proximities; else what
// differs, a line each.
inline QStringList exportRoundTripDifferences(const MNDocument &source, const MNDocument &imported)
{
    // No check ends the function early, so one fault can give several lines. If Bob were lost, the
    // count would read "5 guests, not 6", B1 would be listed as missing, and the proximities would
    // differ by his pair with K2.
    QStringList differences;
    QHash<QString, MNGuest *> byId;
    for (MNGuest *guest : imported.guests())
        byId.insert(guest->id(), guest);
    // The loop below walks the source guests only, so a guest that exists just in the imported
    // plan is noticed by this count.
    if (imported.guests().size() != source.guests().size()) {
        differences << QStringLiteral("%1 guests, not %2")
                               .arg(imported.guests().size())
                               .arg(source.guests().size());
    }
    // Gives "table/seat" by name, since the two plans hold different table objects whose pointers
    // can't be compared. An unseated guest gives an empty string, which differs from any real
    // place.
    const auto place = [](const MNDocument &plan, MNGuest *guest) {
        MNTable *table = nullptr;
        int seat = -1;
        if (!plan.findGuest(guest, &table, &seat) || !table)
            return QString();
        return table->name() + QLatin1Char('/') + table->seatName(seat);
    };
    // Flattens a guest into a list of strings compared position by position. Group notes and
    // contact are checked here, through the group's members; the group check further down compares
    // names alone. A guest without a group gives empty strings there, so the list keeps its
    // length.
    const auto values = [&place](const MNDocument &plan, MNGuest *guest) {
        const MNGroup *group = guest->group();
        return QStringList{guest->isAnon() ? QStringLiteral("unnamed") : QStringLiteral("named"),
                           guest->title(), guest->firstName(), guest->lastName(),
                           guest->suffix(), guest->displayName(), guest->meal(),
                           guest->special(), guest->notes(),
                           QString::number(guest->gender()), QString::number(guest->age()),
                           QString::number(guest->isVip()), QString::number(guest->rsvp()),
                           guest->contact().fields(true).join(QLatin1Char(';')),
                           group ? group->name() : QString(),
                           group ? group->notes() : QString(),
                           group ? group->contact().fields(true).join(QLatin1Char(';'))
                                 : QString(),
                           place(plan, guest)};
    };
    for (MNGuest *guest : source.guests()) {
        MNGuest *other = byId.value(guest->id());
        // An unknown id yields a null pointer, which values() would dereference, hence the
        // continue.
        if (!other) {
            differences << QStringLiteral("%1 (%2) missing").arg(guest->id(), guest->displayName());
            continue;
        }
        const QStringList want = values(source, guest);
        const QStringList got = values(imported, other);
        if (want != got) {
            differences << QStringLiteral("%1: %2 became %3")
                                   .arg(guest->id(), want.join(QLatin1Char('|')),
                                        got.join(QLatin1Char('|')));
        }
    }
    QStringList sourceGroups;
    for (const MNGroup *group : source.groups())
        sourceGroups << group->name();
    QStringList importedGroups;
    for (const MNGroup *group : imported.groups())
        importedGroups << group->name();
    // Sorted so that the order of the groups doesn't matter. Repeated names stay in the lists, so
    // a group imported twice is still a difference.
    sourceGroups.sort();
    importedGroups.sort();
    if (sourceGroups != importedGroups) {
        differences << QStringLiteral("groups %1 became %2")
                               .arg(sourceGroups.join(QLatin1Char(',')),
                                    importedGroups.join(QLatin1Char(',')));
    }
    // Turns the table, keyed by guest pointers, into a map keyed by ids, which can be compared
    // across plans.
    const auto proximities = [](const MNDocument &plan) {
        QMap<QString, int> levels;
        const MNProximityTable table = plan.proximities();
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            // Sorting the two ids gives a pair one key whichever guest comes first: Ann and Ken
            // become "A1-K1" either way.
            QStringList pair{it.key().first->id(), it.key().second->id()};
            pair.sort();
            levels.insert(pair.join(QLatin1Char('-')), it.value());
        }
        return levels;
    };
    if (proximities(source) != proximities(imported)) {
        QStringList want, got;
        // The maps are listed in full, not just the entries that differ, and in key order, so both
        // sides of the message line up for reading.
        const QMap<QString, int> a = proximities(source);
        const QMap<QString, int> b = proximities(imported);
        for (auto it = a.cbegin(); it != a.cend(); ++it)
            want << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        for (auto it = b.cbegin(); it != b.cend(); ++it)
            got << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        differences << QStringLiteral("proximities %1 became %2")
                               .arg(want.join(QLatin1Char(',')), got.join(QLatin1Char(',')));
    }
    return differences;
}

// A small plan that document tests build on: three groups, eight guests, a
// round and a rectangular table and a few proximities.
#pragma once

#include <QList>

class MNDocument;
class MNGroup;
class MNGuest;
class MNTable;

struct MNPlanFixture
{
    // "Smith" (Ann, Bob), "Jones" (Carl, Dora, Eve), "Brown" (Fred).
    QList<MNGroup *> groups;
    // Ann Smith, Bob Smith, Carl Jones, Dora Jones, Eve Jones (a child, declined),
    // Fred Brown (VIP, arrived), Gina Green (locked) and Hugo Hill (cancelled);
    // the last two have no group.
    QList<MNGuest *> guests;
    // "Table 1": round, 8 seats, at (500, 500).
    MNTable *roundTable = nullptr;
    // "Table 2": rectangular, 2 + 1 + 2 + 1 seats, at (1000, 500), near the round one.
    MNTable *rectTable = nullptr;
};

// Builds the plan into an empty document with its signals blocked, so no spy
// sees the building. Proximities: Ann-Bob next to, Carl-Dora near to,
// Fred-Gina not next to, Ann-Hugo not near to, Bob-Carl near not next to.
// With seatGuests, Ann, Bob, Carl and Dora sit on seats 0-3 of the round
// table and Fred and Gina on seats 0 and 1 of the rectangular one; Eve and
// Hugo stay unseated. Nothing is rescored; the plan needs saving.
MNPlanFixture buildSmallPlan(MNDocument &doc, bool seatGuests = true);

// The plan of every element kind: the fixture plan of the current format
// version (tests/data/plans/full_v23.mn), with a table of each remaining shape
// and an anonymous guest with a picture, a seat and a proximity added.
void buildFullPlan(MNDocument &doc);

// The floor plan's display options in the plan's view state: what a plan
// stored comes back unchanged when the plan is written again, and taking it
// over does not mark the plan as needing saving.
#include "mndocument.h"
#include "mnfloorplanfilterstate.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnplanbuilder.h"

#include <QtTest>

#include <memory>

class tst_FloorPlanFilterState : public QObject
{
    Q_OBJECT

private slots:
    void storedStateComesBack();
};

void tst_FloorPlanFilterState::storedStateComesBack()
{
    MNDocument doc;
    MNPlanBuilder(doc).table(QStringLiteral("Top"), 4).at(500, 500).add();
    doc.setCustomFields(
            { MNCustomGuestField(MNGuestProperty::YesNo, QStringLiteral("Vegan"), {}, QVariant(),
                                 QString(), 1.0, 0),
              MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Side"),
                                 { QStringLiteral("A") }, QVariant(), QString(), 1.0, 1) },
            {}, false);
    MNFloorPlanGraphicsView view(nullptr, &doc);
    MNFloorPlanGraphicsViewFilterImpl filter(nullptr, nullptr);
    filter.setView(&view);
    doc.setNeedsSaving(false);

    MNViewSettings::FloorPlan stored;
    stored.nameOrder = MNGuest::nameOrderFromIndex(4);
    stored.showSeats = 9;
    stored.displayTable = 10;
    stored.showPlaceSettings = 3;
    stored.showAge = true;
    stored.showVip = true;
    stored.showLocked = true;
    stored.showSpecial = true;
    stored.showRsvp = true;
    stored.showColourKey = true;
    stored.hideEmptySeats = true;
    stored.customFields = { false, true };
    stored.magnificationSize = 260;
    stored.magnificationLevel = 4.5;
    stored.guidesOn = false;
    stored.tableSpacingOn = true;
    stored.spacingMode = true;
    stored.tableSpacingWithSeats = 1.25;
    stored.tableSpacingWithoutSeats = 0.5;
    stored.seatSpacing = 1.75;
    stored.tableSpacingColour = QColor(10, 20, 30, 40);
    stored.tableSpacingTransparency = 60;
    stored.freeze = true;
    applyFloorPlanFilterState(filter, stored);

    QVERIFY(!doc.needsSaving());
    MNFloorPlanGraphicsScene *scene = view.floorPlanScene();
    QCOMPARE(int(scene->seatDisplay()), 9);
    QCOMPARE(scene->tableDisplay(), 10);
    QCOMPARE(scene->shownCustomField(), 1);
    QVERIFY(scene->showColourKey());

    MNViewSettings::FloorPlan written;
    gatherFloorPlanFilterState(filter, written);
    QCOMPARE(written.nameOrder, stored.nameOrder);
    QCOMPARE(written.showSeats, stored.showSeats);
    QCOMPARE(written.displayTable, stored.displayTable);
    QCOMPARE(written.showPlaceSettings, stored.showPlaceSettings);
    QCOMPARE(written.showHeatmap, false);
    QCOMPARE(written.showGender, false);
    QCOMPARE(written.showGroups, false);
    QCOMPARE(written.showMeal, false);
    QVERIFY(written.showAge && written.showVip && written.showLocked && written.showSpecial
            && written.showRsvp);
    QVERIFY(written.showColourKey);
    QVERIFY(written.hideEmptySeats);
    QCOMPARE(written.customFields, stored.customFields);
    QCOMPARE(written.magnificationSize, 260);
    QCOMPARE(written.magnificationLevel, 4.5);
    QVERIFY(!written.guidesOn);
    QVERIFY(written.tableSpacingOn && written.spacingMode);
    QCOMPARE(written.tableSpacingWithSeats, 1.25);
    QCOMPARE(written.tableSpacingWithoutSeats, 0.5);
    QCOMPARE(written.seatSpacing, 1.75);
    QCOMPARE(written.tableSpacingColour, QColor(10, 20, 30, 40));
    QCOMPARE(written.tableSpacingTransparency, 60);
    QVERIFY(written.freeze);
}

QTEST_MAIN(tst_FloorPlanFilterState)
#include "tst_floorplanfilterstate.moc"

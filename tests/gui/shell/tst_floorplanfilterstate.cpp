// The floor plan's display options in the plan's view state: what a plan
// stored comes back unchanged when the plan is written again, taking it over
// does not mark the plan as needing saving, and choices made in the bar
// survive saving and opening the plan.
#include "mndocument.h"
#include "mntestsupport.h"
#include "mnfloorplanfilterstate.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmainwinimpl.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnseatdisplay.h"
#include "mnfloorplanobjects.h"
#include "mnstubshell.h"
#include "mnshellfixture.h"
#include "mntestmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The window's part in taking a plan's state over: the bar's work is one
// command of the plan's history.
class PlanShell : public MNStubShell
{
public:
    // Keeps a bare pointer and takes no ownership. In the test the document is declared before the
    // shell, so it is destroyed after it and the pointer stays valid.
    explicit PlanShell(MNDocument *document) : m_document(document) { }
    MNDocument *getDocument() const override { return m_document; }
    // Does nothing with the request, so a checkpoint asked of this shell leaves no step in a
    // history.
    void addUndoCheckpoint(const QString &) override { }

private:
    MNDocument *m_document;
};

} // namespace

// The first test drives a bar and a view without a main window, through the apply and gather
// functions; the second goes through the whole window and a file on disk.
class tst_FloorPlanFilterState : public QObject
{
    Q_OBJECT

private slots:
    void storedStateComesBack();
    void displayOptionsSurviveSaveAndOpen();
};

// Applies a filled set of options to the bar, looks at the scene, then gathers the options into a
// fresh struct. The look at the scene in between matters: a value that was only kept in the bar
// and never passed on would fail there.
void tst_FloorPlanFilterState::storedStateComesBack()
{
    // Declared first because the shell and the view below hold its address; locals are destroyed
    // in reverse order.
    MNDocument doc;
    MNPlanBuilder(doc).table(QStringLiteral("Top"), 4).at(500, 500).add();
    // Two fields, so that position counts: Vegan is 0 and Side is 1. The stored list { false, true
    // } further down therefore chooses Side.
    doc.setCustomFields(
            { MNCustomGuestField(MNGuestProperty::YesNo, QStringLiteral("Vegan"), {}, QVariant(),
                                 QString(), 1.0, 0),
              MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Side"),
                                 { QStringLiteral("A") }, QVariant(), QString(), 1.0, 1) },
            {}, false);
    // As read from a file: the fields' values have their colours.
    doc.updateVisualizationColours(false);
    // Written with its colour key shown, the plan holds the key at its place.
    MNColourKey *key = doc.floorPlanColourKey();
    // Placed by hand before the plan is marked as saved, so the move itself is not the change that
    // the needsSaving() check looks for.
    key->setPosition(QPointF(900, 300));
    const double keyZ = key->z();
    PlanShell shell(&doc);
    MNFloorPlanGraphicsView view(nullptr, &doc);
    MNFloorPlanGraphicsViewFilterImpl filter(nullptr, nullptr);
    filter.setView(&view);
    // Has to come after the set-up and right before the options are applied: building the plan,
    // adding fields and moving the key are changes too, and would hide whether applying the
    // options made one.
    markPlanSaved(&doc);

    MNViewSettings::FloorPlan stored;
    // Holds a name order code, not a place in the combo box; place 4 is turned into its code here.
    stored.nameOrder = MNGuest::nameOrderFromIndex(4);
    stored.showSeats = 9;
    stored.displayTable = 10;
    stored.showPlaceSettings = 3;
    // These five flags are switched on while heatmap, gender, groups and meal are not touched, so
    // the checks after gathering can tell one group from the other.
    stored.showAge = true;
    stored.showVip = true;
    stored.showLocked = true;
    stored.showSpecial = true;
    stored.showRsvp = true;
    stored.showColourKey = true;
    stored.hideEmptySeats = true;
    // One entry for each custom field, in the order they were given to the document.
    stored.customFields = { false, true };
    stored.magnificationSize = 260;
    stored.magnificationLevel = 4.5;
    stored.guidesOn = false;
    stored.tableSpacingOn = true;
    stored.spacingMode = true;
    // The three spacings differ from each other (1.25, 0.5 and 1.75), so two of them swapped on
    // the way in or out would show.
    stored.tableSpacingWithSeats = 1.25;
    stored.tableSpacingWithoutSeats = 0.5;
    stored.seatSpacing = 1.75;
    // The colour carries its own alpha of 40 beside the separate transparency of 60. QColor
    // compares alpha as well, so neither number may overwrite the other.
    stored.tableSpacingColour = QColor(10, 20, 30, 40);
    stored.tableSpacingTransparency = 60;
    stored.freeze = true;
    applyFloorPlanFilterState(filter, stored);

    // Asked before anything else is done with the bar, so a change found here can only come from
    // applying the options.
    QVERIFY(!doc.needsSaving());
    // The key was already on the plan. Showing it again must leave its place and its stacking
    // order alone, or a plan would look different after each opening.
    QCOMPARE(key->position(), QPointF(900, 300));
    QCOMPARE(key->z(), keyZ);
    MNFloorPlanGraphicsScene *scene = view.floorPlanScene();
    QCOMPARE(int(scene->seatDisplay()), 9);
    QCOMPARE(scene->tableDisplay(), 10);
    // The list { false, true } arrives in the scene as the position of the entry that is on, here
    // 1.
    QCOMPARE(scene->shownCustomField(), 1);
    QVERIFY(scene->showColourKey());

    MNViewSettings::FloorPlan written;
    gatherFloorPlanFilterState(filter, written);
    QCOMPARE(written.nameOrder, stored.nameOrder);
    QCOMPARE(written.showSeats, stored.showSeats);
    QCOMPARE(written.displayTable, stored.displayTable);
    QCOMPARE(written.showPlaceSettings, stored.showPlaceSettings);
    // These four were not set in the stored options, so taking over the other flags must not
    // switch them on.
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

// Chooses in the bar, saves, undoes each choice, opens the file and expects the first choices
// back.
void tst_FloorPlanFilterState::displayOptionsSurviveSaveAndOpen()
{
    MNShellFixture shell;
    QTemporaryDir dir;
    MNMainWinImpl *window = shell.window();
    buildSmallPlan(*window->getDocument());
    MNFloorPlanGraphicsViewFilterImpl *bar = window->getTopPane()->getFloorPlanFilter();
    MNFloorPlanGraphicsScene *scene = window->getTopPane()->getFloorPlanView()->floorPlanScene();
    // Finds a button by its object name, so a button renamed in the bar has to be renamed here
    // too.
    const auto button = [bar](const char *name) {
        return bar->findChild<QPushButton *>(QLatin1String(name));
    };
    // Setting the index from code does not emit activated(), which Qt keeps for choices by the
    // user, so it is emitted by hand.
    const auto choose = [bar](const char *name, int position) {
        auto *combo = bar->findChild<QComboBox *>(QLatin1String(name));
        combo->setCurrentIndex(position);
        emit combo->activated(position);
    };

    // As the user would: colour by group, names last-first, a chair per
    // seat, and the tables' free seats.
    button("m_groupsButton")->click();
    choose("m_nameOrderComboBox", 2);
    choose("m_seatDisplayCombo", 2);
    choose("m_tableDisplayCombo", 8);
    QVERIFY(scene->showGroups());
    // Frozen, without guide lines.
    MNFloorPlanGraphicsView *view = window->getTopPane()->getFloorPlanView();
    auto *freeze = bar->findChild<QCheckBox *>(QStringLiteral("m_freezeFloorPlanCheckBox"));
    freeze->click();
    // One click each is enough only because the window starts unfrozen and with guide lines on;
    // the next check would fail if either default changed.
    button("m_guidesButton")->click();
    QVERIFY(view->isFrozen() && !view->showGuideLines());
    // Proximity lines come and go with the button.
    QTest::mousePress(button("m_allAffinitiesButton"), Qt::LeftButton);
    QTest::mouseRelease(button("m_allAffinitiesButton"), Qt::LeftButton);
    QCOMPARE(scene->proximityLineCount(), 0);
    QVERIFY(window->getDocument()->needsSaving());

    const QString plan = dir.filePath(QStringLiteral("party.mn"));
    QVERIFY(window->saveToFile(plan));
    // Moves the choices away from what was saved. Without this the later checks would pass even if
    // opening the plan restored nothing.
    button("m_groupsButton")->click();
    choose("m_nameOrderComboBox", 0);
    choose("m_seatDisplayCombo", 0);
    choose("m_tableDisplayCombo", 0);
    freeze->click();
    button("m_guidesButton")->click();

    // The bar's check box, the view and the scene were fetched before the open and are used after
    // it, so opening has to fill these same objects and not replace them.
    QVERIFY(window->openPlanFile(plan, false, true));
    QVERIFY(freeze->isChecked() && view->isFrozen());
    QVERIFY(!button("m_guidesButton")->isChecked() && !view->showGuideLines());
    QVERIFY(button("m_groupsButton")->isChecked());
    QVERIFY(scene->showGroups());
    // The choice is checked in the bar and in the scene, since either could be restored without
    // the other.
    QCOMPARE(bar->nameOrderCode(), MNGuest::nameOrderFromIndex(2));
    QCOMPARE(scene->nameOrder(), MNGuest::nameOrderFromIndex(2));
    QCOMPARE(bar->seatDisplayMode(), seatDisplayModeForComboIndex(2));
    QCOMPARE(int(scene->seatDisplay()), seatDisplayModeForComboIndex(2));
    // Combo position and mode are different numbers: position 8 was chosen above, and its mode is
    // 6.
    QCOMPARE(bar->tableDisplayMode(), 6);
    QCOMPARE(scene->tableDisplay(), 6);
    // Restoring the choices goes through the same bar, yet must not count as a change by the user.
    QVERIFY(!window->getDocument()->needsSaving());
}

// The moc output is included after this because the Q_OBJECT class is defined in a source file and
// not in a header.
MN_TEST_MAIN(tst_FloorPlanFilterState)
#include "tst_floorplanfilterstate.moc"

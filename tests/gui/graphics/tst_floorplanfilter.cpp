// The floor plan's filter bar: the display combos and their rules for the
// marker, colouring and hold-down buttons, one colouring at a time, the colour
// key, the issue displays' message, and a plan's stored settings taken over
// without a change to the plan.
#include "mncustomvizbuttonswidget.h"
#include "mntestsupport.h"
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnplanbuilder.h"
#include "mnseatdisplay.h"
#include "mnseatgraphicsitem.h"
#include "mnsharedwidgets.h"
#include "mnstubshell.h"
#include "mnshellfixture.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntestmain.h"
#include "mnwallgraphicsitem.h"

#include <QCheckBox>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Age belongs to this list because its button greys out and unchecks with the others, yet it does
// not join in the one-at-a-time rule: seatDisplayRules has groups and age on together.
const char *const kColourings[] = { "m_heatmapButton", "m_genderButton", "m_groupsButton",
                                    "m_ageButton", "m_mealButton" };
// With a seat display that has no plain symbol these buttons go disabled and unchecked like the
// colourings, but the scene keeps their options, so the two lists need separate checks.
const char *const kMarkers[] = { "m_vipButton", "m_lockedButton", "m_specialButton",
                                 "m_rsvpButton" };
// These follow whether the display shows names, not whether it shows plain symbols. Their lines
// are there from mouse press to release, so the tests send real mouse events instead of
// setChecked.
const char *const kHoldDown[] = { "m_lovesButton",   "m_likesButton",
                                  "m_couplesButton", "m_dislikesButton",
                                  "m_hatesButton",   "m_allAffinitiesButton",
                                  "m_clashesButton", "m_criticalClashesButton" };

// Counts the view choices the bar announces: the window derives the plan's
// mark from them (the bar alone has no view state to compare).
class ChoiceShell : public MNStubShell
{
public:
    // The document is borrowed. Tests put the shell on the stack, so it is gone before cleanup
    // deletes the document.
    explicit ChoiceShell(MNDocument *document) : m_document(document) { }
    MNDocument *getDocument() const override { return m_document; }
    // Checkpoints are dropped, since these tests look at view choices and the plan's saved mark,
    // not at undo.
    void addUndoCheckpoint(const QString &) override { }
    // Tests ask only for more than zero, so one action may announce its change several times
    // without failing them.
    void viewChoiceChanged() override { ++choices; }
    int choices = 0;

private:
    MNDocument *m_document;
};

} // namespace

// Qt Test runs init and cleanup around each test function and again around each data row, so a
// test starts with its own document, view and bar and may leave them in any state.
class tst_FloorPlanFilter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newBarShowsRowOneOnly();
    // Qt Test pairs a function with its rows by the _data suffix, so both must be renamed
    // together.
    void seatDisplayRules_data();
    void seatDisplayRules();
    void comboContents();
    void tableDisplayPositions_data();
    void tableDisplayPositions();
    void oneColouringAtATime();
    void colourKeyFollowsTheColourings();
    void fieldColouringFollowsTheFields();
    void tooManyConflictsMessage_data();
    void tooManyConflictsMessage();
    void customProximitiesFollowEachFieldsOwnValues_data();
    void customProximitiesFollowEachFieldsOwnValues();
    void storedSettingsChangeNothing();
    void searchSelectsMatchingItems();
    void freezeThroughTheBar();
    void layoutCommandsRefuseWhileFrozen_data();
    void layoutCommandsRefuseWhileFrozen();
    void wallsButtonOpensTheLineTool();
    void alignButtonsLineUpTheSelection();
    void spacingButtonShowsTheSpacingWindow();
    void savedDisplayButtonsMarkThePlan_data();
    void savedDisplayButtonsMarkThePlan();
    void alignNeedsTwoAlignableItems();

private:
    // Looks a child up by its object name, so renaming a widget in the bar's form breaks the tests
    // at run time and not when they are compiled.
    QPushButton *button(const char *name) const;
    QComboBox *combo(const char *name) const;
    void activate(QComboBox *box, int position);

    // The later members lean on this one: the view is built on the document and the bar is
    // attached to the view. They are made in that order and let go of from the user back to the
    // used.
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<MNFloorPlanGraphicsView> m_view;
    std::unique_ptr<MNFloorPlanGraphicsViewFilterImpl> m_filter;
    // Collects the message boxes raised during a test, so that their texts and buttons can be
    // compared.
    std::unique_ptr<MNMessageLog> m_messages;
};

void tst_FloorPlanFilter::init()
{
    m_doc = std::make_unique<MNDocument>();
    m_messages = std::make_unique<MNMessageLog>();
    // A plan with nothing in it is never marked as needing saving.
    MNPlanBuilder(*m_doc).table(QStringLiteral("Head"), 4).at(2500, 2500).add();
    // The view is given a bare pointer to the document, which therefore has to outlive it.
    m_view = std::make_unique<MNFloorPlanGraphicsView>(nullptr, m_doc.get());
    // As the pane builds it: the bar first, the view attached after.
    m_filter = std::make_unique<MNFloorPlanGraphicsViewFilterImpl>(nullptr, nullptr);
    // From here the bar has a scene to act on; the tests read the results from that scene.
    m_filter->setView(m_view.get());
}

void tst_FloorPlanFilter::cleanup()
{
    // The bar goes first because it works on the view, and the document last because the view was
    // built on it.
    m_filter.reset();
    m_view.reset();
    m_messages.reset();
    m_doc.reset();
}

QPushButton *tst_FloorPlanFilter::button(const char *name) const
{
    // findChild searches the whole tree below the bar, so a button inside the part that is folded
    // away is found as well.
    auto *found = m_filter->findChild<QPushButton *>(QLatin1String(name));
    if (!found)
        qFatal("no button %s", name);
    // A missing button ends the run through qFatal, so callers need no null check. QVERIFY could
    // not be used here, as it returns without a value on failure.
    return found;
}

QComboBox *tst_FloorPlanFilter::combo(const char *name) const
{
    auto *found = m_filter->findChild<QComboBox *>(QLatin1String(name));
    if (!found)
        qFatal("no combo %s", name);
    return found;
}

// Stands in for a user's choice. Setting the index in code does not emit activated, which Qt keeps
// for the user, so the signal is sent by hand. It goes out even if the position was already the
// current one.
void tst_FloorPlanFilter::activate(QComboBox *box, int position)
{
    box->setCurrentIndex(position);
    emit box->activated(position);
}

void tst_FloorPlanFilter::newBarShowsRowOneOnly()
{
    // A child counts as visible only when its window is shown, so without this the check on the
    // second row would pass whatever the bar did.
    m_filter->show();
    QVERIFY(!m_filter->findChild<QWidget *>(QStringLiteral("m_revealWidget"))->isVisible());
    // Nothing is selected and no colouring is on in a new bar, so the commands that need either
    // have to be off.
    for (const char *name :
         { "m_sizeBackgroundButton", "m_tableLayoutButton", "m_vertAlignButton",
           "m_horizAlignButton", "m_rotateClockwiseButton", "m_rotateAntiClockwiseButton",
           "m_moveToBackButton", "m_colourKeyButton" })
        QVERIFY2(!button(name)->isEnabled(), name);
    QVERIFY(m_filter->findLineEdit()->isEnabled());
    QCOMPARE(m_filter->findLineEdit()->hintText(), QStringLiteral("Search floor plan"));

    // Revealing through the button itself also proves that the button is connected to the row it
    // opens.
    m_filter->findChild<MNRevealButton *>(QStringLiteral("m_revealButton"))->setRevealed(true);
    QVERIFY(m_filter->findChild<QWidget *>(QStringLiteral("m_revealWidget"))->isVisible());
    QVERIFY(m_filter->customVizButtonsContainer());
}

void tst_FloorPlanFilter::seatDisplayRules_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("seats");
    QTest::addColumn<bool>("names");

    // One row for each display in combo order. The expected values come from the same rule
    // functions the program has, so the test holds the bar to those rules and does not check the
    // rules themselves.
    for (int position = 0; position < MNSeatDisplay::Count; ++position) {
        const int mode = seatDisplayModeForComboIndex(position);
        // The name goes in as an argument to a fixed format, so a percent sign in it could not be
        // misread.
        QTest::addRow("%s", qPrintable(seatDisplayName(mode)))
                << position << seatDisplayShowsPlainSymbol(mode) << seatDisplayShowsName(mode);
    }
}

void tst_FloorPlanFilter::seatDisplayRules()
{
    QFETCH(int, position);
    QFETCH(bool, seats);
    QFETCH(bool, names);

    ChoiceShell shell(m_doc.get());
    MNFloorPlanGraphicsScene *scene = m_view->floorPlanScene();
    // Groups and age go on together since they do not exclude each other. That gives two scene
    // options that must fall when a display without plain symbols is chosen.
    button("m_groupsButton")->setChecked(true);
    button("m_ageButton")->setChecked(true);
    for (const char *name : kMarkers)
        button(name)->setChecked(true);
    // Makes sure the options really were on, or finding them off later would prove nothing.
    QVERIFY(scene->showGroups() && scene->showAge() && scene->showVip() && scene->showRsvp());

    // Worked out before the choice is made: the row for the display already shown changes nothing
    // and must not be announced.
    const bool changed = int(scene->seatDisplay()) != seatDisplayModeForComboIndex(position);
    // The buttons pressed above may have been announced too, so counting starts afresh here.
    shell.choices = 0;
    activate(combo("m_seatDisplayCombo"), position);
    QCOMPARE(int(scene->seatDisplay()), seatDisplayModeForComboIndex(position));
    for (const char *name : kColourings) {
        // The colourings that were never switched on are checked as well: the display decides
        // whether a button can be used, whatever its state.
        QCOMPARE(button(name)->isEnabled(), seats);
        if (!seats)
            QVERIFY2(!button(name)->isChecked(), name);
    }
    for (const char *name : kMarkers) {
        QCOMPARE(button(name)->isEnabled(), seats);
        // The markers were all checked above, so with plain symbols they must still be checked,
        // and without them unchecked.
        QCOMPARE(button(name)->isChecked(), seats);
    }
    // The custom fields' buttons are disabled through their container, so the rule also covers a
    // plan without fields, as here.
    QCOMPARE(m_filter->customVizButtonsContainer()->isEnabled(), seats);
    for (const char *name : kHoldDown)
        QCOMPARE(button(name)->isEnabled(), names);
    // Colourings go off in the scene; markers stay there for later.
    QCOMPARE(scene->showGroups(), seats);
    QCOMPARE(scene->showAge(), seats);
    // Holds in both cases: unchecking a marker's button because of the display must not pass on to
    // the scene as if the user had switched it off.
    QVERIFY(scene->showVip() && scene->showLocked() && scene->showSpecial() && scene->showRsvp());
    // Saved with the plan's view: announced when it changed.
    QCOMPARE(shell.choices > 0, changed);
}

void tst_FloorPlanFilter::comboContents()
{
    QCOMPARE(combo("m_seatDisplayCombo")->count(), 14);
    // Positions count from 0, so this is the eleventh entry.
    QCOMPARE(combo("m_seatDisplayCombo")->itemText(10), QStringLiteral("Name only"));
    QCOMPARE(combo("m_tableDisplayCombo")->count(), 12);
    QCOMPARE(combo("m_placesComboBox")->count(), 5);
    QComboBox *names = combo("m_nameOrderComboBox");
    // Entries 0 to 16 are fixed, and the custom fields are added behind them.
    QCOMPARE(names->count(), 17);
    QCOMPARE(names->itemText(16), QStringLiteral("Custom name..."));

    m_doc->setCustomFields({ MNCustomGuestField(MNGuestProperty::YesNo, QStringLiteral("Vegan"), {},
                                                QVariant(), QString(), 1.0, 0),
                             MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Team"), {},
                                                QVariant(), QString(), 1.0, 1) },
                           {}, false);
    // The bar follows the document by itself, with no refresh asked for here: 17 fixed entries and
    // 2 fields make 19, with Vegan at 17 and Team at 18.
    QCOMPARE(names->count(), 19);
    QCOMPARE(names->itemText(18), QStringLiteral("Team"));

    // The position held goes when its field goes, and the guests' texts
    // fall back to the first order.
    activate(names, 18);
    // The name order is held as the combo's position, unlike the table display, which has mode
    // numbers of its own.
    QCOMPARE(m_view->floorPlanScene()->nameOrder(), 18);
    m_doc->setCustomFields({ MNCustomGuestField(MNGuestProperty::YesNo, QStringLiteral("Vegan"), {},
                                                QVariant(), QString(), 1.0, 0) },
                           {}, false);
    // With one field left the positions run from 0 to 17, so the 18 held until now points past the
    // end.
    QCOMPARE(names->count(), 18);
    QCOMPARE(names->currentIndex(), 0);
    // Combo and scene must fall back together, or the scene would go on with an order that has no
    // entry.
    QCOMPARE(m_view->floorPlanScene()->nameOrder(), 0);
}

void tst_FloorPlanFilter::tableDisplayPositions_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");

    // Position and mode agree for the first entry but not in general: position 4 stands for mode 8
    // and position 6 for mode 4. A mix-up of the two numbers therefore shows in the other rows.
    QTest::newRow("Name") << 0 << 0 << QStringLiteral("Name");
    QTest::newRow("Name+arrived") << 4 << 8 << QStringLiteral("Name+arrived");
    QTest::newRow("Seats") << 6 << 4 << QStringLiteral("Seats");
    QTest::newRow("Unarrived") << 10 << 11 << QStringLiteral("Unarrived");
    QTest::newRow("None") << 11 << 7 << QStringLiteral("None");
}

void tst_FloorPlanFilter::tableDisplayPositions()
{
    QFETCH(int, position);
    QFETCH(int, mode);
    QFETCH(QString, text);

    QComboBox *tables = combo("m_tableDisplayCombo");
    QCOMPARE(tables->itemText(position), text);
    activate(tables, position);
    // The scene and the bar hold the mode, not the position.
    QCOMPARE(m_view->floorPlanScene()->tableDisplay(), mode);
    QCOMPARE(tableDisplayModeForComboIndex(position), mode);
    // The way back has to agree as well, since a stored mode is turned into a combo position when
    // a plan's settings are applied.
    QCOMPARE(comboIndexForTableDisplayMode(mode), position);
    QCOMPARE(m_filter->tableDisplayMode(), mode);
}

void tst_FloorPlanFilter::oneColouringAtATime()
{
    MNFloorPlanGraphicsScene *scene = m_view->floorPlanScene();
    // setChecked emits toggled but not clicked, so this also shows that the bar reacts to a change
    // of state made in code.
    button("m_genderButton")->setChecked(true);
    button("m_ageButton")->setChecked(true);
    button("m_mealButton")->setChecked(true);
    // Meal came last and took over from gender. Button and scene are both checked, because one
    // could change without the other.
    QVERIFY(!button("m_genderButton")->isChecked());
    QVERIFY(!scene->showGender());
    QVERIFY(scene->showMeal());
    // A marker is no colouring.
    QVERIFY(button("m_ageButton")->isChecked() && scene->showAge());

    button("m_heatmapButton")->setChecked(true);
    QVERIFY(!button("m_mealButton")->isChecked() && !scene->showMeal());
    QVERIFY(scene->showHeatmap());

    // A custom field's colouring turns the others off, and they turn it off.
    m_doc->setCustomFields({ MNCustomGuestField(MNGuestProperty::YesNo, QStringLiteral("Vegan"), {},
                                                QVariant(), QString(), 1.0, 0) },
                           {}, false);
    // Field buttons are asked for by the field's place in the document's list, here 0.
    m_filter->customVizButtons()->buttonForField(0)->click();
    QVERIFY(!button("m_heatmapButton")->isChecked() && !scene->showHeatmap());
    QCOMPARE(scene->shownCustomField(), 0);
    // One state per field, in the order of the list.
    QCOMPARE(m_filter->customFieldStates(), QList<bool> { true });
    button("m_groupsButton")->setChecked(true);
    // -1 means that no field colours the seats. It is needed because 0 is a real field.
    QCOMPARE(scene->shownCustomField(), -1);
    QCOMPARE(m_filter->customFieldStates(), QList<bool> { false });
}

void tst_FloorPlanFilter::colourKeyFollowsTheColourings()
{
    MNFloorPlanGraphicsScene *scene = m_view->floorPlanScene();
    QPushButton *key = button("m_colourKeyButton");
    // The heatmap alone offers no key, so the key's button follows which colouring is on and not
    // merely that one is.
    button("m_heatmapButton")->setChecked(true);
    QVERIFY(!key->isEnabled());
    button("m_genderButton")->setChecked(true);
    QVERIFY(key->isEnabled());
    // The key is shown first, so that switching the colouring off has something to hide.
    key->setChecked(true);
    QVERIFY(scene->showColourKey());
    button("m_genderButton")->setChecked(false);
    QVERIFY(!key->isEnabled());
    // Disabling alone would not do: a button left checked would disagree with the scene, where the
    // key is gone.
    QVERIFY(!key->isChecked());
    QVERIFY(!scene->showColourKey());
}

void tst_FloorPlanFilter::fieldColouringFollowsTheFields()
{
    const MNCustomGuestField vegan(MNGuestProperty::YesNo, QStringLiteral("Vegan"), {}, QVariant(),
                                   QString(), 1.0, 0);
    const MNCustomGuestField team(MNGuestProperty::Text, QStringLiteral("Team"), {}, QVariant(),
                                  QString(), 1.0, 0);
    // The two fields differ in kind: a yes/no field can colour the seats and a text field cannot.
    // The steps below swap them in and out at the same place in the list.
    MNFloorPlanGraphicsScene *scene = m_view->floorPlanScene();
    MNCustomVizButtonsWidget *strip = m_filter->customVizButtons();
    m_doc->setCustomFields({ vegan }, {}, false);
    // Setting the fields is enough to give the strip its buttons.
    QVERIFY(strip->buttonForField(0));
    strip->buttonForField(0)->click();
    QCOMPARE(scene->shownCustomField(), 0);
    // A field's colouring has a key, just as gender has.
    QVERIFY(button("m_colourKeyButton")->isEnabled());

    // A field that can colour the seats at the same place keeps the colouring.
    m_doc->setCustomFields({ vegan, team }, {}, false);
    QCOMPARE(scene->shownCustomField(), 0);
    // The added text field gets a state of its own, which stays false.
    QCOMPARE(m_filter->customFieldStates(), (QList<bool> { true, false }));
    // Another colouring takes over from the field.
    button("m_mealButton")->click();
    // The scene and the strip's button are checked separately, since the field has to be released
    // in both.
    QCOMPARE(scene->shownCustomField(), -1);
    QVERIFY(!strip->buttonForField(0)->isChecked());
    strip->buttonForField(0)->click();
    QVERIFY(!button("m_mealButton")->isChecked() && !scene->showMeal());
    // Releasing the field's button turns its colouring off.
    strip->buttonForField(0)->click();
    QCOMPARE(scene->shownCustomField(), -1);
    // Switched on once more, so that the next change of fields has a colouring to end.
    strip->buttonForField(0)->click();
    // A text field cannot colour the seats.
    m_doc->setCustomFields({ team }, {}, false);
    // Place 0 still has a field, so checking only that the index exists would keep a colouring
    // that cannot be drawn.
    QCOMPARE(scene->shownCustomField(), -1);
    QCOMPARE(m_filter->customFieldStates(), QList<bool> { false });
}

void tst_FloorPlanFilter::tooManyConflictsMessage_data()
{
    // The keys held decide the hint: without Shift it suggests Shift, with Shift there is nothing
    // more to suggest, and with Alt as well it suggests letting Alt go.
    QTest::addColumn<int>("keys");
    QTest::addColumn<QString>("text");

    const QString base = QStringLiteral("There are > 2000 conflicts. Too many to display.");
    QTest::newRow("no keys") << int(Qt::NoModifier)
                             << base
                    + QStringLiteral(" Try again holding down the Shift key to "
                                     "only show conflicts for selected guests.");
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << base;
    QTest::newRow("Shift and Alt")
            << int(Qt::ShiftModifier | Qt::AltModifier)
            << base + QStringLiteral(" To ignore custom proximities, don't hold down the Alt key.");
}

void tst_FloorPlanFilter::tooManyConflictsMessage()
{
    QFETCH(int, keys);
    QFETCH(QString, text);

    // 2016 pairs at one table that wish not to be near each other.
    MNPlanBuilder plan(*m_doc);
    // 64 guests make 64 * 63 / 2 = 2016 pairs, just over the limit of 2000.
    MNTable *table = plan.table(QStringLiteral("Top"), 64).at(1500, 1500).add();
    QList<MNGuest *> guests;
    for (int i = 0; i < 64; ++i) {
        guests << plan.guest(QStringLiteral("G%1").arg(i)).add();
        // Guest i takes seat i, which fills the table.
        m_doc->assignGuest(guests.last(), table, i, false, false);
    }
    for (int i = 0; i < 64; ++i) {
        // Starting at i + 1 visits each pair once and never pairs a guest with itself.
        for (int j = i + 1; j < 64; ++j)
            m_doc->setProximity(guests.at(i), guests.at(j), 4, false, false);
    }
    // Brings the scene up to date with the plan, so that the new table has an item to find and
    // select.
    m_view->floorPlanScene()->updateOnRefresh();
    // With Shift only the conflicts of selected guests count. Selecting the table takes in its
    // guests, so the Shift rows go over the limit as well.
    m_view->floorPlanScene()->findTableItem(table)->setSelected(true);

    m_filter->show();
    // The press is sent to a widget on screen, so the window has to be up first.
    QVERIFY(QTest::qWaitForWindowExposed(m_filter.get()));
    QPushButton *clashes = button("m_clashesButton");
    QTest::mousePress(clashes, Qt::LeftButton, Qt::KeyboardModifiers(keys));
    // Comparing the whole list also proves that the message came once, not once for each pair over
    // the limit.
    QCOMPARE(m_messages->texts(), QStringList { text });
    // Drawing stops with the first line past the limit, so 2001 lines exist and not 2016.
    QCOMPARE(m_view->floorPlanScene()->proximityLineCount(), 2001);
    // Releasing removes what the refused display left.
    QTest::mouseRelease(clashes, Qt::LeftButton, Qt::KeyboardModifiers(keys));
    QCOMPARE(m_view->floorPlanScene()->proximityLineCount(), 0);
}

void tst_FloorPlanFilter::customProximitiesFollowEachFieldsOwnValues_data()
{
    QTest::addColumn<bool>("reordered");
    // Both rows expect the same pairs, as moving a field in the list must not change which values
    // it reads.
    QTest::newRow("fields in the order of their values") << false;
    QTest::newRow("fields moved up or down") << true;
}

// "Next to" held with Alt draws the pairs whose values of some field wish
// them next to each other: each field reads the guests' values it owns,
// wherever the field stands in the list.
void tst_FloorPlanFilter::customProximitiesFollowEachFieldsOwnValues()
{
    QFETCH(bool, reordered);
    // The values are positions in each field's list of choices, so Meat and Red are both 0, and
    // Fish and Blue both 1. Reading the wrong field's value therefore gives a valid but wrong
    // answer.
    enum { Meat, Fish };
    enum { Red, Blue };
    MNCustomGuestField diet(MNGuestProperty::Selection, QStringLiteral("Diet"),
                            { QStringLiteral("Meat"), QStringLiteral("Fish") }, QVariant(),
                            QString(), 1.0, 0);
    // The last constructor argument, 0 for Diet and 1 for Team, says which of a guest's values
    // belongs to the field. It stays the same when the fields are reordered.
    diet.setAffinity(Meat, Meat, MNGuest::NextTo);
    MNCustomGuestField team(MNGuestProperty::Selection, QStringLiteral("Team"),
                            { QStringLiteral("Red"), QStringLiteral("Blue") }, QVariant(),
                            QString(), 1.0, 1);
    team.setAffinity(Blue, Blue, MNGuest::NextTo);
    // Red with blue wishes apart, yet G1-G3 and G2-G3 are still expected below: a wish of one
    // field is drawn even where another field wishes the opposite.
    team.setAffinity(Red, Blue, MNGuest::NotNextTo);
    m_doc->setCustomFields(reordered ? QList<MNCustomGuestField> { team, diet }
                                     : QList<MNCustomGuestField> { diet, team },
                           {}, false);

    // Values by field: diet first, then team.
    const QList<QList<QVariant>> values = {
        { Meat, Red }, { Meat, Red }, { Meat, Blue }, { Fish, Blue }
    };
    MNPlanBuilder plan(*m_doc);
    MNTable *table = plan.table(QStringLiteral("Top"), 4).at(1500, 1500).add();
    QList<MNGuest *> guests;
    for (int i = 0; i < values.size(); ++i) {
        // The values are given in the fields' own numbering, in both rows alike.
        guests << plan.guest(QStringLiteral("G%1").arg(i + 1)).customValues(values.at(i)).add();
        m_doc->assignGuest(guests.last(), table, i, false, false);
    }
    MNFloorPlanGraphicsScene *scene = m_view->floorPlanScene();
    scene->updateOnRefresh();

    m_filter->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_filter.get()));
    QPushButton *nextTo = button("m_lovesButton");
    // Alt brings the custom fields into the display. No wishes are set between the guests
    // themselves, so the lines come from the fields.
    QTest::mousePress(nextTo, Qt::LeftButton, Qt::AltModifier);
    QVERIFY(m_messages->entries.isEmpty());

    // Each line joins the seats of a pair; named by the guests' numbers.
    const auto guestAt = [&](const QPointF &point) {
        // Gives the guest's number counted from 1. A point more than half a unit from the seats
        // gives 0, which shows up as G0 in the comparison instead of being passed over.
        for (int i = 0; i < guests.size(); ++i) {
            if (QLineF(scene->seatItemOfGuest(guests.at(i))->scenePos(), point).length() < 0.5)
                return i + 1;
        }
        return 0;
    };
    QStringList pairs;
    for (QGraphicsItem *link : scene->links()) {
        QPointF from;
        QPointF to;
        // A link may be a straight line or a curve, and each tells its ends differently. Any other
        // kind would leave both points at the origin.
        if (auto *line = dynamic_cast<QGraphicsLineItem *>(link)) {
            from = line->line().p1();
            to = line->line().p2();
        } else if (auto *curve = dynamic_cast<QGraphicsPathItem *>(link)) {
            // The first element of a path is where it starts, and the current position is where
            // its last piece ends.
            from = curve->path().elementAt(0);
            to = curve->path().currentPosition();
        }
        const int a = guestAt(from);
        const int b = guestAt(to);
        // The smaller number goes first, so it does not matter from which end a link was drawn.
        pairs << QStringLiteral("G%1-G%2").arg(qMin(a, b)).arg(qMax(a, b));
    }
    // The order in which the scene lists its links is not part of what is tested.
    pairs.sort();
    // Meat with meat, blue with blue.
    QCOMPARE(pairs, (QStringList { "G1-G2", "G1-G3", "G2-G3", "G3-G4" }));
    QTest::mouseRelease(nextTo, Qt::LeftButton, Qt::AltModifier);
    QCOMPARE(scene->proximityLineCount(), 0);
}

void tst_FloorPlanFilter::storedSettingsChangeNothing()
{
    // As in the window: taking the settings over is one command of the plan.
    ChoiceShell shell(m_doc.get());
    MNFloorPlanGraphicsScene *scene = m_view->floorPlanScene();
    // Building the table in init marked the plan as changed, so the mark is cleared before it can
    // tell anything.
    markPlanSaved(m_doc);
    // A plan opened with its colour key hidden gains no key to write back.
    QVERIFY(!m_doc->hasFloorPlanColourKey());
    m_filter->applyViewSettings(0, false, false, false, false, false, 0, false, false, false, false,
                                0, 0, 200, 3.0, false, false, 0.75, 0.3, 2.0, QColor(), 75, true,
                                false, false, false, {});
    QVERIFY(!m_doc->hasFloorPlanColourKey());
    QVERIFY(!m_doc->needsSaving());
    // A plan written with its key shown holds the key, at its place: showing
    // it again leaves both as read.
    MNColourKey *key = m_doc->floorPlanColourKey();
    // Getting and moving the key changes the plan, which is why the plan is marked saved again
    // below before the settings go in.
    key->setPosition(QPointF(700, 400));
    // Remembered because showing an item could raise it above the others, which would change what
    // is stored.
    const double keyZ = key->z();
    markPlanSaved(m_doc);
    // Gender and meal both stored: neither turns the other off.
    m_filter->applyViewSettings(3, false, true, false, true, false, 8, false, false, true, false, 8,
                                2, 250, 2.5, true, true, 1.0, 0.5, 1.5, QColor(Qt::red), 40, false,
                                true, true, true, { false, true });
    QVERIFY(!m_doc->needsSaving());
    QCOMPARE(key->position(), QPointF(700, 400));
    QCOMPARE(key->z(), keyZ);
    QVERIFY(button("m_mealButton")->isChecked() && scene->showMeal());
    // Only the user's press switches the other colouring off. Settings being taken over must not,
    // or the plan would come back different from how it was read.
    QVERIFY(scene->showGender());
    QVERIFY(scene->showColourKey());
    QCOMPARE(int(scene->seatDisplay()), 8);
    // Mode 8 of the seat display stands at position 1 of its combo.
    QCOMPARE(combo("m_seatDisplayCombo")->currentIndex(), 1);
    // The same number 8 is position 4 here, since the two combos have separate tables of modes.
    QCOMPARE(combo("m_tableDisplayCombo")->currentIndex(), 4);
    QCOMPARE(scene->tableDisplay(), 8);
    QCOMPARE(scene->showPlaceSettings(), 2);
    QCOMPARE(scene->nameOrder(), 3);
    QVERIFY(scene->hideEmptySeats());
    // Seat display 8 shows plain symbols, so the marker's button can be used.
    QVERIFY(button("m_vipButton")->isChecked() && button("m_vipButton")->isEnabled());

    // What the pane cannot use yet is written back as it was read.
    QCOMPARE(m_filter->magnifierSize(), 250);
    QCOMPARE(m_filter->magnificationLevel(), 2.5);
    QVERIFY(m_filter->tableSpacingShown() && m_filter->spacingShowsTables());
    QCOMPARE(m_filter->withSeatsSpacing(), 1.0);
    QCOMPARE(m_filter->withoutSeatsSpacing(), 0.5);
    QCOMPARE(m_filter->seatsSpacing(), 1.5);
    QCOMPARE(m_filter->tableSpacingColour(), QColor(Qt::red));
    QCOMPARE(m_filter->tableSpacingTransparency(), 40);
    QVERIFY(!m_filter->guidesShown() && !m_view->showGuideLines());
    QVERIFY(m_filter->isFrozen() && m_view->isFrozen());
    // No such field in the plan: no custom colouring.
    QVERIFY(m_filter->customFieldStates().isEmpty());
    // The settings named a second field as shown, but the plan has no fields, so the choice is
    // dropped and not held at an index that does not exist.
    QCOMPARE(scene->shownCustomField(), -1);

    // A table display mode the combo lacks becomes the first. Seats shown as
    // images: the VIP button goes unchecked, the scene keeps its option.
    m_filter->applyViewSettings(0, false, false, false, true, false, 10, false, false, false, false,
                                12, 0, 200, 3.0, false, false, 0.75, 0.3, 2.0, QColor(), 75, true,
                                false, false, false, {});
    // The stored mode was 12. Combo and scene both take 0, so that they do not disagree.
    QCOMPARE(combo("m_tableDisplayCombo")->currentIndex(), 0);
    QCOMPARE(scene->tableDisplay(), 0);
    QVERIFY(!button("m_vipButton")->isChecked() && !button("m_vipButton")->isEnabled());
    // Kept so that the marker returns when a display with plain symbols is chosen again.
    QVERIFY(scene->showVip());
    QVERIFY(!m_doc->needsSaving());
}

void tst_FloorPlanFilter::searchSelectsMatchingItems()
{
    MNPlanBuilder plan(*m_doc);
    MNTable *top = plan.table(QStringLiteral("Top table"), 4).at(500, 500).add();
    MNTable *side = plan.table(QStringLiteral("Side"), 4).at(1500, 500).add();
    m_view->floorPlanScene()->updateOnRefresh();
    MNFloorPlanGraphicsScene *scene = m_view->floorPlanScene();

    // The spaces around the text are ignored and so is case, so this finds "Top table" but not
    // "Side".
    m_filter->findLineEdit()->setText(QStringLiteral("  top "));
    QVERIFY(scene->findTableItem(top)->isSelected());
    QVERIFY(!scene->findTableItem(side)->isSelected());
    // Text of nothing but spaces counts as no search. It clears the selection instead of matching
    // each name that has a space.
    m_filter->findLineEdit()->setText(QStringLiteral(" "));
    QVERIFY(scene->selectedItems().isEmpty());
}

void tst_FloorPlanFilter::freezeThroughTheBar()
{
    MNFloorPlanGraphicsScene *scene = m_view->floorPlanScene();
    // The items must be there before the table's flags can be read.
    scene->updateOnRefresh();
    MNGraphicsItem *table = scene->findTableItem(m_doc->tables().first());
    auto *freeze = m_filter->findChild<QCheckBox *>(QStringLiteral("m_freezeFloorPlanCheckBox"));
    QVERIFY(freeze->isEnabled());
    ChoiceShell shell(m_doc.get());
    // Set after the scene is up to date, so that only the clicks below can mark the plan.
    markPlanSaved(m_doc);

    freeze->click();
    QVERIFY(m_view->isFrozen() && m_filter->isFrozen());
    // Freezing works through the item's own flag, so the scene refuses the drag without asking the
    // bar.
    QVERIFY(!table->flags().testFlag(QGraphicsItem::ItemIsMovable));
    // A view choice, saved with the plan's view: no change of the plan.
    QVERIFY(shell.choices > 0);
    QVERIFY(!m_doc->needsSaving());
    freeze->click();
    QVERIFY(!m_view->isFrozen());
    // Unfreezing has to give the flag back to items that exist already.
    QVERIFY(table->flags().testFlag(QGraphicsItem::ItemIsMovable));
}

void tst_FloorPlanFilter::layoutCommandsRefuseWhileFrozen_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("message");
    // The message names what was refused, so a row pairs a button with its own wording. The two
    // align buttons share one.
    QTest::newRow("lines") << "m_wallsButton"
                           << "Uncheck 'Freeze floor plan' to add lines.";
    QTest::newRow("layout") << "m_tableLayoutButton"
                            << "Uncheck 'Freeze floor plan' to layout tables.";
    QTest::newRow("vertical") << "m_vertAlignButton"
                              << "Uncheck 'Freeze floor plan' to align items.";
    QTest::newRow("horizontal") << "m_horizAlignButton"
                                << "Uncheck 'Freeze floor plan' to align items.";
}

void tst_FloorPlanFilter::layoutCommandsRefuseWhileFrozen()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, message);
    MNPlanBuilder plan(*m_doc);
    MNTable *side = plan.table(QStringLiteral("Side"), 4).at(1000, 300).add();
    MNFloorPlanGraphicsScene *scene = m_view->floorPlanScene();
    scene->updateOnRefresh();
    MNGraphicsItem *head = scene->findTableItem(m_doc->tables().first());
    // Two tables are selected because the layout and align buttons are disabled without them, and
    // a click on a disabled button does nothing.
    head->setSelected(true);
    scene->findTableItem(side)->setSelected(true);
    const QPointF headPosition = head->pos();

    m_filter->findChild<QCheckBox *>(QStringLiteral("m_freezeFloorPlanCheckBox"))->click();
    // Leaves only what the command itself says in the log.
    m_messages->clear();
    QPushButton *command = button(buttonName.toLatin1().constData());
    // The command stays enabled while frozen: the user is told why it refuses instead of finding
    // it greyed out.
    QVERIFY(command->isEnabled());
    command->click();
    // The log adds the buttons after a bar, so the comparison also checks that OK is the only one
    // offered.
    QCOMPARE(m_messages->withButtons(), QStringList { message + QStringLiteral("|OK") });
    QVERIFY(!m_view->isWallWindowOpen());
    // The message alone is not enough, as the command must also have left the items where they
    // were.
    QCOMPARE(head->pos(), headPosition);
}

void tst_FloorPlanFilter::wallsButtonOpensTheLineTool()
{
    button("m_wallsButton")->click();
    // Unfrozen, the same button gives no message, the counterpart to the refusal above.
    QVERIFY(m_messages->entries.isEmpty());
    QVERIFY(m_view->isWallWindowOpen());
    // Freezing closes it.
    m_filter->findChild<QCheckBox *>(QStringLiteral("m_freezeFloorPlanCheckBox"))->click();
    // A line tool left open would go on offering something a frozen plan does not allow.
    QVERIFY(!m_view->isWallWindowOpen());
}

void tst_FloorPlanFilter::alignButtonsLineUpTheSelection()
{
    MNPlanBuilder plan(*m_doc);
    MNTable *side = plan.table(QStringLiteral("Side"), 4).at(1000, 300).add();
    MNFloorPlanGraphicsScene *scene = m_view->floorPlanScene();
    scene->updateOnRefresh();
    MNGraphicsItem *head = scene->findTableItem(m_doc->tables().first());
    MNGraphicsItem *other = scene->findTableItem(side);
    QVERIFY(!button("m_horizAlignButton")->isEnabled());
    head->setSelected(true);
    // One item has nothing to line up with, so the commands wait for a second.
    QVERIFY(!button("m_tableLayoutButton")->isEnabled());
    other->setSelected(true);
    QVERIFY(button("m_tableLayoutButton")->isEnabled());
    QVERIFY(button("m_vertAlignButton")->isEnabled());

    // The leftmost keeps its place; the other takes its row.
    const QPointF leftmost = other->pos();
    // Side stands at x 1000 and Head at 2500, so Head is the one that moves, and only up or down.
    const qreal headX = head->pos().x();
    markPlanSaved(m_doc);
    button("m_horizAlignButton")->click();
    QCOMPARE(other->pos(), leftmost);
    QCOMPARE(head->pos().y(), leftmost.y());
    QCOMPARE(head->pos().x(), headX);
    // Unlike freezing, aligning moves objects of the plan and so needs saving.
    QVERIFY(m_doc->needsSaving());
}

void tst_FloorPlanFilter::savedDisplayButtonsMarkThePlan_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::newRow("guides") << "m_guidesButton";
    QTest::newRow("table spacing") << "m_tableSpacingButton";
}

void tst_FloorPlanFilter::savedDisplayButtonsMarkThePlan()
{
    // Both choices are written with the plan: each press must be saved.
    QFETCH(QString, buttonName);
    // The name comes from a temporary that lives until the end of this statement, long enough for
    // the lookup.
    QPushButton *toggle = button(buttonName.toLatin1().constData());
    QVERIFY(toggle->isEnabled());
    ChoiceShell shell(m_doc.get());
    // Two presses cover switching on and switching off again, whichever state the button starts
    // in.
    for (int press = 0; press < 2; ++press) {
        // Reset for each press, or the first announcement would hide a missing second one.
        shell.choices = 0;
        toggle->click();
        QVERIFY2(shell.choices > 0, qPrintable(QString::number(press)));
    }
}

void tst_FloorPlanFilter::alignNeedsTwoAlignableItems()
{
    // A line never aligns: a table and a line leave both buttons off.
    MNFloorPlanGraphicsScene *scene = m_view->floorPlanScene();
    // Built straight on the document, as the test needs a second selectable item that is not a
    // table.
    MNWall *wall =
            m_doc->addWall(newObjectId(), QPointF(100, 100), { QPointF(0, 0), QPointF(2, 0) }, 0.1,
                           Qt::darkGray, m_doc->takeNextZOrder());
    scene->updateOnRefresh();
    scene->findTableItem(m_doc->tables().first())->setSelected(true);
    scene->findWallItem(wall)->setSelected(true);
    // Proves that both items are selected, so the buttons are off because of the line and not
    // because the selection is too small.
    QCOMPARE(scene->selectedItems().size(), 2);
    QVERIFY(!m_view->canAlignSelection());
    QVERIFY(!button("m_horizAlignButton")->isEnabled());
    QVERIFY(!button("m_vertAlignButton")->isEnabled());

    MNTable *side = MNPlanBuilder(*m_doc).table(QStringLiteral("Side"), 4).at(1000, 300).add();
    // Head, the line and Side are now selected. Two items that can align are enough, and the line
    // among them does no harm.
    scene->findTableItem(side)->setSelected(true);
    QVERIFY(button("m_horizAlignButton")->isEnabled());
    QVERIFY(button("m_vertAlignButton")->isEnabled());
}

MN_TEST_MAIN(tst_FloorPlanFilter)
#include "tst_floorplanfilter.moc"

void tst_FloorPlanFilter::spacingButtonShowsTheSpacingWindow()
{
    QPushButton *spacing = button("m_tableSpacingButton");
    QVERIFY(spacing->isEnabled());
    spacing->click();
    // The view owns up to the window while the bar holds whether the shading is on; the two are
    // asked separately because they part ways below.
    QVERIFY(m_view->isTableSpacingWindowOpen());
    QVERIFY(m_filter->tableSpacingShown());
    // Off hides the shading; the window is kept for the next time.
    spacing->click();
    QVERIFY(!m_filter->tableSpacingShown());
    QVERIFY(m_view->isTableSpacingWindowOpen());

    // A plan's stored spacing values reach the window and come back unchanged.
    m_filter->applyViewSettings(0, false, false, false, false, false, 0, false, false, false, false,
                                0, 0, 200, 3.0, true, true, 1.25, 0.5, 1.5, QColor(10, 20, 30, 40),
                                60, true, false, false, false, {});
    // The values are read back through the bar with the window already open, so they have to
    // survive the trip into its controls.
    QVERIFY(m_filter->spacingShowsTables());
    QCOMPARE(m_filter->withSeatsSpacing(), 1.25);
    QCOMPARE(m_filter->withoutSeatsSpacing(), 0.5);
    QCOMPARE(m_filter->seatsSpacing(), 1.5);
    // The colour's own alpha of 40 and the transparency of 60 are separate values, and neither may
    // overwrite the other.
    QCOMPARE(m_filter->tableSpacingColour(), QColor(10, 20, 30, 40));
    QCOMPARE(m_filter->tableSpacingTransparency(), 60);
}

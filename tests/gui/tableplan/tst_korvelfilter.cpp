// The Table Plan bar: its state goes out with the plan and comes back on
// open (with the defaults for a plan that has none), refreshing the custom
// fields after an open does not mark the plan, table names are cut for the
// lists, and the colourings exclude each other.
#include "mncolourkeygraphicsitem.h"
#include "mntestsupport.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mncustomvizbuttonswidget.h"
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnkorvelgraphicsviewfilterimpl.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnseatgraphicsitem.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntestmain.h"
#include "ui_mnkorvelviewfilter.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolTip>
#include <QtTest>

#include <memory>

namespace {

// One field each of the yes/no, text and selection kinds. The last argument runs 0, 1, 2 with the
// place in the list, and the tests refer to the fields by that number: field 2 is "Side".
QList<MNCustomGuestField> threeFields()
{
    return { MNCustomGuestField(MNGuestProperty::YesNo, QStringLiteral("Band"), {}, QVariant(),
                                QString(), 1.0, 0),
             MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Note"), {}, QVariant(),
                                QString(), 1.0, 1),
             MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Side"),
                                { QStringLiteral("Bride"), QStringLiteral("Groom") }, QVariant(),
                                QString(), 1.0, 2) };
}

} // namespace

// Each test, and each row of a data-driven one, gets a shell of its own from init, so a changed
// bar, plan or custom field does not reach the next.
class tst_KorvelFilter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void viewStateRoundTripsThroughSaveAndOpen();
    void planWithoutViewStateOpensWithTheDefaults();
    void openingAPlanWithCustomFieldsLeavesItUnchanged();
    void longTableNamesAreCut_data();
    void longTableNamesAreCut();
    void tableListsFollowDeletionsAndRenames_data();
    void tableListsFollowDeletionsAndRenames();
    void colouringsExcludeEachOther();
    void legendOffDisablesItsOptions();
    void seatDisplayRules_data();
    void seatDisplayRules();
    void fitButtonFitsTheItemsAlone();
    void browsingWithTheKeyShownLeavesThePlanAsSaved_data();
    void browsingWithTheKeyShownLeavesThePlanAsSaved();
    void hoverTipDescribesTheTableShown_data();
    void hoverTipDescribesTheTableShown();

private:
    QString planPath(const QString &name) const;

    std::unique_ptr<MNShellFixture> m_shell;
};

void tst_KorvelFilter::init()
{
    m_shell = std::make_unique<MNShellFixture>();
}

void tst_KorvelFilter::cleanup()
{
    m_shell.reset();
}

QString tst_KorvelFilter::planPath(const QString &name) const
{
    // Plan files are written under the home folder of the test's own shell.
    return QDir(m_shell->homePath()).filePath(name);
}

void tst_KorvelFilter::viewStateRoundTripsThroughSaveAndOpen()
{
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder plan(*doc);
    for (int i = 0; i < 3; ++i)
        plan.table(QStringLiteral("T%1").arg(i)).at(300 + 400 * i, 300).add();
    // The fields come before the state, because customViz and customLegend hold one flag per field
    // and need the three fields to refer to.
    doc->setCustomFields(threeFields(), {}, true);
    MNKorvelGraphicsViewFilterImpl *filter = window->findChild<MNKorvelGraphicsViewFilterImpl *>();
    QVERIFY(filter);

    // The two lists of custom flags differ from each other and are not the same throughout, so
    // lists that were swapped, shifted or filled with one value would show up in the comparison.
    MNKorvelViewState state;
    state.nameOrder = 3;
    state.age = true;
    state.seatDisplay = 8;
    state.arrowDirection = 6;
    state.legendPosition = 2;
    state.legendHeader = false;
    state.legendMeal = true;
    state.legendGroup = true;
    state.places = 3;
    state.hideEmptySeats = true;
    state.customViz = { false, false, true };
    state.customLegend = { true, false, true };
    filter->restoreViewState(state);
    // Checked before saving, so that a bar which does not take the state is told apart from a file
    // that does not keep it.
    QCOMPARE(filter->viewState().customViz, state.customViz);

    const QString file = planPath(QStringLiteral("state.mn"));
    doc->setPath(file);
    QVERIFY(window->savePlan());
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The file is read as raw text to see which flags were written: one that is on has its name in
    // the file, one that is off has no entry. The legend names contain "legend_custom", so
    // searching for "show_custom_0" does not hit "show_legend_custom_0".
    const QByteArray xml = saved.readAll();
    QVERIFY(xml.contains("table_plan_show_custom_2"));
    QVERIFY(!xml.contains("table_plan_show_custom_0"));
    QVERIFY(!xml.contains("table_plan_show_custom_1"));
    QVERIFY(xml.contains("table_plan_show_legend_custom_0"));
    QVERIFY(!xml.contains("table_plan_show_legend_custom_1"));

    // The bar is put back to the defaults first. Without this it would still hold the state, and
    // the comparisons below would pass even if the open restored nothing.
    filter->restoreViewState(MNKorvelViewState());
    QVERIFY(window->openPlanFile(file, false, true));
    const MNKorvelViewState back = filter->viewState();
    QCOMPARE(back.nameOrder, 3);
    QCOMPARE(back.age, true);
    QCOMPARE(back.seatDisplay, 8);
    QCOMPARE(back.arrowDirection, 6);
    QCOMPARE(back.legendPosition, 2);
    QCOMPARE(back.legendHeader, false);
    QCOMPARE(back.legendMeal, true);
    QCOMPARE(back.legendGroup, true);
    QCOMPARE(back.places, 3);
    QCOMPARE(back.hideEmptySeats, true);
    QCOMPARE(back.customViz, state.customViz);
    QCOMPARE(back.customLegend, state.customLegend);
    // The scene follows the bar.
    MNKorvelGraphicsScene *scene = filter->scene();
    QCOMPARE(scene->legendPosition(), 2);
    QCOMPARE(scene->legendOptions().header, false);
    // The scene keeps the number of the one field shown where the bar keeps a flag per field:
    // false, false, true becomes 2.
    QCOMPARE(scene->shownCustomField(), 2);
    QCOMPARE(scene->hideEmptySeats(), true);
    // Restoring the bar on open changes many controls, and none of that may count as an edit of
    // the plan.
    QVERIFY(!m_shell->document()->needsSaving());
}

void tst_KorvelFilter::planWithoutViewStateOpensWithTheDefaults()
{
    MNMainWinImpl *window = m_shell->window();
    MNKorvelGraphicsViewFilterImpl *filter = window->findChild<MNKorvelGraphicsViewFilterImpl *>();
    // The five values set here are each the opposite of what is expected after the open, so a bar
    // that simply stayed as it was would fail.
    MNKorvelViewState changed;
    changed.legend = false;
    changed.legendHeader = false;
    changed.legendSeatNumbers = false;
    changed.legendNotes = true;
    changed.vip = true;
    filter->restoreViewState(changed);

    const QString file = planPath(QStringLiteral("bare.mn"));
    QFile bare(file);
    QVERIFY(bare.open(QIODevice::WriteOnly));
    // A root element with nothing in it is a plan that carries no view state.
    bare.write("<!DOCTYPE korvel>\n<root version=\"23\"/>\n");
    // Closing writes out what is still buffered, so the open below reads the whole file.
    bare.close();
    QVERIFY(window->openPlanFile(file, false, true));

    const MNKorvelViewState s = filter->viewState();
    QVERIFY(s.legend && s.legendHeader && s.legendSeatNumbers);
    QVERIFY(!s.legendNotes && !s.vip && !s.legendVip && !s.heatmap && !s.colourKey);
    QCOMPARE(s.arrowDirection, 0);
    // Turning the legend off had disabled its options; with the default back on, the header box
    // has to be usable again and not just ticked.
    QVERIFY(filter->form()->m_headerCheckBox->isEnabled());
}

void tst_KorvelFilter::openingAPlanWithCustomFieldsLeavesItUnchanged()
{
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder(*doc).table(QStringLiteral("T")).add();
    // The fields are in the plan before it is saved, so the open brings them back and the bar has
    // to build its boxes and strip buttons for them.
    doc->setCustomFields(threeFields(), {}, true);
    const QString file = planPath(QStringLiteral("fields.mn"));
    doc->setPath(file);
    QVERIFY(window->savePlan());

    // A strip button down before the open is pressed again by the rebuild.
    MNKorvelGraphicsViewFilterImpl *bar = window->findChild<MNKorvelGraphicsViewFilterImpl *>();
    // Pressing the button after the save leaves the bar different from the file at the moment of
    // the open.
    bar->customVizButtons()->buttonForField(0)->click();
    QVERIFY(window->openPlanFile(file, false, true));
    QVERIFY(!doc->needsSaving());
    // A refresh of the fields by itself changes nothing either.
    emit doc->eventEditCustomFields();
    QVERIFY(!doc->needsSaving());
    MNKorvelGraphicsViewFilterImpl *filter = window->findChild<MNKorvelGraphicsViewFilterImpl *>();
    // The fields have been refreshed repeatedly by now. Three boxes, not six or more, show that a
    // refresh replaces the old ones and does not add to them.
    QCOMPARE(filter->customLegendCheckBoxes().size(), 3);
    QCOMPARE(filter->customVizStates().size(), 3);
}

void tst_KorvelFilter::longTableNamesAreCut_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("shownLength");
    QTest::addColumn<bool>("dots");
    // A name of up to 50 characters is shown whole. A longer one comes out at 52 with the dots,
    // which leaves 49 characters before them; so a name of 51 is shown one character longer than
    // it is, and 80 gives the same 52.
    QTest::newRow("50 whole") << 50 << 50 << false;
    QTest::newRow("51 cut") << 51 << 52 << true;
    QTest::newRow("80 cut") << 80 << 52 << true;
}

void tst_KorvelFilter::longTableNamesAreCut()
{
    QFETCH(int, length);
    QFETCH(int, shownLength);
    QFETCH(bool, dots);
    MNMainWinImpl *window = m_shell->window();
    const QString name(length, QLatin1Char('x'));
    MNPlanBuilder(*m_shell->document()).table(name).add();
    MNKorvelGraphicsViewFilterImpl *filter = window->findChild<MNKorvelGraphicsViewFilterImpl *>();
    // The plan has this one table, so it is the first row of the navigation list.
    const QString shown = filter->form()->m_navComboBox->itemText(0);
    QCOMPARE(shown.size(), shownLength);
    QCOMPARE(shown.endsWith(QStringLiteral("...")), dots);
    // The direction list starts with five fixed entries, None, Up, Right, Down and Left, so row 5
    // is its first table.
    QCOMPARE(filter->form()->m_directionCombo->itemText(5), shown);
}

void tst_KorvelFilter::tableListsFollowDeletionsAndRenames_data()
{
    // The numbers are places in the first list of tables, T1 to T5 at 0 to 4, and stay so while
    // tables go. For "several", T3 is current: T1 goes and T3 stays, T3 goes and T4 follows, T5
    // goes and T4 stays.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("deleted");
    QTest::addColumn<QString>("shown");
    // The plan's own call deletes any table; the Table Plan's selection
    // reaches the table it shows.
    QTest::newRow("one after the current") << "document" << 1 << QList<int> { 3 } << "T2";
    QTest::newRow("several, one by one") << "document" << 2 << QList<int> { 0, 2, 4 } << "T4";
    for (const char *how : { "document", "Edit > Delete", "tool bar" }) {
        QTest::addRow("%s: the current", how) << how << 1 << QList<int> { 1 } << "T3";
        // With no table after the deleted one, the one before it is shown: T5 goes and T4 takes
        // its place.
        QTest::addRow("%s: the last, shown", how) << how << 4 << QList<int> { 4 } << "T4";
        // Each deletion moves on to the next table, T2 to T3 to T4 to T5, so the next number in
        // the list is again the table shown, as the click on it requires.
        QTest::addRow("%s: the shown ones, one by one", how)
                << how << 1 << QList<int> { 1, 2, 3 } << "T5";
    }
}

// The bar's two lists of tables name the tables left after deletions, in
// plan order, and the navigation list shows the table the plan shows; a
// renamed table is named anew. Whichever way a table goes, the lists lose
// that table, never the one at its former row.
void tst_KorvelFilter::tableListsFollowDeletionsAndRenames()
{
    QFETCH(QString, how);
    QFETCH(int, current);
    QFETCH(QList<int>, deleted);
    QFETCH(QString, shown);
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    QList<MNTable *> tables;
    for (int i = 0; i < 5; ++i)
        tables << MNPlanBuilder(*doc).table(QStringLiteral("T%1").arg(i + 1), 4).add();
    auto *filter = window->findChild<MNKorvelGraphicsViewFilterImpl *>();
    MNKorvelGraphicsView *view = window->getTopPane()->getKorvelView();
    MNKorvelGraphicsScene *scene = view->korvelScene();
    // Clicks and tool bar buttons need a window on screen; a deletion through the document does
    // not, so those rows skip this.
    if (how != QLatin1String("document")) {
        window->resize(1600, 1000);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->findChild<QAction *>(QStringLiteral("m_addTablesTaskAction"))->trigger();
        auto *top = window->getTopPane();
        top->setCurrentWidget(top->getKorvelPane());
        QTRY_VERIFY(view->isVisible());
    }
    scene->setCurrentTable(current);
    QComboBox *nav = filter->form()->m_navComboBox;
    QComboBox *direction = filter->form()->m_directionCombo;
    // Reads a list from a given row to its end: 0 for the navigation list, 5 for the tables in the
    // direction list.
    const auto texts = [](const QComboBox *combo, int from) {
        QStringList names;
        for (int i = from; i < combo->count(); ++i)
            names << combo->itemText(i);
        return names;
    };
    // The warning before a delete is answered Yes.
    setConfigurableWarningTestHook([](MNConfigurableWarningDlgImpl &) { return 0; });
    // A failed check returns from the test early, and the guard takes the hook down in that case
    // too, so it cannot answer questions in later tests.
    const auto unhook = qScopeGuard([] { setConfigurableWarningTestHook(nullptr); });
    QAction *deleteAction = window->findChild<QAction *>(QStringLiteral("m_editDeleteAction"));
    // Deletes the table on show as a user would, by selecting it and then using the menu action or
    // its tool bar button. A failed check in here leaves only the lambda, so the loop below also
    // asks whether the table has gone.
    const auto deleteShown = [&](MNTable *table) {
        QCOMPARE(scene->currentTable(), table);
        // A click on the table, as the user picks it.
        const QPointF at = scene->findTableItem(table)->sceneBoundingRect().center();
        // The zoom changes the mapping from scene to viewport but not the scene point taken above,
        // so the point is mapped only after the zoom.
        view->zoomToFit();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(at));
        QVERIFY(scene->findTableItem(table)->isSelected());
        // The action may be enabled only once the event loop has run, so this waits and does not
        // look just once.
        QTRY_VERIFY(deleteAction->isEnabled());
        if (how == QLatin1String("Edit > Delete")) {
            deleteAction->trigger();
            return;
        }
        QWidget *button = nullptr;
        // The button is looked for on the tool bars that can be seen, since a hidden bar may hold
        // the same action and could not be clicked.
        for (QToolBar *bar : window->findChildren<QToolBar *>()) {
            if (bar->isVisible() && bar->actions().contains(deleteAction))
                button = bar->widgetForAction(deleteAction);
        }
        QVERIFY(button);
        QTRY_VERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    };

    QStringList left;
    for (MNTable *table : std::as_const(tables))
        left << table->name();
    for (int index : deleted) {
        // The name is read before the deletion, because the table must not be used afterwards.
        // What follows uses the old pointer only to look for it in the document's list.
        left.removeOne(tables.at(index)->name());
        if (how == QLatin1String("document"))
            doc->deleteTable(tables.at(index), false);
        else
            deleteShown(tables.at(index));
        QVERIFY(!doc->tables().contains(tables.at(index)));
    }
    QCOMPARE(texts(nav, 0), left);
    QCOMPARE(texts(direction, 5), left);
    // The fixed directions have to survive each rebuilding of the tables below them.
    QCOMPARE(texts(direction, 0).mid(0, 5),
             QStringList({ "None", "Up", "Right", "Down", "Left" }));
    QCOMPARE(scene->currentTable()->name(), shown);
    QCOMPARE(nav->currentText(), shown);
    // A table chosen in the list is the table shown.
    const int chosen = nav->currentIndex() == 0 ? nav->count() - 1 : 0;
    nav->setCurrentIndex(chosen);
    QCOMPARE(scene->currentTable()->name(), left.at(chosen));
    nav->setCurrentIndex(left.indexOf(shown));
    QCOMPARE(scene->currentTable()->name(), shown);

    doc->renameTable(scene->currentTable(), QStringLiteral("Top"));
    // Replaced in place, because a rename must keep the table's position in both lists.
    left.replace(left.indexOf(shown), QStringLiteral("Top"));
    QCOMPARE(texts(nav, 0), left);
    QCOMPARE(texts(direction, 5), left);
    QCOMPARE(nav->currentText(), QStringLiteral("Top"));
}

void tst_KorvelFilter::colouringsExcludeEachOther()
{
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder(*doc).table(QStringLiteral("T")).add();
    doc->setCustomFields(threeFields(), {}, true);
    MNKorvelGraphicsViewFilterImpl *filter = window->findChild<MNKorvelGraphicsViewFilterImpl *>();
    Ui::MNKorvelViewFilter *f = filter->form();
    // Marked as saved only after the table and the fields are added, so that the next check sees
    // the effect of the button and not of the set-up.
    markPlanSaved(doc);

    f->m_mealButton->setChecked(true);
    QVERIFY(doc->needsSaving());
    QVERIFY(f->m_colourKeyButton->isEnabled());
    f->m_genderButton->setChecked(true);
    // Both sides are checked: the button of the earlier colouring has come up, and the scene has
    // stopped drawing it.
    QVERIFY(!f->m_mealButton->isChecked());
    QVERIFY(filter->scene()->showGender() && !filter->scene()->showMeal());

    // The strip for custom fields belongs to the same exclusive set as the built-in colourings, so
    // the gender button comes up.
    filter->customVizButtons()->buttonForField(2)->click();
    QVERIFY(!f->m_genderButton->isChecked());
    QCOMPARE(filter->scene()->shownCustomField(), 2);
    f->m_colourKeyButton->setChecked(true);
    // The last colouring off takes the key with it.
    filter->customVizButtons()->buttonForField(2)->click();
    // The scene reports -1 when no field is shown, since 0 is the first field.
    QCOMPARE(filter->scene()->shownCustomField(), -1);
    QVERIFY(!f->m_colourKeyButton->isChecked());
    QVERIFY(!f->m_colourKeyButton->isEnabled());
}

void tst_KorvelFilter::legendOffDisablesItsOptions()
{
    MNMainWinImpl *window = m_shell->window();
    MNKorvelGraphicsViewFilterImpl *filter = window->findChild<MNKorvelGraphicsViewFilterImpl *>();
    Ui::MNKorvelViewFilter *f = filter->form();
    f->m_legendCheckBox->setChecked(false);
    QVERIFY(!filter->scene()->showLegend());
    // The list is typed as QWidget pointers because a combo box and check boxes have no common
    // type to deduce.
    for (QWidget *w : std::initializer_list<QWidget *> { f->m_legendPositionComboBox,
                                                         f->m_headerCheckBox, f->m_groupCheckBox })
        QVERIFY(!w->isEnabled());
    f->m_legendCheckBox->setChecked(true);
    QVERIFY(f->m_headerCheckBox->isEnabled());
}

void tst_KorvelFilter::seatDisplayRules_data()
{
    // position is the row in the combo box and mode the number the scene uses. The two agree only
    // in the first row; "Rectangular+name", for example, is row 1 but mode 8, so mixing them up
    // fails.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("mode");
    // coloured says whether the display can colour seats, names whether it shows them. Each
    // switches its own set of buttons, and the rows hold all four combinations.
    QTest::addColumn<bool>("coloured");
    QTest::addColumn<bool>("names");

    QTest::newRow("Circular+name") << 0 << 0 << true << true;
    QTest::newRow("Rectangular+name") << 1 << 8 << true << true;
    QTest::newRow("Chair+name") << 2 << 9 << true << true;
    QTest::newRow("Square image+name") << 3 << 10 << false << true;
    QTest::newRow("Circular image+name") << 4 << 11 << false << true;
    QTest::newRow("Circular") << 5 << 1 << true << false;
    QTest::newRow("Rectangular") << 6 << 5 << true << false;
    QTest::newRow("Chair") << 7 << 6 << true << false;
    QTest::newRow("Square image") << 8 << 12 << false << false;
    QTest::newRow("Circular image") << 9 << 13 << false << false;
    QTest::newRow("Name only") << 10 << 2 << false << true;
    QTest::newRow("Name only (radial)") << 11 << 4 << false << true;
    QTest::newRow("Name only (banquet)") << 12 << 7 << false << true;
    QTest::newRow("None") << 13 << 3 << false << false;
}

void tst_KorvelFilter::seatDisplayRules()
{
    // A colouring, a field colouring and a marker are on; choosing a seat
    // display that cannot colour seats takes them off and out of the scene.
    QFETCH(int, position);
    QFETCH(int, mode);
    QFETCH(bool, coloured);
    QFETCH(bool, names);
    MNDocument *doc = m_shell->document();
    MNPlanBuilder(*doc).table(QStringLiteral("T")).add();
    doc->setCustomFields(threeFields(), {}, true);
    auto *filter = m_shell->window()->findChild<MNKorvelGraphicsViewFilterImpl *>();
    Ui::MNKorvelViewFilter *f = filter->form();
    MNKorvelGraphicsScene *scene = filter->scene();
    f->m_genderButton->setChecked(true);
    f->m_vipButton->setChecked(true);
    f->m_rsvpButton->setChecked(true);
    f->m_ageButton->setChecked(true);
    // Gender is still on after the three later buttons, so these are shown beside a colouring and
    // do not replace it.
    QVERIFY(f->m_genderButton->isChecked() && scene->showGender());
    markPlanSaved(doc);
    // One row may name the display the bar starts with, so the starting one is kept to tell a real
    // change from a repeated choice.
    const int shown = int(scene->seatDisplay());

    // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so the
    // test sends it itself.
    f->m_seatDisplayCombo->setCurrentIndex(position);
    emit f->m_seatDisplayCombo->activated(position);

    QCOMPARE(int(scene->seatDisplay()), mode);
    // The display shown already, chosen again, is nothing to save.
    QCOMPARE(doc->needsSaving(), mode != shown);
    for (QPushButton *button : { f->m_heatmapButton, f->m_groupsButton, f->m_genderButton,
                                 f->m_ageButton, f->m_mealButton, f->m_vipButton, f->m_lockedButton,
                                 f->m_specialButton, f->m_rsvpButton })
        QVERIFY2(button->isEnabled() == coloured, qPrintable(button->objectName()));
    QCOMPARE(filter->customVizButtons()->isEnabled(), coloured);
    // Buttons and scene are compared separately: a display that can colour keeps what was on, and
    // any other takes it off in both places.
    QCOMPARE(f->m_genderButton->isChecked(), coloured);
    QCOMPARE(scene->showGender(), coloured);
    QCOMPARE(f->m_vipButton->isChecked(), coloured);
    QCOMPARE(scene->showVip(), coloured);
    QCOMPARE(scene->showRsvp(), coloured);
    QCOMPARE(scene->showAge(), coloured);
    // These buttons depend on the names and not on the colours: "Name only" keeps them enabled
    // although it disables the colouring buttons.
    for (QPushButton *button : { f->m_lovesButton, f->m_likesButton, f->m_couplesButton,
                                 f->m_dislikesButton, f->m_hatesButton, f->m_allAffinitiesButton,
                                 f->m_clashesButton, f->m_criticalClashesButton })
        QVERIFY2(button->isEnabled() == names, qPrintable(button->objectName()));

    // A field colouring goes the same way.
    if (!coloured)
        return;
    filter->customVizButtons()->buttonForField(2)->click();
    QCOMPARE(scene->shownCustomField(), 2);
    // Row 13 is "None", which cannot colour seats, so the field chosen above has to go, both in
    // the scene and on the strip.
    f->m_seatDisplayCombo->setCurrentIndex(13);
    emit f->m_seatDisplayCombo->activated(13);
    QCOMPARE(scene->shownCustomField(), -1);
    QVERIFY(!filter->customVizButtons()->anyChecked());
}

// Fit scales the table plan so that its items fill the view along one side:
// the scene's margin round them is not fitted in.
void tst_KorvelFilter::fitButtonFitsTheItemsAlone()
{
    MNMainWinImpl *window = m_shell->window();
    window->resize(1200, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    MNDocument *doc = m_shell->document();
    MNPlanBuilder(*doc).table(QStringLiteral("Top"), 10).at(600, 600).add();
    window->findChild<QAction *>(QStringLiteral("m_addTablesTaskAction"))->trigger();
    auto *top = window->findChild<MNTopTab *>(QStringLiteral("topPane"));
    top->setCurrentWidget(top->getKorvelPane());
    MNKorvelGraphicsView *view = top->getKorvelView();
    // The pane gets its size only when the layout has run. A tiny viewport would make the
    // measuring below meaningless.
    QTRY_VERIFY(view->isVisible() && view->viewport()->width() > 100
                && view->viewport()->height() > 100);
    MNKorvelGraphicsScene *scene = view->korvelScene();
    // With no items the bounding rectangle would be empty and there would be nothing to fit.
    QVERIFY(!scene->items().isEmpty());
    // The scene's rectangle reaches past its items.
    QVERIFY((scene->sceneRect() | scene->itemsBoundingRect()) != scene->itemsBoundingRect());

    auto *fit = top->getKorvelFilter()->findChild<QPushButton *>(QStringLiteral("m_zoomCentreButton"));
    QVERIFY(fit);
    fit->click();
    // The view keeps two pixels free along each edge.
    const QRectF shown = view->mapFromScene(scene->itemsBoundingRect()).boundingRect();
    // Two pixels on each of two opposite edges make four per direction: a viewport of 800 by 600
    // leaves 796 by 596.
    const QSizeF room = QSizeF(view->viewport()->size()) - QSizeF(4, 4);
    // The scale is the same both ways, so in general only one side fills the room and the other
    // falls short. The two pixels allowed take up the rounding to whole pixels.
    QVERIFY2(qAbs(shown.width() - room.width()) <= 2 || qAbs(shown.height() - room.height()) <= 2,
             qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(room.width())
                                .arg(room.height())));
}

void tst_KorvelFilter::browsingWithTheKeyShownLeavesThePlanAsSaved_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("next arrow") << "next";
    QTest::newRow("previous arrow") << "previous";
    QTest::newRow("table chosen in the list") << "list";
}

// Looking at other tables with the colour key shown changes nothing in the
// plan: a saved plan stays saved and the key keeps its stacking value, while
// on screen it stands in front of the table.
void tst_KorvelFilter::browsingWithTheKeyShownLeavesThePlanAsSaved()
{
    QFETCH(QString, how);
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder plan(*doc);
    for (int i = 0; i < 4; ++i) {
        // Four tables in a row, T0 to T3, 600 apart from 400 to 2200, each with one guest at seat
        // 0 and the genders taking turns, so the gender colouring has something to colour at each
        // table.
        MNTable *table = plan.table(QStringLiteral("T%1").arg(i), 6).at(400 + 600 * i, 400).add();
        MNGuest *guest = plan.guest(QStringLiteral("Guest%1").arg(i))
                                 .gender(i % 2 ? MNGuest::Male : MNGuest::Female)
                                 .add();
        doc->assignGuest(guest, table, 0, false, true);
    }
    window->findChild<QAction *>(QStringLiteral("m_addTablesTaskAction"))->trigger();
    auto *top = window->findChild<MNTopTab *>(QStringLiteral("topPane"));
    top->setCurrentWidget(top->getKorvelPane());
    MNKorvelGraphicsViewFilterImpl *filter = top->getKorvelFilter();
    Ui::MNKorvelViewFilter *f = filter->form();
    MNKorvelGraphicsScene *scene = filter->scene();
    f->m_genderButton->setChecked(true);
    // The colouring comes first, since the key button can be used only while one is on.
    f->m_colourKeyButton->setChecked(true);
    QVERIFY(scene->colourKeyItem());
    // Going back starts from the last table and the other ways from the first, which leaves three
    // steps in each direction.
    if (how == QLatin1String("previous"))
        f->m_lastNavButton->click();
    else
        f->m_firstNavButton->click();
    // Saved only now, so the colouring, the key and the starting table are part of the saved state
    // and just the steps below could mark the plan.
    doc->setPath(planPath(QStringLiteral("key.mn")));
    QVERIFY(window->savePlan());
    QVERIFY(!doc->needsSaving());
    // The stacking value in the document is the one that would be saved; it has to stay put
    // whatever the scene does with its own item.
    const double z = doc->korvelColourKey()->z();

    for (int step = 1; step <= 3; ++step) {
        if (how == QLatin1String("next"))
            f->m_nextNavButton->click();
        else if (how == QLatin1String("previous"))
            f->m_prevNavButton->click();
        else
            f->m_navComboBox->setCurrentIndex(step);
        const QString shown =
                QStringLiteral("T%1").arg(how == QLatin1String("previous") ? 3 - step : step);
        // Starting from T3 and going back, steps 1 to 3 show T2, T1 and T0; the other ways show
        // T1, T2 and T3.
        QCOMPARE(scene->currentTable()->name(), shown);
        QVERIFY(!doc->needsSaving());
        QVERIFY(!window->isWindowModified());
        QCOMPARE(doc->korvelColourKey()->z(), z);
        // Looked up again at each step, since a change of table may give the scene a new key item.
        MNColourKeyGraphicsItem *key = scene->colourKeyItem();
        QVERIFY(key && key->isVisible());
        // On screen the key has to be above the table, although the document's value checked above
        // has not moved.
        QVERIFY(key->zValue() > scene->findTableItem(scene->currentTable())->zValue());
    }
}

void tst_KorvelFilter::hoverTipDescribesTheTableShown_data()
{
    QTest::addColumn<QString>("control");
    // With two tables, the next table, the last one and row 1 of the list are the same, so the
    // three rows share one expected result.
    QTest::newRow("Next") << "m_nextNavButton";
    QTest::newRow("Last") << "m_lastNavButton";
    QTest::newRow("the list of tables") << "m_navComboBox";
}

// Each table the Table Plan steps to is drawn anew: hovering its table or a
// seat describes that table and its guest, never the one shown before.
void tst_KorvelFilter::hoverTipDescribesTheTableShown()
{
    QFETCH(QString, control);
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder plan(*doc);
    const QStringList guests = { "Ann", "Bob" };
    // Ann Lee sits at seat 0 of Table 1 and Bob Lee at seat 0 of Table 2, so a tip left over from
    // the first table is known by its name.
    for (int i = 0; i < 2; ++i) {
        MNTable *table = plan.table(QStringLiteral("Table %1").arg(i + 1), 6)
                                 .at(500 + 900 * i, 500)
                                 .add();
        doc->assignGuest(plan.guest(guests.at(i), QStringLiteral("Lee")).add(), table, 0, false,
                         false);
    }
    emit doc->eventRefresh();
    window->resize(1600, 1000);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->findChild<QAction *>(QStringLiteral("m_addTablesTaskAction"))->trigger();
    MNTopTab *top = window->getTopPane();
    top->setCurrentWidget(top->getKorvelPane());
    MNKorvelGraphicsView *view = top->getKorvelView();
    QTRY_VERIFY(view->isVisible());
    MNKorvelGraphicsScene *scene = view->korvelScene();
    MNKorvelGraphicsViewFilterImpl *bar = top->getKorvelFilter();
    // Asks for the tip as a resting mouse would: the view is zoomed so the item lies inside it,
    // and a tool tip event is sent to its centre. sendEvent handles the event before returning, so
    // the tip can be read at once; an empty string means none appeared.
    const auto hover = [view](const QGraphicsItem *item) {
        view->zoomToFit();
        const QPoint local = view->mapFromScene(item->sceneBoundingRect().center());
        QHelpEvent event(QEvent::ToolTip, local, view->viewport()->mapToGlobal(local));
        QApplication::sendEvent(view->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The table is looked up on each call, so the same lambda hovers the new item after a step.
    const auto tableTip = [&] { return hover(scene->findTableItem(scene->currentTable())); };
    const auto seatTip = [&] { return hover(scene->seatItem(scene->currentTable(), 0)); };
    bar->findChild<QPushButton *>(QStringLiteral("m_firstNavButton"))->click();

    // Hovering the first table before the step matters: anything the view keeps from it would then
    // turn up in the tips for the second.
    QVERIFY(seatTip().contains(QStringLiteral("<b>Name:</b> Ann Lee")));
    QVERIFY(tableTip().startsWith(QStringLiteral("<b>Name:</b> Table 1<br/>")));
    if (control == QLatin1String("m_navComboBox"))
        bar->form()->m_navComboBox->setCurrentIndex(1);
    else
        bar->findChild<QPushButton *>(control)->click();
    // Settles that the step itself worked, so a failure below lies in the tip and not in the
    // navigation.
    QCOMPARE(scene->currentTable()->name(), QStringLiteral("Table 2"));

    const QString table = tableTip();
    QVERIFY2(table.startsWith(QStringLiteral("<b>Name:</b> Table 2<br/>")), qPrintable(table));
    const QString seat = seatTip();
    QVERIFY2(seat.contains(QStringLiteral("<b>Name:</b> Bob Lee")), qPrintable(seat));
}

MN_TEST_MAIN(tst_KorvelFilter)
#include "tst_korvelfilter.moc"

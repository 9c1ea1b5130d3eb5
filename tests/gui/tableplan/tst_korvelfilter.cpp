// The Table Plan bar: its state goes out with the plan and comes back on
// open (with the defaults for a plan that has none), refreshing the custom
// fields after an open does not mark the plan, table names are cut for the
// lists, and the colourings exclude each other.
#include "mncustomvizbuttonswidget.h"
#include "mndocument.h"
#include "mnguestproperty.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnkorvelgraphicsviewfilterimpl.h"
#include "mnmainwinimpl.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "ui_mnkorvelviewfilter.h"
#include "mntestmain.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>
#include <QGraphicsView>

#include <memory>

namespace {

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
    return QDir(m_shell->homePath()).filePath(name);
}

void tst_KorvelFilter::viewStateRoundTripsThroughSaveAndOpen()
{
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder plan(*doc);
    for (int i = 0; i < 3; ++i)
        plan.table(QStringLiteral("T%1").arg(i)).at(300 + 400 * i, 300).add();
    doc->setCustomFields(threeFields(), {}, true);
    MNKorvelGraphicsViewFilterImpl *filter = window->findChild<MNKorvelGraphicsViewFilterImpl *>();
    QVERIFY(filter);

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
    QCOMPARE(filter->viewState().customViz, state.customViz);

    const QString file = planPath(QStringLiteral("state.mn"));
    doc->setPath(file);
    QVERIFY(window->savePlan());
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray xml = saved.readAll();
    QVERIFY(xml.contains("table_plan_show_custom_2"));
    QVERIFY(!xml.contains("table_plan_show_custom_0"));
    QVERIFY(!xml.contains("table_plan_show_custom_1"));
    QVERIFY(xml.contains("table_plan_show_legend_custom_0"));
    QVERIFY(!xml.contains("table_plan_show_legend_custom_1"));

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
    QCOMPARE(scene->shownCustomField(), 2);
    QCOMPARE(scene->hideEmptySeats(), true);
    QVERIFY(!m_shell->document()->needsSaving());
}

void tst_KorvelFilter::planWithoutViewStateOpensWithTheDefaults()
{
    MNMainWinImpl *window = m_shell->window();
    MNKorvelGraphicsViewFilterImpl *filter = window->findChild<MNKorvelGraphicsViewFilterImpl *>();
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
    bare.write("<!DOCTYPE korvel>\n<root version=\"23\"/>\n");
    bare.close();
    QVERIFY(window->openPlanFile(file, false, true));

    const MNKorvelViewState s = filter->viewState();
    QVERIFY(s.legend && s.legendHeader && s.legendSeatNumbers);
    QVERIFY(!s.legendNotes && !s.vip && !s.legendVip && !s.heatmap && !s.colourKey);
    QCOMPARE(s.arrowDirection, 0);
    QVERIFY(filter->form()->m_headerCheckBox->isEnabled());
}

void tst_KorvelFilter::openingAPlanWithCustomFieldsLeavesItUnchanged()
{
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder(*doc).table(QStringLiteral("T")).add();
    doc->setCustomFields(threeFields(), {}, true);
    const QString file = planPath(QStringLiteral("fields.mn"));
    doc->setPath(file);
    QVERIFY(window->savePlan());

    // A strip button down before the open is pressed again by the rebuild.
    MNKorvelGraphicsViewFilterImpl *bar = window->findChild<MNKorvelGraphicsViewFilterImpl *>();
    bar->customVizButtons()->buttonForField(0)->click();
    QVERIFY(window->openPlanFile(file, false, true));
    QVERIFY(!doc->needsSaving());
    // A refresh of the fields by itself changes nothing either.
    emit doc->eventEditCustomFields();
    QVERIFY(!doc->needsSaving());
    MNKorvelGraphicsViewFilterImpl *filter = window->findChild<MNKorvelGraphicsViewFilterImpl *>();
    QCOMPARE(filter->customLegendCheckBoxes().size(), 3);
    QCOMPARE(filter->customVizStates().size(), 3);
}

void tst_KorvelFilter::longTableNamesAreCut_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("shownLength");
    QTest::addColumn<bool>("dots");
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
    const QString shown = filter->form()->m_navComboBox->itemText(0);
    QCOMPARE(shown.size(), shownLength);
    QCOMPARE(shown.endsWith(QStringLiteral("...")), dots);
    QCOMPARE(filter->form()->m_directionCombo->itemText(5), shown);
}

void tst_KorvelFilter::tableListsFollowDeletionsAndRenames_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("deleted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one after the current") << 1 << QList<int> { 3 } << "T2";
    QTest::newRow("the current") << 1 << QList<int> { 1 } << "T3";
    QTest::newRow("the last, shown") << 4 << QList<int> { 4 } << "T4";
    QTest::newRow("several, one by one") << 2 << QList<int> { 0, 2, 4 } << "T4";
}

// The bar's two lists of tables name the tables left after deletions, in
// plan order, and the navigation list shows the table the plan shows; a
// renamed table is named anew.
void tst_KorvelFilter::tableListsFollowDeletionsAndRenames()
{
    QFETCH(int, current);
    QFETCH(QList<int>, deleted);
    QFETCH(QString, shown);
    MNDocument *doc = m_shell->document();
    QList<MNTable *> tables;
    for (int i = 0; i < 5; ++i)
        tables << MNPlanBuilder(*doc).table(QStringLiteral("T%1").arg(i + 1)).add();
    auto *filter = m_shell->window()->findChild<MNKorvelGraphicsViewFilterImpl *>();
    MNKorvelGraphicsScene *scene =
            m_shell->window()->getTopPane()->getKorvelView()->korvelScene();
    scene->setCurrentTable(current);
    QComboBox *nav = filter->form()->m_navComboBox;
    QComboBox *direction = filter->form()->m_directionCombo;
    const auto texts = [](const QComboBox *combo, int from) {
        QStringList names;
        for (int i = from; i < combo->count(); ++i)
            names << combo->itemText(i);
        return names;
    };

    QStringList left;
    for (MNTable *table : std::as_const(tables))
        left << table->name();
    for (int index : deleted) {
        left.removeOne(tables.at(index)->name());
        doc->deleteTable(tables.at(index), false);
    }
    QCOMPARE(texts(nav, 0), left);
    QCOMPARE(texts(direction, 5), left);
    QCOMPARE(texts(direction, 0).mid(0, 5),
             QStringList({ "None", "Up", "Right", "Down", "Left" }));
    QCOMPARE(scene->currentTable()->name(), shown);
    QCOMPARE(nav->currentText(), shown);

    doc->renameTable(scene->currentTable(), QStringLiteral("Top"));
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
    doc->setNeedsSaving(false);

    f->m_mealButton->setChecked(true);
    QVERIFY(doc->needsSaving());
    QVERIFY(f->m_colourKeyButton->isEnabled());
    f->m_genderButton->setChecked(true);
    QVERIFY(!f->m_mealButton->isChecked());
    QVERIFY(filter->scene()->showGender() && !filter->scene()->showMeal());

    filter->customVizButtons()->buttonForField(2)->click();
    QVERIFY(!f->m_genderButton->isChecked());
    QCOMPARE(filter->scene()->shownCustomField(), 2);
    f->m_colourKeyButton->setChecked(true);
    // The last colouring off takes the key with it.
    filter->customVizButtons()->buttonForField(2)->click();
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
    for (QWidget *w : std::initializer_list<QWidget *> { f->m_legendPositionComboBox,
                                                         f->m_headerCheckBox, f->m_groupCheckBox })
        QVERIFY(!w->isEnabled());
    f->m_legendCheckBox->setChecked(true);
    QVERIFY(f->m_headerCheckBox->isEnabled());
}

void tst_KorvelFilter::seatDisplayRules_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("mode");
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
    QVERIFY(f->m_genderButton->isChecked() && scene->showGender());
    doc->setNeedsSaving(false);

    f->m_seatDisplayCombo->setCurrentIndex(position);
    emit f->m_seatDisplayCombo->activated(position);

    QCOMPARE(int(scene->seatDisplay()), mode);
    QVERIFY(doc->needsSaving());
    for (QPushButton *button : { f->m_heatmapButton, f->m_groupsButton, f->m_genderButton,
                                 f->m_ageButton, f->m_mealButton, f->m_vipButton, f->m_lockedButton,
                                 f->m_specialButton, f->m_rsvpButton })
        QVERIFY2(button->isEnabled() == coloured, qPrintable(button->objectName()));
    QCOMPARE(filter->customVizButtons()->isEnabled(), coloured);
    QCOMPARE(f->m_genderButton->isChecked(), coloured);
    QCOMPARE(scene->showGender(), coloured);
    QCOMPARE(f->m_vipButton->isChecked(), coloured);
    QCOMPARE(scene->showVip(), coloured);
    QCOMPARE(scene->showRsvp(), coloured);
    QCOMPARE(scene->showAge(), coloured);
    for (QPushButton *button : { f->m_lovesButton, f->m_likesButton, f->m_couplesButton,
                                 f->m_dislikesButton, f->m_hatesButton, f->m_allAffinitiesButton,
                                 f->m_clashesButton, f->m_criticalClashesButton })
        QVERIFY2(button->isEnabled() == names, qPrintable(button->objectName()));

    // A field colouring goes the same way.
    if (!coloured)
        return;
    filter->customVizButtons()->buttonForField(2)->click();
    QCOMPARE(scene->shownCustomField(), 2);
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
    QTRY_VERIFY(view->isVisible() && view->viewport()->width() > 100
                && view->viewport()->height() > 100);
    MNKorvelGraphicsScene *scene = view->korvelScene();
    QVERIFY(!scene->items().isEmpty());
    // The scene's rectangle reaches past its items.
    QVERIFY((scene->sceneRect() | scene->itemsBoundingRect()) != scene->itemsBoundingRect());

    auto *fit = top->getKorvelFilter()->findChild<QPushButton *>(QStringLiteral("m_zoomCentreButton"));
    QVERIFY(fit);
    fit->click();
    // The view keeps two pixels free along each edge.
    const QRectF shown = view->mapFromScene(scene->itemsBoundingRect()).boundingRect();
    const QSizeF room = QSizeF(view->viewport()->size()) - QSizeF(4, 4);
    QVERIFY2(qAbs(shown.width() - room.width()) <= 2 || qAbs(shown.height() - room.height()) <= 2,
             qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(room.width())
                                .arg(room.height())));
}

MN_TEST_MAIN(tst_KorvelFilter)
#include "tst_korvelfilter.moc"

// The table/seat spacing window and the floor plan view's spacing display:
// the window reports distances in metres a moment after they change, switches
// its unit without reporting, limits distances to ten metres in either unit,
// and the view carries its changes to the shared values and the scene.
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnplanbuilder.h"
#include "mnspacinggraphicsitem.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntablespacingdlgimpl.h"
#include "mntestmain.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <memory>

namespace {

// Finds a descendant widget by object name and type. A missing name or a wrong type ends the whole
// test program through qFatal, so callers use the result without a null check. Object names in the
// window are therefore part of what these tests rely on.
template<typename T> T *child(QWidget *window, const char *name)
{
    T *widget = window->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

QDoubleSpinBox *withSeats(QWidget *w)
{
    return child<QDoubleSpinBox>(w, "m_withSeatsSpacingSpinBox");
}
QDoubleSpinBox *withoutSeats(QWidget *w)
{
    return child<QDoubleSpinBox>(w, "m_withoutSeatsSpacingSpinBox");
}
QDoubleSpinBox *seatSpacing(QWidget *w)
{
    return child<QDoubleSpinBox>(w, "m_seatSpacingSpinBox");
}

// Every signal of the window, by name.
QStringList emitted(const QList<QSignalSpy *> &spies)
{
    QStringList names;
    // The spies are borrowed from the caller. One that recorded nothing adds no name, so an empty
    // list means that none of the watched signals fired.
    for (QSignalSpy *spy : spies) {
        if (!spy->isEmpty())
            names << QString::fromLatin1(spy->signal());
    }
    return names;
}

} // namespace

// QtTest runs the private slots through the meta-object, with init and cleanup around each test
// function and each data row. Slots ending in _data supply rows to the test of the same name and
// are not run as tests themselves.
class tst_TableSpacing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithValuesAndReportsNothing_data();
    void opensWithValuesAndReportsNothing();
    void unitSwitchKeepsDistancesAndReportsNothing();
    void distancesAreReportedInMetresAfterADelay();
    void fieldsFollowTheChoice();
    void checkButtonAndSlider();

    void viewOpensWindowAndShadesItsChoice();
    void viewAppliesChangesOnlyWhenTheyDiffer();
    void switchingOffKeepsTheWindow();

private:
    // Builds a window that starts on tables, with 0.3 m without seats and 2.0 m between seats. The
    // caller owns it.
    std::unique_ptr<MNTableSpacingDlgImpl> makeWindow(int units, double withSeats = 0.75);
    // Views hold a raw pointer to this document. They are locals of the test functions, so they
    // are gone before cleanup destroys it.
    std::unique_ptr<MNDocument> m_doc;
};

void tst_TableSpacing::init()
{
    // The spacing values are static and outlive windows, views and documents. Without this reset a
    // test would start from whatever the previous one left behind.
    MNSpacingGraphicsItem::resetSharedValues();
    m_doc = std::make_unique<MNDocument>();
}

void tst_TableSpacing::cleanup()
{
    // Runs after a failed test as well, so a failure halfway does not leak its shared values into
    // the next test.
    m_doc.reset();
    MNSpacingGraphicsItem::resetSharedValues();
}

std::unique_ptr<MNTableSpacingDlgImpl> tst_TableSpacing::makeWindow(int units, double withSeats)
{
    // Alpha 64 and transparency 65 deliberately do not match: 65 percent would give an alpha of
    // about 89. A label reading 65% thus shows that the window uses the transparency argument and
    // does not derive it from the colour.
    auto window = std::make_unique<MNTableSpacingDlgImpl>(nullptr, true, withSeats, 0.3, 2.0,
                                                          QColor(0, 0, 255, 64), 65, units);
    // The unique_ptr owns the window. If closing also deleted it, the pointer would delete it a
    // second time.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    return window;
}

void tst_TableSpacing::opensWithValuesAndReportsNothing_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QList<double>>("shown");
    QTest::addColumn<double>("maximum");
    QTest::newRow("metres") << int(MNUnitMetres) << QList<double>({ 0.75, 0.3, 2.0 }) << 10.0;
    // The same metre values divided by 0.3048 and rounded to two decimals: 0.75 gives 2.46, 0.3
    // gives 0.98, 2.0 gives 6.56, and the limit of 10 gives 32.81.
    QTest::newRow("feet") << int(MNUnitFeet) << QList<double>({ 2.46, 0.98, 6.56 }) << 32.81;
}

void tst_TableSpacing::opensWithValuesAndReportsNothing()
{
    QFETCH(int, units);
    QFETCH(QList<double>, shown);
    QFETCH(double, maximum);
    auto window = makeWindow(units);
    QCOMPARE(window->windowTitle(), QStringLiteral("Table/Seat Spacing"));
    QCOMPARE(withSeats(window.get())->value(), shown.at(0));
    QCOMPARE(withoutSeats(window.get())->value(), shown.at(1));
    QCOMPARE(seatSpacing(window.get())->value(), shown.at(2));
    QCOMPARE(withSeats(window.get())->maximum(), maximum);
    // The unit value doubles as the index in the combo box, so reordering either one breaks the
    // match.
    QCOMPARE(child<QComboBox>(window.get(), "m_unitsCombo")->currentIndex(), units);
    QCOMPARE(child<QLabel>(window.get(), "m_transparencyLabel")->text(), QStringLiteral(" 65%"));
    QCOMPARE(window->spacingKind(), MNShowSpacing::Tables);
}

void tst_TableSpacing::unitSwitchKeepsDistancesAndReportsNothing()
{
    auto window = makeWindow(MNUnitMetres, 4.0);
    QSignalSpy with(window.get(), &MNTableSpacingDlgImpl::withSeatsSpacingChange);
    QSignalSpy without(window.get(), &MNTableSpacingDlgImpl::withoutSeatsSpacingChange);
    QSignalSpy seats(window.get(), &MNTableSpacingDlgImpl::seatsSpacingChange);
    QComboBox *units = child<QComboBox>(window.get(), "m_unitsCombo");

    // Four metres is more than ten feet: the limit follows the unit.
    units->setCurrentIndex(1);
    // 4.0 / 0.3048 is 13.12. With the limit still at 10 the spin box would clamp it to 10, and
    // switching back would then show 3.05 in place of 4.0, so the range has to be widened before
    // the value is set.
    QCOMPARE(window->units(), int(MNUnitFeet));
    QCOMPARE(withSeats(window.get())->value(), 13.12);
    QCOMPARE(seatSpacing(window.get())->value(), 6.56);
    QCOMPARE(withSeats(window.get())->maximum(), 32.81);
    units->setCurrentIndex(0);
    QCOMPARE(withSeats(window.get())->value(), 4.0);
    QCOMPARE(withSeats(window.get())->maximum(), 10.0);
    // Reports come late, so checking the spies straight away would pass even with one pending. The
    // wait gives a delayed report time to arrive.
    QTest::qWait(250);
    QVERIFY(emitted({ &with, &without, &seats }).isEmpty());
}

void tst_TableSpacing::distancesAreReportedInMetresAfterADelay()
{
    auto window = makeWindow(MNUnitFeet);
    QSignalSpy with(window.get(), &MNTableSpacingDlgImpl::withSeatsSpacingChange);
    QSignalSpy without(window.get(), &MNTableSpacingDlgImpl::withoutSeatsSpacingChange);
    QElapsedTimer clock;
    // Started before the value changes, so that the elapsed time covers the whole delay.
    clock.start();
    withSeats(window.get())->setValue(3.28);
    // No event loop has run since setValue, so a signal here would mean that the report was sent
    // synchronously.
    QVERIFY(with.isEmpty());
    QVERIFY(with.wait(10000));
    // A lower bound only, since a slow machine may take much longer. The ten seconds above are a
    // ceiling for the wait.
    QVERIFY(clock.elapsed() >= 90);
    QCOMPARE(with.size(), 1);
    // 3.28 ft is 0.999744 m. The tolerance absorbs rounding, while an unconverted 3.28 would fail.
    QVERIFY(qAbs(with.first().first().toDouble() - 3.28 * 0.3048) < 1e-3);
    QVERIFY(without.isEmpty());
}

void tst_TableSpacing::fieldsFollowTheChoice()
{
    auto window = makeWindow(MNUnitMetres);
    QSignalSpy kind(window.get(), &MNTableSpacingDlgImpl::tableOrSeatsChange);
    QPushButton *check = child<QPushButton>(window.get(), "m_socialDistancingButton");
    QVERIFY(withSeats(window.get())->isEnabled());
    QVERIFY(withoutSeats(window.get())->isEnabled());
    // The window opened on tables, so the seat distance and the check button, which belong to
    // seats, start disabled.
    QVERIFY(!seatSpacing(window.get())->isEnabled());
    QVERIFY(!check->isEnabled());

    child<QComboBox>(window.get(), "m_tablesSeatsComboBox")->setCurrentIndex(1);
    // Unlike the distances, the choice is reported at once, hence no wait.
    QCOMPARE(kind.size(), 1);
    QCOMPARE(kind.first().first().value<MNShowSpacing::Enum>(), MNShowSpacing::Seats);
    QCOMPARE(window->spacingKind(), MNShowSpacing::Seats);
    QVERIFY(!withSeats(window.get())->isEnabled());
    QVERIFY(!withoutSeats(window.get())->isEnabled());
    QVERIFY(seatSpacing(window.get())->isEnabled());
    QVERIFY(check->isEnabled());
}

void tst_TableSpacing::checkButtonAndSlider()
{
    // Built directly because makeWindow passes true for tables, which would leave the check button
    // disabled.
    auto window = std::make_unique<MNTableSpacingDlgImpl>(nullptr, false, 0.75, 0.3, 2.0,
                                                          QColor(Qt::blue), 75, MNUnitMetres);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy show(window.get(), &MNTableSpacingDlgImpl::showSocialSpacing);
    QSignalSpy hide(window.get(), &MNTableSpacingDlgImpl::hideSocialSpacing);
    QSignalSpy transparency(window.get(), &MNTableSpacingDlgImpl::transparencyChange);
    QPushButton *check = child<QPushButton>(window.get(), "m_socialDistancingButton");
    QVERIFY(check->isEnabled());

    // Two metres reach the scene in plan units.
    check->pressed();
    QCOMPARE(show.size(), 1);
    // A metre is 167 plan units, so the seat distance of 2.0 m gives 334. The window does this
    // conversion before it emits.
    QCOMPARE(show.first().first().toDouble(), 334.0);
    QVERIFY(hide.isEmpty());
    check->released();
    QCOMPARE(hide.size(), 1);

    child<QSlider>(window.get(), "m_transparencySlider")->setValue(25);
    // The slider reports without delay, and a single setValue must give a single signal.
    QCOMPARE(transparency.size(), 1);
    QCOMPARE(transparency.first().first().toInt(), 25);
    QCOMPARE(child<QLabel>(window.get(), "m_transparencyLabel")->text(), QStringLiteral(" 25%"));
}

void tst_TableSpacing::viewOpensWindowAndShadesItsChoice()
{
    MNTable *table = MNPlanBuilder(*m_doc).table(QStringLiteral("R"), 4).at(900, 900).add();
    // The table is added before the view is built, so the scene has it from the start.
    MNFloorPlanGraphicsView view(nullptr, m_doc.get());
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view, 20000));
    MNFloorPlanGraphicsScene *scene = view.floorPlanScene();

    view.openTableSpacingWindow();
    MNTableSpacingDlgImpl *window = view.tableSpacingWindow();
    QVERIFY(window);
    QVERIFY(view.isTableSpacingWindowOpen());
    QCOMPARE(window->parentWidget(), &view);
    QVERIFY(window->isVisible());
    QCOMPARE(scene->tableSpacing(), int(MNShowSpacing::Tables));
    // One area for the one table. After the switch to seats below there is one for each of its
    // seats.
    QCOMPARE(scene->spacingItems().size(), 1);

    child<QComboBox>(window, "m_tablesSeatsComboBox")->setCurrentIndex(1);
    QCOMPARE(scene->tableSpacing(), int(MNShowSpacing::Seats));
    QVERIFY(!MNSpacingGraphicsItem::spacesTables());
    QCOMPARE(scene->spacingItems().size(), table->seatCount());

    // Another tool deletes the window; the shading stays.
    view.closeToolWindows();
    // The window pointer taken above is dangling from here on, so the test asks the view again
    // instead of using it.
    QVERIFY(!view.isTableSpacingWindowOpen());
    QCOMPARE(scene->tableSpacing(), int(MNShowSpacing::Seats));
    // Opened again, the window starts from the shared values.
    view.openTableSpacingWindow();
    QCOMPARE(view.tableSpacingWindow()->spacingKind(), MNShowSpacing::Seats);
}

void tst_TableSpacing::viewAppliesChangesOnlyWhenTheyDiffer()
{
    MNTable *table = MNPlanBuilder(*m_doc).table(QStringLiteral("R"), 4).at(900, 900).add();
    MNFloorPlanGraphicsView view(nullptr, m_doc.get());
    // Turning the display on also creates the window, which the rest of the test drives although
    // the view itself is never shown.
    view.showTableSpacing(true);
    MNFloorPlanGraphicsScene *scene = view.floorPlanScene();
    MNTableGraphicsItem *item = scene->findTableItem(table);
    auto *area = static_cast<MNSpacingGraphicsItem *>(scene->spacingItems().first());
    // Kept to prove that the area really changes, as the comparison with the expected rectangle
    // alone could pass without any change.
    const QRectF before = area->area();

    QSignalSpy done(view.tableSpacingWindow(), &MNTableSpacingDlgImpl::withSeatsSpacingChange);
    withSeats(view.tableSpacingWindow())->setValue(1.0);
    QVERIFY(done.wait(10000));
    QCOMPARE(view.withSeatsSpacing(), 1.0);
    // One metre is a margin of 167 plan units on each side of the table's rectangle. The same area
    // item is checked, so the change must update it in place.
    QCOMPARE(area->area(), item->objectRect().adjusted(-167, -167, 167, 167));
    QVERIFY(area->area() != before);

    // Emitting the window's own signal tests the view's connection without opening a colour
    // dialog. Qt::red is opaque, yet the result has alpha 64: the view takes the colour and
    // derives alpha from its transparency.
    emit view.tableSpacingWindow()->colourChange(QColor(Qt::red));
    QCOMPARE(view.tableSpacingColour(), QColor(255, 0, 0, 64));
    emit view.tableSpacingWindow()->transparencyChange(25);
    QCOMPARE(view.tableSpacingTransparency(), 25);
    // Alpha is 255 * (100 - 25) / 100 = 191.25, rounded to 191. The red set before is kept.
    QCOMPARE(view.tableSpacingColour(), QColor(255, 0, 0, 191));

    view.setSpacingSettings(false, 0.5, 0.2, 1.5, QColor(Qt::green), 95);
    QVERIFY(!MNSpacingGraphicsItem::spacesTables());
    QCOMPARE(view.withSeatsSpacing(), 0.5);
    QCOMPARE(view.withoutSeatsSpacing(), 0.2);
    QCOMPARE(view.seatsSpacing(), 1.5);
    // 95 percent transparency leaves 255 * 0.05 = 12.75, rounded to 13.
    QCOMPARE(view.tableSpacingColour(), QColor(0, 255, 0, 13));
    // Restoring neither changes the display nor the areas.
    QCOMPARE(scene->tableSpacing(), int(MNShowSpacing::Tables));
    // The restored 0.5 m would give margins of 83.5, so 167 shows that the area still has the
    // earlier distance.
    QCOMPARE(area->area(), item->objectRect().adjusted(-167, -167, 167, 167));
}

void tst_TableSpacing::switchingOffKeepsTheWindow()
{
    MNPlanBuilder(*m_doc).table(QStringLiteral("R"), 4).at(900, 900).add();
    MNFloorPlanGraphicsView view(nullptr, m_doc.get());
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view, 20000));
    view.showTableSpacing(true);
    // A QPointer becomes null when its object is destroyed, which lets the test tell a hidden
    // window from a deleted one.
    QPointer<MNTableSpacingDlgImpl> window = view.tableSpacingWindow();
    view.showTableSpacing(false);
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    QCOMPARE(view.floorPlanScene()->tableSpacing(), int(MNShowSpacing::Nothing));
    QVERIFY(view.floorPlanScene()->spacingItems().isEmpty());
    view.showTableSpacing(true);
    // The hidden window is shown again rather than replaced by a new one.
    QCOMPARE(view.tableSpacingWindow(), window.data());
    QVERIFY(window->isVisible());

    // Closing the window deletes it; the display stays on.
    window->close();
    // Deletion on close is deferred to the event loop, so the check is retried while events are
    // processed. This window keeps its delete-on-close attribute, unlike those owned by a
    // unique_ptr.
    QTRY_VERIFY(!window);
    QVERIFY(!view.isTableSpacingWindowOpen());
    QCOMPARE(view.floorPlanScene()->tableSpacing(), int(MNShowSpacing::Tables));
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
MN_TEST_MAIN(tst_TableSpacing)
#include "tst_tablespacing.moc"

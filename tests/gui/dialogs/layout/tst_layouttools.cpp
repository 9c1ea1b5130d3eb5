// The magnifier's tool window and the background-picture sizing windows:
// slider positions against diameters and levels, what opening and moving
// announce, and the values the floor plan view reads back.
#include "mnbackgroundimagesizingdlgimpl.h"
#include "mnmagnificationdlgimpl.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <memory>

namespace {

// Finds a child by both type and object name. An unknown name ends the test program through
// qFatal, so callers use the result without checking it.
template<class T> T *toolField(const QWidget &window, const char *name)
{
    T *widget = window.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

QString labelText(const QWidget &window, const char *name)
{
    return toolField<QLabel>(window, name)->text();
}

} // namespace

class tst_LayoutTools : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void magnifierOpensSilently_data();
    void magnifierOpensSilently();
    void magnifierSlidersReport();
    void magnifierFollowsTheView();
    void magnifierMappings_data();
    void magnifierMappings();
    void magnifierDeletedWhenClosed();
    void sizingDirectionFromSettings();
    void measurementDialogValues();

private:
    std::unique_ptr<MNTestSettings> m_settings;
};

// Each test starts with its own settings, so a direction stored by one is not read by another.
void tst_LayoutTools::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    // Keeps number texts the same on every machine, with a point as decimal sign as in "x1.5".
    QLocale::setDefault(QLocale::c());
}

void tst_LayoutTools::cleanup()
{
    m_settings.reset();
}

// The two ends of both ranges: diameters 100 to 500 and levels 1.5 to 30.0, each spread over
// slider positions 0 to 100.
void tst_LayoutTools::magnifierOpensSilently_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("level");
    QTest::addColumn<int>("sizePosition");
    QTest::addColumn<int>("levelPosition");
    QTest::addColumn<QString>("levelText");
    QTest::newRow("smallest") << 100 << 1.5 << 0 << 0 << "x1.5";
    QTest::newRow("largest") << 500 << 30.0 << 100 << 100 << "x30.0";
}

void tst_LayoutTools::magnifierOpensSilently()
{
    QFETCH(int, size);
    QFETCH(double, level);
    QFETCH(int, sizePosition);
    QFETCH(int, levelPosition);
    QFETCH(QString, levelText);
    auto *window = new MNMagnificationDlgImpl(nullptr, size, level);
    QSignalSpy sizes(window, &MNMagnificationDlgImpl::sizeChange);
    QSignalSpy levels(window, &MNMagnificationDlgImpl::levelChange);
    QCOMPARE(window->windowTitle(), QStringLiteral("Magnification cursor"));
    QCOMPARE(toolField<QSlider>(*window, "m_magnificationSizeSlider")->value(), sizePosition);
    QCOMPARE(toolField<QSlider>(*window, "m_magnificationLevelSlider")->value(), levelPosition);
    QCOMPARE(labelText(*window, "m_magnificationSizeLabel"), QString::number(size));
    QCOMPARE(labelText(*window, "m_magnificationLevelLabel"), levelText);
    QCOMPARE(sizes.count() + levels.count(), 0);
    // The window is never closed here, so it does not delete itself and the test has to.
    delete window;
}

void tst_LayoutTools::magnifierSlidersReport()
{
    auto window = std::make_unique<MNMagnificationDlgImpl>(nullptr, 100, 1.5);
    // The window otherwise deletes itself when closed; switched off, the unique_ptr is its only
    // owner.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy sizes(window.get(), &MNMagnificationDlgImpl::sizeChange);
    QSignalSpy levels(window.get(), &MNMagnificationDlgImpl::levelChange);
    // One position is 4 in diameter, since (500 - 100) / 100 = 4. Position 37 therefore gives 100
    // + 37 * 4 = 248.
    toolField<QSlider>(*window, "m_magnificationSizeSlider")->setValue(37);
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(sizes.first().first().toInt(), 248);
    QCOMPARE(labelText(*window, "m_magnificationSizeLabel"), QStringLiteral("248"));
    // One position is 0.285 in level, since (30 - 1.5) / 100 = 0.285. Position 20 gives 1.5 + 20 *
    // 0.285 = 7.2.
    toolField<QSlider>(*window, "m_magnificationLevelSlider")->setValue(20);
    QCOMPARE(levels.count(), 1);
    QCOMPARE(levels.first().first().toDouble(), 7.2);
    QCOMPARE(labelText(*window, "m_magnificationLevelLabel"), QStringLiteral("x7.2"));
}

// The view's own value wins in the label; the slider still reports the
// position's value once.
void tst_LayoutTools::magnifierFollowsTheView()
{
    auto window = std::make_unique<MNMagnificationDlgImpl>(nullptr, 100, 1.5);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy sizes(window.get(), &MNMagnificationDlgImpl::sizeChange);
    // 250 lies between two positions: (250 - 100) / 4 = 37.5 goes down to 37, which stands for
    // 248. So the signal says 248 while the label keeps the 250 that was set.
    window->setSize(250);
    QCOMPARE(toolField<QSlider>(*window, "m_magnificationSizeSlider")->value(), 37);
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(sizes.first().first().toInt(), 248);
    QCOMPARE(labelText(*window, "m_magnificationSizeLabel"), QStringLiteral("250"));
    // 4.0 has no position of its own either: (4.0 - 1.5) / 0.285 is about 8.8, so the nearest is
    // 9, whose level of 4.065 would not read as x4.0.
    window->setLevel(4.0);
    QCOMPARE(labelText(*window, "m_magnificationLevelLabel"), QStringLiteral("x4.0"));
}

// Each row is one position with the diameter and level that belong to it, the ends included.
// Position 1 shows a single step: 100 + 4 and 1.5 + 0.285.
void tst_LayoutTools::magnifierMappings_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("level");
    QTest::newRow("0") << 0 << 100 << 1.5;
    QTest::newRow("1") << 1 << 104 << 1.785;
    QTest::newRow("37") << 37 << 248 << 12.045;
    QTest::newRow("100") << 100 << 500 << 30.0;
}

// Checks both mappings there and back. The size 3 above a step must still give the same position:
// 107 is 1.75 steps and stays at 1, and 503, beyond the range, stays at 100.
void tst_LayoutTools::magnifierMappings()
{
    QFETCH(int, position);
    QFETCH(int, size);
    QFETCH(double, level);
    QCOMPARE(MNMagnificationDlgImpl::sizeForPosition(position), size);
    QCOMPARE(MNMagnificationDlgImpl::positionForSize(size), position);
    QCOMPARE(MNMagnificationDlgImpl::levelForPosition(position), level);
    QCOMPARE(MNMagnificationDlgImpl::positionForLevel(level), position);
    // Sizes between steps land on the position below; levels round.
    QCOMPARE(MNMagnificationDlgImpl::positionForSize(size + 3), position);
    // 7.4 is (7.4 - 1.5) / 0.285, about 20.7 steps, and rounds up to 21; cutting off the fraction
    // would give 20.
    QCOMPARE(MNMagnificationDlgImpl::positionForLevel(7.2 + 0.2), 21);
}

void tst_LayoutTools::magnifierDeletedWhenClosed()
{
    // QPointer becomes null when the object is destroyed, which lets the test see the deletion
    // without touching a dead window.
    QPointer<MNMagnificationDlgImpl> window = new MNMagnificationDlgImpl(nullptr, 200, 2.0);
    window->show();
    window->close();
    // Deletion on close is deferred to the event loop, so the check has to keep handling events
    // until it has happened.
    QTRY_VERIFY(window.isNull());
}

// The view stores the direction at the first click; the next window, also
// after a restart, starts from it.
void tst_LayoutTools::sizingDirectionFromSettings()
{
    MNUserSettings *settings = m_settings->store();
    // The store is new for this test, so 0 is the value used when nothing has been saved.
    QCOMPARE(settings->backgroundImageSizingDirection(), 0);
    auto *window =
            new MNBackgroundImageSizingDlgImpl(nullptr, settings->backgroundImageSizingDirection());
    QCOMPARE(window->windowTitle(), QStringLiteral("Scale Background Image"));
    QCOMPARE(window->direction(), 0);
    toolField<QComboBox>(*window, "m_directionComboBox")->setCurrentIndex(2);
    // Here the test takes the view's part: the choice is stored from the open window's direction,
    // before that window is deleted.
    settings->setBackgroundImageSizingDirection(window->direction());
    delete window;
    // Writes the value to the ini file, so that the second settings object below, which reads the
    // same path, can find it.
    settings->sync();

    // A separate reader plays the restart: it knows only what is in the file, not what the first
    // store holds in memory.
    MNUserSettings reread(m_settings->iniPath(), MNUserSettings::ReadOnly);
    QCOMPARE(reread.value(QStringLiteral("misc/background_image_sizing_direction")).toInt(), 2);
    MNBackgroundImageSizingDlgImpl again(nullptr, settings->backgroundImageSizingDirection());
    QCOMPARE(again.direction(), 2);
}

void tst_LayoutTools::measurementDialogValues()
{
    // The arguments are distance, units and the automatic room size; each is read back below
    // through its getter.
    MNBackgroundImageSizingDlg2Impl dialog(nullptr, 2994.0, 1, false);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Feature Measurement"));
    // The box holds at most 2000.
    QCOMPARE(dialog.distance(), 2000.0);
    QCOMPARE(dialog.units(), 1);
    QVERIFY(!dialog.autoSizeRoom());
    // From here on the controls are changed as a user would do it, and the getters must follow
    // them rather than repeat the constructor's values.
    toolField<QDoubleSpinBox>(dialog, "m_distanceSpinBox")->setValue(6.0);
    toolField<QComboBox>(dialog, "m_unitsComboBox")->setCurrentIndex(0);
    toolField<QCheckBox>(dialog, "m_autoSizeCheckBox")->setChecked(true);
    QCOMPARE(dialog.distance(), 6.0);
    QCOMPARE(dialog.units(), 0);
    QVERIFY(dialog.autoSizeRoom());
}

MN_TEST_MAIN(tst_LayoutTools)
#include "tst_layouttools.moc"

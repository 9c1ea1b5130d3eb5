/*
 * Exercises the scrolling seating chart at two levels. The control bar and the shared marquee
 * behaviour run against a stub pane that records calls. The real chart view runs against small
 * plans built in an MNDocument. Data goes from document to view to sorted rows, which the tests
 * read back as cell texts, while control goes from the bar's widgets to the pane and returns as
 * tool tips and button states. Message boxes are caught by a hook that is set up and taken down
 * around each test function, so a test can compare the texts shown.
 */
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnplanbuilder.h"
#include "mntable.h"
#include "mnvduchartview.h"
#include "mnguestproperty.h"
#include "mnmessages.h"
#include "mnsharedwidgets.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnvduchartpane.h"
#include "mnvduchartviewfilterimpl.h"
#include "ui_mnvduchartviewfilter.h"

#include <QtTest>

namespace {

// A pane with fixed words and texts that records what the bar asks of it.
class TestPane : public MNVduChartPane
{
public:
    // The document is held by plain pointer and not owned, so it has to outlive the pane. The
    // tests declare the document first, which makes it the last to be destroyed.
    explicit TestPane(MNDocument *document, QWidget *parent = nullptr)
        : MNVduChartPane(parent), m_document(document)
    {
    }

    QString titleText() const override { return title; }
    QColor titleColour() const override { return Qt::yellow; }
    QFont titleFont() const override { return QFont(QStringLiteral("Sans"), 20); }
    QString footerText() const override { return footer; }
    QColor footerColour() const override { return Qt::white; }
    QFont footerFont() const override { return QFont(QStringLiteral("Sans"), 12); }
    int sortField() const override { return 0; }
    int fieldCount() const override { return 2; }
    // Two words, to agree with fieldCount() and with the two cells per row that surnameRows()
    // makes. The placeholder form widens the sort column's word.
    QStringList headerWords(bool withPlaceholder) const override
    {
        return { withPlaceholder ? QStringLiteral("Last (XX-XX)") : QStringLiteral("Last"),
                 QStringLiteral("Table") };
    }
    QString emptyHint() const override { return QStringLiteral("nothing"); }
    void updateFloorPlanPixmap() override { ++pictureUpdates; }
    QString tableWord() const override { return QStringLiteral("Table"); }

    MNDocument *vduDocument() const override { return m_document; }
    // These two record calls as lists, so a test can see that a handler ran, how often and with
    // what. The two choice setters below keep just the last value, which is how restoring settings
    // is told apart from a user's choice.
    void onSetDisplay(int display) override { displays.append(display); }
    void onSetBy(int by) override { bys.append(by); }
    void setDisplayChoice(int display) override { displayChoice = display; }
    void setByChoice(int by) override { byChoice = by; }
    void markVduNeedsSaving() override { ++savesMarked; }

    QString title;
    QString footer;
    int pictureUpdates = 0;
    QList<int> displays;
    QList<int> bys;
    // -1 stands for no choice received yet, since 0 is a real choice.
    int displayChoice = -1;
    int byChoice = -1;
    int savesMarked = 0;

private:
    MNDocument *m_document;
};

// Builds rows in descending name order, so that sorting has something to do: a count of 3 gives
// Name03, Name02, Name01 with second cells 1, 2, 3. The second list of each row is its sort key.
QList<MNMarqueeRow> surnameRows(int count)
{
    QList<MNMarqueeRow> rows;
    for (int i = 0; i < count; ++i) {
        // Padding to two digits makes text order equal number order up to 99; without it Name10
        // would sort ahead of Name2.
        const QString name = QStringLiteral("Name%1").arg(count - i, 2, 10, QLatin1Char('0'));
        rows.append({ { name, QString::number(i + 1) }, { name } });
    }
    return rows;
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each one, and
// once per data row where a function has a partner ending in _data.
class TestVduChart : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsSortedAndCycleTime();
    void autoSizeNeverGivesZero();
    void paintsWithoutRowsAndWithRows();
    void startWithoutRowsWarnsAndStaysStopped();
    void startStopAndPauseFollowTheTimeLine();
    void speedSliderSetsTimeAndTip_data();
    void speedSliderSetsTimeAndTip();
    void contrastButtonFollowsTheBoxWithoutAPane();
    void fullScreenRefusedWhileMainWindowIsFullScreen();
    void anyKeyLeavesFullScreen();
    void displayChoicesFollowCustomFields();
    void restoreSettingsRunsNoHandler();

    void paneHintsAndHeaders();
    void paneRowsForGuestsGroupsAndValues();
    void familyFirstNamesInOrder();
    void singleEShapedTableShowsSections();
    void paneStartsOnceAndPausesWhenHidden();
    void sameDisplayDoesNotRebuild();
    void hiddenPaneIsBroughtUpToDateWhenRead();
    void guestEditsThroughTheDocumentRebuild();
    void pictureSeatNumbersFollowTheFloorPlan_data();
    void pictureSeatNumbersFollowTheFloorPlan();

private:
    // Lives from init() to cleanup(), so each test function gets a settings object of its own.
    MNTestSettings *m_settings = nullptr;
    QStringList m_messages;
};

void TestVduChart::init()
{
    m_settings = new MNTestSettings;
    m_messages.clear();
    // The hook takes the place of the message box: it keeps the text for comparison and answers 0.
    // It captures this object, so cleanup() has to remove it again.
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages.append(request.text);
        return 0;
    });
}

void TestVduChart::cleanup()
{
    setMessageBoxTestHook(nullptr);
    delete m_settings;
    m_settings = nullptr;
}

void TestVduChart::rowsSortedAndCycleTime()
{
    MNDocument document;
    TestPane pane(&document);
    // The spy is connected before the rows are set, so the count of 1 shows that one setRows()
    // call sends one signal, sorting included.
    QSignalSpy data(&pane, &MNMarqueeWidget::dataChanged);
    pane.setRows(surnameRows(10));
    QCOMPARE(data.count(), 1);
    QCOMPARE(pane.rows().first().first.first(), QStringLiteral("Name01"));
    QCOMPARE(pane.rows().last().first.first(), QStringLiteral("Name10"));
    pane.onSetNumCols(3);
    // Ten rows over three columns need four rows each, the last column being partly filled. The
    // cycle lasts as long as one column takes: 4 rows at 500 ms make 2000 ms.
    QCOMPARE(pane.rowsPerColumn(), 4);
    QCOMPARE(pane.cycleTime(), 2000);
    // A new time line waits for the pane to start it.
    QCOMPARE(pane.animationState(), 0);

    // A row without sort keys comes first.
    QList<MNMarqueeRow> rows = surnameRows(3);
    rows.append({ { QStringLiteral("Keyless"), QStringLiteral("9") }, {} });
    pane.setRows(rows);
    QCOMPARE(pane.rows().first().first.first(), QStringLiteral("Keyless"));
}

void TestVduChart::autoSizeNeverGivesZero()
{
    MNDocument document;
    TestPane pane(&document);
    // A twentieth of 15 pixels comes to 0 in whole numbers, so this height shows whether the lower
    // bound of one holds.
    pane.resize(300, 15);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.setRows(surnameRows(5));
    pane.autoSizeFont();
    // QFont answers -1 for whichever of the two units it was not set in, so one valid size is
    // enough.
    QVERIFY(pane.fontInUse().pixelSize() >= 1 || pane.fontInUse().pointSize() >= 1);

    // A roomy display: a twentieth of the text height at most.
    pane.resize(1000, 800);
    pane.autoSizeFont();
    // The size has to be set in pixels here, because a font set in points would give -1 and fail
    // the next check.
    const int pixels = pane.fontInUse().pixelSize();
    QVERIFY(pixels >= 1);
    QVERIFY(pixels <= (pane.textRect().height()) / 20);
}

void TestVduChart::paintsWithoutRowsAndWithRows()
{
    MNDocument document;
    TestPane pane(&document);
    pane.resize(640, 480);
    pane.setBackgroundColour(Qt::black);
    // grab() renders the pane without showing it. The picture is kept to compare with the one that
    // has rows.
    QImage empty = pane.grab().toImage();
    // The hint's frame is grey on black.
    QVERIFY(QColor(empty.pixel(0, 0)) != QColor(Qt::black));
    // Halfway across and well above the middle of the 640 by 480 pane, clear of the hint, the
    // background colour has to show through.
    QCOMPARE(QColor(empty.pixel(320, 100)), QColor(Qt::black));

    pane.title = QStringLiteral("Welcome");
    pane.onSetNumCols(2);
    pane.setRows(surnameRows(9));
    const QImage full = pane.grab().toImage();
    QVERIFY(full != empty);
    // Some of the text is white.
    bool white = false;
    // The search stays inside the rows' area because white is also the footer's colour, and a
    // footer could otherwise satisfy the check.
    const QRect rows = pane.rowsRect();
    // QRect's bottom() and right() are the last pixel inside, so these loops leave out the final
    // line and column, which does no harm to a search for text. Both loops end at the first white
    // pixel.
    for (int y = rows.top(); y < rows.bottom() && !white; ++y) {
        for (int x = rows.left(); x < rows.right() && !white; ++x)
            white = QColor(full.pixel(x, y)) == QColor(Qt::white);
    }
    QVERIFY(white);
}

void TestVduChart::startWithoutRowsWarnsAndStaysStopped()
{
    MNDocument document;
    TestPane pane(&document);
    MNVduChartViewFilterImpl bar(nullptr, &pane);
    bar.form()->m_startStopButton->click();
    // Comparing the whole list also proves that the message came exactly once.
    QCOMPARE(m_messages,
             QStringList { "There are currently no named guests assigned to seats." });
    QCOMPARE(pane.animationState(), 0);
    QCOMPARE(bar.form()->m_startStopButton->toolTip(), QStringLiteral("Start scrolling text."));
}

// The states are those of QTimeLine: 0 not running, 1 paused, 2 running. The tip has to follow the
// pane itself, since the pause is made on the pane and not through the bar.
void TestVduChart::startStopAndPauseFollowTheTimeLine()
{
    MNDocument document;
    TestPane pane(&document);
    MNVduChartViewFilterImpl bar(nullptr, &pane);
    pane.setRows(surnameRows(4));
    bar.form()->m_startStopButton->click();
    QCOMPARE(pane.animationState(), 2);
    QCOMPARE(bar.form()->m_startStopButton->toolTip(), QStringLiteral("Pause scrolling text."));
    pane.setPaused(true);
    QCOMPARE(pane.animationState(), 1);
    QCOMPARE(bar.form()->m_startStopButton->toolTip(), QStringLiteral("Pause scrolling text."));
    // The pause icon's click stops; the next start begins from the first row.
    bar.form()->m_startStopButton->click();
    QCOMPARE(pane.animationState(), 0);
    QCOMPARE(bar.form()->m_startStopButton->toolTip(), QStringLiteral("Start scrolling text."));
    QVERIFY(m_messages.isEmpty());
}

// The time per row is 10000 ms divided by the speed, and a cycle is that time multiplied by the
// rows in one column.
void TestVduChart::speedSliderSetsTimeAndTip_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("msPerRow");
    QTest::addColumn<QString>("tip");
    // Ten rows in two columns leave 5 per column, and 10000 / 25 = 400 ms, so a cycle is 5 x 400 =
    // 2000 ms.
    QTest::newRow("25, 10 rows in 2 columns") << 10 << 2 << 25 << 400 << "2 seconds per cycle";
    // 4 x 200 = 800 ms falls short of a second, which is shown as less than one and not rounded to
    // 0 or 1.
    QTest::newRow("50, 4 rows in 1 column") << 4 << 1 << 50 << 200 << "<1 second per cycle";
    // 2 x 10000 = 20000 ms.
    QTest::newRow("1, slowest") << 2 << 1 << 1 << 10000 << "20 seconds per cycle";
}

void TestVduChart::speedSliderSetsTimeAndTip()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, speed);
    QFETCH(int, msPerRow);
    QFETCH(QString, tip);
    MNDocument document;
    TestPane pane(&document);
    MNVduChartViewFilterImpl bar(nullptr, &pane);
    pane.setRows(surnameRows(rows));
    // Columns and speed go in through the bar's widgets, as a user would set them, so the pane's
    // values prove that the bar passes them on.
    bar.form()->m_colsSpinBox->setValue(columns);
    bar.form()->m_speedSlider->setValue(speed);
    QCOMPARE(pane.msPerRow(), msPerRow);
    QCOMPARE(bar.form()->m_speedSliderLabel->text(), tip);
    QVERIFY(pane.savesMarked > 0);
}

void TestVduChart::contrastButtonFollowsTheBoxWithoutAPane()
{
    // The bar has to work with a null pane: its own widgets still follow one another.
    MNVduChartViewFilterImpl bar(nullptr, nullptr);
    bar.form()->m_revealButton->setRevealed(true);
    // isVisible() is false for a child of a hidden parent, so the bar must be shown and its
    // folding part revealed before the button's visibility means anything.
    bar.show();
    QVERIFY(bar.form()->m_contrastColourButton->isVisible());
    bar.form()->m_contrastCheckBox->setChecked(false);
    QVERIFY(!bar.form()->m_contrastColourButton->isVisible());
    bar.form()->m_autoSizeCheckBox->setChecked(false);
    QVERIFY(bar.form()->m_fontPointSizeSpinBox->isEnabled());
}

void TestVduChart::fullScreenRefusedWhileMainWindowIsFullScreen()
{
    MNDocument document;
    QWidget window;
    // The window owns pane and bar as their parent and deletes them. It is declared after the
    // document, so both are gone before the document is.
    auto *pane = new TestPane(&document, &window);
    auto *bar = new MNVduChartViewFilterImpl(&window, pane);
    window.showFullScreen();
    bar->form()->m_fullScreenButton->click();
    QCOMPARE(m_messages, QStringList { "You must exit full screen mode for the Main window "
                                       "before you can show the VDU chart full screen." });
    QVERIFY(!pane->isFullScreen());
}

void TestVduChart::anyKeyLeavesFullScreen()
{
    MNDocument document;
    QWidget container;
    auto *layout = new QVBoxLayout(&container);
    auto *pane = new TestPane(&document, &container);
    auto *bar = new MNVduChartViewFilterImpl(&container, pane);
    // The bar goes in first and the pane last, which the final check relies on when the pane comes
    // back.
    layout->addWidget(bar);
    layout->addWidget(pane);
    container.show();
    pane->setRows(surnameRows(3));

    bar->form()->m_fullScreenButton->click();
    QVERIFY(pane->isFullScreen());
    QVERIFY(pane->isExitHintShown());
    // Full screen makes the pane a window without a parent. The container would not delete it in
    // this state, so leaving full screen has to hand it back.
    QCOMPARE(pane->parentWidget(), nullptr);

    QSignalSpy released(pane, &MNMarqueeWidget::fullScreenReleased);
    QTest::keyClick(pane, Qt::Key_Space);
    QCOMPARE(released.count(), 1);
    QVERIFY(!pane->isFullScreen());
    QVERIFY(!pane->isExitHintShown());
    QCOMPARE(pane->parentWidget(), &container);
    // Returning to the container is not enough: the pane must also take its old place at the end
    // of the layout, below the bar.
    QCOMPARE(layout->indexOf(pane), layout->count() - 1);
}

void TestVduChart::displayChoicesFollowCustomFields()
{
    MNDocument document;
    QList<MNCustomGuestField> fields;
    fields.append(MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Notes2"), {},
                                     QVariant(), QString(), 1.0, 0));
    fields.append(MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Room"),
                                     { "A", "B" }, QVariant(), QString(), 1.0, 1));
    fields.append(MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Hall"),
                                     { "C", "D" }, QVariant(), QString(), 1.0, 2));
    document.setCustomFields(fields, {}, false);
    TestPane pane(&document);
    MNVduChartViewFilterImpl bar(nullptr, &pane);
    QComboBox *combo = bar.form()->m_displayComboBox;
    // Four fixed choices and two Selection fields make six. The Text field is left out.
    QCOMPARE(combo->count(), 6);
    QCOMPARE(combo->itemText(4), QStringLiteral("Room"));
    // The item's data is 4 plus the field's position in the whole custom field list, so Room at
    // position 1 is 5 although its index in the box is 4. Code has to use the data and not the
    // index.
    QCOMPARE(combo->itemData(4).toInt(), 5);

    combo->setCurrentIndex(4);
    QCOMPARE(pane.displays.last(), 5);
    // Taken after the choice above, so that it counts the saves marked up to here and later checks
    // see just what the field changes add.
    const int marked = pane.savesMarked;

    // The field shown moves after the other: the box stays on it and the
    // pane hears its new place; the choice itself is no change.
    fields.swapItemsAt(1, 2);
    document.setCustomFields(fields, {}, false);
    QCOMPARE(combo->currentText(), QStringLiteral("Room"));
    QCOMPARE(combo->currentData().toInt(), 6);
    QCOMPARE(pane.displays.last(), 6);
    QCOMPARE(pane.savesMarked, marked);

    // The field shown goes: the box moves on and the pane follows.
    fields.removeLast();
    document.setCustomFields(fields, {}, false);
    QCOMPARE(combo->count(), 5);
    QCOMPARE(combo->currentText(), QStringLiteral("Last First"));
    // With Room gone the box falls back to a fixed choice. That is a real change of what is shown,
    // so it also marks the plan for saving, unlike the move above.
    QCOMPARE(pane.displays.last(), combo->currentData().toInt());
    QVERIFY(pane.savesMarked > marked);
}

void TestVduChart::restoreSettingsRunsNoHandler()
{
    MNDocument document;
    TestPane pane(&document);
    MNVduChartViewFilterImpl bar(nullptr, &pane);
    pane.setRows(surnameRows(6));
    // Creating the bar may already have called the pane, so the counts are taken here and compared
    // afterwards instead of being expected to be 0.
    const int marked = pane.savesMarked;
    const int displays = int(pane.displays.size());
    QFont font(QStringLiteral("Sans"), 22);
    // In order: display, by, columns, text width in percent, speed, font, text colour, background
    // colour, contrast, contrast colour, automatic size and floor plan position. The checks below
    // read each back except the contrast colour.
    bar.restoreSettings(2, 1, 3, 40, 25, font, Qt::green, Qt::blue, false, Qt::red, false, 1);
    QCOMPARE(pane.savesMarked, marked);
    QCOMPARE(int(pane.displays.size()), displays);
    QCOMPARE(pane.displayChoice, 2);
    QCOMPARE(pane.byChoice, 1);
    QCOMPARE(pane.numCols(), 3);
    QCOMPARE(pane.textWidth(), 40);
    QCOMPARE(pane.msPerRow(), 400);
    QCOMPARE(pane.displayFont().pointSize(), 22);
    QCOMPARE(pane.textColour(), QColor(Qt::green));
    QCOMPARE(pane.backgroundColour(), QColor(Qt::blue));
    QVERIFY(!pane.contrast());
    QVERIFY(!pane.autoSize());
    QCOMPARE(pane.floorPlanPosition(), 1);
    QVERIFY(bar.form()->m_fontPointSizeSpinBox->isEnabled());
    QCOMPARE(bar.form()->m_byComboBox->currentIndex(), 1);

    // A speed of 0 leaves the time per row alone.
    bar.restoreSettings(-1, 0, 1, 60, 0, font, Qt::white, Qt::black, true, Qt::gray, true, 0);
    QCOMPARE(pane.msPerRow(), 400);
    // A display of -1 does not replace the choice: the 2 from the first call stays.
    QCOMPARE(pane.displayChoice, 2);

    // A speed beyond the slider runs at the slider's end, as shown; 0 % text
    // stays 0 %.
    bar.restoreSettings(-1, 0, 1, 0, 1000, font, Qt::white, Qt::black, true, Qt::gray, true, 0);
    // 1000 is cut to the slider's maximum of 50, which gives 10000 / 50 = 200 ms per row.
    QCOMPARE(bar.form()->m_speedSlider->value(), 50);
    QCOMPARE(pane.msPerRow(), 200);
    QCOMPARE(bar.form()->m_widthSpinBox->value(), 0);
    QCOMPARE(pane.textWidth(), 0);
}

namespace {

// Ann and Bob Smith at seats 1, 2 and Cy Smith at seat 4 of Top, Di Jones at
// seat 7 of Low; a Room field with Ann and Di in "A".
struct VduPlan
{
    MNDocument doc;
    MNTable *top = nullptr;
    MNTable *low = nullptr;

    // The order matters: the custom field must exist before values for it are given to guests, and
    // each guest must be added before being seated. The order of people also fixes their places in
    // guestList(), where tests find Ann at 0 and Di at 3.
    VduPlan()
    {
        MNPlanBuilder plan(doc);
        top = plan.table(QStringLiteral("Top"), 8).at(200, 200).add();
        low = plan.table(QStringLiteral("Low"), 8).at(800, 200).add();
        MNGroup *smiths = plan.group(QStringLiteral("Smith"));
        doc.setCustomFields({ MNCustomGuestField(MNGuestProperty::Selection,
                                                 QStringLiteral("Room"), { "A", "B" }, QVariant(),
                                                 QString(), 1.0, 0) },
                            {}, false);
        // First name, last name, table, seat counted from 0 and index into the Room options. Seat
        // 3 is therefore shown as 4 in the chart, and room 0 is "A".
        const QList<std::tuple<QString, QString, MNTable *, int, int>> people {
            { "Ann", "Smith", top, 0, 0 }, { "Bob", "Smith", top, 1, 1 },
            { "Cy", "Smith", top, 3, 1 }, { "Di", "Jones", low, 6, 0 }
        };
        for (const auto &[first, last, table, seat, room] : people) {
            MNGuestBuilder builder = plan.guest(first, last);
            if (last == QLatin1String("Smith"))
                builder.group(smiths);
            MNGuest *guest = builder.add();
            setGuestCustomValues(guest, doc.customFields(), { room });
            doc.assignGuest(guest, table, seat, false, false);
        }
    }
};

// Turns each row into one text such as "Smith|Ann|Top|1", in the order the view holds them, so one
// comparison covers both content and sorting.
QStringList firstCells(const MNMarqueeWidget &view)
{
    QStringList cells;
    for (const MNMarqueeRow &row : view.rows())
        cells << row.first.join(QLatin1Char('|'));
    return cells;
}

} // namespace

void TestVduChart::paneHintsAndHeaders()
{
    MNDocument doc;
    MNVduChartView view(nullptr, &doc);
    QCOMPARE(view.emptyHint(), QStringLiteral("Insert/import guests"));
    // The guest is added but has no seat, so the chart is still empty while the advice changes to
    // the next step.
    MNPlanBuilder(doc).guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    QCOMPARE(view.emptyHint(), QStringLiteral("Assign guests to seats"));
    QCOMPARE(view.viewName(), QStringLiteral("vdu_chart"));
    QCOMPARE(view.headerWords(false), (QStringList { "Last", "First", "Table" }));
    view.onSetDisplay(1);
    view.onSetBy(1);
    // First names now lead, but the placeholder stays with the last name, because that is the sort
    // column. sortField() gives its index, 1. Choosing by 1 adds the Seat column, which makes four
    // fields.
    QCOMPARE(view.headerWords(true), (QStringList { "First", "Last (XX-XX)", "Table", "Seat" }));
    QCOMPARE(view.sortField(), 1);
    QCOMPARE(view.fieldCount(), 4);
    QVERIFY(!view.canPrint());
    QVERIFY(!view.canCopy());
}

void TestVduChart::paneRowsForGuestsGroupsAndValues()
{
    VduPlan plan;
    MNVduChartView view(nullptr, &plan.doc);
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.onSetBy(1);
    QCOMPARE(firstCells(view),
             (QStringList { "Jones|Di|Low|7", "Smith|Ann|Top|1", "Smith|Bob|Top|2",
                            "Smith|Cy|Top|4" }));
    view.onSetDisplay(3);
    // One row per group: seats 1, 2 and 4 become "1-2,4", with neighbours joined into a range. Di
    // belongs to no group and has no row.
    QCOMPARE(firstCells(view), (QStringList { "Smith|Top|1-2,4" }));
    // Ann moves to the other table: both tables and one seat text.
    plan.doc.assignGuest(plan.doc.guestList().at(0), plan.low, 7, false, true);
    view.rebuild();
    QCOMPARE(firstCells(view), (QStringList { "Smith|Top,Low|2,4,8" }));
    // Display 4 is the first custom field, with one row per option. Ann at 8 and Di at 7 make
    // "7-8" for A. Bob at 2 and Cy at 4 are not neighbours and stay "2,4" for B.
    view.onSetDisplay(4);
    QCOMPARE(firstCells(view), (QStringList { "A|Low|7-8", "B|Top|2,4" }));
    // A field that is no Selection field gives an empty chart.
    view.onSetDisplay(5);
    QCOMPARE(view.rowCount(), 0);
}

// A family's first names follow their last name in order, as the Guest
// Chart lists them, whatever order they were entered or seated in.
void TestVduChart::familyFirstNamesInOrder()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNTable *table = plan.table(QStringLiteral("Top"), 8).add();
    int seat = 0;
    for (const char *first : { "Zoe", "Ann", "Max" })
        doc.assignGuest(plan.guest(QString::fromLatin1(first), QStringLiteral("Smith")).add(),
                        table, seat++, false, false);
    doc.assignGuest(plan.guest(QStringLiteral("Di"), QStringLiteral("Jones")).add(), table, seat,
                    false, false);
    MNVduChartView view(nullptr, &doc);
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Choosing the display already in use does not rebuild, so the test goes to 1 and back to 0 to
    // have the rows built again.
    view.onSetDisplay(1);
    view.onSetDisplay(0);
    QCOMPARE(firstCells(view), (QStringList { "Jones|Di|Top", "Smith|Ann|Top", "Smith|Max|Top",
                                              "Smith|Zoe|Top" }));
    view.onSetDisplay(1);
    // With first names leading, the order still goes by last name and then by first name: Di Jones
    // stays ahead of Ann Smith.
    QCOMPARE(firstCells(view), (QStringList { "Di|Jones|Top", "Ann|Smith|Top", "Max|Smith|Top",
                                              "Zoe|Smith|Top" }));
}

void TestVduChart::singleEShapedTableShowsSections()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNTable *e = plan.table(QStringLiteral("E"), 12)
                         .shape(MNTable::EShaped)
                         .sections({ MNSection(QStringLiteral("North"), 3, 1),
                                     MNSection(QStringLiteral("South"), 3, 1) })
                         .add();
    MNVduChartView view(nullptr, &doc);
    // With a single E-shaped table its name would be the same in each row, so the column names the
    // section instead. The header already says so before anyone is seated.
    QCOMPARE(view.tableColumnHeader(), QStringLiteral("Section"));
    QCOMPARE(view.headerWords(false).at(2), QStringLiteral("Section"));
    MNGuest *guest = plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    doc.assignGuest(guest, e, 0, false, false);
    view.show();
    view.rebuild();
    QCOMPARE(view.rowCount(), 1);
    // Cell 2 is the table column. The expected name is looked up from the seat, so the test does
    // not depend on which section seat 0 falls in.
    QCOMPARE(view.rows().first().first.at(2), e->section(e->sectionOfSeat(0)).name());
}

void TestVduChart::paneStartsOnceAndPausesWhenHidden()
{
    VduPlan plan;
    MNVduChartView view(nullptr, &plan.doc);
    emit plan.doc.eventRefresh();
    // Hidden: the change waits for the next showing.
    QVERIFY(view.isRefreshPending());
    view.resize(800, 600);
    // Showing the pane carries out the waiting refresh and then starts the scrolling, as there are
    // now rows to scroll.
    view.show();
    QVERIFY(!view.isRefreshPending());
    QCOMPARE(view.rowCount(), 4);
    QCOMPARE(view.animationState(), 2);
    QVERIFY(view.autoStarted());
    view.hide();
    // Hiding pauses instead of stopping, so the next showing can resume.
    QCOMPARE(view.animationState(), 1);
    view.show();
    QCOMPARE(view.animationState(), 2);

    // Stopped by the user, it stays stopped when shown again.
    view.onStop();
    view.hide();
    view.show();
    QCOMPARE(view.animationState(), 0);

    // Before an automatic layout the rows go and the start is armed again.
    emit plan.doc.eventPrepareAutoLayout();
    QCOMPARE(view.rowCount(), 0);
    QVERIFY(!view.autoStarted());
}

void TestVduChart::sameDisplayDoesNotRebuild()
{
    VduPlan plan;
    MNVduChartView view(nullptr, &plan.doc);
    view.show();
    // Connected after show(), so that a rebuild caused by the first showing is not counted.
    QSignalSpy data(&view, &MNMarqueeWidget::dataChanged);
    view.onSetDisplay(0);
    view.onSetBy(0);
    QCOMPARE(data.count(), 0);
    view.onSetDisplay(2);
    QCOMPARE(data.count(), 1);
}

// A command that reads the pane gets its rows of the plan as it is now,
// though the pane was hidden when the plan changed; it stays hidden.
void TestVduChart::hiddenPaneIsBroughtUpToDateWhenRead()
{
    VduPlan plan;
    MNVduChartView view(nullptr, &plan.doc);
    emit plan.doc.eventRefresh();
    QVERIFY(view.isRefreshPending());
    QCOMPARE(view.rowCount(), 0);
    // Does the waiting refresh as a showing would, but without making the pane visible.
    view.bringUpToDate();
    QVERIFY(!view.isRefreshPending());
    QCOMPARE(view.rowCount(), 4);
    QVERIFY(!view.isVisible());
}

void TestVduChart::guestEditsThroughTheDocumentRebuild()
{
    VduPlan plan;
    MNVduChartView view(nullptr, &plan.doc);
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.onSetBy(1);
    MNGuest *di = plan.doc.guestList().at(3);
    // The change goes through the document and rebuild() is not called here, so the new row proves
    // that the view follows the document's own signals. Abel sorts ahead of Smith, which keeps Di
    // in the first row.
    plan.doc.setGuestsProperty({ di }, MNGuestProperty::LastNameId, QStringLiteral("Abel"));
    QCOMPARE(firstCells(view).first(), QStringLiteral("Abel|Di|Low|7"));
    // Declined guests lose their seat and their row.
    plan.doc.setGuestRsvp(di, MNGuest::RsvpDeclined);
    QCOMPARE(firstCells(view).first(), QStringLiteral("Smith|Ann|Top|1"));
}

// The first column is the floor plan's setting and the second the one expected for the picture.
// They agree except for 0, where the plan shows none and the picture uses 3.
void TestVduChart::pictureSeatNumbersFollowTheFloorPlan_data()
{
    QTest::addColumn<int>("main");
    QTest::addColumn<int>("picture");

    QTest::newRow("none: medium") << 0 << 3;
    QTest::newRow("small") << 2 << 2;
    QTest::newRow("medium") << 3 << 3;
    QTest::newRow("large") << 4 << 4;
}

void TestVduChart::pictureSeatNumbersFollowTheFloorPlan()
{
    QFETCH(int, main);
    QFETCH(int, picture);
    MNDocument doc;
    MNVduChartView view(nullptr, &doc);
    // Without a floor plan to follow, the picture uses medium as well.
    QCOMPARE(view.pictureSeatNumbers(), 3);
    std::unique_ptr<MNFloorPlanGraphicsScene> scene(
            MNFloorPlanGraphicsScene::createFloorPlanScene(nullptr, true, &doc));
    // Set before the view is given the scene, so the view has to take over the setting the scene
    // already has.
    scene->setShowPlaceSettings(main);
    view.setFloorPlanSource(scene.get());
    QCOMPARE(view.pictureSeatNumbers(), picture);
}

// The test class with Q_OBJECT is declared in this source file and not in a header, so its moc
// code has to be included here, after the class.
MN_TEST_MAIN(TestVduChart)
#include "tst_vduchart.moc"

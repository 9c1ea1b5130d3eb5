// The one-table scene: which table is current as tables come and go, the
// navigation it reports, the direction arrow, and the proximity lines among
// the guests of the shown table, which never outlive a rebuild.
#include "mnarrowgraphicsitem.h"
#include "mncolourkeygraphicsitem.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnplanbuilder.h"
#include "mnseatgraphicsitem.h"
#include "mntable.h"
#include "mntestmain.h"

#include <QGraphicsPathItem>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The hint is for the base view to paint; the test reads it.
class HintView : public MNKorvelGraphicsView
{
public:
    using MNKorvelGraphicsView::emptyHint;
    using MNKorvelGraphicsView::MNKorvelGraphicsView;
};

// Gives the first argument of the spy's last emission as a one-element list, or an empty list when
// the signal never came. Comparing with { false } therefore fails both on a true and on silence,
// which a plain bool could not tell from false.
QList<bool> lastValues(const QSignalSpy &spy)
{
    return spy.isEmpty() ? QList<bool>() : QList<bool> { spy.last().at(0).toBool() };
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and again for each data row,
// so no table, guest or selection carries over from one case to the next. A function with a
// _data() partner is run once per row that partner adds.
class tst_KorvelScene : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void deletingTablesKeepsASensibleCurrentTable_data();
    void deletingTablesKeepsASensibleCurrentTable();
    void planWithoutTablesDisablesNavigation();
    void navigationAtTheEndsReportsWithoutChange();
    void arrowAngleAndVisibility_data();
    void arrowAngleAndVisibility();
    void allProximitiesJoinOnlyGuestsAtTheTable();
    void shiftLimitsLinesToTheSelection();
    void rebuildWhileLinesAreShownLeavesNothingDangling();
    void criticalIssuesSkipAGuestWithOneWishFulfilled();
    void printsEachTableOnThePagesItsScaleNeeds();
    void allTablesPdfHasEachTableAndItsLegend();
    void altDownOnTheLastSeatWrapsToTheFirst();

private:
    // T0..T3 in a row, 8 seats each, T2 current.
    void buildFourTables();

    // Declared before the scene, which is given a raw pointer to it: members are destroyed in
    // reverse order, so the scene goes first even where cleanup() has not run.
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<MNKorvelGraphicsScene> m_scene;
    // Position i holds the table named T<i>. The list does not shrink when the document deletes a
    // table, so the deletion test names the table it expects instead of taking it from here.
    QList<MNTable *> m_tables;
};

void tst_KorvelScene::init()
{
    m_doc = std::make_unique<MNDocument>();
    m_scene = std::make_unique<MNKorvelGraphicsScene>(nullptr, m_doc.get());
    m_tables.clear();
}

// The scene is dropped before the document whose pointer it was given.
void tst_KorvelScene::cleanup()
{
    m_scene.reset();
    m_doc.reset();
}

// The tables stand at x = 400, 1000, 1600 and 2200, all at y = 400, and m_tables keeps them in the
// order they were added. It relies on init() having emptied the list.
void tst_KorvelScene::buildFourTables()
{
    MNPlanBuilder plan(*m_doc);
    for (int i = 0; i < 4; ++i)
        m_tables << plan.table(QStringLiteral("T%1").arg(i), 8).at(400 + 600 * i, 400).add();
    m_scene->updateOnRefresh();
    m_scene->setCurrentTable(2);
    // A failed QCOMPARE returns from this helper only; the calling test is marked as failed but by
    // default runs on.
    QCOMPARE(m_scene->currentTable(), m_tables.at(2));
}

void tst_KorvelScene::deletingTablesKeepsASensibleCurrentTable_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QString>("shown");
    // The announcement is tied to the index, not to the table. When T2 at index 2 goes, T3 slides
    // into index 2: another table is shown, yet the index is the same and none is expected.
    QTest::addColumn<int>("reportedIndex");

    // reportedIndex: the index currentTableChanged() announced, -1 for none.
    QTest::newRow("current in the middle: the next one") << 2 << 2 << "T3" << -1;
    // With T3 gone the last index is 2, so the current one has to step back from 3 to 2, and that
    // is announced.
    QTest::newRow("current last: the one before") << 3 << 3 << "T2" << 2;
    // Deleting T0 moves T2 from index 2 to 1: the same table under a new index, which is announced
    // so that whoever shows the index can follow.
    QTest::newRow("before the current: same table") << 2 << 0 << "T2" << 1;
    QTest::newRow("after the current: nothing") << 2 << 3 << "T2" << -1;
}

void tst_KorvelScene::deletingTablesKeepsASensibleCurrentTable()
{
    QFETCH(int, current);
    QFETCH(int, deleted);
    QFETCH(QString, shown);
    QFETCH(int, reportedIndex);

    buildFourTables();
    // Done before the connection below, so a change caused by this choice is not taken for one
    // caused by the deletion.
    m_scene->setCurrentTable(current);
    QList<int> reported;
    // The index is read while the signal is being delivered, so the test sees what any other slot
    // would see at that moment, not what the scene may settle on later.
    connect(m_scene.get(), &MNKorvelGraphicsScene::currentTableChanged, this,
            [&] { reported << m_scene->currentTableIndex(); });
    m_doc->deleteTable(m_tables.at(deleted), false);

    QVERIFY(m_scene->currentTable());
    QCOMPARE(m_scene->currentTable()->name(), shown);
    // Only the first report counts here; an empty list stands for -1, the rows' mark for no
    // announcement.
    QCOMPARE(reported.isEmpty() ? -1 : reported.first(), reportedIndex);
    // The table shown is the one drawn.
    QCOMPARE(m_scene->seatItems().size(), 8);
    QCOMPARE(m_scene->legendItem()->table(), m_scene->currentTable());
}

// Covers both ways to a plan without tables: one that never had any, and one whose only table is
// deleted. In both the current index has to be -1.
void tst_KorvelScene::planWithoutTablesDisablesNavigation()
{
    // The spies must exist before updateOnRefresh(), because lastValues() returns an empty list,
    // and the comparison fails, if the signal came earlier.
    QSignalSpy first(m_scene.get(), &MNKorvelGraphicsScene::navFirstAvailable);
    QSignalSpy combo(m_scene.get(), &MNKorvelGraphicsScene::navComboAvailable);
    m_scene->updateOnRefresh();
    QCOMPARE(lastValues(first), QList<bool> { false });
    QCOMPARE(lastValues(combo), QList<bool> { false });
    QCOMPARE(m_scene->currentTableIndex(), -1);
    QVERIFY(m_scene->items().isEmpty());

    HintView view(nullptr, m_doc.get());
    QCOMPARE(view.emptyHint(), QStringLiteral("Insert tables"));

    // The only table deleted: back to none.
    MNTable *only = MNPlanBuilder(*m_doc).table(QStringLiteral("Only")).add();
    // Neither updateOnRefresh() nor setCurrentTable() is called in between: adding the first table
    // to the document is enough to make it the current one.
    QCOMPARE(m_scene->currentTable(), only);
    m_doc->deleteTable(only, false);
    QCOMPARE(m_scene->currentTableIndex(), -1);
    QCOMPARE(lastValues(combo), QList<bool> { false });
}

void tst_KorvelScene::navigationAtTheEndsReportsWithoutChange()
{
    buildFourTables();
    // Goes to T3, the last of the four, before the spies are made, so the change from T2 to T3 is
    // not in their counts.
    m_scene->navLast();
    QSignalSpy changed(m_scene.get(), &MNKorvelGraphicsScene::currentTableChanged);
    QSignalSpy next(m_scene.get(), &MNKorvelGraphicsScene::navNextAvailable);
    QSignalSpy prev(m_scene.get(), &MNKorvelGraphicsScene::navPrevAvailable);
    // At the last table there is nowhere to go: no change is announced, but the availability
    // signals still come, next as false and previous as true, so the buttons can be set right even
    // after a useless step.
    m_scene->navNext();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(lastValues(next), QList<bool> { false });
    QCOMPARE(lastValues(prev), QList<bool> { true });
    // navFirst() is a real move from index 3 to 0, so the count of changes is not looked at again;
    // navPrev() then has to stay at 0 and report that there is no previous table.
    m_scene->navFirst();
    m_scene->navPrev();
    QCOMPARE(m_scene->currentTableIndex(), 0);
    QCOMPARE(lastValues(prev), QList<bool> { false });
}

void tst_KorvelScene::arrowAngleAndVisibility_data()
{
    // The number given to setArrowDirection(). From 5 on it means a table, 5 plus the table's
    // index: 5 is "Here", the current one, 6 is "There", and 9 would be index 4 in a plan of two
    // tables.
    QTest::addColumn<int>("choice");
    QTest::addColumn<QPointF>("target");
    QTest::addColumn<bool>("visible");
    // Degrees clockwise from straight up. "Here" stands at (500, 500) and y grows downwards, so a
    // target at (900, 500) gives 90, one at (500, 900) gives 180 and one at (100, 500) gives 270.
    QTest::addColumn<int>("angle");

    // Rows whose choice does not aim at "There" still place that table, at the origin; its
    // position must not matter to them.
    const QPointF unused(0, 0);
    QTest::newRow("none") << 0 << unused << false << 0;
    QTest::newRow("right") << 2 << unused << true << 90;
    QTest::newRow("left") << 4 << unused << true << 270;
    QTest::newRow("table to the right") << 6 << QPointF(900, 500) << true << 90;
    QTest::newRow("table below") << 6 << QPointF(500, 900) << true << 180;
    // Straight up towards a table is 360, not 0.
    QTest::newRow("table above") << 6 << QPointF(500, 100) << true << 360;
    QTest::newRow("table to the left") << 6 << QPointF(100, 500) << true << 270;
    // With both tables at (500, 500) there is no direction to point in, so the arrow is hidden.
    QTest::newRow("table at the same place") << 6 << QPointF(500, 500) << false << 0;
    QTest::newRow("the current table") << 5 << unused << false << 0;
    // A number past the last table leaves the arrow visible at angle 0, unlike choice 0, which
    // hides it.
    QTest::newRow("beyond the last table") << 9 << unused << true << 0;
}

void tst_KorvelScene::arrowAngleAndVisibility()
{
    QFETCH(int, choice);
    QFETCH(QPointF, target);
    QFETCH(bool, visible);
    QFETCH(int, angle);

    MNPlanBuilder plan(*m_doc);
    plan.table(QStringLiteral("Here")).at(500, 500).add();
    plan.table(QStringLiteral("There")).at(target).add();
    m_scene->setCurrentTable(0);
    m_scene->setArrowDirection(choice);
    m_scene->rebuild();

    // Fetched only after rebuild(), so that the item examined belongs to the scene as it now
    // stands and not to the one before.
    MNArrowGraphicsItem *arrow = m_scene->arrowItem();
    QVERIFY(arrow);
    QCOMPARE(arrow->isVisible(), visible);
    QCOMPARE(arrow->angle(), angle);
    // Also holds for the row with both tables at one place: the label names the target even while
    // the arrow is hidden.
    if (choice == 6)
        QCOMPARE(arrow->label(), QStringLiteral("There"));
}

// Sets four proximities, of which two have both guests at the shown table. G0-G3 crosses to the
// other table and G2-G4 has a guest without a seat, so neither has two seats here to be joined.
void tst_KorvelScene::allProximitiesJoinOnlyGuestsAtTheTable()
{
    MNPlanBuilder plan(*m_doc);
    MNTable *here = plan.table(QStringLiteral("Here"), 8).add();
    MNTable *there = plan.table(QStringLiteral("There"), 8).at(2000, 500).add();
    QList<MNGuest *> g;
    for (int i = 0; i < 5; ++i)
        g << plan.guest(QStringLiteral("G%1").arg(i)).add();
    m_doc->assignGuest(g[0], here, 0, false, false);
    m_doc->assignGuest(g[1], here, 3, false, false);
    m_doc->assignGuest(g[2], here, 5, false, false);
    m_doc->assignGuest(g[3], there, 0, false, false);
    m_doc->setProximity(g[0], g[1], 0, false, false);
    m_doc->setProximity(g[1], g[2], 4, false, false);
    m_doc->setProximity(g[0], g[3], 0, false, false); // across tables
    m_doc->setProximity(g[2], g[4], 1, false, false); // unseated
    m_scene->setCurrentTable(0);
    QCOMPARE(m_scene->currentTable(), here);

    QSignalSpy status(m_scene.get(), &MNGraphicsScene::statusMessage);
    // G0-G1 and G1-G2 remain, whatever their kinds, hence two lines and the same number in the
    // status message.
    m_scene->showAllAffinity(false, false);
    QCOMPARE(m_scene->linkCount(), 2);
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("2 proximities shown"));

    m_scene->hideAffinity();
    QCOMPARE(m_scene->linkCount(), 0);
    // Hiding the lines also takes the message back, by sending an empty one.
    QCOMPARE(status.last().at(0).toString(), QString());
    // The count and the scene's contents are checked apart: a path item left behind in the scene
    // would be found here even with linkCount() at 0.
    for (QGraphicsItem *item : m_scene->items())
        QVERIFY(!dynamic_cast<QGraphicsPathItem *>(item));
}

void tst_KorvelScene::shiftLimitsLinesToTheSelection()
{
    MNPlanBuilder plan(*m_doc);
    MNTable *here = plan.table(QStringLiteral("Here"), 8).add();
    QList<MNGuest *> g;
    for (int i = 0; i < 4; ++i) {
        g << plan.guest(QStringLiteral("G%1").arg(i)).add();
        // Seats 0, 2, 4 and 6, so the seat selected below, number 2, is G1's.
        m_doc->assignGuest(g[i], here, i * 2, false, false);
    }
    m_doc->setProximity(g[0], g[1], 0, false, false);
    m_doc->setProximity(g[2], g[3], 1, false, false);
    m_scene->setCurrentTable(0);
    m_scene->seatItem(here, 2)->setSelected(true); // G1

    // True as the first argument limits the lines to the selected guests: G0-G1 touches G1 and is
    // shown, G2-G3 does not and is left out.
    m_scene->showAllAffinity(true, false);
    QCOMPARE(m_scene->linkCount(), 1);
    m_scene->hideAffinity();
    // Here the first argument is false, so the selection no longer limits anything; of the two
    // pairs, which have different proximity values, one counts as this kind.
    m_scene->showLikesAffinity(false, false);
    QCOMPARE(m_scene->linkCount(), 1);
}

// Follows a press and a release of the button with a rebuild in between. The release then has to
// cope with lines that are already gone, and the scene's pointer to its colour key must not refer
// to an item the rebuild removed.
void tst_KorvelScene::rebuildWhileLinesAreShownLeavesNothingDangling()
{
    MNPlanBuilder plan(*m_doc);
    MNTable *here = plan.table(QStringLiteral("Here"), 8).add();
    MNGuest *a = plan.guest(QStringLiteral("A")).gender(MNGuest::Female).add();
    MNGuest *b = plan.guest(QStringLiteral("B")).gender(MNGuest::Male).add();
    m_doc->assignGuest(a, here, 0, false, false);
    m_doc->assignGuest(b, here, 4, false, false);
    m_doc->setProximity(a, b, 0, false, false);
    m_scene->setCurrentTable(0);
    m_scene->setShowGender(true);
    m_scene->setShowColourKey(true);
    QVERIFY(m_scene->colourKeyItem());

    // Button held; the plan changes under it and the scene rebuilds.
    m_scene->showLovesAffinity(false, false);
    QCOMPARE(m_scene->linkCount(), 1);
    m_doc->assignGuest(b, here, 5, false, true);
    m_scene->setShowLegend(false);
    QCOMPARE(m_scene->linkCount(), 0);
    // The key item the base holds is the one in the scene.
    QVERIFY(m_scene->colourKeyItem());
    // A pointer to a removed item would not be null, so the check above is not enough. contains()
    // compares addresses without following them and so can be asked even about a stale pointer.
    QVERIFY(m_scene->items().contains(m_scene->colourKeyItem()));
    // Button released.
    m_scene->hideAffinity();
    // Hiding after the rebuild finds nothing to remove: the count must stay at 0 and the eight
    // seats must still be there.
    QCOMPARE(m_scene->linkCount(), 0);
    QCOMPARE(m_scene->seatItems().size(), 8);
    // Clearing the plan forgets the key too.
    m_doc->clear(false, false);
    QVERIFY(!m_scene->colourKeyItem());
}

void tst_KorvelScene::criticalIssuesSkipAGuestWithOneWishFulfilled()
{
    MNPlanBuilder plan(*m_doc);
    MNTable *here = plan.table(QStringLiteral("Here"), 8).add();
    // After the sort below g[0] is the guest with the lowest address, which need not be the one
    // named G0. The comments that follow mean positions in this list, not names.
    QList<MNGuest *> g;
    for (int i = 0; i < 4; ++i)
        g << plan.guest(QStringLiteral("G%1").arg(i)).add();
    // Pairs keep the guests in address order: G0 comes first in its pairs.
    std::sort(g.begin(), g.end());
    // G0 sits beside G1 but far from G2; G3 is far from G2.
    m_doc->assignGuest(g[0], here, 0, false, false);
    m_doc->assignGuest(g[1], here, 1, false, false);
    m_doc->assignGuest(g[2], here, 3, false, false);
    m_doc->assignGuest(g[3], here, 5, false, false);
    m_doc->setProximity(g[0], g[1], 0, false, false);
    m_doc->setProximity(g[0], g[2], 0, false, false);
    m_doc->setProximity(g[2], g[3], 0, false, false);
    m_scene->setCurrentTable(0);

    QSignalSpy status(m_scene.get(), &MNGraphicsScene::statusMessage);
    m_scene->showConflicts(false, false);
    // Only G0 and G1, on seats 0 and 1, are neighbours. The wishes G0-G2 (seats 0 and 3) and G2-G3
    // (seats 3 and 5) are unmet, which makes two lines.
    QCOMPARE(m_scene->linkCount(), 2);
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("2 issue(s) shown"));
    m_scene->hideAffinity();
    // G0 has one wish fulfilled; only G2's unmet wish is critical.
    m_scene->showCriticalConflicts(false, false);
    QCOMPARE(m_scene->linkCount(), 1);
}

// At the scale that fits the largest table a page holds each table; larger,
// a table takes as many pages across and down as it needs, in the plan's
// order. Measuring and drawing never change the table the scene shows.
void tst_KorvelScene::printsEachTableOnThePagesItsScaleNeeds()
{
    // The largest table is in the middle of the order, so neither the first nor the last table
    // sets the common scale.
    MNPlanBuilder plan(*m_doc);
    plan.table(QStringLiteral("Small"), 4).add();
    plan.table(QStringLiteral("Large"), 16).at(900, 500).add();
    plan.table(QStringLiteral("Middle"), 8).at(1800, 500).add();
    m_scene->updateOnRefresh();
    m_scene->setCurrentTable(2);
    QSignalSpy changed(m_scene.get(), &MNKorvelGraphicsScene::currentTableChanged);
    QList<QSizeF> sizes;
    // printRect() measures the current table, so each one is made current in turn. These moves are
    // announced, hence the spy is cleared once index 2 is back and before the calls under test.
    for (int i = 0; i < 3; ++i) {
        m_scene->setCurrentTable(i);
        sizes << m_scene->printRect().size();
    }
    m_scene->setCurrentTable(2);
    changed.clear();

    double smallest = 1e30;
    // One table fits at the smaller of its two ratios, and all of them at the smallest of those.
    // For example, 400 by 500 would fit at 2 and 1600 by 1000 at 0.5, so the common scale would be
    // 0.5.
    for (const QSizeF &size : std::as_const(sizes))
        smallest = qMin(smallest, qMin(800 / size.width(), 1000 / size.height()));
    QCOMPARE(m_scene->fitScale(800, 1000), smallest);
    int across = 0;
    int down = 0;
    QCOMPARE(m_scene->pagesForScale(800, 1000, smallest, &across, &down), 3);
    // The pages are reported as one row, so across is the total and down is 1, however a single
    // table is cut up.
    QCOMPARE(across, 3);
    QCOMPARE(down, 1);

    // Twice as large as the smallest table's fit: the large table, which
    // set the fitting scale, needs two pages across or down, or both.
    const double scale = 2 * smallest;
    // The number of equal tiles a table needs. The small amount taken off keeps a rounding excess
    // from opening another page: at twice the fitting scale a ratio meant to be 2 may come out as
    // 2.0000001, which ceil() alone would turn into 3.
    const auto pagesOf = [scale](const QSizeF &size) {
        return int(std::ceil(size.width() * scale / 800 - 1e-6))
                * int(std::ceil(size.height() * scale / 1000 - 1e-6));
    };
    QVERIFY(pagesOf(sizes.at(1)) >= 2);
    // At least the pages of equal tiles; more where a page ends early so as
    // not to cut a seat's name or a row of the legend.
    const int pages = m_scene->pagesForScale(800, 1000, scale, &across, &down);
    const int tiles = pagesOf(sizes.at(0)) + pagesOf(sizes.at(1)) + pagesOf(sizes.at(2));
    QVERIFY2(pages >= tiles && pages <= 2 * tiles,
             qPrintable(QStringLiteral("%1 pages, %2 tiles").arg(pages).arg(tiles)));
    QCOMPARE(across, pages);
    QCOMPARE(down, 1);
    // No page of the printout is left blank.
    const QColor fill = m_scene->backgroundBrush().color();
    // Pages count from 1 and run on through all the tables.
    for (int p = 1; p <= pages; ++p) {
        QImage sheet(800, 1000, QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        {
            // The inner scope ends the painter before the pixels of the image are read.
            QPainter painter(&sheet);
            m_scene->render(800, 1000, scale, false, 0, 0, p, &painter);
        }
        bool inked = false;
        // Every second pixel in both directions is enough to find text or outlines, and the search
        // stops at the first hit. Both the white of the sheet and the scene's background count as
        // blank.
        for (int y = 0; y < sheet.height() && !inked; y += 2) {
            for (int x = 0; x < sheet.width() && !inked; x += 2)
                inked = sheet.pixelColor(x, y) != fill && sheet.pixelColor(x, y) != Qt::white;
        }
        QVERIFY2(inked, qPrintable(QStringLiteral("page %1 of %2 blank").arg(p).arg(pages)));
    }

    // The large table's last page: the table's far corner, not the page's
    // background alone.
    QImage page(800, 1000, QImage::Format_ARGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        m_scene->render(800, 1000, scale, false, 0, 0, pagesOf(sizes.at(0)) + pagesOf(sizes.at(1)),
                        &painter);
    }
    const QColor background = m_scene->backgroundBrush().color();
    bool drawn = false;
    for (int y = 0; y < page.height() && !drawn; y += 4) {
        for (int x = 0; x < page.width() && !drawn; x += 4)
            drawn = page.pixelColor(x, y) != background;
    }
    QVERIFY(drawn);
    QCOMPARE(m_scene->currentTableIndex(), 2);
    QCOMPARE(m_scene->currentTable()->name(), QStringLiteral("Middle"));
    QCOMPARE(changed.count(), 0);
    // Shown again as it was: its legend is the one it had.
    QVERIFY(m_scene->legendItem());
    QVERIFY(m_scene->legendItem()->document()->toPlainText().contains(QStringLiteral("Middle")));

    // Without tables nothing limits the scale, and the answer is the largest float instead of a
    // division by an empty size.
    MNDocument bare;
    MNKorvelGraphicsScene nothing(nullptr, &bare);
    QCOMPARE(nothing.fitScale(800, 1000), double(std::numeric_limits<float>::max()));
}

// Every table into one PDF, as the export draws it: a page per table, each
// with its legend's text.
void tst_KorvelScene::allTablesPdfHasEachTableAndItsLegend()
{
    // The test reads the PDF's text through an outside program and is skipped, not failed, where
    // that is missing.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");
    MNPlanBuilder plan(*m_doc);
    QList<MNTable *> tables;
    for (int t = 0; t < 3; ++t)
        tables << plan.table(QStringLiteral("Table%1").arg(t + 1), 4 + 2 * t)
                          .at(900.0 * t, 500)
                          .add();
    // Table t gets t + 1 guests, named by table and seat, such as Guest2x0. The x after the
    // table's number lets a search for "Guest1x" find the guests of that table and no others.
    for (int t = 0; t < 3; ++t) {
        for (int s = 0; s <= t; ++s)
            m_doc->assignGuest(
                    plan.guest(QStringLiteral("Guest%1x%2").arg(t).arg(s), QStringLiteral("Lee"))
                            .add(),
                    tables.at(t), s, false, false);
    }
    m_scene->updateOnRefresh();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tables.pdf"));
    {
        // The painter is declared after the writer and so ends first; leaving the scope completes
        // the file, which must have happened before pdftotext opens it.
        QPdfWriter writer(path);
        const int width = writer.width();
        const int height = writer.height();
        const double scale = m_scene->fitScale(width, height);
        const int pages = m_scene->pagesForScale(width, height, scale, nullptr, nullptr);
        QCOMPARE(pages, 3);
        QPainter painter(&writer);
        for (int page = 1; page <= pages; ++page) {
            // The writer starts with its first page open, so newPage() is called from the second
            // on; calling it for page 1 as well would put a blank page in front.
            if (page > 1)
                QVERIFY(writer.newPage());
            m_scene->render(width, height, scale, true, 0, 0, page, &painter);
        }
    }
    QProcess text;
    text.start(pdftotext, { QStringLiteral("-layout"), path, QStringLiteral("-") });
    QVERIFY(text.waitForFinished(60000));
    // pdftotext ends each page with a form feed, which leaves an empty part after the last one.
    // Skipping empty parts also drops a page without any text, and the count below would then fall
    // short of 3.
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput())
                                      .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3);
    for (int t = 0; t < 3; ++t) {
        QVERIFY2(pages.at(t).contains(QStringLiteral("Table%1").arg(t + 1)),
                 qPrintable(pages.at(t)));
        for (int s = 0; s <= t; ++s)
            QVERIFY2(pages.at(t).contains(QStringLiteral("Guest%1x%2").arg(t).arg(s)),
                     qPrintable(pages.at(t)));
        QVERIFY(pages.at(t).contains(QStringLiteral("Guests:")));
        // A page must not run over into the next table: the page of Table1, where t is 0, may not
        // name Guest1x0 or Guest1x1.
        QVERIFY(!pages.at(t).contains(QStringLiteral("Guest%1x").arg(t + 1)));
    }
}

void tst_KorvelScene::altDownOnTheLastSeatWrapsToTheFirst()
{
    MNPlanBuilder plan(*m_doc);
    MNTable *here = plan.table(QStringLiteral("Here"), 6).add();
    // This view brings its own scene on the same document; m_scene plays no part in this test.
    MNKorvelGraphicsView view(nullptr, m_doc.get());
    MNKorvelGraphicsScene *scene = view.korvelScene();
    scene->updateOnRefresh();
    // Gives -1 unless exactly one item is selected and it is a seat, so a key that left two seats
    // selected would fail the comparisons too.
    const auto selectedSeat = [scene]() {
        const QList<QGraphicsItem *> selected = scene->selectedItems();
        auto *seat = selected.size() == 1 ? dynamic_cast<MNSeatGraphicsItem *>(selected.first())
                                          : nullptr;
        return seat ? seat->seatIndex() : -1;
    };

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::AltModifier);
    // With nothing selected Alt+Up goes to the last seat, 5 of 0 to 5. sendEvent() delivers at
    // once and does not take over the event, so the events can live on the stack and be sent
    // again.
    QApplication::sendEvent(&view, &up);
    QCOMPARE(selectedSeat(), 5);
    QApplication::sendEvent(&view, &down);
    QCOMPARE(selectedSeat(), 0);
    // The same wrap once more, from a seat selected directly and not reached by a key.
    scene->clearSelection();
    scene->seatItem(here, 5)->setSelected(true);
    QApplication::sendEvent(&view, &down);
    QCOMPARE(selectedSeat(), 0);
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
MN_TEST_MAIN(tst_KorvelScene)
#include "tst_korvelscene.moc"

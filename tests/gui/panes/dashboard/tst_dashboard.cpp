// The Dashboard pane with its filter bar over a plan: what it starts with,
// which charts show where, how they are drawn, copied and printed, and how
// the bar keeps its choices; in the main window, how its counts follow the
// plan and how the commands that read it find it up to date.
#include "mncustomfieldsdlgimpl.h"
#include "mncustomfieldstable.h"
#include "mndashboardview.h"
#include "mndashboardviewfilterimpl.h"
#include "mndocument.h"
#include "mnedittableseatsdlgimpl.h"
#include "mnexportchoicedlgimpl.h"
#include "mnfloorplangraphicsview.h"
#include "mnmainwinimpl.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnprintdlgimpl.h"
#include "mnshellfixture.h"
#include "mnstubshell.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmessages.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mntable.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnviewandfilter.h"
#include "ui_mndashboardviewfilter.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QGraphicsTextItem>
#include <QGridLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QMouseEvent>
#include <QToolTip>
#include <QtMath>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLegend>
#include <QMimeData>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

using DashboardPage = MNViewAndFilter<MNDashboardView, MNDashboardViewFilterImpl>;

// Puts together a custom field for setCustomFields. The index is the field's own place in the list
// handed over: the callers here pass 0 for the first and 1 for the second. Only a selection field
// gives the allowed values; a Yes/No field leaves them empty.
MNCustomGuestField dashboardField(int type, const QString &name, int index,
                                  const QStringList &allowed = {})
{
    return MNCustomGuestField(type, name, allowed, QVariant(), QString(), 1.0, index);
}

// Asks isHidden() and not isVisible(): a chart view on a page that is itself hidden or behind
// another tab is not visible, yet counts as shown as long as nobody has hidden the chart itself.
// The indexes come out ascending, so callers compare them with ascending lists.
QList<int> shownCharts(const MNDashboardView *view)
{
    QList<int> shown;
    for (int i = 0; i < view->chartViews().size(); ++i) {
        if (!view->chartViews().at(i)->isHidden())
            shown << i;
    }
    return shown;
}

// The labels come in the series' own order, whether or not the chart is on screen, because they
// are read from the slices and not from the legend. The chart must be a valid index into
// chartViews().
QStringList sliceLabels(const MNDashboardView *view, int chart)
{
    QStringList labels;
    const QPieSeries *series = view->chartViews().at(chart)->dashboardChart()->pieSeries();
    for (const QPieSlice *slice : series->slices())
        labels << slice->label();
    return labels;
}

// The texts the legend draws, as drawn (an elided one ends in "...").
QStringList drawnLegendTexts(const QLegend *legend)
{
    QStringList texts;
    // The legend's text items are not offered by QLegend's interface, so its tree of graphics
    // items is walked with a queue: an item is taken from the front and its children go to the
    // back. The texts therefore come in tree order, not reading order, and callers sort them
    // before comparing.
    QList<QGraphicsItem *> pending = legend->childItems();
    while (!pending.isEmpty()) {
        QGraphicsItem *item = pending.takeFirst();
        pending += item->childItems();
        // The type check is what makes the static_cast below valid. An item's isVisible() is also
        // false when a parent is hidden, so the texts of a hidden legend are left out.
        if (item->type() == QGraphicsTextItem::Type && item->isVisible())
            texts << static_cast<QGraphicsTextItem *>(item)->toPlainText();
    }
    return texts;
}

// Where the legend's texts are drawn, in the chart's coordinates.
QList<QRectF> drawnLegendBoxes(const QLegend *legend)
{
    QList<QRectF> boxes;
    // The same walk as in drawnLegendTexts, keeping places instead of words. Scene coordinates
    // serve as the chart's own because the chart stands at the origin of its scene.
    QList<QGraphicsItem *> pending = legend->childItems();
    while (!pending.isEmpty()) {
        QGraphicsItem *item = pending.takeFirst();
        pending += item->childItems();
        if (item->type() == QGraphicsTextItem::Type && item->isVisible())
            boxes << item->sceneBoundingRect();
    }
    return boxes;
}

// The legend's texts as they are read: line by line from the top, each line
// from the left.
QStringList legendTextsAsRead(const QLegend *legend)
{
    // Pairs each text's centre with its words, so that sorting by place carries the words along.
    QList<QPair<QPointF, QString>> placed;
    QList<QGraphicsItem *> pending = legend->childItems();
    while (!pending.isEmpty()) {
        QGraphicsItem *item = pending.takeFirst();
        pending += item->childItems();
        if (item->type() == QGraphicsTextItem::Type && item->isVisible())
            placed.append({ item->sceneBoundingRect().center(),
                            static_cast<QGraphicsTextItem *>(item)->toPlainText() });
    }
    std::sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) {
        // Centres no more than 2 units apart in height count as one line and are ordered by x.
        // With centres at (90, 50) and (10, 51.5) the second is read first; one at (10, 70)
        // belongs to a later line.
        if (qAbs(a.first.y() - b.first.y()) > 2)
            return a.first.y() < b.first.y();
        return a.first.x() < b.first.x();
    });
    QStringList texts;
    for (const auto &text : std::as_const(placed))
        texts << text.second;
    return texts;
}

// A large party's replies: figures of four digits in the legends; with
// every reply, each figure has four.
void addLargeParty(MNDocument &doc, bool everyReply = false)
{
    // The short list makes 1311 + 120 + 80 + 64 = 1575 guests, the total that
    // hoverShowsTheSlicesFigure divides by. The long one makes 8589. chartsOfARowLaidOutAlike
    // needs at least 1190 guests from either list, so these figures cannot be changed without
    // looking at both tests.
    const QList<QPair<int, int>> replies = everyReply
            ? QList<QPair<int, int>> { { MNGuest::RsvpUnset, 3012 },
                                       { MNGuest::RsvpAccepted, 1311 },
                                       { MNGuest::RsvpDeclined, 1120 },
                                       { MNGuest::RsvpSent, 1080 },
                                       { MNGuest::RsvpCancelled, 1064 },
                                       { MNGuest::RsvpArrived, 1002 } }
            : QList<QPair<int, int>> { { MNGuest::RsvpAccepted, 1311 },
                                       { MNGuest::RsvpDeclined, 120 },
                                       { MNGuest::RsvpSent, 80 },
                                       { MNGuest::RsvpArrived, 64 } };
    // Runs on across the replies instead of starting again at 0, so no two guests share a name,
    // and the gender alternates between 1 and 2 over the whole party.
    int n = 0;
    for (const auto &reply : replies) {
        for (int i = 0; i < reply.second; ++i, ++n)
            MNGuestBuilder(doc, QStringLiteral("Guest"), QString::number(n))
                    .rsvp(reply.first)
                    .gender(1 + n % 2)
                    .add();
    }
}

// A pane whose picture cannot be made, as when memory runs out.
class NoGrabDashboard : public MNDashboardView
{
public:
    using MNDashboardView::MNDashboardView;
    // Stands in for a failed grab by returning a null pixmap. This reaches copyToClipboard() only
    // because the grab goes through this virtual method.
    QPixmap grabDashboard() override { return QPixmap(); }
};

} // namespace

// Tests of two kinds share this class. Most work on a lone page: makePage() shows one over m_doc.
// Those about the main window build an MNShellFixture instead and use its window and document,
// leaving m_doc and m_page alone. Qt Test calls init() and cleanup() around each data row, so no
// row sees what another one left in the document or the page.
class tst_Dashboard : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these two by their names and runs cleanup() even after a failed check, so a
    // test may stop at any point without undoing its own page.
    void init();
    void cleanup();

    void startsWithFourDonutsBelowTheirLegends();
    void noChartCheckedShowsTheHintOnly();
    void emptyPlanShowsNoData();
    // A slot ending in _data fills the table for the slot of the same name without the ending; the
    // test then runs once for each row. The two names must be changed together.
    void typeAndLegend_data();
    void typeAndLegend();
    void chartsPackIntoColumns_data();
    void chartsPackIntoColumns();
    void slicesFollowTheCounts();
    void guestEditsRedraw_data();
    void guestEditsRedraw();
    void boxesFollowTheirCharts_data();
    void boxesFollowTheirCharts();
    void restoredChoices_data();
    void restoredChoices();
    void copyAndRender();
    void legendsShowWholeFigures_data();
    void legendsShowWholeFigures();
    void chartsOfARowLaidOutAlike_data();
    void chartsOfARowLaidOutAlike();
    void hoverShowsTheSlicesFigure();
    void countsFollowATablesSeats();
    void readersFindThePaneUpToDate_data();
    void readersFindThePaneUpToDate();
    void printFillsThePage();

private:
    // Kept out of the slots: as a slot callable without arguments, it would be run by Qt Test as a
    // test of its own.
    void makePage(bool withPlan = true);

    // The order of these fields matters: the page is given a bare pointer to the document, and
    // members are destroyed from last to first, so the page goes before the document it reads.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<DashboardPage> m_page;
    // The message boxes asked for since init(), in order. The hook set there fills the list, so a
    // test can check both that a message came and that none did.
    QList<MNMessageBoxRequest> m_messages;
};

void tst_Dashboard::init()
{
    // The test settings are in place before the document is made, and cleanup() removes them after
    // it, so the document lives entirely within them.
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
    m_messages.clear();
    // Message boxes are recorded and answered with 0 at once, so none waits for a click. The hook
    // keeps a pointer to this object, which is why cleanup() takes it away again.
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages << request;
        return 0;
    });
}

void tst_Dashboard::cleanup()
{
    // Takes down in the reverse order of init(): the hook first, so that nothing more is recorded,
    // then the page before the document it points to, and the settings last.
    setMessageBoxTestHook(nullptr);
    m_page.reset();
    m_doc.reset();
    m_settings.reset();
}

// Shows a page of 900 x 700 over m_doc. With withPlan false the document is taken as it stands:
// empty, or as the test filled it beforehand. Anything added to the document before this call is
// counted as saved.
void tst_Dashboard::makePage(bool withPlan)
{
    if (withPlan)
        buildSmallPlan(*m_doc);
    // Marked as saved after the plan is built and before the page exists. A later needsSaving()
    // can then only come from the page or from the test itself.
    markPlanSaved(m_doc);
    m_page = std::make_unique<DashboardPage>(nullptr, m_doc.get(), false);
    m_page->resize(900, 700);
    m_page->show();
    // The charts' sizes and legends are checked later, so the window has to be on screen before
    // the test goes on. A failed wait marks the test as failed but returns only from this method.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void tst_Dashboard::startsWithFourDonutsBelowTheirLegends()
{
    makePage();
    const Ui::MNDashboardViewFilter *form = m_page->filter()->form();
    QCOMPARE(form->m_chartTypeComboBox->currentText(), QStringLiteral("Donut chart"));
    QCOMPARE(form->m_legendComboBox->currentText(), QStringLiteral("Bottom"));
    QCOMPARE(form->m_numColsSpinBox->value(), 2);
    // The row of checkboxes starts folded away, although four of its boxes are already checked.
    QVERIFY(!form->m_revealWidget->isVisible());

    QStringList texts;
    QList<bool> checked;
    // A box and its chart share one index: box 2 here is chart 2 in chartViews(). Most tests below
    // rely on this order.
    for (const QCheckBox *box : m_page->filter()->chartCheckBoxes()) {
        texts << box->text();
        checked << box->isChecked();
    }
    QCOMPARE(texts,
             QStringList({ "Guests Assigned", "Seats Assigned", "Tables/Rows Filled", "All RSVP",
                           "Unassigned RSVP", "Assigned RSVP", "Gender", "Age" }));
    QCOMPARE(checked, QList<bool>({ true, true, true, true, false, false, false, false }));
    QCOMPARE(m_page->filter()->chartCheckBoxes().at(2)->toolTip(),
             QStringLiteral("Check to show a chart for Tables/Rows Filled."));

    const MNDashboardView *view = m_page->view();
    // A view exists for each of the eight charts from the start; unchecking a box hides its view
    // instead of removing it. Indexes into chartViews() thus stay the same whatever is checked.
    QCOMPARE(view->chartViews().size(), 8);
    QCOMPARE(shownCharts(view), QList<int>({ 0, 1, 2, 3 }));
    // Four charts in two columns: the chart at index 3 falls into row 3 / 2 = 1, column 3 % 2 = 1.
    QCOMPARE(view->gridCell(3), qMakePair(1, 1));
    // The two ends of what a legend has to hold: chart 0 has two entries, chart 3 has six replies.
    for (int i : { 0, 3 }) {
        MNDashboardChart *chart = view->chartViews().at(i)->dashboardChart();
        QCOMPARE(chart->pieSeries()->holeSize(), 0.5);
        // Six replies may make a row wider than the chart: that legend then
        // stands beside it.
        const Qt::Alignment placed = view->chartViews().at(i)->legendSide();
        QVERIFY(placed == Qt::AlignBottom || (i == 3 && placed == Qt::AlignRight));
        QVERIFY(chart->legend()->isVisible());
        QVERIFY(chart->titleFont().bold());
    }
    QCOMPARE(view->chartViews().at(0)->dashboardChart()->title(),
             QStringLiteral("Guests Assigned"));
    QVERIFY(view->canPrint());
    QVERIFY(view->canCopy());
    // Showing the plan is no change to it.
    QVERIFY(!m_doc->needsSaving());
}

void tst_Dashboard::noChartCheckedShowsTheHintOnly()
{
    makePage();
    // The window derives the mark from the view state it writes; here the
    // pane's announcement of the choice is what counts.
    struct ChoiceShell : MNStubShell
    {
        MNDocument *plan = nullptr;
        int choices = 0;
        MNDocument *getDocument() const override { return plan; }
        void addUndoCheckpoint(const QString &) override { }
        void viewChoiceChanged() override { ++choices; }
    } shell;
    shell.plan = m_doc.get();
    // Only the four boxes checked at the start change here, since setting a box to the state it
    // already has sends no signal. The check below asks for more than zero announcements and
    // leaves open how many one change makes.
    for (QCheckBox *box : m_page->filter()->chartCheckBoxes())
        box->setChecked(false);
    MNDashboardView *view = m_page->view();
    QVERIFY(shownCharts(view).isEmpty());
    // Here the pane is empty for want of charts, although the plan has guests;
    // emptyPlanShowsNoData reaches the same state from the other side, with charts but nothing to
    // count.
    QVERIFY(view->isEmpty());
    QVERIFY(!view->canPrint());
    QVERIFY(!view->canCopy());
    QCOMPARE(view->emptyHint(),
             QStringLiteral("Check a chart to display\nClick the 'more' button at top left to "
                            "see the checkboxes"));
    QVERIFY(shell.choices > 0);

    // One chart back: it takes the first cell.
    m_page->filter()->chartCheckBoxes().at(6)->setChecked(true);
    QCOMPARE(shownCharts(view), QList<int>({ 6 }));
    QCOMPARE(view->gridCell(6), qMakePair(0, 0));
    QVERIFY(view->canPrint());
}

void tst_Dashboard::emptyPlanShowsNoData()
{
    makePage(false);
    const MNDashboardView *view = m_page->view();
    // Having nothing to count hides no chart: the four checked ones stay shown, each without
    // slices. Printing and copying are off because of the missing slices, not because of hidden
    // charts.
    QCOMPARE(shownCharts(view), QList<int>({ 0, 1, 2, 3 }));
    for (const MNDashboardChartView *chart : view->chartViews())
        QVERIFY(!chart->dashboardChart()->hasSlices());
    QVERIFY(view->isEmpty());
    QVERIFY(!view->canPrint());
    QVERIFY(!view->canCopy());
}

void tst_Dashboard::typeAndLegend_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("legend");
    QTest::addColumn<double>("hole");
    // The expected alignment as Qt's number, or -1 where the legend is hidden and its side has no
    // meaning; the test then skips the alignment checks.
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("legendShown");
    QTest::addColumn<bool>("labelsShown");
    // The pie's share of the plot area. With callouts it is 0.7 instead of 0.9, as the labels then
    // stand outside the pie and need the room.
    QTest::addColumn<double>("pieSize");

    QTest::newRow("donut, top") << 0 << 0 << 0.5 << int(Qt::AlignTop) << true << false << 0.9;
    QTest::newRow("pie, right") << 1 << 1 << 0.0 << int(Qt::AlignRight) << true << false << 0.9;
    QTest::newRow("pie, left") << 1 << 3 << 0.0 << int(Qt::AlignLeft) << true << false << 0.9;
    QTest::newRow("callout") << 0 << 4 << 0.5 << -1 << false << true << 0.7;
    // Codes from a damaged plan file: donuts, legend as on top.
    QTest::newRow("unknown codes") << 7 << 9 << 0.5 << int(Qt::AlignTop) << true << false << 0.9;
}

void tst_Dashboard::typeAndLegend()
{
    QFETCH(int, type);
    QFETCH(int, legend);
    QFETCH(double, hole);
    QFETCH(int, alignment);
    QFETCH(bool, legendShown);
    QFETCH(bool, labelsShown);
    QFETCH(double, pieSize);

    makePage();
    MNDashboardView *view = m_page->view();
    // Set on the view itself and not through the bar, so that codes the combo boxes have no entry
    // for, such as 7 and 9, reach it as they are.
    view->setChartType(type);
    view->setLegend(legend);
    // Goes over all eight charts, the four unchecked ones included: type and legend must hold for
    // a hidden chart too, so that it is right when its box is checked.
    for (int i = 0; i < view->chartViews().size(); ++i) {
        const MNDashboardChartView *chartView = view->chartViews().at(i);
        MNDashboardChart *chart = chartView->dashboardChart();
        QPieSeries *series = chart->pieSeries();
        QCOMPARE(series->holeSize(), hole);
        QCOMPARE(series->pieSize(), pieSize);
        QCOMPARE(chart->legend()->isVisible(), legendShown);
        // The exact side is asked only of chart 0, whose two short labels fit in a row, and of
        // charts not on screen. The visible charts after it take the other branch, where a legend
        // asked for above or below may have moved to the right.
        if (alignment >= 0 && (i == 0 || !chartView->isVisible())) {
            QCOMPARE(int(chart->legend()->alignment()), alignment);
        } else if (alignment >= 0) {
            // A row too narrow for whole labels (six replies) stands beside.
            const int shown = int(chart->legend()->alignment());
            const bool beside = (alignment == Qt::AlignTop || alignment == Qt::AlignBottom)
                    && shown == Qt::AlignRight;
            QVERIFY2(shown == alignment || beside, qPrintable(QString::number(shown)));
            // Sorted on both sides, because the drawn texts come in the order of the item tree. An
            // elided label ends in "..." and would match no slice, so this also proves that the
            // labels are drawn in full.
            QStringList drawn = drawnLegendTexts(chart->legend());
            QStringList labels = sliceLabels(view, i);
            drawn.sort();
            labels.sort();
            QCOMPARE(drawn, labels);
        }
        for (QPieSlice *slice : series->slices()) {
            // Labels beside the slices and a legend are alternatives: in each row of the table
            // exactly one of the two is shown.
            QCOMPARE(slice->isLabelVisible(), labelsShown);
            if (labelsShown)
                QCOMPARE(slice->labelPosition(), QPieSlice::LabelOutside);
        }
    }
    // "Callout" writes each count beside its slice.
    if (labelsShown)
        QCOMPARE(sliceLabels(view, 0), QStringList({ "Assigned (6)", "Unassigned (2)" }));
}

void tst_Dashboard::chartsPackIntoColumns_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("checked");
    // (row, column) of each checked chart, in order.
    QTest::addColumn<QList<int>>("cells");

    QTest::newRow("third alone in the second row")
            << 2 << QList<int>({ 0, 1, 2 }) << QList<int>({ 0, 0, 0, 1, 1, 0 });
    QTest::newRow("one column stacks")
            << 1 << QList<int>({ 0, 1, 2 }) << QList<int>({ 0, 0, 1, 0, 2, 0 });
    QTest::newRow("gaps are packed")
            << 2 << QList<int>({ 1, 5, 7 }) << QList<int>({ 0, 0, 0, 1, 1, 0 });
    // Seven charts in six columns: the first six fill row 0 and the seventh starts row 1 at (1,
    // 0).
    QTest::newRow("six across") << 6 << QList<int>({ 0, 1, 2, 3, 4, 5, 6 })
                                << QList<int>({ 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 1, 0 });
}

void tst_Dashboard::chartsPackIntoColumns()
{
    QFETCH(int, columns);
    QFETCH(QList<int>, checked);
    QFETCH(QList<int>, cells);

    makePage();
    MNDashboardViewFilterImpl *bar = m_page->filter();
    bar->form()->m_numColsSpinBox->setValue(columns);
    const QList<QCheckBox *> &boxes = bar->chartCheckBoxes();
    // Sets each box to what the row asks, so the four checked at the start are cleared where they
    // are not wanted. The order of the changes must not matter to the cells the charts end up in.
    for (int i = 0; i < boxes.size(); ++i)
        boxes.at(i)->setChecked(checked.contains(i));
    const MNDashboardView *view = m_page->view();
    QCOMPARE(view->columns(), columns);
    QCOMPARE(shownCharts(view), checked);
    for (int i = 0; i < view->chartViews().size(); ++i) {
        // The chart's place among the checked ones. In "gaps are packed" chart 5 has n = 1, so its
        // cell is cells 2 and 3 of the list, (0, 1). A chart that is not checked has n = -1 and
        // must report (-1, -1).
        const int n = checked.indexOf(i);
        const QPair<int, int> expected =
                n < 0 ? qMakePair(-1, -1) : qMakePair(cells.at(2 * n), cells.at(2 * n + 1));
        QCOMPARE(view->gridCell(i), expected);
    }
}

void tst_Dashboard::slicesFollowTheCounts()
{
    makePage();
    MNDashboardView *view = m_page->view();
    QCOMPARE(sliceLabels(view, 0), QStringList({ "Assigned (6)", "Unassigned (2)" }));
    // Kept as a pointer to compare later: what counts is whether the series still holds the same
    // object, not whether its label is the same.
    QPieSlice *assigned = view->chartViews().at(0)->dashboardChart()->pieSeries()->slices().at(0);
    // The states in the chooser's order.
    QCOMPARE(sliceLabels(view, 3),
             QStringList({ "Unset (1)", "Sent (1)", "Accepted (3)", "Declined (1)", "Cancelled (1)",
                           "Arrived (1)" }));

    // The plan is changed first and the refresh sent by hand afterwards. Without a guest at a
    // table "Assigned" has a count of 0 and gets no slice, so the one slice left reads "Unassigned
    // (8)".
    m_doc->unassignGuests(m_doc->guests(), false, false);
    emit m_doc->eventRefresh();
    QCOMPARE(sliceLabels(view, 0), QStringList({ "Unassigned (8)" }));
    // The chart's slice is reused, not made anew.
    QCOMPARE(view->chartViews().at(0)->dashboardChart()->pieSeries()->slices().at(0), assigned);

    // While hidden, a change waits for the next show.
    const int builds = view->buildCount();
    m_page->hide();
    MNPlanBuilder(*m_doc).guest(QStringLiteral("Ivy")).add();
    emit m_doc->eventRefresh();
    QCOMPARE(view->buildCount(), builds);
    m_page->show();
    QCOMPARE(view->buildCount(), builds + 1);
    QCOMPARE(sliceLabels(view, 0), QStringList({ "Unassigned (9)" }));
}

namespace {

// Takes in the unchecked charts as well. guestEditsRedraw needs this, since the gender and age
// charts are not among the four shown at the start.
QList<QStringList> allSliceLabels(const MNDashboardView *view)
{
    QList<QStringList> all;
    for (int chart = 0; chart < view->chartViews().size(); ++chart)
        all << sliceLabels(view, chart);
    return all;
}

} // namespace

void tst_Dashboard::guestEditsRedraw_data()
{
    // The property to edit; 0 stands for the custom field at index 0 and takes a branch of its own
    // in the test. The value must differ from what the first guest has in the small plan, or the
    // edit would change no count.
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("RSVP") << int(MNGuestProperty::RsvpId) << QVariant(int(MNGuest::RsvpDeclined));
    QTest::newRow("check-in") << int(MNGuestProperty::RsvpId)
                              << QVariant(int(MNGuest::RsvpArrived));
    QTest::newRow("gender") << int(MNGuestProperty::GenderId) << QVariant(int(MNGuest::Male));
    QTest::newRow("age") << int(MNGuestProperty::AgeId) << QVariant(int(MNGuest::Child));
    // A custom field (index 0) of its own chart.
    QTest::newRow("custom field") << 0 << QVariant(1);
}

void tst_Dashboard::guestEditsRedraw()
{
    QFETCH(int, property);
    QFETCH(QVariant, value);
    makePage();
    // The field is set before the guests' values, because setGuestCustomValues is given the
    // document's list of fields. All guests start with the value 0, so the 1 given to one of them
    // later changes this field's chart.
    m_doc->setCustomFields({ dashboardField(MNGuestProperty::Selection, QStringLiteral("Room"), 0,
                                            { QStringLiteral("A"), QStringLiteral("B") }) },
                           {}, false);
    for (MNGuest *guest : m_doc->guests())
        setGuestCustomValues(guest, m_doc->customFields(), { QVariant(0) });
    MNDashboardView *view = m_page->view();
    // Refreshed by hand, so that the labels kept in "before" already include the custom field's
    // chart. Without it the new chart itself would be the difference, not the edit.
    view->refresh();
    const QList<QStringList> before = allSliceLabels(view);
    MNGuest *ann = m_doc->guests().first();
    // Edited through the document as the dialogs and the check-in window do;
    // no refresh is sent by hand.
    if (property == MNGuestProperty::RsvpId)
        m_doc->setGuestRsvp(ann, value.toInt());
    else if (property == 0)
        m_doc->setGuestCustomValue(ann, m_doc->customField(0), value, true);
    else
        m_doc->setGuestsProperty({ ann }, property, value);
    // A second view that counts the plan from nothing gives the expected labels, so none have to
    // be written out for each property. It is never shown; refresh() alone fills its charts.
    MNDashboardView fresh(nullptr, m_doc.get());
    fresh.refresh();
    // Guards the comparison below: were the edit to change no count, the two views would agree
    // even if the page's view had never noticed it.
    QVERIFY(allSliceLabels(&fresh) != before);
    QCOMPARE(allSliceLabels(view), allSliceLabels(&fresh));
}

namespace {

// The texts, checks and shown charts of the custom fields' boxes (those
// after the eight every plan has).
struct FieldBoxes
{
    // The three lists run side by side: the same position in each speaks of the same field, and
    // position 0 is box and chart 8.
    QStringList texts;
    QList<bool> checked;
    QList<bool> shown;
};

FieldBoxes fieldBoxes(const MNDashboardViewFilterImpl *bar)
{
    FieldBoxes boxes;
    for (int i = 8; i < bar->chartCheckBoxes().size(); ++i) {
        boxes.texts << bar->chartCheckBoxes().at(i)->text();
        boxes.checked << bar->chartCheckBoxes().at(i)->isChecked();
        // Read from the chart and not from the box, so that a box and a chart that have come apart
        // show up as a difference between checked and shown.
        boxes.shown << !bar->view()->chartViews().at(i)->isHidden();
    }
    return boxes;
}

// Edit > Custom Fields with the edits done in its grid as a user does them
// ("rename A B", "up A", "delete A", "add A" for a new Yes/No field), then OK.
void editCustomFields(QObject *context, MNMainWinImpl *window, const QStringList &edits)
{
    // Set at the very end of the dialog's handler. A check failing inside the handler returns only
    // from the handler; the flag then stays false and the check after the trigger fails as well.
    bool done = false;
    // Registered before the action is triggered: the trigger returns only once the modal dialog
    // has closed, so the edits have to be waiting for it.
    onModalDialog<MNCustomFieldsDlgImpl>(context, [&](MNCustomFieldsDlgImpl *dialog) {
        MNCustomFieldsTable *table = dialog->table();
        // Looks the row up by name for each edit, because moving and deleting rows shifts the
        // others. Gives -1 if no field has the name.
        const auto rowOf = [table](const QString &name) {
            for (int row = 0; row < table->rowCount(); ++row) {
                if (table->fieldName(row) == name)
                    return row;
            }
            return -1;
        };
        const auto button = [dialog](const char *name) {
            return dialog->findChild<QToolButton *>(QLatin1String(name));
        };
        for (const QString &edit : edits) {
            // Split at spaces, so the field names used in these edits must be single words:
            // "rename Colour Shade" gives the verb, the old name and the new one.
            const QStringList words = edit.split(QLatin1Char(' '));
            const QString &what = words.at(0);
            if (what == QLatin1String("add")) {
                button("m_addButton")->click();
                // A new field comes as the last row of the table, with its name in column 1.
                table->item(table->rowCount() - 1, 1)->setText(words.at(1));
                continue;
            }
            const int row = rowOf(words.at(1));
            QVERIFY2(row >= 0, qPrintable(edit));
            if (what == QLatin1String("rename")) {
                table->item(row, 1)->setText(words.at(2));
            } else {
                // Leaves the wanted row as the only one selected and makes it the current one too,
                // so that an earlier edit's selection is not moved or deleted along with it.
                table->clearSelection();
                table->setCurrentCell(row, 1);
                table->selectRow(row);
                // Any verb other than "add", "rename" and "up" ends here as a deletion, so a
                // misspelt one would delete the field.
                button(what == QLatin1String("up") ? "m_upButton" : "m_deleteButton")->click();
            }
        }
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        done = true;
    });
    windowAction(window, "m_editCustomFieldsAction")->trigger();
    QVERIFY(done);
}

} // namespace

void tst_Dashboard::boxesFollowTheirCharts_data()
{
    QTest::addColumn<QList<bool>>("checkedBefore");
    QTest::addColumn<QStringList>("edits");
    // The name of a box to check between OK and Undo; empty where nothing is to be checked.
    // checkedAfter describes the boxes after that step.
    QTest::addColumn<QString>("checkedAfterOk");
    QTest::addColumn<QStringList>("boxesAfter");
    QTest::addColumn<QList<bool>>("checkedAfter");

    // Before: "Colour" and "Vegan" after the built-in eight; Edit > Undo
    // brings both back as they were.
    QTest::newRow("renamed field keeps its box")
            << QList<bool>({ true, false }) << QStringList({ "rename Colour Shade" }) << QString()
            << QStringList({ "Shade", "Vegan" }) << QList<bool>({ true, false });
    QTest::newRow("fields swapped")
            << QList<bool>({ true, false }) << QStringList({ "up Vegan" }) << QString()
            << QStringList({ "Vegan", "Colour" }) << QList<bool>({ false, true });
    QTest::newRow("field before it deleted")
            << QList<bool>({ false, true }) << QStringList({ "delete Colour" }) << QString()
            << QStringList({ "Vegan" }) << QList<bool>({ true });
    QTest::newRow("new field comes unchecked")
            << QList<bool>({ true, false }) << QStringList({ "add Size" }) << QString()
            << QStringList({ "Colour", "Vegan", "Size" }) << QList<bool>({ true, false, false });
    QTest::newRow("field deleted and another added in the same OK")
            << QList<bool>({ true, true }) << QStringList({ "delete Vegan", "add Size" })
            << QString() << QStringList({ "Colour", "Size" }) << QList<bool>({ true, false });
    // Undone, the deleted field comes back as it left, not as the new one.
    QTest::newRow("the new field checked, then undone")
            << QList<bool>({ true, false }) << QStringList({ "delete Vegan", "add Size" })
            << QStringLiteral("Size") << QStringList({ "Colour", "Size" })
            << QList<bool>({ true, true });
}

// A box follows its chart's field through Edit > Custom Fields and Undo,
// whatever the field's place in the list or its name.
void tst_Dashboard::boxesFollowTheirCharts()
{
    QFETCH(QList<bool>, checkedBefore);
    QFETCH(QStringList, edits);
    QFETCH(QString, checkedAfterOk);
    QFETCH(QStringList, boxesAfter);
    QFETCH(QList<bool>, checkedAfter);

    MNShellFixture shell;
    MNMainWinImpl *window = shell.window();
    MNDocument *doc = shell.document();
    buildSmallPlan(*doc);
    // Set before the window is shown. The fields become charts 8 and 9, right after the eight
    // built-in ones.
    doc->setCustomFields({ dashboardField(MNGuestProperty::Selection, QStringLiteral("Colour"), 0,
                                          { QStringLiteral("A"), QStringLiteral("B") }),
                           dashboardField(MNGuestProperty::YesNo, QStringLiteral("Vegan"), 1) },
                         {}, true);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    windowAction(window, "m_printTaskAction")->trigger();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getDashboardPane());
    // The pane gets its size from the layout only after the page has been switched to, so the test
    // waits for it.
    QTRY_VERIFY(!top->getDashboardView()->size().isEmpty());
    MNDashboardViewFilterImpl *bar = top->getDashboardFilter();
    QCOMPARE(bar->chartCheckBoxes().size(), 10);
    // The ninth box opens the third row of four, unchecked.
    QGridLayout *grid = bar->form()->m_checkBoxGridLayout;
    // Start at -1: a box that is not in the grid leaves these values untouched, and the comparison
    // with (2, 0) fails. Box 8 belongs there because 8 / 4 = 2 and 8 % 4 = 0.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(bar->chartCheckBoxes().at(8)), &row, &column, &rowSpan,
                          &columnSpan);
    QCOMPARE(qMakePair(row, column), qMakePair(2, 0));
    QCOMPARE(fieldBoxes(bar).checked, QList<bool>({ false, false }));
    for (int i = 0; i < 2; ++i)
        bar->chartCheckBoxes().at(8 + i)->setChecked(checkedBefore.at(i));
    QCOMPARE(fieldBoxes(bar).shown, checkedBefore);

    // The answer to a question asked during the edits is given beforehand, as the question would
    // appear while the dialog is being closed.
    shell.messages().answerWith(QStringLiteral("Continue"));
    editCustomFields(this, window, edits);
    FieldBoxes after = fieldBoxes(bar);
    QCOMPARE(after.texts, boxesAfter);
    if (!checkedAfterOk.isEmpty()) {
        // The new box has to be unchecked first; otherwise checking it would prove nothing, as it
        // might have taken over the old field's state.
        QCOMPARE(after.checked.at(after.texts.indexOf(checkedAfterOk)), false);
        bar->chartCheckBoxes().at(8 + int(after.texts.indexOf(checkedAfterOk)))->setChecked(true);
        after = fieldBoxes(bar);
    }
    QCOMPARE(after.checked, checkedAfter);
    QCOMPARE(after.shown, checkedAfter);
    QCOMPARE(bar->view()->chartViews().size(), 8 + int(boxesAfter.size()));
    // The built-in charts keep their states.
    QCOMPARE(shownCharts(bar->view()).mid(0, 4), QList<int>({ 0, 1, 2, 3 }));

    // A single Undo takes back the whole of one OK, even "delete Vegan" and "add Size" together,
    // and even when a box was checked after it.
    windowAction(window, "m_editUndoAction")->trigger();
    const FieldBoxes undone = fieldBoxes(bar);
    QCOMPARE(undone.texts, QStringList({ "Colour", "Vegan" }));
    QCOMPARE(undone.checked, checkedBefore);
    QCOMPARE(undone.shown, checkedBefore);
}

void tst_Dashboard::restoredChoices_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<bool>>("flags");
    QTest::addColumn<int>("shownColumns");
    QTest::addColumn<QList<int>>("shown");

    QTest::newRow("as saved") << 3
                              << QList<bool>(
                                         { false, true, false, false, false, false, true, true })
                              << 3 << QList<int>({ 1, 6, 7 });
    // Fewer flags than charts: the others keep their states.
    QTest::newRow("older plan") << 4 << QList<bool>({ false, false }) << 4 << QList<int>({ 2, 3 });
    // A damaged column count reaches the pane as the spin box keeps it.
    QTest::newRow("no columns") << 0 << QList<bool>() << 1 << QList<int>({ 0, 1, 2, 3 });
    QTest::newRow("too many columns") << 9 << QList<bool>() << 6 << QList<int>({ 0, 1, 2, 3 });
}

void tst_Dashboard::restoredChoices()
{
    QFETCH(int, columns);
    QFETCH(QList<bool>, flags);
    QFETCH(int, shownColumns);
    QFETCH(QList<int>, shown);

    makePage();
    MNDashboardViewFilterImpl *bar = m_page->filter();
    // Type 1 is a pie and legend 4 the callouts, both different from what the page starts with, so
    // a choice that was not restored is noticed.
    bar->restoreOptions(1, 4, columns, flags);
    const MNDashboardView *view = m_page->view();
    // Read twice, from the bar and from the view: the controls and the drawn charts must agree
    // after a restore.
    QCOMPARE(bar->chartType(), 1);
    QCOMPARE(bar->legend(), 4);
    QCOMPARE(bar->columns(), shownColumns);
    QCOMPARE(view->chartType(), 1);
    QCOMPARE(view->legend(), 4);
    QCOMPARE(view->columns(), shownColumns);
    QCOMPARE(shownCharts(view), shown);
    QCOMPARE(view->chartViews().at(0)->dashboardChart()->pieSeries()->holeSize(), 0.0);
    // Derived from the expected charts and not from the flags given, because a short list of flags
    // says nothing about the charts beyond its end.
    QList<bool> expectedFlags;
    for (int i = 0; i < 8; ++i)
        expectedFlags << shown.contains(i);
    QCOMPARE(bar->chartFlags(), expectedFlags);
    // Opening a plan is no change to it.
    QVERIFY(!m_doc->needsSaving());
}

void tst_Dashboard::copyAndRender()
{
    makePage();
    MNDashboardView *view = m_page->view();
    // Emptied first, so that a picture left by an earlier test cannot pass for the copy.
    QApplication::clipboard()->clear();
    view->copyToClipboard();
    const QImage copied = QApplication::clipboard()->image();
    // The copy is made in device pixels: a pane of 900 x 600 on a screen of ratio 2 gives 1800 x
    // 1200.
    QCOMPARE(copied.size(), view->size() * view->devicePixelRatio());
    QVERIFY(m_messages.isEmpty());

    // Drawn into a page wider than the pane's shape: centred across, on the
    // pane's background.
    const QSize page(view->width() * 3, view->height());
    QImage image(page, QImage::Format_ARGB32);
    // Red is used by neither paper nor background, so a pixel still red was never painted.
    image.fill(Qt::red);
    {
        // In a block of its own: the painter has to be finished with the image before its pixels
        // are read.
        QPainter painter(&image);
        view->render(page.width(), page.height(), 1.0, false, 0, 0, 1, &painter);
    }
    const QColor background = view->backgroundBrush().color();
    QCOMPARE(image.pixelColor(2, page.height() / 2), background);
    QCOMPARE(image.pixelColor(page.width() - 3, page.height() / 2), background);
    QVERIFY(image.pixelColor(page.width() / 2, page.height() / 2) != Qt::red);
    QCOMPARE(view->printRect(), QRectF(view->rect()));

    // A picture that cannot be made leaves the clipboard as it was.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // Built over the same document as the page, but with the grab that fails. No message had been
    // recorded up to here, so the single one found afterwards comes from this copy.
    NoGrabDashboard failing(nullptr, m_doc.get());
    failing.copyToClipboard();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.at(0).text,
             QStringLiteral("Unable to copy dashboard pane to clipboard.\nYou may have "
                            "insufficient memory.\nTry closing some other applications."));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
}

void tst_Dashboard::legendsShowWholeFigures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("legend");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("everyReply");
    const QList<QPair<QSize, int>> cases = {
        { QSize(1400, 900), MNDashboardView::LegendBottom },
        { QSize(1024, 700), MNDashboardView::LegendBottom },
        { QSize(1024, 700), MNDashboardView::LegendTop },
        { QSize(1024, 700), MNDashboardView::LegendRight },
        { QSize(1024, 700), MNDashboardView::LegendLeft },
        // This machine's fonts are narrower than a desktop's: the same cut
        // shows at a smaller size.
        { QSize(800, 560), MNDashboardView::LegendBottom },
        { QSize(800, 560), MNDashboardView::LegendRight },
    };
    const char *const sides[] = { "top", "right", "bottom", "left" };
    // Every column count the bar offers.
    for (int columns = 1; columns <= 6; ++columns) {
        for (const bool everyReply : { false, true }) {
            for (const auto &c : cases) {
                const QString name =
                        QStringLiteral("%1 x %2, %3, %4 columns%5")
                                .arg(c.first.width())
                                .arg(c.first.height())
                                .arg(QString::fromLatin1(sides[c.second % 4]))
                                .arg(columns)
                                .arg(everyReply ? QStringLiteral(", every reply") : QString());
                QTest::newRow(qPrintable(name)) << c.first << c.second << columns << everyReply;
            }
        }
    }
}

// Each legend label is drawn whole, its figure included, at every column
// count the bar offers.
void tst_Dashboard::legendsShowWholeFigures()
{
    QFETCH(QSize, size);
    QFETCH(int, legend);
    QFETCH(int, columns);
    QFETCH(bool, everyReply);
    // Added before the page is made, so that the charts count the large party from the beginning;
    // makePage(false) adds nothing to it.
    addLargeParty(*m_doc, everyReply);
    makePage(false);
    m_page->resize(size);
    const Ui::MNDashboardViewFilter *form = m_page->filter()->form();
    // A spin box silently moves a value outside its range to the nearest end. Without this check,
    // such a row would pass while testing another column count than its name says.
    QVERIFY(columns >= form->m_numColsSpinBox->minimum()
            && columns <= form->m_numColsSpinBox->maximum());
    form->m_numColsSpinBox->setValue(columns);
    form->m_legendComboBox->setCurrentIndex(legend);
    // The new size and choices may leave layout work in the event queue; it has to run before
    // anything is measured.
    QCoreApplication::processEvents();
    const MNDashboardView *view = m_page->view();
    QCOMPARE(shownCharts(view), QList<int>({ 0, 1, 2, 3 }));
    for (int i : shownCharts(view)) {
        const QLegend *shown = view->chartViews().at(i)->dashboardChart()->legend();
        QStringList drawn = drawnLegendTexts(shown);
        QStringList labels = sliceLabels(view, i);
        drawn.sort();
        labels.sort();
        QCOMPARE(drawn, labels);
        // Shrinking the font is one way to fit whole labels; this sets how far that may go.
        QVERIFY(shown->font().pointSizeF() >= 6.5);
        // Each in sight: inside the chart, clear of its pie.
        const MNDashboardChart *chart = view->chartViews().at(i)->dashboardChart();
        // The chart's rectangle, widened by one unit on each side so that rounding at the edge
        // does not count as leaving it.
        const QRectF inside = QRectF(QPointF(0, 0), chart->size()).adjusted(-1, -1, 1, 1);
        for (const QRectF &box : drawnLegendBoxes(shown)) {
            QVERIFY2(inside.contains(box), qPrintable(QStringLiteral("%1 columns").arg(columns)));
            // Compared with the whole plot area and not with the ring, so a label may not even
            // stand in its empty corners.
            QVERIFY(!chart->plotArea().intersects(box));
        }
    }
    // Both parties have 1311 accepted replies, so this holds in each row and shows that the large
    // party was really counted.
    QVERIFY(sliceLabels(view, 3).contains(QStringLiteral("Accepted (1311)")));
}

// Hovering over a part of a chart shows its figure.
void tst_Dashboard::hoverShowsTheSlicesFigure()
{
    addLargeParty(*m_doc);
    makePage(false);
    m_page->resize(1024, 700);
    QCoreApplication::processEvents();
    MNDashboardChartView *chartView = m_page->view()->chartViews().at(3);
    MNDashboardChart *chart = chartView->dashboardChart();
    const QPieSeries *series = chart->pieSeries();
    const QPieSlice *accepted = nullptr;
    for (const QPieSlice *slice : series->slices()) {
        if (slice->label() == QLatin1String("Accepted (1311)"))
            accepted = slice;
    }
    // The label must be found first, since the pointer is used for the angle below.
    QVERIFY(accepted);
    // Halfway through the ring, in the middle of the slice's angle.
    const QRectF plot = chart->plotArea();
    // The outer radius is pieSize times half the shorter side, and the hole takes holeSize of it.
    // For a plot of 200 x 300, a size of 0.9 and a hole of 0.5, the ring runs from 45 to 90 and
    // its middle is at 67.5.
    const qreal radius = series->pieSize() * qMin(plot.width(), plot.height()) / 2
            * (1.0 + series->holeSize()) / 2;
    // Qt Charts counts pie angles clockwise from twelve o'clock, in degrees. That is why x takes
    // the sine and y the negative cosine: 90 degrees point to the right, and y grows downwards.
    const qreal angle = qDegreesToRadians(accepted->startAngle() + accepted->angleSpan() / 2);
    const QPointF inChart = plot.center() + QPointF(radius * qSin(angle), -radius * qCos(angle));
    // From the chart to the scene and on to the view: the mouse event is sent to the viewport and
    // needs its coordinates.
    const QPoint at = chartView->mapFromScene(chart->mapToScene(inChart));
    // The slices grow in when shown: the mouse rests there until one is under it.
    const auto hoverText = [&] {
        QMouseEvent move(QEvent::MouseMove, QPointF(at),
                         chartView->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chartView->viewport(), &move);
        return QToolTip::text();
    };
    // 1575 is the sum of the short list in addLargeParty; 131100 / 1575 rounds to 83.2, so the
    // text reads "Accepted: 1311 (83.2%)".
    const QString expected = QStringLiteral("Accepted: 1311 (%1%)")
                                     .arg(100.0 * 1311 / 1575, 0, 'f', 1);
    QTRY_COMPARE_WITH_TIMEOUT(hoverText(), expected, 30000);
}

void tst_Dashboard::chartsOfARowLaidOutAlike_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("legend");
    QTest::addColumn<bool>("everyReply");
    // Four columns and more: the charts are narrowest there, and legends of different length are
    // most likely to be laid out differently.
    for (const int columns : { 4, 5, 6 }) {
        for (const bool everyReply : { false, true }) {
            for (const QSize &size : { QSize(1024, 700), QSize(1600, 1000) }) {
                const QString name = QStringLiteral("%1 x %2, %3 columns%4")
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(columns)
                                             .arg(everyReply ? QStringLiteral(", every reply")
                                                             : QString());
                QTest::newRow(qPrintable(name))
                        << size << columns << int(MNDashboardView::LegendBottom) << everyReply;
            }
        }
    }
    QTest::newRow("1024 x 700, 4 columns, legend on top")
            << QSize(1024, 700) << 4 << int(MNDashboardView::LegendTop) << true;
    QTest::newRow("1024 x 700, 4 columns, legend at the right")
            << QSize(1024, 700) << 4 << int(MNDashboardView::LegendRight) << true;
}

// The charts of one row: their legends on one side at one font size, their
// pies of one size, where the legend leaves them.
void tst_Dashboard::chartsOfARowLaidOutAlike()
{
    QFETCH(QSize, size);
    QFETCH(int, columns);
    QFETCH(int, legend);
    QFETCH(bool, everyReply);
    addLargeParty(*m_doc, everyReply);
    // A hall of tables of twelve, nearly all of them full.
    const QList<MNGuest *> guests = m_doc->guests();
    MNPlanBuilder plan(*m_doc);
    // Tables 1 to 91 have all twelve seats taken and the last nine only two, which makes 1092 + 18
    // = 1110 seated guests. They stand in a grid of ten by ten, 400 apart.
    for (int t = 0; t < 100; ++t) {
        MNTable *table = plan.table(QStringLiteral("Table %1").arg(t + 1), 12)
                                 .at(300 + 400 * (t % 10), 300 + 400 * (t / 10))
                                 .add();
        for (int seat = 0; seat < (t < 91 ? 12 : 2); ++seat)
            m_doc->setOccupant(table, seat, guests.at(t * 12 + seat));
    }
    makePage(false);
    m_page->resize(size);
    const Ui::MNDashboardViewFilter *form = m_page->filter()->form();
    form->m_numColsSpinBox->setValue(columns);
    form->m_legendComboBox->setCurrentIndex(legend);
    const QList<QCheckBox *> &boxes = m_page->filter()->chartCheckBoxes();
    // Checks as many charts as there are columns, from the first on, so that they fill exactly one
    // row; the loop below confirms that each stands in row 0.
    for (int i = 0; i < boxes.size(); ++i)
        boxes.at(i)->setChecked(i < columns);
    QCoreApplication::processEvents();
    const MNDashboardView *view = m_page->view();
    QCOMPARE(shownCharts(view).size(), columns);

    // What is compared between the charts of the row, each measured in its own chart's
    // coordinates. This is why equal numbers mean an equal layout.
    struct Placed
    {
        QRectF plot;
        QRectF legend;
        qreal pointSize;
        QSizeF chart;
    };
    QList<Placed> row;
    for (int i : shownCharts(view)) {
        QCOMPARE(view->gridCell(i).first, 0);
        const MNDashboardChart *chart = view->chartViews().at(i)->dashboardChart();
        // Grows to enclose the drawn texts. It covers the words alone, without the coloured
        // markers, and not the legend's own rectangle, which may be larger.
        QRectF legendBox;
        for (const QRectF &box : drawnLegendBoxes(chart->legend()))
            legendBox |= box;
        row.append({ chart->plotArea(), legendBox, chart->legend()->font().pointSizeF(),
                     chart->size() });
        // Every label whole, read line by line in the slices' order.
        QCOMPARE(legendTextsAsRead(chart->legend()), sliceLabels(view, i));
    }
    // Judges the side from where the texts really are, not from the alignment set. One unit of
    // overlap is allowed. Below and above are tried first, so a legend beneath the plot counts as
    // below even if it also reaches past its side.
    const auto sideOf = [legend](const Placed &p) {
        if (p.legend.top() >= p.plot.bottom() - 1)
            return QStringLiteral("below");
        if (p.legend.bottom() <= p.plot.top() + 1)
            return QStringLiteral("above");
        if (p.legend.left() >= p.plot.right() - 1)
            return QStringLiteral("right");
        if (p.legend.right() <= p.plot.left() + 1)
            return QStringLiteral("left");
        return QStringLiteral("over the pie (%1)").arg(legend);
    };
    // The first chart sets the measure for the row. For a legend asked for at the right no side is
    // fixed here; the charts only have to agree with each other.
    const QString side = sideOf(row.first());
    // Asked below or above, the legends stay there.
    if (legend == MNDashboardView::LegendBottom)
        QCOMPARE(side, QStringLiteral("below"));
    else if (legend == MNDashboardView::LegendTop)
        QCOMPARE(side, QStringLiteral("above"));
    for (int i = 0; i < row.size(); ++i) {
        const Placed &p = row.at(i);
        const QString where = QStringLiteral("chart %1 of the row").arg(i);
        QVERIFY2(sideOf(p) == side,
                 qPrintable(where + QStringLiteral(": ") + sideOf(p) + QStringLiteral(", not ")
                            + side));
        QCOMPARE(p.pointSize, row.first().pointSize);
        QVERIFY2(qAbs(p.plot.width() - row.first().plot.width()) <= 1
                         && qAbs(p.plot.height() - row.first().plot.height()) <= 1,
                 qPrintable(where));
        // With the legend above or below, the pie stands in the middle, the
        // pies of the row level, each legend by its ring in a box taller
        // than wide as in any other.
        if (side == QLatin1String("below") || side == QLatin1String("above")) {
            QVERIFY2(qAbs(p.plot.center().x() - p.chart.width() / 2) <= 2, qPrintable(where));
            QVERIFY2(qAbs(p.plot.center().y() - row.first().plot.center().y()) <= 1,
                     qPrintable(where));
            // The ring fills 0.9 of the plot's shorter side, so the distance is taken from its
            // edge and not from the plot's. In a plot 200 wide and 220 high the ring measures 180
            // and ends at 200; a legend starting at 225 is 25 away, within the limit of 45.
            const qreal ring = 0.9 * std::min(p.plot.width(), p.plot.height());
            const qreal gap = side == QLatin1String("below")
                    ? p.legend.top() - (p.plot.center().y() + ring / 2)
                    : (p.plot.center().y() - ring / 2) - p.legend.bottom();
            QVERIFY2(gap >= 0 && gap < ring / 4,
                     qPrintable(where + QStringLiteral(": %1 from a ring of %2").arg(gap).arg(ring)));
        }
    }
}

namespace {

// The page's picture as pdftoppm draws it at 40 dots an inch; null when the
// file or the tool (poppler-utils) is missing.
QImage pdfPagePicture(const QString &pdf, const QString &folder)
{
    const QString base = QDir(folder).filePath(QStringLiteral("page"));
    QProcess process;
    // The first page only. With -singlefile the tool adds no page number to the name, so the
    // picture is found under the base name with ".png".
    process.start(QStringLiteral("pdftoppm"),
                  { QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                    QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                    QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base });
    // A tool that could not be started makes the wait return false at once, so a missing program
    // and a failed run both end in the null image. The wait itself has no time limit.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return QImage();
    return QImage(base + QStringLiteral(".png"));
}

// The box of what is drawn on a page: neither the paper's white nor the
// pane's background.
QRect inkedBox(const QImage &page, const QColor &background)
{
    // Starts empty and grows by one pixel at a time. If nothing is drawn it stays empty with a
    // width and height of 0, and the size check in printFillsThePage fails.
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Adds up the differences of the three colour parts. (250, 250, 250) is 15 away from
            // white and still counts as paper; a middle grey of 128 is 381 away and counts as ink.
            const auto near = [&c](const QColor &other) {
                return qAbs(c.red() - other.red()) + qAbs(c.green() - other.green())
                        + qAbs(c.blue() - other.blue())
                        < 40;
            };
            if (!near(Qt::white) && !near(background))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

// Edit > Table Property > Seats while the Dashboard is behind the Floor
// Plan: shown again, its seat and table counts are the plan's.
void tst_Dashboard::countsFollowATablesSeats()
{
    MNShellFixture shell;
    MNMainWinImpl *window = shell.window();
    // The fixture keeps pointers into the shell's document, so the round table can be selected and
    // checked again after the command.
    const MNPlanFixture plan = buildSmallPlan(*shell.document());
    // The plan was built directly in the document, so the refresh is sent by hand for the window
    // to take it up.
    emit shell.document()->eventRefresh();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    windowAction(window, "m_printTaskAction")->trigger();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getDashboardPane());
    QTRY_VERIFY(!top->getDashboardView()->size().isEmpty());
    MNDashboardView *view = top->getDashboardView();
    // The small plan: 8 + 6 seats, 6 of them taken (4 at the round table).
    QCOMPARE(sliceLabels(view, 1), QStringList({ "Assigned (6)", "Unassigned (8)" }));
    QCOMPARE(sliceLabels(view, 2), QStringList({ "Unfilled (2)" }));

    top->setCurrentPage(top->getFloorPlanPane());
    MNFloorPlanGraphicsView *floorPlan = top->getFloorPlanView();
    // The table is selected and the floor plan made the active view before the command runs, so
    // that the command meets the round table as its object.
    floorPlan->selectObjects({}, {}, { plan.roundTable }, true);
    window->setActiveView(floorPlan);
    bool shown = false;
    onModalDialog<MNEditTableSeatsDlgImpl>(this, [&shown](MNEditTableSeatsDlgImpl *dialog) {
        shown = true;
        // The round table goes from 8 seats to 4, exactly as many as are taken, so no guest loses
        // a seat; the check for messages below expects no question about it.
        dialog->findChild<QSpinBox *>(QStringLiteral("m_seatsTotalSpinBox"))->setValue(4);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    windowAction(window, "m_editTableSeatsAction")->trigger();
    QVERIFY(shown);
    QVERIFY2(shell.messages().texts().isEmpty(),
             qPrintable(shell.messages().texts().join(QLatin1Char('\n'))));
    QCOMPARE(plan.roundTable->seatCount(), 4);
    // Proves that the pane was hidden during the change, as the test is about what it shows on its
    // return.
    QVERIFY(!view->isVisible());

    top->setCurrentPage(top->getDashboardPane());
    // 14 seats have become 10, with 6 still taken, and the round table is now full. Only the page
    // was switched: no refresh is sent by hand.
    QCOMPARE(sliceLabels(view, 1), QStringList({ "Assigned (6)", "Unassigned (4)" }));
    QCOMPARE(sliceLabels(view, 2), QStringList({ "Filled (1)", "Unfilled (1)" }));
}

void tst_Dashboard::readersFindThePaneUpToDate_data()
{
    QTest::addColumn<QString>("reader");
    QTest::newRow("File > Export, the Dashboard behind") << QStringLiteral("export");
    QTest::newRow("Edit > Copy, the top pane hidden") << QStringLiteral("copy");
}

// A command that reads the Dashboard while it is hidden finds it up to date
// with a change made meanwhile.
void tst_Dashboard::readersFindThePaneUpToDate()
{
    QFETCH(QString, reader);

    MNShellFixture shell;
    QTemporaryDir dir;
    MNMainWinImpl *window = shell.window();
    MNDocument *doc = shell.document();
    const MNPlanFixture plan = buildSmallPlan(*doc);
    emit doc->eventRefresh();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    windowAction(window, "m_printTaskAction")->trigger();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getDashboardPane());
    QTRY_VERIFY(!top->getDashboardView()->size().isEmpty());
    MNDashboardView *view = top->getDashboardView();
    const QStringList replies = { "Unset (1)", "Sent (1)", "Accepted (3)", "Declined (1)",
                                  "Cancelled (1)", "Arrived (1)" };
    QCOMPARE(sliceLabels(view, 3), replies);
    // Taken while the pane is visible and before the change. It is what an outdated copy would
    // look like.
    const QImage before = view->picture().toImage();

    // Two ways of hiding the pane: the task for adding guests takes the whole top pane away, while
    // the other tab only covers the Dashboard.
    if (reader == QLatin1String("copy"))
        windowAction(window, "m_addGuestsTaskAction")->trigger();
    else
        top->setCurrentPage(top->getFloorPlanPane());
    QVERIFY(!view->isVisible());
    // The first guest had accepted, so this one edit moves two figures: "Accepted" from 3 to 2 and
    // "Declined" from 1 to 2.
    doc->setGuestRsvp(plan.guests.first(), MNGuest::RsvpDeclined);

    QImage read;
    if (reader == QLatin1String("copy")) {
        QApplication::clipboard()->clear();
        QAction *copy = windowAction(window, "m_editCopyAction");
        // The command must be offered although the pane it copies is not on screen.
        QVERIFY(copy->isEnabled());
        copy->trigger();
        read = QApplication::clipboard()->image();
    } else {
        const QString path = dir.filePath(QStringLiteral("charts.png"));
        // Answers the question for a file name with a fixed path. The runner belongs to the class
        // and not to this window, so it is reset after the export, or it would stay in place for
        // later tests.
        MNMainWinImpl::setExportFileDialogRunner(
                [path](QWidget *, const QString &, const QString &, const QString &, QString *) {
                    return path;
                });
        onModalDialog<MNExportChoiceDlgImpl>(this, [](MNExportChoiceDlgImpl *dialog) {
            auto *dashboard =
                    dialog->findChild<QRadioButton *>(QStringLiteral("m_dashboardButton"));
            QVERIFY(dashboard->isEnabled());
            dashboard->setChecked(true);
            dialog->accept();
        });
        windowAction(window, "m_fileExportAction")->trigger();
        MNMainWinImpl::setExportFileDialogRunner(nullptr);
        read = QImage(path);
    }
    QVERIFY2(shell.messages().texts().isEmpty(),
             qPrintable(shell.messages().texts().join(QLatin1Char('\n'))));
    // Still hidden: the reading command brought the pane up to date without showing it.
    QVERIFY(!view->isVisible());
    QVERIFY(!read.isNull());
    QCOMPARE(sliceLabels(view, 3),
             QStringList({ "Unset (1)", "Sent (1)", "Accepted (2)", "Declined (2)",
                           "Cancelled (1)", "Arrived (1)" }));
    // What was read is the pane as it stands now, not as it stood before.
    const QImage now = view->picture().toImage();
    // Images of different formats never compare equal, and a file or the clipboard may change the
    // format. Turning both into RGB32 leaves only the colours to compare.
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), now.convertToFormat(QImage::Format_RGB32));
    // Without this, a change that is not visible in the picture would let the comparison above
    // pass for an outdated pane as well.
    QVERIFY(read.convertToFormat(QImage::Format_RGB32)
            != before.convertToFormat(QImage::Format_RGB32));
}

// File > Print of the Dashboard on a small screen: the picture takes the
// page's shape and fills it.
void tst_Dashboard::printFillsThePage()
{
    MNShellFixture shell;
    QTemporaryDir dir;
    // Makes the program take a printer as installed on a machine that may have none. The hook is
    // shared by the class and is reset after printing.
    MNMainWinImpl::setPrintersInstalledTestHook([] { return true; });
    MNMainWinImpl *window = shell.window();
    buildSmallPlan(*shell.document());
    emit shell.document()->eventRefresh();
    window->resize(1024, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    windowAction(window, "m_printTaskAction")->trigger();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getDashboardPane());
    QTRY_VERIFY(!top->getDashboardView()->size().isEmpty());
    MNDashboardView *view = top->getDashboardView();
    // The pane must be wider than high for this test to mean anything: the page is upright, so the
    // picture has to take on another shape than the one on screen.
    QVERIFY(view->width() > view->height());
    const QSize own = view->size();
    const QString pdf = dir.filePath(QStringLiteral("dashboard.pdf"));
    QPrinter *printer = window->getPrinter();
    QVERIFY(printer);
    // Set on the window's own printer before the command runs, so that the job goes to a PDF in
    // the temporary folder, which is removed with its contents at the end.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setPageOrientation(QPageLayout::Portrait);
    bool printed = false;
    onModalDialog<MNPrintDlgImpl>(this, [&printed](MNPrintDlgImpl *dialog) {
        printed = true;
        dialog->printButton()->click();
    });
    QAction *print = windowAction(window, "m_filePrintAction");
    QVERIFY(print->isEnabled());
    print->trigger();
    QVERIFY(printed);
    MNMainWinImpl::setPrintersInstalledTestHook(nullptr);
    QVERIFY2(shell.messages().texts().isEmpty(),
             qPrintable(shell.messages().texts().join(QLatin1Char('\n'))));
    // The pane keeps its own shape on screen.
    QCOMPARE(view->size(), own);

    const QImage page = pdfPagePicture(pdf, dir.path());
    QVERIFY2(!page.isNull(), "pdftoppm (poppler-utils) draws the PDF's page");
    QVERIFY(page.height() > page.width());
    const QRect inked = inkedBox(page, view->backgroundBrush().color());
    const QRectF paintArea = printer->pageLayout().paintRect(QPageLayout::Inch);
    // The printable area in pixels: inches times the 40 dots an inch used by pdfPagePicture. The
    // two numbers must be changed together.
    const QSizeF area(paintArea.width() * 40, paintArea.height() * 40);
    // On an area of 7 x 10 inches, 280 x 400 pixels, the ink must cover at least 210 x 300. A
    // picture that kept a 4:3 shape would be 210 high at full width and fail. A quarter is allowed
    // for the empty space around the charts.
    QVERIFY2(inked.width() >= 0.75 * area.width() && inked.height() >= 0.75 * area.height(),
             qPrintable(QStringLiteral("%1 x %2 drawn on %3 x %4")
                                .arg(inked.width())
                                .arg(inked.height())
                                .arg(area.width())
                                .arg(area.height())));
}

// The class with Q_OBJECT is declared in a source file and not in a header, so the code moc makes
// for it has to be included at the end, after the class is complete.
MN_TEST_MAIN(tst_Dashboard)
#include "tst_dashboard.moc"

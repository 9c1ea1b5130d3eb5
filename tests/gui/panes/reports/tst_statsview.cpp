/*
 * Drives the report pane, a page that joins MNStatsView with its filter bar, over a plan made
 * afresh for each test. The tests work the bar's combo boxes and buttons or call the view
 * directly, then read back texts, build counts, clipboard data, pixels and PDFs. Small shells
 * answer for the window: printer width, plan chooser, colours dialog. Tests that use the chooser
 * or the colours dialog create their shell first and then rebuild the page. Multi-plan tests write
 * plan files to a temporary directory before they build, and cleanup clears the static hooks,
 * which would otherwise carry over into the next test.
 */
#include "../../dialogs/print/mnprinttestsupport.h"
#include "mndocument.h"
#include "mngridrows.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnplanbuilder.h"
#include "mnplanwriter.h"
#include "mnstatsview.h"
#include "mnstatsviewfilterimpl.h"
#include "mnstubshell.h"
#include "mntestmain.h"
#include "mntextmimedata.h"
#include "mnviewandfilter.h"
#include "mnballoontips.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mnvisualizationcolours.h"
#include "mntable.h"
#include "ui_mnstatsviewfilter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

#include <memory>

namespace {

using StatsPage = MNViewAndFilter<MNStatsView, MNStatsViewFilterImpl>;

// Answers the printer's width.
class PrinterShell : public MNStubShell
{
public:
    // Zero stands for having no printer, as the "no printer" data row uses it.
    int printerWidth = 0;
    MNDocument *getDocument() const override { return nullptr; }
    void addUndoCheckpoint(const QString &) override { }
    int printerPageWidth() const override { return printerWidth; }
};

// Counts the view choices the pane announces over its plan.
class ChoiceShell : public MNStubShell
{
public:
    // Null until a test sets it, so the shell answers with no plan before then.
    MNDocument *plan = nullptr;
    // Counts calls of viewChoiceChanged(); the test asks only that there was at least one.
    int choices = 0;
    MNDocument *getDocument() const override { return plan; }
    void addUndoCheckpoint(const QString &) override { }
    void viewChoiceChanged() override { ++choices; }
};

// Offers the multi-plan reports; its chooser answers with the paths set.
class ChooserShell : public MNStubShell
{
public:
    QStringList answer;
    // False plays a chooser that the user cancels.
    bool accept = true;
    // One entry per opening, holding the paths as they were handed in. Its size tells how often
    // the chooser opened, its content what the user would have seen.
    QList<QStringList> shownLists;
    MNDocument *getDocument() const override { return nullptr; }
    void addUndoCheckpoint(const QString &) override { }
    bool isDialogAvailable(MNShellDialog dialog) const override
    {
        return dialog == MNShellDialog::MultiPlanReports;
    }
    bool choosePlans(QWidget *, const QString &, QStringList &paths) override
    {
        // Recorded before the answer is given, so a cancelled chooser counts as well and the list
        // is still the caller's own.
        shownLists << paths;
        if (!accept)
            return false;
        // The paths are passed in and out by the same reference. On cancel they are left as they
        // came.
        paths = answer;
        return true;
    }
};

// Its colours dialog gives the meal "Fish" a new colour, or changes nothing.
class ColoursShell : public MNStubShell
{
public:
    // False plays a dialog that is closed with OK but without a new colour; it still returns true.
    bool change = true;
    int runs = 0;
    MNDocument *getDocument() const override { return nullptr; }
    void addUndoCheckpoint(const QString &) override { }
    bool isDialogAvailable(MNShellDialog dialog) const override
    {
        return dialog == MNShellDialog::VisualizationColours;
    }
    bool runVisualizationColoursDialog(QWidget *, MNDocument *document,
                                       const QString &property) override
    {
        ++runs;
        if (change) {
            // Works on a copy and hands it back through the setter, so the plan learns of the
            // change as one step.
            MNVisualizationColours colours = document->visualizationColours();
            // Both colours of the pair are the same, so a search for #123456 succeeds whichever of
            // the two the page uses.
            colours.setColours(property, QStringLiteral("Fish"),
                               MNColourPair { QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56) });
            document->setVisualizationColours(colours);
        }
        return true;
    }
};

// value() gives an empty row and then an empty string when there is nothing to read, so an empty
// pane fails a comparison instead of asserting.
QString firstCell(const MNStatsView *view)
{
    return view->textRows().value(0).value(0);
}

} // namespace

class TestStatsView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyPlanHintThenSummary();
    void hiddenChangesRebuildOnceWhenShown();
    void groupEditRebuildsOnce();
    void proximityChangesRebuildOnlySomeReports_data();
    void proximityChangesRebuildOnlySomeReports();
    void multiPlanTypeEmptiesThePane();
    void wrapsAtThePrinterWidth_data();
    void wrapsAtThePrinterWidth();
    void tablesFollowThePaneWidth();
    void typeListMapsToCodes();
    void controlsShownPerReport_data();
    void controlsShownPerReport();
    void showReportRestoresWithOneBuild();
    void showReportTakesAnyCode();
    void choosingATypeMarksThePlan();
    void copyGivesRichData();
    void coloursDialogRefreshesCatering_data();
    void coloursDialogRefreshesCatering();
    void cateringShownAsItsPage();
    void goWithoutPlansAsksForThem();
    void goBuildsTheChosenReport();
    void restoredPlansAreShownBeforeTheFirstGo();
    void matchByIdOrName_data();
    void matchByIdOrName();
    void createReportTipNotAfterGo();
    void largeReportIsLaidOutOnce_data();
    void largeReportIsLaidOutOnce();
    void pairsRowsDrawnCopiedAndPrinted();
    void progressLastsUntilThePageIsLaidOut();
    void cancelEmptiesThePane_data();
    void cancelEmptiesThePane();

private:
    // Declared before the page, which holds a raw pointer to it and must be destroyed first.
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<StatsPage> m_page;
    // The accessors ask m_page on each call, because several tests replace the page. A view
    // pointer kept across such a replacement would dangle.
    MNStatsView *view() const { return m_page->view(); }
    MNStatsViewFilterImpl *bar() const { return m_page->filter(); }
    Ui::MNStatsViewFilter *form() const { return bar()->form(); }
    // Chooses a report type as the user would. Setting the index from code does not emit
    // activated(), so the signal is emitted by hand. The position is the place in the list, not
    // the report code.
    void choose(int position)
    {
        form()->m_reportTypeCombo->setCurrentIndex(position);
        emit form()->m_reportTypeCombo->activated(position);
    }
};

void TestStatsView::init()
{
    m_doc = std::make_unique<MNDocument>();
    // Built without a shell. Tests whose shell must be known to the page build a second one later
    // and drop this one.
    m_page = std::make_unique<StatsPage>(nullptr, m_doc.get(), false);
}

void TestStatsView::cleanup()
{
    // The page goes before the plan it shows.
    m_page.reset();
    m_doc.reset();
    // Both hooks are static and may hold lambdas that refer to locals of the test just ended, so
    // they are taken out before anything else can call them.
    setMessageBoxTestHook({});
    MNStatsView::setMultiPlanProgressHook({});
}

void TestStatsView::emptyPlanHintThenSummary()
{
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QCOMPARE(view()->emptyHint(), QStringLiteral("Insert guests and tables"));
    QVERIFY(view()->isEmptyText());
    QVERIFY(!view()->canCopy());

    // Nothing asks for a refresh here: the plan's own signal has to make the shown pane build its
    // report.
    MNPlanBuilder(*m_doc).guest(QStringLiteral("Ann")).add();
    QVERIFY(view()->emptyHint().isEmpty());
    QCOMPARE(firstCell(view()), QStringLiteral("Mensaro Summary Report"));
    QVERIFY(view()->shownText().contains(QStringLiteral("Date/time")));
    // The opposite of the check on the empty plan, so copying follows whether there is a report to
    // copy.
    QVERIFY(view()->canCopy());
    QCOMPARE(view()->objectName(), QStringLiteral("Report"));
    QCOMPARE(view()->viewName(), QStringLiteral("report"));
}

void TestStatsView::hiddenChangesRebuildOnceWhenShown()
{
    MNPlanBuilder plan(*m_doc);
    MNGuest *ann = plan.guest(QStringLiteral("Ann")).add();
    // Taken while the page has not been shown yet. The two changes that follow must leave this
    // count alone.
    const int before = view()->buildCount();
    emit m_doc->eventEditGuests({ ann });
    plan.table(QStringLiteral("T")).add();
    QCOMPARE(view()->buildCount(), before);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // A guest edit and a new table were waiting, and showing the page answers both with a single
    // build.
    QCOMPARE(view()->buildCount(), before + 1);
    QVERIFY(!view()->isRefreshPending());
}

void TestStatsView::groupEditRebuildsOnce()
{
    MNPlanBuilder plan(*m_doc);
    MNGroup *group = plan.group(QStringLiteral("Smiths"));
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // Taken after the window is exposed, so the builds caused by showing the page are not counted
    // against the group edit.
    const int before = view()->buildCount();
    emit m_doc->eventEditGroups({ group });
    QCOMPARE(view()->buildCount(), before + 1);
}

void TestStatsView::proximityChangesRebuildOnlySomeReports_data()
{
    // A place in the type list. Position 7, for example, is report code 1, as
    // typeListMapsToCodes() sets out.
    QTest::addColumn<int>("position");
    // How many builds a proximity change may cause: one where the report depends on proximities,
    // none where it does not.
    QTest::addColumn<int>("builds");
    QTest::newRow("summary") << 0 << 1;
    QTest::newRow("troubleshooting") << 1 << 1;
    QTest::newRow("catering") << 2 << 0;
    QTest::newRow("detailed") << 7 << 0;
}

void TestStatsView::proximityChangesRebuildOnlySomeReports()
{
    QFETCH(int, position);
    QFETCH(int, builds);
    MNPlanBuilder plan(*m_doc);
    MNGuest *a = plan.guest(QStringLiteral("A")).add();
    MNGuest *b = plan.guest(QStringLiteral("B")).add();
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    choose(position);
    // Choosing the type may build by itself, so the count is taken after it and covers the
    // proximity change alone.
    const int before = view()->buildCount();
    m_doc->setProximity(a, b, MNGuest::NextTo, false, true);
    QCOMPARE(view()->buildCount(), before + builds);
}

void TestStatsView::multiPlanTypeEmptiesThePane()
{
    MNPlanBuilder plan(*m_doc);
    plan.guest(QStringLiteral("A")).add();
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QVERIFY(!view()->isEmptyText());
    // Position 4 holds the multi-plan pairs. Such a report waits for Go, so choosing it clears the
    // summary shown before.
    choose(4);
    QCOMPARE(view()->reportCode(), int(MNStatsView::MultiPlanPairs));
    QVERIFY(view()->isEmptyText());
    QCOMPARE(view()->emptyHint(), QStringLiteral("Click 'Choose plans...' then 'Go'"));
    // The page behind the view is emptied too, not just the text on screen.
    QVERIFY(view()->page().body().isNull());
    const int builds = view()->buildCount();
    plan.guest(QStringLiteral("B")).add();
    // A multi-plan report is made from the chosen files, so a change to the open plan neither
    // builds it nor leaves a refresh waiting.
    QCOMPARE(view()->buildCount(), builds);
    QVERIFY(view()->isEmptyText());
    QVERIFY(!view()->isRefreshPending());
}

void TestStatsView::wrapsAtThePrinterWidth_data()
{
    QTest::addColumn<int>("printerWidth");
    QTest::addColumn<int>("wrap");
    // The wrap is not the printer's own width: 2000 gives 1900, while 300 gives 380, wider than
    // the printer reports, so a narrow printer does not shrink the page in step.
    QTest::newRow("no printer") << 0 << 950;
    QTest::newRow("narrow printer") << 300 << 380;
    QTest::newRow("printer") << 2000 << 1900;
}

void TestStatsView::wrapsAtThePrinterWidth()
{
    QFETCH(int, printerWidth);
    QFETCH(int, wrap);
    PrinterShell shell;
    shell.printerWidth = printerWidth;
    MNPlanBuilder(*m_doc).guest(QStringLiteral("Ann")).add();
    // A view of its own, without the filter bar, given its shell directly. The width must be set
    // on the shell before this line.
    MNStatsView stats(&shell, m_doc.get());
    // 700 differs from all three expected wraps, so a print width taken from the pane by mistake
    // would be noticed.
    stats.resize(700, 400);
    // The screen uses the pane's width; the printed page its own.
    QCOMPARE(stats.lineWrapMode(), QTextEdit::WidgetWidth);
    QCOMPARE(stats.printWidth(), wrap);
    stats.setReport(MNStatsView::Summary, QString(), 4, QString());
    stats.refresh();
    QCOMPARE(stats.lineWrapMode(), QTextEdit::WidgetWidth);
    // Read after refresh(), when there is a built page to measure.
    QCOMPARE(int(stats.printRect().width()), wrap);
    QVERIFY(stats.printRect().height() > 0);
    // The matrix and guest seating never wrap.
    stats.setReport(MNStatsView::MultiPlanMatrix, QString(), 4, QString());
    stats.showContent();
    QCOMPARE(stats.lineWrapMode(), QTextEdit::NoWrap);
    stats.setReport(MNStatsView::Summary, QString(), 4, QString());
    // Going back from the matrix must bring wrapping back as well, or the summary would keep the
    // matrix's setting.
    stats.showContent();
    QCOMPARE(stats.lineWrapMode(), QTextEdit::WidgetWidth);
}

// A page fills the width the pane gives it: no heading breaks inside a
// word while half the pane stays empty.
void TestStatsView::tablesFollowThePaneWidth()
{
    MNPlanBuilder plan(*m_doc);
    MNTable *table = plan.table(QStringLiteral("Top table"), 4).add();
    // The comma-separated meal names three courses, which gives the table several meal columns to
    // spread over the width.
    MNGuest *ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee"))
                           .meal(QStringLiteral("Soup, Fish, Cake")).add();
    m_doc->assignGuest(ann, table, 0, false, false);
    m_page->resize(1800, 600);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    choose(2);
    // Wide first, then narrow: the second pass shows that a page already laid out follows the pane
    // when it shrinks.
    for (int width : { 1800, 900 }) {
        m_page->resize(width, 600);
        // Lets the resize reach the view and its layout before anything is measured.
        QCoreApplication::processEvents();
        const int viewport = view()->viewport()->width();
        QTextDocument *text = view()->textDocument();
        QCOMPARE(int(text->textWidth()), viewport);
        QTextFrame *root = text->rootFrame();
        int tables = 0;
        for (QTextFrame *frame : root->childFrames()) {
            // Child frames need not be tables, and the cast gives null for those that are not.
            auto *t = qobject_cast<QTextTable *>(frame);
            if (!t)
                continue;
            ++tables;
            const QRectF box = text->documentLayout()->frameBoundingRect(t);
            // A tenth is left for margins and rounding. A table sized to its content would fall
            // well short in the 1800 pixel pane.
            QVERIFY2(box.width() > viewport * 0.9, qPrintable(QString::number(box.width())));
        }
        // The heading is a table of the page, the main table rows drawn by
        // the pane: both as wide.
        QCOMPARE(tables, 1);
        int rows = 0;
        for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
            // A drawn row is a block whose first fragment carries the grid rows' object type. An
            // empty block has no fragment, so atEnd() must be asked before fragment() is read.
            const QTextBlock::iterator it = block.begin();
            if (it.atEnd() || it.fragment().charFormat().objectType() != MNGridRows::kObjectType)
                continue;
            ++rows;
            // The row is one inline object on its line, so the line's natural width is the width
            // of the drawn row.
            const qreal drawn = block.layout()->lineAt(0).naturalTextWidth();
            QVERIFY2(drawn > viewport * 0.9, qPrintable(QString::number(drawn)));
        }
        // Without this a page with no drawn rows would pass, since the loop would have nothing to
        // measure.
        QVERIFY(rows >= 3);
    }
}

void TestStatsView::typeListMapsToCodes()
{
    // The index is the place in the list, the value the report code: position 1 is code 4 and
    // position 2 is code 8. Plans and views use codes, the combo box uses positions, so both
    // directions must agree.
    const QList<int> codes { 0, 4, 8, 3, 5, 6, 7, 1, 2 };
    QCOMPARE(form()->m_reportTypeCombo->count(), 9);
    for (int position = 0; position < codes.size(); ++position) {
        QCOMPARE(MNStatsViewFilterImpl::reportCodeAt(position), codes.at(position));
        QCOMPARE(MNStatsViewFilterImpl::positionOfCode(codes.at(position)), position);
    }
    // Positions outside the list fall back to code 0, the summary, and an unknown code falls back
    // to position 0.
    QCOMPARE(MNStatsViewFilterImpl::reportCodeAt(9), 0);
    QCOMPARE(MNStatsViewFilterImpl::reportCodeAt(-1), 0);
    QCOMPARE(MNStatsViewFilterImpl::positionOfCode(42), 0);
    QCOMPARE(form()->m_reportTypeCombo->itemText(2), QStringLiteral("Catering"));
    QCOMPARE(form()->m_reportTypeCombo->itemText(6), QStringLiteral("Multi-plan (guest seating)"));
}

void TestStatsView::controlsShownPerReport_data()
{
    QTest::addColumn<int>("position");
    // Colours, second row, Display/By/For, Choose plans, Match by, detailed,
    // pair, times, show seats, Go.
    QTest::addColumn<QString>("shown");
    // One digit per control group, in the order of the list in the test below; 1 means shown.
    // "1000000000" for catering shows the colours button alone.
    QTest::newRow("summary") << 0 << "0000000000";
    QTest::newRow("troubleshooting") << 1 << "0000000000";
    QTest::newRow("catering") << 2 << "1000000000";
    // Read by digits: the second row, Choose plans, Match by, the detailed box and Go are shown,
    // the other five groups hidden.
    QTest::newRow("multi summary") << 3 << "0101110001";
    QTest::newRow("multi pairs") << 4 << "0101101101";
    QTest::newRow("multi matrix") << 5 << "0101101001";
    QTest::newRow("multi seating") << 6 << "0101100011";
    QTest::newRow("detailed summary") << 7 << "0110000000";
    QTest::newRow("detailed guests") << 8 << "0110000000";
}

void TestStatsView::controlsShownPerReport()
{
    QFETCH(int, position);
    QFETCH(QString, shown);
    choose(position);
    // The order must match the digits of the data rows: group i is compared with character i. A
    // group counts as a whole, so a label and its combo box have to agree.
    const QList<QList<QWidget *>> groups {
        { form()->m_visualizationButton },
        { form()->m_extraControlsWidget },
        { form()->m_displayComboLabel, form()->m_displayCombo, form()->m_byComboLabel,
          form()->m_byCombo, form()->m_showComboLabel, form()->m_showCombo },
        { form()->m_choosePlansButton },
        { form()->m_multiPlanMatchByLabel, form()->m_multiPlanMatchByCombo },
        { form()->m_multiPlanSummaryDetailedCheckBox },
        { form()->m_multiPlanPairLabel, form()->m_multiPlanPairNextNearCombo },
        { form()->m_multiPlanPairTimesSpinBox },
        { form()->m_multiPlanShowSeatsCheckBox },
        { form()->m_multiPlanGoButton },
    };
    for (int i = 0; i < groups.size(); ++i) {
        // isHidden() tells what was set on the widget itself. isVisible() would be false
        // throughout, because this test never shows the page.
        for (QWidget *widget : groups.at(i))
            QVERIFY2(widget->isHidden() == (shown.at(i) == QLatin1Char('0')),
                     qPrintable(widget->objectName()));
    }
    // Row 1 always stands.
    QVERIFY(!form()->m_reportTypeCombo->isHidden());
    QVERIFY(!form()->m_termsButton->isHidden());
    // A new bar starts with no plans chosen, and the button says so.
    QCOMPARE(form()->m_choosePlansButton->text(), QStringLiteral("Choose plans... (0 selected)"));
}

void TestStatsView::showReportRestoresWithOneBuild()
{
    MNPlanBuilder(*m_doc).guest(QStringLiteral("A")).add();
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    const int before = view()->buildCount();
    // From here on nothing may mark the plan as changed: restoring a view is not an edit.
    markPlanSaved(m_doc);
    QSignalSpy modified(m_doc.get(), &MNDocument::eventModified);
    // The property names come in lower case and must find the entries "Gender" and "Table" of the
    // combo boxes.
    bar()->showReport(MNStatsView::DetailedGuests, QStringLiteral("gender"),
                      QStringLiteral("table"), MNGuest::FilterAssigned,
                      { QStringLiteral("/a.mn"), QStringLiteral("/b.mn") }, true, 1, 1, 7, false);
    // Many controls are set by the one call, yet the report is built once and not once per
    // control.
    QCOMPARE(view()->buildCount(), before + 1);
    QCOMPARE(modified.count(), 0);
    QVERIFY(!m_doc->needsSaving());
    QCOMPARE(bar()->reportCode(), int(MNStatsView::DetailedGuests));
    QCOMPARE(view()->reportCode(), int(MNStatsView::DetailedGuests));
    QCOMPARE(bar()->displayText(), QStringLiteral("Gender"));
    QCOMPARE(view()->displayProperty(), QStringLiteral("Gender"));
    QCOMPARE(bar()->byText(), QStringLiteral("Table"));
    QCOMPARE(bar()->forCode(), int(MNGuest::FilterAssigned));
    QCOMPARE(bar()->chosenPlans(), (QStringList { "/a.mn", "/b.mn" }));
    QCOMPARE(form()->m_choosePlansButton->text(), QStringLiteral("Choose plans... (2 selected)"));
    QVERIFY(bar()->multiPlanDetailed());
    QCOMPARE(bar()->matchBy(), 1);
    QCOMPARE(bar()->pairKind(), 1);
    QCOMPARE(bar()->pairTimes(), 7);
    QVERIFY(!bar()->showSeats());
    QVERIFY(!form()->m_extraControlsWidget->isHidden());

    // Without a rebuild, the refresh that follows an opened plan builds it.
    bar()->showReport(MNStatsView::Summary, QStringLiteral("nothing like it"), QString(), 4, {},
                      false, 0, 0, 0, true, false);
    // The last argument of the call held the build back, so the count still stands at the first
    // one.
    QCOMPARE(view()->buildCount(), before + 1);
    // A property that matches no entry leaves the earlier choice standing.
    QCOMPARE(bar()->displayText(), QStringLiteral("Gender"));
    // The refresh that follows an opened plan now makes the one build that was held back.
    emit m_doc->eventRefresh();
    QCOMPARE(view()->buildCount(), before + 2);
    QCOMPARE(firstCell(view()), QStringLiteral("Mensaro Summary Report"));
}

void TestStatsView::showReportTakesAnyCode()
{
    m_page->show();
    bar()->showReport(99, QString(), QString(), 4, {}, false, 0, 0, 0, true, false);
    // An unknown code becomes 0, the summary, in the view and in the bar alike.
    QCOMPARE(view()->reportCode(), 0);
    QCOMPARE(bar()->reportCode(), 0);
    // The view checks the code itself too, here a negative one that does not pass through the bar.
    view()->setReport(-5, QString(), 4, QString());
    QCOMPARE(view()->reportCode(), 0);
}

void TestStatsView::choosingATypeMarksThePlan()
{
    MNPlanBuilder(*m_doc).guest(QStringLiteral("A")).add();
    // The window derives the mark from the view state it writes; here the
    // pane's announcement of the choice is what counts.
    ChoiceShell shell;
    // The shell has to know the page's plan, so that the announcement can be made over it.
    shell.plan = m_doc.get();
    choose(2);
    // At least one announcement is asked for; how many a choice makes is left open.
    QVERIFY(shell.choices > 0);
}

void TestStatsView::copyGivesRichData()
{
    MNPlanBuilder(*m_doc).guest(QStringLiteral("A")).add();
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    view()->copyToClipboard();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // The cast succeeds only if the clipboard hands back the pane's own data object and not a
    // converted copy.
    QVERIFY(qobject_cast<const MNTextMimeData *>(data));
    // The whole list is compared, so both a new format and a change of order would be noticed.
    QCOMPARE(data->formats(), (QStringList { "HTML format", "text/html", "text/plain" }));
    const QString text = data->text();
    QVERIFY(text.startsWith(QStringLiteral("Mensaro Summary Report\t")));
    // Three line ends in a row would mean two blank lines together in the plain text.
    QVERIFY(!text.contains(QStringLiteral("\r\n\r\n\r\n")));
}

void TestStatsView::coloursDialogRefreshesCatering_data()
{
    QTest::addColumn<bool>("change");
    QTest::newRow("new colour") << true;
    QTest::newRow("nothing changed") << false;
}

// The Catering heading shows the meal's colour: what is shown, printed and
// copied follows the dialog at once, with one build.
void TestStatsView::coloursDialogRefreshesCatering()
{
    QFETCH(bool, change);
    // Created before the page is rebuilt, so that the new page finds a shell offering the colours
    // dialog.
    ColoursShell shell;
    shell.change = change;
    MNPlanBuilder plan(*m_doc);
    MNTable *table = plan.table(QStringLiteral("T"), 2).add();
    MNGuest *ann = plan.guest(QStringLiteral("Ann")).meal(QStringLiteral("Fish")).add();
    m_doc->assignGuest(ann, table, 0, false, false);
    m_page = std::make_unique<StatsPage>(nullptr, m_doc.get(), false);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    choose(2);
    // The colour is absent before the dialog runs, so finding it later can be credited to the
    // dialog.
    QVERIFY(!view()->html().contains(QStringLiteral("#123456")));
    QVERIFY(form()->m_visualizationButton->isEnabled());
    const int before = view()->buildCount();
    form()->m_visualizationButton->click();
    QCOMPARE(shell.runs, 1);
    // One build in both data rows: the dialog returns true whether or not a colour was changed.
    QCOMPARE(view()->buildCount(), before + 1);
    QCOMPARE(view()->html().contains(QStringLiteral("#123456")), change);
    // The markup alone does not show what is painted, so the heading's pixels are counted on a
    // picture of the viewport.
    const QImage shown = view()->viewport()->grab().toImage();
    int meal = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            meal += shown.pixelColor(x, y).rgb() == QColor(0x12, 0x34, 0x56).rgb() ? 1 : 0;
    }
    // Works both ways: more than 100 pixels with the new colour, and no more than that when
    // nothing changed. The margin leaves room for text drawn over the heading.
    QCOMPARE(meal > 100, change);
    view()->copyToClipboard();
    QCOMPARE(QApplication::clipboard()->mimeData()->html().contains(QStringLiteral("#123456")),
             change);

    // Hidden, the page is built when next shown.
    if (change) {
        m_page->hide();
        MNVisualizationColours colours = m_doc->visualizationColours();
        // A third colour, so the #123456 from the first half cannot satisfy the check made after
        // the page is shown again.
        colours.setColours(QStringLiteral("Meal"), QStringLiteral("Fish"),
                           MNColourPair { QColor(0x65, 0x43, 0x21), QColor(0x65, 0x43, 0x21) });
        m_doc->setVisualizationColours(colours);
        QVERIFY(view()->isRefreshPending());
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        QVERIFY(view()->html().contains(QStringLiteral("#654321")));
    }
}

// The Catering page is shown, printed and copied with its rows drawn by the
// pane itself: the same texts, the meal's colour behind its heading, the
// frame lines and the banding, on screen, on paper and in the copy.
void TestStatsView::cateringShownAsItsPage()
{
    MNPlanBuilder plan(*m_doc);
    // Three seats, of which Ann takes the first and Bob the last. The seat between them stays
    // empty and must still get a row of its own.
    MNTable *table = plan.table(QStringLiteral("T"), 3).add();
    MNGuest *ann = plan.guest(QStringLiteral("Ann")).meal(QStringLiteral("Fish, Cake")).add();
    MNGuest *bob = plan.guest(QStringLiteral("Bob"))
                           .meal(QStringLiteral("Soup"))
                           .special(QStringLiteral("no nuts"))
                           .add();
    // Left without a seat on purpose: Cy's Fish brings up the note at the end and must not enter
    // the totals, so Fish counts 1 and not 2.
    plan.guest(QStringLiteral("Cy")).meal(QStringLiteral("Fish")).add();
    m_doc->assignGuest(ann, table, 0, false, false);
    m_doc->assignGuest(bob, table, 2, false, false);
    MNVisualizationColours colours = m_doc->visualizationColours();
    colours.setColours(QStringLiteral("Meal"), QStringLiteral("Fish"),
                       MNColourPair { QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56) });
    m_doc->setVisualizationColours(colours);
    // Rebuilt after the colours are set, so the first build already uses them.
    m_page = std::make_unique<StatsPage>(nullptr, m_doc.get(), false);
    m_page->resize(900, 600);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    choose(2);

    // Drawn as rows, one block each: header, three seats, total, empty,
    // grand total, empty, note.
    QTextDocument *shown = view()->textDocument();
    QList<QRectF> drawnRows;
    for (QTextBlock block = shown->begin(); block.isValid(); block = block.next()) {
        const QTextBlock::iterator it = block.begin();
        if (!it.atEnd() && it.fragment().charFormat().objectType() == MNGridRows::kObjectType)
            drawnRows << shown->documentLayout()->blockBoundingRect(block);
    }
    // By index: 0 is the header, 1 to 3 the seats, 4 the total, 5 empty, 6 the grand total, 7
    // empty and 8 the note. The checks below rely on 1 and 6.
    QCOMPARE(drawnRows.size(), 9);
    // The note spans the whole table: one line, as the grand total row.
    QCOMPARE(drawnRows.last().height(), drawnRows.at(6).height());
    const QString tick(QChar(0x2713));
    const QString text = view()->shownText();
    // Cells are parted by tabs, and an empty cell leaves two tabs together. Ann's row has no
    // special note and no Soup. Bob's begins with a tab, since the table's name stands in its
    // first row only.
    for (const QString &row :
         { QStringLiteral("Table\tSeat\tGuest\tSpecial\tCourse 1 Fish\tCourse 1 Soup\tCourse 2 Cake"),
           QStringLiteral("T\t%1\t%2\t\t%3\t\t%3").arg(table->seatName(0), ann->displayName(), tick),
           QStringLiteral("\t%1\t%2\tno nuts\t\t%3\t").arg(table->seatName(2), bob->displayName(), tick),
           QStringLiteral("\t\t\tTotal\t1\t1\t1"), QStringLiteral("\t\t\tGrand Total\t1\t1\t1"),
           QStringLiteral("1 guest(s) with a meal, but not assigned a seat. See the "
                          "'Troubleshooting' report for details.") })
        QVERIFY2(text.contains(row), qPrintable(row + QStringLiteral(" in ") + text));

    // The heading's meal colour, the frame lines (2px DarkGray) and the
    // banded seat rows, on screen and printed from the pane's own copy.
    const QColor meal(0x12, 0x34, 0x56);
    const QColor frame(0xa9, 0xa9, 0xa9);
    // Taken from the palette, because the banding follows the desktop's colours and is no fixed
    // value.
    const QColor band = view()->palette().color(QPalette::AlternateBase);
    const auto count = [](const QImage &image, const QColor &colour) {
        int found = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                found += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
        }
        return found;
    };
    const QImage screen = view()->viewport()->grab().toImage();
    QImage printed(1000, 1400, QImage::Format_RGB32);
    // A new QImage holds undefined pixels. Filling it first keeps chance colours out of the
    // counts.
    printed.fill(Qt::white);
    {
        // The painter sits in a scope of its own, so it has finished before the image's pixels are
        // read.
        QPainter painter(&printed);
        view()->render(1000, 1400, 1.0, false, 0, 0, 1, &painter);
    }
    // The seat column takes its share of the table: 100 / (2 * 3 + 7) = 7 per
    // cent, between the seat's and the guest's left lines.
    QList<int> lines;
    // The middle of the first seat row, in the document's coordinates. It can serve as a viewport
    // position because the page has not been scrolled.
    const int seatRow = int(drawnRows.at(1).center().y());
    for (int x = 1; x < screen.width(); ++x) {
        if (screen.pixelColor(x, seatRow).rgb() == frame.rgb()
            && screen.pixelColor(x - 1, seatRow).rgb() != frame.rgb())
            lines << x;
    }
    // Also guards the lines read by index below, since a failed check leaves the test here.
    QVERIFY2(lines.size() == 5, qPrintable(QString::number(lines.size())));
    // The margin lies on both sides of the text, so it is taken off twice to get the width the
    // table can fill.
    const double tableWidth = shown->textWidth() - 2 * shown->documentMargin();
    // Two pixels are allowed for rounding. With a table 800 wide, 7 per cent is 56, so a column of
    // 54 to 58 passes.
    QVERIFY2(std::abs(lines.at(1) - lines.at(0) - tableWidth * 7 / 100) <= 2,
             qPrintable(QStringLiteral("%1 of %2").arg(lines.at(1) - lines.at(0)).arg(tableWidth)));
    for (const QImage &picture : { screen, printed }) {
        QVERIFY2(count(picture, meal) > 200, qPrintable(QString::number(count(picture, meal))));
        // Left lines through the header and seat rows, top lines over the
        // header and total rows.
        QVERIFY2(count(picture, frame) > 600, qPrintable(QString::number(count(picture, frame))));
        // On a white band the banding cannot be told from the paper, so the check is left out
        // there.
        if (band != Qt::white)
            QVERIFY(count(picture, band) > 200);
    }

    // Printed into a PDF, the texts read back.
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("catering.pdf"));
    {
        // The writer's scope ends before the file is read back, so the PDF is complete by then.
        QPdfWriter pdf(path);
        QCOMPARE(view()->paintPages(&pdf), 1);
    }
    const QString paper = pdfText(path);
    // A null text means that it could not be read at all, which is reported apart from a word that
    // was not found.
    QVERIFY2(!paper.isNull(), "pdftotext (poppler-utils) reads the PDF back");
    for (const QString &word : { QStringLiteral("Catering Report"), QStringLiteral("Fish"),
                                 QStringLiteral("Grand Total"), QStringLiteral("no nuts"),
                                 ann->displayName() })
        QVERIFY2(paper.contains(word), qPrintable(word + QStringLiteral(" in ") + paper));

    // Select All and copy: the rows as text.
    view()->QTextEdit::selectAll();
    // The selection covers drawn objects and not characters, so copying has to turn the rows back
    // into their texts.
    view()->copySelection();
    QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("Grand Total\t1\t1\t1")));
    // Copy: the page's own markup and text.
    view()->copyToClipboard();
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    // The copy carries the page's own HTML, where heading and borders are ordinary markup for
    // other programs to show.
    QVERIFY(copied->html().contains(QStringLiteral("Course 1<br/>Fish")));
    QVERIFY(copied->html().contains(QStringLiteral("border-left: 2px solid DarkGray;")));
    QVERIFY(copied->text().contains(QStringLiteral("Grand Total\t1\t1\t1")));
}

void TestStatsView::goWithoutPlansAsksForThem()
{
    ChooserShell shell;
    m_page = std::make_unique<StatsPage>(nullptr, m_doc.get(), false);
    m_page->show();
    choose(4);
    // Go can be pressed without any plans, so the press itself has to deal with that case.
    QVERIFY(form()->m_multiPlanGoButton->isEnabled());
    QStringList messages;
    // Answers the message box in the test's place, so no modal window waits for a click, and keeps
    // the text for the comparison.
    setMessageBoxTestHook([&](const MNMessageBoxRequest &request) {
        messages << request.text;
        return 0;
    });
    form()->m_multiPlanGoButton->click();
    QCOMPARE(messages,
             (QStringList { "No plans chosen. Click the 'Choose plans...' button to choose plans "
                            "to report on." }));
    QVERIFY(view()->isEmptyText());
    // With nothing chosen, Go gives a message and does not open the chooser by itself.
    QVERIFY(shell.shownLists.isEmpty());
}

void TestStatsView::goBuildsTheChosenReport()
{
    QTemporaryDir dir;
    QStringList paths;
    for (const QString &name : { QStringLiteral("one.mn"), QStringLiteral("two.mn") }) {
        MNDocument plan;
        // Both files hold the same guest with the same ID, so the report has one person to follow
        // through two plans.
        MNPlanBuilder(plan).guest(QStringLiteral("Ann"), QStringLiteral("Lee"))
                .id(QStringLiteral("a1")).add();
        paths << dir.filePath(name);
        // Zero is the result for a file written without error. The file must exist before the
        // report can read it.
        QCOMPARE(writePlanFile(plan, paths.last(), MNViewSettings(), true, QStringLiteral("t")), 0);
    }
    ChooserShell shell;
    shell.answer = paths;
    m_page = std::make_unique<StatsPage>(nullptr, m_doc.get(), false);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // Position 6 is the guest seating report.
    choose(6);
    form()->m_choosePlansButton->click();
    QCOMPARE(bar()->chosenPlans(), paths);
    QCOMPARE(form()->m_choosePlansButton->text(), QStringLiteral("Choose plans... (2 selected)"));
    // The button shows just the number of plans; the tool tip names the files.
    QVERIFY(form()->m_choosePlansButton->toolTip().contains(paths.last()));
    // Set up after the plans are chosen, so the single signal counted below belongs to Go.
    QSignalSpy shown(view(), &MNTextView::contentShown);
    form()->m_multiPlanGoButton->click();
    QCOMPARE(shown.count(), 1);
    const QString text = view()->toPlainText();
    QVERIFY(text.trimmed().startsWith(QStringLiteral("Mensaro Multi-Plan Report")));
    QVERIFY(text.contains(QStringLiteral("Show guest assignment for each seating")));
    // The second file's name in the text shows that reading went on past the first plan.
    QVERIFY(text.contains(QStringLiteral("two.mn")));
    QVERIFY(view()->canCopy());
    QVERIFY(view()->canSelectAll());
    QVERIFY(view()->emptyHint().isEmpty());
    // A plan change leaves the report as built.
    MNPlanBuilder(*m_doc).guest(QStringLiteral("Bo")).add();
    QVERIFY(view()->toPlainText().contains(QStringLiteral("two.mn")));
}

void TestStatsView::restoredPlansAreShownBeforeTheFirstGo()
{
    ChooserShell shell;
    m_page = std::make_unique<StatsPage>(nullptr, m_doc.get(), false);
    m_page->show();
    // A plan file may name anything: its list is shown before it is read.
    const QStringList restored { QStringLiteral("/dev/zero"), QStringLiteral("/tmp/b.mn") };
    bar()->showReport(MNStatsView::MultiPlanPairs, QString(), QString(), 4, restored, false, 0,
                      0, 0, true);
    QVERIFY(form()->m_choosePlansButton->toolTip().contains(QStringLiteral("/dev/zero")));
    // The first Go is answered with a cancel. Nothing may be read then, and the restored list has
    // to survive it.
    shell.accept = false;
    form()->m_multiPlanGoButton->click();
    // The chooser was opened once, with the list from the plan file and not with an empty one.
    QCOMPARE(shell.shownLists, (QList<QStringList> { restored }));
    QVERIFY(view()->isEmptyText());
    QCOMPARE(bar()->chosenPlans(), restored);

    shell.accept = true;
    // A path that is no plan file. The report must name it as one it could not open instead of
    // reading from it without end.
    shell.answer = { QStringLiteral("/dev/zero") };
    form()->m_multiPlanGoButton->click();
    QCOMPARE(shell.shownLists.size(), 2);
    // The failure is told in the report itself, so a bad path still leaves the user with a page to
    // read.
    QVERIFY(view()->toPlainText().contains(QStringLiteral("Unable to open file '/dev/zero'")));
    // Once seen, Go reads the list at once.
    form()->m_multiPlanGoButton->click();
    // Still two openings, so the third press of Go went straight to the report.
    QCOMPARE(shell.shownLists.size(), 2);
}

void TestStatsView::matchByIdOrName_data()
{
    QTest::addColumn<int>("matchBy");
    QTest::addColumn<int>("rows");
    // Matched by ID the two entries stay apart, giving two rows. Matched by name they fall
    // together into one.
    QTest::newRow("ID") << 0 << 2;
    QTest::newRow("name") << 1 << 1;
}

// Two plans each with an "Ann Lee", of different IDs: two guests by ID, one
// by name, as the bar's Match by says.
void TestStatsView::matchByIdOrName()
{
    QFETCH(int, matchBy);
    QFETCH(int, rows);
    QTemporaryDir dir;
    QStringList paths;
    // The ID serves as the file name too, so the two plans differ in nothing but their guest's ID
    // and their path.
    for (const QString &id : { QStringLiteral("a1"), QStringLiteral("a2") }) {
        MNDocument plan;
        MNPlanBuilder(plan).guest(QStringLiteral("Ann"), QStringLiteral("Lee")).id(id).add();
        paths << dir.filePath(id + QStringLiteral(".mn"));
        QCOMPARE(writePlanFile(plan, paths.last(), MNViewSettings(), true, QStringLiteral("t")), 0);
    }
    ChooserShell shell;
    shell.answer = paths;
    m_page = std::make_unique<StatsPage>(nullptr, m_doc.get(), false);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    choose(6);
    form()->m_choosePlansButton->click();
    // As in choose(), the index is set and activated() emitted by hand, so the bar sees a user's
    // choice.
    form()->m_multiPlanMatchByCombo->setCurrentIndex(matchBy);
    emit form()->m_multiPlanMatchByCombo->activated(matchBy);
    // Pressed after Match by is set, since the report is built with the setting as it stands at
    // this moment.
    form()->m_multiPlanGoButton->click();
    // The guest seating's last table: a header, then a row per guest.
    const QList<QStringList> table = view()->textRows();
    int annRows = 0;
    for (const QStringList &row : table) {
        // value(0) is empty for a row without cells, so rows of any length can pass through this
        // loop.
        if (row.value(0) == QStringLiteral("Ann Lee"))
            ++annRows;
    }
    QCOMPARE(annRows, rows);
}

// The tip that points at Go is not left standing once Go was used.
void TestStatsView::createReportTipNotAfterGo()
{
    MNTestSettings settings;
    // Tips are switched on for this test, because its last checks would hold trivially if none
    // could appear.
    settings.store()->setShowToolTips(true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.mn"));
    MNDocument plan;
    MNPlanBuilder(plan).guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    QCOMPARE(writePlanFile(plan, path, MNViewSettings(), true, QStringLiteral("t")), 0);
    ChooserShell shell;
    shell.answer = { path };
    m_page = std::make_unique<StatsPage>(nullptr, m_doc.get(), false);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    choose(5);
    form()->m_choosePlansButton->click();
    // Proves that the tip does come before Go, which gives the later checks for its absence their
    // meaning.
    QVERIFY(MNBalloonTip::isBalloonVisible());
    QCOMPARE(MNBalloonTip::currentBalloon()->title(), QStringLiteral("Create report"));
    form()->m_multiPlanGoButton->click();
    QVERIFY(view()->shownText().contains(QStringLiteral("Ann Lee")));
    QVERIFY(!MNBalloonTip::isBalloonVisible());
    // Choosing again after Go shows no tip.
    form()->m_choosePlansButton->click();
    QVERIFY(!MNBalloonTip::isBalloonVisible());

    // Go used first (with nothing chosen): the tip never comes.
    hideBalloonTip();
    // New settings for the second half, so nothing stored during the first can be the reason why
    // no tip appears.
    MNTestSettings fresh;
    fresh.store()->setShowToolTips(true);
    // Go without plans brings up a message box, which this hook answers at once.
    setMessageBoxTestHook([](const MNMessageBoxRequest &) { return 0; });
    m_page = std::make_unique<StatsPage>(nullptr, m_doc.get(), false);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    choose(5);
    form()->m_multiPlanGoButton->click();
    // Choosing the plans brought up the tip in the first half. Here Go was used before, so the
    // same click must not.
    form()->m_choosePlansButton->click();
    QVERIFY(!MNBalloonTip::isBalloonVisible());
}

namespace {

// Counts the viewport's changes of width while it shows a page.
class StatsViewportWidthSpy : public QObject
{
public:
    explicit StatsViewportWidthSpy(QTextEdit *edit) : m_edit(edit)
    {
        // Watches the viewport and not the edit, since it is the viewport that narrows when a
        // scroll bar appears.
        edit->viewport()->installEventFilter(this);
    }
    int changes = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Resizing an empty document costs nothing, so changes count only once there is a page to
        // lay out again.
        if (event->type() == QEvent::Resize && !m_edit->document()->isEmpty()) {
            const auto *resize = static_cast<QResizeEvent *>(event);
            // A change of height alone leaves the line breaks as they are, so it is not counted.
            if (resize->oldSize().width() != resize->size().width())
                ++changes;
        }
        // Returning false lets the viewport handle the event as usual; the spy only looks on.
        return false;
    }

private:
    QTextEdit *m_edit;
};

} // namespace

// The pairs are drawn by the view: each row shows its cells' texts and
// colours, wraps long names in a narrow pane, copies as text and prints.
void TestStatsView::pairsRowsDrawnCopiedAndPrinted()
{
    QTemporaryDir dir;
    QStringList paths;
    for (int p = 0; p < 2; ++p) {
        MNDocument plan;
        MNTable *table = MNPlanBuilder(plan).table(QStringLiteral("T"), 10).add();
        MNGuest *ann = MNPlanBuilder(plan).guest(QStringLiteral("Ann"), QStringLiteral("Lee")).id(QStringLiteral("a")).add();
        MNGuest *bo = MNPlanBuilder(plan).guest(QStringLiteral("Bo"), QStringLiteral("Ray")).id(QStringLiteral("b")).add();
        const QString longLast = QStringLiteral("Featherstonehaugh Montmorency Cholmondeley");
        MNGuest *cy = MNPlanBuilder(plan).guest(QStringLiteral("Cy"), longLast).id(QStringLiteral("c")).add();
        // Ann and Bo are not to sit near each other, yet below they get seats 0 and 1. Cy's seat 5
        // touches neither, so this one pair breaks a wish.
        plan.setProximity(ann, bo, MNGuest::NotNearTo, false, false);
        plan.seatGuests({ GuestTableSeat { ann, table, 0 }, GuestTableSeat { bo, table, 1 },
                          GuestTableSeat { cy, table, 5 } },
                        false, false);
        // Both plans are alike, so the pair turns up twice and its row reads "next to" under each
        // plan.
        paths << dir.filePath(QStringLiteral("%1.mn").arg(p + 1));
        QCOMPARE(writePlanFile(plan, paths.last(), MNViewSettings(), true, QStringLiteral("t")), 0);
    }
    m_page->resize(900, 500);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QVERIFY(view()->buildMultiPlanReport(paths, MNStatsView::MultiPlanPairs, 0, false, false, 1,
                                         true));
    const QString text = view()->shownText();
    QVERIFY2(text.contains(QStringLiteral("Guest 1\tGuest 2\t1\t2")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Bo Ray\tAnn Lee\tnext to\tnext to")));
    // In the document each drawn row is a single placeholder character. The text for reading must
    // hold the cells' words in its place.
    QVERIFY(!text.contains(QChar(QChar::ObjectReplacementCharacter)));
    // The plain text of the page, row for row, as the export writes it.
    for (const QStringList &row : view()->textRows()) {
        if (row.value(0) == QLatin1String("Bo Ray"))
            QVERIFY(text.contains(row.join(QLatin1Char('\t'))));
    }

    // Bo and Ann sat next to each other twice against their wish: their
    // names are drawn on the issue colour, the texts over them.
    QTextDocument *shown = view()->textDocument();
    // Scrolls to the end, where the pair rows are, since the picture below holds only what is in
    // view.
    view()->verticalScrollBar()->setValue(view()->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const QImage picture = view()->viewport()->grab().toImage();
    QColor issue;
    // A strong yellow: hue 60 at full value gives red and green 255, and saturation 248 leaves
    // blue at about 7.
    issue.setHsv(60, 248, 255);
    // Fewer than 8 steps apart in each channel counts as the colour, which allows for rounding in
    // the conversion and in drawing.
    const auto nearIssue = [&](const QColor &pixel) {
        return std::abs(pixel.red() - issue.red()) < 8 && std::abs(pixel.green() - issue.green()) < 8
                && std::abs(pixel.blue() - issue.blue()) < 8;
    };
    int issuePixels = 0;
    int darkPixels = 0;
    for (int y = 0; y < picture.height(); ++y) {
        // The left quarter of the picture is enough, since the guests' names stand in the first
        // columns.
        for (int x = 0; x < picture.width() / 4; ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (nearIssue(pixel))
                ++issuePixels;
            // Dark pixels are the letters. Finding them beside the issue colour shows that the
            // names are not painted over.
            if (pixel.lightness() < 80)
                ++darkPixels;
        }
    }
    QVERIFY2(issuePixels > 100, qPrintable(QString::number(issuePixels)));
    QVERIFY(darkPixels > 20);
    // The printed page draws them too, from its own copy of the text.
    QImage printed(1000, 1400, QImage::Format_RGB32);
    printed.fill(Qt::white);
    {
        QPainter painter(&printed);
        view()->render(1000, 1400, 1.0, false, 0, 0, 1, &painter);
    }
    int printedIssue = 0;
    // Every second pixel in both directions, a quarter of them all, so the limit of 50 is lower
    // than on screen.
    for (int y = 0; y < printed.height(); y += 2) {
        for (int x = 0; x < printed.width(); x += 2)
            printedIssue += nearIssue(printed.pixelColor(x, y)) ? 1 : 0;
    }
    QVERIFY2(printedIssue > 50, qPrintable(QString::number(printedIssue)));

    // A narrow pane wraps the long name: its rows grow, the text stays.
    const qreal wide = shown->size().height();
    // Far narrower than the 900 pixels before, so the long surname no longer fits on one line.
    m_page->resize(260, 500);
    QApplication::processEvents();
    QTRY_VERIFY(shown->size().height() > wide);
    // Wrapping belongs to the drawing. The text for reading and copying has no line breaks put
    // into it.
    QCOMPARE(view()->shownText(), text);

    // Select All and copy: the rows as tab-separated text.
    view()->QTextEdit::selectAll();
    view()->copySelection();
    QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("Bo Ray\tAnn Lee\tnext to")));

    // Printed into a PDF with the rows drawn.
    QTemporaryDir out;
    QPdfWriter pdf(out.filePath(QStringLiteral("pairs.pdf")));
    // Printed through the page loop this time and not with a single render(), so the rows must
    // also survive being divided into pages.
    QVERIFY(view()->paintPages(&pdf) >= 1);
    QVERIFY(QFileInfo(out.filePath(QStringLiteral("pairs.pdf"))).size() > 1000);
}

void TestStatsView::largeReportIsLaidOutOnce_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("matrix") << int(MNStatsView::MultiPlanMatrix);
    QTest::newRow("guest seating") << int(MNStatsView::MultiPlanGuestSeating);
    QTest::newRow("pairs") << int(MNStatsView::MultiPlanPairs);
    QTest::newRow("summary") << int(MNStatsView::MultiPlanSummary);
}

// A vertical scroll bar that appears only once the page has been laid out
// has the whole page laid out again, which takes seconds on large reports.
void TestStatsView::largeReportIsLaidOutOnce()
{
    QFETCH(int, code);
    QTemporaryDir dir;
    MNDocument plan;
    QList<GuestTableSeat> seats;
    for (int t = 0; t < 6; ++t) {
        MNTable *table = MNPlanBuilder(plan).table(QStringLiteral("T%1").arg(t), 10).add();
        for (int s = 0; s < 10; ++s) {
            // Numbers the guests through all tables: table 5, seat 9 gives 59, the last of sixty.
            const int i = t * 10 + s;
            MNGuest *guest = MNPlanBuilder(plan)
                                     .guest(QStringLiteral("Guest%1").arg(i), QStringLiteral("Lee"))
                                     .id(QStringLiteral("g%1").arg(i))
                                     .add();
            seats.append(GuestTableSeat { guest, table, s });
        }
    }
    plan.seatGuests(seats, false, false);
    const QString path = dir.filePath(QStringLiteral("seating.mn"));
    QCOMPARE(writePlanFile(plan, path, MNViewSettings(), true, QStringLiteral("t")), 0);
    // A low pane, so the report is sure to need a vertical scroll bar, as the check further down
    // confirms.
    m_page->resize(700, 400);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // Kept so that the end of the test can tell whether building left the view's scroll bar
    // setting as it was.
    const Qt::ScrollBarPolicy policy = view()->verticalScrollBarPolicy();
    // Installed after the window is exposed, so the resizing that goes with showing the page is
    // not counted.
    StatsViewportWidthSpy spy(view());
    view()->buildMultiPlanReport({ path }, code, 0, false, false, 1, true);
    // Guest59 is the last guest made, so the report was built to its end.
    QVERIFY(view()->shownText().contains(QStringLiteral("Guest59 Lee")));
    QVERIFY(view()->verticalScrollBar()->isVisible());
    // A bar that came up after the layout would take its width from the viewport, and the spy
    // would count that change.
    QCOMPARE(spy.changes, 0);
    QCOMPARE(view()->verticalScrollBarPolicy(), policy);
}

// The progress window stays until the page is laid out to its end: the
// pane does not go on growing once the window has gone.
void TestStatsView::progressLastsUntilThePageIsLaidOut()
{
    QTemporaryDir dir;
    MNDocument plan;
    QList<GuestTableSeat> seats;
    // Sixty tables of ten make 600 guests, long enough for the layout to go on over several steps.
    for (int t = 0; t < 60; ++t) {
        MNTable *table = MNPlanBuilder(plan).table(QStringLiteral("T%1").arg(t), 10).add();
        for (int s = 0; s < 10; ++s) {
            MNGuest *guest = MNPlanBuilder(plan)
                                     .guest(QStringLiteral("Guest%1").arg(t * 10 + s),
                                            QStringLiteral("Lee"))
                                     .add();
            seats.append(GuestTableSeat { guest, table, s });
        }
    }
    plan.seatGuests(seats, false, false);
    const QString path = dir.filePath(QStringLiteral("seating.mn"));
    QCOMPARE(writePlanFile(plan, path, MNViewSettings(), true, QStringLiteral("t")), 0);
    m_page->resize(700, 400);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QList<QPair<int, QString>> steps;
    // Called with the progress window as the run goes on. Value and label are copied, because the
    // window does not outlast the run.
    MNStatsView::setMultiPlanProgressHook([&](QProgressDialog *progress) {
        steps.append({ progress->value(), progress->labelText() });
    });
    // The same file given twice makes a report over two plans without writing a second one.
    QVERIFY(view()->buildMultiPlanReport({ path, path }, MNStatsView::MultiPlanGuestSeating, 1,
                                         false, false, 1, true));
    // Laid out: what follows changes the page's length no more.
    QSignalSpy sizes(view()->textDocument()->documentLayout(),
                     &QAbstractTextDocumentLayout::documentSizeChanged);
    // Gives any layout work put off to the event loop fifty chances to run and show itself.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    const qreal length = view()->textDocument()->size().height();
    // A page still growing would have reported a smaller height before the final one, and that
    // entry would differ here.
    for (const QList<QVariant> &size : std::as_const(sizes))
        QCOMPARE(size.first().toSizeF().height(), length);
    // Makes sure the page was long enough for late growth to be possible at all.
    QVERIFY(length > 1000);
    // The window told the showing as steps of its own, to the end.
    int showing = 0;
    for (const auto &step : std::as_const(steps)) {
        // Counts the steps spent on showing, leaving out the closing one at 100, so a label that
        // flashes up just at the end does not pass.
        if (step.second == QLatin1String("Showing the report...") && step.first < 100)
            ++showing;
    }
    QVERIFY2(showing > 3, qPrintable(QString::number(showing)));
    QCOMPARE(steps.last().first, 100);
}

void TestStatsView::cancelEmptiesThePane_data()
{
    QTest::addColumn<int>("code");
    // Cancel is clicked at the first step at or above this percentage.
    QTest::addColumn<int>("cancelAt");
    // At 0 the first step already meets the limit, so this run is cancelled as soon as it reports
    // anything.
    QTest::newRow("matrix while reading") << int(MNStatsView::MultiPlanMatrix) << 0;
    QTest::newRow("matrix while comparing") << int(MNStatsView::MultiPlanMatrix) << 50;
    QTest::newRow("pairs while comparing") << int(MNStatsView::MultiPlanPairs) << 50;
    QTest::newRow("matrix while laid out") << int(MNStatsView::MultiPlanMatrix) << 85;
    QTest::newRow("guest seating while laid out") << int(MNStatsView::MultiPlanGuestSeating) << 85;
}

// Cancel in the progress window stops the run at once, also while the page
// is being laid out; the pane is left empty, with its hint, so no earlier
// report can be taken for the one asked for.
void TestStatsView::cancelEmptiesThePane()
{
    QFETCH(int, code);
    QFETCH(int, cancelAt);
    QTemporaryDir dir;
    QStringList paths;
    for (int p = 0; p < 3; ++p) {
        MNDocument plan;
        MNTable *table = MNPlanBuilder(plan).table(QStringLiteral("T"), 10).add();
        QList<GuestTableSeat> seats;
        for (int i = 0; i < 10; ++i) {
            MNGuest *guest = MNPlanBuilder(plan)
                                     .guest(QStringLiteral("Guest%1").arg(i), QStringLiteral("Lee"))
                                     .id(QStringLiteral("g%1").arg(i))
                                     .add();
            // Moves the guests on by three seats per plan, so neighbours and seats differ. In the
            // third plan guest 8 gets (8 + 6) % 10 = 4. The remainder keeps the numbers within 0
            // to 9 and gives no seat twice.
            seats.append(GuestTableSeat { guest, table, (i + p * 3) % 10 });
        }
        plan.seatGuests(seats, false, false);
        paths << dir.filePath(QStringLiteral("%1.mn").arg(p + 1));
        QCOMPARE(writePlanFile(plan, paths.last(), MNViewSettings(), true, QStringLiteral("t")), 0);
    }
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // An earlier report of another kind has to be on the pane, or its absence after the cancel
    // would prove nothing.
    QVERIFY(view()->buildMultiPlanReport(paths.mid(0, 1), MNStatsView::MultiPlanSummary, 0,
                                         false, false, 1, true));
    const QString shownText = view()->toPlainText();
    QVERIFY(!shownText.isEmpty());

    QList<int> steps;
    bool modalWithCancel = true;
    MNStatsView::setMultiPlanProgressHook([&](QProgressDialog *progress) {
        steps << progress->value();
        // Joined over the whole run, so a single step without the modal window or without its
        // button turns the result false for good.
        modalWithCancel = modalWithCancel && progress->windowModality() == Qt::WindowModal
                && progress->findChild<QPushButton *>();
        // Cancels from within the step, as a click would while the run is under way.
        if (progress->value() >= cancelAt)
            progress->cancel();
    });
    // False is the answer for a run that was stopped, where a finished one returns true.
    QVERIFY(!view()->buildMultiPlanReport(paths, code, 0, false, false, 1, true));
    QVERIFY(modalWithCancel);
    // Stopped at the first step that reached the percentage.
    QVERIFY(!steps.isEmpty());
    QVERIFY(steps.last() >= cancelAt);
    // All steps but the last lie below the limit. With a limit of 50, one further step after the
    // first at or above 50 would fail here.
    for (int i = 0; i + 1 < steps.size(); ++i)
        QVERIFY(steps[i] < cancelAt);
    // More than three steps came before, so the run was truly in progress when it was stopped.
    if (cancelAt > 0)
        QVERIFY(steps.size() > 3);
    // The view already stands at the report asked for, although it was not built, so the empty
    // pane and its hint belong to that type.
    QCOMPARE(view()->reportCode(), code);
    QVERIFY(view()->toPlainText().isEmpty());
    QVERIFY(view()->isEmptyText());
    QCOMPARE(view()->emptyHint(), QStringLiteral("Click 'Choose plans...' then 'Go'"));
    // Nothing is left to print either, so the earlier report cannot come out on paper in place of
    // the new one.
    QVERIFY(!view()->canPrint());

    // Run to the end, the report asked for replaces it.
    MNStatsView::setMultiPlanProgressHook({});
    // A cancelled run must leave nothing behind that stops the next one; the same call now goes
    // through.
    QVERIFY(view()->buildMultiPlanReport(paths, code, 0, false, false, 1, true));
    QCOMPARE(view()->reportCode(), code);
    QVERIFY(view()->toPlainText() != shownText);
}

MN_TEST_MAIN(TestStatsView)
#include "tst_statsview.moc"

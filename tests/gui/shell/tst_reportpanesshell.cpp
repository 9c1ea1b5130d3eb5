// The Report, Table Chart and Dashboard tabs in the main window: what a new
// plan shows, the commands on them, and their choices and chart titles kept
// with the plan.
#include "mnballoontips.h"
#include "mndashboardview.h"
#include "mndashboardviewfilterimpl.h"
#include "mndocument.h"
#include "mnchartviewfilterimpl.h"
#include "mnguest.h"
#include "mnguestchartview.h"
#include "mnheaderfooterdlgimpl.h"
#include "mnmainwinimpl.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnprintdlgimpl.h"
#include "mnshellfixture.h"
#include "mnstatsview.h"
#include "mnstatsviewfilterimpl.h"
#include "mntablechartview.h"
#include "mntestmain.h"
#include "mntextmimedata.h"
#include "mnusersettings.h"
#include "ui_mnheaderfooterdlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QAction *action(MNMainWinImpl *window, const char *name)
{
    return window->findChild<QAction *>(QLatin1String(name));
}

MNHeaderFooter headerFooter(const QString &text, const QString &size, const QColor &colour)
{
    MNHeaderFooter value;
    value.setText(text);
    value.setSize(size);
    value.setBold(true);
    value.setItalic(text.size() % 2 == 0);
    value.setUnderline(true);
    value.setColour(colour);
    return value;
}

} // namespace

class tst_ReportPanesShell : public QObject
{
    Q_OBJECT

private slots:
    void newPlanShowsHintThenSummary();
    void copyAndPrintOnTheReport();
    void choicesAndTitlesSurviveSaveAndOpen();
    void guestChartChoicesSurviveSaveAndOpen();
    void samplePlanAsAUserWould();
    void dashboardChoicesSurviveSaveAndOpen();
    void openedPairsReportOffersAddPlans();
};

void tst_ReportPanesShell::newPlanShowsHintThenSummary()
{
    MNShellFixture shell;
    MNMainWinImpl *window = shell.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The print task shows the top pane.
    action(window, "m_printTaskAction")->trigger();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getStatsPane());
    MNStatsView *report = top->getStatsView();
    QCOMPARE(report->emptyHint(), QStringLiteral("Insert guests and tables"));
    QVERIFY(report->isEmptyText());
    QVERIFY(!action(window, "m_editCopyAction")->isEnabled());
    QVERIFY(!action(window, "m_filePrintAction")->isEnabled());

    MNDocument *plan = window->getDocument();
    MNGuest *ann = MNPlanBuilder(plan).guest(QStringLiteral("Ann")).add();
    QVERIFY(report->emptyHint().isEmpty());
    const QDomElement heading = report->page().body().firstChildElement(QStringLiteral("table"));
    const QDomNodeList cells = heading.elementsByTagName(QStringLiteral("td"));
    QCOMPARE(cells.item(0).toElement().text(), QStringLiteral("Mensaro Summary Report"));
    QCOMPARE(cells.item(1).toElement().text(), QStringLiteral("Plan"));
    QCOMPARE(cells.item(2).toElement().text(), QString());
    QCOMPARE(cells.item(3).toElement().text(), QStringLiteral("Date/time"));
    QVERIFY(action(window, "m_editCopyAction")->isEnabled());
    QVERIFY(action(window, "m_filePrintAction")->isEnabled());
    QCOMPARE(action(window, "m_filePrintAction")->text(), QStringLiteral("&Print Report..."));

    // Hidden, an edit waits; shown, the report is built once.
    top->setCurrentPage(top->getSchematicPane());
    const int builds = report->buildCount();
    emit plan->eventEditGuests({ ann });
    emit plan->eventEditGuests({ ann });
    QCOMPARE(report->buildCount(), builds);
    top->setCurrentPage(top->getStatsPane());
    QCOMPARE(report->buildCount(), builds + 1);
}

void tst_ReportPanesShell::copyAndPrintOnTheReport()
{
    MNShellFixture shell;
    MNMainWinImpl *window = shell.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The print task shows the top pane.
    action(window, "m_printTaskAction")->trigger();
    buildSmallPlan(*window->getDocument());
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getStatsPane());
    emit window->getDocument()->eventRefresh();

    action(window, "m_editCopyAction")->trigger();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(qobject_cast<const MNTextMimeData *>(data));
    QCOMPARE(data->formats(), (QStringList { "HTML format", "text/html", "text/plain" }));
    const QString text = data->text();
    QVERIFY(text.startsWith(QStringLiteral("Mensaro Summary Report")));
    QVERIFY(!text.contains(QStringLiteral("\r\n\r\n\r\n")));

    // No printer installed at all: File > Print still opens the print
    // dialog, which prints into a PDF file.
    shell.messages().clear();
    MNMainWinImpl::setPrintersInstalledTestHook([] { return false; });
    bool opened = false;
    onModalDialog<MNPrintDlgImpl>(this, [&opened](MNPrintDlgImpl *dialog) {
        opened = true;
        dialog->reject();
    });
    action(window, "m_filePrintAction")->trigger();
    QVERIFY(opened);
    QVERIFY(shell.messages().withIcons().isEmpty());
    MNMainWinImpl::setPrintersInstalledTestHook({});
}

void tst_ReportPanesShell::choicesAndTitlesSurviveSaveAndOpen()
{
    MNShellFixture shell;
    QTemporaryDir dir;
    MNMainWinImpl *window = shell.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The print task shows the top pane.
    action(window, "m_printTaskAction")->trigger();
    MNDocument *plan = window->getDocument();
    buildSmallPlan(*plan);
    MNTopTab *top = window->getTopPane();
    MNStatsViewFilterImpl *bar = top->getStatsFilter();
    auto *type = bar->findChild<QComboBox *>(QStringLiteral("m_reportTypeCombo"));
    type->setCurrentIndex(2);
    emit type->activated(2);
    QCOMPARE(top->getStatsView()->reportCode(), int(MNStatsView::Catering));
    MNTableChartView *chart = top->getTableChartView();
    chart->setNumColumns(3);
    chart->setByGuest(false, 1);
    chart->setShowSeatNumbers(true);
    const MNHeaderFooter titles[4] = {
        headerFooter(QStringLiteral("Seating"), QStringLiteral("+7"), QColor(139, 0, 0)),
        headerFooter(QStringLiteral("A,B & C"), QStringLiteral("-2"), QColor(0, 0, 255)),
        headerFooter(QStringLiteral("Guests"), QStringLiteral("+1"), QColor(1, 2, 3)),
        headerFooter(QStringLiteral("Thanks"), QString(), QColor(9, 8, 7)),
    };
    plan->setTableChartHeader(titles[0]);
    plan->setTableChartFooter(titles[1]);
    plan->setGuestChartHeader(titles[2]);
    plan->setGuestChartFooter(titles[3]);

    const QString path = dir.filePath(QStringLiteral("party.mn"));
    QVERIFY(window->saveToFile(path));
    type->setCurrentIndex(0);
    emit type->activated(0);
    chart->setNumColumns(1);
    chart->setByGuest(true, 0);

    // Opened with the Report tab in front: the page is built once.
    top->setCurrentPage(top->getStatsPane());
    const int builds = top->getStatsView()->buildCount();
    QVERIFY(window->openPlanFile(path, false, true));
    top->setCurrentPage(top->getStatsPane());
    plan = window->getDocument();
    QCOMPARE(top->getStatsView()->buildCount(), builds + 1);
    QVERIFY(!plan->needsSaving());
    QVERIFY(!window->isWindowModified());
    QCOMPARE(bar->reportCode(), int(MNStatsView::Catering));
    QCOMPARE(top->getStatsView()->reportCode(), int(MNStatsView::Catering));
    QCOMPARE(chart->options().columns, 3);
    QVERIFY(!chart->options().byGuest);
    QCOMPARE(chart->options().nameOrder, 1);
    QVERIFY(chart->options().showSeatNumbers);
    QCOMPARE(plan->tableChartHeader(), titles[0]);
    QCOMPARE(plan->tableChartFooter(), titles[1]);
    QCOMPARE(plan->guestChartHeader(), titles[2]);
    // An empty size is not written and comes back as "0".
    MNHeaderFooter footer = titles[3];
    footer.setSize(QStringLiteral("0"));
    QCOMPARE(plan->guestChartFooter(), footer);

    // A size beyond the list is the dialog's tenth item, and the chart's.
    MNHeaderFooterDlgImpl dialog(window, plan->tableChartHeader(), QStringLiteral("Chart Title[*]"));
    QCOMPARE(dialog.form()->m_sizeCombo->count(), 10);
    QCOMPARE(dialog.form()->m_sizeCombo->currentIndex(), 9);
    QCOMPARE(dialog.form()->m_sizeCombo->currentText(), QStringLiteral("+7"));
    top->setCurrentPage(top->getTableChartPane());
    QVERIFY(chart->html().contains(QStringLiteral("size=\"+7\"")));
}

void tst_ReportPanesShell::guestChartChoicesSurviveSaveAndOpen()
{
    MNShellFixture shell;
    QTemporaryDir dir;
    MNMainWinImpl *window = shell.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    action(window, "m_printTaskAction")->trigger();
    MNDocument *plan = window->getDocument();
    buildSmallPlan(*plan);
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getGuestChartPane());
    MNGuestChartViewFilterImpl *bar = top->getGuestChartFilter();
    MNGuestChartView *chart = top->getGuestChartView();
    QVERIFY(!chart->isEmptyText());
    // As the user sets them, through the bar.
    const int notAssigned = MNGuest::filterToIndex(MNGuest::FilterNotAssigned);
    bar->filterCombo()->setCurrentIndex(notAssigned);
    emit bar->filterCombo()->activated(notAssigned);
    bar->rsvpBox()->setChecked(true);
    bar->columnHeadersBox()->setChecked(false);
    bar->byCombo()->setCurrentIndex(1);
    emit bar->byCombo()->activated(1);
    bar->nameOrderCombo()->setCurrentIndex(1);
    emit bar->nameOrderCombo()->activated(1);
    bar->columnsSpinBox()->setValue(2);
    QTRY_COMPARE(chart->options().columns, 2);
    QVERIFY(plan->needsSaving());

    const QString path = dir.filePath(QStringLiteral("chart.mn"));
    QVERIFY(window->saveToFile(path));
    QVERIFY(window->openPlanFile(path, false, true));
    plan = window->getDocument();
    QVERIFY(!plan->needsSaving());
    const MNChartOptions &options = chart->options();
    QCOMPARE(options.guestFilter, int(MNGuest::FilterNotAssigned));
    QVERIFY(options.showRsvp);
    QVERIFY(!options.showColumnHeaders);
    QVERIFY(!options.byGuest);
    QCOMPARE(options.nameOrder, 4);
    QCOMPARE(options.columns, 2);
    QCOMPARE(bar->filterCombo()->currentIndex(), notAssigned);
    QCOMPARE(bar->byCombo()->currentIndex(), 1);
    QCOMPARE(bar->nameOrderCombo()->currentIndex(), 1);
    QVERIFY(!bar->groupBox()->isEnabled());
    QCOMPARE(bar->columnsSpinBox()->value(), 2);
}

void tst_ReportPanesShell::samplePlanAsAUserWould()
{
    MNShellFixture shell;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wedding-120.mn"));
    QVERIFY(QFile::copy(QStringLiteral(MN_SAMPLES_DIR "/wedding-120.mn"), path));
    MNMainWinImpl *window = shell.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->openPlanFile(path, false, true));
    action(window, "m_printTaskAction")->trigger();
    MNTopTab *top = window->getTopPane();

    // The Summary names the plan and counts its guests.
    top->setCurrentPage(top->getStatsPane());
    MNStatsView *report = top->getStatsView();
    const QString summary = report->toPlainText();
    QVERIFY(summary.contains(QStringLiteral("wedding-120.mn")));
    QVERIFY(summary.contains(QStringLiteral("Guests\t120")) || summary.contains(QStringLiteral("Guests\n120")));

    // The Table Chart gets a title through its dialog.
    top->setCurrentPage(top->getTableChartPane());
    MNTableChartView *chart = top->getTableChartView();
    onModalDialog<MNHeaderFooterDlgImpl>(this, [](MNHeaderFooterDlgImpl *dialog) {
        dialog->form()->m_lineEdit->setText(QStringLiteral("Reception <seating>"));
        dialog->form()->m_sizeCombo->setCurrentIndex(2);
        dialog->form()->m_boldCheckBox->setChecked(true);
        dialog->accept();
    });
    MNHeaderFooter title = chart->header();
    QVERIFY(window->editHeaderFooter(window, title, QStringLiteral("Chart Title[*]")));
    chart->setHeader(title);
    QCOMPARE(window->getDocument()->tableChartHeader().text(), QStringLiteral("Reception <seating>"));
    QCOMPARE(window->getDocument()->tableChartHeader().size(), QStringLiteral("+2"));
    QVERIFY(chart->toPlainText().trimmed().startsWith(QStringLiteral("Reception <seating>")));
    QVERIFY(window->getDocument()->needsSaving());

    // Printed into a PDF, page by page, at the width of the page.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("chart.pdf")));
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale = chart->fitScale(page.width(), page.height() * 1000);
    const int pages = chart->pagesForScale(page.width(), page.height(), scale, nullptr, nullptr);
    QVERIFY(pages >= 1);
    QPainter painter(&printer);
    for (int number = 1; number <= pages; ++number) {
        if (number > 1)
            printer.newPage();
        chart->render(page.width(), page.height(), scale, true, 0, 0, number, &painter);
    }
    QVERIFY(painter.end());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("chart.pdf"))).size() > 1000);

    // The Summary copied: tab-separated rows on the clipboard.
    top->setCurrentPage(top->getStatsPane());
    action(window, "m_editCopyAction")->trigger();
    const QString copied = QApplication::clipboard()->text();
    QVERIFY(copied.startsWith(QStringLiteral("Mensaro Summary Report\t\r\nPlan\twedding-120.mn\t")));
    QVERIFY(copied.contains(QStringLiteral("\r\nGuests\t120\t")));
    QVERIFY(!copied.contains(QStringLiteral("\r\n\r\n\r\n")));
}

void tst_ReportPanesShell::dashboardChoicesSurviveSaveAndOpen()
{
    MNShellFixture shell;
    QTemporaryDir dir;
    MNMainWinImpl *window = shell.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    action(window, "m_printTaskAction")->trigger();
    MNDocument *plan = window->getDocument();
    buildSmallPlan(*plan);
    emit plan->eventRefresh();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getDashboardPane());
    MNDashboardView *view = top->getDashboardView();
    MNDashboardViewFilterImpl *bar = top->getDashboardFilter();
    QTRY_VERIFY(!view->size().isEmpty());
    QVERIFY(view->canPrint());
    QVERIFY(action(window, "m_filePrintAction")->isEnabled());
    QVERIFY(action(window, "m_editCopyAction")->isEnabled());

    // Copy puts the pane on the clipboard as a picture.
    QApplication::clipboard()->clear();
    action(window, "m_editCopyAction")->trigger();
    QVERIFY(!QApplication::clipboard()->image().isNull());

    // With no chart checked neither Print nor Copy is offered.
    const QList<QCheckBox *> boxes = bar->chartCheckBoxes();
    for (QCheckBox *box : boxes)
        box->setChecked(false);
    QVERIFY(!action(window, "m_filePrintAction")->isEnabled());
    QVERIFY(!action(window, "m_editCopyAction")->isEnabled());

    boxes.at(1)->setChecked(true);
    boxes.at(6)->setChecked(true);
    bar->findChild<QComboBox *>(QStringLiteral("m_chartTypeComboBox"))->setCurrentIndex(1);
    bar->findChild<QComboBox *>(QStringLiteral("m_legendComboBox"))->setCurrentIndex(4);
    bar->findChild<QSpinBox *>(QStringLiteral("m_numColsSpinBox"))->setValue(3);
    QVERIFY(plan->needsSaving());
    const QString path = dir.filePath(QStringLiteral("party.mn"));
    QVERIFY(window->saveToFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    for (const char *key : { "dashboard_chart_type", "dashboard_legend", "dashboard_num_cols",
                             "dashboard_num_charts", "dashboard_show_chart_0",
                             "dashboard_show_chart_7" })
        QVERIFY2(saved.contains(key), key);

    bar->restoreOptions(0, 2, 2, QList<bool>(8, true));
    QVERIFY(window->openPlanFile(path, false, true));
    top->setCurrentPage(top->getDashboardPane());
    plan = window->getDocument();
    QVERIFY(!plan->needsSaving());
    QCOMPARE(bar->chartType(), 1);
    QCOMPARE(bar->legend(), 4);
    QCOMPARE(bar->columns(), 3);
    QCOMPARE(bar->chartFlags(),
             QList<bool>({ false, true, false, false, false, false, true, false }));
    QCOMPARE(view->chartType(), 1);
    QCOMPARE(view->legend(), 4);
    QCOMPARE(view->columns(), 3);
    QVERIFY(view->chartViews().at(6)->isVisible());
    QVERIFY(!view->chartViews().at(0)->isVisible());
    QCOMPARE(view->gridCell(6), qMakePair(0, 1));
}

void tst_ReportPanesShell::openedPairsReportOffersAddPlans()
{
    MNShellFixture shell;
    QTemporaryDir dir;
    MNMainWinImpl *window = shell.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    action(window, "m_printTaskAction")->trigger();
    buildSmallPlan(*window->getDocument());
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getStatsPane());
    MNStatsViewFilterImpl *bar = top->getStatsFilter();
    auto *type = bar->findChild<QComboBox *>(QStringLiteral("m_reportTypeCombo"));
    // Saved showing "Multi-plan (pairs)" with no plans chosen, while tips were off.
    shell.settings()->setShowToolTips(false);
    type->setCurrentIndex(4);
    emit type->activated(4);
    const QString path = dir.filePath(QStringLiteral("pairs.mn"));
    QVERIFY(window->saveToFile(path));
    QVERIFY(!MNBalloonTip::isBalloonVisible());

    shell.settings()->setShowToolTips(true);
    MNMainWinImpl::setOpenFileDialogRunner(
            [&](QWidget *, const QString &, const QString &, QString *) { return path; });
    action(window, "m_fileOpenAction")->trigger();
    QCOMPARE(bar->reportCode(), int(MNStatsView::MultiPlanPairs));
    QVERIFY(MNBalloonTip::isBalloonVisible());
    QCOMPARE(MNBalloonTip::currentBalloon()->title(), QStringLiteral("Add Plans"));
    QCOMPARE(MNBalloonTip::currentBalloon()->text(),
             QStringLiteral("Click this button to add plans."));
    hideBalloonTip();
}

MN_TEST_MAIN(tst_ReportPanesShell)
#include "tst_reportpanesshell.moc"

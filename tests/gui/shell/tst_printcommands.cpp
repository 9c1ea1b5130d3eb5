// File > Print, Page Setup and Order Posters in the main window: the floor
// plan, the table plan, reports and charts print through the print dialog
// into a PDF (a file asked for when no printer is installed), and the poster
// shop opens in the browser.
#include "../dialogs/print/mnprinttestsupport.h"
#include "mnballoontips.h"
#include "mndocument.h"
#include "mnexportpdfdlgimpl.h"
#include "mnfloorplangraphicsscene.h"
#include "mnguest.h"
#include "mntable.h"
#include "mnfloorplangraphicsview.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnmainwinimpl.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnplanwriter.h"
#include "mnpreviewpage.h"
#include "mnprintdlgimpl.h"
#include "mnprintpages.h"
#include "mnshellfixture.h"
#include "mnstationerydocument.h"
#include "mnstatsviewfilterimpl.h"
#include "mnstatusbar.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mntextview.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mnweblinks.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QHash>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Runs the main window's print commands end to end and judges them by what lands in the PDF file
// and by what the window shows afterwards. A test fills the fixture's plan from the sample or from
// numbered guests, brings a pane up, leaves a handler for the modal print dialog and only then
// triggers the menu action, because the trigger returns once that dialog has closed. The handler
// works the dialog's controls and copies what it sees into the test's locals, which are compared
// with the PDF's page count, words and positions. The hooks for installed printers and for the
// save dialog are static on the window class, so they outlive a test and have to be set again or
// dropped around each one.
class tst_PrintCommands : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and again for each data row, so no row sees the
    // window, the folder or the PDF of the row before it.
    void init();
    void cleanup();

    void withoutPrintersPrintsIntoAPdfFile_data();
    void withoutPrintersPrintsIntoAPdfFile();
    void cancelledPdfFileKeepsTheDialogOpen();
    void floorPlanPrintsFittedIntoAPdf();
    void tablePlanPrintsATablePerPage();
    void tablePlanPrintoutKeepsTheShownTable_data();
    void tablePlanPrintoutKeepsTheShownTable();
    void existingPdfIsReplacedOnlyWhenAllowed_data();
    void existingPdfIsReplacedOnlyWhenAllowed();
    void failedPrintIsNeverComplete();
    void orderPostersOpensTheShop();
    void groupHeadingsStayWithTheirRows_data();
    void groupHeadingsStayWithTheirRows();
    void centredPrintoutTwoPagesWideKeepsBothStrips();
    void printedTextKeepsLettersAsTyped_data();
    void printedTextKeepsLettersAsTyped();
    void printoutsKeepEveryRow_data();
    void printoutsKeepEveryRow();
    void centredTextPrintoutStartsLower_data();
    void centredTextPrintoutStartsLower();

private:
    // The sample plan in a shown window whose printer writes a PDF.
    void openSample();
    // A new plan of guests "Ann Q0000", "Ann Q0001", ... ten to a table, in
    // a shown window; the first table a head table when asked.
    void seatNumberedGuests(int guests, bool headTableFirst);
    // Brings the pane up; its text view, or null for a pane of another kind.
    MNTextView *showPane(const QString &pane);
    // Finds an action by its object name among the window's children. The callers use the result
    // at once, without a null check, so the names passed here have to match those set in the
    // window.
    QAction *action(const char *name) const
    {
        return m_shell->window()->findChild<QAction *>(QLatin1String(name));
    }
    MNTopTab *topPane() const
    {
        return m_shell->window()->findChild<MNTopTab *>(QStringLiteral("topPane"));
    }

    // Made new by init(); the window, its plan, its settings and the recorded messages are all
    // reached through it.
    std::unique_ptr<MNShellFixture> m_shell;
    // Holds the files a test writes. It has to outlive m_shell, whose window may have a plan from
    // this folder open.
    std::unique_ptr<QTemporaryDir> m_dir;
    // A path inside m_dir. Nothing exists there until a test prints to it or puts a file there
    // itself.
    QString m_pdf;
};

void tst_PrintCommands::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_pdf = m_dir->filePath(QStringLiteral("plan.pdf"));
    // Claims an installed printer, so that a print goes to the file name already set on the
    // printer and asks for none. Tests of the case without printers replace the hook later;
    // setting it here undoes what such a test left behind.
    MNMainWinImpl::setPrintersInstalledTestHook([] { return true; });
}

void tst_PrintCommands::cleanup()
{
    // The runners capture locals of the test by reference, and those are gone by now, so the hook
    // must not keep one into the next test.
    MNMainWinImpl::setExportFileDialogRunner(nullptr);
    // The window goes before the folder, so that the folder is removed only after the plan opened
    // from it has been let go.
    m_shell.reset();
    m_dir.reset();
}

// Opens a private copy of the sample, shows the window and points its printer at m_pdf in
// landscape. Tests that want the save dialog instead clear the printer's file name after this
// call.
void tst_PrintCommands::openSample()
{
    const QString plan = m_dir->filePath(QStringLiteral("wedding-120.mn"));
    QVERIFY(QFile::copy(testDataPath(QStringLiteral("../../samples/wedding-120.mn")), plan));
    // QFile::copy takes the source's permissions along, so a copy of a read-only sample would be
    // read-only too. Setting them makes the plan writable wherever the tests run.
    QVERIFY(QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner));
    MNMainWinImpl *window = m_shell->window();
    QVERIFY(window->openPlanFile(plan, false, true));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QPrinter *printer = window->getPrinter();
    QVERIFY(printer);
    QVERIFY(window->isPrinterUsable());
    // With the PDF format and a file name set, the print needs no device, and the result can be
    // read back by page and by word.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(m_pdf);
    printer->setPageOrientation(QPageLayout::Landscape);
    QVERIFY(action("m_filePageSetupAction")->isEnabled());
    // The printing step shows the panes that print.
    action("m_printTaskAction")->trigger();
}

void tst_PrintCommands::withoutPrintersPrintsIntoAPdfFile_data()
{
    QTest::addColumn<QString>("pane");
    // The print dialog's scale as a multiple of the fitted one.
    QTest::addColumn<int>("enlarge");
    // Tripled, a plan that was fitted to one page no longer fits it, which the check for more than
    // one page relies on. An opening scale of 40 would become 120.
    QTest::newRow("floor plan over several pages") << QStringLiteral("floor plan") << 3;
    QTest::newRow("table plan") << QStringLiteral("table plan") << 1;
    QTest::newRow("report at its opening size") << QStringLiteral("report") << 1;
    QTest::newRow("guest chart at its opening size") << QStringLiteral("guest chart") << 1;
    // Zero is no multiple: the handler takes it as a request for exactly 100 per cent, whatever
    // scale the dialog opened with.
    QTest::newRow("table chart at its size") << QStringLiteral("table chart") << 0;
}

// No printer queue: File > Print still previews, and Print writes the pages
// into a PDF file asked for with the save dialog.
void tst_PrintCommands::withoutPrintersPrintsIntoAPdfFile()
{
    QFETCH(QString, pane);
    QFETCH(int, enlarge);
    openSample();
    MNMainWinImpl *window = m_shell->window();
    // Replaces the hook from init(), so that the window takes the path of a machine without
    // printers.
    MNMainWinImpl::setPrintersInstalledTestHook([] { return false; });
    QPrinter *printer = window->getPrinter();
    // openSample() named m_pdf as the output. Only with no name left does the print ask for a
    // file, which the runner below has to see.
    printer->setOutputFileName(QString());
    MNTopTab *top = topPane();
    MNDocument *plan = m_shell->document();
    // A text the PDF has to contain, chosen by pane: the first table's name for the two plans, the
    // title for the report, and the first guest's last name for the charts.
    QString expected;
    if (pane == QLatin1String("floor plan")) {
        top->setCurrentWidget(top->getFloorPlanPane());
        expected = plan->tables().first()->name();
    } else if (pane == QLatin1String("table plan")) {
        top->setCurrentWidget(top->getKorvelPane());
        expected = plan->tables().first()->name();
    } else if (pane == QLatin1String("report")) {
        top->setCurrentWidget(top->getStatsPane());
        expected = QStringLiteral("Mensaro Summary Report");
    } else if (pane == QLatin1String("guest chart")) {
        top->setCurrentWidget(top->getGuestChartPane());
        expected = plan->guests().first()->lastName();
    } else {
        top->setCurrentWidget(top->getTableChartPane());
        expected = plan->guests().first()->lastName();
    }

    // Read before the print, because printing moves the export folder to that of the chosen file.
    // The proposed name is checked against this earlier folder.
    const QString folder = window->getExportFolder();
    QStringList asked;
    QWidget *askedOver = nullptr;
    // Given without an ending on purpose: the print has to add ".pdf" itself, and the file is
    // looked for under that longer name.
    const QString chosen = m_dir->filePath(QStringLiteral("printed"));
    // Stands in for the save dialog. It notes the caption, the proposed path and the filters in
    // that order, remembers the parent widget and answers with the chosen path.
    MNMainWinImpl::setExportFileDialogRunner(
            [&](QWidget *parent, const QString &caption, const QString &proposal,
                const QString &filters, QString *) {
                asked << caption << proposal << filters;
                askedOver = parent;
                return chosen;
            });
    int pages = 0;
    QString summary;
    MNPrintDlgImpl *shown = nullptr;
    onModalDialog<MNPrintDlgImpl>(this, [&](MNPrintDlgImpl *dialog) {
        shown = dialog;
        summary = dialog->findChild<QLabel *>(QStringLiteral("m_printerNameLabel"))->text();
        auto *scale = dialog->findChild<QSpinBox *>(QStringLiteral("m_scaleSpinBox"));
        if (enlarge == 0)
            scale->setValue(100);
        else if (enlarge > 1)
            scale->setValue(scale->value() * enlarge);
        int from = 0;
        // Asked for after the scale is set, as the number of pages depends on it. Only the last
        // page of the range is used.
        dialog->pageRange(&from, &pages);
        dialog->printButton()->click();
    });
    QAction *print = action("m_filePrintAction");
    QVERIFY(print->isEnabled());
    print->trigger();

    // No message box may have come up during the print; if one did, its text becomes the failure
    // message.
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    QVERIFY2(summary.startsWith(QStringLiteral("Printer: PDF file")), qPrintable(summary));
    // One call of the runner adds three strings, so a count of three also proves that the file was
    // asked for exactly once.
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked.at(0), QStringLiteral("Print to PDF file"));
    QVERIFY2(asked.at(1).startsWith(folder + QStringLiteral("wedding-120 "))
                     && asked.at(1).endsWith(QStringLiteral(".pdf")),
             qPrintable(asked.at(1)));
    QCOMPARE(asked.at(2), QStringLiteral("PDF (*.pdf)"));
    // The save dialog has to be a child of the print dialog and not of the main window. The two
    // pointers are compared as addresses only, since the print dialog has already closed.
    QCOMPARE(askedOver, static_cast<QWidget *>(shown));

    const QString written = chosen + QStringLiteral(".pdf");
    QVERIFY(QFile::exists(written));
    // The sample's report and guest chart are longer than a page: they open
    // at their shown size, over several pages, as the table chart does.
    if (pane == QLatin1String("table plan"))
        QCOMPARE(pages, plan->tableCount());
    else
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
    // The page count the dialog announced has to be the one in the file, so neither the preview
    // nor the writer may break the pages differently.
    QCOMPARE(pdfPageCount(written), pages);
    const QString text = pdfText(written);
    QVERIFY2(!text.isNull(), "pdftotext (poppler-utils) reads the PDF back");
    QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in:\n") + text));
    // The folder is remembered as the exports' is, and the next print asks
    // for its file again.
    QCOMPARE(QDir(window->getExportFolder()), QDir(m_dir->path()));
    QVERIFY(printer->outputFileName().isEmpty());
    QCOMPARE(window->getStatusBar()->currentMessage(), QStringLiteral("Printing complete"));
}

// Cancelling the save dialog has to bring the user back to the print dialog with nothing written
// and no message shown.
void tst_PrintCommands::cancelledPdfFileKeepsTheDialogOpen()
{
    openSample();
    MNMainWinImpl::setPrintersInstalledTestHook([] { return false; });
    m_shell->window()->getPrinter()->setOutputFileName(QString());
    topPane()->setCurrentWidget(topPane()->getFloorPlanPane());
    int asked = 0;
    MNMainWinImpl::setExportFileDialogRunner(
            [&asked](QWidget *, const QString &, const QString &, const QString &, QString *) {
                ++asked;
                // An empty path is what a cancelled save dialog answers.
                return QString();
            });
    bool stayedOpen = false;
    onModalDialog<MNPrintDlgImpl>(this, [&](MNPrintDlgImpl *dialog) {
        // click() runs the whole print before it returns, so whether the dialog is still visible
        // right afterwards tells whether the print closed it.
        dialog->printButton()->click();
        stayedOpen = dialog->isVisible();
        // The dialog is still open at this point and has to be closed by hand, or the trigger
        // below would not return.
        dialog->reject();
    });
    action("m_filePrintAction")->trigger();
    QCOMPARE(asked, 1);
    QVERIFY(stayedOpen);
    QVERIFY(m_shell->messages().texts().isEmpty());
    // The folder is new for this test and otherwise holds only the copied plan, so a PDF in it
    // could only come from the cancelled print.
    QVERIFY(QDir(m_dir->path()).entryList({ QStringLiteral("*.pdf") }).isEmpty());
}

// Prints with the dialog's opening values untouched. The scale on show has to be the one computed
// from the scene and the printer's page, and the plan has to fill exactly one page.
void tst_PrintCommands::floorPlanPrintsFittedIntoAPdf()
{
    openSample();
    MNTopTab *top = topPane();
    top->setCurrentWidget(top->getFloorPlanPane());
    QAction *print = action("m_filePrintAction");
    QVERIFY(print->isEnabled());
    QCOMPARE(print->text(), QStringLiteral("&Print Floor Plan..."));

    MNFloorPlanGraphicsScene *scene = top->getFloorPlanView()->floorPlanScene();
    QPrinter *printer = m_shell->window()->getPrinter();
    int shownPercentage = 0;
    bool previewDrawn = false;
    onModalDialog<MNPrintDlgImpl>(this, [&](MNPrintDlgImpl *dialog) {
        shownPercentage = dialog->findChild<QSpinBox *>(QStringLiteral("m_scaleSpinBox"))->value();
        const QImage preview = dialog->findChild<MNPreviewPage *>(QStringLiteral("m_preview"))
                                       ->pagePixmap()
                                       .toImage();
        // The plan shows on the page: more than the page's background.
        const QColor background = scene->backgroundBrush().color();
        // Looks at every third pixel in both directions, about one in nine, which is enough
        // because a single pixel of another colour settles it. Both loop conditions test the flag,
        // so the first hit ends the whole search.
        for (int y = 0; y < preview.height() && !previewDrawn; y += 3) {
            for (int x = 0; x < preview.width() && !previewDrawn; x += 3)
                previewDrawn = preview.pixelColor(x, y) != background;
        }
        dialog->printButton()->click();
    });
    print->trigger();

    // Worked out a second time from the scene and the printer, independently of the dialog. The
    // percentage in the spin box has to agree with it to the whole number.
    QCOMPARE(shownPercentage,
             MNPrintPages::fitPercentage(scene->fitScale(printer->width(), printer->height())));
    QVERIFY(previewDrawn);
    QVERIFY(m_shell->messages().texts().isEmpty());
    QCOMPARE(pdfPageCount(m_pdf), 1);
    // The page count alone would also be right for an empty page; the size in bytes is rough
    // evidence that the plan was drawn on it.
    QVERIFY(QFileInfo(m_pdf).size() > 10000);
    QCOMPARE(m_shell->window()->getStatusBar()->currentMessage(),
             QStringLiteral("Printing complete"));
    QVERIFY(m_shell->settings()->printerCentered());
}

void tst_PrintCommands::tablePlanPrintsATablePerPage()
{
    openSample();
    MNTopTab *top = topPane();
    top->setCurrentWidget(top->getKorvelPane());
    QAction *print = action("m_filePrintAction");
    QVERIFY(print->isEnabled());
    const int tables = m_shell->document()->tableCount();
    // With a single table, one page for each table and one page for the whole plan would look the
    // same, so the sample needs at least two.
    QVERIFY(tables > 1);

    int pages = 0;
    onModalDialog<MNPrintDlgImpl>(this, [&pages](MNPrintDlgImpl *dialog) {
        int from = 0;
        dialog->pageRange(&from, &pages);
        dialog->printButton()->click();
    });
    print->trigger();
    QCOMPARE(pages, tables);
    // Read from the file, while the count compared above came from the dialog; both have to come
    // to one page for each table.
    QCOMPARE(pdfPageCount(m_pdf), tables);
    // Printing every table leaves the one shown before.
    QCOMPARE(top->getKorvelView()->korvelScene()->currentTableIndex(), 0);
}

void tst_PrintCommands::tablePlanPrintoutKeepsTheShownTable_data()
{
    QTest::addColumn<bool>("printed");
    QTest::newRow("looked at, then cancelled") << false;
    QTest::newRow("printed") << true;
}

// The print window shows every table in its preview; the pane behind it
// keeps the table the user chose, and nothing announces another.
void tst_PrintCommands::tablePlanPrintoutKeepsTheShownTable()
{
    QFETCH(bool, printed);
    openSample();
    MNTopTab *top = topPane();
    top->setCurrentWidget(top->getKorvelPane());
    MNKorvelGraphicsScene *scene = top->getKorvelView()->korvelScene();
    QWidget *bar = top->getKorvelFilter();
    // The pane's own controls are used to move on, so that the combo box and the scene start out
    // agreeing, as they would for a user.
    auto *next = bar->findChild<QPushButton *>(QStringLiteral("m_nextNavButton"));
    auto *tables = bar->findChild<QComboBox *>(QStringLiteral("m_navComboBox"));
    for (int i = 0; i < 3; ++i)
        next->click();
    // Three steps on from table 0. A position other than the first is needed, since a print that
    // went back to the first table would go unnoticed from there.
    QCOMPARE(scene->currentTableIndex(), 3);
    const QString shown = m_shell->document()->tableAt(3)->name();
    QCOMPARE(tables->currentText(), shown);
    // Created after the three clicks, so that it counts only the signals sent while the print
    // dialog is at work.
    QSignalSpy changed(scene, &MNKorvelGraphicsScene::currentTableChanged);

    int pages = 0;
    QString previewed;
    onModalDialog<MNPrintDlgImpl>(this, [&](MNPrintDlgImpl *dialog) {
        int from = 0;
        dialog->pageRange(&from, &pages);
        // The preview of the first page and then of the last.
        auto *scale = dialog->findChild<QSpinBox *>(QStringLiteral("m_scaleSpinBox"));
        // A new scale makes the preview draw again while the dialog is open, which is when the
        // scene would be tempted away from the chosen table.
        scale->setValue(scale->value() - 10);
        // Taken inside the handler, with the dialog still open, since a table that was changed and
        // put back later would pass the checks made after it closes. Without a current table the
        // name stays empty and the comparison fails.
        previewed = scene->currentTable() ? scene->currentTable()->name() : QString();
        if (printed)
            dialog->printButton()->click();
        else
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    });
    action("m_filePrintAction")->trigger();
    QCOMPARE(pages, m_shell->document()->tableCount());
    QCOMPARE(previewed, shown);
    QCOMPARE(scene->currentTableIndex(), 3);
    QCOMPARE(scene->currentTable()->name(), shown);
    QCOMPARE(tables->currentText(), shown);
    // The signal must not be sent at all: moving to another table and back would leave the right
    // index but still count here.
    QCOMPARE(changed.count(), 0);
    // Only the row that prints may leave a file. The folder is new for each row, so a file from
    // the other row cannot be mistaken for it.
    QCOMPARE(QFile::exists(m_pdf), printed);
}

void tst_PrintCommands::existingPdfIsReplacedOnlyWhenAllowed_data()
{
    // How the file to print into was named: kept on the printer from an
    // earlier print, or given now without its ".pdf".
    QTest::addColumn<bool>("remembered");
    QTest::addColumn<QString>("answer");
    QTest::newRow("file of an earlier print, kept") << true << QStringLiteral("Cancel");
    QTest::newRow("file of an earlier print, replaced") << true << QStringLiteral("Replace");
    QTest::newRow("name without its ending, kept") << false << QStringLiteral("Cancel");
    QTest::newRow("name without its ending, replaced") << false << QStringLiteral("Replace");
}

// With no printer queue, File > Print writes a PDF: a file the user did not
// name just now is replaced only once the user says so.
void tst_PrintCommands::existingPdfIsReplacedOnlyWhenAllowed()
{
    QFETCH(bool, remembered);
    QFETCH(QString, answer);
    openSample();
    MNMainWinImpl::setPrintersInstalledTestHook([] { return false; });
    topPane()->setCurrentWidget(topPane()->getFloorPlanPane());
    {
        // Puts a file in the way of the print. Its content is plain text and no PDF, so afterwards
        // either these bytes or a page count of one shows which way it went. The block closes the
        // file, and so writes it out, before the print starts.
        QFile earlier(m_pdf);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier printout");
    }
    QPrinter *printer = m_shell->window()->getPrinter();
    int asked = 0;
    if (remembered) {
        // The printer already has a name, so no save dialog is expected and no runner is set for
        // one.
        printer->setOutputFileName(m_pdf);
    } else {
        printer->setOutputFileName(QString());
        // "plan" is named; "plan.pdf" is written.
        MNMainWinImpl::setExportFileDialogRunner(
                [&](QWidget *, const QString &, const QString &, const QString &, QString *) {
                    ++asked;
                    return m_dir->filePath(QStringLiteral("plan"));
                });
    }
    // Has to be set before the print, because the question comes up while the click on Print is
    // still being handled.
    m_shell->messages().answerWith(answer);
    bool stayedOpen = false;
    onModalDialog<MNPrintDlgImpl>(this, [&](MNPrintDlgImpl *dialog) {
        dialog->printButton()->click();
        stayedOpen = dialog->isVisible();
        // Only a refused replacement leaves the dialog open. After a successful print it has
        // closed itself, and there is nothing left to reject.
        if (stayedOpen)
            dialog->reject();
    });
    action("m_filePrintAction")->trigger();

    // A remembered name is used without the save dialog, so the count is 0; a missing one is asked
    // for once. Either way the question about replacing has to follow.
    QCOMPARE(asked, remembered ? 0 : 1);
    // The list has to match as a whole, so the question is put exactly once. An entry is the
    // message text followed by its buttons, separated by bars.
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList(QStringLiteral("\"%1\" already exists.\nDo you want to replace it?"
                                        "|Replace|Cancel")
                                 .arg(QDir::toNativeSeparators(m_pdf))));
    const bool replaced = answer == QLatin1String("Replace");
    QCOMPARE(stayedOpen, !replaced);
    if (replaced) {
        QCOMPARE(pdfPageCount(m_pdf), 1);
    } else {
        QFile kept(m_pdf);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("earlier printout"));
    }
}

// Sends the print to a file in a folder that does not exist, so that it cannot be written. The
// dialog has to stay open behind one message, and the status bar must never claim success.
void tst_PrintCommands::failedPrintIsNeverComplete()
{
    openSample();
    MNTopTab *top = topPane();
    top->setCurrentWidget(top->getFloorPlanPane());
    m_shell->window()->getPrinter()->setOutputFileName(
            m_dir->filePath(QStringLiteral("no/such/folder/plan.pdf")));
    bool stayedOpen = false;
    QString status;
    onModalDialog<MNPrintDlgImpl>(this, [&](MNPrintDlgImpl *dialog) {
        dialog->printButton()->click();
        stayedOpen = dialog->isVisible();
        // Read while the dialog is still open, and once more after it has closed, so that a
        // "Printing complete" at either moment is caught.
        status = m_shell->window()->getStatusBar()->currentMessage();
        dialog->reject();
    });
    action("m_filePrintAction")->trigger();
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList({ QStringLiteral("Unable to write to printer.|OK") }));
    QVERIFY(stayedOpen);
    QVERIFY(status.isEmpty());
    QVERIFY(m_shell->window()->getStatusBar()->currentMessage().isEmpty());
}

void tst_PrintCommands::orderPostersOpensTheShop()
{
    openSample();
    QAction *order = action("m_fileOrderPrintAction");
    QVERIFY(order->isEnabled());
    order->trigger();
    // The fixture records the addresses the window opens. Comparing the whole list proves that one
    // address was opened and that it was the shop's.
    QCOMPARE(m_shell->openedAddresses(), QStringList({ stationeryShopAddress() }));
    QVERIFY(stationeryShopAddress().startsWith(QStringLiteral("https://")));
    QVERIFY(stationeryShopAddress().contains(QStringLiteral("/html/buy_stationery.html?mnx_v=")));
    QVERIFY(isBalloonTipDone(QStringLiteral("order_prints")));
}

void tst_PrintCommands::groupHeadingsStayWithTheirRows_data()
{
    QTest::addColumn<bool>("printed");
    // The export's paper, as its dialog offers it; empty keeps the offered one.
    QTest::addColumn<QString>("paper");
    QTest::newRow("File > Print") << true << QString();
    QTest::newRow("File > Export, PDF") << false << QString();
    // On Letter paper a page's last line ends right at the text's margin.
    QTest::newRow("File > Export, PDF, Letter") << false << QStringLiteral("Letter");
}

// Detailed (guests) by Group of a large party: a page never ends with a
// group's heading and its column titles while its rows start the next, and
// its last line, at its full height, keeps clear of the page's foot.
void tst_PrintCommands::groupHeadingsStayWithTheirRows()
{
    QFETCH(bool, printed);
    QFETCH(QString, paper);
    const QString plan = m_dir->filePath(QStringLiteral("party-2000.mn"));
    {
        // The party is built in a document of its own and written to a file, then opened by the
        // window like a user's plan. The block ends the document's life before the file is read.
        MNDocument doc;
        MNPlanBuilder build(doc);
        int n = 0;
        // Group g has g % 7 + 1 guests, so the sizes run from 1 to 7 and start over, 28 guests in
        // seven groups. That makes 502 groups for 2000 guests, the last cut short at two. The
        // uneven sizes let headings fall at many different heights of a page, so that some come
        // close to its foot.
        for (int g = 0; n < 2000; ++g) {
            MNGroup *group = build.group(QStringLiteral("Family%1").arg(g, 4, 10, QLatin1Char('0')));
            for (int i = 0; i <= g % 7 && n < 2000; ++i, ++n)
                build.guest(QStringLiteral("Ann"), QStringLiteral("Guest%1").arg(n, 4, 10, QLatin1Char('0')))
                        .meal(i % 3 == 0 ? QStringLiteral("Fish") : QStringLiteral("Beef"))
                        .group(group)
                        .add();
        }
        // writePlanFile() answers 0 on success; the window could not open the plan below without
        // it.
        QCOMPARE(writePlanFile(doc, plan, MNViewSettings(), true, QStringLiteral("t")), 0);
    }
    MNMainWinImpl *window = m_shell->window();
    QVERIFY(window->openPlanFile(plan, false, true));
    window->resize(1000, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    action("m_printTaskAction")->trigger();
    MNTopTab *top = topPane();
    top->setCurrentWidget(top->getStatsPane());
    MNStatsViewFilterImpl *bar = top->getStatsFilter();
    auto *type = bar->findChild<QComboBox *>(QStringLiteral("m_reportTypeCombo"));
    type->setCurrentIndex(8);
    // QComboBox sends activated() only when a user picks an entry, not when the index is set in
    // code. Sending it by hand makes the report follow the choice.
    emit type->activated(8);
    auto *by = bar->findChild<QComboBox *>(QStringLiteral("m_byCombo"));
    const int byGroup = by->findText(QStringLiteral("Group"));
    QVERIFY(byGroup >= 0);
    by->setCurrentIndex(byGroup);
    emit by->activated(byGroup);
    // Proves that the pane has been regrouped before anything is printed. Without "Group = "
    // headings in the text, the page checks further down would find nothing to object to.
    QVERIFY(top->getStatsView()->toPlainText().contains(QStringLiteral("Group = Family0000")));

    const QString written = m_dir->filePath(QStringLiteral("groups.pdf"));
    MNMainWinImpl::setExportFileDialogRunner(
            [&](QWidget *, const QString &, const QString &, const QString &, QString *) {
                return written;
            });
    // The size the pages are written at, in per cent of the shown size.
    double percent = 100.0;
    // Taken before the output is written. The export shows no scale to read, so its scale is
    // worked out later from this width and the width of the PDF's page.
    const double shownWidth = top->getStatsView()->printRect().width();
    if (printed) {
        MNMainWinImpl::setPrintersInstalledTestHook([] { return false; });
        window->getPrinter()->setOutputFileName(QString());
        onModalDialog<MNPrintDlgImpl>(this, [&percent](MNPrintDlgImpl *dialog) {
            // The dialog's opening scale is left as it is and only noted, because the margin
            // checks need to know how large the text was written.
            percent = dialog->findChild<QSpinBox *>(QStringLiteral("m_scaleSpinBox"))->value();
            dialog->printButton()->click();
        });
        action("m_filePrintAction")->trigger();
    } else {
        onModalDialog<MNExportPDFDlgImpl>(this, [&paper](MNExportPDFDlgImpl *dialog) {
            if (!paper.isEmpty()) {
                auto *size = dialog->findChild<QComboBox *>(QStringLiteral("m_pageSizeCombo"));
                const int index = size->findText(paper);
                QVERIFY(index >= 0);
                size->setCurrentIndex(index);
            }
            dialog->accept();
        });
        window->fileExportStats();
    }
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    const int pages = pdfPageCount(written);
    // Each page but the last is a chance for a heading to be cut off from its rows, so a handful
    // of pages would prove little.
    QVERIFY2(pages > 10, qPrintable(QString::number(pages)));
    const QList<QStringList> lines = pdfPageLines(written, pages);
    QCOMPARE(lines.size(), pages);
    // Matches guests' last names only. Neither the "Group = Family0000" headings nor a line of
    // column titles can pass for a row.
    const QRegularExpression guestRow(QStringLiteral("Guest\\d{4}"));
    QStringList faults;
    QMap<QString, int> seen;
    for (int p = 0; p < pages; ++p) {
        // The position of the last group heading on the page, or -1 when it has none. Later
        // headings overwrite earlier ones, since only the last can be left alone at the foot.
        qsizetype heading = -1;
        for (qsizetype i = 0; i < lines.at(p).size(); ++i) {
            const QString &line = lines.at(p).at(i);
            if (line.startsWith(QStringLiteral("Group = ")))
                heading = i;
            // Counts the names over all pages on the way, which the closing checks use to find
            // rows lost or written twice.
            for (auto match = guestRow.globalMatch(line); match.hasNext();)
                ++seen[match.next().captured(0)];
        }
        // A page without a heading has nothing to keep together, and after the last page there is
        // no next one for the rows to slip to.
        if (heading < 0 || p == pages - 1)
            continue;
        bool rowFollows = false;
        // One guest's row below the heading is enough. A page that ends with "Group = Family0012"
        // and its column titles finds none and is reported by its number and that heading.
        for (qsizetype i = heading + 1; i < lines.at(p).size(); ++i)
            rowFollows = rowFollows || lines.at(p).at(i).contains(guestRow);
        if (!rowFollows)
            faults << QStringLiteral("page %1 ends with '%2'").arg(p + 1).arg(lines.at(p).at(heading));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    // Every line whole on its page, the text's margin kept at the page's foot.
    const QList<MNPdfWord> words = pdfWords(written);
    QVERIFY(!words.isEmpty());
    // The export offers no spin box to read, so the scale follows from the width shown in the pane
    // and the page width of the PDF's words.
    if (!printed)
        percent = exportedPercent(shownWidth, words.first().pageSize.width());
    const QMarginsF margins = window->getPrinter()->pageLayout().margins(QPageLayout::Point);
    // Print and export leave different margins: the print keeps those of the printer's page
    // layout, while the export's come from the test support's figures.
    const double head = printed ? margins.top() : pdfPrinterHeadMargin();
    const double foot = printed ? margins.bottom() : pdfPrinterFootMargin();
    QStringList off = wordsOffTheirPage(words, foot, textMarginPoints(percent));
    // Each page's lines, at their full height, within the page.
    off << linesIntoThePageFoot(words, head, foot, textMarginPoints(percent));
    QVERIFY2(off.isEmpty(), qPrintable(off.mid(0, 8).join(QStringLiteral("; "))
                                       + QStringLiteral(" (%1 faults at %2 %)")
                                                 .arg(off.size())
                                                 .arg(percent)));
    // Together with the loop below: 2000 different names, each of them once. A row dropped at a
    // page break lowers the number of names, and one repeated on the next page raises its count to
    // two.
    QCOMPARE(seen.size(), 2000);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("%1 written %2 times").arg(it.key()).arg(it.value())));
}

// A centred chart printed over two pages across: the left pages carry the
// chart's first column, the right pages its last; nothing is pushed off.
void tst_PrintCommands::centredPrintoutTwoPagesWideKeepsBothStrips()
{
    openSample();
    MNTopTab *top = topPane();
    top->setCurrentWidget(top->getGuestChartPane());
    MNTextView *chart = top->getGuestChartView();
    QPrinter *printer = m_shell->window()->getPrinter();
    const QRectF shown = chart->printRect();
    // The scale below divides by this width, so a chart that has not been laid out must stop the
    // test here.
    QVERIFY(shown.width() > 0);
    // A scale at which the chart is half as wide again as a page.
    const int percent = int(std::ceil(150.0 * printer->width() / shown.width()));
    int across = 0;
    int down = 0;
    int pages = 0;
    bool centred = false;
    onModalDialog<MNPrintDlgImpl>(this, [&](MNPrintDlgImpl *dialog) {
        auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("m_centredCheckBox"));
        box->setChecked(true);
        centred = box->isChecked();
        dialog->findChild<QSpinBox *>(QStringLiteral("m_scaleSpinBox"))->setValue(percent);
        int from = 0;
        dialog->pageRange(&from, &pages);
        dialog->printButton()->click();
    });
    action("m_filePrintAction")->trigger();
    QVERIFY(centred);
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    // Takes the scale as a factor and not in per cent. It gives the columns and rows of pages,
    // whose product the dialog and the file both have to match.
    chart->pagesForScale(printer->width(), printer->height(), percent / 100.0, &across, &down);
    QCOMPARE(across, 2);
    QCOMPARE(pages, across * down);
    QCOMPARE(pdfPageCount(m_pdf), pages);

    // The words of the left pages and of the right pages (ligatures as
    // their letters).
    QString left;
    QString right;
    // The pages run across first and then down. With two across, pages 1, 3 and 5 are left ones
    // and 2, 4 and 6 right ones: page 4 gives 3 % 2 = 1 and goes to the right. The conditional
    // picks the string that the page's text is added to.
    for (int page = 1; page <= pages; ++page)
        ((page - 1) % across == 0 ? left : right) +=
                pdfText(m_pdf, page).normalized(QString::NormalizationForm_KC) + QLatin1Char('\n');
    QVERIFY2(!left.trimmed().isEmpty(), "pdftotext (poppler-utils) reads the PDF back");
    // Splits a text into its set of different words, so that a first name is found as a whole word
    // and not as part of a longer one.
    const auto words = [](const QString &text) {
        const QStringList all =
                text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        return QSet<QString>(all.begin(), all.end());
    };
    // The chart's first column opens with each guest's first name; its
    // last holds each table's name.
    const QSet<QString> leftWords = words(left);
    // Runs of spaces and line breaks become single spaces, so that a table name of several words
    // is found even where the PDF's text broke it.
    const QString rightText = right.simplified();
    QStringList missing;
    // Looks at seated guests only, since the right column has no table name to show for the
    // others. A guest can be missing on one side or on both, and each is reported by itself.
    for (const MNGuest *guest : m_shell->document()->guests()) {
        if (!guest->table())
            continue;
        if (!leftWords.contains(guest->firstName()))
            missing << QStringLiteral("left: ") + guest->firstName();
        if (!rightText.contains(guest->table()->name()))
            missing << QStringLiteral("right: ") + guest->table()->name();
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

void tst_PrintCommands::printedTextKeepsLettersAsTyped_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("word");
    QTest::newRow("table chart") << "table chart" << "Jeffrey";
    QTest::newRow("floor plan") << "floor plan" << "Griffin";
}

// File > Print into a PDF writes "ff", "fi" and "fl" as the letters typed, so
// a search of the PDF finds the names: no ligature glyph stands for two.
void tst_PrintCommands::printedTextKeepsLettersAsTyped()
{
    QFETCH(QString, pane);
    QFETCH(QString, word);
    openSample();
    MNDocument *plan = m_shell->document();
    MNPlanBuilder build(plan);
    // Both names are added to the plan already open in the window. "Griffin" and "Office" hold
    // "ffi", "Jeffrey" holds "ff" and "Fflint" holds "fl": the letter pairs a font likes to join.
    MNTable *table = build.table(QStringLiteral("Griffin Office"), 4).at(200, 200).add();
    plan->assignGuest(build.guest(QStringLiteral("Jeffrey"), QStringLiteral("Fflint")).add(),
                      table, 0, false, false);
    // The builder changed the document directly, so the panes have to be told before one of them
    // is printed.
    emit plan->eventRefresh();
    MNTopTab *top = topPane();
    // The casts give both branches the same type, which the conditional expression needs when the
    // panes are of different classes.
    top->setCurrentWidget(pane == QLatin1String("floor plan")
                                  ? static_cast<QWidget *>(top->getFloorPlanPane())
                                  : static_cast<QWidget *>(top->getTableChartPane()));
    onModalDialog<MNPrintDlgImpl>(this, [](MNPrintDlgImpl *dialog) {
        dialog->printButton()->click();
    });
    action("m_filePrintAction")->trigger();
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    const QString text = pdfText(m_pdf);
    QVERIFY2(!text.isNull(), "pdftotext (poppler-utils) reads the PDF back");
    // U+FB00 to U+FB06: ff, fi, fl, ffi, ffl, long st, st.
    for (const QChar c : text)
        QVERIFY2(c.unicode() < 0xfb00 || c.unicode() > 0xfb06,
                 qPrintable(QStringLiteral("ligature U+%1").arg(c.unicode(), 4, 16,
                                                                 QLatin1Char('0'))));
    // Having no ligature characters is not enough, as letters that were left out would pass that
    // check too. The word has to be there in one piece.
    QVERIFY2(text.contains(word), qPrintable(text.left(400)));
}

void tst_PrintCommands::seatNumberedGuests(int guests, bool headTableFirst)
{
    MNDocument *plan = m_shell->document();
    {
        MNPlanBuilder build(plan);
        QList<MNTable *> tables;
        // Rounds up, so that a last table only partly filled still gets made: 240 guests need 24
        // tables and 12 guests need 2. The tables stand six to a row, 400 apart, so the eighth (t
        // = 7) is at 700, 700.
        for (int t = 0; t < (guests + 9) / 10; ++t)
            tables << build.table(QStringLiteral("T%1").arg(t + 1), 10)
                              .shape(headTableFirst && t == 0 ? MNTable::Head : MNTable::Circular)
                              .at(300 + 400 * (t % 6), 300 + 400 * (t / 6))
                              .add();
        QList<GuestTableSeat> seats;
        // Guest i sits at table i / 10 on seat i % 10: guest 37, "Ann Q0037", gets seat 7 of the
        // fourth table, "T4".
        for (int i = 0; i < guests; ++i)
            seats.append(GuestTableSeat {
                    build.guest(QStringLiteral("Ann"),
                                QStringLiteral("Q%1").arg(i, 4, 10, QLatin1Char('0')))
                            .meal(QStringLiteral("Fish"))
                            .add(),
                    tables.at(i / 10), i % 10 });
        // Seats the whole list in one call, once all tables and guests exist.
        plan->seatGuests(seats, false, false);
    }
    MNMainWinImpl *window = m_shell->window();
    window->resize(1000, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    action("m_printTaskAction")->trigger();
    // Sent once the window is shown and the printing panes are up, so that they draw the plan that
    // was just built.
    emit plan->eventRefresh();
}

MNTextView *tst_PrintCommands::showPane(const QString &pane)
{
    MNTopTab *top = topPane();
    MNTextView *text = nullptr;
    if (pane == QLatin1String("guest chart")) {
        top->setCurrentWidget(top->getGuestChartPane());
        text = top->getGuestChartView();
    } else if (pane == QLatin1String("table chart")) {
        top->setCurrentWidget(top->getTableChartPane());
        text = top->getTableChartView();
    } else if (pane == QLatin1String("report") || pane == QLatin1String("catering report")) {
        // Detailed (guests), or Catering: rows of a table drawn as grid rows.
        const int index = pane == QLatin1String("report") ? 8 : 2;
        top->setCurrentWidget(top->getStatsPane());
        auto *type =
                top->getStatsFilter()->findChild<QComboBox *>(QStringLiteral("m_reportTypeCombo"));
        type->setCurrentIndex(index);
        emit type->activated(index);
        text = top->getStatsView();
    } else if (pane == QLatin1String("floor plan")) {
        top->setCurrentWidget(top->getFloorPlanPane());
    } else if (pane == QLatin1String("table plan")) {
        top->setCurrentWidget(top->getKorvelPane());
    } else {
        // Takes whatever name is left over; the tests here pass "place cards". A misspelt pane
        // name would end up here as well.
        top->setCurrentWidget(top->getStationeryPane());
    }
    return text;
}

void tst_PrintCommands::printoutsKeepEveryRow_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("setting");
    const QStringList panes = { "guest chart", "table chart", "report", "floor plan",
                                "table plan", "place cards" };
    // "90 %" is nine tenths of the size the window opens at; "99 %" is typed.
    const QStringList settings = { "as opened",   "down 100", "up 100",      "right 100",
                                   "left 100",    "down 999", "left 999",    "wide margins",
                                   "A5 portrait", "Letter",   "fit to page", "90 %",
                                   "99 %",        "up 15",    "up 30",       "150 %" };
    for (const QString &pane : panes) {
        // The cards print at their own size on their own paper: no size to
        // choose.
        const bool ownSize = pane == QLatin1String("place cards");
        const bool text = pane == QLatin1String("guest chart")
                || pane == QLatin1String("table chart") || pane == QLatin1String("report");
        // Crosses the panes with the settings and leaves out the pairs that would say nothing new.
        // The three text panes keep 15 settings each, the table plan 14, the floor plan 12 and the
        // place cards 5 (as opened and the four moves by 100), 76 rows in all.
        for (const QString &setting : settings) {
            if (ownSize && (setting == QLatin1String("fit to page") || setting.endsWith(QLatin1Char('%'))))
                continue;
            // A small move up of pages of whole lines.
            if (setting.startsWith(QLatin1String("up ")) && setting != QLatin1String("up 100")
                && !text)
                continue;
            // Typed: long texts, and tables each over pages of their own.
            if (setting == QLatin1String("99 %") && !text && pane != QLatin1String("table plan"))
                continue;
            // Enlarged past a page: each table over pages of its own.
            if (setting == QLatin1String("150 %") && pane != QLatin1String("table plan"))
                continue;
            if (pane == QLatin1String("place cards") && setting != QLatin1String("as opened")
                && !setting.endsWith(QLatin1String("100")))
                continue;
            QTest::newRow(qPrintable(pane + QStringLiteral(", ") + setting)) << pane << setting;
        }
    }
}

// File > Print of every printing pane, each page setting away from its
// default: every guest's name is on the paper as often as the pane shows
// it, no word lies past its page's edge and no page is left blank.
void tst_PrintCommands::printoutsKeepEveryRow()
{
    QFETCH(QString, pane);
    QFETCH(QString, setting);
    // Makes 24 full tables, so both the table plan and the text panes have plenty to spread over
    // pages.
    const int guests = 240;
    // The table plan shows one table at a time: its first is a head table,
    // all ten seats in a row, wider than a page when enlarged.
    seatNumberedGuests(guests, pane == QLatin1String("table plan"));
    {
        MNDocument *plan = m_shell->document();
        // Sets up cards for every row, though only the place cards print them: two across and five
        // down, so ten to a sheet, each with the guest's last name and nothing else.
        MNStationeryDocument &design = plan->stationeryDocument();
        design.setItemWidth(90);
        design.setItemHeight(50);
        design.setItemsAcross(2);
        design.setItemsDown(5);
        design.addText(5, 5, QStringLiteral("{guest_last_name}"));
        // The records and texts are marked as out of date before the refresh is sent, so that
        // whoever answers it does not go on with those from before the new design.
        plan->invalidateStationeryRecords();
        plan->setStationeryTextsStale(true);
        emit plan->eventRefresh();
    }
    MNTextView *text = showPane(pane);
    MNMainWinImpl *window = m_shell->window();
    QPrinter *printer = window->getPrinter();
    // This test does not go through openSample(), so it has to point the printer at the file
    // itself.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(m_pdf);
    // The cards' sheets are upright A4.
    printer->setPageOrientation(pane == QLatin1String("place cards") ? QPageLayout::Portrait
                                                                      : QPageLayout::Landscape);
    // Four different values for left, top, right and bottom, so that margins swapped by mistake
    // would move the text. They are set after the orientation, on the page as it will be printed.
    if (setting == QLatin1String("wide margins"))
        printer->setPageMargins(QMarginsF(30, 25, 20, 35), QPageLayout::Millimeter);
    else if (setting == QLatin1String("A5 portrait"))
        printer->setPageSize(QPageSize(QPageSize::A5));
    else if (setting == QLatin1String("Letter"))
        printer->setPageSize(QPageSize(QPageSize::Letter));

    int pages = 0;
    onModalDialog<MNPrintDlgImpl>(this, [&](MNPrintDlgImpl *dialog) {
        const auto box = [dialog](const char *name) {
            return dialog->findChild<QSpinBox *>(QLatin1String(name));
        };
        // The offsets count downwards and to the right, so up and left are negative. The moves by
        // 999 push the content far beyond a usual correction; the checks on rows and blank pages
        // hold for them as well.
        if (setting == QLatin1String("down 100"))
            box("m_vSpinBox")->setValue(100);
        else if (setting == QLatin1String("up 100"))
            box("m_vSpinBox")->setValue(-100);
        else if (setting == QLatin1String("right 100"))
            box("m_hSpinBox")->setValue(100);
        else if (setting == QLatin1String("left 100"))
            box("m_hSpinBox")->setValue(-100);
        else if (setting == QLatin1String("down 999"))
            box("m_vSpinBox")->setValue(999);
        else if (setting == QLatin1String("left 999"))
            box("m_hSpinBox")->setValue(-999);
        else if (setting == QLatin1String("fit to page"))
            dialog->findChild<QPushButton *>(QStringLiteral("m_fitButton"))->click();
        else if (setting == QLatin1String("90 %"))
            box("m_scaleSpinBox")->setValue(box("m_scaleSpinBox")->value() * 9 / 10);
        else if (setting == QLatin1String("99 %"))
            box("m_scaleSpinBox")->setValue(99);
        else if (setting == QLatin1String("150 %"))
            box("m_scaleSpinBox")->setValue(150);
        else if (setting == QLatin1String("up 15"))
            box("m_vSpinBox")->setValue(-15);
        else if (setting == QLatin1String("up 30"))
            box("m_vSpinBox")->setValue(-30);
        // The size was set on the printer before the dialog opened, but the page is still
        // landscape. It is turned here as a user would do it, with activated() sent by hand
        // because setting the index does not send it.
        if (setting == QLatin1String("A5 portrait")) {
            auto *orientation = dialog->findChild<QComboBox *>(QStringLiteral("m_orientationCombo"));
            orientation->setCurrentIndex(1);
            emit orientation->activated(1);
        }
        dialog->printButton()->click();
        int from = 0;
        dialog->pageRange(&from, &pages);
    });
    action("m_filePrintAction")->trigger();
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));

    QCOMPARE(pdfPageCount(m_pdf), pages);
    // Enlarged, the tables are broken over pages.
    if (setting == QLatin1String("150 %"))
        QVERIFY2(pages > guests / 10, qPrintable(QString::number(pages)));
    const QList<MNPdfWord> words = pdfWords(m_pdf);
    QVERIFY2(!words.isEmpty(), "pdftotext (poppler-utils) reads the PDF back");
    // Called without margins, so a word is at fault only when it lies past the edge of the sheet
    // itself.
    QStringList faults = wordsOffTheirPage(words);
    QSet<int> inked;
    QHash<QString, int> written;
    // A whole word of Q and four digits, the last names from seatNumberedGuests(). The table names
    // "T1" to "T24" do not match.
    const QRegularExpression name(QStringLiteral("\\bQ\\d{4}\\b"));
    for (const MNPdfWord &word : words) {
        inked.insert(word.page);
        for (auto match = name.globalMatch(word.text); match.hasNext();)
            ++written[match.next().captured(0)];
    }
    // A page counts as blank when no word was found on it, even if lines are drawn there.
    for (int page = 1; page <= pages; ++page) {
        if (!inked.contains(page))
            faults << QStringLiteral("page %1 of %2 blank").arg(page).arg(pages);
    }
    QHash<QString, int> shown;
    if (text) {
        // The expected counts come from the pane's own text, so a guest the chart names twice is
        // expected twice on paper.
        for (auto match = name.globalMatch(text->shownText()); match.hasNext();)
            ++shown[match.next().captured(0)];
    } else {
        // The table plan names each guest at the seat and in the table's key.
        const int times = pane == QLatin1String("table plan") ? 2 : 1;
        for (int i = 0; i < guests; ++i)
            shown[QStringLiteral("Q%1").arg(i, 4, 10, QLatin1Char('0'))] = times;
    }
    // The pane itself has to show all the guests first; otherwise a name missing both there and on
    // paper would go unnoticed.
    QCOMPARE(shown.size(), guests);
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        // value() gives 0 for a name that was never found, so a lost row is reported as printed 0
        // times. Both too few and too many are faults.
        if (written.value(it.key()) != it.value())
            faults << QStringLiteral("%1 printed %2 times, shown %3")
                              .arg(it.key())
                              .arg(written.value(it.key()))
                              .arg(it.value());
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 8).join(QStringLiteral("; "))
                                          + QStringLiteral(" (%1 faults, %2 pages)")
                                                    .arg(faults.size())
                                                    .arg(pages)));
}

void tst_PrintCommands::centredTextPrintoutStartsLower_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("guests");
    QTest::newRow("guest chart over pages") << QStringLiteral("guest chart") << 240;
    QTest::newRow("table chart over pages") << QStringLiteral("table chart") << 240;
    QTest::newRow("report over pages") << QStringLiteral("report") << 240;
    QTest::newRow("catering report over pages") << QStringLiteral("catering report") << 240;
    // Twelve guests make a chart short enough for one page, where centring uses the room around
    // the whole text and not what is left on a last page.
    QTest::newRow("guest chart on one page") << QStringLiteral("guest chart") << 12;
}

// File > Print of a text pane, centred and not. Centred, the block of pages
// the text takes moves down by half the room it leaves on its last page
// below its last line and margin (a text on one page: centred on it, half
// the room the page leaves), onto the same pages, every row printed once.
void tst_PrintCommands::centredTextPrintoutStartsLower()
{
    QFETCH(QString, pane);
    QFETCH(int, guests);
    seatNumberedGuests(guests, false);
    MNTextView *text = showPane(pane);
    QVERIFY(text);
    QPrinter *printer = m_shell->window()->getPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageOrientation(QPageLayout::Landscape);
    // Zero means not chosen yet. The first print picks the scale and the second uses the same one,
    // so that the two files differ only in the centring.
    int percent = 0;
    bool onePage = false;
    // Prints once into the given file, centred or not, and returns the number of pages the dialog
    // announced.
    const auto print = [&](bool centred, const QString &file) {
        printer->setOutputFileName(file);
        int pages = 0;
        onModalDialog<MNPrintDlgImpl>(this, [&](MNPrintDlgImpl *dialog) {
            auto *scale = dialog->findChild<QSpinBox *>(QStringLiteral("m_scaleSpinBox"));
            // A text that fits one page opens fitted to it: smaller, it
            // leaves room above and below.
            if (percent == 0) {
                // The text's height at the opening scale decides which case this is. On one page
                // the scale is cut to seven tenths, from 90 to 63 for instance; a longer text
                // keeps the scale it opened with.
                onePage = text->printRect().height() * scale->value() / 100.0 <= printer->height();
                percent = onePage ? scale->value() * 7 / 10 : scale->value();
            }
            scale->setValue(percent);
            dialog->findChild<QCheckBox *>(QStringLiteral("m_centredCheckBox"))
                    ->setChecked(centred);
            int from = 0;
            dialog->pageRange(&from, &pages);
            dialog->printButton()->click();
        });
        action("m_filePrintAction")->trigger();
        return pages;
    };
    const QString plain = m_dir->filePath(QStringLiteral("plain.pdf"));
    const QString centred = m_dir->filePath(QStringLiteral("centred.pdf"));
    // The uncentred print has to come first or second but at the same scale; its page count is
    // what the centred one has to repeat, since moving the text down must not push rows onto an
    // extra page.
    const int pages = print(false, plain);
    QCOMPARE(print(true, centred), pages);
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    // Makes sure the row tests the case it is named for: only the chart of 12 guests may fit one
    // page, those of 240 may not.
    QCOMPARE(onePage, guests < 100);
    QCOMPARE(pdfPageCount(plain), pages);
    QCOMPARE(pdfPageCount(centred), pages);
    QCOMPARE(pages == 1, onePage);

    // Every row once, as the pane shows it.
    const QList<MNPdfWord> plainWords = pdfWords(plain);
    const QList<MNPdfWord> centredWords = pdfWords(centred);
    QVERIFY2(!plainWords.isEmpty() && !centredWords.isEmpty(),
             "pdftotext (poppler-utils) reads the PDF back");
    const QRegularExpression name(QStringLiteral("\\bQ\\d{4}\\b"));
    QHash<QString, int> shown;
    for (auto match = name.globalMatch(text->shownText()); match.hasNext();)
        ++shown[match.next().captured(0)];
    QCOMPARE(shown.size(), guests);
    QHash<QString, int> written;
    for (const MNPdfWord &word : centredWords) {
        for (auto match = name.globalMatch(word.text); match.hasNext();)
            ++written[match.next().captured(0)];
    }
    // Compares the two tables as a whole, so a missing name, an extra one or a differing count all
    // fail.
    QCOMPARE(written, shown);
    // Nothing else comes or goes: the same words as uncentred.
    const auto counted = [](const QList<MNPdfWord> &words) {
        QHash<QString, int> counts;
        for (const MNPdfWord &word : words)
            ++counts[word.text];
        return counts;
    };
    QCOMPARE(counted(centredWords), counted(plainWords));
    QStringList off = wordsOffTheirPage(centredWords);
    QVERIFY2(off.isEmpty(), qPrintable(off.mid(0, 8).join(QStringLiteral("; "))));

    // Content units in points, and from the printable area's top.
    const double scale = percent / 100.0;
    // Points on paper for one unit of the text's own layout. At 50 per cent and 1200 dots to the
    // inch that is 0.5 * 72 / 1200 = 0.03 points.
    const double points = scale * 72.0 / printer->resolution();
    // The words are placed from the top of the sheet, the text from the top of the printable area;
    // this is the distance between the two.
    const double head = printer->pageLayout().margins(QPageLayout::Point).top();
    // The top of the highest word on the first page. It starts from a value larger than any real
    // position, so the first word found replaces it.
    const auto firstTop = [](const QList<MNPdfWord> &words) {
        double top = 1e9;
        for (const MNPdfWord &word : words) {
            if (word.page == 1)
                top = std::min(top, word.box.top());
        }
        return top;
    };
    // Where the text ends on the last page of the uncentred print, which is the place that the
    // room below is measured from.
    double lastBottom = -1e9;
    for (const MNPdfWord &word : plainWords) {
        if (word.page == pages)
            lastBottom = std::max(lastBottom, word.box.bottom());
    }
    // The printable height in the text's own units, so that it can be compared with the text's
    // height and margin directly.
    const double sheet = printer->height() / scale;
    // The qualified call asks for QTextEdit's own text document, whatever the derived view may
    // declare under that name.
    const double margin = text->QTextEdit::document()->documentMargin();
    // Over several pages the last line's bottom is turned from points into units first. With a top
    // margin of 36, a bottom at 216 and 0.3 points to the unit, the text ends at (216 - 36) / 0.3
    // = 600; of a sheet 1000 high with a margin of 4, that leaves 396, and the centred text has to
    // start 198 lower.
    const double room = onePage ? sheet - text->printRect().height()
                                : sheet - (lastBottom - head) / points - margin;
    // Positive when the centred text starts lower. The margins are the same in both files and
    // cancel out.
    const double moved = (firstTop(centredWords) - firstTop(plainWords)) / points;
    // The room has to be clearly larger than the tolerance of one unit below. With a last page
    // almost full, a print that ignored the centring would come out right as well.
    QVERIFY2(room > 40.0, qPrintable(QString::number(room)));
    QVERIFY2(
            std::abs(moved - room * 0.5) <= 1.0,
            qPrintable(
                    QStringLiteral("moved %1 units, half the room %2").arg(moved).arg(room * 0.5)));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the code moc
// makes for it has to be included here, after the declaration.
MN_TEST_MAIN(tst_PrintCommands)
#include "tst_printcommands.moc"

// File > Print, Page Setup and Order Posters in the main window: the floor
// plan and the table plan print through the print dialog into a PDF, no
// printers means a plain message, and the poster shop opens in the browser.
#include "../dialogs/print/mnprinttestsupport.h"
#include "mnballoontips.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnmainwinimpl.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnpreviewpage.h"
#include "mnprintdlgimpl.h"
#include "mnprintpages.h"
#include "mnshellfixture.h"
#include "mnstatusbar.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnweblinks.h"

#include <QAction>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class tst_PrintCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void noPrintersFound();
    void floorPlanPrintsFittedIntoAPdf();
    void tablePlanPrintsATablePerPage();
    void failedPrintIsNeverComplete();
    void orderPostersOpensTheShop();

private:
    // The sample plan in a shown window whose printer writes a PDF.
    void openSample();
    QAction *action(const char *name) const
    {
        return m_shell->window()->findChild<QAction *>(QLatin1String(name));
    }
    MNTopTab *topPane() const
    {
        return m_shell->window()->findChild<MNTopTab *>(QStringLiteral("topPane"));
    }

    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_pdf;
};

void tst_PrintCommands::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_pdf = m_dir->filePath(QStringLiteral("plan.pdf"));
    MNMainWinImpl::setPrintersInstalledTestHook([] { return true; });
}

void tst_PrintCommands::cleanup()
{
    m_shell.reset();
    m_dir.reset();
}

void tst_PrintCommands::openSample()
{
    const QString plan = m_dir->filePath(QStringLiteral("wedding-120.mn"));
    QVERIFY(QFile::copy(testDataPath(QStringLiteral("../../samples/wedding-120.mn")), plan));
    QVERIFY(QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner));
    MNMainWinImpl *window = m_shell->window();
    QVERIFY(window->openPlanFile(plan, false, true));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QPrinter *printer = window->getPrinter();
    QVERIFY(printer);
    QVERIFY(window->isPrinterUsable());
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(m_pdf);
    printer->setPageOrientation(QPageLayout::Landscape);
    QVERIFY(action("m_filePageSetupAction")->isEnabled());
    // The printing step shows the panes that print.
    action("m_printTaskAction")->trigger();
}

void tst_PrintCommands::noPrintersFound()
{
    openSample();
    topPane()->setCurrentWidget(topPane()->getFloorPlanPane());
    MNMainWinImpl::setPrintersInstalledTestHook([] { return false; });
    QVERIFY(action("m_filePrintAction")->isEnabled());
    action("m_filePrintAction")->trigger();
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList({ QStringLiteral("No printers found.|OK") }));
    QVERIFY(!QFile::exists(m_pdf));
}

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
        for (int y = 0; y < preview.height() && !previewDrawn; y += 3) {
            for (int x = 0; x < preview.width() && !previewDrawn; x += 3)
                previewDrawn = preview.pixelColor(x, y) != background;
        }
        dialog->printButton()->click();
    });
    print->trigger();

    QCOMPARE(shownPercentage,
             MNPrintPages::fitPercentage(scene->fitScale(printer->width(), printer->height())));
    QVERIFY(previewDrawn);
    QVERIFY(m_shell->messages().texts().isEmpty());
    QCOMPARE(pdfPageCount(m_pdf), 1);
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
    QVERIFY(tables > 1);

    int pages = 0;
    onModalDialog<MNPrintDlgImpl>(this, [&pages](MNPrintDlgImpl *dialog) {
        int from = 0;
        dialog->pageRange(&from, &pages);
        dialog->printButton()->click();
    });
    print->trigger();
    QCOMPARE(pages, tables);
    QCOMPARE(pdfPageCount(m_pdf), tables);
    // The table of the last page stays shown.
    QCOMPARE(top->getKorvelView()->korvelScene()->currentTableIndex(), tables - 1);
}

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
    QCOMPARE(m_shell->openedAddresses(), QStringList({ stationeryShopAddress() }));
    QVERIFY(stationeryShopAddress().startsWith(QStringLiteral("https://")));
    QVERIFY(stationeryShopAddress().contains(QStringLiteral("/html/buy_stationery.html?mnx_v=")));
    QVERIFY(isBalloonTipDone(QStringLiteral("order_prints")));
}

MN_TEST_MAIN(tst_PrintCommands)
#include "tst_printcommands.moc"

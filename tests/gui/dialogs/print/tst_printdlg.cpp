// The print dialog: it opens fitted to one page, names the printer, keeps the
// printer's page range within the printout, prints the range into a PDF and
// says so, and never claims a print that could not be written.
#include "mnpreviewpage.h"
#include "mnprintdlgimpl.h"
#include "mnprintpages.h"
#include "mnprinttestsupport.h"
#include "mnshellfixture.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnusersettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class tst_PrintDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensFitted_data();
    void opensFitted();
    void summaryNamesThePrinter();
    void rangeFollowsThePageCount();
    void printsTheRangeIntoAPdf();
    void failedPrintIsNotComplete();
    void adjustmentsReachThePreviewOnceTypingPauses();
    void landscapeRefitsThePage();
    void longTextPanePrintsInWholeLines_data();
    void longTextPanePrintsInWholeLines();

private:
    QSpinBox *scaleBox(MNPrintDlgImpl &dialog) const
    {
        return dialog.findChild<QSpinBox *>(QStringLiteral("m_scaleSpinBox"));
    }

    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNMessageLog> m_messages;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QPrinter> m_printer;
};

void tst_PrintDlg::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_messages = std::make_unique<MNMessageLog>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(m_dir->filePath(QStringLiteral("out.pdf")));
    m_printer->setPageOrientation(QPageLayout::Portrait);
}

void tst_PrintDlg::cleanup()
{
    m_printer.reset();
    m_dir.reset();
    m_messages.reset();
    m_settings.reset();
}

void tst_PrintDlg::opensFitted_data()
{
    QTest::addColumn<double>("fit");
    QTest::addColumn<int>("percentage");

    QTest::newRow("0.578") << 0.578 << 56;
    QTest::newRow("exactly 1.0") << 1.0 << 99;
    QTest::newRow("below 0.07") << 0.05 << 5;
    QTest::newRow("above 10") << 12.0 << 1000;
}

void tst_PrintDlg::opensFitted()
{
    QFETCH(double, fit);
    QFETCH(int, percentage);
    // As wide as the page at the fitting scale, and not as tall.
    const int width = m_printer->width();
    MNRecordingPrintable printable(QRectF(0, 0, width / fit, m_printer->height() / fit / 2));
    MNPrintDlgImpl dialog(nullptr, &printable, nullptr, m_printer.get());
    QCOMPARE(scaleBox(dialog)->value(), percentage);
    QCOMPARE(scaleBox(dialog)->text(), QStringLiteral("%1 %").arg(percentage));
    QVERIFY(dialog.isFitToPage());
    // Fitted, the printout is one page: no navigator.
    QVERIFY(dialog.findChild<QWidget *>(QStringLiteral("m_navWidget"))->isHidden());
    // The preview drew the page at the fitted scale.
    QVERIFY(!printable.calls.isEmpty());
    const MNPreviewPage *preview = dialog.findChild<MNPreviewPage *>(QStringLiteral("m_preview"));
    QVERIFY(!preview->pagePixmap().isNull());
    QCOMPARE(preview->scale(), percentage / 100.0);

    // Changing the scale drops the fit.
    scaleBox(dialog)->setValue(percentage == 5 ? 15 : 5);
    QVERIFY(!dialog.isFitToPage());
}

void tst_PrintDlg::summaryNamesThePrinter()
{
    MNRecordingPrintable printable(QRectF(0, 0, 100, 100));
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setCopyCount(2);
    MNPrintDlgImpl dialog(nullptr, &printable, nullptr, m_printer.get());
    const QString summary =
            dialog.findChild<QLabel *>(QStringLiteral("m_printerNameLabel"))->text();
    // The PDF output names itself.
    QVERIFY2(summary.startsWith(QStringLiteral("Printer: PDF file\nSize:  A4, Orientation: "
                                               "Portrait, Pages: ")),
             qPrintable(summary));
    QVERIFY2(summary.endsWith(QStringLiteral(", Copies: 2")), qPrintable(summary));
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("m_orientationCombo"))->currentIndex(),
             1);
}

void tst_PrintDlg::rangeFollowsThePageCount()
{
    // Four pages across at 100 %.
    const QRectF rect(0, 0, 4 * m_printer->width() - 10, m_printer->height() - 10);
    MNRecordingPrintable printable(rect);
    MNPrintDlgImpl dialog(nullptr, &printable, nullptr, m_printer.get());
    m_printer->setPrintRange(QPrinter::PageRange);
    m_printer->setFromTo(3, 10);
    scaleBox(dialog)->setValue(100);
    QCOMPARE(m_printer->fromPage(), 3);
    QCOMPARE(m_printer->toPage(), 4);
    int from = 0;
    int to = 0;
    dialog.pageRange(&from, &to);
    QCOMPARE(from, 3);
    QCOMPARE(to, 4);
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("m_printerNameLabel"))
                    ->text()
                    .contains(QStringLiteral("Pages: 3 to 4")));
    // The navigator shows with more than one page.
    QVERIFY(!dialog.findChild<QWidget *>(QStringLiteral("m_navWidget"))->isHidden());
}

void tst_PrintDlg::printsTheRangeIntoAPdf()
{
    const QRectF rect(0, 0, 4 * m_printer->width() - 10, m_printer->height() - 10);
    MNRecordingPrintable printable(rect);
    MNPrintDlgImpl dialog(nullptr, &printable, nullptr, m_printer.get());
    m_printer->setPrintRange(QPrinter::PageRange);
    m_printer->setFromTo(3, 10);
    scaleBox(dialog)->setValue(100);
    dialog.findChild<QCheckBox *>(QStringLiteral("m_centredCheckBox"))->setChecked(false);

    dialog.printButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(m_messages->texts().isEmpty());
    QCOMPARE(printable.pagesDrawnOn(m_printer.get()), QList<int>({ 3, 4 }));
    QCOMPARE(pdfPageCount(m_printer->outputFileName()), 2);
    QCOMPARE(printable.calls.last().scale, 1.0);
    QVERIFY(!printable.calls.last().centred);
    QVERIFY(!m_settings->store()->printerCentered());

    // All pages: the whole block.
    m_printer->setPrintRange(QPrinter::AllPages);
    printable.calls.clear();
    MNPrintDlgImpl again(nullptr, &printable, nullptr, m_printer.get());
    scaleBox(again)->setValue(100);
    again.printButton()->click();
    QCOMPARE(printable.pagesDrawnOn(m_printer.get()), QList<int>({ 1, 2, 3, 4 }));
    QCOMPARE(pdfPageCount(m_printer->outputFileName()), 4);
}

void tst_PrintDlg::failedPrintIsNotComplete()
{
    MNRecordingPrintable printable(QRectF(0, 0, 100, 100));
    m_printer->setOutputFileName(m_dir->filePath(QStringLiteral("no/such/folder/out.pdf")));
    MNPrintDlgImpl dialog(nullptr, &printable, nullptr, m_printer.get());
    dialog.show();
    printable.calls.clear();
    dialog.printButton()->click();
    QCOMPARE(m_messages->texts(), QStringList({ QStringLiteral("Unable to write to printer.") }));
    QVERIFY(printable.pagesDrawnOn(m_printer.get()).isEmpty());
    // Still open, so the user can choose another printer or cancel.
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.result() != int(QDialog::Accepted));
}

void tst_PrintDlg::adjustmentsReachThePreviewOnceTypingPauses()
{
    MNRecordingPrintable printable(QRectF(0, 0, 100, 100));
    auto dialog = std::make_unique<MNPrintDlgImpl>(nullptr, &printable, nullptr, m_printer.get());
    auto *h = dialog->findChild<QSpinBox *>(QStringLiteral("m_hSpinBox"));
    printable.calls.clear();
    h->setValue(5);
    h->setValue(10);
    h->setValue(15);
    QVERIFY(printable.calls.isEmpty());
    QTRY_COMPARE(printable.calls.size(), 1);
    QCOMPARE(printable.calls.first().hAdjust, 15);
    QTest::qWait(150);
    QCOMPARE(printable.calls.size(), 1);

    // A dialog closed while a change is pending leaves nothing behind to fire.
    h->setValue(20);
    dialog.reset();
    QTest::qWait(150);
    QCOMPARE(printable.calls.size(), 1);
}

void tst_PrintDlg::landscapeRefitsThePage()
{
    // A wide printout: fitted in landscape it grows.
    MNRecordingPrintable printable(QRectF(0, 0, 4000, 1000));
    MNPrintDlgImpl dialog(nullptr, &printable, nullptr, m_printer.get());
    const int portrait = scaleBox(dialog)->value();
    auto *orientation = dialog.findChild<QComboBox *>(QStringLiteral("m_orientationCombo"));
    orientation->setCurrentIndex(0);
    emit orientation->activated(0);
    QCOMPARE(m_printer->pageLayout().orientation(), QPageLayout::Landscape);
    QVERIFY(scaleBox(dialog)->value() > portrait);
    QCOMPARE(scaleBox(dialog)->value(),
             MNPrintPages::fitPercentage(
                     printable.fitScale(m_printer->width(), m_printer->height())));
}

void tst_PrintDlg::longTextPanePrintsInWholeLines_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<bool>("fitted");
    QTest::newRow("one page: fitted to it") << 3 << true;
    QTest::newRow("many pages: at its size") << 150 << false;
}

// A text pane that fits one page opens fitted to it; a longer one opens at
// its shown size and prints over as many pages as it needs, each starting
// on a whole line, no line on two pages, no heading alone at a page's foot.
void tst_PrintDlg::longTextPanePrintsInWholeLines()
{
    QFETCH(int, groups);
    QFETCH(bool, fitted);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    QWidget window;
    auto *view = new MNGroupedTextView(&window, groups);
    window.resize(700, 500);
    view->resize(700, 500);
    window.show();
    view->refresh();
    MNPrintDlgImpl dialog(nullptr, view, nullptr, m_printer.get());
    QCOMPARE(dialog.isFitToPage(), fitted);
    if (!fitted)
        QCOMPARE(scaleBox(dialog)->value(), 100);
    int from = 0;
    int to = 0;
    dialog.pageRange(&from, &to);
    QCOMPARE(to > 1, !fitted);

    dialog.printButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(pdfPageCount(m_printer->outputFileName()), to);
    const QList<QStringList> lines = pdfPageLines(m_printer->outputFileName(), to);
    QCOMPARE(lines.size(), to);
    const QStringList faults = groupedPrintFaults(lines, groups);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

MN_TEST_MAIN(tst_PrintDlg)
#include "tst_printdlg.moc"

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
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The tests share one printer that writes PDF into a temporary folder, so what was printed can be
// read back from the file. The recording printable notes each draw, for the preview as for the
// printer, which is why most tests clear its calls before pressing Print.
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
    void pageLimitHoldsEveryPrintout_data();
    void pageLimitHoldsEveryPrintout();
    void longPrintShowsItsProgressAndCanBeCancelled();
    void rememberedFileIsReplacedOnlyWhenAllowed_data();
    void rememberedFileIsReplacedOnlyWhenAllowed();

private:
    QSpinBox *scaleBox(MNPrintDlgImpl &dialog) const
    {
        // Looked up by object name in the dialog passed in, as some tests have two dialogs alive
        // at once.
        return dialog.findChild<QSpinBox *>(QStringLiteral("m_scaleSpinBox"));
    }

    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNMessageLog> m_messages;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QPrinter> m_printer;
};

// Qt Test calls this before each test function and again before each data row, so no row sees the
// settings, messages or files of the row before.
void tst_PrintDlg::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_messages = std::make_unique<MNMessageLog>();
    m_dir = std::make_unique<QTemporaryDir>();
    // The tests measure their printouts in this printer's own width() and height(), so they hold
    // at whatever resolution the screen gives.
    m_printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(m_dir->filePath(QStringLiteral("out.pdf")));
    m_printer->setPageOrientation(QPageLayout::Portrait);
}

void tst_PrintDlg::cleanup()
{
    // Taken down in the reverse order of init(), so the printer is gone before the folder its
    // output file lies in.
    m_printer.reset();
    m_dir.reset();
    m_messages.reset();
    m_settings.reset();
}

void tst_PrintDlg::opensFitted_data()
{
    QTest::addColumn<double>("fit");
    QTest::addColumn<int>("percentage");

    // The dialog opens a little below the exact fit: 57.8 % becomes 56, and a perfect 100 %
    // becomes 99. At the ends the last two rows expect 5 for a fit of 5 % and a ceiling of 1000.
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
    // At the scale fit this rectangle is exactly one page wide and half a page tall, so the width
    // alone decides the fit. For a fit of 0.05 it is 20 pages wide and 10 tall.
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
    // Set before the dialog is built, since the summary is read straight after construction.
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setCopyCount(2);
    MNPrintDlgImpl dialog(nullptr, &printable, nullptr, m_printer.get());
    const QString summary =
            dialog.findChild<QLabel *>(QStringLiteral("m_printerNameLabel"))->text();
    // The PDF output names itself.
    QVERIFY2(summary.startsWith(QStringLiteral("Printer: PDF file\nSize:  A4, Orientation: "
                                               "Portrait, Pages: ")),
             qPrintable(summary));
    // Only the start and the end of the text are checked; the page range between them is left
    // open.
    QVERIFY2(summary.endsWith(QStringLiteral(", Copies: 2")), qPrintable(summary));
    // Row 1 is portrait; landscapeRefitsThePage() picks row 0 for landscape.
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
    // The printer now holds a range that runs past the printout. It is set once the dialog is
    // open, while the scale is still the fitted one.
    m_printer->setFromTo(3, 10);
    // Changing the scale makes the dialog count the pages anew and trim the printer's range: of 3
    // to 10 only 3 to 4 is left.
    scaleBox(dialog)->setValue(100);
    QCOMPARE(m_printer->fromPage(), 3);
    QCOMPARE(m_printer->toPage(), 4);
    int from = 0;
    int to = 0;
    // The dialog must report the same range that it wrote back to the printer.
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
    // Centring is switched off here so that the choice can be followed to the draw calls and,
    // after Print, into the stored settings.
    dialog.findChild<QCheckBox *>(QStringLiteral("m_centredCheckBox"))->setChecked(false);

    dialog.printButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(m_messages->texts().isEmpty());
    // The preview draws through the same printable, so only the calls made on the printer count as
    // printed pages.
    QCOMPARE(printable.pagesDrawnOn(m_printer.get()), QList<int>({ 3, 4 }));
    QCOMPARE(pdfPageCount(m_printer->outputFileName()), 2);
    QCOMPARE(printable.calls.last().scale, 1.0);
    QVERIFY(!printable.calls.last().centred);
    QVERIFY(!m_settings->store()->printerCentered());

    // All pages: the whole block.
    m_printer->setPrintRange(QPrinter::AllPages);
    // Without this the pages 3 and 4 of the first print would still be in the list compared below.
    printable.calls.clear();
    // The first dialog is already accepted, so a second one prints. It opens fitted again and
    // needs its scale set to 100 % to get back to four pages.
    MNPrintDlgImpl again(nullptr, &printable, nullptr, m_printer.get());
    scaleBox(again)->setValue(100);
    again.printButton()->click();
    QCOMPARE(printable.pagesDrawnOn(m_printer.get()), QList<int>({ 1, 2, 3, 4 }));
    // The output file name is unchanged, so the four pages must have taken the place of the
    // earlier two in the same file.
    QCOMPARE(pdfPageCount(m_printer->outputFileName()), 4);
}

void tst_PrintDlg::failedPrintIsNotComplete()
{
    MNRecordingPrintable printable(QRectF(0, 0, 100, 100));
    // The folder does not exist, so the file cannot be created and the print fails before its
    // first page.
    m_printer->setOutputFileName(m_dir->filePath(QStringLiteral("no/such/folder/out.pdf")));
    MNPrintDlgImpl dialog(nullptr, &printable, nullptr, m_printer.get());
    // Shown first, because the check that the dialog is still open would fail for one that was
    // never visible.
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
    // Held by pointer so that the test can destroy it while a change is still waiting.
    auto dialog = std::make_unique<MNPrintDlgImpl>(nullptr, &printable, nullptr, m_printer.get());
    auto *h = dialog->findChild<QSpinBox *>(QStringLiteral("m_hSpinBox"));
    printable.calls.clear();
    // Three changes in a row without returning to the event loop: none may redraw the preview yet.
    h->setValue(5);
    h->setValue(10);
    h->setValue(15);
    QVERIFY(printable.calls.isEmpty());
    // This runs the event loop until the delayed redraw comes; it must be a single one, carrying
    // the last value, 15.
    QTRY_COMPARE(printable.calls.size(), 1);
    QCOMPARE(printable.calls.first().hAdjust, 15);
    // Time for a second redraw to turn up, should each change have started one of its own.
    QTest::qWait(150);
    QCOMPARE(printable.calls.size(), 1);

    // A dialog closed while a change is pending leaves nothing behind to fire.
    h->setValue(20);
    // The printable outlives the dialog, so a redraw firing after this would still be recorded and
    // raise the count.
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
    // Setting the index from code does not emit activated(), which stands for a choice by the
    // user, so the test sends it itself.
    emit orientation->activated(0);
    QCOMPARE(m_printer->pageLayout().orientation(), QPageLayout::Landscape);
    QVERIFY(scaleBox(dialog)->value() > portrait);
    // width() and height() are read after the turn, so the expected fit is that of the landscape
    // page.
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
    // The paper size decides how many lines a page takes, so it is fixed for the group counts of
    // both rows to hold.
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
    // A fitted pane must end at page 1, an unfitted one later.
    QCOMPARE(to > 1, !fitted);

    dialog.printButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // With no range set on the printer, all pages are printed, so the number of the last page is
    // also the page count of the file.
    QCOMPARE(pdfPageCount(m_printer->outputFileName()), to);
    // The text is read back from the PDF page by page, so the breaks are judged by what was
    // written and not by what the view planned.
    const QList<QStringList> lines = pdfPageLines(m_printer->outputFileName(), to);
    QCOMPARE(lines.size(), to);
    const QStringList faults = groupedPrintFaults(lines, groups);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void tst_PrintDlg::pageLimitHoldsEveryPrintout_data()
{
    QTest::addColumn<int>("pages");
    // The printer's page range; 0 to 0 for all pages.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("printed");
    // A range of 0 to 0 leaves all pages to print, so the limit falls between 1,000 and 1,001
    // pages of printout.
    QTest::newRow("all of 1,000 pages") << 1000 << 0 << 0 << true;
    QTest::newRow("all of 1,001 pages") << 1001 << 0 << 0 << false;
    // What counts is the pages sent, not the size of the printout: 201 to 1200 is 1,000 pages with
    // both ends included, and 200 to 1200 is one too many.
    QTest::newRow("1,000 pages of 1,500") << 1500 << 201 << 1200 << true;
    QTest::newRow("1,001 pages of 1,500") << 1500 << 200 << 1200 << false;
}

// However a printout is made, Print sends at most 1,000 pages: more are
// refused with the reason, before anything is written.
void tst_PrintDlg::pageLimitHoldsEveryPrintout()
{
    QFETCH(int, pages);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, printed);
    // One row of pages across at 100 %.
    MNRecordingPrintable printable(
            QRectF(0, 0, double(pages) * m_printer->width() - 10, m_printer->height() - 10));
    MNPrintDlgImpl dialog(nullptr, &printable, nullptr, m_printer.get());
    m_printer->setPrintRange(QPrinter::PageRange);
    m_printer->setFromTo(from, to);
    // This takes the printout from its fitted single page to the full row of pages; only then does
    // the range apply to it.
    scaleBox(dialog)->setValue(100);
    int first = 0;
    int last = 0;
    dialog.pageRange(&first, &last);
    QCOMPARE(last - first + 1, printed ? 1000 : 1001);
    printable.calls.clear();
    dialog.printButton()->click();

    const QString path = m_printer->outputFileName();
    if (printed) {
        QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join('\n')));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QList<int> drawn = printable.pagesDrawnOn(m_printer.get());
        // The size and both ends together show that the range was printed from its first page to
        // its last.
        QCOMPARE(drawn.size(), 1000);
        QCOMPARE(drawn.first(), first);
        QCOMPARE(drawn.last(), last);
        QCOMPARE(pdfPageCount(path), 1000);
    } else {
        // The log joins the message and its buttons with bars, so this also checks that OK is the
        // only answer offered.
        QCOMPARE(m_messages->withButtons(),
                 QStringList(QStringLiteral("The printout is too large to print: at 100 % it "
                                            "takes 1,001 pages, more than the 1,000 a printout "
                                            "may have. Print it smaller, or print a range of its "
                                            "pages (Setup...).|OK")));
        QVERIFY(dialog.result() != int(QDialog::Accepted));
        QVERIFY(printable.pagesDrawnOn(m_printer.get()).isEmpty());
        // The refusal must come before the output file is created, so not even an empty one may be
        // left.
        QVERIFY(!QFile::exists(path));
    }
}

// A long print shows how far it has gone; Cancel stops it at once, leaves no
// PDF of part of the pages and keeps the window open.
void tst_PrintDlg::longPrintShowsItsProgressAndCanBeCancelled()
{
    MNRecordingPrintable printable(
            QRectF(0, 0, 50.0 * m_printer->width() - 10, m_printer->height() - 10));
    MNPrintDlgImpl dialog(nullptr, &printable, nullptr, m_printer.get());
    scaleBox(dialog)->setValue(100);
    dialog.show();
    QString shown;
    int maximum = 0;
    // Called after each drawn page, from inside the click on Print below. That is how the test can
    // act while the print is still running.
    printable.afterPage = [&](int page) {
        auto *progress = dialog.findChild<QProgressDialog *>();
        // Draws for the preview have no progress window and are passed over; in the print itself
        // only page 3 is acted on.
        if (!progress || page != 3)
            return;
        // A progress window that exists but is not visible leaves the text empty, so the
        // comparison after the print fails.
        shown = progress->isVisible() ? progress->labelText() : QString();
        maximum = progress->maximum();
        QPushButton *cancel = progress->findChild<QPushButton *>();
        // In here a failed check leaves only this callback, not the test; the print then runs on
        // and the checks after it fail too.
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        cancel->click();
    };
    printable.calls.clear();
    dialog.printButton()->click();

    QCOMPARE(shown, QStringLiteral("Printing page 3 of 50"));
    QCOMPARE(maximum, 50);
    // Cancel was pressed once page 3 was drawn, so page 4 must not have been started.
    QCOMPARE(printable.pagesDrawnOn(m_printer.get()), QList<int>({ 1, 2, 3 }));
    QVERIFY(!QFile::exists(m_printer->outputFileName()));
    QVERIFY(m_messages->texts().isEmpty());
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.result() != int(QDialog::Accepted));
    // The progress window must be gone from the dialog's children, not merely hidden.
    QVERIFY(!dialog.findChild<QProgressDialog *>());
}

void tst_PrintDlg::rememberedFileIsReplacedOnlyWhenAllowed_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("kept") << QStringLiteral("Cancel");
    QTest::newRow("replaced") << QStringLiteral("Replace");
}

// The printer's output file kept from an earlier print was not named now:
// Print asks before writing over it.
void tst_PrintDlg::rememberedFileIsReplacedOnlyWhenAllowed()
{
    QFETCH(QString, answer);
    const QString path = m_printer->outputFileName();
    {
        // The block closes the file, so its bytes are on disk before the dialog looks at the path.
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier printout");
    }
    MNRecordingPrintable printable(QRectF(0, 0, 100, 100));
    MNPrintDlgImpl dialog(nullptr, &printable, nullptr, m_printer.get());
    dialog.show();
    printable.calls.clear();
    // The question comes up within the click on Print, so the answer has to be lined up
    // beforehand.
    m_messages->answerWith(answer);
    dialog.printButton()->click();

    QCOMPARE(m_messages->withButtons(),
             QStringList(QStringLiteral("\"%1\" already exists.\nDo you want to replace it?"
                                        "|Replace|Cancel")
                                 .arg(QDir::toNativeSeparators(path))));
    if (answer == QLatin1String("Cancel")) {
        QVERIFY(dialog.isVisible());
        QVERIFY(printable.pagesDrawnOn(m_printer.get()).isEmpty());
        QFile kept(path);
        // The old bytes must be unchanged: opening the file for writing before asking would
        // already have emptied it.
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("earlier printout"));
    } else {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(printable.pagesDrawnOn(m_printer.get()), QList<int>({ 1 }));
        // The earlier text is no PDF, so a page count of 1 shows that the file was really
        // replaced.
        QCOMPARE(pdfPageCount(path), 1);
    }
}

MN_TEST_MAIN(tst_PrintDlg)
#include "tst_printdlg.moc"

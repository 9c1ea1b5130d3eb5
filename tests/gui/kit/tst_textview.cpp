/*
 * Tests a text view through its document's signals, its shell and its printing paths, and checks
 * the results in laid-out text, rendered pixels and PDFs read back. A subclass of the view builds
 * its page from plain lists; a test fills a list, and a refresh or a first show turns it into a
 * page. A fresh document, shell and view are made before each test function and data row and
 * deleted after it. The shell stands in for the print dialog and the drop target and counts their
 * calls, while a message hook records message boxes as strings.
 */
#include "../dialogs/print/mnprinttestsupport.h"
#include "mndocument.h"
#include "mndrag.h"
#include "mngridrows.h"
#include "mnmessages.h"
#include "mnpagegrid.h"
#include "mnpastetextview.h"
#include "mnplanbuilder.h"
#include "mnprintpages.h"
#include "mnspreadsheet.h"
#include "mnstubshell.h"
#include "mntestmain.h"
#include "mntextmimedata.h"
#include "mntextview.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QDesktopServices>
#include <QDragMoveEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// A page of the given rows, after the given blank lines; empty without rows.
class PageView : public MNTextView
{
public:
    using MNTextView::MNTextView;

    // Cells of an ordinary table, one string list to a row. The page is built from the first
    // filled list in the order tables, gridColumns, gridCells, rows, so these rows show only while
    // the other three are empty.
    QList<QStringList> rows;
    // Applies to the page made from rows; the other kinds of page ignore it.
    int leadingBreaks = 0;
    // Rows of one cell each, text and alignment, drawn as a large table is.
    QList<QPair<QString, QString>> gridCells;
    // Tables of one-cell rows, as grids or as tables of cells, with line
    // breaks between them.
    QList<QStringList> tables;
    // Switches the same texts between the two forms, so one test can lay out both and compare
    // them.
    bool tablesAsGrids = false;
    // Added before each table but the first, so a single table gets none.
    int breaksBetween = 0;
    // Columns side by side in the cells of one row, each a table of rows
    // of two cells held as a grid, under a bold heading row, as the charts
    // lay out their columns.
    QList<QStringList> gridColumns;

    // Header and footer are default ones and the setters drop what they get, so the texts on a
    // page come from the lists.
    MNHeaderFooter header() const override { return MNHeaderFooter(); }
    void setHeader(const MNHeaderFooter &) override { }
    MNHeaderFooter footer() const override { return MNHeaderFooter(); }
    void setFooter(const MNHeaderFooter &) override { }
    QString emptyHint() const override { return rows.isEmpty() ? QStringLiteral("Nothing") : QString(); }
    QString viewName() const override { return QStringLiteral("test_page"); }

protected:
    // Runs when the view rebuilds. Each kind of page has its own branch that returns, so the lists
    // are not mixed; with all of them empty the page is started and left without content, which is
    // the empty pane some tests need.
    void buildContent() override
    {
        // Comes before the branches because each of them adds to page().body().
        page().startPage(QStringLiteral("Test"), QColor(), QStringLiteral("text/html"));
        for (qsizetype t = 0; t < tables.size(); ++t) {
            if (t > 0)
                page().addBreaks(page().body(), breaksBetween);
            const QDomElement tbody = page().addTable(page().body(), QStringLiteral("100%"), 0, 0,
                                                      2, QString(), QColor(), QColor(), QFont());
            // A null grid selects ordinary cells below. The grid gets the same 0 and 2 that its
            // table got, so the two forms differ in how rows are held and not in these numbers.
            MNPageGrid *grid = tablesAsGrids ? &page().addGrid(tbody, 0, 2) : nullptr;
            for (const QString &text : tables.at(t)) {
                if (grid) {
                    grid->addRow();
                    grid->addCell(text, QStringLiteral("left"), QColor(), QColor(), false, 0);
                } else {
                    // Each text gets a row of its own here, to match the one-cell rows of the grid
                    // form.
                    page().addStyledCell(page().addRow(tbody, true), text, QStringLiteral("left"),
                                         QString(), QColor(), QColor(), false, QFont(),
                                         QStringLiteral("top"), false, false, QString(), 0);
                }
            }
        }
        if (!tables.isEmpty())
            return;
        if (!gridColumns.isEmpty()) {
            // Both styles are set before the first cell is added, because addGridCell() and
            // addGridSecondaryCell() below take no style of their own. The first is bold for the
            // heading, the second is not.
            page().setCellStyle(QStringLiteral("left"), QString(), QColor(), QColor(), true,
                                QFont(), 0);
            page().setSecondaryCellStyle(QStringLiteral("left"), QString(), QColor(), QColor(),
                                         false, QFont());
            // The outer table has a single row with one cell for each column; each cell then holds
            // its own table and grid. Three columns give three grids side by side.
            const QDomElement outer = page().addTable(page().body(), QString(), 0, 10, 2,
                                                      QString(), QColor(), QColor(), QFont());
            const QDomElement row = page().addRow(outer, true);
            for (qsizetype c = 0; c < gridColumns.size(); ++c) {
                const QDomElement cell = page().addCell(row, QString());
                const QDomElement inner = page().addTable(cell, QString(), 0, 0, 1, QString(),
                                                          QColor(), QColor(), QFont());
                MNPageGrid &grid = page().addGrid(inner, 0, 1);
                grid.addRow();
                page().addGridCell(grid, QStringLiteral("Column %1").arg(c));
                // Follows the heading cell at once: the heading spans the two columns that the
                // rows below fill with a number and a text.
                grid.setSpans(2, 1);
                for (qsizetype r = 0; r < gridColumns.at(c).size(); ++r) {
                    grid.addRow();
                    // Numbers start at 0, so a column's first row reads "0." beside its text.
                    page().addGridSecondaryCell(grid, QStringLiteral("%1.").arg(r));
                    page().addGridSecondaryCell(grid, gridColumns.at(c).at(r));
                }
            }
            return;
        }
        if (!gridCells.isEmpty()) {
            const QDomElement tbody = page().addTable(page().body(), QStringLiteral("100%"), 0, 0,
                                                      2, QString(), QColor(), QColor(), QFont());
            MNPageGrid &grid = page().addGrid(tbody, 0, 2);
            // Each pair is a row with one cell: first is the text, second the alignment, passed on
            // as given.
            for (const auto &cell : std::as_const(gridCells)) {
                grid.addRow();
                grid.addCell(cell.first, cell.second, QColor(), QColor(), false, 0);
            }
            return;
        }
        if (rows.isEmpty())
            return;
        page().addBreaks(page().body(), leadingBreaks);
        const QDomElement tbody = page().addTable(page().body(), QStringLiteral("100%"), 0, 0, 2,
                                                  QString(), QColor(), QColor(), QFont());
        for (const QStringList &cells : std::as_const(rows)) {
            const QDomElement row = page().addRow(tbody, true);
            for (const QString &cell : cells)
                page().addCell(row, cell);
        }
        // Four breaks, a table without rows and three more breaks end the page. They give the copy
        // test trailing blank space to deal with, which is also why tests trim the plain text
        // before they compare it.
        page().addBreaks(page().body(), 4);
        page().addTable(page().body(), QString(), 0, 0, 2, QString(), QColor(), QColor(), QFont());
        page().addBreaks(page().body(), 3);
    }
};

// The columns of a band of a picture that hold ink.
QList<int> inkColumns(const QImage &image, int top, int bottom)
{
    // Filled from left to right with each column at most once, so first() and last() are the left
    // and right edges of the ink.
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        // The band is clamped to the picture, so a row that reaches past an edge is read as far as
        // the picture goes; a band wholly outside gives an empty list.
        for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
            if (image.pixelColor(x, y).lightness() < 128) {
                columns << x;
                // One dark pixel is enough; going on would list the column again.
                break;
            }
        }
    }
    return columns;
}

// The rows of a picture that hold ink: pixels darker than the threshold.
QList<int> inkRows(const QImage &image, int threshold = 128)
{
    // Filled from top to bottom without repeats, so first() is the top edge of the ink.
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Strictly darker: with the default threshold a lightness of 127 counts as ink and 128
            // does not. Callers with faint text pass a higher threshold.
            if (image.pixelColor(x, y).lightness() < threshold) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

// The grid rows of a shown page, each drawn alone: its picture and band.
struct DrawnGridRow
{
    // The whole page, the same picture in each entry; top and bottom mark the row's band in it.
    // QImage shares its pixels between copies, so this costs little.
    QImage picture;
    int top = 0;
    int bottom = 0;
};

// Draws the document once, then walks its blocks and notes where each grid row was laid out. The
// result is in document order, so rows[1] is the second grid row.
QList<DrawnGridRow> drawnGridRows(QTextDocument *text)
{
    // As large as the laid-out document and drawn without offset or scale, so a layout coordinate
    // is also a pixel coordinate. A caller that wants a fixed width sets it on the document first.
    QImage picture(text->size().toSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        text->drawContents(&painter);
    }
    QList<DrawnGridRow> rows;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        const QTextBlock::iterator it = block.begin();
        // A grid row is known by the object type of its block's first fragment. Empty blocks have
        // no fragment, so atEnd() has to be tested before the fragment is read.
        if (it.atEnd() || it.fragment().charFormat().objectType() != MNGridRows::kObjectType)
            continue;
        const QRectF box = text->documentLayout()->blockBoundingRect(block);
        // Fractions are cut off: a block from 20.6 to 38.4 gives the band 20 to 38.
        rows.append({ picture, int(box.top()), int(box.bottom()) });
    }
    return rows;
}

// Answers the print hand-over and records drops.
class TextShell : public MNStubShell
{
public:
    // Not owned here; init() sets it and cleanup() deletes the document after the shell.
    MNDocument *document = nullptr;
    // False to begin with, so print() meets a missing printer until a test sets this.
    bool printerValid = false;
    int printed = 0;
    int dropped = 0;

    MNDocument *getDocument() const override { return document; }
    void addUndoCheckpoint(const QString &) override { }
    // Adds the print dialog to whatever the base class offers, so that a print command can get as
    // far as runPrintDialog().
    bool isDialogAvailable(MNShellDialog dialog) const override
    {
        return dialog == MNShellDialog::Print || MNStubShell::isDialogAvailable(dialog);
    }
    bool isPrinterUsable() const override { return printerValid; }
    // Counts the call and reports success without opening a dialog that would wait for a user.
    bool runPrintDialog(QWidget *, MNPrintable *, MNDocument *) override
    {
        ++printed;
        return true;
    }
    // Counts each drop, taken or not, and takes just the data that carries URLs.
    bool postDroppedData(const QMimeData *data) override
    {
        ++dropped;
        return data->hasUrls();
    }
};

// The printer writes A4 sheets into the PDF file at `path`.
void printToA4Pdf(QPrinter &printer, const QString &path)
{
    // Called before painting starts, while format, paper and file can still be chosen. The fixed
    // A4 paper keeps page counts from depending on the default of the machine that runs the tests.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(path);
}

// The view's page into an A4 PDF at path: exported, or through the print
// window's path at its largest scale, near the export's. The pages written.
int printViewToPdf(MNTextView *view, const QString &path, bool exported, bool centred,
                   int *across)
{
    // The two ways of printing share this set-up. An export leaves the scale and the paging to
    // paintPages(), so centred has no effect there and *across stays 1; the other way counts the
    // pages first and then renders them one by one.
    QPrinter printer(QPrinter::HighResolution);
    printToA4Pdf(printer, path);
    *across = 1;
    if (exported)
        return view->paintPages(&printer);
    // Turns a percentage into a factor, as 150 would become 1.5.
    const double scale = MNPrintPages::kMaxPercentage / 100.0;
    int down = 0;
    const int pages = view->pagesForScale(printer.width(), printer.height(), scale, across, &down);
    // Declared after the printer and so destroyed before it, which ends the PDF before the caller
    // opens the file.
    QPainter painter(&printer);
    // Pages count from 1. The printer begins on its first sheet, so a new one is asked for from
    // page 2 on; asking on page 1 as well would put a blank sheet in front.
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            printer.newPage();
        view->render(printer.width(), printer.height(), scale, centred, 0, 0, page, &painter);
    }
    return pages;
}

// What is wrong with the rows of a PDF: a word across a page's edge, or a
// row's name printed other than once.
QStringList printedRowFaults(const QString &path, const QStringList &names)
{
    // Returns an empty list when all is well. Words are counted by their exact text, so the names
    // must be single words without blanks and differ from any other word on the page.
    const QList<MNPdfWord> words = pdfWords(path);
    // Without this, a missing tool would show up as one fault for each name instead of one message
    // that tells the cause.
    if (words.isEmpty())
        return { QStringLiteral("pdftotext (poppler-utils) reads nothing back") };
    QHash<QString, int> seen;
    QStringList faults;
    for (const MNPdfWord &word : words) {
        // Half a unit is allowed at the foot for rounding: on a page 842 high a word that ends at
        // 842.4 passes and one that ends at 842.6 is a fault.
        if (word.box.top() < 0 || word.box.bottom() > word.pageSize.height() + 0.5)
            faults << QStringLiteral("%1 across the edge of page %2").arg(word.text).arg(word.page);
        ++seen[word.text];
    }
    for (const QString &name : names) {
        // A name that was not found counts as 0, so lost rows and doubled rows are caught by the
        // same test.
        if (seen.value(name) != 1)
            faults << QStringLiteral("%1 printed %2 times").arg(name).arg(seen.value(name));
    }
    return faults;
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. It treats init, cleanup
// and the names ending in _data specially: the first two surround each run, the last supply the
// rows of the test they are named after.
class TestTextView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hiddenChangesRebuildOnceWhenShown();
    void emptyPaneOffersNoCommands();
    void optionSettersMarkModifiedOnce_data();
    void optionSettersMarkModifiedOnce();
    void restoredOptionsLeaveThePlanAlone();
    void copyPutsRichTextOnTheClipboard();
    void dragsOfGuestsAreRefusedAndFilesTaken();
    void printWithoutPrinterSaysSo();
    void rendersPagesIntoPdf();
    void printedPagesFollowTheText();
    void centresAcrossEveryPage();
    void pdfPagesNeverCutALine_data();
    void pdfPagesNeverCutALine();
    void pasteOpensTheFileItWrote_data();
    void pasteOpensTheFileItWrote();
    void pdfKeepsHeadingsWithTheirRows();
    void longGridPutsEveryRowOnOnePage_data();
    void longGridPutsEveryRowOnOnePage();
    void gridCellsSitAsAligned_data();
    void gridCellsSitAsAligned();
    void gridCellsReadRightToLeft_data();
    void gridCellsReadRightToLeft();
    void gridsStandApartAsTablesDo_data();
    void gridsStandApartAsTablesDo();
    void gridsInCellsKeepEveryRow_data();
    void gridsInCellsKeepEveryRow();

public slots:
    // A public slot, so Qt Test does not run it as a test and QDesktopServices can call it by
    // name. It notes the local path instead of starting an application.
    void openedFile(const QUrl &url) { m_openedFiles << url.toLocalFile(); }

private:
    // cleanup() deletes the shell and the document. The view is set into the shell as its central
    // widget and is not deleted by itself.
    MNDocument *m_doc = nullptr;
    TextShell *m_shell = nullptr;
    PageView *m_view = nullptr;
    // One entry for each message box, as icon number, text and buttons parted by bars.
    QStringList m_messages;
    // Not cleared by init(), so a test that looks at it has to clear it first.
    QStringList m_openedFiles;
};

// Makes the objects in the order they depend on each other: the shell can already answer
// getDocument() when the view is made with both. The shell is not shown, so each test starts with
// a hidden view and shows it when it needs a layout.
void TestTextView::init()
{
    m_doc = new MNDocument;
    m_shell = new TextShell;
    m_shell->document = m_doc;
    m_view = new PageView(m_shell, m_doc);
    m_shell->setCentralWidget(m_view);
    m_messages.clear();
    // Takes the place of real message boxes and answers at once with 0, so a test does not wait
    // for a click. The buttons are joined by slashes, empty ones too: OK and two empty names give
    // "OK//".
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages << QString::number(request.icon) + QLatin1Char('|') + request.text + QLatin1Char('|')
                        + request.buttons.join(QLatin1Char('/'));
        return 0;
    });
}

// The hook goes first because it holds this object's pointer. The shell goes before the document,
// since shell and view point to the document.
void TestTextView::cleanup()
{
    setMessageBoxTestHook({});
    delete m_shell;
    delete m_doc;
}

// Three changes to a hidden view cost one build, made when it is shown. buildCount() therefore
// goes from 0 to 1, then to 2 with one edit of a visible view.
void TestTextView::hiddenChangesRebuildOnceWhenShown()
{
    m_view->rows = { { "a" } };
    emit m_doc->eventEditGuests({});
    emit m_doc->eventNewTable(nullptr);
    emit m_doc->eventEditGroups({});
    QCOMPARE(m_view->buildCount(), 0);
    QVERIFY(m_view->isRefreshPending());

    m_shell->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_shell));
    QCOMPARE(m_view->buildCount(), 1);
    QVERIFY(!m_view->isRefreshPending());
    // Trimmed because the page ends in line breaks and an empty table.
    QCOMPARE(m_view->toPlainText().trimmed(), QStringLiteral("a"));

    // Visible: each change rebuilds at once; a group edit only once.
    emit m_doc->eventEditGroups({});
    QCOMPARE(m_view->buildCount(), 2);
    // Clearing empties the text without a build, so the count stays at 2.
    emit m_doc->eventClear();
    QCOMPARE(m_view->buildCount(), 2);
    QVERIFY(m_view->isEmptyText());
}

// The commands follow the content: after a refresh without rows all three are off, and one row
// with one cell is enough to turn them on.
void TestTextView::emptyPaneOffersNoCommands()
{
    m_shell->show();
    m_view->refresh();
    QVERIFY(!m_view->canPrint());
    QVERIFY(!m_view->canCopy());
    QVERIFY(!m_view->canSelectAll());
    m_view->rows = { { "a" } };
    m_view->refresh();
    QVERIFY(m_view->canPrint());
    QVERIFY(m_view->canCopy());
    QVERIFY(m_view->canSelectAll());
}

void TestTextView::optionSettersMarkModifiedOnce_data()
{
    using Setter = std::function<void(MNTextView *)>;
    // Each row pairs a call on the view with a test of the options it leaves behind, so one test
    // body serves all setters.
    QTest::addColumn<Setter>("setter");
    QTest::addColumn<std::function<bool(const MNChartOptions &)>>("check");
    QTest::newRow("columns") << Setter([](MNTextView *v) { v->setNumColumns(3); })
                             << std::function<bool(const MNChartOptions &)>(
                                        [](const MNChartOptions &o) { return o.columns == 3; });
    QTest::newRow("same value")
            << Setter([](MNTextView *v) { v->setShowTables(true); })
            << std::function<bool(const MNChartOptions &)>(
                       [](const MNChartOptions &o) { return o.showTables; });
    // One call changes two options, and the test still expects a single modified signal.
    QTest::newRow("by group")
            << Setter([](MNTextView *v) { v->setByGuest(false, 4); })
            << std::function<bool(const MNChartOptions &)>(
                       [](const MNChartOptions &o) { return !o.byGuest && o.nameOrder == 4; });
    // 10 is the highest name order kept, so 99 ends as 10.
    QTest::newRow("name order clamped")
            << Setter([](MNTextView *v) { v->setNameOrder(99); })
            << std::function<bool(const MNChartOptions &)>(
                       [](const MNChartOptions &o) { return o.nameOrder == 10; });
    // Index 5 has no field to belong to, so the list stays empty; the call still counts as one
    // change.
    QTest::newRow("custom field beyond the list")
            << Setter([](MNTextView *v) { v->setShowCustomField(5, true); })
            << std::function<bool(const MNChartOptions &)>(
                       [](const MNChartOptions &o) { return o.customFields.isEmpty(); });
}

void TestTextView::optionSettersMarkModifiedOnce()
{
    using Setter = std::function<void(MNTextView *)>;
    QFETCH(Setter, setter);
    QFETCH(std::function<bool(const MNChartOptions &)>, check);
    // Set up before the setter runs, so that it catches the signal sent during the call.
    QSignalSpy modified(m_doc, &MNDocument::eventModified);
    setter(m_view);
    QCOMPARE(modified.count(), 1);
    QVERIFY(check(m_view->options()));
    // Hidden: only marked for the next show.
    QCOMPARE(m_view->buildCount(), 0);
    QVERIFY(m_view->isRefreshPending());
}

// Options given through restoreOptions() are not an edit: no modified signal, nothing to save and
// no build, though the view is visible. They take effect with the next eventRefresh().
void TestTextView::restoredOptionsLeaveThePlanAlone()
{
    m_shell->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_shell));
    // Read after the window is exposed, so that the build made on showing is not put down to
    // restoreOptions().
    const int builds = m_view->buildCount();
    QSignalSpy modified(m_doc, &MNDocument::eventModified);
    MNChartOptions options;
    options.columns = 4;
    // Below the range; the last check finds 0, while columns passes through as 4.
    options.nameOrder = -3;
    options.showMeal = true;
    m_view->restoreOptions(options);
    QCOMPARE(modified.count(), 0);
    QVERIFY(!m_doc->needsSaving());
    QCOMPARE(m_view->buildCount(), builds);
    emit m_doc->eventRefresh();
    QCOMPARE(m_view->buildCount(), builds + 1);
    QVERIFY(!m_view->isRefreshPending());
    QCOMPARE(m_view->options().columns, 4);
    QCOMPARE(m_view->options().nameOrder, 0);
}

// The rows hold a non-ASCII letter and a text that looks like a tag, and the page begins and ends
// in blank lines, so both encoding and trimming are put to the test.
void TestTextView::copyPutsRichTextOnTheClipboard()
{
    m_shell->show();
    m_view->rows = { { "a", "b" }, { "Zoë", "<i>" } };
    m_view->leadingBreaks = 3;
    m_view->refresh();
    m_view->copyToClipboard();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    // The order counts as well as the set, since the lists are compared item by item.
    QCOMPARE(data->formats(), (QStringList { "HTML format", "text/html", "text/plain" }));
    const QString text = data->text();
    // The three leading breaks must not reach the plain text, and further down no two blank lines
    // may follow each other.
    QVERIFY(!text.startsWith(QStringLiteral("\r\n")));
    QVERIFY(!text.contains(QStringLiteral("\r\n\r\n\r\n")));
    // A tab follows each cell, the last of a row too, so the first row reads a, tab, b, tab and
    // then the line end.
    QVERIFY(text.startsWith(QStringLiteral("a\tb\t\r\nZoë\t<i>\t")));
    QCOMPARE(data->html(), m_view->html());
    // The markup escapes the opening bracket and leaves the closing one as it is, while the plain
    // text above keeps both.
    QVERIFY(m_view->html().contains(QStringLiteral("&lt;i>")));
}

// Follows a drag through enter, move and drop with events sent straight to the viewport. The view
// tells drags apart by their data: guests are refused at the move, files are taken, plain text is
// refused at the enter.
void TestTextView::dragsOfGuestsAreRefusedAndFilesTaken()
{
    m_shell->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_shell));
    const QPoint where = m_view->viewport()->rect().center();

    QMimeData guests;
    guests.setData(MNDrag::guestMimeType(), "x");
    // The guests carry a file URL too, so this shows that the guest type outweighs the file; the
    // same URL alone is taken below.
    guests.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/a.csv")) });
    // A move reaches the view whose enter it accepted.
    QDragEnterEvent enterGuests(where, Qt::CopyAction, &guests, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &enterGuests);
    QVERIFY(enterGuests.isAccepted());
    QDragMoveEvent refused(where, Qt::CopyAction, &guests, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &refused);
    QVERIFY(!refused.isAccepted());

    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/a.csv")) });
    QDragEnterEvent enterFiles(where, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &enterFiles);
    QDragMoveEvent taken(where, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &taken);
    QVERIFY(taken.isAccepted());

    QMimeData text;
    text.setText(QStringLiteral("x"));
    QDragEnterEvent enterText(where, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &enterText);
    QVERIFY(!enterText.isAccepted());

    // The enter with plain text was refused, so the files have to enter again before they can be
    // dropped.
    QApplication::sendEvent(m_view->viewport(), &enterFiles);
    QDropEvent drop(where, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &drop);
    // Enter and move events must not reach postDroppedData(), so one drop gives a count of 1.
    QCOMPARE(m_shell->dropped, 1);
    QVERIFY(drop.isAccepted());
}

// Works on a hidden view. The first call ends in the message; once the printer is usable, the
// second reaches the shell's print dialog and adds no message.
void TestTextView::printWithoutPrinterSaysSo()
{
    m_view->print();
    QCOMPARE(m_messages,
             QStringList { "3|No printer detected. Please install a printer and re-start "
                           "Mensaro.|OK//" });
    m_shell->printerValid = true;
    m_view->print();
    QCOMPARE(m_shell->printed, 1);
    QCOMPARE(m_messages.size(), 1);
}

// Guards against a picture of a page outliving the text it was made from. Page 2 is rendered twice
// to show that equal text gives equal pictures, and then once more after a change.
void TestTextView::printedPagesFollowTheText()
{
    m_shell->show();
    for (int i = 0; i < 200; ++i)
        m_view->rows << QStringList { QStringLiteral("Guest %1").arg(i) };
    m_view->refresh();
    // Fits the text's width to the 400 pixels of the picture: a print width of 800 gives a scale
    // of 0.5.
    const double scale = 400.0 / m_view->printRect().width();
    QPixmap first, again, changed;
    QVERIFY(m_view->renderToPixmap(400, 300, scale, false, 0, 0, 2, &first));
    QVERIFY(m_view->renderToPixmap(400, 300, scale, false, 0, 0, 2, &again));
    QCOMPARE(again.toImage(), first.toImage());
    // New text of the same length: page 2 shows it, not the earlier copy.
    for (QStringList &row : m_view->rows)
        row.first().replace(QStringLiteral("Guest"), QStringLiteral("Table"));
    // Both words have five letters and the number of rows is the same, so the paging gives no hint
    // of a change and the text itself has to be noticed.
    m_view->refresh();
    QVERIFY(m_view->renderToPixmap(400, 300, scale, false, 0, 0, 2, &changed));
    QVERIFY(changed.toImage() != first.toImage());
}

// Renders the same pages with and without centring and compares where their ink starts. The
// difference across is known beforehand, so it is checked as a number; down the page only the
// direction is checked.
void TestTextView::centresAcrossEveryPage()
{
    m_shell->show();
    for (int i = 0; i < 200; ++i)
        m_view->rows << QStringList { QStringLiteral("Guest %1").arg(i) };
    m_view->refresh();
    // Half the page's width: a column of pages, one across.
    const double width = m_view->printRect().width();
    // At this scale the text takes 200 of the 400 pixels, whatever its width is.
    const double scale = 0.5 * 400.0 / width;
    int across = 0;
    int down = 0;
    // More than three pages, so that pages 1 to 3 all exist and hold text.
    QVERIFY(m_view->pagesForScale(400, 300, scale, &across, &down) > 3);
    QCOMPARE(across, 1);
    // Half the free width in page units, turned back into pixels. With a width of 800 the scale is
    // 0.25 and (1600 - 800) * 0.5 * 0.25 gives 100; other widths come to 100 as well.
    const int shift = int(std::round((400.0 / scale - width) * 0.5 * scale));
    QVERIFY(shift > 50);
    for (int page : { 1, 2, 3 }) {
        QPixmap centred, plain;
        QVERIFY(m_view->renderToPixmap(400, 300, scale, true, 0, 0, page, &centred));
        QVERIFY(m_view->renderToPixmap(400, 300, scale, false, 0, 0, page, &plain));
        const QImage c = centred.toImage();
        const QImage p = plain.toImage();
        const QList<int> plainInk = inkColumns(p, 0, p.height());
        // The whole height is searched, so the leftmost ink of any line on the page counts. The
        // comparison below allows 2 pixels for rounding.
        const QList<int> centredInk = inkColumns(c, 0, c.height());
        QVERIFY2(!plainInk.isEmpty() && !centredInk.isEmpty(), qPrintable(QString::number(page)));
        // Moved across by half the room the page leaves beside the text...
        QVERIFY2(std::abs(centredInk.first() - plainInk.first() - shift) <= 2,
                 qPrintable(QStringLiteral("page %1: %2 against %3, shift %4")
                                    .arg(page)
                                    .arg(centredInk.first())
                                    .arg(plainInk.first())
                                    .arg(shift)));
        // ...and down: the first page's text lower, the pages after it
        // each starting on a whole line at the top, as uncentred.
        const QList<int> centredRows = inkRows(c);
        const QList<int> plainRows = inkRows(p);
        QVERIFY(!centredRows.isEmpty() && !plainRows.isEmpty());
        if (page == 1)
            QVERIFY2(centredRows.first() > plainRows.first(),
                     qPrintable(QStringLiteral("%1 against %2")
                                        .arg(centredRows.first())
                                        .arg(plainRows.first())));
        else
            QCOMPARE(centredRows.first(), plainRows.first());
    }
    // The block of pages stays the one the text takes.
    QCOMPARE(m_view->pagesForPrintout(400, 300, scale, true, 0, 0, nullptr, nullptr),
             across * down);

    // One page: centring moves the text both ways.
    const double small = 0.5 * std::min(400.0 / m_view->printRect().width(),
                                        300.0 / m_view->printRect().height());
    // At half the scale that fits both ways the page takes at most 150 of the 300 pixels in
    // height. At least 150 stay free, so centring has room for far more than the 10 pixels asked
    // for below.
    QCOMPARE(m_view->pagesForScale(400, 300, small, nullptr, nullptr), 1);
    QPixmap centred, plain;
    QVERIFY(m_view->renderToPixmap(400, 300, small, true, 0, 0, 1, &centred));
    QVERIFY(m_view->renderToPixmap(400, 300, small, false, 0, 0, 1, &plain));
    // The text drawn this small is only a shade darker than the page.
    const auto marks = [](const QImage &image) {
        // The threshold comes from the bottom right pixel, which is plain background here: a
        // lightness of 255 makes anything below 251 count as ink. The default of 128 would miss
        // text this small.
        return inkRows(image, image.pixelColor(image.width() - 1, image.height() - 1).lightness() - 4);
    };
    const QList<int> centredRows = marks(centred.toImage());
    const QList<int> plainRows = marks(plain.toImage());
    QVERIFY(!centredRows.isEmpty() && !plainRows.isEmpty());
    QVERIFY2(centredRows.first() > plainRows.first() + 10,
             qPrintable(QStringLiteral("%1 against %2").arg(centredRows.first()).arg(plainRows.first())));
}

// Ten rows must fit on one sheet; 400 rows force page breaks, where lines could be cut.
void TestTextView::pdfPagesNeverCutALine_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("onePage");
    QTest::newRow("short page: one sheet") << 10 << true;
    QTest::newRow("long page: sheets as needed") << 400 << false;
}

// The PDF of a pane keeps its size over as many sheets as it needs; each
// line is on exactly one sheet.
void TestTextView::pdfPagesNeverCutALine()
{
    QFETCH(int, rows);
    QFETCH(bool, onePage);
    m_shell->show();
    for (int i = 0; i < rows; ++i)
        m_view->rows << QStringList { QStringLiteral("Guest %1").arg(i),
                                      QStringLiteral("Table %1").arg(i % 10) };
    m_view->refresh();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pane.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printToA4Pdf(printer, path);
    // The file is read while the printer still exists, so paintPages() has to finish the PDF
    // before it returns.
    const int pages = m_view->paintPages(&printer);
    QCOMPARE(pdfPageCount(path), pages);
    if (onePage) {
        QCOMPARE(pages, 1);
    } else {
        // 400 lines at their shown size: more than five A4 sheets.
        QVERIFY2(pages > 5, qPrintable(QString::number(pages)));
    }
    // Counts the sheets' mentions of each guest by number. A line cut by a page break would be
    // read on both sheets and come to 2.
    QMap<int, int> seen;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(path, page);
        // Null text means that the tool failed, which is different from a sheet without text.
        QVERIFY2(!text.isNull(), "pdftotext (poppler-utils) reads the PDF back");
        const QRegularExpression guest(QStringLiteral("Guest (\\d+)\\b"));
        for (auto match = guest.globalMatch(text); match.hasNext();)
            ++seen[match.next().captured(1).toInt()];
    }
    // As many guests as rows means none is lost; the loop after it makes sure none is doubled.
    QCOMPARE(seen.size(), rows);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("Guest %1 on %2 pages")
                                                     .arg(it.key())
                                                     .arg(it.value())));
}

// Pages the view by hand with pagesForScale() and render(), the way a print job does, and then
// looks into the raw PDF to count its pages.
void TestTextView::rendersPagesIntoPdf()
{
    m_shell->show();
    for (int i = 0; i < 300; ++i)
        m_view->rows << QStringList { QStringLiteral("Guest %1").arg(i), QStringLiteral("Table %1").arg(i % 10) };
    m_view->refresh();
    const QRectF rect = m_view->printRect();
    QVERIFY(rect.width() > 0 && rect.height() > 0);
    // The print width is a whole number.
    QCOMPARE(rect.width(), std::ceil(rect.width()));

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("report.pdf")));
    // The printable area in the printer's own pixels, without the margins. The scale below fits
    // the text to its width, which is why one page across is expected.
    const QRect pageRect = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale = double(pageRect.width()) / rect.width();
    int across = 0;
    int down = 0;
    const int pages = m_view->pagesForScale(pageRect.width(), pageRect.height(), scale, &across, &down);
    QCOMPARE(across, 1);
    QVERIFY(down > 1);
    QPainter painter(&printer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            printer.newPage();
        m_view->render(pageRect.width(), pageRect.height(), scale, true, 0, 0, page, &painter);
    }
    // A scale of 0 paints nothing and leaves the painter as it was.
    const QTransform before = painter.transform();
    // Uses page 1 again, after the last page, so the painter's transform is the thing to watch.
    m_view->render(pageRect.width(), pageRect.height(), 0.0, true, 0, 0, 1, &painter);
    QCOMPARE(painter.transform(), before);
    // Ends the PDF, so that the file is complete before it is read.
    painter.end();
    QFile pdf(dir.filePath(QStringLiteral("report.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // The character after "/Page" keeps the "/Type /Pages" node of the page tree out of the count.
    // It may be a line feed, a carriage return or a blank, so the three counts are added.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
             qsizetype(pages));

    // A picture of page 2 shows the background and some text.
    QPixmap picture;
    QVERIFY(m_view->renderToPixmap(400, 300, 400.0 / rect.width(), false, 0, 0, 2, &picture));
    QVERIFY(!picture.isNull());
}

void TestTextView::pasteOpensTheFileItWrote_data()
{
    QTest::addColumn<bool>("spreadsheet");
    QTest::newRow("spreadsheet") << true;
    QTest::newRow("word processor") << false;
}

// Both targets put the page's HTML on the clipboard and open one file, which differs in kind: a
// workbook with one sheet, or the same HTML saved as UTF-8.
void TestTextView::pasteOpensTheFileItWrote()
{
    QFETCH(bool, spreadsheet);
    m_shell->show();
    m_view->rows = { { "a", "b" }, { "Zoë", "<i>" } };
    m_view->refresh();
    // An earlier copy could hold the same HTML and let the check below pass without a paste.
    QApplication::clipboard()->clear();
    m_openedFiles.clear();
    // Files opened through QDesktopServices come to openedFile() from here on. The handler is
    // removed right after the paste, before any check can leave the function early.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openedFile");
    pasteTextViewIntoApplication(m_view, spreadsheet ? MNPasteTarget::Spreadsheet
                                                     : MNPasteTarget::WordProcessor);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
    QCOMPARE(QApplication::clipboard()->mimeData()->html(), m_view->html());
    QCOMPARE(m_openedFiles.size(), 1);
    const QString path = m_openedFiles.first();
    QCOMPARE(QFileInfo(path).suffix(), spreadsheet ? QStringLiteral("xlsx") : QStringLiteral("html"));
    if (spreadsheet) {
        const MNSpreadsheetSheetList sheets = spreadsheetSheetList(path);
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets.first().first, QStringLiteral("Mensaro"));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), m_view->html());
    }
    // No pane, no paste.
    pasteTextViewIntoApplication(nullptr, MNPasteTarget::WordProcessor);
    // The count is still 1, so the call without a view opened nothing.
    QCOMPARE(m_openedFiles.size(), 1);
}

// A group's heading never ends a PDF page with its rows on the next; every
// guest is on exactly one page.
void TestTextView::pdfKeepsHeadingsWithTheirRows()
{
    const int groups = 120;
    // This view takes m_view's place in the shell, so the rest of the test works with the local
    // pointer.
    auto *view = new MNGroupedTextView(m_shell, groups);
    m_shell->setCentralWidget(view);
    m_shell->resize(700, 500);
    m_shell->show();
    view->refresh();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("groups.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printToA4Pdf(printer, path);
    const int pages = view->paintPages(&printer);
    QVERIFY(pages > 3);
    // Lines are kept page by page, because the fault looked for is a heading as the last line of
    // one page with its rows on the next.
    const QList<QStringList> lines = pdfPageLines(path, pages);
    QCOMPARE(lines.size(), pages);
    const QStringList faults = groupedPrintFaults(lines, groups);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void TestTextView::longGridPutsEveryRowOnOnePage_data()
{
    QTest::addColumn<bool>("exported");
    QTest::newRow("File > Export, PDF") << true;
    QTest::newRow("File > Print") << false;
}

// Hundreds of pages of a large table: each page starts where the layout
// starts it, so no row is drawn under the foot of the page before its own,
// and each row is on exactly one page, whole.
void TestTextView::longGridPutsEveryRowOnOnePage()
{
    QFETCH(bool, exported);
    // Over 300 pages, an error of a fraction of a row on each page would add up to a visible
    // shift, which a short table would not show.
    const int rows = 24000;
    m_shell->resize(400, 300);
    m_shell->show();
    for (int i = 0; i < rows; ++i)
        m_view->gridCells << qMakePair(QStringLiteral("R%1").arg(i, 5, 10, QLatin1Char('0')),
                                       QStringLiteral("left"));
    m_view->refresh();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    int across = 0;
    const int pages = printViewToPdf(m_view, path, exported, true, &across);
    QCOMPARE(across, 1);
    QVERIFY2(pages > 300, qPrintable(QString::number(pages)));
    // Zeros fill the numbers to five digits, so row 7 is R00007: one word, and not part of another
    // row's name.
    QStringList names;
    for (int i = 0; i < rows; ++i)
        names << QStringLiteral("R%1").arg(i, 5, 10, QLatin1Char('0'));
    const QStringList faults = printedRowFaults(path, names);
    // Shows the first ten faults and the total, since one shift could spoil thousands of rows.
    QVERIFY2(faults.isEmpty(),
             qPrintable(faults.mid(0, 10).join(QStringLiteral("; "))
                        + QStringLiteral(" (%1 faults)").arg(faults.size())));
}

void TestTextView::gridCellsSitAsAligned_data()
{
    QTest::addColumn<QString>("align");
    QTest::newRow("left") << QStringLiteral("left");
    QTest::newRow("centre") << QStringLiteral("center");
    QTest::newRow("right") << QStringLiteral("right");
}

// A large table's rows, drawn by the view itself, put each cell's text where
// its alignment says: against the left edge, in the middle or against the
// right edge of the cell.
void TestTextView::gridCellsSitAsAligned()
{
    QFETCH(QString, align);
    m_shell->resize(600, 400);
    m_shell->show();
    // A wide first row makes the one column as wide as the page.
    m_view->gridCells = { { QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), QStringLiteral("left") },
                          { QStringLiteral("Mmm"), align } };
    m_view->refresh();
    QTextDocument *text = m_view->textDocument();
    // Set after the refresh and before the drawing: it lays the text out again at a fixed width,
    // so the positions do not depend on the window or its scroll bar.
    text->setTextWidth(500);
    const QList<DrawnGridRow> rows = drawnGridRows(text);
    QCOMPARE(rows.size(), 2);
    const QList<int> wide = inkColumns(rows[0].picture, rows[0].top, rows[0].bottom);
    const QList<int> ink = inkColumns(rows[1].picture, rows[1].top, rows[1].bottom);
    QVERIFY(!wide.isEmpty() && !ink.isEmpty());
    // The cell's edges: the table spans the text width less the margins.
    const double margin = text->documentMargin();
    const double cellLeft = margin;
    // With a margin of 4 the cell runs from 4 to 496.
    const double cellRight = text->textWidth() - margin;
    const double inkWidth = ink.last() - ink.first();
    // The text has to be narrow against the cell. If it filled the cell, left, middle and right
    // would look alike and the checks below would prove nothing.
    QVERIFY2(inkWidth < 100, qPrintable(QString::number(inkWidth)));
    const QString where = QStringLiteral("ink %1-%2 in %3-%4")
                                  .arg(ink.first())
                                  .arg(ink.last())
                                  .arg(cellLeft)
                                  .arg(cellRight);
    if (align == QLatin1String("left")) {
        QVERIFY2(ink.first() - cellLeft < 10, qPrintable(where));
    } else if (align == QLatin1String("right")) {
        QVERIFY2(cellRight - ink.last() < 10, qPrintable(where));
    } else {
        // Compares the middle of the ink with the middle of the cell, 250 in a layout 500 wide, so
        // the width of the text does not matter.
        const double middle = (ink.first() + ink.last()) / 2.0;
        QVERIFY2(std::abs(middle - (cellLeft + cellRight) / 2) < 10, qPrintable(where));
    }
}

void TestTextView::gridCellsReadRightToLeft_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("align");
    // A short word, then a long one: read from the right, the short word is
    // drawn to the right of the long one.
    QTest::newRow("Hebrew, left") << QString::fromUtf8("\u05d0 \u05d1\u05d1\u05d1\u05d1\u05d1\u05d1\u05d1\u05d1")
                                 << QStringLiteral("left");
    QTest::newRow("Hebrew, centre") << QString::fromUtf8("\u05d0 \u05d1\u05d1\u05d1\u05d1\u05d1\u05d1\u05d1\u05d1")
                                   << QStringLiteral("center");
    QTest::newRow("Arabic, right") << QString::fromUtf8("\u0628 \u0633\u0633\u0633\u0633\u0633\u0633\u0633\u0633")
                                  << QStringLiteral("right");
}

// A name of several right-to-left words keeps its reading order in a large
// table's rows, on screen and in print: the first word stands rightmost.
void TestTextView::gridCellsReadRightToLeft()
{
    QFETCH(QString, name);
    QFETCH(QString, align);
    m_shell->resize(600, 400);
    m_shell->show();
    m_view->gridCells = { { QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), QStringLiteral("left") },
                          { name, align } };
    m_view->refresh();
    QTextDocument *text = m_view->textDocument();
    text->setTextWidth(500);
    const QList<DrawnGridRow> rows = drawnGridRows(text);
    QCOMPARE(rows.size(), 2);
    const QList<int> ink = inkColumns(rows[1].picture, rows[1].top, rows[1].bottom);
    QVERIFY(ink.size() > 10);
    // The blank between the words is the widest gap in the ink.
    int gapStart = ink.first();
    // Neighbouring columns of ink differ by 1, and a blank makes a larger step. With ink at 10, 11
    // and 20 the gap is 9 wide and starts at 11.
    int gapWidth = 0;
    for (int i = 1; i < ink.size(); ++i) {
        if (ink[i] - ink[i - 1] > gapWidth) {
            gapWidth = ink[i] - ink[i - 1];
            gapStart = ink[i - 1];
        }
    }
    const double middle = (ink.first() + ink.last()) / 2.0;
    // The short first word stands on the right when the order is kept, so the gap lies right of
    // the middle; in the wrong order it would lie left. The middle is that of the ink itself, so
    // the test holds for each alignment.
    QVERIFY2(gapStart > middle, qPrintable(QStringLiteral("gap at %1, ink %2-%3")
                                                  .arg(gapStart)
                                                  .arg(ink.first())
                                                  .arg(ink.last())));
    // The text stays as it reads, for copies and exports.
    QVERIFY(m_view->shownText().contains(name));
}

void TestTextView::gridsStandApartAsTablesDo_data()
{
    QTest::addColumn<int>("breaks");
    QTest::newRow("one break") << 1;
    QTest::newRow("two breaks") << 2;
    QTest::newRow("four breaks") << 4;
}

// Line breaks between two large tables drawn as rows leave the space they
// leave between two tables of cells.
void TestTextView::gridsStandApartAsTablesDo()
{
    QFETCH(int, breaks);
    m_shell->resize(500, 400);
    m_shell->show();
    m_view->tables = { { QStringLiteral("A1"), QStringLiteral("A2") },
                       { QStringLiteral("B1"), QStringLiteral("B2") } };
    m_view->breaksBetween = breaks;
    // From the bottom of A2 to the top of B1, as laid out.
    const auto gap = [this] {
        // Builds the page anew on each call, so a change of tablesAsGrids takes effect. Both forms
        // are then measured by the same steps.
        m_view->refresh();
        QTextDocument *text = m_view->QTextEdit::document();
        QAbstractTextDocumentLayout *layout = text->documentLayout();
        // A row drawn as a grid's is one object in a block of its own.
        const QStringList gridOrder = { QStringLiteral("A1"), QStringLiteral("A2"),
                                        QStringLiteral("B1"), QStringLiteral("B2") };
        int objects = 0;
        QRectF a2, b1;
        for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
            // A grid row's block holds just the object character and not its text, so the first
            // such block is named A1, the second A2 and so on. Blocks of ordinary cells go by
            // their own text.
            const QString row = block.text() == QString(QChar(QChar::ObjectReplacementCharacter))
                    ? gridOrder.value(objects++)
                    : block.text();
            if (row == QLatin1String("A2"))
                a2 = layout->blockBoundingRect(block);
            else if (row == QLatin1String("B1") && b1.isNull())
                b1 = layout->blockBoundingRect(block);
        }
        // Both rectangles stay null if their rows are not found, which gives 0 and fails the check
        // that the space between tables is above 0.
        return b1.top() - a2.bottom();
    };
    const qreal asTables = gap();
    m_view->tablesAsGrids = true;
    const qreal asGrids = gap();
    // The two forms may differ by up to 6 units: 20 against 25 passes, 20 against 27 does not.
    QVERIFY2(asTables > 0 && qAbs(asGrids - asTables) <= 6,
             qPrintable(QStringLiteral("%1 apart as grids, %2 as tables").arg(asGrids).arg(asTables)));
}

// One column is the plain case; three put grids side by side in one row, where a page break has to
// fall between rows in all of them at once.
void TestTextView::gridsInCellsKeepEveryRow_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("exported");
    QTest::newRow("one column, printed") << 1 << false;
    QTest::newRow("three columns, printed") << 3 << false;
    QTest::newRow("three columns, exported") << 3 << true;
}

// Columns of rows in the cells of a table, as the charts lay them out, are
// drawn by the view: every row shows, copies and prints once, no column
// wraps its lines in a narrow pane, and a printed page breaks between rows.
void TestTextView::gridsInCellsKeepEveryRow()
{
    QFETCH(int, columns);
    QFETCH(bool, exported);
    const int rows = 400;
    m_shell->resize(300, 300);
    m_shell->show();
    QStringList all;
    for (int c = 0; c < columns; ++c) {
        QStringList column;
        for (int r = 0; r < rows; ++r)
            column << QStringLiteral("C%1R%2").arg(c).arg(r, 3, 10, QLatin1Char('0'));
        // A long line keeps its column wide: the chart's columns never wrap.
        column[5] += QStringLiteral(" gives a speech at nine and needs a microphone");
        all << column;
        m_view->gridColumns << column;
    }
    m_view->refresh();
    QTextDocument *text = m_view->textDocument();
    const QString shown = m_view->shownText();
    for (const QString &row : std::as_const(all))
        QCOMPARE(shown.count(row.section(QLatin1Char(' '), 0, 0)), 1);
    const QFontMetricsF metrics(text->defaultFont());
    // Each column holds one long line of about the same width, so the ideal width must exceed that
    // width times the number of columns. If columns could wrap, it would fall below that.
    QVERIFY2(text->idealWidth() > columns * metrics.horizontalAdvance(all.at(5)),
             qPrintable(QString::number(text->idealWidth())));
    m_view->selectAll();
    m_view->copySelection();
    const QString copied = QApplication::clipboard()->text();
    // The first row of the first column and the last row of the last one: both ends of the
    // selection reach the clipboard.
    QVERIFY(copied.contains(QStringLiteral("C0R000")));
    QVERIFY(copied.contains(QStringLiteral("C%1R399").arg(columns - 1)));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("columns.pdf"));
    int across = 0;
    // Printed without centring, unlike the test of the long table.
    const int pages = printViewToPdf(m_view, path, exported, false, &across);
    QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
    QStringList names;
    // Just the first words again, because the PDF is read back word by word and the long line
    // would not match as a whole.
    for (const QString &row : std::as_const(all))
        names << row.section(QLatin1Char(' '), 0, 0);
    const QStringList faults = printedRowFaults(path, names);
    QVERIFY2(faults.isEmpty(),
             qPrintable(faults.mid(0, 10).join(QStringLiteral("; "))
                        + QStringLiteral(" (%1 faults, %2 pages)").arg(faults.size()).arg(pages)));
}

// Supplies main() for this test class. The moc output is included after it because the class with
// Q_OBJECT is declared in a source file and not in a header.
MN_TEST_MAIN(TestTextView)
#include "tst_textview.moc"

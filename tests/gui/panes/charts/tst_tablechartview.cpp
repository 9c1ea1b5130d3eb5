#include "mndocument.h"
#include "mnheaderfooter.h"
#include "mnstandinview.h"
#include "mnplanbuilder.h"
#include "mntablechartview.h"
#include "mntestsupport.h"
#include "mntestmain.h"
#include "mnviewandfilter.h"

#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

namespace {
using ChartPage = MNViewAndFilter<MNTableChartView, MNStandInFilter>;

// The non-empty lines of one page of a PDF as pdftotext reads them; a null
// list when the tool cannot read it.
std::optional<QStringList> chartPdfLines(const QString &path, int page)
{
    QProcess process;
    // The same number as first and last page limits the output to that page, and the final dash
    // sends it to standard output.
    process.start(QStringLiteral("pdftotext"),
                  { QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), path, QStringLiteral("-") });
    // There is no time limit. A tool that can't be started also fails here, so the caller can tell
    // that apart from a page without text.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return std::nullopt;
    QStringList lines;
    for (QString line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // The form feed that pdftotext writes at the end of a page is not part of the text.
        line.remove(QChar(0x0c));
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}
}

class TestTableChartView : public QObject
{
    Q_OBJECT

private slots:
    void hints();
    void titleComesFromThePlan();
    void refreshTakesTheChartLook();
    void optionsRebuildAndMarkModified();
    void pdfKeepsTableNamesWithTheirGuests();
};

// The hint names the next step: insert tables, then seat guests, then nothing. No refresh is
// called in between, so the view has to follow the plan's changes by itself.
void TestTableChartView::hints()
{
    MNDocument doc;
    ChartPage page(nullptr, &doc, false);
    MNTableChartView *view = page.view();
    QCOMPARE(view->viewName(), QStringLiteral("table_chart"));
    QCOMPARE(view->objectName(), QStringLiteral("Table chart"));
    page.show();
    QCOMPARE(view->emptyHint(), QStringLiteral("Insert tables"));
    MNPlanBuilder plan(doc);
    MNTable *table = plan.table(QStringLiteral("T"), 4).add();
    MNGuest *ann = plan.guest(QStringLiteral("Ann")).add();
    QCOMPARE(view->emptyHint(), QStringLiteral("Assign guests to seats"));
    QVERIFY(view->isEmptyText());
    doc.assignGuest(ann, table, 0, false, true);
    QVERIFY(view->emptyHint().isEmpty());
    QVERIFY(view->shownText().contains(QStringLiteral("Ann")));
    QVERIFY(view->canPrint());
}

void TestTableChartView::titleComesFromThePlan()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    doc.assignGuest(plan.guest(QStringLiteral("Ann")).add(), plan.table(QStringLiteral("T"), 4).add(),
                    0, false, false);
    ChartPage page(nullptr, &doc, false);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Clears the changes made while filling the plan, so that needsSaving() below reports the new
    // title.
    markPlanSaved(&doc);
    MNHeaderFooter title;
    // The angle brackets must come out as plain characters and not be taken for markup.
    title.setText(QStringLiteral("Seating <plan>"));
    page.view()->setHeader(title);
    QCOMPARE(doc.tableChartHeader(), title);
    QCOMPARE(page.view()->header(), title);
    QVERIFY(doc.needsSaving());
    QVERIFY(page.view()->shownText().trimmed().startsWith(QStringLiteral("Seating <plan>")));
    MNHeaderFooter footer;
    footer.setText(QStringLiteral("The end"));
    page.view()->setFooter(footer);
    QVERIFY(page.view()->shownText().trimmed().endsWith(QStringLiteral("The end")));
}

void TestTableChartView::refreshTakesTheChartLook()
{
    MNDocument doc;
    // The look is stored in the plan before the page exists, and refresh() has to carry it over to
    // the view.
    QFont font(QStringLiteral("Serif"), 17);
    doc.setTableChartFont(font);
    doc.setTableChartBackground(MNGradient(QColor(10, 20, 30)));
    ChartPage page(nullptr, &doc, false);
    page.show();
    page.view()->refresh();
    QCOMPARE(page.view()->font().pointSize(), 17);
    QCOMPARE(page.view()->backgroundBrush().color(), QColor(10, 20, 30));
}

void TestTableChartView::optionsRebuildAndMarkModified()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNTable *table = plan.table(QStringLiteral("T"), 4).add();
    for (int i = 0; i < 3; ++i)
        doc.assignGuest(plan.guest(QStringLiteral("G%1").arg(i)).add(), table, i, false, false);
    ChartPage page(nullptr, &doc, false);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const int builds = page.view()->buildCount();
    page.view()->setShowSeatNumbers(true);
    // Exactly one build for one changed option.
    QCOMPARE(page.view()->buildCount(), builds + 1);
    QVERIFY(page.view()->shownText().contains(QStringLiteral("1. ")));
}

// A table's name never ends a page of the chart's PDF with its guests on
// the next; every guest is on exactly one page.
void TestTableChartView::pdfKeepsTableNamesWithTheirGuests()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    QStringList guests;
    for (int t = 1; t <= 70; ++t) {
        MNTable *table = plan.table(QStringLiteral("Table %1").arg(t), 10).add();
        // Between 1 and 6 guests per table: table 5 gets 5 + 1 = 6 and table 6 gets 0 + 1 = 1. The
        // changing heights make page breaks fall at different places within a table's block.
        for (int s = 0; s < t % 6 + 1; ++s) {
            // Unique and without spaces, so that one word in the PDF text identifies one guest.
            const QString first = QStringLiteral("Guest%1x%2").arg(t).arg(s);
            doc.assignGuest(plan.guest(first, QStringLiteral("Lee")).add(), table, s, false, false);
            guests << first;
        }
    }
    ChartPage page(nullptr, &doc, false);
    page.resize(700, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // With a single column, the last line of text is also the last thing on the page, which the
    // check for a stranded table name relies on.
    page.view()->setNumColumns(1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.pdf"));
    int pages = 0;
    {
        // The block ends the writer's life before the file is read, since a PDF is complete only
        // once its writer has finished it.
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pages = page.view()->paintPages(&pdf);
    }
    // At least three pages are needed, so that there is more than one break to check.
    QVERIFY(pages > 2);
    QMap<QString, int> seen;
    QStringList faults;
    for (int p = 1; p <= pages; ++p) {
        const std::optional<QStringList> lines = chartPdfLines(path, p);
        QVERIFY2(lines.has_value(), "pdftotext (poppler-utils) reads the PDF back");
        for (const QString &line : *lines) {
            for (const QString &word : line.split(QLatin1Char(' ')))
                if (word.startsWith(QStringLiteral("Guest")))
                    ++seen[word];
        }
        // A page whose last line is a table's name has left that table's guests to the next page.
        if (!lines->isEmpty() && lines->last().startsWith(QStringLiteral("Table ")))
            faults << QStringLiteral("'%1' ends page %2").arg(lines->last()).arg(p);
    }
    for (const QString &guest : std::as_const(guests)) {
        // A guest that was never found counts as 0 and one printed twice as 2, so both losses and
        // repeats are reported. Faults are gathered and shown together at the end.
        if (seen.value(guest) != 1)
            faults << QStringLiteral("%1 on %2 pages").arg(guest).arg(seen.value(guest));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

MN_TEST_MAIN(TestTableChartView)
#include "tst_tablechartview.moc"

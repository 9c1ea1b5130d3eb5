// Stationery: every page of place cards for 1,000 guests at 10 a page
// painted at printer size, with and without a "you are here" map (the
// floor-plan scenes built per page are counted); place cards printed into a
// PDF at three sizes, with and without a map; the undo snapshot of a
// design holding 10 pictures; opening the layout dialog on a plan of 2,000
// guests and 50 pictures, the visualization colours dialog on 1,000 groups,
// and one keystroke in the text panel up to the repainted preview page;
// the layout dialog over a library of the most layouts listed (20,000 of long
// names) and a layout found in it by name; a design file of 3,800 texts
// of 256 values each read into a design, and saved again; a plan carrying a
// design of 3,890 texts of 256 values, or of 25,000 texts, read and opened.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mndocument.h"
#include "mnpixmap.h"
#include "mnstationeryfile.h"
#include "mnstationerydocument.h"
#include "mnstationeryitems.h"
#include "mnstationerylayoutdlgimpl.h"
#include "mnstationerylayoutlibrary.h"
#include "mnstationerypropertieswidget.h"
#include "mnstationerytextpropertieswidgetimpl.h"
#include "mnvisualizationdlgimpl.h"
#include "mnstationerylabel.h"
#include "mnstationeryviewimpl.h"
#include "mnmainwinimpl.h"
#include "mnpanetabs.h"
#include "mnplanreader.h"
#include "mnplanwriter.h"
#include "mnviewsettings.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<MNDocument> g_doc;

// Ten place cards a sheet: name, table, the guest's picture and, with map,
// a "you are here" map.
void addCardDesign(MNDocument &doc, bool map)
{
    MNStationeryDocument &d = doc.stationeryDocument();
    d.setFilter(4);
    MNStationeryLayout layout;
    layout.itemWidth = 105;
    layout.itemHeight = 59.4;
    layout.itemsAcross = 2;
    layout.itemsDown = 5;
    d.setLayout(layout);
    d.addText(52.5, 20, QStringLiteral("{guest_display_name}"));
    d.addText(52.5, 40, QStringLiteral("Table {guest_table}"));
    d.addGuestImage(15, 30);
    if (map)
        d.addYouAreHere(90, 30);
}

MNDocument &cardPlan(bool map)
{
    if (!g_doc) {
        g_doc = std::make_unique<MNDocument>();
        buildBenchPlan(*g_doc, 1000);
    }
    g_doc->stationeryDocument().clear();
    addCardDesign(*g_doc, map);
    g_doc->setStationeryTextsStale(true);
    return *g_doc;
}

void printAllPages(benchmark::State &state, bool map)
{
    MNDocument &doc = cardPlan(map);
    MNStationeryViewImpl pane(nullptr, &doc);
    const int pages = pane.pagesForScale(0, 0, 1.0, nullptr, nullptr);
    // A4 at 150 dots per inch.
    QImage page(1240, 1754, QImage::Format_RGB32);
    int builds = 0;
    for (auto _ : state) {
        const int before = MNStationeryLabel::sceneBuilds();
        for (int n = 1; n <= pages; ++n) {
            QPainter painter(&page);
            pane.render(page.width(), page.height(), 1.0, false, 0, 0, n, &painter);
        }
        builds = MNStationeryLabel::sceneBuilds() - before;
    }
    state.counters["pages"] = pages;
    state.counters["scene builds per page"] = pages > 0 ? double(builds) / pages : 0.0;
}

void BM_CardsFor1000Guests(benchmark::State &state)
{
    printAllPages(state, false);
}
BENCHMARK(BM_CardsFor1000Guests)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CardsWithMapFor1000Guests(benchmark::State &state)
{
    printAllPages(state, true);
}
BENCHMARK(BM_CardsWithMapFor1000Guests)->Unit(benchmark::kMillisecond)->Iterations(1);

// The print command's path into a PDF (the printer at its high resolution, as
// the export uses it): place cards with a guest picture, with and without a
// map, for plans of as many guests as cards; the file size is counted.
void BM_CardsIntoPdf(benchmark::State &state)
{
    const int cards = int(state.range(0));
    const bool map = state.range(1) != 0;
    MNDocument doc;
    buildBenchPlan(doc, cards);
    addCardDesign(doc, map);
    doc.setStationeryTextsStale(true);
    MNStationeryViewImpl pane(nullptr, &doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cards.pdf"));
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        printer.setOutputFileName(path);
        if (!pane.printPages(&printer))
            state.SkipWithError("the PDF was not written");
        // The next print starts afresh, as a print command does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}
BENCHMARK(BM_CardsIntoPdf)
        ->ArgsProduct({ { 1000, 2000, 5000 }, { 0, 1 } })
        ->ArgNames({ "cards", "map" })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);

// A layout library of 100,000 layouts of as many manufacturers merged with an
// update file of as many again.
void BM_LayoutLibraryOf100000(benchmark::State &state)
{
    QTemporaryDir dir;
    const auto libraryFile = [&dir](const QString &name, int from) {
        QByteArray text;
        for (int i = from; i < from + 100000; ++i)
            text += QStringLiteral("Maker %1^Type %2^Layout %1^210^297^105^59.4^0^0^0^0^2^5\r\n")
                            .arg(i)
                            .arg(i % 7)
                            .toUtf8();
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return file.fileName();
    };
    const QString user = libraryFile(QStringLiteral("stationery.txt"), 0);
    const QString update = libraryFile(QStringLiteral("stationery_update.txt"), 50000);
    for (auto _ : state) {
        MNStationeryLayoutLibrary library;
        QDateTime lastUpdate;
        state.PauseTiming();
        QFile::remove(dir.filePath(QStringLiteral("merged.txt")));
        QFile::copy(user, dir.filePath(QStringLiteral("merged.txt")));
        state.ResumeTiming();
        library.load(dir.filePath(QStringLiteral("merged.txt")), update, lastUpdate);
        benchmark::DoNotOptimize(library.layouts().size());
    }
}
BENCHMARK(BM_LayoutLibraryOf100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UndoSnapshotOfTenPictures(benchmark::State &state)
{
    MNDocument doc;
    MNStationeryDocument &d = doc.stationeryDocument();
    for (int i = 0; i < 10; ++i) {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(QColor(i * 20, 100, 200 - i * 10));
        auto *item = d.addUserImage(10 + i, 10);
        item->setImage(d.addImage(pixmapFromImage(image, QStringLiteral("p%1").arg(i),
                                                  QStringLiteral("PNG"))));
    }
    for (auto _ : state) {
        MNDocument snapshot(doc);
        benchmark::DoNotOptimize(snapshot.stationeryDocument().imageCount());
    }
}
BENCHMARK(BM_UndoSnapshotOfTenPictures)->Unit(benchmark::kMicrosecond);

void BM_LayoutDialogOpening(benchmark::State &state)
{
    MNDocument doc;
    buildBenchPlan(doc, 2000);
    MNStationeryDocument &d = doc.stationeryDocument();
    for (int i = 0; i < 50; ++i) {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(QColor(i * 5, 100, 200 - i * 3));
        auto *item = d.addUserImage(10 + i, 10);
        item->setImage(d.addImage(pixmapFromImage(image, QStringLiteral("p%1").arg(i),
                                                  QStringLiteral("PNG"))));
    }
    QTemporaryDir dir;
    for (auto _ : state) {
        MNStationeryLayoutDlgImpl dialog(nullptr, &doc, dir.filePath("stationery.txt"),
                                         dir.filePath("none.txt"));
        benchmark::DoNotOptimize(dialog.layout().pageWidth);
    }
}
BENCHMARK(BM_LayoutDialogOpening)->Unit(benchmark::kMillisecond);

void BM_VisualizationDialogOn1000Groups(benchmark::State &state)
{
    // Four guests a group.
    MNDocument doc;
    buildBenchPlan(doc, 4000);
    doc.updateVisualizationColours(false);
    for (auto _ : state) {
        MNVisualizationDlgImpl dialog(nullptr, &doc, QStringLiteral("Group"));
        benchmark::DoNotOptimize(dialog.colourButton(999, 0));
    }
}
BENCHMARK(BM_VisualizationDialogOn1000Groups)->Unit(benchmark::kMillisecond);

void BM_TextKeystrokeToRepaint(benchmark::State &state)
{
    MNDocument &doc = cardPlan(false);
    MNStationeryViewImpl pane(nullptr, &doc);
    MNStationeryDrawingItem *text = doc.stationeryDocument().items().constFirst();
    pane.designLabel()->selectItem(text);
    QTextEdit *edit = pane.propertiesWidget()->textEditor();
    QImage page(1240, 1754, QImage::Format_RGB32);
    for (auto _ : state) {
        edit->insertPlainText(QStringLiteral("x"));
        QPainter painter(&page);
        pane.render(page.width(), page.height(), 1.0, false, 0, 0, 1, &painter);
    }
}
BENCHMARK(BM_TextKeystrokeToRepaint)->Unit(benchmark::kMillisecond);

// A library of the most layouts a list shows, each of a long name.
QString libraryOfMostLayouts(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("most.txt"));
    if (QFileInfo::exists(path))
        return path;
    QByteArray text;
    const QString padding(900, QLatin1Char('x'));
    for (int i = 0; i < MNStationeryLayoutLibrary::MaximumLayouts; ++i)
        text += QStringLiteral("Maker %1^Type %2^Layout %3 %4^210^297^105^59.4^0^0^0^0^2^5\r\n")
                        .arg(i % 300)
                        .arg(i % 7)
                        .arg((i * 7919) % MNStationeryLayoutLibrary::MaximumLayouts)
                        .arg(padding)
                        .toUtf8();
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

void BM_LayoutDialogOf20000Layouts(benchmark::State &state)
{
    MNDocument doc;
    QTemporaryDir dir;
    const QString library = libraryOfMostLayouts(dir);
    for (auto _ : state) {
        MNStationeryLayoutDlgImpl dialog(nullptr, &doc, library, dir.filePath("none.txt"));
        dialog.show();
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("m_layoutsListWidget"));
        list->doItemsLayout();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(list->count());
    }
}
BENCHMARK(BM_LayoutDialogOf20000Layouts)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every layout of the library found by its texts.
void BM_LayoutFindAmong20000(benchmark::State &state)
{
    QTemporaryDir dir;
    MNStationeryLayoutLibrary library;
    QDateTime lastUpdate = QDateTime::currentDateTime();
    library.load(libraryOfMostLayouts(dir), dir.filePath("none.txt"), lastUpdate);
    const QList<MNStationeryLayout> layouts = library.layouts();
    for (auto _ : state) {
        qint64 sum = 0;
        for (const MNStationeryLayout &l : layouts)
            sum += library.findLayout(l.manufacturer, l.type, l.name);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_LayoutFindAmong20000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A design file of 3,800 texts, each with 256 values (those the program
// writes and others it keeps): within every limit of a design.
// The file of the design below.
void writeWideDesign(const QString &path)
{
    {
        MNDocument doc;
        MNStationeryDocument &d = doc.stationeryDocument();
        for (int i = 0; i < 3800; ++i)
            d.addText(10 + i % 80, 10 + i % 50, QStringLiteral("Text %1").arg(i));
        QString text = QString::fromUtf8(stationeryFileText(d));
        const QRegularExpression start(QStringLiteral("<text_item "));
        QString extra;
        QRegularExpressionMatch first = start.match(text);
        const int own = first.hasMatch()
                ? int(text.mid(first.capturedStart(), text.indexOf(QLatin1Char('>'),
                                                                    first.capturedStart())
                                                               - first.capturedStart())
                              .count(QLatin1Char('=')))
                : 0;
        for (int k = own; k < 256; ++k)
            extra += QStringLiteral("kept%1=\"%1\" ").arg(k);
        text.replace(start, QStringLiteral("<text_item ") + extra);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }
}

void BM_DesignOf3800TextsOf256Values(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.mns"));
    writeWideDesign(path);
    state.counters["bytes"] = double(QFileInfo(path).size());
    for (auto _ : state) {
        MNStationeryFile file;
        if (loadStationeryFile(path, file) != MNStationeryFileResult::Ok) {
            state.SkipWithError("not read");
            return;
        }
        MNDocument doc;
        readStationeryDesign(file, doc.stationeryDocument());
        benchmark::DoNotOptimize(doc.stationeryDocument().items().size());
    }
}
BENCHMARK(BM_DesignOf3800TextsOf256Values)->Unit(benchmark::kMillisecond)->Iterations(1);

// That design saved again as read (every value it keeps written back).
void BM_DesignOf3800TextsOf256ValuesSaved(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.mns"));
    writeWideDesign(path);
    MNStationeryFile file;
    if (loadStationeryFile(path, file) != MNStationeryFileResult::Ok) {
        state.SkipWithError("not read");
        return;
    }
    MNDocument doc;
    readStationeryDesign(file, doc.stationeryDocument());
    const QString again = dir.filePath(QStringLiteral("again.mns"));
    for (auto _ : state) {
        if (!writeStationeryFile(doc.stationeryDocument(), again)) {
            state.SkipWithError("not written");
            return;
        }
    }
    state.counters["bytes"] = double(QFileInfo(again).size());
}
BENCHMARK(BM_DesignOf3800TextsOf256ValuesSaved)->Unit(benchmark::kMillisecond)->Iterations(1);

// A plan carrying a large design, written once per shape: texts of the
// program's own values and, with values past them, others it keeps up to
// that many a text. It was saved while its design was worked on: the Output
// task, the Stationery page in front.
QString planWithDesign(int texts, int values)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("design-%1-%2.mn").arg(texts).arg(values));
    if (QFileInfo::exists(path))
        return path;
    // Only the design: its values come near what a plan file may hold.
    MNDocument doc;
    MNStationeryDocument &d = doc.stationeryDocument();
    for (int i = 0; i < texts; ++i)
        d.addText(10 + i % 80, 10 + i % 50, QStringLiteral("Text %1").arg(i));
    MNViewSettings view;
    view.task = 4;
    view.frontTopTab = QStringLiteral("stationery");
    if (writePlanFile(doc, path, view, true, QString()) != PlanWriteOk)
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    const QString start = QStringLiteral("<text_item ");
    const qsizetype first = text.indexOf(start);
    const int own = first < 0 ? 0
                              : int(text.mid(first, text.indexOf(QLatin1Char('>'), first) - first)
                                            .count(QLatin1Char('=')));
    QString extra;
    for (int k = own; k < values; ++k)
        extra += QStringLiteral("kept%1=\"%1\" ").arg(k);
    if (!extra.isEmpty())
        text.replace(start, start + extra);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(text.toUtf8());
    return path;
}

double residentMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The plan read as File > Open reads it: the time, the peak of memory and
// what the plan read keeps while it is open. Run each shape in a process of
// its own for its peak.
void BM_PlanWithLargeDesignRead(benchmark::State &state)
{
    const QString path = planWithDesign(int(state.range(0)), int(state.range(1)));
    if (path.isEmpty()) {
        state.SkipWithError("not written");
        return;
    }
    state.counters["file MB"] = double(QFileInfo(path).size()) / (1 << 20);
    for (auto _ : state) {
        state.PauseTiming();
        const double before = residentMemoryMb();
        resetPeakMemory();
        auto doc = std::make_unique<MNDocument>();
        state.ResumeTiming();
        MNViewSettings view;
        bool differentVersion = false;
        bool alignment = false;
        if (readPlanFile(*doc, path, view, differentVersion, alignment) != PlanReadOk) {
            state.SkipWithError("not read");
            return;
        }
        state.PauseTiming();
        state.counters["texts"] = double(doc->stationeryDocument().items().size());
        state.counters["peak MB"] = peakMemoryMb() - before;
        state.counters["kept MB"] = residentMemoryMb() - before;
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlanWithLargeDesignRead)
        ->Args({ 3890, 256 })
        ->Args({ 25000, 0 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);

// The same plan opened as File > Open opens it in the main window as main
// builds it: the file dialog answered with the plan, the window's events
// handled until the plan shows.
void BM_PlanWithLargeDesignOpened(benchmark::State &state)
{
    const QString path = planWithDesign(int(state.range(0)), int(state.range(1)));
    if (path.isEmpty()) {
        state.SkipWithError("not written");
        return;
    }
    userSettings()->setShowGettingStarted(false);
    userSettings()->setRecentShowAtStart(0);
    userSettings()->setBackupCheckAtStartup(false);
    MNMainWinImpl::setOpenFileDialogRunner(
            [path](QWidget *, const QString &, const QString &, QString *) { return path; });
    auto window = std::make_unique<MNMainWinImpl>();
    window->initialise(nullptr, { QCoreApplication::applicationFilePath() });
    handleEventsUntil(window.get(), QEvent::UpdateRequest);
    for (auto _ : state) {
        state.PauseTiming();
        const double before = residentMemoryMb();
        resetPeakMemory();
        state.ResumeTiming();
        window->fileOpen();
        if (!handleEventsUntil(window.get(), QEvent::UpdateRequest))
            state.SkipWithError("the plan was never shown");
        state.PauseTiming();
        if (window->getDocument()->stationeryDocument().items().isEmpty())
            state.SkipWithError("not opened");
        state.counters["peak MB"] = peakMemoryMb() - before;
        state.counters["kept MB"] = residentMemoryMb() - before;
        state.ResumeTiming();
    }
    window.reset();
    MNMainWinImpl::setOpenFileDialogRunner({});
}
BENCHMARK(BM_PlanWithLargeDesignOpened)
        ->Args({ 3890, 256 })
        ->Args({ 25000, 0 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] { g_doc.reset(); });
}

// The look of the plan: opening the colours and fonts dialog over a plan of
// 2,000 guests and 50 large floor-plan pictures (its preview holds only the
// look, so the plan's size should not show), and the automatic seat font
// size over 300 tables of 10, measured on a copy of the plan; the themes
// list of a themes file at the size it is read to (many themes of long
// names) shown, a theme of it loaded, and a save that would take it past
// that size refused; Import Preferences of a file of a million groups.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mncoloursandfontsdlgimpl.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mnpreferencesdlgimpl.h"
#include "mnseatdisplay.h"
#include "mnmessages.h"
#include "mnthemes.h"
#include "mnappinfo.h"
#include "mnmainwinimpl.h"
#include "mnpanetabs.h"
#include "mnusersettings.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QAbstractButton>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<MNDocument> g_picturesPlan;
std::unique_ptr<MNDocument> g_tablesPlan;
std::unique_ptr<MNFloorPlanGraphicsView> g_tablesView;

MNDocument &picturesPlan()
{
    if (!g_picturesPlan) {
        g_picturesPlan = std::make_unique<MNDocument>();
        buildBenchPlan(*g_picturesPlan, 2000);
        for (int i = 0; i < 50; ++i) {
            QImage image(1024, 768, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 7 % 360, 200, 200));
            g_picturesPlan->addFloorPlanImage(
                    newObjectId(), MNPixmap(QPixmap::fromImage(image), QStringLiteral("p%1").arg(i), QStringLiteral("PNG")),
                    QPointF(200 + 30 * i, 200), 1.0, QString(), false, 500, 400, 0);
        }
    }
    return *g_picturesPlan;
}

void BM_ColoursDialogOpen2000Guests50Pictures(benchmark::State &state)
{
    MNDocument &doc = picturesPlan();
    for (auto _ : state) {
        MNColoursAndFontsDlgImpl dialog(nullptr, &doc, 0, QString());
        benchmark::DoNotOptimize(dialog.previewScene());
    }
}
BENCHMARK(BM_ColoursDialogOpen2000Guests50Pictures)->Unit(benchmark::kMillisecond);

void BM_SeatFontAutoSize300Tables(benchmark::State &state)
{
    if (!g_tablesPlan) {
        g_tablesPlan = std::make_unique<MNDocument>();
        buildBenchPlan(*g_tablesPlan, 3000);
        g_tablesView = std::make_unique<MNFloorPlanGraphicsView>(nullptr, g_tablesPlan.get());
        g_tablesView->floorPlanScene()->setSeatDisplay(MNSeatDisplay::CircularName);
        g_tablesView->floorPlanScene()->updateOnRefresh();
    }
    for (auto _ : state) {
        const int size = MNColoursAndFontsDlgImpl::measureSeatFontPixelSize(
                g_tablesPlan.get(), g_tablesView->floorPlanScene(), true);
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_SeatFontAutoSize300Tables)->Unit(benchmark::kMillisecond);

// Listing a theme file of 200,000 themes in name order.
void BM_ThemeList200000(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("themes.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        MNTheme theme;
        for (int i = 0; i < 200000; ++i) {
            theme.name = QStringLiteral("Theme %1").arg((i * 7919) % 200000);
            file.write(MNThemes::themeLine(theme).toUtf8() + "\r\n");
        }
    }
    const MNThemeLibrary library(path, dir.filePath(QStringLiteral("none.txt")));
    for (auto _ : state) {
        QDateTime merged = QDateTime::currentDateTime();
        benchmark::DoNotOptimize(library.populate(merged, nullptr));
    }
}
BENCHMARK(BM_ThemeList200000)->Unit(benchmark::kMillisecond);

// The user's themes file, just short of the size it is read to: themes of
// names as long as are listed.
struct LargeThemesFile
{
    QTemporaryDir home;
    QByteArray previous = qgetenv("XDG_DATA_HOME");
    // Just past 63 MB, or, with `spare`, exactly that many bytes short of
    // the size the file is read to (a line that is no theme fills the gap).
    explicit LargeThemesFile(qint64 spare = 0)
    {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        setMessageBoxTestHook([](const MNMessageBoxRequest &) { return 0; });
        const QString path = MNThemeLibrary::standard().userFile();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        MNTheme theme;
        theme.tablesFill = MNGradient(Qt::white, QColor(234, 234, 234), 0);
        theme.seatsFill = MNGradient(Qt::white, QColor(229, 220, 184), 0);
        theme.insideFill = MNGradient(Qt::white, Qt::white, 0);
        for (QColor *colour : { &theme.tablesEdgeColour, &theme.seatsEdgeColour,
                                &theme.outsideColour, &theme.seatsTextColour,
                                &theme.tableTextColour, &theme.selectedColour })
            *colour = QColor(10, 20, 30);
        const QString padding(MNThemeLibrary::MaxNameLength - 20, QLatin1Char('n'));
        const qint64 limit = spare > 0 ? (qint64(64) << 20) - spare : qint64(63) << 20;
        for (int i = 0;; ++i) {
            theme.name = QStringLiteral("Theme %1 ").arg((i * 7919) % 100000) + padding;
            const QByteArray line = MNThemes::themeLine(theme).toUtf8() + "\r\n";
            if (spare > 0 && file.size() + line.size() > limit)
                break;
            file.write(line);
            if (spare <= 0 && file.size() >= limit)
                break;
        }
        if (spare > 0 && file.size() + 2 < limit)
            file.write(QByteArray(limit - file.size() - 2, 'x') + "\r\n");
    }
    ~LargeThemesFile()
    {
        setMessageBoxTestHook({});
        if (previous.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", previous);
    }
};

// The dialog as the floor plan bar's Colours button opens it in the main
// window as main builds it: the window's plan and floor plan, the bar as its
// parent and the themes that come with the program beside it, which are
// merged into the user's file at the first opening after they change
// (merge 1); a later opening lists the file as it is (merge 0).
void BM_ThemesDialogOf63MBFile(benchmark::State &state)
{
    LargeThemesFile themes;
    const QString delivered = MNThemeLibrary::standard().updateFile();
    if (!QFileInfo::exists(delivered)) {
        state.SkipWithError("no themes beside the program");
        return;
    }
    userSettings()->setShowGettingStarted(false);
    userSettings()->setRecentShowAtStart(0);
    userSettings()->setBackupCheckAtStartup(false);
    auto window = std::make_unique<MNMainWinImpl>();
    window->initialise(nullptr, { QCoreApplication::applicationFilePath() });
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getFloorPlanPane());
    QCoreApplication::processEvents();
    const bool merge = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        userSettings()->setLastUpdatedThemes(merge ? QDateTime(QDate(2000, 1, 1), QTime(0, 0))
                                                   : QDateTime::currentDateTime());
        state.ResumeTiming();
        MNColoursAndFontsDlgImpl dialog(top->getFloorPlanFilter(), window->getDocument(), 0,
                                        QString(),
                                        top->getFloorPlanView()->floorPlanScene());
        dialog.show();
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("m_themeListBox"));
        list->doItemsLayout();
        QCoreApplication::processEvents();
        state.counters["themes"] = list->count();
    }
    window.reset();
}
BENCHMARK(BM_ThemesDialogOf63MBFile)
        ->Arg(1)
        ->Arg(0)
        ->ArgName("merge")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);

// One theme of that file loaded from the list (the last one).
void BM_ThemeLoadFrom63MBFile(benchmark::State &state)
{
    LargeThemesFile themes;
    MNDocument doc;
    MNColoursAndFontsDlgImpl dialog(nullptr, &doc, 0, QString());
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("m_themeListBox"));
    auto *load = dialog.findChild<QAbstractButton *>(QStringLiteral("m_loadThemeButton"));
    list->setCurrentRow(list->count() - 1);
    for (auto _ : state)
        load->click();
}
BENCHMARK(BM_ThemeLoadFrom63MBFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// A theme saved into a file a few kilobytes short of the size it is read
// to: the save that would pass it is refused, the file left as it was.
void BM_ThemeSaveRefusedPast64MB(benchmark::State &state)
{
    LargeThemesFile themes(100);
    const MNThemeLibrary library = MNThemeLibrary::standard();
    MNTheme theme;
    theme.name = QStringLiteral("A new theme ") + QString(900, QLatin1Char('x'));
    QString error;
    for (auto _ : state)
        benchmark::DoNotOptimize(library.saveTheme(theme, &error));
    state.counters["refused"] = error.contains(QStringLiteral("more than")) ? 1 : 0;
}
BENCHMARK(BM_ThemeSaveRefusedPast64MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// Import Preferences of a file of a million groups of one value each, as the
// dialog's button runs it, every question answered OK.
void BM_ImportPreferencesMillionGroups(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.mnp"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("[MNX_Prefs]\nversion=7.1.2\n[solver]\nmaxSeconds=120\n");
        QByteArray chunk;
        for (int i = 0; i < 1000000; ++i) {
            chunk += "[g" + QByteArray::number(i) + "]\nk=" + QByteArray::number(i % 97) + '\n';
            if (chunk.size() > (1 << 20)) {
                file.write(chunk);
                chunk.clear();
            }
        }
        file.write(chunk);
    }
    MNPreferencesDlgImpl::setFileDialogRunner(
            [path](bool save, const QString &, const QString &) { return save ? QString() : path; });
    setMessageBoxTestHook([](const MNMessageBoxRequest &) { return 0; });
    MNDocument doc;
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<MNPreferencesDlgImpl>(nullptr, &doc);
        auto *button = dialog->findChild<QPushButton *>(QStringLiteral("m_importPrefsButton"));
        state.ResumeTiming();
        button->click();
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    setMessageBoxTestHook({});
    MNPreferencesDlgImpl::setFileDialogRunner({});
}
BENCHMARK(BM_ImportPreferencesMillionGroups)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] {
        g_tablesView.reset();
        g_tablesPlan.reset();
        g_picturesPlan.reset();
    });
}

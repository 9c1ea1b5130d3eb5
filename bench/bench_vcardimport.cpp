// vCards and quick add into large plans: 2,000 cards into a plan of 2,000
// guests shown in the guests and groups lists (time, and how often the
// panes hear of the change), and 500 typed lines against a plan of 5,000
// guests, with the duplicate look-up beside a pass over the guest list.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mndocument.h"
#include "mngroupslistview.h"
#include "mnguest.h"
#include "mnguestnameindex.h"
#include "mnguestslistview.h"
#include "mnquickadd.h"
#include "mnvcardreader.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct VCardBench
{
    MNDocument original;
    std::unique_ptr<MNDocument> plan;
    std::unique_ptr<MNGuestsListView> guests;
    std::unique_ptr<MNGroupsListView> groups;
    QString cards;
};
std::unique_ptr<VCardBench> g_vcard;
std::unique_ptr<MNDocument> g_bigPlan;

// Every tenth card names a guest of the plan; cards come in families of four.
QString benchCards(const MNDocument &plan, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        QString first = QStringLiteral("Card%1").arg(i);
        QString last = QStringLiteral("Family%1").arg(i / 4);
        if (i % 10 == 0 && i / 10 < plan.guestCount()) {
            const MNGuest *guest = plan.guests().at(i / 10);
            first = guest->firstName();
            last = guest->lastName();
        }
        text += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:%2;%1;;Mr;\r\nFN:Mr %1 %2\r\n"
                               "TEL;TYPE=HOME,VOICE:0113 496 %3\r\nEMAIL;TYPE=INTERNET:%1@a.example\r\n"
                               "ADR;TYPE=HOME:;;%3 High St;Leeds;;LS1;UK\r\n"
                               "NOTE;ENCODING=QUOTED-PRINTABLE:Line one=0D=0Aline two\r\n"
                               "CATEGORIES:%2\r\nEND:VCARD\r\n")
                        .arg(first, last)
                        .arg(i);
    }
    return text;
}

VCardBench &vCardBench()
{
    if (!g_vcard) {
        g_vcard = std::make_unique<VCardBench>();
        buildBenchPlan(g_vcard->original, 2000);
        g_vcard->plan = std::make_unique<MNDocument>(g_vcard->original);
        g_vcard->guests = std::make_unique<MNGuestsListView>(nullptr, g_vcard->plan.get());
        g_vcard->groups = std::make_unique<MNGroupsListView>(nullptr, g_vcard->plan.get());
        g_vcard->guests->resize(800, 600);
        g_vcard->groups->resize(800, 600);
        g_vcard->guests->show();
        g_vcard->groups->show();
        g_vcard->guests->updateOnRefresh();
        g_vcard->groups->updateOnRefresh();
        g_vcard->cards = benchCards(g_vcard->original, 2000);
    }
    return *g_vcard;
}

// 2,000 cards (200 of them duplicates, all added) read into the live plan
// while both lists show it. Counters: the panes' full rebuilds (refresh
// signals) and the per-guest announcements they had to follow.
void BM_VCardFileInto2000Guests(benchmark::State &state)
{
    VCardBench &bench = vCardBench();
    int refreshes = 0;
    int perGuest = 0;
    const QMetaObject::Connection refresh = QObject::connect(
            bench.plan.get(), &MNDocument::eventRefresh, [&refreshes] { ++refreshes; });
    const QMetaObject::Connection added = QObject::connect(
            bench.plan.get(), &MNDocument::eventNewGuest, [&perGuest] { ++perGuest; });
    int guests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // As undo does: the copy, then one refresh of the panes.
        *bench.plan = bench.original;
        emit bench.plan->eventRefresh();
        QCoreApplication::processEvents();
        refreshes = 0;
        perGuest = 0;
        state.ResumeTiming();

        MNVCardReader reader(bench.plan.get(), [](const QString &, const QString &) { return 2; });
        reader.readFileText(bench.cards);
        reader.finish();
        QCoreApplication::processEvents();
        guests = bench.plan->guestCount();
    }
    QObject::disconnect(refresh);
    QObject::disconnect(added);
    state.counters["guests"] = guests;
    state.counters["pane_refreshes"] = refreshes;
    state.counters["per_guest_signals"] = perGuest;
}
BENCHMARK(BM_VCardFileInto2000Guests)->Unit(benchmark::kMillisecond)->Iterations(3);

MNDocument &bigPlan()
{
    if (!g_bigPlan) {
        g_bigPlan = std::make_unique<MNDocument>();
        buildBenchPlan(*g_bigPlan, 5000);
    }
    return *g_bigPlan;
}

// 500 lines of couples, every fiftieth naming a guest of the plan (added
// without asking after the first answer).
QString quickAddText(const MNDocument &plan)
{
    QStringList lines;
    for (int i = 0; i < 500; ++i) {
        if (i % 50 == 0) {
            const MNGuest *guest = plan.guests().at(i);
            lines << guest->firstName() + QLatin1Char(' ') + guest->lastName();
        } else {
            lines << QStringLiteral("Mr John%1 Smith%1 and Mrs Jane%1 Brown%1").arg(i);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

void BM_QuickAdd500LinesAgainst5000Guests(benchmark::State &state)
{
    MNDocument &plan = bigPlan();
    const QString text = quickAddText(plan);
    int guests = 0;
    for (auto _ : state) {
        MNDocument scratch;
        const QList<MNGuest *> added = MNQuickAdd::addLines(
                plan, scratch, text, [](const QString &, const QString &, bool) { return 2; });
        guests = int(added.size());
        benchmark::DoNotOptimize(guests);
    }
    state.counters["guests"] = guests;
}
BENCHMARK(BM_QuickAdd500LinesAgainst5000Guests)->Unit(benchmark::kMillisecond);

// The duplicate test of 1,000 names against 5,000 guests: one look-up each
// in the name index (built included) against a pass over the guests each.
void BM_DuplicateTest1000Names(benchmark::State &state)
{
    MNDocument &plan = bigPlan();
    const bool indexed = state.range(0) != 0;
    int found = 0;
    for (auto _ : state) {
        found = 0;
        const MNGuestNameIndex index(indexed ? &plan : nullptr);
        for (int i = 0; i < 1000; ++i) {
            const MNGuest *guest = plan.guests().at((i * 7) % plan.guestCount());
            const QString first = i % 2 ? guest->firstName() : QStringLiteral("Nobody%1").arg(i);
            const QString last = guest->lastName();
            found += indexed ? index.contains(QString(), first, last)
                             : plan.isDuplicateGuest(QString(), first, last);
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    state.SetLabel(indexed ? "name index" : "pass over the guests");
}
BENCHMARK(BM_DuplicateTest1000Names)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A file of one card with 2,000,000 notes in a named 8-bit character set
// (64 MB), as File > Import reads it: decoded, then read into a plan.
void BM_HostileCharsetNotes(benchmark::State &state)
{
    QByteArray bytes = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann;;;\r\n";
    const QByteArray note = "NOTE;CHARSET=ISO-8859-1:Caf\xe9 au lait\r\n";
    bytes.reserve(bytes.size() + note.size() * 2000000 + 16);
    for (int i = 0; i < 2000000; ++i)
        bytes += note;
    bytes += "END:VCARD\r\n";
    int guests = 0;
    resetPeakMemory();
    for (auto _ : state) {
        MNDocument plan;
        MNVCardReader reader(&plan, [](const QString &, const QString &) { return 2; });
        if (!reader.readFile(bytes)) {
            state.SkipWithError("not decoded");
            return;
        }
        reader.finish();
        guests = plan.guestCount();
    }
    state.counters["guests"] = guests;
    state.counters["file_MB"] = double(bytes.size()) / (1 << 20);
    state.counters["peak_MB"] = peakMemoryMb();
}
BENCHMARK(BM_HostileCharsetNotes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] {
        g_vcard.reset();
        g_bigPlan.reset();
    });
}

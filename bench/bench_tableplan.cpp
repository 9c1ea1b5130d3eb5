// The Table Plan pane: a rebuild of a 40-seat table with the legend, every
// column and 20 custom legend fields; absorbing one guest-property edit of
// 1,000 guests with the pane shown and hidden; "all proximities" on a
// 40-guest table of a plan with 50,000 proximity pairs; and opening the
// custom seat numbering dialog over a 5,000-guest plan.
#include "mnbenchmain.h"
#include "mncontact.h"
#include "mncustomseatsdlgimpl.h"
#include "mncustomseatsrequest.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnpixmap.h"
#include "mnsystem.h"
#include "mntable.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Times work on table plans through Google Benchmark. Each benchmark asks pane() for a seated plan
// with a view on it; pane() builds it on first use and keeps it in g_panes, so the set-up stays
// outside the timed loops. What a benchmark changes in its pane, such as legend options or
// proximities, is still there when its function runs again. main() passes runBenchmarks a callback
// that empties the map.
constexpr int kCustomFields = 20;

struct Pane
{
    // The view holds a raw pointer to this document, so doc stays declared first: members are
    // destroyed in reverse order and the view goes before its document.
    std::unique_ptr<MNDocument> doc;
    std::unique_ptr<MNKorvelGraphicsView> view;
    // Not owned; obtained from the view and used only while that lives.
    MNKorvelGraphicsScene *scene = nullptr;
};

std::map<int, Pane> g_panes;

MNGuest *addGuest(MNDocument &doc, int i, int customFields)
{
    MNCustomValues values;
    // Texts repeat in a cycle of seven: guest 5 has "value 2" in field 4, as (5 + 4) % 7 is 2. The
    // fields must already be set on the document.
    for (int f = 0; f < customFields; ++f)
        values.setValue(doc.customField(f), QStringLiteral("value %1").arg((i + f) % 7));
    return doc.addGuest(newObjectId(), false, QString(), QString(),
                        QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i),
                        QString(), QStringLiteral("Fish"), i % 3, i % 2, false,
                        QStringLiteral("notes of %1").arg(i), MNPixmap(), i % 10 == 0, 1,
                        QStringLiteral("none"), MNGuestContact(), values, nullptr, false);
}

MNTable *addTable(MNDocument &doc, int index, int seats)
{
    // Tables stand 400 apart, 20 to a row: index 23 lands at (1700, 900).
    return doc.addTable(newObjectId(), MNTable::Circular, QStringLiteral("Table %1").arg(index + 1),
                        seats, 0, 0, 0, {},
                        QPointF(500 + 400 * (index % 20), 500 + 400 * (index / 20)), 0.0,
                        QStringLiteral("table notes"), false, true, 0.0, 0.0, 0, false, {}, 1, true,
                        false, true, MNGradient(), 0, 0);
}

// guests guests at tables of tableSeats seats; the first table is shown.
Pane &pane(int key, int guests, int tableSeats, int customFields, bool show)
{
    // Only the key is compared. A later call with the same key gets the first pane whatever its
    // other arguments, so each set of arguments needs its own key.
    auto it = g_panes.find(key);
    if (it != g_panes.end())
        return it->second;
    // A std::map keeps references to its elements valid when others are inserted, so callers may
    // hold on to the result.
    Pane &p = g_panes[key];
    p.doc = std::make_unique<MNDocument>();
    MNDocument &doc = *p.doc;
    QList<MNCustomGuestField> fields;
    for (int f = 0; f < customFields; ++f)
        fields << MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Field %1").arg(f), {},
                                     QVariant(), QString(), 1.0, f);
    doc.setCustomFields(fields, {}, false);
    // Rounds up so that a part-filled last table still exists: 41 guests at 40 seats give 80 / 40
    // = 2 tables.
    const int tables = (guests + tableSeats - 1) / tableSeats;
    QList<MNTable *> tableList;
    for (int t = 0; t < tables; ++t)
        tableList << addTable(doc, t, tableSeats);
    for (int i = 0; i < guests; ++i)
        doc.assignGuest(addGuest(doc, i, customFields), tableList.at(i / tableSeats),
                        i % tableSeats, false, false);
    p.view = std::make_unique<MNKorvelGraphicsView>(nullptr, p.doc.get());
    p.scene = p.view->korvelScene();
    p.scene->updateOnRefresh();
    if (show) {
        p.view->resize(1200, 900);
        p.view->show();
        // Handles the events of the first showing here, before a caller starts timing.
        QApplication::processEvents();
    }
    return p;
}

void allLegendColumns(MNKorvelGraphicsScene *scene, int customFields)
{
    MNLegendOptions options;
    options.vip = options.gender = options.age = options.meal = true;
    options.special = options.notes = options.group = true;
    // One flag per custom field, so the count should match the one the pane was built with.
    options.customFields = QList<bool>(customFields, true);
    scene->storeLegendOptions(true, 0, options);
}

void BM_TablePlanRebuild40SeatsFullLegend(benchmark::State &state)
{
    Pane &p = pane(1, 40, 40, kCustomFields, false);
    allLegendColumns(p.scene, kCustomFields);
    for (auto _ : state)
        p.scene->rebuild();
    state.counters["legend chars"] = double(p.scene->legendItem()->toHtml().size());
}
BENCHMARK(BM_TablePlanRebuild40SeatsFullLegend)->Unit(benchmark::kMillisecond);

// range(0): 1 with the pane shown, 0 hidden.
void BM_TablePlanAbsorbsEditOf1000Guests(benchmark::State &state)
{
    const bool shown = state.range(0) == 1;
    // Separate keys, because show takes effect only when a pane is built.
    Pane &p = pane(shown ? 2 : 3, 1000, 10, 0, shown);
    const QList<MNGuest *> guests = p.doc->guests();
    for (auto _ : state) {
        // Emits the signal without changing a guest, so the loop times the receivers and the
        // events they queue, not the edit.
        emit p.doc->eventEditGuests(guests);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * guests.size());
}
BENCHMARK(BM_TablePlanAbsorbsEditOf1000Guests)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TablePlanAllProximities50000Pairs(benchmark::State &state)
{
    Pane &p = pane(4, 2000, 40, 0, false);
    // The function can run several times while the iteration count is being settled; the property
    // keeps the kept plan from being filled again.
    if (p.doc->guestCount() == 2000 && !p.doc->property("pairs").toBool()) {
        seedRandom(7);
        const QList<MNGuest *> guests = p.doc->guests();
        int pairs = 0;
        // Every guest of the shown table has a few wishes at the table.
        for (int i = 0; i < 40; ++i)
            for (int j = i + 1; j < 40; j += 7, ++pairs)
                p.doc->setProximity(guests.at(i), guests.at(j), (i + j) % 6 == 2 ? 0 : (i + j) % 6,
                                    false, false);
        for (int k = 0; pairs < 50000; ++k) {
            MNGuest *a = guests.at(randomIndex(guests.size()));
            MNGuest *b = guests.at(randomIndex(guests.size()));
            // A proximity of 2 counts as not yet set. Neither loop stores a 2 (here k = 8 gives 1,
            // above it becomes 0), so a pair already given a value is recognised and not counted
            // twice.
            if (a == b || p.doc->proximity(a, b) != 2)
                continue;
            p.doc->setProximity(a, b, k % 6 == 2 ? 1 : k % 6, false, false);
            ++pairs;
        }
        p.doc->setProperty("pairs", true);
    }
    for (auto _ : state) {
        p.scene->showAllAffinity(false, false);
        benchmark::DoNotOptimize(p.scene->linkCount());
        // Hiding is timed too, and lets the next round start without links.
        p.scene->hideAffinity();
    }
}
BENCHMARK(BM_TablePlanAllProximities50000Pairs)->Unit(benchmark::kMillisecond);

void BM_CustomSeatsDialogOn5000Guests(benchmark::State &state)
{
    Pane &p = pane(5, 5000, 10, 5, false);
    MNCustomSeatsRequest request;
    request.document = p.doc.get();
    request.tableName = QStringLiteral("Top");
    request.shape = MNTable::Circular;
    request.seatsAcross = 12;
    for (int i = 0; i < 12; ++i)
        request.labels << QString::number(i + 1);
    for (auto _ : state) {
        // Built and destroyed in each round, so the time covers both; the dialog is never shown.
        MNCustomSeatsDlgImpl dialog(nullptr, request);
        benchmark::DoNotOptimize(dialog.previewTable());
    }
}
BENCHMARK(BM_CustomSeatsDialogOn5000Guests)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Widgets must be destroyed while the QApplication exists, and g_panes, being static, would
    // otherwise last beyond main().
    return runBenchmarks<QApplication>(argc, argv, [] { g_panes.clear(); });
}

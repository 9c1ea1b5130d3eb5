// The layout tools at sizes a large event reaches: opening the table layout
// dialog on 300 selected tables, and the table sections dialog on a plan of
// 5,000 guests (its preview copies the plan's looks only).
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mneshapedtabledlgimpl.h"
#include "mnfloorplangraphicsscene.h"
#include "mngraphicsitem.h"
#include "mnstubshell.h"
#include "mntablelayoutdialogimpl.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Gives the dialogs their preview scenes as the main window would.
class BenchShell : public MNStubShell
{
public:
    explicit BenchShell(MNDocument *document) : m_document(document) { }
    MNDocument *getDocument() const override { return m_document; }
    void addUndoCheckpoint(const QString &) override { }
    QGraphicsScene *createFloorPlanPreviewScene(QObject *owner, MNDocument *document) override
    {
        auto *scene = new MNFloorPlanGraphicsScene(owner, document);
        scene->updateOnRefresh();
        return scene;
    }
    QGraphicsItem *floorPlanPreviewItem(QGraphicsScene *scene,
                                        const MNGraphicalObject *object) const override
    {
        auto *floorPlan = qobject_cast<MNFloorPlanGraphicsScene *>(scene);
        return floorPlan ? floorPlan->findObjectItem(object) : nullptr;
    }

private:
    MNDocument *m_document;
};

// Declared before the shell that keeps a raw pointer to it, so static destruction, which runs in
// reverse, would also end the shell first.
std::unique_ptr<MNDocument> g_plan;
std::unique_ptr<BenchShell> g_shell;

// Keeps one plan at a time. The same guest count again returns the plan already built, and another
// count replaces it, so a reference from an earlier call dangles once the size changes.
MNDocument &plan(int guests)
{
    if (!g_plan || g_plan->guestCount() != guests) {
        // The shell goes before the plan it points to, and the new one is made only once the new
        // plan is filled.
        g_shell.reset();
        g_plan = std::make_unique<MNDocument>();
        buildBenchPlan(*g_plan, guests);
        g_shell = std::make_unique<BenchShell>(g_plan.get());
    }
    return *g_plan;
}

void openTableLayout(benchmark::State &state)
{
    // The argument counts tables and plan() takes guests, ten to a table: 300 asks for 3,000
    // guests. The "tables" counter reports how many tables the plan really has.
    MNDocument &doc = plan(int(state.range(0)) * 10);
    QList<int> indexes;
    for (int i = 0; i < doc.tables().size(); ++i)
        indexes << i;
    for (auto _ : state) {
        // Constructed and destroyed inside the loop, so both are timed. The dialog is never shown
        // or run.
        MNTableLayoutDialogImpl dialog(nullptr, &doc, indexes);
        benchmark::DoNotOptimize(dialog.tablePositions());
    }
    state.counters["tables"] = double(indexes.size());
}

void openSections(benchmark::State &state)
{
    MNDocument &doc = plan(int(state.range(0)));
    // One list outlives the loop, since each dialog is handed a pointer to it.
    QList<MNSection> sections { MNSection(QStringLiteral("Top"), 8, 0, 0),
                                MNSection(QStringLiteral("1"), 1, 10, 10),
                                MNSection(QStringLiteral("2"), 1, 10, 10),
                                MNSection(QStringLiteral("3"), 1, 10, 10) };
    for (auto _ : state) {
        MNEShapedTableDlgImpl dialog(nullptr, &doc, &sections, 0);
        benchmark::DoNotOptimize(dialog.totalSeats());
    }
}

} // namespace

BENCHMARK(openTableLayout)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(openSections)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] {
        // Same order as in plan(): the shell first, then its plan.
        g_shell.reset();
        g_plan.reset();
    });
}

// Edit > Select All on the window's floor plan, and OK in the Dimensions
// dialog with everything selected, as a user runs them: plans of range(0)
// round tables of eleven seats (185 tables hold 2,035 seats), kept in metres
// (range(1) 0) or in feet (range(1) 1).
#include "mnbenchmain.h"
#include "mndimensionsdlgimpl.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mngradient.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnsystem.h"
#include "mntable.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

void addSelectTables(MNDocument &doc, int tables)
{
    doc.beginSignalBlock();
    const int columns = int(std::ceil(std::sqrt(double(tables))));
    // Three metres between table centres.
    const double pitch = 3.0 * 167.0;
    doc.setDimensions(MNUnitPlan, (columns + 1) * pitch, (columns + 1) * pitch,
                      doc.chairSize(MNUnitPlan), true, false, false, 1, 0.5);
    for (int t = 0; t < tables; ++t) {
        doc.addTable(newObjectId(), MNTable::Circular, QStringLiteral("Table %1").arg(t + 1), 11, 0,
                     11, 0, {}, QPointF(pitch * (1 + t % columns), pitch * (1 + t / columns)),
                     double(t), QString(), false, true, 0.0, 0.0, 0, false, {}, 1, true, false,
                     true, MNGradient(), 0, 0);
    }
    doc.endSignalBlock();
}

// Answers the Dimensions dialog once it runs: the unit chosen first when
// unit is 0 or more, then OK.
void answerDimensions(int unit)
{
    QTimer::singleShot(0, [unit] {
        auto *dialog = qobject_cast<MNDimensionsDlgImpl *>(QApplication::activeModalWidget());
        if (dialog && unit >= 0) {
            if (auto *units = dialog->findChild<QComboBox *>(QStringLiteral("m_unitsCombo"))) {
                units->setCurrentIndex(unit);
                emit units->activated(unit);
            }
        }
        auto *box = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
        if (QPushButton *ok = box ? box->button(QDialogButtonBox::Ok) : nullptr)
            ok->click();
        else if (QWidget *other = QApplication::activeModalWidget())
            other->close();
    });
}

struct SelectWindow
{
    MNMainWinImpl window;
    MNFloorPlanGraphicsView *view = nullptr;
    QAction *selectAll = nullptr;
    QPushButton *dimensions = nullptr;

    SelectWindow(int tables, int unit)
    {
        window.initialise();
        window.resize(1600, 1000);
        window.show();
        addSelectTables(*window.getDocument(), tables);
        emit window.getDocument()->eventRefresh();
        // The task that shows the floor plan, as a user opens it.
        if (QAction *task = window.findChild<QAction *>(QStringLiteral("m_addTablesTaskAction")))
            task->trigger();
        MNTopTab *top = window.getTopPane();
        top->setCurrentPage(top->getFloorPlanPane());
        view = top->getFloorPlanView();
        view->setFocus();
        window.setActiveView(view);
        selectAll = window.findChild<QAction *>(QStringLiteral("m_editSelectAllAction"));
        auto *bar = window.findChild<MNFloorPlanGraphicsViewFilterImpl *>();
        dimensions =
                bar ? bar->findChild<QPushButton *>(QStringLiteral("m_dimensionsButton")) : nullptr;
        QCoreApplication::processEvents();
        // Feet as a user switches to them: in the Dimensions dialog.
        if (unit != 0 && dimensions) {
            answerDimensions(unit);
            dimensions->click();
            QCoreApplication::processEvents();
        }
    }
    ~SelectWindow() { window.getDocument()->setNeedsSaving(false); }
    void unselect()
    {
        view->floorPlanScene()->clearSelection();
        QCoreApplication::processEvents();
    }
};

void reportSelection(benchmark::State &state, SelectWindow &shell)
{
    state.counters["selected"] = double(shell.view->floorPlanScene()->selectedItems().size());
}

// Edit > Select All, and the repaint that follows it.
void selectAllOnTheFloorPlan(benchmark::State &state)
{
    setMessageBoxTestHook([](const MNMessageBoxRequest &) { return 0; });
    {
        SelectWindow shell(int(state.range(0)), int(state.range(1)));
        if (!shell.selectAll || !shell.selectAll->isEnabled()
            || shell.window.getDocument()->units() != int(state.range(1))) {
            state.SkipWithError("Select All is not available");
        } else {
            for (auto _ : state) {
                state.PauseTiming();
                shell.unselect();
                state.ResumeTiming();
                shell.selectAll->trigger();
                QCoreApplication::processEvents();
            }
            reportSelection(state, shell);
        }
    }
    setMessageBoxTestHook({});
}

// The floor plan bar's Dimensions button, the dialog's OK at once, with
// everything selected.
void dimensionsOkWithEverythingSelected(benchmark::State &state)
{
    setMessageBoxTestHook([](const MNMessageBoxRequest &) { return 0; });
    {
        SelectWindow shell(int(state.range(0)), int(state.range(1)));
        QPushButton *dimensions = shell.dimensions;
        if (!dimensions || !dimensions->isEnabled()
            || shell.window.getDocument()->units() != int(state.range(1))) {
            state.SkipWithError("Dimensions is not available");
        } else {
            for (auto _ : state) {
                state.PauseTiming();
                shell.selectAll->trigger();
                QCoreApplication::processEvents();
                state.ResumeTiming();
                answerDimensions(-1);
                dimensions->click();
                QCoreApplication::processEvents();
            }
            reportSelection(state, shell);
        }
    }
    setMessageBoxTestHook({});
}

} // namespace

BENCHMARK(selectAllOnTheFloorPlan)
        ->ArgsProduct({ { 25, 60, 185 }, { 0, 1 } })
        ->Unit(benchmark::kMillisecond);
BENCHMARK(dimensionsOkWithEverythingSelected)
        ->ArgsProduct({ { 25, 60, 185 }, { 0, 1 } })
        ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, {}, [](MNBenchEnvironment &environment) {
        environment.settings.setShowGettingStarted(false);
        environment.settings.setRecentShowAtStart(0);
        environment.settings.setBackupCheckAtStartup(false);
    });
}

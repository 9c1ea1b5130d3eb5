// Edit > Select All on the window's floor plan, and OK in the Dimensions
// dialog with everything selected, as a user runs them: plans of range(0)
// round tables of eleven seats (185 tables hold 2,035 seats), kept in metres
// (range(1) 0) or in feet (range(1) 1). Select All is measured on the scene
// as first built and on the one OK in Dimensions rebuilds. Edit > Unassign
// and Edit > Delete are measured with every table and seat taken in a
// rubber band, six guests in seven seated (185 tables seat 1,755); the
// tables are taken up to 370. Edit > Copy of the floor plan is measured on
// the generated plans of range(0) guests, opened from their files.
#include "mnbenchmain.h"
#include "mnundostack.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mndimensionsdlgimpl.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mncontact.h"
#include "mngradient.h"
#include "mnguest.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnpixmap.h"
#include "mnplangenerator.h"
#include "mnplanwriter.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mnviewsettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPainterPath>
#include <QPushButton>
#include <QTemporaryDir>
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

// Seats guests on the tables from the first seat on, leaving one seat in
// eleven of the whole plan empty at its end, as the plan of the report did.
void seatSelectGuests(MNDocument &doc)
{
    doc.beginSignalBlock();
    const int seats = doc.totalSeatCount();
    const int guests = seats - seats * 280 / 2035;
    int placed = 0;
    for (MNTable *table : doc.tables()) {
        for (int s = 0; s < table->seatCount() && placed < guests; ++s, ++placed) {
            MNGuest *guest = doc.addGuest(newObjectId(), false, QStringLiteral("Guest %1").arg(placed),
                                          QString(), QStringLiteral("Guest"),
                                          QString::number(placed), QString(), QString(), 0, 0,
                                          false, QString(), MNPixmap(), false, 1, QString(),
                                          MNGuestContact(), {}, nullptr, false);
            doc.assignGuest(guest, table, s, false, false);
        }
    }
    doc.endSignalBlock();
    doc.rescore();
    emit doc.eventRefresh();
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
        showFloorPlan();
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
    ~SelectWindow() { MNUndoStack::of(window.getDocument())->markSaved(); }
    // The task that shows the floor plan, as a user opens it.
    void showFloorPlan()
    {
        if (QAction *task = window.findChild<QAction *>(QStringLiteral("m_addTablesTaskAction")))
            task->trigger();
        MNTopTab *top = window.getTopPane();
        top->setCurrentPage(top->getFloorPlanPane());
        view = top->getFloorPlanView();
        view->setFocus();
        window.setActiveView(view);
        QCoreApplication::processEvents();
    }
    void unselect()
    {
        view->floorPlanScene()->clearSelection();
        QCoreApplication::processEvents();
    }
    // A rubber band round the whole room: tables and seats alike.
    void selectEverything()
    {
        QPainterPath band;
        band.addRect(view->floorPlanScene()->sceneRect());
        view->floorPlanScene()->setSelectionArea(band, Qt::ReplaceSelection,
                                                 Qt::IntersectsItemShape, view->viewportTransform());
        QCoreApplication::processEvents();
    }
    QAction *action(const char *name) const
    {
        return window.findChild<QAction *>(QString::fromLatin1(name));
    }
    // OK in the Dimensions dialog, nothing changed: the plan is rebuilt.
    void dimensionsOk()
    {
        answerDimensions(-1);
        dimensions->click();
        QCoreApplication::processEvents();
    }
};

void reportSelection(benchmark::State &state, SelectWindow &shell)
{
    state.counters["selected"] = double(shell.view->floorPlanScene()->selectedItems().size());
}

// Edit > Select All, and the repaint that follows it; on the scene as built
// (range(2) 0) or after OK in Dimensions (1).
void selectAllOnTheFloorPlan(benchmark::State &state)
{
    setMessageBoxTestHook([](const MNMessageBoxRequest &) { return 0; });
    {
        SelectWindow shell(int(state.range(0)), int(state.range(1)));
        if (state.range(2) != 0 && shell.dimensions)
            shell.dimensionsOk();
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

// Edit > Unassign (range(1) 0) or Edit > Delete (1) with every table and
// seat in the selection, the selection's changes and the repaint that follow;
// Edit > Undo puts the plan back between runs.
void commandWithEverythingSelected(benchmark::State &state)
{
    setMessageBoxTestHook([](const MNMessageBoxRequest &) { return 0; });
    setConfigurableWarningTestHook([](MNConfigurableWarningDlgImpl &) { return 0; });
    {
        SelectWindow shell(int(state.range(0)), 0);
        MNDocument *doc = shell.window.getDocument();
        seatSelectGuests(*doc);
        QCoreApplication::processEvents();
        QAction *command = shell.action(state.range(1) == 0 ? "m_editUnassignSeatAction"
                                                            : "m_editDeleteAction");
        QAction *undo = shell.action("m_editUndoAction");
        const int tables = doc->tableCount();
        const int seated = doc->assignedGuestCount();
        shell.selectEverything();
        if (!command || !undo || !command->isEnabled()) {
            state.SkipWithError("The command is not available");
        } else {
            for (auto _ : state) {
                state.PauseTiming();
                if (doc->tableCount() != tables || doc->assignedGuestCount() != seated)
                    undo->trigger();
                shell.selectEverything();
                state.ResumeTiming();
                command->trigger();
                QCoreApplication::processEvents();
            }
            state.counters["tables"] = double(tables);
            state.counters["seated"] = double(seated);
            state.counters["after"] = state.range(1) == 0 ? double(doc->assignedGuestCount())
                                                          : double(doc->tableCount());
        }
    }
    setConfigurableWarningTestHook(nullptr);
    setMessageBoxTestHook({});
}

// Edit > Copy with the floor plan in front, nothing selected (range(1) 0) or
// after Edit > Select All (1): the picture of the plan at its own scale, put
// on the clipboard. The window's path: the generated plan of range(0) guests
// (tables of every shape and fill, shapes, walls, names on the seats) is
// written as a plan file and opened with File > Open's path, and the floor
// plan is drawn on screen between copies, as the window shows it while the
// user works.
void copyTheFloorPlan(benchmark::State &state)
{
    setMessageBoxTestHook([](const MNMessageBoxRequest &) { return 0; });
    // Outlives the window, which holds the plan's lock.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("copy %1.mn").arg(state.range(0)));
    bool written = false;
    if (folder.isValid()) {
        MNDocument plan;
        MNPlanGeneratorOptions options;
        options.guestCount = int(state.range(0));
        buildGeneratedPlan(plan, options);
        MNViewSettings viewState;
        viewState.frontTopTab = QStringLiteral("floor_plan");
        written = writePlanFile(plan, path, viewState, true, QString()) == PlanWriteOk;
    }
    {
        SelectWindow shell(0, 0);
        const bool opened = written && shell.window.openPlanFile(path, false, true);
        shell.showFloorPlan();
        MNDocument *doc = shell.window.getDocument();
        QAction *copy = shell.action("m_editCopyAction");
        if (state.range(1) != 0)
            shell.selectAll->trigger();
        QCoreApplication::processEvents();
        if (!opened) {
            state.SkipWithError("The plan could not be written and opened");
        } else if (!copy || !copy->isEnabled()) {
            state.SkipWithError("Copy is not available");
        } else {
            for (auto _ : state) {
                state.PauseTiming();
                shell.view->viewport()->repaint();
                state.ResumeTiming();
                copy->trigger();
                QCoreApplication::processEvents();
            }
            const QPixmap picture = QApplication::clipboard()->pixmap();
            state.counters["megapixels"] = double(picture.width()) * picture.height() / 1e6;
            state.counters["guests"] = double(doc->guestCount());
            state.counters["tables"] = double(doc->tableCount());
        }
    }
    setMessageBoxTestHook({});
}

} // namespace

BENCHMARK(selectAllOnTheFloorPlan)
        ->ArgsProduct({ { 25, 60, 185 }, { 0, 1 }, { 0, 1 } })
        ->Unit(benchmark::kMillisecond);
BENCHMARK(dimensionsOkWithEverythingSelected)
        ->ArgsProduct({ { 25, 60, 185 }, { 0, 1 } })
        ->Unit(benchmark::kMillisecond);

BENCHMARK(commandWithEverythingSelected)
        ->ArgsProduct({ { 25, 60, 185, 370 }, { 0, 1 } })
        ->Unit(benchmark::kMillisecond);
BENCHMARK(copyTheFloorPlan)
        ->ArgsProduct({ { 120, 2000 }, { 0, 1 } })
        ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, {}, [](MNBenchEnvironment &environment) {
        environment.settings.setShowGettingStarted(false);
        environment.settings.setRecentShowAtStart(0);
        environment.settings.setBackupCheckAtStartup(false);
    });
}

// The File menu's automatic assignment commands: one seating of the open
// plan as an undoable step, and several seatings written to numbered plan
// files while the open plan stays as it was.
#include "mnmainwinimpl.h"

#include "mnautolayoutprogressdlgimpl.h"
#include "mnballoontips.h"
#include "mnbusylock.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mnguestslistview.h"
#include "mnmessages.h"
#include "mnmultiseating.h"
#include "mnmultiseatingdlgimpl.h"
#include "mnpanetabs.h"
#include "mnstatsview.h"
#include "mnstatsviewfilterimpl.h"
#include "mnstatusbar.h"
#include "mntable.h"
#include "mnusersettings.h"
#include "ui_mnmainwin.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QTimeLine>
#include <QToolBar>

namespace {

const int kStatusMessageMilliseconds = 2000;

// More than four names show as the first three and "etc".
QString tableNameList(QStringList names)
{
    if (names.size() > 4) {
        names = names.mid(0, 3);
        names << QCoreApplication::translate("MNMainWinImpl", "etc");
    }
    return names.join(QStringLiteral(", "));
}

// The tool bar's button for the action, when the bar shows one.
QWidget *shownAssignButton(QToolBar *bar, QAction *action)
{
    if (!bar || !bar->isVisible() || !bar->actions().contains(action))
        return nullptr;
    QWidget *button = bar->widgetForAction(action);
    return button && button->isVisible() ? button : nullptr;
}

// The checks both commands make before anything else; false after telling
// the user why nothing can be assigned.
bool checkAssignable(const MNDocument &document)
{
    if (document.totalSeatCount() == 0) {
        showCriticalMessage(
                QCoreApplication::translate("MNMainWinImpl",
                                            "You need to add some tables with seats before you can "
                                            "perform an automatic seat assignment."),
                QCoreApplication::translate("MNMainWinImpl", "OK"));
        return false;
    }
    if (document.unlockedGuestCount() == 0) {
        showCriticalMessage(QCoreApplication::translate(
                                    "MNMainWinImpl",
                                    "You need to unlock some guests before you can perform an "
                                    "automatic assignment."),
                            QCoreApplication::translate("MNMainWinImpl", "OK"));
        return false;
    }
    return true;
}

// The Guests pane's order for the list-order method, the pane brought up to
// date first (it may have been hidden since the plan changed). Guests it
// does not list all the same follow in plan order rather than being left out.
QList<MNGuest *> guestsInPaneOrder(const MNDocument &document, MNGuestsListView *pane)
{
    if (pane)
        pane->bringUpToDate();
    QList<MNGuest *> order = pane ? pane->guestsInListOrder(false, false) : QList<MNGuest *>();
    const QSet<MNGuest *> listed(order.cbegin(), order.cend());
    for (MNGuest *guest : document.guests()) {
        if (isMovableGuest(guest) && !listed.contains(guest))
            order << guest;
    }
    return order;
}

// The report the multi-seating dialog asked for, over the plans just
// written, shown in the Report pane as Go would.
void showMultiSeatingReport(MNStatsViewFilterImpl *bar, int reportChoice, const QStringList &paths)
{
    int code = MNStatsView::MultiPlanSummary;
    if (reportChoice == MNMultiSeatingDlgImpl::PairsReport)
        code = MNStatsView::MultiPlanPairs;
    else if (reportChoice == MNMultiSeatingDlgImpl::MatrixReport)
        code = MNStatsView::MultiPlanMatrix;
    // The bar's other choices stay as the user left them.
    bar->showReport(code, bar->displayText(), bar->byText(), bar->forCode(), paths,
                    bar->multiPlanDetailed(), bar->matchBy(), bar->pairKind(), bar->pairTimes(),
                    bar->showSeats());
    // The seatings were just written here: no need to show the list first.
    bar->setChosenPlans(paths);
    bar->onClickMultiPlanGoButton();
}

} // namespace

QString MNMainWinImpl::tableOrderWarningReason(const MNDocument &document)
{
    QStringList assigned;
    QStringList vip;
    int remaining = document.movableGuestCount(false);
    const QList<MNTable *> tables = document.filteredTables(false, false);
    for (MNTable *table : tables) {
        // Only tables the ordered fill will not reach can surprise.
        if (remaining <= 0) {
            if (!document.guestsAtTable(table, 3).isEmpty())
                assigned << table->name();
            if (table->isVipTable())
                vip << table->name();
        }
        remaining -= document.unlockedSeatCount(table);
    }
    QString reason;
    if (!assigned.isEmpty())
        reason += tr("\n  previously assigned guests on table/row(s): %1")
                          .arg(tableNameList(assigned));
    if (!vip.isEmpty())
        reason += tr("\n  VIP table/row(s): %1").arg(tableNameList(vip));
    return reason;
}

void MNMainWinImpl::fileAutoLayout()
{
    // A list cell being typed in is entered first: a change of its own,
    // never part of the assignment's step.
    finishTypingInProgress();
    if (!checkAssignable(*m_document))
        return;
    MNUserSettings *settings = userSettings();
    const QString goOn = tr("Do you wish to continue with the automatic seat assignment?");
    if (m_document->hasSeatedUnlockedGuest()
        && showConfigurableWarning(settings, QStringLiteral("warning/autolayout_unassign"),
                                   tr("The automatic layout may re-assign unlocked guests.")
                                           + QLatin1Char('\n') + goOn,
                                   tr("Yes"), tr("No"))
                != 0)
        return;
    if (settings && settings->solverForceTableOrder() && settings->autoAssignMethod() == 0) {
        const QString reason = tableOrderWarningReason(*m_document);
        if (!reason.isEmpty()
            && showConfigurableWarning(
                       settings, QStringLiteral("warning/autolayout_force_table_order"),
                       tr("Assigning the tables/rows in Schematic pane order may not give the "
                          "expected result due to:%1")
                                       .arg(reason)
                               + QLatin1Char('\n') + goOn,
                       tr("Yes"), tr("No"))
                    != 0)
            return;
    }

    MNCommandLock lock;
    if (!lock.acquired())
        return;
    MNBusyCursor busy;
    // The scrolling chart would rebuild on every improvement. A paused one
    // stays paused, to go on when its tab is shown again.
    if (m_topPane && m_topPane->getVduChartView()->animationState() == QTimeLine::Running)
        m_topPane->getVduChartView()->onStop();

    if (settings && settings->backupOnAutoLayout())
        writeBackup(m_document->path(), 0);
    if (m_statusBar)
        m_statusBar->showMessage(tr("Auto seat assign"), kStatusMessageMilliseconds);
    addUndoCheckpoint(tr("Auto seat assign"));
    {
        MNAutoLayoutProgressDlgImpl progress(this, m_document.get());
        progress.setGuestsInListOrder(guestsInPaneOrder(*m_document, getGuestsView()));
        progress.runAutoAssign();
    }
    // Stopped at once, or no better seating found.
    settlePlanChanges();
    if (settings)
        settings->balloonTipShown(QStringLiteral("auto_assign"), true);
    QApplication::alert(this);
    showAutoAssignBalloonTip();
}

void MNMainWinImpl::showAutoAssignBalloonTip()
{
    if (isBalloonTipDone(QStringLiteral("auto_assign_again"))) {
        if (isBalloonTipDone(QStringLiteral("assign_task")))
            showBalloonTip(shownAssignButton(m_ui->m_taskToolBar, m_ui->m_printTaskAction),
                                 QStringLiteral("print_task"), tr("Print/Export plan"),
                                 tr("Once you have assigned seats click here to print/export your "
                                    "plan."));
        return;
    }
    showBalloonTip(shownAssignButton(m_ui->m_mainToolBar, m_ui->m_fileAutoLayoutAction),
                         QStringLiteral("auto_assign_again"), tr("Auto assign seats"),
                         tr("Run auto assign again to try to") + QLatin1Char('\n')
                                 + tr("improve the seat assignment further."));
}

void MNMainWinImpl::fileMultiAutoLayout()
{
    if (m_document->path().isEmpty()) {
        showCriticalMessage(tr("Please save this plan before assigning multiple seatings."),
                            tr("OK"));
        return;
    }
    if (!checkAssignable(*m_document))
        return;

    MNMultiSeatingDlgImpl dialog(this, m_document.get());
    if (dialog.exec() != QDialog::Accepted)
        return;

    MNCommandLock lock;
    if (!lock.acquired())
        return;
    MNBusyCursor busy;

    // The seatings change the live plan; this copy brings it back afterwards.
    const MNDocument original(*m_document);
    MNUserSettings *settings = userSettings();
    if (settings && settings->backupOnAutoLayout())
        writeBackup(m_document->path(), 0);
    if (m_statusBar)
        m_statusBar->showMessage(tr("Auto assign multiple seatings"), kStatusMessageMilliseconds);

    MNProximityWorsening worsening;
    worsening.nextFromAny = dialog.nextFromAny();
    worsening.nextToLevel = dialog.nextToLevel();
    worsening.nearFromAny = dialog.nearFromAny();
    worsening.nearToLevel = dialog.nearToLevel();
    bool written = false;
    {
        MNAutoLayoutProgressDlgImpl progress(this, m_document.get());
        progress.setGuestsInListOrder(guestsInPaneOrder(*m_document, getGuestsView()));
        written = runMultiSeating(progress, dialog.planFilePaths(), worsening);
    }

    emit m_document->eventClear();
    *m_document = original;
    emit m_document->eventRefresh();
    m_document->rescore();
    zoomFloorPlanToFit();
    updateActionsOnViewChange();

    if (written && dialog.reportChoice() != MNMultiSeatingDlgImpl::NoReport) {
        if (!m_ui->m_assignSeatsTaskAction->isChecked() && !m_ui->m_printTaskAction->isChecked()) {
            m_ui->m_printTaskAction->setChecked(true);
            updateTaskToolBar(true);
        }
        if (m_topPane) {
            m_topPane->setCurrentPage(m_topPane->getStatsPane());
            showMultiSeatingReport(m_topPane->getStatsFilter(), dialog.reportChoice(),
                                   dialog.planFilePaths());
        }
        viewChoiceChanged();
    }
    QApplication::alert(this);
}

bool MNMainWinImpl::runMultiSeating(MNAutoLayoutProgressDlgImpl &progress, const QStringList &paths,
                                    const MNProximityWorsening &worsening)
{
    // The seating line belongs to several seatings only.
    auto *seating = progress.findChild<QLabel *>(QStringLiteral("m_seatingLabel"));
    auto *seatingValue = progress.findChild<QLabel *>(QStringLiteral("m_seatingLabel2"));
    if (seating)
        seating->show();
    if (seatingValue)
        seatingValue->show();
    progress.setModal(true);
    progress.show();

    MNMultiSeatingSteps steps;
    steps.beginSeating = [this, seatingValue](int number, int count) {
        if (seatingValue)
            seatingValue->setText(tr("%1 of %2").arg(number).arg(count));
    };
    steps.assign = [&progress] { progress.runAutoAssign(); };
    steps.stopped = [&progress] { return progress.isClosed(); };
    steps.write = [this](const QString &path) {
        if (writePlanWithViewState(path, true) == 0)
            return true;
        showCriticalMessage(tr("Unable to save '%1'.").arg(path), tr("OK"));
        return false;
    };
    return runMultiSeatingLoop(*m_document, paths, worsening, steps);
}

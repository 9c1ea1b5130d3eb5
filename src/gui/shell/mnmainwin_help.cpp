// The main window's help: the help window over the compiled help pages.
#include "mnmainwinimpl.h"

#include "mnballoontips.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndesktopopen.h"
#include "mnhelpwindow.h"
#include "mnmessages.h"
#include "mnusersettings.h"
#include "mnweblinks.h"

#include "mnaboutdlgimpl.h"
#include "mnbackups.h"
#include "mndocument.h"
#include "mnappinfo.h"
#include "mnbugprecrashdlgimpl.h"
#include "mnbusylock.h"
#include "mncheckupdatesdlgimpl.h"
#include "mnemail.h"
#include "mnfiles.h"
#include "mnfloorplangraphicsview.h"
#include "mngettingstarteddlgimpl.h"
#include "mninstallation.h"
#include "mnpanetabs.h"
#include "mnplanlock.h"
#include "mnproblemreport.h"
#include "mnrecentplans.h"
#include "mnsystem.h"
#include "mnupdatecheck.h"
#include "mnview.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

// The mail program did not take the report: the user's description would be
// lost, so it is offered to a file or the clipboard until one of them holds it.
void keepUnsentProblemReport(QWidget *parent, const QString &text)
{
    const QString support = supportEmailAddress();
    // Three things end the loop: the text is on the clipboard, it was written to a file, or the
    // user discards it. A cancelled file dialog or a failed write leads back to the question.
    for (;;) {
        const int choice = showCriticalMessage(
                MNMainWinImpl::tr("The problem report could not be handed to your email program, "
                                  "so it has not been sent.\nPlease save it to a file or copy it "
                                  "to the clipboard, and email it to '%1' using your standard "
                                  "email software.")
                        .arg(support),
                MNMainWinImpl::tr("Save to file..."), MNMainWinImpl::tr("Copy to clipboard"),
                MNMainWinImpl::tr("Discard"));
        if (choice == 1) {
            QApplication::clipboard()->setText(text);
            return;
        }
        // Only 0, the save button, goes on to the file dialog. Every other answer left at this
        // point gives the report up.
        if (choice != 0)
            return;
        const QString proposal = QDir(getDocumentsFolder())
                                         .filePath(QStringLiteral("Mensaro problem report.txt"));
        const QString path = QDir::toNativeSeparators(QFileDialog::getSaveFileName(
                parent, MNMainWinImpl::tr("Save problem report"), proposal,
                QStringLiteral("%1 (*.txt)").arg(MNMainWinImpl::tr("Text")), nullptr,
                fileDialogOptions()));
        if (path.isEmpty())
            continue;
        QString error;
        // Stored as UTF-8, so a description in any script survives, with a line end after the last
        // line.
        if (writeFileAtomically(path, text.toUtf8() + '\n', &error))
            return;
        showCriticalMessage(MNMainWinImpl::tr("Unable to write to '%1'.").arg(path),
                            MNMainWinImpl::tr("OK"));
    }
}

} // namespace

// One help window is kept and reused between calls. The topic is loaded first, then the window is
// placed, shown and brought to the front. False means that there is no help file or that the topic
// could not be opened.
bool MNMainWinImpl::showHelpTopic(const QString &topic)
{
    MNBusyCursor busy;
    const QString path = helpFilePath();
    if (path.isEmpty())
        return false;
    // A window serves one help file, so a changed path needs a new window. Deleting it must leave
    // m_helpWindow null, as a guarded pointer does, for the next test decides by that.
    if (m_helpWindow && m_helpWindow->collectionFile() != path)
        delete m_helpWindow;
    if (!m_helpWindow)
        m_helpWindow = new MNHelpWindow(path, this);
    // Help asked for in a modal dialog must not be blocked by it.
    QWidget *modal = QApplication::activeModalWidget();
    m_helpWindow->attachTo(modal ? modal : this, this);
    // Tried before show(), so a topic that fails gives a message and does not bring up a help
    // window that was hidden.
    if (!m_helpWindow->openTopic(topic)) {
        showCriticalMessage(tr("Unable to display topic '%1' in Help file '%2'.\nThis can be due "
                               "to unusual characters (such as '%') in the name of the folder "
                               "where %3 is installed.")
                                    .arg(topic, path, QStringLiteral("Mensaro")),
                            tr("OK"));
        return false;
    }
    MNUserSettings *settings = userSettings();
    // The placement next to the main window is made once. The flag is then cleared, and later
    // calls keep the position and size the window has, apart from the correction below.
    if (settings && settings->firstHelpShow()) {
        const QRect place = firstHelpWindowGeometry(QRect(pos(), size()));
        m_helpWindow->move(place.topLeft());
        m_helpWindow->resize(place.size());
        settings->setFirstHelpShow(false);
    }
    // Corrected before show() with a guessed frame, so the window does not first appear partly off
    // the screen.
    keepHelpWindowOnScreen();
    // A tip pointing into the window below would sit over the help.
    hideBalloonTip();
    m_helpWindow->show();
    // Once shown its frame is known: keep that on the screen too.
    keepHelpWindowOnScreen();
    // The window may have been open already, behind others or without the focus.
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
    return true;
}

// Works on the outer rectangle: the frame's margins are added to the client area, the result is
// fitted to the screen, and the margins are taken off again because setGeometry() expects the area
// without the frame.
void MNMainWinImpl::keepHelpWindowOnScreen()
{
    // A window not yet shown has no dependable screen of its own, so the main window's screen
    // stands in.
    QScreen *screen = m_helpWindow->isVisible() ? m_helpWindow->screen() : this->screen();
    if (!screen)
        return;
    // Before the first show the frame is not known yet: a title bar's height.
    const QRect client = m_helpWindow->geometry();
    QMargins frame(0, style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
    if (m_helpWindow->isVisible()) {
        const QRect outer = m_helpWindow->frameGeometry();
        // The real margins are the gaps between the two rectangles. With the client area at 108,
        // 130 and the frame at 100, 100, the left margin is 8 and the top margin 30.
        frame = QMargins(client.left() - outer.left(), client.top() - outer.top(),
                         outer.right() - client.right(), outer.bottom() - client.bottom());
    }
    // The available geometry leaves out the space taken by a task bar or dock, where a title bar
    // would be out of reach.
    const QRect kept = keptOnScreen(client.marginsAdded(frame), screen->availableGeometry());
    // A window that already fits is left alone, so its geometry is not set again for nothing.
    if (kept != client.marginsAdded(frame))
        m_helpWindow->setGeometry(kept.marginsRemoved(frame));
}

QWidget *MNMainWinImpl::helpWindow() const
{
    // Can be null: showHelpTopic() builds the window on demand and may replace it.
    return m_helpWindow;
}

// ---- the Help menu, the update check and problem reports ----

QString MNMainWinImpl::contextHelpTopic() const
{
    // The active view is looked up among the panes' views, and the pane that owns it gives the
    // page. With no active view, or one that belongs to no listed pane, the introduction is the
    // answer.
    MNView *active = m_activeView;
    if (!active)
        return QStringLiteral("Introduction.htm");
    MNFloorPlanGraphicsView *floorPlan = m_topPane->getFloorPlanView();
    // The empty page name of the floor plan is a mark: that pane needs the second look at its tool
    // windows. A new pane must be added here with a page name, or its help will be taken for the
    // floor plan's.
    const QList<QPair<MNView *, QString>> panes = {
        { m_leftPane->getGuestsPane()->pageView(), QStringLiteral("Guests_pane.htm") },
        { m_leftPane->getGroupsPane()->pageView(), QStringLiteral("Groups_pane.htm") },
        { m_bottomPane->getAffinityPane()->pageView(), QStringLiteral("Proximity_pane.htm") },
        { m_topPane->getFloorPlanPane()->pageView(), QString() },
        { m_topPane->getKorvelPane()->pageView(), QStringLiteral("Table_plan_pane.htm") },
        { m_topPane->getSchematicPane()->pageView(), QStringLiteral("Schematic_pane.htm") },
        { m_topPane->getGuestChartPane()->pageView(), QStringLiteral("Guest_chart_pane.htm") },
        { m_topPane->getTableChartPane()->pageView(), QStringLiteral("Table_chart_pane.htm") },
        { m_topPane->getVduChartPane()->pageView(), QStringLiteral("VDU_Chart_pane.htm") },
        { m_topPane->getStationeryPane()->pageView(), QStringLiteral("Stationery_pane.htm") },
        { m_topPane->getStatsPane()->pageView(), QStringLiteral("Report_pane.htm") },
        { m_topPane->getDashboardPane()->pageView(), QStringLiteral("Dashboard_pane.htm") },
    };
    for (const auto &pane : panes) {
        if (!pane.first || pane.first != active)
            continue;
        if (!pane.second.isEmpty())
            return pane.second;
        // The floor plan's open tool window names the task at hand.
        using Tool = MNFloorPlanGraphicsView::ToolWindow;
        const QList<QPair<Tool, QString>> tools = {
            { Tool::RenameTables, QStringLiteral("Renumber_tables_window.htm") },
            { Tool::TableSpacing, QStringLiteral("Space_tables_correctly.htm") },
            { Tool::BackgroundSizing, QStringLiteral("Use_an_image_of_the_venue.htm") },
            { Tool::Wall, QStringLiteral("Add_walls_to_the_floor_plan.htm") },
        };
        // The first open window in the list wins. With the renumbering and the wall window both
        // open, the page about renumbering is returned.
        for (const auto &tool : tools) {
            if (floorPlan->toolWindow(tool.first))
                return tool.second;
        }
        // Reached when none of the listed tool windows is open.
        return QStringLiteral("Floor_plan_pane.htm");
    }
    return QStringLiteral("Introduction.htm");
}

void MNMainWinImpl::helpContextSensitive()
{
    showHelpTopic(contextHelpTopic());
}

void MNMainWinImpl::helpGettingStarted()
{
    showHelpTopic(QStringLiteral("Quick_start_guide.htm"));
}

void MNMainWinImpl::helpTutorial()
{
    showHelpTopic(QStringLiteral("Tutorial.htm"));
}

void MNMainWinImpl::helpExpertTips()
{
    showHelpTopic(QStringLiteral("Expert_tips.htm"));
}

void MNMainWinImpl::helpHowTo()
{
    showHelpTopic(QStringLiteral("How_to.htm"));
}

void MNMainWinImpl::helpFAQWebPage()
{
    openUrl(faqPageAddress());
}

void MNMainWinImpl::helpMoviesWebPage()
{
    openUrl(moviePageAddress());
}

void MNMainWinImpl::helpWeb()
{
    openUrl(homePageAddress());
}

void MNMainWinImpl::helpAbout()
{
    if (isApplicationBusy()) {
        showApplicationBusyMessage();
        return;
    }
    // Held until the method returns, so it also covers the credits window opened from the About
    // window.
    MNBusyLock lock;
    // The dialog gets the credits as a callback, so it need not know the main window's class. The
    // captured pointer stays valid because the dialog ends inside this call.
    MNAboutDlgImpl dialog(this, [this] { creditsDlg(); });
    dialog.exec();
}

// Takes no busy lock of its own: from the About window it runs under the lock of helpAbout().
void MNMainWinImpl::creditsDlg()
{
    MNCreditsDlgImpl dialog(this);
    dialog.exec();
}

void MNMainWinImpl::helpCheckForUpdates()
{
    // A check asked for by hand is not put off while a task runs; only an automatic one is.
    checkForUpdates(false);
}

void MNMainWinImpl::helpGetHelp()
{
    MNGetHelpDlgImpl dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // exec() has only hidden the dialog, so its buttons can still be read. Being hidden, it is no
    // longer the active modal window either, and help opened from here does not attach to it. With
    // no button checked, nothing happens.
    if (dialog.m_faqRadioButton->isChecked())
        openUrl(faqPageAddress());
    else if (dialog.m_helpRadioButton->isChecked())
        helpContextSensitive();
    else if (dialog.m_quickStartRadioButton->isChecked())
        showHelpTopic(QStringLiteral("Quick_start_guide.htm"));
    else if (dialog.m_tutorialRadioButton->isChecked())
        showHelpTopic(QStringLiteral("Tutorial.htm"));
    else if (dialog.m_howToRadioButton->isChecked())
        showHelpTopic(QStringLiteral("How_to.htm"));
    else if (dialog.m_emailSupportRadioButton->isChecked())
        helpEmailSupport();
}

void MNMainWinImpl::helpEmailSupport()
{
    MNMailMessage message;
    message.to = supportEmailAddress();
    message.subject = QStringLiteral("support request: %1 v%2 on %3")
                              .arg(productName(), versionString(), osVersionText());
    // The callback captures nothing and asks for the address again, so it can run after this
    // method and its message are gone.
    openMailLink(message, this, [](bool opened) {
        if (!opened)
            showCriticalMessage(tr("We are unable to integrate with the email on your "
                                   "computer.\nPlease email '%1' using your standard email "
                                   "software.")
                                        .arg(supportEmailAddress()),
                                tr("OK"));
    });
}

// Starts a check and returns without waiting for the reply. The finished handler below clears the
// state and passes the text to showUpdateReply().
void MNMainWinImpl::checkForUpdates(bool automatic)
{
    // A set loader is the sign that a check is under way. It is stored before the request starts
    // and cleared in the finished handler, the step that makes the next check possible.
    if (m_updateLoader) {
        // One check at a time: the one under way answers for both.
        if (m_updateWindow)
            m_updateWindow->raise();
        return;
    }
    if (automatic && isApplicationBusy()) {
        // An automatic check waits for the task to end.
        QTimer::singleShot(60 * 1000, this, [this] {
            QCoreApplication::postEvent(this, new QEvent(kUpdateCheckEvent));
        });
        return;
    }
    MNUserSettings *settings = userSettings();
    // Recorded when the check starts, not when it succeeds, so a failed check also counts for
    // today. The settings are synced at once and do not depend on a normal exit.
    settings->setCheckUpdatesLast(QDate::currentDate());
    settings->sync();

    // The check waits in the background: the window and its commands stay
    // usable, and their messages are never hidden behind this one.
    auto *window = new MNCheckUpdatesDlgImpl(this);
    // The user may close this window while the request runs, and it then deletes itself.
    // m_updateWindow must turn null at that moment, because it is raised above and deleted in the
    // handler below.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setCursor(Qt::BusyCursor);
    window->m_label->setText(automatic
                                     ? tr("Automatically checking for Mensaro software updates\n"
                                          "(you can change this in the Preferences window)")
                                     : tr("Checking for Mensaro software updates"));
    window->updateGeometry();
    window->adjustSize();
    window->show();
    // The size is fixed last, once the text is set and the window has adjusted to it; fixed
    // earlier, it could cut off the longer automatic text.
    window->setFixedSize(window->size());
    m_updateWindow = window;

    const QMap<QString, QString> items =
            updateQueryItems(automatic, settings->checkUpdatesInterval(), settings->session(),
                             osVersionText(), machineUniqueId());
    const QString address = settings->updateServiceAddress();
    auto *loader = new HttpLoader(this);
    // The waiting time and the reply's size are both limited before the request starts.
    loader->setTimeout(updateReplyWaitMilliseconds());
    loader->setMaxBytes(kUpdateReplyMaxBytes);
    m_updateLoader = loader;
    // Every ending of the check passes through here. The queued connection runs the handler from
    // the event loop, after the code that emitted the signal has returned, even for the signal
    // emitted by hand below.
    connect(loader, &HttpLoader::finished, this, [this, loader] {
        // Copied out first, since the loader is given up in the next step.
        const QString text = loader->text();
        loader->deleteLater();
        m_updateLoader = nullptr;
        // Removed before the reply is shown, so the waiting window does not stand beside the
        // result.
        delete m_updateWindow;
        showUpdateReply(text);
    }, Qt::QueuedConnection);
    // No request is sent for a refused address. Emitting finished() takes the common way out,
    // which frees the loader and closes the window; a plain return would leave m_updateLoader set
    // and block later checks.
    if (!isAllowedUpdateServiceAddress(address)) {
        qWarning("Update check refused: the service address is not an https address");
        emit loader->finished();
        return;
    }
    loader->startGet(address, items);
}

void MNMainWinImpl::showUpdateReply(const QString &text)
{
    // A reply that comes while a command runs waits for it to end.
    if (isApplicationBusy()) {
        // Tries again every 250 ms until the command has ended. The text is captured by value,
        // because the loader it came from is gone by then.
        QTimer::singleShot(250, this, [this, text] { showUpdateReply(text); });
        return;
    }
    const MNUpdateReply reply = parseUpdateReply(text);
    const QString running = QStringLiteral("%1.%2.%3")
                                    .arg(MENSARO_VERSION_MAJOR)
                                    .arg(MENSARO_VERSION_MINOR)
                                    .arg(MENSARO_VERSION_PATCH);
    // The first three outcomes mean that no version could be read from the reply; the last three
    // compare the version found with the running one.
    switch (reply.outcome) {
    case MNUpdateReply::NoReply:
        showCriticalMessage(tr("Unable to retrieve updates information. Please ensure you have a "
                               "working Internet connection and your firewall is not blocking "
                               "Mensaro. You can check for updates manually at:\n%1\nPlease note "
                               "that updating is optional. You can continue to use the current "
                               "version.")
                                    .arg(downloadPageAddress()),
                            tr("OK"));
        break;
    case MNUpdateReply::NotXml:
        // The parser's details go to the log only; the user gets the short message.
        qWarning("errMsg=%s", qPrintable(reply.xmlError));
        qWarning("errLine=%d", reply.errorLine);
        qWarning("errCol=%d", reply.errorColumn);
        showCriticalMessage(tr("Unable to retrieve update information."), tr("OK"));
        break;
    case MNUpdateReply::NoVersion:
        showCriticalMessage(tr("Unable to retrieve latest version information."), tr("OK"));
        break;
    case MNUpdateReply::Latest:
        showInformationMessage(
                tr("You are using v%1. This is the latest production version.").arg(running),
                tr("OK"));
        break;
    case MNUpdateReply::Older:
        showInformationMessage(tr("You are using v%1. The latest production version is v%2.")
                                       .arg(running, reply.version),
                               tr("OK"));
        break;
    case MNUpdateReply::Newer: {
        const int choice = showInformationMessage(
                tr("New version available!\nYou are using v%1. The latest production version "
                   "is v%2.")
                                .arg(running, reply.version)
                        + tr("\nClick \"Upgrade\" to go to the download page and find out more."),
                tr("Upgrade"), tr("Close"));
        // 0 is the first button, Upgrade.
        if (choice == 0) {
            const QString page = upgradeAddress(reply.url);
            // The address is captured by value, so a failure can still name it after this method
            // has returned.
            openUrlThen(page, this, [page](bool opened) {
                if (!opened)
                    showCriticalMessage(tr("Unable to access via web browser\n'%1'").arg(page),
                                        tr("OK"));
            });
        }
        break;
    }
    }
}

// Shows the report's head and asks for a description, writes a backup, and then, if the user
// agreed, hands the whole report to the mail program.
void MNMainWinImpl::reportProblem(const QString &code, const QString &address, bool afterCrash)
{
    // The head is built before the dialog because the dialog displays it. The tail has to wait for
    // the description typed there.
    QStringList lines = problemReportHead(code, address);
    bool send = false;
    QString description;
    {
        // The dialog lives only in this block and is gone before the backup and the mail begin, so
        // the answer and the description are copied out of it.
        MNBugPreCrashDlgImpl dialog(lines.join(QLatin1Char('\n')), nullptr, afterCrash);
        send = dialog.exec() == QDialog::Accepted;
        description = dialog.description();
    }
    // Writes only when the plan changed since its last backup. After a
    // crash the plan of that run is gone: nothing open to back up.
    if (!afterCrash)
        writeBackup(m_document->path(), 0);
    // Tested after the backup, so declining to send the report does not cost the user the backup.
    if (!send)
        return;
    lines += problemReportTail(description);
    MNMailMessage message;
    message.to = supportEmailAddress();
    message.subject = QStringLiteral("Mensaro problem report");
    message.bodyLines = lines;
    message.encodedLineBreak = QStringLiteral("%3cbr%3e");
    // A plain text copy of the report, kept for the case that the mail program does not take it.
    const QString text = lines.join(QLatin1Char('\n'));
    // The window may be destroyed before the mail program answers. The guarded pointer is then
    // null and the callback does nothing.
    QPointer<MNMainWinImpl> self(this);
    openMailLink(message, this, [self, text](bool opened) {
        if (self && !opened)
            keepUnsentProblemReport(self, text);
    });
}

void MNMainWinImpl::reportCommandException(const QString &code, const QString &address)
{
    // Set first, so it already holds while the report's dialog is open and the backup is being
    // written.
    m_planMayBeDamaged = true;
    reportProblem(code, address);
    showWarningMessage(tr("An internal error stopped the last command, so the plan may be only "
                          "partly changed. A backup of the plan has been written.\nPlease check "
                          "the plan and restart %1.")
                               .arg(productName()),
                       tr("OK"));
}

// Looks for two traces of a bad end, a crash record and a plan lock whose process has ended. The
// record goes first: it holds the code and address for a report, while a lock only tells which
// plan was open.
void MNMainWinImpl::offerCrashReport()
{
    // A run that was killed (or lost its power) leaves no record, only the
    // lock file of its plan.
    QString leftOpen;
    // One plan at most is offered, so the first match in the list of recent plans ends the search.
    for (const QString &entry : std::as_const(m_recentPlans)) {
        const QString plan = recentPlanFilePath(entry);
        if (isPlanLockLeftByEndedProcess(plan)) {
            leftOpen = plan;
            break;
        }
    }
    // Both traces are gathered before any question is asked, since opening a plan below changes
    // the locks.
    const MNCrashRecord record = takeCrashRecord();
    MNArrowCursor arrow;
    if (record.isValid()) {
        // The report comes before the offer, so its dialog is closed by the time a plan is opened.
        reportProblem(record.code, record.address, true);
        offerPlanOfCrash(record.planPath);
    } else if (!leftOpen.isEmpty()) {
        offerPlanOfCrash(leftOpen);
    }
    // Asked about once: a plan opened again holds a live lock by now.
    for (const QString &entry : std::as_const(m_recentPlans))
        removePlanLockLeftByEndedProcess(recentPlanFilePath(entry));
}

// Offers what still exists: the plan's file, its backup, or both. The text and the buttons are put
// together to match.
void MNMainWinImpl::offerPlanOfCrash(const QString &planPath)
{
    if (planPath.isEmpty())
        return;
    const bool planThere = QFileInfo(planPath).isFile();
    // value(0) gives an empty string when the list is empty, which stands for no backup from here
    // on. The first entry is taken as the most recent one.
    const QString backup = findBackupsOfPlan(planPath, backupFolder()).value(0);
    // With nothing to offer, this returns before the backup record is cleared, so the start's own
    // question can still use it.
    if (!planThere && backup.isEmpty())
        return;
    // This offer stands for the start's own question about a newer backup.
    clearUnsavedBackupRecord();
    QString text = tr("Mensaro closed unexpectedly while '%1' was open.").arg(planPath);
    QStringList buttons;
    if (planThere)
        buttons << tr("Open plan");
    if (!backup.isEmpty()) {
        text += tr("\nIts most recent backup was written on %1.")
                        .arg(QLocale().toString(QFileInfo(backup).lastModified(),
                                                QLocale::ShortFormat));
        buttons << tr("Open backup");
    }
    // Three cases: both files are there, only the plan, or only the backup.
    text += planThere && !backup.isEmpty()
            ? tr("\nWould you like to open the plan as last saved, or its backup?")
            : (planThere ? tr("\nWould you like to open it again?")
                         : tr("\nThe plan's file is gone. Would you like to open its backup?"));
    text += namedPlanReplacedNote(planPath);
    buttons << tr("Cancel");
    // Noted before the question, so the plan counts as asked about whatever the answer is.
    m_startAskedPlans << planPath;
    // Cancel is always the last button, and its index is passed as the final argument: 2 when both
    // files exist, 1 when there is only one. In that case value(2) is empty and there is no third
    // button.
    const int answer = showWarningMessage(text, buttons.value(0), buttons.value(1),
                                          buttons.value(2), int(buttons.size()) - 1);
    // Decided by the button's text, because 0 can mean the plan or the backup. An answer outside
    // the list gives an empty string and opens nothing.
    const QString chosen = buttons.value(answer);
    if (chosen == tr("Open plan")) {
        // Records the choice before the file is opened, so it holds even if opening fails;
        // m_startOfferOpened keeps the result of the opening itself.
        m_startPlanChosen = true;
        m_startOfferOpened = openPlanFile(planPath, false, true);
    } else if (chosen == tr("Open backup")) {
        m_startPlanChosen = true;
        m_startOfferOpened = openBackupOf(planPath, backup);
    }
}

// Returns a sentence for the crash question when the command line names another plan than the one
// offered, and an empty string when it names none or the same one.
QString MNMainWinImpl::namedPlanReplacedNote(const QString &offeredPlan) const
{
    const QString named = parseCommandLine(m_arguments).plan;
    if (named.isEmpty())
        return QString();
    const QFileInfo namedFile(named);
    const QFileInfo offeredFile(offeredPlan);
    // Canonical paths see through links, but they are empty for a missing file, so two different
    // missing files would look the same. Unless both exist, cleaned absolute paths are compared
    // instead: /plans/old/../a and /plans/a then match.
    const bool same = namedFile.exists() && offeredFile.exists()
            ? namedFile.canonicalFilePath() == offeredFile.canonicalFilePath()
            : QDir::cleanPath(namedFile.absoluteFilePath())
                    == QDir::cleanPath(offeredFile.absoluteFilePath());
    if (same)
        return QString();
    return tr("\nOpening it replaces '%1', the plan you asked to open.")
            .arg(QDir::toNativeSeparators(named));
}

// Records crashes so that the next start can offer a problem report.
void MNMainWinImpl::installExceptionFilter()
{
    installCrashHandler();
    // The record names the plan open at the crash, so the next start can
    // offer it again.
    setCrashPlanPath(m_document->path());
    // Follows the plan when it gets another name or path, so the record does not go on naming the
    // earlier one. The connection ends with the window.
    connect(m_document.get(), &MNDocument::eventDocumentNameChange, this,
            [](const QString &path) { setCrashPlanPath(path); });
}

// The getting-started window.
void MNMainWinImpl::showGettingStarted()
{
    MNGettingStartedDlgImpl dialog(this, getDocumentsFolder());
    // Cancel, or OK without a chosen sample, leaves the plans folder and the open plan as they
    // are.
    if (dialog.exec() != QDialog::Accepted || dialog.chosenSample().isEmpty())
        return;
    // absolutePath() is the sample's folder without the file name; storeFolder() then adds the
    // closing separator. Set before the plan is opened, so it holds whether or not that succeeds.
    setPlansFolder(QFileInfo(dialog.chosenSample()).absolutePath());
    openPlanFile(dialog.chosenSample(), false, true);
}

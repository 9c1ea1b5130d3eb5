// A random walk over the window's own commands, bars and dialogs on the
// sample plan, checked after every step against the plan writer: an undo
// step was added exactly when the written content changed, the plan is
// marked exactly when what Save would write differs from the file, and Undo
// gives back the bytes of the state before.
#include "mnconfigurablewarningdlgimpl.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestslistview.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnplanwriter.h"
#include "mnschematiclistview.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mntestmain.h"
#include "mnweblinks.h"
#include "mnemail.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>
#include <QtTest>

#include <memory>

// Drives a real main window through 60 pseudo-random commands for each of three seeds.
// initTestCase() replaces the prompts for the whole run, then each row calls openSample(), which
// puts the settings, a writable copy of the plan and the window into the members that cleanup()
// takes down again. The walk picks from the actions commands() collects and compares texts from
// written(), taken before and after a command. A timer inside the walk answers dialogs, because
// trigger() does not return while a modal one is running.
class tst_HistoryWalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void everyStepFollowsTheWrittenPlan_data();
    void everyStepFollowsTheWrittenPlan();

private:
    void openSample();
    // The commands of the Edit menu and the task bar, and Save.
    QList<QAction *> commands() const;
    // The plan as Save would write it: content only, and with the view.
    QByteArray written(bool withView) const;

    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNMainWinImpl> m_window;
    QString m_planPath;
};

// The directories are redirected before openSample() makes the settings and the window, so what
// those look up under the home or XDG paths lands in m_home, which lives as long as the test
// object.
void tst_HistoryWalk::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("MENSARO_OFFLINE", "1");
    // Qt would otherwise ask the application to quit once the last visible window closes, and the
    // window is taken down and rebuilt between seeds.
    QApplication::setQuitOnLastWindowClosed(false);
    // Every question takes its first answer; file dialogs are cancelled.
    setMessageBoxTestHook([](const MNMessageBoxRequest &) { return 0; });
    setConfigurableWarningTestHook([](MNConfigurableWarningDlgImpl &) { return 0; });
    MNMainWinImpl::setOpenFileDialogRunner(
            [](QWidget *, const QString &, const QString &, QString *) { return QString(); });
    MNMainWinImpl::setSaveFileDialogRunner(
            [](QWidget *, const QString &, const QString &) { return QString(); });
    setOpenUrlTestHook([](const QString &) { return true; });
    setMailCommandTestHook([](const MNMailCommand &) { return true; });
}

// Runs after each seed, also after a failed one. The window goes first because it was built on top
// of the settings and has its plan file in m_dir.
void tst_HistoryWalk::cleanup()
{
    m_window.reset();
    m_settings.reset();
    m_dir.reset();
}

void tst_HistoryWalk::openSample()
{
    m_window.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_planPath = m_dir->filePath(QStringLiteral("wedding-120.mn"));
    QVERIFY(QFile::copy(testDataPath(QStringLiteral("../../samples/wedding-120.mn")), m_planPath));
    // QFile::copy() carries the permissions of the source over. A read-only sample would give a
    // copy that the walk's Save could not write.
    QVERIFY(QFile::setPermissions(m_planPath, QFile::ReadOwner | QFile::WriteOwner));

    m_settings.reset();
    m_settings = std::make_unique<MNTestSettings>();
    // Set before the window is built, so that initialise() already finds these values.
    MNUserSettings *settings = m_settings->store();
    settings->setShowGettingStarted(false);
    settings->setRecentShowAtStart(0);
    settings->setBackupCheckAtStartup(false);
    settings->setBackupOnAutoLayout(false);
    settings->setBackupOnSave(false);
    settings->setAutoAssignMethod(1);

    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise();
    QVERIFY(m_window->openPlanFile(m_planPath, false, true));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Lets work queued by opening and showing finish, so that it does not land inside the first
    // step of the walk.
    QCoreApplication::processEvents();
}

// Works through a queue of actions, starting with the Edit menu and then the tool bars. The order
// of the result matters: the walk picks by index, so a seed repeats its walk only while this list
// stays the same. The window keeps ownership of the actions.
QList<QAction *> tst_HistoryWalk::commands() const
{
    QList<QAction *> found;
    QList<QAction *> pending;
    for (QAction *top : m_window->menuBar()->actions()) {
        if (top->menu() && top->menu()->objectName() == QLatin1String("m_editMenu"))
            pending += top->menu()->actions();
    }
    const QList<QToolBar *> bars = m_window->findChildren<QToolBar *>();
    for (QToolBar *bar : bars)
        pending += bar->actions();
    while (!pending.isEmpty()) {
        QAction *action = pending.takeFirst();
        // A submenu is replaced by its entries, which join the end of the queue, so menus inside
        // menus are opened up too.
        if (QMenu *menu = action->menu()) {
            pending += menu->actions();
            continue;
        }
        const QString name = action->objectName();
        // An action found in both the Edit menu and a bar is listed once, or it would be picked
        // twice as often. Unnamed actions are dropped because the filters below and the failure
        // messages go by object name.
        if (qobject_cast<QWidgetAction *>(action) || action->isSeparator() || name.isEmpty()
            || found.contains(action))
            continue;
        // Commands that leave the plan, the program or the window are no
        // part of a plan's history; preferences reach beyond the plan.
        if (name.startsWith(QLatin1String("m_file")) && name != QLatin1String("m_fileSaveAction"))
            continue;
        if (name.startsWith(QLatin1String("m_help")) || name.contains(QLatin1String("Preferences"))
            || name.contains(QLatin1String("Print")) || name.contains(QLatin1String("Export"))
            || name.contains(QLatin1String("Email")) || name.contains(QLatin1String("Web")))
            continue;
        found << action;
    }
    return found;
}

// The texts without the view serve the undo checks, those with it the check of the plan's mark.
// The last argument of planFileText() is fixed, so two texts can differ only through the plan or
// the view.
QByteArray tst_HistoryWalk::written(bool withView) const
{
    // A copy: the writer tidies what it writes.
    MNDocument copy(*m_window->getDocument());
    // Left as constructed when withView is false, so a command that changes nothing but the view
    // gives the same text.
    MNViewSettings view;
    if (withView) {
        view = m_window->gatherViewState();
        // The pages in front are where the user looked last.
        view.frontLeftTab.clear();
        // The walk itself brings the Guests page forward at each step, which must not count as a
        // difference from the saved file.
        view.frontTopTab.clear();
    }
    return planFileText(copy, view, QStringLiteral("walk"));
}

void tst_HistoryWalk::everyStepFollowsTheWrittenPlan_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make a failure repeatable: running the row "seed 1234" alone takes the same walk
    // again.
    for (quint32 seed : { 7u, 1234u, 90210u })
        QTest::addRow("seed %u", seed) << seed;
}

void tst_HistoryWalk::everyStepFollowsTheWrittenPlan()
{
    QFETCH(quint32, seed);
    openSample();
    // All choices of the walk draw from this one generator in a fixed order. One more or one less
    // call to bounded() changes everything after it for a given seed.
    QRandomGenerator random(seed);

    auto *undo = m_window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    auto *redo = m_window->findChild<QAction *>(QStringLiteral("m_editRedoAction"));
    QVERIFY(undo && redo);
    MNDocument *document = m_window->getDocument();

    // A window a command opens is answered: OK or Cancel, by the walk's dice.
    bool pressOk = false;
    QTimer answerer;
    // Fires in the event loop the open dialog runs inside trigger(). Without it the walk would
    // hang at the first command that asks something. When no dialog is open the tick does nothing.
    connect(&answerer, &QTimer::timeout, this, [&pressOk] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!modal)
            return;
        if (pressOk) {
            // Accepting is tried once per step. If the dialog stays open or another follows, the
            // next tick rejects it, so a refused OK cannot repeat without end.
            pressOk = false;
            modal->accept();
        } else {
            modal->reject();
        }
    });
    answerer.start(10);

    QByteArray saved = written(true);
    QVERIFY2(!document->needsSaving(), "the plan as opened is marked");
    // Writing the same plan twice must give the same bytes, otherwise none of the comparisons
    // below would mean anything.
    QCOMPARE(written(true), saved);

    // The content before each step the walk took, newest last, for Undo.
    QList<QByteArray> before;
    QList<QAction *> all = commands();
    for (int step = 0; step < 60; ++step) {
        // A selection to act on: one or two guests in the Guests pane.
        MNLeftTab *left = m_window->getLeftPane();
        left->setCurrentPage(left->getGuestsPane());
        MNGuestsListView *guests = left->getGuestsView();
        const QList<MNGuest *> list = document->guests();
        if (!list.isEmpty()) {
            // The second draw may hit the same guest again, so "two guests" can be one guest
            // listed twice.
            QList<MNGuest *> chosen { list.at(int(random.bounded(quint32(list.size())))) };
            if (random.bounded(2u) && list.size() > 1)
                chosen << list.at(int(random.bounded(quint32(list.size()))));
            guests->selectObjects(chosen, chosen, {}, true);
            m_window->setActiveView(guests);
        }

        // Gathered after the selection is made, since the selection may decide which commands can
        // run.
        QList<QAction *> enabled;
        for (QAction *action : std::as_const(all)) {
            if (action->isEnabled())
                enabled << action;
        }
        QVERIFY(!enabled.isEmpty());
        // Undo and Redo come up often: they are what the step list is for.
        QAction *action = nullptr;
        // Of ten values, 0 and 1 ask for Undo and 2 for Redo. The other seven, or a disabled Undo
        // or Redo, lead to an even pick among the enabled actions, which can still turn out to be
        // Undo or Redo.
        const quint32 dice = random.bounded(10u);
        if (dice < 2 && undo->isEnabled())
            action = undo;
        else if (dice == 2 && redo->isEnabled())
            action = redo;
        else
            action = enabled.at(int(random.bounded(quint32(enabled.size()))));
        // True for 1 and 2 of 0 to 2, so two dialogs in three are accepted. It must be set before
        // trigger(), which is where the dialog opens.
        pressOk = random.bounded(3u) != 0;

        const QByteArray content = written(false);
        const quint64 stepBefore = m_window->currentUndoStep();
        // Read before the command runs, because the text may name another step afterwards.
        const QString undoText = undo->text();
        action->trigger();
        QCoreApplication::processEvents();

        const QString name = action->objectName();
        const QByteArray contentAfter = written(false);
        const QByteArray full = written(true);
        if (action == undo) {
            if (!before.isEmpty()) {
                // If a command turned content A into B, the list ends in A. Undo must bring back
                // exactly A, and the entry is used up.
                QVERIFY2(contentAfter == before.takeLast(),
                         qPrintable(QStringLiteral("step %1: %2 did not give back the plan before")
                                            .arg(step)
                                            .arg(undoText)));
            }
        } else if (action == redo) {
            // Redo makes its step undoable again: going from A back to B puts A on the list, so
            // the next Undo expects A once more.
            before.append(content);
        } else {
            // A current step of 0 counts as no step, even if the number changed to get there.
            const bool stepped = m_window->currentUndoStep() != stepBefore
                    && m_window->currentUndoStep() != 0;
            QVERIFY2(stepped == (contentAfter != content),
                     qPrintable(QStringLiteral("step %1: %2 %3")
                                        .arg(step)
                                        .arg(name)
                                        .arg(stepped ? QStringLiteral("took a step but the written "
                                                                      "plan is the same")
                                                     : QStringLiteral("changed the written plan "
                                                                      "without a step"))));
            if (stepped) {
                before.append(content);
                // Ten steps are kept.
                while (before.size() > 10)
                    before.removeFirst();
            }
        }
        // The scores shown are those the plan as it stands gives.
        {
            // The scores are worked out anew on a copy, so the document under test keeps its own
            // running scores and a difference shows.
            MNDocument fresh;
            fresh = *document;
            fresh.rescore();
            QVERIFY2(fresh.score() == document->score(),
                     qPrintable(QStringLiteral("step %1: after %2 the score is %3, not %4")
                                        .arg(step)
                                        .arg(name)
                                        .arg(document->score())
                                        .arg(fresh.score())));
            // Tables are matched by index, which relies on the copy holding them in the same
            // order.
            const QList<MNTable *> tables = document->tables();
            const QList<MNTable *> freshTables = fresh.tables();
            for (int i = 0; i < tables.size(); ++i) {
                QVERIFY2(fresh.tableScore(freshTables.at(i)) == document->tableScore(tables.at(i)),
                         qPrintable(QStringLiteral("step %1: after %2 table %3 scores wrong")
                                            .arg(step)
                                            .arg(name)
                                            .arg(tables.at(i)->name())));
            }
        }
        if (name == QLatin1String("m_fileSaveAction"))
            saved = full;
        // Works in both directions. After a save at B, an Undo to A must mark the plan, and a Redo
        // to B must clear the mark again.
        QVERIFY2(document->needsSaving() == (full != saved),
                 qPrintable(QStringLiteral("step %1: after %2 the plan is %3marked")
                                    .arg(step)
                                    .arg(name)
                                    .arg(document->needsSaving() ? QString()
                                                                 : QStringLiteral("not "))));
    }
    answerer.stop();
}

MN_TEST_MAIN(tst_HistoryWalk)
#include "tst_historywalk.moc"

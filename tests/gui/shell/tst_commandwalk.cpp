// Every enabled command of the main window, on the sample plan, does
// something the user can see: it changes the plan or the panes, opens a
// window or says something. The few that deliberately do nothing are listed
// below with their reasons.
#include "mnconfigurablewarningdlgimpl.h"
#include "mndocument.h"
#include "mnemail.h"
#include "mngroup.h"
#include "mngroupslistview.h"
#include "mnguest.h"
#include "mnguestslistview.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnschematiclistview.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnview.h"
#include "mntestmain.h"
#include "mnweblinks.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <QLabel>

#include <memory>
#include <functional>
#include <algorithm>

namespace {

// Where the walk starts: what is selected, and in which pane; or, for undo
// and redo, two changes of which one is undone.
enum class Context { Plan, Guests, Group, Table, Seat, Undone };

QString contextName(Context context)
{
    switch (context) {
    case Context::Plan:
        return QStringLiteral("plan");
    case Context::Guests:
        return QStringLiteral("two guests");
    case Context::Group:
        return QStringLiteral("group");
    case Context::Table:
        return QStringLiteral("table");
    case Context::Seat:
        return QStringLiteral("seat");
    case Context::Undone:
        return QStringLiteral("undone");
    }
    return QString();
}

// The written list of commands that are enabled and yet, in the context
// given, do nothing on purpose; the answer is the reason. Anything else that
// does nothing is a fault.
// - A table shape (Edit > Table Property > Shape) with a table of that shape
//   selected: the menu offers every shape, and the one the table has leaves
//   it as it is.
// - A value of Edit > Guest Property (Yes, No, a gender, an age, an RSVP
//   state) on guests that have it already; each entry's change is checked on
//   its own by tst_editcommands.
// - A level of Edit > Proximity that every pair of the selected guests has
//   already, and the task that is chosen already: no change is no step.
QString deliberateNoOp(const QString &action, Context context, const MNTable *selectedTable,
                       const QList<MNGuest *> &selectedGuests, const MNDocument *plan,
                       const QAction *command)
{
    static const QHash<QString, int> levels {
        { QStringLiteral("m_editSetAffinityLovesAction"), 0 },
        { QStringLiteral("m_editSetAffinityLikesAction"), 1 },
        { QStringLiteral("m_editSetAffinityNeutralAction"), 2 },
        { QStringLiteral("m_editSetAffinityDislikesAction"), 3 },
        { QStringLiteral("m_editSetAffinityHatesAction"), 4 },
        { QStringLiteral("m_editSetAffinityCouplesAction"), 5 },
    };
    if (const int level = levels.value(action, -1); level >= 0 && selectedGuests.size() > 1) {
        bool all = true;
        for (qsizetype i = 0; i < selectedGuests.size() && all; ++i) {
            for (qsizetype k = i + 1; k < selectedGuests.size() && all; ++k)
                all = plan->proximity(selectedGuests.at(i), selectedGuests.at(k)) == level;
        }
        if (all)
            return QStringLiteral("the level every pair of the selected guests has already");
    }
    if (action.endsWith(QLatin1String("TaskAction")) && command->isChecked())
        return QStringLiteral("the task chosen already");
    static const QHash<QString, std::function<bool(const MNGuest *)>> guestValues {
        { QStringLiteral("m_editAnonYesAction"), [](const MNGuest *g) { return g->isAnon(); } },
        { QStringLiteral("m_editAnonNoAction"), [](const MNGuest *g) { return !g->isAnon(); } },
        { QStringLiteral("m_editVIPYesAction"), [](const MNGuest *g) { return g->isVip(); } },
        { QStringLiteral("m_editVIPNoAction"), [](const MNGuest *g) { return !g->isVip(); } },
        { QStringLiteral("m_editLockedYesAction"), [](const MNGuest *g) { return g->isLocked(); } },
        { QStringLiteral("m_editLockedNoAction"), [](const MNGuest *g) { return !g->isLocked(); } },
        { QStringLiteral("m_editGenderUndefinedAction"),
          [](const MNGuest *g) { return g->gender() == 0; } },
        { QStringLiteral("m_editGenderMaleAction"), [](const MNGuest *g) { return g->gender() == 1; } },
        { QStringLiteral("m_editGenderFemaleAction"),
          [](const MNGuest *g) { return g->gender() == 2; } },
        { QStringLiteral("m_editAgeAdultAction"), [](const MNGuest *g) { return g->age() == 0; } },
        { QStringLiteral("m_editAgeChildAction"), [](const MNGuest *g) { return g->age() == 1; } },
        { QStringLiteral("m_editRSVPUnsetAction"),
          [](const MNGuest *g) { return g->rsvp() == MNGuest::RsvpUnset; } },
        { QStringLiteral("m_editRSVPSentAction"),
          [](const MNGuest *g) { return g->rsvp() == MNGuest::RsvpSent; } },
        { QStringLiteral("m_editRSVPAcceptedAction"),
          [](const MNGuest *g) { return g->rsvp() == MNGuest::RsvpAccepted; } },
        { QStringLiteral("m_editRSVPDeclinedAction"),
          [](const MNGuest *g) { return g->rsvp() == MNGuest::RsvpDeclined; } },
        { QStringLiteral("m_editRSVPCancelledAction"),
          [](const MNGuest *g) { return g->rsvp() == MNGuest::RsvpCancelled; } },
        { QStringLiteral("m_editRSVPArrivedAction"),
          [](const MNGuest *g) { return g->rsvp() == MNGuest::RsvpArrived; } },
    };
    if (const auto has = guestValues.value(action); has && !selectedGuests.isEmpty()
        && std::all_of(selectedGuests.cbegin(), selectedGuests.cend(), has))
        return QStringLiteral("the value the selected guests have already");
    static const QHash<QString, int> shapes {
        { QStringLiteral("m_editTableShapeToCircular"), 0 },
        { QStringLiteral("m_editTableShapeToRectangular"), 1 },
        { QStringLiteral("m_editTableShapeToCustom"), 6 },
        { QStringLiteral("m_editTableShapeToHead"), 7 },
        { QStringLiteral("m_editTableShapeToBanquet"), 8 },
        { QStringLiteral("m_editTableShapeToSemiCircular"), 9 },
        { QStringLiteral("m_editTableShapeToOval"), 10 },
        { QStringLiteral("m_editTableShapeToRow"), 11 },
        { QStringLiteral("m_editTableShapeToEShaped"), 12 },
        { QStringLiteral("m_editTableShapeToSerpentine"), 13 },
        { QStringLiteral("m_editTableShapeToHalfSerpentine"), 14 },
    };
    if (context == Context::Table && selectedTable
        && shapes.value(action, -1) == selectedTable->shape())
        return QStringLiteral("the shape the table has already: a choice, like a radio button");
    return QString();
}

// What the user can see of the window, the plan and its file.
struct Probe
{
    QString panes;
    QString selection;
    QByteArray planFile;
    qint64 planFileTime = 0;
    // Not a change of its own: a step to undo needs a change of the plan.
    QString undo;
    QString clipboard;
    bool windowShown = false;

    bool operator==(const Probe &other) const
    {
        return panes == other.panes && selection == other.selection && planFile == other.planFile
                && planFileTime == other.planFileTime && clipboard == other.clipboard
                && windowShown == other.windowShown;
    }
};

// The selected and the expanded rows of a list, by text.
QString treeState(QTreeWidget *tree)
{
    QStringList rows;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->isSelected())
            rows << QStringLiteral("s:") + (*it)->text(0);
        if ((*it)->isExpanded())
            rows << QStringLiteral("e:") + (*it)->text(0);
    }
    return rows.join(QLatin1Char('|'));
}

} // namespace

class tst_CommandWalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void everyEnabledCommandDoesSomething_data();
    void everyEnabledCommandDoesSomething();

private:
    // A main window showing a fresh copy of the sample plan, under fresh
    // settings, with context selected.
    void openSample(Context context);
    void select(Context context);
    // The commands of the menus and tool bars, by object name.
    QList<QAction *> commands() const;
    Probe probe() const;

    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNMainWinImpl> m_window;
    QString m_planPath;
    MNTable *m_selectedTable = nullptr;
    // What the command said or showed.
    QStringList m_said;
    int m_documentSignals = 0;
};

void tst_CommandWalk::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("MENSARO_OFFLINE", "1");
    // Exit closes the window; the test goes on.
    QApplication::setQuitOnLastWindowClosed(false);

    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_said << QStringLiteral("message: ") + request.text;
        return 0;
    });
    setConfigurableWarningTestHook([this](MNConfigurableWarningDlgImpl &dialog) {
        m_said << QStringLiteral("warning: ") + dialog.messageLabel()->text();
        return 0;
    });
    // File dialogs are windows too; each is cancelled.
    MNMainWinImpl::setOpenFileDialogRunner(
            [this](QWidget *, const QString &, const QString &, QString *) {
                m_said << QStringLiteral("open file dialog");
                return QString();
            });
    MNMainWinImpl::setSaveFileDialogRunner([this](QWidget *, const QString &, const QString &) {
        m_said << QStringLiteral("save file dialog");
        return QString();
    });
    // Web pages are opened in the browser: here only noted.
    setOpenUrlTestHook([this](const QString &address) {
        m_said << QStringLiteral("web page ") + address;
        return true;
    });
    // Likewise the compose window of the mail program.
    setMailCommandTestHook([this](const MNMailCommand &command) {
        m_said << QStringLiteral("mail: ") + command.arguments.join(QLatin1Char(' '));
        return true;
    });
}

void tst_CommandWalk::cleanup()
{
    m_window.reset();
    m_settings.reset();
    m_dir.reset();
}

void tst_CommandWalk::openSample(Context context)
{
    m_window.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_planPath = m_dir->filePath(QStringLiteral("wedding-120.mn"));
    QVERIFY(QFile::copy(testDataPath(QStringLiteral("../../samples/wedding-120.mn")), m_planPath));
    QVERIFY(QFile::setPermissions(m_planPath, QFile::ReadOwner | QFile::WriteOwner));

    // One store at a time: each gives the process back the one before it.
    m_settings.reset();
    m_settings = std::make_unique<MNTestSettings>();
    MNUserSettings *settings = m_settings->store();
    settings->setShowGettingStarted(false);
    settings->setRecentShowAtStart(0);
    settings->setBackupCheckAtStartup(false);
    settings->setBackupOnAutoLayout(false);
    // The quickest way to fill seats.
    settings->setAutoAssignMethod(1);

    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise();
    QVERIFY(m_window->openPlanFile(m_planPath, false, true));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    MNDocument *document = m_window->getDocument();
    m_documentSignals = 0;
    for (auto signal : { &MNDocument::eventModified, &MNDocument::eventNeedsSavingChange,
                         &MNDocument::eventClear, &MNDocument::eventRefresh })
        connect(document, signal, m_window.get(), [this] { ++m_documentSignals; });
    select(context);
    QCoreApplication::processEvents();
    m_said.clear();
}

void tst_CommandWalk::select(Context context)
{
    MNDocument *document = m_window->getDocument();
    MNLeftTab *left = m_window->getLeftPane();
    MNTopTab *top = m_window->getTopPane();
    m_selectedTable = nullptr;

    QList<MNGuest *> seated;
    for (MNGuest *guest : document->guests()) {
        if (!guest->isLocked() && document->findGuest(guest))
            seated << guest;
    }
    QVERIFY(seated.size() >= 2);

    // The task that shows the lists and the schematic side by side.
    if (context != Context::Plan && context != Context::Undone)
        m_window->findChild<QAction *>(QStringLiteral("m_assignSeatsTaskAction"))->trigger();

    switch (context) {
    case Context::Plan:
        break;
    case Context::Undone:
        for (int change = 1; change <= 2; ++change) {
            m_window->addUndoCheckpoint(QStringLiteral("Change %1").arg(change));
            document->setCostPerAdult(document->costPerAdult() + 1);
        }
        m_window->editUndo();
        break;
    case Context::Guests: {
        left->setCurrentPage(left->getGuestsPane());
        MNGuestsListView *guests = left->getGuestsView();
        const QList<MNGuest *> two = seated.mid(0, 2);
        guests->selectObjects(two, two, {}, true);
        m_window->setActiveView(guests);
        break;
    }
    case Context::Group: {
        left->setCurrentPage(left->getGroupsPane());
        MNGroupsListView *groups = left->getGroupsView();
        MNGroup *group = document->groupOf(seated.first());
        QVERIFY(group);
        QTreeWidgetItem *row = groups->findGroupItem(group);
        QVERIFY(row);
        groups->clearSelection();
        row->setSelected(true);
        m_window->setActiveView(groups);
        break;
    }
    case Context::Table:
    case Context::Seat: {
        top->setCurrentPage(top->getSchematicPane());
        MNSchematicListView *schematic = top->getSchematicView();
        MNTable *table = nullptr;
        QVERIFY(document->findGuest(seated.first(), &table));
        if (context == Context::Table) {
            m_selectedTable = table;
            schematic->selectObjects({}, {}, { table }, true);
        } else {
            schematic->selectObjects({ seated.first() }, { seated.first() }, {}, true);
        }
        m_window->setActiveView(schematic);
        break;
    }
    }
}

QList<QAction *> tst_CommandWalk::commands() const
{
    QList<QAction *> found;
    QList<QAction *> pending = m_window->menuBar()->actions();
    const QList<QToolBar *> bars = m_window->findChildren<QToolBar *>();
    for (QToolBar *bar : bars)
        pending += bar->actions();
    while (!pending.isEmpty()) {
        QAction *action = pending.takeFirst();
        if (QMenu *menu = action->menu()) {
            pending += menu->actions();
            continue;
        }
        // A widget on a tool bar (the How Do I? button) is no command: its own
        // tests click it.
        if (qobject_cast<QWidgetAction *>(action))
            continue;
        if (!action->isSeparator() && !action->objectName().isEmpty() && !found.contains(action))
            found << action;
    }
    return found;
}

Probe tst_CommandWalk::probe() const
{
    Probe state;
    MNLeftTab *left = m_window->getLeftPane();
    MNTopTab *top = m_window->getTopPane();
    MNBottomTab *bottom = m_window->getBottomPane();
    QStringList panes;
    for (QTabWidget *pane : { static_cast<QTabWidget *>(left), static_cast<QTabWidget *>(top),
                              static_cast<QTabWidget *>(bottom) })
        panes << QStringLiteral("%1:%2").arg(pane->isVisible()).arg(pane->currentIndex());
    const QList<QToolBar *> bars = m_window->findChildren<QToolBar *>();
    for (QToolBar *bar : bars)
        panes << QStringLiteral("%1:%2").arg(bar->objectName()).arg(bar->isVisible());
    for (QAction *action : commands()) {
        if (action->isChecked())
            panes << action->objectName();
    }
    panes << QString::number(quintptr(m_window->getActiveView()));
    state.panes = panes.join(QLatin1Char(','));

    state.selection = treeState(left->getGuestsView()) + QLatin1Char('/')
            + treeState(left->getGroupsView()) + QLatin1Char('/')
            + treeState(top->getSchematicView()) + QLatin1Char('/')
            + QString::number(top->getFloorPlanView()->scene()->selectedItems().size());

    QFile file(m_planPath);
    if (file.open(QIODevice::ReadOnly))
        state.planFile = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
    state.planFileTime = QFileInfo(m_planPath).lastModified().toMSecsSinceEpoch();
    state.undo = m_window->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->text()
            + m_window->findChild<QAction *>(QStringLiteral("m_editRedoAction"))->text();
    if (const QMimeData *data = QApplication::clipboard()->mimeData())
        state.clipboard = data->formats().join(QLatin1Char(',')) + data->text();
    state.windowShown = m_window->isVisible();
    return state;
}

void tst_CommandWalk::everyEnabledCommandDoesSomething_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("action");

    // Commands on the plan as a whole are walked once, on the plan as opened;
    // the others in every context that enables them.
    const auto planWide = [](const QString &name) {
        return name.startsWith(QLatin1String("m_file"))
                || name.endsWith(QLatin1String("TaskAction"))
                || name == QLatin1String("m_editRemoveEmptySeatsAction")
                || name == QLatin1String("m_editPreferencesAction");
    };
    const auto undoOrRedo = [](const QString &name) {
        return name == QLatin1String("m_editUndoAction")
                || name == QLatin1String("m_editRedoAction");
    };
    // The walk is long; CTest runs it in parts (MN_WALK_CONTEXTS names the
    // contexts of one part) so that each part stays far inside its time limit
    // on a slow or busy machine.
    const QStringList only = qEnvironmentVariable("MN_WALK_CONTEXTS")
                                     .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (Context context : { Context::Plan, Context::Guests, Context::Group, Context::Table,
                             Context::Seat, Context::Undone }) {
        if (!only.isEmpty() && !only.contains(contextName(context)))
            continue;
        openSample(context);
        for (QAction *action : commands()) {
            const QString name = action->objectName();
            if (!action->isEnabled())
                continue;
            if (context == Context::Undone ? !undoOrRedo(name)
                                           : context != Context::Plan && planWide(name))
                continue;
            QTest::addRow("%s: %s", qPrintable(contextName(context)), qPrintable(name))
                    << int(context) << name;
        }
    }
    cleanup();
}

void tst_CommandWalk::everyEnabledCommandDoesSomething()
{
    QFETCH(int, context);
    QFETCH(QString, action);

    openSample(Context(context));
    QAction *command = m_window->findChild<QAction *>(action);
    QVERIFY(command);
    QVERIFY(command->isEnabled());

    // Any window the command opens is closed again as soon as it runs.
    QStringList windows;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&windows] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            windows << QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    closer.start(20);

    QList<MNGuest *> selectedGuests;
    if (MNView *view = m_window->getActiveView()) {
        QList<MNGuest *> seated;
        QList<MNTable *> tables;
        QList<TableSeat> seats;
        view->getSelection(selectedGuests, seated, tables, seats);
    }
    const QString noOp = deliberateNoOp(action, Context(context), m_selectedTable, selectedGuests,
                                        m_window->getDocument(), command);
    // A copy must show on the clipboard even when it repeats the last one.
    QApplication::clipboard()->clear();
    const Probe before = probe();
    const int signalsBefore = m_documentSignals;
    command->trigger();
    QCoreApplication::processEvents();
    // The update check answers once the service has (or the wait is over).
    if (action == QLatin1String("m_helpCheckUpdatesAction"))
        QTRY_VERIFY_WITH_TIMEOUT(!m_said.isEmpty(), 60000);
    closer.stop();
    const Probe after = probe();

    QStringList effects;
    if (m_documentSignals != signalsBefore)
        effects << QStringLiteral("changed the plan");
    if (!(after == before))
        effects << QStringLiteral("changed what the window shows");
    if (!windows.isEmpty())
        effects << QStringLiteral("opened ") + windows.join(QStringLiteral(", "));
    if (!m_said.isEmpty())
        effects << m_said.join(QStringLiteral("; "));

    if (effects.isEmpty()) {
        QVERIFY2(!noOp.isEmpty(), qPrintable(action + QStringLiteral(" does nothing")));
    } else {
        const QString listed = action + QStringLiteral(" is listed as doing nothing, yet it ")
                + effects.join(QStringLiteral("; "));
        QVERIFY2(noOp.isEmpty(), qPrintable(listed));
    }
    // A step to undo belongs to a change of the plan.
    if (after.undo != before.undo)
        QVERIFY2(m_documentSignals != signalsBefore,
                 qPrintable(action + QStringLiteral(" left a step to undo but changed nothing")));
}

MN_TEST_MAIN(tst_CommandWalk)
#include "tst_commandwalk.moc"

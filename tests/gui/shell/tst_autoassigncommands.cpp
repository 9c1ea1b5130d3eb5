// The File menu's automatic assignment commands and the multi-seating
// dialog, driven offscreen with the message boxes answered by hooks.
#include "mnassigntestplan.h"
#include "mnbusylock.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mndocument.h"
#include "mngaevent.h"
#include "mnguestproperty.h"
#include "mnguestslistview.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmultiseatingdlgimpl.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnplanreader.h"
#include "mnstatsview.h"
#include "mnstatsviewfilterimpl.h"
#include "mnstatusbar.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnvduchartview.h"
#include "mnviewsettings.h"
#include "mntestmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeLine>
#include <QTimer>
#include <QtTest>
#include <QCheckBox>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

// "first:table:seat" for every guest, so that two seatings compare as text.
QStringList seatingOf(const MNDocument &doc)
{
    // Table and seat start as null and -1 so that a guest the lookup does not place still gives a
    // fixed text, such as "Ann::-1". Guests come in document order, so two results compare equal
    // only if the order matches as well.
    QStringList seating;
    for (MNGuest *guest : doc.guests()) {
        MNTable *table = nullptr;
        int seat = -1;
        doc.findGuest(guest, &table, &seat);
        seating << QStringLiteral("%1:%2:%3")
                           .arg(guest->firstName(), table ? table->name() : QString())
                           .arg(seat);
    }
    return seating;
}

// One level for each unordered pair of guests, in document order: the inner loop starts at i + 1,
// so no guest is paired with itself and no pair is taken twice. Eight guests give 7 + 6 + ... + 1
// = 28 entries.
QStringList proximitiesOf(const MNDocument &doc)
{
    QStringList levels;
    const QList<MNGuest *> guests = doc.guests();
    for (int i = 0; i < guests.size(); ++i) {
        for (int j = i + 1; j < guests.size(); ++j)
            levels << QString::number(doc.proximity(guests.at(i), guests.at(j)));
    }
    return levels;
}

// The search goes through the whole tree below the parent and takes the first widget with both the
// object name and the type. Callers use the pointer without testing it, so the warning is what
// names the widget when a form has been renamed or retyped.
template<typename T> T *child(QWidget *parent, const char *name)
{
    T *widget = parent->findChild<T *>(QLatin1String(name));
    if (!widget)
        qWarning("missing widget %s", name);
    return widget;
}

// Runs fill on the multi-seating dialog once it shows, then closes it if fill
// left it open.
void whenMultiSeatingShows(std::function<void(MNMultiSeatingDlgImpl &)> fill, int tries = 50)
{
    // This must be called before the command that opens the dialog, because that command does not
    // return while the dialog is up; the timer fires from the event loop running inside it. With
    // tries at 50 there are up to 51 looks 10 ms apart, about half a second, after which it gives
    // up silently.
    QTimer::singleShot(10, [fill, tries] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<MNMultiSeatingDlgImpl *>(widget);
            if (dialog && dialog->isVisible()) {
                fill(*dialog);
                // If fill already pressed OK or rejected, the dialog is hidden and keeps its
                // result. Otherwise it is closed here, or the command that opened it would never
                // return to the test.
                if (dialog->isVisible())
                    dialog->done(QDialog::Rejected);
                return;
            }
        }
        if (tries > 0)
            whenMultiSeatingShows(fill, tries - 1);
    });
}

// Every row of a list, its children after it, as the text of its columns.
QStringList rowTexts(const QTreeWidget *list)
{
    QStringList rows;
    // A lambda cannot name itself, so it is held in a std::function and captured by reference to
    // call itself. Parents are added before their children, which makes a moved child or a changed
    // order show up in the comparison.
    std::function<void(const QTreeWidgetItem *)> add = [&](const QTreeWidgetItem *item) {
        QStringList columns;
        for (int c = 0; c < item->columnCount(); ++c)
            columns << item->text(c);
        rows << columns.join(QLatin1Char('|'));
        for (int i = 0; i < item->childCount(); ++i)
            add(item->child(i));
    };
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        add(list->topLevelItem(i));
    return rows;
}

// What the screen shows of the widget (only its left part when the window
// is wider than the screen), and what painting that part now gives.
QImage shownOnScreen(QWidget *widget)
{
    // grabWindow takes coordinates relative to the window whose id it gets, so the widget's corner
    // is first mapped into its top-level window.
    const QPoint corner = widget->mapTo(widget->window(), QPoint(0, 0));
    return widget->screen()
            ->grabWindow(widget->window()->winId(), corner.x(), corner.y(), widget->width(),
                         widget->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
}

QImage paintedNow(QWidget *widget, const QImage &shown)
{
    // The paint is limited to the size of the screen grab, so a widget cut off by the screen edge
    // is compared only over the part both images have. Both images are turned into the same 32-bit
    // format before their pixels are read.
    return widget->grab(QRect(QPoint(0, 0), shown.size()))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ by more than the rounding of a gradient painted in
// parts rather than whole.
int differingPixels(const QImage &a, const QImage &b)
{
    // Images of different size have no pixels to pair up. The result -1 can never equal the 0 that
    // callers expect, so the comparison fails instead of passing on a partial match.
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // One channel beyond the tolerance is enough to count the pixel, and a pixel counts
            // once however many channels differ. Red 100 against 108 still matches, 100 against
            // 109 does not.
            if (qAbs(qRed(p) - qRed(q)) > 8 || qAbs(qGreen(p) - qGreen(q)) > 8
                || qAbs(qBlue(p) - qBlue(q)) > 8)
                ++count;
        }
    }
    return count;
}

// Counts, while it lives, the paints of the widgets watched and the
// improvements the search reports to its progress dialog.
class RunWatcher : public QObject
{
public:
    explicit RunWatcher(const QList<QWidget *> &watched) : m_watched(watched)
    {
        // A filter on the application object sees the events of the widgets and the search's
        // progress events alike, before their receivers do, so nothing has to be installed on the
        // progress dialog, which exists only during the run.
        qApp->installEventFilter(this);
    }
    ~RunWatcher() override { qApp->removeEventFilter(this); }
    // A widget gets an entry with its first paint, so one that was never painted is missing here
    // rather than present with 0.
    std::map<QWidget *, int> paints;
    int improvements = 0;

protected:
    // The filter only observes: it returns false for every event, so painting and progress go on
    // as they would without it.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            for (QWidget *widget : std::as_const(m_watched)) {
                if (object == widget)
                    ++paints[widget];
            }
        } else if (event->type() == MNGAEvent::EventType) {
            // The type test above makes the cast valid. Each score is compared with the one
            // reported just before it, and the first only sets the starting point: 10, 10, 15, 12,
            // 14 counts two improvements, 15 over 10 and 14 over 12.
            const int best = static_cast<MNGAEvent *>(event)->bestScore();
            if (m_best && best > *m_best)
                ++improvements;
            m_best = best;
        }
        return false;
    }

private:
    QList<QWidget *> m_watched;
    std::optional<int> m_best;
};

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test and around each row of a
// test that has a matching _data slot. Every row therefore starts with new settings, a new window
// and empty message lists, while the m_home folder is shared by all of them.
class tst_AutoAssignCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refusals_data();
    void refusals();
    void reassignQuestion_data();
    void reassignQuestion();
    void assignmentIsOneUndoStep();
    void pausedScrollingChartGoesOnAfterTheRun();
    void busyRefusesTheRun();
    void balloonTipsAfterTheRun();
    void backupBeforeTheRun_data();
    void backupBeforeTheRun();
    void tableOrderReason_data();
    void tableOrderReason();
    void tableOrderQuestion_data();
    void tableOrderQuestion();
    void guestsOrderFollowsSortedAmounts();

    void dialogForm();
    void dialogAssignLabel_data();
    void dialogAssignLabel();
    void dialogSettingsButtonOpensPreferences();
    void dialogSettings();
    void dialogRefusals_data();
    void dialogRefusals();
    void dialogOverwrite_data();
    void dialogOverwrite();

    void multiSeatingWritesNumberedPlans_data();
    void multiSeatingWritesNumberedPlans();
    void multiSeatingCancelledChangesNothing();
    void samplePlanAssignedSavedAndReopened();
    void liveDisplayFollowsTheClockAndEndsExact();
    void statusBarShowsTheFinalScore();

private:
    // The sample wedding of 120 guests copied into `folder` and opened as
    // the plan; its path there, empty where it could not be copied or opened.
    QString openSampleWedding(const QTemporaryDir &folder);

    // Serves as the home folder for the whole run and is deleted with the test object. Tests that
    // give the plan a path in it usually do so without creating the file.
    QTemporaryDir m_home;
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNMainWinImpl> m_window;
    // Fetched from the window in init and not deleted here. It belongs to the current row only,
    // since cleanup destroys the window and the next init fetches it again.
    MNDocument *m_document = nullptr;
    // Both lists keep the texts in the order they appeared: message boxes go here, configurable
    // warnings into m_warnings. Comparing a whole list therefore also shows that nothing else was
    // asked.
    QStringList m_messages;
    QStringList m_warnings;
    // What the configurable warnings and the message boxes answer.
    int m_warningAnswer = 0;
    // In the test tables 0 is the answer that goes ahead and 1 the one that refuses; the warning
    // rows also use -1 for a dialog closed without an answer.
    int m_messageAnswer = 0;
};

void tst_AutoAssignCommands::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The variables have to be set before the first window or settings object exists, so that
    // paths derived from them lead into the temporary folder and not into the real home of whoever
    // runs the tests.
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("MENSARO_OFFLINE", "1");
}

void tst_AutoAssignCommands::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    // The settings are in place before the window is built, so its start-up already finds them: no
    // getting-started or recent-plans window, no backup check, and no live animation unless a test
    // turns it on.
    MNUserSettings *settings = m_settings->store();
    settings->setShowGettingStarted(false);
    settings->setRecentShowAtStart(0);
    settings->setBackupCheckAtStartup(false);
    settings->setBackupOnAutoLayout(false);
    settings->setAutoAssignMethod(0);
    settings->setAutoAssignAnimation(false);
    // A handful of generations keeps every run short.
    settings->setSolverStopCriteria(4);
    // A test that needs a longer search raises this limit itself, as the two live display tests do
    // with 100 and 300.
    settings->setSolverMaxGenerationsUnimproved(5);
    m_messages.clear();
    m_warnings.clear();
    m_warningAnswer = 0;
    m_messageAnswer = 0;
    // The hooks answer in place of the user, so no box waits for a click. They are installed
    // before the window is created, which means a message raised during start-up is recorded too.
    // Both read the answer members at the moment of the call, so a test can set its answer at any
    // time before the command.
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages << request.text;
        return m_messageAnswer;
    });
    setConfigurableWarningTestHook([this](MNConfigurableWarningDlgImpl &dialog) {
        m_warnings << dialog.messageLabel()->text();
        return m_warningAnswer;
    });
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise();
    m_document = m_window->getDocument();
}

void tst_AutoAssignCommands::cleanup()
{
    // The window goes first, while the hooks and the settings it uses are still there. The hooks
    // capture this object and the preferences runner of one test captures that test's local
    // variables, so all three are cleared before the next row. The settings go last.
    m_window.reset();
    MNMainWinImpl::setPreferencesDialogRunner(nullptr);
    setMessageBoxTestHook(nullptr);
    setConfigurableWarningTestHook(nullptr);
    m_settings.reset();
}

void tst_AutoAssignCommands::refusals_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("message");

    // Both commands refuse a plan without seats and a plan with only locked guests in the same
    // words, so each text is shared by two rows. Only the multiple command needs a saved plan.
    const QString noSeats = QStringLiteral("You need to add some tables with seats before you "
                                           "can perform an automatic seat assignment.");
    const QString allLocked = QStringLiteral("You need to unlock some guests before you can "
                                             "perform an automatic assignment.");
    QTest::newRow("no seats") << "no seats" << false << noSeats;
    QTest::newRow("every guest locked") << "locked" << false << allLocked;
    QTest::newRow("multiple: never saved")
            << "unsaved" << true << "Please save this plan before assigning multiple seatings.";
    QTest::newRow("multiple: no seats") << "no seats" << true << noSeats;
    QTest::newRow("multiple: every guest locked") << "locked" << true << allLocked;
}

void tst_AutoAssignCommands::refusals()
{
    QFETCH(QString, plan);
    QFETCH(bool, multiple);
    QFETCH(QString, message);

    // The "no seats" plan has a guest but no table, so it is the tables that are missing and not
    // the guests. The other rows start from the small plan.
    if (plan == QLatin1String("no seats")) {
        addNamedGuest(*m_document, QStringLiteral("A"));
    } else {
        buildSmallPlan(*m_document);
        if (plan == QLatin1String("locked")) {
            for (MNGuest *guest : m_document->guests())
                guest->setLocked(true);
        }
    }
    // Every row but "unsaved" gets a path, so the multiple command cannot refuse it for never
    // having been saved. Only the path is set; no file is written.
    if (plan != QLatin1String("unsaved"))
        m_document->setPath(m_home.filePath(QStringLiteral("plan.mn")));
    m_document->rescore();
    // The plan as built is where the history starts.
    m_window->resetHistory();
    const QStringList before = seatingOf(*m_document);

    if (multiple)
        m_window->fileMultiAutoLayout();
    else
        m_window->fileAutoLayout();

    // Exactly one message and no configurable warning: the refusal comes instead of the re-assign
    // question, not after it.
    QCOMPARE(m_messages, QStringList { message });
    QVERIFY(m_warnings.isEmpty());
    QCOMPARE(seatingOf(*m_document), before);
    // A bare "&Undo" means the history holds no step to take back; a finished run would have added
    // its own name to the text.
    QCOMPARE(child<QAction>(m_window.get(), "m_editUndoAction")->text(), QStringLiteral("&Undo"));
}

void tst_AutoAssignCommands::reassignQuestion_data()
{
    QTest::addColumn<bool>("warningOn");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("runs");

    QTest::newRow("yes") << true << 0 << true << true;
    QTest::newRow("no") << true << 1 << true << false;
    QTest::newRow("closed") << true << -1 << true << false;
    // The answer 1 would stop the run if the question were asked. That the run goes ahead anyway
    // shows that the switched-off warning was neither shown nor consulted.
    QTest::newRow("switched off") << false << 1 << false << true;
}

void tst_AutoAssignCommands::reassignQuestion()
{
    QFETCH(bool, warningOn);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, runs);

    m_settings->store()->setWarningAutoLayoutUnassign(warningOn);
    m_warningAnswer = answer;
    // Built without the second argument, the small plan already has guests at its tables, which is
    // what makes the question due. The tests that pass false start with nobody seated and are not
    // asked.
    buildSmallPlan(*m_document);
    m_document->rescore();

    m_window->fileAutoLayout();

    const QStringList question { QStringLiteral(
            "The automatic layout may re-assign unlocked guests.\nDo you wish to "
            "continue with the automatic seat assignment?") };
    QCOMPARE(m_warnings, asked ? question : QStringList());
    // The name of the undo step tells whether the run took place. The seating alone could not,
    // since a search may end where it started.
    QCOMPARE(child<QAction>(m_window.get(), "m_editUndoAction")->text(),
             runs ? QStringLiteral("&Undo Auto seat assign") : QStringLiteral("&Undo"));
}

void tst_AutoAssignCommands::assignmentIsOneUndoStep()
{
    buildSmallPlan(*m_document, false);
    m_document->rescore();
    const QStringList before = seatingOf(*m_document);
    const int scoreBefore = m_document->totalScore();
    QCOMPARE(m_document->assignedGuestCount(), 0);
    // The menu command, as the user reaches it.
    emit m_document->eventModified();
    // The event emitted above lets the window bring its actions up to date. Without an enabled
    // action, trigger() would do nothing and the later checks would fail for a less obvious
    // reason.
    QAction *command = child<QAction>(m_window.get(), "m_fileAutoLayoutAction");
    QVERIFY(command->isEnabled());

    command->trigger();

    // Nobody had a seat, so there was nothing to ask.
    QVERIFY(m_warnings.isEmpty());
    QVERIFY(m_messages.isEmpty());
    // Ann, Bob, Carl, Dora and Fred can sit; Eve declined, Hugo cancelled and
    // Gina is locked without a seat.
    QCOMPARE(m_document->assignedGuestCount(), 5);
    QVERIFY(m_document->totalScore() > scoreBefore);
    // balloonTipShown with false asks whether the tip has been shown; with true, as in the balloon
    // tip test, it marks the tip as shown.
    QVERIFY(m_settings->store()->balloonTipShown(QStringLiteral("auto_assign"), false));
    QCOMPARE(child<QAction>(m_window.get(), "m_editUndoAction")->text(),
             QStringLiteral("&Undo Auto seat assign"));

    // A single undo has to bring back every seat and the score. If each guest were a step of its
    // own, one call would leave the others seated.
    m_window->editUndo();
    QCOMPARE(seatingOf(*m_document), before);
    QCOMPARE(m_document->totalScore(), scoreBefore);
}

// The scrolling chart paused by leaving its tab is not stopped by the run: it
// goes on when its tab is shown again.
void tst_AutoAssignCommands::pausedScrollingChartGoesOnAfterTheRun()
{
    buildSmallPlan(*m_document);
    m_document->rescore();
    emit m_document->eventRefresh();
    // The chart scrolls only while it can be seen, so this test needs a window that is really
    // shown and exposed, not just created.
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    child<QAction>(m_window.get(), "m_assignSeatsTaskAction")->trigger();
    MNTopTab *top = m_window->getTopPane();
    MNVduChartView *chart = top->getVduChartView();
    top->setCurrentPage(top->getVduChartPane());
    // QTRY_VERIFY keeps the event loop turning until the chart is visible and has rows; neither is
    // certain right after the page change.
    QTRY_VERIFY(chart->isVisible() && chart->rowCount() > 0);
    QCOMPARE(chart->animationState(), int(QTimeLine::Running));
    top->setCurrentPage(top->getFloorPlanPane());
    // The starting point of the test: the chart must be paused before the run, or finding it
    // running afterwards would prove nothing.
    QCOMPARE(chart->animationState(), int(QTimeLine::Paused));

    emit m_document->eventModified();
    QAction *command = child<QAction>(m_window.get(), "m_fileAutoLayoutAction");
    QVERIFY(command->isEnabled());
    command->trigger();
    // The message list and the undo text confirm that the run was really carried out. A refused
    // run would leave the chart alone and let the last check pass for the wrong reason.
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
    QCOMPARE(child<QAction>(m_window.get(), "m_editUndoAction")->text(),
             QStringLiteral("&Undo Auto seat assign"));

    top->setCurrentPage(top->getVduChartPane());
    QTRY_COMPARE(chart->animationState(), int(QTimeLine::Running));
}

void tst_AutoAssignCommands::busyRefusesTheRun()
{
    buildSmallPlan(*m_document);
    m_document->rescore();
    m_window->resetHistory();
    const QStringList before = seatingOf(*m_document);
    {
        // The lock is held for this block only, so the application is free again before the
        // results are checked and before cleanup destroys the window.
        MNBusyLock busy;
        m_window->fileAutoLayout();
    }
    // The question comes first; the busy test refuses the run itself.
    QCOMPARE(m_warnings.size(), 1);
    QCOMPARE(m_messages.size(), 1);
    // Only the opening sentence is compared, so whatever follows it in the message may change
    // without breaking this test.
    QVERIFY(m_messages.first().startsWith(
            QStringLiteral("The application is currently busy with another task.")));
    QCOMPARE(seatingOf(*m_document), before);
    QCOMPARE(child<QAction>(m_window.get(), "m_editUndoAction")->text(), QStringLiteral("&Undo"));
}

void tst_AutoAssignCommands::balloonTipsAfterTheRun()
{
    MNUserSettings *settings = m_settings->store();
    settings->setShowToolTips(true);
    // Only asks and never marks, so checking a tip does not change what the next run will show.
    const auto shown = [settings](const char *key) {
        return settings->balloonTipShown(QLatin1String(key), false);
    };
    buildSmallPlan(*m_document, false);
    m_document->rescore();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The assign task puts the command on the main tool bar.
    child<QAction>(m_window.get(), "m_assignSeatsTaskAction")->trigger();
    // Choosing the task may already have marked its tip as shown, so the mark is taken back
    // through the raw key. The two print_task checks that follow depend on this one being unset.
    settings->setValue(QStringLiteral("balloon_help/assign_task"), false);

    // The first run starts with nobody seated and is not asked anything. The next two find seated
    // guests, and the default answer 0 lets them go on.
    m_window->fileAutoLayout();
    QVERIFY(shown("auto_assign"));
    QVERIFY(shown("auto_assign_again"));
    QVERIFY(!shown("print_task"));

    // The print tip waits for the assign task's tip.
    m_window->fileAutoLayout();
    QVERIFY(!shown("print_task"));
    // Marking the assign task's tip is the only thing that changes between the second run, which
    // shows no print tip, and the third, which does.
    settings->balloonTipShown(QStringLiteral("assign_task"), true);
    m_window->fileAutoLayout();
    QVERIFY(shown("print_task"));
}

void tst_AutoAssignCommands::backupBeforeTheRun_data()
{
    QTest::addColumn<bool>("backupOn");
    QTest::newRow("backup/on_autolayout on") << true;
    QTest::newRow("backup/on_autolayout off") << false;
}

void tst_AutoAssignCommands::backupBeforeTheRun()
{
    QFETCH(bool, backupOn);

    // A new, empty folder for each row, so the number of files found at the end is exactly what
    // this run wrote.
    QTemporaryDir backups;
    MNUserSettings *settings = m_settings->store();
    settings->setBackupOnAutoLayout(backupOn);
    settings->setBackupDir(backups.path());
    const MNPlanFixture plan = buildSmallPlan(*m_document, false);
    m_document->setPath(m_home.filePath(QStringLiteral("party.mn")));
    // A change the window hears of, so a backup is due.
    m_document->assignGuest(plan.guests.first(), plan.roundTable, 0, true, true);

    m_window->fileAutoLayout();

    // The backup takes the plan's name without its extension, followed by an underscore and a part
    // that varies, hence the wildcard. "party.mn" gives files matching "party_*.mnb".
    const QStringList written =
            QDir(backups.path()).entryList({ QStringLiteral("party_*.mnb") }, QDir::Files);
    QCOMPARE(written.size(), backupOn ? 1 : 0);
}

void tst_AutoAssignCommands::tableOrderReason_data()
{
    // The lists hold table positions counted from 0, while the expected texts use table names
    // counted from 1: position 2 is T3.
    QTest::addColumn<QList<int>>("seats");
    QTest::addColumn<QList<int>>("vipTables");
    QTest::addColumn<QList<int>>("tablesWithLockedGuest");
    QTest::addColumn<int>("movable");
    QTest::addColumn<QString>("reason");

    // Ten movable guests fill T1 with 6 and T2 with 4, so T3 and T4 are never reached. T4 is named
    // for its locked guest and T3 as a VIP table, the locked guests' line always coming first in
    // this text.
    QTest::newRow("only tables the fill does not reach")
            << QList<int> { 6, 6, 4, 4 } << QList<int> { 2 } << QList<int> { 3 } << 10
            << "\n  previously assigned guests on table/row(s): T4\n  VIP table/row(s): T3";
    // T1 offers 6 seats and T2 still 5 beside its locked guest, 11 for 10 guests. The fill gets to
    // both tables, so neither is reported and the reason is empty.
    QTest::newRow("reached tables are no surprise")
            << QList<int> { 6, 6 } << QList<int> { 0 } << QList<int> { 1 } << 10 << "";
    // The single movable guest sits at T1, which leaves T2 to T5 unreached. Four names are still
    // listed in full; with five, as in the next row, only the first three are kept and "etc"
    // stands for the rest.
    QTest::newRow("four names stay whole")
            << QList<int> { 2, 2, 2, 2, 2 } << QList<int> { 1, 2, 3, 4 } << QList<int>() << 1
            << "\n  VIP table/row(s): T2, T3, T4, T5";
    QTest::newRow("five names are cut")
            << QList<int> { 2, 2, 2, 2, 2, 2 } << QList<int>() << QList<int> { 1, 2, 3, 4, 5 } << 1
            << "\n  previously assigned guests on table/row(s): T2, T3, T4, etc";
}

void tst_AutoAssignCommands::tableOrderReason()
{
    QFETCH(QList<int>, seats);
    QFETCH(QList<int>, vipTables);
    QFETCH(QList<int>, tablesWithLockedGuest);
    QFETCH(int, movable);
    QFETCH(QString, reason);

    // The reason is worked out from a document alone, by a static function, so no window takes
    // part and m_document is left untouched.
    MNDocument doc;
    for (int i = 0; i < seats.size(); ++i)
        addRoundTable(doc, seats.at(i), QPointF(1000.0 * i, 0), vipTables.contains(i));
    for (int i = 0; i < movable; ++i)
        addNamedGuest(doc, QStringLiteral("M%1").arg(i));
    // Each listed table gets one locked guest at its first seat. These come on top of the movable
    // guests and take a seat away from the fill.
    for (int index : tablesWithLockedGuest) {
        MNGuest *guest = addNamedGuest(doc, QStringLiteral("L%1").arg(index), false,
                                       MNGuest::RsvpAccepted, true);
        doc.assignGuest(guest, doc.tables().at(index), 0, false, false);
    }
    doc.rescore();
    QCOMPARE(MNMainWinImpl::tableOrderWarningReason(doc), reason);
}

void tst_AutoAssignCommands::tableOrderQuestion_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("warningOn");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("runs");

    QTest::newRow("asked, yes") << 0 << true << 0 << true << true;
    QTest::newRow("asked, no") << 0 << true << 1 << true << false;
    QTest::newRow("switched off") << 0 << false << 1 << false << true;
    // The random method does not go by table order, so the question does not arise even with its
    // warning switched on. Answer 1 would have stopped the run, and the two seated guests show
    // that it was not used.
    QTest::newRow("random method: not asked") << 1 << true << 1 << false << true;
}

void tst_AutoAssignCommands::tableOrderQuestion()
{
    QFETCH(int, method);
    QFETCH(bool, warningOn);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, runs);

    MNUserSettings *settings = m_settings->store();
    // Table order is forced in every row, so only the method and the warning switch decide whether
    // the question comes.
    settings->setSolverForceTableOrder(true);
    settings->setAutoAssignMethod(method);
    settings->setWarningAutoLayoutForceTableOrder(warningOn);
    m_warningAnswer = answer;
    // Two guests fill the first table; the second, a VIP table, is not reached.
    addRoundTable(*m_document, 2, QPointF(0, 0));
    addRoundTable(*m_document, 2, QPointF(2000, 0), true);
    addNamedGuest(*m_document, QStringLiteral("A"));
    addNamedGuest(*m_document, QStringLiteral("B"));
    m_document->rescore();

    m_window->fileAutoLayout();

    const QStringList question { QStringLiteral(
            "Assigning the tables/rows in Schematic pane order may not give the expected result "
            "due to:\n  VIP table/row(s): T2\nDo you wish to continue with the automatic seat "
            "assignment?") };
    // The list holds this question alone: the plan starts with nobody seated, so the re-assign
    // question does not join it.
    QCOMPARE(m_warnings, asked ? question : QStringList());
    QCOMPARE(m_document->assignedGuestCount(), runs ? 2 : 0);
}

// The Guests pane sorted by a Number column from its header: File > Auto
// Assign Seats by Guests order seats the guests by their amounts, not by the
// text the column shows.
void tst_AutoAssignCommands::guestsOrderFollowsSortedAmounts()
{
    // Plain text order would put these amounts as -10, -2, 12000, 40, 5, 9999; by value they run
    // -10, -2, 5, 40, 9999, 12000. Only the second order passes the check at the end.
    MNUserSettings *settings = m_settings->store();
    settings->setAutoAssignMethod(2);
    settings->setSolverForceTableOrder(true);
    m_document->setCustomFields({ MNCustomGuestField(MNGuestProperty::Number, "Points", {},
                                                     QVariant(), QString(), 1.0, 0) },
                                {}, true);
    MNPlanBuilder plan(*m_document);
    // Six seats for six guests, so every seat is filled and the seat order at this one table is
    // the complete order of the run.
    MNTable *table = plan.table(QStringLiteral("Top"), 6).at(500, 500).add();
    // The guests are added in neither of the two orders, and each carries its amount as first name
    // as well, so the seats can be read back as amounts.
    for (const char *points : { "40", "-2", "12000", "9999", "-10", "5" })
        plan.guest(QLatin1String(points), QStringLiteral("Guest"))
                .add()
                ->setCustomValue(m_document->customFields().first(), QLatin1String(points));
    emit m_document->eventRefresh();
    emit m_document->eventModified();
    m_window->resize(1400, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    child<QAction>(m_window.get(), "m_assignSeatsTaskAction")->trigger();
    MNLeftTab *left = m_window->getLeftPane();
    left->show();
    left->setCurrentPage(left->getGuestsPane());
    MNGuestsListView *guests = m_window->getGuestsView();
    QVERIFY(guests->isVisible());
    // Custom field columns come after the fixed ones, so the first and only custom field sits at
    // the index equal to their number.
    const int column = MNGuestsListView::FixedColumnCount;
    clickHeader(guests, column);
    // Which direction the first click gives is left open; a second click turns a descending order
    // round. The check of the sort keys then makes sure that this column, ascending, is the only
    // key.
    if (guests->header()->sortIndicatorOrder() == Qt::DescendingOrder)
        clickHeader(guests, column);
    QCOMPARE(guests->sortKeys(), (QList<MNSortKey> { { column, Qt::AscendingOrder } }));

    child<QAction>(m_window.get(), "m_fileAutoLayoutAction")->trigger();
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
    QStringList seated;
    for (int seat = 0; seat < table->seatCount(); ++seat)
        seated << (table->guest(seat) ? table->guest(seat)->firstName() : QStringLiteral("-"));
    QCOMPARE(seated, (QStringList { "-10", "-2", "5", "40", "9999", "12000" }));
}

void tst_AutoAssignCommands::dialogForm()
{
    buildSmallPlan(*m_document);
    QTemporaryDir folder;
    // The name has two dots on purpose for the checks below: the numbered names keep only what
    // stands before the first one, so "wedding.old.mn" leads to "wedding-1.mn".
    m_document->setPath(folder.filePath(QStringLiteral("wedding.old.mn")));
    MNMultiSeatingDlgImpl dialog(m_window.get(), m_document);

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Auto Assign Multiple Seatings"));
    QCOMPARE(dialog.helpTopic(), QStringLiteral("Auto_assign_multiple_window.htm"));
    auto *spin = child<QSpinBox>(&dialog, "m_numSeatingsSpinBox");
    QCOMPARE(spin->minimum(), 2);
    QCOMPARE(spin->maximum(), 50);
    QCOMPARE(child<QLineEdit>(&dialog, "m_folderEdit")->text(),
             QDir::toNativeSeparators(folder.path()));
    QCOMPARE(child<QPushButton>(&dialog, "m_folderBrowseButton")->text(),
             QStringLiteral("Browse..."));
    QCOMPARE(child<QLabel>(&dialog, "m_planNamesLabel")->text(),
             QStringLiteral("wedding-1.mn ... -2.mn"));
    // Changing the number has to update the label at once, and the list of paths must agree with
    // it: three seatings, three files, numbered from 1.
    spin->setValue(3);
    QCOMPARE(child<QLabel>(&dialog, "m_planNamesLabel")->text(),
             QStringLiteral("wedding-1.mn ... -3.mn"));
    QCOMPARE(dialog.planFilePaths(),
             (QStringList { QDir::toNativeSeparators(folder.filePath("wedding-1.mn")),
                            QDir::toNativeSeparators(folder.filePath("wedding-2.mn")),
                            QDir::toNativeSeparators(folder.filePath("wedding-3.mn")) }));
    // The defaults: next to each other "Neutral or Not next to" to "Not near
    // to", same table "Neutral or Not next to" to "Not next to", matrix report.
    QVERIFY(!dialog.nextFromAny());
    QCOMPARE(dialog.nextToLevel(), 4);
    QVERIFY(!dialog.nearFromAny());
    QCOMPARE(dialog.nearToLevel(), 3);
    QCOMPARE(dialog.reportChoice(), int(MNMultiSeatingDlgImpl::MatrixReport));
    // The second item of the "from" list is the one that means any level. In the "to" lists the
    // items stand for levels 3, 4 and 6 in that order, so index 2 gives 6 here.
    child<QComboBox>(&dialog, "m_nextFromProximityCombo")->setCurrentIndex(1);
    child<QComboBox>(&dialog, "m_nextToProximityCombo")->setCurrentIndex(2);
    QVERIFY(dialog.nextFromAny());
    QCOMPARE(dialog.nextToLevel(), 6);
    const QStringList tos { "Not next to", "Not near to", "Unchanged" };
    for (const char *name : { "m_nextToProximityCombo", "m_nearToProximityCombo" }) {
        auto *combo = child<QComboBox>(&dialog, name);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, tos);
        QVERIFY(!combo->itemIcon(0).isNull());
        QVERIFY(!combo->itemIcon(1).isNull());
    }
}

void tst_AutoAssignCommands::dialogAssignLabel_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("stop");
    QTest::addColumn<QString>("text");

    QTest::newRow("seconds") << 0 << 1 << "by proximity, stop after 30 seconds";
    QTest::newRow("unimproved") << 0 << 2
                                << "by proximity, stop after 7 generations without improvement";
    QTest::newRow("either") << 0 << 3
                            << "by proximity, stop after 30 seconds or 7 generations (whichever "
                               "comes first)";
    QTest::newRow("decides") << 0 << 5 << "by proximity, stop when Mensaro decides";
    // A stop rule or a method the dialog has no words for leaves the label empty instead of
    // showing a wrong text.
    QTest::newRow("other rule") << 0 << 4 << "";
    // For the random and Guests order methods the stop rule is left out of the label, even though
    // these rows set one.
    QTest::newRow("random") << 1 << 1 << "randomly";
    QTest::newRow("guests order") << 2 << 1 << "by Guests order";
    QTest::newRow("unknown method") << 7 << 1 << "";
}

void tst_AutoAssignCommands::dialogAssignLabel()
{
    QFETCH(int, method);
    QFETCH(int, stop);
    QFETCH(QString, text);

    MNUserSettings *settings = m_settings->store();
    settings->setAutoAssignMethod(method);
    settings->setSolverStopCriteria(stop);
    // The two limits differ, so the label also shows which of them it used: 30 can only be the
    // seconds and 7 only the generations.
    settings->setSolverMaxSeconds(30);
    settings->setSolverMaxGenerationsUnimproved(7);
    m_document->setPath(m_home.filePath(QStringLiteral("gala.mn")));
    MNMultiSeatingDlgImpl dialog(m_window.get(), m_document);
    QCOMPARE(child<QLabel>(&dialog, "m_autoAssignSettingsLabel")->text(), text);
}

void tst_AutoAssignCommands::dialogSettingsButtonOpensPreferences()
{
    m_document->setPath(m_home.filePath(QStringLiteral("gala.mn")));
    {
        // The preferences are always there to open.
        MNMultiSeatingDlgImpl dialog(m_window.get(), m_document);
        QVERIFY(child<QPushButton>(&dialog, "m_changeAutoAssignButton")->isEnabled());
    }

    // The preferences open at their auto assign page, and the label follows.
    QList<MNMainWinImpl::PreferencesPage> pages;
    MNUserSettings *settings = m_settings->store();
    // Stands in for the preferences dialog: it notes the page asked for, changes the method as a
    // user might and returns true. It holds a reference to the local list, which is safe to drop
    // only because cleanup removes the runner before another test can call it.
    MNMainWinImpl::setPreferencesDialogRunner(
            [&pages, settings](QWidget *, MNMainWinImpl::PreferencesPage page, bool *) {
                pages << page;
                settings->setAutoAssignMethod(1);
                return true;
            });
    MNMultiSeatingDlgImpl dialog(m_window.get(), m_document);
    auto *button = child<QPushButton>(&dialog, "m_changeAutoAssignButton");
    QVERIFY(button->isEnabled());
    // The runner answers at once, so the page list and the new label can be checked straight after
    // the click, with no event loop in between.
    button->click();
    QCOMPARE(pages,
             QList<MNMainWinImpl::PreferencesPage>() << MNMainWinImpl::PreferencesPage::AutoAssign);
    QCOMPARE(child<QLabel>(&dialog, "m_autoAssignSettingsLabel")->text(),
             QStringLiteral("randomly"));
}

void tst_AutoAssignCommands::dialogSettings()
{
    MNUserSettings *settings = m_settings->store();
    // Written through the raw keys, since the dialog itself could not store such values: its spin
    // box ends at 50 and no item stands for level 9.
    settings->setValue(QStringLiteral("multiseat/seat_number"), 80);
    settings->setValue(QStringLiteral("multiseat/next_to"), 9);
    m_document->setPath(m_home.filePath(QStringLiteral("gala.mn")));
    {
        MNMultiSeatingDlgImpl dialog(m_window.get(), m_document);
        // Out of range: the nearer bound, and the default item.
        QCOMPARE(child<QSpinBox>(&dialog, "m_numSeatingsSpinBox")->value(), 50);
        QCOMPARE(dialog.nextToLevel(), 4);
        child<QSpinBox>(&dialog, "m_numSeatingsSpinBox")->setValue(4);
        child<QCheckBox>(&dialog, "m_promptBeforeOverwriteCheckBox")->setChecked(false);
        child<QComboBox>(&dialog, "m_nearFromProximityCombo")->setCurrentIndex(1);
        child<QComboBox>(&dialog, "m_reportComboBox")->setCurrentIndex(3);
        // The changes made above must be dropped here. The stored 80 checked next shows that
        // neither the new 4 nor the corrected 50 was written back.
        dialog.reject();
    }
    // Nothing is stored without OK.
    QCOMPARE(settings->value(QStringLiteral("multiseat/seat_number")).toInt(), 80);
    {
        MNMultiSeatingDlgImpl dialog(m_window.get(), m_document);
        child<QSpinBox>(&dialog, "m_numSeatingsSpinBox")->setValue(4);
        child<QCheckBox>(&dialog, "m_promptBeforeOverwriteCheckBox")->setChecked(false);
        child<QComboBox>(&dialog, "m_nearFromProximityCombo")->setCurrentIndex(1);
        child<QComboBox>(&dialog, "m_reportComboBox")->setCurrentIndex(3);
        // accept() is called directly, without running the dialog. It does the same checks and
        // storing as the OK button, and with the overwrite prompt off no question is asked.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // A third dialog reads back what the second one stored. Index 1 of the "from" list returns as
    // any level, and index 3 of the report list as no report.
    MNMultiSeatingDlgImpl dialog(m_window.get(), m_document);
    QCOMPARE(child<QSpinBox>(&dialog, "m_numSeatingsSpinBox")->value(), 4);
    QVERIFY(!child<QCheckBox>(&dialog, "m_promptBeforeOverwriteCheckBox")->isChecked());
    QVERIFY(dialog.nearFromAny());
    QCOMPARE(dialog.reportChoice(), int(MNMultiSeatingDlgImpl::NoReport));
}

void tst_AutoAssignCommands::dialogRefusals_data()
{
    QTest::addColumn<QString>("case_");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("accepted");

    // The %1 in some of the messages is filled in by the test with a path that exists only while
    // it runs; this text has none and is compared as it stands.
    const QString random = QStringLiteral(
            "Assigning guests randomly (rather than by proximity) may result in guests being sat "
            "together multiple times. Do you wish to continue?");
    QTest::newRow("random method, continue") << "random" << 0 << random << true;
    QTest::newRow("random method, cancel") << "random" << 1 << random << false;
    QTest::newRow("missing folder") << "folder" << 0 << "Folder '%1' doesn't exist." << false;
    QTest::newRow("file cannot be written")
            << "unwritable" << 0
            << "Unable to write to file '%1'.\nFile may be open in another application or not "
               "writable."
            << false;
}

void tst_AutoAssignCommands::dialogRefusals()
{
    QFETCH(QString, case_);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, accepted);

    QTemporaryDir folder;
    m_document->setPath(folder.filePath(QStringLiteral("gala.mn")));
    m_messageAnswer = answer;
    MNMultiSeatingDlgImpl dialog(m_window.get(), m_document);
    // The method is changed after the dialog was built, so the question can only come if accept()
    // looks at the settings again.
    if (case_ == QLatin1String("random"))
        m_settings->store()->setAutoAssignMethod(1);
    QString argument;
    if (case_ == QLatin1String("folder")) {
        argument = folder.filePath(QStringLiteral("missing"));
        child<QLineEdit>(&dialog, "m_folderEdit")->setText(argument);
    } else if (case_ == QLatin1String("unwritable")) {
        // A folder where the second plan file would go can never be written.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("gala-2.mn")));
        argument = QDir::toNativeSeparators(folder.filePath(QStringLiteral("gala-2.mn")));
    }
    dialog.accept();
    // The path is put in only where the text has a place for it, because QString::arg prints a
    // warning when there is no marker to replace.
    QCOMPARE(m_messages,
             QStringList { message.contains(QLatin1String("%1")) ? message.arg(argument)
                                                                 : message });
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
}

void tst_AutoAssignCommands::dialogOverwrite_data()
{
    QTest::addColumn<bool>("prompt");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("accepted");

    const QStringList question { "Overwrite 2 existing file(s)?" };
    QTest::newRow("overwrite") << true << 0 << question << true;
    QTest::newRow("cancel") << true << 1 << question << false;
    // With the prompt switched off the answer 1 is never asked for, so the dialog is accepted
    // without any message although the same two files exist.
    QTest::newRow("no prompt") << false << 1 << QStringList() << true;
}

void tst_AutoAssignCommands::dialogOverwrite()
{
    QFETCH(bool, prompt);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(bool, accepted);

    QTemporaryDir folder;
    m_document->setPath(folder.filePath(QStringLiteral("gala.mn")));
    // Of the three files to be written the first and the third exist and the second does not, so
    // the question has to count 2: neither the number of seatings nor just the first file found.
    for (const char *name : { "gala-1.mn", "gala-3.mn" }) {
        QFile file(folder.filePath(QLatin1String(name)));
        // Opening for writing creates the file, empty, and the QFile object closes it at the end
        // of each pass. Its content does not matter, only that it exists.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    m_messageAnswer = answer;
    MNMultiSeatingDlgImpl dialog(m_window.get(), m_document);
    child<QSpinBox>(&dialog, "m_numSeatingsSpinBox")->setValue(3);
    child<QCheckBox>(&dialog, "m_promptBeforeOverwriteCheckBox")->setChecked(prompt);
    dialog.accept();
    QCOMPARE(m_messages, messages);
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
}

void tst_AutoAssignCommands::multiSeatingWritesNumberedPlans_data()
{
    QTest::addColumn<int>("report");
    // Whether the open plan needs saving afterwards: each row that shows a report expects it to,
    // the row without one does not.
    QTest::addColumn<bool>("marked");
    // The report code shown afterwards and a line only that report has.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("line");

    QTest::newRow("matrix report") << int(MNMultiSeatingDlgImpl::MatrixReport) << true
                                   << int(MNStatsView::MultiPlanMatrix)
                                   << "Show matrix of guests sat";
    QTest::newRow("pairs report") << int(MNMultiSeatingDlgImpl::PairsReport) << true
                                  << int(MNStatsView::MultiPlanPairs) << "Show pairs of guests sat";
    QTest::newRow("summary report") << int(MNMultiSeatingDlgImpl::SummaryReport) << true
                                    << int(MNStatsView::MultiPlanSummary) << "Declined";
    // Without a report the statistics pane stays on its ordinary summary, and the empty line tells
    // the test to stop after checking that.
    QTest::newRow("no report") << int(MNMultiSeatingDlgImpl::NoReport) << false
                               << int(MNStatsView::Summary) << QString();
}

void tst_AutoAssignCommands::multiSeatingWritesNumberedPlans()
{
    QFETCH(int, report);
    QFETCH(bool, marked);
    QFETCH(int, code);
    QFETCH(QString, line);

    // Guests order: a fill that seats everybody at the first table.
    m_settings->store()->setAutoAssignMethod(2);
    QTemporaryDir folder;
    // Nobody is seated at first, so no re-assign question comes up and each of the written plans
    // gets its five guests from the run itself.
    buildSmallPlan(*m_document, false);
    m_document->rescore();
    m_document->setPath(folder.filePath(QStringLiteral("wedding.old.mn")));
    // The plan as built is the one opened: no step, nothing to save.
    m_window->resetHistory();
    const QStringList seating = seatingOf(*m_document);
    // The run changes proximities between one seating and the next, so these are recorded besides
    // the seats and the score to show that they are put back.
    const QStringList proximities = proximitiesOf(*m_document);
    const int score = m_document->totalScore();

    // Queued before the command, which stays inside the dialog until OK is clicked here. The
    // report's number serves directly as the index in the list.
    whenMultiSeatingShows([report](MNMultiSeatingDlgImpl &dialog) {
        child<QSpinBox>(&dialog, "m_numSeatingsSpinBox")->setValue(3);
        child<QComboBox>(&dialog, "m_reportComboBox")->setCurrentIndex(report);
        child<QDialogButtonBox>(&dialog, "m_buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    m_window->fileMultiAutoLayout();

    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
    QList<int> proximityCounts;
    for (int k = 1; k <= 3; ++k) {
        const QString path = folder.filePath(QStringLiteral("wedding-%1.mn").arg(k));
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        MNDocument written;
        MNViewSettings view;
        bool differentVersion = false;
        bool alignment = false;
        // Each plan is read into a document of its own, so the check covers what reached the disk
        // and not what the window still has in memory. The reader returns 0 when it succeeds.
        QCOMPARE(readPlanFile(written, path, view, differentVersion, alignment), 0);
        QCOMPARE(written.assignedGuestCount(), 5);
        proximityCounts << written.proximityCount();
    }
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("wedding-4.mn"))));
    // The pairs who sat together are pushed apart in the plans that follow.
    QCOMPARE(proximityCounts.first(), m_document->proximityCount());
    // The first plan has the proximities the plan started with. The second must have more, because
    // the pairs who sat together in the first were added before it was assigned.
    QVERIFY(proximityCounts.at(1) > proximityCounts.at(0));

    // The open plan is as it was, under its own name.
    QCOMPARE(seatingOf(*m_document), seating);
    QCOMPARE(proximitiesOf(*m_document), proximities);
    QCOMPARE(m_document->totalScore(), score);
    QCOMPARE(m_document->path(), folder.filePath(QStringLiteral("wedding.old.mn")));
    QCOMPARE(m_document->needsSaving(), marked);
    // Although three assignments were made and taken back, the history shows no step: undo must
    // not lead the user into one of the numbered seatings.
    QCOMPARE(child<QAction>(m_window.get(), "m_editUndoAction")->text(), QStringLiteral("&Undo"));

    // The report asked for, of the seatings just written, with no chooser
    // in between.
    MNTopTab *top = m_window->getTopPane();
    MNStatsView *stats = top->getStatsView();
    QCOMPARE(stats->reportCode(), code);
    const QString text = stats->toPlainText();
    // The row without a report ends here. The checks below need a report in front, with its filter
    // set to the plans just written.
    if (line.isEmpty()) {
        QVERIFY(!text.contains(QStringLiteral("Multi-Plan")));
        return;
    }
    QCOMPARE(top->currentWidget(), top->getStatsPane());
    QCOMPARE(top->getStatsFilter()->reportCode(), code);
    QStringList written;
    for (int k = 1; k <= 3; ++k)
        written << folder.filePath(QStringLiteral("wedding-%1.mn").arg(k));
    // The filter must hold exactly the three new files in the order of their numbers, without the
    // open plan itself.
    QCOMPARE(top->getStatsFilter()->chosenPlans(), written);
    QVERIFY2(text.contains(QStringLiteral("Mensaro Multi-Plan Report")), qPrintable(text.left(200)));
    QVERIFY(text.contains(line));
    for (int k = 1; k <= 3; ++k)
        QVERIFY(text.contains(QStringLiteral("wedding-%1.mn").arg(k)));
    QVERIFY(!text.contains(QStringLiteral("Unable to")));
}

void tst_AutoAssignCommands::multiSeatingCancelledChangesNothing()
{
    QTemporaryDir folder;
    buildSmallPlan(*m_document);
    m_document->rescore();
    m_document->setPath(folder.filePath(QStringLiteral("gala.mn")));
    const QStringList seating = seatingOf(*m_document);

    // The dialog closes itself inside the callback, so the helper finds it hidden and does not
    // reject it a second time.
    whenMultiSeatingShows([](MNMultiSeatingDlgImpl &dialog) { dialog.reject(); });
    m_window->fileMultiAutoLayout();

    QCOMPARE(seatingOf(*m_document), seating);
    // The plan had a path but was never saved, so the folder must be empty: neither a numbered
    // plan nor the plan itself has been written.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

QString tst_AutoAssignCommands::openSampleWedding(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("wedding.mn"));
    // The test works on a copy, so saving the plan cannot change the sample file that other tests
    // read. A failed copy skips the opening, and either failure gives an empty path for the caller
    // to check. The folder belongs to the caller and has to outlive the opened plan.
    if (!QFile::copy(testDataPath(QStringLiteral("../../samples/wedding-120.mn")), path)
        || !m_window->openPlanFile(path, false, true))
        return QString();
    return path;
}

// As a user would: open the sample wedding, let the search seat it, save,
// open it again and find every guest where the search put them.
void tst_AutoAssignCommands::samplePlanAssignedSavedAndReopened()
{
    QTemporaryDir folder;
    const QString path = openSampleWedding(folder);
    QVERIFY(!path.isEmpty());
    QCOMPARE(m_document->guests().size(), 120);
    const int seatedBefore = m_document->assignedGuestCount();
    const int scoreBefore = m_document->totalScore();

    m_window->fileAutoLayout();
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
    // More guests seated counts as a gain whatever the score does; only with the same number
    // seated must the score be at least as high as before. Fewer seated guests fail in any case.
    QVERIFY(m_document->assignedGuestCount() > seatedBefore
            || (m_document->assignedGuestCount() == seatedBefore
                && m_document->totalScore() >= scoreBefore));
    const QStringList seating = seatingOf(*m_document);
    const int score = m_document->totalScore();
    const QString scoreText = QStringLiteral("Score: %1").arg(score);
    QVERIFY2(m_window->getStatusBar()->numbersText().contains(scoreText),
             qPrintable(m_window->getStatusBar()->numbersText()));

    QVERIFY(m_window->savePlan());
    QVERIFY(!m_document->needsSaving());
    QVERIFY(m_window->openPlanFile(path, false, true));
    // Reopening replaces the guests and tables, so pointers could not be compared; the text by
    // name and seat can. The score is worked out again or read back, and either way has to agree
    // with the one before saving.
    QCOMPARE(seatingOf(*m_document), seating);
    QCOMPARE(m_document->totalScore(), score);
    QVERIFY(m_window->getStatusBar()->numbersText().contains(scoreText));
}

// The live display shows the search's seatings with the scores the search
// kept for them; at the end of a run the plan and the status bar hold the
// final seating's score, as scoring it afresh gives.
void tst_AutoAssignCommands::statusBarShowsTheFinalScore()
{
    QTemporaryDir folder;
    QVERIFY(!openSampleWedding(folder).isEmpty());
    // Everybody starts without a seat, so the search has much to improve and the live display
    // shows many intermediate scores before the last.
    m_document->unassignGuests(m_document->guests(), true, true);
    MNUserSettings *settings = m_settings->store();
    settings->setSolverMaxGenerationsUnimproved(100);
    settings->setAutoAssignAnimation(true);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    m_messages.clear();
    // Seeded directly before the run, so that no other use of random numbers comes in between and
    // the search takes the same course each time.
    seedRandom(5);
    child<QAction>(m_window.get(), "m_fileAutoLayoutAction")->trigger();
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
    QVERIFY(m_document->assignedGuestCount() > 0);

    // A copy scored from nothing gives the reference. If the plan still held a score from an
    // intermediate seating, the two totals would differ.
    MNDocument fresh(*m_document);
    fresh.rescore();
    QCOMPARE(m_document->totalScore(), fresh.totalScore());
    auto *bar = m_window->findChild<MNStatusBar *>();
    QVERIFY(bar);
    // Makes sure the status bar text contains the score at all; without it the comparison below
    // would pass whatever the score was.
    QVERIFY(settings->statusBarText().contains(QLatin1String("{score}")));
    QCOMPARE(bar->numbersText(), fresh.substituteSummaryFields(settings->statusBarText()));
}

// The panes in sight follow the search at most ten times a second however
// often it improves, and when the run ends they show its seating exactly.
void tst_AutoAssignCommands::liveDisplayFollowsTheClockAndEndsExact()
{
    QTemporaryDir folder;
    QVERIFY(!openSampleWedding(folder).isEmpty());
    // Nobody seated: the search improves on most of its first generations.
    m_document->unassignGuests(m_document->guests(), true, true);
    MNUserSettings *settings = m_settings->store();
    settings->setSolverMaxGenerationsUnimproved(300);

    // Where the same search ends without the live display.
    settings->setAutoAssignAnimation(false);
    QStringList expected;
    {
        // The reference run uses a copy, so the open plan stays without seats for the real run.
        // The same start, seed, and limit of 300 generations have to lead to the same seating,
        // whether or not the display follows along.
        MNDocument plain(*m_document);
        seedRandom(5);
        plain.assignSeatsAutomatically(nullptr, 4, 600, 300);
        expected = seatingOf(plain);
    }
    settings->setAutoAssignAnimation(true);

    // The window is fitted to the screen because the images compared later are grabbed from there,
    // and parts beyond its edge could not be checked.
    m_window->setGeometry(m_window->screen()->availableGeometry());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The floor plan and the Guests list in sight.
    for (const char *name : { "leftPane", "rightSplitter", "topPane" })
        child<QWidget>(m_window.get(), name)->show();
    MNTopTab *top = m_window->getTopPane();
    MNLeftTab *left = m_window->getLeftPane();
    top->setCurrentPage(top->getFloorPlanPane());
    left->setCurrentPage(left->getGuestsPane());
    MNGuestsListView *guests = left->getGuestsView();
    QWidget *floorPlan = top->getFloorPlanView()->viewport();
    QTRY_VERIFY(floorPlan->isVisible() && guests->viewport()->isVisible());
    // Paints still waiting from showing the window and changing pages are dealt with now, before
    // the watcher starts to count.
    QCoreApplication::processEvents();

    int updates = 0;
    // Counts the updates the document sends out for display, while the watcher counts the search's
    // improvements and the resulting paints. The test compares the three numbers with the time
    // taken.
    connect(m_document, &MNDocument::eventAutoAssignUpdate, this, [&updates] { ++updates; });
    qint64 tenths = 0;
    RunWatcher watcher({ floorPlan, guests->viewport() });
    {
        seedRandom(5);
        QElapsedTimer clock;
        clock.start();
        m_window->fileAutoLayout();
        // Whole tenths of a second, rounded down: a run of 1270 ms gives 12. The bounds below
        // allow for the part cut off.
        tenths = clock.elapsed() / 100;
    }
    // The counter must stop here, so that the number of updates belongs to this run alone.
    disconnect(m_document, &MNDocument::eventAutoAssignUpdate, this, nullptr);
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
    // Tells whether the run can prove anything. With 12 tenths there must be at least 16
    // improvements, while at most 13 updates are allowed; with fewer improvements, even a display
    // that followed each one might stay within its limit.
    QVERIFY2(watcher.improvements > tenths + 3,
             qPrintable(QStringLiteral("%1 improvements in %2 tenths: too few to tell")
                                .arg(watcher.improvements)
                                .arg(tenths)));
    QVERIFY(updates >= 1);
    QVERIFY2(updates <= tenths + 1,
             qPrintable(QStringLiteral("%1 updates in %2 tenths").arg(updates).arg(tenths)));
    // One paint per update, besides those of the dialog taking and giving
    // back the focus and of the hint leaving the plan once guests are seated.
    for (const auto &[widget, paints] : watcher.paints)
        QVERIFY2(paints <= updates + 5,
                 qPrintable(QStringLiteral("%1 paints of %2 for %3 updates")
                                    .arg(paints)
                                    .arg(widget->parent()->metaObject()->className())
                                    .arg(updates)));

    // The plan holds the search's seating, and what is on screen once the
    // window has caught up is what the panes show when built afresh.
    QCOMPARE(seatingOf(*m_document), expected);
    // Handling the first round of events can post new ones, such as repaints, and the second round
    // takes those, so the screen is grabbed only after the window has caught up.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QImage floorPlanShown = shownOnScreen(floorPlan);
    const QImage guestsShown = shownOnScreen(guests->viewport());
    const QStringList rows = rowTexts(guests);
    // An empty or tiny grab would match almost anything, so both images must have a real width
    // before their comparison counts.
    QVERIFY(floorPlanShown.width() > 100 && guestsShown.width() > 100);
    // The screen is compared with a fresh paint of the same widget: an area that was changed but
    // never repainted would show up as differing pixels.
    QCOMPARE(differingPixels(floorPlanShown, paintedNow(floorPlan, floorPlanShown)), 0);
    QCOMPARE(differingPixels(guestsShown, paintedNow(guests->viewport(), guestsShown)), 0);
    // Makes the panes build their content again from the document. If the rows or the picture
    // changed now, the live updates had left something out of date.
    emit m_document->eventRefresh();
    QCoreApplication::processEvents();
    QCOMPARE(rowTexts(guests), rows);
    QCOMPARE(differingPixels(paintedNow(floorPlan, floorPlanShown), floorPlanShown), 0);
}

// Provides the program's main function for this test class. The class is declared in a source file
// and has Q_OBJECT, so its moc output is included below, after the full declaration.
MN_TEST_MAIN(tst_AutoAssignCommands)
#include "tst_autoassigncommands.moc"

// The main window's recent plans and small services: pausing the panes'
// painting and the checks posted on activation.
#include "mndocument.h"
#include "mnfiles.h"
#include "mnmainwinimpl.h"
#include "mnplanbuilder.h"
#include "mnplanwriter.h"
#include "mnmessages.h"
#include "mnshellfixture.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mntestmain.h"

#include <QAction>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Counts the window's deferred checks as they are delivered.
class PostedEventCounter : public QObject
{
public:
    int planFileChecks = 0;
    int balloonTipHides = 0;

protected:
    // Returns false so that the window still handles each event after it is counted.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The two numbers are the window's own event types and must match those passed to
        // sendPostedEvents() in activationPostsChecks(); if they differ, the counts stay at zero.
        if (event->type() == QEvent::Type(1011))
            ++planFileChecks;
        else if (event->type() == QEvent::Type(1008))
            ++balloonTipHides;
        return false;
    }
};

} // namespace

// The tests take settings and messages from the fixture; three of them also build a window of
// their own, so that they can initialise it at a chosen moment.
class tst_RecentPlans : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowStoresTheList();
    void anotherCopysPlansStayListed();
    void paneUpdatesNest();
    void activationPostsChecks_data();
    void activationPostsChecks();

private:
    std::unique_ptr<MNShellFixture> m_shell;
};

void tst_RecentPlans::init()
{
    m_shell = std::make_unique<MNShellFixture>();
}

void tst_RecentPlans::cleanup()
{
    m_shell.reset();
}

void tst_RecentPlans::windowStoresTheList()
{
    MNUserSettings *settings = m_shell->settings();
    MNMainWinImpl window;
    window.initialise();

    // A file with the .mnb ending is not taken into the list: not even the settings key may
    // appear.
    window.addRecentPlan(QStringLiteral("/p/backup.mnb"));
    QVERIFY(!settings->contains(QStringLiteral("most_recent/files")));

    // Added in this order so that the list must read b, then a: newest first.
    window.addRecentPlan(QStringLiteral("/p/a.msp"));
    window.addRecentPlan(QStringLiteral("/p/b.msp"));
    // The test store is a portable ini file.
    QCOMPARE(settings->recentFiles(),
             QStringList({ relativePathToAppFolder(QStringLiteral("/p/b.msp")),
                           relativePathToAppFolder(QStringLiteral("/p/a.msp")) }));
}

// Two copies of the program share the stored list: copy 1 has plan A open,
// copy 2 opens C and exits, then copy 1 opens B. The list holds B, C and A.
void tst_RecentPlans::anotherCopysPlansStayListed()
{
    QTemporaryDir dir;
    QStringList plans;
    for (const char *name : { "A.mn", "B.mn", "C.mn" }) {
        plans << dir.filePath(QLatin1String(name));
        MNDocument plan;
        MNPlanBuilder(plan).guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
        QCOMPARE(writePlanFile(plan, plans.last(), MNViewSettings(), true, QStringLiteral("t")), 0);
    }
    // The test store is a portable ini file: entries are relative to the program.
    const auto entry = [](const QString &path) { return relativePathToAppFolder(path); };
    MNMainWinImpl *window = m_shell->window();
    QString next;
    // The runner stands in for the file dialog and captures next by reference, so each trigger
    // opens the path that next holds at that moment. It must be taken away before next goes out of
    // scope.
    MNMainWinImpl::setOpenFileDialogRunner(
            [&next](QWidget *, const QString &, const QString &, QString *) { return next; });
    QAction *open = window->findChild<QAction *>(QStringLiteral("m_fileOpenAction"));
    next = plans.at(0);
    open->trigger();
    MNUserSettings *settings = m_shell->settings();
    QCOMPARE(settings->recentFiles(), QStringList { entry(plans.at(0)) });

    // Copy 2 writes the store's file as another process does: a file of its
    // own put in place of this one's.
    settings->sync();
    const QString other = dir.filePath(QStringLiteral("other.ini"));
    // The copy sees only what sync() has written out, so plan A is in the file by now and copy 2
    // starts from copy 1's list.
    QVERIFY(QFile::copy(settings->fileName(), other));
    {
        // The inner scope matters: QSettings writes its changes out at the latest in its
        // destructor, and the file is read back just below. The list is stored as one string with
        // ^e between entries.
        QSettings copy2(other, QSettings::IniFormat);
        copy2.setValue(QStringLiteral("most_recent/files"),
                       QStringList { entry(plans.at(2)), entry(plans.at(0)) }.join(
                               QStringLiteral("^e")));
    }
    QFile stored(settings->fileName());
    QVERIFY(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QFile written(other);
    QVERIFY(written.open(QIODevice::ReadOnly));
    stored.write(written.readAll());
    stored.close();

    // The window itself last saw only A. Prepending B to that would give B, A; the stored list has
    // to be read again first to arrive at B, C, A.
    next = plans.at(1);
    open->trigger();
    MNMainWinImpl::setOpenFileDialogRunner(nullptr);
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    const QStringList expected { entry(plans.at(1)), entry(plans.at(2)), entry(plans.at(0)) };
    QCOMPARE(settings->recentFiles(), expected);
    // And so it is in the file, for the next copy to read.
    QFile file(settings->fileName());
    // A second look through a fresh QFile tells a list that was written out from one held only in
    // memory.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(expected.join(QStringLiteral("^e")).toUtf8()));
}

void tst_RecentPlans::paneUpdatesNest()
{
    MNMainWinImpl window;
    window.initialise();
    QList<QWidget *> panes;
    for (const char *name :
         { "mainSplitter", "rightSplitter", "leftPane", "topPane", "bottomPane" }) {
        auto *pane = window.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(pane, name);
        panes << pane;
    }
    // Counts the panes that may paint, from 0 to 5, so one sum shows whether all of them changed
    // together.
    const auto painting = [&panes] {
        int count = 0;
        for (const QWidget *pane : std::as_const(panes))
            count += pane->updatesEnabled() ? 1 : 0;
        return count;
    };
    QCOMPARE(painting(), 5);

    // Suspended twice, so the first resume must leave painting off and the second turn it on for
    // all five.
    window.suspendPaneUpdates();
    window.suspendPaneUpdates();
    QCOMPARE(painting(), 0);
    window.resumePaneUpdates();
    QCOMPARE(painting(), 0);
    window.resumePaneUpdates();
    QCOMPARE(painting(), 5);
}

void tst_RecentPlans::activationPostsChecks_data()
{
    QTest::addColumn<int>("eventType");
    QTest::addColumn<int>("checkUpdatesToPlan");
    QTest::addColumn<int>("planFileChecks");
    QTest::addColumn<int>("balloonTipHides");

    // A plan opened normally is never checked on activation.
    QTest::newRow("activate, check on") << int(QEvent::WindowActivate) << 1 << 0 << 0;
    QTest::newRow("activate, check off") << int(QEvent::WindowActivate) << 0 << 0 << 0;
    QTest::newRow("deactivate") << int(QEvent::WindowDeactivate) << 1 << 0 << 1;
}

void tst_RecentPlans::activationPostsChecks()
{
    QFETCH(int, eventType);
    QFETCH(int, checkUpdatesToPlan);
    QFETCH(int, planFileChecks);
    QFETCH(int, balloonTipHides);

    m_shell->settings()->setCheckUpdatesToPlan(checkUpdatesToPlan);
    MNMainWinImpl window;
    window.initialise();
    // Events left over from building the window are delivered before the counter is installed;
    // otherwise they could be counted as checks.
    QCoreApplication::sendPostedEvents();

    PostedEventCounter counter;
    window.installEventFilter(&counter);
    QEvent event { QEvent::Type(eventType) };
    QCoreApplication::sendEvent(&window, &event);
    // sendEvent() has already returned, so a count above zero would mean that a check ran inside
    // the activation itself instead of being posted.
    QCOMPARE(counter.planFileChecks + counter.balloonTipHides, 0);

    // Delivers pending events of this one type to this window and leaves the rest of the queue
    // alone.
    QCoreApplication::sendPostedEvents(&window, 1011);
    QCoreApplication::sendPostedEvents(&window, 1008);
    QCOMPARE(counter.planFileChecks, planFileChecks);
    QCOMPARE(counter.balloonTipHides, balloonTipHides);
    window.removeEventFilter(&counter);
}

MN_TEST_MAIN(tst_RecentPlans)
#include "tst_recentplans.moc"

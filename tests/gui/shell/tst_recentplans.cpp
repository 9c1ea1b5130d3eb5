// The main window's recent plans and small services: pausing the panes'
// painting and the checks posted on activation.
#include "mnfiles.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnshellfixture.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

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
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Type(1011))
            ++planFileChecks;
        else if (event->type() == QEvent::Type(1008))
            ++balloonTipHides;
        return false;
    }
};

} // namespace

class tst_RecentPlans : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowStoresTheList();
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

    window.addRecentPlan(QStringLiteral("/p/backup.mnb"));
    QVERIFY(!settings->contains(QStringLiteral("most_recent/files")));

    window.addRecentPlan(QStringLiteral("/p/a.msp"));
    window.addRecentPlan(QStringLiteral("/p/b.msp"));
    // The test store is a portable ini file.
    QCOMPARE(settings->recentFiles(),
             QStringList({ relativePathToAppFolder(QStringLiteral("/p/b.msp")),
                           relativePathToAppFolder(QStringLiteral("/p/a.msp")) }));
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
    const auto painting = [&panes] {
        int count = 0;
        for (const QWidget *pane : std::as_const(panes))
            count += pane->updatesEnabled() ? 1 : 0;
        return count;
    };
    QCOMPARE(painting(), 5);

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
    QCoreApplication::sendPostedEvents();

    PostedEventCounter counter;
    window.installEventFilter(&counter);
    QEvent event { QEvent::Type(eventType) };
    QCoreApplication::sendEvent(&window, &event);
    QCOMPARE(counter.planFileChecks + counter.balloonTipHides, 0);

    QCoreApplication::sendPostedEvents(&window, 1011);
    QCoreApplication::sendPostedEvents(&window, 1008);
    QCOMPARE(counter.planFileChecks, planFileChecks);
    QCOMPARE(counter.balloonTipHides, balloonTipHides);
    window.removeEventFilter(&counter);
}

MN_TEST_MAIN(tst_RecentPlans)
#include "tst_recentplans.moc"

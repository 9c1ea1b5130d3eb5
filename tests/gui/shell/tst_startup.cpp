// Starts the real program the way a user does and checks it comes up.
#include "mnappinfo.h"
#include "mnmainwinimpl.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

// Checks start-up at two levels. The first two tests build the main window inside the test process
// and inspect its title and progress bar. The other two launch the built program as a child
// process and judge it only by whether it keeps running, its exit code and its error output. The
// child runs get their environment from one helper, which points the home, config and data folders
// into a temporary directory that must outlive the process.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void mainWindowIsTitledWithTheProduct();
    void progressBarShowsBelowHundred();
    void programStartsOffscreen_data();
    void programStartsOffscreen();
    void programWithoutDisplaySaysSo();

private:
    QString programPath() const;
    QProcessEnvironment isolatedEnvironment(const QTemporaryDir &home) const;
};

QString TestStartup::programPath() const
{
    // The macro must expand to a plain string literal, because QStringLiteral builds its data at
    // compile time.
    return QStringLiteral(MENSARO_PROGRAM);
}

QProcessEnvironment TestStartup::isolatedEnvironment(const QTemporaryDir &home) const
{
    // Starting from the inherited environment keeps entries such as PATH; the changes reach only
    // the child, not this process.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    // An inherited XDG value would take precedence over HOME in Qt's standard paths, so both are
    // overridden as well.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    return env;
}

void TestStartup::mainWindowIsTitledWithTheProduct()
{
    // The set-up reads the settings and creates the product folders.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    // Must come before the settings and the window are created, so that lookups of HOME during
    // set-up find the temporary folder.
    qputenv("HOME", home.path().toLocal8Bit());
    MNTestSettings settings;
    settings.store()->setShowGettingStarted(false);
    settings.store()->setRecentShowAtStart(0);
    {
        // The inner block destroys the window while HOME still names the temporary folder.
        MNMainWinImpl window;
        window.initialise();
        window.show();
        // Also ensures the native window exists; before that, windowHandle() can be null.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The title as the desktop shows it, without the modified mark.
        QVERIFY2(window.windowHandle()->title().startsWith(productName()),
                 qPrintable(window.windowHandle()->title()));
    }
    qputenv("HOME", oldHome);
}

void TestStartup::progressBarShowsBelowHundred()
{
    MNMainWinImpl window;
    // isVisible() is true only if the parents are shown too, so without this the later visibility
    // check would fail.
    window.show();
    auto *bar = window.statusBar()->findChild<QProgressBar *>();
    QVERIFY(bar);
    QVERIFY(!bar->isVisible());
    // 1 of 4 gives 25 percent, which also brings up the hidden bar.
    window.setProgress(1, 4);
    QCOMPARE(bar->value(), 25);
    QVERIFY(bar->isVisible());
    window.setProgressPercent(100, false);
    QVERIFY(!bar->isVisible());
    window.setProgress(3, 0); // no total: nothing happens, nothing divides by zero
    QVERIFY(!bar->isVisible());
}

void TestStartup::programStartsOffscreen_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Each row runs the test once, with its own temporary home and process.
    QTest::newRow("without splash") << QStringList { QStringLiteral("-nosplash") };
    QTest::newRow("with splash") << QStringList();
}

void TestStartup::programStartsOffscreen()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess program;
    QProcessEnvironment env = isolatedEnvironment(home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(programPath(), arguments);
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    // Still running after a while: it started and is waiting in its event loop.
    QVERIFY2(!program.waitForFinished(2500),
             qPrintable(QString::fromLocal8Bit(program.readAllStandardError())));
    // Asks for a normal close first and kills the process only if it is still there after five
    // seconds.
    program.terminate();
    if (!program.waitForFinished(5000))
        program.kill();
}

void TestStartup::programWithoutDisplaySaysSo()
{
    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment env = isolatedEnvironment(home);
    // The test run itself may be using the offscreen platform; if inherited, it would let the
    // program start without a display.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program.setProcessEnvironment(env);
    program.start(programPath(), {});
    QVERIFY(program.waitForFinished(10000));
    // A crash or abort reports CrashExit, so the program has to end by itself with a non-zero
    // code.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY(program.exitCode() != 0);
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("graphical display")), qPrintable(err));
}

MN_TEST_MAIN(TestStartup)
#include "tst_startup.moc"

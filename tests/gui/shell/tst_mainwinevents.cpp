// The main window's reactions: the backup offered at start, the modified
// mark, document errors and the deferred update of the actions.
#include "mndocument.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnplanfixture.h"
#include "mnshellfixture.h"
#include "mntestsupport.h"
#include "mnusersettings.h"

#include <QDateTime>
#include <QFile>
#include <QtTest>

#include <memory>

namespace {

// Writes the lines and dates the file.
void writeFile(const QString &path, const QStringList &lines, const QDateTime &modified)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
    file.close();
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

class tst_MainWinEvents : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void backupAge_data();
    void backupAge();
    void newerBackupOffered_data();
    void newerBackupOffered();
    void noBackupCheckStillClearsTheRecord();
    void modifiedMarkAndErrors();
    void refreshUpdatesTheActionsLater();
    void liveAssignmentRebuildsWhatCanBeSeen();

private:
    void startWindow();

    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<MNMainWinImpl> m_window;
};

void tst_MainWinEvents::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    // The start-up here looks for backups unless a check says otherwise.
    m_shell->settings()->setBackupCheckAtStartup(true);
}

void tst_MainWinEvents::cleanup()
{
    m_window.reset();
    m_shell.reset();
}

void tst_MainWinEvents::startWindow()
{
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise();
}

void tst_MainWinEvents::backupAge_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("day, hour, second") << qint64(86400 + 3600 + 1) << "1 day(s) 1 hour(s)";
    QTest::newRow("hour and a second") << qint64(3601) << "1 hour(s) 0 minute(s)";
    QTest::newRow("61 seconds") << qint64(61) << "1 minute(s) 1 second(s)";
    QTest::newRow("45 seconds") << qint64(45) << "45 seconds(s)";
}

void tst_MainWinEvents::backupAge()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(MNMainWinImpl::backupAgeText(seconds), text);
}

void tst_MainWinEvents::newerBackupOffered_data()
{
    QTest::addColumn<int>("newerBy");
    QTest::addColumn<QString>("backupSavedBy");
    QTest::addColumn<QString>("backupBody");
    QTest::addColumn<bool>("offered");

    QTest::newRow("30 s newer") << 30 << "<last_saved_by>Bo</last_saved_by>" << "<b/>" << false;
    QTest::newRow("31 s newer") << 31 << "<last_saved_by>Bo</last_saved_by>" << "<b/>" << true;
    QTest::newRow("only saved by differs")
            << 300 << "<last_saved_by>Bo</last_saved_by>" << "<a/>" << false;
    QTest::newRow("older") << -100 << "<last_saved_by>Al</last_saved_by>" << "<b/>" << false;
}

void tst_MainWinEvents::newerBackupOffered()
{
    QFETCH(int, newerBy);
    QFETCH(QString, backupSavedBy);
    QFETCH(QString, backupBody);
    QFETCH(bool, offered);

    const QString plan = m_shell->settingsDir() + QStringLiteral("/Smith.mn");
    const QString backup
        = m_shell->settingsDir() + QStringLiteral("/Smith_2026-01-01T10-00-00.mnb");
    const QDateTime saved = QDateTime::currentDateTime().addDays(-1);
    writeFile(plan, { QStringLiteral("<plan>"), QStringLiteral("<last_saved_by>Al</last_saved_by>"),
                      QStringLiteral("<a/>") },
              saved);
    writeFile(backup, { QStringLiteral("<plan>"), backupSavedBy, backupBody },
              saved.addSecs(newerBy));
    MNUserSettings *settings = m_shell->settings();
    settings->setLastUnsavedBackup(plan, backup);
    settings->setBackupCheckAtStartup(true);

    m_shell->messages().answerWith(QStringLiteral("Ignore backup"));
    startWindow();
    if (offered) {
        QCOMPARE(
            m_shell->messages().withButtons(),
            QStringList()
                << QStringLiteral(
                       "There is an automatic backup of '%1' that is 31 seconds(s) more recent "
                       "than the last save you made. Would you like to open it?|Open backup|"
                       "Ignore backup")
                       .arg(plan));
    } else {
        QVERIFY2(m_shell->messages().withButtons().isEmpty(),
                 qPrintable(m_shell->messages().withButtons().join(QLatin1Char('\n'))));
    }
    // Asked or not, the same backup is never offered twice.
    QCOMPARE(settings->lastUnsavedBackup(), std::make_pair(QString(), QString()));
}

void tst_MainWinEvents::noBackupCheckStillClearsTheRecord()
{
    const QString plan = m_shell->settingsDir() + QStringLiteral("/Smith.mn");
    const QString backup = m_shell->settingsDir() + QStringLiteral("/Smith_x.mnb");
    const QDateTime saved = QDateTime::currentDateTime().addDays(-1);
    writeFile(plan, { QStringLiteral("a") }, saved);
    writeFile(backup, { QStringLiteral("b") }, saved.addSecs(3600));
    MNUserSettings *settings = m_shell->settings();
    settings->setLastUnsavedBackup(plan, backup);
    settings->setBackupCheckAtStartup(false);

    startWindow();
    QVERIFY(m_shell->messages().withButtons().isEmpty());
    QCOMPARE(settings->lastUnsavedBackup(), std::make_pair(QString(), QString()));
}

void tst_MainWinEvents::modifiedMarkAndErrors()
{
    m_shell->settings()->setBackupCheckAtStartup(false);
    startWindow();
    MNDocument *document = m_window->getDocument();
    buildSmallPlan(*document);
    document->setNeedsSaving(true);
    QVERIFY(m_window->isWindowModified());
    document->setNeedsSaving(false);
    QVERIFY(!m_window->isWindowModified());

    emit document->error(QStringLiteral("Automatic seat assignment cancelled by user."));
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList() << QStringLiteral("Automatic seat assignment cancelled by user.|OK"));
}

void tst_MainWinEvents::refreshUpdatesTheActionsLater()
{
    m_shell->settings()->setBackupCheckAtStartup(false);
    startWindow();
    QAction *select = m_window->findChild<QAction *>(QStringLiteral("m_editSelectAllAction"));
    QVERIFY(select);
    QVERIFY(!select->isEnabled());
    // Enabled by hand, as if stale: the deferred update puts it right.
    select->setEnabled(true);
    emit m_window->getDocument()->eventRefresh();
    QVERIFY(select->isEnabled());
    QCoreApplication::sendPostedEvents(m_window.get());
    QVERIFY(!select->isEnabled());
}

void tst_MainWinEvents::liveAssignmentRebuildsWhatCanBeSeen()
{
    m_shell->settings()->setBackupCheckAtStartup(false);
    startWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    for (const char *name : { "leftPane", "rightSplitter", "topPane" })
        m_window->findChild<QWidget *>(QLatin1String(name))->show();
    MNTopTab *top = m_window->getTopPane();
    MNLeftTab *left = m_window->getLeftPane();
    top->setCurrentPage(top->getSchematicPane());
    left->setCurrentPage(left->getGuestsPane());

    // A plan the panes have not heard of, as while a search applies seatings.
    MNDocument *doc = m_window->getDocument();
    doc->beginSignalBlock();
    buildSmallPlan(*doc);
    doc->endSignalBlock();
    QCOMPARE(top->getSchematicView()->topLevelItemCount(), 0);
    QCOMPARE(left->getGuestsView()->topLevelItemCount(), 0);

    emit doc->eventAutoAssignUpdate();
    QCOMPARE(top->getSchematicView()->topLevelItemCount(), doc->tableCount());
    QCOMPARE(left->getGuestsView()->topLevelItemCount(), doc->guestCount());
    // The hidden groups list waits until it is shown.
    QCOMPARE(left->getGroupsView()->topLevelItemCount(), 0);
}

QTEST_MAIN(tst_MainWinEvents)
#include "tst_mainwinevents.moc"

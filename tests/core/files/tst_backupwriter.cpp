// Backups written or copied into folders that may not exist yet, and the
// rules of saving that need no window.
#include "mnbackupwriter.h"
#include "mndocument.h"
#include "mnplanfixture.h"
#include "mnplanreader.h"
#include "mntestsupport.h"
#include "mnviewsettings.h"
#include "mntestmain.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Runs the writing of backups against real files, then checks the small text rules of saving:
// proposed names, default suffixes, the "last saved by" line and the backup reminder. One settings
// store serves the whole run, while the temporary folder is replaced before each test, so no file
// passes from one case to the next. The file tests compare what lies on disk afterwards; the rule
// tests only compare return values from tables of rows.
QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that can't be opened reads as empty, so compare only with contents that are not
    // empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder must exist already, since QFile creates the file but no folders. A failed QVERIFY
// ends only this helper, not the test that called it.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class tst_BackupWriter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void writtenBackupCreatesFolderAndLeavesPlanAlone();
    void copiedBackupOverwritesEarlierCopy();
    void failures_data();
    void failures();

    void proposedName_data();
    void proposedName();
    void defaultSuffix_data();
    void defaultSuffix();
    void lastSavedBy();
    void reminder_data();
    void reminder();

private:
    // Made once in initTestCase and kept for all tests.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_BackupWriter::initTestCase()
{
    m_settings = std::make_unique<MNTestSettings>();
}

// Qt Test calls this before each test function and again before each data row. Replacing the
// pointer deletes the previous QTemporaryDir, which removes its folder and files.
void tst_BackupWriter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_BackupWriter::writtenBackupCreatesFolderAndLeavesPlanAlone()
{
    MNDocument doc;
    buildSmallPlan(doc);
    doc.setPath(m_dir->filePath(QStringLiteral("party.mn")));
    markPlanChanged(&doc);
    // The spy starts after markPlanChanged, so the count of 1 below comes from writing the backup
    // and not from the setup.
    QSignalSpy modified(&doc, &MNDocument::eventModified);

    // Neither "deep" nor "deep/er" exists yet, so the writer has to make both levels.
    const QString backup = m_dir->filePath(QStringLiteral("deep/er/party_x.mnb"));
    QString error;
    QVERIFY2(writeBackupFile(doc, doc.path(), BackupWritePlan, backup, MNViewSettings(),
                             QStringLiteral("by_me"), &error),
             qPrintable(error));

    // A copy: the plan keeps its own file and still needs saving.
    QCOMPARE(doc.path(), m_dir->filePath(QStringLiteral("party.mn")));
    QVERIFY(doc.needsSaving());
    QCOMPARE(modified.count(), 1);

    // Reading into a fresh document shows that the backup is a readable plan; beyond that only the
    // numbers of guests and tables are compared.
    MNDocument read;
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    QCOMPARE(readPlanFile(read, backup, vs, differentVersion, alignment), 0);
    QCOMPARE(read.guests().size(), doc.guests().size());
    QCOMPARE(read.tables().size(), doc.tables().size());
}

void tst_BackupWriter::copiedBackupOverwritesEarlierCopy()
{
    const QString plan = m_dir->filePath(QStringLiteral("party.mn"));
    writeBytes(plan, "second version");
    const QString backup = m_dir->filePath(QStringLiteral("new/party_x.mnb"));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("new"))));
    // The old copy is longer than the new one on purpose: if it were overwritten without being
    // cut, its tail would remain and the comparison would fail.
    writeBytes(backup, "first version, longer than the second");

    // The document stays empty and the plan file holds no real plan, so the expected bytes can
    // only come from copying the file.
    MNDocument doc;
    QVERIFY(writeBackupFile(doc, plan, BackupCopySavedFile, backup, MNViewSettings(), QString()));
    QCOMPARE(contents(backup), QByteArray("second version"));
}

void tst_BackupWriter::failures_data()
{
    // A plain number rather than a named mode, so that a row can pass one that the writer doesn't
    // know.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("backup");

    QTest::newRow("copy of a missing plan") << 1 << "missing.mn"
                                            << "b/missing_x.mnb";
    QTest::newRow("unknown mode") << 2 << "party.mn"
                                  << "party_x.mnb";
    // A file stands where the folder should be.
    QTest::newRow("folder blocked by a file") << 0 << "party.mn"
                                              << "blocker/party_x.mnb";
}

void tst_BackupWriter::failures()
{
    QFETCH(int, mode);
    QFETCH(QString, plan);
    QFETCH(QString, backup);

    // Both files are written anew for each row, as init has just emptied the folder. "missing.mn"
    // is left out, which makes the copy row fail.
    writeBytes(m_dir->filePath(QStringLiteral("party.mn")), "plan");
    writeBytes(m_dir->filePath(QStringLiteral("blocker")), "not a folder");
    MNDocument doc;
    buildSmallPlan(doc);
    QString error;
    QVERIFY(!writeBackupFile(doc, m_dir->filePath(plan), mode, m_dir->filePath(backup),
                             MNViewSettings(), QString(), &error));
    // Each failure has to give a reason and must leave no file under the backup's name.
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(m_dir->filePath(backup)));
}

void tst_BackupWriter::proposedName_data()
{
    QTest::addColumn<QString>("planPath");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("proposal");

    // Without a path the proposal is built from the folder passed in and the name "plan"; a plan
    // that has a path keeps its own folder.
    QTest::newRow("never saved") << ""
                                 << "mn"
                                 << "/plans/plan.mn";
    QTest::newRow("never saved, template") << ""
                                           << "mnt"
                                           << "/plans/plan.mnt";
    QTest::newRow("template of a plan") << "/p/party.mn"
                                        << "mnt"
                                        << "/p/party.mnt";
    QTest::newRow("plan of a template") << "/p/party.mnt"
                                        << "mn"
                                        << "/p/party.mn";
    QTest::newRow("same suffix") << "/p/party.mn"
                                 << "mn"
                                 << "/p/party.mn";
    QTest::newRow("only the last suffix") << "/p/wedding.old.mn"
                                          << "mnt"
                                          << "/p/wedding.old.mnt";
    // Used as a pattern, "m+n" would match "mn" or "mmn" but not the text "m+n", and the old
    // suffix would stay. It has to be replaced as plain text.
    QTest::newRow("suffix with pattern characters") << "/p/a.m+n"
                                                    << "mn"
                                                    << "/p/a.mn";
    // With no suffix to replace, the name comes back unchanged. Adding one is the work of
    // withDefaultSuffix, tested below.
    QTest::newRow("no suffix") << "/p/party"
                               << "mn"
                               << "/p/party";
}

void tst_BackupWriter::proposedName()
{
    QFETCH(QString, planPath);
    QFETCH(QString, suffix);
    QFETCH(QString, proposal);
    QCOMPARE(proposedSaveName(planPath, QStringLiteral("/plans/"), suffix), proposal);
}

void tst_BackupWriter::defaultSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("result");

    QTest::newRow("plain") << "/p/party"
                           << "mn"
                           << "/p/party.mn";
    QTest::newRow("template") << "/p/party"
                              << "mnt"
                              << "/p/party.mnt";
    // Any suffix already present is kept, even one that differs from the default.
    QTest::newRow("has one") << "/p/party.xml"
                             << "mn"
                             << "/p/party.xml";
    // Only a dot after the last slash counts as a suffix; the one in "/p.d" must not stop "mn"
    // from being added.
    QTest::newRow("dot in folder") << "/p.d/party"
                                   << "mn"
                                   << "/p.d/party.mn";
    // Otherwise an empty name would turn into a file called ".mn".
    QTest::newRow("empty stays empty") << ""
                                       << "mn"
                                       << "";
}

void tst_BackupWriter::defaultSuffix()
{
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    QFETCH(QString, result);
    QCOMPARE(withDefaultSuffix(name, suffix), result);
}

void tst_BackupWriter::lastSavedBy()
{
    // Blanks, dots and brackets become underscores, with runs joined and none left at the end of a
    // part: "Ann (home)" gives "Ann_home" and "12 (bookworm)" gives "12_bookworm". The slash in
    // "GNU/Linux" stays.
    QCOMPARE(lastSavedByText(QStringLiteral("Ann (home)"), QStringLiteral("linux"),
                             QStringLiteral("7.3.0"),
                             QStringLiteral("Debian GNU/Linux 12 (bookworm)"),
                             QStringLiteral("x86_64"), QDate(2026, 12, 13)),
             QStringLiteral("by_Ann_home_using_Mensaro_linux_v7_3_0_on_Debian_GNU/Linux_12_"
                            "bookworm_x86_64_at_2026_12_13"));
}

void tst_BackupWriter::reminder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("due");

    // Due at 10, at 100 and then at multiples of 500.
    for (int count : { 10, 100, 500, 1000, 1500 })
        QTest::addRow("%d", count) << count << true;
    // 600 shows that after 100 not every further hundred is due, and 1001 that the count must
    // match exactly.
    for (int count : { 1, 9, 50, 499, 600, 1001 })
        QTest::addRow("%d", count) << count << false;
}

void tst_BackupWriter::reminder()
{
    QFETCH(int, count);
    QFETCH(bool, due);
    QCOMPARE(isBackupReminderDue(count), due);
}

MN_TEST_MAIN(tst_BackupWriter)
#include "tst_backupwriter.moc"

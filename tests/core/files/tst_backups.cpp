// Backup names: one per plan and moment, never shared between plans, and
// found again newest first.
#include "mnbackups.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>

// Pins down how backups of a plan are named and found again on disk. The naming tests pass one
// fixed moment, so whole file names can be written out as expected values, and the lookup test
// lists file names whose time stamps give the order. Apart from the settings test, which only
// builds names, each test works in a temporary folder of its own, because both naming and finding
// depend on the files already there.
class tst_Backups : public QObject
{
    Q_OBJECT
private slots:
    void name_data();
    void name();
    void namesNeverCollide();
    void folderFromSettings();
    void findsOnlyThePlansBackups();
};

namespace {

// Hour 3 and second 5 have one digit, so the expected "03-10-05" also checks the zero padding.
const QDateTime kWhen(QDate(2026, 12, 13), QTime(3, 10, 5));

// Creates an empty file, as only its name matters here. A failed QVERIFY leaves this helper alone:
// the failure is recorded, but the calling test runs on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

void tst_Backups::name_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("file");

    QTest::newRow("plan") << "/plans/Smith.mn"
                          << "Smith_2026-12-13T03-10-05.mnb";
    QTest::newRow("dots in the name") << "/plans/Smith.Jones.mn"
                                      << "Smith.Jones_2026-12-13T03-10-05.mnb";
    QTest::newRow("never saved") << ""
                                 << "unsaved_2026-12-13T03-10-05.mnb";
}

void tst_Backups::name()
{
    QFETCH(QString, plan);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QCOMPARE(backupFileName(plan, dir.path(), kWhen),
             QDir::toNativeSeparators(dir.path() + QLatin1Char('/') + file));
    // A folder given with its separator gets no second one.
    QCOMPARE(backupFileName(plan, dir.path() + QLatin1Char('/'), kWhen),
             QDir::toNativeSeparators(dir.path() + QLatin1Char('/') + file));
}

void tst_Backups::namesNeverCollide()
{
    QTemporaryDir dir;
    const QString first = backupFileName(QStringLiteral("/p/Smith.Jones.mn"), dir.path(), kWhen);
    const QString other = backupFileName(QStringLiteral("/p/Smith.Brown.mn"), dir.path(), kWhen);
    QVERIFY(first != other);

    // Two backups of one plan in the same second.
    touch(first);
    // The first name now exists on disk, so the same plan and second must give "_2"; once that
    // file exists too, the next call gives "_3".
    const QString second = backupFileName(QStringLiteral("/p/Smith.Jones.mn"), dir.path(), kWhen);
    QVERIFY(second != first);
    QVERIFY(second.endsWith(QStringLiteral("Smith.Jones_2026-12-13T03-10-05_2.mnb")));
    touch(second);
    QVERIFY(backupFileName(QStringLiteral("/p/Smith.Jones.mn"), dir.path(), kWhen)
                    .endsWith(QStringLiteral("_3.mnb")));
}

void tst_Backups::folderFromSettings()
{
    MNTestSettings settings;
    // The blanks round the folder must be trimmed and a closing separator added.
    settings.store()->setBackupDir(QStringLiteral("  /srv/backups  "));
    QCOMPARE(backupFolder(), QDir::toNativeSeparators(QStringLiteral("/srv/backups/")));
    QVERIFY(backupFileName(QStringLiteral("/p/A.mn"))
                    .startsWith(QDir::toNativeSeparators(QStringLiteral("/srv/backups/A_"))));
}

void tst_Backups::findsOnlyThePlansBackups()
{
    QTemporaryDir dir;
    // Only the first three belong to Smith. "Smith.Jones" and "Smithers" merely begin alike,
    // "Smith_notes" has no time stamp, and the last has the suffix of a plan.
    const QStringList names = {
        QStringLiteral("Smith_2026-01-02T10-00-00.mnb"),
        QStringLiteral("Smith_2026-03-01T09-00-00.mnb"),
        QStringLiteral("Smith_2026-03-01T09-00-00_2.mnb"),
        QStringLiteral("Smith.Jones_2026-05-01T09-00-00.mnb"),
        QStringLiteral("Smithers_2026-05-01T09-00-00.mnb"),
        QStringLiteral("Smith_notes.mnb"),
        QStringLiteral("Smith_2026-06-01T09-00-00.mn"),
    };
    for (const QString &name : names)
        touch(dir.filePath(name));

    const auto path = [&dir](const QString &name) {
        return QDir::toNativeSeparators(dir.filePath(name));
    };
    // Within one second the numbered backup is the later one, so "_2" comes before the plain name.
    QCOMPARE(findBackupsOfPlan(QStringLiteral("/plans/Smith.mn"), dir.path()),
             QStringList() << path(names.at(2)) << path(names.at(1)) << path(names.at(0)));
    QCOMPARE(findBackupsOfPlan(QStringLiteral("/plans/Smith.Jones.mn"), dir.path()),
             QStringList() << path(names.at(3)));
    QVERIFY(findBackupsOfPlan(QStringLiteral("/plans/Brown.mn"), dir.path()).isEmpty());
}

MN_TEST_GUILESS_MAIN(tst_Backups)
#include "tst_backups.moc"

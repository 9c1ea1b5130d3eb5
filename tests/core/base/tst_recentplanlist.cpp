// The list of recently used plans as the settings keep it.
#include "mnrecentplans.h"
#include "mntestmain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds the absolute path of a file beside the test program, with the platform's separators. Qt
// needs a live application object to know that folder, so call this from a test or data function,
// not from a static initialiser.
QString inAppFolder(const QString &name)
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                    + name);
}

} // namespace

class tst_RecentPlanList : public QObject
{
    Q_OBJECT
private slots:
    void addPlan_data();
    void addPlan();
};

void tst_RecentPlanList::addPlan_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QStringList>("after");

    const QStringList some = { "/p/a.msp", "/p/b.msp", "/p/c.msp", "/p/d.msp" };
    QStringList full;
    for (int i = 0; i < kMaxRecentPlans; ++i)
        full << QStringLiteral("/p/%1.msp").arg(i);

    QTest::newRow("first plan") << QStringList() << "/p/a.msp" << false
                                << QStringList { "/p/a.msp" };
    // Nothing may change here: the list stays as it was and the call has to return false, which
    // addPlan() checks from the path's ending.
    QTest::newRow("backup in capitals is ignored") << some << "/p/a.MNB" << false << some;
    QTest::newRow("third moves to the front")
            << some << "/p/c.msp" << false
            << QStringList { "/p/c.msp", "/p/a.msp", "/p/b.msp", "/p/d.msp" };
    // Expects the new path plus the first nine old ones, ten in all, so this row holds only while
    // kMaxRecentPlans is 10; then "/p/9.msp" is the entry that drops out.
    QTest::newRow("full list drops its last")
            << full << "/p/new.msp" << false << (QStringList { "/p/new.msp" } + full.mid(0, 9));
    QTest::newRow("letter case tells plans apart")
            << QStringList { "/p/Plan.msp" } << "/p/plan.msp" << false
            << QStringList { "/p/plan.msp", "/p/Plan.msp" };
    // The path is stored in its cleaned form: "/p/x/../b.msp" becomes "/p/b.msp", which matches
    // the second entry and moves it to the front instead of adding a fifth.
    QTest::newRow("same plan spelt another way")
            << some << "/p/x/../b.msp" << false
            << QStringList { "/p/b.msp", "/p/a.msp", "/p/c.msp", "/p/d.msp" };
    QTest::newRow("portable: relative to the program")
            << QStringList { "/p/a.msp" } << inAppFolder(QStringLiteral("plans/new.msp")) << true
            << QStringList { QDir::toNativeSeparators(QStringLiteral("plans/new.msp")),
                             "/p/a.msp" };
    // The absolute path and the relative entry name one file, so two entries stay two and the
    // relative spelling is kept.
    QTest::newRow("portable: a relative entry is the same plan")
            << QStringList { "/p/a.msp", QDir::toNativeSeparators(QStringLiteral("plans/b.msp")) }
            << inAppFolder(QStringLiteral("plans/b.msp")) << true
            << QStringList { QDir::toNativeSeparators(QStringLiteral("plans/b.msp")), "/p/a.msp" };
}

void tst_RecentPlanList::addPlan()
{
    QFETCH(QStringList, before);
    QFETCH(QString, path);
    QFETCH(bool, portable);
    QFETCH(QStringList, after);

    // Relative entries belong to the program's folder wherever the program runs.
    QTemporaryDir elsewhere;
    const QString current = QDir::currentPath();
    // With another working directory, a relative entry resolved against it would miss the
    // program's folder and fail the portable rows.
    QVERIFY(QDir::setCurrent(elsewhere.path()));

    QStringList plans = before;
    const bool recorded = addRecentPlanPath(plans, path, portable);
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // later rows in the temporary folder.
    QDir::setCurrent(current);
    QCOMPARE(plans, after);
    // The ending is compared with letter case, so a row with a lower-case ".mnb" path would be
    // expected to be recorded.
    QCOMPARE(recorded, !path.endsWith(QLatin1String(".MNB")));
}

MN_TEST_GUILESS_MAIN(tst_RecentPlanList)
#include "tst_recentplanlist.moc"

// The recently opened plans dialog: which plans it offers and in what order,
// the age filter, the read-only box and the choices it keeps.
#include "mndialoghelpers.h"
#include "mnrecentlyopeneddlgimpl.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// A plan file last modified the given number of days ago, at noon.
QString makePlan(const QDir &dir, const QString &name, int daysAgo)
{
    // Tests compare this string exactly with what the dialog shows and returns, so it carries the
    // platform's own separators.
    const QString path = QDir::toNativeSeparators(dir.filePath(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("<root/>\n");
    // Written out first, or closing would touch the time again.
    file.flush();
    // The file must still be open for setFileTime() to work. Whole days counted back from today
    // keep the order certain: 1 day ago is newer than 5, at whatever hour the test runs.
    file.setFileTime(QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(12, 0)),
                     QFileDevice::FileModificationTime);
    return path;
}

QStringList column(const QTreeWidget *list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(column);
    return texts;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so stored
// settings and plan files do not carry over from one row to the next.
class tst_RecentlyOpenedDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listsExistingPlansNewestFirst();
    void ageFilter_data();
    void ageFilter();
    void readOnlyBox_data();
    void readOnlyBox();
    void choicesKeptWhenCancelled();
    void doubleClickChooses();

private:
    // Must exist before a dialog is built: tests put the age filter and file locking here first
    // and expect the constructor to read them.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_RecentlyOpenedDlg::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_dir = std::make_unique<QTemporaryDir>();
    // A failure here makes Qt Test skip the test function, so no plan is written to an invalid
    // folder.
    QVERIFY(m_dir->isValid());
}

void tst_RecentlyOpenedDlg::cleanup()
{
    m_dir.reset();
    m_settings.reset();
}

// Six entries go in and three rows come out: the removed file and the open plan are left out, and
// the plan given twice appears once. Ages of 1, 5 and 20 days then give recent, middle, old.
void tst_RecentlyOpenedDlg::listsExistingPlansNewestFirst()
{
    const QDir dir(m_dir->path());
    const QString old = makePlan(dir, QStringLiteral("old.mn"), 20);
    const QString recent = makePlan(dir, QStringLiteral("recent.mn"), 1);
    const QString middle = makePlan(dir, QStringLiteral("middle.mnt"), 5);
    const QString open = makePlan(dir, QStringLiteral("open.mn"), 0);
    const QString gone = makePlan(dir, QStringLiteral("gone.mn"), 2);
    QVERIFY(QFile::remove(gone));

    // The list order is not the order shown: rows go newest modification first.
    const QStringList plans { old, gone, open, recent, old, middle };
    // The last argument is the plan already open. Modified today, it would be the top row if the
    // dialog did not leave it out.
    MNRecentlyOpenedDlgImpl dialog(nullptr, plans, open);
    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("m_listView"));
    QVERIFY(list);

    QCOMPARE(column(list, 1), (QStringList { recent, middle, old }));
    QCOMPARE(column(list, 0),
             (QStringList { QStringLiteral("recent.mn"), QStringLiteral("middle.mnt"),
                            QStringLiteral("old.mn") }));
    // The expected time is read back from the file, so a file system that stores times more
    // coarsely does not upset the comparison.
    QCOMPARE(list->topLevelItem(0)->text(2),
             QFileInfo(recent).lastModified().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    QCOMPARE(list->columnWidth(0), 350);
    QCOMPARE(list->columnWidth(1), 550);

    // The newest plan starts selected, so Open is ready.
    QCOMPARE(dialog.selectedPath(), recent);
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"));
    QVERIFY(buttons->button(QDialogButtonBox::Open)->isEnabled());

    // Without a selection there is no path to return, and Open has to follow the selection rather
    // than the number of rows.
    list->clearSelection();
    QCOMPARE(dialog.selectedPath(), QString());
    QVERIFY(!buttons->button(QDialogButtonBox::Open)->isEnabled());

    // Nothing left to offer: an empty list and no Open.
    MNRecentlyOpenedDlgImpl empty(nullptr, { gone, open }, open);
    auto *emptyList = empty.findChild<QTreeWidget *>(QStringLiteral("m_listView"));
    QCOMPARE(emptyList->topLevelItemCount(), 0);
    QVERIFY(!empty.findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"))
                     ->button(QDialogButtonBox::Open)
                     ->isEnabled());
}

// The filter is the combo's index: 0 for all plans, 1 for 30 days, 2 for 7 days. The limit itself
// still counts and one day more does not. Days are calendar days: at 18:00 a plan from noon 30
// days ago is 30 days and 6 hours old, yet listed.
void tst_RecentlyOpenedDlg::ageFilter_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("listed");

    QTest::newRow("all, a year old") << 0 << 365 << true;
    QTest::newRow("30 days, 30 days old") << 1 << 30 << true;
    QTest::newRow("30 days, 31 days old") << 1 << 31 << false;
    QTest::newRow("7 days, 7 days old") << 2 << 7 << true;
    QTest::newRow("7 days, 8 days old") << 2 << 8 << false;
}

void tst_RecentlyOpenedDlg::ageFilter()
{
    QFETCH(int, filter);
    QFETCH(int, daysAgo);
    QFETCH(bool, listed);

    const QString plan = makePlan(QDir(m_dir->path()), QStringLiteral("plan.mn"), daysAgo);
    // Stored before the dialog is built, because the constructor restores the combo and filters
    // the list from it.
    m_settings->store()->setRecentFilter(filter);
    MNRecentlyOpenedDlgImpl dialog(nullptr, { plan }, QString());
    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("m_listView"));
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("m_lastModifiedCombo"));
    QCOMPARE(combo->currentIndex(), filter);
    QCOMPARE(list->topLevelItemCount(), listed ? 1 : 0);

    // Choosing "All plans" fills the list again.
    combo->setCurrentIndex(0);
    // In the row with filter 0 the index does not change, so the list simply keeps the plan it
    // had.
    QCOMPARE(list->topLevelItemCount(), 1);
}

// The last column is what openReadOnly() gives for a ticked box. A template disables the box and
// switched-off locking hides it; in both cases the tick must not count.
void tst_RecentlyOpenedDlg::readOnlyBox_data()
{
    QTest::addColumn<bool>("locking");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("plan") << true << "plan.mn" << true << true << true;
    QTest::newRow("template") << true << "plan.mnt" << true << false << false;
    QTest::newRow("locking off") << false << "plan.mn" << false << true << false;
}

void tst_RecentlyOpenedDlg::readOnlyBox()
{
    QFETCH(bool, locking);
    QFETCH(QString, name);
    QFETCH(bool, shown);
    QFETCH(bool, enabled);
    QFETCH(bool, readOnly);

    m_settings->store()->setFileLocking(locking);
    const QString plan = makePlan(QDir(m_dir->path()), name, 1);
    MNRecentlyOpenedDlgImpl dialog(nullptr, { plan }, QString());
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("m_readOnlyCheckBox"));
    // Ticked in each row, so a false answer comes from the dialog disregarding the tick and not
    // from an empty box.
    box->setChecked(true);

    QCOMPARE(dialog.selectedPath(), plan);
    // The dialog is not shown here, so isVisible() would be false in each row; isHidden() tells
    // whether the box itself was hidden.
    QCOMPARE(!box->isHidden(), shown);
    QCOMPARE(box->isEnabled(), enabled);
    QCOMPARE(dialog.openReadOnly(), readOnly);
}

void tst_RecentlyOpenedDlg::choicesKeptWhenCancelled()
{
    MNUserSettings *settings = m_settings->store();
    // An index the combo does not have falls back to the default choice.
    settings->setRecentShowAtStart(7);
    settings->setRecentFilter(0);
    {
        MNRecentlyOpenedDlgImpl dialog(nullptr, {}, QString());
        auto *start = dialog.findChild<QComboBox *>(QStringLiteral("m_startOpenComboBox"));
        // The stored 7 is out of range, so index 2 is selected. Moving to 0 afterwards makes the
        // value read back below differ from both.
        QCOMPARE(start->currentIndex(), 2);
        start->setCurrentIndex(0);
        dialog.findChild<QComboBox *>(QStringLiteral("m_lastModifiedCombo"))->setCurrentIndex(1);
        dialog.findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"))
                ->button(QDialogButtonBox::Cancel)
                ->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Checked while the dialog still exists; the literal key further down is checked once the
        // block has destroyed it.
        QVERIFY(!settings->contains(dialogSizeKey(&dialog)));
    }
    QCOMPARE(settings->recentShowAtStart(), 0);
    QCOMPARE(settings->recentFilter(), 1);
    QVERIFY(settings->contains(QStringLiteral("dialog_size/MNRecentlyOpenedDlg7")));

    {
        // The same rule for reject() called directly, without a button: the choice is stored all
        // the same.
        MNRecentlyOpenedDlgImpl dialog(nullptr, {}, QString());
        dialog.findChild<QComboBox *>(QStringLiteral("m_startOpenComboBox"))->setCurrentIndex(2);
        dialog.reject();
    }
    QCOMPARE(settings->recentShowAtStart(), 2);
}

void tst_RecentlyOpenedDlg::doubleClickChooses()
{
    const QDir dir(m_dir->path());
    const QString first = makePlan(dir, QStringLiteral("first.mn"), 1);
    const QString second = makePlan(dir, QStringLiteral("second.mn"), 3);
    MNRecentlyOpenedDlgImpl dialog(nullptr, { first, second }, QString());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("m_listView"));
    // The second plan is older and so sits in row 1. The newest row starts selected, so choosing
    // the other one shows that the click moved the selection.
    const QRect rect = list->visualItemRect(list->topLevelItem(1));
    // The single click selects the row, as the first half of a real double click does. Item
    // rectangles are in viewport coordinates, hence the viewport as target.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedPath(), second);
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
MN_TEST_MAIN(tst_RecentlyOpenedDlg)
#include "tst_recentlyopeneddlg.moc"

/*
 * Drives the dialog in which a user collects several plan files, through the widgets of its own
 * form, and checks the list that results. A test builds a dialog from a current plan path, empty
 * for a plan never saved, and a starting list, then clicks buttons or calls addPlan() and compares
 * planFiles(), the selection or the enabled buttons. planFiles() returns paths with native
 * separators, so expected lists go through the same conversion. No plan file is created on disk:
 * the paths serve as names only.
 */
#include "mnmessages.h"
#include "mnselectmultipleplansdlgimpl.h"
#include "mnsharedwidgets.h"
#include "mntestmain.h"
#include "ui_mnselectmultipleplansdlg.h"

#include <QDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Paths as the list shows them.
QStringList nativePlans(const QStringList &paths)
{
    QStringList native;
    for (const QString &path : paths)
        native << QDir::toNativeSeparators(path);
    return native;
}

// Makes the given rows the whole selection, as whatever was selected before is cleared first. The
// rows must exist, since topLevelItem() gives null for a row out of range.
void selectPlanRows(MNSelectMultiplePlansDlgImpl &dialog, const QList<int> &rows)
{
    QTreeWidget *tree = dialog.form()->m_plansTreeWidget;
    tree->clearSelection();
    for (int row : rows)
        tree->topLevelItem(row)->setSelected(true);
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data has put in
// its table, and once if there is no such slot.
class TestSelectMultiplePlansDlg : public QObject
{
    Q_OBJECT

private slots:
    void formAndStartingList();
    void sameFileOnlyOnce_data();
    void sameFileOnlyOnce();
    void buttonsFollowTheSelection_data();
    void buttonsFollowTheSelection();
    void movesKeepOrderAndSelection_data();
    void movesKeepOrderAndSelection();
    void deleteSelectsTheNextItem();
    void currentPlanBoxFollowsTheList();
};

void TestSelectMultiplePlansDlg::formAndStartingList()
{
    MNSelectMultiplePlansDlgImpl dialog(nullptr, QString(),
                                        { QStringLiteral("/p/a.mn"), QStringLiteral("/p/b.mn"),
                                          QStringLiteral("/p/a.mn") });
    Ui::MNSelectMultiplePlansDlg *ui = dialog.form();
    // [*] is Qt's placeholder for the modified mark; windowTitle() returns it as set.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Choose Plans[*]"));
    QCOMPARE(dialog.helpPage(), QStringLiteral("Choose_plans_window.htm"));
    QCOMPARE(ui->m_addButton->shortcut(), QKeySequence(QStringLiteral("Alt+A")));
    QCOMPARE(ui->m_downButton->toolTip(), QStringLiteral("Move selected plan(s) down."));
    // Three paths went in and two are listed: the repeated a.mn is left out and the order of the
    // others is kept.
    QCOMPARE(dialog.planFiles(), nativePlans({ "/p/a.mn", "/p/b.mn" }));
    // Never saved: the current plan cannot be included.
    QVERIFY(!ui->m_includeCurrentPlanCheckBox->isEnabled());
    // Filling is no change: closing asks nothing.
    QVERIFY(!dialog.isModified());
}

void TestSelectMultiplePlansDlg::sameFileOnlyOnce_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("added");
    // Leads back to /p/a.mn from the directory the test runs in.
    const QString relative = QDir::current().relativeFilePath(QStringLiteral("/p/a.mn"));
    QTest::newRow("same path") << "/p/a.mn" << false;
    QTest::newRow("relative path") << relative << false;
    // Once cleaned, ./ disappears and x/.. cancels out, which leaves /p/a.mn.
    QTest::newRow("dots") << "/p/./x/../a.mn" << false;
    QTest::newRow("other case") << "/p/A.mn" << true;
    QTest::newRow("other file") << "/p/b.mn" << true;
}

void TestSelectMultiplePlansDlg::sameFileOnlyOnce()
{
    QFETCH(QString, second);
    QFETCH(bool, added);
    MNSelectMultiplePlansDlgImpl dialog(nullptr, QString(), { QStringLiteral("/p/a.mn") });
    QVERIFY(dialog.containsPlan(QStringLiteral("/p/a.mn")));
    dialog.addPlan(second);
    QCOMPARE(dialog.planFiles().size(), added ? 2 : 1);
    // A path that is already listed must not mark the dialog as modified.
    QCOMPARE(dialog.isModified(), added);
    // True in both cases: an added path is found, and so is another spelling of the listed one.
    QCOMPARE(dialog.containsPlan(second), true);
}

void TestSelectMultiplePlansDlg::buttonsFollowTheSelection_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("enabled"); // Del, Up, Down
    QTest::newRow("nothing") << QList<int> {} << "000";
    QTest::newRow("first") << QList<int> { 0 } << "101";
    QTest::newRow("middle") << QList<int> { 1 } << "111";
    QTest::newRow("last") << QList<int> { 2 } << "110";
    // Row 0 cannot go up and row 2 cannot go down, so one blocked row switches the button off for
    // the whole selection.
    QTest::newRow("first and last") << QList<int> { 0, 2 } << "100";
}

void TestSelectMultiplePlansDlg::buttonsFollowTheSelection()
{
    QFETCH(QList<int>, selected);
    QFETCH(QString, enabled);
    MNSelectMultiplePlansDlgImpl dialog(nullptr, QString(),
                                        { QStringLiteral("/p/a.mn"), QStringLiteral("/p/b.mn"),
                                          QStringLiteral("/p/c.mn") });
    selectPlanRows(dialog, selected);
    Ui::MNSelectMultiplePlansDlg *ui = dialog.form();
    QCOMPARE(ui->m_deleteButton->isEnabled(), enabled.at(0) == QLatin1Char('1'));
    QCOMPARE(ui->m_upButton->isEnabled(), enabled.at(1) == QLatin1Char('1'));
    QCOMPARE(ui->m_downButton->isEnabled(), enabled.at(2) == QLatin1Char('1'));
}

void TestSelectMultiplePlansDlg::movesKeepOrderAndSelection_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QList<int>>("selectedAfter");
    // The letters are file names in list order, starting from abcde. Here c and d at rows 2 and 3
    // pass b and end at rows 1 and 2.
    QTest::newRow("up two") << true << QList<int> { 2, 3 } << "acdbe" << QList<int> { 1, 2 };
    QTest::newRow("up apart") << true << QList<int> { 1, 3 } << "badce" << QList<int> { 0, 2 };
    // Moving b first would only swap it with c; both have to pass d and keep their own order.
    QTest::newRow("down two") << false << QList<int> { 1, 2 } << "adbce" << QList<int> { 2, 3 };
    QTest::newRow("down apart") << false << QList<int> { 1, 3 } << "acbed" << QList<int> { 2, 4 };
}

void TestSelectMultiplePlansDlg::movesKeepOrderAndSelection()
{
    QFETCH(bool, up);
    QFETCH(QList<int>, selected);
    QFETCH(QString, order);
    QFETCH(QList<int>, selectedAfter);
    QStringList paths;
    for (QChar name : QStringLiteral("abcde"))
        paths << QStringLiteral("/p/%1.mn").arg(name);
    MNSelectMultiplePlansDlgImpl dialog(nullptr, QString(), paths);
    selectPlanRows(dialog, selected);
    if (up)
        dialog.form()->m_upButton->click();
    else
        dialog.form()->m_downButton->click();
    QStringList expected;
    for (QChar name : order)
        expected << QDir::toNativeSeparators(QStringLiteral("/p/%1.mn").arg(name));
    QCOMPARE(dialog.planFiles(), expected);
    QTreeWidget *tree = dialog.form()->m_plansTreeWidget;
    QList<int> nowSelected;
    // Read from the top down, so the rows come out ascending whatever order the items were
    // selected in.
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        if (tree->topLevelItem(row)->isSelected())
            nowSelected << row;
    }
    QCOMPARE(nowSelected, selectedAfter);
    QVERIFY(dialog.isModified());
}

void TestSelectMultiplePlansDlg::deleteSelectsTheNextItem()
{
    MNSelectMultiplePlansDlgImpl dialog(nullptr, QString(),
                                        { QStringLiteral("/p/a.mn"), QStringLiteral("/p/b.mn"),
                                          QStringLiteral("/p/c.mn"), QStringLiteral("/p/d.mn") });
    // a and b go, c moves up to row 0 and takes the selection.
    selectPlanRows(dialog, { 0, 1 });
    dialog.form()->m_deleteButton->click();
    QCOMPARE(dialog.planFiles(), nativePlans({ "/p/c.mn", "/p/d.mn" }));
    QTreeWidget *tree = dialog.form()->m_plansTreeWidget;
    QCOMPARE(tree->selectedItems(), (QList<QTreeWidgetItem *> { tree->topLevelItem(0) }));
    // d is the last row, so no item follows it and nothing is selected afterwards, which also
    // switches Delete off.
    selectPlanRows(dialog, { 1 });
    dialog.form()->m_deleteButton->click();
    QCOMPARE(dialog.planFiles(), nativePlans({ "/p/c.mn" }));
    QVERIFY(tree->selectedItems().isEmpty());
    QVERIFY(!dialog.form()->m_deleteButton->isEnabled());
}

void TestSelectMultiplePlansDlg::currentPlanBoxFollowsTheList()
{
    const QString current = QStringLiteral("/p/current.mn");
    MNSelectMultiplePlansDlgImpl dialog(nullptr, current, { QStringLiteral("/p/a.mn") });
    QCheckBox *box = dialog.form()->m_includeCurrentPlanCheckBox;
    QVERIFY(box->isEnabled());
    QVERIFY(!box->isChecked());
    // Ticking appends the current plan, unticking takes it out again.
    box->click();
    QCOMPARE(dialog.planFiles(), nativePlans({ "/p/a.mn", "/p/current.mn" }));
    box->click();
    QCOMPARE(dialog.planFiles(), nativePlans({ "/p/a.mn" }));
    // Added through the list, it ticks the box, and is not added twice.
    dialog.addPlan(QStringLiteral("/p/x/../current.mn"));
    QVERIFY(box->isChecked());
    QCOMPARE(dialog.planFiles().size(), 2);
    // Row 1 is the current plan; deleting it from the list has to untick the box too.
    selectPlanRows(dialog, { 1 });
    dialog.form()->m_deleteButton->click();
    QVERIFY(!box->isChecked());
    QCOMPARE(dialog.planFiles(), nativePlans({ "/p/a.mn" }));
}

MN_TEST_MAIN(TestSelectMultiplePlansDlg)
#include "tst_selectmultipleplansdlg.moc"

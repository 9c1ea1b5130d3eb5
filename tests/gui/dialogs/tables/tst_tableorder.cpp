// The table order dialog: how Top, Up, Down and Bottom move the selected
// tables, which buttons are offered, Sort, and the one undo step on OK only
// when the order changed.
#include "mndocument.h"
#include "mntestsupport.h"
#include "mnmainwinimpl.h"
#include "mnplanbuilder.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntableorderimpl.h"
#include "mnundostack.h"
#include "mntestmain.h"

#include <QAction>
#include <QListWidget>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Looks the list up by object name, so the name has to match the one the dialog gives its child.
// The other helpers use the result without a null check.
QListWidget *listOf(const MNTableOrderImpl &dialog)
{
    return dialog.findChild<QListWidget *>(QStringLiteral("m_listWidget"));
}

QToolButton *orderButton(const MNTableOrderImpl &dialog, const char *name)
{
    return dialog.findChild<QToolButton *>(QLatin1String(name));
}

// Replaces the selection instead of adding to it. Each row must exist, as item() returns null
// outside the list. An empty list of rows leaves nothing selected, which the "nothing" case below
// uses.
void selectRows(const MNTableOrderImpl &dialog, const QList<int> &rows)
{
    QListWidget *list = listOf(dialog);
    list->clearSelection();
    for (int row : rows)
        list->item(row)->setSelected(true);
}

// Joins the names with single spaces so that a whole order fits in one comparison. That is clear
// just for names without spaces; sortUsesNaturalOrder() compares a string list instead.
QString rowsText(const MNTableOrderImpl &dialog)
{
    QStringList names;
    QListWidget *list = listOf(dialog);
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names.join(QLatin1Char(' '));
}

QString orderText(const QList<MNTable *> &tables)
{
    QStringList names;
    for (const MNTable *table : tables)
        names << table->name();
    return names.join(QLatin1Char(' '));
}

// Walks the list from top to bottom, so the rows come back in ascending order whatever order they
// were selected in. Expected lists have to be written the same way.
QList<int> selectedRows(const MNTableOrderImpl &dialog)
{
    QList<int> rows;
    QListWidget *list = listOf(dialog);
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            rows << row;
    }
    return rows;
}

} // namespace

// Each test fills the document first and then builds the dialog on it, works the dialog through
// its child widgets, and compares the dialog's order with the document's.
class tst_TableOrder : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void moves_data();
    void moves();
    void buttonsFollowTheSelection_data();
    void buttonsFollowTheSelection();
    void sortUsesNaturalOrder();
    void okWritesTheOrderOnce();
    void okWithTheSameOrderChangesNothing();

private:
    void addTables(const QStringList &names);
    QString undoText() const;

    std::unique_ptr<MNShellFixture> m_shell;
    // Borrowed from the shell fixture and valid just as long as m_shell holds it.
    MNDocument *m_doc = nullptr;
};

// Qt Test runs this before each data row as well as each plain test, so rows start from a new
// fixture and do not see each other's tables.
void tst_TableOrder::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_doc = m_shell->document();
}

void tst_TableOrder::cleanup()
{
    m_doc = nullptr;
    m_shell.reset();
}

void tst_TableOrder::addTables(const QStringList &names)
{
    for (const QString &name : names)
        MNPlanBuilder(*m_doc).table(name).at(100.0 * m_doc->tableCount(), 100).add();
}

// The menu action's text shows the pending undo step: "&Undo" alone means there is none, otherwise
// the step's label follows.
QString tst_TableOrder::undoText() const
{
    return m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->text();
}

void tst_TableOrder::moves_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QList<int>>("selectedAfter");
    QTest::addColumn<int>("current");

    // Rows 1 and 3 are B and D in "A B C D E". Up lets each pass its upper neighbour, giving "B A
    // D C E"; Top gathers them at the start in their old order, giving "B D A C E". The current
    // row ends on the first selected row after Up and Top, and on the last after Down and Bottom.
    const QList<int> bd { 1, 3 };
    QTest::newRow("up") << bd << "m_upButton"
                        << "B A D C E" << QList<int> { 0, 2 } << 0;
    QTest::newRow("top") << bd << "m_topButton"
                         << "B D A C E" << QList<int> { 0, 1 } << 0;
    QTest::newRow("down") << bd << "m_downButton"
                          << "A C B E D" << QList<int> { 2, 4 } << 4;
    QTest::newRow("bottom") << bd << "m_bottomButton"
                            << "A C E B D" << QList<int> { 3, 4 } << 4;
    // Neighbours move as a block: B and C both pass A and keep their own order. Had they swapped
    // with each other, the order would differ from "B C A D E".
    QTest::newRow("adjacent up") << QList<int> { 1, 2 } << "m_upButton"
                                 << "B C A D E" << QList<int> { 0, 1 } << 0;
}

void tst_TableOrder::moves()
{
    QFETCH(QList<int>, selected);
    QFETCH(QString, buttonName);
    QFETCH(QString, order);
    QFETCH(QList<int>, selectedAfter);
    QFETCH(int, current);

    addTables({ "A", "B", "C", "D", "E" });
    MNTableOrderImpl dialog(nullptr, m_doc);
    selectRows(dialog, selected);
    // click() does nothing on a disabled button, so this also depends on the selection having
    // enabled it.
    orderButton(dialog, qPrintable(buttonName))->click();
    QCOMPARE(rowsText(dialog), order);
    // The list and the working order move together.
    QCOMPARE(orderText(dialog.workingOrder()), order);
    QCOMPARE(selectedRows(dialog), selectedAfter);
    QCOMPARE(listOf(dialog)->currentRow(), current);
    QVERIFY(dialog.isModified());
    // Nothing reaches the plan before OK.
    QCOMPARE(orderText(m_doc->tables()), QStringLiteral("A B C D E"));
}

void tst_TableOrder::buttonsFollowTheSelection_data()
{
    QTest::addColumn<int>("tables");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("enabled");

    QTest::newRow("first row") << 3 << QList<int> { 0 } << "down bottom sort";
    QTest::newRow("last row") << 3 << QList<int> { 2 } << "top up sort";
    QTest::newRow("middle") << 3 << QList<int> { 1 } << "top up down bottom sort";
    // Sort works on the whole list and needs no selection.
    QTest::newRow("nothing") << 3 << QList<int>() << "sort";
    // With a single table there is nothing to reorder, so even Sort is off.
    QTest::newRow("one table") << 1 << QList<int> { 0 } << "";
}

void tst_TableOrder::buttonsFollowTheSelection()
{
    QFETCH(int, tables);
    QFETCH(QList<int>, selected);
    QFETCH(QString, enabled);

    for (int i = 0; i < tables; ++i)
        addTables({ QStringLiteral("T%1").arg(i) });
    MNTableOrderImpl dialog(nullptr, m_doc);
    selectRows(dialog, selected);
    QStringList on;
    // The enabled names are collected in this fixed order, so the expected strings must list them
    // in it too. "top" becomes the object name "m_topButton".
    for (const char *name : { "top", "up", "down", "bottom", "sort" }) {
        if (orderButton(dialog, qPrintable(QStringLiteral("m_%1Button").arg(QLatin1String(name))))
                    ->isEnabled())
            on << QLatin1String(name);
    }
    QCOMPARE(on.join(QLatin1Char(' ')), enabled);
}

void tst_TableOrder::sortUsesNaturalOrder()
{
    // Plain text order would put "Table 10" before "Table 2" and the lower-case "table 3" last.
    // The expected result compares numbers by value and ignores case.
    addTables({ "Table 10", "table 3", "Table 2" });
    MNTableOrderImpl dialog(nullptr, m_doc);
    orderButton(dialog, "m_sortButton")->click();
    QStringList names;
    for (const MNTable *table : dialog.workingOrder())
        names << table->name();
    QCOMPARE(names, QStringList({ "Table 2", "table 3", "Table 10" }));
    QCOMPARE(listOf(dialog)->currentRow(), 0);
}

void tst_TableOrder::okWritesTheOrderOnce()
{
    addTables({ "A", "B", "C" });
    // Connected after the tables are added, so the count covers what the dialog does.
    QSignalSpy reordered(m_doc, &MNDocument::eventReorderTables);
    MNTableOrderImpl dialog(nullptr, m_doc);
    selectRows(dialog, { 2 });
    orderButton(dialog, "m_topButton")->click();
    dialog.accept();
    QCOMPARE(orderText(m_doc->tables()), QStringLiteral("C A B"));
    QCOMPARE(reordered.count(), 1);
    QCOMPARE(undoText(), QStringLiteral("&Undo Re-order tables"));
}

void tst_TableOrder::okWithTheSameOrderChangesNothing()
{
    addTables({ "A", "B", "C", "D", "E" });
    // The plan as built stands for one just opened: no step behind it.
    MNUndoStack::of(m_doc)->reset();
    // Attached before the dialog exists, so a signal sent at any point up to OK would be counted.
    QSignalSpy reordered(m_doc, &MNDocument::eventReorderTables);
    MNTableOrderImpl dialog(nullptr, m_doc);
    // Moves that cancel out.
    selectRows(dialog, { 1, 3 });
    // Up turns "A B C D E" into "B A D C E" with rows 0 and 2 selected. Down undoes that because
    // the selection followed B and D; had it stayed on rows 1 and 3, A and C would move instead.
    orderButton(dialog, "m_upButton")->click();
    orderButton(dialog, "m_downButton")->click();
    QCOMPARE(rowsText(dialog), QStringLiteral("A B C D E"));
    dialog.accept();
    QCOMPARE(reordered.count(), 0);
    // Adding the tables had changed the plan, so this relies on the undo stack reset above to
    // start from a saved state.
    QVERIFY(!m_doc->needsSaving());
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
}

MN_TEST_MAIN(tst_TableOrder)
#include "tst_tableorder.moc"

// The table layout dialog: the grid guessed from where the tables stand,
// typewriter and snake order, offset rows, counts that follow each other,
// spacing in snap multiples, and the positions handed back.
#include "mndocument.h"
#include "mnlayoutdlgtestshell.h"
#include "mnobject.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablelayoutdialogimpl.h"
#include "mntablelayoutgrid.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

// Finds a child by object name and type, or stops the whole run with the name printed. The result
// is therefore not null, and callers use it unchecked.
template<class T> T *layoutField(const QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// Two rows of three, left to right and top to bottom, 200 units apart.
QList<QPointF> twoRowsOfThree()
{
    return { { 100, 100 }, { 300, 100 }, { 500, 100 }, { 100, 300 }, { 300, 300 }, { 500, 300 } };
}

// Gives one equal size per table, as guess() takes a list of sizes beside the positions. At 80
// units wide, tables standing 200 apart do not overlap.
QList<QSizeF> sizes(int count)
{
    return QList<QSizeF>(count, QSizeF(80, 80));
}

} // namespace

class tst_TableLayoutDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void guessTwoRowsOfThree();
    void guessOrderAndOffset_data();
    void guessOrderAndOffset();
    void snakeTurnsAlternateRows();
    void offsetShiftsTowardsFilling_data();
    void offsetShiftsTowardsFilling();
    void countsFollowEachOther();
    void snapMultiplesSetSpacing();
    void singleRowDisablesVertical();
    void orderFromTableOrderDialog();

private:
    // Adds one table per position, in list order, and returns their indexes in the document's
    // table list, which is the form the dialog's constructor takes.
    QList<int> addTables(const QList<QPointF> &positions);

    std::unique_ptr<MNTestSettings> m_settings;
    // Owns the document, so it is created after the settings and destroyed before them.
    std::unique_ptr<MNLayoutDlgTestShell> m_shell;
    // Borrowed from m_shell and set anew by init() for each test and data row.
    MNDocument *m_doc = nullptr;
};

void tst_TableLayoutDlg::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_shell = std::make_unique<MNLayoutDlgTestShell>();
    m_doc = &m_shell->doc();
}

void tst_TableLayoutDlg::cleanup()
{
    m_shell.reset();
    m_settings.reset();
}

QList<int> tst_TableLayoutDlg::addTables(const QList<QPointF> &positions)
{
    QList<int> indexes;
    for (const QPointF &position : positions) {
        // Read before the table is added, so the old list size is the index that the new table
        // gets. The name below is that index plus one: the first table has index 0 and is called
        // "1".
        indexes << m_doc->tables().size();
        m_doc->addTable(newObjectId(), MNTable::Circular,
                        QString::number(m_doc->tables().size() + 1), 4, 0, 0, 0, {}, position,
                        m_doc->takeNextZOrder(), QString(), false, true, 0.0, 0.0, 0, false,
                        QStringList(), 1, true, false, true, MNGradient(), 0, 0);
    }
    return indexes;
}

// Checks the guess on its own first and then through the dialog, so a failure shows whether the
// calculation or the loading of the fields is at fault.
void tst_TableLayoutDlg::guessTwoRowsOfThree()
{
    const MNTableLayoutGrid grid = MNTableLayout::guess(twoRowsOfThree(), sizes(6));
    QCOMPARE(grid.across, 3);
    QCOMPARE(grid.down, 2);
    QVERIFY(grid.fromLeft);
    QVERIFY(grid.fromTop);
    QVERIFY(!grid.vertically);
    QVERIFY(!grid.snake);
    QVERIFY(!grid.offset);
    // Spacing runs from position to position. It is 200 here, not the gap of 120 that is left
    // between tables 80 wide.
    QCOMPARE(grid.spacingX, 200.0);
    QCOMPARE(grid.spacingY, 200.0);

    // The dialog opens on the same guess.
    MNTableLayoutDialogImpl dialog(nullptr, m_doc, addTables(twoRowsOfThree()));
    QCOMPARE(layoutField<QSpinBox>(dialog, "m_numXSpinBox")->value(), 3);
    QCOMPARE(layoutField<QSpinBox>(dialog, "m_numYSpinBox")->value(), 2);
    QCOMPARE(layoutField<QComboBox>(dialog, "m_xOrderFromComboBox")->currentText(),
             QStringLiteral("From left"));
    QCOMPARE(layoutField<QComboBox>(dialog, "m_yOrderFromComboBox")->currentText(),
             QStringLiteral("From top"));
    QCOMPARE(layoutField<QComboBox>(dialog, "m_orderFromDirectionComboBox")->currentText(),
             QStringLiteral("Horizontally"));
    QCOMPARE(layoutField<QComboBox>(dialog, "m_orderFromSequenceComboBox")->currentText(),
             QStringLiteral("Typewriter"));
    // Opening on a guessed grid sets many fields, and none of that may count as a change.
    QVERIFY(!dialog.isModified());
}

// The order of the points is the order of the tables, so the direction is read from how the list
// runs. The first row also has an incomplete second line, with a single table at 500, 100. In the
// last row the lower line starts at 200 instead of 100, half of the 200 spacing, which makes it an
// offset grid.
void tst_TableLayoutDlg::guessOrderAndOffset_data()
{
    QTest::addColumn<QList<QPointF>>("positions");
    QTest::addColumn<bool>("fromLeft");
    QTest::addColumn<bool>("fromTop");
    QTest::addColumn<bool>("vertically");
    QTest::addColumn<bool>("offset");
    QTest::newRow("right to left, bottom up")
            << QList<QPointF> { { 500, 300 }, { 300, 300 }, { 100, 300 }, { 500, 100 } } << false
            << false << false << false;
    // The second table stands below the first and not beside it, which is what marks the order as
    // vertical.
    QTest::newRow("down the columns")
            << QList<QPointF> { { 100, 100 }, { 100, 300 }, { 300, 100 }, { 300, 300 } } << true
            << true << true << false;
    QTest::newRow("offset rows") << QList<QPointF> {
        { 100, 100 }, { 300, 100 }, { 200, 300 }, { 400, 300 }
    } << true << true << false << true;
}

void tst_TableLayoutDlg::guessOrderAndOffset()
{
    QFETCH(QList<QPointF>, positions);
    QFETCH(bool, fromLeft);
    QFETCH(bool, fromTop);
    QFETCH(bool, vertically);
    QFETCH(bool, offset);
    // The size list must be as long as the position list, hence the count taken from the row's
    // data.
    const MNTableLayoutGrid grid = MNTableLayout::guess(positions, sizes(positions.size()));
    QCOMPARE(grid.fromLeft, fromLeft);
    QCOMPARE(grid.fromTop, fromTop);
    QCOMPARE(grid.vertically, vertically);
    QCOMPARE(grid.offset, offset);
}

// Snake: table 4 comes under table 3, table 6 under table 1.
void tst_TableLayoutDlg::snakeTurnsAlternateRows()
{
    MNTableLayoutDialogImpl dialog(nullptr, m_doc, addTables(twoRowsOfThree()));
    // Index 1 of the sequence box is the snake. The twoRowsOfThree() layout opens as Typewriter,
    // so this is a real change and marks the dialog modified.
    layoutField<QComboBox>(dialog, "m_orderFromSequenceComboBox")->setCurrentIndex(1);
    QVERIFY(dialog.isModified());
    const auto placed = dialog.tablePositions();
    QCOMPARE(placed.size(), 6);
    // The entries stay in table order whatever the sequence is: entry 3 is still the fourth table,
    // and only its place changes.
    QCOMPARE(placed.at(3).first, m_doc->tables().at(3));
    // Places are compared with each other and not with fixed coordinates, so the test does not
    // depend on where the dialog anchors the grid. In typewriter order the fourth table would
    // stand under the first instead.
    QCOMPARE(placed.at(3).second.x(), placed.at(2).second.x());
    QVERIFY(placed.at(3).second.y() > placed.at(2).second.y());
    QCOMPARE(placed.at(5).second.x(), placed.at(0).second.x());
    QVERIFY(placed.at(5).second.y() > placed.at(0).second.y());
}

// The shift is half the horizontal spacing of 200, and its sign follows the filling direction: 100
// to the right from the left, 100 to the left from the right.
void tst_TableLayoutDlg::offsetShiftsTowardsFilling_data()
{
    QTest::addColumn<bool>("fromLeft");
    QTest::addColumn<double>("shift");
    QTest::newRow("from left") << true << 100.0;
    QTest::newRow("from right") << false << -100.0;
}

void tst_TableLayoutDlg::offsetShiftsTowardsFilling()
{
    QFETCH(bool, fromLeft);
    QFETCH(double, shift);
    // Fields not set below keep the defaults of the grid type. The checks need those to fill row
    // by row from the top.
    MNTableLayoutGrid grid;
    grid.across = 2;
    grid.down = 2;
    grid.offset = true;
    grid.fromLeft = fromLeft;
    grid.spacingX = 200;
    grid.spacingY = 150;
    const QList<QPointF> placed = MNTableLayout::positions(QRectF(0, 0, 200, 150), 4, grid);
    // With two tables across, index 2 opens the second row and index 0 the first, so their
    // difference is the offset alone, without a column step mixed in.
    QCOMPARE(placed.at(2).x() - placed.at(0).x(), shift);
    QCOMPARE(placed.at(2).y() - placed.at(0).y(), 150.0);
}

// Changing one count sets the other to the smallest number that still holds the seven tables.
// Three across need 7 / 3 rounded up, which is 3 down; two down need 7 / 2 rounded up, which is 4
// across.
void tst_TableLayoutDlg::countsFollowEachOther()
{
    QList<QPointF> seven;
    for (int i = 0; i < 7; ++i)
        seven << QPointF(100 + 200 * i, 100);
    MNTableLayoutDialogImpl dialog(nullptr, m_doc, addTables(seven));
    auto *across = layoutField<QSpinBox>(dialog, "m_numXSpinBox");
    auto *down = layoutField<QSpinBox>(dialog, "m_numYSpinBox");
    // More columns than tables would leave empty ones, so the limit is the table count.
    QCOMPARE(across->maximum(), 7);
    across->setValue(3);
    QCOMPARE(down->value(), 3);
    down->setValue(2);
    QCOMPARE(across->value(), 4);
}

// Snap at 0.5 m with a multiple of 4 puts the tables 2 m apart.
void tst_TableLayoutDlg::snapMultiplesSetSpacing()
{
    // Done before the dialog is built, so that it opens with snapping already in force.
    m_doc->setDimensions(MNUnitMetres, 30, 20, 0.87, true, false, true, 1, 0.5);
    MNTableLayoutDialogImpl dialog(nullptr, m_doc, addTables(twoRowsOfThree()));
    // With snapping on, the free spacing box gives way to a whole number of snap steps.
    QVERIFY(!layoutField<QDoubleSpinBox>(dialog, "m_xDoubleSpacingSpinBox")->isVisibleTo(&dialog));
    auto *multiple = layoutField<QSpinBox>(dialog, "m_xIntSpacingSpinBox");
    QVERIFY(multiple->isVisibleTo(&dialog));
    multiple->setValue(4);
    // The box spells the sum out: 4 steps of 0.5 make 2.
    QCOMPARE(multiple->text(), QStringLiteral("4 x 0.5 horizontally=2"));
    const auto placed = dialog.tablePositions();
    // Positions are in plan units, so the expected 2 m is converted before it is compared.
    QCOMPARE(placed.at(1).second.x() - placed.at(0).second.x(),
             convertLength(2.0, MNUnitMetres, MNUnitPlan));
}

// With one row there is nothing to space, order, align or alternate vertically, so those fields
// are disabled, while the horizontal order still matters and stays enabled.
void tst_TableLayoutDlg::singleRowDisablesVertical()
{
    MNTableLayoutDialogImpl dialog(nullptr, m_doc,
                                   addTables({ { 100, 100 }, { 300, 100 }, { 500, 100 } }));
    QCOMPARE(layoutField<QSpinBox>(dialog, "m_numYSpinBox")->value(), 1);
    QVERIFY(!layoutField<QDoubleSpinBox>(dialog, "m_yDoubleSpacingSpinBox")->isEnabled());
    QVERIFY(!layoutField<QComboBox>(dialog, "m_yOrderFromComboBox")->isEnabled());
    QVERIFY(!layoutField<QComboBox>(dialog, "m_alignComboBox")->isEnabled());
    QVERIFY(!layoutField<QComboBox>(dialog, "m_orderFromSequenceComboBox")->isEnabled());
    QVERIFY(layoutField<QComboBox>(dialog, "m_xOrderFromComboBox")->isEnabled());
}

// The order button depends on the shell offering a table order dialog, so it is checked once
// without that hook and once with it.
void tst_TableLayoutDlg::orderFromTableOrderDialog()
{
    const QList<int> indexes = addTables(twoRowsOfThree());
    {
        // Lives in its own block so that it is gone before the hook is set; a second dialog is
        // then built to see the hook.
        MNTableLayoutDialogImpl without(nullptr, m_doc, indexes);
        QVERIFY(!layoutField<QPushButton>(without, "m_tableOrderButton")->isEnabled());
    }
    m_shell->tableOrderDialog = [this] {
        // A copy of the list is reversed, so the document's order changes through setTableOrder()
        // and not before.
        QList<MNTable *> reversed = m_doc->tables();
        std::reverse(reversed.begin(), reversed.end());
        m_doc->setTableOrder(reversed);
        return true;
    };
    MNTableLayoutDialogImpl dialog(nullptr, m_doc, indexes);
    auto *button = layoutField<QPushButton>(dialog, "m_tableOrderButton");
    QVERIFY(button->isEnabled());
    button->click();
    QVERIFY(dialog.isModified());
    QCOMPARE(dialog.tablePositions().first().first, m_doc->tables().first());
    // Reordering keeps the names: the table called "6" now comes first. The indexes given to the
    // dialog cover all six tables, so they still name the same set after the reversal.
    QCOMPARE(dialog.tablePositions().first().first->name(), QStringLiteral("6"));
}

MN_TEST_MAIN(tst_TableLayoutDlg)
#include "tst_tablelayoutdlg.moc"

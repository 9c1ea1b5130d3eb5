// The dialogs that change several selected tables at once: their summary
// line, the fill they open with, the seat totals they show and the seats
// they refuse to remove, the sizes they refuse, and the one undo step each
// leaves, none when nothing changed.
#include "mndocument.h"
#include "mnedittablecolourdlgimpl.h"
#include "mnedittableseatsdlgimpl.h"
#include "mnedittablesizedlgimpl.h"
#include "mnguest.h"
#include "mnmainwinimpl.h"
#include "mnplanbuilder.h"
#include "mnshellfixture.h"
#include "mnsolidfillpicker.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mnundostack.h"
#include "mntestmain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

// Finds a dialog's child by type and object name, at any depth. A missing widget ends the whole
// run through qFatal, because the callers use the result at once and a helper that returns a value
// cannot leave the test the way QVERIFY does.
template<class T> T *bulkField(const QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// For the whole-number seat fields. QDoubleSpinBox does not derive from QSpinBox, so the size
// fields have to go through bulkField with their own type.
QSpinBox *bulkSpin(const QWidget &dialog, const char *name)
{
    return bulkField<QSpinBox>(dialog, name);
}

QString labelText(const QWidget &dialog, const char *name)
{
    return bulkField<QLabel>(dialog, name)->text();
}

} // namespace

// QtTest runs each private slot as a test, feeding it the rows of the slot of the same name ending
// in _data, with init() and cleanup() round every row. The helpers stand under plain "private" so
// that they are not taken for tests.
class tst_BulkTableDlgs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void summaryLine_data();
    void summaryLine();
    void colourOpensWithMostCommonFill_data();
    void colourOpensWithMostCommonFill();
    void colourStoresTheChoice();
    void colourUnchangedLeavesNoUndoStep();

    void seatsLabelShowsTheChange();
    void seatsRefusedForLockedGuests_data();
    void seatsRefusedForLockedGuests();
    void seatsNeverCutUneditedTables_data();
    void seatsNeverCutUneditedTables();
    void seatsAppliedToEveryTable();
    void seatsShownAreAppliedOnOk_data();
    void seatsShownAreAppliedOnOk();
    void seatsOfEachSideKept_data();
    void seatsOfEachSideKept();

    void sizeRefusals_data();
    void sizeRefusals();
    void sizeAppliedOnce();
    void sizeOkUntouchedKeepsTheExactSize_data();
    void sizeOkUntouchedKeepsTheExactSize();

private:
    // The text of the main window's undo action: "&Undo" alone when there is no step, otherwise
    // followed by the label of the last one. One comparison thus checks both that a step exists
    // and which it is.
    QString undoText() const;
    void startAsOpened();
    MNTable *table(const QString &name, int shape, int across, int down = 0, int across2 = 0,
                   int down2 = 0);

    // Owns the window and document of the current row; m_doc is a plain pointer obtained from it
    // and is valid only between init() and cleanup().
    std::unique_ptr<MNShellFixture> m_shell;
    MNDocument *m_doc = nullptr;
};

// A new fixture for each row: the tests compare the complete list of messages and the plan's total
// of seats, so nothing may carry over from the row before.
void tst_BulkTableDlgs::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_doc = m_shell->document();
}

void tst_BulkTableDlgs::cleanup()
{
    // Cleared along with the fixture that supplied it, so that no pointer to an old document is
    // left between rows.
    m_doc = nullptr;
    m_shell.reset();
}

QString tst_BulkTableDlgs::undoText() const
{
    return m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->text();
}

// The plan as built stands for one just opened: no step behind it.
void tst_BulkTableDlgs::startAsOpened()
{
    // Call it after the tables and guests are in place and before the dialog opens. Steps left by
    // the building are dropped, so a bare "&Undo" afterwards means that the dialog added none.
    MNUndoStack::of(m_doc)->reset();
}

// Adds a table to the plan and returns it. The four counts are those of the sides in the order
// across, down, second across, second down; shapes with fewer sides leave the rest at 0.
MNTable *tst_BulkTableDlgs::table(const QString &name, int shape, int across, int down, int across2,
                                  int down2)
{
    // The count is read before the table is added, so the first stands at x = 0, the second at 200
    // and the third at 400, and no two share a place.
    return MNPlanBuilder(*m_doc)
            .table(name)
            .shape(shape)
            .seats(across, down, across2, down2)
            .at(200.0 * m_doc->tableCount(), 300)
            .add();
}

void tst_BulkTableDlgs::summaryLine_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("summary");

    // Filled from 12 down to 1, so that a summary merely repeating the order of selection would
    // fail. Nine of the twelve names are listed, which leaves the "+3 more".
    QStringList twelve;
    for (int i = 12; i >= 1; --i)
        twelve << QStringLiteral("Table %1").arg(i);
    // Code-unit order: "Table 10" before "Table 2", nine names, then the rest counted.
    QTest::newRow("twelve") << twelve
                            << QStringLiteral("12 tables selected:\nTable 1\nTable 10\nTable 11\n"
                                              "Table 12\nTable 2\nTable 3\nTable 4\nTable 5\n"
                                              "Table 6\n... +3 more");
    // A single table takes the singular "table" and has no line counting the rest.
    QTest::newRow("one") << QStringList { QStringLiteral("Top") }
                         << QStringLiteral("1 table selected:\nTop");
    // By code unit "Z" (0x5A) comes before "b" (0x62); an order that ignored case would put "bar"
    // first.
    QTest::newRow("capitals first") << QStringList { QStringLiteral("bar"), QStringLiteral("Zed") }
                                    << QStringLiteral("2 tables selected:\nZed\nbar");
}

// The three dialogs must give the same summary for the same tables. None of them is accepted, so
// the plan stays as built while one after the other opens on it.
void tst_BulkTableDlgs::summaryLine()
{
    QFETCH(QStringList, names);
    QFETCH(QString, summary);

    QList<MNTable *> tables;
    for (const QString &name : names)
        tables << table(name, MNTable::Circular, 8);
    MNEditTableColourDlgImpl colour(nullptr, m_doc, tables, m_doc->floorPlanTablesColour());
    QCOMPARE(labelText(colour, "m_label"), summary);
    // The seats dialog has its summary in m_selectedLabel, since its other label, m_numSeatsLabel,
    // shows the totals.
    MNEditTableSeatsDlgImpl seats(nullptr, m_doc, tables);
    QCOMPARE(labelText(seats, "m_selectedLabel"), summary);
    MNEditTableSizeDlgImpl size(nullptr, m_doc, tables);
    QCOMPARE(labelText(size, "m_label"), summary);
}

void tst_BulkTableDlgs::colourOpensWithMostCommonFill_data()
{
    QTest::addColumn<QList<QColor>>("fills");
    QTest::addColumn<QColor>("shown");

    const QColor red(Qt::red);
    const QColor blue(Qt::blue);
    // Blue has two tables against one, so it wins although red comes first in the selection.
    QTest::newRow("red blue blue") << QList<QColor> { red, blue, blue } << blue;
    QTest::newRow("red blue: first of a tie") << QList<QColor> { red, blue } << red;
    // An invalid colour: the table follows the plan's colour.
    QTest::newRow("all follow the plan") << QList<QColor> { QColor(), QColor() } << QColor();
}

void tst_BulkTableDlgs::colourOpensWithMostCommonFill()
{
    QFETCH(QList<QColor>, fills);
    QFETCH(QColor, shown);

    // Given to the dialog as the plan's fill. It differs from every fill in the rows, so a picker
    // showing yellow can only have fallen back to it.
    const MNGradient planFill(QColor(Qt::yellow));
    QList<MNTable *> tables;
    for (const QColor &colour : fills) {
        MNTable *t = table(QStringLiteral("T%1").arg(tables.size()), MNTable::Circular, 8);
        // A table whose colour is invalid is left as built, with no fill of its own, and so counts
        // as following the plan.
        if (colour.isValid())
            m_doc->setTablesFill({ t }, MNGradient(colour));
        tables << t;
    }
    MNEditTableColourDlgImpl dialog(nullptr, m_doc, tables, planFill);
    // When the tables follow the plan the picker shows the plan's fill itself, not an empty one.
    const MNGradient expected = shown.isValid() ? MNGradient(shown) : planFill;
    QVERIFY(dialog.fillPicker()->gradient() == expected);
    // The Default button is offered only for a fill other than the plan's.
    QCOMPARE(bulkField<QPushButton>(dialog, "m_defaultButton")->isVisibleTo(&dialog),
             shown.isValid());
}

namespace {

// What the picker does when the user picks a fill, whichever picker the shell gives.
void chooseFill(MNFillPicker *picker, const MNGradient &fill)
{
    picker->setGradient(fill);
    // The signal is sent by hand so that the dialog hears of the choice as it would from a user,
    // without relying on the setter to announce it.
    emit picker->gradientChanged(fill);
}

} // namespace

// A starts out following the plan and B with a red fill of its own, so the choice has to replace
// both kinds.
void tst_BulkTableDlgs::colourStoresTheChoice()
{
    const MNGradient planFill(QColor(Qt::yellow));
    MNTable *a = table(QStringLiteral("A"), MNTable::Circular, 8);
    MNTable *b = table(QStringLiteral("B"), MNTable::Circular, 8);
    m_doc->setTablesFill({ b }, MNGradient(QColor(Qt::red)));
    {
        // The block destroys this dialog before the next one opens on the same tables, so the
        // second reads its opening fill from what the first stored.
        MNEditTableColourDlgImpl dialog(nullptr, m_doc, { a, b }, planFill);
        QVERIFY(dialog.fillPicker());
        chooseFill(dialog.fillPicker(), MNGradient(QColor(Qt::green)));
        QVERIFY(dialog.isModified());
        dialog.accept();
    }
    QVERIFY(a->gradient() == MNGradient(QColor(Qt::green)));
    QVERIFY(b->gradient() == MNGradient(QColor(Qt::green)));
    QCOMPARE(undoText(), QStringLiteral("&Undo Edit Table Colour"));

    // Choosing the plan's own colour stores "follow the plan", not a copy.
    MNEditTableColourDlgImpl dialog(nullptr, m_doc, { a, b }, planFill);
    chooseFill(dialog.fillPicker(), MNGradient(QColor(Qt::yellow)));
    QVERIFY(!bulkField<QPushButton>(dialog, "m_defaultButton")->isVisibleTo(&dialog));
    dialog.accept();
    // The kind is compared and not the colour: a stored copy of yellow would look the same now but
    // would not follow a later change of the plan's colour.
    QCOMPARE(a->gradient().kind(), int(MNGradient::Default));
    QCOMPARE(b->gradient().kind(), int(MNGradient::Default));
}

void tst_BulkTableDlgs::colourUnchangedLeavesNoUndoStep()
{
    MNTable *a = table(QStringLiteral("A"), MNTable::Circular, 8);
    MNTable *b = table(QStringLiteral("B"), MNTable::Circular, 8);
    startAsOpened();
    // Watches the document as well as the undo text, so an edit that was announced without leaving
    // a step would be caught too.
    QSignalSpy edits(m_doc, &MNDocument::eventEditTables);
    // Both tables follow the plan and the dialog is given the plan's real colour, so accepting it
    // asks for what is already there.
    MNEditTableColourDlgImpl dialog(nullptr, m_doc, { a, b }, m_doc->floorPlanTablesColour());
    dialog.accept();
    QCOMPARE(edits.count(), 0);
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
}

// The total covers the whole plan, not just the selection: 10 seats at Round and 8 at Other make
// 18. Cutting Round to 6 gives 6 + 8 = 14, a change of -4.
void tst_BulkTableDlgs::seatsLabelShowsTheChange()
{
    MNTable *round = table(QStringLiteral("Round"), MNTable::Circular, 10);
    table(QStringLiteral("Other"), MNTable::Circular, 8);
    MNEditTableSeatsDlgImpl dialog(nullptr, m_doc, { round });
    QCOMPARE(labelText(dialog, "m_numSeatsLabel"),
             QStringLiteral("Giving a total of 18 seats (+0)"));
    // A round table has one count, so the field for a side is hidden. isVisibleTo() is asked
    // because the dialog itself is not shown here, and isVisible() would be false for every child.
    QVERIFY(!bulkSpin(dialog, "m_seatsAcrossSpinBox")->isVisibleTo(&dialog));
    bulkSpin(dialog, "m_seatsTotalSpinBox")->setValue(6);
    QCOMPARE(labelText(dialog, "m_numSeatsLabel"),
             QStringLiteral("Giving a total of 14 seats (-4)"));
    QVERIFY(dialog.isModified());
}

void tst_BulkTableDlgs::seatsRefusedForLockedGuests_data()
{
    QTest::addColumn<QList<int>>("lockedSeats");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("message");

    // Seats count from 0: index 9 is the tenth seat, and cutting the table to 9 leaves indexes 0
    // to 8.
    QTest::newRow("tenth seat, 9 left") << QList<int> { 9 } << 9
                                        << QStringLiteral("You must unlock guests on the "
                                                          "following table before you can "
                                                          "remove seats: A.");
    // Both tables already have 10 seats, so nothing is removed: no message, and no undo step
    // either.
    QTest::newRow("tenth seat, 10 left") << QList<int> { 9 } << 10 << QString();
    QTest::newRow("fifth seat, 9 left") << QList<int> { 4 } << 9 << QString();
    // The guests sit at index 9 of A and index 8 of B. A cut to 5 leaves indexes 0 to 4, so both
    // tables are named and the message turns plural.
    QTest::newRow("both tables") << QList<int> { 9, 8 } << 5
                                 << QStringLiteral("You must unlock guests on the following "
                                                   "tables before you can remove seats: A, B.");
}

void tst_BulkTableDlgs::seatsRefusedForLockedGuests()
{
    QFETCH(QList<int>, lockedSeats);
    QFETCH(int, total);
    QFETCH(QString, message);

    const QList<MNTable *> tables = { table(QStringLiteral("A"), MNTable::Circular, 10),
                                      table(QStringLiteral("B"), MNTable::Circular, 10) };
    // Guest number i goes to table number i, so a row with one entry locks a guest at A alone, and
    // a row may hold at most two entries.
    for (int i = 0; i < lockedSeats.size(); ++i) {
        MNGuest *guest = MNPlanBuilder(*m_doc).guest(QStringLiteral("L%1").arg(i)).locked().add();
        m_doc->assignGuest(guest, tables.at(i), lockedSeats.at(i), false, true);
    }
    startAsOpened();
    MNEditTableSeatsDlgImpl dialog(nullptr, m_doc, tables);
    bulkSpin(dialog, "m_seatsTotalSpinBox")->setValue(total);
    dialog.accept();
    QCOMPARE(m_shell->messages().texts(),
             message.isEmpty() ? QStringList() : QStringList { message });
    // A refusal holds for the whole selection: in the first row only A has a locked guest, yet B
    // must keep its 10 seats as well.
    const int expected = message.isEmpty() ? total : 10;
    QCOMPARE(tables.at(0)->seatCount(), expected);
    QCOMPARE(tables.at(1)->seatCount(), expected);
    // A step is expected only if the cut was not refused and the total differs from the 10 seats
    // the tables had.
    QCOMPARE(undoText(),
             message.isEmpty() && total != 10 ? QStringLiteral("&Undo Edit Table Seats")
                                              : QStringLiteral("&Undo"));
}

// Counts above 100, for shapes that show their seats in different ways. A field with too low a
// maximum would clamp the value on opening, and OK would then cut the table without any edit.
void tst_BulkTableDlgs::seatsNeverCutUneditedTables_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QList<int>>("counts");

    QTest::newRow("seat row of 120") << int(MNTable::SeatRow) << QList<int> { 120 };
    QTest::newRow("oval of 150") << int(MNTable::Oval) << QList<int> { 150 };
    QTest::newRow("rectangular, 120 across") << int(MNTable::Rectangular) << QList<int> { 120 };
}

void tst_BulkTableDlgs::seatsNeverCutUneditedTables()
{
    QFETCH(int, shape);
    QFETCH(QList<int>, counts);

    QList<MNTable *> tables;
    QList<int> before;
    for (int count : counts) {
        // A rectangular table also has seats down its sides, so the count to compare with is read
        // back from the table and not taken from the row.
        tables << (shape == MNTable::Rectangular
                           ? table(QStringLiteral("R"), shape, count, 2)
                           : table(QStringLiteral("T%1").arg(count), shape, count));
        before << tables.last()->seatCount();
    }
    startAsOpened();
    MNEditTableSeatsDlgImpl dialog(nullptr, m_doc, tables);
    // The first table's count is shown whole, not capped.
    QCOMPARE(bulkSpin(dialog, "m_seatsTotalSpinBox")->value(), before.first());
    dialog.accept();
    QList<int> after;
    for (MNTable *t : std::as_const(tables))
        after << t->seatCount();
    QCOMPARE(after, before);
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
}

// A banquet table seats the same number along both long sides: 5 across gives a total of 10, and 6
// gives 12. B starts with 3 across, or 6 seats, and must end with the count typed for A.
void tst_BulkTableDlgs::seatsAppliedToEveryTable()
{
    MNTable *a = table(QStringLiteral("A"), MNTable::Banquet, 5);
    MNTable *b = table(QStringLiteral("B"), MNTable::Banquet, 3);
    MNEditTableSeatsDlgImpl dialog(nullptr, m_doc, { a, b });
    QSpinBox *down = bulkSpin(dialog, "m_seatsDownSpinBox");
    // The ends of a banquet table take no seats, so their field is locked at 0 and adds nothing to
    // the total.
    QVERIFY(!down->isEnabled());
    QCOMPARE(down->value(), 0);
    QCOMPARE(bulkSpin(dialog, "m_seatsTotalSpinBox")->value(), 10);
    bulkSpin(dialog, "m_seatsAcrossSpinBox")->setValue(6);
    QCOMPARE(bulkSpin(dialog, "m_seatsTotalSpinBox")->value(), 12);
    dialog.accept();
    QCOMPARE(a->seatCount(), 12);
    QCOMPARE(b->seatCount(), 12);
    QCOMPARE(undoText(), QStringLiteral("&Undo Edit Table Seats"));
}

void tst_BulkTableDlgs::seatsShownAreAppliedOnOk_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("applied");

    // The dialog opens with the first table's count and promises it to both: 12 + 12 = 24 against
    // the present 20, hence +4. The row below turns the order round: 8 + 8 = 16, hence -4.
    QTest::newRow("12 and 8") << QList<int> { 12, 8 }
                              << QStringLiteral("Giving a total of 24 seats (+4)") << 12;
    QTest::newRow("8 and 12") << QList<int> { 8, 12 }
                              << QStringLiteral("Giving a total of 16 seats (-4)") << 8;
}

// OK without an edit does what the line above it said it would.
void tst_BulkTableDlgs::seatsShownAreAppliedOnOk()
{
    QFETCH(QList<int>, counts);
    QFETCH(QString, label);
    QFETCH(int, applied);

    QList<MNTable *> tables;
    for (int count : counts)
        tables << table(QStringLiteral("T%1").arg(count), MNTable::Circular, count);
    MNEditTableSeatsDlgImpl dialog(nullptr, m_doc, tables);
    QCOMPARE(labelText(dialog, "m_numSeatsLabel"), label);
    // Clicks the real button instead of calling accept(), so the link from the button box to the
    // dialog is tested too.
    dialog.findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"))
            ->button(QDialogButtonBox::Ok)
            ->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(tables.at(0)->seatCount(), applied);
    QCOMPARE(tables.at(1)->seatCount(), applied);
    QCOMPARE(undoText(), QStringLiteral("&Undo Edit Table Seats"));
}

void tst_BulkTableDlgs::seatsOfEachSideKept_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QList<int>>("first");
    QTest::addColumn<QList<int>>("stored");

    // Every count differs, so a count shown or stored in the wrong field shows;
    // only the first field is edited, the others go back as they were shown.
    QTest::newRow("half serpentine") << int(MNTable::HalfSerpentine) << QList<int> { 6, 1, 3, 2 }
                                     << QList<int> { 7, 1, 3, 2 };
    QTest::newRow("serpentine") << int(MNTable::Serpentine) << QList<int> { 9, 2, 5, 1 }
                                << QList<int> { 10, 2, 5, 1 };
    QTest::newRow("custom") << int(MNTable::Custom) << QList<int> { 5, 3, 2, 1 }
                            << QList<int> { 6, 3, 2, 1 };
    // This shape and the next have two counts; the zeros stand for the second pair, whose fields
    // are expected to be hidden.
    QTest::newRow("rectangular") << int(MNTable::Rectangular) << QList<int> { 4, 2, 0, 0 }
                                 << QList<int> { 5, 2, 0, 0 };
    QTest::newRow("semi-circular") << int(MNTable::SemiCircular) << QList<int> { 3, 5, 0, 0 }
                                   << QList<int> { 4, 5, 0, 0 };
}

void tst_BulkTableDlgs::seatsOfEachSideKept()
{
    QFETCH(int, shape);
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, stored);

    // The order must match that of the rows and of the field names further down: across, down,
    // second across, second down.
    const auto sides = [](const MNTable *t) {
        return QList<int> { t->seatsAcross(), t->seatsDown(), t->seatsAcross2(), t->seatsDown2() };
    };
    MNTable *a = table(QStringLiteral("A"), shape, first.at(0), first.at(1), first.at(2),
                       first.at(3));
    // B starts with counts of 1, so equal counts at the end show that A's were copied to it. A
    // rectangular table gets 0 for the second pair, as its stored counts expect.
    MNTable *b = table(QStringLiteral("B"), shape, 1, 1, shape == MNTable::Rectangular ? 0 : 1,
                       shape == MNTable::Rectangular ? 0 : 1);
    // Checks the plan before the dialog: if the table had not kept the counts it was built with,
    // the later comparisons would mean nothing.
    QCOMPARE(sides(a), first);
    MNEditTableSeatsDlgImpl dialog(nullptr, m_doc, { a, b });
    QList<int> shown;
    for (const char *name : { "m_seatsAcrossSpinBox", "m_seatsDownSpinBox",
                              "m_seatsAcrossSpinBox_2", "m_seatsDownSpinBox_2" }) {
        QSpinBox *side = bulkSpin(dialog, name);
        // A hidden field counts as 0 whatever value it holds, so a shape that showed a field too
        // many or too few would differ from its row.
        shown << (side->isVisibleTo(&dialog) ? side->value() : 0);
    }
    QCOMPARE(shown, first);
    bulkSpin(dialog, "m_seatsAcrossSpinBox")->setValue(stored.at(0));
    dialog.accept();
    QCOMPARE(sides(a), stored);
    QCOMPARE(sides(b), stored);
}

void tst_BulkTableDlgs::sizeRefusals_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("feet");
    QTest::addColumn<double>("across");
    QTest::addColumn<double>("down");
    QTest::addColumn<QString>("message");

    const QString minimum = QStringLiteral("The minimum table size is 0.20.");
    // An oval's depth follows from its width, so the down value of 0.0 is never typed. The width
    // of 0.29 is large enough; it is the depth of 0.18 that is refused.
    QTest::newRow("oval 0.29: depth 0.18") << int(MNTable::Oval) << false << 0.29 << 0.0 << minimum;
    QTest::newRow("oval 0.30") << int(MNTable::Oval) << false << 0.30 << 0.0 << QString();
    // The limits give way by a hundredth: 0.19 passes although the message speaks of 0.20, while
    // 0.18 does not. At the top 100.01 passes and 100.02 does not.
    QTest::newRow("across 0.19") << int(MNTable::Rectangular) << false << 0.19 << 1.0 << QString();
    QTest::newRow("down 0.18") << int(MNTable::Rectangular) << false << 1.0 << 0.18 << minimum;
    // The limit is converted for the message: 0.20 m is 0.656 ft, shown as 0.66. The 0.5 ft typed
    // is about 0.15 m.
    QTest::newRow("minimum in feet") << int(MNTable::Rectangular) << true << 0.5 << 3.0
                                     << QStringLiteral("The minimum table size is 0.66.");
    QTest::newRow("100.01") << int(MNTable::Rectangular) << false << 100.01 << 1.0 << QString();
    QTest::newRow("100.02") << int(MNTable::Rectangular) << false << 100.02 << 1.0
                            << QStringLiteral("The maximum table size is 100.00.");
    // The diameter must be at least three times the width: 3 x 1.2 = 3.6, so 3.0 is refused and
    // exactly 3.6, in the next row, passes. In feet the same rule gives 3 x 3.94 = 11.82.
    QTest::newRow("serpentine 3 x 1.2")
            << int(MNTable::Serpentine) << false << 3.0 << 1.2
            << QStringLiteral("The diameter of a Serpentine table of this width must be at "
                              "least 3.6.");
    QTest::newRow("serpentine 3.6 x 1.2")
            << int(MNTable::Serpentine) << false << 3.6 << 1.2 << QString();
    // The value in the unit the fields show.
    QTest::newRow("half serpentine in feet")
            << int(MNTable::HalfSerpentine) << true << 9.84 << 3.94
            << QStringLiteral("The diameter of a Half serpentine table of this width must be at "
                              "least 11.82.");
}

void tst_BulkTableDlgs::sizeRefusals()
{
    QFETCH(int, shape);
    QFETCH(bool, feet);
    QFETCH(double, across);
    QFETCH(double, down);
    QFETCH(QString, message);

    // Each shape is built with counts for the sides it has: four for the serpentines, two for a
    // rectangular table, one for the oval.
    MNTable *t = shape == MNTable::Serpentine || shape == MNTable::HalfSerpentine
            ? table(QStringLiteral("S"), shape, 6, 1, 4, 1)
            : table(QStringLiteral("T"), shape, shape == MNTable::Rectangular ? 4 : 8,
                    shape == MNTable::Rectangular ? 2 : 0);
    startAsOpened();
    MNEditTableSizeDlgImpl dialog(nullptr, m_doc, { t });
    if (feet) {
        auto *units = bulkField<QComboBox>(dialog, "m_unitsComboBox");
        units->setCurrentIndex(1);
        // QComboBox emits activated() only when the user chooses, not on setCurrentIndex(), so it
        // is sent by hand. The unit is switched before the sizes are typed, because the row's
        // numbers are meant in that unit.
        emit units->activated(1);
    }
    // While the size is automatic the fields do not decide it, so the box is cleared before
    // anything is typed.
    bulkField<QCheckBox>(dialog, "m_autoSizeCheckBox")->setChecked(false);
    bulkField<QDoubleSpinBox>(dialog, "m_sizeAcrossSpinBox")->setValue(across);
    if (shape != MNTable::Oval)
        bulkField<QDoubleSpinBox>(dialog, "m_sizeDownSpinBox")->setValue(down);
    // refusal() gives the text without showing it; accept() must then show the same text once, or
    // nothing, which the fixture's list of messages confirms.
    QCOMPARE(dialog.refusal(), message);
    dialog.accept();
    QCOMPARE(m_shell->messages().texts(),
             message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(undoText(),
             message.isEmpty() ? QStringLiteral("&Undo Edit Table Size") : QStringLiteral("&Undo"));
}

void tst_BulkTableDlgs::sizeAppliedOnce()
{
    MNTable *a = table(QStringLiteral("A"), MNTable::Rectangular, 4, 2);
    MNTable *b = table(QStringLiteral("B"), MNTable::Rectangular, 4, 2);
    startAsOpened();
    {
        MNEditTableSizeDlgImpl dialog(nullptr, m_doc, { a, b });
        // Tables are built with automatic size, so the fields open locked until the box is
        // cleared.
        QVERIFY(!bulkField<QDoubleSpinBox>(dialog, "m_sizeAcrossSpinBox")->isEnabled());
        bulkField<QCheckBox>(dialog, "m_autoSizeCheckBox")->setChecked(false);
        bulkField<QDoubleSpinBox>(dialog, "m_sizeAcrossSpinBox")->setValue(2.5);
        bulkField<QDoubleSpinBox>(dialog, "m_sizeDownSpinBox")->setValue(1.25);
        dialog.accept();
    }
    const double chair = m_doc->chairSize();
    for (MNTable *t : { a, b }) {
        QVERIFY(!t->isAutoSize());
        QCOMPARE(t->sizeAcross(chair), 2.5);
        QCOMPARE(t->sizeDown(chair), 1.25);
    }
    QCOMPARE(undoText(), QStringLiteral("&Undo Edit Table Size"));

    // The same again changes nothing and leaves no second step.
    QSignalSpy edits(m_doc, &MNDocument::eventEditTables);
    MNEditTableSizeDlgImpl again(nullptr, m_doc, { a, b });
    again.accept();
    QCOMPARE(edits.count(), 0);
    QCOMPARE(undoText(), QStringLiteral("&Undo Edit Table Size"));
    // A single undo must lead back to no step at all: the two tables shared one step, and the
    // second OK added none.
    m_shell->window()->editUndo();
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
}

void tst_BulkTableDlgs::sizeOkUntouchedKeepsTheExactSize_data()
{
    QTest::addColumn<bool>("feet");
    QTest::addColumn<double>("across");
    QTest::addColumn<double>("down");
    // The fields show two decimals: 1.40 m, and 1.0 m as 3.28 ft.
    QTest::newRow("metres") << false << 1.40314 << 0.87;
    // Sizes are stored in metres even in this row. Shown with two decimals, 1.0 m is 3.28 ft,
    // which read back gives 0.9997 m, so storing the shown value would shrink the table.
    QTest::newRow("feet") << true << 2.0 << 1.0;
}

void tst_BulkTableDlgs::sizeOkUntouchedKeepsTheExactSize()
{
    QFETCH(bool, feet);
    QFETCH(double, across);
    QFETCH(double, down);

    // Set before the dialog is made, so that it opens with its fields in this unit.
    m_doc->setUnits(feet ? MNUnitFeet : MNUnitMetres);
    MNTable *t = table(QStringLiteral("A"), MNTable::Rectangular, 4, 2);
    m_doc->setTablesSize({ t }, false, across, down);
    // Setting the size may leave a step of its own, so the text is kept for comparison and not
    // assumed to be a bare "&Undo".
    const QString undoBefore = undoText();
    QSignalSpy edits(m_doc, &MNDocument::eventEditTables);
    {
        MNEditTableSizeDlgImpl dialog(nullptr, m_doc, { t });
        dialog.accept();
    }
    const double chair = m_doc->chairSize();
    // QCOMPARE allows doubles a tiny relative difference, far smaller than the gap between 1.40314
    // and the 1.40 shown, so a rounded size would still fail.
    QCOMPARE(t->sizeAcross(chair), across);
    QCOMPARE(t->sizeDown(chair), down);
    QCOMPARE(edits.count(), 0);
    QCOMPARE(undoText(), undoBefore);

    // One field typed, the other left: the one left keeps its exact size.
    {
        MNEditTableSizeDlgImpl dialog(nullptr, m_doc, { t });
        // Either number is far from the width shown, 6.56 ft or 1.40 m, so this is a real edit and
        // must leave a step while the depth stays exact.
        bulkField<QDoubleSpinBox>(dialog, "m_sizeAcrossSpinBox")->setValue(feet ? 8.0 : 2.5);
        dialog.accept();
    }
    QCOMPARE(t->sizeDown(chair), down);
    QCOMPARE(undoText(), QStringLiteral("&Undo Edit Table Size"));
}

MN_TEST_MAIN(tst_BulkTableDlgs)
#include "tst_bulktabledlgs.moc"

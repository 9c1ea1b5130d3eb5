// The Schematic pane: columns, seat rows and their score cells, following
// the plan, the Edit commands on tables and seats, and the selection rules.
#include "mnconfigurablewarningdlgimpl.h"
#include "mncontact.h"
#include "mndocument.h"
#include "mngradient.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnrowicons.h"
#include "mnschematicitems.h"
#include "mnschematiclistview.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The fixed position puts new tables on top of each other, which does not matter here because rows
// go by plan order. A table with sections is added with 0 seats, as its sections bring the seats.
MNTable *addTable(MNDocument &doc, const QString &name, int seats, int shape = MNTable::Circular,
                  const QList<MNSection> &sections = {})
{
    return MNPlanBuilder(doc).table(name, seats).shape(shape).sections(sections).at(100, 100).add();
}

// QIcon has no comparison of its own, so icons are drawn at one fixed size and compared as images.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(32, 32).toImage();
}

QStringList tableRowNames(const MNSchematicListView &list)
{
    QStringList names;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        names.append(list.topLevelItem(i)->text(0));
    return names;
}

} // namespace

// A test starts with an empty document, and most call build() to fill it and show a list on it.
// Message boxes and warnings are caught by hooks that store their texts in m_messages and
// m_warnings, so nothing waits for a click and a test can also check that no question was asked.
class tst_SchematicList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void columns();
    void rowsFollowThePlanOrder();
    void scoreText_data();
    void scoreText();
    void scoreCellsShowTheSeatScores();
    void unassignedSeatShowsNoScores();
    void namesStruckOutUnderlinedAndCleared();
    void guestPictureTakesTheIconSize();
    void nameOrderRewritesSeatRows();
    void sectionedTableRows();
    void editTableKeepsOrRebuildsSeatRows();
    void tableRowsSortByPlanPositionAsNumbers();
    void reorderKeepsSeatRowsAndSelection();
    void hiddenPaneRebuildsWhenShown();
    void deleteAsksWithBothCounts();
    void deleteTableWithItsOwnSeatsAsksAboutTheTable();
    void deletedSeatsLeaveTheirTableInPlace();
    void deleteRefusals_data();
    void deleteRefusals();
    void deletedSelectedTableMovesSelection();
    void unassignWarnsAboutLockedGuests();
    void insertSeatsKeepsSelection();
    void selectionQueries();
    void proximityNeedsTwoGuests();
    void getSelectionCoversTableGuests();
    void selectObjectsSelectsSeatsAndTables();
    void editableCells();
    void upDownStatus();
    void largePlanRowsFollowThePlan();

private:
    void build(bool seat = true);
    // Looks the row up anew on each call, which is the way to reach a row after a rebuild has
    // replaced the items. A seat without a row gives null.
    MNSeatListViewItem *seatRow(MNTable *table, int seat) const
    {
        return m_list->findSeatItem(table, seat);
    }
    QString lastMessage() const { return m_messages.isEmpty() ? QString() : m_messages.last(); }

    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    // Declared after the document so that it is destroyed first; the list works on that document.
    std::unique_ptr<MNSchematicListView> m_list;
    MNPlanFixture m_plan;
    QStringList m_messages;
    QStringList m_warnings;
    // What the caught warning returns: 0 goes ahead and 1 calls the action off.
    int m_warningAnswer = 0;
};

void tst_SchematicList::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
    m_messages.clear();
    m_warnings.clear();
    m_warningAnswer = 0;
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages.append(request.text);
        return 0;
    });
    setConfigurableWarningTestHook([this](MNConfigurableWarningDlgImpl &dialog) {
        m_warnings.append(dialog.messageLabel()->text());
        return m_warningAnswer;
    });
}

// The list goes before its document. The hooks hold lambdas that use this object, so they are
// taken out again and not left for code that runs after the tests.
void tst_SchematicList::cleanup()
{
    m_list.reset();
    m_doc.reset();
    setMessageBoxTestHook(nullptr);
    setConfigurableWarningTestHook(nullptr);
    m_settings.reset();
}

// The plan is scored before the list exists, so the first filling already finds seat scores. The
// refresh waits until the list is exposed, because a hidden one only remembers that it has to
// rebuild.
void tst_SchematicList::build(bool seat)
{
    m_plan = buildSmallPlan(*m_doc, seat);
    m_doc->rescore();
    m_list = std::make_unique<MNSchematicListView>(nullptr, m_doc.get());
    m_list->resize(900, 600);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    m_list->updateOnRefresh();
}

void tst_SchematicList::columns()
{
    build();
    QCOMPARE(m_list->columnCount(), 12);
    QStringList headers;
    for (int c = 0; c < 12; ++c)
        headers.append(m_list->headerItem()->text(c));
    QCOMPARE(headers,
             (QStringList { "Table", "", "", "", "", "", "Gender", "Alone", "VIP table",
                            "Distancing", "Total", "Locked" }));
    for (int c = 1; c <= 5; ++c)
        QVERIFY2(!m_list->headerItem()->icon(c).isNull(), qPrintable(QString::number(c)));
    // Heart over "next to", skull over "not near".
    QCOMPARE(iconImage(m_list->headerItem()->icon(1)),
             iconImage(QIcon(MNGuest::proximityIcon(MNGuest::NextTo))));
    QCOMPARE(iconImage(m_list->headerItem()->icon(5)),
             iconImage(QIcon(MNGuest::proximityIcon(MNGuest::NotNearTo))));

    for (int c = 1; c <= 10; ++c)
        QVERIFY(m_list->isColumnHidden(c));
    QVERIFY(!m_list->isColumnHidden(0));
    QVERIFY(!m_list->isColumnHidden(11));
    QCOMPARE(m_list->columnWidth(0), 300);

    m_list->showScoreColumns(true);
    // One width for each of columns 0 to 10, so the position in the list is the column number.
    const QList<int> widths = { 300, 50, 50, 50, 50, 90, 90, 90, 110, 90, 90 };
    for (int c = 0; c <= 10; ++c) {
        QVERIFY(!m_list->isColumnHidden(c));
        QCOMPARE(m_list->columnWidth(c), widths.at(c));
    }
    m_list->showScoreColumns(false);
    for (int c = 1; c <= 10; ++c)
        QVERIFY(m_list->isColumnHidden(c));
    QCOMPARE(m_list->viewName(), QStringLiteral("schematic"));
    QVERIFY(m_list->rootIsDecorated());
    QVERIFY(!m_list->isSortingEnabled());
}

void tst_SchematicList::rowsFollowThePlanOrder()
{
    build();
    QCOMPARE(tableRowNames(*m_list), (QStringList { "Table 1", "Table 2" }));
    QTreeWidgetItem *round = m_list->findTableItem(m_plan.roundTable);
    QVERIFY(round);
    QCOMPARE(round->type(), int(MNListViewItem::TableItem));
    QCOMPARE(round->childCount(), 8);
    QVERIFY(round->isExpanded());
    QVERIFY(round->isFirstColumnSpanned());
    for (int seat = 0; seat < 8; ++seat) {
        auto *row = static_cast<MNSeatListViewItem *>(round->child(seat));
        QCOMPARE(row->type(), int(MNListViewItem::SeatItem));
        QCOMPARE(row->seatIndex(), seat);
        // Finding a seat by its number must lead to the same item as its place beneath the table.
        QCOMPARE(m_list->findSeatItem(m_plan.roundTable, seat), row);
    }
    QCOMPARE(seatRow(m_plan.roundTable, 0)->text(0), QStringLiteral("Ann Smith"));
    QCOMPARE(seatRow(m_plan.roundTable, 0)->guest(), m_plan.guests.at(0));
    QVERIFY(!seatRow(m_plan.roundTable, 5)->guest());
    QCOMPARE(m_list->findTableItem(m_plan.rectTable)->childCount(), 6);
    // Seats count from 0, so a table with eight seats ends at seat 7.
    QVERIFY(!m_list->findSeatItem(m_plan.roundTable, 8));

    // A new table lands at its plan position, expanded.
    MNTable *third = addTable(*m_doc, "Table 3", 4);
    // No refresh is asked for here: a visible list follows the document's own events.
    QCOMPARE(tableRowNames(*m_list), (QStringList { "Table 1", "Table 2", "Table 3" }));
    QTreeWidgetItem *row = m_list->findTableItem(third);
    QVERIFY(row->isExpanded());
    QCOMPARE(row->childCount(), 4);

    // Seating a guest rewrites that seat row.
    m_doc->assignGuest(m_plan.guests.at(7), third, 2, true, true);
    QCOMPARE(seatRow(third, 2)->text(0), QStringLiteral("Hugo Hill"));
}

void tst_SchematicList::scoreText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("positive") << 3 << QStringLiteral("+3");
    QTest::newRow("negative") << -10 << QStringLiteral("-10");
    // A zero gives an empty text, so cells without an effect stay blank and do not fill up with
    // noughts.
    QTest::newRow("zero") << 0 << QString();
}

void tst_SchematicList::scoreText()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(MNSeatListViewItem::scoreText(value), text);
}

void tst_SchematicList::scoreCellsShowTheSeatScores()
{
    build();
    bool sawPositive = false;
    bool sawNegative = false;
    for (MNTable *table : m_doc->tableList()) {
        for (int seat = 0; seat < table->seatCount(); ++seat) {
            MNSeatListViewItem *row = seatRow(table, seat);
            if (!row->guest())
                continue;
            // Ten components go to ten columns: component 0 to column 1, and component 9 to column
            // 10, the total.
            for (int c = 0; c < 10; ++c) {
                const int value = m_doc->seatScoreComponent(table, seat, c);
                const int column = MNSchematicListView::FirstScoreColumn + c;
                QCOMPARE(row->text(column), MNSeatListViewItem::scoreText(value));
                const QColor colour = row->foreground(column).color();
                // Only a value below zero is red; zero shares black with the positive ones.
                QCOMPARE(colour, value < 0 ? QColor(Qt::red) : QColor(Qt::black));
                sawPositive |= value > 0;
                sawNegative |= value < 0;
            }
        }
    }
    // The plan gives both kinds, so both colours were checked.
    QVERIFY(sawPositive);
    QVERIFY(sawNegative);

    // A rescore after a change rewrites the cells of the tables it touched.
    MNSeatListViewItem *ann = seatRow(m_plan.roundTable, 0);
    const QString before = ann->text(MNSchematicListView::FirstScoreColumn);
    QCOMPARE(before, QStringLiteral("+20"));
    m_doc->unassignGuest(m_plan.guests.at(1), true, true);
    // The cell must agree with the document's new score. The check after it makes sure that the
    // score did change, since a stale cell would otherwise agree as well.
    QCOMPARE(ann->text(MNSchematicListView::FirstScoreColumn),
             MNSeatListViewItem::scoreText(m_doc->seatScoreComponent(m_plan.roundTable, 0, 0)));
    QVERIFY(ann->text(MNSchematicListView::FirstScoreColumn) != before);
}

void tst_SchematicList::unassignedSeatShowsNoScores()
{
    build();
    // Dora on seat 3: Carl beside her, seat 4 empty.
    MNSeatListViewItem *dora = seatRow(m_plan.roundTable, 3);
    QCOMPARE(dora->guest(), m_plan.guests.at(3));
    const auto scoreCells = [](const QTreeWidgetItem *row) {
        QStringList cells;
        for (int c = MNSchematicListView::FirstScoreColumn;
             c <= MNSchematicListView::LastScoreColumn; ++c)
            cells << row->text(c);
        return cells;
    };
    // The range is inclusive, hence the added 1: from 1 to 10 makes ten empty texts.
    const QStringList none(MNSchematicListView::LastScoreColumn
                                   - MNSchematicListView::FirstScoreColumn + 1,
                           QString());
    // The seat must show something before its guest leaves, or blank cells afterwards would prove
    // nothing.
    QVERIFY(scoreCells(dora) != none);

    dora->setSelected(true);
    m_list->unassignSelection();
    QVERIFY(!m_doc->findGuest(m_plan.guests.at(3)));
    // The same item is read again, so the row is rewritten in place when its guest goes and is not
    // replaced.
    QCOMPARE(scoreCells(dora), none);
    for (int c = MNSchematicListView::FirstScoreColumn; c <= MNSchematicListView::LastScoreColumn;
         ++c)
        QCOMPARE(dora->foreground(c).color(), QColor(Qt::black));

    // Folding the table away and back shows the same cells.
    QTreeWidgetItem *table = m_list->findTableItem(m_plan.roundTable);
    table->setExpanded(false);
    table->setExpanded(true);
    QCOMPARE(scoreCells(seatRow(m_plan.roundTable, 3)), none);
}

void tst_SchematicList::namesStruckOutUnderlinedAndCleared()
{
    build();
    MNGuest *eve = m_plan.guests.at(4); // declined
    MNGuest *gina = m_plan.guests.at(6); // locked, on seat 1 of table 2
    // A guest who has declined can still be given a seat; the row then strikes the name out.
    m_doc->assignGuest(eve, m_plan.roundTable, 6, true, true);
    MNSeatListViewItem *eveRow = seatRow(m_plan.roundTable, 6);
    QVERIFY(eveRow->isStruckOut());
    QVERIFY(eveRow->font(0).strikeOut());
    QVERIFY(!eveRow->font(0).underline());
    QVERIFY(eveRow->icon(MNSchematicListView::LockedColumn).isNull());

    MNSeatListViewItem *ginaRow = seatRow(m_plan.rectTable, 1);
    QVERIFY(ginaRow->isLocked());
    QVERIFY(ginaRow->font(0).underline());
    QVERIFY(!ginaRow->font(0).strikeOut());
    QVERIFY(!ginaRow->icon(MNSchematicListView::LockedColumn).isNull());

    // The lock comes off before the guest leaves the seat, the same order unassignSelection()
    // demands of the user.
    m_doc->setGuestLocked(gina, false, true);
    m_doc->unassignGuest(gina, true, true);
    QVERIFY(!ginaRow->isLocked());
    QVERIFY(ginaRow->text(0).isEmpty());
    QVERIFY(!ginaRow->font(0).underline());
    QVERIFY(ginaRow->icon(MNSchematicListView::LockedColumn).isNull());
    // An empty seat shows the plain seat icon in place of its guest's.
    QCOMPARE(iconImage(ginaRow->icon(0)), iconImage(QIcon(":/pngs/seat_32.png")));

    m_doc->unassignGuest(eve, true, true);
    QVERIFY(!eveRow->font(0).strikeOut());
}

void tst_SchematicList::guestPictureTakesTheIconSize()
{
    build();
    MNGuest *ann = m_plan.guests.at(0);
    ann->setPicture(m_doc->addGuestPicture(
            MNPixmap(filledPixmap(4, 4, Qt::red), QStringLiteral("dot"), QString())));
    // The picture was set on the guest directly, so the event that tells the list about it is sent
    // by hand.
    emit m_doc->eventEditGuests({ ann });

    // Drawn over the whole icon square, so Ann's name starts where Bob's does.
    const QSize side = rowIconSize(*m_list);
    const QIcon icon = seatRow(m_plan.roundTable, 0)->icon(0);
    QCOMPARE(icon.actualSize(side), side);
    QCOMPARE(seatRow(m_plan.roundTable, 1)->icon(0).actualSize(side), side);
    // The picture is only 4 by 4, so a red corner pixel means it was enlarged over the whole
    // square without a margin.
    QCOMPARE(rowIconImage(icon, *m_list).pixelColor(0, 0), QColor(Qt::red));
}

void tst_SchematicList::nameOrderRewritesSeatRows()
{
    build();
    MNGuest *ann = m_plan.guests.at(0);
    int order = 0;
    // Looks for the first order that writes this guest's name differently from order 0. With an
    // order that gives the same text, the checks below would pass even if no row were rewritten.
    // The second condition ends the loop at the first hit.
    for (int i = 0; i < MNGuest::nameOrderNames().size() && order == 0; ++i) {
        const int code = MNGuest::nameOrderFromIndex(i);
        if (ann->nameInOrder(code) != ann->nameInOrder(0))
            order = code;
    }
    QVERIFY(order != 0);
    m_list->setNameOrder(order);
    QCOMPARE(m_list->nameOrder(), order);
    QCOMPARE(seatRow(m_plan.roundTable, 0)->text(0), ann->nameInOrder(order));
    // Rows made later, in a rebuild or for a new table, use it too.
    m_list->updateOnRefresh();
    QCOMPARE(seatRow(m_plan.roundTable, 0)->text(0), ann->nameInOrder(order));
    MNTable *table = addTable(*m_doc, "Table 3", 2);
    m_doc->assignGuest(m_plan.guests.at(7), table, 0, true, true);
    QCOMPARE(seatRow(table, 0)->text(0), m_plan.guests.at(7)->nameInOrder(order));
}

void tst_SchematicList::sectionedTableRows()
{
    build();
    // The sections have 3, 2 and 1 + 1 seats, seven in all, so their seat ranges are 0 to 2, 3 to
    // 4 and 5 to 6.
    const QList<MNSection> sections = { MNSection("Top", 3), MNSection("Left", 2),
                                        MNSection("Right", 1, 1) };
    MNTable *table = addTable(*m_doc, "E", 0, MNTable::EShaped, sections);
    QVERIFY(table->hasSections());
    // Seat 4 is the second seat of the middle section, so finding its row means going through the
    // section level.
    m_doc->assignGuest(m_plan.guests.at(7), table, 4, true, true);
    QTreeWidgetItem *row = m_list->findTableItem(table);
    QCOMPARE(row->childCount(), 3);
    const QImage head = iconImage(QIcon(MNTable::shapeIcon(MNTable::Head)));
    const QImage banquet = iconImage(QIcon(MNTable::shapeIcon(MNTable::Banquet)));
    QList<int> allSeats;
    for (int i = 0; i < 3; ++i) {
        auto *section = static_cast<MNSectionListViewItem *>(row->child(i));
        QCOMPARE(section->type(), int(MNListViewItem::SectionItem));
        QCOMPARE(section->text(0), sections.at(i).name());
        QCOMPARE(iconImage(section->icon(0)), i == 0 ? head : banquet);
        QVERIFY(section->isExpanded());
        QCOMPARE(section->childCount(), sections.at(i).seatCount());
        // Each section holds its own range of the table's seat numbers.
        int first = -1;
        int last = -1;
        // Fills first and last through references. Row j of the section must then hold seat first
        // + j: for the middle section, 3 and 4.
        table->seatRange(i, first, last);
        for (int j = 0; j < section->childCount(); ++j) {
            const int seat = static_cast<MNSeatListViewItem *>(section->child(j))->seatIndex();
            QCOMPARE(seat, first + j);
            allSeats.append(seat);
        }
    }
    std::sort(allSeats.begin(), allSeats.end());
    // Together the sections must hold each seat once; a gap or an overlap would show in the sorted
    // list.
    QCOMPARE(allSeats, (QList<int> { 0, 1, 2, 3, 4, 5, 6 }));
    QCOMPARE(m_list->findSeatItem(table, 4)->text(0), QStringLiteral("Hugo Hill"));
    // tableOf() has to climb two levels from a seat in a section and one from the section itself.
    QCOMPARE(MNTableListViewItem::tableOf(m_list->findSeatItem(table, 4)), table);
    QCOMPARE(MNTableListViewItem::tableOf(row->child(1)), table);

    // A rebuild expands sections as well.
    m_list->collapseAll();
    m_list->updateOnRefresh();
    row = m_list->findTableItem(table);
    QVERIFY(row->isExpanded());
    QVERIFY(row->child(2)->isExpanded());
    QCOMPARE(m_list->findSeatItem(table, 4)->text(0), QStringLiteral("Hugo Hill"));
}

void tst_SchematicList::editTableKeepsOrRebuildsSeatRows()
{
    build();
    QTreeWidgetItem *row = m_list->findTableItem(m_plan.roundTable);
    QTreeWidgetItem *firstSeat = row->child(0);
    m_doc->renameTable(m_plan.roundTable, "Top table");
    QCOMPARE(row->text(0), QStringLiteral("Top table"));
    // Comparing pointers and not texts shows that a new name leaves the seat items alone, and with
    // them their selection.
    QCOMPARE(row->child(0), firstSeat);

    // Another seat count replaces every seat row.
    m_plan.roundTable->setSeatCount(10);
    // The seat count was changed on the table itself, so the list is told by calling its update
    // method directly.
    m_list->updateOnEditTables({ m_plan.roundTable });
    QCOMPARE(row->childCount(), 10);
    QCOMPARE(seatRow(m_plan.roundTable, 0)->text(0), QStringLiteral("Ann Smith"));
}

void tst_SchematicList::tableRowsSortByPlanPositionAsNumbers()
{
    build();
    // Ten more tables make twelve, so positions reach two digits, where text and number order
    // differ.
    for (int i = 3; i <= 12; ++i)
        addTable(*m_doc, QStringLiteral("Table %1").arg(i), 2);
    auto *ninth = m_list->findTableItem(m_doc->tableAt(9));
    auto *tenth = m_list->findTableItem(m_doc->tableAt(10));
    // The key is the plan position padded with blanks to four characters. As plain text "10" would
    // sort before "9", but "   9" comes before "  10" because a blank sorts before a digit.
    QCOMPARE(ninth->sortKey(0), QStringLiteral("   9"));
    QCOMPARE(tenth->sortKey(0), QStringLiteral("  10"));
    QVERIFY(ninth->sortKey(1).isEmpty());
    QVERIFY(*ninth < *tenth);
    // Asked both ways round, since a comparison that is true in both directions would upset
    // sorting.
    QVERIFY(!(*tenth < *ninth));
    auto *first = m_list->findTableItem(m_doc->tableAt(0));
    QVERIFY(*first < *tenth);
}

void tst_SchematicList::reorderKeepsSeatRowsAndSelection()
{
    build();
    MNTable *third = addTable(*m_doc, "Table 3", 3);
    QTreeWidgetItem *rectRow = m_list->findTableItem(m_plan.rectTable);
    rectRow->setExpanded(false);
    QTreeWidgetItem *seat = m_list->findSeatItem(m_plan.roundTable, 2);
    seat->setSelected(true);
    // Makes the row current without touching the selection, so the two can be checked separately
    // after the moves.
    m_list->setCurrentItem(seat, 0, QItemSelectionModel::NoUpdate);
    const QStringList seatNames = [this] {
        QStringList names;
        QTreeWidgetItem *row = m_list->findTableItem(m_plan.roundTable);
        for (int i = 0; i < row->childCount(); ++i)
            names.append(row->child(i)->text(0));
        return names;
    }();

    // The moved table takes the place of the one given second: Table 3 goes from the end to the
    // front. The next call puts Table 1 in front again and leaves Table 3 second.
    QVERIFY(m_doc->moveTable(third, m_plan.roundTable));
    QCOMPARE(tableRowNames(*m_list), (QStringList { "Table 3", "Table 1", "Table 2" }));
    QVERIFY(m_doc->moveTable(m_plan.roundTable, third));
    QCOMPARE(tableRowNames(*m_list), (QStringList { "Table 1", "Table 3", "Table 2" }));

    QTreeWidgetItem *round = m_list->findTableItem(m_plan.roundTable);
    QStringList after;
    for (int i = 0; i < round->childCount(); ++i)
        after.append(round->child(i)->text(0));
    QCOMPARE(after, seatNames);
    // Folding, spanning, selection and the current row are kept by the view and not by the items.
    // A row taken out and put back loses them, so a move has to restore them, including the folded
    // state of Table 2.
    QVERIFY(round->isExpanded());
    QVERIFY(round->isFirstColumnSpanned());
    QVERIFY(!m_list->findTableItem(m_plan.rectTable)->isExpanded());
    // The pointer from before the moves is still in use, so the seat items must have been carried
    // along and not made anew.
    QVERIFY(seat->isSelected());
    QCOMPARE(m_list->currentItem(), seat);

    // A full re-order arrives as a refresh.
    QVERIFY(m_doc->moveTable(m_plan.rectTable, m_plan.roundTable));
    QCOMPARE(tableRowNames(*m_list), (QStringList { "Table 2", "Table 1", "Table 3" }));
}

void tst_SchematicList::hiddenPaneRebuildsWhenShown()
{
    m_plan = buildSmallPlan(*m_doc, true);
    // Made without being shown, in place of the list from build(), to see what a pane out of sight
    // does with changes.
    MNSchematicListView list(nullptr, m_doc.get());
    list.resize(600, 200);
    list.updateOnRefresh();
    QCOMPARE(list.topLevelItemCount(), 0);
    QVERIFY(list.isRefreshPending());

    // Reset so that the added table and the seated guest have to raise the flag again by
    // themselves.
    list.setRefreshPending(false);
    addTable(*m_doc, "Table 3", 2);
    m_doc->assignGuest(m_plan.guests.at(7), m_plan.roundTable, 6, true, true);
    QCOMPARE(list.topLevelItemCount(), 0);
    QVERIFY(list.isRefreshPending());

    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Being shown is enough to carry out the pending rebuild; no refresh is asked for here.
    QVERIFY(!list.isRefreshPending());
    QCOMPARE(tableRowNames(list), (QStringList { "Table 1", "Table 2", "Table 3" }));
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        QVERIFY(list.topLevelItem(i)->isExpanded());
    QCOMPARE(list.findSeatItem(m_plan.roundTable, 6)->text(0), QStringLiteral("Hugo Hill"));

    // Rows of a table deleted while hidden go at once.
    list.hide();
    m_doc->deleteTable(m_plan.rectTable, true);
    // A removal is not put off as additions are: the row is gone while the list is still hidden.
    QVERIFY(!list.findTableItem(m_plan.rectTable));
    QCOMPARE(list.topLevelItemCount(), 2);
}

void tst_SchematicList::deleteAsksWithBothCounts()
{
    build();
    // Table 1 (no locked guests) and two empty seats of table 2.
    m_list->findTableItem(m_plan.roundTable)->setSelected(true);
    seatRow(m_plan.rectTable, 2)->setSelected(true);
    seatRow(m_plan.rectTable, 3)->setSelected(true);
    QVERIFY(m_list->canDelete());

    // Calls the deletion off. Both tables must still be there, and the selection must survive,
    // because the second call below works on it again.
    m_warningAnswer = 1;
    m_list->deleteSelection();
    QCOMPARE(m_warnings, (QStringList { "Delete 1 table(s) and 2 seats(s)?" }));
    QCOMPARE(m_doc->tableCount(), 2);

    m_warningAnswer = 0;
    m_list->deleteSelection();
    QCOMPARE(m_warnings.size(), 2);
    QCOMPARE(m_doc->tableList(), (QList<MNTable *> { m_plan.rectTable }));
    // Six seats less the two selected ones leave four.
    QCOMPARE(m_plan.rectTable->seatCount(), 4);
    QCOMPARE(tableRowNames(*m_list), (QStringList { "Table 2" }));
    QCOMPARE(m_list->findTableItem(m_plan.rectTable)->childCount(), 4);
    QVERIFY(m_messages.isEmpty());
    // Ann and the others lost their seats with the table.
    QVERIFY(!m_doc->findGuest(m_plan.guests.at(0)));
}

void tst_SchematicList::deleteTableWithItsOwnSeatsAsksAboutTheTable()
{
    build();
    m_list->findTableItem(m_plan.roundTable)->setSelected(true);
    seatRow(m_plan.roundTable, 1)->setSelected(true);
    seatRow(m_plan.roundTable, 5)->setSelected(true);
    m_list->deleteSelection();
    // The two seats belong to the selected table and go with it, so they are not counted a second
    // time in the question.
    QCOMPARE(m_warnings, (QStringList { "Delete 1 table(s)?" }));
    QCOMPARE(m_doc->tableList(), (QList<MNTable *> { m_plan.rectTable }));
    QCOMPARE(m_plan.rectTable->seatCount(), 6);
}

// The table keeps its row and its place among the rows; only its seat
// rows follow the seats that went.
void tst_SchematicList::deletedSeatsLeaveTheirTableInPlace()
{
    build();
    QTreeWidgetItem *row = m_list->findTableItem(m_plan.roundTable);
    seatRow(m_plan.roundTable, 5)->setSelected(true);
    seatRow(m_plan.roundTable, 7)->setSelected(true);
    // Folded with its seats chosen: it stays folded.
    row->setExpanded(false);
    m_list->deleteSelection();
    QCOMPARE(m_warnings, (QStringList { "Delete 2 seats(s)?" }));
    QCOMPARE(m_plan.roundTable->seatCount(), 6);
    QCOMPARE(tableRowNames(*m_list), (QStringList { "Table 1", "Table 2" }));
    row = m_list->findTableItem(m_plan.roundTable);
    QVERIFY(!row->isExpanded());
    // Eight seats less two. Seats 5 and 7 lie behind seat 3, so the guest there keeps both the
    // seat and its number.
    QCOMPARE(row->childCount(), 6);
    QCOMPARE(m_list->findSeatItem(m_plan.roundTable, 3)->text(0), QStringLiteral("Dora Jones"));
}

void tst_SchematicList::deleteRefusals_data()
{
    QTest::addColumn<bool>("selectLockedTable");
    QTest::addColumn<QString>("message");
    QTest::newRow("table with a locked guest")
            << true
            << QStringLiteral("You must unlock all the locked guests on table 'Table 2' before "
                              "you can delete it.");
    QTest::newRow("seat of a locked guest")
            << false << QStringLiteral("You must unlock guests before you delete their seats.");
}

void tst_SchematicList::deleteRefusals()
{
    QFETCH(bool, selectLockedTable);
    QFETCH(QString, message);
    build();
    // A lock-free table is selected too: nothing at all goes.
    m_list->findTableItem(m_plan.roundTable)->setSelected(true);
    if (selectLockedTable)
        m_list->findTableItem(m_plan.rectTable)->setSelected(true);
    else
        seatRow(m_plan.rectTable, 1)->setSelected(true); // Gina, locked
    m_list->deleteSelection();
    QCOMPARE(m_messages, (QStringList { message }));
    // The refusal comes before the question, so no warning may appear.
    QVERIFY(m_warnings.isEmpty());
    QCOMPARE(m_doc->tableCount(), 2);
    QCOMPARE(m_plan.rectTable->seatCount(), 6);
}

void tst_SchematicList::deletedSelectedTableMovesSelection()
{
    build();
    QTreeWidgetItem *round = m_list->findTableItem(m_plan.roundTable);
    QTreeWidgetItem *rect = m_list->findTableItem(m_plan.rectTable);
    round->setSelected(true);
    m_doc->deleteTable(m_plan.roundTable, true);
    // The selection moves on to the row after the deleted one, so the list is not left without a
    // selection.
    QVERIFY(rect->isSelected());
    QCOMPARE(m_list->currentItem(), rect);
    // The last table falls back to the one before it.
    addTable(*m_doc, "Table 3", 2);
    // After the first deletion the rectangular table is row 0 and the new one row 1, which is also
    // its position in the plan.
    QTreeWidgetItem *third = m_list->topLevelItem(1);
    m_list->clearSelection();
    third->setSelected(true);
    m_doc->deleteTable(m_doc->tableAt(1), true);
    QVERIFY(rect->isSelected());
}

void tst_SchematicList::unassignWarnsAboutLockedGuests()
{
    build();
    // Table 1: Ann and Bob locked, Carl and Dora not; Fred's seat on table 2.
    m_doc->setGuestLocked(m_plan.guests.at(0), true, true);
    m_doc->setGuestLocked(m_plan.guests.at(1), true, true);
    m_list->findTableItem(m_plan.roundTable)->setSelected(true);
    seatRow(m_plan.roundTable, 0)->setSelected(true); // left to its table
    seatRow(m_plan.rectTable, 0)->setSelected(true);
    QVERIFY(m_list->canUnassign());
    m_list->unassignSelection();
    // Guests 2 and 3 come from the selected table and guest 5 from the seat selected by itself.
    for (int i : { 2, 3, 5 })
        QVERIFY(!m_doc->findGuest(m_plan.guests.at(i)));
    QVERIFY(m_doc->findGuest(m_plan.guests.at(0)));
    QVERIFY(m_doc->findGuest(m_plan.guests.at(1)));
    // Guest 0 is reached both through the table and through the selected seat but counts once, so
    // the number is 2. All of it goes into a single message.
    QCOMPARE(m_messages,
             (QStringList { "2 locked guest(s) not unassigned. You must unlock "
                            "guests before unassigning." }));
    QVERIFY(seatRow(m_plan.roundTable, 2)->text(0).isEmpty());

    // Only locked guests left: nothing to unassign.
    m_list->clearSelection();
    seatRow(m_plan.rectTable, 1)->setSelected(true);
    QVERIFY(!m_list->canUnassign());
}

void tst_SchematicList::insertSeatsKeepsSelection()
{
    build();
    // Carl on seat 2, seat 5 empty.
    seatRow(m_plan.roundTable, 2)->setSelected(true);
    seatRow(m_plan.roundTable, 5)->setSelected(true);
    QVERIFY(m_list->canInsertSeat());
    m_list->insertSeat();
    // A new seat goes in before each selected one. The guest on seat 2 moves to 3 and the new seat
    // takes number 2. The empty seat 5 is pushed on by both insertions to 7, with the second new
    // seat at 6. Eight seats become ten, and the selection follows the old seats to 3 and 7.
    QCOMPARE(m_plan.roundTable->seatCount(), 10);
    MNGuest *occupant = nullptr;
    QVERIFY(!m_doc->guestAtSeat(m_plan.roundTable, 2));
    QVERIFY(!m_doc->guestAtSeat(m_plan.roundTable, 6));
    QVERIFY(m_doc->guestAtSeat(m_plan.roundTable, 3, &occupant));
    QCOMPARE(occupant, m_plan.guests.at(2));
    QList<int> selected;
    QTreeWidgetItem *row = m_list->findTableItem(m_plan.roundTable);
    QCOMPARE(row->childCount(), 10);
    for (int i = 0; i < row->childCount(); ++i) {
        if (row->child(i)->isSelected())
            selected.append(i);
    }
    QCOMPARE(selected, (QList<int> { 3, 7 }));
}

void tst_SchematicList::selectionQueries()
{
    build();
    QVERIFY(!m_list->canDelete());
    QVERIFY(!m_list->hasSelectedGuests());
    QVERIFY(!m_list->canSetProximity());

    // One seated guest: a proximity is offered, though it needs two.
    MNSeatListViewItem *ann = seatRow(m_plan.roundTable, 0);
    ann->setSelected(true);
    m_list->setCurrentItem(ann, 0, QItemSelectionModel::NoUpdate);
    QVERIFY(m_list->hasSelectedGuests());
    QVERIFY(m_list->canSetProximity());
    QVERIFY(m_list->canEditProperties());
    QVERIFY(m_list->canShuffleGuests());

    // An empty seat spoils the proximity; an empty table the guest answer.
    seatRow(m_plan.roundTable, 6)->setSelected(true);
    QVERIFY(!m_list->canSetProximity());
    QVERIFY(!m_list->canEditProperties());
    m_list->clearSelection();
    MNTable *empty = addTable(*m_doc, "Empty", 2);
    ann->setSelected(true);
    m_list->findTableItem(empty)->setSelected(true);
    // One selected table without guests is enough to turn this answer to no, although a seated
    // guest is selected too.
    QVERIFY(!m_list->hasSelectedGuests());
    QVERIFY(m_list->canDelete());

    // Rows inside a collapsed table are not displayed, so do not count.
    m_list->clearSelection();
    ann->setSelected(true);
    m_list->findTableItem(m_plan.roundTable)->setExpanded(false);
    QVERIFY(!m_list->canInsertSeat());
    QVERIFY(!m_list->canDelete());
    QVERIFY(!m_list->hasSelectedGuests());
    QVERIFY(m_list->displayedSelectedItems().isEmpty());
    m_list->findTableItem(m_plan.roundTable)->setExpanded(true);
    // Unfolding is enough to bring the answer back, so folding hides the selection and does not
    // drop it.
    QVERIFY(m_list->canInsertSeat());

    // A section row alone allows nothing.
    m_list->clearSelection();
    MNTable *eShaped = addTable(*m_doc, "E", 0, MNTable::EShaped, { MNSection("Top", 2) });
    m_list->findTableItem(eShaped)->child(0)->setSelected(true);
    QVERIFY(!m_list->canDelete());
    QVERIFY(!m_list->canInsertSeat());
}

void tst_SchematicList::proximityNeedsTwoGuests()
{
    build();
    seatRow(m_plan.roundTable, 2)->setSelected(true);
    QVERIFY(m_list->canSetProximity());
    // canSetProximity() says yes to a single guest; the count of two is checked only when the
    // proximity is set.
    m_list->setSelectionProximity(MNGuest::NotNearTo);
    QCOMPARE(lastMessage(),
             QStringLiteral("You must select at least 2 guests to set their "
                            "proximity."));

    // A table row brings its guests: Fred and Gina with Carl.
    m_list->findTableItem(m_plan.rectTable)->setSelected(true);
    m_list->setSelectionProximity(MNGuest::NotNearTo);
    // Still just the first message, so the second attempt was accepted. With three guests there
    // are three pairs, and the checks below cover them all.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_doc->proximity(m_plan.guests.at(2), m_plan.guests.at(5)), int(MNGuest::NotNearTo));
    QCOMPARE(m_doc->proximity(m_plan.guests.at(2), m_plan.guests.at(6)), int(MNGuest::NotNearTo));
    QCOMPARE(m_doc->proximity(m_plan.guests.at(5), m_plan.guests.at(6)), int(MNGuest::NotNearTo));
}

void tst_SchematicList::getSelectionCoversTableGuests()
{
    build();
    seatRow(m_plan.roundTable, 1)->setSelected(true); // Bob
    seatRow(m_plan.roundTable, 6)->setSelected(true); // empty
    m_list->findTableItem(m_plan.rectTable)->setSelected(true);
    seatRow(m_plan.rectTable, 0)->setSelected(true); // Fred, again through the table
    QList<MNGuest *> guests;
    QList<MNGuest *> seated;
    QList<MNTable *> tables;
    QList<TableSeat> seats;
    m_list->getSelection(guests, seated, tables, seats);
    // Guest 5 is selected by seat and again through the table but appears once, and the list
    // follows the order of the rows.
    const QList<MNGuest *> expected = { m_plan.guests.at(1), m_plan.guests.at(5),
                                        m_plan.guests.at(6) };
    QCOMPARE(guests, expected);
    QCOMPARE(seated, expected);
    QCOMPARE(tables, (QList<MNTable *> { m_plan.rectTable }));
    // These are the seat rows selected themselves, the empty one included. The other seats of the
    // selected table do not count.
    QCOMPARE(seats.size(), 3);
    QVERIFY(seats.contains(TableSeat { m_plan.roundTable, 6 }));
    QVERIFY(seats.contains(TableSeat { m_plan.rectTable, 0 }));
}

void tst_SchematicList::selectObjectsSelectsSeatsAndTables()
{
    build();
    QSignalSpy selectionChanged(m_list.get(), &QTreeWidget::itemSelectionChanged);
    seatRow(m_plan.roundTable, 4)->setSelected(true);
    // Forgets the signal from the line above, so the count below concerns selectObjects() alone.
    selectionChanged.clear();
    m_list->selectObjects({}, { m_plan.guests.at(3), m_plan.guests.at(4) }, { m_plan.rectTable },
                          true);
    // A selection set from code stays silent, so whoever listens does not take it for the user's
    // choice.
    QCOMPARE(selectionChanged.count(), 0);
    QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    QCOMPARE(selected.size(), 2); // Eve has no seat
    QVERIFY(seatRow(m_plan.roundTable, 3)->isSelected());
    QVERIFY(m_list->findTableItem(m_plan.rectTable)->isSelected());
    // The earlier selection is replaced and not added to.
    QVERIFY(!seatRow(m_plan.roundTable, 4)->isSelected());
}

void tst_SchematicList::editableCells()
{
    build();
    QTreeWidgetItem *table = m_list->findTableItem(m_plan.roundTable);
    QTreeWidgetItem *seat = seatRow(m_plan.roundTable, 0);
    QVERIFY(m_list->isColumnEditable(MNSchematicListView::TableColumn, table));
    QVERIFY(!m_list->isColumnEditable(MNSchematicListView::LockedColumn, table));
    QVERIFY(m_list->isColumnEditable(MNSchematicListView::LockedColumn, seat));
    QVERIFY(!m_list->isColumnEditable(MNSchematicListView::TableColumn, seat));
    QVERIFY(!m_list->isColumnEditable(3, seat));
    // Column 11 is the first one accepted, so the name and the score columns of a seat are all
    // refused.
    QCOMPARE(m_list->firstEditableColumn(seat), int(MNSchematicListView::LockedColumn));

    // The search matches table names only.
    m_list->setFilterText("2");
    QVERIFY(table->isHidden());
    QVERIFY(!m_list->findTableItem(m_plan.rectTable)->isHidden());
    // isHidden() speaks of the row itself and not of its parent. The seat is out of sight with its
    // table but keeps its own state, so it returns when the table does.
    QVERIFY(!seat->isHidden());
}

void tst_SchematicList::upDownStatus()
{
    build();
    addTable(*m_doc, "Table 3", 2);
    QSignalSpy up(m_list.get(), &MNSchematicListView::moveTableUpEnabled);
    QSignalSpy down(m_list.get(), &MNSchematicListView::moveTableDownEnabled);
    auto select = [this](QTreeWidgetItem *row) {
        m_list->clearSelection();
        m_list->setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect);
    };
    // One change of selection may send the signal more than once, so the last value is the one
    // that counts.
    auto last = [](const QSignalSpy &spy) { return spy.last().at(0).toBool(); };

    select(m_list->topLevelItem(0));
    QVERIFY(!last(up));
    QVERIFY(last(down));
    select(m_list->topLevelItem(1));
    QVERIFY(last(up));
    QVERIFY(last(down));
    select(m_list->topLevelItem(2));
    QVERIFY(last(up));
    QVERIFY(!last(down));
    // With a seat row current there is no table to move, so both directions are off.
    select(seatRow(m_plan.roundTable, 0));
    QVERIFY(!last(up));
    QVERIFY(!last(down));

    QTreeWidgetItem *seat = seatRow(m_plan.roundTable, 0);
    // For a seat, the previous table row is the one it belongs to, and the next is the table after
    // that. At either end of the list the answer is null.
    QCOMPARE(m_list->previousTableItem(seat), m_list->topLevelItem(0));
    QCOMPARE(m_list->nextTableItem(seat), m_list->topLevelItem(1));
    QVERIFY(!m_list->previousTableItem(m_list->topLevelItem(0)));
    QVERIFY(!m_list->nextTableItem(m_list->topLevelItem(2)));
}

void tst_SchematicList::largePlanRowsFollowThePlan()
{
    MNDocument doc;
    // Holds the document's signals back while 500 tables and 4000 guests go in, so scoring is done
    // once afterwards and not along the way.
    doc.beginSignalBlock();
    QList<MNTable *> tables;
    for (int t = 0; t < 500; ++t)
        tables.append(addTable(doc, QStringLiteral("T%1").arg(t), 10));
    for (int g = 0; g < 4000; ++g) {
        MNGuest *guest = doc.addGuest(QString(), false, QStringLiteral("Guest %1").arg(g),
                                      QString(), QStringLiteral("G"), QString::number(g), QString(),
                                      QString(), 0, 0, false, QString(), MNPixmap(), false, 1,
                                      QString(), MNGuestContact(), {}, nullptr, false);
        // Eight guests go to each table: guest g takes table g / 8 and seat g % 8. That fills 500
        // tables and leaves two of the ten seats at each one empty.
        doc.setOccupant(tables.at(g / 8), g % 8, guest);
    }
    doc.endSignalBlock();
    doc.rescore();

    MNSchematicListView list(nullptr, &doc);
    list.resize(900, 600);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.updateOnRefresh();
    // Scores once more with the list on screen, so its rows have to follow at full size as well.
    doc.rescore();
    QVERIFY(doc.moveTable(tables.last(), tables.first()));
    // Lets updates that are still queued reach the list before its rows are read.
    QCoreApplication::processEvents();
    QCOMPARE(list.topLevelItemCount(), 500);
    QCOMPARE(list.topLevelItem(0)->text(0), QStringLiteral("T499"));
    QCOMPARE(list.topLevelItem(1)->text(0), QStringLiteral("T0"));
    // Table 250, seat 3 is guest 250 * 8 + 3 = 2003. The table was moved down one row by then, so
    // the search must go by the table and not by its row number.
    QCOMPARE(list.findSeatItem(tables.at(250), 3)->text(0), QStringLiteral("Guest 2003"));
    QCOMPARE(list.findTableItem(tables.at(499)), list.topLevelItem(0));
}

MN_TEST_MAIN(tst_SchematicList)
#include "tst_schematiclist.moc"

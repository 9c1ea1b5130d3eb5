// The double list chooser and the guest and group choosers over it: moving
// items keeps them sorted and attached to their guests, the buttons follow
// the lists, and only OK changes the plan's filter.
#include "mndocument.h"
#include "mngroup.h"
#include "mngroupselectiondlgimpl.h"
#include "mnguest.h"
#include "mnguestselectiondlgimpl.h"
#include "mnplanbuilder.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Reads the rows from top to bottom, so comparing the result checks the order of the items as well
// as their texts.
QStringList listTexts(const QListWidget *list)
{
    QStringList result;
    for (int row = 0; row < list->count(); ++row)
        result << list->item(row)->text();
    return result;
}

// Looks the four buttons up by object name and joins the enabled ones with spaces, in the order of
// the array. A dialog whose two "all" buttons are enabled gives "selectAllButton
// unselectAllButton". The dialog must have a button under each of these names.
QString enabledButtons(const QWidget &dialog)
{
    QStringList on;
    for (const char *name :
         { "m_selectButton", "m_selectAllButton", "m_unselectButton", "m_unselectAllButton" }) {
        // mid(2) drops the "m_", so "m_selectButton" is reported as "selectButton".
        if (dialog.findChild<QPushButton *>(QLatin1String(name))->isEnabled())
            on << QLatin1String(name).mid(2);
    }
    return on.join(QLatin1Char(' '));
}

// Matches by text, so two rows with the same text are both selected. A name without a row is
// passed over silently, and an empty list of names just clears the selection.
void select(QListWidget *list, const QStringList &names)
{
    // Rows left selected by an earlier step would otherwise move along with the named ones.
    list->clearSelection();
    for (int row = 0; row < list->count(); ++row) {
        if (names.contains(list->item(row)->text()))
            list->item(row)->setSelected(true);
    }
}

} // namespace

// QtTest calls init() and cleanup() around each test function and each data row, so a filter
// stored by one test is gone in the next. The dialogs are never shown: the tests call their slots
// and read their lists directly.
class tst_DoubleListSelection : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void guestsStartFromTheFilter();
    void movingKeepsListsSortedAndGuestsAttached();
    void okStoresCancelKeeps();
    void groupItemText_data();
    void groupItemText();
    void groupsStoreTheirFilter();

private:
    MNGuest *guest(const QString &first, const QString &last);

    // Made before m_doc and dropped after it, so the plan's whole life lies within that of the
    // settings.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
};

void tst_DoubleListSelection::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
}

void tst_DoubleListSelection::cleanup()
{
    // Reverse order of init(): the plan goes while its settings still stand.
    m_doc.reset();
    m_settings.reset();
}

// Takes the first name first, while the lists show "last, first": guest("Tom", "Young") appears as
// "Young, Tom". The pointer returned is what the tests compare with guestOf() and guestFilter().
MNGuest *tst_DoubleListSelection::guest(const QString &first, const QString &last)
{
    return MNPlanBuilder(*m_doc).guest(first, last).add();
}

// The filter is set between two dialogs, so the second has to pick it up while it is built.
void tst_DoubleListSelection::guestsStartFromTheFilter()
{
    MNGuest *tom = guest(QStringLiteral("Tom"), QStringLiteral("Young"));
    guest(QStringLiteral("Anna"), QStringLiteral("de Vries"));
    guest(QStringLiteral("Bob"), QStringLiteral("Adams"));
    {
        MNGuestSelectionDlgImpl dialog(nullptr, m_doc.get());
        // Small letters sort after capitals.
        QCOMPARE(listTexts(dialog.unselectedList()),
                 QStringList({ "Adams, Bob", "Young, Tom", "de Vries, Anna" }));
        QVERIFY(listTexts(dialog.selectedList()).isEmpty());
        // No row is selected and the right list is empty, which leaves moving everything to the
        // right as the one possible step.
        QCOMPARE(enabledButtons(dialog), QStringLiteral("selectAllButton"));
    }
    m_doc->setGuestFilter({ tom });
    MNGuestSelectionDlgImpl dialog(nullptr, m_doc.get());
    QCOMPARE(listTexts(dialog.selectedList()), QStringList({ "Young, Tom" }));
    // Compares the guest behind the item, as the text alone would not show which guest it stands
    // for.
    QCOMPARE(MNGuestSelectionDlgImpl::guestOf(dialog.selectedList()->item(0)), tom);
    // Both lists hold items now but none is selected, so both "all" buttons are enabled and both
    // single ones are not.
    QCOMPARE(enabledButtons(dialog), QStringLiteral("selectAllButton unselectAllButton"));
}

// Sends seven guests through the four ways of moving in turn: the selected rows, a double click,
// everything to the right and everything back. The checks after each step build on the lists the
// step before has left.
void tst_DoubleListSelection::movingKeepsListsSortedAndGuestsAttached()
{
    // Added out of order, so a sorted list cannot come from the order of adding.
    for (const char *last : { "B", "D", "F", "A", "C", "E" })
        guest(QStringLiteral("X"), QLatin1String(last));
    // Two guests of the same name are two items.
    MNGuest *twin1 = guest(QStringLiteral("X"), QStringLiteral("C"));
    MNGuestSelectionDlgImpl dialog(nullptr, m_doc.get());
    QListWidget *unselected = dialog.unselectedList();
    QListWidget *selected = dialog.selectedList();

    // Rows that are not neighbours, so the gaps they leave and the places they take are both
    // checked.
    select(unselected, { "A, X", "D, X", "F, X" });
    QCOMPARE(enabledButtons(dialog), QStringLiteral("selectButton selectAllButton"));
    dialog.addSelected();
    QCOMPARE(listTexts(selected), QStringList({ "A, X", "D, X", "F, X" }));
    QCOMPARE(listTexts(unselected), QStringList({ "B, X", "C, X", "C, X", "E, X" }));

    // One of the twins, by double click.
    QListWidgetItem *twinItem = nullptr;
    // The twins share the text "C, X", so the row can be told only by the guest attached to it.
    for (int row = 0; row < unselected->count(); ++row) {
        if (MNGuestSelectionDlgImpl::guestOf(unselected->item(row)) == twin1)
            twinItem = unselected->item(row);
    }
    QVERIFY(twinItem);
    // Leaves the twin as the one selected row, as a real double click would, before the signal is
    // emitted by hand.
    select(unselected, {});
    twinItem->setSelected(true);
    emit unselected->itemDoubleClicked(twinItem);
    QCOMPARE(listTexts(selected), QStringList({ "A, X", "C, X", "D, X", "F, X" }));
    // "C, X" sorts between "A, X" and "D, X", hence row 1. The guest shows that the clicked twin
    // moved and not its namesake.
    QCOMPARE(MNGuestSelectionDlgImpl::guestOf(selected->item(1)), twin1);
    QCOMPARE(listTexts(unselected), QStringList({ "B, X", "C, X", "E, X" }));

    dialog.addAllSelected();
    // The four already there and the three left over: six letters and one twin.
    QCOMPARE(selected->count(), 7);
    QCOMPARE(enabledButtons(dialog), QStringLiteral("unselectAllButton"));
    dialog.removeAllSelected();
    QCOMPARE(listTexts(unselected),
             QStringList({ "A, X", "B, X", "C, X", "C, X", "D, X", "E, X", "F, X" }));
    QCOMPARE(enabledButtons(dialog), QStringLiteral("selectAllButton"));
}

// Three dialogs work on the same plan in turn: cancel with everything selected, OK with
// everything, OK with nothing. Each starts from the filter the one before has left.
void tst_DoubleListSelection::okStoresCancelKeeps()
{
    // Ann is added first, but "Brown, Bob" sorts before "Smith, Ann". The stored filter { bob, ann
    // } therefore shows the list's order and not the plan's.
    MNGuest *ann = guest(QStringLiteral("Ann"), QStringLiteral("Smith"));
    MNGuest *bob = guest(QStringLiteral("Bob"), QStringLiteral("Brown"));
    {
        MNGuestSelectionDlgImpl dialog(nullptr, m_doc.get());
        dialog.addAllSelected();
        dialog.reject();
    }
    QVERIFY(m_doc->guestFilter().isEmpty());
    {
        MNGuestSelectionDlgImpl dialog(nullptr, m_doc.get());
        dialog.addAllSelected();
        dialog.accept();
    }
    // In the list's order.
    QCOMPARE(m_doc->guestFilter(), QList<MNGuest *>({ bob, ann }));
    {
        // Starts with both guests on the right, from the filter just stored. OK with an empty
        // right list clears that filter.
        MNGuestSelectionDlgImpl dialog(nullptr, m_doc.get());
        dialog.removeAllSelected();
        dialog.accept();
    }
    QVERIFY(m_doc->guestFilter().isEmpty());
}

// The number in brackets counts all members, but at most two are named; ",..." stands for the
// rest, as in the row with three.
void tst_DoubleListSelection::groupItemText_data()
{
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QString>("text");

    QTest::newRow("three") << QStringList { "Ann", "Bob", "Cy" }
                           << "Smith (3) : Ann Smith, Bob Smith ,...";
    QTest::newRow("two") << QStringList { "Ann", "Bob" } << "Smith (2) : Ann Smith, Bob Smith";
    QTest::newRow("one") << QStringList { "Ann" } << "Smith (1) : Ann Smith";
    // Without members the colon is left out but the blank after the bracket stays.
    // groupsStoreTheirFilter() looks its items up by this exact text.
    QTest::newRow("none") << QStringList() << "Smith (0) ";
}

void tst_DoubleListSelection::groupItemText()
{
    QFETCH(QStringList, members);
    QFETCH(QString, text);

    MNPlanBuilder plan(*m_doc);
    MNGroup *smith = plan.group(QStringLiteral("Smith"));
    // Members join in the order of the row, which is the order the text names them in.
    for (const QString &first : members)
        plan.guest(first, QStringLiteral("Smith")).group(smith).add();
    QCOMPARE(MNGroupSelectionDlgImpl::groupItemText(smith), text);
}

void tst_DoubleListSelection::groupsStoreTheirFilter()
{
    MNPlanBuilder plan(*m_doc);
    MNGroup *smith = plan.group(QStringLiteral("Smith"));
    MNGroup *jones = plan.group(QStringLiteral("Jones"));
    m_doc->setGroupFilter({ jones });
    MNGroupSelectionDlgImpl dialog(nullptr, m_doc.get());
    QCOMPARE(listTexts(dialog.selectedList()), QStringList({ "Jones (0) " }));
    QCOMPARE(listTexts(dialog.unselectedList()), QStringList({ "Smith (0) " }));
    select(dialog.unselectedList(), { "Smith (0) " });
    dialog.addSelected();
    dialog.accept();
    // The list's order again: Smith was made first, yet Jones sorts before it.
    QCOMPARE(m_doc->groupFilter(), QList<MNGroup *>({ jones, smith }));
}

MN_TEST_MAIN(tst_DoubleListSelection)
#include "tst_doublelistselection.moc"

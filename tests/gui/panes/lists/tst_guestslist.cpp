// The guests list: columns, sorting, row fonts, filters, hints, commands,
// following the plan, drops and keyboard movement between editable cells.
#include "mnbusylock.h"
#include "mncontact.h"
#include "mndocument.h"
#include "mndrag.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnguestslistview.h"
#include "mnmessages.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnrowicons.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnundostack.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QDialog>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Drives a guests list view bound to a plan document and compares its rows, header and selection
// with what the plan holds. Before a test, a fresh settings object and an empty document are made
// and message boxes are caught. Most tests then fill the document with eight guests, show a list
// over it and wait for its rows. Some build a second document and list, where they need other
// guests or a list that is not shown yet. Edits go through the document and are read back from the
// list, so the tests also cover the list's own updating. TestList opens up inherited members for
// the tests to call.
class TestList : public MNGuestsListView
{
public:
    using MNGuestsListView::guestRowFont;
    using MNGuestsListView::MNGuestsListView;
    using MNGuestsListView::moveCursor;
    // Asks for the cell that Tab or Shift+Tab would lead to from the current cell. It hands back
    // an index and does not make it current itself, so a caller sets the current item first and
    // then compares row and column.
    QModelIndex tab(bool forward)
    {
        return moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier);
    }
};

// Adds one guest to the plan through the builder, with a display name of first and last joined by
// a space. A list that is watching the document gets its row from this call. The pointer goes
// stale once the guest is deleted or an undo replaces the plan's guests.
MNGuest *addGuest(MNDocument &doc, const QString &first, const QString &last,
                  MNGroup *group = nullptr, int rsvp = 0, const QString &notes = QString(),
                  const QString &meal = QString())
{
    return MNPlanBuilder(doc)
            .guest(first, last)
            .displayName(first + QLatin1Char(' ') + last)
            .group(group)
            .rsvp(rsvp)
            .notes(notes)
            .meal(meal)
            .add();
}

// Reads one column from top to bottom in the current sort order. Rows hidden by a filter are
// included, so use visibleLastNames() where a filter is set.
QStringList column(const MNGuestsListView &list, int columnNumber)
{
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts.append(list.topLevelItem(i)->text(columnNumber));
    return texts;
}

// Filtering hides rows but leaves them in the tree, so the hidden flag has to be tested here.
// Counting top-level items would not show a filter's effect.
QStringList visibleLastNames(const MNGuestsListView &list)
{
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        if (!list.topLevelItem(i)->isHidden())
            texts.append(list.topLevelItem(i)->text(MNGuestsListView::LastColumn));
    }
    return texts;
}

// A plain variable at file level, because the drop handler is a bare function and has no object to
// record into. The test sets it back to false just before it sends the drop.
bool dropDataHandled = false;
bool recordDroppedData(const QMimeData *)
{
    dropDataHandled = true;
    return true;
}

} // namespace

// QtTest runs the private slots as tests and calls init() and cleanup() around each one, and
// around each data row as well. A slot ending in _data supplies the rows for the test of the same
// name. Nothing held in the members carries over from one row to the next.
class tst_GuestsList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void columnsAtStart();
    void notesCell_data();
    void notesCell();
    void rowFonts();
    void picturesTakeTheIconSize_data();
    void picturesTakeTheIconSize();
    void sortByColumn_data();
    void sortByColumn();
    void multiLevelSortKeepsEachKeysOrder();
    void lastNameParticles();
    void titleRanksCompareAsNumbers();
    void amountsSortByValue_data();
    void amountsSortByValue();
    void rsvpFilter_data();
    void rsvpFilter();
    void assignedFilter();
    void matchOnlyInHiddenColumnHidesRow();
    void filteredRowLosesSelection();
    void emptyHints();
    void followsThePlan();
    void hiddenListRebuildsWhenShown();
    void rowsFollowAReplacedPlan_data();
    void rowsFollowAReplacedPlan();
    void bulkEditKeepsOrder();
    void deleteMovesSelection();
    void unassignReportsLockedGuests();
    void proximityNeedsTwoGuests();
    void customFieldColumnKeepsMovedColumns();
    void showColumnGivesUsableWidth();
    void shiftDragAddsGroupMembers();
    void dropsOfThisPlanAreRefused();
    void tabWrapsToFirstEditableCell();
    void listInDialogNeverBecomesActive();

private:
    void build(bool seat = true);
    // Gives an empty string when no box was shown, so a comparison with an expected message fails
    // cleanly instead of reading the last entry of an empty list.
    QString lastMessage() const { return m_messages.isEmpty() ? QString() : m_messages.last(); }

    // The order of these three matters: the list holds a pointer to the document, so the list has
    // to go first. cleanup() does that by hand, and destruction in reverse order of declaration
    // would do the same.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<TestList> m_list;
    // Holds raw pointers into the document's guests, groups and tables. Tests pick guests by
    // index: 0 Ann, 1 Bob, 2 Carl, 3 Dora, 4 Eve, 5 Fred, 6 Gina, 7 Hugo. After a clear or an undo
    // these pointers must not be used.
    MNPlanFixture m_plan;
    // Texts of the message boxes raised so far, oldest first. Configurable warnings go to another
    // hook and leave no entry here.
    QStringList m_messages;
};

void tst_GuestsList::init()
{
    // Made before the document and the list, and dropped after them, so both live wholly within
    // the test's own settings.
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
    m_messages.clear();
    // Answers at once with 0 in place of a modal box, which would otherwise wait for a click and
    // stall the run. The text is kept for lastMessage().
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages.append(request.text);
        return 0;
    });
    // Configurable warnings get the same immediate 0, but nothing is recorded, so a test that
    // expects no messages says nothing about these.
    setConfigurableWarningTestHook([this](MNConfigurableWarningDlgImpl &) { return 0; });
}

void tst_GuestsList::cleanup()
{
    // The list goes while its document still exists. Both hooks are still set at this point, so a
    // box raised during teardown would also be answered.
    m_list.reset();
    m_doc.reset();
    // The hook captures this test object, and it is registered outside of it, so it has to be
    // taken back by hand.
    setMessageBoxTestHook(nullptr);
    setConfigurableWarningTestHook(nullptr);
    // The handler is static and shared by all lists. Without this reset, the one set in the drop
    // test would still be in place for later tests.
    MNGuestsListView::setDroppedDataHandler(nullptr);
    m_settings.reset();
}

// Fills the document first, then creates and shows the list, and asks for the refresh last. A list
// that is not shown puts off building its rows, as hiddenListRebuildsWhenShown() checks, so the
// rows can be relied on only after the window is exposed. The seat flag is passed on to the
// fixture.
void tst_GuestsList::build(bool seat)
{
    m_plan = buildSmallPlan(*m_doc, seat);
    m_list = std::make_unique<TestList>(nullptr, m_doc.get());
    m_list->resize(1200, 400);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    m_list->updateOnRefresh();
}

void tst_GuestsList::columnsAtStart()
{
    build();
    QCOMPARE(m_list->columnCount(), 18);
    const QStringList headers = m_list->headerLabels();
    QCOMPARE(headers,
             (QStringList { "", "Display name", "Title", "First", "Last", "Suffix", "Assigned",
                            "Locked", "VIP", "RSVP", "Meal", "Special", "Work phone", "Home phone",
                            "Mobile", "Email", "Group", "Notes" }));
    // In logical column order, matching the header labels above. The hidden columns 12 to 15 have
    // entries to keep the positions right, but these are not compared, as a header reports width 0
    // for a hidden section.
    const QList<int> widths = { 40, 240, 60,  100, 100, 90,  90,  90,  90,
                                90, 100, 100, 110, 110, 100, 100, 100, 240 };
    for (int c = 0; c < 18; ++c) {
        const bool hidden = c >= 12 && c <= 15;
        QCOMPARE(m_list->isColumnHidden(c), hidden);
        if (!hidden)
            QCOMPARE(m_list->columnWidth(c), widths.at(c));
    }
    // Column 4 is Last. The sort keys are a list because the view can sort by several columns; at
    // the start there is one.
    QCOMPARE(m_list->sortKeys(), (QList<MNSortKey> { { 4, Qt::AscendingOrder } }));
    QCOMPARE(m_list->topLevelItemCount(), 8);
    // Sorted by last name from the start.
    QCOMPARE(column(*m_list, 4),
             (QStringList { "Brown", "Green", "Hill", "Jones", "Jones", "Jones", "Smith",
                            "Smith" }));
    MNGuestListViewItem *ann = m_list->findGuestItem(m_plan.guests.at(0));
    QVERIFY(ann);
    QCOMPARE(ann->text(MNGuestsListView::AssignedColumn), QStringLiteral("Table 1"));
    QCOMPARE(ann->text(MNGuestsListView::GroupColumn), QStringLiteral("Smith"));
    // Locked and VIP are shown as icons, in columns 7 and 8. A guest without the flag has a null
    // icon there, which is what the check on Ann covers.
    QVERIFY(!m_list->findGuestItem(m_plan.guests.at(6))->icon(7).isNull()); // Gina is locked
    QVERIFY(m_list->findGuestItem(m_plan.guests.at(0))->icon(7).isNull());
    QVERIFY(!m_list->findGuestItem(m_plan.guests.at(5))->icon(8).isNull()); // Fred is a VIP
    QCOMPARE(m_list->viewName(), QStringLiteral("guests"));
}

void tst_GuestsList::notesCell_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("shown");
    // Longer than the 256 characters the cell takes. The cut keeps 253 characters and adds three
    // dots, so the shown text is again 256 long; a text of exactly 256 stays whole.
    const QString long300 = QString(300, QLatin1Char('n'));
    const QString exact256 = QString(256, QLatin1Char('x'));
    QTest::newRow("300 characters") << long300 << QString(253, QLatin1Char('n')) + "...";
    QTest::newRow("exactly 256") << exact256 << exact256;
    // A carriage return with its line feed counts as one break and gives one space: "two\r\nthree"
    // becomes "two three", without a double gap.
    QTest::newRow("line breaks") << QStringLiteral("one\ntwo\r\nthree")
                                 << QStringLiteral("one two three");
}

void tst_GuestsList::notesCell()
{
    QFETCH(QString, notes);
    QFETCH(QString, shown);
    build();
    // Added after the list is up, and no refresh is asked for, so the cell text comes from the row
    // the list makes for a newly added guest.
    MNGuest *guest = addGuest(*m_doc, "Nora", "Notes", m_plan.groups.at(0), 0, notes);
    MNGuestListViewItem *row = m_list->findGuestItem(guest);
    QVERIFY(row);
    QCOMPARE(row->text(MNGuestsListView::NotesColumn), shown);
}

// Three font traits carry three separate facts: strikeout for declined or cancelled, bold for no
// seat, underline for locked. They can combine, so each guest is also checked for the traits that
// must be absent.
void tst_GuestsList::rowFonts()
{
    build();
    // The default font is the base, so a trait found on a result was put there by guestRowFont().
    const QFont base;
    // Eve: declined, without a seat.
    const QFont eve = m_list->guestRowFont(base, m_plan.guests.at(4));
    // Eve shows two traits at once: struck out for the refusal and bold for the missing seat. She
    // is not locked, so there is no underline.
    QVERIFY(eve.strikeOut());
    QCOMPARE(eve.weight(), QFont::Bold);
    QVERIFY(!eve.underline());
    // Gina: locked and seated.
    const QFont gina = m_list->guestRowFont(base, m_plan.guests.at(6));
    // Gina's lock gives the underline alone. Since she has a seat, the bold that marks unseated
    // guests must stay off.
    QVERIFY(gina.underline());
    QVERIFY(!gina.strikeOut());
    QVERIFY(gina.weight() != QFont::Bold);
    // Hugo: cancelled and unseated; Ann: plain.
    QVERIFY(m_list->guestRowFont(base, m_plan.guests.at(7)).strikeOut());
    const QFont ann = m_list->guestRowFont(base, m_plan.guests.at(0));
    QVERIFY(!ann.strikeOut() && !ann.underline() && ann.weight() != QFont::Bold);
    // Painting with the fonts does not trip over any row.
    QVERIFY(!m_list->viewport()->grab().isNull());
}

void tst_GuestsList::picturesTakeTheIconSize_data()
{
    QTest::addColumn<QSize>("pictureSize");
    // Whether the picture covers the icon's corners: one that is not square
    // is centred between clear bands.
    QTest::addColumn<bool>("covered");
    QTest::newRow("4 x 4") << QSize(4, 4) << true;
    // Twice as wide as high, so in a square icon it leaves clear bands above and below, and the
    // corner pixel falls in one of them. The tall 8 x 40 picture leaves its bands at the sides,
    // which clears the same corner.
    QTest::newRow("wide 8 x 4") << QSize(8, 4) << false;
    QTest::newRow("tall 8 x 40") << QSize(8, 40) << false;
    QTest::newRow("large 64 x 64") << QSize(64, 64) << true;
}

void tst_GuestsList::picturesTakeTheIconSize()
{
    QFETCH(QSize, pictureSize);
    QFETCH(bool, covered);
    build();
    MNGuest *ann = m_plan.guests.at(0);
    const QPixmap picture = filledPixmap(pictureSize.width(), pictureSize.height(), Qt::red);
    // The document stores the picture and the guest is given what addGuestPicture() returns. As
    // setPicture() is called on the guest itself and not through an edit of the document, the
    // refresh that follows is what brings it into the row.
    ann->setPicture(m_doc->addGuestPicture(MNPixmap(picture, QStringLiteral("dot"), QString())));
    m_list->updateOnRefresh();

    // Drawn over the whole square a default picture takes, so the rows'
    // texts stay in line.
    const QSize side = rowIconSize(*m_list);
    const QIcon icon = m_list->findGuestItem(ann)->icon(MNGuestsListView::PictureColumn);
    // Bob has been given no picture here, so his row shows the default one, the measure for Ann's.
    const QIcon standard =
            m_list->findGuestItem(m_plan.guests.at(1))->icon(MNGuestsListView::PictureColumn);
    QCOMPARE(standard.actualSize(side), side);
    QCOMPARE(icon.actualSize(side), side);

    const QImage image = rowIconImage(icon, *m_list);
    // The centre is red for every shape, as a centred picture always covers it. Only the corner
    // tells a square picture, with alpha 255, from one with bands, with alpha 0.
    QCOMPARE(image.pixelColor(side.width() / 2, side.height() / 2), QColor(Qt::red));
    QCOMPARE(image.pixelColor(0, 0).alpha(), covered ? 255 : 0);
}

void tst_GuestsList::sortByColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("firstNames");
    // Locked first, then in last-name order among equals (stable sort of
    // the previous order is not promised, so only the head is compared).
    QTest::newRow("locked") << int(MNGuestsListView::LockedColumn) << QStringList { "Gina" };
    // The cast is needed because the data column is declared as int, and QtTest checks that a
    // value's type matches its column; an enum value would be refused.
    QTest::newRow("vip") << int(MNGuestsListView::VipColumn) << QStringList { "Fred" };
}

void tst_GuestsList::sortByColumn()
{
    QFETCH(int, column);
    QFETCH(QStringList, firstNames);
    build();
    // Setting the indicator on the header takes the same path as a user's change of sort column,
    // and the list has to follow it with one matching key.
    m_list->header()->setSortIndicator(column, Qt::AscendingOrder);
    QCOMPARE(m_list->sortKeys(), (QList<MNSortKey> { { column, Qt::AscendingOrder } }));
    // The leading :: is needed because the fetched int named column hides the helper function in
    // this scope.
    const QStringList firsts = ::column(*m_list, MNGuestsListView::FirstColumn);
    // Compares just as many names as the row gives. Ascending puts flagged guests on top, so the
    // one locked guest or the one VIP comes first.
    QCOMPARE(firsts.mid(0, firstNames.size()), firstNames);
}

void tst_GuestsList::multiLevelSortKeepsEachKeysOrder()
{
    build();
    // RSVP: Unset, Sent, Accepted, Declined, Cancelled, Arrived.
    const QList<int> states = { MNGuest::RsvpArrived,  MNGuest::RsvpCancelled,
                                MNGuest::RsvpDeclined, MNGuest::RsvpAccepted,
                                MNGuest::RsvpSent,     MNGuest::RsvpUnset };
    MNDocument doc;
    MNGroup *group = doc.addGroup(QString(), MNGroupContact(), "G", QString());
    for (int i = 0; i < states.size(); ++i)
        addGuest(doc, QStringLiteral("P%1").arg(i), QStringLiteral("L%1").arg(i), group,
                 states.at(i));
    TestList list(nullptr, &doc);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.updateOnRefresh();
    list.setSingleSortKey(MNGuestsListView::RsvpColumn, Qt::AscendingOrder);
    QStringList rsvps;
    // Read from the guest behind each row and not from the cell, so the check is on row order and
    // does not depend on how the cell shows the state.
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        rsvps.append(
                static_cast<MNGuestListViewItem *>(list.topLevelItem(i))->guest()->rsvpAsString());
    QCOMPARE(rsvps,
             (QStringList { "Unset", "Sent", "Accepted", "Declined", "Cancelled", "Arrived" }));

    // Group ascending, then last name descending.
    m_list->setSortKeys({ { MNGuestsListView::GroupColumn, Qt::AscendingOrder },
                          { MNGuestsListView::LastColumn, Qt::DescendingOrder },
                          { MNGuestsListView::FirstColumn, Qt::DescendingOrder } });
    // The header can mark a single section, so with several keys it shows the first one and its
    // direction.
    QCOMPARE(m_list->header()->sortIndicatorSection(), int(MNGuestsListView::GroupColumn));
    QCOMPARE(m_list->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    // Blank groups sort first, with Hill before Green as last names descend. Brown follows, then
    // the three Joneses. These tie on group and last name, so the third key decides: Eve, Dora,
    // Carl. The Smiths end as Bob, Ann for the same reason.
    QCOMPARE(::column(*m_list, MNGuestsListView::FirstColumn),
             (QStringList { "Hugo", "Gina", "Fred", "Eve", "Dora", "Carl", "Bob", "Ann" }));
    QCOMPARE(::column(*m_list, MNGuestsListView::GroupColumn),
             (QStringList { "", "", "Brown", "Jones", "Jones", "Jones", "Smith", "Smith" }));

    // A header click makes its column the only key.
    m_list->header()->setSortIndicator(MNGuestsListView::FirstColumn, Qt::DescendingOrder);
    QCOMPARE(m_list->sortKeys(),
             (QList<MNSortKey> { { MNGuestsListView::FirstColumn, Qt::DescendingOrder } }));
    QCOMPARE(::column(*m_list, MNGuestsListView::FirstColumn).first(), QStringLiteral("Hugo"));
}

void tst_GuestsList::lastNameParticles()
{
    build();
    addGuest(*m_doc, "Jan", "van Dam", m_plan.groups.at(0));
    addGuest(*m_doc, "Dirk", "Dekker", m_plan.groups.at(0));
    m_list->setSingleSortKey(MNGuestsListView::LastColumn, Qt::AscendingOrder);
    QStringList lasts = ::column(*m_list, MNGuestsListView::LastColumn);
    // With the particle counted, "van Dam" sorts under v and so comes after Smith.
    QVERIFY(lasts.indexOf("van Dam") > lasts.indexOf("Smith"));

    // Now "van Dam" sorts as "Dam", which falls after Brown and before Dekker, as "Da" precedes
    // "De". The refresh is asked for because a changed setting is not an edit of the plan. The
    // settings object is new for each test, so the choice does not leak.
    m_settings->store()->setParticlesIgnoredInSorting(true);
    m_list->updateOnRefresh();
    lasts = ::column(*m_list, MNGuestsListView::LastColumn);
    QVERIFY(lasts.indexOf("van Dam") < lasts.indexOf("Dekker"));
    QVERIFY(lasts.indexOf("van Dam") > lasts.indexOf("Brown"));
}

void tst_GuestsList::titleRanksCompareAsNumbers()
{
    // Ten thousand and more ranks would misorder as padded text.
    QStringList preferred;
    for (int i = 0; i < 10005; ++i)
        preferred.append(QStringLiteral("T%1").arg(i));
    // Ranks are static to MNGuest and so hold for guests of every document. A title's place in the
    // list is its rank: T9 has 9 and T10001 has 10001. A title not listed sorts after the ranked
    // ones.
    MNGuest::setTitleRanks(preferred, {});
    MNDocument doc;
    MNGroup *group = doc.addGroup(QString(), MNGroupContact(), "G", QString());
    // Given out of order, with the unranked title in the middle, so plan order cannot pass for a
    // sorted result.
    for (const char *title : { "T10001", "T9", "Unranked", "T10" }) {
        doc.addGuest(QString(), false, title, title, "F", "L", QString(), QString(), 0, 0, false,
                     QString(), MNPixmap(), false, 0, QString(), MNGuestContact(), {}, group,
                     false);
    }
    MNGuestsListView list(nullptr, &doc);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.updateOnRefresh();
    list.setSingleSortKey(MNGuestsListView::TitleColumn, Qt::AscendingOrder);
    QCOMPARE(column(list, MNGuestsListView::TitleColumn),
             (QStringList { "T9", "T10", "T10001", "Unranked" }));
    // The ranks outlive this document and list, so they are cleared to keep title sorting in other
    // tests free of them.
    MNGuest::clearTitleRanks();
}

void tst_GuestsList::amountsSortByValue_data()
{
    QTest::addColumn<int>("type");
    // Stored values in plan order; each guest's first name is its value.
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("ascending");
    // As text, -10 would follow -2 and 9999 would follow 12000.
    QTest::newRow("number") << int(MNGuestProperty::Number)
                            << QStringList { "40", "-2", "12000", "", "0", "9999", "-10", "5", "3" }
                            << QStringList { "", "-10", "-2", "0", "3", "5", "40", "9999", "12000" };
    // Shown as "1,234.50" and "20,000.00", which as text go before "7.25".
    QTest::newRow("currency") << int(MNGuestProperty::Currency)
                              << QStringList { "7.25", "20000.00", "-3.00", "1234.50", "0.00", "" }
                              << QStringList { "", "-3.00", "0.00", "7.25", "1234.50", "20000.00" };
}

// A click on an amount column's header sorts by the amounts, blanks first;
// a second click turns the order round.
void tst_GuestsList::amountsSortByValue()
{
    QFETCH(int, type);
    QFETCH(QStringList, values);
    QFETCH(QStringList, ascending);
    // This test does without build(): the list starts on an empty plan and is already shown when
    // the custom field and the guests arrive.
    m_list = std::make_unique<TestList>(nullptr, m_doc.get());
    m_list->resize(600, 400);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    m_doc->setCustomFields({ MNCustomGuestField(type, "Amount", {}, QVariant(), QString(), 1.0,
                                                0) },
                           {}, true);
    MNGroup *group = m_doc->addGroup(QString(), MNGroupContact(), "G", QString());
    for (const QString &value : values)
        addGuest(*m_doc, value, "L", group)->setCustomValue(m_doc->customFields().first(), value);
    m_list->updateOnRefresh();
    // Custom field columns follow the fixed ones, so the first field's column number equals the
    // number of fixed columns.
    const int amounts = MNGuestsListView::FixedColumnCount;
    QCOMPARE(m_list->headerLabels().value(amounts), QStringLiteral("Amount"));

    QStringList descending = ascending;
    // Plain reversal is right because no value occurs twice, so there are no ties to order.
    // Blanks, first when ascending, come last when descending.
    std::reverse(descending.begin(), descending.end());
    for (int click = 0; click < 2; ++click) {
        clickHeader(m_list.get(), amounts);
        QCOMPARE(m_list->header()->sortIndicatorSection(), amounts);
        // Takes the direction from the header and does not assume which one the first click gives.
        // The keys and the rows then have to agree with it.
        const bool up = m_list->header()->sortIndicatorOrder() == Qt::AscendingOrder;
        QCOMPARE(m_list->sortKeys(),
                 (QList<MNSortKey> { { amounts, up ? Qt::AscendingOrder : Qt::DescendingOrder } }));
        QCOMPARE(::column(*m_list, MNGuestsListView::FirstColumn), up ? ascending : descending);
    }
}

void tst_GuestsList::rsvpFilter_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("firstNames");
    QTest::newRow("any") << 0 << QStringList { "Ann", "Bob",  "Carl", "Dora",
                                               "Eve", "Fred", "Gina", "Hugo" };
    // Position 0 means no filter, and the RSVP states follow from 1 in their usual order, so Unset
    // is 1 and Arrived is 6.
    QTest::newRow("unset") << 1 << QStringList { "Gina" };
    QTest::newRow("sent") << 2 << QStringList { "Bob" };
    QTest::newRow("accepted") << 3 << QStringList { "Ann", "Carl", "Dora" };
    QTest::newRow("declined") << 4 << QStringList { "Eve" };
    QTest::newRow("cancelled") << 5 << QStringList { "Hugo" };
    QTest::newRow("arrived") << 6 << QStringList { "Fred" };
}

void tst_GuestsList::rsvpFilter()
{
    QFETCH(int, position);
    QFETCH(QStringList, firstNames);
    build();
    // The fixture's states, made explicit for the unset and sent rows.
    m_doc->setGuestRsvp(m_plan.guests.at(0), MNGuest::RsvpAccepted);
    // Eve, Fred and Hugo are left as the fixture made them: declined, arrived and cancelled. With
    // the five set here, every filter position has at least one match.
    m_doc->setGuestRsvp(m_plan.guests.at(1), MNGuest::RsvpSent);
    m_doc->setGuestRsvp(m_plan.guests.at(2), MNGuest::RsvpAccepted);
    m_doc->setGuestRsvp(m_plan.guests.at(3), MNGuest::RsvpAccepted);
    m_doc->setGuestRsvp(m_plan.guests.at(6), MNGuest::RsvpUnset);
    m_list->setRsvpFilter(position);
    QStringList shown;
    for (MNGuest *guest : m_list->guestsInListOrder(true, true)) {
        if (!m_list->findGuestItem(guest)->isHidden())
            shown.append(guest->firstName());
    }
    // The list is in last-name order while the expected names are alphabetical by first name, so
    // the order is evened out before comparing.
    shown.sort();
    QCOMPARE(shown, firstNames);
}

void tst_GuestsList::assignedFilter()
{
    build();
    // Position 1 keeps guests without a seat, 2 keeps those with one, and 0 lifts the filter. Of
    // the eight guests two are unseated, which leaves six for position 2.
    m_list->setAssignedFilter(1);
    QCOMPARE(visibleLastNames(*m_list), (QStringList { "Hill", "Jones" })); // Hugo, Eve
    m_list->setAssignedFilter(2);
    QCOMPARE(m_list->visibleItemCount(true), 6);
    m_list->setAssignedFilter(0);
    QCOMPARE(m_list->visibleItemCount(true), 8);
}

void tst_GuestsList::matchOnlyInHiddenColumnHidesRow()
{
    build();
    MNGuest *ann = m_plan.guests.at(0);
    // The call takes the whole set of fields, so Ann's own values are passed back for what should
    // stay. The new things are the meal and the work phone, two texts no other guest has, so a
    // match can only be hers.
    m_doc->editGuest(
            ann, false, ann->displayName(), ann->title(), ann->firstName(), ann->lastName(),
            ann->suffix(), QStringLiteral("Risotto"), ann->gender(), ann->age(), ann->isLocked(),
            ann->notes(), MNPixmap(), ann->isVip(), ann->rsvp(), ann->special(),
            MNGuestContact("555-wx", QString(), QString(), QString()), ann->customValues());
    // Typed in lower case against the stored "Risotto": matching ignores case. The Meal column is
    // visible, so the row stays.
    m_list->setFilterText(QStringLiteral("risotto"));
    QCOMPARE(visibleLastNames(*m_list), QStringList { "Smith" });
    // Work phone is hidden at start: its text never matches.
    m_list->setFilterText(QStringLiteral("555-wx"));
    QCOMPARE(m_list->visibleItemCount(true), 0);
    // Once the column is shown, the same text finds Ann. What counts is whether the column is
    // visible, not whether the guest has the text.
    m_list->showWorkPhoneColumn(true);
    m_list->setFilterText(QStringLiteral("555-wx"));
    QCOMPARE(visibleLastNames(*m_list), QStringList { "Smith" });
    // Name columns only: a meal is no name.
    m_list->setSearchAll(false);
    m_list->setFilterText(QStringLiteral("risotto"));
    QCOMPARE(m_list->visibleItemCount(true), 0);
    m_list->setFilterText(QStringLiteral("ann"));
    QCOMPARE(visibleLastNames(*m_list), QStringList { "Smith" });
}

void tst_GuestsList::filteredRowLosesSelection()
{
    build();
    MNGuestListViewItem *ann = m_list->findGuestItem(m_plan.guests.at(0));
    ann->setSelected(true);
    QVERIFY(m_list->canDelete());
    // Ann is a Smith, so this text hides her row. Her selection has to go too, or Delete and the
    // other commands would act on a guest the user cannot see.
    m_list->setFilterText(QStringLiteral("Brown"));
    QVERIFY(!ann->isSelected());
    QVERIFY(m_list->selectedGuests().isEmpty());
    QVERIFY(!m_list->canDelete());
}

void tst_GuestsList::emptyHints()
{
    // A document with no guests at all gives the import hint. Once there are guests but a filter
    // hides them all, the hint speaks of filtering, and with visible rows it is empty.
    MNDocument empty;
    MNGuestsListView list(nullptr, &empty);
    QCOMPARE(list.emptyHintText(),
             QStringLiteral("Insert/Import guests\nImport formats include:\nCSV, Excel .XLS, "
                            "Excel .XLSX and vCard"));
    build();
    QVERIFY(m_list->emptyHintText().isEmpty());
    m_list->setFilterText(QStringLiteral("no such guest"));
    QCOMPARE(m_list->emptyHintText(), QStringLiteral("All hidden by filtering"));
    // Grabbing the viewport makes it paint, so the path that draws the hint is run as well.
    QVERIFY(!m_list->viewport()->grab().isNull());
}

// No refresh is asked for anywhere in this test after build(), so each check shows that the list
// has taken in the change by the time the document call returns.
void tst_GuestsList::followsThePlan()
{
    build();
    MNGuest *newGuest = addGuest(*m_doc, "Zed", "Aaron", m_plan.groups.at(1));
    QCOMPARE(m_list->topLevelItemCount(), 9);
    // "Aaron" sorts before "Brown", so the new row has to be put in its sorted place at the top
    // and not added at the end.
    QCOMPARE(m_list->topLevelItem(0)->text(MNGuestsListView::LastColumn), QStringLiteral("Aaron"));
    QCOMPARE(m_list->findGuestItem(newGuest)->text(MNGuestsListView::GroupColumn),
             QStringLiteral("Jones"));

    // Renaming a group rewrites its members' Group cells.
    m_doc->renameGroup(m_plan.groups.at(1), QStringLiteral("Joneses"));
    QCOMPARE(m_list->findGuestItem(newGuest)->text(MNGuestsListView::GroupColumn),
             QStringLiteral("Joneses"));
    // Renaming a table rewrites the Assigned cells of its guests.
    m_doc->renameTable(m_plan.roundTable, QStringLiteral("Top"));
    QCOMPARE(m_list->findGuestItem(m_plan.guests.at(0))->text(MNGuestsListView::AssignedColumn),
             QStringLiteral("Top"));
    // Seating changes the Assigned cell.
    m_doc->unassignGuest(m_plan.guests.at(0), false, true);
    QCOMPARE(m_list->findGuestItem(m_plan.guests.at(0))->text(MNGuestsListView::AssignedColumn),
             QString());

    m_doc->deleteGuests({ newGuest }, false, false);
    QVERIFY(!m_list->findGuestItem(newGuest));
    QCOMPARE(m_list->topLevelItemCount(), 8);

    // The guest pointers from the fixture are dead after this, so the row count is the one thing
    // checked.
    m_doc->clear(false, true);
    QCOMPARE(m_list->topLevelItemCount(), 0);
}

void tst_GuestsList::hiddenListRebuildsWhenShown()
{
    m_plan = buildSmallPlan(*m_doc, true);
    TestList list(nullptr, m_doc.get());
    // Connected before the first change, so a rebuild that came too early would be counted too.
    QSignalSpy refreshed(&list, &MNGuestsListView::refreshed);
    addGuest(*m_doc, "Zed", "Zulu");
    // While hidden, the list notes that a refresh is due and builds no rows. Showing it then makes
    // all nine, the fixture's eight and Zed, in a single refresh.
    QCOMPARE(list.topLevelItemCount(), 0);
    QVERIFY(list.isRefreshPending());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.topLevelItemCount(), 9);
    QVERIFY(!list.isRefreshPending());
    QCOMPARE(refreshed.count(), 1);
}

void tst_GuestsList::rowsFollowAReplacedPlan_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("rsvpFilter");
    QTest::addColumn<int>("assignedFilter");
    // Five kinds of change, each under three filter settings, make fifteen rows. The filters
    // matter because a change can move a guest in or out of view, as unseating does when only
    // seated guests are shown.
    for (const char *step : { "guest added", "guest deleted", "guest unseated", "RSVP changed",
                              "notes changed" }) {
        QTest::addRow("%s, no filter", step) << QString::fromLatin1(step) << 0 << 0;
        QTest::addRow("%s, seated only", step) << QString::fromLatin1(step) << 0 << 2;
        QTest::addRow("%s, one RSVP", step) << QString::fromLatin1(step) << 1 << 0;
    }
}

// Undo and Redo replace every guest of the plan: the rows then show, in
// order, what a list made anew shows, with the same filters.
void tst_GuestsList::rowsFollowAReplacedPlan()
{
    QFETCH(QString, step);
    QFETCH(int, rsvpFilter);
    QFETCH(int, assignedFilter);
    build();
    m_list->setRsvpFilter(rsvpFilter);
    m_list->setAssignedFilter(assignedFilter);
    m_list->setCheckedGuestRows({});
    // Created after the plan is built, so building it leaves no entry and the count further down
    // covers the tested step alone.
    MNUndoStack history(m_doc.get());
    // Turns the visible rows into plain strings, one per row with its cells joined. Text can still
    // be compared after an undo has replaced the guests, when pointers to guests could not.
    const auto shownRows = [](const MNGuestsListView &list) {
        QStringList rows;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = list.topLevelItem(i);
            if (row->isHidden())
                continue;
            QStringList cells;
            for (int c = 0; c < list.columnCount(); ++c)
                cells << row->text(c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    };
    // The measure for the test: a new list over the same document, with the same size and filters,
    // filled from scratch. A row the watched list missed, kept too long or put in the wrong place
    // shows up as a difference.
    const auto madeAnew = [&] {
        TestList fresh(nullptr, m_doc.get());
        fresh.resize(1200, 400);
        fresh.setRsvpFilter(rsvpFilter);
        fresh.setAssignedFilter(assignedFilter);
        fresh.show();
        if (!QTest::qWaitForWindowExposed(&fresh))
            return QStringList { QStringLiteral("not shown") };
        fresh.updateOnRefresh();
        return shownRows(fresh);
    };
    const QStringList before = shownRows(*m_list);
    QCOMPARE(before, madeAnew());

    // Valid for the step itself only. Undo and Redo put other guest objects in its place, so it is
    // not touched after them.
    MNGuest *first = m_plan.guests.at(0);
    if (step == QLatin1String("guest added"))
        addGuest(*m_doc, "Zed", "Aaron", m_plan.groups.at(1), 1);
    else if (step == QLatin1String("guest deleted"))
        m_doc->deleteGuests({ first }, true, true);
    else if (step == QLatin1String("guest unseated"))
        m_doc->unassignGuest(first, true, true);
    else if (step == QLatin1String("RSVP changed"))
        m_doc->setGuestRsvp(first, MNGuest::rsvpFromIndex(0) == first->rsvp()
                                           ? MNGuest::rsvpFromIndex(1)
                                           : MNGuest::rsvpFromIndex(0));
    else
        m_doc->setGuestNotes(first, QStringLiteral("Vegan"));
    const QStringList changed = shownRows(*m_list);
    QCOMPARE(changed, madeAnew());
    // One step has to make one undo entry, so that a single undo() returns to the rows in before.
    QCOMPARE(history.count(), 1);

    // The list must give back the earlier rows with no refresh asked for here, and then the
    // changed rows again on redo. The last comparison with a new list checks the state after both
    // replacements.
    QVERIFY(history.undo());
    QCOMPARE(shownRows(*m_list), before);
    QVERIFY(history.redo());
    QCOMPARE(shownRows(*m_list), changed);
    QCOMPARE(changed, madeAnew());
}

void tst_GuestsList::bulkEditKeepsOrder()
{
    build();
    // An edit of many rows re-sorts once at the end.
    MNDocument doc;
    MNGroup *group = doc.addGroup(QString(), MNGroupContact(), "G", QString());
    QList<MNGuest *> guests;
    for (int i = 0; i < 120; ++i)
        guests.append(addGuest(doc, "F", QStringLiteral("N%1").arg(i), group));
    MNGuestsListView list(nullptr, &doc);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.updateOnRefresh();
    // The new names run against the old order: the first guest becomes M120 and the last M001.
    // Padding to three digits makes text order agree with number order, so "M002" comes before
    // "M010".
    for (int i = 0; i < guests.size(); ++i)
        guests.at(i)->setLastName(
                QStringLiteral("M%1").arg(guests.size() - i, 3, 10, QLatin1Char('0')));
    // Names were set on the guests directly, which tells the list nothing. This one signal reports
    // all 120 guests together and makes it a bulk edit.
    emit doc.eventEditGuests(guests);
    QCOMPARE(list.topLevelItem(0)->text(MNGuestsListView::LastColumn), QStringLiteral("M001"));
    QCOMPARE(list.topLevelItem(119)->text(MNGuestsListView::LastColumn), QStringLiteral("M120"));
    // Sorting must still be on after the bulk edit, or later single edits would leave their rows
    // out of order.
    QVERIFY(list.isSortingEnabled());
}

void tst_GuestsList::deleteMovesSelection()
{
    build();
    // Sorted by last: ..., Smith (Ann), Smith (Bob) last.
    QTreeWidgetItem *last = m_list->topLevelItem(7);
    QTreeWidgetItem *before = m_list->topLevelItem(6);
    MNGuest *lastGuest = static_cast<MNGuestListViewItem *>(last)->guest();
    last->setSelected(true);
    m_list->deleteSelection();
    QCOMPARE(m_messages.size(), 0);
    QVERIFY(!m_doc->guestList().contains(lastGuest));
    QVERIFY(before->isSelected());
    QCOMPARE(m_list->topLevelItemCount(), 7);

    QTreeWidgetItem *first = m_list->topLevelItem(0);
    QTreeWidgetItem *second = m_list->topLevelItem(1);
    // The first deletion left a row selected. Without clearing it, the second would delete two
    // guests.
    m_list->clearSelection();
    first->setSelected(true);
    m_list->deleteSelection();
    // When the top row is deleted, the selection goes to the row that was below it.
    QVERIFY(second->isSelected());
}

void tst_GuestsList::unassignReportsLockedGuests()
{
    build();
    // Ann and Bob seated, Gina seated and locked.
    for (int i : { 0, 1, 6 })
        m_list->findGuestItem(m_plan.guests.at(i))->setSelected(true);
    // The command is offered for a mixed selection. It then unseats Ann and Bob, leaves Gina in
    // her seat and counts her in the message.
    QVERIFY(m_list->canUnassign());
    m_list->unassignSelection();
    QVERIFY(!m_doc->findGuest(m_plan.guests.at(0)));
    QVERIFY(!m_doc->findGuest(m_plan.guests.at(1)));
    QVERIFY(m_doc->findGuest(m_plan.guests.at(6)));
    QCOMPARE(lastMessage(),
             QStringLiteral("1 locked guest(s) not unassigned. You must unlock "
                            "guests before unassigning."));
}

void tst_GuestsList::proximityNeedsTwoGuests()
{
    build();
    m_list->findGuestItem(m_plan.guests.at(2))->setSelected(true);
    // With one guest selected there is no pair to set, so the command gives its message and stops.
    // The selection stays as it was, and adding Fred to it then makes the pair with Carl.
    m_list->setSelectionProximity(MNGuest::NotNextTo);
    QCOMPARE(lastMessage(),
             QStringLiteral("You must select at least 2 guests to set their "
                            "proximity."));
    m_list->findGuestItem(m_plan.guests.at(5))->setSelected(true);
    m_list->setSelectionProximity(MNGuest::NotNextTo);
    QCOMPARE(m_doc->proximity(m_plan.guests.at(2), m_plan.guests.at(5)), int(MNGuest::NotNextTo));
}

void tst_GuestsList::customFieldColumnKeepsMovedColumns()
{
    build();
    QHeaderView *header = m_list->header();
    // Notes before Title.
    header->moveSection(header->visualIndex(MNGuestsListView::NotesColumn),
                        header->visualIndex(MNGuestsListView::TitleColumn));
    const int notesPosition = header->visualIndex(MNGuestsListView::NotesColumn);
    QVERIFY(notesPosition < header->visualIndex(MNGuestsListView::TitleColumn));
    // Adding a field changes the number of columns, which could reset the header. The new column
    // gets logical number 18 and also the last visual position, while the moved Notes column stays
    // where the user put it.
    m_doc->setCustomFields({ MNCustomGuestField(MNGuestProperty::Text, "Hobby", {}, QVariant(),
                                                QString(), 1.0, 0) },
                           {}, true);
    QCOMPARE(m_list->columnCount(), 19);
    QCOMPARE(header->visualIndex(MNGuestsListView::NotesColumn), notesPosition);
    QCOMPARE(header->visualIndex(18), 18);
    QCOMPARE(m_list->columnWidth(18), 90);
    QVERIFY(!m_list->isColumnHidden(18));
    QCOMPARE(m_list->headerLabels().last(), QStringLiteral("Hobby"));
    m_doc->setCustomFields({}, {}, true);
    QCOMPARE(m_list->columnCount(), 18);
}

void tst_GuestsList::showColumnGivesUsableWidth()
{
    build();
    // Narrower than the 30 pixels a column gets when it is shown, so showColumn() has to widen it.
    // The later hide and show keeps 30.
    m_list->setColumnWidth(MNGuestsListView::MealColumn, 12);
    m_list->showColumn(MNGuestsListView::MealColumn, true);
    QCOMPARE(m_list->columnWidth(MNGuestsListView::MealColumn), 30);
    m_list->showColumn(MNGuestsListView::MealColumn, false);
    QVERIFY(m_list->isColumnHidden(MNGuestsListView::MealColumn));
    m_list->showColumn(MNGuestsListView::MealColumn, true);
    QCOMPARE(m_list->columnWidth(MNGuestsListView::MealColumn), 30);
    // A column hidden from the start comes back at its own width.
    m_list->showColumn(MNGuestsListView::WorkPhoneColumn, true);
    QCOMPARE(m_list->columnWidth(MNGuestsListView::WorkPhoneColumn), 110);
}

void tst_GuestsList::shiftDragAddsGroupMembers()
{
    build();
    m_list->findGuestItem(m_plan.guests.at(3))->setSelected(true); // Dora Jones
    m_list->findGuestItem(m_plan.guests.at(2))->setSelected(true); // Carl Jones
    QCOMPARE(m_list->dragGuests(Qt::NoModifier).size(), 2);
    // With Shift held, the rest of the selected guests' group comes along, here Eve. Dora and Carl
    // share that group, so it is met twice, and the set comparison makes sure that no guest is
    // dragged twice.
    const QList<MNGuest *> withGroup = m_list->dragGuests(Qt::ShiftModifier);
    QCOMPARE(withGroup.size(), 3);
    QVERIFY(withGroup.contains(m_plan.guests.at(4)));
    QCOMPARE(QSet<MNGuest *>(withGroup.begin(), withGroup.end()).size(), 3);
}

void tst_GuestsList::dropsOfThisPlanAreRefused()
{
    build();
    // Used for its encoded data alone; no drag is started. The data names a guest of the list's
    // own plan, which the list has to turn down.
    MNDrag drag(m_doc.get(), { m_plan.guests.at(0) }, m_list->viewport());
    QMimeData ours;
    ours.setData(MNDrag::guestMimeType(), drag.encodedData());
    const QPoint centre = m_list->viewport()->rect().center();
    QDragEnterEvent enterOurs(centre, Qt::MoveAction, &ours, Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport because a scroll area receives its drag and drop events there.
    QApplication::sendEvent(m_list->viewport(), &enterOurs);
    QVERIFY(!enterOurs.isAccepted());

    QMimeData file;
    // The file need not exist: entering with a file address is enough for the list to accept, and
    // nothing is read here.
    file.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/guests.csv")) });
    QDragEnterEvent enterFile(centre, Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_list->viewport(), &enterFile);
    QVERIFY(enterFile.isAccepted());

    // Drops act only on the main window's plan; this list has none, so the
    // drop is handed nowhere.
    MNGuestsListView::setDroppedDataHandler(&recordDroppedData);
    dropDataHandled = false;
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_list->viewport(), &drop);
    QVERIFY(!dropDataHandled);
}

void tst_GuestsList::tabWrapsToFirstEditableCell()
{
    build();
    // Editing is switched on first, so that the move looks for editable cells.
    m_list->setAllowEdits(true);
    QTreeWidgetItem *lastRow = m_list->topLevelItem(m_list->topLevelItemCount() - 1);
    m_list->setCurrentItem(lastRow, MNGuestsListView::NotesColumn);
    // Notes is the last editable column and this is the bottom row, so the next cell is in row 0.
    // It is Display name and not column 0, because the picture cell cannot be edited.
    const QModelIndex next = m_list->tab(true);
    QCOMPARE(next.row(), 0);
    QCOMPARE(next.column(), int(MNGuestsListView::DisplayNameColumn));
    // Backwards from the first editable cell of the first row: the last row's Notes.
    m_list->setCurrentItem(m_list->topLevelItem(0), MNGuestsListView::DisplayNameColumn);
    const QModelIndex previous = m_list->tab(false);
    QCOMPARE(previous.row(), m_list->topLevelItemCount() - 1);
    QCOMPARE(previous.column(), int(MNGuestsListView::NotesColumn));
    // Assigned is never editable.
    QVERIFY(!m_list->isColumnEditable(MNGuestsListView::AssignedColumn, lastRow));
    QVERIFY(!m_list->isColumnEditable(MNGuestsListView::PictureColumn, lastRow));
    QVERIFY(!m_list->isColumnEditable(MNGuestsListView::EmailColumn, lastRow)); // hidden
}

void tst_GuestsList::listInDialogNeverBecomesActive()
{
    m_plan = buildSmallPlan(*m_doc, true);
    QDialog dialog;
    // The dialog is the parent and deletes the list when it leaves scope, which is before
    // cleanup() drops the document.
    auto *list = new MNGuestsListView(&dialog, m_doc.get());
    // Neither the dialog nor the list is shown, so the rows have to be asked for directly instead
    // of waiting for the list to appear.
    list->populate();
    QCOMPARE(list->topLevelItemCount(), 8);
    // No main window here either way; the call must simply do nothing.
    list->setThisViewActive();
    // Selecting still works after the call that does nothing, so a list in a dialog can be used to
    // pick guests.
    list->topLevelItem(0)->setSelected(true);
    QCOMPARE(list->selectedGuests().size(), 1);
}

MN_TEST_MAIN(tst_GuestsList)
#include "tst_guestslist.moc"

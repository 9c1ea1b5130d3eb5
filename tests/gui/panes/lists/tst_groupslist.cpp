// The groups list: captions, member rows, the group-aware commands, moving
// guests between groups by dropping them, and following the plan.
#include "mnbusylock.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mncontact.h"
#include "mndocument.h"
#include "mndrag.h"
#include "mngroup.h"
#include "mngroupslistview.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnrowicons.h"
#include "mnshellfixture.h"
#include "mntestsupport.h"
#include "mnundostack.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// File-level because the drop handler is a plain function with no access to the test object. It
// outlives a single test, so the test that uses it sets it back to 0 first.
int handedOver = 0;
// Stands in for the import: it ignores the data and only counts the calls, so a test can tell a
// drop that was handed on from one that was refused.
bool countHandedOver(const QMimeData *)
{
    ++handedOver;
    return true;
}

// Collects the text of the top-level rows in display order. Member rows are children of those rows
// and are left out, so a comparison checks the group captions and their sorting together.
QStringList captions(const MNGroupsListView &list)
{
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts.append(list.topLevelItem(i)->text(0));
    return texts;
}

} // namespace

// Runs each test on a fresh small plan, set up in one of two ways. build() makes a bare document
// and list, enough for captions, sorting, selection and commands. buildInMainWindow() makes the
// whole window, which the drop tests need for its undo stack and saved state. In the fixture,
// group 0 is Smith (Ann, Bob), 1 is Jones (Carl, Dora, Eve) and 2 is Brown (Fred); guest 6 belongs
// to no group.
class tst_GroupsList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionsAndMembers();
    void captionFollowsRenameAndMembership();
    void memberPictureTakesTheIconSize();
    void membersSortByAmount();
    void searchFiltersCaptionsOnly();
    void deleteQuestion_data();
    void deleteQuestion();
    void unassignTakesEachGuestOnce();
    void proximityOfGroupMembers();
    void selectionCoversMembers();
    void editableCells();
    void dropOnMemberRowMovesToEndOfGroup();
    void dropOnOwnGroupLeavesNoStep();
    void dropOutsideRowsIsIgnored();
    void filesAreHandedToImport();

private:
    void build();
    void buildInMainWindow();
    // Sends a synthetic drag and drop of the guests to the current view; a null target means a
    // spot near the bottom edge of the pane.
    void dropGuests(const QList<MNGuest *> &guests, QTreeWidgetItem *target);

    // Created first and released last, so it is there for the whole life of the document, list and
    // window. The messages the tests compare are read from it.
    std::unique_ptr<MNShellFixture> m_shell;
    // Set only by build(), as is m_list; both stay empty in the tests that use the main window.
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<MNGroupsListView> m_list;
    std::unique_ptr<MNMainWinImpl> m_window;
    // Not owned, like m_view: they point either at m_doc and m_list or at the window's own
    // document and groups view, so dropGuests() need not know which setup is in use.
    MNDocument *m_plan = nullptr;
    MNGroupsListView *m_view = nullptr;
    // Holds the plan's groups and guests in creation order, which differs from the sorted order of
    // the rows. Its pointers are good only while the document of the current test lives.
    MNPlanFixture m_fixture;
    // The questions asked by configurable warnings during the current test, in the order they came
    // up.
    QStringList m_warnings;
};

void tst_GroupsList::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_warnings.clear();
    // Answers the warning dialogs without showing them to anyone, and keeps their text. The answer
    // 0 lets a deletion go ahead, which deleteQuestion() relies on when it counts the guests left.
    setConfigurableWarningTestHook([this](MNConfigurableWarningDlgImpl &dialog) {
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("m_message"));
        // A dialog without the label still adds an empty entry, so the comparison of the recorded
        // questions fails instead of the hook crashing.
        m_warnings.append(label ? label->text() : QString());
        return 0;
    });
}

void tst_GroupsList::cleanup()
{
    // The list goes before the document it was built on, and the shell goes last. The two plain
    // pointers are cleared so that none is left pointing at a deleted object.
    m_list.reset();
    m_doc.reset();
    m_window.reset();
    m_plan = nullptr;
    m_view = nullptr;
    m_shell.reset();
}

void tst_GroupsList::build()
{
    m_doc = std::make_unique<MNDocument>();
    m_fixture = buildSmallPlan(*m_doc, true);
    m_list = std::make_unique<MNGroupsListView>(nullptr, m_doc.get());
    m_list->resize(900, 500);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    // The rows are filled by an explicit refresh, because the plan is built with its signals
    // blocked and the list hears nothing of it.
    m_list->updateOnRefresh();
    m_plan = m_doc.get();
    m_view = m_list.get();
}

void tst_GroupsList::buildInMainWindow()
{
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_plan = m_window->getDocument();
    m_fixture = buildSmallPlan(*m_plan, true);
    // The plan built with signals blocked is where the history starts.
    markPlanSaved(m_plan);
    // The groups view has to be the visible page of the left pane, since the drops are aimed at
    // positions in its viewport. The check on isVisible() below proves that tab 1 is the right
    // one.
    auto *left = m_window->findChild<MNLeftTab *>(QStringLiteral("leftPane"));
    QVERIFY(left);
    left->show();
    left->setCurrentIndex(1);
    m_view = m_window->getGroupsView();
    QVERIFY(m_view && m_view->isVisible());
    m_view->updateOnRefresh();
}

void tst_GroupsList::dropGuests(const QList<MNGuest *> &guests, QTreeWidgetItem *target)
{
    // Used only to encode the guests in the format the list expects; no drag is started, so no
    // real mouse movement is needed.
    MNDrag drag(m_plan, guests, m_view->viewport());
    auto *data = new QMimeData;
    data->setData(MNDrag::guestMimeType(), drag.encodedData());
    // The height comes from the middle of the target row, in viewport coordinates, so the row must
    // not sit under a collapsed parent. Without a target the point is 3 pixels above the bottom
    // edge, which is free of rows only if the list is short enough.
    const QPoint at = target ? QPoint(20, m_view->visualItemRect(target).center().y())
                             : QPoint(5, m_view->viewport()->height() - 3);
    // Qt delivers a drop only to the widget that accepted the drag's entry.
    QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &drop);
    // The events do not take ownership of the data. sendEvent() returns only after the event has
    // been handled, so nothing uses the data any more.
    delete data;
}

void tst_GroupsList::captionsAndMembers()
{
    build();
    QCOMPARE(m_list->headerLabels().first(), QStringLiteral("Group name"));
    QCOMPARE(m_list->columnWidth(0), 200);
    QCOMPARE(m_list->sortKeys(), (QList<MNSortKey> { { 0, Qt::AscendingOrder } }));
    // Groups were created as Smith, Jones, Brown but are listed by name, each with its member
    // count in brackets.
    QCOMPARE(captions(*m_list), (QStringList { "Brown (1)", "Jones (3)", "Smith (2)" }));
    MNGroupListViewItem *jones = m_list->findGroupItem(m_fixture.groups.at(1));
    QVERIFY(jones && jones->isExpanded() && jones->isFirstColumnSpanned());
    QCOMPARE(jones->childCount(), 3);
    // Guests without a group have no row here.
    QVERIFY(!m_list->findGuestItem(m_fixture.guests.at(6)));
    QCOMPARE(m_list->viewName(), QStringLiteral("groups"));
    QCOMPARE(m_list->searchHintText(), QStringLiteral("Search group names"));
}

void tst_GroupsList::captionFollowsRenameAndMembership()
{
    build();
    MNGroup *smith = m_fixture.groups.at(0);
    MNPlanBuilder(*m_doc).guest(QStringLiteral("Cy"), QStringLiteral("Smith")).group(smith).add();
    // The new guest is announced by hand, which makes the list recount: two Smiths plus Cy give 3.
    emit m_doc->eventEditGroups({ smith });
    QCOMPARE(m_list->findGroupItem(smith)->text(0), QStringLiteral("Smith (3)"));
    m_doc->renameGroup(smith, QStringLiteral("Smyth"));
    QCOMPARE(m_list->findGroupItem(smith)->text(0), QStringLiteral("Smyth (3)"));
    // Moving Fred to the Smyths moves his row under their group row.
    m_doc->moveGuestsToGroup(smith, { m_fixture.guests.at(5) });
    MNGuestListViewItem *fred = m_list->findGuestItem(m_fixture.guests.at(5));
    QVERIFY(fred);
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(fred->parent(), static_cast<QTreeWidgetItem *>(m_list->findGroupItem(smith)));
    QCOMPARE(m_list->findGroupItem(smith)->text(0), QStringLiteral("Smyth (4)"));
    // Fred was the only Brown. The emptied group keeps its row and shows a count of 0.
    QCOMPARE(m_list->findGroupItem(m_fixture.groups.at(2))->text(0), QStringLiteral("Brown (0)"));
}

// Members sort by the amounts their Currency column holds, not by the
// shown text, where "1,234.50" comes before "7.25".
void tst_GroupsList::membersSortByAmount()
{
    build();
    m_doc->setCustomFields({ MNCustomGuestField(MNGuestProperty::Currency, "Gift", {}, QVariant(),
                                                QString(), 1.0, 0) },
                           {}, true);
    // Read back from the document so that the values are set with the field the plan holds.
    const MNCustomGuestField gift = m_doc->customFields().first();
    // In guest order: Ann 20000, Bob nothing, Carl 1234.50, Dora 7.25, Eve -3.
    const QStringList amounts = { "20000.00", "", "1234.50", "7.25", "-3.00" };
    for (int i = 0; i < amounts.size(); ++i)
        m_fixture.guests.at(i)->setCustomValue(gift, amounts.at(i));
    // The values went straight into the guests, so the list has to be refreshed to show them.
    m_list->updateOnRefresh();
    // Custom fields come after the fixed columns, so the only one here has exactly this index.
    const int column = MNGuestsListView::FixedColumnCount;
    const auto members = [this](int group) {
        QStringList firsts;
        QTreeWidgetItem *row = m_list->findGroupItem(m_fixture.groups.at(group));
        for (int i = 0; row && i < row->childCount(); ++i)
            firsts << row->child(i)->text(MNGuestsListView::FirstColumn);
        return firsts;
    };
    // The first click on a header may sort either way; a second click turns a descending sort
    // round, so the comparison starts from ascending order.
    clickHeader(m_list.get(), column);
    if (m_list->header()->sortIndicatorOrder() == Qt::DescendingOrder)
        clickHeader(m_list.get(), column);
    QCOMPARE(m_list->sortKeys(), (QList<MNSortKey> { { column, Qt::AscendingOrder } }));
    // Within Jones -3 < 7.25 < 1234.50, giving Eve, Dora, Carl. Within Smith, Bob's empty amount
    // comes before Ann's 20000.
    QCOMPARE(members(1), (QStringList { "Eve", "Dora", "Carl" }));
    QCOMPARE(members(0), (QStringList { "Bob", "Ann" }));
}

void tst_GroupsList::memberPictureTakesTheIconSize()
{
    build();
    MNGuest *ann = m_fixture.guests.at(0);
    // The picture is only 4 by 4 pixels, much smaller than a row icon, so it has to be scaled up
    // to fill the square.
    ann->setPicture(m_doc->addGuestPicture(
            MNPixmap(filledPixmap(4, 4, Qt::red), QStringLiteral("dot"), QString())));
    emit m_doc->eventEditGuests({ ann });

    // Drawn over the whole icon square, like Bob's default picture beside it.
    const QSize side = rowIconSize(*m_list);
    const QIcon icon = m_list->findGuestItem(ann)->icon(MNGuestsListView::PictureColumn);
    // QIcon does not enlarge a pixmap by itself: an icon made straight from the small picture
    // would report a smaller size than the one asked for.
    QCOMPARE(icon.actualSize(side), side);
    QCOMPARE(m_list->findGuestItem(m_fixture.guests.at(1))
                     ->icon(MNGuestsListView::PictureColumn)
                     .actualSize(side),
             side);
    // A red corner pixel shows that the picture reaches the edge and is not centred in an empty
    // square.
    QCOMPARE(rowIconImage(icon, *m_list).pixelColor(0, 0), QColor(Qt::red));
}

void tst_GroupsList::searchFiltersCaptionsOnly()
{
    build();
    // Lower case on purpose: the search finds "Jones" regardless of case. Its members stay visible
    // although their own first names do not contain the text.
    m_list->setFilterText(QStringLiteral("jon"));
    MNGroupListViewItem *jones = m_list->findGroupItem(m_fixture.groups.at(1));
    QVERIFY(!jones->isHidden());
    QVERIFY(m_list->findGroupItem(m_fixture.groups.at(0))->isHidden());
    for (int i = 0; i < jones->childCount(); ++i)
        QVERIFY(!jones->child(i)->isHidden());
    // A member's name is not searched.
    m_list->setFilterText(QStringLiteral("Carl"));
    QCOMPARE(m_list->visibleItemCount(true), 0);
}

void tst_GroupsList::deleteQuestion_data()
{
    QTest::addColumn<QList<int>>("groups");
    QTest::addColumn<QList<int>>("guests");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("guestsLeft");
    // The plan has 8 guests. Deleting Jones takes its 3 members along, and Ann goes as a guest of
    // her own: 8 - 3 - 1 = 4.
    QTest::newRow("group of 3 and a guest of another")
            << QList<int> { 1 } << QList<int> { 0 } << "Delete 1 group(s) + 1 guest(s)?" << 4;
    // Carl is already covered by his group, so he is neither named in the question nor counted
    // twice: 8 - 3 = 5.
    QTest::newRow("group and its own member")
            << QList<int> { 1 } << QList<int> { 2 } << "Delete 1 group(s)?" << 5;
    // With no group selected the question leaves out the group part.
    QTest::newRow("guests only") << QList<int> {} << QList<int> { 0, 5 } << "Delete 2 guest(s)?"
                                 << 6;
}

void tst_GroupsList::deleteQuestion()
{
    QFETCH(QList<int>, groups);
    QFETCH(QList<int>, guests);
    QFETCH(QString, question);
    QFETCH(int, guestsLeft);
    build();
    for (int g : groups)
        m_list->findGroupItem(m_fixture.groups.at(g))->setSelected(true);
    for (int g : guests)
        m_list->findGuestItem(m_fixture.guests.at(g))->setSelected(true);
    QVERIFY(m_list->canDelete());
    m_list->deleteSelection();
    QCOMPARE(m_warnings, QStringList { question });
    QCOMPARE(m_doc->guestCount(), guestsLeft);
}

void tst_GroupsList::unassignTakesEachGuestOnce()
{
    build();
    // Dora is locked and must keep her seat, while the other members of her group are unassigned.
    m_doc->setGuestLocked(m_fixture.guests.at(3), true, true); // Dora
    MNGroupListViewItem *jones = m_list->findGroupItem(m_fixture.groups.at(1));
    jones->setSelected(true);
    // Carl is now covered twice, by his group's row and by his own.
    m_list->findGuestItem(m_fixture.guests.at(2))->setSelected(true); // Carl, a member
    QVERIFY(m_list->canUnassign());
    m_list->unassignSelection();
    QVERIFY(!m_doc->findGuest(m_fixture.guests.at(2)));
    QVERIFY(m_doc->findGuest(m_fixture.guests.at(3)));
    // One message for the whole command, counting Dora once.
    QCOMPARE(m_shell->messages().texts(),
             QStringList { "1 locked guest(s) not unassigned. You must unlock guests "
                           "before unassigning." });
}

void tst_GroupsList::proximityOfGroupMembers()
{
    build();
    // The group row stands for its two members, Ann and Bob, who form the pair whose proximity is
    // set.
    m_list->findGroupItem(m_fixture.groups.at(0))->setSelected(true);
    m_list->setSelectionProximity(MNGuest::NotNearTo);
    QCOMPARE(m_doc->proximity(m_fixture.guests.at(0), m_fixture.guests.at(1)),
             int(MNGuest::NotNearTo));
    QVERIFY(m_shell->messages().texts().isEmpty());
    // Needed because setSelected() adds to the selection: with Ann and Bob still in it there would
    // be three guests and no message.
    m_list->clearSelection();
    m_list->findGroupItem(m_fixture.groups.at(2))->setSelected(true); // Brown: Fred alone
    m_list->setSelectionProximity(MNGuest::NotNearTo);
    QCOMPARE(m_shell->messages().texts(),
             QStringList { "You must select at least 2 guests to set their "
                           "proximity." });
}

void tst_GroupsList::selectionCoversMembers()
{
    build();
    m_list->findGroupItem(m_fixture.groups.at(1))->setSelected(true);
    m_list->findGuestItem(m_fixture.guests.at(0))->setSelected(true);
    const QList<MNGuest *> selected = m_list->selectedGuests();
    QCOMPARE(selected.size(), 4);
    // Ann comes first although her row is below the Jones rows and was selected last, so the
    // result follows neither the rows nor the order of selection.
    QCOMPARE(selected.first(), m_fixture.guests.at(0));
    QList<MNGuest *> guests, seated;
    QList<MNTable *> tables;
    QList<TableSeat> seats;
    m_list->getSelection(guests, seated, tables, seats);
    QCOMPARE(guests.size(), 4);
    QCOMPARE(seated.size(), 3); // Eve has no seat
    QVERIFY(m_list->hasSelectedGuests());
    QSignalSpy hover(m_list.get(), &MNGuestsListView::hoveringOver);
    // Hovering over a group row reports its three members, as if they were all under the mouse.
    m_list->reportHoverItem(m_list->findGroupItem(m_fixture.groups.at(1)));
    QCOMPARE(hover.takeFirst().at(0).value<QList<MNGuest *>>().size(), 3);
}

void tst_GroupsList::editableCells()
{
    build();
    QTreeWidgetItem *group = m_list->findGroupItem(m_fixture.groups.at(0));
    QTreeWidgetItem *member = m_list->findGuestItem(m_fixture.guests.at(0));
    // The two kinds of row are opposites here: a group can be edited only in its caption column, a
    // member not there but in the column after it.
    QVERIFY(m_list->isColumnEditable(0, group));
    QVERIFY(!m_list->isColumnEditable(1, group));
    QVERIFY(!m_list->isColumnEditable(0, member));
    QVERIFY(m_list->isColumnEditable(1, member));
}

void tst_GroupsList::dropOnMemberRowMovesToEndOfGroup()
{
    buildInMainWindow();
    MNGroup *jones = m_fixture.groups.at(1);
    MNGuest *ann = m_fixture.guests.at(0);
    MNGuest *bob = m_fixture.guests.at(1);
    QTreeWidgetItem *carlRow = m_view->findGuestItem(m_fixture.guests.at(2));
    QVERIFY(carlRow);
    dropGuests({ ann }, carlRow);
    QCOMPARE(m_plan->groupOf(ann), jones);
    // Dropped on Carl, the first Jones, Ann still ends up behind Eve: the row under the mouse
    // picks the group, not the place within it.
    QCOMPARE(jones->guests().last(), ann);
    QCOMPARE(m_shell->messages().texts(),
             QStringList { "The guest is added as the last member in the group.\n"
                           "You can change the member order in the 'Group "
                           "Properties' window." });
    QCOMPARE(m_view->findGroupItem(jones)->text(0), QStringLiteral("Jones (4)"));
    auto *undo = m_window->findChild<MNUndoStack *>();
    QVERIFY(undo);
    QCOMPARE(undo->label(0), QStringLiteral("Drag guest to group(s)"));

    // The warning is shown once only.
    m_shell->messages().clear();
    // This time the target is the group row itself, looked up afresh because the first drop
    // changed the rows. Bob was the last Smith, so that group falls to 0.
    dropGuests({ bob }, m_view->findGroupItem(jones));
    QCOMPARE(m_plan->groupOf(bob), jones);
    QVERIFY(m_shell->messages().texts().isEmpty());
    QCOMPARE(m_view->findGroupItem(m_fixture.groups.at(0))->text(0), QStringLiteral("Smith (0)"));
}

void tst_GroupsList::dropOnOwnGroupLeavesNoStep()
{
    buildInMainWindow();
    // Gives needsSaving() a known start of false, so that a true value afterwards could only come
    // from the drop.
    markPlanSaved(m_plan);
    auto *undo = m_window->findChild<MNUndoStack *>();
    // The window may have no undo stack yet; that counts as no steps, both here and after the
    // drop.
    const int before = undo ? undo->count() : 0;
    // A copy of the order before the drop. Carl comes first, so taking him out and adding him
    // again at the end would show up as a difference.
    const QList<MNGuest *> members = m_fixture.groups.at(1)->guests();
    dropGuests({ m_fixture.guests.at(2) }, m_view->findGroupItem(m_fixture.groups.at(1)));
    // Nothing changed: no step to undo and nothing to save.
    undo = m_window->findChild<MNUndoStack *>();
    QCOMPARE(undo ? undo->count() : 0, before);
    QVERIFY(!m_plan->needsSaving());
    QCOMPARE(m_fixture.groups.at(1)->guests(), members);
    QVERIFY(m_shell->messages().texts().isEmpty());
}

void tst_GroupsList::dropOutsideRowsIsIgnored()
{
    buildInMainWindow();
    // Collapse every group so the bottom of the pane is empty.
    m_view->collapseAll();
    auto *undo = m_window->findChild<MNUndoStack *>();
    const int before = undo ? undo->count() : 0;
    dropGuests({ m_fixture.guests.at(0) }, nullptr);
    undo = m_window->findChild<MNUndoStack *>();
    QCOMPARE(undo ? undo->count() : 0, before);
    QCOMPARE(m_plan->groupOf(m_fixture.guests.at(0)), m_fixture.groups.at(0));
}

void tst_GroupsList::filesAreHandedToImport()
{
    buildInMainWindow();
    MNGuestsListView::setDroppedDataHandler(&countHandedOver);
    handedOver = 0;
    // Lives on the stack and serves both drops, since the events only borrow it.
    QMimeData file;
    file.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/guests.csv")) });
    const QPoint at(20, 20);
    auto drop = [this, &file, at] {
        QDragEnterEvent enter(at, Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent event(QPointF(at), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &event);
    };
    drop();
    QCOMPARE(handedOver, 1);
    // While another command runs the drop is refused with the busy message.
    {
        // The lock holds until the end of this block, so only the second drop meets it. The drag's
        // entry is still accepted then; the refusal comes with the drop itself.
        MNBusyLock busy;
        drop();
    }
    QCOMPARE(handedOver, 1);
    // Exactly one message for two drops: the first, successful one says nothing.
    QCOMPARE(m_shell->messages().texts().size(), 1);
    QVERIFY(m_shell->messages().texts().first().startsWith(
            QStringLiteral("The application is currently busy with another task.")));
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included after
// it.
MN_TEST_MAIN(tst_GroupsList)
#include "tst_groupslist.moc"

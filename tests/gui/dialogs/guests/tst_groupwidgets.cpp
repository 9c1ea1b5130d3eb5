// The group widgets: moving members with Up and Down, the order stored by
// Group Properties, and the group chooser switching between a new and an
// existing group.
#include "mndocument.h"
#include "mngroup.h"
#include "mngroupmemberssortwidgetimpl.h"
#include "mngroupwidgetimpl.h"
#include "mnguest.h"
#include "mnguestdlgimpl.h"
#include "mnmainwinimpl.h"
#include "mnobject.h"
#include "mnshellfixture.h"
#include "mntestmain.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>
#include <QLabel>

namespace {

// Checks the widget that reorders a group's members, the group chooser, and Group Properties,
// which joins them to the plan. The helpers build a group straight in the document, turn guests
// into a list of first names, and select rows by position. The sort widget reorders a list of its
// own and signals modified; the plan's order changes when the dialog's OK is pressed. Each test
// gets a fresh shell fixture.
MNGroup *familyOf(MNDocument &doc, const QStringList &firsts)
{
    MNGroup *group =
            doc.addGroup(newObjectId(), MNGroupContact(), QStringLiteral("Fam"), QString());
    for (const QString &first : firsts)
        doc.addGuest(newObjectId(), false, first, QString(), first, QStringLiteral("Fam"),
                     QString(), QString(), 1, 0, false, QString(), MNPixmap(), false,
                     MNGuest::RsvpAccepted, QString(), MNGuestContact(), {}, group, false);
    return group;
}

// Orders are compared as lists of first names, so a failure prints readable text instead of
// pointers.
QStringList names(const QList<MNGuest *> &guests)
{
    QStringList list;
    for (const MNGuest *guest : guests)
        list << guest->firstName();
    return list;
}

// The old selection is cleared first because setSelected() adds to it. Rows count from 0 and must
// exist, since topLevelItem() returns null outside the list.
void select(MNGroupMembersSortWidgetImpl &widget, const QList<int> &rows)
{
    widget.m_membersListWidget->clearSelection();
    for (int row : rows)
        widget.m_membersListWidget->topLevelItem(row)->setSelected(true);
}

} // namespace

class tst_GroupWidgets : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void moves_data();
    void moves();
    void buttonStates();
    void groupPropertiesStoresOrder();
    void chooserSwitches();
    void tabOrder();

private:
    std::unique_ptr<MNShellFixture> m_shell;
};

void tst_GroupWidgets::init()
{
    m_shell = std::make_unique<MNShellFixture>();
}

void tst_GroupWidgets::cleanup()
{
    m_shell.reset();
}

void tst_GroupWidgets::moves_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("order");
    // Each selected row moves one place and the selected rows keep their order among themselves.
    // Rows 1 and 2 pass A as a block, giving B C A D. Rows 1 and 3 each swap with the row above,
    // giving B A D C.
    QTest::newRow("block up") << true << QList<int> { 1, 2 } << QStringList { "B", "C", "A", "D" };
    QTest::newRow("apart up") << true << QList<int> { 1, 3 } << QStringList { "B", "A", "D", "C" };
    QTest::newRow("apart down") << false << QList<int> { 0, 2 }
                                << QStringList { "B", "A", "D", "C" };
    // The last row has nowhere to go, so the order stays the same.
    QTest::newRow("last down") << false << QList<int> { 3 } << QStringList { "A", "B", "C", "D" };
}

void tst_GroupWidgets::moves()
{
    QFETCH(bool, up);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, order);
    MNGroup *group = familyOf(*m_shell->document(), { "A", "B", "C", "D" });
    MNGroupMembersSortWidgetImpl widget;
    widget.setGroup(group);
    // isHidden() is used because the widget is not shown here, and isVisible() would be false for
    // its children whatever their own state.
    QVERIFY(!widget.m_upButton->isHidden());
    select(widget, selected);
    QSignalSpy modified(&widget, &MNGroupMembersSortWidgetImpl::modified);
    // The slots are called directly, since a click on a disabled button does nothing and the "last
    // down" row would not get through.
    if (up)
        widget.onUpClicked();
    else
        widget.onDownClicked();
    QCOMPARE(names(widget.orderedMembers()), order);
    // The signal comes once per call, not once per moved row, and also in the "last down" row,
    // where the order stays as it was.
    QCOMPARE(modified.size(), 1);
    // The moved rows stay selected.
    QCOMPARE(widget.m_membersListWidget->selectedItems().size(), selected.size());
    // The plan is untouched.
    QCOMPARE(names(group->guests()), (QStringList { "A", "B", "C", "D" }));
}

void tst_GroupWidgets::buttonStates()
{
    MNGroupMembersSortWidgetImpl empty;
    empty.setGroup(familyOf(*m_shell->document(), {}));
    QVERIFY(empty.m_upButton->isHidden());

    MNGroupMembersSortWidgetImpl widget;
    widget.setGroup(familyOf(*m_shell->document(), { "A", "B", "C" }));
    select(widget, { 0 });
    QVERIFY(!widget.m_upButton->isEnabled());
    QVERIFY(widget.m_downButton->isEnabled());
    // A selection that touches the first row disables Up, and one that touches the last disables
    // Down, even if another selected row could still move. Rows 0 and 2 of three therefore disable
    // both.
    select(widget, { 0, 2 });
    QVERIFY(!widget.m_upButton->isEnabled());
    QVERIFY(!widget.m_downButton->isEnabled());
    select(widget, { 1 });
    QVERIFY(widget.m_upButton->isEnabled());
    QVERIFY(widget.m_downButton->isEnabled());
}

void tst_GroupWidgets::groupPropertiesStoresOrder()
{
    MNDocument *doc = m_shell->document();
    MNGroup *group = familyOf(*doc, { "A", "B", "C", "D" });
    MNGuestDlgImpl dialog(m_shell->window(), doc, group);
    MNGroupMembersSortWidgetImpl *order = dialog.groupWidget()->m_groupMembersOrderWidget;
    QVERIFY(!dialog.isModified());
    select(*order, { 1, 3 });
    // B and D each rise one place, giving B A D C. The dialog learns of it at once through
    // isModified(), while the plan takes the order on OK.
    order->onUpClicked();
    QVERIFY(dialog.isModified());
    auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"));
    box->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(names(doc->groupMembers(group)), (QStringList { "B", "A", "D", "C" }));
}

void tst_GroupWidgets::chooserSwitches()
{
    MNGroupWidgetImpl widget;
    // With no group to choose from, the chooser is hidden and the label asks for a name. Setting
    // group names brings the choice between a new group, index 0, and an existing one, index 1.
    QCOMPARE(widget.m_groupNewAddLabel->text(), QStringLiteral("Name:"));
    QVERIFY(widget.m_newAddGroupComboBox->isHidden());
    widget.setGroupNames({ QStringLiteral("Browns") });
    QCOMPARE(widget.m_groupNewAddLabel->text(), QStringLiteral("Group:"));
    widget.m_groupNameEdit->setText(QStringLiteral("Mine"));
    widget.m_groupNotesEdit->setPlainText(QStringLiteral("n"));
    widget.m_newAddGroupComboBox->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which QComboBox keeps for the user's choice, so
    // the test emits it itself.
    emit widget.m_newAddGroupComboBox->activated(1);
    QVERIFY(widget.m_groupNameEdit->isHidden());
    QVERIFY(!widget.m_groupNameCombo->isHidden());
    QVERIFY(widget.m_groupNotesEdit->toPlainText().isEmpty());
    QVERIFY(!widget.m_groupMembersOrderWidget->isEnabled());
    widget.m_newAddGroupComboBox->setCurrentIndex(0);
    emit widget.m_newAddGroupComboBox->activated(0);
    // The name typed for a new group survives the detour through an existing one.
    QCOMPARE(widget.m_groupNameEdit->text(), QStringLiteral("Mine"));
    QVERIFY(widget.m_groupNotesEdit->isEnabled());
}

void tst_GroupWidgets::tabOrder()
{
    MNGroupWidgetImpl widget;
    widget.setGroupNames({ QStringLiteral("Browns") });
    widget.show();
    // Without an active window there is no focus widget, and the key clicks below would have no
    // target.
    QVERIFY(QTest::qWaitForWindowActive(&widget));
    // The widgets Tab reaches, from the chooser on.
    widget.m_newAddGroupComboBox->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), widget.m_newAddGroupComboBox);
    QList<QWidget *> reached;
    // Stops inside the members widget count as that one widget, and repeats in a row are merged,
    // so its inner layout does not matter. Eight presses leave room for several inner stops and
    // still end the loop if the address is not reached. Tab must also leave the notes editor
    // instead of being typed into it.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        if (widget.m_groupMembersOrderWidget->isAncestorOf(focus))
            focus = widget.m_groupMembersOrderWidget;
        if (reached.isEmpty() || reached.last() != focus)
            reached << focus;
        if (focus == widget.m_address1Edit)
            break;
    }
    const QList<QWidget *> expected = { widget.m_groupNameEdit, widget.m_groupNotesEdit,
                                        widget.m_stampButton, widget.m_groupMembersOrderWidget,
                                        widget.m_address1Edit };
    QCOMPARE(reached, expected);
}

MN_TEST_MAIN(tst_GroupWidgets)
#include "tst_groupwidgets.moc"

/*
 * Lets the user put the members of a group in order by dragging rows or with the Up and Down
 * buttons. setGroup() fills the list and stores each guest's pointer in its row; the order then
 * lives in the rows alone, and orderedMembers() reads it back. The group itself is not changed
 * here: modified() tells the owner that there may be a new order to fetch. The guests are not
 * owned and must outlive their rows.
 */
#include "mngroupmemberssortwidgetimpl.h"

#include "mnfiles.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnpixmap.h"
#include "mnsharedwidgets.h"
#include "mnsignalblocker.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {

// setGroup() stored the pointer as void *, so it has to be taken out as that type before the cast.
// No item gives null.
MNGuest *rowGuest(const QTreeWidgetItem *item)
{
    return item ? static_cast<MNGuest *>(item->data(0, Qt::UserRole).value<void *>()) : nullptr;
}

} // namespace

MNGroupMembersListWidget::MNGroupMembersListWidget(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setSortingEnabled(false);
    connect(header(), &QHeaderView::sectionClicked, this, &MNGroupMembersListWidget::headerClicked);
}

// The base class moves the rows first, so listeners to itemDropped() see the new order. The signal
// comes even if the drop left the rows as they were.
void MNGroupMembersListWidget::dropEvent(QDropEvent *event)
{
    QTreeWidget::dropEvent(event);
    emit itemDropped();
}

// A row with an icon in the sort column goes before one without; otherwise the texts decide. In
// the VIP column, which has no text, starred rows come first and rows of the same kind count as
// equal. An item outside a tree compares by column 0.
bool MemberListItem::operator<(const QTreeWidgetItem &other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    const bool mine = !icon(column).isNull();
    const bool theirs = !other.icon(column).isNull();
    if (mine != theirs)
        return mine;
    return text(column) < other.text(column);
}

MNGroupMembersSortWidgetImpl::MNGroupMembersSortWidgetImpl(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MNGroupMembersSortWidget"));
    m_membersListWidget = new MNGroupMembersListWidget(this);
    m_membersListWidget->setObjectName(QStringLiteral("m_membersListWidget"));
    m_membersListWidget->setToolTip(
            tr("The order in which members of a group are listed in the 'Table Chart', 'Guest "
               "Chart' and 'Stationery' panes."));
    m_membersListWidget->setHeaderLabels({ QString(), tr("Title"), tr("First"), tr("Last"),
                                           tr("Suffix"), tr("VIP"), tr("Gender"), tr("Age"),
                                           tr("Notes") });
    // One width for each of the nine header labels; the labels, this array and the loop limit must
    // change together.
    const int widths[] = { 40, 60, 100, 100, 90, 40, 90, 90, 240 };
    for (int column = 0; column < 9; ++column)
        m_membersListWidget->setColumnWidth(column, widths[column]);

    // Buttons start hidden and disabled: setGroup() shows them once there are rows, and
    // onSelectionChanged() enables them.
    const auto button = [this](const char *name, const QString &text, const char *icon,
                               const QString &tip) {
        auto *b = new MNToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setIcon(QIcon(cachedPixmap(QLatin1String(icon))));
        b->setToolTip(tip);
        b->setEnabled(false);
        b->hide();
        return b;
    };
    m_upButton = button("m_upButton", tr("Up"), ":/pngs/up_arrow_32.png",
                        tr("Move the selected guests up the display order."));
    m_downButton = button("m_downButton", tr("Down"), ":/pngs/down_arrow_32.png",
                          tr("Move the selected guests down the display order."));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_membersListWidget, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_upButton);
    buttons->addWidget(m_downButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(m_upButton, &QToolButton::clicked, this, &MNGroupMembersSortWidgetImpl::onUpClicked);
    connect(m_downButton, &QToolButton::clicked, this,
            &MNGroupMembersSortWidgetImpl::onDownClicked);
    connect(m_membersListWidget, &QTreeWidget::itemSelectionChanged, this,
            &MNGroupMembersSortWidgetImpl::onSelectionChanged);
    connect(m_membersListWidget, &MNGroupMembersListWidget::itemDropped, this,
            &MNGroupMembersSortWidgetImpl::onItemDropped);
}

// Replaces the rows, dropping any order not yet fetched. A null group leaves the list empty and
// hides the buttons.
void MNGroupMembersSortWidgetImpl::setGroup(MNGroup *group)
{
    m_group = group;
    m_membersListWidget->clear();
    if (group) {
        for (MNGuest *guest : group->guests()) {
            auto *item = new MemberListItem(m_membersListWidget);
            // Without this a guest could be dropped onto another and become its child, and
            // orderedMembers() reads top-level rows only.
            item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
            item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(guest)));
            item->setIcon(0, QIcon(guest->displayPicture()));
            item->setText(1, guest->title());
            item->setText(2, guest->firstName());
            item->setText(3, guest->lastName());
            item->setText(4, guest->suffix());
            if (guest->isVip())
                item->setIcon(5, QIcon(cachedPixmap(QStringLiteral(":/pngs/star_32.png"))));
            item->setText(6, MNGuest::genderName(guest->gender()));
            item->setText(7, MNGuest::ageName(guest->age()));
            item->setText(8, guest->notes(false));
        }
    }
    const bool rows = m_membersListWidget->topLevelItemCount() > 0;
    m_upButton->setVisible(rows);
    m_downButton->setVisible(rows);
    // Called directly because refilling the list need not emit a selection signal.
    onSelectionChanged();
}

QList<MNGuest *> MNGroupMembersSortWidgetImpl::orderedMembers() const
{
    QList<MNGuest *> members;
    for (int row = 0; row < m_membersListWidget->topLevelItemCount(); ++row) {
        if (MNGuest *guest = rowGuest(m_membersListWidget->topLevelItem(row)))
            members << guest;
    }
    return members;
}

// Moves the selected row into otherRow's place and the other into its own.
void MNGroupMembersSortWidgetImpl::swapRows(int selectedRow, int otherRow)
{
    QTreeWidget *list = m_membersListWidget;
    const int first = qMin(selectedRow, otherRow);
    // The lower row is taken out first, so the upper one keeps its number. For rows 1 and 2, row 2
    // is taken, then row 1, and they go back in the opposite order.
    QTreeWidgetItem *low = list->takeTopLevelItem(first + 1);
    QTreeWidgetItem *high = list->takeTopLevelItem(first);
    list->insertTopLevelItem(first, low);
    list->insertTopLevelItem(first + 1, high);
    // An item loses its selection when taken out of the tree. Only the selected one needs it back,
    // and that now stands at otherRow.
    list->topLevelItem(otherRow)->setSelected(true);
}

void MNGroupMembersSortWidgetImpl::onUpClicked()
{
    {
        MNSignalBlocker blocker(m_membersListWidget);
        QTreeWidget *list = m_membersListWidget;
        // Going down from the top moves a selected block as a whole: in A, B, C with B and C
        // selected, B passes A, then C passes A, giving B, C, A. Selected rows already at the top
        // stay put, as the row above is selected too.
        for (int i = 1; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->isSelected() && !list->topLevelItem(i - 1)->isSelected())
                swapRows(i, i - 1);
        }
    }
    // The list's signals were blocked during the swaps, so the buttons are updated here.
    onSelectionChanged();
    m_membersListWidget->setFocus();
    emit modified();
}

void MNGroupMembersSortWidgetImpl::onDownClicked()
{
    {
        MNSignalBlocker blocker(m_membersListWidget);
        QTreeWidget *list = m_membersListWidget;
        // The mirror of onUpClicked(), from the second last row upwards: with A and B selected in
        // A, B, C, B passes C and then A does, giving C, A, B. Going the other way, A would be
        // held back by the selected B.
        for (int i = list->topLevelItemCount() - 2; i >= 0; --i) {
            if (list->topLevelItem(i)->isSelected() && !list->topLevelItem(i + 1)->isSelected())
                swapRows(i, i + 1);
        }
    }
    onSelectionChanged();
    m_membersListWidget->setFocus();
    emit modified();
}

void MNGroupMembersSortWidgetImpl::onSelectionChanged()
{
    QTreeWidget *list = m_membersListWidget;
    const int count = list->topLevelItemCount();
    const bool any = !list->selectedItems().isEmpty();
    // Up is off once the first row is selected, and Down once the last one is, even if other
    // selected rows could still move.
    m_upButton->setEnabled(any && count > 0 && !list->topLevelItem(0)->isSelected());
    m_downButton->setEnabled(any && count > 0 && !list->topLevelItem(count - 1)->isSelected());
}

void MNGroupMembersSortWidgetImpl::onItemDropped()
{
    // A drop that puts the rows back in the group's own order is not reported. Without a group
    // there is nothing to compare with, so the drop is reported.
    if (!m_group || orderedMembers() != m_group->guests())
        emit modified();
}

void MNGroupMembersSortWidgetImpl::onHeaderClicked() { }

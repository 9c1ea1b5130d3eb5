// The members of one group, one row each, reordered with Up and Down or by
// dragging. It changes nothing in the plan; its holder reads the order.
#pragma once

#include <QList>
#include <QTreeWidget>
#include <QWidget>

class MNGroup;
class MNGuest;
class QToolButton;

class MNGroupMembersListWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit MNGroupMembersListWidget(QWidget *parent = nullptr);

signals:
    void itemDropped();
    void headerClicked();

protected:
    void dropEvent(QDropEvent *event) override;
};

class MemberListItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Rows with an icon in the sort column first, then by its text.
    bool operator<(const QTreeWidgetItem &other) const override;
};

class MNGroupMembersSortWidgetImpl : public QWidget
{
    Q_OBJECT
public:
    explicit MNGroupMembersSortWidgetImpl(QWidget *parent = nullptr);

    void setGroup(MNGroup *group);
    QList<MNGuest *> orderedMembers() const;

    MNGroupMembersListWidget *m_membersListWidget;
    QToolButton *m_upButton;
    QToolButton *m_downButton;

signals:
    void modified();

public slots:
    void onUpClicked();
    void onDownClicked();
    void onSelectionChanged();
    void onItemDropped();
    void onHeaderClicked();

private:
    void swapRows(int selectedRow, int otherRow);

    MNGroup *m_group = nullptr;
};

// The tree widget under every list pane: a view of the plan for the main
// window, with the row a drag hovers over outlined, an empty-pane hint and
// the rules for becoming the active view.
#pragma once

#include "mnview.h"

#include <QGenericArgument>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QTreeWidget>

class MNShellServices;
class MNListViewItem;
class QAbstractScrollArea;

class MNListView : public QTreeWidget, public MNView
{
    Q_OBJECT
public:
    MNListView(QWidget *parent, MNDocument *document);

    // The view commands every list answers alike.
    void editProperties() override;
    void moveToBack() override { }
    bool canMoveToBack() const override { return false; }
    void selectAll() override;
    bool canSelectAll() const override;

    // Selected rows that are not hidden, in tree order.
    QList<MNListViewItem *> selectedListItems() const;
    void updateRow(QTreeWidgetItem *item);
    // Grey centred text over an empty view; nothing for an empty text.
    static void paintEmptyHint(QAbstractScrollArea *view, const QString &text);
    // The next row on the same level; null after the last one.
    QTreeWidgetItem *nextSibling(QTreeWidgetItem *item) const;
    static QTreeWidgetItem *topLevelAncestor(QTreeWidgetItem *item);
    QTreeWidgetItem *firstTopLevelItem() const;
    static QTreeWidgetItem *firstChild(QTreeWidgetItem *item);
    void showAllColumns();
    QTreeWidgetItem *dropTargetItem() const { return m_dropTargetItem; }

    // Whether the main window shows this plan: only then does a list take
    // undo steps and open the main window's dialogs.
    bool isMainWindowDocument() const;
    // The shell when it shows this plan, else null.
    MNShellServices *shell() const;

    // While one lives, the selection changes of a bulk edit (each row removed
    // may move the selection) make the view active once, when the last one
    // ends, not once for every row.
    class SelectionBatch
    {
    public:
        explicit SelectionBatch(MNListView *view);
        ~SelectionBatch();
        SelectionBatch(const SelectionBatch &) = delete;
        SelectionBatch &operator=(const SelectionBatch &) = delete;

    private:
        QPointer<MNListView> m_view;
    };

public slots:
    virtual void setThisViewActive();
    virtual void onItemDoubleClick(QTreeWidgetItem *item) = 0;
    virtual int selectedItemCount() const;
    void onItemSelectionChanged();

protected:
    // A row as the id of the element it shows, and the row of such an id;
    // the selection is kept by these across a replacement of the plan's
    // content. The base knows no rows.
    virtual bool rowIdentity(QTreeWidgetItem *row, MNSelectionIds::Entry &entry) const;
    virtual QTreeWidgetItem *rowOfIdentity(const MNSelectionIds::Entry &entry,
                                           MNElementsById &elements) const;
    MNSelectionIds selectionIds() const override;
    void selectByIds(const MNSelectionIds &ids) override;

    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;

    void clearDropTarget();
    void trackDropTarget(const QPoint &position);

    bool m_leftButtonPressed = false;
    Qt::KeyboardModifiers m_pressModifiers;
    QPoint m_pressPosition;
    QTreeWidgetItem *m_dropTargetItem = nullptr;

private:
    int m_selectionBatchDepth = 0;
    bool m_selectionChangedInBatch = false;
};

// A list that switches between dragging rows and editing cells in place,
// moves the editing cursor over editable cells only, and hides top-level
// rows by a search text, an assigned filter and an RSVP filter.
#pragma once

#include "mnlistview.h"

class MNEditableListView : public MNListView
{
    Q_OBJECT
public:
    MNEditableListView(QWidget *parent, MNDocument *document, bool allowEdits);

    virtual bool allowEdits() const { return m_editsAllowed; }
    virtual void setFilterText(const QString &text);
    // 0 all, 1 only rows not assigned, 2 only assigned rows.
    virtual void setAssignedFilter(int filter);
    // 0 none; n keeps the RSVP state at position n - 1 of the RSVP order.
    virtual void setRsvpFilter(int filter);
    virtual bool isColumnEditable(int column, QTreeWidgetItem *item) const = 0;
    // -1 when no column is editable.
    virtual int firstEditableColumn(QTreeWidgetItem *item) const;
    virtual void applyFilter();
    virtual void applyFilterToItem(QTreeWidgetItem *item);
    virtual int firstSearchColumn() const = 0;
    virtual int lastSearchColumn() const = 0;
    virtual bool isItemAssigned(QTreeWidgetItem *item) const;
    // 6, which matches no RSVP state, for rows that are no guests.
    virtual int itemRsvp(QTreeWidgetItem *item) const;

    QString filterText() const { return m_filterText; }
    int assignedFilter() const { return m_assignedFilter; }
    int rsvpFilter() const { return m_rsvpFilter; }

    using QTreeWidget::showColumn;
    // Shows a column at a usable width (60 when collapsed, else at least 30).
    void showColumn(int column, bool show);
    int visibleItemCount(bool topLevelOnly) const;
    void moveToNextEditableCell(bool wrap);
    QTreeWidgetItem *itemFromIndex(const QModelIndex &index) const
    {
        return QTreeWidget::itemFromIndex(index);
    }

public slots:
    virtual void setAllowEdits(bool allow);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The nearest editable column of the row from start (excluded) in step
    // direction; -1 when none.
    int nextEditableColumnInRow(QTreeWidgetItem *item, int start, int step) const;

    bool m_editsAllowed = false;
    QString m_filterText;
    int m_assignedFilter = 0;
    int m_rsvpFilter = 0;
};

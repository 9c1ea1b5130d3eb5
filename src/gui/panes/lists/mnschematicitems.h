// The rows of the Schematic pane: one per table, one per section of an
// E-shaped table and one per seat. Rows keep the plan objects they stand for,
// never the guest on a seat: that is looked up each time. Rows are told apart
// by their type (MNListViewItem::TableItem, SectionItem, SeatItem).
#pragma once

#include "mnlistviewitem.h"

class MNDocument;
class MNGuest;
class MNTable;

class MNTableListViewItem : public MNListViewItem
{
public:
    MNTableListViewItem(QTreeWidget *parent, MNDocument *document, MNTable *table);
    // A row not yet in a tree, for rebuilds that insert all rows at once; its
    // seat rows write names in nameOrder until the row joins a tree.
    MNTableListViewItem(MNDocument *document, MNTable *table, int nameOrder);

    MNTable *table() const { return m_table; }
    // The table of a table, section or seat row; null for any other row.
    static MNTable *tableOf(const QTreeWidgetItem *item);
    // Name and icon; the section or seat rows when their number changed.
    void refresh();
    // For column 0 the table's plan position padded with blanks to 4
    // characters; empty for other columns.
    QString sortKey(int column) const;
    // Expands the row and its section rows and spans their names over the
    // row; nothing while the row is in no tree.
    void expandRow();
    // The name order given to a row made outside a tree.
    int detachedNameOrder() const { return m_nameOrder; }

    bool operator<(const QTreeWidgetItem &other) const override;
    void showContextMenu(const QPoint &globalPos) override;

private:
    MNDocument *m_document;
    MNTable *m_table;
    int m_nameOrder = 0;
};

class MNSectionListViewItem : public MNListViewItem
{
public:
    MNSectionListViewItem(MNTableListViewItem *parent, MNDocument *document, MNTable *table,
                          int section);
    ~MNSectionListViewItem() override;

    MNTable *table() const { return m_table; }
    int sectionIndex() const { return m_section; }
    void refresh();
    void showContextMenu(const QPoint &) override { }

private:
    MNDocument *m_document;
    MNTable *m_table;
    int m_section;
};

class MNSeatListViewItem : public MNListViewItem
{
public:
    MNSeatListViewItem(QTreeWidgetItem *parent, MNDocument *document, MNTable *table, int seat);

    MNTable *table() const { return m_table; }
    int seatIndex() const { return m_seat; }
    // The guest on the seat now; null for an empty seat or a row without table.
    MNGuest *guest() const;
    bool isLocked() const { return m_locked; }
    bool isStruckOut() const { return m_struckOut; }
    void refresh();
    void showContextMenu(const QPoint &globalPos) override;

    // How a score component reads in its cell: "+3", "-10", "" for 0.
    static QString scoreText(int value);

private:
    void fill();

    MNDocument *m_document;
    MNTable *m_table;
    int m_seat;
    bool m_locked = false;
    bool m_struckOut = false;
};

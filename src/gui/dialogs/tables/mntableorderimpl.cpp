/*
 * Keeps two parallel lists, the rows of the list widget and m_order, so that row i shows the table
 * m_order[i]. Each move button makes the same move in both and hands the landing rows to
 * afterMove, which selects them again and marks the dialog modified. Sorting replaces m_order as a
 * whole and fills the widget from it. The plan's own order is not written before accept.
 */
#include "mntableorderimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnshellservices.h"
#include "mntable.h"
#include "ui_mntableorder.h"

#include <QIcon>
#include <QItemSelectionModel>
#include <QPushButton>

#include <algorithm>

MNTableOrderImpl::MNTableOrderImpl(QWidget *parent, MNDocument *document)
    : MNDialog(parent, true), m_ui(std::make_unique<Ui::MNTableOrder>()), m_document(document)
{
    MNBusyCursor busy;
    m_ui->setupUi(this);
    setupDialog(true);
    m_ui->m_listWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_ui->m_listWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ui->m_listWidget->setIconSize(QSize(16, 16));

    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNTableOrderImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNTableOrderImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_ui->m_listWidget, &QListWidget::itemSelectionChanged, this,
            &MNTableOrderImpl::updateButtons);
    connect(m_ui->m_topButton, &QToolButton::clicked, this, &MNTableOrderImpl::topButton);
    connect(m_ui->m_upButton, &QToolButton::clicked, this, &MNTableOrderImpl::upButton);
    connect(m_ui->m_downButton, &QToolButton::clicked, this, &MNTableOrderImpl::downButton);
    connect(m_ui->m_bottomButton, &QToolButton::clicked, this, &MNTableOrderImpl::bottomButton);
    connect(m_ui->m_sortButton, &QToolButton::clicked, this, &MNTableOrderImpl::sortButton);

    if (m_document)
        m_order = m_document->filteredTables(false, false);
    fillList();
    updateButtons();
    restoreDialogGeometry(this);
    clearModified();
}

// Defined here because the unique_ptr needs the complete Ui::MNTableOrder to delete it, and the
// header only declares that type.
MNTableOrderImpl::~MNTableOrderImpl()
{
    saveWidgetGeometry(this);
}

QString MNTableOrderImpl::helpTopic() const
{
    return QStringLiteral("Table_order_window.htm");
}

void MNTableOrderImpl::fillList()
{
    QListWidget *list = m_ui->m_listWidget;
    list->clear();
    for (MNTable *table : std::as_const(m_order))
        list->addItem(new QListWidgetItem(QIcon(table->icon()), table->name()));
    if (list->count() > 0)
        list->setCurrentRow(0);
}

QList<int> MNTableOrderImpl::selectedRows() const
{
    QList<int> rows;
    const QModelIndexList indexes = m_ui->m_listWidget->selectionModel()->selectedRows();
    for (const QModelIndex &index : indexes)
        rows << index.row();
    // The selection model promises no order, while the move buttons and the first and last checks
    // in updateButtons need ascending rows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MNTableOrderImpl::updateButtons()
{
    const QList<int> rows = selectedRows();
    const int count = m_ui->m_listWidget->count();
    // One selected row at the edge is enough to disable a direction: with rows 0 and 2 of five
    // selected, Top and Up are off, Down and Bottom on.
    const bool up = !rows.isEmpty() && rows.first() != 0;
    const bool down = !rows.isEmpty() && rows.last() != count - 1;
    m_ui->m_topButton->setEnabled(up);
    m_ui->m_upButton->setEnabled(up);
    m_ui->m_downButton->setEnabled(down);
    m_ui->m_bottomButton->setEnabled(down);
    m_ui->m_sortButton->setEnabled(count > 1);
}

void MNTableOrderImpl::swapRows(int first, int second)
{
    QListWidget *list = m_ui->m_listWidget;
    if (first > second)
        std::swap(first, second);
    // The higher row comes out first so that the index of the lower one still holds, and they go
    // back lower first: A B C with rows 1 and 2 becomes A, then A C, then A C B.
    QListWidgetItem *later = list->takeItem(second);
    QListWidgetItem *earlier = list->takeItem(first);
    list->insertItem(first, later);
    list->insertItem(second, earlier);
    m_order.swapItemsAt(first, second);
}

void MNTableOrderImpl::afterMove(const QList<int> &rows)
{
    QListWidget *list = m_ui->m_listWidget;
    {
        // Blocked so that updateButtons runs once below and not for each row selected.
        const QSignalBlocker quiet(list);
        list->clearSelection();
        if (!rows.isEmpty())
            list->setCurrentRow(rows.first(), QItemSelectionModel::NoUpdate);
        for (int row : rows)
            list->item(row)->setSelected(true);
    }
    list->setFocus();
    updateButtons();
    setModified();
}

void MNTableOrderImpl::topButton()
{
    MNBusyCursor busy;
    const QList<int> rows = selectedRows();
    QListWidget *list = m_ui->m_listWidget;
    QList<int> landed;
    // Each selected row, top one first, goes to the next place from the top.
    for (int i = 0; i < rows.size(); ++i) {
        // A move shifts only rows above the next selected one, so the remaining indexes stay
        // right: A B C D E with rows 2 and 4 becomes C A B D E, then C E A B D.
        list->insertItem(i, list->takeItem(rows.at(i)));
        m_order.move(rows.at(i), i);
        landed << i;
    }
    afterMove(landed);
}

void MNTableOrderImpl::upButton()
{
    MNBusyCursor busy;
    const QList<int> rows = selectedRows();
    QList<int> landed;
    // Ascending order lets a block move as one: with rows 1 and 2, A B C becomes B A C, then B C
    // A. Starting from row 2 would change what row 1 holds before its turn.
    for (int row : rows) {
        if (row <= 0)
            continue;
        swapRows(row - 1, row);
        landed << row - 1;
    }
    afterMove(landed);
}

void MNTableOrderImpl::downButton()
{
    MNBusyCursor busy;
    const QList<int> rows = selectedRows();
    const int last = m_ui->m_listWidget->count() - 1;
    QList<int> landed;
    // Descending for the mirrored reason: with rows 0 and 1, A B C becomes A C B, then C A B.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (*it >= last)
            continue;
        swapRows(*it, *it + 1);
        landed << *it + 1;
    }
    afterMove(landed);
}

void MNTableOrderImpl::bottomButton()
{
    MNBusyCursor busy;
    const QList<int> rows = selectedRows();
    QListWidget *list = m_ui->m_listWidget;
    const int last = list->count() - 1;
    // Taken from the bottom up, each selected table goes to the end of what
    // stays above the ones already moved, so they keep their order.
    QList<int> landed;
    for (int i = rows.size() - 1; i >= 0; --i) {
        // With five rows and 0 and 2 selected, the targets are 4 and then 3: A B C D E becomes A B
        // D E C, then B D E A C.
        const int target = last - (rows.size() - 1 - i);
        list->insertItem(target, list->takeItem(rows.at(i)));
        m_order.move(rows.at(i), target);
        landed << target;
    }
    afterMove(landed);
}

void MNTableOrderImpl::sortButton()
{
    MNBusyCursor busy;
    if (m_document)
        m_order = m_document->tablesSortedByName();
    {
        const QSignalBlocker quiet(m_ui->m_listWidget);
        // Selects row 0, so the earlier selection is lost; with signals blocked, the buttons are
        // updated by hand afterwards.
        fillList();
    }
    updateButtons();
    setModified();
}

void MNTableOrderImpl::accept()
{
    MNBusyCursor busy;
    if (m_document && m_order != m_document->tables()) {
        MNShellServices *shell = shellServices();
        // The checkpoint has to come before setTableOrder to hold the old order; without shell
        // services the order is written with no undo step.
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("Re-order tables"));
        m_document->setTableOrder(m_order);
        if (shell)
            shell->settlePlanChangesFor(m_document);
    }
    MNDialog::accept();
}

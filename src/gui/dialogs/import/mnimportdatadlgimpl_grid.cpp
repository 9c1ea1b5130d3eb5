// Reshaping the import grid: rows and columns added, deleted, copied, split
// and joined. Only the grid changes, never the source file.
#include "mnimportdatadlgimpl.h"

#include "mncursors.h"
#include "mnimportcolumns.h"
#include "mnjoincolsdlgimpl.h"
#include "mnmessages.h"
#include "mnsignalblocker.h"
#include "mnsplitcolsdlgimpl.h"
#include "ui_mnimportdatadlg.h"

void MNImportDataDlgImpl::finishEdit(bool busyEdit)
{
    Q_UNUSED(busyEdit)
    update();
    updateButtonStatus();
    m_gridEdited = true;
    setModified(true);
}

void MNImportDataDlgImpl::selectColumnsAgain(const QList<int> &columns)
{
    QTableWidget *table = m_ui->m_previewTable;
    const QAbstractItemView::SelectionMode mode = table->selectionMode();
    table->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const int column : columns)
        table->selectColumn(column);
    table->setSelectionMode(mode);
}

void MNImportDataDlgImpl::addRow()
{
    QTableWidget *table = m_ui->m_previewTable;
    const QList<int> rows = selectedDataRows();
    {
        MNSignalBlocker blocker(table);
        if (rows.isEmpty()) {
            table->insertRow(table->rowCount());
        } else {
            table->clearSelection();
            table->insertRow(rows.last() + 1);
            const QAbstractItemView::SelectionMode mode = table->selectionMode();
            table->setSelectionMode(QAbstractItemView::MultiSelection);
            for (const int row : rows)
                table->selectRow(row);
            table->setSelectionMode(mode);
        }
        if (table->rowCount() == 1) {
            for (int column = 0; column < table->columnCount(); ++column)
                addFieldCombo(column);
        }
    }
    updateRowHeaders();
    fillEmptyCells();
    recountColumns();
    finishEdit(false);
}

void MNImportDataDlgImpl::deleteRow()
{
    QTableWidget *table = m_ui->m_previewTable;
    const QList<int> rows = selectedDataRows();
    if (rows.isEmpty() || table->columnCount() == 0)
        return;
    MNBusyCursor busy;
    {
        MNSignalBlocker blocker(table);
        for (auto it = rows.crbegin(); it != rows.crend(); ++it)
            table->removeRow(*it);
        table->clearSelection();
        table->setCurrentItem(nullptr);
    }
    updateRowHeaders();
    recountColumns();
    updateUnmappedColumnsLabel();
    finishEdit(true);
}

void MNImportDataDlgImpl::insertColumnAt(int column, bool emptyHeader)
{
    QTableWidget *table = m_ui->m_previewTable;
    table->insertColumn(column);
    addFieldCombo(column);
    if (emptyHeader && column < m_columnHeaders.size())
        m_columnHeaders.insert(column, QString());
}

void MNImportDataDlgImpl::addCol()
{
    QTableWidget *table = m_ui->m_previewTable;
    if (table->rowCount() == 0)
        addRow();
    const QList<int> columns = selectedColumns();
    {
        MNSignalBlocker blocker(table);
        if (columns.isEmpty()) {
            table->insertColumn(table->columnCount());
            addFieldCombo(table->columnCount() - 1);
            if (!m_columnHeaders.isEmpty())
                m_columnHeaders.append(QString());
        } else {
            table->clearSelection();
            insertColumnAt(columns.last() + 1);
            selectColumnsAgain(columns);
        }
    }
    updateColumnHeaders();
    fillEmptyCells();
    recountColumns();
    finishEdit(false);
}

void MNImportDataDlgImpl::deleteCol()
{
    QTableWidget *table = m_ui->m_previewTable;
    const QList<int> columns = selectedColumns();
    if (columns.isEmpty())
        return;
    MNBusyCursor busy;
    {
        MNSignalBlocker blocker(table);
        for (auto it = columns.crbegin(); it != columns.crend(); ++it) {
            table->removeColumn(*it);
            if (*it < m_columnHeaders.size())
                m_columnHeaders.removeAt(*it);
        }
        table->clearSelection();
        table->setCurrentItem(nullptr);
    }
    updateColumnHeaders();
    recountColumns();
    updateUnmappedColumnsLabel();
    finishEdit(true);
}

void MNImportDataDlgImpl::onCopyCols()
{
    QTableWidget *table = m_ui->m_previewTable;
    const QList<int> columns = selectedColumns();
    if (columns.isEmpty())
        return;
    MNBusyCursor busy;
    if (table->rowCount() == 0)
        addRow();
    {
        MNSignalBlocker blocker(table);
        for (auto it = columns.crbegin(); it != columns.crend(); ++it) {
            const int from = *it;
            const bool hasHeader = from < m_columnHeaders.size();
            const QString header = m_columnHeaders.value(from);
            insertColumnAt(from + 1, false);
            if (hasHeader)
                m_columnHeaders.insert(from + 1, header);
            for (int row = 1; row < table->rowCount(); ++row) {
                if (const QTableWidgetItem *item = table->item(row, from))
                    table->setItem(row, from + 1, new QTableWidgetItem(item->text().trimmed()));
            }
        }
    }
    updateColumnHeaders();
    fillEmptyCells();
    recountColumns();
    finishEdit(true);
}

void MNImportDataDlgImpl::onJoinCols()
{
    const QList<int> columns = selectedColumns();
    if (columns.size() > 4) {
        showCriticalMessage(tr("The maximum number of columns you can join in one operation is "
                               "%1.\nDo multiple join operations to join more columns.")
                                    .arg(4),
                            tr("OK"));
        return;
    }
    if (columns.size() < 2)
        return;
    MNJoinColsDlgImpl dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    MNBusyCursor busy;
    QTableWidget *table = m_ui->m_previewTable;
    const int target = columns.last() + 1;
    const QList<int> order = dialog.chosenOrder();
    const QString separator = dialog.separator();
    const bool keepEmpty = dialog.keepsEmptyCells();
    {
        MNSignalBlocker blocker(table);
        insertColumnAt(target);
        for (int row = 1; row < table->rowCount(); ++row) {
            QStringList texts;
            for (const int column : order) {
                if (const QTableWidgetItem *item = table->item(row, column))
                    texts.append(item->text());
            }
            table->setItem(row, target,
                           new QTableWidgetItem(joinCellTexts(texts, separator, keepEmpty)));
        }
    }
    updateColumnHeaders();
    fillEmptyCells();
    recountColumns();
    updateUnmappedColumnsLabel();
    table->clearSelection();
    table->selectColumn(target);
    finishEdit(true);
}

void MNImportDataDlgImpl::onSplitCols()
{
    const QList<int> columns = selectedColumns();
    if (columns.isEmpty())
        return;
    MNSplitColsDlgImpl dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    MNBusyCursor busy;
    QTableWidget *table = m_ui->m_previewTable;
    QList<int> made;
    {
        MNSignalBlocker blocker(table);
        for (auto it = columns.crbegin(); it != columns.crend(); ++it) {
            const int column = *it;
            const int parts = dialog.partCount(column);
            for (int i = 0; i < parts; ++i) {
                insertColumnAt(column + 1);
                for (int &earlier : made)
                    ++earlier;
            }
            for (int row = 1; row < table->rowCount(); ++row) {
                const QTableWidgetItem *item = table->item(row, column);
                const QStringList texts = item ? dialog.splitText(item->text()) : QStringList();
                for (int i = 0; i < parts; ++i)
                    table->setItem(row, column + 1 + i, new QTableWidgetItem(texts.value(i)));
            }
            QList<int> mine;
            for (int i = 0; i < parts; ++i)
                mine.append(column + 1 + i);
            made = mine + made;
        }
    }
    updateColumnHeaders();
    fillEmptyCells();
    recountColumns();
    updateUnmappedColumnsLabel();
    table->clearSelection();
    selectColumnsAgain(made);
    finishEdit(true);
}

// Reshaping the import grid: rows and columns added, deleted, copied, split
// and joined. Only the grid changes, never the source file.
#include "mnimportdatadlgimpl.h"

#include "mncursors.h"
#include "mnimportcolumns.h"
#include "mnimportgridmodel.h"
#include "mnjoincolsdlgimpl.h"
#include "mnmessages.h"
#include "mnsignalblocker.h"
#include "mnsplitcolsdlgimpl.h"
#include "ui_mnimportdatadlg.h"

#include <QTableView>

// Shared last step of the edits in these methods: it refreshes the dialog and its buttons, then
// records the edit both in m_gridEdited and in the modified state. Callers run it after the signal
// blocker's scope has closed and the columns have been recounted.
void MNImportDataDlgImpl::finishEdit(bool busyEdit)
{
    Q_UNUSED(busyEdit)
    update();
    updateButtonStatus();
    m_gridEdited = true;
    setModified(true);
}

// Selects several columns together, whatever selection mode the table normally uses. In
// MultiSelection mode selectColumn toggles one column and keeps the others, so callers clear the
// selection first: a column that was still selected would be switched off.
void MNImportDataDlgImpl::selectColumnsAgain(const QList<int> &columns)
{
    QTableView *table = m_ui->m_previewTable;
    const QAbstractItemView::SelectionMode mode = table->selectionMode();
    table->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const int column : columns)
        table->selectColumn(column);
    table->setSelectionMode(mode);
}

// With data rows selected, a single new row goes below the last of them, however many there are;
// with none selected it goes at the end. The list of rows has to be ascending, since last() is
// used as the bottom row and runs are found by comparing neighbours.
void MNImportDataDlgImpl::addRow()
{
    QTableView *table = m_ui->m_previewTable;
    MNImportGridModel *model = m_gridModel;
    const QList<int> rows = selectedDataRows();
    {
        MNSignalBlocker blocker(table);
        if (rows.isEmpty()) {
            model->insertRow(model->rowCount());
        } else {
            table->clearSelection();
            model->insertRow(rows.last() + 1);
            // Runs of rows are selected at once.
            QItemSelection again;
            const int lastColumn = model->columnCount() - 1;
            // Rows 2, 3, 4 and 7 give two ranges, 2 to 4 and 7 to 7. The old row numbers still
            // hold because the new row went in below them. A grid without columns skips the loop,
            // as lastColumn is then -1.
            for (qsizetype start = 0; start < rows.size() && lastColumn >= 0;) {
                qsizetype end = start + 1;
                while (end < rows.size() && rows.at(end) == rows.at(end - 1) + 1)
                    ++end;
                again.select(model->index(rows.at(start), 0),
                             model->index(rows.at(end - 1), lastColumn));
                start = end;
            }
            table->selectionModel()->select(again, QItemSelectionModel::Select);
        }
    }
    recountColumns();
    finishEdit(false);
}

void MNImportDataDlgImpl::deleteRow()
{
    QTableView *table = m_ui->m_previewTable;
    const QList<int> rows = selectedDataRows();
    if (rows.isEmpty() || m_gridModel->columnCount() == 0)
        return;
    MNBusyCursor busy;
    {
        MNSignalBlocker blocker(table);
        table->clearSelection();
        table->setCurrentIndex(QModelIndex());
        // Runs of rows go at once, the last first: a selected million rows
        // are one removal, not a million.
        for (qsizetype end = rows.size(); end > 0;) {
            // With rows 2, 3, 4 and 7, one row is removed at 7 first, then three rows from 2.
            // Working upwards keeps the numbers not yet used valid.
            qsizetype start = end - 1;
            while (start > 0 && rows.at(start - 1) == rows.at(start) - 1)
                --start;
            m_gridModel->removeRows(rows.at(start), int(end - start));
            end = start;
        }
    }
    recountColumns();
    updateUnmappedColumnsLabel();
    finishEdit(true);
}

// The header list may be shorter than the grid is wide. An empty header is inserted only where the
// new column lands among existing headers; past their end there is nothing to shift. With
// emptyHeader false the caller looks after the list.
void MNImportDataDlgImpl::insertColumnAt(int column, bool emptyHeader)
{
    m_gridModel->insertColumn(column);
    if (emptyHeader && column < m_columnHeaders.size())
        m_columnHeaders.insert(column, QString());
}

void MNImportDataDlgImpl::addCol()
{
    QTableView *table = m_ui->m_previewTable;
    MNImportGridModel *model = m_gridModel;
    // A grid without rows gets one first, and addRow does its own recount and finishEdit before
    // the column goes in.
    if (model->rowCount() == 0)
        addRow();
    const QList<int> columns = selectedColumns();
    {
        MNSignalBlocker blocker(table);
        if (columns.isEmpty()) {
            model->insertColumn(model->columnCount());
            // An empty list means the grid has no headers, and it stays that way.
            if (!m_columnHeaders.isEmpty())
                m_columnHeaders.append(QString());
        } else {
            table->clearSelection();
            insertColumnAt(columns.last() + 1);
            selectColumnsAgain(columns);
        }
    }
    updateColumnHeaders();
    recountColumns();
    finishEdit(false);
}

void MNImportDataDlgImpl::deleteCol()
{
    QTableView *table = m_ui->m_previewTable;
    const QList<int> columns = selectedColumns();
    if (columns.isEmpty())
        return;
    MNBusyCursor busy;
    {
        MNSignalBlocker blocker(table);
        table->clearSelection();
        table->setCurrentIndex(QModelIndex());
        // Removal runs from right to left, so the column numbers still to come are not shifted.
        for (auto it = columns.crbegin(); it != columns.crend(); ++it) {
            m_gridModel->removeColumn(*it);
            if (*it < m_columnHeaders.size())
                m_columnHeaders.removeAt(*it);
        }
    }
    updateColumnHeaders();
    recountColumns();
    updateUnmappedColumnsLabel();
    finishEdit(true);
}

void MNImportDataDlgImpl::onCopyCols()
{
    QTableView *table = m_ui->m_previewTable;
    const QList<int> columns = selectedColumns();
    if (columns.isEmpty())
        return;
    MNBusyCursor busy;
    if (m_gridModel->rowCount() == 0)
        addRow();
    {
        MNSignalBlocker blocker(table);
        // For columns 1 and 3, column 3 is copied to 4 first, then 1 to 2. The originals end up at
        // 1 and 4, their copies at 2 and 5.
        for (auto it = columns.crbegin(); it != columns.crend(); ++it) {
            const int from = *it;
            const bool hasHeader = from < m_columnHeaders.size();
            const QString header = m_columnHeaders.value(from);
            // Passing false keeps insertColumnAt from adding an empty header, since the copied one
            // is inserted just below.
            insertColumnAt(from + 1, false);
            if (hasHeader)
                m_columnHeaders.insert(from + 1, header);
            QStringList texts;
            texts.reserve(m_gridModel->rowCount());
            // Row 0 is left out, so the first entry of the list belongs to row 1. Joining and
            // splitting build their lists the same way.
            for (int row = 1; row < m_gridModel->rowCount(); ++row)
                texts.append(m_gridModel->textView(row, from).trimmed().toString());
            m_gridModel->setColumnTexts(from + 1, texts);
        }
    }
    updateColumnHeaders();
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
    QTableView *table = m_ui->m_previewTable;
    // Placing the result right of the last selected column leaves the selected columns where they
    // were, so their numbers can still be read after the insertion. Joining 1 and 3 puts the
    // result in 4.
    const int target = columns.last() + 1;
    const QList<int> order = dialog.chosenOrder();
    const QString separator = dialog.separator();
    const bool keepEmpty = dialog.keepsEmptyCells();
    {
        MNSignalBlocker blocker(table);
        insertColumnAt(target);
        QStringList joined;
        joined.reserve(m_gridModel->rowCount());
        for (int row = 1; row < m_gridModel->rowCount(); ++row) {
            QStringList texts;
            for (const int column : order)
                texts.append(m_gridModel->text(row, column));
            joined.append(joinCellTexts(texts, separator, keepEmpty));
        }
        m_gridModel->setColumnTexts(target, joined);
    }
    updateColumnHeaders();
    recountColumns();
    updateUnmappedColumnsLabel();
    table->clearSelection();
    table->selectColumn(target);
    finishEdit(true);
}

// Each selected column stays as it is, and its parts go into new columns directly to its right.
// The new columns are selected at the end.
void MNImportDataDlgImpl::onSplitCols()
{
    const QList<int> columns = selectedColumns();
    if (columns.isEmpty())
        return;
    MNSplitColsDlgImpl dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    MNBusyCursor busy;
    QTableView *table = m_ui->m_previewTable;
    QList<int> made;
    {
        MNSignalBlocker blocker(table);
        for (auto it = columns.crbegin(); it != columns.crend(); ++it) {
            const int column = *it;
            const int parts = dialog.partCount(column);
            for (int i = 0; i < parts; ++i) {
                insertColumnAt(column + 1);
                // Columns made so far lie further right and move with each insertion. Splitting 1
                // and 3 in two parts each first makes 4 and 5; the two insertions after column 1
                // turn these into 6 and 7, and made ends as 2, 3, 6, 7.
                for (int &earlier : made)
                    ++earlier;
            }
            QList<QStringList> partTexts(parts);
            for (int row = 1; row < m_gridModel->rowCount(); ++row) {
                const QStringList texts = dialog.splitText(m_gridModel->text(row, column));
                // A text with fewer pieces than parts gives empty strings for the rest, so every
                // part list has one entry per row.
                for (int i = 0; i < parts; ++i)
                    partTexts[i].append(texts.value(i));
            }
            for (int i = 0; i < parts; ++i)
                m_gridModel->setColumnTexts(column + 1 + i, partTexts.at(i));
            QList<int> mine;
            for (int i = 0; i < parts; ++i)
                mine.append(column + 1 + i);
            made = mine + made;
        }
    }
    updateColumnHeaders();
    recountColumns();
    updateUnmappedColumnsLabel();
    table->clearSelection();
    selectColumnsAgain(made);
    finishEdit(true);
}

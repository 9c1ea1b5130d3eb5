// Page 1 of the import wizard: the source settings, reading the source into
// the grid, the field combos and the grid's upkeep.
#include "mnimportdatadlgimpl.h"

#include "mnballoontips.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mngetlistselectiondlgimpl.h"
#include "mnguest.h"
#include "mnimportcolumns.h"
#include "mnimportcombotableitem.h"
#include "mnimportfields.h"
#include "mnimportgridmodel.h"
#include "mnimportsource.h"
#include "mnmessages.h"
#include "mnsignalblocker.h"
#include "mnspreadsheet.h"
#include "ui_mnimportdatadlg.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>

namespace {

// The format box's index is compared directly with these, and updateFromFile sets that index from
// int(guess.kind), so the entries of the box must stay in the order of the MNSourceKind values.
const int kCsv = int(MNSourceKind::Csv);
const int kCustom = int(MNSourceKind::Custom);
const int kExcel = int(MNSourceKind::Spreadsheet);

// Doubles as a marker: chooseWorksheet writes this text into the worksheet edit when the user
// picks no sheet, and both it and loadWorksheet test for it. Both sides must use this one function
// so that the translated text matches.
QString noneSelected()
{
    return QCoreApplication::translate("MNImportDataDlgImpl", "<none selected>");
}

} // namespace

// Only the first three entries have fixed separators; for the rest the typed text counts, so ";"
// typed there gives ";". The result is never empty, since an empty edit falls back to a comma.
QString MNImportDataDlgImpl::fieldSeparator() const
{
    QString separator;
    switch (m_ui->m_fieldSeparatorComboBox->currentIndex()) {
    case 0:
        separator = QStringLiteral(",");
        break;
    case 1:
        separator = QStringLiteral("\t");
        break;
    case 2:
        separator = QStringLiteral(" ");
        break;
    // Also reached when the box has no current entry (index -1).
    default:
        separator = m_ui->m_fieldSeparatorLineEdit->text();
        break;
    }
    return separator.isEmpty() ? QStringLiteral(",") : separator;
}

QString MNImportDataDlgImpl::recordSeparator() const
{
    const QString text = m_ui->m_recordSeparatorLineEdit->text();
    // Typed text is used only at index 1 and is not trimmed, so a separator made of blanks is
    // kept. An empty edit falls back to a line feed.
    if (m_ui->m_recordSeparatorComboBox->currentIndex() == 1 && !text.isEmpty())
        return text;
    return QStringLiteral("\n");
}

// Fills the source widgets from a guess about the file, then loads it once. What the guess leaves
// open keeps its present value, except the separator of a CSV file.
void MNImportDataDlgImpl::updateFromFile()
{
    const QString path = m_ui->m_sourceLineEdit->text().trimmed();
    // True while the mapping box stands on its first entry or on none; otherwise no header guess
    // is requested, for text or for a worksheet.
    const bool guessHeader = m_ui->m_mappingCombo->currentIndex() <= 0;
    const MNSourceGuess guess = guessSource(path, guessHeader);
    {
        // Anything listening to these widgets stays quiet while they are half set; the one
        // updatePreview call at the end then reads them all together.
        MNSignalBlocker blocker;
        blocker.add(m_ui->m_fieldSeparatorComboBox)
                .add(m_ui->m_fieldSeparatorLineEdit)
                .add(m_ui->m_ignoreRecordsSpinBox);
        if (guess.fieldSeparator) {
            m_ui->m_fieldSeparatorComboBox->setCurrentIndex(int(*guess.fieldSeparator));
            if (*guess.fieldSeparator == MNFieldSeparatorChoice::Other)
                m_ui->m_fieldSeparatorLineEdit->setText(guess.otherFieldSeparator);
        } else if (guess.kind == MNSourceKind::Csv) {
            // Without this a CSV file would be read with the separator left over from the previous
            // source.
            m_ui->m_fieldSeparatorComboBox->setCurrentIndex(int(MNFieldSeparatorChoice::Comma));
        }
        if (guess.ignoreFirst)
            m_ui->m_ignoreRecordsSpinBox->setValue(*guess.ignoreFirst);
    }
    // The header row of a spreadsheet can only be judged once a sheet is read, so the request is
    // parked here for loadWorksheet. It has to be set before updatePreview runs.
    m_guessSheetHeader = guessHeader && guess.kind == MNSourceKind::Spreadsheet;
    m_ui->m_formatComboBox->setCurrentIndex(int(guess.kind));
    // Called explicitly because setCurrentIndex emits nothing when the index stays the same.
    changeFormat();
    updatePreview();
}

// Shows just the settings that the chosen format uses. It changes visibility only; values in
// hidden widgets are kept.
void MNImportDataDlgImpl::changeFormat()
{
    const int kind = m_ui->m_formatComboBox->currentIndex();
    const bool text = kind == kCsv || kind == kCustom;
    // CSV shows its column separator too: a ";" file keeps the quote rules.
    m_ui->m_fieldSeparatorLabel->setVisible(text);
    m_ui->m_fieldSeparatorComboBox->setVisible(text);
    m_ui->m_recordSeparatorLabel->setVisible(kind == kCustom);
    m_ui->m_recordSeparatorComboBox->setVisible(kind == kCustom);
    // The two free-text edits depend on the format as well as on their own box, so both are worked
    // out again here.
    fieldSeparatorComboChanged();
    recordSeparatorComboChanged();
    m_ui->m_worksheetLabel->setVisible(kind == kExcel);
    m_ui->m_worksheetEdit->setVisible(kind == kExcel);
    m_ui->m_encodingLabel->setVisible(text);
    m_ui->m_encodingComboBox->setVisible(text);
}

// The last entry of the box stands for a typed separator, so the edit appears only there. At the
// default case of fieldSeparator its text is what gets used.
void MNImportDataDlgImpl::fieldSeparatorComboChanged()
{
    const int kind = m_ui->m_formatComboBox->currentIndex();
    m_ui->m_fieldSeparatorLineEdit->setVisible(m_ui->m_fieldSeparatorComboBox->currentIndex()
                                                       == m_ui->m_fieldSeparatorComboBox->count()
                                                               - 1
                                               && (kind == kCustom || kind == kCsv));
}

// Shown for the custom format only, because loadTextFile gives CSV a fixed line feed and does not
// look at this edit.
void MNImportDataDlgImpl::recordSeparatorComboChanged()
{
    m_ui->m_recordSeparatorLineEdit->setVisible(
            m_ui->m_recordSeparatorComboBox->currentIndex()
                    == m_ui->m_recordSeparatorComboBox->count() - 1
            && m_ui->m_formatComboBox->currentIndex() == kCustom);
}

// Keeps the settings the present grid was loaded with, so that restoreSourceSettings can go back
// to them. updatePreview calls it after the load, so a path cleared by a cancelled import is saved
// as empty.
void MNImportDataDlgImpl::saveSourceSettings()
{
    m_lastSourceFile = m_ui->m_sourceLineEdit->text();
    m_lastIgnoreFirstRows = m_ui->m_ignoreRecordsSpinBox->value();
    m_lastFieldSeparatorIndex = m_ui->m_fieldSeparatorComboBox->currentIndex();
    m_lastCustomFieldSeparator = m_ui->m_fieldSeparatorLineEdit->text();
    m_lastRecordSeparatorIndex = m_ui->m_recordSeparatorComboBox->currentIndex();
    m_lastCustomRecordSeparator = m_ui->m_recordSeparatorLineEdit->text();
    m_lastEncodingIndex = m_ui->m_encodingComboBox->currentIndex();
    m_lastFormatIndex = m_ui->m_formatComboBox->currentIndex();
}

// Undoes changes in the source widgets when the user declines a new import and keeps the edited
// grid.
void MNImportDataDlgImpl::restoreSourceSettings()
{
    {
        // Putting the old values back must not set off another preview, which would ask the same
        // question again.
        MNSignalBlocker blocker;
        blocker.add(m_ui->m_sourceLineEdit)
                .add(m_ui->m_ignoreRecordsSpinBox)
                .add(m_ui->m_fieldSeparatorComboBox)
                .add(m_ui->m_fieldSeparatorLineEdit)
                .add(m_ui->m_recordSeparatorComboBox)
                .add(m_ui->m_recordSeparatorLineEdit)
                .add(m_ui->m_encodingComboBox)
                .add(m_ui->m_formatComboBox);
        m_ui->m_sourceLineEdit->setText(m_lastSourceFile);
        // A negative saved number becomes 0, while the encoding and the format below are left
        // alone when their saved index is negative.
        m_ui->m_ignoreRecordsSpinBox->setValue(std::max(0, m_lastIgnoreFirstRows));
        m_ui->m_fieldSeparatorComboBox->setCurrentIndex(std::max(0, m_lastFieldSeparatorIndex));
        m_ui->m_fieldSeparatorLineEdit->setText(m_lastCustomFieldSeparator);
        m_ui->m_recordSeparatorComboBox->setCurrentIndex(std::max(0, m_lastRecordSeparatorIndex));
        m_ui->m_recordSeparatorLineEdit->setText(m_lastCustomRecordSeparator);
        if (m_lastEncodingIndex >= 0)
            m_ui->m_encodingComboBox->setCurrentIndex(m_lastEncodingIndex);
        if (m_lastFormatIndex >= 0)
            m_ui->m_formatComboBox->setCurrentIndex(m_lastFormatIndex);
    }
    // The format box was changed with its signals blocked, so the visible widgets have to be
    // brought into line by hand.
    changeFormat();
}

// Drops the rows together with the counts made from them. The marks in m_nonBlankMarks stay until
// recountColumns rebuilds them, which updatePreview does after loading.
void MNImportDataDlgImpl::emptyGrid()
{
    MNSignalBlocker blocker(m_ui->m_previewTable);
    m_gridModel->clear();
    m_nonBlankCells.clear();
}

// Reloads the grid from the current settings: confirm, remember the chosen fields, empty, load,
// put the fields back, then recount. A failed or cancelled load still runs the closing steps, on
// an empty grid.
void MNImportDataDlgImpl::updatePreview()
{
    QSpinBox *ignore = m_ui->m_ignoreRecordsSpinBox;
    // processEvents below can deliver input in the middle of the reload, so this box is locked
    // until the end. Both ways out must enable it again.
    ignore->setEnabled(false);
    QTableView *table = m_ui->m_previewTable;
    // Taken before the grid is emptied, since the fields live in the model and would be lost with
    // it.
    QList<int> fields;
    for (int column = 0; column < m_gridModel->columnCount(); ++column)
        fields.append(columnField(column));
    // showWarningMessage returns the number of the button, so 0 is "Continue" and anything else
    // keeps the grid. The widgets may already show new values by then, hence the restore.
    if (m_gridEdited
        && showWarningMessage(tr("Re-importing the data may lose edits you have made."),
                              tr("Continue"), tr("Cancel"))
                != 0) {
        restoreSourceSettings();
        ignore->setEnabled(true);
        return;
    }
    emptyGrid();
    // Lets pending events, such as the repaint of the emptied table, be handled before a long read
    // blocks the loop.
    QCoreApplication::processEvents();
    {
        MNUpdatesDisabler noUpdates(table);
        const QString path = m_ui->m_sourceLineEdit->text().trimmed();
        if (!path.isEmpty()) {
            const int kind = m_ui->m_formatComboBox->currentIndex();
            // Text formats go to loadTextFile. For the rest an empty worksheet edit means no sheet
            // is settled yet, so one is chosen first; otherwise the named sheet is loaded
            // directly.
            if (kind == kCsv || kind == kCustom)
                loadTextFile(path);
            else if (m_ui->m_worksheetEdit->text().isEmpty())
                chooseWorksheet(path);
            else
                loadWorksheet(path, m_ui->m_worksheetEdit->text());
        }
        // Fields return by column position, up to the shorter of the two widths: remembered fields
        // 3, 0, 5 on a new grid of two columns give 3 and 0. Further new columns stay at
        // "<ignore>".
        if (m_gridModel->rowCount() > 0) {
            MNBusyCursor busy;
            for (int column = 0; column < fields.size() && column < m_gridModel->columnCount();
                 ++column)
                m_gridModel->setField(column, fields.at(column), false);
        }
        updateButtonStatus();
        saveSourceSettings();
        // Must come before the label, which lists columns by their counts of filled cells.
        recountColumns();
        updateUnmappedColumnsLabel();
        // The grid now mirrors its source again, so the next reload need not ask.
        m_gridEdited = false;
    }
    ignore->setEnabled(true);
}

// Reads a CSV or custom text file into the grid. An unreadable file ends early with a message,
// leaving the grid as updatePreview emptied it.
void MNImportDataDlgImpl::loadTextFile(const QString &path)
{
    MNBusyCursor busy;
    // Cleared first so that no way out leaves the names of an earlier file over the new grid.
    m_columnHeaders.clear();
    QString problem;
    const auto text = readTextSourceFile(
            path, MNTextEncoding(std::max(0, m_ui->m_encodingComboBox->currentIndex())),
            &problem);
    if (!text) {
        MNArrowCursor arrow;
        showWarningMessage(problem.isEmpty() ? tr("Unable to read '%1'.").arg(path) : problem,
                           tr("OK"));
        return;
    }
    MNTextSourceSettings settings;
    const bool csv = m_ui->m_formatComboBox->currentIndex() == kCsv;
    settings.format = csv ? MNDelimitedFormat::Csv : MNDelimitedFormat::Custom;
    settings.fieldSeparator = fieldSeparator();
    // The record separator box is hidden for CSV, so its value is ignored there; the field
    // separator is read for both formats.
    settings.recordSeparator = csv ? QStringLiteral("\n") : recordSeparator();
    settings.ignoreFirst = m_ui->m_ignoreRecordsSpinBox->value();
    MNSourceSizePrompts prompts;
    // A prompt answers true to go on. Button 0 is "Import", so closing on "Cancel" gives false and
    // stops the read.
    prompts.manyColumns = [](int fields) {
        MNArrowCursor arrow;
        return showWarningMessage(tr("This CSV file has %1 columns and could take a very long "
                                     "time to read. Are you sure you want to import it?")
                                          .arg(fields),
                                  tr("Import"), tr("Cancel"))
                == 0;
    };
    prompts.manyRows = [] {
        MNArrowCursor arrow;
        return showWarningMessage(tr("This CSV file has > 10000 rows and could take a very long "
                                     "time to read. Are you sure you want to import it?"),
                                  tr("Import"), tr("Cancel"))
                == 0;
    };
    MNSourceTable read = readTextSource(*text, settings, prompts);
    // There are three outcomes: refused shows the reason and keeps the path, cancelled clears the
    // path so the next preview does not ask again, and otherwise headers and cells are taken over.
    if (!read.refused.isEmpty()) {
        MNArrowCursor arrow;
        showWarningMessage(read.refused, tr("OK"));
        emptyGrid();
    } else if (read.cancelled) {
        m_ui->m_sourceLineEdit->clear();
        emptyGrid();
    } else {
        m_columnHeaders = read.headers;
        placeRows(std::move(read.cells));
    }
    // Runs for all three outcomes; after a refusal or a cancel the list is still empty from the
    // top of the method, which removes the old headings.
    updateColumnHeaders();
}

// Takes the cells by value so that callers can move a large table in without copying it. The
// view's signals are held while its whole content is replaced.
void MNImportDataDlgImpl::placeRows(MNImportCells cells)
{
    MNSignalBlocker blocker(m_ui->m_previewTable);
    // Every column starts at "<ignore>"; no chooser is made before one is
    // opened.
    m_gridModel->setCells(std::move(cells));
}

// Settles which sheet to import: a single one is taken without asking, none gives a warning, and
// among several the name in the edit is used if it exists, else a dialog asks. The result is
// written to the edit and then loaded.
void MNImportDataDlgImpl::chooseWorksheet(const QString &path)
{
    if (path.trimmed().isEmpty())
        return;
    // One reading of the book serves the list and the chosen sheet.
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    // Each entry pairs the sheet's name, used to find it, with the label shown in the dialog.
    MNSpreadsheetSheetList sheets;
    QString reason;
    {
        MNBusyCursor busy;
        if (book && book->load(path)) {
            sheets = spreadsheetSheetList(book.get());
        } else {
            // The reason must be copied before the reset below destroys the book that holds it.
            if (book)
                reason = book->errorText();
            book.reset();
        }
    }
    QString chosen;
    if (sheets.size() == 1) {
        chosen = sheets.first().first;
    } else if (sheets.isEmpty()) {
        // The reader's own reason (encrypted, damaged, too large...) when it
        // gave one.
        showWarningMessage(!reason.isEmpty()
                                   ? tr("Can't import any worksheets.\n%1").arg(reason)
                                   : tr("Can't import any worksheets. The spreadsheet may be "
                                        "empty or the worksheets might be too large to import - "
                                        "check you don't have thousands of empty rows or "
                                        "columns."),
                           tr("OK"));
    } else {
        const QString current = m_ui->m_worksheetEdit->text().trimmed();
        // The user already declined to pick a sheet, so the marker is kept and no dialog opens.
        if (current == noneSelected()) {
            chosen = current;
        } else {
            QStringList labels;
            for (const auto &sheet : sheets) {
                if (sheet.first == current)
                    chosen = sheet.first;
                labels.append(sheet.second);
            }
            if (chosen.isEmpty()) {
                MNGetListSelectionDlgImpl dialog(
                        this, tr("Select worksheet"),
                        tr("Select the Excel worksheet (tab)\nyou wish to import from."), labels,
                        QString(), windowIcon().pixmap(32));
                dialog.setObjectName(QStringLiteral("MNSelectWorksheetDlg"));
                // Set before the dialog so that cancelling leaves the marker in the edit. The edit
                // is then not empty, so later previews go to loadWorksheet, which returns at once
                // instead of asking each time.
                chosen = noneSelected();
                if (dialog.exec() == QDialog::Accepted) {
                    // Labels were added in the order of the sheets, so one index serves both
                    // lists. If two labels are equal, the first sheet is taken.
                    const int index = int(labels.indexOf(dialog.selectedText()));
                    if (index >= 0)
                        chosen = sheets.at(index).first;
                }
            }
        }
    }
    {
        // Blocked so that the new name does not start a load of its own beside the one below. With
        // no sheets at all this empties the edit.
        MNSignalBlocker blocker(m_ui->m_worksheetEdit);
        m_ui->m_worksheetEdit->setText(chosen);
    }
    if (!chosen.isEmpty() && chosen != noneSelected()) {
        MNBusyCursor busy;
        // The book is only lent; it stays owned here and outlives the call.
        loadWorksheet(path, chosen, book.get());
    }
}

// Loads one named sheet into the grid. A caller that has the book open passes it in; otherwise the
// file is opened here.
void MNImportDataDlgImpl::loadWorksheet(const QString &path, const QString &sheetName,
                                        const MNSpreadsheetBook *loaded)
{
    if (sheetName == noneSelected())
        return;
    // Holds a book opened here until the method returns, because book and sheet point into it.
    std::unique_ptr<MNSpreadsheetBook> owned;
    const MNSpreadsheetBook *book = loaded;
    if (!book) {
        owned = createSpreadsheetBook(path);
        if (owned && owned->load(path))
            book = owned.get();
    }
    if (!book) {
        MNArrowCursor arrow;
        const QString reason = owned ? owned->errorText() : QString();
        showWarningMessage(reason.isEmpty() ? tr("Unable to get sheets from '%1'.").arg(path)
                                            : tr("Unable to get sheets from '%1'.\n%2")
                                                      .arg(path, reason),
                           tr("OK"));
        return;
    }
    const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book, sheetName);
    if (!sheet)
        return;
    // Only rows that hold a value count: a far cell adds one row, not a
    // million empty ones.
    const int rowCount = int(sheet->usedRows().size());
    const int columnCount = sheet->lastCol() - sheet->firstCol();
    // Returns true when the user cancels. Both edits are cleared then, so updatePreview saves an
    // empty path and the next preview has nothing to load.
    const auto refused = [this](const QString &text) {
        MNArrowCursor arrow;
        if (showWarningMessage(text, tr("Import"), tr("Cancel")) == 0)
            return false;
        m_ui->m_sourceLineEdit->clear();
        m_ui->m_worksheetEdit->clear();
        return true;
    };
    m_columnHeaders.clear();
    if (rowCount <= 0) {
        MNArrowCursor arrow;
        showWarningMessage(tr("No data found in this worksheet"), tr("OK"));
        return;
    }
    // What passes the cell limit is refused before anything is asked or made.
    MNSheetRows sheetRows;
    QString tooLarge;
    const qint64 maxCells = book->limits().maxCells;
    // The product is formed in 64 bits: 100000 rows by 30000 columns make 3,000,000,000, which an
    // int cannot hold.
    if (qint64(rowCount) * columnCount > maxCells) {
        // Called here for the wording it puts in tooLarge; the rows are not used, as the method
        // returns without touching the grid.
        spreadsheetSheetRows(book, sheet, maxCells, &sheetRows, &tooLarge);
        MNArrowCursor arrow;
        showWarningMessage(tooLarge, tr("OK"));
        // Only the sheet name goes. The path stays, so the next preview offers the choice of sheet
        // again.
        m_ui->m_worksheetEdit->clear();
        return;
    }
    // The limit itself counts: 10000 rows ask, 9999 do not. A sheet past both limits asks twice,
    // and either "Cancel" ends the import.
    if (rowCount >= 10000
        && refused(tr("This spreadsheet has %1 rows and could take a very long time to read. "
                      "Are you sure you want to import it?")
                           .arg(rowCount)))
        return;
    if (columnCount >= 1000
        && refused(tr("This spreadsheet has %1 columns and could take a very long time to read. "
                      "Are you sure you want to import it?")
                           .arg(columnCount)))
        return;
    // A header row is guessed once per file, as for text.
    MNSourceTable read;
    int guessed = 0;
    // Passing -1 asks for the number of header rows to be guessed and returned in guessed;
    // otherwise the box's value is used as it stands.
    tableFromSheet(book, sheet, maxCells,
                   m_guessSheetHeader ? -1 : m_ui->m_ignoreRecordsSpinBox->value(), &read,
                   &sheetRows, &tooLarge, &guessed);
    if (m_guessSheetHeader) {
        // Used up after one sheet, so a value the user sets later is respected. The box is filled
        // with signals blocked, since the rows were already read with this guess.
        m_guessSheetHeader = false;
        MNSignalBlocker blocker(m_ui->m_ignoreRecordsSpinBox);
        m_ui->m_ignoreRecordsSpinBox->setValue(guessed);
    }
    m_columnHeaders = read.headers;
    placeRows(std::move(read.cells));
    updateColumnHeaders();
    if (sheetRows.problemCount > 0) {
        QStringList lines = sheetRows.problems;
        // The count can exceed the listed lines: 25 problems with 10 lines add "and 15 more."
        if (sheetRows.problemCount > lines.size())
            lines << tr("and %L1 more.").arg(sheetRows.problemCount - lines.size());
        MNArrowCursor arrow;
        showWarningMessage(tr("%n cell(s) of this worksheet could not be read and are left "
                              "empty:",
                              nullptr, sheetRows.problemCount)
                                   + QLatin1Char('\n') + lines.join(QLatin1Char('\n')),
                           tr("OK"));
    }
}

// Field 0 is "<ignore>", which is also the answer for a grid without rows.
int MNImportDataDlgImpl::columnField(int column) const
{
    return m_gridModel->rowCount() < 1 ? 0 : m_gridModel->field(column);
}

QString MNImportDataDlgImpl::columnFieldLabel(int column) const
{
    return m_gridModel->rowCount() < 1 ? QString()
                                       : m_allowedFieldLabels.value(columnField(column));
}

// Opens the chooser of a column on demand and returns it; the editor then stays open. The result
// is null for an empty grid, a column out of range or an editor that is no combo box, so callers
// must allow for that.
QComboBox *MNImportDataDlgImpl::fieldCombo(int column) const
{
    if (m_gridModel->rowCount() < 1 || column < 0 || column >= m_gridModel->columnCount())
        return nullptr;
    QTableView *table = m_ui->m_previewTable;
    const QModelIndex index = m_gridModel->index(0, column);
    // indexWidget finds nothing until an editor is open at this cell.
    if (!table->isPersistentEditorOpen(index))
        table->openPersistentEditor(index);
    return qobject_cast<QComboBox *>(table->indexWidget(index));
}

QStringList MNImportDataDlgImpl::columnCells(int column) const
{
    QStringList cells;
    if (column < 0 || column >= m_gridModel->columnCount())
        return cells;
    cells.reserve(m_gridModel->rowCount());
    // Row 0 holds the field choosers and is skipped, so entry i of the result comes from grid row
    // i + 1.
    for (int row = 1; row < m_gridModel->rowCount(); ++row)
        cells.append(m_gridModel->text(row, column));
    return cells;
}

// Gives the first column mapped to the field, or -1 when there is none or the grid has no rows.
int MNImportDataDlgImpl::comboWithValue(int field) const
{
    for (int column = 0; m_gridModel->rowCount() > 0 && column < m_gridModel->columnCount();
         ++column) {
        if (m_gridModel->field(column) == field)
            return column;
    }
    return -1;
}

// Lists the columns from left to right; asking for field 0 gives the ignored ones.
QList<int> MNImportDataDlgImpl::combosWithValue(int field) const
{
    QList<int> columns;
    for (int column = 0; m_gridModel->rowCount() > 0 && column < m_gridModel->columnCount();
         ++column) {
        if (m_gridModel->field(column) == field)
            columns.append(column);
    }
    return columns;
}

// A field number is a position in this label list, so the order of the custom names decides their
// numbers. Numbers from m_firstCustomFieldIndex up are treated as custom by onFieldChosen.
void MNImportDataDlgImpl::updateAllowedFields()
{
    QStringList customNames;
    for (const MNCustomGuestField &field : m_scratchDocument.customFields())
        customNames.append(field.name());
    m_allowedFieldLabels = importFieldLabels(customNames);
    m_firstCustomFieldIndex = MNImportField::Count;
    // The test allows a call before the grid model has been created.
    if (m_gridModel)
        m_gridModel->setFieldLabels(m_allowedFieldLabels);
}

void MNImportDataDlgImpl::refreshFieldCombos()
{
    // Each column keeps its position; the open choosers follow the model.
    m_gridModel->setFieldLabels(m_allowedFieldLabels);
}

void MNImportDataDlgImpl::updateColumnHeaders()
{
    m_gridModel->setColumnHeaders(m_columnHeaders);
}

// Gives both lists exactly one entry per column. Other methods compare those sizes with the model
// to notice that the counts are out of date.
void MNImportDataDlgImpl::recountColumns()
{
    const int columns = m_gridModel->columnCount();
    m_nonBlankCells.fill(0, columns);
    m_nonBlankMarks.fill(QBitArray(), columns);
    for (int column = 0; column < columns; ++column)
        recountColumn(column);
}

void MNImportDataDlgImpl::recountColumn(int column)
{
    const MNImportGridModel *table = m_gridModel;
    if (m_nonBlankCells.size() != table->columnCount()) {
        m_nonBlankCells.resize(table->columnCount());
        m_nonBlankMarks.resize(table->columnCount());
    }
    if (column < 0 || column >= m_nonBlankCells.size())
        return;
    // Grid row r holds data row r - 1.
    QBitArray marks(table->rowCount());
    m_nonBlankCells[column] = table->cells().markFilledCells(column, marks, 1);
    m_nonBlankMarks[column] = marks;
}

// Keeps a column's count right after one edit without reading the whole column again. The row must
// lie within the grid, as it is used directly as a bit number.
void MNImportDataDlgImpl::cellTextChanged(int row, int column)
{
    const MNImportGridModel *table = m_gridModel;
    // Rows or columns have changed since the last count, so the old bits no longer fit and
    // everything is counted afresh, the new text included.
    if (m_nonBlankMarks.size() != table->columnCount() || column < 0
        || column >= m_nonBlankMarks.size()
        || m_nonBlankMarks.at(column).size() != table->rowCount()) {
        recountColumns();
        return;
    }
    const bool nonBlank = row >= 1 && !table->textView(row, column).trimmed().isEmpty();
    QBitArray &marks = m_nonBlankMarks[column];
    // The count moves only when a cell turns from blank to filled or back: "x" changed to spaces
    // takes 7 to 6, "x" changed to "y" leaves it.
    if (marks.testBit(row) != nonBlank) {
        marks.setBit(row, nonBlank);
        m_nonBlankCells[column] += nonBlank ? 1 : -1;
    }
}

// Warns about data that would be left out: columns at "<ignore>" that hold at least one filled
// cell. Ignored columns that are blank are not named.
void MNImportDataDlgImpl::updateUnmappedColumnsLabel()
{
    const MNImportGridModel *table = m_gridModel;
    if (m_nonBlankCells.size() != table->columnCount())
        recountColumns();
    QStringList headers;
    for (int column = 0; table->rowCount() > 0 && column < table->columnCount(); ++column) {
        if (table->field(column) == 0 && m_nonBlankCells.at(column) > 0)
            headers.append(table->columnHeading(column));
    }
    m_ui->m_unmappedColsLabel->setText(unmappedColumnsText(headers));
    m_ui->m_unmappedColsLabel->setVisible(!headers.isEmpty());
}

void MNImportDataDlgImpl::cellValueChanged(int row, int column)
{
    // Row 0 is the choice of field, not data. updatePreview carries those choices over, so they
    // need no warning before a reload.
    if (row >= 1)
        m_gridEdited = true;
    cellTextChanged(row, column);
    updateUnmappedColumnsLabel();
}

// Brings the rest of the page into line after a column gets a new field. Other columns whose field
// conflicts with it go back to "<ignore>".
void MNImportDataDlgImpl::onFieldChosen(int column)
{
    MNImportGridModel *table = m_gridModel;
    if (column < 0 || column >= table->columnCount())
        return;
    if (table->field(column) >= m_firstCustomFieldIndex)
        customFieldFromColumn(column);
    // The field is read only now, after the custom field step, so that the conflicts are those of
    // the column's final field.
    const QList<int> cleared = fieldsClearedByChoice(table->field(column));
    for (int c = 0; c < table->columnCount(); ++c) {
        if (c != column && cleared.contains(table->field(c)))
            table->setField(c, 0, true);
    }
    // A column of groups and grouping by last name exclude each other. When the group column goes
    // away the box can be used again but stays unchecked.
    const bool grouped = comboWithValue(MNImportField::Group) >= 0;
    if (grouped)
        m_ui->m_groupSameLastNameCheckBox->setChecked(false);
    m_ui->m_groupSameLastNameCheckBox->setEnabled(!grouped);
    // Comes after the loop so that columns just reset to "<ignore>" are listed too.
    updateUnmappedColumnsLabel();
    showHeaderRowTip();
    showSeparatorTip(column);
    showMealTip(column);
}

void MNImportDataDlgImpl::showHeaderRowTip()
{
    const MNImportGridModel *table = m_gridModel;
    // Shown at most once per dialog, only while no rows are ignored and at least two data rows
    // exist, since row 0 of the grid is the chooser row.
    if (m_headerRowTipShown || m_ui->m_ignoreRecordsSpinBox->value() != 0 || table->rowCount() <= 2)
        return;
    // Matches anywhere in a cell and in any case, so "Surname" counts through "name". Being
    // static, the pattern is compiled once.
    static const QRegularExpression words(
            QStringLiteral("first|last|title|name|address|email|phone|rsvp"),
            QRegularExpression::CaseInsensitiveOption);
    for (int column = 0; column < table->columnCount(); ++column) {
        if (table->text(1, column).contains(words)) {
            MNBalloonTip::showBalloon(m_ui->m_ignoreRecordsSpinBox, tr("Ignore header row"),
                                      tr("Set this value to 1 if the first row of the guest "
                                         "list is a header."),
                                      5000);
            m_headerRowTipShown = true;
            return;
        }
    }
}

// Explains, with the first matching cell as the example, how a cell with separators is split among
// guests. It is skipped when the box says that each row is a single guest.
void MNImportDataDlgImpl::showSeparatorTip(int column)
{
    const int field = columnField(column);
    const QString key = QStringLiteral("import_name_with_separators");
    if (m_ui->m_singleGuestPerRowCheckBox->isChecked() || field < 1 || field > 5
        || isBalloonTipDone(key))
        return;
    static const QRegularExpression separators(QStringLiteral(",|&|\\+|/| and "));
    const MNImportGridModel *table = m_gridModel;
    for (int row = 1; row < table->rowCount(); ++row) {
        // Only a cell holding one of the separators' characters is matched.
        const QStringView view = table->textView(row, column);
        // A quick test on the view, so that cells without separators are neither copied nor run
        // through the pattern. It must name the same separators as the pattern, or cells with a
        // missing one would be passed over.
        if (!view.contains(QLatin1Char(',')) && !view.contains(QLatin1Char('&'))
            && !view.contains(QLatin1Char('+')) && !view.contains(QLatin1Char('/'))
            && !view.contains(QLatin1String(" and ")))
            continue;
        const QString text = view.toString();
        if (!text.contains(separators))
            continue;
        const QString label = columnFieldLabel(column);
        QString example = tr("%1='%2' means:").arg(label, text);
        int number = 0;
        // "Ann & Bob" becomes guest 1 and guest 2; empty parts are skipped, so "Ann,,Bob" gives
        // two guests as well.
        for (const QString &part : text.split(separators, Qt::SkipEmptyParts))
            example += tr("\n %1 guest %2='%3'").arg(label).arg(++number).arg(part);
        showBalloonTip(fieldCombo(column), key, tr("Column contains separators"),
                       tr("This column contains ','/'+'/'&'/'and' separators and is treated as "
                          "containing values for multiple guests.\nE.g. %1\nCheck '%2' above if "
                          "there is only 1 guest per cell.")
                               .arg(example, m_ui->m_singleGuestPerRowCheckBox->text()),
                       QString(), 99999);
        return;
    }
}

// The counterpart of showSeparatorTip for meals: only commas matter, and the first cell with one
// serves as the example. The courses come from MNGuest::splitMeal, so the tip shows that
// function's own split.
void MNImportDataDlgImpl::showMealTip(int column)
{
    const QString key = QStringLiteral("import_meal_with_separators");
    if (columnField(column) != MNImportField::Meal || isBalloonTipDone(key))
        return;
    const MNImportGridModel *table = m_gridModel;
    for (int row = 1; row < table->rowCount(); ++row) {
        const QStringView view = table->textView(row, column);
        if (!view.contains(QLatin1Char(',')))
            continue;
        const QString text = view.toString();
        QString example = tr("Meal='%1' means:").arg(text);
        int number = 0;
        for (const QString &course : MNGuest::splitMeal(text))
            example += tr("\n course %1='%2'").arg(++number).arg(course);
        showBalloonTip(fieldCombo(column), key, tr("Meal contains commas"),
                       tr("Meal commas denote separate courses.\nE.g. %1").arg(example), QString(),
                       999999);
        return;
    }
}

// Deleting, splitting and copying need one selected column, joining needs two, and deleting rows
// needs a selected data row. The selection is not asked for while the grid has no columns.
void MNImportDataDlgImpl::updateButtonStatus()
{
    const MNImportGridModel *table = m_gridModel;
    const bool columns = table->columnCount() > 0;
    const QList<int> selected = columns ? selectedColumns() : QList<int>();
    m_ui->m_deleteRowButton->setEnabled(columns && !selectedDataRows().isEmpty());
    m_ui->m_deleteColButton->setEnabled(!selected.isEmpty());
    m_ui->m_splitColsButton->setEnabled(!selected.isEmpty());
    m_ui->m_copyColsButton->setEnabled(!selected.isEmpty());
    m_ui->m_joinColsButton->setEnabled(table->columnCount() >= 2 && selected.size() >= 2);
}

void MNImportDataDlgImpl::onHeaderResized()
{
    // update() only queues a repaint, so the many signals of a drag are merged into few paints.
    m_ui->m_previewTable->viewport()->update();
}

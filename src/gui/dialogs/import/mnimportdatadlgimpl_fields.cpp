// The wizard's custom fields made from or extended by a column, and its
// saved mappings: applied when picked, offered for saving after an import.
#include "mnimportdatadlgimpl.h"

#include "mnappinfo.h"
#include "mncursors.h"
#include "mncustomfieldsdlgimpl.h"
#include "mnfiles.h"
#include "mngetstringdlgimpl.h"
#include "mnguestslistview.h"
#include "mngroupslistview.h"
#include "mnimportfields.h"
#include "mnimportgridmodel.h"
#include "mnimportmapping.h"
#include "mnimportvalues.h"
#include "mnmessages.h"
#include "mnsignalblocker.h"
#include "mnusersettings.h"
#include "ui_mnimportdatadlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>

#include <algorithm>

namespace {

// The one path for the user's own mappings: loadSavedMappings() reads it and saveMappingAs()
// writes it, so both must go through here.
QString importFieldsUserFile()
{
    return QDir(getUserDataFolder()).filePath(QStringLiteral("imports.xml"));
}

// Returned by reference so that the test hook's setter can assign to it. The static inside is
// built on first use and keeps its value for the rest of the program's run.
QString &importFieldsUpdateFileHook()
{
    static QString path;
    return path;
}

// A path set through the test hook wins for as long as it isn't empty; the program folder is
// looked at only without one.
QString importFieldsUpdateFile()
{
    if (!importFieldsUpdateFileHook().isEmpty())
        return importFieldsUpdateFileHook();
    return QDir(getApplicationFolder()).filePath(QStringLiteral("imports_update.xml"));
}

// Only the custom fields its columns fill make a mapping do something
// different: the plan's others do not.
MNImportMapping withUsedCustomFields(MNImportMapping mapping)
{
    // The mapping came in by value, so trimming its fields leaves the caller's copy whole. A field
    // is kept when its key is among the columns' keys, whichever column that is.
    const QList<QString> keys = mapping.columns.values();
    mapping.customFields.removeIf([&keys](const MNCustomGuestField &field) {
        return !keys.contains(customFieldKey(field.name()));
    });
    return mapping;
}

} // namespace

void MNImportDataDlgImpl::setMappingUpdateFileTestHook(const QString &path)
{
    // Takes effect at the next loadSavedMappings(); mappings already loaded stay as they are.
    importFieldsUpdateFileHook() = path;
}

// Works on the field the column's combo shows. The last label stands for a new field, and the
// plan's custom fields start at m_firstCustomFieldIndex; any other choice returns without a
// dialog. The edit dialog is prepared from the column's values and works on the scratch plan, so
// the live plan isn't touched here.
void MNImportDataDlgImpl::customFieldFromColumn(int column)
{
    if (m_gridModel->rowCount() < 1 || column < 0 || column >= m_gridModel->columnCount())
        return;
    const int index = columnField(column);
    const bool isNew = index == m_allowedFieldLabels.size() - 1;
    // With m_firstCustomFieldIndex at 40 and two custom fields, index 41 gives 1 and is accepted,
    // while index 12 gives -28 and is refused below.
    const int custom = index - m_firstCustomFieldIndex;
    if (!isNew && (custom < 0 || custom >= m_scratchDocument.customFields().size()))
        return;
    const MNColumnValues columnValues = collectColumnValues(columnCells(column));
    MNCustomFieldsDlgImpl dialog(this, &m_scratchDocument, false);
    if (isNew) {
        const int type = guessCustomFieldType(columnValues.values, columnValues.rawTexts);
        QStringList values = columnValues.values;
        QString defaultText = columnValues.mostFrequent;
        // Empty cells need a value of their own, so "Undefined" replaces the most frequent text as
        // the default and is put among the values if it isn't there. Fish and Meat with three
        // empty cells give Undefined, Fish, Meat.
        if (columnValues.emptyCount > 0) {
            defaultText = tr("Undefined");
            if (!values.contains(defaultText))
                values.prepend(defaultText);
        }
        QString name;
        const QString header = m_columnHeaders.value(column).trimmed();
        // The header text names the field only when leading records are skipped, since otherwise
        // the first record is data. Without a usable header the name is passed on empty.
        if (m_ui->m_ignoreRecordsSpinBox->value() > 0 && !header.isEmpty())
            name = m_scratchDocument.uniquePropertyName(header);
        dialog.addField(type, name, values, defaultText);
        if (type == MNGuestProperty::Selection && columnValues.emptyCount > 0) {
            showInformationMessage(tr("%1 empty cell(s). Empty cells imported into a "
                                      "'Selection' field will be set to the default selection "
                                      "value '%2'.")
                                           .arg(columnValues.emptyCount)
                                           .arg(defaultText),
                                   tr("OK"));
        }
    } else {
        const MNCustomGuestField field = m_scratchDocument.customFields().at(custom);
        // Only Selection fields have allowed values to extend; for other types choosing the field
        // is enough and no dialog opens.
        if (field.type() != MNGuestProperty::Selection)
            return;
        // Compared exactly, so a value differing only in case counts as new. The dialog opens even
        // when nothing is left to add.
        QStringList added;
        for (const QString &value : columnValues.values) {
            if (!field.allowedValues().contains(value))
                added << value;
        }
        dialog.appendAllowedValues(field.name(), added);
    }
    if (dialog.exec() == QDialog::Accepted) {
        MNUpdatesDisabler noUpdates(m_ui->m_previewTable);
        // The labels are rebuilt first because the combos are refilled from them. The combos keep
        // their positions, so a field added just before the last label takes the position "<custom
        // field>" had, and the column then shows the new field.
        updateAllowedFields();
        refreshFieldCombos();
    } else if (isNew) {
        // Without a field created, "<custom field>" would stay selected and name nothing to import
        // into, so the column goes back to "<ignore>". A cancelled edit of an existing field
        // leaves the column mapped to it.
        m_gridModel->setField(column, 0, true);
    }
}

// Reads the widgets and the grid's combo row into a mapping without a name; saveMappingAs() adds
// that. It is the counterpart of mappingChanged(), so a setting added to one belongs in the other
// too.
MNImportMapping MNImportDataDlgImpl::currentMapping() const
{
    MNImportMapping mapping;
    mapping.ignoreFirst = m_ui->m_ignoreRecordsSpinBox->value();
    // These format names are what mappingChanged() turns back into combo positions: 0, 2, and 1
    // for everything else.
    switch (m_ui->m_formatComboBox->currentIndex()) {
    case 0:
        mapping.format = QStringLiteral("excel_xls");
        break;
    case 2:
        mapping.format = QStringLiteral("custom");
        break;
    default:
        mapping.format = QStringLiteral("excel_csv");
    }
    mapping.columnSeparator = fieldSeparator();
    mapping.rowSeparator = recordSeparator();
    // An empty separator is stored as a line feed, which mappingChanged() shows as the first
    // record separator choice.
    if (mapping.rowSeparator.isEmpty())
        mapping.rowSeparator = QStringLiteral("\n");
    mapping.textEncoding = m_ui->m_encodingComboBox->currentText();
    mapping.groupByLastName = m_ui->m_groupSameLastNameCheckBox->isChecked();
    mapping.singleGuestPerRow = m_ui->m_singleGuestPerRowCheckBox->isChecked();
    for (int column = 0; m_gridModel->rowCount() > 0 && column < m_gridModel->columnCount();
         ++column) {
        const int index = columnField(column);
        // Skips "<ignore>" at 0 and "<custom field>" at the end, neither of which names a real
        // field.
        if (index <= 0 || index >= m_allowedFieldLabels.size() - 1)
            continue;
        // Stored by key and not by number, because numbers are positions in the label list and
        // shift when that list changes.
        const QString key = fieldKeyForNumber(index, m_allowedFieldLabels);
        if (!key.isEmpty())
            mapping.setField(column, key);
    }
    mapping.customFields = m_liveDocument ? m_liveDocument->customFields()
                                          : m_scratchDocument.customFields();
    return mapping;
}

void MNImportDataDlgImpl::loadSavedMappings()
{
    MNBusyCursor busy;
    MNUserSettings *settings = userSettings();
    QStringList problems;
    // Without user settings an invalid date is passed and the new date is dropped; the mappings
    // are loaded all the same.
    m_savedMappings = loadImportMappings(
            importFieldsUserFile(), importFieldsUpdateFile(),
            settings ? settings->lastUpdateImportMappings() : QDateTime(),
            [settings](const QDateTime &when) {
                if (settings)
                    settings->setLastUpdateImportMappings(when);
            },
            &problems);
    indexSavedMappings();
    if (!problems.isEmpty()) {
        // The busy cursor lasts until the function returns, so the arrow is put over it while the
        // user has a message to answer.
        MNArrowCursor arrow;
        showWarningMessage(problems.join(QLatin1Char('\n')), tr("OK"));
    }
}

// Must run after each change to m_savedMappings, since the hash holds positions. The list is
// walked backwards because a later insert replaces an earlier one: for names A, B, A the entry for
// A is first 2 and ends as 0.
void MNImportDataDlgImpl::indexSavedMappings()
{
    m_savedMappingIndex.clear();
    m_savedMappingIndex.reserve(m_savedMappings.size());
    // The first of a name is the one applied.
    for (qsizetype i = m_savedMappings.size() - 1; i >= 0; --i)
        m_savedMappingIndex.insert(m_savedMappings.at(i).name, i);
}

// Null for an unknown name. The pointer leads into m_savedMappings, so it must not be kept across
// a change to that list.
const MNImportMapping *MNImportDataDlgImpl::savedMapping(const QString &name) const
{
    const qsizetype index = m_savedMappingIndex.value(name, -1);
    return index >= 0 ? &m_savedMappings.at(index) : nullptr;
}

// Sets the source options, reads the source again, and then decides per column which field it
// gets, by position or by heading. Custom fields the scratch plan lacks are added on the way from
// the mapping's own definitions. Problems are gathered and reported once all columns are set.
void MNImportDataDlgImpl::mappingChanged(const QString &name)
{
    const MNImportMapping *found = savedMapping(name);
    QStringList notFound;
    QStringList leftOver;
    bool noneByHeading = false;
    if (found) {
        // A copy, so that the message boxes and the re-read below don't depend on an element of
        // m_savedMappings staying in place.
        const MNImportMapping mapping = *found;
        {
            // The source is read once, below, with every option in place; an
            // edited grid is asked about once.
            MNSignalBlocker settingEdits;
            settingEdits.add(m_ui->m_ignoreRecordsSpinBox)
                    .add(m_ui->m_fieldSeparatorLineEdit)
                    .add(m_ui->m_recordSeparatorLineEdit);
            const QString format = mapping.format.toLower();
            int kind = 1;
            // The source's kind outweighs the saved format: a mapping saved for CSV but applied to
            // a spreadsheet still reads it as one.
            if (format == QLatin1String("excel_xls") || isSpreadsheetFile(m_ui->m_sourceLineEdit->text()))
                kind = 0;
            else if (format == QLatin1String("custom"))
                kind = 2;
            m_ui->m_formatComboBox->setCurrentIndex(kind);
            m_ui->m_ignoreRecordsSpinBox->setValue(mapping.ignoreFirst);
            const QString separator = mapping.columnSeparator;
            // A separator without an entry of its own, such as a semicolon, gives 3, and its text
            // goes into the line edit.
            const int separatorIndex = separator == QLatin1String(",")    ? 0
                    : separator == QLatin1String("\t")                     ? 1
                    : separator == QLatin1String(" ")                      ? 2
                                                                           : 3;
            m_ui->m_fieldSeparatorComboBox->setCurrentIndex(separatorIndex);
            if (separatorIndex == 3)
                m_ui->m_fieldSeparatorLineEdit->setText(separator);
            const bool lineFeed = mapping.rowSeparator == QLatin1String("\n");
            m_ui->m_recordSeparatorComboBox->setCurrentIndex(lineFeed ? 0 : 1);
            if (!lineFeed)
                m_ui->m_recordSeparatorLineEdit->setText(mapping.rowSeparator);
            const int encoding = m_ui->m_encodingComboBox->findText(mapping.textEncoding,
                                                                     Qt::MatchExactly);
            // findText() gives -1 for an encoding not on offer; the first entry is then chosen
            // instead of leaving the combo blank.
            m_ui->m_encodingComboBox->setCurrentIndex(std::max(0, encoding));
            m_ui->m_singleGuestPerRowCheckBox->setChecked(mapping.singleGuestPerRow);
            m_ui->m_groupSameLastNameCheckBox->setChecked(mapping.groupByLastName);
        }
        changeFormat();
        // Has to come after all the options and before the matching below, which works on the grid
        // and the headers this read leaves.
        updatePreview();

        MNImportGridModel *table = m_gridModel;
        // A data export names its columns: when they are not where the
        // mapping expects them, they are taken by their headings.
        QStringList customNames;
        for (const MNCustomGuestField &field : m_scratchDocument.customFields())
            customNames << field.name();
        QStringList positional;
        positional.reserve(mapping.columnCount());
        // Columns the mapping doesn't name become empty keys, so list position equals column
        // number: keys at 0 and 2 give three entries with the middle one empty.
        for (int column = 0; column < mapping.columnCount(); ++column)
            positional << mapping.columns.value(column);
        // Headers are offered for matching only when leading records are skipped; otherwise an
        // empty list is passed, as there is no heading row to go by.
        const MNExportHeadingMatch headingMatch = matchExportHeadings(
                positional,
                m_ui->m_ignoreRecordsSpinBox->value() > 0 ? m_columnHeaders : QStringList(),
                customNames);
        const QStringList mappedColumns =
                headingMatch.byHeading ? headingMatch.columns : positional;
        leftOver = headingMatch.leftOver;
        noneByHeading = headingMatch.byHeading
                && std::all_of(mappedColumns.cbegin(), mappedColumns.cend(),
                               [](const QString &key) { return key.isEmpty(); });
        // A mapping wider than the file widens the grid, so that every mapped column has a combo
        // to set: five mapped columns on a three-column file give five.
        if (table->columnCount() < mappedColumns.size()) {
            MNUpdatesDisabler noUpdates(m_ui->m_previewTable);
            table->growTo(1, int(mappedColumns.size()));
            updateColumnHeaders();
        }
        for (int column = 0; column < table->columnCount(); ++column) {
            // Columns beyond the mapping get an empty key and so field 0, which clears whatever
            // they were mapped to before.
            const QString key = mappedColumns.value(column);
            int number = key.isEmpty() ? 0 : fieldNumberForKey(key, m_allowedFieldLabels);
            const QString prefix = QStringLiteral("custom_");
            // Number 0 with a custom key means the field isn't among the labels yet. Once added, a
            // later column with the same key finds it at the first lookup, so it is defined only
            // once.
            if (number == 0 && key.startsWith(prefix)) {
                const QString fieldName = key.mid(prefix.size());
                const MNCustomGuestField *definition = nullptr;
                for (const MNCustomGuestField &field : mapping.customFields) {
                    if (field.name() == fieldName) {
                        definition = &field;
                        break;
                    }
                }
                if (!definition) {
                    notFound << fieldName;
                } else {
                    MNCustomGuestField field = *definition;
                    QList<MNCustomGuestField> fields = m_scratchDocument.customFields();
                    // The new field goes last, so its index is the number of fields there are now.
                    field.setIndex(int(fields.size()));
                    if (field.type() == MNGuestProperty::Selection) {
                        QStringList extra;
                        // A cell counts as known if its trimmed text is allowed, or its cleaned
                        // text is. Blank results and repeats are left out, so the user is asked
                        // about each new value once.
                        for (const QString &cell : columnCells(column)) {
                            if (field.allowedValues().contains(cell.trimmed()))
                                continue;
                            const QString value = cleanSelectionValue(cell);
                            if (!value.isEmpty() && !field.allowedValues().contains(value)
                                && !extra.contains(value))
                                extra << value;
                        }
                        std::sort(extra.begin(), extra.end());
                        if (!extra.isEmpty()) {
                            // The result is the button's position: 0 adds the values to the field;
                            // otherwise the field's name is noted in m_selectionDefaultFields.
                            if (showWarningMessage(
                                        tr("Do you wish to add these as allowed values for custom "
                                           "field '%1'?:\n%2")
                                                .arg(fieldName, extra.join(QLatin1Char(','))),
                                        tr("Add values"), tr("Import as default value"))
                                == 0) {
                                for (const QString &value : std::as_const(extra))
                                    field.appendAllowedValue(value);
                            } else {
                                m_selectionDefaultFields << fieldName;
                            }
                        }
                    }
                    fields << field;
                    m_scratchDocument.beginSignalBlock();
                    m_scratchDocument.setCustomFields(fields, {}, false);
                    m_scratchDocument.endSignalBlock();
                    // The label list must contain the new field before the key is looked up again,
                    // or the lookup would give 0 as before.
                    updateAllowedFields();
                    refreshFieldCombos();
                    number = fieldNumberForKey(key, m_allowedFieldLabels);
                    if (number == 0)
                        notFound << fieldName;
                }
            }
            table->setField(column, number, false);
        }
    }
    // Both views are brought up to date once, after the last column, and not for each field added.
    m_guestsView->updateOnEditCustomFields();
    m_groupsView->updateOnEditCustomFields();
    if (!notFound.isEmpty()) {
        // Several columns may name the same missing field; it is reported once.
        notFound.removeDuplicates();
        showWarningMessage(tr("The following custom fields were not found or not added:\n%1")
                                   .arg(notFound.join(QStringLiteral(", "))),
                           tr("OK"));
    }
    if (!leftOver.isEmpty() && noneByHeading) {
        showWarningMessage(tr("The columns of this file are not where '%1' expects them, and "
                              "none of them bears a heading it reads. These columns are left "
                              "for you to map:\n%2")
                                   .arg(name, leftOver.join(QStringLiteral(", "))),
                           tr("OK"));
    } else if (!leftOver.isEmpty()) {
        showWarningMessage(tr("The columns of this file are not where '%1' expects them, so they "
                              "were matched by their headings. These columns are left for you "
                              "to map:\n%2")
                                   .arg(name, leftOver.join(QStringLiteral(", "))),
                           tr("OK"));
    }
    // What the program set up is not the user's to save again.
    m_appliedMapping = found ? std::optional<MNImportMapping>(currentMapping()) : std::nullopt;
    updateUnmappedColumnsLabel();
}

// True only when the mapping has reached the user's file. A cancelled prompt, a blank name, the
// built-in name, a declined overwrite and a failed write all give false.
bool MNImportDataDlgImpl::saveMappingAs()
{
    MNGetStringDlgImpl prompt(this, tr("Save mapping"), tr("Name"), QString());
    if (prompt.exec() != QDialog::Accepted)
        return false;
    const QString name = prompt.text().trimmed();
    if (name.isEmpty())
        return false;
    // Refused because the replacement below removes every mapping of that name, which would take
    // the built-in one out of the list.
    if (name == builtInImportMappingName()) {
        showWarningMessage(tr("The name '%1' cannot be used to save your settings.").arg(name),
                           tr("OK"));
        return false;
    }
    const bool exists = savedMapping(name) != nullptr;
    if (exists
        && showWarningMessage(tr("A mapping with name '%1' already exists. Do you wish to "
                                 "overwrite it?")
                                      .arg(name),
                              tr("Overwrite"), tr("Cancel"))
                != 0)
        return false;
    // An overwritten mapping moves to the end of the list, so positions after it shift and the
    // index is rebuilt once the new one is appended.
    m_savedMappings.removeIf([&name](const MNImportMapping &m) { return m.name == name; });
    MNImportMapping mapping = currentMapping();
    mapping.name = name;
    m_savedMappings << mapping;
    indexSavedMappings();
    {
        // Selecting the row here only shows the name; with signals blocked it isn't announced as a
        // mapping the user picked.
        MNSignalBlocker blocker(m_ui->m_mappingCombo);
        if (mappingComboRow(name) < 0) {
            // The count is taken before the item is added, so it equals the new row: with four
            // entries, row 4. An overwritten name keeps its old row, which is why combo rows are
            // kept apart from list positions.
            m_mappingComboRows.insert(name, m_ui->m_mappingCombo->count());
            m_ui->m_mappingCombo->addItem(name);
        }
        m_ui->m_mappingCombo->setCurrentIndex(mappingComboRow(name));
    }
    QString error;
    // The folder may not exist before the first save, and the file couldn't be created without it.
    QDir().mkpath(QFileInfo(importFieldsUserFile()).absolutePath());
    // The whole list is written, not just the new mapping. If that fails, the mapping stays in the
    // list and the combo while the dialog lives.
    if (!writeImportMappingFile(importFieldsUserFile(), m_savedMappings, &error)) {
        showWarningMessage(tr("Your import settings could not be saved to '%1'.\n%2")
                                   .arg(QDir::toNativeSeparators(importFieldsUserFile()), error),
                           tr("OK"));
        return false;
    }
    return true;
}

// Asks only when the settings differ from both the mapping last applied and each saved one. Both
// sides are cut down to the custom fields their columns use, so an unrelated field in the plan
// doesn't bring up the question.
void MNImportDataDlgImpl::offerToSaveMapping()
{
    const MNImportMapping mapping = withUsedCustomFields(currentMapping());
    if (m_appliedMapping && withUsedCustomFields(*m_appliedMapping) == mapping)
        return;
    for (const MNImportMapping &saved : std::as_const(m_savedMappings)) {
        if (withUsedCustomFields(saved) == mapping)
            return;
    }
    // Asked as the import finishes, while Return may still be meant for the
    // wizard: Return, like Escape, leaves the mapping unsaved.
    if (showWarningMessage(tr("Save this import mapping to use again?"), tr("Save"),
                           tr("Don't save"), QString(), 1, 1)
        == 0)
        saveMappingAs();
}

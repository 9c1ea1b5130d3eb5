/*
 * Collects which guest or group records and fields to export, shows them in a live preview and
 * writes them to a spreadsheet or text file. The form's widgets are the state: currentChoice()
 * turns them into a choice, which is handed to m_records before the preview or the file is built.
 * The constructor fills the form, restores saved settings and runs the change handlers by hand,
 * and connects signals only then, so setup neither repeats work nor marks the dialog as modified.
 * Accepting goes through apply(), which writes the file and saves the settings only once the write
 * has succeeded.
 */
#include "mnexportdatadlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmessages.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnspreadsheet.h"
#include "mntextencoding.h"
#include "mnusersettings.h"
#include "ui_mnexportdatadlg.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>

namespace {

// Caps the records built for the preview; apply() passes -1 instead of this limit when it builds
// the file.
constexpr int exportDataPreviewLimit = 20;

} // namespace

MNExportDataDlgImpl::MNExportDataDlgImpl(QWidget *parent, MNDocument *document,
                                         const QString &exportFolder)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNExportDataDlg>()),
      m_document(document),
      m_records(document)
{
    m_ui->setupUi(this);
    setupDialog(false);

    m_ui->m_formatCombo->addItems({tr("Excel"), tr("Excel 97-2003"), tr("Comma Separated Value"),
                                   tr("Delimited text")});
    m_ui->m_formatCombo->setCurrentIndex(0);
    m_ui->m_filterCombo->addItems(MNGuest::filterNames());
    // Preselects the entry for FilterAll by searching for it, so the order of the filter names
    // doesn't matter here. restoreSettings() later takes this index as its fallback when no filter
    // has been saved.
    for (int i = 0; i < m_ui->m_filterCombo->count(); ++i)
        if (MNGuest::filterFromIndex(i) == MNGuest::FilterAll)
            m_ui->m_filterCombo->setCurrentIndex(i);

    // In catalogue order, to map boxes to fields.
    m_fieldBoxes = {m_ui->m_titleCheckBox,          m_ui->m_firstNameCheckBox,
                    m_ui->m_lastNameCheckBox,       m_ui->m_suffixCheckBox,
                    m_ui->m_displayNameCheckBox,    m_ui->m_unnamedGuestCheckBox,
                    m_ui->m_genderCheckBox,
                    m_ui->m_ageCheckBox,            m_ui->m_mealCheckBox,
                    m_ui->m_specialCheckBox,        m_ui->m_guestContactCheckBox,
                    m_ui->m_notesCheckBox,          m_ui->m_vipCheckBox,
                    m_ui->m_rsvpCheckBox,           m_ui->m_tableCheckBox,
                    m_ui->m_tableSectionCheckBox,   m_ui->m_seatCheckBox,
                    m_ui->m_tableNotesCheckBox,     m_ui->m_idCheckBox,
                    m_ui->m_proximityCheckBox,      m_ui->m_groupNameCheckBox,
                    m_ui->m_numMembersCheckBox,     m_ui->m_membersInformalCheckBox,
                    m_ui->m_membersFormalCheckBox,  m_ui->m_membersDisplayCheckBox,
                    m_ui->m_groupContactCheckBox,   m_ui->m_groupNotesCheckBox,
                    m_ui->m_groupTablesCheckBox,    m_ui->m_groupTableSectionsCheckBox};
    // Holds the same built-in boxes in another order, and the custom boxes are appended to it.
    // Bulk changes, settings and the check for an empty selection walk this list. The position of
    // a box here says nothing about its field; only m_fieldBoxes does that. A new built-in box has
    // to go into both lists.
    m_checkBoxes = {m_ui->m_titleCheckBox,           m_ui->m_firstNameCheckBox,
                    m_ui->m_lastNameCheckBox,        m_ui->m_suffixCheckBox,
                    m_ui->m_displayNameCheckBox,     m_ui->m_genderCheckBox,
                    m_ui->m_ageCheckBox,             m_ui->m_mealCheckBox,
                    m_ui->m_specialCheckBox,         m_ui->m_guestContactCheckBox,
                    m_ui->m_notesCheckBox,           m_ui->m_vipCheckBox,
                    m_ui->m_rsvpCheckBox,            m_ui->m_tableCheckBox,
                    m_ui->m_seatCheckBox,            m_ui->m_tableNotesCheckBox,
                    m_ui->m_groupNameCheckBox,       m_ui->m_numMembersCheckBox,
                    m_ui->m_membersInformalCheckBox, m_ui->m_membersDisplayCheckBox,
                    m_ui->m_membersFormalCheckBox,   m_ui->m_groupContactCheckBox,
                    m_ui->m_groupNotesCheckBox,      m_ui->m_groupTablesCheckBox,
                    m_ui->m_idCheckBox,              m_ui->m_proximityCheckBox,
                    m_ui->m_tableSectionCheckBox,    m_ui->m_groupTableSectionsCheckBox,
                    m_ui->m_unnamedGuestCheckBox};
    // Must follow the assignment to m_checkBoxes, which would otherwise drop the custom boxes
    // again, and must precede the restoring of box states and the connections, which cover custom
    // boxes through that same list.
    addCustomFieldCheckBoxes();

    m_ui->m_fieldSeparatorLineEdit->hide();
    m_ui->m_recordSeparatorLineEdit->hide();
    m_ui->m_explanatoryLabel->hide();

    MNUserSettings *settings = userSettings();
    // The name is first built for CSV whatever format was used last. changeFormat() below then
    // matches its extension to the restored format.
    m_ui->m_destinationLineEdit->setText(
            defaultExportDataDestination(exportFolder, document ? document->path() : QString(),
                                         MNExportDataChoice::Csv));

    // The order from here on matters. recordPerChanged() ticks or unticks the boxes in the guest
    // group as a whole, so the saved state of each box is applied after it; the other way round,
    // the saved ticks would be lost. A box with no saved value keeps the state it has at that
    // point.
    m_ui->m_fieldsGroupBox->hide();
    restoreSettings();
    changeFormat();
    recordPerChanged();
    if (settings) {
        for (QCheckBox *box : qAsConst(m_checkBoxes))
            box->setChecked(settings->value(checkBoxSettingsKey(box), box->isChecked()).toBool());
    }
    fitFieldsArea();
    // The reveal button may have been set by restoreSettings(), but reveal() isn't connected yet,
    // so the fields are shown by hand.
    if (m_ui->m_revealButton->isRevealed()) {
        MNUpdatesDisabler updates(this);
        m_ui->m_fieldsGroupBox->show();
    }
    // recordPerChanged() has already built a preview, but from the box states before the saved
    // ones were applied. No toggled signal is connected yet, so the preview has to be rebuilt
    // here.
    updatePreview();

    connect(m_ui->m_fieldSeparatorCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MNExportDataDlgImpl::fieldSeparatorComboChanged);
    connect(m_ui->m_recordPerCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MNExportDataDlgImpl::recordPerChanged);
    connect(m_ui->m_filterCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MNExportDataDlgImpl::filterChanged);
    connect(m_ui->m_recordSeparatorCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MNExportDataDlgImpl::recordSeparatorComboChanged);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNExportDataDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNExportDataDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNExportDataDlgImpl::help);
    connect(m_ui->m_browsePushButton, &QPushButton::clicked, this,
            &MNExportDataDlgImpl::browseDestination);
    connect(m_ui->m_invertSelectionPushButton, &QPushButton::clicked, this,
            &MNExportDataDlgImpl::invertSelection);
    connect(m_ui->m_selectAllPushButton, &QPushButton::clicked, this, &MNExportDataDlgImpl::selectAll);
    connect(m_ui->m_unselectAllPushButton, &QPushButton::clicked, this,
            &MNExportDataDlgImpl::unselectAll);
    const auto modified = [this] { setModified(true); };
    for (QCheckBox *box : qAsConst(m_checkBoxes)) {
        connect(box, &QCheckBox::toggled, this, &MNExportDataDlgImpl::updatePreview);
        connect(box, &QCheckBox::toggled, this, modified);
    }
    connect(m_ui->m_headerRecordCheckBox, &QCheckBox::toggled, this,
            &MNExportDataDlgImpl::updatePreview);
    connect(m_ui->m_headerRecordCheckBox, &QCheckBox::toggled, this, modified);
    for (QLineEdit *edit : {m_ui->m_fieldSeparatorLineEdit, m_ui->m_recordSeparatorLineEdit}) {
        connect(edit, &QLineEdit::textChanged, this, &MNExportDataDlgImpl::updatePreview);
        connect(edit, &QLineEdit::textChanged, this, modified);
    }
    connect(m_ui->m_destinationLineEdit, &QLineEdit::textChanged, this, modified);
    // Qt calls slots in the order they were connected: on a new format the preview is filled
    // first, and changeFormat() then shows the widget that holds it.
    connect(m_ui->m_formatCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MNExportDataDlgImpl::updatePreview);
    connect(m_ui->m_formatCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MNExportDataDlgImpl::changeFormat);
    for (QComboBox *combo : {m_ui->m_recordPerCombo, m_ui->m_filterCombo, m_ui->m_formatCombo,
                             m_ui->m_fieldSeparatorCombo, m_ui->m_recordSeparatorCombo})
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, modified);
    connect(m_ui->m_revealButton, &MNRevealButton::reveal, this, &MNExportDataDlgImpl::reveal);

    adjustSize();
    restoreDialogGeometry(this);
    clearModified();
}

MNExportDataDlgImpl::~MNExportDataDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNExportDataDlgImpl::helpTopic() const
{
    return QStringLiteral("Export_data_window.htm");
}

QString MNExportDataDlgImpl::destination() const
{
    return m_ui->m_destinationLineEdit->text();
}

// Adds one ticked box for each custom guest field of the document, and none when there is no
// document. m_customCheckBoxes keeps the order of customFields(), and currentChoice() reports the
// ticks in that same order.
void MNExportDataDlgImpl::addCustomFieldCheckBoxes()
{
    if (!m_document)
        return;
    QWidget *previous = m_ui->m_unnamedGuestCheckBox;
    const int columns = 3;
    for (const MNCustomGuestField &field : m_document->customFields()) {
        auto *box = new QCheckBox(field.name(), m_ui->m_guestGroupBox);
        box->setChecked(true);
        box->setToolTip(field.description());
        // The object name gets underscores for spaces, while the property keeps the field's name
        // unchanged. The settings key is built from the property, and its presence is also what
        // marks a box as custom.
        box->setObjectName(QStringLiteral("m_custom_%1")
                                   .arg(QString(field.name()).replace(QLatin1Char(' '),
                                                                      QLatin1Char('_'))));
        box->setProperty("customFieldName", field.name());
        m_customCheckBoxes << box;
        m_checkBoxes << box;
        // Continues the grid row by row after the items already in it. With 7 items present, the
        // next box goes to row 7 / 3 = 2, column 7 % 3 = 1. This relies on the existing items
        // filling the three columns without gaps.
        const int n = m_ui->m_guestCheckBoxLayout->count();
        m_ui->m_guestCheckBoxLayout->addWidget(box, n / columns, n % columns);
        // Chains each new box after the one before it, so the Tab key follows the order of the
        // fields.
        setTabOrder(previous, box);
        previous = box;
    }
}

// Custom boxes are stored by field name and built-in ones by object name, so renaming a built-in
// box in the form loses its saved state. property() returns an invalid QVariant when the property
// was not set.
QString MNExportDataDlgImpl::checkBoxSettingsKey(const QCheckBox *box) const
{
    const QVariant custom = box->property("customFieldName");
    if (custom.isValid())
        return exportCustomFieldSettingsKey(custom.toString());
    return exportCheckBoxSettingsKey(box->objectName());
}

// Reads the whole form into a new value and changes nothing, so it can be called at any time after
// setup. Combo index 1 means one record per group; any other index, also -1 for no entry, means
// one per guest.
MNExportDataChoice MNExportDataDlgImpl::currentChoice() const
{
    MNExportDataChoice choice;
    choice.recordKind = m_ui->m_recordPerCombo->currentIndex() == 1 ? MNExportDataChoice::PerGroup
                                                                     : MNExportDataChoice::PerGuest;
    choice.filter = MNGuest::filterFromIndex(m_ui->m_filterCombo->currentIndex());
    choice.header = m_ui->m_headerRecordCheckBox->isChecked();
    choice.format = m_ui->m_formatCombo->currentIndex();
    // The case numbers are positions in the combo box: 1 is tab, 2 is space and 3 is the typed
    // text, passed on as it stands. Anything else gives a comma. Reordering the entries in the
    // form changes what is exported.
    switch (m_ui->m_fieldSeparatorCombo->currentIndex()) {
    case 1:
        choice.fieldSeparator = QStringLiteral("\t");
        break;
    case 2:
        choice.fieldSeparator = QStringLiteral(" ");
        break;
    case 3:
        choice.fieldSeparator = m_ui->m_fieldSeparatorLineEdit->text();
        break;
    default:
        choice.fieldSeparator = QStringLiteral(",");
        break;
    }
    choice.recordSeparator = m_ui->m_recordSeparatorCombo->currentIndex() == 1
                                     ? m_ui->m_recordSeparatorLineEdit->text()
                                     : QStringLiteral("\r\n");
    // The position in m_fieldBoxes is the field's index, so the two orders must stay in step. The
    // gender box, for instance, is the seventh entry and sets fields[6].
    for (int i = 0; i < m_fieldBoxes.size(); ++i)
        choice.fields[i] = m_fieldBoxes.at(i)->isChecked();
    for (QCheckBox *box : m_customCheckBoxes)
        choice.customFields << box->isChecked();
    return choice;
}

// Rebuilds the preview from scratch on every change. OK is enabled only while at least one box is
// ticked, custom boxes included. The two text formats fill the text preview and the others fill
// the table; changeFormat() decides which of the two is visible.
void MNExportDataDlgImpl::updatePreview()
{
    bool any = false;
    for (const QCheckBox *box : qAsConst(m_checkBoxes))
        any = any || box->isChecked();
    if (QPushButton *ok = m_ui->m_buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(any);

    MNBusyCursor busy;
    m_records.setChoice(currentChoice());
    const int format = m_ui->m_formatCombo->currentIndex();
    bool more = false;
    if (format == MNExportDataChoice::Csv || format == MNExportDataChoice::Delimited) {
        m_ui->m_previewTextEdit->clear();
        m_ui->m_previewTextEdit->setPlainText(m_records.textRecords(exportDataPreviewLimit, &more));
    } else {
        QTableWidget *table = m_ui->m_previewTableWidget;
        table->clear();
        const QList<QStringList> rows = m_records.tableRecords(exportDataPreviewLimit, &more);
        table->setRowCount(rows.size());
        // Dropping to zero columns first keeps an earlier, wider selection from leaving empty
        // columns behind. The loop then widens the table as needed: rows of 3 and 5 cells bring it
        // to 3 and then 5 columns. The widening has to come before setItem(), which needs an
        // existing cell; the table then owns the item.
        table->setColumnCount(0);
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList &row = rows.at(r);
            if (row.size() > table->columnCount())
                table->setColumnCount(row.size());
            for (int c = 0; c < row.size(); ++c) {
                auto *item = new QTableWidgetItem(row.at(c));
                if (r == 0 && m_ui->m_headerRecordCheckBox->isChecked()) {
                    QFont font = item->font();
                    font.setWeight(QFont::Bold);
                    item->setFont(font);
                }
                table->setItem(r, c, item);
            }
        }
        // Rows without a single column would still show their row numbers, so they are removed
        // too.
        if (table->columnCount() == 0)
            table->setRowCount(0);
        table->resizeColumnsToContents();
    }
    // Both hints can apply at once, one to a line; with neither, the label is hidden and takes no
    // room. The second depends on the reveal button, which is why reveal() ends by updating the
    // preview.
    QStringList messages;
    if (more)
        messages << tr("Only first %1 records previewed.").arg(exportDataPreviewLimit);
    if (!m_ui->m_revealButton->isRevealed())
        messages << tr("Click the %1 button at top right to choose the fields to export.")
                            .arg(tr("'more'"));
    m_ui->m_explanatoryLabel->setText(messages.join(QLatin1Char('\n')));
    m_ui->m_explanatoryLabel->setVisible(!messages.isEmpty());
}

// Shows only the controls that the chosen format uses: the separators for delimited text, and the
// text or table preview. It doesn't fill the preview, so callers pair it with updatePreview().
void MNExportDataDlgImpl::changeFormat()
{
    const int format = m_ui->m_formatCombo->currentIndex();
    const bool delimited = format == MNExportDataChoice::Delimited;
    m_ui->m_fieldSeparatorLabel->setVisible(delimited);
    m_ui->m_fieldSeparatorCombo->setVisible(delimited);
    m_ui->m_recordSeparatorLabel->setVisible(delimited);
    m_ui->m_recordSeparatorCombo->setVisible(delimited);
    // The typed separator is offered for the last combo entry. fieldSeparatorComboChanged() and
    // currentChoice() look for index 3 instead, so that entry must remain both the last and the
    // fourth. Likewise the typed record separator must stay last at index 1.
    m_ui->m_fieldSeparatorLineEdit->setVisible(
            delimited
            && m_ui->m_fieldSeparatorCombo->currentIndex() == m_ui->m_fieldSeparatorCombo->count() - 1);
    m_ui->m_recordSeparatorLineEdit->setVisible(
            delimited
            && m_ui->m_recordSeparatorCombo->currentIndex()
                       == m_ui->m_recordSeparatorCombo->count() - 1);
    const bool text = format == MNExportDataChoice::Csv || delimited;
    m_ui->m_previewTextEdit->setVisible(text);
    m_ui->m_previewTableWidget->setVisible(!text);
    matchDestinationExtension();
}

void MNExportDataDlgImpl::matchDestinationExtension()
{
    const QString text = m_ui->m_destinationLineEdit->text();
    // The leading :: is needed, because the member function of the same name hides the free one.
    // The text is set only if it differs, since setText() would move the cursor to the end.
    const QString matched = ::matchDestinationExtension(text, m_ui->m_formatCombo->currentIndex());
    if (matched != text)
        m_ui->m_destinationLineEdit->setText(matched);
}

void MNExportDataDlgImpl::fieldSeparatorComboChanged()
{
    m_ui->m_fieldSeparatorLineEdit->setVisible(m_ui->m_fieldSeparatorCombo->currentIndex() == 3);
    updatePreview();
}

void MNExportDataDlgImpl::recordSeparatorComboChanged()
{
    m_ui->m_recordSeparatorLineEdit->setVisible(m_ui->m_recordSeparatorCombo->currentIndex()
                                                == m_ui->m_recordSeparatorCombo->count() - 1);
    updatePreview();
}

// Switches between guest and group records. Choosing guests ticks every box in the guest group
// except the one for unnamed guests, which keeps its state; choosing groups unticks and disables
// them all. Going to groups and back therefore ticks a title box that the user had cleared, and
// leaves the unnamed guest box unticked.
void MNExportDataDlgImpl::recordPerChanged()
{
    const bool guests = m_ui->m_recordPerCombo->currentIndex() != 1;
    m_ui->m_filterCombo->setEnabled(guests);
    m_ui->m_guestGroupBox->setEnabled(guests);
    {
        // With the signals blocked, the loop doesn't rebuild the preview for each box; one call at
        // the end does it.
        MNSignalBlocker blocker;
        for (QCheckBox *box : qAsConst(m_checkBoxes)) {
            // Custom boxes are created with the guest group box as parent, so they are switched
            // along with the built-in ones.
            if (box->parentWidget() != m_ui->m_guestGroupBox)
                continue;
            blocker.add(box);
            // Not part of a default guest export: ticked by hand or by
            // "Select all".
            box->setChecked(guests && (box != m_ui->m_unnamedGuestCheckBox || box->isChecked()));
        }
        if (guests && MNGuest::filterFromIndex(m_ui->m_filterCombo->currentIndex())
                              == MNGuest::FilterSelected)
            if (MNShellServices *shell = shellServices())
                shell->updateSelectionFromDlg(true);
        updatePreview();
    }
}

// Exporting the selected guests depends on the selection the shell holds, so the shell is told to
// update it before the preview is built. Group records don't use the filter combo, which is
// disabled for them.
void MNExportDataDlgImpl::filterChanged()
{
    if (m_ui->m_recordPerCombo->currentIndex() != 1
        && MNGuest::filterFromIndex(m_ui->m_filterCombo->currentIndex()) == MNGuest::FilterSelected)
        if (MNShellServices *shell = shellServices())
            shell->updateSelectionFromDlg(true);
    updatePreview();
}

// Applies one rule to every box that can be used now and refreshes the preview once. The rule is
// called before the box changes, which lets invertSelection() answer from the box's current state.
void MNExportDataDlgImpl::setBoxes(const std::function<bool(const QCheckBox *)> &state)
{
    MNSignalBlocker blocker;
    for (QCheckBox *box : qAsConst(m_checkBoxes)) {
        // isEnabledTo() also looks at the parents below the dialog, so with group records the
        // boxes of the disabled guest group are skipped and "Select all" leaves them unticked.
        // Hidden boxes still count, so this works with the fields folded away.
        if (!box->isEnabledTo(this))
            continue;
        blocker.add(box);
        box->setChecked(state(box));
    }
    // A bulk change, with each box's signals blocked, does not mark the dialog.
    updatePreview();
}

void MNExportDataDlgImpl::selectAll()
{
    setBoxes([](const QCheckBox *) { return true; });
}

void MNExportDataDlgImpl::unselectAll()
{
    setBoxes([](const QCheckBox *) { return false; });
}

void MNExportDataDlgImpl::invertSelection()
{
    setBoxes([](const QCheckBox *box) { return !box->isChecked(); });
}

// Shows or hides the fields and grows the window if they need more height. The layout is activated
// first, so that sizeHint() already counts the group box. With a height of 400, a hint of 700 and
// a maximum of 650, the window becomes 650 high. Hiding the fields doesn't shrink it here.
void MNExportDataDlgImpl::reveal(bool show)
{
    {
        MNUpdatesDisabler updates(this);
        fitFieldsArea();
        m_ui->m_fieldsGroupBox->setVisible(show);
        if (layout())
            layout()->activate();
        // The fields take the room they want as far as the screen allows;
        // on a short screen they scroll, and the file and OK stay on it.
        if (show && isVisible() && height() < sizeHint().height())
            resize(width(), qMin(sizeHint().height(), maximumHeight()));
    }
    updatePreview();
}

void MNExportDataDlgImpl::fitFieldsArea()
{
    // As wide as the check boxes; only as short as the screen makes it.
    QWidget *contents = m_ui->m_fieldsScrollContents;
    m_ui->m_fieldsScrollArea->setMinimumWidth(contents->minimumSizeHint().width());
    const int wanted = contents->sizeHint().height();
    // The minimum is six text lines, or less if the contents are shorter; the maximum is the full
    // contents, so no blank space appears below them. With a font height of 16, contents of 300
    // give a range of 96 to 300, while contents of 60 fix the area at 60.
    m_ui->m_fieldsScrollArea->setMinimumHeight(qMin(wanted, 3 * fontMetrics().height() * 2));
    m_ui->m_fieldsScrollArea->setMaximumHeight(wanted);
}

void MNExportDataDlgImpl::browseDestination()
{
    const QString filter = tr("%1 (%2)").arg(tr("Data"),
                                             QStringLiteral("*.xlsx *.xls *.xlsm *.csv *.txt"));
    const QString chosen = QDir::toNativeSeparators(QFileDialog::getSaveFileName(
            this, QString(), m_ui->m_destinationLineEdit->text(), filter, nullptr,
            fileDialogOptions()));
    QCoreApplication::processEvents();
    // An empty name means the file dialog was cancelled; the destination and the remembered file
    // stay as they were.
    if (chosen.isEmpty())
        return;
    m_ui->m_destinationLineEdit->setText(chosen);
    // Remembered in exactly the form put into the line edit, because apply() compares the two
    // strings to skip its own overwrite question. If the path is edited afterwards, or its
    // extension changes with the format, they differ and the question is asked for an existing
    // file.
    m_browsedFile = chosen;
}

// Closes the dialog only after a successful export; otherwise it stays open with the input intact,
// so the user can correct it and try again.
void MNExportDataDlgImpl::accept()
{
    if (apply())
        QDialog::accept();
}

// Returns false, with nothing saved to the settings, when there is no destination, when
// overwriting is declined or when writing fails. The opener can still read destination() after
// success.
bool MNExportDataDlgImpl::apply()
{
    const QString path = destination();
    if (path.isEmpty()) {
        showCriticalMessage(tr("You have not chosen a destination file"), tr("OK"));
        return false;
    }
    // The message returns the index of the button pressed: 0 is "Overwrite" and 1 is "Cancel".
    if (QFileInfo::exists(path) && path != m_browsedFile
        && showWarningMessage(tr("Do you wish to overwrite existing file '%1'?")
                                      .arg(QDir::toNativeSeparators(path)),
                              tr("Overwrite"), tr("Cancel"))
                   == 1)
        return false;
    m_records.setChoice(currentChoice());
    const int format = m_ui->m_formatCombo->currentIndex();
    const QString cannotWrite =
            tr("Unable to write to '%1'.").arg(path) + QLatin1Char('\n')
            + tr("File may be open in another application or not writable.");
    // The text is built in full before the destination is opened for writing. The busy cursor
    // covers only that step and is gone before askConvertToAscii() or an error message runs.
    if (format == MNExportDataChoice::Csv || format == MNExportDataChoice::Delimited) {
        QString text;
        {
            MNBusyCursor busy;
            text = m_records.textRecords(-1);
        }
        // Written through a temporary file, so a failed write leaves any
        // earlier file as it was.
        QString error;
        const bool written = writeFileAtomically(
                path,
                [&](QIODevice &device, QString *) {
                    return askConvertToAscii(format == MNExportDataChoice::Csv ? 1 : 3, &device,
                                             text);
                },
                &error);
        if (!written) {
            showCriticalMessage(cannotWrite, tr("OK"));
            return false;
        }
    } else {
        bool written = false;
        QString error;
        {
            MNBusyCursor busy;
            written = writeSpreadsheetFile(path, QStringLiteral("Mensaro"),
                                           m_records.tableRecords(-1),
                                           m_ui->m_headerRecordCheckBox->isChecked(), &error);
        }
        // Here the writer's own error text is shown, unlike the general message used for text
        // files.
        if (!written) {
            showCriticalMessage(error, tr("OK"));
            return false;
        }
    }
    saveSettings();
    return true;
}

// Restores everything but the field boxes, which the constructor sets after recordPerChanged(). It
// runs before any signal is connected, so the caller must invoke the change handlers itself.
void MNExportDataDlgImpl::restoreSettings()
{
    MNUserSettings *settings = userSettings();
    if (!settings)
        return;
    const auto intValue = [settings](const char *key, int def) {
        return settings->value(QLatin1String(key), def).toInt();
    };
    // The record kind is clamped, so a stored 5 becomes 1. For the other combos an index outside
    // the list is ignored and the current entry stays: with four formats, a stored 4 has no
    // effect.
    m_ui->m_recordPerCombo->setCurrentIndex(qBound(0, intValue("export/record_per", 0), 1));
    const int filter = intValue("export/filter", m_ui->m_filterCombo->currentIndex());
    if (filter >= 0 && filter < m_ui->m_filterCombo->count())
        m_ui->m_filterCombo->setCurrentIndex(filter);
    m_ui->m_headerRecordCheckBox->setChecked(
            settings->value(checkBoxSettingsKey(m_ui->m_headerRecordCheckBox), true).toBool());
    const int format = intValue("export/format_v7", 0);
    if (format >= 0 && format < m_ui->m_formatCombo->count())
        m_ui->m_formatCombo->setCurrentIndex(format);
    const int field = intValue("export/field_separator", 0);
    if (field >= 0 && field < m_ui->m_fieldSeparatorCombo->count())
        m_ui->m_fieldSeparatorCombo->setCurrentIndex(field);
    m_ui->m_fieldSeparatorLineEdit->setText(
            settings->value(QStringLiteral("export/field_separator_edit"), QStringLiteral(","))
                    .toString());
    const int record = intValue("export/record_separator", 0);
    if (record >= 0 && record < m_ui->m_recordSeparatorCombo->count())
        m_ui->m_recordSeparatorCombo->setCurrentIndex(record);
    m_ui->m_recordSeparatorLineEdit->setText(
            settings->value(QStringLiteral("export/record_separator_edit"), QStringLiteral(";"))
                    .toString());
    const bool more = settings->value(QStringLiteral("export/more"), false).toBool();
    if (more)
        m_ui->m_revealButton->setRevealed(true);
}

// Writes the keys that restoreSettings() and the constructor read, so a key changed here must be
// changed there too. The destination is not among them; it is worked out anew each time the dialog
// opens.
void MNExportDataDlgImpl::saveSettings()
{
    MNUserSettings *settings = userSettings();
    if (!settings)
        return;
    settings->setValue(QStringLiteral("export/record_per"), m_ui->m_recordPerCombo->currentIndex());
    settings->setValue(QStringLiteral("export/filter"), m_ui->m_filterCombo->currentIndex());
    settings->setValue(checkBoxSettingsKey(m_ui->m_headerRecordCheckBox),
                       m_ui->m_headerRecordCheckBox->isChecked());
    settings->setValue(QStringLiteral("export/format_v7"), m_ui->m_formatCombo->currentIndex());
    settings->setValue(QStringLiteral("export/field_separator"),
                       m_ui->m_fieldSeparatorCombo->currentIndex());
    settings->setValue(QStringLiteral("export/field_separator_edit"),
                       m_ui->m_fieldSeparatorLineEdit->text());
    settings->setValue(QStringLiteral("export/record_separator"),
                       m_ui->m_recordSeparatorCombo->currentIndex());
    settings->setValue(QStringLiteral("export/record_separator_edit"),
                       m_ui->m_recordSeparatorLineEdit->text());
    settings->setValue(QStringLiteral("export/more"), m_ui->m_revealButton->isRevealed());
    for (const QCheckBox *box : qAsConst(m_checkBoxes))
        settings->setValue(checkBoxSettingsKey(box), box->isChecked());
}

/*
 * Runs the import of guests from a table in two pages: the first maps the columns of the source to
 * guest fields, the second shows the guests and groups that result. All work is done on a scratch
 * copy of the plan, and the live plan changes only in accept(). next() saves the scratch copy and
 * starts the import, and back() restores it so that the mapping can be changed and run again.
 * Which page is showing is read from whether the result widget is hidden. Row 0 of the grid holds
 * the column fields, and guest data starts at row 1.
 */
#include "mnimportdatadlgimpl.h"

#include "mnballoontips.h"
#include "mncursors.h"
#include "mndelimitedtext.h"
#include "mndialoghelpers.h"
#include "mngroupslistview.h"
#include "mnguestslistview.h"
#include "mnimportcombotableitem.h"
#include "mnimportfields.h"
#include "mnimportgridmodel.h"
#include "mnimportrun.h"
#include "mnmessages.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnusersettings.h"
#include "mnweblinklabel.h"
#include "mnweblinks.h"
#include "ui_mnimportdatadlg.h"

#include <QApplication>
#include <QComboBox>
#include <QBitArray>
#include <QItemSelectionModel>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QShortcut>
#include <QStringListModel>
#include <QTableView>
#include <QTimer>

namespace {

// One hook shared by all dialogs of this class. It starts empty, which means the normal file
// dialog is used.
MNImportDataDlgImpl::FileChooser &fileChooserHook()
{
    static MNImportDataDlgImpl::FileChooser hook;
    return hook;
}

} // namespace

// Must be set before the dialog is constructed to affect its first choice of file, since the
// constructor itself may call browseSource(). An empty function brings the normal file dialog
// back.
void MNImportDataDlgImpl::setFileChooserTestHook(FileChooser chooser)
{
    fileChooserHook() = std::move(chooser);
}

// The order of the steps matters: model, buttons and result lists must exist before
// connectSignals(), the saved mappings before the source is loaded, and the connections that mark
// the dialog as modified come last.
MNImportDataDlgImpl::MNImportDataDlgImpl(QWidget *parent, MNDocument *plan,
                                         const QString &sourceFile, const QString &importType)
    : MNDialog(parent), m_ui(std::make_unique<Ui::MNImportDataDlg>()), m_liveDocument(plan)
{
    m_ui->setupUi(this);
    m_gridModel = new MNImportGridModel(this);
    // Setting a model gives the table a new selection model, and connectSignals() connects to that
    // one, so this has to come first.
    m_ui->m_previewTable->setModel(m_gridModel);
    // Row 0 draws every column's field; a column's chooser is made when it
    // is pressed, not one per column up front.
    m_ui->m_previewTable->setItemDelegate(new MNImportFieldDelegate(m_ui->m_previewTable));
    connect(m_gridModel, &MNImportGridModel::fieldChosen, this,
            &MNImportDataDlgImpl::onFieldChosen);
    // Only row 0 has a chooser; a press on a data cell is left to the table.
    connect(m_ui->m_previewTable, &QAbstractItemView::pressed, this,
            [this](const QModelIndex &index) {
                if (index.row() != 0)
                    return;
                if (QComboBox *combo = fieldCombo(index.column()))
                    combo->showPopup();
            });
    setupDialog(true);
    m_ui->m_messageText->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_ui->m_messageText->setOpenLinks(false);
    // Room for three lines of text plus the frame at top and bottom and 8 to spare: with a line
    // spacing of 16 and a frame of 1 the height is 48 + 2 + 8 = 58.
    m_ui->m_messageText->setFixedHeight(m_ui->m_messageText->fontMetrics().lineSpacing() * 3
                                        + 2 * m_ui->m_messageText->frameWidth() + 8);

    if (plan)
        m_scratchDocument = *plan;

    // The merge choices matter only when the plan has guests already.
    m_mergeChoicesShown = !m_scratchDocument.guests().isEmpty();
    if (m_mergeChoicesShown) {
        // Loaded before connectSignals(), so showing the stored choices does not count as the user
        // changing them.
        MNUserSettings *settings = userSettings();
        m_ui->m_newMergeComboBox->setCurrentIndex(settings->importNewMerge());
        m_ui->m_existingReimportedMergeComboBox->setCurrentIndex(
                settings->importExistingReimportedMerge());
        m_ui->m_existingNotReimportedMergeComboBox->setCurrentIndex(
                settings->importExistingNotReimportedMerge());
    } else {
        for (QWidget *widget : std::initializer_list<QWidget *> {
                     m_ui->m_newMergeLabel, m_ui->m_newMergeComboBox,
                     m_ui->m_existingReimportedMergeLabel, m_ui->m_existingReimportedMergeComboBox,
                     m_ui->m_existingNotReimportedMergeLabel,
                     m_ui->m_existingNotReimportedMergeComboBox, m_ui->m_vennLabel })
            widget->hide();
        // The hidden combos still hold a value, so they are set to fixed choices rather than left
        // at whatever the form has.
        m_ui->m_newMergeComboBox->setCurrentIndex(0);
        m_ui->m_existingReimportedMergeComboBox->setCurrentIndex(1);
        m_ui->m_existingNotReimportedMergeComboBox->setCurrentIndex(0);
    }
    m_ui->m_mergingLabel->setVisible(m_mergeChoicesShown);
    m_ui->m_gridLayout->setColumnMinimumWidth(m_ui->m_gridLayout->columnCount() - 1, 0);
    m_ui->m_gridLayout->setColumnStretch(m_ui->m_gridLayout->columnCount() - 1, 0);

    m_ui->m_previewWidget->hide();
    QPalette red = m_ui->m_unmappedColsLabel->palette();
    red.setColor(QPalette::All, QPalette::WindowText, QColor(127, 0, 0));
    m_ui->m_unmappedColsLabel->setPalette(red);

    // Creates the Back and Next buttons that connectSignals() and updateButtonStatus() rely on.
    setUpButtons();

    // The lists only show what the import made, every value of it, so that
    // it can be checked before OK.
    const auto setUpResultList = [](MNGuestsListView *view) {
        view->setAllowEdits(false);
        view->setAlternatingRowColors(false);
        view->setSelectionMode(QAbstractItemView::NoSelection);
        view->showAllColumns();
    };
    // Both lists keep pointing at the scratch member. next(), back() and accept() assign to or
    // from that member, so its address stays valid for as long as the dialog lives.
    m_guestsView = new MNGuestsListView(this, &m_scratchDocument);
    setUpResultList(m_guestsView);
    m_guestsView->setToolTip(tr("<b>Guests to be imported</b><br>Click <b>OK</b> to accept and "
                                "<b>Back</b> to change the guest data."));
    m_ui->m_previewTabWidget->addTab(
            m_guestsView, QIcon(QStringLiteral(":/pngs/unknown_adult_32.png")), tr("Guests"));
    m_groupsView = new MNGroupsListView(this, &m_scratchDocument);
    setUpResultList(m_groupsView);
    m_groupsView->setToolTip(tr("<b>Guests and groups to be imported</b><br>Click <b>OK</b> to "
                                "accept and <b>Back</b> to change the guest data."));
    m_ui->m_previewTabWidget->addTab(m_groupsView, QIcon(QStringLiteral(":/pngs/group_32.png")),
                                     tr("Groups"));

    QHeaderView *header = m_ui->m_previewTable->horizontalHeader();
    header->setDefaultSectionSize(160);
    header->setMinimumSectionSize(30);
    header->setTextElideMode(Qt::ElideRight);

    m_ui->m_browsePushButton->setText(tr("Browse..."));
    m_ui->m_formatComboBox->clear();
    m_ui->m_formatComboBox->addItems({ tr("Excel"), tr("CSV"), tr("custom") });
    m_ui->m_encodingComboBox->clear();
    m_ui->m_encodingComboBox->addItems(textEncodingNames());

    connectSignals();

    m_ui->m_desc3->setText(m_ui->m_desc3->text().arg(tr("'more'")));
    m_ui->m_fieldSeparatorLineEdit->hide();
    m_ui->m_recordSeparatorLineEdit->hide();
    updateAllowedFields();
    // This loads nothing yet, because editingFinished does not follow from setText(). The file is
    // read further down, once a mapping has been chosen.
    m_ui->m_sourceLineEdit->setText(sourceFile);
    m_ui->m_worksheetLabel->hide();
    m_ui->m_worksheetEdit->hide();
    changeFormat();

    // Insert adds a row on page 1; Delete and Backspace delete rows only
    // while the grid has the focus, never unseen on page 2.
    addShortcut(this, QKeySequence(Qt::Key_Insert), this, [this] {
        if (!isOnResultPage())
            addRow();
    });
    for (const QKeySequence &key :
         { QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace) }) {
        auto *shortcut = new QShortcut(key, m_ui->m_previewTable);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (!isOnResultPage())
                deleteRow();
        });
    }

    // Has to run before the combo is filled and before importType is looked up, as both read
    // m_savedMappings.
    loadSavedMappings();
    {
        // Filled in one pass: thousands of saved mappings list at once.
        QStringList names;
        names.reserve(m_savedMappings.size());
        for (const MNImportMapping &mapping : std::as_const(m_savedMappings))
            names << mapping.name;
        auto *model = new QStringListModel(names, m_ui->m_mappingCombo);
        m_ui->m_mappingCombo->setModel(model);
        // Remembers the row of each name beside the list, in the same order as the combo's model.
        m_mappingComboRows.reserve(names.size());
        for (int row = 0; row < names.size(); ++row)
            m_mappingComboRows.insert(names.at(row), row);
    }
    connect(m_ui->m_mappingCombo, &QComboBox::textActivated, this,
            &MNImportDataDlgImpl::mappingChanged);
    if (!importType.isEmpty()) {
        QString chosen;
        for (const MNImportMapping &mapping : std::as_const(m_savedMappings)) {
            // The loop goes on after a match, so the last mapping whose name contains the type
            // wins: for "csv", a later "Club CSV" is taken over an earlier "CSV list".
            if (mapping.name.contains(importType, Qt::CaseInsensitive))
                chosen = mapping.name;
        }
        if (!chosen.isEmpty() && chosen != builtInImportMappingName()) {
            {
                // The combo is moved silently, and mappingChanged() is then called once by hand.
                MNSignalBlocker blocker(m_ui->m_mappingCombo);
                m_ui->m_mappingCombo->setCurrentIndex(mappingComboRow(chosen));
            }
            mappingChanged(chosen);
        }
    }

    // browseSource() loads the chosen file itself, so updateFromFile() is needed only for a source
    // that was passed in.
    if (m_ui->m_sourceLineEdit->text().isEmpty())
        browseSource();
    else
        updateFromFile();

    // Still empty when no file was passed and the user chose none. The dialog then opens with its
    // tools revealed and a small blank grid to type guests into, with the current cell just below
    // the field row.
    if (m_ui->m_sourceLineEdit->text().isEmpty()) {
        m_ui->m_revealButton->setRevealed(true);
        addRow();
        addRow();
        addCol();
        m_ui->m_previewTable->setCurrentIndex(m_gridModel->index(1, 0));
        saveSourceSettings();
    } else {
        m_ui->m_revealButton->setRevealed(false);
        m_ui->m_previewTable->clearSelection();
    }
    // Building the grid above is not an edit by the user.
    m_gridEdited = false;
    updateButtonStatus();
    m_ui->m_mappingCombo->setFocus();

    makeWebLinkLabel(m_ui->m_tutorialLabel, QStringLiteral("9_import_guests.htm"));
    makeWebLinkLabel(m_ui->m_examplesLabel, QStringLiteral("Example_import_formats.htm"));
    makeWebLinkLabel(m_ui->m_mergingLabel, QStringLiteral("Merge_import.htm"));
    // isVisibleTo() tells whether the label would show with the dialog, which is not on screen
    // yet; isVisible() would be false here. A label already hidden thus stays hidden.
    m_ui->m_mergingLabel->setVisible(m_mergeChoicesShown
                                     && m_ui->m_mergingLabel->isVisibleTo(this));
    makeWebLinkLabel(m_ui->m_videoLabel, importVideoPageAddress());

    // Connected after the source and mapping have been set up, so that only later changes mark the
    // dialog as modified. clearModified() below drops what was marked before.
    const auto modified = [this] { setModified(true); };
    connect(m_ui->m_mappingCombo, &QComboBox::activated, this, modified);
    connect(m_ui->m_sourceLineEdit, &QLineEdit::textChanged, this, modified);
    connect(m_ui->m_ignoreRecordsSpinBox, &QSpinBox::valueChanged, this, modified);
    for (QComboBox *combo : { m_ui->m_formatComboBox, m_ui->m_encodingComboBox,
                              m_ui->m_fieldSeparatorComboBox, m_ui->m_recordSeparatorComboBox })
        connect(combo, &QComboBox::activated, this, modified);
    connect(m_ui->m_fieldSeparatorLineEdit, &QLineEdit::textChanged, this, modified);
    connect(m_ui->m_recordSeparatorLineEdit, &QLineEdit::textChanged, this, modified);
    connect(m_gridModel, &MNImportGridModel::cellEdited, this, modified);
    connect(m_ui->m_groupSameLastNameCheckBox, &QCheckBox::toggled, this, modified);
    connect(m_ui->m_singleGuestPerRowCheckBox, &QCheckBox::toggled, this, modified);

    updateUnmappedColumnsLabel();
    adjustSize();
    // After adjustSize(), which would otherwise override the restored size.
    restoreDialogGeometry(this);
    clearModified();
    // With the dialog as receiver, the call is dropped if the dialog is destroyed within the two
    // seconds.
    QTimer::singleShot(2000, this, &MNImportDataDlgImpl::onShowVideoBalloon);
}

// Runs after Cancel as well as OK, so merge choices and window geometry are remembered either way.
MNImportDataDlgImpl::~MNImportDataDlgImpl()
{
    // Hidden choices hold fixed values that must not replace the user's.
    if (m_mergeChoicesShown) {
        MNUserSettings *settings = userSettings();
        settings->setImportNewMerge(m_ui->m_newMergeComboBox->currentIndex());
        settings->setImportExistingReimportedMerge(
                m_ui->m_existingReimportedMergeComboBox->currentIndex());
        settings->setImportExistingNotReimportedMerge(
                m_ui->m_existingNotReimportedMergeComboBox->currentIndex());
    }
    saveWidgetGeometry(this);
}

QString MNImportDataDlgImpl::helpPage() const
{
    return QStringLiteral("Import_data_window.htm");
}

void MNImportDataDlgImpl::keyPressEvent(QKeyEvent *event)
{
    // Return in the grid ends a cell edit; it must not press Next as well.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget *focus = QApplication::focusWidget();
    // The focus may be on a cell's editor, which is a descendant of the table, so both cases are
    // tested. Other keys, and Return elsewhere, go to the base class.
    if (enter && focus
        && (focus == m_ui->m_previewTable || m_ui->m_previewTable->isAncestorOf(focus))) {
        event->accept();
        return;
    }
    MNDialog::keyPressEvent(event);
}

void MNImportDataDlgImpl::setUpButtons()
{
    m_okButton = m_ui->m_buttonBox->button(QDialogButtonBox::Ok);
    // The action role keeps these two from emitting accepted or rejected; connectSignals() wires
    // their clicks to back() and next().
    m_backButton = m_ui->m_buttonBox->addButton(tr("< Back"), QDialogButtonBox::ActionRole);
    m_nextButton = m_ui->m_buttonBox->addButton(tr("Next >"), QDialogButtonBox::ActionRole);
    m_backButton->setObjectName(QStringLiteral("m_backButton"));
    m_nextButton->setObjectName(QStringLiteral("m_nextButton"));
    m_backButton->setEnabled(false);
    m_okButton->setEnabled(false);
    m_nextButton->setEnabled(true);
    updatePageButtons();
}

// Return presses OK when it is enabled and Next otherwise. Call this after each change to the OK
// button's enabled state, or Return goes to the wrong button.
void MNImportDataDlgImpl::updatePageButtons()
{
    m_okButton->setDefault(m_okButton->isEnabled());
    m_nextButton->setDefault(!m_okButton->isEnabled());
}

// Called once from the constructor; a second call would connect everything twice and run each slot
// twice. Slots on the same signal run in the order they are connected.
void MNImportDataDlgImpl::connectSignals()
{
    Ui::MNImportDataDlg *ui = m_ui.get();
    connect(m_nextButton, &QPushButton::clicked, this, &MNImportDataDlgImpl::next);
    connect(m_backButton, &QPushButton::clicked, this, &MNImportDataDlgImpl::back);
    connect(ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNImportDataDlgImpl::accept);
    connect(ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNImportDataDlgImpl::reject);
    connect(ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    for (QComboBox *combo : {ui->m_newMergeComboBox, ui->m_existingReimportedMergeComboBox,
                             ui->m_existingNotReimportedMergeComboBox})
        connect(combo, &QComboBox::currentIndexChanged, this,
                &MNImportDataDlgImpl::onChangeMergeCombos);
    connect(ui->m_checkAllButton, &QPushButton::clicked, this, &MNImportDataDlgImpl::onCheckAll);
    connect(ui->m_uncheckAllButton, &QPushButton::clicked, this,
            &MNImportDataDlgImpl::onUncheckAll);
    connect(ui->m_checkDupesButton, &QPushButton::clicked, this,
            &MNImportDataDlgImpl::onCheckDupes);
    connect(ui->m_uncheckDupesButton, &QPushButton::clicked, this,
            &MNImportDataDlgImpl::onUncheckDupes);
    connect(m_guestsView, &QTreeWidget::itemClicked, this, &MNImportDataDlgImpl::onItemClicked);
    connect(m_groupsView, &QTreeWidget::itemClicked, this, &MNImportDataDlgImpl::onItemClicked);
    connect(ui->m_messageText, &QTextBrowser::anchorClicked, this,
            &MNImportDataDlgImpl::onMessageLinkClicked);

    // changeFormat() is connected first, so the preview is rebuilt with the settings of the new
    // format already in place.
    connect(ui->m_formatComboBox, &QComboBox::activated, this, &MNImportDataDlgImpl::changeFormat);
    connect(ui->m_formatComboBox, &QComboBox::activated, this, &MNImportDataDlgImpl::updatePreview);
    connect(ui->m_fieldSeparatorComboBox, &QComboBox::activated, this,
            &MNImportDataDlgImpl::updatePreview);
    connect(ui->m_fieldSeparatorComboBox, &QComboBox::activated, this,
            &MNImportDataDlgImpl::fieldSeparatorComboChanged);
    connect(ui->m_recordSeparatorComboBox, &QComboBox::activated, this,
            &MNImportDataDlgImpl::recordSeparatorComboChanged);
    connect(ui->m_recordSeparatorComboBox, &QComboBox::activated, this,
            &MNImportDataDlgImpl::updatePreview);
    connect(ui->m_encodingComboBox, &QComboBox::activated, this,
            &MNImportDataDlgImpl::updatePreview);
    connect(ui->m_fieldSeparatorLineEdit, &QLineEdit::textChanged, this,
            &MNImportDataDlgImpl::updatePreview);
    connect(ui->m_recordSeparatorLineEdit, &QLineEdit::textChanged, this,
            &MNImportDataDlgImpl::updatePreview);
    connect(ui->m_ignoreRecordsSpinBox, &QSpinBox::valueChanged, this,
            &MNImportDataDlgImpl::updatePreview);
    connect(ui->m_browsePushButton, &QPushButton::clicked, this,
            &MNImportDataDlgImpl::browseSource);
    connect(m_gridModel, &MNImportGridModel::cellEdited, this,
            &MNImportDataDlgImpl::cellValueChanged);
    // Waits until editing ends, so that a file is not looked up for each character typed.
    connect(ui->m_sourceLineEdit, &QLineEdit::editingFinished, this,
            &MNImportDataDlgImpl::updateFromFile);
    connect(ui->m_worksheetEdit, &QLineEdit::editingFinished, this,
            &MNImportDataDlgImpl::updateFromFile);
    connect(ui->m_addRowButton, &QPushButton::clicked, this, &MNImportDataDlgImpl::addRow);
    connect(ui->m_deleteRowButton, &QPushButton::clicked, this, &MNImportDataDlgImpl::deleteRow);
    connect(ui->m_addColButton, &QPushButton::clicked, this, &MNImportDataDlgImpl::addCol);
    connect(ui->m_deleteColButton, &QPushButton::clicked, this, &MNImportDataDlgImpl::deleteCol);
    connect(ui->m_splitColsButton, &QPushButton::clicked, this, &MNImportDataDlgImpl::onSplitCols);
    connect(ui->m_joinColsButton, &QPushButton::clicked, this, &MNImportDataDlgImpl::onJoinCols);
    connect(ui->m_copyColsButton, &QPushButton::clicked, this, &MNImportDataDlgImpl::onCopyCols);
    // These belong to the selection model of the current grid model; giving the table another
    // model would leave them connected to the old one.
    connect(ui->m_previewTable->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MNImportDataDlgImpl::updateButtonStatus);
    connect(ui->m_previewTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MNImportDataDlgImpl::updateButtonStatus);
    connect(ui->m_revealButton, &MNRevealButton::reveal, this, &MNImportDataDlgImpl::reveal);
    connect(ui->m_titlesButton, &QPushButton::clicked, this, &MNImportDataDlgImpl::changeTitles);
    connect(ui->m_suffixesButton, &QPushButton::clicked, this,
            &MNImportDataDlgImpl::changeSuffixes);
    connect(ui->m_previewTable->horizontalHeader(), &QHeaderView::sectionResized, this,
            &MNImportDataDlgImpl::onHeaderResized);
    // Both buttons open a page of the preferences, so they are disabled when there are no shell
    // services or no such dialog.
    const bool preferences =
            shellServices() && shellServices()->isDialogAvailable(MNShellDialog::Preferences);
    ui->m_titlesButton->setEnabled(preferences);
    ui->m_suffixesButton->setEnabled(preferences);
}

QTableView *MNImportDataDlgImpl::grid() const
{
    return m_ui->m_previewTable;
}

// isHidden() reads the widget's own state, so the answer holds even before the dialog is on
// screen, when isVisible() would be false for both pages.
bool MNImportDataDlgImpl::isOnResultPage() const
{
    return !m_ui->m_previewWidget->isHidden();
}

namespace {

// The rows (or columns) whose every cell is selected, ascending; marked in
// one pass over the selection's ranges, however many rows they cover.
QList<int> importGridFullLines(const QItemSelectionModel *selection, Qt::Orientation lines)
{
    // For rows, a range counts when it runs from the first to the last column. In a grid of 5 rows
    // and 3 columns, a range over rows 2 to 3 and columns 0 to 2 has left 0 and right 2 = 3 - 1,
    // so rows 2 and 3 are marked. Without a model or without cells the result is empty.
    QList<int> found;
    const QAbstractItemModel *model = selection ? selection->model() : nullptr;
    if (!model)
        return found;
    const bool rows = lines == Qt::Vertical;
    const int count = rows ? model->rowCount() : model->columnCount();
    const int across = rows ? model->columnCount() : model->rowCount();
    if (count <= 0 || across <= 0)
        return found;
    // One bit per line means that overlapping ranges give no duplicates and the result comes out
    // in ascending order, whatever the order of the ranges.
    QBitArray marked(count);
    for (const QItemSelectionRange &range : selection->selection()) {
        const bool full = rows ? range.left() == 0 && range.right() == across - 1
                               : range.top() == 0 && range.bottom() == across - 1;
        if (!full)
            continue;
        const int first = rows ? range.top() : range.left();
        const int last = rows ? range.bottom() : range.right();
        // Clamped at both ends, so no bit outside the array is set.
        for (int line = std::max(0, first); line <= last && line < count; ++line)
            marked.setBit(line);
    }
    for (int line = 0; line < count; ++line) {
        if (marked.testBit(line))
            found.append(line);
    }
    return found;
}

} // namespace

// A column counts only when its field cell in row 0 is selected along with all its data.
QList<int> MNImportDataDlgImpl::selectedColumns() const
{
    return importGridFullLines(m_ui->m_previewTable->selectionModel(), Qt::Horizontal);
}

QList<int> MNImportDataDlgImpl::selectedDataRows() const
{
    // The field row is no guest and is taken out. The list is ascending, so only its first entry
    // can be 0: rows 0, 1 and 4 become 1 and 4.
    QList<int> rows = importGridFullLines(m_ui->m_previewTable->selectionModel(), Qt::Vertical);
    if (!rows.isEmpty() && rows.first() == 0)
        rows.removeFirst();
    return rows;
}

// Swaps the short instructions for the source settings and the row and column tools, or back
// again; the two sets are never shown together.
void MNImportDataDlgImpl::reveal(bool more)
{
    MNUpdatesDisabler noUpdates(this);
    for (QWidget *widget : std::initializer_list<QWidget *> {
                 m_ui->m_desc1, m_ui->m_desc2, m_ui->m_desc3, m_ui->m_desc4, m_ui->m_titlesButton,
                 m_ui->m_suffixesButton })
        widget->setVisible(!more);
    for (QWidget *widget : std::initializer_list<QWidget *> {
                 m_ui->m_importBox, m_ui->m_addRowButton, m_ui->m_deleteRowButton,
                 m_ui->m_addColButton, m_ui->m_copyColsButton, m_ui->m_splitColsButton,
                 m_ui->m_joinColsButton, m_ui->m_deleteColButton })
        widget->setVisible(more);
    m_ui->m_mappingLabel->setMinimumWidth(more ? m_ui->m_mappingLabel->sizeHint().width()
                                               : m_ui->m_ignoreFirstLabel->sizeHint().width());
    // Lays the dialog out at once, while noUpdates is still in scope, instead of waiting for the
    // next pass of the event loop.
    if (layout())
        layout()->activate();
}

void MNImportDataDlgImpl::browseSource()
{
    // A worksheet name belongs to the former source and must not be looked for in another file.
    m_ui->m_worksheetEdit->clear();
    // The chooser starts at the present source, or else in the folder of the last import.
    QString folder = m_ui->m_sourceLineEdit->text();
    if (folder.isEmpty() && shellServices())
        folder = shellServices()->getImportFolder();
    // The constructor calls this before the dialog is shown, and the file dialog then needs the
    // main window as its parent.
    QWidget *parent =
            isVisible() ? static_cast<QWidget *>(this) : static_cast<QWidget *>(mainWindow());
    QString path;
    if (fileChooserHook()) {
        path = fileChooserHook()(parent, folder);
    } else {
        const QString filter =
                QStringLiteral("%1 (%2);;%3 (*.%4)")
                        .arg(tr("Data"), QStringLiteral("*.xlsx *.xls *.xlsm *.csv *.txt"),
                             tr("All files"), QStringLiteral("*"));
        path = QFileDialog::getOpenFileName(parent, QString(), folder, filter, nullptr,
                                            fileDialogOptions());
    }
    path = QDir::toNativeSeparators(path);
    // Lets pending events, such as repaints after the file dialog closes, run before the file is
    // read.
    QCoreApplication::processEvents();
    // Cancelling keeps the present source and grid.
    if (path.isEmpty())
        return;
    // Plans are opened, not imported.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is in lower case by now, so "Party.MN" is turned away as well.
    if (suffix == QLatin1String("mn")) {
        showCriticalMessage(tr("You cannot import a Mensaro plan (.%1) file.\nUse 'File'>'Open%2' "
                               "instead.")
                                    .arg(suffix, QStringLiteral("...")),
                            tr("OK"));
        return;
    }
    m_ui->m_sourceLineEdit->setText(path);
    // Called directly because setText() does not emit editingFinished.
    updateFromFile();
    if (shellServices())
        shellServices()->setImportFolder(QFileInfo(path).absolutePath());
}

// Checks the mapping, then changes to the result page and runs the import. Each early return
// leaves the user on the first page with the scratch plan untouched.
void MNImportDataDlgImpl::next()
{
    m_ui->m_messageText->clear();
    // Leaving the current cell commits an edit still open in it, so the text just typed takes part
    // in the import.
    m_ui->m_previewTable->setCurrentIndex(QModelIndex());
    const MNImportGridModel *table = m_gridModel;
    // Row 0 holds the fields, so a grid with data has at least two rows.
    if (table->columnCount() < 1 || table->rowCount() < 2)
        return;
    QList<int> fields;
    for (int column = 0; column < table->columnCount(); ++column)
        fields.append(columnField(column));
    // The fields are passed in column order, and an empty answer means the mapping can be used.
    const QString problem = importMappingProblem(fields);
    if (!problem.isEmpty()) {
        showCriticalMessage(problem, tr("OK"));
        return;
    }
    // Taken before runImport() alters the scratch plan; back() returns to this state, so repeated
    // runs do not pile up guests.
    m_savedScratchDocument = m_scratchDocument;
    m_scratchSaved = true;
    m_ui->m_importWidget->hide();
    m_ui->m_previewWidget->show();
    m_backButton->setEnabled(true);
    m_nextButton->setEnabled(false);
    // OK is off when the import starts, and accept() does nothing while it is.
    m_okButton->setEnabled(false);
    updatePageButtons();
    runImport();
}

void MNImportDataDlgImpl::back()
{
    // An import under way still uses the run and the scratch plan, both of which are replaced
    // below.
    if (m_running)
        return;
    // The lists show objects of the scratch plan, so they are emptied before that plan is
    // overwritten.
    clearResultLists();
    m_run.reset();
    if (m_scratchSaved)
        m_scratchDocument = m_savedScratchDocument;
    m_ui->m_previewWidget->hide();
    m_ui->m_importWidget->show();
    m_backButton->setEnabled(false);
    m_okButton->setEnabled(false);
    m_nextButton->setEnabled(true);
    updatePageButtons();
}

// Copies the scratch plan over the live one and announces the change. The guard refuses while an
// import runs, on the first page, and while OK is disabled, whichever way the call came.
void MNImportDataDlgImpl::accept()
{
    if (m_running || !isOnResultPage() || !m_okButton->isEnabled())
        return;
    // Must come before the copy, so that guests left out on the result page do not reach the live
    // plan.
    dropLeftOutGuests();
    // Compared before the assignment, after which both plans would hold the same custom fields and
    // the change would go unnoticed.
    const bool customFieldsChanged =
            m_scratchDocument.customFields() != m_liveDocument->customFields();
    // The copy replaces every guest, group and table object of the plan:
    // whatever shows them lets go of them first, as for an undo.
    emit m_liveDocument->eventClear();
    *m_liveDocument = m_scratchDocument;
    if (customFieldsChanged)
        emit m_liveDocument->eventEditCustomFields();
    // Rescored before the refresh, so that the views redraw with the score of the new guests.
    m_liveDocument->rescore();
    emit m_liveDocument->eventRefresh();
    MNDialog::accept();
    // Asked only after the dialog has been accepted, so the import stands whatever the answer.
    offerToSaveMapping();
    userSettings()->setLastImportType(m_ui->m_mappingCombo->currentText());
}

// Differs from changeSuffixes() only in the preferences page it opens; without shell services both
// do nothing.
void MNImportDataDlgImpl::changeTitles()
{
    if (shellServices())
        shellServices()->applyChangedPreferences(this, MNShellServices::PreferencesPage::Titles);
}

void MNImportDataDlgImpl::changeSuffixes()
{
    if (shellServices())
        shellServices()->applyChangedPreferences(this, MNShellServices::PreferencesPage::Suffixes);
}

// Called by the single-shot timer that the constructor starts, and so at most once for each
// dialog.
void MNImportDataDlgImpl::onShowVideoBalloon()
{
    showBalloonTip(m_ui->m_videoLabel, QStringLiteral("import_video"), tr("Watch video"),
                   tr("Click this link to see a video on importing."), QString(), 10000);
}

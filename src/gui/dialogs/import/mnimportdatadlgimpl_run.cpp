// The wizard's second page: the import run on the scratch plan, the result
// lists with their marks and check boxes, the messages, and OK.
#include "mnimportdatadlgimpl.h"

#include "mnappinfo.h"
#include "mnfiles.h"
#include "mncursors.h"
#include "mngroup.h"
#include "mngroupslistview.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnguestslistview.h"
#include "mnimportfields.h"
#include "mnimportgridmodel.h"
#include "mnimportrun.h"
#include "mnmessages.h"
#include "mnsignalblocker.h"
#include "ui_mnimportdatadlg.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidgetItemIterator>
#include <QUrl>

namespace {

// Holds the function that opens a clicked link, in one static shared by all instances of the
// dialog. It is returned by reference so that setFileOpenerTestHook can replace what
// onMessageLinkClicked later calls.
MNImportDataDlgImpl::FileOpener &importRunFileOpener()
{
    static MNImportDataDlgImpl::FileOpener opener = [](const QUrl &url) {
        QDesktopServices::openUrl(url);
    };
    return opener;
}

const char *const importRunDuplicateIcon = ":/pngs/critical_issues_32.png";

// The property a guest-list column shows, for its merge tooltip. The custom
// columns follow the plan's list of fields; the changes are kept under the
// field's own id.
int importRunColumnProperty(const MNDocument &plan, int column)
{
    switch (column) {
    case MNGuestsListView::DisplayNameColumn: return MNGuestProperty::DisplayNameId;
    case MNGuestsListView::TitleColumn: return MNGuestProperty::TitleId;
    case MNGuestsListView::FirstColumn: return MNGuestProperty::FirstNameId;
    case MNGuestsListView::LastColumn: return MNGuestProperty::LastNameId;
    case MNGuestsListView::SuffixColumn: return MNGuestProperty::SuffixId;
    case MNGuestsListView::VipColumn: return MNGuestProperty::VipId;
    case MNGuestsListView::RsvpColumn: return MNGuestProperty::RsvpId;
    case MNGuestsListView::MealColumn: return MNGuestProperty::MealId;
    case MNGuestsListView::SpecialColumn: return MNGuestProperty::SpecialId;
    case MNGuestsListView::WorkPhoneColumn: return MNGuestProperty::WorkPhoneId;
    case MNGuestsListView::HomePhoneColumn: return MNGuestProperty::HomePhoneId;
    case MNGuestsListView::MobileColumn: return MNGuestProperty::MobileId;
    case MNGuestsListView::EmailColumn: return MNGuestProperty::EmailId;
    case MNGuestsListView::NotesColumn: return MNGuestProperty::NotesId;
    default: {
        const QList<MNCustomGuestField> &fields = plan.customFields();
        // Custom columns begin right after the fixed ones, so column FixedColumnCount + 1 shows
        // the field at index 1. A fixed column without a case above gives a negative position and
        // so InvalidId.
        const int position = column - MNGuestsListView::FixedColumnCount;
        return position >= 0 && position < fields.size() ? fields.at(position).id()
                                                         : MNGuestProperty::InvalidId;
    }
    }
}

// Gives null for group rows and for guest rows without the checkable flag, so callers can walk a
// whole list and skip the rows that offer no choice with one test.
MNGuest *importRunCheckableGuest(QTreeWidgetItem *item)
{
    auto *guestItem = dynamic_cast<MNGuestListViewItem *>(item);
    if (!guestItem || !(guestItem->flags() & Qt::ItemIsUserCheckable))
        return nullptr;
    return guestItem->guest();
}

// Adds the "Duplicate" column once; rebuilding the custom-field columns
// drops it again.
void importRunAddDuplicateColumn(QTreeWidget *view)
{
    // The new column has to be the last one, because the marking and check box code finds it as
    // columnCount() - 1. With 20 columns, last is 19, the count becomes 21 and the title goes to
    // column 20.
    const int last = view->columnCount() - 1;
    if (view->headerItem()->text(last) == MNImportDataDlgImpl::tr("Duplicate"))
        return;
    view->setColumnCount(last + 2);
    view->headerItem()->setText(last + 1, MNImportDataDlgImpl::tr("Duplicate"));
    view->header()->setStretchLastSection(false);
}

} // namespace

// An empty opener puts the default back. The replacement applies to every instance of the dialog
// until the next call.
void MNImportDataDlgImpl::setFileOpenerTestHook(FileOpener opener)
{
    importRunFileOpener() = opener ? std::move(opener) : [](const QUrl &url) {
        QDesktopServices::openUrl(url);
    };
}

// Freezes the controls, gathers the settings, runs the import behind a progress bar, fills the
// messages and lists, then gives the controls back. The progress callback handles events in the
// middle of the run, so m_running has to be set before it starts: onChangeMergeCombos and reject
// test it too, and neither may replace the plan nor close the dialog under a working run.
void MNImportDataDlgImpl::runImport()
{
    if (m_running)
        return;
    m_running = true;
    // Back, OK, Cancel and the merge choices wait for the end of the run.
    const QList<QWidget *> frozen = {m_ui->m_buttonBox, m_ui->m_newMergeComboBox,
                                     m_ui->m_existingReimportedMergeComboBox,
                                     m_ui->m_existingNotReimportedMergeComboBox,
                                     m_guestsView, m_groupsView};
    // The states are kept in the order of frozen, so that a widget that was already disabled
    // before the run is still disabled after it.
    QList<bool> wasEnabled;
    for (QWidget *widget : frozen) {
        wasEnabled << widget->isEnabled();
        widget->setEnabled(false);
    }

    MNImportRunSettings settings;
    for (int column = 0; column < m_gridModel->columnCount(); ++column)
        settings.columnFields << columnField(column);
    // The grid's cells themselves, shared, not copied.
    settings.rows = m_gridModel->cells();
    settings.firstCustomFieldIndex = m_firstCustomFieldIndex;
    settings.selectionDefaultFields = m_selectionDefaultFields;
    settings.singleGuestPerRow = m_ui->m_singleGuestPerRowCheckBox->isChecked();
    settings.groupSameLastName = m_ui->m_groupSameLastNameCheckBox->isChecked();
    settings.reimportedMerge = m_ui->m_existingReimportedMergeComboBox->currentIndex();
    settings.newMerge = m_ui->m_newMergeComboBox->currentIndex();
    settings.notReimportedMerge = m_ui->m_existingNotReimportedMergeComboBox->currentIndex();
    // isVisibleTo(this) tells whether the label would show once the dialog does, so the answer
    // does not depend on the dialog being on screen at this moment.
    settings.mergingShown = m_ui->m_mergingLabel->isVisibleTo(this);
    settings.sourceFile = m_ui->m_sourceLineEdit->text();
    m_issuesFile = QDir::cleanPath(getDocumentsFolder() + QStringLiteral("import_issues.txt"));
    // The folder is created before the run, which gets only the file's path.
    QDir().mkpath(QFileInfo(m_issuesFile).absolutePath());
    settings.issuesFile = m_issuesFile;

    m_ui->m_messageText->clear();
    // The rows refer to guests of the scratch plan, which the run is about to work on while
    // events, repaints among them, are being handled.
    clearResultLists();
    {
        MNBusyCursor busy;
        // Shown over the result page while the run works; events are handled
        // when it moves, a few times a second, not once per row.
        auto *progressBar = new QProgressBar(m_ui->m_previewWidget);
        progressBar->setObjectName(QStringLiteral("m_importProgressBar"));
        progressBar->setFormat(tr("Importing... %p%"));
        if (auto *box = qobject_cast<QBoxLayout *>(m_ui->m_previewWidget->layout()))
            box->insertWidget(0, progressBar);
        // The bar goes at the end of this block, before the controls are restored and before a
        // message box can open.
        const std::unique_ptr<QProgressBar> progressOwner(progressBar);
        // m_run outlives the bar, so the callback holds a guarded pointer that turns null with the
        // bar rather than a plain one that would dangle.
        const QPointer<QProgressBar> shown(progressBar);
        settings.progress = [shown](int done, int total) {
            if (!shown)
                return;
            // With a total of 0 the maximum would equal the minimum and Qt would show an endless
            // busy bar, so at least 1 is used. The value is capped at the same figure.
            shown->setMaximum(std::max(1, total));
            shown->setValue(std::min(done, std::max(1, total)));
            QCoreApplication::processEvents();
        };
        m_run = std::make_unique<MNImportRun>(m_scratchDocument, m_scratchDocument.guests(),
                                              settings);
        m_run->run();

        const QStringList lines = m_run->resultLines();
        m_ui->m_messageText->setHtml(lines.join(QStringLiteral("<br>")));
        // The message area grows with the result up to six lines; longer results have to be
        // scrolled.
        setMessageLines(std::min<int>(lines.size(), 6));
        const int matches = m_run->matchedImportedGuests.size();
        // The matches are taken off both sides so that nobody is counted twice: 10 imported and 40
        // existing guests with 3 matches show as 7, 3 and 37.
        showMergeCounts(m_run->importedGuests.size() - matches, matches,
                        m_run->existingGuests.size() - matches);

        // markResultLists only adds to these counters, so they have to start at zero. The prompts
        // are built from the counts, hence after the marking.
        int struckOut = 0;
        int flaggedItems = 0;
        int checkBoxes = 0;
        markResultLists(struckOut, flaggedItems, checkBoxes);
        const QStringList prompts = m_run->promptLines(struckOut, flaggedItems, checkBoxes);
        m_ui->m_promptLabel->setText(prompts.join(QStringLiteral("<br>")));
        m_ui->m_promptLabel->setVisible(!prompts.isEmpty());
    }
    for (int i = 0; i < frozen.size(); ++i)
        frozen.at(i)->setEnabled(wasEnabled.at(i));
    m_running = false;
    onUpdateCheckButtonsStatus();
    // OK needs at least one imported guest or group. This comes after the loop above, which puts
    // the button box back to its earlier state.
    m_okButton->setEnabled(!m_run->importedGuests.isEmpty() || !m_run->importedGroups.isEmpty());
    updatePageButtons();

    if (m_run->allRowsSkipped()) {
        showCriticalMessage(tr("All rows skipped. Only rows with '%1' values that are not empty "
                               "or begin with 'n' or 'f' are imported.")
                                    .arg(importFieldLabel(MNImportField::ImportThisRow)),
                            tr("OK"));
    }
    emit m_scratchDocument.eventModified();
}

// Has to run before guests of the scratch plan are replaced or deleted, because the rows of both
// lists hand out pointers to them.
void MNImportDataDlgImpl::clearResultLists()
{
    m_guestsView->clearView();
    m_groupsView->clearView();
}

// Rebuilds both lists from the scratch plan and marks each row with what the run did: tooltips for
// changes, background colours, struck-out text for excluded rows, the duplicate icon and the check
// boxes. A guest can have a row in both lists, so the guest counters go up only in the guests
// list; excluded groups are counted where their rows appear.
void MNImportDataDlgImpl::markResultLists(int &struckOut, int &flaggedItems, int &checkBoxes)
{
    const MNImportRun &run = *m_run;
    // Colours tell the guests apart by origin, so they are left off when the plan had no guests
    // before the import.
    const bool paint = !run.existingGuests.isEmpty();
    const bool offerChecks = run.settings().newMerge == MNImportMerge::ImportNew;
    bool guestsHaveChecks = false;
    bool anyChecks = false;
    const QIcon duplicateIcon(QString::fromLatin1(importRunDuplicateIcon));
    // An imported guest that matched an existing one is not new and gets no check box.
    const auto isNew = [&run](MNGuest *guest) {
        return run.isImportedGuest(guest) && !run.matchedImportedGuests.contains(guest);
    };
    for (MNGuestsListView *view : {static_cast<MNGuestsListView *>(m_guestsView),
                                   static_cast<MNGuestsListView *>(m_groupsView)}) {
        view->updateOnEditCustomFields();
        // The new guests' rows get their check boxes as they are made.
        QSet<const MNGuest *> checked;
        if (offerChecks && view->document()) {
            for (MNGuest *guest : view->document()->guests()) {
                if (isNew(guest))
                    checked.insert(guest);
            }
        }
        view->setCheckedGuestRows(checked);
        view->populate();
        // The set is needed only while populate() makes the rows, so it is emptied again straight
        // after.
        view->setCheckedGuestRows({});
        // Comes after updateOnEditCustomFields, which drops the column, and before the column
        // numbers below are worked out from the count.
        importRunAddDuplicateColumn(view);
        view->setCurrentItem(nullptr);
        view->setRefreshPending(false);
        const int columns = view->columnCount();
        const int duplicateColumn = columns - 1;
        const bool isGroupView = view == m_groupsView;
        // Each mark would tell the view of one changed item, which it answers
        // with work over all rows: the view is told once, after the last.
        const QSignalBlocker quietModel(view->model());
        for (QTreeWidgetItemIterator it(view); *it; ++it) {
            QTreeWidgetItem *item = *it;
            if (auto *guestItem = dynamic_cast<MNGuestListViewItem *>(item)) {
                MNGuest *guest = guestItem->guest();
                // Column 0 gathers the changes that have no column of their own, such as picture,
                // gender and age. The group move is listed here too, since the groups list shows
                // it nowhere else.
                QStringList first;
                if (run.changedPictures.contains(guest))
                    first << tr("Icon changed");
                if (run.groupMoves.contains(guest))
                    first << run.groupMoves.value(guest);
                for (int id : {int(MNGuestProperty::GenderId), int(MNGuestProperty::AgeId)}) {
                    const QString change = run.propertyChanges.value({guest, id});
                    if (!change.isEmpty())
                        first << change;
                }
                first << run.proximityChanges.value(guest);
                const bool excluded = run.isGuestExcluded(guest);
                const QColor colour = run.guestColour(guest);
                // The tips have to be complete before the next loop, which reads them to pick the
                // background. The Duplicate column is left out, as it shows no change.
                for (int column = 0; column < duplicateColumn; ++column) {
                    QString tip;
                    if (column == 0)
                        tip = first.join(QStringLiteral(", "));
                    else if (column == MNGuestsListView::AssignedColumn)
                        tip = run.seatChanges.value(guest);
                    else if (column == MNGuestsListView::GroupColumn && !isGroupView)
                        tip = run.groupMoves.value(guest);
                    else
                        tip = run.propertyChanges.value(
                                { guest, importRunColumnProperty(m_scratchDocument, column) });
                    // Most cells have no tip to give or take: they are left alone.
                    if (!tip.isEmpty() || !item->toolTip(column).isEmpty())
                        item->setToolTip(column, tip);
                }
                for (int column = 0; column < columns; ++column) {
                    if (paint) {
                        // A cell whose value changed is darker than the rest of its row. A factor
                        // of 125 divides the brightness by 1.25, so 250 becomes 200.
                        item->setBackground(column, item->toolTip(column).isEmpty()
                                                            ? colour
                                                            : colour.darker(125));
                    }
                    QFont font = item->font(column);
                    // The font is set only when the strike-out differs, which leaves most rows
                    // untouched.
                    if (font.strikeOut() != excluded) {
                        font.setStrikeOut(excluded);
                        item->setFont(column, font);
                    }
                }
                if (excluded && !isGroupView)
                    ++struckOut;
                const bool isFlagged = run.flagged.contains(guest);
                // The icon is also the record of the flag: setCheckStates and
                // onUpdateCheckButtonsStatus take a row with an icon here as a duplicate. A row
                // that is not flagged therefore has to get an empty one.
                item->setIcon(duplicateColumn, isFlagged ? duplicateIcon : QIcon());
                if (isFlagged && !isGroupView)
                    ++flaggedItems;
                if (offerChecks && isNew(guest)) {
                    // Rows made checkable by populate() are left alone; one that is not yet
                    // checkable gets its box here, ticked, so new guests are imported unless the
                    // user unticks them.
                    if (!(item->flags() & Qt::ItemIsUserCheckable)) {
                        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                        item->setCheckState(0, Qt::Checked);
                    }
                    anyChecks = true;
                    if (!isGroupView) {
                        guestsHaveChecks = true;
                        ++checkBoxes;
                    }
                }
            } else if (auto *groupItem = dynamic_cast<MNGroupListViewItem *>(item)) {
                MNGroup *group = groupItem->group();
                const QStringList changes = run.groupChanges.value(group);
                // Group changes have no columns, so they share the tip of column 0, and one change
                // darkens the whole row rather than a single cell.
                item->setToolTip(0, changes.join(QStringLiteral(", ")));
                const bool excluded = run.isGroupExcluded(group);
                const QColor colour = run.groupColour(group);
                for (int column = 0; column < columns; ++column) {
                    if (paint) {
                        item->setBackground(column, changes.isEmpty() ? colour
                                                                      : colour.darker(125));
                    }
                    QFont font = item->font(column);
                    if (font.strikeOut() != excluded) {
                        font.setStrikeOut(excluded);
                        item->setFont(column, font);
                    }
                }
                if (excluded)
                    ++struckOut;
            }
        }
    }
    for (QTreeView *view : {static_cast<QTreeView *>(m_guestsView),
                            static_cast<QTreeView *>(m_groupsView)}) {
        // The models were silent during the marking, so each view is laid out and repainted here
        // once for all its changes.
        view->doItemsLayout();
        view->viewport()->update();
    }
    // The first column is widened by 40 pixels where check boxes have to fit. The groups list goes
    // by anyChecks, which boxes in either list set.
    m_guestsView->setColumnWidth(0, guestsHaveChecks ? 80 : 40);
    m_groupsView->setColumnWidth(0, anyChecks ? 140 : 100);
}

// Fixes the height of the message area to a number of text lines plus the margins and frame around
// them. Without contents margins, 4 lines of 15 pixels, a document margin of 4 and a frame of 1
// give 60 + 8 + 2 = 70. Zero lines still leave room for one.
void MNImportDataDlgImpl::setMessageLines(int lines)
{
    QTextBrowser *text = m_ui->m_messageText;
    const QMargins margins = text->contentsMargins();
    text->setFixedHeight(std::max(1, lines) * text->fontMetrics().lineSpacing() + margins.top()
                         + margins.bottom()
                         + 2 * int(text->document()->documentMargin()) + 2 * text->frameWidth());
}

void MNImportDataDlgImpl::showMergeCounts(int imported, int matches, int existing)
{
    // isHidden() is true only if the label itself was hidden, so the counts are drawn even while
    // the page around it is not showing yet.
    if (m_ui->m_vennLabel->isHidden())
        return;
    // The delivered diagram names its circles; the counts go into its three
    // regions, in boxes centred at a fifth, a half and four fifths across.
    QPixmap picture = cachedPixmap(QStringLiteral(":/pngs/import-venn.png"));
    if (picture.isNull())
        return;
    const int top = 20;
    const int bandHeight = picture.height() - top;
    const int boxWidth = bandHeight / 2;
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    const double centres[3] = {0.2, 0.5, 0.8};
    const int counts[3] = {imported, matches, existing};
    for (int i = 0; i < 3; ++i) {
        // In a picture 200 wide and 120 high, the band is 100 high and the boxes 50 wide, with
        // left edges at 15, 75 and 135.
        const int left = qRound(centres[i] * picture.width() - boxWidth / 2.0);
        painter.drawText(QRect(left, top, boxWidth, bandHeight), Qt::AlignCenter,
                         QString::number(counts[i]));
    }
    // Painting has to end before the pixmap is handed to the label.
    painter.end();
    m_ui->m_vennLabel->setPixmap(picture);
}

void MNImportDataDlgImpl::onChangeMergeCombos()
{
    // The combos matter only once a result is showing and a saved plan exists to go back to; a
    // change during a run is ignored.
    if (m_running || !isOnResultPage() || !m_scratchSaved)
        return;
    // Every run starts from the plan as it was before the first one.
    clearResultLists();
    m_run.reset();
    m_scratchDocument = m_savedScratchDocument;
    runImport();
}

// Sets the boxes in both lists directly, so a guest shown in each ends up the same without
// onItemClicked. With flaggedOnly, rows without the duplicate icon are passed over.
void MNImportDataDlgImpl::setCheckStates(bool flaggedOnly, bool checked)
{
    MNBusyCursor busy;
    for (QTreeWidget *view : {static_cast<QTreeWidget *>(m_guestsView),
                              static_cast<QTreeWidget *>(m_groupsView)}) {
        const int duplicateColumn = view->columnCount() - 1;
        for (QTreeWidgetItemIterator it(view); *it; ++it) {
            QTreeWidgetItem *item = *it;
            if (!importRunCheckableGuest(item))
                continue;
            if (flaggedOnly && item->icon(duplicateColumn).isNull())
                continue;
            const Qt::CheckState wanted = checked ? Qt::Checked : Qt::Unchecked;
            const Qt::CheckState from = checked ? Qt::Unchecked : Qt::Checked;
            // Only rows in the opposite state are touched, so a row that already has the wanted
            // state causes no change signal.
            if (item->checkState(0) == from)
                item->setCheckState(0, wanted);
        }
    }
    onUpdateCheckButtonsStatus();
}

void MNImportDataDlgImpl::onCheckAll()
{
    setCheckStates(false, true);
}

void MNImportDataDlgImpl::onUncheckAll()
{
    setCheckStates(false, false);
}

void MNImportDataDlgImpl::onCheckDupes()
{
    setCheckStates(true, true);
}

void MNImportDataDlgImpl::onUncheckDupes()
{
    setCheckStates(true, false);
}

// Counts rows over both lists, so a guest listed in each counts twice; that does no harm, as the
// counts are only compared with each other and with zero. With 3 of 5 boxes ticked both general
// buttons are enabled, with 5 of 5 only the one for unchecking. Buttons with no row to act on are
// hidden.
void MNImportDataDlgImpl::onUpdateCheckButtonsStatus()
{
    MNBusyCursor busy;
    int checkable = 0;
    int checked = 0;
    int flaggedItems = 0;
    int flaggedChecked = 0;
    for (QTreeWidget *view : {static_cast<QTreeWidget *>(m_guestsView),
                              static_cast<QTreeWidget *>(m_groupsView)}) {
        const int duplicateColumn = view->columnCount() - 1;
        for (QTreeWidgetItemIterator it(view); *it; ++it) {
            QTreeWidgetItem *item = *it;
            if (!importRunCheckableGuest(item))
                continue;
            const bool isChecked = item->checkState(0) == Qt::Checked;
            ++checkable;
            checked += isChecked;
            if (!item->icon(duplicateColumn).isNull()) {
                ++flaggedItems;
                flaggedChecked += isChecked;
            }
        }
    }
    m_ui->m_uncheckAllButton->setEnabled(checked > 0);
    m_ui->m_checkAllButton->setEnabled(checked < checkable);
    m_ui->m_uncheckAllButton->setVisible(checkable > 0);
    m_ui->m_checkAllButton->setVisible(checkable > 0);
    m_ui->m_uncheckDupesButton->setEnabled(flaggedChecked > 0);
    m_ui->m_checkDupesButton->setEnabled(flaggedChecked < flaggedItems);
    m_ui->m_uncheckDupesButton->setVisible(flaggedItems > 0);
    m_ui->m_checkDupesButton->setVisible(flaggedItems > 0);
}

// Carries a click on a check box over to the rows of the same guest in the other list, so that
// both show one choice. dropLeftOutGuests relies on this, since it reads the guests list alone.
void MNImportDataDlgImpl::onItemClicked(QTreeWidgetItem *item, int column)
{
    if (column != 0)
        return;
    if (MNGuest *guest = importRunCheckableGuest(item)) {
        QTreeWidget *other = item->treeWidget() == m_guestsView
                ? static_cast<QTreeWidget *>(m_groupsView)
                : static_cast<QTreeWidget *>(m_guestsView);
        // The other list stays silent while its boxes are set to follow this one.
        MNSignalBlocker blocker(other);
        for (QTreeWidgetItemIterator it(other); *it; ++it) {
            if (importRunCheckableGuest(*it) == guest)
                (*it)->setCheckState(0, item->checkState(0));
        }
    }
    onUpdateCheckButtonsStatus();
}

// m_issuesFile is empty until the first run sets it, so until then no link opens. After that the
// address has to equal the file's own exactly.
void MNImportDataDlgImpl::onMessageLinkClicked(const QUrl &url)
{
    // The message area shows cell texts: only the file this run wrote opens.
    if (!m_issuesFile.isEmpty() && url == QUrl::fromLocalFile(m_issuesFile))
        importRunFileOpener()(url);
}

// Takes out of the scratch plan the new guests whose boxes are unticked and those the run itself
// excluded. The guests are collected first and deleted together, so the plan's list does not
// change while it is walked.
void MNImportDataDlgImpl::dropLeftOutGuests()
{
    if (!m_run)
        return;
    QList<MNGuest *> drop;
    // A guest can be both unticked and excluded, or have several rows, but may be handed over for
    // deletion only once.
    QSet<MNGuest *> seen;
    for (QTreeWidgetItemIterator it(m_guestsView); *it; ++it) {
        MNGuest *guest = importRunCheckableGuest(*it);
        if (guest && (*it)->checkState(0) != Qt::Checked && !seen.contains(guest)) {
            seen.insert(guest);
            drop << guest;
        }
    }
    for (MNGuest *guest : m_scratchDocument.guests()) {
        if (!seen.contains(guest) && m_run->isGuestExcluded(guest)) {
            seen.insert(guest);
            drop << guest;
        }
    }
    if (drop.isEmpty())
        return;
    // The ticks have been read by now, and the rows must be gone before the guests they point to
    // are deleted.
    clearResultLists();
    m_scratchDocument.deleteGuests(drop, false, true);
}

// Escape reaches a dialog through reject() even while the button box is disabled, and the run
// handles events as it goes, so closing is refused here until it ends.
void MNImportDataDlgImpl::reject()
{
    if (m_running)
        return;
    MNDialog::reject();
}

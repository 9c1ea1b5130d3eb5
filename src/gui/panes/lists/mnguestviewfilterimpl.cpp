/*
 * Carries choices from a bar of form controls to one guests list and writes them into, or reads
 * them back from, a view-state record. User changes run control signal, slot, then a call on
 * m_listView, and the slots do nothing while no list is set. Restoring goes the other way:
 * controls are set with their signals blocked and the list is called directly, so that it does not
 * count as a change of the plan. Custom field boxes are rebuilt when the document reports edited
 * fields, and their position in m_customCheckBoxes is the field's index. All bars share one
 * registered sort dialog.
 */
#include "mnguestviewfilterimpl.h"

#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnsharedwidgets.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnusersettings.h"
#include "ui_mnguestviewfilter.h"

#include <QHeaderView>
#include <QIcon>

namespace {

// One callback for all bars. As a function-local static it exists from the first use, whichever
// code asks first, and it is empty until something is registered.
MNSortGuestsDialog &sortGuestsDialog()
{
    static MNSortGuestsDialog dialog;
    return dialog;
}

} // namespace

// Order matters here: the form comes first, then the combo entries, then the connections, so that
// filling the combos calls no slot. The list comes after them because setListView relies on the
// connections and the finished search field.
MNGuestViewFilterImpl::MNGuestViewFilterImpl(QWidget *parent, MNGuestsListView *list)
    : QWidget(parent), m_ui(std::make_unique<Ui::MNGuestViewFilter>())
{
    m_ui->setupUi(this);
    // The search field needs its hint at construction, which the form cannot give.
    m_findLineEdit = new MNFindEdit(this, tr("Search"));
    m_findLineEdit->setObjectName(QStringLiteral("m_findLineEdit"));
    // Inserting at the filter button's index puts the field in its place and moves the button one
    // step on.
    m_ui->m_topLayout->insertWidget(m_ui->m_topLayout->indexOf(m_ui->m_filterButton),
                                    m_findLineEdit);

    // "<Any>" takes index 0, so the statuses sit one higher than their position: rsvpFromIndex(0)
    // is entry 1 and rsvpFromIndex(5) is entry 6.
    m_ui->m_showRSVPComboBox->clear();
    m_ui->m_showRSVPComboBox->addItem(tr("<Any>"));
    for (int position = 0; position < 6; ++position) {
        const int status = MNGuest::rsvpFromIndex(position);
        m_ui->m_showRSVPComboBox->addItem(QIcon(MNGuest::rsvpIcon(status)),
                                          MNGuest::rsvpName(status));
    }
    m_ui->m_showAssignedComboBox->hide();
    m_ui->m_showRSVPComboBox->hide();
    // Read once, at construction: a dialog has to be registered before the bar is built for this
    // button to be enabled.
    m_ui->m_sortButton->setEnabled(bool(sortGuestsDialog()));

    // Pairs each box with its slot for connecting only, so the order is free here, unlike in
    // columnBoxesInStateOrder().
    const QList<QPair<QCheckBox *, void (MNGuestViewFilterImpl::*)(bool)>> boxes = {
        { m_ui->m_displayNameCheckBox, &MNGuestViewFilterImpl::showDisplayNameChanged },
        { m_ui->m_titleCheckBox, &MNGuestViewFilterImpl::showTitleChanged },
        { m_ui->m_firstNameCheckBox, &MNGuestViewFilterImpl::showFirstNameChanged },
        { m_ui->m_lastNameCheckBox, &MNGuestViewFilterImpl::showLastNameChanged },
        { m_ui->m_suffixCheckBox, &MNGuestViewFilterImpl::showSuffixChanged },
        { m_ui->m_assignedCheckBox, &MNGuestViewFilterImpl::showAssignedChanged },
        { m_ui->m_lockedCheckBox, &MNGuestViewFilterImpl::showLockedChanged },
        { m_ui->m_vipCheckBox, &MNGuestViewFilterImpl::showVIPChanged },
        { m_ui->m_acceptedCheckBox, &MNGuestViewFilterImpl::showAcceptedChanged },
        { m_ui->m_mealCheckBox, &MNGuestViewFilterImpl::showMealChanged },
        { m_ui->m_notesCheckBox, &MNGuestViewFilterImpl::showNotesChanged },
        { m_ui->m_specialCheckBox, &MNGuestViewFilterImpl::showSpecialChanged },
        { m_ui->m_workPhoneCheckBox, &MNGuestViewFilterImpl::showWorkPhoneChanged },
        { m_ui->m_homePhoneCheckBox, &MNGuestViewFilterImpl::showHomePhoneChanged },
        { m_ui->m_mobilePhoneCheckBox, &MNGuestViewFilterImpl::showMobilePhoneChanged },
        { m_ui->m_emailCheckBox, &MNGuestViewFilterImpl::showEmailChanged },
        { m_ui->m_groupCheckBox, &MNGuestViewFilterImpl::showGroupChanged },
    };
    for (const auto &box : boxes)
        connect(box.first, &QCheckBox::toggled, this, box.second);
    connect(m_findLineEdit, &QLineEdit::textChanged, this, &MNGuestViewFilterImpl::search);
    // The two filters use currentIndexChanged, which also fires when code sets the index.
    // Resetting them to entry 0 therefore reaches the list without a separate call.
    connect(m_ui->m_showAssignedComboBox, &QComboBox::currentIndexChanged, this,
            &MNGuestViewFilterImpl::onAssignedFilterChanged);
    connect(m_ui->m_showRSVPComboBox, &QComboBox::currentIndexChanged, this,
            &MNGuestViewFilterImpl::onRSVPFilterChanged);
    // activated fires only when the user picks an entry, so setting this combo from code does not
    // call changeMode.
    connect(m_ui->m_modeCombo, &QComboBox::activated, this, &MNGuestViewFilterImpl::changeMode);
    connect(m_ui->m_hoverCheckBox, &QCheckBox::toggled, this,
            &MNGuestViewFilterImpl::changeHoverMark);
    connect(m_ui->m_revealButton, &MNRevealButton::reveal, this, &MNGuestViewFilterImpl::reveal);
    connect(m_ui->m_searchInComboBox, &QComboBox::activated, this,
            &MNGuestViewFilterImpl::onSearchAllChanged);
    connect(m_ui->m_sortButton, &QPushButton::clicked, this, &MNGuestViewFilterImpl::onSortGuests);
    connect(m_ui->m_filterButton, &QPushButton::toggled, this,
            &MNGuestViewFilterImpl::onFilterToggled);

    {
        MNUpdatesDisabler noUpdates(this);
        m_ui->m_revealWidget->hide();
        // Measured after the hide, as a hidden widget takes no room in the layout's size hint.
        setMinimumHeight(sizeHint().height());
    }
    setListView(list);
    fitComboWidthToItems(m_ui->m_modeCombo);
    fitComboWidthToItems(m_ui->m_searchInComboBox);
}

// Defined here, where the form class is complete, because unique_ptr needs the full type to delete
// it.
MNGuestViewFilterImpl::~MNGuestViewFilterImpl() = default;

void MNGuestViewFilterImpl::setSortGuestsDialog(MNSortGuestsDialog dialog)
{
    // Replaces the callback for every bar at once. An empty one makes onSortGuests return early.
    sortGuestsDialog() = std::move(dialog);
}

// Moves the bar to another list. A null list is ignored and the former one stays in use.
void MNGuestViewFilterImpl::setListView(MNGuestsListView *list)
{
    if (!list)
        return;
    // Set before the combos are reset below, so that their slots and updateSearchHints() already
    // address the new list.
    m_listView = list;
    // The list marks guests as the switch says from the start.
    list->setHoverMarking(m_ui->m_hoverCheckBox->isChecked());
    m_ui->m_filterButton->setVisible(list->hasStatusFilters());
    // Emits only if the index really changes; a combo already at 0 sends nothing to the list.
    m_ui->m_showAssignedComboBox->setCurrentIndex(0);
    m_ui->m_showRSVPComboBox->setCurrentIndex(0);
    m_ui->m_showAssignedComboBox->hide();
    m_ui->m_showRSVPComboBox->hide();

    // Without this the buttons would go on expanding the former list too, and setting the same
    // list twice would connect it twice.
    for (const QMetaObject::Connection &connection : m_expandConnections)
        disconnect(connection);
    m_expandConnections.clear();
    if (list->hasGroupRows()) {
        m_ui->m_expandAllButton->show();
        m_ui->m_collapseAllButton->show();
        // The list is the receiver, so Qt drops these connections by itself when the list is
        // destroyed.
        m_expandConnections << connect(m_ui->m_expandAllButton, &QPushButton::clicked, list,
                                       &QTreeWidget::expandAll)
                            << connect(m_ui->m_collapseAllButton, &QPushButton::clicked, list,
                                       &QTreeWidget::collapseAll);
    } else {
        m_ui->m_expandAllButton->hide();
        m_ui->m_collapseAllButton->hide();
    }
    const bool searchChoice = list->hasSearchColumnsChoice();
    m_ui->m_searchInLabel->setVisible(searchChoice);
    m_ui->m_searchInComboBox->setVisible(searchChoice);
    updateSearchHints();

    // On the first call the handle is still empty, and disconnecting it does nothing.
    disconnect(m_customFieldsConnection);
    // Tied to the document the list has at this moment; a different document needs another
    // setListView call to be followed.
    m_customFieldsConnection = connect(list->document(), &MNDocument::eventEditCustomFields, this,
                                       &MNGuestViewFilterImpl::updateCustomFields);
    // Here the list decides and the box follows. The signal is blocked because showGroupChanged
    // would mark the plan as needing saving, though the user changed nothing.
    if (m_ui->m_groupCheckBox->isChecked() != list->showsGroupColumn()) {
        MNSignalBlocker quiet(m_ui->m_groupCheckBox);
        m_ui->m_groupCheckBox->setChecked(list->showsGroupColumn());
    }
}

// Both texts come from the list and can depend on the search range, so this is called after the
// list or the range is changed.
void MNGuestViewFilterImpl::updateSearchHints()
{
    if (!m_listView)
        return;
    m_findLineEdit->setHintText(m_listView->searchHintText());
    m_findLineEdit->setToolTip(m_listView->searchToolTipText());
}

// Affects only whether the box can be used; its check mark and the list's marking stay as they
// are.
void MNGuestViewFilterImpl::setHoverMarkEnabled(bool enabled)
{
    m_ui->m_hoverCheckBox->setEnabled(enabled);
}

// Common end of the column slots: calls the given list switch, then marks the plan.
// restoreViewState calls the switches directly to avoid that mark.
void MNGuestViewFilterImpl::toggled(ColumnToggle toggle, bool show)
{
    if (!m_listView)
        return;
    (m_listView->*toggle)(show);
    m_listView->markNeedsSaving();
}

// Like the slots below, it runs on any unblocked change of its box, from code as well as from the
// user.
void MNGuestViewFilterImpl::showDisplayNameChanged(bool show)
{
    toggled(&MNGuestsListView::showDisplayNameColumn, show);
}
void MNGuestViewFilterImpl::showTitleChanged(bool show)
{
    toggled(&MNGuestsListView::showTitleColumn, show);
}
void MNGuestViewFilterImpl::showFirstNameChanged(bool show)
{
    toggled(&MNGuestsListView::showFirstNameColumn, show);
}
void MNGuestViewFilterImpl::showLastNameChanged(bool show)
{
    toggled(&MNGuestsListView::showLastNameColumn, show);
}
void MNGuestViewFilterImpl::showSuffixChanged(bool show)
{
    toggled(&MNGuestsListView::showSuffixColumn, show);
}
void MNGuestViewFilterImpl::showAssignedChanged(bool show)
{
    toggled(&MNGuestsListView::showAssignedColumn, show);
}
void MNGuestViewFilterImpl::showLockedChanged(bool show)
{
    toggled(&MNGuestsListView::showLockedColumn, show);
}
void MNGuestViewFilterImpl::showVIPChanged(bool show)
{
    toggled(&MNGuestsListView::showVipColumn, show);
}
void MNGuestViewFilterImpl::showAcceptedChanged(bool show)
{
    toggled(&MNGuestsListView::showAcceptedColumn, show);
}
void MNGuestViewFilterImpl::showMealChanged(bool show)
{
    toggled(&MNGuestsListView::showMealColumn, show);
}
void MNGuestViewFilterImpl::showNotesChanged(bool show)
{
    toggled(&MNGuestsListView::showNotesColumn, show);
}
void MNGuestViewFilterImpl::showSpecialChanged(bool show)
{
    toggled(&MNGuestsListView::showSpecialColumn, show);
}
void MNGuestViewFilterImpl::showWorkPhoneChanged(bool show)
{
    toggled(&MNGuestsListView::showWorkPhoneColumn, show);
}
void MNGuestViewFilterImpl::showHomePhoneChanged(bool show)
{
    toggled(&MNGuestsListView::showHomePhoneColumn, show);
}
void MNGuestViewFilterImpl::showMobilePhoneChanged(bool show)
{
    toggled(&MNGuestsListView::showMobilePhoneColumn, show);
}
void MNGuestViewFilterImpl::showEmailChanged(bool show)
{
    toggled(&MNGuestsListView::showEmailColumn, show);
}
void MNGuestViewFilterImpl::showGroupChanged(bool show)
{
    toggled(&MNGuestsListView::showGroupColumn, show);
}

// Shows or hides the extra controls and refits the bar's minimum height, with repainting off so
// that no half-done layout is seen.
void MNGuestViewFilterImpl::reveal(bool revealed)
{
    MNUpdatesDisabler noUpdates(this);
    if (revealed) {
        m_ui->m_revealWidget->show();
        // Recorded only on opening, and skipped when there are no settings.
        if (MNUserSettings *settings = userSettings())
            settings->balloonTipShown(QStringLiteral("guests_reveal"), true);
    } else {
        m_ui->m_revealWidget->hide();
    }
    setMinimumHeight(sizeHint().height());
}

// Runs on each text change. Outer spaces are dropped, so " Ann " filters as "Ann".
void MNGuestViewFilterImpl::search()
{
    if (m_listView)
        m_listView->setFilterText(m_findLineEdit->text().trimmed());
}

void MNGuestViewFilterImpl::onAssignedFilterChanged()
{
    if (m_listView)
        m_listView->setAssignedFilter(m_ui->m_showAssignedComboBox->currentIndex());
}

// Passes the combo index, not the status value: picking the status from rsvpFromIndex(2) sends 3,
// and 0 stands for "<Any>".
void MNGuestViewFilterImpl::onRSVPFilterChanged()
{
    if (m_listView)
        m_listView->setRsvpFilter(m_ui->m_showRSVPComboBox->currentIndex());
}

// Only the second entry allows edits, so the order of the form's entries matters.
void MNGuestViewFilterImpl::changeMode()
{
    if (m_listView)
        m_listView->setAllowEdits(m_ui->m_modeCombo->currentIndex() == 1);
}

// Rebuilds the boxes from scratch, one per field in field order, each taking its check mark from
// the list's column.
void MNGuestViewFilterImpl::updateCustomFields()
{
    if (!m_listView)
        return;
    MNSignalBlocker quiet(m_listView);
    // Deleting a widget also removes it from its layout, so grid->count() below starts again from
    // the form's own items. The pointers must then be cleared, as they dangle.
    qDeleteAll(m_customCheckBoxes);
    m_customCheckBoxes.clear();
    QGridLayout *grid = m_ui->m_checkBoxLayout;
    const int columns = grid->columnCount();
    // Tab order continues from the notes box through the custom boxes in field order.
    QWidget *previous = m_ui->m_notesCheckBox;
    const QList<MNCustomGuestField> &fields = m_listView->document()->customFields();
    for (int i = 0; i < fields.size(); ++i) {
        auto *box = new QCheckBox(fields.at(i).name(), m_ui->m_columnsGroupBox);
        // The list, told of the fields before this bar, kept each field's
        // column hidden or shown; a new field's column is shown.
        box->setChecked(!m_listView->isColumnHidden(MNGuestsListView::FixedColumnCount + i));
        box->setToolTip(tr("Show custom field."));
        // Connected after setChecked, so the initial state does not mark the plan.
        connect(box, &QCheckBox::toggled, this, &MNGuestViewFilterImpl::customCheckBoxToggled);
        m_customCheckBoxes.append(box);
        // Takes the next free cell, counting row by row: with 17 items in 4 columns the box goes
        // to row 4, column 1. This relies on the cells being filled without gaps or spans.
        const int count = grid->count();
        grid->addWidget(box, count / columns, count % columns);
        setTabOrder(previous, box);
        previous = box;
    }
}

void MNGuestViewFilterImpl::customCheckBoxToggled(bool show)
{
    // The sender tells which field is meant, so this works only as a slot: in a direct call
    // sender() is null, the index is -1 and nothing happens.
    const int index = m_customCheckBoxes.indexOf(qobject_cast<QCheckBox *>(sender()));
    if (index < 0 || !m_listView)
        return;
    // Takes the field's index, without the FixedColumnCount offset that isColumnHidden needs.
    m_listView->showCustomFieldColumn(index, show);
    m_listView->markNeedsSaving();
}

void MNGuestViewFilterImpl::changeHoverMark(bool on)
{
    if (m_listView)
        m_listView->setHoverMarking(on);
}

void MNGuestViewFilterImpl::onSearchAllChanged()
{
    if (!m_listView)
        return;
    // Entry 0 means searching all. The range is set first, so that the hints and the filter text
    // that follow are handled under the new range.
    m_listView->setSearchAll(m_ui->m_searchInComboBox->currentIndex() == 0);
    updateSearchHints();
    m_listView->setFilterText(m_findLineEdit->text().trimmed());
}

void MNGuestViewFilterImpl::onSortGuests()
{
    if (!m_listView || !sortGuestsDialog())
        return;
    // The dialog edits a copy, so cancelling leaves the list's sort levels untouched.
    const QList<MNSortKey> before = m_listView->sortKeys();
    QList<MNSortKey> keys = before;
    if (!sortGuestsDialog()(this, m_listView->document(), m_listView->headerLabels(), keys))
        return;
    // The same levels again are no change to undo or save.
    if (keys == before)
        return;
    // The order is a view choice kept with the plan: it marks the plan and
    // takes no step (an undo step could not take it back).
    m_listView->setSortKeys(keys);
    m_listView->markNeedsSaving();
}

// Opening only shows the combos, and only for a list that has status filters. Closing also resets
// them, so no hidden filter stays active.
void MNGuestViewFilterImpl::onFilterToggled(bool on)
{
    if (on) {
        const bool filters = m_listView && m_listView->hasStatusFilters();
        m_ui->m_showAssignedComboBox->setVisible(filters);
        m_ui->m_showRSVPComboBox->setVisible(filters);
        return;
    }
    // Back to "<Any>" first, which clears the list's filters.
    m_ui->m_showAssignedComboBox->setCurrentIndex(0);
    m_ui->m_showRSVPComboBox->setCurrentIndex(0);
    m_ui->m_showAssignedComboBox->hide();
    m_ui->m_showRSVPComboBox->hide();
}

void MNGuestViewFilterImpl::clearSearchAndFilters()
{
    // Emits textChanged if there was text, and search() then passes the empty text on to the list.
    m_findLineEdit->clear();
    {
        // Blocked so that onFilterToggled runs exactly once, by the call below, even if the button
        // was already up and would have emitted nothing.
        MNSignalBlocker quiet(m_ui->m_filterButton);
        m_ui->m_filterButton->setChecked(false);
    }
    onFilterToggled(false);
}

QList<bool> MNGuestViewFilterImpl::customFieldStates() const
{
    QList<bool> states;
    for (const QCheckBox *box : m_customCheckBoxes)
        states.append(box->isChecked());
    return states;
}

// The position is the meaning of a stored flag: flag 2 is VIP, flag 3 title. Reordering would
// apply kept flags to other columns; a new box belongs at the end, where older, shorter lists
// leave it alone.
QList<QPair<QCheckBox *, MNGuestViewFilterImpl::ColumnToggle>>
MNGuestViewFilterImpl::columnBoxesInStateOrder() const
{
    return {
        { m_ui->m_displayNameCheckBox, &MNGuestsListView::showDisplayNameColumn },
        { m_ui->m_lastNameCheckBox, &MNGuestsListView::showLastNameColumn },
        { m_ui->m_vipCheckBox, &MNGuestsListView::showVipColumn },
        { m_ui->m_titleCheckBox, &MNGuestsListView::showTitleColumn },
        { m_ui->m_suffixCheckBox, &MNGuestsListView::showSuffixColumn },
        { m_ui->m_assignedCheckBox, &MNGuestsListView::showAssignedColumn },
        { m_ui->m_acceptedCheckBox, &MNGuestsListView::showAcceptedColumn },
        { m_ui->m_firstNameCheckBox, &MNGuestsListView::showFirstNameColumn },
        { m_ui->m_lockedCheckBox, &MNGuestsListView::showLockedColumn },
        { m_ui->m_mealCheckBox, &MNGuestsListView::showMealColumn },
        { m_ui->m_notesCheckBox, &MNGuestsListView::showNotesColumn },
        { m_ui->m_specialCheckBox, &MNGuestsListView::showSpecialColumn },
        { m_ui->m_workPhoneCheckBox, &MNGuestsListView::showWorkPhoneColumn },
        { m_ui->m_homePhoneCheckBox, &MNGuestsListView::showHomePhoneColumn },
        { m_ui->m_mobilePhoneCheckBox, &MNGuestsListView::showMobilePhoneColumn },
        { m_ui->m_emailCheckBox, &MNGuestsListView::showEmailColumn },
        { m_ui->m_groupCheckBox, &MNGuestsListView::showGroupColumn },
    };
}

// Without a list the flags still come from the controls, while widths, order and sort keys stay
// empty.
MNGuestsViewState MNGuestViewFilterImpl::viewState() const
{
    MNGuestsViewState state;
    for (const auto &box : columnBoxesInStateOrder())
        state.columnFlags.append(box.first->isChecked());
    state.hoverMark = m_ui->m_hoverCheckBox->isChecked();
    state.searchAll = m_ui->m_searchInComboBox->currentIndex() == 0;
    state.customFieldFlags = customFieldStates();
    if (m_listView) {
        QHeaderView *header = m_listView->header();
        for (int column = 0; column < m_listView->columnCount(); ++column)
            state.columnWidths.append(m_listView->keptColumnWidth(column));
        // Visual position to column: with three columns and the last dragged to the front, this
        // gives 2, 0, 1.
        for (int position = 0; position < header->count(); ++position)
            state.columnOrder.append(header->logicalIndex(position));
        state.sortKeys = m_listView->sortKeys();
    }
    return state;
}

// Applies a kept state to both the controls and the list. The custom boxes must already exist, as
// this method creates none.
void MNGuestViewFilterImpl::restoreViewState(const MNGuestsViewState &state)
{
    if (!m_listView)
        return;
    // Restoring is no change of the plan: the header must not report resizes.
    MNSignalBlocker quietList(m_listView);
    quietList.add(m_listView->header());
    MNUpdatesSuspender frozen(m_listView);

    const auto boxes = columnBoxesInStateOrder();
    // Stops at the shorter list, so boxes without a stored flag keep their state. The list is
    // called even if the box already agrees, which brings the two in step.
    for (int i = 0; i < boxes.size() && i < state.columnFlags.size(); ++i) {
        {
            MNSignalBlocker quiet(boxes.at(i).first);
            boxes.at(i).first->setChecked(state.columnFlags.at(i));
        }
        (m_listView->*boxes.at(i).second)(state.columnFlags.at(i));
    }
    {
        MNSignalBlocker quiet(m_ui->m_hoverCheckBox);
        m_ui->m_hoverCheckBox->setChecked(state.hoverMark);
    }
    m_listView->setHoverMarking(state.hoverMark);
    {
        MNSignalBlocker quiet(m_ui->m_searchInComboBox);
        // Reverse of viewState(), where index 0 is stored as true.
        m_ui->m_searchInComboBox->setCurrentIndex(state.searchAll ? 0 : 1);
    }
    m_listView->setSearchAll(state.searchAll);
    updateSearchHints();
    // Flags beyond the present custom fields are ignored, and fields beyond the flags keep their
    // state.
    for (int i = 0; i < state.customFieldFlags.size() && i < m_customCheckBoxes.size(); ++i) {
        {
            MNSignalBlocker quiet(m_customCheckBoxes.at(i));
            m_customCheckBoxes.at(i)->setChecked(state.customFieldFlags.at(i));
        }
        m_listView->showCustomFieldColumn(i, state.customFieldFlags.at(i));
    }
    QHeaderView *header = m_listView->header();
    {
        for (int column = 0; column < state.columnWidths.size(); ++column) {
            if (column < m_listView->columnCount())
                m_listView->setKeptColumnWidth(column, state.columnWidths.at(column));
        }
        // Filled from the last position down, so each move leaves the places already filled alone.
        // For 2, 0, 1 from 0, 1, 2: column 1 goes to position 2, giving 0, 2, 1; column 0 goes to
        // position 1, giving 2, 0, 1; column 2 is then in place.
        for (int position = header->count() - 1; position >= 0; --position) {
            int column =
                    position < state.columnOrder.size() ? state.columnOrder.at(position) : position;
            // A number that fits no present column falls back to the position itself, as does a
            // position past the end of the stored order.
            if (column < 0 || column >= header->count())
                column = position;
            // moveSection takes visual positions, and earlier moves shift them, so the column's
            // place is looked up afresh each time.
            header->moveSection(header->visualIndex(column), position);
        }
    }
    // Set directly, without the mark for saving that onSortGuests adds.
    m_listView->setSortKeys(state.sortKeys);
}

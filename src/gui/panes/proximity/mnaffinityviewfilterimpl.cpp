/*
 * Turns the choices made in a bar of combos, search fields and buttons into filters on the
 * proximity grid. A control's signal runs a slot that reads the controls afresh and hands the
 * result to the grid, and the choices kept with the plan also mark it as needing saving. Whatever
 * concerns groups ends in groupSelected, which passes group, mode and assignable switch on
 * together. Groups are remembered by id and looked up in the document at each use. A hidden bar
 * only notes that its group list is stale and refills it when shown.
 */
#include "mnaffinityviewfilterimpl.h"

#include "mnaffinityview.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnsharedwidgets.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "ui_mnaffinityviewfilter.h"

MNAffinityViewFilterImpl::MNAffinityViewFilterImpl(QWidget *parent, MNView *view)
    : QWidget(parent), m_ui(std::make_unique<Ui::MNAffinityViewFilter>())
{
    // Must come first: the layout, tab order and connections below all use widgets that this call
    // creates.
    m_ui->setupUi(this);
    // The search fields take their hints at construction, which the form
    // cannot give.
    m_findRowLineEdit = new MNFindEdit(this, QStringLiteral("Search rows"));
    m_findRowLineEdit->setObjectName(QStringLiteral("m_findRowLineEdit"));
    m_findRowLineEdit->setPlaceholderText(QStringLiteral("Search"));
    // Edit > Find (Ctrl+F) puts the cursor here while the grid is worked in.
    m_findRowLineEdit->setToolTip(
            tr("Find row starting with or containing this text (Ctrl+F)."));
    m_findColLineEdit = new MNFindEdit(this, QStringLiteral("Search columns"));
    m_findColLineEdit->setObjectName(QStringLiteral("m_findColLineEdit"));
    m_findColLineEdit->setPlaceholderText(QStringLiteral("Search"));
    m_findColLineEdit->setToolTip(tr("Find column starting with or containing this text."));
    // Both fields go directly after the name order: with that combo at position 1, the row search
    // lands at 2 and the column search at 3.
    const int after = m_ui->m_topLayout->indexOf(m_ui->m_nameOrderComboBox) + 1;
    m_ui->m_topLayout->insertWidget(after, m_findRowLineEdit);
    m_ui->m_topLayout->insertWidget(after + 1, m_findColLineEdit);
    // The form knows nothing of the two fields made here, so they are chained by hand between the
    // name order and the show-by combo.
    setTabOrder(m_ui->m_nameOrderComboBox, m_findRowLineEdit);
    setTabOrder(m_findRowLineEdit, m_findColLineEdit);
    setTabOrder(m_findColLineEdit, m_ui->m_showByCombo);

    for (QComboBox *combo : { m_ui->m_nameOrderComboBox, m_ui->m_showColumnsCombo,
                              m_ui->m_showByCombo, m_ui->m_groupCombo })
        fitComboWidthToItems(combo);

    connect(m_findRowLineEdit, &QLineEdit::textChanged, this, &MNAffinityViewFilterImpl::findRow);
    connect(m_findColLineEdit, &QLineEdit::textChanged, this, &MNAffinityViewFilterImpl::findCol);
    // The combos report through activated, which Qt emits for a user's choice but not for
    // setCurrentIndex. Code that changes an index must therefore call the slot itself, as
    // prevGroup and nextGroup do.
    connect(m_ui->m_nameOrderComboBox, &QComboBox::activated, this,
            &MNAffinityViewFilterImpl::nameOrderChanged);
    connect(m_ui->m_showColumnsCombo, &QComboBox::activated, this,
            &MNAffinityViewFilterImpl::showColsChanged);
    connect(m_ui->m_showByCombo, &QComboBox::activated, this,
            &MNAffinityViewFilterImpl::updateFromShowBy);
    connect(m_ui->m_prevGroupButton, &QPushButton::clicked, this,
            &MNAffinityViewFilterImpl::prevGroup);
    connect(m_ui->m_nextGroupButton, &QPushButton::clicked, this,
            &MNAffinityViewFilterImpl::nextGroup);
    connect(m_ui->m_groupCombo, &QComboBox::activated, this,
            &MNAffinityViewFilterImpl::groupSelected);
    // Unlike activated, toggled also fires when code changes the box, which is why restoreOptions
    // has to block it.
    connect(m_ui->m_assignableGuestsCheckBox, &QCheckBox::toggled, this,
            &MNAffinityViewFilterImpl::assignableToggled);
    connect(m_ui->m_revealButton, &MNRevealButton::reveal, this,
            &MNAffinityViewFilterImpl::reveal);
    connect(m_ui->m_bulkEditButton, &QPushButton::clicked, this,
            &MNAffinityViewFilterImpl::onBulkEdit);

    setView(view);
    {
        MNUpdatesDisabler noUpdates(this);
        // Hidden before the height is taken, so that the size hint covers the collapsed bar only.
        m_ui->m_revealWidget->hide();
        setFixedHeight(sizeHint().height());
    }
    m_ui->m_nameOrderComboBox->addItems(MNGuest::nameOrderNames());
    // Code 1 is also the grid's initial name order, so bar and grid agree before any plan is
    // opened.
    m_ui->m_nameOrderComboBox->setCurrentIndex(MNGuest::nameOrderToIndex(1));
    updateBulkEditButton();
}

MNAffinityViewFilterImpl::~MNAffinityViewFilterImpl() = default;

// Accepts only an MNAffinityView: null or another kind of view leaves the present grid in place.
// The unique connections let it be called again for the same document without updateGroups running
// twice per signal.
void MNAffinityViewFilterImpl::setView(MNView *view)
{
    auto *grid = dynamic_cast<MNAffinityView *>(view);
    if (!grid)
        return;
    m_view = grid;
    if (MNDocument *document = grid->document()) {
        // The list needs one common pointer type, so a signal with other parameters has to be
        // connected on its own, like those below.
        for (auto signal : { &MNDocument::eventAfterDeleteGroup, &MNDocument::eventClear,
                             &MNDocument::eventRefresh })
            connect(document, signal, this, &MNAffinityViewFilterImpl::updateGroups,
                    Qt::UniqueConnection);
        connect(document, &MNDocument::eventNewGroup, this,
                &MNAffinityViewFilterImpl::updateGroups, Qt::UniqueConnection);
        connect(document, &MNDocument::eventEditGroups, this,
                &MNAffinityViewFilterImpl::updateGroups, Qt::UniqueConnection);
    }
}

int MNAffinityViewFilterImpl::nameOrder() const
{
    return MNAffinityView::validNameOrder(
            MNGuest::nameOrderFromIndex(m_ui->m_nameOrderComboBox->currentIndex()));
}

// 0 leaves the group list empty and disabled, 2 makes the grid add the guests who have a level
// with the group, and 1 shows the group alone.
int MNAffinityViewFilterImpl::showBy() const
{
    return m_ui->m_showByCombo->currentIndex();
}

bool MNAffinityViewFilterImpl::assignableOnly() const
{
    return m_ui->m_assignableGuestsCheckBox->isChecked();
}

// The index is used directly as a ShowColumns value, so the combo's entries must stay in the order
// of that enum.
int MNAffinityViewFilterImpl::showColumns() const
{
    return m_ui->m_showColumnsCombo->currentIndex();
}

void MNAffinityViewFilterImpl::restoreOptions(int nameOrder, int showBy, bool assignableOnly,
                                              int showColumns)
{
    // The blocker lives until the method returns. Without it the check box would run
    // assignableToggled, and merely opening a plan would mark it as needing saving.
    MNSignalBlocker quiet(m_ui->m_nameOrderComboBox);
    quiet.add(m_ui->m_showColumnsCombo);
    quiet.add(m_ui->m_showByCombo);
    quiet.add(m_ui->m_assignableGuestsCheckBox);
    if (m_view)
        quiet.add(m_view);

    // A plan file may hold any number here.
    const int order = MNAffinityView::validNameOrder(nameOrder);
    m_ui->m_nameOrderComboBox->setCurrentIndex(MNGuest::nameOrderToIndex(order));
    // With three entries, 2 is kept while 3 or -1 falls back to 0, all columns.
    const int columns = showColumns >= 0 && showColumns < m_ui->m_showColumnsCombo->count()
            ? showColumns
            : 0;
    m_ui->m_showColumnsCombo->setCurrentIndex(columns);
    if (m_view) {
        m_view->restoreNameOrder(order);
        m_view->restoreShowColumns(columns);
    }
    m_ui->m_showByCombo->setCurrentIndex(
            showBy >= 0 && showBy < m_ui->m_showByCombo->count() ? showBy : 0);
    // Keeps updateFromShowBy in step. Were 1 restored with 0 still recorded here, a user then
    // choosing 0 would be taken for no change and the grid would stay on the group.
    m_appliedShowBy = m_ui->m_showByCombo->currentIndex();
    m_ui->m_assignableGuestsCheckBox->setChecked(assignableOnly);
}

// Clearing a field that holds text emits textChanged, so findRow and findCol run and lift the
// grid's filters too.
void MNAffinityViewFilterImpl::clearSearchFields()
{
    m_findRowLineEdit->clear();
    m_findColLineEdit->clear();
}

void MNAffinityViewFilterImpl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateBulkEditButton();
    // Qt already counts the widget as visible during its show event, so updateGroups does the work
    // now instead of deferring again.
    if (m_groupsPending)
        updateGroups();
}

void MNAffinityViewFilterImpl::updateBulkEditButton()
{
    const MNShellServices *shell = shellServices();
    m_ui->m_bulkEditButton->setEnabled(
            shell && shell->isDialogAvailable(MNShellDialog::BulkEditProximities));
}

void MNAffinityViewFilterImpl::findRow()
{
    if (m_view)
        m_view->setRowSearch(m_findRowLineEdit->text());
}

void MNAffinityViewFilterImpl::findCol()
{
    if (m_view)
        m_view->setColumnSearch(m_findColLineEdit->text());
}

void MNAffinityViewFilterImpl::nameOrderChanged()
{
    // The order shown already, chosen again: nothing to save.
    if (!m_view || m_view->nameOrder() == nameOrder())
        return;
    MNBusyCursor busy;
    m_view->setNameOrder(nameOrder());
    m_view->markNeedsSaving();
}

void MNAffinityViewFilterImpl::showColsChanged()
{
    if (!m_view || m_view->showColumns() == showColumns())
        return;
    MNBusyCursor busy;
    m_view->setShowColumns(showColumns());
    m_view->markNeedsSaving();
}

void MNAffinityViewFilterImpl::updateFromShowBy()
{
    // The choice shown already, chosen again: nothing to save.
    if (showBy() == m_appliedShowBy)
        return;
    m_appliedShowBy = showBy();
    // Ends in groupSelected, so this one call refills the list and also gives the grid the new
    // mode.
    updateGroups();
    if (m_view)
        m_view->markNeedsSaving();
}

// Ids the plan no longer knows are skipped, so the result can be shorter than the combo and its
// positions need not match the combo's.
QList<MNGroup *> MNAffinityViewFilterImpl::groups() const
{
    QList<MNGroup *> groups;
    const MNDocument *document = m_view ? m_view->document() : nullptr;
    for (const QString &id : m_groupIds) {
        if (MNGroup *group = document ? document->groupWithId(id) : nullptr)
            groups.append(group);
    }
    return groups;
}

MNGroup *MNAffinityViewFilterImpl::currentGroup() const
{
    const int index = m_ui->m_groupCombo->currentIndex();
    const MNDocument *document = m_view ? m_view->document() : nullptr;
    // m_groupIds runs parallel to the combo's entries; an empty combo has index -1 and yields
    // null.
    if (!document || index < 0 || index >= m_groupIds.size())
        return nullptr;
    return document->groupWithId(m_groupIds.at(index));
}

void MNAffinityViewFilterImpl::groupSelected()
{
    QComboBox *combo = m_ui->m_groupCombo;
    const int index = combo->currentIndex();
    const bool hasEntries = combo->count() > 0;
    MNGroup *group = hasEntries ? currentGroup() : nullptr;
    // Overwritten only when a group is found. A plan emptied while being reopened gives null here,
    // and the id survives to pick the same group again on the next refresh.
    if (group)
        m_shownGroupId = group->id();
    // The grid is rebuilt once, whether or not the filter changed.
    if (m_view && !m_view->setGroupFilter(group, showBy() == 2, assignableOnly()))
        m_view->updateOnRefresh();
    // Of three groups, the first enables only the next button, the second both and the last only
    // the previous one; an empty list disables both.
    m_ui->m_prevGroupButton->setEnabled(hasEntries && index > 0);
    m_ui->m_nextGroupButton->setEnabled(hasEntries && index < combo->count() - 1);
}

void MNAffinityViewFilterImpl::prevGroup()
{
    QComboBox *combo = m_ui->m_groupCombo;
    if (combo->currentIndex() <= 0)
        return;
    combo->setCurrentIndex(combo->currentIndex() - 1);
    groupSelected();
}

void MNAffinityViewFilterImpl::nextGroup()
{
    QComboBox *combo = m_ui->m_groupCombo;
    // An empty combo stops here as well, since its index -1 equals its count less one.
    if (combo->currentIndex() >= combo->count() - 1)
        return;
    combo->setCurrentIndex(combo->currentIndex() + 1);
    groupSelected();
}

void MNAffinityViewFilterImpl::assignableToggled()
{
    if (!m_view)
        return;
    MNGroup *group = currentGroup();
    const bool rebuilt = m_view->setGroupFilter(group, showBy() == 2, assignableOnly());
    m_view->markNeedsSaving();
    // setGroupFilter returns false when nothing differed from the grid's own state; the grid is
    // then refreshed explicitly.
    if (!rebuilt)
        m_view->updateOnRefresh();
}

void MNAffinityViewFilterImpl::reveal(bool show)
{
    MNUpdatesDisabler noUpdates(this);
    m_ui->m_revealWidget->setVisible(show);
    // The height was fixed for the earlier state, so it is taken again after the visibility has
    // changed.
    setFixedHeight(sizeHint().height());
}

void MNAffinityViewFilterImpl::updateGroups()
{
    // Several plan changes while hidden thus cost a single refill, made by showEvent.
    if (!isVisible()) {
        m_groupsPending = true;
        return;
    }
    QComboBox *combo = m_ui->m_groupCombo;
    const MNDocument *document = m_view ? m_view->document() : nullptr;
    {
        MNSignalBlocker quiet(combo);
        combo->clear();
        m_groupIds.clear();
        if (showBy() != 0 && document) {
            const QList<MNGroup *> groups = document->sortedGroups();
            for (const MNGroup *group : groups) {
                // Id and entry are added in the same pass, which keeps position i of both lists on
                // the same group.
                m_groupIds.append(group->id());
                combo->addItem(group->name());
            }
            // The group shown before, renamed or not; else the first.
            const int same =
                    m_shownGroupId.isEmpty() ? -1 : int(m_groupIds.indexOf(m_shownGroupId));
            // With groups a, b, c and b shown before, index 1 is chosen; once b is deleted the
            // search gives -1 and the first entry is taken; with no groups at all the index is -1.
            combo->setCurrentIndex(same >= 0 ? same : (groups.isEmpty() ? -1 : 0));
        } else {
            // Reached when all guests show or there is no document: the group is forgotten, and a
            // later switch to groups starts at the first one.
            m_shownGroupId.clear();
        }
    }
    combo->setEnabled(showBy() != 0);
    // Needed even for an empty list, as it passes a null group that lifts the grid's group filter.
    groupSelected();
    m_groupsPending = false;
}

void MNAffinityViewFilterImpl::onBulkEdit()
{
    const MNDocument *document = m_view ? m_view->document() : nullptr;
    if (!document)
        return;
    // A proximity joins two guests, so none or one leaves nothing to edit.
    if (document->guests().size() < 2) {
        showCriticalMessage(
                QStringLiteral(
                        "You need to add at least 2 guests before there are any proximities to edit."),
                tr("OK"));
        return;
    }
    // The -1 stands where the custom-field page passes its field's index: this edit concerns
    // guests, not a field.
    if (MNShellServices *shell = shellServices())
        shell->runBulkEditProximities(this, m_view->document(), -1);
}

/*
 * Connects the controls of a filter bar to one schematic tree, held in m_view, which can become
 * null while the bar lives on. The constructor makes the lasting connections to the bar's own
 * slots, while setView makes those that depend on the tree and replaces them when another tree is
 * given. User choices of name order and score columns are passed to the tree and marked for
 * saving. setViewState sets the same two controls with their signals blocked, so restoring a state
 * does not run those slots.
 */
#include "mnschematicviewfilterimpl.h"
#include "mnshellservices.h"

#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnschematiclistview.h"
#include "mnsharedwidgets.h"
#include "mnsignalblocker.h"
#include "ui_mnschematicviewfilter.h"

#include <utility>

MNSchematicViewFilterImpl::MNSchematicViewFilterImpl(QWidget *parent, MNSchematicListView *view)
    : QWidget(parent), m_ui(std::make_unique<Ui::MNSchematicViewFilter>())
{
    m_ui->setupUi(this);
    // The search field takes its hint at construction, which the form cannot give.
    m_findLineEdit = new MNFindEdit(this, tr("Search table names"));
    m_findLineEdit->setObjectName(QStringLiteral("m_findLineEdit"));
    m_findLineEdit->setToolTip(tr("Type the name of the table you wish to find (Ctrl+F)."));
    m_findLineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The field goes directly after the table order button, so with the button at index 0 it lands
    // at 1. The tab order set below follows the same sequence.
    m_ui->m_topLayout->insertWidget(m_ui->m_topLayout->indexOf(m_ui->m_tableOrderButton) + 1,
                                    m_findLineEdit, 1);
    setTabOrder(m_ui->m_tableOrderButton, m_findLineEdit);
    setTabOrder(m_findLineEdit, m_ui->m_moveUpButton);

    // activated fires only when the user picks an entry, so filling the box further down does not
    // reach the slot. It also fires when the current entry is picked again, which nameOrderChanged
    // has to filter out.
    connect(m_ui->m_nameOrderComboBox, &QComboBox::activated, this,
            &MNSchematicViewFilterImpl::nameOrderChanged);
    connect(m_ui->m_showScoresCheckBox, &QCheckBox::toggled, this,
            &MNSchematicViewFilterImpl::showScoresChanged);
    connect(m_ui->m_moveUpButton, &QPushButton::clicked, this,
            &MNSchematicViewFilterImpl::moveTableUpOrder);
    connect(m_ui->m_moveDownButton, &QPushButton::clicked, this,
            &MNSchematicViewFilterImpl::moveTableDownOrder);
    connect(m_ui->m_modeCombo, &QComboBox::activated, this,
            &MNSchematicViewFilterImpl::changedMode);
    connect(m_ui->m_revealButton, &MNRevealButton::reveal, this,
            &MNSchematicViewFilterImpl::reveal);
    connect(m_ui->m_tableOrderButton, &QPushButton::clicked, this,
            &MNSchematicViewFilterImpl::changeTableOrder);

    // Has to follow the creation of the form and the search field, since setView connects both.
    setView(view);
    // The names must be in the box before its width is fitted to them.
    m_ui->m_nameOrderComboBox->addItems(MNGuest::nameOrderNames());
    fitComboWidthToItems(m_ui->m_modeCombo);
    fitComboWidthToItems(m_ui->m_nameOrderComboBox);
    {
        MNUpdatesDisabler noUpdates(this);
        // Hidden before the height is taken, because a layout leaves hidden widgets out of its
        // size hint. The bar therefore starts at its collapsed height.
        m_ui->m_revealWidget->hide();
        setMinimumHeight(sizeHint().height());
    }
}

// Defined here, where the generated form class is complete, as the unique_ptr needs in order to
// delete it.
MNSchematicViewFilterImpl::~MNSchematicViewFilterImpl() = default;

void MNSchematicViewFilterImpl::showEvent(QShowEvent *event)
{
    // The button's state is looked up, not signalled, so it is refreshed each time the bar is
    // shown as well as when the view is set.
    updateTableOrderButton();
    QWidget::showEvent(event);
}

void MNSchematicViewFilterImpl::updateTableOrderButton()
{
    MNShellServices *shell = m_view ? m_view->shell() : nullptr;
    m_ui->m_tableOrderButton->setEnabled(shell
                                         && shell->isDialogAvailable(MNShellDialog::TableOrder));
}

void MNSchematicViewFilterImpl::setView(MNSchematicListView *view)
{
    if (!view)
        return;
    // Without this, one click would still expand the former tree, and setting the same view twice
    // would run each search twice.
    for (const QMetaObject::Connection &connection : std::as_const(m_viewConnections))
        disconnect(connection);
    m_viewConnections.clear();
    m_view = view;
    m_viewConnections << connect(m_ui->m_expandAllButton, &QPushButton::clicked, view,
                                 &QTreeWidget::expandAll)
                      << connect(m_ui->m_collapseAllButton, &QPushButton::clicked, view,
                                 &QTreeWidget::collapseAll)
                      << connect(m_findLineEdit, &QLineEdit::textChanged, this,
                                 &MNSchematicViewFilterImpl::search)
                      // The bar may outlive the view it serves.
                      << connect(view, &QObject::destroyed, this, [this, view] {
                             // By the time destroyed is emitted the tree part of the object is
                             // gone, so the pointer is only compared and never followed.
                             if (m_view == view)
                                 m_view = nullptr;
                         });
    updateTableOrderButton();
}

void MNSchematicViewFilterImpl::setViewState(int nameOrder, bool showScores)
{
    int index = MNGuest::nameOrderToIndex(nameOrder);
    // An order this version does not know would leave the box blank.
    if (index < 0 || index >= m_ui->m_nameOrderComboBox->count())
        index = 0;
    {
        MNSignalBlocker quiet(m_ui->m_nameOrderComboBox);
        if (m_view)
            quiet.add(m_view);
        m_ui->m_nameOrderComboBox->setCurrentIndex(index);
        // The order is derived from the corrected index, not taken from the argument. An unknown
        // order thus gives index 0 to both the box and the tree.
        if (m_view)
            m_view->setNameOrder(MNGuest::nameOrderFromIndex(index));
    }
    {
        MNSignalBlocker quiet(m_ui->m_showScoresCheckBox);
        m_ui->m_showScoresCheckBox->setChecked(showScores);
        // Called directly because the blocked checkbox cannot pass the state on, and toggled would
        // not fire anyway if the box already had that state.
        if (m_view)
            m_view->showScoreColumns(showScores);
    }
}

void MNSchematicViewFilterImpl::clearSearch()
{
    // The emptied field emits textChanged, which runs search with an empty text. If it was empty
    // already, nothing happens.
    m_findLineEdit->clear();
}

bool MNSchematicViewFilterImpl::showScores() const
{
    return m_ui->m_showScoresCheckBox->isChecked();
}

void MNSchematicViewFilterImpl::setTableUpEnabled(bool enabled)
{
    m_ui->m_moveUpButton->setEnabled(enabled);
}

void MNSchematicViewFilterImpl::setTableDownEnabled(bool enabled)
{
    m_ui->m_moveDownButton->setEnabled(enabled);
}

void MNSchematicViewFilterImpl::nameOrderChanged(int index)
{
    // The order shown already, chosen again: nothing to save.
    if (!m_view || m_view->nameOrder() == MNGuest::nameOrderFromIndex(index))
        return;
    m_view->setNameOrder(MNGuest::nameOrderFromIndex(index));
    m_view->markNeedsSaving();
}

void MNSchematicViewFilterImpl::showScoresChanged(bool show)
{
    if (!m_view)
        return;
    m_view->showScoreColumns(show);
    m_view->markNeedsSaving();
}

void MNSchematicViewFilterImpl::moveTableUpOrder()
{
    // The tree takes its own undo step for the move, so nothing is marked for saving here.
    if (m_view)
        m_view->moveTableUp();
}

void MNSchematicViewFilterImpl::moveTableDownOrder()
{
    if (m_view)
        m_view->moveTableDown();
}

void MNSchematicViewFilterImpl::changedMode()
{
    if (m_view)
        m_view->setAllowEdits(m_ui->m_modeCombo->currentIndex() == 1);
}

void MNSchematicViewFilterImpl::reveal(bool revealed)
{
    MNUpdatesDisabler noUpdates(this);
    m_ui->m_revealWidget->setVisible(revealed);
    // Measured after the visibility changes, so the minimum height grows or shrinks with the
    // revealed part.
    setMinimumHeight(sizeHint().height());
}

void MNSchematicViewFilterImpl::changeTableOrder()
{
    if (!m_view || !m_view->document())
        return;
    if (m_view->document()->tableCount() < 2) {
        showCriticalMessage(tr("you need at least 2 tables before you change the table order."),
                            tr("OK"));
        return;
    }
    // The dialog works on the main window's plan; its changes reach the tree
    // through the plan's signals.
    if (MNShellServices *shell = m_view->shell())
        shell->runTableOrderDialog();
}

void MNSchematicViewFilterImpl::search(const QString &text)
{
    // Outer spaces do not count: " top " filters as "top", and a field of spaces alone gives an
    // empty filter.
    if (m_view)
        m_view->setFilterText(text.trimmed());
}

/*
 * Runs a dialog that sorts items into two lists by moving them across. Buttons and double-clicks
 * all end in one of two private movers, which take a source and a target, so adding and removing
 * are the same code with the lists swapped. The items live only in the list widgets, and a caller
 * reads the result from there. Each move finishes by refreshing which buttons are enabled, and the
 * dialog's geometry is restored on construction and saved on destruction.
 */
#include "mndoublelistselectiondlgimpl.h"

#include "mndialoghelpers.h"
#include "ui_mndoublelistselectiondlg.h"

#include <QPushButton>
#include <QScrollBar>

MNDoubleListSelectionDlgImpl::MNDoubleListSelectionDlgImpl(QWidget *parent, const QString &caption,
                                                           const QString &helpPage)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNDoubleListSelectionDlg>()),
      m_helpPage(helpPage)
{
    m_ui->setupUi(this);
    // Needs the form's widgets, so it follows setupUi().
    setupDialog(true);
    m_ui->m_unselectedListWidget->setIconSize(QSize(16, 16));
    m_ui->m_selectedListWidget->setIconSize(QSize(16, 16));

    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this,
            &MNDoubleListSelectionDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this,
            &MNDoubleListSelectionDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_ui->m_unselectButton, &QPushButton::clicked, this,
            &MNDoubleListSelectionDlgImpl::removeSelected);
    connect(m_ui->m_unselectAllButton, &QPushButton::clicked, this,
            &MNDoubleListSelectionDlgImpl::removeAllSelected);
    connect(m_ui->m_selectButton, &QPushButton::clicked, this,
            &MNDoubleListSelectionDlgImpl::addSelected);
    connect(m_ui->m_selectAllButton, &QPushButton::clicked, this,
            &MNDoubleListSelectionDlgImpl::addAllSelected);
    // A double-click moves the whole selection, not just the item under the pointer.
    connect(m_ui->m_unselectedListWidget, &QListWidget::itemDoubleClicked, this,
            &MNDoubleListSelectionDlgImpl::addSelected);
    connect(m_ui->m_selectedListWidget, &QListWidget::itemDoubleClicked, this,
            &MNDoubleListSelectionDlgImpl::removeSelected);
    connect(m_ui->m_unselectedListWidget, &QListWidget::itemSelectionChanged, this,
            &MNDoubleListSelectionDlgImpl::updateButtonStatus);
    connect(m_ui->m_selectedListWidget, &QListWidget::itemSelectionChanged, this,
            &MNDoubleListSelectionDlgImpl::updateButtonStatus);

    setWindowTitle(caption);
    if (m_helpPage.isEmpty()) {
        if (QPushButton *button = helpButton())
            button->hide();
    }
    updateButtonStatus();
    // Comes after setupUi(), because the storage key is built from the object name.
    restoreDialogGeometry(this);
}

MNDoubleListSelectionDlgImpl::~MNDoubleListSelectionDlgImpl()
{
    // Runs however the dialog was closed, so the size is remembered after Cancel too.
    saveWidgetGeometry(this);
}

QSize MNDoubleListSelectionDlgImpl::sizeHint() const
{
    // The preferred width is fixed at 450 pixels; only the height follows the layout.
    return QSize(450, MNDialog::sizeHint().height());
}

QString MNDoubleListSelectionDlgImpl::helpTopic() const
{
    return m_helpPage;
}

QListWidget *MNDoubleListSelectionDlgImpl::unselectedList() const
{
    return m_ui->m_unselectedListWidget;
}

QListWidget *MNDoubleListSelectionDlgImpl::selectedList() const
{
    return m_ui->m_selectedListWidget;
}

// The chosen list takes ownership of the item. The buttons are not refreshed here, so call
// updateButtonStatus() after filling the lists.
void MNDoubleListSelectionDlgImpl::addItem(QListWidgetItem *item, bool selected)
{
    (selected ? m_ui->m_selectedListWidget : m_ui->m_unselectedListWidget)->addItem(item);
}

void MNDoubleListSelectionDlgImpl::addSelected()
{
    moveSelectedItems(m_ui->m_unselectedListWidget, m_ui->m_selectedListWidget);
}

void MNDoubleListSelectionDlgImpl::addAllSelected()
{
    moveAllItems(m_ui->m_unselectedListWidget, m_ui->m_selectedListWidget);
}

void MNDoubleListSelectionDlgImpl::removeSelected()
{
    moveSelectedItems(m_ui->m_selectedListWidget, m_ui->m_unselectedListWidget);
}

void MNDoubleListSelectionDlgImpl::removeAllSelected()
{
    moveAllItems(m_ui->m_selectedListWidget, m_ui->m_unselectedListWidget);
}

void MNDoubleListSelectionDlgImpl::updateButtonStatus()
{
    const Ui::MNDoubleListSelectionDlg &ui = *m_ui;
    ui.m_selectButton->setEnabled(!ui.m_unselectedListWidget->selectedItems().isEmpty());
    ui.m_unselectButton->setEnabled(!ui.m_selectedListWidget->selectedItems().isEmpty());
    // The move-all buttons depend on the item count, which selection signals do not report; hence
    // the explicit calls after moves.
    ui.m_selectAllButton->setEnabled(ui.m_unselectedListWidget->count() > 0);
    ui.m_unselectAllButton->setEnabled(ui.m_selectedListWidget->count() > 0);
}

void MNDoubleListSelectionDlgImpl::moveAllItems(QListWidget *source, QListWidget *target)
{
    // Sorting the target once at the end keeps a long move fast.
    target->setSortingEnabled(false);
    // takeItem() releases ownership and addItem() passes it to the target. Row 0 is always the
    // next item, as the rest shift up.
    while (source->count() > 0)
        target->addItem(source->takeItem(0));
    target->setSortingEnabled(true);
    target->sortItems();
    updateButtonStatus();
}

void MNDoubleListSelectionDlgImpl::moveSelectedItems(QListWidget *source, QListWidget *target)
{
    // Taking items out can shift the view, so the position is put back after the move.
    const int scroll = source->verticalScrollBar()->value();
    target->setSortingEnabled(false);
    // Goes from the bottom up so that removals leave the rows still to visit in place: with rows 1
    // and 3 selected, taking 1 first would turn 3 into 2.
    for (int row = source->count() - 1; row >= 0; --row) {
        if (source->item(row)->isSelected())
            target->addItem(source->takeItem(row));
    }
    target->setSortingEnabled(true);
    target->sortItems();
    source->verticalScrollBar()->setValue(scroll);
    updateButtonStatus();
}

/*
 * Keeps an ordered list of plan files that the user can extend, shorten and rearrange. The tree's
 * items are the only store: each item's text is the path, and planFiles reads the result from them
 * in row order. Additions go through addPlan, which refuses a file already listed, and changes end
 * in updateButtonStatus, which brings the buttons and the "include current plan" box back in line
 * with the list.
 */
#include "mnselectmultipleplansdlgimpl.h"

#include "mnballoontips.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mnfiles.h"
#include "mnsharedwidgets.h"
#include "mnsignalblocker.h"
#include "ui_mnselectmultipleplansdlg.h"

#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QScreen>
#include <QStyle>
#include <QTreeWidgetItem>

// The given plans are added before the signals are connected. addPlan marks the dialog modified,
// so clearModified has to come last for the window to open unmodified.
MNSelectMultiplePlansDlgImpl::MNSelectMultiplePlansDlgImpl(QWidget *parent,
                                                           const QString &currentPlanPath,
                                                           const QStringList &planPaths)
    : MNDialog(parent),
      m_ui(std::make_unique<Ui::MNSelectMultiplePlansDlg>()),
      m_currentPlanPath(currentPlanPath)
{
    markBalloonTipDone(QStringLiteral("add_multi_plans"));
    {
        MNBusyCursor busy;
        m_ui->setupUi(this);
    }
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MNSelectMultiplePlansDlg"));
    setupDialog(true);
    for (const QString &path : planPaths)
        addPlan(path);
    // A plan without a path cannot be listed, so its box is disabled; updateButtonStatus also
    // keeps it unchecked, as an empty path matches no item.
    m_ui->m_includeCurrentPlanCheckBox->setEnabled(!m_currentPlanPath.isEmpty());

    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNDialog::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_ui->m_addButton, &QToolButton::clicked, this, &MNSelectMultiplePlansDlgImpl::onAdd);
    connect(m_ui->m_deleteButton, &QToolButton::clicked, this,
            &MNSelectMultiplePlansDlgImpl::onDel);
    connect(m_ui->m_upButton, &QToolButton::clicked, this, &MNSelectMultiplePlansDlgImpl::onUp);
    connect(m_ui->m_downButton, &QToolButton::clicked, this,
            &MNSelectMultiplePlansDlgImpl::onDown);
    connect(m_ui->m_plansTreeWidget, &QTreeWidget::itemSelectionChanged, this,
            &MNSelectMultiplePlansDlgImpl::onSelectionChanged);
    connect(m_ui->m_includeCurrentPlanCheckBox, &QCheckBox::toggled, this,
            &MNSelectMultiplePlansDlgImpl::onIncludeCurrentToggled);
    updateButtonStatus();
    adjustSize();
    restoreDialogGeometry(this);
    clearModified();
}

// Size and position are saved however the dialog was closed, with OK or Cancel.
MNSelectMultiplePlansDlgImpl::~MNSelectMultiplePlansDlgImpl()
{
    saveWidgetGeometry(this);
}

void MNSelectMultiplePlansDlgImpl::showEvent(QShowEvent *event)
{
    // After the remembered size: the plans chosen since may be longer.
    fitLongestPath();
    MNDialog::showEvent(event);
}

// Text, icon and margins are compared with the width of the tree's viewport, and the window grows
// by what is lacking. With a viewport of 400 and an icon of 16, 352 remain for text; a path of 500
// widens the window by 148. An empty list has a longest path of 0.
void MNSelectMultiplePlansDlgImpl::fitLongestPath()
{
    // Before the window is shown the layout may not have been applied yet; without this the
    // viewport width read below could be out of date.
    layout()->activate();
    QTreeWidget *tree = m_ui->m_plansTreeWidget;
    int longest = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        longest = qMax(longest,
                       tree->fontMetrics().horizontalAdvance(tree->topLevelItem(i)->text(0)));
    // A view without an icon size of its own reports an invalid one and draws with the style's
    // small icon size.
    const int icon = tree->iconSize().isValid()
            ? tree->iconSize().width()
            : tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
    // The icon's gap and the text's margins besides.
    const int spare = tree->viewport()->width() - icon - 32;
    if (longest > spare) {
        const QScreen *shown = screen();
        // The window grows to at most nine tenths of the usable screen width; with no screen known
        // it keeps its width.
        const int most = shown ? shown->availableGeometry().width() * 9 / 10 : width();
        resize(qMin(most, width() + longest - spare), height());
    }
}

QString MNSelectMultiplePlansDlgImpl::helpPage() const
{
    return QStringLiteral("Choose_plans_window.htm");
}

// Paths are compared as files and not as text, because the items hold native separators while
// callers may pass others. Returns null for an empty path or a file not listed; the tree keeps
// ownership of the item.
QTreeWidgetItem *MNSelectMultiplePlansDlgImpl::itemOf(const QString &path) const
{
    if (path.isEmpty())
        return nullptr;
    QTreeWidget *tree = m_ui->m_plansTreeWidget;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(i);
        if (isSameFile(item->text(0), path))
            return item;
    }
    return nullptr;
}

bool MNSelectMultiplePlansDlgImpl::containsPlan(const QString &path) const
{
    return itemOf(path) != nullptr;
}

// An empty path or one already listed is ignored without setting the modified flag. The tree owns
// the new item, which goes to the end.
void MNSelectMultiplePlansDlgImpl::addPlan(const QString &path)
{
    if (path.isEmpty() || containsPlan(path))
        return;
    auto *item = new QTreeWidgetItem(m_ui->m_plansTreeWidget);
    item->setText(0, QDir::toNativeSeparators(path));
    // A long path loses its middle in the list; the tip shows it whole.
    item->setToolTip(0, item->text(0));
    item->setIcon(0, QIcon(cachedPixmap(QStringLiteral(":/pngs/app_logo_32.png"))));
    setModified();
    updateButtonStatus();
}

QStringList MNSelectMultiplePlansDlgImpl::planFiles() const
{
    QStringList paths;
    QTreeWidget *tree = m_ui->m_plansTreeWidget;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        paths.append(tree->topLevelItem(i)->text(0));
    return paths;
}

void MNSelectMultiplePlansDlgImpl::onAdd()
{
    const QStringList paths = QFileDialog::getOpenFileNames(
            this, tr("Select plans"), m_plansFolder,
            QStringLiteral("%1 (*.%2);;%3 (*.%4)")
                    .arg(QStringLiteral("Mensaro"), QStringLiteral("mn"), tr("All files"),
                         QStringLiteral("*")),
            nullptr, fileDialogOptions());
    // Empty when the file dialog was cancelled; the list and the modified flag then stay as they
    // are.
    if (paths.isEmpty())
        return;
    MNBusyCursor busy;
    for (const QString &path : paths)
        addPlan(path);
    updateButtonStatus();
}

// Removes all selected plans and moves the selection on, so that repeated clicks work down the
// list.
void MNSelectMultiplePlansDlgImpl::onDel()
{
    QTreeWidget *tree = m_ui->m_plansTreeWidget;
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    if (selected.isEmpty())
        return;
    // The item after the last one deleted (in list order) becomes current.
    int lastRow = -1;
    for (QTreeWidgetItem *item : selected)
        lastRow = std::max(lastRow, tree->indexOfTopLevelItem(item));
    // Looked up before the deletion, while the row numbers still hold. It lies behind the last
    // selected row, so it is not deleted itself; it is null when the last plan of the list goes,
    // and then no new item is selected.
    QTreeWidgetItem *next = tree->topLevelItem(lastRow + 1);
    // The row is asked for again each time, since every removal shifts the rows below it.
    // takeTopLevelItem only detaches the item, so it must be deleted here.
    for (QTreeWidgetItem *item : selected)
        delete tree->takeTopLevelItem(tree->indexOfTopLevelItem(item));
    if (next) {
        tree->setCurrentItem(next);
        next->setSelected(true);
    }
    setModified();
    updateButtonStatus();
}

// Moves each selected plan up by one by putting the plan above it below it. Moving the unselected
// neighbour keeps the selection, which a removed item would lose. Going top down, A B C D with C
// and D selected becomes A C B D and then A C D B. It relies on row 0 not being selected, which
// the disabled button ensures.
void MNSelectMultiplePlansDlgImpl::onUp()
{
    QTreeWidget *tree = m_ui->m_plansTreeWidget;
    MNSignalBlocker quiet(tree);
    for (int row = 1; row < tree->topLevelItemCount(); ++row) {
        if (!tree->topLevelItem(row)->isSelected())
            continue;
        QTreeWidgetItem *above = tree->takeTopLevelItem(row - 1);
        tree->insertTopLevelItem(row, above);
    }
    setModified();
    updateButtonStatus();
}

// The mirror of onUp, so it has to go bottom up: A B C D with A and B selected becomes A C B D and
// then C A B D. Top down, B would be moved past A instead of C. The last row must not be selected.
void MNSelectMultiplePlansDlgImpl::onDown()
{
    QTreeWidget *tree = m_ui->m_plansTreeWidget;
    MNSignalBlocker quiet(tree);
    for (int row = tree->topLevelItemCount() - 2; row >= 0; --row) {
        if (!tree->topLevelItem(row)->isSelected())
            continue;
        QTreeWidgetItem *below = tree->takeTopLevelItem(row + 1);
        tree->insertTopLevelItem(row, below);
    }
    setModified();
    updateButtonStatus();
}

// Runs for the user's clicks, as updateButtonStatus blocks the signal when it sets the box.
// Deleting an item also takes it out of the tree, and deleting null does nothing if the plan is
// not listed.
void MNSelectMultiplePlansDlgImpl::onIncludeCurrentToggled(bool checked)
{
    if (checked)
        addPlan(m_currentPlanPath);
    else
        delete itemOf(m_currentPlanPath);
    setModified();
    updateButtonStatus();
}

void MNSelectMultiplePlansDlgImpl::onSelectionChanged()
{
    updateButtonStatus();
}

// Up is off when the first row is part of the selection and Down when the last one is, since the
// block could not move as a whole. With 4 plans and rows 1 and 3 selected, Up is on and Down is
// off.
void MNSelectMultiplePlansDlgImpl::updateButtonStatus()
{
    QTreeWidget *tree = m_ui->m_plansTreeWidget;
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    const int count = tree->topLevelItemCount();
    bool firstSelected = false;
    bool lastSelected = false;
    for (QTreeWidgetItem *item : selected) {
        const int row = tree->indexOfTopLevelItem(item);
        firstSelected = firstSelected || row == 0;
        lastSelected = lastSelected || row == count - 1;
    }
    m_ui->m_deleteButton->setEnabled(!selected.isEmpty());
    m_ui->m_upButton->setEnabled(!selected.isEmpty() && !firstSelected);
    m_ui->m_downButton->setEnabled(!selected.isEmpty() && !lastSelected);
    // The box follows the list, for instance after the current plan was removed with Delete.
    // Unblocked, setting it would call onIncludeCurrentToggled and edit the list from within its
    // own update.
    MNSignalBlocker quiet(m_ui->m_includeCurrentPlanCheckBox);
    m_ui->m_includeCurrentPlanCheckBox->setChecked(containsPlan(m_currentPlanPath));
}

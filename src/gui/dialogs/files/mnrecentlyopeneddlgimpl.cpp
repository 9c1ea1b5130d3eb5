/*
 * Lists the recently used plans that still exist as files, newest change first, and lets the user
 * pick one. The list is rebuilt from m_recentPlans whenever the date filter changes, and picking a
 * row updates the Open button and the read-only box. Nothing is opened here: accepting only closes
 * the dialog, and selectedPath() and openReadOnly() tell the result. Both combo choices are read
 * from the user settings at the start and written back by the destructor.
 */
#include "mnrecentlyopeneddlgimpl.h"

#include "mndialoghelpers.h"
#include "mnfiles.h"
#include "mnusersettings.h"
#include "ui_mnrecentlyopeneddlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

enum Column { NameColumn, LocationColumn, ModifiedColumn };
// The values are compared directly with the index of the filter combo, so their order must be that
// of its entries.
enum DateFilter { AllPlans, Last30Days, Last7Days };

const QString templateSuffix = QStringLiteral(".%1").arg(QStringLiteral("mnt"));

// Settings written by hand or by another version may hold an index the combo
// does not have.
void setComboIndex(QComboBox *combo, int index, int fallback)
{
    // In a combo of three entries 1 is taken as it is, while 7 or -1 gives the fallback.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : fallback);
}

} // namespace

MNRecentlyOpenedDlgImpl::MNRecentlyOpenedDlgImpl(QWidget *parent, const QStringList &recentPlans,
                                                 const QString &currentPlan)
    : MNDialog(parent),
      m_ui(new Ui::MNRecentlyOpenedDlg),
      m_recentPlans(recentPlans),
      m_currentPlan(currentPlan)
{
    m_ui->setupUi(this);
    setupDialog(true);

    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_ui->m_listView, &QTreeWidget::itemSelectionChanged, this,
            &MNRecentlyOpenedDlgImpl::updateButtonStatus);
    connect(m_ui->m_listView, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_ui->m_lastModifiedCombo, &QComboBox::currentIndexChanged, this,
            &MNRecentlyOpenedDlgImpl::onChangeDateFilter);

    MNUserSettings *settings = userSettings();
    if (settings && !settings->fileLocking())
        m_ui->m_readOnlyCheckBox->hide();

    {
        // Setting the index would fire the filter's slot and fill the list early. The explicit
        // call below fills it once, also when the index does not change.
        const QSignalBlocker blocker(m_ui->m_lastModifiedCombo);
        setComboIndex(m_ui->m_startOpenComboBox, settings ? settings->recentShowAtStart() : 2, 2);
        setComboIndex(m_ui->m_lastModifiedCombo, settings ? settings->recentFilter() : 0, 0);
    }
    m_ui->m_listView->setSortingEnabled(true);
    onChangeDateFilter();
    m_ui->m_listView->setColumnWidth(NameColumn, 350);
    m_ui->m_listView->setColumnWidth(LocationColumn, 550);
    m_ui->m_listView->setMinimumHeight(m_ui->m_listView->header()->sizeHint().height() + 180);

    // An empty list sends no selection signal, so the buttons are set here in any case.
    updateButtonStatus();
    restoreDialogGeometry(this);
}

MNRecentlyOpenedDlgImpl::~MNRecentlyOpenedDlgImpl()
{
    // Written on Cancel as well as on Open, since both end in the destructor.
    if (MNUserSettings *settings = userSettings()) {
        settings->setRecentShowAtStart(m_ui->m_startOpenComboBox->currentIndex());
        settings->setRecentFilter(m_ui->m_lastModifiedCombo->currentIndex());
    }
    saveWidgetGeometry(this);
}

QString MNRecentlyOpenedDlgImpl::helpPage() const
{
    return QStringLiteral("Most_recently_accessed_window.htm");
}

QString MNRecentlyOpenedDlgImpl::selectedPath() const
{
    const QList<QTreeWidgetItem *> selected = m_ui->m_listView->selectedItems();
    return selected.isEmpty() ? QString() : selected.constFirst()->text(LocationColumn);
}

bool MNRecentlyOpenedDlgImpl::openReadOnly() const
{
    // A hidden box (file locking off) never asks for read-only.
    const QCheckBox *box = m_ui->m_readOnlyCheckBox;
    // The box keeps its tick while a template disables it, so the tick alone is not enough; it
    // counts again when a plan is selected.
    return !box->isHidden() && box->isEnabled() && box->isChecked();
}

void MNRecentlyOpenedDlgImpl::updateButtonStatus()
{
    const QString path = selectedPath();
    // button() returns null when the box has no Open button.
    if (QPushButton *open = m_ui->m_buttonBox->button(QDialogButtonBox::Open))
        open->setEnabled(!path.isEmpty());
    // Templates always open as new, unnamed plans.
    m_ui->m_readOnlyCheckBox->setEnabled(!path.endsWith(templateSuffix, Qt::CaseSensitive));
}

void MNRecentlyOpenedDlgImpl::onChangeDateFilter()
{
    QTreeWidget *list = m_ui->m_listView;
    list->clear();
    const QDate today = QDate::currentDate();
    const int filter = m_ui->m_lastModifiedCombo->currentIndex();
    // The current plan and the entries go through the same function, so that their paths can be
    // compared as strings.
    const QString current =
            m_currentPlan.isEmpty() ? QString() : absolutePathFromAppFolder(m_currentPlan);
    const QIcon icon(QStringLiteral(":/pngs/app_logo_32.png"));

    QSet<QString> listed;
    for (const QString &entry : std::as_const(m_recentPlans)) {
        const QString path = absolutePathFromAppFolder(entry);
        // Leaves out the plan that is open now, and entries that come to the same path as an
        // earlier one.
        if (path.isEmpty() || path == current || listed.contains(path))
            continue;
        const QFileInfo info(path);
        // A missing file is only left out of the view. m_recentPlans keeps it, so it shows up
        // again on a later fill once it is back.
        if (!info.isFile())
            continue;
        listed.insert(path);

        const QDateTime modified = info.lastModified();
        // Counts calendar days, not hours: a file changed late yesterday has age 1 just after
        // midnight. A time in the future gives a negative age and passes both filters.
        const qint64 age = modified.date().daysTo(today);
        // The 30-day filter keeps ages up to 30 and drops 31; the 7-day filter keeps 7 and drops
        // 8.
        if ((filter == Last30Days && age >= 31) || (filter == Last7Days && age > 7))
            continue;

        auto *item = new QTreeWidgetItem;
        item->setText(NameColumn, info.fileName());
        item->setText(LocationColumn, path);
        // In this form the text sorts in time order.
        item->setText(ModifiedColumn, modified.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        item->setIcon(NameColumn, icon);
        list->addTopLevelItem(item);
    }

    // Puts the newest on top after each fill, even if the user had sorted by another column.
    list->sortItems(ModifiedColumn, Qt::DescendingOrder);
    // Making the first row current also selects it, which enables Open through
    // updateButtonStatus(). With no rows left nothing is selected.
    if (QTreeWidgetItem *first = list->topLevelItem(0))
        list->setCurrentItem(first);
}

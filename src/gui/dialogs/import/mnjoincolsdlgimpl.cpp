/*
 * Offers the possible orders of the wizard's selected columns and lets the user pick one, along
 * with a separator and the treatment of empty cells. The constructor takes the selection once and
 * fills the order list from it; the wizard reads the choices through the getters after OK. The
 * joining itself isn't done here.
 */
#include "mnjoincolsdlgimpl.h"

#include "mndialoghelpers.h"
#include "mnimportcolumns.h"
#include "mnimportdatadlgimpl.h"
#include "ui_mnjoincolsdlg.h"

#include <QComboBox>

MNJoinColsDlgImpl::MNJoinColsDlgImpl(MNImportDataDlgImpl *wizard)
    : MNDialog(wizard), m_ui(std::make_unique<Ui::MNJoinColsDlg>())
{
    m_ui->setupUi(this);
    setupDialog(true);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNJoinColsDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNJoinColsDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    // An empty separator is allowed: OK stays enabled.
    connect(m_ui->m_tokenEdit, &QLineEdit::textChanged, this,
            &MNJoinColsDlgImpl::updateButtonStatus);

    const QList<int> columns = wizard->selectedColumns();
    QStringList texts;
    for (const int column : columns)
        texts.append(wizard->columnFieldLabel(column));
    m_ui->m_colsLabel->setText(describeColumns(columns, texts));
    m_orders = columnOrders(columns);
    // The combo entries are added in the order of m_orders, so that an entry's index also finds
    // its columns. Columns count from 0 inside and from 1 on screen: the order 2, 0 is shown as
    // "3,1".
    for (const QList<int> &order : m_orders) {
        QStringList numbers;
        for (const int column : order)
            numbers.append(QString::number(column + 1));
        m_ui->m_orderCombo->addItem(numbers.join(QLatin1Char(',')));
    }
    m_ui->m_orderCombo->setCurrentIndex(0);
    clearModified();
    adjustSize();
    restoreDialogGeometry(this);
}

MNJoinColsDlgImpl::~MNJoinColsDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNJoinColsDlgImpl::helpPage() const
{
    return QStringLiteral("Join_columns_window.htm");
}

QList<int> MNJoinColsDlgImpl::chosenOrder() const
{
    // With nothing selected the index is -1, and value() returns an empty list.
    return m_orders.value(m_ui->m_orderCombo->currentIndex());
}

QString MNJoinColsDlgImpl::separator() const
{
    return m_ui->m_tokenEdit->text();
}

bool MNJoinColsDlgImpl::keepsEmptyCells() const
{
    // The choice is read by position: the second entry of the combo must remain the one that keeps
    // empty cells.
    return m_ui->m_emptyCellCombo->currentIndex() == 1;
}

void MNJoinColsDlgImpl::updateButtonStatus() { }

/*
 * Lets the user choose a separator and a kind of split for the wizard's selected columns, and
 * closes with OK only if that splits each of them. The constructor proposes a separator guessed
 * from the cells, and accept() tests the final one with checkColumns. The wizard then calls
 * splitText and partCount, which read the same two widgets, so test and split follow one rule. The
 * dialog must therefore still exist while the wizard splits.
 */
#include "mnsplitcolsdlgimpl.h"

#include "mndialoghelpers.h"
#include "mnimportcolumns.h"
#include "mnimportdatadlgimpl.h"
#include "mnimportgridmodel.h"
#include "mnmessages.h"
#include "ui_mnsplitcolsdlg.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>

namespace {

QString describeSelection(const MNImportDataDlgImpl *wizard)
{
    const QList<int> columns = wizard->selectedColumns();
    QStringList texts;
    for (const int column : columns)
        texts.append(wizard->columnFieldLabel(column));
    return describeColumns(columns, texts);
}

} // namespace

MNSplitColsDlgImpl::MNSplitColsDlgImpl(MNImportDataDlgImpl *wizard)
    : MNDialog(wizard), m_ui(std::make_unique<Ui::MNSplitColsDlg>()), m_wizard(wizard)
{
    m_ui->setupUi(this);
    setupDialog(true);
    // Runs before textChanged is connected, so the guess doesn't update OK by itself; the explicit
    // updateButtonStatus() below does that.
    guessSeparator();
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNSplitColsDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNSplitColsDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_ui->m_tokenEdit, &QLineEdit::textChanged, this,
            &MNSplitColsDlgImpl::updateButtonStatus);
    m_ui->m_colsLabel->setText(describeSelection(wizard));
    updateButtonStatus();
    adjustSize();
    restoreDialogGeometry(this);
    clearModified();
}

MNSplitColsDlgImpl::~MNSplitColsDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNSplitColsDlgImpl::helpPage() const
{
    return QStringLiteral("Split_columns_window.htm");
}

QStringList MNSplitColsDlgImpl::splitText(const QString &text) const
{
    // The first entry of the type combo switches the flag on, here and in the two methods below.
    // All three have to read it alike, or a column could pass the check and then split
    // differently.
    return splitCellText(text, m_ui->m_tokenEdit->text(),
                         m_ui->m_splitTypeCombo->currentIndex() == 0);
}

int MNSplitColsDlgImpl::partCount(int column) const
{
    return splitPartCount(m_wizard->columnCells(column), m_ui->m_tokenEdit->text(),
                          m_ui->m_splitTypeCombo->currentIndex() == 0);
}

bool MNSplitColsDlgImpl::checkColumns(int *failing) const
{
    const QList<int> columns = m_wizard->selectedColumns();
    QList<QStringList> cells;
    // Fewer than 2 grid rows means the combo row at most and no data, so the column is passed as
    // an empty list.
    for (const int column : columns)
        cells.append(m_wizard->gridModel()->rowCount() < 2 ? QStringList()
                                                      : m_wizard->columnCells(column));
    const int index = firstUnsplittableColumn(cells, m_ui->m_tokenEdit->text(),
                                              m_ui->m_splitTypeCombo->currentIndex() == 0);
    // The index counts within the selection, not the grid. With columns 2 and 5 selected, index 1
    // means grid column 5. The caller gets -1 if no column fails.
    if (failing)
        *failing = index >= 0 ? columns.at(index) : -1;
    return index < 0;
}

void MNSplitColsDlgImpl::guessSeparator()
{
    QList<QStringList> cells;
    for (const int column : m_wizard->selectedColumns())
        cells.append(m_wizard->columnCells(column));
    m_ui->m_tokenEdit->setText(guessSplitSeparator(cells, true));
}

void MNSplitColsDlgImpl::accept()
{
    int failing = -1;
    // A failed check keeps the dialog open after the message, so the separator can be corrected.
    if (checkColumns(&failing)) {
        MNDialog::accept();
        return;
    }
    // Columns are counted from 1 for the user: failing grid column 5 is reported as column 6.
    showCriticalMessage(tr("'%1' not found in column %2. No split possible.")
                                .arg(m_ui->m_tokenEdit->text())
                                .arg(failing + 1),
                        tr("OK"));
}

void MNSplitColsDlgImpl::updateButtonStatus()
{
    // An empty separator can't be accepted, so OK is off until there is text; a blank counts as
    // text.
    if (QPushButton *ok = m_ui->m_buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(!m_ui->m_tokenEdit->text().isEmpty());
}

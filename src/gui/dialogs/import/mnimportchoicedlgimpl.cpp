/*
 * Asks which kind of file guests are imported from and links each kind to its help page. The
 * dialog does nothing with the answer: the caller reads it from the two buttons through
 * isDataFileChosen() and isVCardFileChosen().
 */
#include "mnimportchoicedlgimpl.h"

#include "mndialoghelpers.h"
#include "ui_mnimportchoicedlg.h"

#include <QDialogButtonBox>

MNImportChoiceDlgImpl::MNImportChoiceDlgImpl(QWidget *parent)
    : MNDialog(parent), m_ui(std::make_unique<Ui::MNImportChoiceDlg>())
{
    m_ui->setupUi(this);
    setupDialog(true);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNImportChoiceDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNImportChoiceDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    makeHelpLink(m_ui->m_importCSVTextLabel,
                 QStringLiteral("Importing_guests_from_text_and_csv_files.htm"));
    makeHelpLink(m_ui->m_importWebLabel, QStringLiteral("Import_guest_details_from_a_website.htm"));
    makeHelpLink(m_ui->m_importExcelLabel, QStringLiteral("Importing_guests_from_excel_files.htm"));
    makeHelpLink(m_ui->m_importOutlookLabel,
                 QStringLiteral("Import_guest_details_from_Outlook.htm"));
    // Hidden before adjustSize(), so the dialog is measured without this label.
    m_ui->m_importAppleLabel->hide();
    adjustSize();
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
MNImportChoiceDlgImpl::~MNImportChoiceDlgImpl() = default;

QString MNImportChoiceDlgImpl::helpPage() const
{
    return QStringLiteral("Import_window.htm");
}

bool MNImportChoiceDlgImpl::isDataFileChosen() const
{
    return m_ui->m_guestTextCSVButton->isChecked();
}

bool MNImportChoiceDlgImpl::isVCardFileChosen() const
{
    return m_ui->m_guestvCardButton->isChecked();
}

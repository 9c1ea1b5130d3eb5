/*
 * Asks for the page size, orientation and units of a PDF export and applies the answer to the
 * caller's printer. One constructor starts from a given size in millimetres, the other from the
 * last settings used; both end in finishSetup(). The position in the page size combo is the key
 * throughout: it indexes pdfDlgSizes, and its last entry switches the form from an orientation to
 * a typed width and height. m_units records the unit the two spin boxes are in, so that their
 * values are converted only when it really changes.
 */
#include "mnexportpdfdlgimpl.h"

#include "mndialoghelpers.h"
#include "mnpagesizes.h"
#include "mnusersettings.h"
#include "ui_mnexportpdfdlg.h"

#include <QPrinter>

namespace {

constexpr double pdfDlgMmPerInch = 25.4;
// The position of Custom in pdfDlgSizes, and so also in the combo box, whose entries must follow
// the order of that table. A size added before Custom moves this index.
constexpr int pdfDlgCustomIndex = 14;

const QPageSize::PageSizeId pdfDlgSizes[] = {
    QPageSize::A0, QPageSize::A1, QPageSize::A2, QPageSize::A3,    QPageSize::A4,
    QPageSize::A5, QPageSize::B0, QPageSize::B1, QPageSize::B2,    QPageSize::B3,
    QPageSize::B4, QPageSize::B5, QPageSize::Legal, QPageSize::Letter, QPageSize::Custom};

} // namespace

// Takes the size in millimetres whatever the units; 2 means inches and any other value counts as
// millimetres. A width of 279.4 is shown as 279.4 / 25.4 = 11 inches.
MNExportPDFDlgImpl::MNExportPDFDlgImpl(QWidget *parent, double widthMm, double heightMm, int units,
                                       QPrinter *printer)
    : MNDialog(parent, true), m_ui(std::make_unique<Ui::MNExportPDFDlg>()), m_printer(printer)
{
    m_ui->setupUi(this);
    setupDialog(false);
    m_units = units == 2 ? 2 : 0;
    m_ui->m_unitsComboBox->setCurrentIndex(m_units == 2 ? 1 : 0);
    const double divisor = m_units == 2 ? pdfDlgMmPerInch : 1.0;
    m_ui->m_widthSpinBox->setValue(widthMm / divisor);
    m_ui->m_heightSpinBox->setValue(heightMm / divisor);
    bool rotated = false;
    const QString name = pageSizes()->nameForSize(widthMm, heightMm, &rotated);
    const int entry = name.isEmpty() ? -1 : m_ui->m_pageSizeCombo->findText(name, Qt::MatchFixedString);
    // A size with a known name selects its entry, with the orientation taken from whether it was
    // matched rotated. Otherwise the typed size is used, and the orientation follows the shape, a
    // square counting as portrait. That orientation is hidden for now, but is preselected if the
    // user switches to a named size.
    if (entry >= 0 && entry != pdfDlgCustomIndex) {
        m_ui->m_orientationCombo->setCurrentIndex(rotated ? 0 : 1);
        m_ui->m_pageSizeCombo->setCurrentIndex(entry);
    } else {
        m_ui->m_orientationCombo->setCurrentIndex(widthMm > heightMm ? 0 : 1);
        m_ui->m_pageSizeCombo->setCurrentIndex(pdfDlgCustomIndex);
    }
    finishSetup();
}

MNExportPDFDlgImpl::MNExportPDFDlgImpl(QWidget *parent, int orientation,
                                       const QPageSize &defaultSize, int units, QPrinter *printer)
    : MNDialog(parent, true), m_ui(std::make_unique<Ui::MNExportPDFDlg>()), m_printer(printer)
{
    m_ui->setupUi(this);
    setupDialog(false);
    m_units = units == 2 ? 2 : 0;
    m_ui->m_orientationCombo->setCurrentIndex(orientation == 1 ? 0 : 1);
    MNUserSettings *settings = userSettings();
    const QString name = settings ? settings->lastPdfPageSize() : QString();
    const int entry = name.isEmpty() ? -1
                                     : m_ui->m_pageSizeCombo->findText(
                                               name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The size used last wins over the caller's default, which applies only when no stored name
    // matches an entry exactly.
    m_ui->m_pageSizeCombo->setCurrentIndex(entry >= 0 ? entry : indexForPageSize(defaultSize));
    m_ui->m_unitsComboBox->setCurrentIndex(m_units == 2 ? 1 : 0);
    const double divisor = m_units == 2 ? pdfDlgMmPerInch : 1.0;
    // Stored sizes are in millimetres, as accept() writes them, hence the division for inches.
    // Without settings, 210 by 297 is used.
    m_ui->m_widthSpinBox->setValue((settings ? settings->lastPdfPageWidth() : 210.0) / divisor);
    m_ui->m_heightSpinBox->setValue((settings ? settings->lastPdfPageHeight() : 297.0) / divisor);
    finishSetup();
}

MNExportPDFDlgImpl::~MNExportPDFDlgImpl()
{
    saveWidgetGeometry(this);
}

void MNExportPDFDlgImpl::finishSetup()
{
    // Called before the geometry is restored, because it hides controls and resizes the dialog to
    // fit. The combos are connected through activated, which fires for the user's choices and not
    // for setCurrentIndex().
    pageSizeChanged();
    connect(m_ui->m_pageSizeCombo, qOverload<int>(&QComboBox::activated), this,
            &MNExportPDFDlgImpl::pageSizeChanged);
    connect(m_ui->m_unitsComboBox, qOverload<int>(&QComboBox::activated), this,
            &MNExportPDFDlgImpl::unitsChanged);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNExportPDFDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNExportPDFDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNExportPDFDlgImpl::help);
    restoreDialogGeometry(this);
}

QString MNExportPDFDlgImpl::helpTopic() const
{
    return QStringLiteral("Export_PDF_window.htm");
}

QPageSize::PageSizeId MNExportPDFDlgImpl::pageSizeForIndex(int index)
{
    // Covers -1, which a combo box gives when it has no current entry.
    if (index < 0 || index >= int(std::size(pdfDlgSizes)))
        return QPageSize::A4;
    return pdfDlgSizes[index];
}

int MNExportPDFDlgImpl::indexForPageSize(const QPageSize &size)
{
    for (int i = 0; i < pdfDlgCustomIndex; ++i)
        if (pdfDlgSizes[i] == size.id())
            return i;
    // The position of A4 in the table. A size that isn't listed, a custom one included, ends up
    // here, since the loop stops before the Custom entry.
    return 4;
}

void MNExportPDFDlgImpl::pageSizeChanged()
{
    const bool custom = pageSizeForIndex(m_ui->m_pageSizeCombo->currentIndex()) == QPageSize::Custom;
    for (QWidget *widget : {static_cast<QWidget *>(m_ui->m_widthLabel),
                            static_cast<QWidget *>(m_ui->m_widthSpinBox),
                            static_cast<QWidget *>(m_ui->m_heightLabel),
                            static_cast<QWidget *>(m_ui->m_heightSpinBox),
                            static_cast<QWidget *>(m_ui->m_unitsLabel),
                            static_cast<QWidget *>(m_ui->m_unitsComboBox)})
        widget->setVisible(custom);
    m_ui->m_orientationLabel->setVisible(!custom);
    m_ui->m_orientationCombo->setVisible(!custom);
    adjustSize();
}

void MNExportPDFDlgImpl::unitsChanged()
{
    const int units = m_ui->m_unitsComboBox->currentIndex() == 1 ? 2 : 0;
    // activated also fires when the same entry is chosen again; without this check the values
    // would be converted twice. Going from millimetres to inches turns 210 into about 8.27,
    // rounded to the decimals the spin box keeps.
    if (units == m_units)
        return;
    const double factor = units == 2 ? 1.0 / pdfDlgMmPerInch : pdfDlgMmPerInch;
    m_ui->m_widthSpinBox->setValue(m_ui->m_widthSpinBox->value() * factor);
    m_ui->m_heightSpinBox->setValue(m_ui->m_heightSpinBox->value() * factor);
    m_units = units;
}

void MNExportPDFDlgImpl::accept()
{
    const bool inches = m_ui->m_unitsComboBox->currentIndex() == 1;
    const double toMm = inches ? pdfDlgMmPerInch : 1.0;
    if (MNUserSettings *settings = userSettings()) {
        // Remembered even when there is no printer to set up. The name is the combo's text, which
        // the second constructor looks up again, and the size goes back to millimetres so that it
        // doesn't depend on the unit shown.
        settings->setLastPdfPageSize(m_ui->m_pageSizeCombo->currentText());
        settings->setLastPdfPageWidth(m_ui->m_widthSpinBox->value() * toMm);
        settings->setLastPdfPageHeight(m_ui->m_heightSpinBox->value() * toMm);
    }
    if (m_printer) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        const QPageSize::PageSizeId id = pageSizeForIndex(m_ui->m_pageSizeCombo->currentIndex());
        const bool custom = id == QPageSize::Custom;
        if (custom)
            m_printer->setPageSize(QPageSize(
                    QSizeF(m_ui->m_widthSpinBox->value(), m_ui->m_heightSpinBox->value()),
                    inches ? QPageSize::Inch : QPageSize::Millimeter, QString(),
                    QPageSize::FuzzyMatch));
        else
            m_printer->setPageSize(QPageSize(id));
        // A custom size stays portrait, because landscape would swap its sides: 297 by 210 is
        // meant to be 297 wide as typed. For named sizes, entry 0 of the orientation combo is
        // landscape.
        m_printer->setPageOrientation(!custom && m_ui->m_orientationCombo->currentIndex() == 0
                                              ? QPageLayout::Landscape
                                              : QPageLayout::Portrait);
    }
    QDialog::accept();
}

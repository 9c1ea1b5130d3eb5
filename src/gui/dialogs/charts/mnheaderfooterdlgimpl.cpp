/*
 * Edits the text, colour, size and font styles of one header or footer. The constructor copies the
 * given value into the controls, and headerFooter builds a new value from them, so the caller's
 * own object stays as it was and the caller has to fetch the result. Changes made after the
 * filling mark the dialog as modified.
 */
#include "mnheaderfooterdlgimpl.h"

#include "mndialoghelpers.h"
#include "mnsharedwidgets.h"
#include "ui_mnheaderfooterdlg.h"

MNHeaderFooterDlgImpl::MNHeaderFooterDlgImpl(QWidget *parent, const MNHeaderFooter &value,
                                             const QString &caption)
    : MNDialog(parent), m_ui(std::make_unique<Ui::MNHeaderFooterDlg>())
{
    m_ui->setupUi(this);
    // A name already set by setupUi is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MNHeaderFooterDlg"));
    setupDialog(true);
    setWindowTitle(caption);
    m_ui->m_colourButton->setShowAlpha(false);

    m_ui->m_lineEdit->setText(value.text());
    // The colour travels in the button's palette: a copy is changed and set back, for all colour
    // groups, so an inactive or disabled button has the same colour.
    QPalette palette = m_ui->m_colourButton->palette();
    palette.setColor(QPalette::All, m_ui->m_colourButton->backgroundRole(), value.colour());
    m_ui->m_colourButton->setPalette(palette);
    m_ui->m_boldCheckBox->setChecked(value.bold());
    m_ui->m_italicCheckBox->setChecked(value.italic());
    m_ui->m_underlineCheckBox->setChecked(value.underline());
    // A size from a file that the list lacks becomes an item of its own.
    if (!value.size().isEmpty())
        selectComboText(m_ui->m_sizeCombo, value.size());

    // Only now: filling the controls is no change.
    connect(m_ui->m_lineEdit, &QLineEdit::textChanged, this, [this] { setModified(); });
    // QOverload names the int version of the signal, which is needed where Qt also offers one with
    // a string.
    connect(m_ui->m_sizeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { setModified(); });
    connect(m_ui->m_colourButton, &MNColourButton::colourChanged, this, [this] { setModified(); });
    for (QCheckBox *box : { m_ui->m_boldCheckBox, m_ui->m_italicCheckBox,
                            m_ui->m_underlineCheckBox })
        connect(box, &QCheckBox::toggled, this, [this] { setModified(); });
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNDialog::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);

    adjustSize();
    restoreDialogGeometry(this);
}

MNHeaderFooterDlgImpl::~MNHeaderFooterDlgImpl()
{
    saveWidgetGeometry(this);
}

// Starts from a default value and sets six properties, so a property added to MNHeaderFooter needs
// a line here and in the constructor to survive editing.
MNHeaderFooter MNHeaderFooterDlgImpl::headerFooter() const
{
    MNHeaderFooter value;
    value.setText(m_ui->m_lineEdit->text());
    value.setColour(m_ui->m_colourButton->colour());
    value.setBold(m_ui->m_boldCheckBox->isChecked());
    value.setItalic(m_ui->m_italicCheckBox->isChecked());
    value.setUnderline(m_ui->m_underlineCheckBox->isChecked());
    value.setSize(m_ui->m_sizeCombo->currentText());
    return value;
}

QString MNHeaderFooterDlgImpl::helpPage() const
{
    return QStringLiteral("Chart_title_footer_window.htm");
}

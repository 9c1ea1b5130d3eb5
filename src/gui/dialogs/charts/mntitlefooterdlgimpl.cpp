/*
 * Fills a small form from a text, a colour and a font, and rebuilds those three values from the
 * controls on request. The constructor loads the controls first and connects their change signals
 * to setModified() afterwards. The getters read the live widgets, so no second copy of the values
 * has to be kept in step with the form.
 */
#include "mntitlefooterdlgimpl.h"

#include "mndialoghelpers.h"
#include "mnsharedwidgets.h"
#include "ui_mntitlefooterdlg.h"

MNTitleFooterDlgImpl::MNTitleFooterDlgImpl(QWidget *parent, const QString &caption,
                                           const QString &text, const QColor &colour,
                                           const QFont &font)
    : MNDialog(parent), m_ui(std::make_unique<Ui::MNTitleFooterDlg>())
{
    m_ui->setupUi(this);
    setupDialog(true);
    setWindowTitle(caption);

    m_ui->m_lineEdit->setText(text);
    m_ui->m_colourButton->setShowAlpha(false);
    QPalette palette = m_ui->m_colourButton->palette();
    palette.setColor(QPalette::All, m_ui->m_colourButton->backgroundRole(), colour);
    m_ui->m_colourButton->setPalette(palette);
    m_ui->m_fontComboBox->setCurrentFont(font);
    // QFont refuses sizes below 1 pt: so does the box.
    m_ui->m_fontSizeSpinBox->setValue(qMax(1, font.pointSize()));
    // The form knows two weights: DemiBold lies above Medium, so it ticks the box and comes back
    // from font() as Bold, while Medium leaves it clear and comes back as Normal.
    m_ui->m_boldCheckBox->setChecked(font.weight() > QFont::Medium);
    // Oblique ticks this box too, and font() then returns it as StyleItalic.
    m_ui->m_italicCheckBox->setChecked(font.style() != QFont::StyleNormal);
    m_ui->m_underlineCheckBox->setChecked(font.underline());

    // Connected after the controls are filled, so loading the initial values does not reach
    // setModified() through these signals.
    connect(m_ui->m_lineEdit, &QLineEdit::textChanged, this, [this] { setModified(); });
    connect(m_ui->m_colourButton, &MNColourButton::colourChanged, this,
            [this] { setModified(); });
    connect(m_ui->m_fontComboBox, &QFontComboBox::currentFontChanged, this,
            [this] { setModified(); });
    connect(m_ui->m_fontSizeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { setModified(); });
    for (QCheckBox *box :
         { m_ui->m_boldCheckBox, m_ui->m_italicCheckBox, m_ui->m_underlineCheckBox })
        connect(box, &QCheckBox::toggled, this, [this] { setModified(); });
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNDialog::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);

    adjustSize();
    // Must follow adjustSize(), which would otherwise overwrite a restored size.
    restoreDialogGeometry(this);
}

MNTitleFooterDlgImpl::~MNTitleFooterDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNTitleFooterDlgImpl::text() const
{
    return m_ui->m_lineEdit->text();
}

QColor MNTitleFooterDlgImpl::colour() const
{
    return m_ui->m_colourButton->colour();
}

QFont MNTitleFooterDlgImpl::font() const
{
    // Size, weight, slant and underline are replaced below from their own controls, so whatever
    // the combo box font holds for them is lost.
    QFont font = m_ui->m_fontComboBox->currentFont();
    font.setPointSize(qMax(1, m_ui->m_fontSizeSpinBox->value()));
    font.setWeight(m_ui->m_boldCheckBox->isChecked() ? QFont::Bold : QFont::Normal);
    font.setStyle(m_ui->m_italicCheckBox->isChecked() ? QFont::StyleItalic : QFont::StyleNormal);
    font.setUnderline(m_ui->m_underlineCheckBox->isChecked());
    return font;
}

QString MNTitleFooterDlgImpl::helpPage() const
{
    return QStringLiteral("Chart_title_footer_window.htm");
}

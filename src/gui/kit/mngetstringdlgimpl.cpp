/*
 * Shows a line edit holding the caller's text and keeps OK in step with what is typed. The edit's
 * textChanged signal leads to updateButtons(), which disables OK while the text is empty, unless
 * empty input is allowed. The result is not stored apart: text() reads the edit itself, so it also
 * returns what was typed before a cancel, and the caller must check how the dialog ended.
 */
#include "mngetstringdlgimpl.h"

#include "ui_mngetstringdlg.h"

#include <QPushButton>

MNGetStringDlgImpl::MNGetStringDlgImpl(QWidget *parent, const QString &caption,
                                       const QString &label, const QString &text,
                                       const QString &notes, bool allowEmpty, int maxLength,
                                       const QString &helpPage, const QPixmap &icon, bool modal,
                                       Qt::WindowFlags flags)
    : MNDialog(parent, modal, flags),
      m_ui(std::make_unique<Ui::MNGetStringDlg>()),
      m_allowEmpty(allowEmpty),
      m_helpPage(helpPage)
{
    m_ui->setupUi(this);
    setupDialog(true);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNGetStringDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNGetStringDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_ui->m_stringEdit, &QLineEdit::textChanged, this, &MNGetStringDlgImpl::updateButtons);

    if (!icon.isNull())
        setWindowIcon(QIcon(icon));
    else if (parent && !parent->windowIcon().isNull())
        setWindowIcon(parent->windowIcon());

    setWindowTitle(caption);
    m_ui->m_stringLabel->setText(label);
    // The limit first, so a longer initial text is cut to it.
    if (maxLength != -1)
        m_ui->m_stringEdit->setMaxLength(maxLength);
    // With maxLength 5, "Table 12" comes up as "Table".
    m_ui->m_stringEdit->setText(text);
    if (notes.isEmpty())
        m_ui->m_notesLabel->hide();
    else
        m_ui->m_notesLabel->setText(notes);

    m_ui->m_stringEdit->setFocus();
    // An empty initial text changes nothing in the edit, so textChanged is not emitted and OK
    // would stay enabled without this call.
    updateButtons();
    if (m_helpPage.isEmpty()) {
        if (QPushButton *button = helpButton())
            button->hide();
    }
    // Sized after the notes label and Help button may have been hidden, so the hint leaves no room
    // for them.
    resize(sizeHint());
}

MNGetStringDlgImpl::~MNGetStringDlgImpl() = default;

QString MNGetStringDlgImpl::text() const
{
    return m_ui->m_stringEdit->text();
}

QString MNGetStringDlgImpl::helpPage() const
{
    return m_helpPage;
}

void MNGetStringDlgImpl::updateButtons()
{
    if (QPushButton *ok = m_ui->m_buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(m_allowEmpty || !m_ui->m_stringEdit->text().isEmpty());
}

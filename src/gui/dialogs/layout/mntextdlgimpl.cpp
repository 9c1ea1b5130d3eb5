/*
 * Edits the wording, angle, font and colour of one floor plan text and writes them to the document
 * only in apply(). Whether m_text is set decides the mode: with it the dialog has OK and Apply and
 * changes that text, without it a single Add button creates a new one. setup() serves both
 * constructors, and accept() closes the dialog only if apply() succeeds.
 */
#include "mntextdlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mnlayoutdlghelpers.h"
#include "mnobject.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mnshellservices.h"
#include "mntexthelpers.h"
#include "ui_mntextdlg.h"

#include <QPushButton>

using namespace MNLayoutDlg;

void MNTextDlgImpl::setFontChooserTestHook(FontChooser chooser)
{
    MNLayoutDlg::setFontChooserTestHook(std::move(chooser));
}

MNTextDlgImpl::MNTextDlgImpl(QWidget *parent, MNDocument *document)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNTextDlg>()),
      m_document(document),
      m_text(nullptr)
{
    // A new text starts level and in the default colour, whatever the plan's
    // last text was made to look like for its own spot.
    setup();
    clearModified();
    restoreDialogGeometry(this);
}

MNTextDlgImpl::MNTextDlgImpl(QWidget *parent, MNDocument *document, MNText *text)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNTextDlg>()),
      m_document(document),
      m_text(text)
{
    setup();
    restoreDialogGeometry(this);
}

MNTextDlgImpl::~MNTextDlgImpl()
{
    saveWidgetGeometry(this);
}

void MNTextDlgImpl::setup()
{
    MNBusyCursor busy;
    m_ui->setupUi(this);
    setupDialog(true);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNTextDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNTextDlgImpl::help);
    connect(m_ui->m_fontButton, &QPushButton::clicked, this, &MNTextDlgImpl::onChangeFont);
    // The fields are filled before the change signals are connected further down, so loading a
    // text does not count as an edit.
    if (m_text) {
        setWindowTitle(tr("Text Properties[*]"));
        m_ui->m_textEdit->setText(m_text->name());
        m_ui->m_angleSpinBox->setValue(m_text->angle());
        setButtonColour(m_ui->m_fontColourButton, m_text->colour());
        m_font = m_text->font();
        // Only the buttons of the current mode get a pointer; the others stay null, and
        // updateButtons() skips them.
        m_okButton = m_ui->m_buttonBox->button(QDialogButtonBox::Ok);
        m_applyButton = m_ui->m_buttonBox->button(QDialogButtonBox::Apply);
        connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNTextDlgImpl::accept);
        connect(m_applyButton, &QPushButton::clicked, this, &MNTextDlgImpl::apply);
    } else {
        setWindowTitle(tr("Insert Text[*]"));
        m_font.setPointSize(36);
        // Deleted, not removed: a removed button has no owner.
        delete m_ui->m_buttonBox->button(QDialogButtonBox::Ok);
        delete m_ui->m_buttonBox->button(QDialogButtonBox::Apply);
        m_addButton = m_ui->m_buttonBox->addButton(tr("Add"), QDialogButtonBox::AcceptRole);
        m_addButton->setDefault(true);
        // Only the button's click is connected in this mode. The box also emits accepted() for a
        // button with the accept role, so connecting both would add the text twice.
        connect(m_addButton, &QPushButton::clicked, this, &MNTextDlgImpl::accept);
        setButtonColour(m_ui->m_fontColourButton, Qt::black);
    }
    const auto modified = [this] { setModified(); };
    connect(m_ui->m_textEdit, &QLineEdit::textChanged, this, &MNTextDlgImpl::updateButtons);
    connect(m_ui->m_textEdit, &QLineEdit::textChanged, this, modified);
    connect(m_ui->m_angleSpinBox, &QSpinBox::valueChanged, this, modified);
    connect(m_ui->m_fontColourButton, &MNColourButton::colourChanged, this, modified);
    clearModified();
    // The text was set before textChanged was connected, so the first check is made by hand; in
    // insert mode it leaves Add disabled until something is typed.
    updateButtons();
    adjustSize();
}

QString MNTextDlgImpl::helpTopic() const
{
    return m_text ? QStringLiteral("Text_properties_window.htm")
                  : QStringLiteral("Insert_text_window.htm");
}

void MNTextDlgImpl::accept()
{
    if (apply())
        MNDialog::accept();
}

// The chosen font stays in m_font and reaches the plan only with apply(); a cancelled chooser
// leaves the dialog unmodified.
void MNTextDlgImpl::onChangeFont()
{
    if (chooseFont(m_font, this))
        setModified();
}

void MNTextDlgImpl::updateButtons()
{
    const bool enable = !m_ui->m_textEdit->text().trimmed().isEmpty();
    for (QPushButton *button : { m_okButton, m_applyButton, m_addButton }) {
        if (button)
            button->setEnabled(enable);
    }
}

// Returning false leaves the plan untouched and, through accept(), keeps the dialog open.
bool MNTextDlgImpl::apply()
{
    MNBusyCursor busy;
    const QString text = singleLine(m_ui->m_textEdit->text());
    // The buttons are off for a blank text; Return in the line edit is not.
    if (text.isEmpty() || !m_document)
        return false;
    MNShellServices *shell = shellServices();
    const int angle = m_ui->m_angleSpinBox->value();
    const QColor colour = m_ui->m_fontColourButton->colour();
    if (m_text) {
        // The checkpoint comes before the edit, so that undo has the state from before it.
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("Edit floor plan text"));
        m_document->editText(m_text, text, angle, m_font, colour);
    } else {
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("New floor plan text"));
        // The model only describes the new text, with an empty id and no place. The real id, place
        // and z-order are supplied in the callback, which creates the text in the document and
        // keeps the pointer for addedText().
        const MNText model(QString(), text, QPointF(), 0.0, angle, m_font, colour);
        addInFreePlace(m_document, model, [&](const QPointF &place) {
            m_addedText = m_document->addText(newObjectId(), text, place,
                                              m_document->takeNextZOrder(), angle, m_font, colour);
            return m_addedText;
        });
    }
    clearModified();
    return true;
}

/*
 * Turns the user's reaction into the number that ends the dialog: 0 for the first button, 1 for
 * the second or Escape, -1 for closing the window. The constructor builds the form, takes the Yes
 * and No buttons out of its button box and connects them to slots that finish through done(). The
 * accessors hand out the form's widgets so that a caller can fill them before running the dialog.
 */
#include "mnconfigurablewarningdlgimpl.h"

#include "mnmessages.h"
#include "ui_mnconfigurablewarningdlg.h"
#include <QMainWindow>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

MNConfigurableWarningDlgImpl::MNConfigurableWarningDlgImpl(QWidget *parent)
    : MNDialog(parent, true, Qt::WindowFlags()), m_ui(new Ui::MNConfigurableWarningDlg)
{
    m_ui->setupUi(this);
    setupDialog(true);

    // Both must be in the form: button() gives null for a missing one, and m_button1 is
    // dereferenced below.
    m_button1 = m_ui->m_buttonBox->button(QDialogButtonBox::Yes);
    m_button2 = m_ui->m_buttonBox->button(QDialogButtonBox::No);
    connect(m_button1, &QPushButton::clicked, this, &MNConfigurableWarningDlgImpl::button1Pressed);
    connect(m_button2, &QPushButton::clicked, this, &MNConfigurableWarningDlgImpl::button2Pressed);

    if (const QMainWindow *main = mainWindow()) {
        if (!main->windowIcon().isNull())
            setWindowIcon(main->windowIcon());
    }

    // The label is not laid out yet; its minimum size is the room it gets.
    QLabel *pixmapLabel = m_ui->m_pixmapLabel;
    // A label minimum of 0 x 0 gives a 32 x 32 icon, one of 48 x 20 gives 48 x 32.
    const QSize iconSize = pixmapLabel->minimumSize().expandedTo(QSize(32, 32));
    pixmapLabel->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize));

    // Escape is the second answer, not a refusal to answer.
    addShortcut(this, QKeySequence(Qt::Key_Escape), this,
                &MNConfigurableWarningDlgImpl::button2Pressed);
    m_button1->setDefault(true);
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
MNConfigurableWarningDlgImpl::~MNConfigurableWarningDlgImpl() = default;

QLabel *MNConfigurableWarningDlgImpl::messageLabel() const
{
    return m_ui->m_message;
}

QCheckBox *MNConfigurableWarningDlgImpl::showWarningCheckBox() const
{
    return m_ui->m_showWarningCheckBox;
}

// QDialog::reject() would end with Rejected, which is 0 and so the same as the first button's
// answer. Ctrl+W and Ctrl+F4 close the window and so arrive here too.
void MNConfigurableWarningDlgImpl::reject()
{
    done(-1);
}

QString MNConfigurableWarningDlgImpl::helpPage() const
{
    return QString();
}

void MNConfigurableWarningDlgImpl::button1Pressed()
{
    done(0);
}

void MNConfigurableWarningDlgImpl::button2Pressed()
{
    done(1);
}

void MNConfigurableWarningDlgImpl::button3Pressed()
{
    done(2);
}

/*
 * Shows a modal question with five answers and turns the button pressed into the number that
 * exec() returns. Each button slot ends the dialog with done() and its own number, from 0 to 4,
 * while reject() answers -1. An import normally calls askAboutDuplicate, which builds the texts,
 * runs the dialog and hands back that number.
 */
#include "mnimportwarningdlgimpl.h"

#include "mncursors.h"
#include "mnmessages.h"
#include "ui_mnimportwarningdlg.h"

#include <QMainWindow>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

MNImportWarningDlgImpl::MNImportWarningDlgImpl(QWidget *parent, const QString &caption,
                                               const QString &message, bool allowAll)
    : MNDialog(parent, true), m_ui(std::make_unique<Ui::MNImportWarningDlg>())
{
    m_ui->setupUi(this);
    setupDialog(false);
    connect(m_ui->m_button1, &QPushButton::clicked, this, &MNImportWarningDlgImpl::button1Pressed);
    connect(m_ui->m_button2, &QPushButton::clicked, this, &MNImportWarningDlgImpl::button2Pressed);
    connect(m_ui->m_button3, &QPushButton::clicked, this, &MNImportWarningDlgImpl::button3Pressed);
    connect(m_ui->m_button4, &QPushButton::clicked, this, &MNImportWarningDlgImpl::button4Pressed);
    connect(m_ui->m_button5, &QPushButton::clicked, this, &MNImportWarningDlgImpl::button5Pressed);

    if (const QMainWindow *main = mainWindow(); main && !main->windowIcon().isNull())
        setWindowIcon(main->windowIcon());
    setWindowTitle(caption);
    m_ui->m_message->setText(message);
    // Buttons 3 and 4 give the answers that hold for all later duplicates, 2 and 3.
    m_ui->m_button3->setEnabled(allowAll);
    m_ui->m_button4->setEnabled(allowAll);
    const QSize iconSize = m_ui->m_pixmapLabel->minimumSize();
    m_ui->m_pixmapLabel->setPixmap(
            style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize));
    // Escape cancels the import, as the Cancel button does.
    addShortcut(this, QKeySequence(Qt::Key_Escape), this, &MNImportWarningDlgImpl::button5Pressed);
    // The focus starts on Cancel, so a stray key press doesn't import a guest.
    m_ui->m_button5->setFocus();
    resize(sizeHint());
}

// Defined here, where the Ui class is complete, because the unique_ptr needs that to delete it.
MNImportWarningDlgImpl::~MNImportWarningDlgImpl() = default;

QString MNImportWarningDlgImpl::helpTopic() const
{
    return QString();
}

QString MNImportWarningDlgImpl::duplicateCaption()
{
    return tr("Duplicate guest name");
}

QString MNImportWarningDlgImpl::duplicateMessage(const QString &firstName, const QString &lastName)
{
    // Both names go into one arg() call: a name that itself contains "%2" is then not replaced in
    // a second pass.
    return tr("Add guest with duplicate name '%1 %2'?").arg(firstName, lastName);
}

int MNImportWarningDlgImpl::askAboutDuplicate(QWidget *parent, const QString &firstName,
                                              const QString &lastName, bool allowAll)
{
    // An import may ask while its busy cursor is on. Declared before the dialog, the arrow lasts
    // until the dialog is gone.
    MNArrowCursor arrow;
    MNImportWarningDlgImpl dialog(parent, duplicateCaption(),
                                  duplicateMessage(firstName, lastName), allowAll);
    return dialog.exec();
}

void MNImportWarningDlgImpl::reject()
{
    // QDialog's own reject() would end with 0, which callers would take for "import this one".
    done(-1);
}

void MNImportWarningDlgImpl::button1Pressed()
{
    done(0);
}

void MNImportWarningDlgImpl::button2Pressed()
{
    done(1);
}

void MNImportWarningDlgImpl::button3Pressed()
{
    done(2);
}

void MNImportWarningDlgImpl::button4Pressed()
{
    done(3);
}

void MNImportWarningDlgImpl::button5Pressed()
{
    done(4);
}

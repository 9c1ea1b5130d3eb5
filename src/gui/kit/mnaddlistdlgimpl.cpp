/*
 * Shows the given items one to a line in a text box the user can edit, paste into or clear. The
 * text box is the sole store: nothing is parsed until lines() is called, so the dialog must still
 * exist then.
 */
#include "mnaddlistdlgimpl.h"

#include "mndialoghelpers.h"
#include "ui_mnaddlistdlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>

MNAddListDlgImpl::MNAddListDlgImpl(QWidget *parent, const QString &message,
                                   const QStringList &items)
    : MNDialog(parent, true), m_ui(std::make_unique<Ui::MNAddListDlg>())
{
    m_ui->setupUi(this);
    setupDialog(true);
    m_ui->m_label->setText(message);
    if (!items.isEmpty())
        m_ui->m_textEdit->setPlainText(items.join(QLatin1Char('\n')));
    m_ui->m_textEdit->moveCursor(QTextCursor::Start);
    m_ui->m_textEdit->ensureCursorVisible();

    connect(m_ui->m_pasteButton, &QPushButton::clicked, this, &MNAddListDlgImpl::onPaste);
    connect(m_ui->m_clearButton, &QPushButton::clicked, this, &MNAddListDlgImpl::onClear);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNAddListDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNAddListDlgImpl::reject);
    restoreDialogGeometry(this);
}

MNAddListDlgImpl::~MNAddListDlgImpl()
{
    // Pairs with the restore in the constructor; it runs after OK and Cancel alike.
    saveWidgetGeometry(this);
}

QStringList MNAddListDlgImpl::lines() const
{
    QString text = m_ui->m_textEdit->toPlainText();
    // Turning commas into line breaks leaves one separator to split on. "Ann, Bob,,Cy" gives
    // "Ann", " Bob" and "Cy": the empty part is dropped, the space before Bob stays.
    text.replace(QLatin1Char(','), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void MNAddListDlgImpl::onPaste()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    // Nothing to paste leaves a selection alone.
    if (!text.isEmpty())
        m_ui->m_textEdit->insertPlainText(text);
}

void MNAddListDlgImpl::onClear()
{
    m_ui->m_textEdit->clear();
}

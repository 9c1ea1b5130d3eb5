/*
 * Fills a list with the caller's texts and lets the user pick one with OK or a double click. The
 * constructor sets up the whole dialog, so the caller only has to run it and then ask for the
 * chosen text. That text is read from the list's current item on demand, so the dialog must still
 * exist then, and a cancelled run can still yield a text.
 */
#include "mngetlistselectiondlgimpl.h"

#include "mndialoghelpers.h"
#include "ui_mngetlistselectiondlg.h"

#include <QPushButton>

MNGetListSelectionDlgImpl::MNGetListSelectionDlgImpl(QWidget *parent, const QString &caption,
                                                     const QString &label, const QStringList &items,
                                                     const QString &helpPage, const QPixmap &icon,
                                                     bool modal, Qt::WindowFlags flags)
    : MNDialog(parent, modal, flags),
      m_ui(std::make_unique<Ui::MNGetListSelectionDlg>()),
      m_helpPage(helpPage)
{
    m_ui->setupUi(this);
    setupDialog(true);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this,
            &MNGetListSelectionDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this,
            &MNGetListSelectionDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    // A double click chooses the item and closes the dialog.
    connect(m_ui->m_listWidget, &QListWidget::itemDoubleClicked, this,
            &MNGetListSelectionDlgImpl::accept);

    if (!icon.isNull())
        setWindowIcon(QIcon(icon));
    else if (parent && !parent->windowIcon().isNull())
        setWindowIcon(parent->windowIcon());

    setWindowTitle(caption);
    if (label.isEmpty())
        m_ui->m_label->hide();
    else
        m_ui->m_label->setText(label);

    m_ui->m_listWidget->addItems(items);
    // With the first row chosen, OK pressed at once gives a text; an empty list is left without a
    // current item.
    if (m_ui->m_listWidget->count() > 0)
        m_ui->m_listWidget->setCurrentRow(0);
    m_ui->m_listWidget->setFocus();

    if (m_helpPage.isEmpty()) {
        if (QPushButton *button = helpButton())
            button->hide();
    }
    resize(sizeHint());
    // After the resize, so that a restored geometry wins over the size hint.
    restoreDialogGeometry(this);
}

MNGetListSelectionDlgImpl::~MNGetListSelectionDlgImpl()
{
    // Runs whether the dialog was accepted or cancelled, while m_ui still exists.
    saveWidgetGeometry(this);
}

QString MNGetListSelectionDlgImpl::selectedText() const
{
    const QListWidgetItem *item = m_ui->m_listWidget->currentItem();
    return item ? item->text() : QString();
}

QString MNGetListSelectionDlgImpl::helpPage() const
{
    return m_helpPage;
}

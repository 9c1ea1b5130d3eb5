/*
 * Makes table names from a format text and a running number, and shows the next name as an
 * example. takeNextName() serves both the caller, who may advance the number, and updateExample(),
 * which does not, so the example matches the name handed out next. A change to the number or the
 * format refreshes the example through the fields' signals.
 */
#include "mnrenametablesdlgimpl.h"

#include "mnballoontips.h"
#include "mnmessages.h"
#include "mnseats.h"
#include "mnusersettings.h"
#include "ui_mnrenametablesdlg.h"

#include <QKeySequence>
#include <QTimer>

namespace {

// In milliseconds, as QTimer::singleShot() takes it, so the tip comes one second after the window
// is built.
const int kHelpBalloonDelay = 1000;
const int kHelpBalloonShown = 10000;

QString defaultFormat()
{
    // Read on each call, so resetting the format picks up the setting as it is now. The fixed text
    // serves only when there is no settings object.
    const MNUserSettings *settings = userSettings();
    return settings ? settings->newTableName() : QStringLiteral("Table {next_table_num}");
}

} // namespace

MNRenameTablesDlgImpl::MNRenameTablesDlgImpl(QWidget *parent)
    : MNRenameTablesWindow(parent), m_ui(std::make_unique<Ui::MNRenameTablesDlg>())
{
    // The window deletes itself on closing, so it must be made with new, and a plain pointer to it
    // must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui->setupUi(this);
    setupWidget();
    addShortcut(this, QKeySequence(Qt::Key_F1), this, &MNRenameTablesDlgImpl::help);

    m_ui->m_formatLineEdit->setToolTip(
            tr("Format for table names. %1 will be replaced by the next table number. %2 will "
               "be replaced by the next table letter.")
                    .arg(QStringLiteral("{next_table_num}"),
                         QStringLiteral("{next_table_letter}")));
    connect(m_ui->m_nextNumberSpinBox, &QSpinBox::valueChanged, this,
            &MNRenameTablesDlgImpl::updateExample);
    connect(m_ui->m_formatLineEdit, &QLineEdit::textChanged, this,
            &MNRenameTablesDlgImpl::updateExample);
    connect(m_ui->m_resetNextNumberButton, &QPushButton::clicked, this,
            &MNRenameTablesDlgImpl::resetNextNumber);
    connect(m_ui->m_resetFormatButton, &QPushButton::clicked, this,
            &MNRenameTablesDlgImpl::resetFormat);
    m_ui->m_formatLineEdit->setText(defaultFormat());
    // setText() emits nothing when the text equals what the field already holds, so the example is
    // also filled in directly.
    updateExample();

    // With this as the context object, the call is dropped if the window is gone before the delay
    // ends.
    QTimer::singleShot(kHelpBalloonDelay, this, &MNRenameTablesDlgImpl::onShowHelpButtonBalloon);
}

// Defined here, where the form's class is complete, because unique_ptr needs that to delete it.
MNRenameTablesDlgImpl::~MNRenameTablesDlgImpl() = default;

QString MNRenameTablesDlgImpl::helpTopic() const
{
    return QStringLiteral("Renumber_tables_window.htm");
}

// Replaces each occurrence, whatever its case: "Table {next_table_num}" with 7 gives "Table 7". A
// format without either placeholder comes back unchanged, so each table would get the same name.
QString MNRenameTablesDlgImpl::nameFor(const QString &format, int number)
{
    QString name = format;
    name.replace(QStringLiteral("{next_table_num}"), QString::number(number), Qt::CaseInsensitive);
    name.replace(QStringLiteral("{next_table_letter}"), numberToLetters(number),
                 Qt::CaseInsensitive);
    return name;
}

QString MNRenameTablesDlgImpl::takeNextName(bool advance)
{
    QSpinBox *next = m_ui->m_nextNumberSpinBox;
    // Built before the number goes up: at 5 the caller gets the name for 5, and the field moves on
    // to 6.
    const QString name = nameFor(m_ui->m_formatLineEdit->text(), next->value());
    // At the top of the range the number stays.
    if (advance)
        next->setValue(next->value() + 1);
    return name;
}

// Asks for the name without advancing. Advancing here would change the number field, whose signal
// would call this slot again.
void MNRenameTablesDlgImpl::updateExample()
{
    // The name is the user's text: shown as it is, never as markup.
    m_ui->m_exampleLabel->setText(
            tr("Keeping this window open, click on a table to change its name to: <b>%1</b>")
                    .arg(takeNextName(false).toHtmlEscaped()));
}

void MNRenameTablesDlgImpl::resetNextNumber()
{
    m_ui->m_nextNumberSpinBox->setValue(1);
}

void MNRenameTablesDlgImpl::resetFormat()
{
    m_ui->m_formatLineEdit->setText(defaultFormat());
}

void MNRenameTablesDlgImpl::onShowHelpButtonBalloon()
{
    showBalloonTip(m_ui->m_formatLineEdit, QStringLiteral("f1_for_help"), tr("Press F1 for help"),
                   tr("Press F1 for help on using this window."), QString(), kHelpBalloonShown);
}

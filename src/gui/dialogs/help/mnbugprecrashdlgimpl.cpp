/*
 * Shows a problem report, takes an optional note from the user and ends as accepted for Send
 * report or rejected for Cancel. It neither sends the report nor makes a backup: the caller acts
 * on the result and fetches the note with description(). The explanation comes in two forms, one
 * for a failure happening now and one for a crash in the last run. The constructor sets an
 * override cursor and the destructor removes it, so the two calls must stay paired.
 */
#include "mnbugprecrashdlgimpl.h"

#include "mnappinfo.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

MNBugPreCrashDlgImpl::MNBugPreCrashDlgImpl(const QString &report, QWidget *parent,
                                           bool afterCrash)
    : MNDialog(parent, true)
{
    setObjectName(QStringLiteral("MNBugPreCrashDlg"));
    resize(423, 554);
    setWindowIcon(QIcon(QStringLiteral(":/pngs/debug_16.png")));
    setWindowTitle(tr("A problem has occurred"));
    auto *outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("hboxLayout"));
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    outer->addLayout(grid);

    const QString support = supportEmailAddress();
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("m_textLabel"));
    m_textLabel->setTextFormat(Qt::RichText);
    m_textLabel->setWordWrap(true);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_textLabel->setMinimumHeight(225);
    m_textLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // The address goes into rich text and is escaped first, so that a character such as & or <
    // shows as itself instead of being read as markup.
    const QString intro =
            tr("<b>Please tell us about this problem. It will only take a few seconds.</b>"
               "<br/><br/>The problem may be due to a bug in the software or a problem with "
               "your machine. We apologise for the inconvenience. We would like to email a "
               "brief report to <b>%1 </b>to help us investigate the problem. This email "
               "<u>will not contain any personal information</u>.<br/><br/>")
                    .arg(support.toHtmlEscaped());
    // afterCrash changes this wording and nothing else in the dialog. The text promises steps that
    // the caller carries out, so a change to the order of backup, email and exit there has to be
    // repeated here.
    const QString steps = afterCrash
            ? tr("Mensaro closed unexpectedly the last time it was used. If you click "
                 "<b>Send report</b>, an email is created for you to send.<br/><br/>Next, "
                 "Mensaro offers to open the plan that was open then, or its most recent "
                 "backup; you can also select <b>File&gt;Backups..</b> later.<br/><br/>Report:")
            : tr("Mensaro will now: <br/>1. attempt to create a backup of your plan <br/>2. "
                 "create an email for you to send (if you click <b>Send report</b>) <br/>3. "
                 "exit<br/><br/>You may be able to <u>retrieve lost data</u> from the most "
                 "recent backup file. Restart Mensaro and select <b>File&gt;Backups..</b>."
                 "<br/><br/>Report:");
    // One styled paragraph encloses both parts, so the introduction and the steps share the same
    // font.
    m_textLabel->setText(
            QStringLiteral("<p style=\"margin:0; font-family:'Segoe UI'; font-size:9pt\">")
            + intro + steps + QStringLiteral("</p>"));
    grid->addWidget(m_textLabel, 0, 0);

    m_reportEdit = new QTextEdit(this);
    m_reportEdit->setObjectName(QStringLiteral("m_reportEdit"));
    m_reportEdit->setReadOnly(true);
    m_reportEdit->setMinimumHeight(50);
    m_reportEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_reportEdit->setToolTip(tr("The report that will be sent"));
    // Set as plain text, so that angle brackets in the report appear as they are and are not taken
    // for tags.
    m_reportEdit->setPlainText(report);
    grid->addWidget(m_reportEdit, 1, 0);

    auto *whatLabel = new QLabel(tr("What were you doing when the problem occurred (optional)?"),
                                 this);
    whatLabel->setObjectName(QStringLiteral("textLabel9"));
    whatLabel->setTextFormat(Qt::RichText);
    grid->addWidget(whatLabel, 2, 0);

    m_whatEdit = new QTextEdit(this);
    m_whatEdit->setObjectName(QStringLiteral("m_whatEdit"));
    // Pasted text loses its formatting here, which matches the plain text that description()
    // returns.
    m_whatEdit->setAcceptRichText(false);
    m_whatEdit->setMinimumHeight(50);
    m_whatEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_whatEdit->setToolTip(
            tr("Optional description of what you were doing when the problem occurred"));
    grid->addWidget(m_whatEdit, 3, 0);

    m_buttonBox = new QDialogButtonBox(this);
    m_buttonBox->setObjectName(QStringLiteral("m_buttonBox"));
    // The role decides the signal: this button makes the box emit accepted, while the standard
    // Cancel button makes it emit rejected.
    m_buttonBox->addButton(tr("Send report"), QDialogButtonBox::AcceptRole);
    m_buttonBox->addButton(QDialogButtonBox::Cancel);
    grid->addWidget(m_buttonBox, 4, 0);

    setupDialog(false);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A busy cursor left by the failed command would hide that this waits for
    // the user; it is taken back when the dialog goes.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // The note is the only field to fill in, so the user can type at once without first leaving
    // the read-only report.
    m_whatEdit->setFocus();
}

// Takes back one override cursor, the one set in the constructor, so a busy cursor set earlier
// shows again. As a destructor it runs however the dialog was ended.
MNBugPreCrashDlgImpl::~MNBugPreCrashDlgImpl()
{
    QApplication::restoreOverrideCursor();
}

// Empty when the user typed nothing. The text is read from the field, so call this before the
// dialog is destroyed; after Cancel it still returns what was typed.
QString MNBugPreCrashDlgImpl::description() const
{
    return m_whatEdit->toPlainText();
}

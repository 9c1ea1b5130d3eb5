#include "mnemail.h"

#include "mnweblinks.h"

#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

namespace {

std::function<bool(const MNMailCommand &)> s_mailCommandHook;

QString mailEncoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QUrl mailtoLink(const QString &to, const QString &cc, const QString &bcc, const QString &subject,
                const QString &body)
{
    // The recipient may hold "@" and ","; only what would end it is encoded.
    QString link = QStringLiteral("mailto:")
                   + QString::fromLatin1(QUrl::toPercentEncoding(to, "@,+"))
                   + QStringLiteral("?subject=") + mailEncoded(subject);
    if (!body.isEmpty())
        link += QStringLiteral("&body=") + mailEncoded(body);
    if (!cc.isEmpty())
        link += QStringLiteral("&cc=") + QString::fromLatin1(QUrl::toPercentEncoding(cc, "@,+"));
    if (!bcc.isEmpty())
        link += QStringLiteral("&bcc=") + QString::fromLatin1(QUrl::toPercentEncoding(bcc, "@,+"));
    return QUrl(link, QUrl::StrictMode);
}

bool openMailtoLink(const QString &to, const QString &cc, const QString &bcc,
                    const QString &subject, const QString &body)
{
    return openUrl(mailtoLink(to, cc, bcc, subject, body).toString(QUrl::FullyEncoded));
}

MNMailCommand attachmentMailCommand(const QString &program, const QString &to,
                                    const QString &subject, const QString &body,
                                    const QString &attachment)
{
    MNMailCommand command;
    command.program = program;
    command.arguments << QStringLiteral("--utf8") << QStringLiteral("--subject") << subject
                      << QStringLiteral("--body") << body;
    if (!attachment.isEmpty())
        command.arguments << QStringLiteral("--attach") << QFileInfo(attachment).absoluteFilePath();
    if (!to.isEmpty())
        command.arguments << to;
    return command;
}

void setMailCommandTestHook(std::function<bool(const MNMailCommand &)> hook)
{
    s_mailCommandHook = std::move(hook);
}

bool sendMailWithAttachment(const QString &to, const QString &subject, const QString &body,
                            const QString &attachment, QString *errorText, bool showDialog)
{
    Q_UNUSED(showDialog) // the compose window is the only way here
    if (!attachment.isEmpty() && !QFileInfo::exists(attachment)) {
        if (errorText)
            *errorText = QObject::tr("Attachment not found");
        return false;
    }
    const QString program = s_mailCommandHook
                                    ? QStringLiteral("xdg-email")
                                    : QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!program.isEmpty()) {
        const MNMailCommand command = attachmentMailCommand(program, to, subject, body, attachment);
        const bool started = s_mailCommandHook
                                     ? s_mailCommandHook(command)
                                     : QProcess::startDetached(command.program, command.arguments);
        if (started)
            return true;
    }
    // No way to attach: at least the message, and the caller names the file.
    openMailtoLink(to, QString(), QString(), subject, body);
    if (errorText)
        *errorText = QObject::tr("Unable to find email application");
    return false;
}

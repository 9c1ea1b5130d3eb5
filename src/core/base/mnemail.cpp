#include "mnemail.h"

#include "mnweblinks.h"

#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

namespace {

std::function<bool(const MNMailCommand &)> s_mailCommandHook;
std::function<bool(const MNMailMessage &)> s_openMailHook;

QString mailEncoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The recipients keep what makes an address readable (`keep`); the body
// comes already encoded and is left out when empty.
QString mailtoText(const QString &to, const QString &cc, const QString &bcc,
                   const QString &subject, const QString &encodedBody, const QByteArray &keep)
{
    QString link = QStringLiteral("mailto:")
                   + QString::fromLatin1(QUrl::toPercentEncoding(to, keep))
                   + QStringLiteral("?subject=") + mailEncoded(subject);
    if (!encodedBody.isEmpty())
        link += QStringLiteral("&body=") + encodedBody;
    if (!cc.isEmpty())
        link += QStringLiteral("&cc=") + QString::fromLatin1(QUrl::toPercentEncoding(cc, keep));
    if (!bcc.isEmpty())
        link += QStringLiteral("&bcc=") + QString::fromLatin1(QUrl::toPercentEncoding(bcc, keep));
    return link;
}

QString xdgEmailProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
}

} // namespace

QUrl mailtoLink(const QString &to, const QString &cc, const QString &bcc, const QString &subject,
                const QString &body)
{
    return QUrl(mailtoText(to, cc, bcc, subject, mailEncoded(body), "@,+"), QUrl::StrictMode);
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
    const QString program = s_mailCommandHook ? QStringLiteral("xdg-email") : xdgEmailProgram();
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

QString mailtoAddress(const MNMailMessage &message)
{
    QStringList body;
    for (const QString &line : message.bodyLines)
        body << mailEncoded(line);
    // Lines that are all empty make no body, whatever stands between them.
    const QString encodedBody =
            body.join(QString()).isEmpty() ? QString() : body.join(message.encodedLineBreak);
    return mailtoText(message.to, message.cc, message.bcc, message.subject, encodedBody, "@,");
}

QStringList xdgEmailArguments(const MNMailMessage &message)
{
    QStringList arguments{ QStringLiteral("--utf8") };
    if (!message.cc.isEmpty())
        arguments << QStringLiteral("--cc") << message.cc;
    if (!message.bcc.isEmpty())
        arguments << QStringLiteral("--bcc") << message.bcc;
    arguments << QStringLiteral("--subject") << message.subject;
    const QString body = message.bodyLines.join(QLatin1Char('\n'));
    if (!body.isEmpty())
        arguments << QStringLiteral("--body") << body;
    // xdg-email knows no "--": the recipient is always our own address.
    arguments << message.to;
    return arguments;
}

bool openMailLink(const MNMailMessage &message)
{
    if (s_openMailHook)
        return s_openMailHook(message);
    const QString program = xdgEmailProgram();
    if (!program.isEmpty() && QProcess::startDetached(program, xdgEmailArguments(message)))
        return true;
    return openUrl(mailtoAddress(message));
}

void setOpenMailTestHook(std::function<bool(const MNMailMessage &)> hook)
{
    s_openMailHook = std::move(hook);
}

/*
 * Puts a mail message into one of two forms, a mailto address or an argument list for xdg-email,
 * and hands it to the desktop. mailtoText builds the address for both mailtoLink and
 * mailtoAddress, which differ in how they prepare the body and in the characters they keep.
 * sendMailWithAttachment and openMailLink prefer xdg-email through runDesktopHelper and turn to a
 * mailto address when it is not found. Each of these two has its own test hook, looked at before
 * any program is started.
 */
#include "mnemail.h"

#include "mndesktopopen.h"
#include "mnweblinks.h"

#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

namespace {

std::function<bool(const MNMailCommand &)> s_mailCommandHook;
std::function<bool(const MNMailMessage &)> s_openMailHook;

// Everything but ASCII letters, digits and "-._~" is escaped as UTF-8, so "a&b=c" becomes
// "a%26b%3Dc". The result is pure ASCII, which makes the Latin-1 step lossless.
QString mailEncoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The recipients keep what makes an address readable (`keep`); the body
// comes already encoded and is left out when empty.
QString mailtoText(const QString &to, const QString &cc, const QString &bcc,
                   const QString &subject, const QString &encodedBody, const QByteArray &keep)
{
    // The subject field is written even when empty: it carries the "?", so each later field can
    // simply start with "&".
    QString link = QStringLiteral("mailto:")
                   + QString::fromLatin1(QUrl::toPercentEncoding(to, keep))
                   + QStringLiteral("?subject=") + mailEncoded(subject);
    // Encoding the body again here would turn its "%0A" into "%250A", and the reader would see the
    // escape instead of a line break.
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
    // The text is fully encoded by now, so strict parsing takes it as it stands and corrects
    // nothing.
    return QUrl(mailtoText(to, cc, bcc, subject, mailEncoded(body), "@,+"), QUrl::StrictMode);
}

bool openMailtoLink(const QString &to, const QString &cc, const QString &bcc,
                    const QString &subject, const QString &body)
{
    // The default form of toString() would decode some escapes, such as %20 to a space; the fully
    // encoded form passes them on.
    return openUrl(mailtoLink(to, cc, bcc, subject, body).toString(QUrl::FullyEncoded));
}

MNMailCommand attachmentMailCommand(const QString &program, const QString &to,
                                    const QString &subject, const QString &body,
                                    const QString &attachment)
{
    MNMailCommand command;
    command.program = program;
    // Each option is directly followed by its value as a separate argument, so spaces and quotes
    // in the texts need no escaping. An empty subject or body still takes its place in the list.
    command.arguments << QStringLiteral("--utf8") << QStringLiteral("--subject") << subject
                      << QStringLiteral("--body") << body;
    // An absolute path stays valid whatever folder the mail program works in.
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

// Codes without a text of their own share the last one: -1, which runDesktopHelper gives for a
// failed start or a crash, reads "Unable to open email window, error code -1".
QString mailExitCodeText(int exitCode)
{
    // xdg-email: 2 a file named did not exist, 3 no mail program found,
    // 5 a file named could not be read.
    QString text;
    if (exitCode == 2)
        text = QObject::tr("Attachment not found");
    else if (exitCode == 5)
        text = QObject::tr("Attachment open failure");
    else if (exitCode == 3)
        text = QObject::tr("Unable to find email application");
    else
        text = QObject::tr("Unable to open email window");
    return text + QObject::tr(", error code %1").arg(exitCode);
}

void sendMailWithAttachment(const QString &to, const QString &subject, const QString &body,
                            const QString &attachment, QObject *context,
                            std::function<void(bool sent, const QString &errorText)> done)
{
    // Holds its own copy of `done`, as the helper's answer comes after this function has returned.
    const auto finish = [done](bool sent, const QString &error) {
        if (done)
            done(sent, error);
    };
    // Checked before the hook and the program, so a missing file opens no mail window at all, not
    // even the mailto one.
    if (!attachment.isEmpty() && !QFileInfo::exists(attachment)) {
        finish(false, QObject::tr("Attachment not found"));
        return;
    }
    // With a hook the bare name is enough, so tests do not need xdg-email installed.
    const QString program = s_mailCommandHook ? QStringLiteral("xdg-email") : xdgEmailProgram();
    if (!program.isEmpty()) {
        const MNMailCommand command = attachmentMailCommand(program, to, subject, body, attachment);
        if (s_mailCommandHook) {
            // A hook that returns false goes on to the mailto fallback below, as if xdg-email were
            // not there.
            if (s_mailCommandHook(command)) {
                finish(true, QString());
                return;
            }
        } else {
            // The result comes later through finish. A helper that fails opens no mailto link; it
            // only reports the text for its exit code.
            runDesktopHelper(command.program, command.arguments, context,
                             [finish](int exitCode) {
                                 finish(exitCode == 0,
                                        exitCode == 0 ? QString() : mailExitCodeText(exitCode));
                             });
            return;
        }
    }
    // No way to attach: at least the message, and the caller names the file.
    openMailtoLink(to, QString(), QString(), subject, body);
    // Reported as not sent even when the link was opened, since the message went without its
    // attachment.
    finish(false, QObject::tr("Unable to find email application"));
}

QString mailtoAddress(const MNMailMessage &message)
{
    // Lines are encoded one by one and the break is put between them as it is: "a&b" and "c" give
    // "a%26b%0Ac" with the default break.
    QStringList body;
    for (const QString &line : message.bodyLines)
        body << mailEncoded(line);
    // Lines that are all empty make no body, whatever stands between them.
    const QString encodedBody =
            body.join(QString()).isEmpty() ? QString() : body.join(message.encodedLineBreak);
    // "+" is not among the kept characters here, unlike in mailtoLink, so one in a recipient is
    // written as %2B.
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
    // Arguments are not percent-encoded, so real line feeds join the lines and encodedLineBreak
    // plays no part.
    const QString body = message.bodyLines.join(QLatin1Char('\n'));
    if (!body.isEmpty())
        arguments << QStringLiteral("--body") << body;
    // xdg-email knows no "--": the recipient is always our own address.
    arguments << message.to;
    return arguments;
}

void openMailLink(const MNMailMessage &message, QObject *context,
                  std::function<void(bool opened)> done)
{
    // The hook gets the message before either form is built, so tests see the same whether or not
    // xdg-email is installed.
    if (s_openMailHook) {
        const bool opened = s_openMailHook(message);
        if (done)
            done(opened);
        return;
    }
    const QString program = xdgEmailProgram();
    if (program.isEmpty()) {
        openUrlThen(mailtoAddress(message), context, std::move(done));
        return;
    }
    // xdg-email already falls back to the desktop's mailto handler: its
    // failure is final.
    runDesktopHelper(program, xdgEmailArguments(message), context, [done](int exitCode) {
        if (done)
            done(exitCode == 0);
    });
}

void setOpenMailTestHook(std::function<bool(const MNMailMessage &)> hook)
{
    s_openMailHook = std::move(hook);
}

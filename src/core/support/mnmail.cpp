/*
 * Builds a new mail message in two forms, a percent-encoded mailto: address and an argument list
 * for xdg-email, and hands it over. openMailLink asks the test hook first, then tries xdg-email,
 * and falls back to the address only when that program is absent or does not start.
 */
#include "mnmail.h"

#include "mnweblinks.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

std::function<bool(const MNMailMessage &)> s_mailTestHook;

QString mailEncoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString mailtoAddress(const MNMailMessage &message)
{
    // Recipients keep "@" and "," readable; everything else is encoded.
    QString address = QStringLiteral("mailto:")
            + QString::fromLatin1(QUrl::toPercentEncoding(message.to, "@,"));
    address += QStringLiteral("?subject=") + mailEncoded(message.subject);
    // The lines are encoded one by one because encodedLineBreak is already encoded: joining first
    // would turn its "%0A" into "%250A".
    QStringList body;
    for (const QString &line : message.bodyLines)
        body << mailEncoded(line);
    // Joined without breaks, the body is empty only if each line is, so lines of nothing give no
    // body field.
    if (!body.join(QString()).isEmpty())
        address += QStringLiteral("&body=") + body.join(message.encodedLineBreak);
    if (!message.cc.isEmpty())
        address += QStringLiteral("&cc=") + QString::fromLatin1(QUrl::toPercentEncoding(message.cc, "@,"));
    if (!message.bcc.isEmpty())
        address += QStringLiteral("&bcc=")
                + QString::fromLatin1(QUrl::toPercentEncoding(message.bcc, "@,"));
    return address;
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
    if (s_mailTestHook)
        return s_mailTestHook(message);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    // startDetached only tells whether the program started; what xdg-email does afterwards is not
    // seen here and does not lead to the mailto: address.
    if (!program.isEmpty() && QProcess::startDetached(program, xdgEmailArguments(message)))
        return true;
    return openUrl(mailtoAddress(message));
}

void setOpenMailTestHook(std::function<bool(const MNMailMessage &)> hook)
{
    s_mailTestHook = std::move(hook);
}

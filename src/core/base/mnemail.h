// Handing mail to the user's own mail program: a mailto link, or a compose
// window (xdg-email, started with an argument list), with or without a file
// attached. All only prepare the message; the user sends it.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QObject;

// "mailto:" with the recipient, then subject, body, cc and bcc, each
// percent-encoded, so "&", "#" or "=" in a text stay in that text.
QUrl mailtoLink(const QString &to, const QString &cc, const QString &bcc, const QString &subject,
                const QString &body);
// Hands the link to the desktop (openUrl); whether the desktop took it.
bool openMailtoLink(const QString &to, const QString &cc, const QString &bcc,
                    const QString &subject, const QString &body);

// The mail program's compose window with the file attached (xdg-email).
// `done` gets true once the mail program took the message; else false and
// the reason ("Attachment not found", "Unable to find email application",
// "Unable to open email window", with ", error code %1" when xdg-email ran).
// Without xdg-email a mailto link without the attachment is opened as well:
// the caller asks the user to attach the file. `done` is not called when
// `context` is gone.
void sendMailWithAttachment(const QString &to, const QString &subject, const QString &body,
                            const QString &attachment, QObject *context,
                            std::function<void(bool sent, const QString &errorText)> done);
// The reason for xdg-email's exit code.
QString mailExitCodeText(int exitCode);

// The program and arguments that open the compose window; no shell line.
struct MNMailCommand
{
    QString program;
    QStringList arguments;
};
MNMailCommand attachmentMailCommand(const QString &program, const QString &to,
                                    const QString &subject, const QString &body,
                                    const QString &attachment);

// Tests see the command instead of a started program; null restores it.
// The hook's result stands for whether the program started.
void setMailCommandTestHook(std::function<bool(const MNMailCommand &command)> hook);

// A new message of several lines without attachment (support requests and
// problem reports).
struct MNMailMessage
{
    QString to;
    QString cc;
    QString bcc;
    QString subject;
    QStringList bodyLines;
    // Stands between body lines in a mailto: address, as written (already
    // encoded); a plain line feed by default.
    QString encodedLineBreak = QStringLiteral("%0A");
};

// "mailto:" with every part percent-encoded, so "&", "#" or "?" typed by the
// user cannot add fields or cut the body.
QString mailtoAddress(const MNMailMessage &message);
// The arguments of xdg-email, one per value: no shell ever sees them.
QStringList xdgEmailArguments(const MNMailMessage &message);

// xdg-email when the desktop has it, else the mailto: address through the
// desktop; `done` gets whether either took the message.
void openMailLink(const MNMailMessage &message, QObject *context,
                  std::function<void(bool opened)> done);
// Tests see the message instead of the desktop; null restores it.
void setOpenMailTestHook(std::function<bool(const MNMailMessage &)> hook);

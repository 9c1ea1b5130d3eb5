// Hands a new mail message to the desktop's mail program.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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
// desktop; whether either took the message.
bool openMailLink(const MNMailMessage &message);
// Tests see the message instead of the desktop; null restores it.
void setOpenMailTestHook(std::function<bool(const MNMailMessage &)> hook);

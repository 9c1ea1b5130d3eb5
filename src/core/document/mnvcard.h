// vCard text as the program writes and reads it: the one escaping that every
// card writer and the vCard import share, so that a card written here reads
// back unchanged, and the contact card of one guest.
#pragma once

#include <QString>
#include <QStringList>

class MNDocument;
class MNGuest;

namespace MNVCard {

// A text value with "\", ";" and "," escaped and line breaks written as
// "\n" (carriage returns dropped), so no value can start a property of its
// own or split a structured one.
QString escapeText(const QString &value);
// The reverse of escapeText: "\\", "\;", "\,", "\:" and "\n" or "\N" are
// decoded; any other backslash stays as written.
QString unescapeText(const QString &value);
// A structured value (N, ADR) split at the ";" that are not escaped, each
// component unescaped; empty components kept.
QStringList splitComponents(const QString &value);
// The components escaped and joined with ";".
QString joinComponents(const QStringList &components);

// A value for a property written with ENCODING=QUOTED-PRINTABLE: escaped as
// escapeText does except for line breaks, which become "=0D=0A"; "=" becomes
// "=3D" so that it reads back as itself. Other characters stay (the card is
// UTF-8).
QString quotedPrintableText(const QString &value);
// Decodes "=XX" byte codes (the bytes taken as UTF-8) and removes soft line
// breaks (a "=" ending a line); line breaks come back as "\n". An "=" not
// followed by two hexadecimal digits stays as written. The result is still
// escaped text: pass it to unescapeText or splitComponents.
QString decodeQuotedPrintable(const QString &value);

// Whether a property's parameters (the text between its name and the ":",
// e.g. "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8") ask for
// quoted-printable.
bool isQuotedPrintable(const QString &parameters);

// The card of one guest of document, version 3.0 or 2.1 (only the VERSION
// line differs): name, display name, suffix, gender, special requirements,
// notes (quoted-printable), the group's address, phones and e-mail, and the
// group's distinct name as the category. Every value escaped; lines end
// "\n". The one card writer: the drag and the vCard export share it.
QString guestCard(const MNDocument *document, const MNGuest *guest, bool version3 = true);

} // namespace MNVCard

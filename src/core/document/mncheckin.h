// The rules of checking guests in at the door, apart from the window: how a
// scanned ID is read and found, what a check-in adds to the notes, which
// details are listed and under which names the plan hides them.
#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class MNCustomGuestField;
class MNDocument;
class MNGuest;

// The names of the built-in detail rows, in the order the hidden list is
// written; a custom field's row goes by checkInCustomFieldKey.
QStringList checkInBuiltInFieldNames();
// A custom field's own name, unless a built-in row has that name: then a
// prefixed one, so neither hides the other.
QString checkInCustomFieldKey(const QString &fieldName);
// The hidden list after the custom fields before became those after (matched
// by identity): a renamed field's row stays hidden under its new name, a
// deleted field's row is forgotten, and a name no field had is never taken
// by a new field of that name. Built-in rows stay as they are.
QStringList checkInHiddenFieldsAfterEdit(const QStringList &hidden,
                                         const QList<MNCustomGuestField> &before,
                                         const QList<MNCustomGuestField> &after);

// A scanned or typed ID as looked up: trimmed and in upper case.
QString normalisedCheckInId(const QString &text);
// Every guest by barcode text (without the "*" start and stop); a later guest
// with the same text replaces an earlier one.
QMap<QString, MNGuest *> checkInBarcodeMap(const MNDocument &document);
// A stored RSVP code for check-in, kept to the six codes (Arrived otherwise).
int checkInRsvpCode(int stored);
// The notes after a check-in: the notes as they are, a blank line, with the
// stamp the date and time line, the text, and with the stamp "---".
QString checkInNotes(const QString &notes, const QString &text, bool stamp,
                     const QDateTime &now);

struct MNCheckInDetail
{
    QString key;
    QString label;
    QString value;
};
// The detail rows of a guest without those hidden and those with nothing to
// show; the group rows only for a guest in a group.
QList<MNCheckInDetail> checkInDetails(const MNDocument &document, const MNGuest *guest,
                                      const QStringList &hidden);
// "Accepted: %1, Arrived: %2, Assigned: %3, Seats: %4".
QString checkInStatistics(const MNDocument &document);

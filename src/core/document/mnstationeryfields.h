// The substitution fields a stationery text can be offered for each kind of
// card (0 per guest, 1 per group, 2 per table), as the text panel lists them.
#pragma once

#include <QList>
#include <QStringList>

class MNCustomGuestField;

// The fields, "{name}", sorted by code unit: event and date fields always,
// guest and custom fields per guest, group fields per guest and group, table
// fields per table. Custom fields whose names read as a built-in field are
// left out (see stationeryFieldCollisions).
QStringList stationeryInsertableFields(int per, const QList<MNCustomGuestField> &customFields);
// The custom fields whose substitution field is a built-in one or starts like
// the fields of a kind of card ("{guest_", "{group_", "{table_", "{event_",
// "{current_"): on a card they would stand for the built-in value or be
// refused as a field of the wrong kind.
QStringList stationeryFieldCollisions(const QList<MNCustomGuestField> &customFields);
// The same for names about to be given to custom fields.
QStringList stationeryFieldCollisions(const QStringList &names);

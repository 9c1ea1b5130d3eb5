// Where a plan names its custom fields outside the field list (stationery
// texts, seat-label formats, the check-in details it hides), how such a name
// is read back to its field, and how the names follow the fields through an
// edit of the list, by the fields' identities.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

class MNCustomGuestField;
class MNDocument;

// The custom field a stationery text's "{token}" stands for among the fields
// on a guest's card: a built-in guest field of the name comes first, then the
// first field whose substitution field it is (any letter case) or whose
// multi-line field it is exactly (Tags); -1 for none. multiLine tells which.
int stationeryCustomField(QStringView token, const QList<MNCustomGuestField> &fields,
                          bool *multiLine);
// The custom field a seat-label format's "{key}" (in lower case) stands for
// among the fields, as a seat label reads it; -1 for none.
int seatLabelCustomField(const QString &key, const QList<MNCustomGuestField> &fields);

// Before the plan's fields are replaced by the fields given: the stationery
// texts and both seat-label formats name a renamed field under its new name,
// and the check-in details hidden keep a renamed field hidden and forget a
// deleted one, so that a new field of its name does not come hidden. A field
// deleted, or one whose new name would read as another field, is left named
// as it was.
void followCustomFieldEdit(MNDocument &document, const QList<MNCustomGuestField> &fields);

// Values of a plan's custom fields, each kept under its field. A field's id
// is the slot its value holds in every guest of the plan; moving fields up or
// down the plan's list never changes it. Values travel in bulk (new guests,
// edits, defaults) in this form, never as a bare list a caller might fill in
// the order the fields are shown.
#pragma once

#include <QList>
#include <QMap>
#include <QVariant>

class MNCustomGuestField;
class MNGuest;

class MNCustomValues
{
public:
    MNCustomValues() = default;

    bool contains(const MNCustomGuestField &field) const;
    // Null when the field has no value here.
    QVariant value(const MNCustomGuestField &field) const;
    // A field with no id of a plan's fields (a stand-in) is ignored.
    void setValue(const MNCustomGuestField &field, const QVariant &value);
    void remove(const MNCustomGuestField &field);
    bool isEmpty() const { return m_values.isEmpty(); }
    int size() const { return int(m_values.size()); }

    bool operator==(const MNCustomValues &other) const { return m_values == other.m_values; }
    bool operator!=(const MNCustomValues &other) const { return !(*this == other); }

private:
    friend class MNGuest;
    QMap<int, QVariant> m_values;
};

// One custom value against another as values of a field of that type: "60"
// and "60.00" are one amount, "1" and true one answer, blank and null alike.
bool sameCustomValue(int fieldType, const QVariant &a, const QVariant &b);

// One Number or Currency value against another by amount: negative, zero or
// positive as a sorts before, with or after b. Blanks come first, then the
// amounts (Currency in whole hundredths, as shown), then a Number's text that
// is no number, by its text.
int compareCustomAmounts(int fieldType, const QVariant &a, const QVariant &b);

// A guest's values by slot, for the only code that works on slots themselves:
// the plan file's writer, which stores them in slot order, and the edit of the
// field list, which renumbers them. Everything else goes through the fields.
class MNCustomValueSlots
{
public:
    static QList<QVariant> of(const MNGuest &guest);
    static void set(MNGuest &guest, const QList<QVariant> &values);
};

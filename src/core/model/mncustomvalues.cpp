#include "mncustomvalues.h"

#include "mnguest.h"
#include "mnguestproperty.h"

bool MNCustomValues::contains(const MNCustomGuestField &field) const
{
    return m_values.contains(field.id());
}

QVariant MNCustomValues::value(const MNCustomGuestField &field) const
{
    return m_values.value(field.id());
}

void MNCustomValues::setValue(const MNCustomGuestField &field, const QVariant &value)
{
    if (field.isCustom())
        m_values.insert(field.id(), value);
}

void MNCustomValues::remove(const MNCustomGuestField &field)
{
    m_values.remove(field.id());
}

QList<QVariant> MNCustomValueSlots::of(const MNGuest &guest)
{
    return guest.m_customValues;
}

void MNCustomValueSlots::set(MNGuest &guest, const QList<QVariant> &values)
{
    guest.m_customValues = values;
}

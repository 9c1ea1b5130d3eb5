/*
 * Stores custom field values under their field's id and decides when two such values are equal or
 * which sorts first. Edits travel as an MNCustomValues map, while MNCustomValueSlots reads and
 * replaces the list inside a guest directly. The two comparison functions take the field's type,
 * because the same answer may be held as text, number or bool; both settle blanks before they look
 * at amounts.
 */
#include "mncustomvalues.h"

#include "mnfixedpoint.h"
#include "mnguest.h"
#include "mnguestproperty.h"

#include <cmath>

bool MNCustomValues::contains(const MNCustomGuestField &field) const
{
    return m_values.contains(field.id());
}

QVariant MNCustomValues::value(const MNCustomGuestField &field) const
{
    // A missing id gives an invalid QVariant; contains tells that apart from a null value that was
    // stored.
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
    return guest.d->customValues;
}

void MNCustomValueSlots::set(MNGuest &guest, const QList<QVariant> &values)
{
    guest.d->customValues = values;
    // Called after the new list is in place, as the write to the guest's data goes past its
    // setters.
    guest.touch();
}

namespace {

bool isBlankValue(const QVariant &value)
{
    // The string test is needed because an empty but non-null QString is a valid, non-null
    // QVariant.
    return !value.isValid() || value.isNull()
            || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// Yes and no in whichever form they are held; any other text as it stands.
QString yesNoText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
        return QStringLiteral("true");
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
        return QStringLiteral("false");
    return text;
}

} // namespace

bool sameCustomValue(int type, const QVariant &a, const QVariant &b)
{
    if (a == b)
        return true;
    const bool blankA = isBlankValue(a);
    const bool blankB = isBlankValue(b);
    // One blank against a filled value ends here, so a blank is never taken for 0 or for "false".
    if (blankA || blankB)
        return blankA && blankB;
    switch (type) {
    case MNGuestProperty::Number:
    case MNGuestProperty::Currency: {
        bool okA = false;
        bool okB = false;
        const double x = a.toString().trimmed().toDouble(&okA);
        const double y = b.toString().trimmed().toDouble(&okB);
        if (okA && okB)
            return x == y;
        // At least one side is no number, so both are compared as text below.
        break;
    }
    case MNGuestProperty::YesNo:
        return yesNoText(a) == yesNoText(b);
    case MNGuestProperty::Selection: {
        bool okA = false;
        bool okB = false;
        const int x = a.toInt(&okA);
        const int y = b.toInt(&okB);
        // A choice held as 3 and one held as "3" both convert to 3 and match.
        if (okA && okB)
            return x == y;
        break;
    }
    default:
        break;
    }
    return a.toString() == b.toString();
}

namespace {

// Where a value stands among a column of amounts: its class (blank, amount,
// other text) and, for an amount, the amount.
struct AmountKey
{
    // Blank 0, amount 1, other text 2; the rank is compared before anything else.
    int rank = 0;
    double amount = 0.0;
    QString text;
};

AmountKey amountKey(int type, const QVariant &value)
{
    AmountKey key;
    const QString text = value.isValid() ? value.toString().trimmed() : QString();
    if (text.isEmpty())
        return key;
    // Any filled Currency value ranks as an amount, so rank 2 is left to the other types.
    if (type == MNGuestProperty::Currency) {
        key.rank = 1;
        key.amount = MNFixedPoint::fromVariant(value).hundredths();
        return key;
    }
    bool ok = false;
    const double amount = text.toDouble(&ok);
    if (ok && !std::isnan(amount)) {
        key.rank = 1;
        key.amount = amount;
    } else {
        key.rank = 2;
        key.text = text;
    }
    return key;
}

} // namespace

int compareCustomAmounts(int type, const QVariant &a, const QVariant &b)
{
    const AmountKey x = amountKey(type, a);
    const AmountKey y = amountKey(type, b);
    if (x.rank != y.rank)
        return x.rank < y.rank ? -1 : 1;
    if (x.rank == 1)
        return x.amount < y.amount ? -1 : (x.amount > y.amount ? 1 : 0);
    // Two blanks also arrive here, with empty texts, and compare as equal.
    return QString::localeAwareCompare(x.text, y.text);
}

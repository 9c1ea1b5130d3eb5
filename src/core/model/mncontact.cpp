/*
 * Keeps the contact texts of a guest or a group and answers questions about them. A constructor
 * fills the texts; the lists, the comparison and the phone test then only read them, and
 * singleLined builds a second value instead of changing the first. Both classes go through the
 * same two local helpers, so empty entries and phones are judged alike for guests and groups.
 */
#include "mncontact.h"

#include "mntexthelpers.h"

namespace {

// The list comes by value, so the removal works on a copy of its own. QString() equals null and
// empty texts alike, while a text of blanks stays. Dropping entries moves the later ones up: { "",
// "12", "", "34" } becomes { "12", "34" }, so a caller that reads by position needs keepEmpty.
QStringList withoutEmpty(QStringList list, bool keepEmpty)
{
    if (!keepEmpty)
        list.removeAll(QString());
    return list;
}

bool anyPhone(const QString &work, const QString &home, const QString &mobile)
{
    // Trimmed first, so a phone field holding nothing but blanks counts as no phone.
    return !work.trimmed().isEmpty() || !home.trimmed().isEmpty() || !mobile.trimmed().isEmpty();
}

} // namespace

MNGuestContact::MNGuestContact() = default;

MNGuestContact::MNGuestContact(const QString &workPhone, const QString &homePhone,
                               const QString &mobilePhone, const QString &email)
    : m_workPhone(workPhone), m_homePhone(homePhone), m_mobilePhone(mobilePhone), m_email(email)
{
}

MNGuestContact::~MNGuestContact() = default;

bool MNGuestContact::operator==(const MNGuestContact &other) const
{
    // Texts are compared exactly: "12 34" and "1234" differ, while a null and an empty text are
    // equal.
    return m_workPhone == other.m_workPhone && m_homePhone == other.m_homePhone
            && m_mobilePhone == other.m_mobilePhone && m_email == other.m_email;
}

QStringList MNGuestContact::fields(bool keepEmpty) const
{
    return withoutEmpty({ m_workPhone, m_homePhone, m_mobilePhone, m_email }, keepEmpty);
}

MNGuestContact MNGuestContact::singleLined() const
{
    // The arguments must follow the constructor's order; all are QStrings, so the compiler would
    // not notice a swap.
    return MNGuestContact(singleLine(m_workPhone), singleLine(m_homePhone),
                          singleLine(m_mobilePhone), singleLine(m_email));
}

bool MNGuestContact::hasPhone() const
{
    return anyPhone(m_workPhone, m_homePhone, m_mobilePhone);
}

bool MNGuestContact::hasEmail() const
{
    // Not trimmed, unlike the phones: an e-mail of a single blank counts as present.
    return !m_email.isEmpty();
}

MNGroupContact::MNGroupContact() = default;

MNGroupContact::MNGroupContact(const QString &address1, const QString &address2,
                               const QString &city, const QString &state, const QString &zip,
                               const QString &country, const QString &workPhone,
                               const QString &homePhone, const QString &mobilePhone,
                               const QString &email)
    : m_address1(address1),
      m_address2(address2),
      m_city(city),
      m_state(state),
      m_zip(zip),
      m_country(country),
      m_workPhone(workPhone),
      m_homePhone(homePhone),
      m_mobilePhone(mobilePhone),
      m_email(email)
{
}

MNGroupContact::MNGroupContact(const MNGroupContact &other) = default;

MNGroupContact &MNGroupContact::operator=(const MNGroupContact &other) = default;

MNGroupContact::~MNGroupContact() = default;

bool MNGroupContact::operator==(const MNGroupContact &other) const
{
    return m_address1 == other.m_address1 && m_address2 == other.m_address2
            && m_city == other.m_city && m_state == other.m_state && m_zip == other.m_zip
            && m_country == other.m_country && m_workPhone == other.m_workPhone
            && m_homePhone == other.m_homePhone && m_mobilePhone == other.m_mobilePhone
            && m_email == other.m_email;
}

QStringList MNGroupContact::fields(bool keepEmpty) const
{
    // This order is what callers see as positions 0 to 9 when keepEmpty is set.
    return withoutEmpty({ m_address1, m_address2, m_city, m_state, m_zip, m_country, m_workPhone,
                          m_homePhone, m_mobilePhone, m_email },
                        keepEmpty);
}

MNGroupContact MNGroupContact::singleLined() const
{
    return MNGroupContact(singleLine(m_address1), singleLine(m_address2), singleLine(m_city),
                          singleLine(m_state), singleLine(m_zip), singleLine(m_country),
                          singleLine(m_workPhone), singleLine(m_homePhone),
                          singleLine(m_mobilePhone), singleLine(m_email));
}

bool MNGroupContact::hasPhone() const
{
    return anyPhone(m_workPhone, m_homePhone, m_mobilePhone);
}

bool MNGroupContact::hasEmail() const
{
    return !m_email.isEmpty();
}

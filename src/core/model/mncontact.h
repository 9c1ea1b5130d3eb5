// Contact details held by value: four texts for a guest, ten for a group.
#pragma once

#include <QString>
#include <QStringList>

// A guest's contact as one value: there are no setters, so a change means building a new object
// and assigning it over the old one.
class MNGuestContact
{
public:
    // Leaves all four texts null, which the tests below take as empty.
    MNGuestContact();
    MNGuestContact(const QString &workPhone, const QString &homePhone, const QString &mobilePhone,
                   const QString &email);
    virtual ~MNGuestContact();

    bool operator==(const MNGuestContact &other) const;
    bool operator!=(const MNGuestContact &other) const { return !(*this == other); }

    // Work, home and mobile phone, e-mail; empty entries dropped unless keepEmpty.
    QStringList fields(bool keepEmpty) const;
    // A copy with each text passed through singleLine; this object keeps its own texts.
    MNGuestContact singleLined() const;
    // True when at least one of the three phones holds more than blanks.
    bool hasPhone() const;
    bool hasEmail() const;

    QString workPhone() const { return m_workPhone; }
    QString homePhone() const { return m_homePhone; }
    QString mobilePhone() const { return m_mobilePhone; }
    QString email() const { return m_email; }

private:
    QString m_workPhone;
    QString m_homePhone;
    QString m_mobilePhone;
    QString m_email;
};

// The group's counterpart, with the postal address before the phones. It is not related to
// MNGuestContact by inheritance, so a rule changed in one class has to be changed in the other
// too.
class MNGroupContact
{
public:
    MNGroupContact();
    MNGroupContact(const QString &address1, const QString &address2, const QString &city,
                   const QString &state, const QString &zip, const QString &country,
                   const QString &workPhone, const QString &homePhone, const QString &mobilePhone,
                   const QString &email);
    // Copies member by member. With the copy operations declared, no move is generated, so moving
    // a group contact copies it, which is cheap because QString shares its data.
    MNGroupContact(const MNGroupContact &other);
    MNGroupContact &operator=(const MNGroupContact &other);
    virtual ~MNGroupContact();

    bool operator==(const MNGroupContact &other) const;
    bool operator!=(const MNGroupContact &other) const { return !(*this == other); }

    // The ten fields in order; empty entries dropped unless keepEmpty.
    QStringList fields(bool keepEmpty) const;
    // All ten texts go through singleLine, the address included.
    MNGroupContact singleLined() const;
    bool hasPhone() const;
    // Tests for an empty text only; blanks count as an e-mail.
    bool hasEmail() const;

    QString address1() const { return m_address1; }
    QString address2() const { return m_address2; }
    QString city() const { return m_city; }
    QString state() const { return m_state; }
    QString zip() const { return m_zip; }
    QString country() const { return m_country; }
    QString workPhone() const { return m_workPhone; }
    QString homePhone() const { return m_homePhone; }
    QString mobilePhone() const { return m_mobilePhone; }
    QString email() const { return m_email; }

private:
    QString m_address1;
    QString m_address2;
    QString m_city;
    QString m_state;
    QString m_zip;
    QString m_country;
    QString m_workPhone;
    QString m_homePhone;
    QString m_mobilePhone;
    QString m_email;
};

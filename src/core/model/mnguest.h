// One guest of the plan, and the small vocabularies that travel with a guest
// everywhere: RSVP states, proximity levels, gender, age, guest filters and
// name orders, with their codes, texts, icons and list positions.
#pragma once

#include "mncontact.h"
#include "mncustomvalues.h"
#include "mngenderage.h"
#include "mnobject.h"

#include <QColor>
#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtContainerFwd>

class MNCustomGuestField;
class MNGroup;
class MNPixmap;
class MNTable;
class QPixmap;

class MNGuest : public MNObject
{
public:
    enum Gender { GenderUndefined = GuestGenderUndefined, Male = GuestMale, Female = GuestFemale };
    enum Age { Adult = GuestAdult, Child = GuestChild };
    // Stored codes; the RSVP chooser lists them as Unset, Sent, Accepted, ...
    enum Rsvp {
        RsvpUnset = 0,
        RsvpAccepted = 1,
        RsvpSent = 2,
        RsvpDeclined = 3,
        RsvpCancelled = 4,
        RsvpArrived = 5
    };
    enum Proximity {
        NextTo = 0,
        NearTo = 1,
        Neutral = 2,
        NotNextTo = 3,
        NotNearTo = 4,
        NearNotNextTo = 5
    };
    enum Filter {
        FilterAssigned = 0,
        FilterNotAssigned = 1,
        FilterRsvpAccepted = 2,
        FilterRsvpNotAccepted = 3,
        FilterAll = 4,
        FilterRsvpUnset = 5,
        FilterRsvpSent = 6,
        FilterRsvpDeclined = 7,
        FilterRsvpCancelled = 8,
        FilterSelected = 9,
        FilterRsvpArrived = 10
    };
    enum NameOrder {
        DisplayNameOrder = 0,
        LastFirst = 1,
        LastInitials = 2,
        FirstLast = 3,
        InitialsLast = 4,
        TitleFirstLast = 5,
        TitleInitialsLast = 6,
        FirstLastInitials = 7,
        LastTitleFirst = 8,
        TitleInitialsLastSuffix = 9,
        TitleFirstLastSuffix = 10
    };

    // Gender, age and RSVP codes outside their ranges are taken as 0, so a
    // damaged file can never make a guest index past a table of states.
    MNGuest(const QString &id, bool anonymous, const QString &displayName, const QString &title,
            const QString &firstName, const QString &lastName, const QString &suffix,
            const QString &meal, int gender, int age, bool locked, const QString &notes,
            MNPixmap *picture, bool vip, int rsvp, const QString &special,
            const MNGuestContact &contact, const MNCustomValues &customValues);
    // Group, table and picture of the copy start null: they belong to the
    // source's plan.
    MNGuest(const MNGuest &other);
    // The shared values too: a plan's copy reads both.
    void prefetchShared() const
    {
        MNObject::prefetchShared();
        prefetchMemory(d.constData());
    }
    MNGuest &operator=(const MNGuest &) = delete;
    // The source's own values and revision; group, table, picture and
    // lineage stay this guest's.
    void takeValuesOf(const MNGuest &source)
    {
        MNObject::operator=(source);
        d = source.d;
    }
    ~MNGuest() override;

    // Name order 0: the display name, trimmed.
    QString name() const override;

    bool isAnon() const { return d->anonymous; }
    void setAnon(bool anonymous)
    {
        d->anonymous = anonymous;
        touch();
    }
    // The anonymous name for an anonymous guest, else the stored display name.
    QString displayName() const;
    // The stored display name, also of an anonymous guest: the name shown
    // again once the guest is no longer anonymous.
    QString ownDisplayName() const { return d->displayName; }
    void setDisplayName(const QString &name)
    {
        d->displayName = name;
        touch();
    }
    QString title() const { return d->title; }
    void setTitle(const QString &title)
    {
        d->title = title;
        touch();
    }
    QString firstName() const { return d->firstName; }
    void setFirstName(const QString &name)
    {
        d->firstName = name;
        touch();
    }
    // With withoutParticles, the last name without its leading particles.
    QString lastName(bool withoutParticles = false) const;
    void setLastName(const QString &name)
    {
        d->lastName = name;
        touch();
    }
    QString suffix() const { return d->suffix; }
    void setSuffix(const QString &suffix)
    {
        d->suffix = suffix;
        touch();
    }
    QString meal() const { return d->meal; }
    void setMeal(const QString &meal)
    {
        d->meal = meal;
        touch();
    }
    int gender() const { return d->gender; }
    void setGender(int gender);
    int age() const { return d->age; }
    void setAge(int age);
    bool isLocked() const { return d->locked; }
    void setLocked(bool locked)
    {
        d->locked = locked;
        touch();
    }
    bool isVip() const { return d->vip; }
    void setVip(bool vip)
    {
        d->vip = vip;
        touch();
    }
    int rsvp() const { return d->rsvp; }
    void setRsvp(int rsvp);
    QString special() const { return d->special; }
    void setSpecial(const QString &special)
    {
        d->special = special;
        touch();
    }
    MNGuestContact contact() const { return d->contact; }
    void setContact(const MNGuestContact &contact)
    {
        d->contact = contact;
        touch();
    }

    // Not owned. Set by the document's group operations.
    MNGroup *group() const { return m_group; }
    void setGroup(MNGroup *group) { m_group = group; }
    // Not owned; null when unseated.
    MNTable *table() const { return m_table; }
    // Not owned: the document's store of guest pictures owns it.
    MNPixmap *picture() const { return m_picture; }
    void setPicture(MNPixmap *picture) { m_picture = picture; }

    // The guest's value of a custom field of its plan, found through the
    // field itself; null when the guest has none for it.
    QVariant customValue(const MNCustomGuestField &field) const;
    void setCustomValue(const MNCustomGuestField &field, const QVariant &value);
    // Every value the guest holds, each under its field.
    MNCustomValues customValues() const;

    // The meal trimmed and split at every ","; parts are kept as they are.
    QStringList mealCourses() const { return splitMeal(d->meal); }
    static QStringList splitMeal(const QString &meal);

    QString genderAsString() const { return genderName(d->gender); }
    QString ageAsString() const { return ageName(d->age); }
    QString rsvpAsString(bool unsetIsEmpty = false) const { return rsvpName(d->rsvp, unsetIsEmpty); }

    // Pictures: the guest's own picture, else the default one for its gender
    // and age (64 px).
    MNPixmap displayPicture() const;
    MNPixmap genderAgePicture() const;
    static MNPixmap defaultPicture(int gender, int age);
    // No own picture, or one with the same pixels as the default picture.
    bool hasDefaultPicture() const;

    // The guest's own contact, else its group's.
    bool hasPhone() const;
    bool hasEmail() const;

    // Names (see mnguestnames.h for the free helpers)
    QString nameInOrder(int order, bool withoutParticles = false) const;
    QString firstInitials() const;
    QString lastInitials(bool withoutParticles = false) const;
    // The anonymous-name pattern filled with the group's name (empty without
    // a group); not trimmed.
    QString anonymousName() const;
    static QString anonymousNameForGroup(const QString &groupName);
    // The user's default display-name pattern filled with the given parts.
    static QString defaultDisplayName(const QString &title, const QString &firstName,
                                      const QString &lastName, const QString &suffix,
                                      const QHash<QString, QString> *values = nullptr,
                                      bool removeRemaining = true);

    // Process-wide rankings used to sort titles and suffixes by preference:
    // the preferred texts first in their order, then the others sorted.
    static void setTitleRanks(const QStringList &preferred, const QStringList &others);
    static void setSuffixRanks(const QStringList &preferred, const QStringList &others);
    static void clearTitleRanks();
    static void clearSuffixRanks();
    // INT_MAX for a text that has no rank.
    static int titleRank(const QString &title);
    static int suffixRank(const QString &suffix);
    static bool titleRanksExist();
    static bool suffixRanksExist();

    // Vocabularies. Unknown codes give an empty text and a null icon.
    static QString genderName(int gender);
    static QString ageName(int age);
    static QString rsvpName(int rsvp, bool unsetIsEmpty = false);
    static QString proximityName(int proximity, bool neutralIsEmpty = false);
    static QString filterName(int filter);
    // Lower-cased, not trimmed: "male" 1, "female" 2, anything else 0.
    static int genderFromString(const QString &text);
    // Lower-cased, not trimmed: "adult" 0, "child" 1, anything else 0.
    static int ageFromString(const QString &text);

    static QColor rsvpColour(int rsvp);
    static QColor ageColour(int age);
    // 32 px icons from the process-wide picture cache.
    static QPixmap rsvpIcon(int rsvp);
    static QPixmap proximityIcon(int proximity, bool neutralIcon = false);

    // Code to chooser position and back.
    static int rsvpToIndex(int rsvp);
    static int rsvpFromIndex(int index);
    static QList<int> proximityOrder();
    // -1 for a code that is not a proximity level.
    static int proximityToIndex(int proximity);
    // Neutral for a position outside the list.
    static int proximityFromIndex(int index);
    static QStringList filterNames();
    static int filterToIndex(int filter);
    static int filterFromIndex(int index);
    static QStringList nameOrderNames();
    static int nameOrderToIndex(int order);
    static int nameOrderFromIndex(int index);

private:
    friend class MNTable; // the table alone seats and unseats its guests
    friend class MNCustomValueSlots;
    void setTable(MNTable *table) { m_table = table; }

    // The guest's own values, shared by a guest and its copies until one of
    // them changes: a copy of a large plan costs a count per guest.
    struct Values : QSharedData
    {
        bool anonymous = false;
        QString displayName;
        QString title;
        QString firstName;
        QString lastName;
        QString suffix;
        QString meal;
        int gender = 0;
        int age = 0;
        bool locked = false;
        bool vip = false;
        int rsvp = 0;
        QString special;
        MNGuestContact contact;
        // By slot: the value of the field with id k at k.
        QList<QVariant> customValues;
    };
    QSharedDataPointer<Values> d;
    MNGroup *m_group = nullptr;
    MNTable *m_table = nullptr;
    MNPixmap *m_picture;
};

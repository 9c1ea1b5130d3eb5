// A party of guests who belong together (a single guest, a couple, a family,
// friends) with one name and one postal and contact record.
#pragma once

#include "mncontact.h"
#include "mnobject.h"

#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QtContainerFwd>

#include <utility>

class MNGuest;
class MNPixmap;

class MNGroup : public MNObject
{
public:
    enum Kind { KindSingle = 0, KindCouple = 1, KindFamily = 2, KindGroup = 3 };

    MNGroup(const QString &id, const MNGroupContact &contact, const QString &name,
            const QString &notes);
    // The copy has no members: they belong to the source's plan.
    MNGroup(const MNGroup &other);
    // What a plan's copy reads beyond the group itself.
    void prefetchShared() const
    {
        MNObject::prefetchShared();
        prefetchMemory(d.constData());
        prefetchMemory(m_members.constData());
    }
    MNGroup &operator=(const MNGroup &) = delete;
    ~MNGroup() override;

    QString name() const override { return d->name; }
    void setName(const QString &name)
    {
        d->name = name;
        touch();
    }
    // The name, or its particle-free form when withoutParticles is set.
    QString sortName(bool withoutParticles) const;
    MNGroupContact contact() const { return d->contact; }
    void setContact(const MNGroupContact &contact)
    {
        d->contact = contact;
        touch();
    }
    bool hasPhone() const { return d->contact.hasPhone(); }
    bool hasEmail() const { return d->contact.hasEmail(); }

    // Members in the group's own order; not owned. The document keeps them in
    // step with the guests' group links.
    QList<MNGuest *> guests() const { return m_members; }
    int guestCount() const { return m_members.size(); }
    // The members are part of what the revision stands for.
    void setGuests(const QList<MNGuest *> &members)
    {
        m_members = members;
        touch();
    }
    void setGuests(QList<MNGuest *> &&members)
    {
        m_members = std::move(members);
        touch();
    }
    void appendGuest(MNGuest *guest)
    {
        m_members.append(guest);
        touch();
    }
    // Removes every occurrence of the guest.
    void removeGuest(MNGuest *guest)
    {
        if (m_members.removeAll(guest) > 0)
            touch();
    }

    int kind() const;
    // The kind's picture, named with the caption shown beside it.
    MNPixmap icon() const;

    // Combined name of the members; the group's name when that is empty.
    QString combinedMemberNames() const;
    // "Ann, Bob & Carl +2" (the number counts anonymous members).
    QString memberFirstNames() const;
    QString memberDisplayNames(const QString &separator) const;

private:
    // Shared with the group's copies until one of them changes (a plan's
    // copy for every step would otherwise copy ten texts a group).
    struct Values : QSharedData
    {
        MNGroupContact contact;
        QString name;
    };
    QList<MNGuest *> m_members;
    QSharedDataPointer<Values> d;
};

// Standard member order: VIPs, then adults, then by last name, then men
// first. Stable.
void sortGroupMembers(QList<MNGuest *> &members);
// Restores the order stored in a plan file; members without a stored
// position go to the end.
void sortMembersByStoredPosition(QList<MNGuest *> &members, const QHash<MNGuest *, int> &positions);
// One line naming the guests: "Mr & Mrs John Smith, Ann Brown & Carl +1".
QString combinedGuestNames(const QString &groupName, const QList<MNGuest *> &guests);
// By natural key of the name, in the locale's collation.
void sortGroupsByName(QList<MNGroup *> &groups);

// Some guests treated as one unit when texts are printed about them: mostly
// the members of one group who sit at one table or pass a filter.
#pragma once

#include <QChar>
#include <QList>
#include <QString>

class MNGroup;
class MNGuest;

class MNPartialGroup
{
public:
    explicit MNPartialGroup(const QList<MNGuest *> &guests);
    virtual ~MNPartialGroup();

    QList<MNGuest *> guests() const { return m_guests; }
    bool isEmpty() const { return m_guests.isEmpty(); }
    // With skipAnonymous, the first named guest (the first guest when all are
    // anonymous). Null for an empty partial group.
    MNGuest *firstGuest(bool skipAnonymous) const;
    QString firstGuestDisplayName() const;
    // The first guest's group; null when empty or the guest has none.
    MNGroup *group() const;
    // Empty without a group.
    QString groupNotes() const;
    int vipCount();

    // Combined: the members' combined name; else the group's name.
    QString name(bool combined) const;
    // A null character when there is none.
    QChar initial(bool fromMember) const;
    QString memberNames(bool combined) const;
    QString groupNamesText(bool oneLine) const;
    QString mealsText(bool oneLine) const;
    QString rsvpText() const;
    QString specialRequirementsText() const;
    QString barcodeIdsText(bool withStartStop) const;

private:
    QList<MNGuest *> m_guests;
    int m_vipCount = 0;
    bool m_vipCountKnown = false;
};

// Owns its partial groups and keeps them sorted by first member's name or by
// group name.
class MNPartialGroupList
{
public:
    explicit MNPartialGroupList(bool sortByFirstMember);
    MNPartialGroupList(const MNPartialGroupList &) = delete;
    MNPartialGroupList &operator=(const MNPartialGroupList &) = delete;
    ~MNPartialGroupList();

    QList<MNPartialGroup *> partialGroups() const { return m_groups; }
    int count() const { return m_groups.size(); }
    MNPartialGroup *at(int i) const { return m_groups.at(i); }

    int compare(const MNPartialGroup *a, const MNPartialGroup *b) const;
    // Takes ownership; goes before the groups that compare equal to it.
    void insertSorted(MNPartialGroup *group);
    void deleteAll();

private:
    QString sortKey(const MNPartialGroup *group) const;

    QList<MNPartialGroup *> m_groups;
    bool m_sortByFirstMember;
};

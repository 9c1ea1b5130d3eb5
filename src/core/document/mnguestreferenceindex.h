// The guests a text of references names ("Ann Lee, 5F3A1B2C0E70001, Smith"):
// by id, display name, group and first and last name in turn, as written and
// then ignoring case. Built once over a plan that does not change while it is
// used, so each look-up costs what the reference may name, not the plan.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class MNDocument;
class MNGroup;
class MNGuest;

class MNGuestReferenceIndex
{
public:
    explicit MNGuestReferenceIndex(const MNDocument &plan);

    // The guests the comma-separated references name, in their order,
    // exclude left out; the references that name nobody go to unmatched.
    QList<MNGuest *> find(const MNGuest *exclude, const QString &references,
                          QStringList *unmatched = nullptr) const;

private:
    QList<MNGuest *> resolve(const MNGuest *exclude, const QString &part,
                             Qt::CaseSensitivity cs) const;

    // Keys are trimmed and case-folded; each list is in plan order.
    QHash<QString, QList<MNGuest *>> m_byId;
    QHash<QString, QList<MNGuest *>> m_byDisplayName;
    QHash<QString, QList<const MNGroup *>> m_groupsByName;
    // Guests with a first and a last name, by the first word of the last.
    QHash<QString, QList<MNGuest *>> m_byLastNameWord;
    QHash<const MNGuest *, qsizetype> m_position;
};

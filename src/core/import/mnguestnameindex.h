// The names of a plan's guests, for imports that ask about every new guest
// whether the plan has one of that name already: one look-up per name
// instead of a pass over the guest list.
#pragma once

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>

class MNDocument;

class MNGuestNameIndex
{
public:
    MNGuestNameIndex() = default;
    // The guests the plan holds now; later additions go through add.
    explicit MNGuestNameIndex(const MNDocument *document);

    void add(const QString &title, const QString &firstName, const QString &lastName);
    // The answer MNDocument::isDuplicateGuest gives for the guests indexed:
    // first and last name equal lower-cased and trimmed, and the titles too
    // when both have one.
    bool contains(const QString &title, const QString &firstName, const QString &lastName) const;

private:
    struct Titles
    {
        // Guests of the name without a title.
        int untitled = 0;
        // The others' titles, lower-cased and trimmed.
        QSet<QString> titles;
    };
    // First and last name, lower-cased and trimmed.
    using Key = QPair<QString, QString>;
    static Key key(const QString &firstName, const QString &lastName);

    QHash<Key, Titles> m_names;
};

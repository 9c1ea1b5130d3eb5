/*
 * Gathers the guests' names of a document once, then answers whether a title and name are already
 * among them, ignoring case and outer spaces.
 */
#include "mnguestnameindex.h"

#include "mndocument.h"
#include "mnguest.h"

MNGuestNameIndex::MNGuestNameIndex(const MNDocument *document)
{
    if (!document)
        return;
    const QList<MNGuest *> &guests = document->guests();
    m_names.reserve(guests.size());
    for (const MNGuest *guest : guests)
        add(guest->title(), guest->firstName(), guest->lastName(false));
}

MNGuestNameIndex::Key MNGuestNameIndex::key(const QString &firstName, const QString &lastName)
{
    // add and contains must both build keys here, or " Anna" and "anna" would no longer meet.
    return Key(firstName.toLower().trimmed(), lastName.toLower().trimmed());
}

void MNGuestNameIndex::add(const QString &title, const QString &firstName, const QString &lastName)
{
    Titles &entry = m_names[key(firstName, lastName)];
    if (title.isEmpty())
        ++entry.untitled;
    else
        entry.titles.insert(title.toLower().trimmed());
}

bool MNGuestNameIndex::contains(const QString &title, const QString &firstName,
                                const QString &lastName) const
{
    const auto it = m_names.constFind(key(firstName, lastName));
    if (it == m_names.cend())
        return false;
    // A title missing on either side matches: with only "Dr" stored for a name, an empty title is
    // found, "Mr" is not.
    if (title.isEmpty() || it->untitled > 0)
        return true;
    return it->titles.contains(title.toLower().trimmed());
}

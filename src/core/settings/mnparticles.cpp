// Name particles ("van", "de") and the last-name sort keys built from them.
#include "mnusersettings.h"

#include <algorithm>

namespace {

const QString kParticlesKey = QStringLiteral("misc/particules");

} // namespace

// Normalises the list before storing it: " Van, de,,van" loses its blanks, empty piece and repeat,
// and is stored as "de,van". Whatever the typing order, the same particles give the same text.
void MNUserSettings::setParticles(const QString &particles)
{
    // Sort keys depend on the particles.
    m_particleSet.reset();
    m_lastNameSortKeys.clear();

    QStringList words;
    for (const QString &piece : particles.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString word = piece.trimmed().toLower();
        if (!word.isEmpty() && !words.contains(word))
            words.append(word);
    }
    std::sort(words.begin(), words.end());
    setValue(kParticlesKey, words.join(QLatin1Char(',')));
}

bool MNUserSettings::isParticle(const QString &word) const
{
    // Built on first use and kept until setParticles resets it. The stored words are lower case,
    // so the lookup lowers its argument to match.
    if (!m_particleSet) {
        const QStringList words = particles().split(QLatin1Char(','), Qt::KeepEmptyParts);
        m_particleSet = QSet<QString>(words.cbegin(), words.cend());
    }
    return m_particleSet->contains(word.toLower());
}

// Drops leading particles: with "van" and "der" listed, "van der Berg" sorts as "Berg". Results
// are cached under the trimmed name.
QString MNUserSettings::lastNameSortKey(const QString &lastName) const
{
    const QString trimmed = lastName.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    const auto cached = m_lastNameSortKeys.constFind(trimmed);
    if (cached != m_lastNameSortKeys.constEnd())
        return *cached;

    QStringList words = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int first = 0;
    // The last word is never dropped, so a name made up only of particles, such as "Van", keeps a
    // non-empty key.
    while (words.size() - first > 1 && isParticle(words.at(first)))
        ++first;
    const QString key = words.mid(first).join(QLatin1Char(' '));
    m_lastNameSortKeys.insert(trimmed, key);
    return key;
}

void MNUserSettings::clearLastNameSortKeys()
{
    m_lastNameSortKeys.clear();
}

/*
 * Keeps, for each property, a map from value to colour pair and a counter that supplies the number
 * for the next new value. Plain lookups leave the map alone, while entry() adds a missing
 * property, and so does whatever goes through it. New pairs from the combinator come from
 * assignColours(), which colours(), resetEntry() and retainValues() share. Since the counter moves
 * on with each assignment, the colours depend on the order in which values arrive.
 */
#include "mnvisualizationcolours.h"

#include <algorithm>

#include <QSet>

int MNVisualizationColours::numColours(const QString &property) const
{
    // The fallbacks in these getters equal the defaults of MNVisualizationEntry, so a missing
    // property reads just like a newly created one.
    const auto it = m_entries.constFind(property);
    return it == m_entries.cend() ? 1 : it->numColours;
}

int MNVisualizationColours::maxColours(const QString &property) const
{
    const auto it = m_entries.constFind(property);
    return it == m_entries.cend() ? 1 : it->maxColours;
}

int MNVisualizationColours::nextColour(const QString &property) const
{
    const auto it = m_entries.constFind(property);
    return it == m_entries.cend() ? 0 : it->nextColour;
}

QStringList MNVisualizationColours::values(const QString &property) const
{
    const auto it = m_entries.constFind(property);
    return it == m_entries.cend() ? QStringList() : QStringList(it->colours.keys());
}

QStringList MNVisualizationColours::propertyNames(bool onlyColoured, bool sorted) const
{
    QStringList names;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        // Entries without colours do occur: setNumColours() on a new property creates one.
        if (!onlyColoured || !it->colours.isEmpty())
            names.append(it.key());
    }
    if (sorted)
        names.sort(Qt::CaseSensitive);
    return names;
}

bool MNVisualizationColours::sameWritten(const MNVisualizationColours &other) const
{
    // Maps that still share their data are equal, which spares the full comparison.
    if (m_entries.isSharedWith(other.m_entries))
        return true;
    const auto coloured = [](const MNVisualizationColours &c) {
        QList<QMap<QString, MNVisualizationEntry>::const_iterator> out;
        for (auto it = c.m_entries.cbegin(); it != c.m_entries.cend(); ++it) {
            // A property without colours is left out, so it compares equal to one that is missing.
            if (!it->colours.isEmpty())
                out.append(it);
        }
        return out;
    };
    // The number taken by an empty value is not written either.
    const auto writtenNext = [](const MNVisualizationEntry &e) {
        // With an empty value and "A" coloured in turn, nextColour is 2 but counts as 1. The lower
        // bound matters when setColours() stored the empty value without moving the counter.
        return std::max(0, e.nextColour - (e.colours.contains(QString()) ? 1 : 0));
    };
    const auto sameColour = [](const QColor &a, const QColor &b) {
        // Compares the rgba values, because QColor's own comparison also tells apart equal colours
        // held in different colour models.
        return a.isValid() == b.isValid() && (!a.isValid() || a.rgba() == b.rgba());
    };
    const auto here = coloured(*this);
    const auto there = coloured(other);
    if (here.size() != there.size())
        return false;
    for (qsizetype i = 0; i < here.size(); ++i) {
        const MNVisualizationEntry &a = *here.at(i);
        const MNVisualizationEntry &b = *there.at(i);
        if (here.at(i).key() != there.at(i).key() || a.numColours != b.numColours
            || a.maxColours != b.maxColours || writtenNext(a) != writtenNext(b))
            return false;
        auto x = a.colours.cbegin();
        auto y = b.colours.cbegin();
        // Both maps are sorted by key, so walking them side by side pairs up equal values. An
        // empty key sorts first and is stepped over on either side before the end is tested.
        while (true) {
            if (x != a.colours.cend() && x.key().isEmpty())
                ++x;
            if (y != b.colours.cend() && y.key().isEmpty())
                ++y;
            if (x == a.colours.cend() || y == b.colours.cend()) {
                if (x != a.colours.cend() || y != b.colours.cend())
                    return false;
                break;
            }
            if (x.key() != y.key() || !sameColour(x->colour1, y->colour1)
                || !sameColour(x->colour2, y->colour2))
                return false;
            ++x;
            ++y;
        }
    }
    return true;
}

// Not const, because asking for an unknown value stores a pair for it and uses up a number. Use
// knownColours() where the map must stay unchanged.
MNColourPair MNVisualizationColours::colours(const QString &property, const QString &value)
{
    MNVisualizationEntry &e = entry(property);
    const auto it = e.colours.constFind(value);
    if (it != e.colours.cend())
        return *it;
    return assignColours(property, value);
}

MNColourPair MNVisualizationColours::knownColours(const QString &property,
                                                  const QString &value) const
{
    const auto it = m_entries.constFind(property);
    if (it == m_entries.cend())
        return MNColourPair();
    return it->colours.value(value);
}

MNVisualizationEntry &MNVisualizationColours::entry(const QString &property)
{
    auto it = m_entries.find(property);
    if (it == m_entries.end())
        it = m_entries.insert(property, MNVisualizationEntry());
    return *it;
}

MNColourPair MNVisualizationColours::assignColours(const QString &property, const QString &value)
{
    MNVisualizationEntry &e = entry(property);
    const int n = e.nextColour;
    MNColourPair pair;
    pair.colour1 = m_combinator.colour(n);
    // With a single colour both halves are the same, so code that paints the pair needs no special
    // case.
    pair.colour2 = e.numColours == 1 ? pair.colour1 : m_combinator.secondColour(n);
    ++e.nextColour;
    // A value that already has colours gets its pair replaced, and a number is still used up.
    // Callers that want to keep a pair must check first.
    e.colours.insert(value, pair);
    return pair;
}

void MNVisualizationColours::setColours(const QString &property, const QString &value,
                                        const MNColourPair &pair)
{
    // The counter stays where it is, so a pair set here takes no number from the combinator.
    entry(property).colours.insert(value, pair);
}

void MNVisualizationColours::setNumColours(const QString &property, int numColours)
{
    // Affects only pairs assigned from now on; those already stored keep their second colour.
    entry(property).numColours = numColours;
}

void MNVisualizationColours::setEntry(const QString &property, int numColours, int maxColours,
                                      int nextColour, const QStringList &values,
                                      const QList<MNColourPair> &pairs)
{
    MNVisualizationEntry e;
    e.numColours = numColours;
    e.maxColours = maxColours;
    e.nextColour = nextColour;
    const qsizetype count = qMin(values.size(), pairs.size());
    // When a value is listed twice, its later pair wins.
    for (qsizetype i = 0; i < count; ++i)
        e.colours.insert(values.at(i), pairs.at(i));
    m_entries.insert(property, e);
}

void MNVisualizationColours::resetEntry(const QString &property, int numColours, int maxColours,
                                        const QStringList &values)
{
    MNVisualizationEntry &e = entry(property);
    // These fields must be set before the loop, since assignColours() reads numColours and
    // nextColour. Three different values then get the numbers 0, 1 and 2 and leave the counter at
    // 3.
    e.numColours = numColours;
    e.maxColours = maxColours;
    e.nextColour = 0;
    e.colours.clear();
    for (const QString &value : values)
        assignColours(property, value);
}

void MNVisualizationColours::retainValues(const QString &property, const QStringList &values)
{
    MNVisualizationEntry &e = entry(property);
    const QSet<QString> kept(values.cbegin(), values.cend());
    // The counter is not wound back for dropped values. If A has number 0 and B number 1, keeping
    // B and adding C gives C number 2, not the one A had.
    for (auto it = e.colours.begin(); it != e.colours.end();) {
        if (kept.contains(it.key()))
            ++it;
        else
            it = e.colours.erase(it);
    }
    for (const QString &value : values) {
        // The check keeps the existing pairs and stops a value listed twice from using a second
        // number.
        if (!e.colours.contains(value))
            assignColours(property, value);
    }
}

void MNVisualizationColours::updateEntry(const QString &property, int numColours, int maxColours,
                                         const QStringList &values)
{
    if (contains(property))
        retainValues(property, values);
    else
        resetEntry(property, numColours, maxColours, values);
}

void MNVisualizationColours::copyEntry(const QString &fromProperty, const QString &toProperty)
{
    const auto from = m_entries.constFind(fromProperty);
    if (from == m_entries.cend() || m_entries.contains(toProperty))
        return;
    // Copied out first, so that the insert does not read from the map it is changing. The source
    // entry stays in place.
    const MNVisualizationEntry copy = *from;
    m_entries.insert(toProperty, copy);
}

// The colours of each guest property's values (meals, groups, genders, custom
// selections and tags), kept so that they stay the same from run to run.
#pragma once

#include "mncolourcombinator.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct MNColourPair
{
    QColor colour1;
    // Shown beside colour1 when the property shows two colours.
    QColor colour2;

    bool operator==(const MNColourPair &other) const
    {
        return colour1 == other.colour1 && colour2 == other.colour2;
    }
    bool operator!=(const MNColourPair &other) const { return !(*this == other); }
};

struct MNVisualizationEntry
{
    int numColours = 1;
    // The most colours the user may choose for the property.
    int maxColours = 1;
    // Combinator number of the next new value; it only grows.
    int nextColour = 0;
    QMap<QString, MNColourPair> colours;
};

class MNVisualizationColours
{
public:
    // None of these create an entry.
    bool contains(const QString &property) const { return m_entries.contains(property); }
    int numColours(const QString &property) const;
    int maxColours(const QString &property) const;
    int nextColour(const QString &property) const;
    QStringList values(const QString &property) const;
    QStringList propertyNames(bool onlyColoured, bool sorted) const;

    // The value's colours, given new ones first when it has none, so views
    // never see a value without colours.
    MNColourPair colours(const QString &property, const QString &value);
    // The colours the value already has; invalid ones when it has none.
    MNColourPair knownColours(const QString &property, const QString &value) const;

    // The property's entry, created with the defaults when missing.
    MNVisualizationEntry &entry(const QString &property);
    // Gives the value the next colours of the combinator.
    MNColourPair assignColours(const QString &property, const QString &value);
    void setColours(const QString &property, const QString &value, const MNColourPair &pair);
    void setNumColours(const QString &property, int numColours);
    // Value i takes pair i, for i below the shorter list's length.
    void setEntry(const QString &property, int numColours, int maxColours, int nextColour,
                  const QStringList &values, const QList<MNColourPair> &pairs);
    // Starts the property afresh and colours the values in order.
    void resetEntry(const QString &property, int numColours, int maxColours,
                    const QStringList &values);
    // Drops the colours of values not listed and colours the new ones; kept
    // values keep their colours.
    void retainValues(const QString &property, const QStringList &values);
    // Keeps an existing entry in step with the values (the numbers are then
    // unused), or starts one.
    void updateEntry(const QString &property, int numColours, int maxColours,
                     const QStringList &values);
    // Copies from's entry to to when to has none, so a renamed custom field
    // keeps its colours.
    void copyEntry(const QString &fromProperty, const QString &toProperty);
    void clear() { m_entries.clear(); }
    // Whether a plan file holds the same colours of both: each property with
    // colours, its numbers of colours and the next colour as written, and the
    // colours of every value but the empty one (which is not kept).
    bool sameWritten(const MNVisualizationColours &other) const;

private:
    QMap<QString, MNVisualizationEntry> m_entries;
    MNColourCombinator m_combinator;
};

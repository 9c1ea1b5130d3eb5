// The rules of editing one property of many guests at once, and of moving
// guests to another group, that need no widgets.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class MNDocument;
class MNGroup;
class MNGuest;
class MNGuestProperty;

namespace MNMultiEdit {

// Shown while the guests' values differ; never a value to store.
QString variesMarker();
bool isVariesMarker(const QVariant &value);

struct ValueSummary
{
    // Each distinct display text with the number of guests holding it.
    QMap<QString, int> counts;
    // The text most guests hold; the first in text order among equals.
    QString mostCommon;
    bool varies = false;
    QStringList displayNames;
};
ValueSummary summarize(const MNDocument &document, const QList<MNGuest *> &guests,
                       const MNGuestProperty &property);

// "12 guests selected:" and the names, at most ten lines.
QString guestsLabel(const QStringList &displayNames);

// The entries of a value submenu: the first ten texts sorted, then an empty
// entry and "...", each once.
QStringList menuChoices(const QStringList &texts);
// The entries of an editable value combo: the choices with every held text
// added, sorted, cut to fifty, and an empty entry when there is none.
QStringList comboChoices(const QStringList &choices, const QStringList &heldTexts);

// The groups the guests may move to: every group none of them is in, in
// natural name order.
QList<MNGroup *> offeredGroups(const MNDocument &document, const QList<MNGuest *> &guests);

} // namespace MNMultiEdit

// Guests typed one party per line, made into guests and groups of a scratch
// plan: each line that yields a name becomes one group, and the name
// splitter turns the line into its guests.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class MNDocument;
class MNGuest;

namespace MNQuickAdd {

// Asked about each name that the open plan, or an earlier line, holds
// already; answers as the vCard reader's question does (0 add, 1 skip, 2 add
// all, 3 skip all, anything else cancels). allowAll is false on the text's
// last line, where an answer for all duplicates means nothing.
using DuplicateQuestion =
        std::function<int(const QString &firstName, const QString &lastName, bool allowAll)>;

// Adds the guests of text (one party per line) to scratch, which should be
// empty, with the titles, suffixes and custom-field defaults of openPlan.
// A cancel stops the conversion; what was made before it stays. Ends with
// one eventRefresh of scratch and its needs-saving flag cleared, so that
// later edits can be told apart. Returns the guests added; the groups given
// no default proximities (too large for the plan) are added to
// groupsWithoutDefaults as the user is told of them.
QList<MNGuest *> addLines(const MNDocument &openPlan, MNDocument &scratch, const QString &text,
                          const DuplicateQuestion &ask,
                          QStringList *groupsWithoutDefaults = nullptr);

} // namespace MNQuickAdd

// The list of recently used plans, most recent first, as the settings keep it.
#pragma once

#include <QString>
#include <QStringList>

constexpr int kMaxRecentPlans = 10;

// Puts the plan at the front of the list, once, and keeps at most ten
// entries. Entries are absolute paths with native separators, or, when the
// settings are portable, paths relative to the program's folder. Returns
// false and leaves the list alone for a backup (".mnb"), which is never
// listed.
bool addRecentPlanPath(QStringList &plans, const QString &path, bool portable);

// The file an entry of the list names: a relative entry is resolved against
// the program's folder (never the current folder), absolute and clean, with
// native separators.
QString recentPlanFilePath(const QString &entry);

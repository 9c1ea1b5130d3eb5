// The find-and-replace dialog's rules that need no widgets: the input checks
// that must pass before anything is replaced, and the texts of its messages.
#pragma once

#include <QMap>
#include <QString>

namespace MNReplaceRules {

// The first input problem ("Type text in 'Replace'." ...); empty when the
// replacement may run.
QString inputError(int mode, const QString &find, const QString &with, bool anyPropertyChecked);

// "Click 'Apply' or 'OK' to make 3 replacements in 2 guests, 1 table:", or
// "No matches" for none.
QString previewMessage(int values, int guests, int groups, int tables);
// "2 replacements made in: 1 guest, 1 group".
QString resultMessage(int values, int guests, int groups, int tables);
// The title line, then "No changes" or one "description [count]" line each.
QString changesText(const QString &title, const QMap<QString, int> &changes);

} // namespace MNReplaceRules

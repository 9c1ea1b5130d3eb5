// Composing guest names: display-name patterns, initials and the order of
// guests inside a group. The name orders themselves are MNGuest::nameInOrder.
#pragma once

#include <QString>
#include <QtContainerFwd>

class MNGuest;

// Fills "{title}", "{first}", "{last}", "{suffix}", "{f}", "{l}" and "{key}"
// for every key of values (case ignored). With removeRemaining, placeholders
// left over are dropped and white space collapsed.
QString fillDisplayNamePattern(const QString &title, const QString &firstName,
                               const QString &lastName, const QString &suffix,
                               const QHash<QString, QString> *values, bool removeRemaining,
                               const QString &pattern);
// "Anne Marie-Claire" gives "A. M. C.".
QString nameInitials(const QString &text);
// Whether a comes before b inside a group.
bool groupMemberLessThan(const MNGuest *a, const MNGuest *b);

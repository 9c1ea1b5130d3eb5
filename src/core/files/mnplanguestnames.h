// How the messages about plan files name a guest and the field of one of its
// values: as the user knows them, never by the file's attribute names.
#pragma once

#include <QString>

#include <functional>

class MNDocument;

// The guest's first and last name, else its display name, short enough for
// a message.
QString planGuestLabel(const QString &firstName, const QString &lastName,
                       const QString &displayName);

// The field an attribute of a guest element holds, under the name the user
// sees: a built-in property's term, or for "custom_value_<n>" the name
// customFieldName gives for n (empty when the plan has no such field). The
// attribute itself when neither names it.
QString planGuestFieldLabel(const MNDocument &doc, const QString &attribute,
                            const std::function<QString(int)> &customFieldName);

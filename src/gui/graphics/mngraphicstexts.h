// User text going into the rich text of labels and hover tips.
#pragma once

#include <QString>

// Escaped, except for the line break and italics that a display name of an
// old plan ("name**note") is read into.
QString displayNameMarkup(const QString &displayName);

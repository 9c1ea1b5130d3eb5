// Questions asked before a file is written.
#pragma once

#include <QString>

// Whether a file the user did not name just now (one remembered from before,
// or the name given with its type's ending added) may be written over: true
// when there is no such file, else the user's answer.
bool mayReplaceFile(const QString &path);

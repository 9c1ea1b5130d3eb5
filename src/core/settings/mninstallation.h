// Identity of this installation and its user, kept in the settings store.
#pragma once

#include <QString>

// A random id made once per installation and kept in the settings store;
// empty without a settings store.
QString machineUniqueId();
// The current date and time in the settings' formats, then the user's name.
QString timeStamp();

// The product's name, version and well-known folders.
#pragma once

#include <QDir>
#include <QString>

class QObject;

QString productName(const QObject *unused = nullptr);
QString versionString();
// Where users write for help, without "mailto:".
QString supportEmailAddress();
QString buildDateTime();

// Folder of the executable.
QDir programDir();
QString getApplicationFolder();

// The product folder in the user's documents and its sub-folders; every path
// has native separators and a trailing separator.
QString getDocumentsFolder();
QString getBackupsFolder();
QString getClipartFolder();
QString getTexturesFolder();
QString getUserDataFolder();

// Copies the sample plans ("*.mn") and stationery designs ("*.mns") of
// `from` into `to`, leaving any file already there alone; gives the number
// copied. The program has no installer on Linux, so its first start puts
// the samples where the user finds them.
int installSamplePlans(const QString &from, const QString &to);

// "mensaro.ini" beside the program: its presence makes the settings portable.
QString iniFilePath();

// Names and whereabouts of a plan's automatic backups.
#pragma once

#include <QString>
#include <QStringList>

class QDateTime;

// The folder backups go to: backup/dir trimmed, ending in a separator.
QString backupFolder();

// folder + base + "_" + the time as yyyy-MM-ddTHH-mm-ss + ".mnb". The base is
// the plan's file name without its last suffix ("unsaved" for a plan without
// a path), so Smith.Jones.mn and Smith.Brown.mn never share names. When that
// file exists already (two backups in one second), "_2", "_3" ... go before
// ".mnb".
QString backupFileName(const QString &planPath, const QString &folder, const QDateTime &when);
// The same in backupFolder() at the current local time.
QString backupFileName(const QString &planPath);

// The backups of the plan in the folder, newest first. Backups of other plans
// are never among them, even when their names begin the same way.
QStringList findBackupsOfPlan(const QString &planPath, const QString &folder);

// Whether the backup holds the same plan as the plan's file: equal apart
// from who saved it and the view state (pane shown, chart and report
// choices), which change without the plan changing. False when either
// cannot be read as a plan file or is larger than a plan file may be.
bool samePlanContent(const QString &planPath, const QString &backupPath);

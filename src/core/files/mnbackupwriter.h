// Writing automatic backups of a plan, and the small rules of saving that need
// no window: the names Save As proposes, the text a saved plan records about
// who saved it and when the backup reminder is due.
#pragma once

#include <QString>

class MNDocument;
class QDate;
struct MNViewSettings;

// How a backup is made.
enum MNBackupMode {
    // The open plan is written to the backup file.
    BackupWritePlan = 0,
    // The plan file just saved is copied to the backup file.
    BackupCopySavedFile = 1
};

// Makes the backup at backupPath: mode 0 writes doc as a copy (its path and
// needs-saving flag stay as they are), mode 1 copies the file at planPath,
// overwriting. The backup's folder is created first, with its parents. Any
// other mode fails. errorText (optional) receives the reason for a failure.
bool writeBackupFile(MNDocument &doc, const QString &planPath, int mode, const QString &backupPath,
                     const MNViewSettings &viewSettings, const QString &savedBy,
                     QString *errorText = nullptr);

// The name Save As proposes. For a plan with a path, that path with its last
// suffix replaced by the wanted one; for a plan never saved, "plan" with the
// wanted suffix in the plans folder (which ends in a separator).
QString proposedSaveName(const QString &planPath, const QString &plansFolder,
                         const QString &suffix);
// A name typed without a suffix gets "." and the wanted suffix.
QString withDefaultSuffix(const QString &name, const QString &suffix);

// "by <user> using Mensaro <build> v<version> on <os> <arch> at <yyyy-MM-dd>"
// with "(" and ")" dropped from the user and the system name and every space,
// ":", "." and "-" turned into "_".
QString lastSavedByText(const QString &userName, const QString &buildName, const QString &version,
                        const QString &osName, const QString &arch, const QDate &date);

// Whether the save with this count shows the reminder to keep copies
// elsewhere: the 10th, the 100th and every 500th.
bool isBackupReminderDue(int saveCount);

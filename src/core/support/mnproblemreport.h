// The text of a problem report and the record a crash leaves for the next
// start.
#pragma once

#include <QString>
#include <QStringList>

// A decimal number of exactly `width` digits over the Latin-1 codes of the
// text (0 for other characters); support recomputes it to see that the
// report's head came unchanged.
QString textChecksum(const QString &text, int width);

// Lines 1 to 7: id, version, build, system, code, address and checksum.
QStringList problemReportHead(const QString &code, const QString &address);
// Lines 8 to 15, added when the user sends the report.
QStringList problemReportTail(const QString &description);

// What a crash leaves behind: the signal and the faulting address.
struct MNCrashRecord
{
    QString code;
    QString address;
    QString version;
    // The plan open at the crash; empty when none had a file.
    QString planPath;
    bool isValid() const { return !code.isEmpty(); }
};

// Where the crash record is kept (the user's data folder).
QString crashRecordPath();
// Installs handlers for the fatal signals and for std::terminate; each writes
// the record with plain system calls (no allocation, no Qt) and lets the
// signal take its default course. The path is fixed at installation.
void installCrashHandler(const QString &recordPath = crashRecordPath());
// The plan a crash record names from now on (empty: none). Called whenever
// the open plan's file changes; the handler only copies what it holds.
void setCrashPlanPath(const QString &planPath);
// Reads and deletes the record; invalid when there is none.
MNCrashRecord takeCrashRecord(const QString &recordPath = crashRecordPath());

// Writing a whole plan, with the view state of its panes, as a plan file
// (plan, template, backup or a numbered copy).
//
// Lists in the file (a custom field's selections, custom seat labels, the
// hidden check-in fields, the view state's lists) are written with
// MNXMLDocument::setAttributeStringList: the items joined by ",", where an
// item's own "%" is written "%25" and its own "," is written "%2C" before the
// whole value is percent-encoded as usual. attributeStringList (splitList)
// reverses exactly these two escapes after splitting at ",", so an item with
// a comma survives a round trip, while lists of files written before (items
// without escapes) read as they always did.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class MNDocument;
class QReadWriteLock;
struct MNViewSettings;

// Outcomes of writePlanFile; the save command turns them into messages.
enum MNPlanWriteResult {
    PlanWriteOk = 0,
    // The save file could not be opened beside the target (missing or
    // read-only folder), or another write was still running.
    PlanWriteCannotOpen = 4,
    // Writing the text failed (disk full, file too large, I/O error).
    PlanWriteFailed = 5,
    // The finished file could not replace the target.
    PlanWriteCannotCommit = 6,
    // The plan holds more than the reader takes from a file (size, elements,
    // values, a value's length): nothing is written, so no file is left
    // that would not open again.
    PlanWriteTooLarge = 7
};

// A guest is written with at most this many attributes of its own, and one
// value for every custom field of the plan; one element holds at most
// MNXmlLimits::maxElementAttributes. So a plan of more custom fields than
// MNPlanMaxCustomFields cannot be written, and the reader refuses it.
constexpr int MNPlanGuestOwnAttributes = 22;
constexpr int MNPlanMaxCustomFields = 256 - MNPlanGuestOwnAttributes;
// The values to choose from of one Selection field that a plan file keeps
// (their proximities take a square of them); a plan of more is neither
// written nor read.
constexpr int MNPlanMaxSelectionValues = 1000;
// Why: the field by name, and the limit.
QString planTooManySelectionsText(const QString &fieldName);

// Called with the objects written so far and the total; the main window
// forwards it to the status bar.
using MNPlanWriteProgress = std::function<void(int done, int total)>;

// Writes doc to path through a save file: the file at path is replaced only
// by a completely written plan, so on any failure an earlier file there stays
// byte for byte as it was, and a new name gets no file at all.
//
// Before writing, pictures that nothing uses any more are dropped from the
// document's stores and a missing plan identifier is made, whatever the
// outcome. On success of a save of the plan itself (isCopy false) the plan
// takes path (native separators) as its path and emits
// eventDocumentNameChange and eventModified, and its history (if any) takes
// what was written as the saved state (MNUndoStack::markSaved). A copy (backup, multi-seating file)
// leaves the path alone and emits only eventModified. errorText (optional)
// receives the system's reason for a failure. notice (optional) receives,
// after a success, what the file could not keep as the plan has it (a half
// of a surrogate pair alone, written as U+FFFD), for the user; else empty.
//
// Holds the process-wide plan-file lock for the length of the write.
int writePlanFile(MNDocument &doc, const QString &path, const MNViewSettings &viewSettings,
                  bool isCopy, const QString &savedBy, QString *errorText = nullptr,
                  const MNPlanWriteProgress &progress = MNPlanWriteProgress(),
                  QString *notice = nullptr);

// The file's text as writePlanFile writes it (changing the document in the
// same way, but never its path). The same plan always
// gives the same bytes.
QByteArray planFileText(MNDocument &doc, const MNViewSettings &viewSettings, const QString &savedBy,
                        const MNPlanWriteProgress &progress = MNPlanWriteProgress());

// The process-wide plan-file lock (not recursive). Only writing takes it.
QReadWriteLock &planFileLock();

// Reading a plan file (plan, template or backup) of any format version into a
// document, with the view state saved beside it.
#pragma once

#include <QtGlobal>

#include <functional>

class MNDocument;
class QString;
struct MNViewSettings;

// The decoded memory all of a plan's pictures together may take (256 MB);
// pictures past it are counted as left out and shown as stand-ins that keep
// the bytes read, which a save writes back. setPlanPictureBudget sets it for
// the plans read after (tests read with small ones); a negative value
// restores the default.
qint64 planPictureBudget();
void setPlanPictureBudget(qint64 bytes);

// Whether the file opens as a plan without a name (a backup or a template):
// saving it asks for a name.
bool planFileOpensUnnamed(const QString &path);

// Outcomes of readPlanFile; the caller turns them into messages.
enum MNPlanReadResult {
    PlanReadOk = 0,
    // Not a plan (its start names no plan document type), not well-formed
    // even after cutting after "</root>", or a file no plan can be: a document type with an internal subset,
    // elements nested deeper than any plan nests them, a file larger than
    // 64 MB, a value (other than picture data) longer than any field takes,
    // more elements or attributes than a plan may have. The error text names
    // what is too large.
    PlanReadBadFormat = 1,
    PlanReadCannotOpen = 2,
    PlanReadEmptyFile = 7
};

// The format version this program writes and reads without conversion.
constexpr int MNPlanFormatVersion = 23;

// Called with the steps done and the total while a plan is read; the opener
// forwards it to the status bar.
using MNPlanReadProgress = std::function<void(int done, int total)>;

// Empties doc and fills it from the file at path; viewSettings receives the
// panes' saved state. differentVersion is set when the file's version is not
// the current one (a version that is not a number is read as the current one
// and reported as different), stationeryAlignmentChanged when a file older
// than version 10 holds a stationery text aligned left or right. errorText (optional)
// receives the parser's error with its line and column; it is set even when
// the plan was recovered by cutting it after "</root>". fileVersion
// (optional) receives the version read. droppedPictures (optional) receives
// how many of the file's pictures were left out: unreadable, of a kind not
// accepted, or beyond the plan's picture budget. Each of them (but one whose
// data gives no bytes) is shown as a stand-in that keeps the bytes read, so
// that saving the plan writes it back unchanged.
//
// Every failure (any code but PlanReadOk) is found before doc is touched:
// doc, its path and viewSettings are then left exactly as they were, so a
// failed open keeps the plan that was open (and the opener keeps its lock).
// Once the file is accepted the read cannot fail: doc is emptied (its
// appearance settings stay where the file has none) and filled. An opener
// that wants the live plan untouched until the end reads into a copy of it
// and moves the copy in on PlanReadOk.
//
// Sets the process-wide chair size from the plan. Takes no lock.
int readPlanFile(MNDocument &doc, const QString &path, MNViewSettings &viewSettings,
                 bool &differentVersion, bool &stationeryAlignmentChanged,
                 QString *errorText = nullptr, int *fileVersion = nullptr,
                 const MNPlanReadProgress &progress = MNPlanReadProgress(),
                 int *droppedPictures = nullptr);

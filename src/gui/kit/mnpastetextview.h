// The paste buttons of the report and chart bars: the pane goes to the
// clipboard and, as a temporary file, into the desktop's spreadsheet or
// word processor.
#pragma once

#include "mnpastefile.h"

class MNTextView;

// Rows for a spreadsheet, the HTML page for a word processor; a failure is
// shown to the user, never passed over. Nothing happens without a view.
void pasteTextViewIntoApplication(MNTextView *view, MNPasteTarget target);

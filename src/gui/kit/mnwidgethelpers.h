// Small helpers that need widgets: colour picking and the highlight colour of
// the running application.
#pragma once

#include <QColor>
#include <QColorDialog>

class QWidget;

// Asks for a colour; the initial colour when the user cancels.
// Ends the typing in progress where the keyboard focus is, as leaving the
// box would: a spin box takes its text, an open list cell editor commits and
// closes. Every command calls it before it starts, so the typing is a change
// of its own and a question about changes sees it.
void finishTypingInProgress();

QColor pickColour(const QColor &initial, QWidget *parent = nullptr,
                  QColorDialog::ColorDialogOptions options = {});
// The palette's highlight while the main window exists, else red.
QColor highlightColour();
// The background of alternate rows, and a shade darker for the reports.
QColor alternateBaseColour();
QColor darkerAlternateBaseColour();

// While a display fills the screen no tool tip shows anywhere; the
// application object asks this besides the user's setting.
void setToolTipsSuppressed(bool suppressed);
bool toolTipsSuppressed();

class QAbstractScrollArea;
class QPlainTextEdit;
class QTextEdit;

// A hint over an empty view: the text centred in its viewport, grey, in the
// application font at 10 points; nothing for an empty text.
void paintViewportHint(QAbstractScrollArea *view, const QString &text);

// Inserts the time stamp and a "---" line at the start of the edit as one undo
// step and leaves the cursor on the empty line between them.
void prependTimeStamp(QTextEdit *textEdit);
void prependTimeStamp(QPlainTextEdit *textEdit);

// Pasting a pane into a spreadsheet or word processor: the pane is written
// to a private temporary .xlsx or .html file, which the desktop then opens
// with its default application.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

enum class MNPasteTarget { Spreadsheet, WordProcessor };

// Writes the rows (spreadsheet) or the HTML page (word processor) to a new
// file in a folder only this user can read, removed when the program ends.
// False with the reason when it could not be written.
bool writePasteFile(MNPasteTarget target, const QList<QStringList> &rows, const QString &html,
                    QString *path, QString *errorText);

// Writes the file as above and hands it to the desktop's default application.
// False with a reason the caller shows when either step failed: a paste never
// fails silently.
bool pasteIntoApplication(MNPasteTarget target, const QList<QStringList> &rows,
                          const QString &html, QString *errorText);

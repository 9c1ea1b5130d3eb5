// Writing exported text files in an encoding the receiving program can read.
#pragma once

#include <QString>

class QIODevice;

// The text in plain ASCII: accents dropped, a few letters and punctuation
// marks spelled out, "?" for anything else.
QString transliterateToAscii(const QString &text);

// Writes text to the open device, choosing the encoding by the export format
// (0 tab-separated, 1 CSV, 2 HTML, 3 other UTF-8 text). For CSV with
// characters beyond ASCII the user chooses between keeping them (UTF-8) and
// converting the text to ASCII. Returns whether everything was written; the
// caller closes the device.
bool askConvertToAscii(int formatCode, QIODevice *device, const QString &text);

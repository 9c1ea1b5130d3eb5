// Delimited text as guest import reads it and data export and report tables
// write it: decoding, records and fields, quoting.
#pragma once

#include "mntextfileencoding.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

enum class MNDelimitedFormat {
    // Line-break records; quotes enclose fields holding the separator, line
    // breaks or quotes, and a quote inside them is written twice.
    Csv,
    // The user's separators; quotes have no special meaning.
    Custom
};

// The encodings a source can be read in, in the order the user sees them.
enum class MNTextEncoding { Automatic = 0, Utf8, Utf16, Utf32, System };

// The names the user sees and saved mappings store.
QStringList textEncodingNames();
// As every text file is read (decodeTextFile): a byte-order mark, or UTF-16
// recognised without one, comes before the choice. Automatic then reads
// UTF-8, or System when the non-ASCII bytes never form UTF-8. System is the
// local 8-bit code page; outside Windows, whose locales are UTF-8,
// Windows-1252. What cannot be decoded is the problem, with its line.
MNDecodedTextFile decodeText(const QByteArray &bytes, MNTextEncoding encoding);

// The fields of one line cut at every separator followed by an even number of
// quotes up to the line's end, each then unquoted: what stands before its
// first quote and after its last goes, a doubled quote becomes one, and line
// breaks become spaces. Other blanks stay.
QStringList splitOutsideQuotes(const QString &line, const QString &separator);

// The text with every separator that lies inside quotes replaced. The last
// character is never examined.
QString maskSeparatorsInQuotes(const QString &text, QChar separator, QChar replacement);

// Quotes doubled; the field enclosed in quotes when forced or when it holds a
// quote or the separator; line breaks become spaces.
QString quoteField(bool forceQuotes, const QString &field, const QString &separator);
// The fields quoted as above, joined with the separator; no record end.
QString joinFields(bool forceQuotes, const QStringList &fields, const QString &separator);

// Delivers the records of a decoded text in order, blank ones left out; the
// callback returns false to stop. CSV records end at line breaks (a break
// inside quotes joins two lines with a space) and keep the quote rules
// whatever the field separator; custom records are cut plainly. With
// maxFields not negative, reading stops at a record of more fields, whose
// count goes to tooManyFields (optional).
using MNDelimitedRecordSink = std::function<bool(const QStringList &fields)>;
void readDelimitedRecords(const QString &text, MNDelimitedFormat format,
                          const QString &recordSeparator, const QString &fieldSeparator,
                          const MNDelimitedRecordSink &sink, qsizetype maxFields = -1,
                          qsizetype *tooManyFields = nullptr);
// The same records as views, which last only while the sink runs: nothing
// is made for a field that needs no change.
using MNDelimitedFieldSink = std::function<bool(const QList<QStringView> &fields)>;
void readDelimitedFields(const QString &text, MNDelimitedFormat format,
                         const QString &recordSeparator, const QString &fieldSeparator,
                         const MNDelimitedFieldSink &sink, qsizetype maxFields = -1,
                         qsizetype *tooManyFields = nullptr);

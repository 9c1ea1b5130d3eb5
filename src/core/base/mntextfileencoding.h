// The one way every text file the program reads is decoded, and a file it
// adds to is encoded again: by its byte-order mark, else UTF-16 of either
// byte order recognised without one, else the encoding the user chose or
// the file declares (by default UTF-8, or Windows-1252 for bytes that never
// form UTF-8).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

struct MNTextFileEncoding
{
    // "UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE",
    // "windows-1252", or another name the system converts.
    QByteArray name = QByteArrayLiteral("UTF-8");
    // Written first when the file had one.
    bool byteOrderMark = false;

    bool isUnicode() const { return name.startsWith("UTF-"); }
    bool operator==(const MNTextFileEncoding &other) const
    {
        return name == other.name && byteOrderMark == other.byteOrderMark;
    }
};

// What the bytes show of themselves: a byte-order mark (UTF-8, UTF-16 or
// UTF-32 of either order), else UTF-16 without one, recognised over all the
// bytes by the zero bytes of its characters below U+0100, on one side of
// each pair, and by its line feeds in that order. Nothing for bytes that
// show neither.
std::optional<MNTextFileEncoding> unicodeEncodingShown(QByteArrayView bytes);

struct MNDecodedTextFile
{
    QString text;
    MNTextFileEncoding encoding;
    // Why the bytes could not be read in that encoding, naming the first
    // line that could not (what could not be decoded, or a null character,
    // which no text holds; in UTF-16 or UTF-32, also a character Unicode
    // leaves unassigned, as bytes its mark contradicts give); empty when
    // they could (the text is then whole, without the mark). A text with a
    // problem holds no null character.
    QString problem;
};

// The bytes as text: in the encoding they show, else in fallback (a name
// as above: chosen by the user or declared by the file). An empty fallback
// reads UTF-8, or Windows-1252 when the non-ASCII bytes never form UTF-8.
// A mark is never part of the text.
MNDecodedTextFile decodeTextFile(const QByteArray &bytes, const QByteArray &fallback = QByteArray());

// The line (from 1) of the character at position: "\r\n", "\n" and a
// carriage return alone end lines.
qsizetype textLineAt(QStringView text, qsizetype position);
// Why a text cannot be read whose line holds a null character.
QString zeroCharacterProblem(qsizetype line, const QString &encoding);
// The same for the first zero byte of bytes read as 8-bit text or UTF-8;
// empty when they hold none.
QString zeroByteProblem(QByteArrayView bytes, const QString &encoding);

// The text in that encoding (with its mark when it had one); nothing when
// it holds characters the encoding cannot write.
std::optional<QByteArray> encodeTextFile(QStringView text, const MNTextFileEncoding &encoding);
// The same, falling back on UTF-8 with a mark (which every reader takes)
// for text an 8-bit encoding cannot hold: a file added to is encoded whole.
QByteArray encodeTextFileLossless(QStringView text, const MNTextFileEncoding &encoding,
                                  MNTextFileEncoding *used = nullptr);

// The encoding of the file at path as decodeTextFile finds it (UTF-8 for a
// file that is missing or cannot be read).
MNTextFileEncoding textFileEncodingAt(const QString &path);

// The text of a regular file of at most maxBytes that is well-formed UTF-8
// (with or without its mark) and holds no zero byte, decoded a block at a
// time as it is read, so that its bytes are never held whole: what
// decodeTextFile gives for them, read in UTF-8 or in the encoding the bytes
// show. Nothing for any other file, which is then read whole.
std::optional<QString> readUtf8TextFile(const QString &path, qint64 maxBytes);

// Windows-1252 read and written without the system's converters.
QString decodeWindows1252(QByteArrayView bytes);
std::optional<QByteArray> encodeWindows1252(QStringView text);
// Whether some non-ASCII bytes form a well-made UTF-8 sequence.
bool holdsUtf8Sequence(QByteArrayView bytes);

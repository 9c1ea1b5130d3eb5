// Paths relative to the program's folder, safe file writing and copying,
// spreadsheet and delimiter detection, pictures as hexadecimal text, pictures
// from dropped data and the process-wide cache of interface pictures.
#pragma once

#include <QChar>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class MNPictureSource;
class MNPixmap;
class QByteArray;
class QIODevice;
class QImage;
class QMimeData;
class QPixmap;
class QSize;
class QUrl;

// Paths and folders

// Appends the native separator unless the path is empty or already ends in
// "\" or "/".
void appendDirSeparator(QString &path);
// The system's temporary folder, native separators, trailing separator.
QString tempFolder();
// Resolves a relative path against the program's folder. "\" and "/" are
// both taken as separators so paths written on either system keep working;
// the result has native separators. Empty and absolute paths come back as
// they are (absolute ones with native separators).
QString absolutePathFromAppFolder(const QString &path);
// An absolute path relative to the program's folder (it may start with "..");
// a relative path comes back unchanged.
QString relativePathToAppFolder(const QString &path);
// Empty for a URL that is not a local file.
QString urlToLocalFile(const QUrl &url);
// A folder of the operating system itself ("/", "/etc", "/usr/lib", ...),
// links resolved, where the user cannot mean files of theirs to be written.
// Folders in the home folder never are; "/tmp", "/home", "/media", "/mnt"
// and "/srv" are not either.
bool isSystemFolder(const QString &path);
// Opens a file (or, on Windows, a "\\server" share) with the desktop's
// default application. Returns whether the desktop accepted it.
bool openLocalFileOrUrl(const QString &path);

// Files

// Writes a whole file through a temporary file that replaces the target only
// when everything was written, so a failure leaves the old file as it was.
// On failure the error receives the system's reason, or "Disk full?" when it
// gives none.
bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);
// The same for content produced bit by bit: the writer writes to the
// device and returns false (optionally with a reason) to abandon the file.
// Failed writes to the device are caught here as well.
using MNFileWriter = std::function<bool(QIODevice &device, QString *error)>;
bool writeFileAtomically(const QString &path, const MNFileWriter &writer, QString *error = nullptr);

// Copies source to target. Refuses to copy a file onto itself, however the
// two paths are spelt (links included). An existing target is kept (and true
// returned) unless overwrite is set. The target's folder is created when
// missing (one level). A read or write failure gives false and leaves any
// previous target untouched.
bool copyFileTo(const QString &source, const QString &target, bool overwrite);
// The same absolute path (case-sensitive; links are not resolved).
bool isSameFile(const QString &a, const QString &b);
// Line by line, line endings included. Pairs of lines that both start with a
// non-empty ignorePrefix (after trimming) are skipped.
bool sameFileContents(const QString &a, const QString &b, const QString &ignorePrefix = QString());

// Files read from outside (import sources, saved mappings, cards): only a
// regular file (links followed), so a pipe or device can neither block the
// program nor feed it without end, and no more than maxBytes.
constexpr qint64 MaxReadFileBytes = qint64(64) << 20;
// Empty when the path names a regular file of at most maxBytes; else the
// message for the user.
QString regularFileProblem(const QString &path, qint64 maxBytes = MaxReadFileBytes);
// The whole file under the same rules; false with the message otherwise.
bool readRegularFile(const QString &path, QByteArray *bytes, QString *message = nullptr,
                     qint64 maxBytes = MaxReadFileBytes);

// "xls", "xlsx", "xlsm".
QStringList spreadsheetSuffixes();
bool isSpreadsheetFile(const QString &path);
bool isSpreadsheetSuffix(const QString &suffix);
// How often each candidate occurs in a text file, over all its lines. Empty
// when the file cannot be read or has no lines.
QMap<QChar, int> delimiterStatistics(const QString &path, const QList<QChar> &candidates);

// Pictures

// The image saved in the format ("PNG", "JPG", ...); null for a null image or
// a format that cannot be written.
QByteArray encodedImage(const QImage &image, const QString &format);
// The image saved in the format ("PNG", "JPG", ...) as lower-case hex digits;
// empty for a null image or a format that cannot be written.
QString imageToHex(const QImage &image, const QString &format);
// Non-hex characters are skipped. Null when the bytes are not such an image,
// or not one that decodePicture accepts.
QImage imageFromHex(const QString &text, const QString &format);
// The bytes hex digits stand for, as QByteArray::fromHex gives them (other
// characters skipped), without a copy of the text in between.
QByteArray bytesFromHex(QStringView text);
// The picture in bytes when it is of the named format (any, when empty) and
// that is PNG, JPEG, GIF, BMP or WebP, or SVG that names nothing outside
// itself (which would be read from this computer or the network when it is
// drawn), and when decoded it takes at most maxBytes of memory (any amount
// the image reader allows when maxBytes is negative; a budget given lifts the
// reader's own limit); else null. cost (optional) receives the memory the
// decoded picture takes.
QImage decodePicture(const QByteArray &bytes, const QString &format, qint64 maxBytes = -1,
                     qint64 *cost = nullptr);
// The size decodePicture would give the picture in bytes; invalid when it
// would give none.
QSize decodedPictureSize(const QByteArray &bytes, const QString &format);
// The picture in bytes as decodePicture accepts it, scaled down to fit a
// maxSide square (never up) while it is read, so that it is never decoded
// at full size; null when it is not such a picture, its kind cannot be
// scaled while read, or the scaled picture takes more than maxBytes. cost
// (optional) receives the memory it takes.
QImage decodeReducedPicture(const QByteArray &bytes, const QString &format, int maxSide,
                            qint64 maxBytes, qint64 *cost = nullptr);
// The format a picture of that format is saved in: itself when it can be
// written, else PNG (GIF and SVG cannot be written).
QString writablePictureFormat(const QString &format);
// Whether a file of that suffix is a picture: one the image reader reads
// (SVG excepted). Every path that takes dropped or opened files as pictures
// asks here.
bool isPictureSuffix(const QString &suffix);
// The one local picture file (isPictureSuffix) the data names, or empty.
QString imageFilePathFromMimeData(const QMimeData *data);
// The dropped picture file, else the data's own image named "webimage", else
// a null picture.
MNPixmap pixmapFromMimeData(const QMimeData *data);
// Loads a picture (file or resource path) once per run; failures are cached
// as null pixmaps. GUI thread only.
QPixmap cachedPixmap(const QString &path);
// The first picture in the list with the same size and pixels, or null; one
// that keeps source too when source is given (keepsSource).
MNPixmap *findIdenticalPixmap(const QPixmap &pixmap, const QList<MNPixmap *> &list,
                              const MNPictureSource *source = nullptr);
// Index of the first entry that is the same object or has the same size and
// pixels (names not compared); -1 when none.
int indexOfSamePixmap(const MNPixmap &pixmap, const QList<MNPixmap> &list);

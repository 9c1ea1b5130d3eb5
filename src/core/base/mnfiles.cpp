#include "mnfiles.h"

#include "mnappinfo.h"
#include "mnmemory.h"
#include "mnpixmap.h"
#include "mntextfileencoding.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QPixmap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

// "\" and "/" both separate folders, whichever system wrote the path.
QString withForwardSlashes(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

void setError(QString *error, const QString &reason)
{
    if (!error)
        return;
    // A failed write often comes back without a reason; a full disk is by far
    // the most likely one then.
    if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
        *error = QCoreApplication::translate("MNFiles", "Disk full?");
    else
        *error = reason;
}

// The texts an SVG may be read as: in the encoding its first bytes show (a
// byte order mark, the pattern of a first "<", else UTF-8) and, when its
// declaration names another, in that one too. Empty when any of them does
// not decode cleanly.
QStringList svgTexts(const QByteArray &bytes)
{
    const QStringConverter::Encoding shown =
            QStringConverter::encodingForData(bytes, u'<').value_or(QStringConverter::Utf8);
    QStringDecoder first(shown);
    QStringList texts { first(bytes) };
    if (first.hasError())
        return {};
    static const QRegularExpression declared(
            QStringLiteral("^\\s*<\\?xml[^>]*?\\bencoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch match = declared.match(QStringView(texts.first()).left(1024));
    if (match.hasMatch()) {
        QStringDecoder named(match.captured(1).trimmed().toLatin1().constData());
        if (!named.isValid())
            return {};
        texts << named(bytes);
        if (named.hasError())
            return {};
    }
    return texts;
}

// SVG may name other files (an image it draws, a font, a style sheet) or
// declare entities; a picture that does is not drawn at all. Read in every
// encoding its reader may take it in, not as its bytes.
bool svgIsSelfContained(const QByteArray &bytes)
{
    static const QRegularExpression outside(QStringLiteral("(href|src)\\s*=\\s*[\"']\\s*(?!#|data:)"
                                                           "|url\\s*\\(\\s*[\"']?\\s*(?!#|data:)"
                                                           "|<!ENTITY|<\\?xml-stylesheet|@import"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QStringList texts = svgTexts(bytes);
    return !texts.isEmpty()
            && std::none_of(texts.cbegin(), texts.cend(), [](const QString &text) {
                   return outside.match(text).hasMatch();
               });
}

QHash<QString, QPixmap> *pixmapCache = nullptr;

// Pixmaps must go before the application object does.
void releasePixmapCache()
{
    delete pixmapCache;
    pixmapCache = nullptr;
}

} // namespace

bool isPictureSuffix(const QString &suffix)
{
    // What the image reader reads, so that a dropped file is either a
    // picture or something to import, never both. SVG is left out: it may
    // name other files.
    static const QStringList suffixes = [] {
        QStringList list;
        const QList<QByteArray> formats = QImageReader::supportedImageFormats();
        for (const QByteArray &format : formats) {
            const QString name = QString::fromLatin1(format).toLower();
            if (!name.startsWith(QLatin1String("svg")))
                list.append(name);
        }
        if (list.contains(QLatin1String("jpeg")) && !list.contains(QLatin1String("jpg")))
            list.append(QStringLiteral("jpg"));
        return list;
    }();
    return !suffix.isEmpty() && suffixes.contains(suffix.toLower());
}

void appendDirSeparator(QString &path)
{
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('\\')) && !path.endsWith(QLatin1Char('/')))
        path += QDir::separator();
}

QString tempFolder()
{
    const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    QString folder = QDir::toNativeSeparators(temp);
    appendDirSeparator(folder);
    return folder;
}

QString absolutePathFromAppFolder(const QString &path)
{
    if (path.isEmpty())
        return path;
    const QString p = withForwardSlashes(path);
    if (QDir::isAbsolutePath(p))
        return QDir::toNativeSeparators(p);
    return QDir::toNativeSeparators(QDir::cleanPath(programDir().absoluteFilePath(p)));
}

QString relativePathToAppFolder(const QString &path)
{
    const QString p = withForwardSlashes(path);
    if (path.isEmpty() || QDir::isRelativePath(p))
        return path;
    return QDir::toNativeSeparators(programDir().relativeFilePath(p));
}

QString urlToLocalFile(const QUrl &url)
{
    return url.toLocalFile();
}

bool openLocalFileOrUrl(const QString &path)
{
#ifdef Q_OS_WIN
    if (path.startsWith(QLatin1String("\\\\")))
        return QDesktopServices::openUrl(QUrl(path, QUrl::TolerantMode));
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error)
{
    return writeFileAtomically(
            path,
            [&data](QIODevice &device, QString *) { return device.write(data) == data.size(); },
            error);
}

bool writeFileAtomically(const QString &path, const MNFileWriter &writer, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    QString writerError;
    const bool written = writer(file, &writerError);
    if (!written || file.error() != QFileDevice::NoError) {
        setError(error, file.error() != QFileDevice::NoError ? file.errorString() : writerError);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

bool copyFileTo(const QString &source, const QString &target, bool overwrite)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isFile() || !sourceInfo.isReadable())
        return false;
    if (source == target)
        return false;
    const QFileInfo targetInfo(target);
    if (targetInfo.exists()) {
        // Another spelling or a link of the source: writing would destroy it.
        if (targetInfo.canonicalFilePath() == sourceInfo.canonicalFilePath())
            return false;
        if (!overwrite)
            return true;
    }

    const QDir targetDir = targetInfo.absoluteDir();
    if (!targetDir.exists() && !QDir().mkdir(targetDir.absolutePath()))
        return false;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    return writeFileAtomically(target, [&in](QIODevice &out, QString *error) {
        char block[512];
        for (;;) {
            const qint64 n = in.read(block, sizeof block);
            if (n < 0) {
                *error = in.errorString();
                return false;
            }
            if (n == 0)
                return true;
            if (out.write(block, n) != n)
                return false;
        }
    });
}

bool isSameFile(const QString &a, const QString &b)
{
    return QDir::toNativeSeparators(QFileInfo(a).absoluteFilePath())
            == QDir::toNativeSeparators(QFileInfo(b).absoluteFilePath());
}

bool sameFileContents(const QString &a, const QString &b, const QString &ignorePrefix)
{
    QFile fileA(a);
    QFile fileB(b);
    if (!fileA.open(QIODevice::ReadOnly) || !fileB.open(QIODevice::ReadOnly))
        return false;
    if (ignorePrefix.isEmpty() && fileA.size() != fileB.size())
        return false;

    const QByteArray prefix = ignorePrefix.toUtf8();
    for (;;) {
        const bool endA = fileA.atEnd();
        const bool endB = fileB.atEnd();
        if (endA && endB)
            return true;
        if (endA || endB)
            return false;
        const QByteArray lineA = fileA.readLine();
        const QByteArray lineB = fileB.readLine();
        // Not at the end yet nothing read: a read error.
        if (lineA.isEmpty() || lineB.isEmpty())
            return false;
        if (!prefix.isEmpty() && lineA.trimmed().startsWith(prefix)
            && lineB.trimmed().startsWith(prefix))
            continue;
        if (lineA != lineB)
            return false;
    }
}

QStringList spreadsheetSuffixes()
{
    return { QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("xlsm") };
}

bool isSpreadsheetFile(const QString &path)
{
    const QString trimmed = path.trimmed();
    const int dot = trimmed.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && isSpreadsheetSuffix(trimmed.mid(dot + 1));
}

bool isSpreadsheetSuffix(const QString &suffix)
{
    return spreadsheetSuffixes().contains(suffix.toLower());
}

bool isSystemFolder(const QString &path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(QDir::fromNativeSeparators(path));
    if (info.isRelative())
        return false;
    const QString canonical = info.canonicalFilePath();
    const QString clean = QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
    const QString home = QDir::cleanPath(QDir::homePath());
    if (!home.isEmpty() && home != QLatin1String("/")
        && (clean == home || clean.startsWith(home + QLatin1Char('/'))))
        return false;
    if (clean == QLatin1String("/"))
        return true;
    static const QStringList systemRoots {
        QStringLiteral("bin"),   QStringLiteral("boot"),  QStringLiteral("dev"),
        QStringLiteral("etc"),   QStringLiteral("lib"),   QStringLiteral("lib32"),
        QStringLiteral("lib64"), QStringLiteral("libx32"), QStringLiteral("opt"),
        QStringLiteral("proc"),  QStringLiteral("root"),  QStringLiteral("run"),
        QStringLiteral("sbin"),  QStringLiteral("sys"),   QStringLiteral("usr"),
        QStringLiteral("var")
    };
    const QString first = clean.section(QLatin1Char('/'), 1, 1);
    return systemRoots.contains(first);
}

QString regularFileProblem(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QCoreApplication::translate("MNFiles", "Unable to read '%1'.").arg(path);
    if (!info.isFile())
        return QCoreApplication::translate("MNFiles", "Unable to read '%1': it is not a file.")
                .arg(path);
    if (info.size() > maxBytes)
        return QCoreApplication::translate("MNFiles",
                                           "'%1' is too large to read: %L2 MB, at most %L3 MB.")
                .arg(path)
                .arg(double(info.size()) / (1 << 20), 0, 'f', 1)
                .arg(maxBytes >> 20);
    return QString();
}

bool readRegularFile(const QString &path, QByteArray *bytes, QString *message, qint64 maxBytes)
{
    const auto fail = [message](const QString &text) {
        if (message)
            *message = text;
        return false;
    };
    QString problem = regularFileProblem(path, maxBytes);
    if (!problem.isEmpty())
        return fail(problem);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QCoreApplication::translate("MNFiles", "Unable to read '%1'.").arg(path));
    // A file may say less than it holds (those of the kernel say 0): read
    // to its end, one byte past the limit at most, into a buffer advised
    // before it is written.
    QByteArray read(qsizetype(maxBytes + 1), Qt::Uninitialized);
    adviseHugePages(read.data(), read.size());
    qint64 got = 0;
    while (got < read.size()) {
        const qint64 more = file.read(read.data() + got, read.size() - got);
        if (more <= 0)
            break;
        got += more;
    }
    read.truncate(got);
    if (file.error() != QFileDevice::NoError)
        return fail(QCoreApplication::translate("MNFiles", "Unable to read '%1'.").arg(path));
    if (read.size() > maxBytes)
        return fail(QCoreApplication::translate("MNFiles",
                                                "'%1' is too large to read: more than %L2 MB.")
                            .arg(path)
                            .arg(maxBytes >> 20));
    *bytes = std::move(read);
    return true;
}

QMap<QChar, int> delimiterStatistics(const QString &path, const QList<QChar> &candidates)
{
    QMap<QChar, int> counts;
    QFile file(path);
    if (!regularFileProblem(path).isEmpty() || !file.open(QIODevice::ReadOnly))
        return counts;
    // Counted in the decoded text, a block at a time: in UTF-16 the bytes of
    // other characters look like commas and semicolons.
    // In UTF-8 a block of ASCII bytes alone is its own text: its bytes are
    // counted without decoding, the decoder given only its first byte, which
    // ends whatever sequence the block before left open as decoding did.
    bool any = false;
    qint64 total = 0;
    std::optional<QStringDecoder> decoder;
    bool utf8 = false;
    const bool asciiCandidates = std::all_of(candidates.cbegin(), candidates.cend(),
                                             [](QChar c) { return c.unicode() < 0x80; });
    QString text;
    while (!file.atEnd() && total < MaxReadFileBytes) {
        const QByteArray block = file.read(1 << 20);
        if (block.isEmpty())
            break;
        if (!decoder) {
            const QByteArray name =
                    unicodeEncodingShown(block).value_or(MNTextFileEncoding()).name;
            decoder.emplace(name.constData());
            utf8 = name == "UTF-8" && asciiCandidates;
        }
        total += block.size();
        any = true;
        if (utf8 && !candidates.isEmpty()) {
            // Plain passes without a branch per byte, the first also
            // telling whether every byte is ASCII.
            unsigned char high = 0;
            qsizetype first = 0;
            const char firstCandidate = char(candidates.first().unicode());
            for (const char byte : QByteArrayView(block).sliced(1)) {
                high |= static_cast<unsigned char>(byte);
                first += byte == firstCandidate;
            }
            if ((high | static_cast<unsigned char>(block.front())) < 0x80) {
                text = decoder->decode(block.left(1));
                for (const QChar c : candidates)
                    counts[c] += int(text.count(c)
                                     + (c == candidates.first()
                                                ? first
                                                : std::count(block.cbegin() + 1, block.cend(),
                                                             char(c.unicode()))));
                continue;
            }
        }
        text = decoder->decode(block);
        for (const QChar c : candidates)
            counts[c] += int(text.count(c));
    }
    if (!any)
        counts.clear();
    return counts;
}

QByteArray encodedImage(const QImage &image, const QString &format)
{
    if (image.isNull() || format.isEmpty())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format.toLatin1().constData()))
        return QByteArray();
    return bytes;
}

QString imageToHex(const QImage &image, const QString &format)
{
    const QByteArray bytes = encodedImage(image, format);
    if (bytes.isNull())
        return QString();
    return QString::fromLatin1(bytes.toHex());
}

QImage imageFromHex(const QString &text, const QString &format)
{
    if (text.isEmpty())
        return QImage();
    return decodePicture(bytesFromHex(text), format);
}

QByteArray bytesFromHex(QStringView text)
{
    // Pairs of digits, read forward; any other character or an odd count
    // goes to Qt's reading, which skips such characters.
    const auto digit = [](char16_t c) {
        if (c >= u'0' && c <= u'9')
            return int(c - u'0');
        if (c >= u'a' && c <= u'f')
            return int(c - u'a' + 10);
        if (c >= u'A' && c <= u'F')
            return int(c - u'A' + 10);
        return -1;
    };
    const qsizetype size = text.size();
    if (size % 2 == 0) {
        QByteArray bytes(size / 2, Qt::Uninitialized);
        char *out = bytes.data();
        const char16_t *in = text.utf16();
        qsizetype i = 0;
        for (; i < size; i += 2) {
            const int high = digit(in[i]);
            const int low = digit(in[i + 1]);
            if (high < 0 || low < 0)
                break;
            out[i / 2] = char(high << 4 | low);
        }
        if (i == size)
            return bytes;
    }
    return QByteArray::fromHex(text.toLatin1());
}

namespace {

// Sets reader on the bytes when they are a picture of an accepted kind that
// agrees with the named format (any, when empty) and tells its size.
bool openPicture(QImageReader &reader, const QByteArray &bytes, const QString &format)
{
    // The bytes say what they are; the named format must agree.
    const QByteArray kind = reader.format().toLower();
    static const QList<QByteArray> accepted = { "png", "jpeg", "gif", "bmp", "webp", "svg" };
    if (!accepted.contains(kind) || (kind == "svg" && !svgIsSelfContained(bytes)))
        return false;
    QByteArray named = format.toLatin1().toLower();
    if (named == "jpg")
        named = "jpeg";
    if (!named.isEmpty() && named != kind)
        return false;
    // The size comes from the header: a picture too large is never decoded.
    return reader.size().isValid();
}

} // namespace

QImage decodePicture(const QByteArray &bytes, const QString &format, qint64 maxBytes, qint64 *cost)
{
    if (cost)
        *cost = 0;
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!openPicture(reader, bytes, format))
        return QImage();
    const QSize size = reader.size();
    const qint64 needed = qint64(size.width()) * size.height() * 4;
    if (maxBytes >= 0 && needed > maxBytes)
        return QImage();
    QImage image;
    // The image reader refuses by itself a picture over its allocation limit
    // (128 MB unless set), which a picture within a caller's budget may pass:
    // such a picture is given an image of its size and format to be read
    // into, which the reader fills in place.
    const QImage::Format pixelFormat = reader.imageFormat();
    if (maxBytes >= 0 && needed > (qint64(QImageReader::allocationLimit()) << 20)
        && pixelFormat != QImage::Format_Invalid)
        image = QImage(size, pixelFormat);
    if (!reader.read(&image))
        image = QImage();
    if (cost)
        *cost = image.isNull() ? 0 : needed;
    return image;
}

QSize decodedPictureSize(const QByteArray &bytes, const QString &format)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return openPicture(reader, bytes, format) ? reader.size() : QSize();
}

QImage decodeReducedPicture(const QByteArray &bytes, const QString &format, int maxSide,
                            qint64 maxBytes, qint64 *cost)
{
    if (cost)
        *cost = 0;
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (maxSide <= 0 || !openPicture(reader, bytes, format))
        return QImage();
    const QSize size = reader.size();
    const QSize reduced = size.boundedTo(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio))
                                  .expandedTo(QSize(1, 1));
    const qint64 needed = qint64(reduced.width()) * reduced.height() * 4;
    if (needed > maxBytes)
        return QImage();
    // Kinds whose reader cannot scale while reading would decode at full
    // size first.
    if (reduced != size) {
        if (!reader.supportsOption(QImageIOHandler::ScaledSize))
            return QImage();
        reader.setScaledSize(reduced);
    }
    QImage image;
    if (!reader.read(&image) || image.size() != reduced)
        return QImage();
    if (cost)
        *cost = needed;
    return image;
}

QString writablePictureFormat(const QString &format)
{
    if (format.isEmpty())
        return QStringLiteral("PNG");
    static const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    if (!writable.contains(format.toLatin1().toLower()))
        return QStringLiteral("PNG");
    return format;
}

QString imageFilePathFromMimeData(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    const QString path = urls.first().toLocalFile();
    const QFileInfo info(path);
    if (!info.exists() || !isPictureSuffix(info.suffix()))
        return QString();
    return path;
}

MNPixmap pixmapFromMimeData(const QMimeData *data)
{
    const QString path = imageFilePathFromMimeData(data);
    QByteArray bytes;
    // Only a regular file of a picture's size: a pipe named like a picture
    // must not hold the drop, and the header's size is checked before the
    // pixels are decoded. The content decides the kind; never an SVG, which
    // may name other files.
    if (!path.isEmpty() && readRegularFile(path, &bytes)) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QByteArray kind = reader.format().toLower();
        const QSize size = reader.size();
        QImage image;
        if (!kind.isEmpty() && !kind.startsWith("svg") && size.isValid()
            && qint64(size.width()) * size.height() * 4 <= MaxReadFileBytes * 4)
            reader.read(&image);
        if (!image.isNull())
            return MNPixmap(QPixmap::fromImage(image), QFileInfo(path).baseName(), QString());
    }
    if (data && data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull())
            return pixmapFromImage(image, QStringLiteral("webimage"), QString());
    }
    return MNPixmap();
}

QPixmap cachedPixmap(const QString &path)
{
    if (!pixmapCache) {
        pixmapCache = new QHash<QString, QPixmap>;
        qAddPostRoutine(releasePixmapCache);
    }
    const auto it = pixmapCache->constFind(path);
    if (it != pixmapCache->constEnd())
        return it.value();
    const QPixmap pixmap(path);
    pixmapCache->insert(path, pixmap);
    return pixmap;
}

MNPixmap *findIdenticalPixmap(const QPixmap &pixmap, const QList<MNPixmap *> &list,
                              const MNPictureSource *source)
{
    // Hashes first: only a picture of equal hash is compared pixel by pixel.
    size_t hash = 0;
    bool hashed = false;
    for (MNPixmap *candidate : list) {
        if (!candidate || candidate->width() != pixmap.width()
            || candidate->height() != pixmap.height() || !keepsSource(*candidate, source))
            continue;
        if (!hashed) {
            hash = pixmapContentHash(pixmap);
            hashed = true;
        }
        if (candidate->contentHash() == hash && candidate->toImage() == pixmap.toImage())
            return candidate;
    }
    return nullptr;
}

int indexOfSamePixmap(const MNPixmap &pixmap, const QList<MNPixmap> &list)
{
    for (int i = 0; i < list.size(); ++i) {
        if (samePixmap(&pixmap, &list.at(i), false))
            return i;
    }
    return -1;
}

/*
 * Checks the file and picture helpers: paths relative to the program, atomic writes, copies,
 * content comparison, separator counts, system folders, pictures as hex or dropped data, and the
 * copying of sample plans. Functions ending in _data supply the rows for the test of the same
 * name, which sets up files, calls the helper and reads the result back from disk. Most tests
 * share one temporary folder that lives as long as the test object, so file names differ between
 * tests. Failure cases also check what is left behind: the old contents intact and no stray files.
 */
#include "mnappinfo.h"
#include "mnfiles.h"
#include "mnpixmap.h"
#include "mntestmain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

// A file that cannot be opened reads as empty, so an empty result alone does not show whether the
// file exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. A failing check marks the running test as failed but leaves
// just this helper, so the caller carries on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The i / 256 term shifts the pattern from one stretch to the next: byte 0 is 0, byte 256 is (1792
// + 1) & 0xff = 1 and byte 512 is 2. A copy that repeats or swaps neighbouring blocks therefore
// differs from the source.
QByteArray patternBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xff);
    return bytes;
}

// Each pixel has its own colour, and the alpha runs from 255 down to 255 - 6 * 4 * 5 = 135, so
// lost transparency or swapped rows show up. All values stay within 0 to 255.
QImage testImage()
{
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 30, y * 50, 200, 255 - x * y * 5));
    }
    return image;
}

// The name is optional because several tests need pictures that are alike in their pixels and
// differ in the name.
MNPixmap solidPixmap(int w, int h, const QColor &colour, const QString &name = QString())
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return pixmapFromImage(image, name, QString());
}

#ifdef Q_OS_UNIX
// Makes writes beyond the given size fail, as they would on a full disk.
class FileSizeLimit
{
public:
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignoring it makes the
    // write return an error instead.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
        // The soft limit alone is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_previous); }
    // False if the limit could not be read or set. Tests check this first, as without a limit the
    // writes would succeed and prove nothing.
    bool ok() const { return m_ok; }

private:
    rlimit m_previous {};
    bool m_ok = false;
};
#endif

} // namespace

// Many slots carry the name of the function they test and hide it inside the class, so those calls
// are written with leading colons.
class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void appendDirSeparator_data();
    void appendDirSeparator();
    void tempFolder();
    void absolutePathFromAppFolder_data();
    void absolutePathFromAppFolder();
    void relativePathToAppFolder_data();
    void relativePathToAppFolder();

    void writeFileAtomically();
    void writeFailureKeepsOldFile();
    void copyFileTo_data();
    void copyFileTo();
    void copyKeepsOrOverwritesTarget();
    void copyRefusesSameFile_data();
    void copyRefusesSameFile();
    void copyReadErrorLeavesNoTarget();
    void copyWriteErrorLeavesNoTarget();
    void copyCreatesOneFolderLevel();
    void isSameFile();

    void sameFileContents_data();
    void sameFileContents();
    void spreadsheetFiles_data();
    void spreadsheetFiles();
    void delimiterStatistics_data();
    void delimiterStatistics();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void systemFolders_data();
    void systemFolders();
    void systemFolderThroughALink();

    void hexRoundTrip_data();
    void hexRoundTrip();
    void hexFailures();
    void bytesFromHexAsQtReadsHex_data();
    void bytesFromHexAsQtReadsHex();
    void decodePictureAccepts_data();
    void decodePictureAccepts();
    void writablePictureFormat();
    void pixmapFromMimeData();
    void cachedPixmap();
    void findIdenticalPixmap();
    void indexOfSamePixmap();
    void samplePlansAreCopiedOnce();

private:
    // Gives a name inside the shared folder. In tests that fetch a column called path, the local
    // variable hides this function.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString appDir() const { return QCoreApplication::applicationDirPath(); }

    // The folder and its contents are removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestFiles::initTestCase()
{
    // If this fails Qt Test runs none of the other tests, which would have nowhere to write.
    QVERIFY(m_dir.isValid());
}

void TestFiles::appendDirSeparator_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // Either kind of slash at the end counts as a separator, and an empty path stays empty,
    // because adding a slash would turn it into the root folder.
    QTest::newRow("empty stays empty") << QString() << QString();
    QTest::newRow("slash kept") << "/data/plans/"
                                << "/data/plans/";
    QTest::newRow("backslash kept") << "plans\\"
                                    << "plans\\";
    QTest::newRow("appended") << "/data/plans" << QString("/data/plans") + QDir::separator();
}

// The path is changed in place, so the fetched variable itself is compared afterwards.
void TestFiles::appendDirSeparator()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    ::appendDirSeparator(path);
    QCOMPARE(path, expected);
}

void TestFiles::tempFolder()
{
    const QString folder = ::tempFolder();
    QVERIFY(folder.endsWith(QDir::separator()));
    QVERIFY(QFileInfo(folder).isDir());
}

void TestFiles::absolutePathFromAppFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const QString app = appDir();
    // Expected paths are cleaned and given the platform's separators, which lets the same rows
    // hold on each platform.
    auto native = [](const QString &p) { return QDir::toNativeSeparators(QDir::cleanPath(p)); };
    const QString parent = QFileInfo(app).absolutePath();

    QTest::newRow("slashes") << "images/a.png" << native(app + "/images/a.png");
    QTest::newRow("backslashes") << "images\\a.png" << native(app + "/images/a.png");
    QTest::newRow("parent, backslash") << "..\\x.png" << native(parent + "/x.png");
    QTest::newRow("parent, slash") << "../x.png" << native(parent + "/x.png");
    // The backslashes count as separators: "./a//b/../c.png" drops the dot and the doubled slash,
    // and "b/.." cancels out, leaving "a/c.png".
    QTest::newRow("cleaned") << ".\\a//b\\..\\c.png" << native(app + "/a/c.png");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("absolute") << "/srv/plans/p.mnx" << native("/srv/plans/p.mnx");
#ifdef Q_OS_UNIX
    // On Unix a backslash is an ordinary character in file names, yet a path starting with one is
    // taken as absolute here and is not put under the program's folder.
    QTest::newRow("absolute with backslashes") << "\\srv\\plans\\p.mnx"
                                               << "/srv/plans/p.mnx";
#endif
}

void TestFiles::absolutePathFromAppFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(::absolutePathFromAppFolder(path), expected);
}

void TestFiles::relativePathToAppFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const QString app = appDir();
    const QString parent = QFileInfo(app).absolutePath();

    QTest::newRow("inside") << app + "/images/a.png" << QDir::toNativeSeparators("images/a.png");
    QTest::newRow("beside") << parent + "/x.png" << QDir::toNativeSeparators("../x.png");
    // A path that is already relative comes back untouched, backslashes included.
    QTest::newRow("relative unchanged") << "images\\a.png"
                                        << "images\\a.png";
    QTest::newRow("empty") << QString() << QString();
}

void TestFiles::relativePathToAppFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const QString relative = ::relativePathToAppFolder(path);
    QCOMPARE(relative, expected);
    // Absolute paths must survive the way there and back. Relative rows are left out, since they
    // would come back as absolute ones.
    if (QDir::isAbsolutePath(path))
        QCOMPARE(::absolutePathFromAppFolder(relative), QDir::toNativeSeparators(path));
}

// Covers a successful write, writers that fail with and without a reason, and a target folder that
// does not exist. After each failed write to the existing file it must still read "first".
void TestFiles::writeFileAtomically()
{
    const QString target = path("atomic.txt");
    QString error;
    QVERIFY(::writeFileAtomically(target, QByteArray("first"), &error));
    QCOMPARE(readAll(target), QByteArray("first"));

    // A writer that gives up leaves the old file and passes its reason on.
    const MNFileWriter quitting = [](QIODevice &device, QString *reason) {
        // Something is written before giving up, so the test would notice if the partial text
        // reached the target.
        device.write("partial");
        *reason = QStringLiteral("stopped");
        return false;
    };
    QVERIFY(!::writeFileAtomically(target, quitting, &error));
    QCOMPARE(error, QStringLiteral("stopped"));
    QCOMPARE(readAll(target), QByteArray("first"));

    // A writer that fails without giving a reason gets the stock text, not the "stopped" left in
    // the variable by the previous call.
    const MNFileWriter silent = [](QIODevice &, QString *) { return false; };
    QVERIFY(!::writeFileAtomically(target, silent, &error));
    QCOMPARE(error, QStringLiteral("Disk full?"));
    QCOMPARE(readAll(target), QByteArray("first"));

    // Cleared first, so that the text of an earlier failure cannot satisfy the check below.
    error.clear();
    QVERIFY(!::writeFileAtomically(path("no/such/folder/x.txt"), QByteArray("x"), &error));
    QVERIFY(!error.isEmpty());
    // Missing folders are not created for the file.
    QVERIFY(!QFileInfo::exists(path("no")));

    // The wildcard would also catch a temporary file named after the target, so none may be left
    // over.
    QCOMPARE(QDir(m_dir.path()).entryList({ QStringLiteral("atomic*") }, QDir::Files),
             QStringList { QStringLiteral("atomic.txt") });
}

void TestFiles::writeFailureKeepsOldFile()
{
#ifdef Q_OS_UNIX
    const QString target = path("limited.txt");
    writeBytes(target, "old contents");
    QString error;
    {
        // 64 KB cannot fit under a limit of 4096 bytes, so the write has to fail. The block ends
        // the limit before the checks that follow.
        FileSizeLimit limit(4096);
        QVERIFY(limit.ok());
        QVERIFY(!::writeFileAtomically(target, patternBytes(64 * 1024), &error));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(target), QByteArray("old contents"));
    QCOMPARE(QDir(m_dir.path()).entryList({ QStringLiteral("limited*") }, QDir::Files),
             QStringList { QStringLiteral("limited.txt") });
#else
    QSKIP("needs file size limits");
#endif
}

void TestFiles::copyFileTo_data()
{
    // The sizes lie around multiples of 512 bytes: none, one short of a block, exact blocks, and
    // 1500 = 2 * 512 + 476 for a partly filled last block.
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("under one block") << 511;
    QTest::newRow("one block") << 512;
    QTest::newRow("two blocks") << 1024;
    QTest::newRow("partial last block") << 1500;
    QTest::newRow("large") << 300000;
}

void TestFiles::copyFileTo()
{
    QFETCH(int, size);
    const QByteArray bytes = patternBytes(size);
    // The size is part of the name, so each row finds no target yet and the copy is really made
    // even though overwriting is off.
    const QString source = path(QStringLiteral("source%1.bin").arg(size));
    const QString target = path(QStringLiteral("target%1.bin").arg(size));
    writeBytes(source, bytes);

    QVERIFY(::copyFileTo(source, target, false));
    QCOMPARE(readAll(target), bytes);
    QCOMPARE(readAll(source), bytes);
}

void TestFiles::copyKeepsOrOverwritesTarget()
{
    const QString source = path("keep-source.txt");
    const QString target = path("keep-target.txt");
    writeBytes(source, "new");
    writeBytes(target, "existing");

    // Keeping an existing target counts as success, so true does not mean that the target now
    // equals the source.
    QVERIFY(::copyFileTo(source, target, false));
    QCOMPARE(readAll(target), QByteArray("existing"));
    QVERIFY(::copyFileTo(source, target, true));
    QCOMPARE(readAll(target), QByteArray("new"));

    // A missing source and a folder as the source both fail, and neither leaves an empty target
    // behind.
    QVERIFY(!::copyFileTo(path("missing.txt"), path("never.txt"), true));
    QVERIFY(!QFileInfo::exists(path("never.txt")));
    QVERIFY(!::copyFileTo(m_dir.path(), path("never.txt"), true));
    QVERIFY(!QFileInfo::exists(path("never.txt")));
}

void TestFiles::copyRefusesSameFile_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<bool>("overwrite");

    // Different ways to reach one file: a dot, a detour through a subfolder, a doubled slash, a
    // link to the file and a link to its folder. Opening the target for writing would empty the
    // source in each case.
    const QStringList spellings = {
        QStringLiteral("same/f.txt"),         QStringLiteral("same/./f.txt"),
        QStringLiteral("same/sub/../f.txt"),  QStringLiteral("same//f.txt"),
        QStringLiteral("same/link-to-f.txt"), QStringLiteral("linked-folder/f.txt"),
    };
    for (const QString &spelling : spellings) {
        QTest::addRow("%s, overwrite", qPrintable(spelling)) << spelling << true;
        QTest::addRow("%s, keep", qPrintable(spelling)) << spelling << false;
    }
}

void TestFiles::copyRefusesSameFile()
{
    QFETCH(QString, spelling);
    QFETCH(bool, overwrite);

    // The folder is shared by all rows, so the links of the previous row are removed before they
    // are made again. QFile::link() fails when the name is taken.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("same/sub")));
    const QString source = path("same/f.txt");
    const QByteArray bytes = patternBytes(2000);
    writeBytes(source, bytes);
    QFile::remove(path("same/link-to-f.txt"));
    QFile::remove(path("linked-folder"));
    QVERIFY(QFile::link(source, path("same/link-to-f.txt")));
    QVERIFY(QFile::link(path("same"), path("linked-folder")));

    // Joined by hand so the spelling stays exactly as written.
    QVERIFY(!::copyFileTo(source, m_dir.path() + QLatin1Char('/') + spelling, overwrite));
    QCOMPARE(readAll(source), bytes);
    // The link must still be a link and not have been replaced by a copy of the file.
    QVERIFY(QFileInfo(path("same/link-to-f.txt")).isSymLink());
}

void TestFiles::copyReadErrorLeavesNoTarget()
{
#ifdef Q_OS_LINUX
    // Reading this process's memory at offset 0 fails with an I/O error.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    if (!QFileInfo(unreadable).isFile())
        QSKIP("no /proc/self/mem");

    QVERIFY(!::copyFileTo(unreadable, path("from-mem.bin"), true));
    QVERIFY(!QFileInfo::exists(path("from-mem.bin")));

    // An existing target must outlive a source that fails while being read, even with overwriting
    // on.
    writeBytes(path("kept.bin"), "kept");
    QVERIFY(!::copyFileTo(unreadable, path("kept.bin"), true));
    QCOMPARE(readAll(path("kept.bin")), QByteArray("kept"));
#else
    QSKIP("needs a file that fails to read");
#endif
}

void TestFiles::copyWriteErrorLeavesNoTarget()
{
#ifdef Q_OS_UNIX
    // A folder of its own lets the number of files be checked at the end.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath("big.bin");
    const QString target = dir.filePath("copy.bin");
    const QString existing = dir.filePath("existing.bin");
    writeBytes(source, patternBytes(64 * 1024));
    writeBytes(existing, "previous");
    {
        // Both copies run under the limit, one to a new name and one over an existing file.
        FileSizeLimit limit(4096);
        QVERIFY(limit.ok());
        QVERIFY(!::copyFileTo(source, target, true));
        QVERIFY(!::copyFileTo(source, existing, true));
    }
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(readAll(existing), QByteArray("previous"));
    // The source and the older file are the two expected. Hidden files are listed as well, so a
    // leftover temporary file with a leading dot would be counted.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(),
             2);
#else
    QSKIP("needs file size limits");
#endif
}

void TestFiles::copyCreatesOneFolderLevel()
{
    const QString source = path("level-source.txt");
    writeBytes(source, "content");

    // One missing folder is created for the target. With two missing levels the copy is refused
    // and not even the first is made.
    QVERIFY(::copyFileTo(source, path("level1/copy.txt"), false));
    QCOMPARE(readAll(path("level1/copy.txt")), QByteArray("content"));

    QVERIFY(!::copyFileTo(source, path("level2/deeper/copy.txt"), false));
    QVERIFY(!QFileInfo::exists(path("level2")));
}

void TestFiles::isSameFile()
{
    const QString file = path("same-check.txt");
    writeBytes(file, "x");
    QVERIFY(QFile::link(file, path("same-check-link.txt")));

    // The comparison goes by the path: letter case matters and links are not followed. The refusal
    // in copyFileTo() is wider, as it also covers links.
    QVERIFY(::isSameFile(file, file));
    QVERIFY(!::isSameFile(file, path("Same-check.txt")));
    QVERIFY(!::isSameFile(file, path("same-check-link.txt")));
}

void TestFiles::sameFileContents_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    // Lines starting with this text are left out of the comparison. An empty prefix ignores
    // nothing.
    QTest::addColumn<QString>("ignorePrefix");
    QTest::addColumn<bool>("same");

    const QByteArray plan = "<plan>\n<saved>1</saved>\n<guest/>\n</plan>\n";
    QTest::newRow("identical") << plan << plan << QString() << true;
    QTest::newRow("line endings differ")
            << plan << QByteArray(plan).replace("\n", "\r\n") << QString() << false;
    QTest::newRow("one line differs")
            << plan << QByteArray(plan).replace("guest", "gueSt") << QString() << false;
    // The ignored lines differ in length too, so files of different sizes can still count as the
    // same.
    QTest::newRow("ignored lines differ")
            << plan << QByteArray(plan).replace("<saved>1", "<saved>22") << "<saved>" << true;
    // A line is skipped when it has the prefix in both files. Here one side reads "<stored>", so
    // the difference counts.
    QTest::newRow("ignored prefix on one side only")
            << plan << QByteArray(plan).replace("<saved>", "<stored>") << "<saved>" << false;
    QTest::newRow("one is longer, prefix given") << plan << plan + "<extra/>\n"
                                                 << "<saved>" << false;
    QTest::newRow("prefix is case-sensitive")
            << plan << QByteArray(plan).replace("<saved>1", "<saved>2") << "<SAVED>" << false;
    QTest::newRow("empty files") << QByteArray() << QByteArray() << QString() << true;
}

void TestFiles::sameFileContents()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(QString, ignorePrefix);
    QFETCH(bool, same);

    writeBytes(path("compare-a.txt"), a);
    writeBytes(path("compare-b.txt"), b);
    // Asked both ways round, since the order of the two files must not matter.
    QCOMPARE(::sameFileContents(path("compare-a.txt"), path("compare-b.txt"), ignorePrefix), same);
    QCOMPARE(::sameFileContents(path("compare-b.txt"), path("compare-a.txt"), ignorePrefix), same);
    QVERIFY(!::sameFileContents(path("compare-a.txt"), path("missing.txt"), ignorePrefix));
}

void TestFiles::spreadsheetFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("spreadsheet");

    QTest::newRow("upper case") << "/data/Guests.XLSX" << true;
    QTest::newRow("old format") << "guests.xls" << true;
    // Blanks around the path are ignored, as they may come along with typed or pasted text.
    QTest::newRow("macro book, padded") << "  guests.xlsm  " << true;
    QTest::newRow("csv") << "/data/guests.csv" << false;
    QTest::newRow("suffix only after last dot") << "guests.xls.bak" << false;
    QTest::newRow("no dot") << "xlsx" << false;
}

void TestFiles::spreadsheetFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, spreadsheet);
    QCOMPARE(::isSpreadsheetFile(path), spreadsheet);
    // The suffix test gets the bare ending, so the blanks are trimmed here first. A name without a
    // dot has an empty suffix and is no spreadsheet.
    QCOMPARE(::isSpreadsheetSuffix(QFileInfo(path.trimmed()).suffix()), spreadsheet);
}

void TestFiles::onlyRegularFilesAreRead_data()
{
    // What the path is made into, and the start of the message ("" for a
    // file that is read).
    QTest::addColumn<QString>("kind");
    // "%1" stands for the path. The row for a missing file gives just the beginning, because the
    // rest of that message is not fixed here.
    QTest::addColumn<QString>("message");
    QTest::newRow("regular file") << "file" << "";
    QTest::newRow("link to a file") << "link" << "";
    QTest::newRow("missing") << "missing" << "Unable to read '";
    QTest::newRow("folder") << "folder" << "Unable to read '%1': it is not a file.";
    QTest::newRow("/dev/zero") << "zero" << "Unable to read '%1': it is not a file.";
    QTest::newRow("link to /dev/zero") << "zero link" << "Unable to read '%1': it is not a file.";
    QTest::newRow("FIFO") << "fifo" << "Unable to read '%1': it is not a file.";
    QTest::newRow("65 MB") << "large" << "'%1' is too large to read: 65.0 MB, at most 64 MB.";
}

void TestFiles::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // Each kind gets its own name in the shared folder; the rows for a plain file and /dev/zero
    // replace it.
    QString target = path(QStringLiteral("source-") + kind);
    if (kind == QLatin1String("file") || kind == QLatin1String("link")) {
        writeBytes(path(QStringLiteral("real.csv")), "Ann,Lee\n");
        if (kind == QLatin1String("file"))
            target = path(QStringLiteral("real.csv"));
        else
            QVERIFY(QFile::link(path(QStringLiteral("real.csv")), target));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(target));
    } else if (kind == QLatin1String("zero")) {
        target = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1String("zero link")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), target));
    } else if (kind == QLatin1String("fifo")) {
        // Opening a FIFO for reading blocks until someone writes to it, so the check has to come
        // before the open or this row would hang.
        QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    } else if (kind == QLatin1String("large")) {
        // Sparse: it takes no disk.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 65 << 20 is 68157440 bytes, just over the limit of 64 << 20 = 67108864.
        QVERIFY(file.resize(qint64(65) << 20));
    }
    QByteArray bytes;
    QString reason;
    const bool read = ::readRegularFile(target, &bytes, &reason);
    QCOMPARE(read, message.isEmpty());
    // The check on its own must agree with the reading: an empty problem text means that the file
    // can be read.
    QCOMPARE(::regularFileProblem(target).isEmpty(), message.isEmpty());
    if (read) {
        QCOMPARE(bytes, QByteArray("Ann,Lee\n"));
    } else {
        // Puts the path in for "%1" and cuts at any percent sign still left, so for a folder the
        // whole sentence is compared. On failure the buffer must also stay empty.
        QVERIFY2(reason.startsWith(QString(message).replace(QLatin1String("%1"), target)
                                           .section(QLatin1Char('%'), 0, 0)),
                 qPrintable(reason));
        QVERIFY(bytes.isEmpty());
    }
    // Counting separators never opens what is not a file either.
    if (!read)
        QVERIFY(::delimiterStatistics(target, { QLatin1Char(',') }).isEmpty());
}

void TestFiles::delimiterStatistics_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("commas");
    QTest::addColumn<int>("semicolons");
    QTest::addColumn<bool>("empty");

    // Separators inside quotes count as well: one comma in the first line, two in the second and
    // one in "g,h" make 4.
    QTest::newRow("commas win") << QByteArray("a,b;c\r\nd,e,f\n\"g,h\"") << 4 << 1 << false;
    QTest::newRow("utf-8 text") << QByteArray("N\xc3\xa4me;St\xc3\xa4"
                                              "dt\nA;B\n")
                                << 0 << 2 << false;
    // A file with any content yields a count for each candidate, even 0, whereas an empty file
    // yields an empty map.
    QTest::newRow("only a line break") << QByteArray("\n") << 0 << 0 << false;
    QTest::newRow("empty file") << QByteArray() << 0 << 0 << true;

    const QString text = QStringLiteral("x;y\r\nz;w,v\r\n");
    // The length is given because the bytes are raw data. The mark is FF FE, so each character
    // below follows with its low byte first.
    QByteArray utf16("\xff\xfe", 2);
    for (const QChar c : text) {
        utf16.append(char(c.unicode() & 0xff));
        utf16.append(char(c.unicode() >> 8));
    }
    QTest::newRow("utf-16 with byte-order mark") << utf16 << 1 << 2 << false;
    // Counted in characters: "л" (U+043B) holds the byte of ";".
    QByteArray cyrillic("\xff\xfe", 2);
    // The letter occurs twice in these names, so counting bytes would report two semicolons where
    // there are none.
    for (const QChar c : QStringLiteral("Павел,Волков\r\n")) {
        cyrillic.append(char(c.unicode() & 0xff));
        cyrillic.append(char(c.unicode() >> 8));
    }
    QTest::newRow("utf-16 letters holding separator bytes") << cyrillic << 1 << 0 << false;
    // The literal is split so that the "a" is not read as another hex digit of the last escape.
    QTest::newRow("utf-8 with byte-order mark") << QByteArray("\xef\xbb\xbf" "a;b,c;d") << 1 << 2
                                                << false;
    // Read a megabyte at a time: separators first in a block, and an
    // accent across two blocks before a block of ASCII.
    constexpr int block = 1 << 20;
    // The semicolons fill the first block exactly, so the ten commas open the second one.
    QTest::newRow("blocks of ascii")
            << QByteArray(block, ';') + QByteArray(10, ',') << 10 << block << false;
    // The two bytes of the accent are the last of block one and the first of block two. The
    // semicolons then fill block two, and 1000 pairs follow, so each separator occurs 1048575 +
    // 1000 = 1049575 times.
    QTest::newRow("an accent across blocks")
            << QByteArray(block - 1, ',') + "\xc3\xa4" + QByteArray(block - 1, ';')
                    + QByteArray(",;").repeated(1000)
            << block - 1 + 1000 << block - 1 + 1000 << false;
}

void TestFiles::delimiterStatistics()
{
    QFETCH(QByteArray, content);
    QFETCH(int, commas);
    QFETCH(int, semicolons);
    QFETCH(bool, empty);

    writeBytes(path("guests.csv"), content);
    const QList<QChar> candidates = { QLatin1Char(','), QLatin1Char(';') };
    const QMap<QChar, int> counts = ::delimiterStatistics(path("guests.csv"), candidates);
    if (empty) {
        QVERIFY(counts.isEmpty());
    } else {
        // QMap keeps its keys sorted, and the comma (U+002C) comes before the semicolon (U+003B),
        // so the keys match the order of the list.
        QCOMPARE(counts.keys(), candidates);
        QCOMPARE(counts.value(QLatin1Char(',')), commas);
        QCOMPARE(counts.value(QLatin1Char(';')), semicolons);
    }
    QVERIFY(::delimiterStatistics(path("missing.csv"), candidates).isEmpty());
}

void TestFiles::systemFolders_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("system");
    const QString home = QDir::homePath();
    QTest::newRow("root") << QStringLiteral("/") << true;
    QTest::newRow("etc") << QStringLiteral("/etc") << true;
    // The folder need not exist: lying below a system folder is enough.
    QTest::newRow("deep, missing") << QStringLiteral("/usr/lib/nowhere/else") << true;
    // The dots are resolved before the check. Judged by its beginning, this path would pass as one
    // below /tmp.
    QTest::newRow("dots") << QStringLiteral("/tmp/../var/log") << true;
    QTest::newRow("home") << home << false;
    QTest::newRow("in home") << home + QStringLiteral("/Backups") << false;
    QTest::newRow("tmp") << QStringLiteral("/tmp/backups") << false;
    QTest::newRow("media") << QStringLiteral("/media/usb/backups") << false;
    // Whole folder names are compared, so sharing the first letters with /etc does not count.
    QTest::newRow("etcetera is not etc") << QStringLiteral("/etcetera") << false;
    QTest::newRow("relative") << QStringLiteral("etc") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestFiles::systemFolders()
{
    QFETCH(QString, path);
    QFETCH(bool, system);
    QCOMPARE(::isSystemFolder(path), system);
}

// A link made in an ordinary folder is judged by the place it leads to, while the folder holding
// it stays ordinary.
void TestFiles::systemFolderThroughALink()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("backups"));
    QVERIFY(QFile::link(QStringLiteral("/etc"), link));
    QVERIFY(::isSystemFolder(link));
    QVERIFY(!::isSystemFolder(dir.path()));
}

void TestFiles::hexRoundTrip_data()
{
    QTest::addColumn<QString>("format");
    // Tells whether the pixels must come back unchanged, transparency included. For the other
    // formats the size alone is compared.
    QTest::addColumn<bool>("exact");
    QTest::newRow("PNG") << "PNG" << true;
    QTest::newRow("BMP") << "BMP" << false;
    QTest::newRow("JPG") << "JPG" << false;
}

void TestFiles::hexRoundTrip()
{
    QFETCH(QString, format);
    QFETCH(bool, exact);

    const QImage image = testImage();
    const QString hex = imageToHex(image, format);
    QVERIFY(!hex.isEmpty());
    // The text is lower-case digits in pairs, two for each byte, without any separators.
    QVERIFY(QRegularExpression(QStringLiteral("^([0-9a-f]{2})+$")).match(hex).hasMatch());

    const QImage back = imageFromHex(hex, format);
    QCOMPARE(back.size(), image.size());
    if (exact)
        QCOMPARE(back.convertToFormat(QImage::Format_ARGB32), image);

    // Line breaks and spaces between the digits are skipped.
    QString spaced = hex;
    // Going from the end to the front keeps the positions still to come valid. A position
    // divisible by 20 gets a line break and the others a blank: i = 40 gets a break, i = 30 a
    // blank.
    for (int i = spaced.size() - 10; i > 0; i -= 10)
        spaced.insert(i, i % 20 ? QStringLiteral(" ") : QStringLiteral("\n"));
    QCOMPARE(imageFromHex(spaced, format), back);
}

void TestFiles::hexFailures()
{
    // Encoding failures give an empty text and decoding failures a null image, so callers can test
    // the result without a separate flag.
    QCOMPARE(imageToHex(QImage(), QStringLiteral("PNG")), QString());
    QCOMPARE(imageToHex(testImage(), QStringLiteral("NOPE")), QString());
    QVERIFY(imageFromHex(QString(), QStringLiteral("PNG")).isNull());
    // The two letters are skipped, and the remaining bytes 01 23 are no picture.
    QVERIFY(imageFromHex(QStringLiteral("zz0123"), QStringLiteral("PNG")).isNull());
    // PNG bytes are not a JPEG.
    QVERIFY(imageFromHex(imageToHex(testImage(), QStringLiteral("PNG")), QStringLiteral("JPG"))
                    .isNull());
}

// The quick reading of hex digits gives what Qt's gives, whatever the text.
void TestFiles::bytesFromHexAsQtReadsHex_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("lower case") << QStringLiteral("0a1b2c3d4e5f6789");
    QTest::newRow("upper case") << QStringLiteral("0A1B2C3D4E5FFF00");
    // With an odd count the first digit stands alone: "abc" gives the bytes 0a and bc.
    QTest::newRow("odd count") << QStringLiteral("abc");
    QTest::newRow("other characters") << QStringLiteral("0a 1b\n2c-3d");
    QTest::newRow("letters past f") << QStringLiteral("0g1h");
    // Neither letter is a hex digit after the conversion to Latin-1, where the second one turns
    // into a question mark, so both are skipped.
    QTest::newRow("other scripts") << QStringLiteral("0a\u00e91b\u4e2d");
    // The blank does not count towards the pairs: "1 23" reads as 123 and gives 01 and 23.
    QTest::newRow("odd count with others") << QStringLiteral("1 23");
}

void TestFiles::bytesFromHexAsQtReadsHex()
{
    QFETCH(QString, text);
    QCOMPARE(bytesFromHex(text), QByteArray::fromHex(text.toLatin1()));
}

void TestFiles::decodePictureAccepts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");
    // The memory the decoded picture may take. The rows that are about something else pass -1,
    // with which the same JPEG is accepted.
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<bool>("decoded");

    const QByteArray svgStart = "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"4\" "
                                "height=\"2\">";
    const QByteArray square = "<rect width=\"4\" height=\"2\" fill=\"red\"/></svg>";
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        testImage().save(&buffer, "JPG");
    }
    QTest::newRow("JPEG named JPG") << jpeg << QStringLiteral("JPG") << qint64(-1) << true;
    QTest::newRow("JPEG, no name") << jpeg << QString() << qint64(-1) << true;
    // The test image needs 7 * 5 * 4 = 140 bytes once decoded, which is more than the 100 allowed.
    QTest::newRow("JPEG over the memory allowed") << jpeg << QString() << qint64(100) << false;
    QTest::newRow("self-contained SVG")
            << svgStart + square << QStringLiteral("SVG") << qint64(-1) << true;
    QTest::newRow("SVG drawing a local file")
            << svgStart + "<image xlink:href=\"file:///etc/hostname\" width=\"4\" height=\"2\"/>"
                    + square
            << QStringLiteral("SVG") << qint64(-1) << false;
    // Blanks around the equals sign and single quotes are valid XML, so the check must recognise
    // the reference in this spelling too. No format is named here.
    QTest::newRow("SVG drawing a relative file")
            << svgStart + "<image href = 'photo.png' width=\"4\" height=\"2\"/>" + square
            << QString() << qint64(-1) << false;
    QTest::newRow("SVG with a style from elsewhere")
            << svgStart + "<style>rect { fill: url(http://example.invalid/a#p) }</style>" + square
            << QStringLiteral("SVG") << qint64(-1) << false;
    // An entity declaration is enough for refusal, although this one is not even used in the
    // drawing.
    QTest::newRow("SVG with an entity") << "<!DOCTYPE svg [<!ENTITY e \"x\">]>" + svgStart + square
                                        << QStringLiteral("SVG") << qint64(-1) << false;
    // The check reads what the picture's reader reads: the characters, in
    // whatever encoding they are written.
    const QByteArray outside = svgStart
            + "<image xlink:href=\"file:///etc/hostname\" width=\"4\" height=\"2\"/>" + square;
    // The last value tells whether a byte-order mark is written. The big-endian rows go without,
    // so the encoding has to be found from the bytes or the declaration.
    const QList<std::tuple<const char *, QStringConverter::Encoding, bool>> encodings = {
        { "UTF-16LE", QStringConverter::Utf16LE, true },
        { "UTF-16BE", QStringConverter::Utf16BE, false },
        { "UTF-32LE", QStringConverter::Utf32LE, true },
        { "UTF-32BE", QStringConverter::Utf32BE, false },
    };
    for (const auto &[name, encoding, mark] : encodings) {
        QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom
                                              : QStringConverter::Flag::Default);
        // The declaration names the encoding really used and is itself encoded along with the
        // drawing.
        const QString declared = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>")
                                         .arg(QLatin1String(name));
        QTest::addRow("SVG drawing a local file in %s", name)
                << QByteArray(encoder(declared + QString::fromUtf8(outside))) << QStringLiteral("SVG")
                << qint64(-1) << false;
    }
    // Its declaration names an encoding that reads the same bytes otherwise:
    // in UTF-7, "+AGg-" is an "h", so the reader sees an href that the bytes
    // as they look do not show.
    const QByteArray utf7 = "<?xml version=\"1.0\" encoding=\"UTF-7\"?>";
    QTest::newRow("SVG drawing a local file, hidden by its declared encoding")
            << utf7 + svgStart
                    + "<image xlink:+AGg-ref=\"file:///etc/hostname\" width=\"4\" height=\"2\"/>"
                    + square
            << QStringLiteral("SVG") << qint64(-1) << false;
    // Declaring an unusual encoding is no reason for refusal by itself: the decoded text refers to
    // nothing outside.
    QTest::newRow("self-contained SVG in a declared encoding")
            << utf7 + svgStart + "<!-- +AGg- -->" + square << QStringLiteral("SVG") << qint64(-1)
            << true;
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QTest::newRow("self-contained SVG in UTF-16")
            << QByteArray(utf16(QString::fromUtf8(svgStart + square))) << QStringLiteral("SVG")
            << qint64(-1) << true;
    // What cannot be decoded cannot be checked.
    QTest::newRow("SVG that does not decode")
            << svgStart + "<!-- \xff\xfe -->" + square << QStringLiteral("SVG") << qint64(-1)
            << false;
    // The drawing itself is harmless, but a declared encoding that cannot be decoded leaves
    // nothing to check, so it is refused.
    QTest::newRow("SVG in an encoding no reader knows")
            << "<?xml version=\"1.0\" encoding=\"x-none\"?>" + svgStart + square
            << QStringLiteral("SVG") << qint64(-1) << false;
    // Not one of the formats pictures come in.
    QByteArray xpm = "/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #ff0000\", \"a\"};\n";
    QTest::newRow("XPM") << xpm << QString() << qint64(-1) << false;
}

void TestFiles::decodePictureAccepts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    QFETCH(qint64, maxBytes);
    QFETCH(bool, decoded);

    // Starts at -1 so that a cost left unset cannot pass. A decoded picture costs four bytes a
    // pixel: 4 * 2 * 4 = 32 for the SVG rows.
    qint64 cost = -1;
    const QImage image = decodePicture(bytes, format, maxBytes, &cost);
    QCOMPARE(!image.isNull(), decoded);
    if (decoded)
        QCOMPARE(cost, qint64(image.width()) * image.height() * 4);
}

void TestFiles::writablePictureFormat()
{
    // Formats that pictures are not written in, and an empty name, fall back to PNG. JPG and BMP
    // are kept.
    QCOMPARE(::writablePictureFormat(QStringLiteral("GIF")), QStringLiteral("PNG"));
    QCOMPARE(::writablePictureFormat(QStringLiteral("SVG")), QStringLiteral("PNG"));
    QCOMPARE(::writablePictureFormat(QString()), QStringLiteral("PNG"));
    QCOMPARE(::writablePictureFormat(QStringLiteral("JPG")), QStringLiteral("JPG"));
    QCOMPARE(::writablePictureFormat(QStringLiteral("BMP")), QStringLiteral("BMP"));
}

void TestFiles::pixmapFromMimeData()
{
    // The file measures 20 by 10 and the image data 3 by 4, so the size of the result tells which
    // of the two was used.
    QImage fileImage(20, 10, QImage::Format_RGB32);
    fileImage.fill(Qt::green);
    const QString pictureFile = path("room.plan.PNG");
    QVERIFY(fileImage.save(pictureFile, "PNG"));
    QVERIFY(fileImage.save(path("second.png"), "PNG"));
    writeBytes(path("notes.txt"), "text");
    writeBytes(path("broken.png"), "not a picture");

    QImage webImage(3, 4, QImage::Format_RGB32);
    webImage.fill(Qt::blue);

    {
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(pictureFile) });
        // Both sources are offered, and the single local file has to win.
        data.setImageData(webImage);
        QCOMPARE(imageFilePathFromMimeData(&data), pictureFile);
        const MNPixmap pixmap = ::pixmapFromMimeData(&data);
        QCOMPARE(pixmap.size(), QSize(20, 10));
        // The name ends at the first dot, so "room.plan.PNG" becomes "room", and the format comes
        // without one.
        QCOMPARE(pixmap.name(), QStringLiteral("room"));
        QCOMPARE(pixmap.format(), QStringLiteral("PNG"));
    }
    {
        // Two files: neither is used, the data's image is.
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(pictureFile), QUrl::fromLocalFile(path("second.png")) });
        data.setImageData(webImage);
        QCOMPARE(imageFilePathFromMimeData(&data), QString());
        const MNPixmap pixmap = ::pixmapFromMimeData(&data);
        QCOMPARE(pixmap.size(), QSize(3, 4));
        QCOMPARE(pixmap.name(), QStringLiteral("webimage"));
    }
    {
        QMimeData data;
        // The suffix promises a picture but the contents do not decode, so the image data steps in
        // under its stock name.
        data.setUrls({ QUrl::fromLocalFile(path("broken.png")) });
        data.setImageData(webImage);
        QCOMPARE(::pixmapFromMimeData(&data).name(), QStringLiteral("webimage"));
    }
    const QList<QUrl> nothingUsable = {
        QUrl::fromLocalFile(path("notes.txt")),
        QUrl::fromLocalFile(path("absent.png")),
        QUrl(QStringLiteral("https://example.com/a.png")),
    };
    // No image data is set here, so a text file, a missing file and a web address each give a null
    // pixmap.
    for (const QUrl &url : nothingUsable) {
        QMimeData data;
        data.setUrls({ url });
        QCOMPARE(imageFilePathFromMimeData(&data), QString());
        QVERIFY(::pixmapFromMimeData(&data).isNull());
    }
    QVERIFY(::pixmapFromMimeData(nullptr).isNull());
    {
        // A pipe named like a picture is passed over at once, and an SVG
        // named like one is not drawn.
        const QString pipe = path("pipe.png");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        writeBytes(path("drawing.png"),
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                   "<rect width=\"4\" height=\"4\"/></svg>");
        // In both cases the image data is used instead, which the name "webimage" shows.
        for (const QString &name : { pipe, path("drawing.png") }) {
            QMimeData data;
            data.setUrls({ QUrl::fromLocalFile(name) });
            data.setImageData(webImage);
            QCOMPARE(::pixmapFromMimeData(&data).name(), QStringLiteral("webimage"));
        }
    }

    // One list for every reader of dropped files: whatever the image reader
    // takes, never a text or SVG file.
    QVERIFY(isPictureSuffix(QStringLiteral("GIF")));
    QVERIFY(isPictureSuffix(QStringLiteral("jpg")));
    QVERIFY(!isPictureSuffix(QStringLiteral("svg")));
    QVERIFY(!isPictureSuffix(QStringLiteral("csv")));
    QVERIFY(!isPictureSuffix(QString()));
}

void TestFiles::cachedPixmap()
{
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = path("icon.png");
    QVERIFY(image.save(file));

    const QPixmap first = ::cachedPixmap(file);
    QCOMPARE(first.size(), QSize(5, 5));
    // With the file gone, an equal cache key shows that the second call returned the stored pixmap
    // and did not load it again.
    QVERIFY(QFile::remove(file));
    QCOMPARE(::cachedPixmap(file).cacheKey(), first.cacheKey());

    // A failure is remembered as well.
    const QString later = path("later.png");
    QVERIFY(::cachedPixmap(later).isNull());
    QVERIFY(image.save(later));
    // The file is there by now, yet the answer stays null, so a picture added later under a path
    // already asked for does not appear.
    QVERIFY(::cachedPixmap(later).isNull());
}

void TestFiles::findIdenticalPixmap()
{
    // One picture differs in size, one in a single corner pixel and one in nothing but its name.
    MNPixmap wide = solidPixmap(6, 4, Qt::red);
    MNPixmap red = solidPixmap(4, 4, Qt::red, QStringLiteral("other name"));
    QImage dottedImage(4, 4, QImage::Format_RGB32);
    dottedImage.fill(Qt::red);
    dottedImage.setPixelColor(3, 3, Qt::black);
    MNPixmap dotted = pixmapFromImage(dottedImage, QString(), QString());

    const MNPixmap wanted = solidPixmap(4, 4, Qt::red, QStringLiteral("wanted"));
    QCOMPARE(::findIdenticalPixmap(wanted, {}), nullptr);
    QCOMPARE(::findIdenticalPixmap(wanted, { &wide, &dotted }), nullptr);
    // Null entries are passed over, and the result points at the caller's own object. It is
    // therefore valid just as long as that object is.
    QCOMPARE(::findIdenticalPixmap(wanted, { nullptr, &wide, &dotted, &red }), &red);
}

void TestFiles::indexOfSamePixmap()
{
    const QList<MNPixmap> list = {
        solidPixmap(4, 4, Qt::blue),
        solidPixmap(4, 4, Qt::red, QStringLiteral("x")),
        solidPixmap(4, 4, Qt::red, QStringLiteral("y")),
        MNPixmap(),
    };
    // Two entries have these pixels, and the first, at index 1, is returned whatever its name.
    QCOMPARE(::indexOfSamePixmap(solidPixmap(4, 4, Qt::red, QStringLiteral("z")), list), 1);
    // A null pixmap matches another null one, so looking for it finds the empty entry and not -1.
    QCOMPARE(::indexOfSamePixmap(list.at(3), list), 3);
    QCOMPARE(::indexOfSamePixmap(solidPixmap(4, 4, Qt::green), list), -1);
    QCOMPARE(::indexOfSamePixmap(list.at(0), {}), -1);
}

void TestFiles::samplePlansAreCopiedOnce()
{
    QTemporaryDir from;
    QTemporaryDir to;
    QVERIFY(from.isValid() && to.isValid());
    writeBytes(from.filePath(QStringLiteral("wedding.mn")), "shipped");
    writeBytes(from.filePath(QStringLiteral("gala.mn")), "gala");
    writeBytes(from.filePath(QStringLiteral("readme.txt")), "not a plan");
    writeBytes(from.filePath(QStringLiteral("Place cards.mns")), "design");
    // The source is made read-only, as installed files may be. The copy must not inherit that, or
    // the user could not save changes to it.
    QVERIFY(QFile::setPermissions(from.filePath(QStringLiteral("gala.mn")), QFile::ReadOwner));
    // The user's own changes to a sample are never overwritten.
    writeBytes(to.filePath(QStringLiteral("wedding.mn")), "edited by the user");

    // The count covers new copies: "gala.mn" and "Place cards.mns". The wedding plan is already
    // there and the text file is not a sample.
    QCOMPARE(installSamplePlans(from.path(), to.path()), 2);
    QCOMPARE(readAll(to.filePath(QStringLiteral("wedding.mn"))), QByteArray("edited by the user"));
    QCOMPARE(readAll(to.filePath(QStringLiteral("Place cards.mns"))), QByteArray("design"));
    QCOMPARE(readAll(to.filePath(QStringLiteral("gala.mn"))), QByteArray("gala"));
    QVERIFY(QFileInfo(to.filePath(QStringLiteral("gala.mn"))).isWritable());
    QVERIFY(!QFileInfo::exists(to.filePath(QStringLiteral("readme.txt"))));
    // Calling it again copies nothing, so it can be repeated, and a missing source folder is
    // treated as having no samples.
    QCOMPARE(installSamplePlans(from.path(), to.path()), 0);
    QCOMPARE(installSamplePlans(from.filePath(QStringLiteral("missing")), to.path()), 0);
}

// The pixmap tests need a running QGuiApplication, so the GUI-less main used by tests without
// pictures would not do here.
MN_TEST_MAIN(TestFiles)
#include "tst_files.moc"

// The stationery layout library: its line format, the merge of the shipped
// update file, geometry matching, and the layout element's ranges.
#include "mnstationerydocument.h"
#include "mnstationerylayoutlibrary.h"
#include "mnxmldocument.h"
#include "mntestmain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

// Checks a library of sheet layouts through its public calls: single lines parsed and written
// back, whole files loaded, merged with an update file and saved, and layouts matched by their
// measurements. The file tests use a temporary folder and compare raw bytes, so line ends count
// too. The date handed to load() steers the merge: an update file newer than it is read, and a
// successful merge moves the date on. The last test reads layouts from XML instead. The
// declaration here lets QTest carry a layout as a column value.
Q_DECLARE_METATYPE(MNStationeryLayout)

namespace {

// Thirteen fields in fixed order: manufacturer, type, name, page width and height, item width and
// height, left and top margin, horizontal and vertical gap, items across and down.
const char AcmeLayoutLine[] = "Acme^Label^L100^210^297^63.5^38.1^7.25^15.15^2.5^0^3^7";

// A file that cannot be opened gives the same empty array as an empty file. Opening without text
// mode keeps CR LF as two bytes, which the comparisons rely on.
QByteArray layoutFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content, since WriteOnly truncates. It does not create the folder, which must
// exist by then. A failed check returns from this helper only, and the calling test goes on to its
// next statement.
void writeLayoutFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The gaps are not set here, so they keep the defaults of the layout type, which come out as 0 in
// the written lines. Tests that need another key change the manufacturer or name afterwards.
MNStationeryLayout layoutOf(double pw, double ph, double iw, double ih, double lm, double tm,
                            int across, int down, const QString &type = QStringLiteral("Label"))
{
    MNStationeryLayout l;
    l.manufacturer = QStringLiteral("Acme");
    l.type = type;
    l.name = QStringLiteral("X");
    l.pageWidth = pw;
    l.pageHeight = ph;
    l.itemWidth = iw;
    l.itemHeight = ih;
    l.leftMargin = lm;
    l.topMargin = tm;
    l.itemsAcross = across;
    l.itemsDown = down;
    return l;
}

} // namespace

// QTest runs the private slots in the order they are declared and calls a slot's _data partner
// first to fill its table of rows.
class TestStationeryLayouts : public QObject
{
    Q_OBJECT
private slots:
    void parseLine_data();
    void parseLine();
    void writtenForm();
    void writeReportsFailure();
    void writeKeepsUnusableLines();
    void hostileLibraries_data();
    void hostileLibraries();
    void libraryTooLargeIsLeftAlone();
    void mergeUpdateFile();
    void updateFileItsMarkContradictsIsNotMerged();
    void shippedLayouts();
    void matching_data();
    void matching();
    void layoutElementRanges();
};

void TestStationeryLayouts::parseLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("written");

    const QString acme = QString::fromLatin1(AcmeLayoutLine);
    QTest::newRow("all fields") << acme << true << acme;
    QTest::newRow("with CR") << acme + "\r" << true << acme;
    QTest::newRow("fourteenth field ignored") << acme + "^extra" << true << acme;
    // Empty fields are skipped rather than kept in place, so this line counts twelve fields, one
    // short of a layout.
    QTest::newRow("empty type drops a field")
            << "Acme^^L100^210^297^63.5^38.1^7.25^15.15^2.5^0^3^7" << false << "";
    // A gap that is not a number becomes 0 and the line is still accepted, whereas a size or count
    // of 0 in the next rows rejects it.
    QTest::newRow("letters read as 0")
            << "Acme^Label^L100^210^297^63.5^38.1^7.25^15.15^gap^0^3^7" << true
            << "Acme^Label^L100^210^297^63.5^38.1^7.25^15.15^0^0^3^7";
    QTest::newRow("zero page width skipped")
            << "Acme^Label^L100^0^297^63.5^38.1^7.25^15.15^2.5^0^3^7" << false << "";
    QTest::newRow("negative item height skipped")
            << "Acme^Label^L100^210^297^63.5^-38.1^7.25^15.15^2.5^0^3^7" << false << "";
    QTest::newRow("no items across skipped")
            << "Acme^Label^L100^210^297^63.5^38.1^7.25^15.15^2.5^0^0^7" << false << "";
    // The width is cut to 1000 while the line is parsed, so 100000 does not survive a round trip.
    QTest::newRow("huge width written short")
            << "Acme^Label^L100^100000^297^63.5^38.1^7.25^15.15^2.5^0^3^7" << true
            << "Acme^Label^L100^1000^297^63.5^38.1^7.25^15.15^2.5^0^3^7";
}

void TestStationeryLayouts::parseLine()
{
    QFETCH(QString, line);
    QFETCH(bool, added);
    QFETCH(QString, written);

    MNStationeryLayoutLibrary library;
    QCOMPARE(library.parseLine(line), added);
    QCOMPARE(library.layouts().size(), added ? 1 : 0);
    // A rejected line leaves nothing to write back, and constFirst() needs a list that is not
    // empty.
    if (!added)
        return;
    QCOMPARE(MNStationeryLayoutLibrary::lineFor(library.layouts().constFirst()), written);
    // Only rows that begin with the complete sample line have these values: the plain one, the one
    // with CR and the one with an extra field. For the CR row, itemsDown also shows that the line
    // end is not taken into the last number.
    if (line.startsWith(QString::fromLatin1(AcmeLayoutLine))) {
        const MNStationeryLayout &l = library.layouts().constFirst();
        QCOMPARE(l.manufacturer, QStringLiteral("Acme"));
        QCOMPARE(l.type, QStringLiteral("Label"));
        QCOMPARE(l.name, QStringLiteral("L100"));
        QCOMPARE(l.pageWidth, 210.0);
        QCOMPARE(l.pageHeight, 297.0);
        QCOMPARE(l.itemWidth, 63.5);
        QCOMPARE(l.itemHeight, 38.1);
        QCOMPARE(l.leftMargin, 7.25);
        QCOMPARE(l.topMargin, 15.15);
        QCOMPARE(l.hGap, 2.5);
        QCOMPARE(l.vGap, 0.0);
        QCOMPARE(l.itemsAcross, 3);
        QCOMPARE(l.itemsDown, 7);
        QCOMPARE(library.manufacturers(), QStringList{ "Acme" });
        QCOMPARE(library.types(), QStringList{ "Label" });
    }
}

// Lengths in six significant digits, lines ending CR LF, in the file and in
// the plan's layout element.
void TestStationeryLayouts::writtenForm()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MNStationeryLayoutLibrary library;
    // addLayout() takes the width as it is, unlike parseLine(), which would cut it to 1000. That
    // leaves a number too long for six digits, so the file gets 1e+05, while 215.9 is written
    // unchanged.
    MNStationeryLayout wide = layoutOf(100000, 215.9, 63.5, 38.1, 0, 0, 1, 1);
    library.addLayout(wide);
    library.addLayout(layoutOf(210, 297, 70, 40, 0, 0, 3, 7));
    const QString path = dir.filePath("stationery.txt");
    QVERIFY(library.write(path));
    QCOMPARE(layoutFileBytes(path),
             QByteArray("Acme^Label^X^1e+05^215.9^63.5^38.1^0^0^0^0^1^1\r\n"
                        "Acme^Label^X^210^297^70^40^0^0^0^0^3^7\r\n"));

    MNStationeryDocument design;
    design.setLayout(wide);
    MNXMLDocument xml;
    QDomElement root = xml.createElement(QStringLiteral("stationery"));
    xml.appendChild(root);
    design.writeXml(xml, root);
    const QDomElement layout = MNXMLDocument::childElement(root, QStringLiteral("layout"));
    // The attribute is read raw here, so the plus sign of 1e+05 shows in its percent-encoded form,
    // %2B.
    QCOMPARE(layout.attribute(QStringLiteral("page_width")), QStringLiteral("1e%2B05"));
}

void TestStationeryLayouts::writeReportsFailure()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MNStationeryLayoutLibrary library;
    library.addLayout(layoutOf(210, 297, 70, 40, 0, 0, 3, 7));
    // A folder where the file should be: nothing can replace it.
    const QString path = dir.filePath("stationery.txt");
    QVERIFY(QDir(dir.path()).mkdir("stationery.txt"));
    QString error;
    QVERIFY(!library.write(path, &error));
    QVERIFY(!error.isEmpty());
    // The failed save must also leave the folder in place, not remove it to make room.
    QVERIFY(QFileInfo(path).isDir());
}

void TestStationeryLayouts::writeKeepsUnusableLines()
{
    // Lines that give no layout are the user's all the same: a save writes
    // them back where they were, and a new layout still comes last.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString user = dir.filePath("stationery.txt");
    // A page width of 0 makes this line unusable although it has all thirteen fields; the next one
    // fails for having too few.
    const QByteArray noSize = "Acme^Label^L0^0^297^63.5^38.1^7.25^15.15^2.5^0^3^7";
    const QByteArray shortLine = "Acme^Label^only a few fields";
    // The first line ends in LF alone and the text closes with a blank line. The save below ends
    // each line with CR LF and drops the blank one.
    writeLayoutFile(user, shortLine + "\n" + AcmeLayoutLine + "\r\n" + noSize + "\r\n\r\n");
    QDateTime last = QDateTime::currentDateTime();
    MNStationeryLayoutLibrary library;
    // The update path names no file, so only the user's lines are loaded.
    QVERIFY(library.load(user, dir.filePath("none.txt"), last));
    QCOMPARE(library.layouts().size(), 1);
    MNStationeryLayout added = layoutOf(210, 297, 70, 40, 0, 0, 3, 7);
    added.manufacturer = QStringLiteral("Zeta");
    library.addLayout(added);
    QVERIFY(library.write(user));
    // The unusable lines keep their places on either side of the good one. lineFor() gives no line
    // end, so it is added here.
    QCOMPARE(layoutFileBytes(user),
             shortLine + "\r\n" + AcmeLayoutLine + "\r\n" + noSize + "\r\n"
                     + MNStationeryLayoutLibrary::lineFor(added).toUtf8() + "\r\n");
}

// Libraries built to take the reader's time or the window's: a line far
// longer than any layout's and more layouts than a list can show. Each is
// read quickly, what is not listed is said, and a save writes every line back.
void TestStationeryLayouts::hostileLibraries_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("problem");

    const QByteArray acme = QByteArray(AcmeLayoutLine) + "\r\n";
    // The long line, 8,388,608 bytes in its name alone, stands between two good ones. A count of 2
    // shows that reading goes on after it, and that two lines with the same key in the user's file
    // are both listed.
    QTest::newRow("a layout named by 8 MB")
            << acme + "Acme^Label^" + QByteArray(8 << 20, 'n')
                    + "^210^297^63.5^38.1^7.25^15.15^2.5^0^3^7\r\n" + acme
            << 2
            << QStringLiteral("1 line(s) of '%1' are longer than any layout's (%2 characters)")
                       .arg(QStringLiteral("%1"), QLocale().toString(2000));
    QByteArray many;
    // With the limit at 20,000 this makes 50,000 lines, which leaves the 30,000 that the message
    // reports as not listed.
    const int count = MNStationeryLayoutLibrary::MaximumLayouts + 30000;
    // The longest line takes 58 bytes, so 64 for each avoids growing the array again and again.
    many.reserve(qsizetype(count) * 64);
    for (int i = 0; i < count; ++i)
        many += "Acme^Label^L" + QByteArray::number(i) + "^210^297^63.5^38.1^7.25^15.15^2.5^0^3^7\r\n";
    QTest::newRow("50,000 layouts")
            << many << MNStationeryLayoutLibrary::MaximumLayouts
            << QStringLiteral("'%1' holds more than %2 layouts: only the first %2 are listed, the "
                              "other %3 stay in the file.")
                       .arg(QStringLiteral("%1"), QLocale().toString(20000),
                            QLocale().toString(30000));
}

void TestStationeryLayouts::hostileLibraries()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, listed);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString user = dir.filePath("stationery.txt");
    writeLayoutFile(user, bytes);
    // A newer shipped file is not merged into a library not read whole.
    const QString update = dir.filePath("stationery_update.txt");
    writeLayoutFile(update, "Zeta^Card^Z5^148^210^70^50^4^5^0^0^2^4\r\n");
    // A date far in the past makes the update file count as newer, so only the unfinished read can
    // keep its layout out.
    QDateTime last(QDate(2000, 1, 1), QTime(0, 0));

    MNStationeryLayoutLibrary library;
    // load() still returns true here; the trouble is told through readProblem() instead.
    QVERIFY(library.load(user, update, last));
    QCOMPARE(library.layouts().size(), listed);
    QVERIFY2(library.readProblem().contains(problem.arg(QDir::toNativeSeparators(user))),
             qPrintable(library.readProblem()));
    QCOMPARE(library.findLayout("Zeta", "Card", "Z5"), -1);
    // Checked before and after the save: loading must not touch the file, and saving must give
    // back the long line and the unlisted layouts as well.
    QCOMPARE(layoutFileBytes(user), bytes);
    QVERIFY(library.write(user));
    QCOMPARE(layoutFileBytes(user), bytes);
}

void TestStationeryLayouts::libraryTooLargeIsLeftAlone()
{
    // Over the size any file is read to: refused whole, said so, and never
    // replaced by the little a save would hold.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString user = dir.filePath("stationery.txt");
    {
        // The inner block closes the file before the library opens it. Growing it with resize()
        // reaches 67,108,865 bytes, one over 64 MB, without writing them all from here.
        QFile file(user);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(AcmeLayoutLine) + "\r\n");
        QVERIFY(file.resize((qint64(64) << 20) + 1));
    }
    QDateTime last = QDateTime::currentDateTime();
    MNStationeryLayoutLibrary library;
    // A refused file does not make load() fail, so callers have to look at readProblem() to tell
    // it from an empty library.
    QVERIFY(library.load(user, dir.filePath("none.txt"), last));
    QVERIFY(library.layouts().isEmpty());
    QVERIFY2(library.readProblem().contains("is too large to read"),
             qPrintable(library.readProblem()));
    // Gives the save something to write, so that its refusal comes from the earlier failed read
    // and not from an empty list.
    library.addLayout(layoutOf(210, 297, 70, 40, 0, 0, 3, 7));
    QString error;
    QVERIFY(!library.write(user, &error));
    QVERIFY(error.contains("could not be read"));
    QCOMPARE(QFileInfo(user).size(), (qint64(64) << 20) + 1);
}

void TestStationeryLayouts::mergeUpdateFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The data folder does not exist yet, so the first load has to create it. The direct writes to
    // this path further down depend on that.
    const QString user = dir.filePath("data/stationery.txt");
    const QString update = dir.filePath("stationery_update.txt");
    writeLayoutFile(update, "Acme^Label^L100^210^297^60^30^0^0^0^0^3^9\n"
                            "Acme^Card^C1^210^297^105^74^0^0^0^0^2^4\r\n");

    // First run: the shipped file becomes the user's and counts as merged.
    QDateTime last(QDate(2000, 1, 1), QTime(0, 0));
    MNStationeryLayoutLibrary first;
    QVERIFY(first.load(user, update, last));
    QCOMPARE(first.layouts().size(), 2);
    // The date was in 2000, so a value within the last minute shows that load() set it to about
    // now.
    QVERIFY(last > QDateTime::currentDateTime().addSecs(-60));
    // The copy is byte for byte: the first line keeps its bare LF, although a save would have
    // written CR LF.
    QCOMPARE(layoutFileBytes(user), layoutFileBytes(update));

    // The user changes a layout; a newer update file comes with the same
    // key and a new one: the user's key wins, the new one is appended.
    writeLayoutFile(user, QByteArray(AcmeLayoutLine) + "\r\n");
    writeLayoutFile(update, "Acme^Label^L100^210^297^60^30^0^0^0^0^3^9\n"
                            "  Zeta^Badge^B2^210^297^90^55^0^0^0^0^2^5  \n");
    // The first load moved the date to about now, so it is set back a day to make the file just
    // written clearly newer.
    last = QDateTime::currentDateTime().addDays(-1);
    MNStationeryLayoutLibrary merged;
    QVERIFY(merged.load(user, update, last));
    QCOMPARE(merged.layouts().size(), 2);
    // 63.5 is the user's width; the update file has 60 under the same manufacturer, type and name.
    QCOMPARE(merged.layouts().at(0).itemWidth, 63.5);
    QCOMPARE(merged.layouts().at(1).manufacturer, QStringLiteral("Zeta"));
    // The appended line has lost the spaces around it, and the merge has already saved the file
    // without a call to write().
    QCOMPARE(layoutFileBytes(user), QByteArray(AcmeLayoutLine) + "\r\n"
                     "Zeta^Badge^B2^210^297^90^55^0^0^0^0^2^5\r\n");

    // Not newer than the last merge: the update file is not looked at.
    writeLayoutFile(update, "New^Badge^N1^210^297^90^55^0^0^0^0^2^5\n");
    // Tomorrow's date makes the file just written count as old, without waiting or changing file
    // times.
    last = QDateTime::currentDateTime().addDays(1);
    const QDateTime unchanged = last;
    MNStationeryLayoutLibrary notNewer;
    QVERIFY(notNewer.load(user, update, last));
    QCOMPARE(notNewer.layouts().size(), 2);
    QCOMPARE(last, unchanged);

    // Nothing new in a newer file: the user's file stays as it was.
    writeLayoutFile(update, QByteArray(AcmeLayoutLine) + "\n");
    last = QDateTime::currentDateTime().addDays(-1);
    const QByteArray before = layoutFileBytes(user);
    MNStationeryLayoutLibrary same;
    QVERIFY(same.load(user, update, last));
    QCOMPARE(layoutFileBytes(user), before);
    // The date moves on even when nothing was added, so the same update file is not read again at
    // the next start.
    QVERIFY(last > QDateTime::currentDateTime().addSecs(-60));

    // Neither file: an empty library.
    MNStationeryLayoutLibrary none;
    // Two missing files are no error: load() returns true and there is nothing to list.
    QVERIFY(none.load(dir.filePath("no/stationery.txt"), dir.filePath("none.txt"), last));
    QVERIFY(none.layouts().isEmpty());
}

// A delivered file whose UTF-16 mark stands before UTF-8 text is not read
// as the letters the mark would make of it: the problem is said with its
// line, the user's file and the date of the last merge stay, and the file's
// layouts come once it is mended.
void TestStationeryLayouts::updateFileItsMarkContradictsIsNotMerged()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString user = dir.filePath("stationery.txt");
    const QString update = dir.filePath("stationery_update.txt");
    writeLayoutFile(user, QByteArray(AcmeLayoutLine) + "\r\n");
    // Lines of an even number of bytes: their CR LF pairs into U+0A0D.
    const QByteArray zeta = "Zeta^Badge^B2^210^297^90^55^0^0^0^0^2^50";
    QCOMPARE(zeta.size() % 2, 0);
    writeLayoutFile(update, "\xff\xfe" + zeta + "\r\n");

    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    QDateTime last = start;
    MNStationeryLayoutLibrary library;
    QVERIFY(library.load(user, update, last));
    QCOMPARE(library.layouts().size(), 1);
    QVERIFY2(library.readProblem().contains("Line 1 is not valid UTF-16LE text."),
             qPrintable(library.readProblem()));
    QVERIFY(library.readProblem().contains("The layouts that come with the program are not added."));
    // Had the date moved on, the mended file could count as already merged and its layouts would
    // never arrive.
    QCOMPARE(last, start);
    QCOMPARE(layoutFileBytes(user), QByteArray(AcmeLayoutLine) + "\r\n");

    // The same text without the two bytes of the mark. The date variable still holds yesterday, so
    // this file is newer.
    writeLayoutFile(update, zeta + "\r\n");
    MNStationeryLayoutLibrary mended;
    QVERIFY(mended.load(user, update, last));
    QCOMPARE(mended.readProblem(), QString());
    QCOMPARE(mended.layouts().size(), 2);
    QCOMPARE(mended.layouts().at(1).itemsDown, 50);
    QVERIFY(last > start);
}

void TestStationeryLayouts::shippedLayouts()
{
    // The layouts beside the program reach a new user's library whole.
    const QString shipped = QStringLiteral(MN_PROGRAM_DIR "/stationery_update.txt");
    QVERIFY2(QFileInfo::exists(shipped), qPrintable(shipped));
    const QList<QByteArray> lines = layoutFileBytes(shipped).split('\n');
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDateTime last(QDate(2000, 1, 1), QTime(0, 0));
    MNStationeryLayoutLibrary library;
    QVERIFY(library.load(dir.filePath("stationery.txt"), shipped, last));
    QVERIFY(library.layouts().size() >= 10);
    // Splitting at LF leaves an empty piece after a final line break, so ten lines give eleven
    // pieces and ten layouts. Beyond that, each line must yield a layout.
    QCOMPARE(library.layouts().size(), int(lines.size()) - (lines.constLast().isEmpty() ? 1 : 0));
    for (int i = 0; i < library.layouts().size(); ++i) {
        const MNStationeryLayout &l = library.layouts().at(i);
        // Written back as shipped, with one key each and every item on the page.
        QCOMPARE(MNStationeryLayoutLibrary::lineFor(l).toUtf8() + "\r", lines.at(i));
        // With two layouts under one key, the search could not return the right index for both.
        QCOMPARE(library.findLayout(l.manufacturer, l.type, l.name), i);
        // The right margin is taken to equal the left one. The sample line at the top would just
        // fit: 2 * 7.25 + 3 * 63.5 + 2 * 2.5 = 210. The extra 0.01 absorbs rounding.
        QVERIFY2(l.leftMargin * 2 + l.itemsAcross * l.itemWidth + (l.itemsAcross - 1) * l.hGap
                         <= l.pageWidth + 0.01,
                 qPrintable(l.name));
        QVERIFY2(l.topMargin * 2 + l.itemsDown * l.itemHeight + (l.itemsDown - 1) * l.vGap
                         <= l.pageHeight + 0.01,
                 qPrintable(l.name));
    }
    // A new design is one whole A4 page, which a page layout names.
    QVERIFY(library.matchingLayoutIndex(MNStationeryLayout()) >= 0);
}

void TestStationeryLayouts::matching_data()
{
    QTest::addColumn<MNStationeryLayout>("library");
    QTest::addColumn<MNStationeryLayout>("shown");
    QTest::addColumn<bool>("matches");

    const MNStationeryLayout labels = layoutOf(210, 297, 63.5, 38.1, 7.25, 15.15, 3, 7);
    MNStationeryLayout near = labels;
    // Two measurements are off by 0.41, one up and one down, and the layouts still match: the
    // tolerance holds for each value by itself and differences are not summed.
    near.itemWidth += 0.41;
    near.topMargin -= 0.41;
    MNStationeryLayout off = labels;
    off.leftMargin += 0.42;
    MNStationeryLayout fewer = labels;
    // The counts must be equal; the tolerance is for lengths only.
    fewer.itemsDown = 6;
    const MNStationeryLayout page = layoutOf(210, 297, 210, 297, 0, 0, 1, 1);
    MNStationeryLayout pageNear = page;
    pageNear.pageWidth = 210.3;

    QTest::newRow("same") << labels << labels << true;
    QTest::newRow("within 0.41") << labels << near << true;
    QTest::newRow("0.42 off") << labels << off << false;
    QTest::newRow("other count") << labels << fewer << false;
    // A layout with one item as large as its page matches only if its type is "page" in any letter
    // case, so a full-page card is not mistaken for a plain page.
    QTest::newRow("whole page of type page")
            << layoutOf(210, 297, 210, 297, 0, 0, 1, 1, "page") << pageNear << true;
    QTest::newRow("whole page of type Page")
            << layoutOf(210, 297, 210, 297, 0, 0, 1, 1, "Page") << page << true;
    QTest::newRow("whole page of type Card")
            << layoutOf(210, 297, 210, 297, 0, 0, 1, 1, "Card") << page << false;
}

void TestStationeryLayouts::matching()
{
    QFETCH(MNStationeryLayout, library);
    QFETCH(MNStationeryLayout, shown);
    QFETCH(bool, matches);

    MNStationeryLayoutLibrary lib;
    // An unrelated layout goes in first, so a correct match has index 1 and an answer of 0 would
    // show up as wrong.
    MNStationeryLayout other = layoutOf(100, 100, 50, 50, 0, 0, 2, 2);
    other.name = QStringLiteral("Other");
    lib.addLayout(other);
    lib.addLayout(library);
    QCOMPARE(lib.matchingLayoutIndex(shown), matches ? 1 : -1);
    QCOMPARE(lib.findLayout("Acme", library.type, "X"), 1);
    // Searching by key respects letter case, unlike the page type in matching.
    QCOMPARE(lib.findLayout("acme", library.type, "X"), -1);
}

// Sizes a file gives are kept within what the canvas can draw.
void TestStationeryLayouts::layoutElementRanges()
{
    struct Case
    {
        const char *attributes;
        double pageWidth;
        double itemHeight;
        int across;
    };
    // Missing or unreadable values, "nan" among them, fall back to the defaults of 210, 297 and 1.
    // Readable ones are moved to the nearest limit: -4 becomes 0.001, 500 items become 99, and
    // 1e%2B05 is decoded to 100000 and then cut to 1000. A size of 0 is raised here, whereas in a
    // library line it rejects the layout.
    const Case cases[] = {
        { "", 210, 297, 1 },
        { "page_width=\"x\"", 210, 297, 1 },
        { "page_width=\"0\" item_height=\"-4\" items_across=\"0\"", 0.001, 0.001, 1 },
        { "page_width=\"1e%2B05\" item_height=\"nan\" items_across=\"500\"", 1000, 297, 99 },
        { "page_width=\"148\" item_height=\"38.1\" items_across=\"3\"", 148, 38.1, 3 },
    };
    for (const Case &c : cases) {
        MNXMLDocument xml;
        // One arg() call does not look again at the text it puts in, so the %2 inside 1e%2B05 is
        // left alone.
        QVERIFY(xml.setContent(QStringLiteral("<stationery><layout %1/></stationery>")
                                       .arg(QLatin1String(c.attributes))));
        MNStationeryDocument design;
        bool aligned = false;
        design.readXml(xml, xml.documentElement(), true, aligned);
        const MNStationeryLayout &l = design.layout();
        // QCOMPARE allows doubles a tiny relative difference, so the limits need not be bit-exact.
        QCOMPARE(l.pageWidth, c.pageWidth);
        QCOMPARE(l.itemHeight, c.itemHeight);
        QCOMPARE(l.itemsAcross, c.across);
    }
}

MN_TEST_GUILESS_MAIN(TestStationeryLayouts)
#include "tst_stationerylayouts.moc"

// Themes of colours and fonts: the line format, the user's file seeded from
// and merged with the program's, and rewrites that never lose a theme.
#include "mnthemes.h"
#include "mnsampletheme.h"
#include "mntestmain.h"
#include "mntestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

// The tests take two routes through the theme code. The first group turns a theme into one text
// line and back with the functions of MNThemes, with no file involved. The others give an
// MNThemeLibrary a user's file and a program's file in a temporary folder, call it, and compare
// the bytes left on disk as well as what it returned. Each test makes its own folder and library,
// so none depends on another having run. Where the expected bytes hold theme lines, themeLine
// writes them, so lineFormat and shippedThemes are what pin the format itself.
class tst_Themes : public QObject
{
    Q_OBJECT
private slots:
    void lineFormat();
    void roundTrip();
    void hugeFontsAreBounded();
    void shortLines_data();
    void shortLines();
    void names_data();
    void names();
    void seedAndMerge();
    void mergeKnowsNamesInAnyCase_data();
    void mergeKnowsNamesInAnyCase();
    void unreadableDeliveredThemesTriedAgain();
    void shippedThemes();
    void saveReplacesCaseInsensitively();
    void removeKeepsOtherLines();
    void failedWriteKeepsFile();
    void hostileThemeFiles();
    void textureTooLargeIsSaid();
};

namespace {

// The two point sizes differ on purpose: 28 or 16 tells which font field a parsed font came from,
// which shortLines relies on.
MNTheme themesSample(const QString &name)
{
    MNTheme theme = sampleTheme(name);
    theme.tableFont.setPointSize(28);
    theme.seatFont.setPointSize(16);
    return theme;
}

// A file that cannot be opened reads as empty, the same as an empty one. The file is opened
// without the Text flag, so the CR LF endings reach the comparisons as they are on disk.
QByteArray themesRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file. The data is flushed when the QFile goes out of scope, so the library
// may read the path as soon as this returns. The folder has to exist already. A failed QVERIFY
// leaves just this helper: the calling test is marked as failed but runs on.
void themesWrite(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QStringList themesNames(const QStringList &lines)
{
    QStringList names;
    for (const QString &line : lines)
        names << MNThemes::themeLineName(line);
    return names;
}

} // namespace

void tst_Themes::lineFormat()
{
    // The caret in the name is the point: it also separates the fields, so a name written as it
    // stands would give 13 fields and shift each one after it.
    const QString line = MNThemes::themeLine(themesSample(QStringLiteral("Pa^stel")));
    const QStringList fields = line.split(QLatin1Char('^'));
    QCOMPARE(fields.size(), 12);
    QCOMPARE(fields.at(0), QStringLiteral("Pastel"));
    QCOMPARE(fields.at(1), QStringLiteral("255,255,255,234,234,234,0"));
    QCOMPARE(fields.at(2), QStringLiteral("214,214,214,255"));
    // The room fill as the plan file writes an opaque solid white.
    QCOMPARE(fields.at(5), QStringLiteral("255,255,255,255,255,255,0"));
    QCOMPARE(fields.at(10), QStringLiteral("10,20,30,255"));
    QFont seat;
    // The last field is QFont's own text form, which has commas inside it, so a line may be split
    // into fields at carets and nowhere else.
    QVERIFY(seat.fromString(fields.at(11)));
    QCOMPARE(seat.pointSize(), 16);
}

void tst_Themes::roundTrip()
{
    MNTheme saved = themesSample(QStringLiteral("Tex"));
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(QColor(1, 2, 3));
    // The slash in the picture's name is deliberate. Slashes part the pieces of a texture inside
    // its field, so the name has to come back as "tilea.png". That changed name is also why this
    // fill is compared piece by piece below and not with the equality used for the other fills.
    saved.insideFill = MNGradient(MNPixmap(QPixmap::fromImage(image), QStringLiteral("tile/a.png"),
                                           QStringLiteral("PNG")),
                                  0.5, true);
    // Both colours are translucent, unlike the fills that lineFormat checks, so the alpha values
    // have to go through the line too.
    saved.seatsFill = MNGradient(QColor(10, 20, 30, 40), QColor(50, 60, 70, 80), 3);
    MNTheme read;
    QVERIFY(MNThemes::parseThemeLine(MNThemes::themeLine(saved), read));
    QCOMPARE(read.name, saved.name);
    QVERIFY(read.tablesFill == saved.tablesFill);
    QVERIFY(read.seatsFill == saved.seatsFill);
    QCOMPARE(read.insideFill.kind(), int(MNGradient::Texture));
    // PNG loses nothing, so a pixel of the evenly filled picture must come back with exactly its
    // colour.
    QCOMPARE(read.insideFill.texture().toImage().pixelColor(3, 3), QColor(1, 2, 3));
    QCOMPARE(read.insideFill.texture().name(), QStringLiteral("tilea.png"));
    QCOMPARE(read.outsideColour, saved.outsideColour);
    QCOMPARE(read.selectedColour, saved.selectedColour);
    QCOMPARE(read.tableFont, saved.tableFont);
    QCOMPARE(read.seatFont, saved.seatFont);
}

// The fonts use one unit each because QFont holds either a point size or a pixel size, and the two
// have separate limits: 90000 points come back as 1000 and 500000 pixels as 2000. The rest of the
// font, here its family, is left as it was.
void tst_Themes::hugeFontsAreBounded()
{
    MNTheme saved = themesSample(QStringLiteral("Huge"));
    saved.tableFont.setPointSize(90000);
    saved.seatFont.setPixelSize(500000);
    MNTheme read;
    QVERIFY(MNThemes::parseThemeLine(MNThemes::themeLine(saved), read));
    QCOMPARE(read.tableFont.pointSize(), 1000);
    QCOMPARE(read.seatFont.pixelSize(), 2000);
    QCOMPARE(read.tableFont.family(), saved.tableFont.family());
}

void tst_Themes::shortLines_data()
{
    QTest::addColumn<int>("fields");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("selectedValid");
    QTest::addColumn<int>("seatPointSize");

    QTest::newRow("12 fields") << 12 << true << true << 16;
    QTest::newRow("11: the table font seats") << 11 << true << true << 28;
    // With ten fields the line ends before the selected colour, the field at index 10. The parser
    // answers false, yet it has filled in the theme as far as the line goes, with the table font's
    // 28 points standing in for the seat font.
    QTest::newRow("10: no selected colour") << 10 << false << false << 28;
}

void tst_Themes::shortLines()
{
    QFETCH(int, fields);
    QFETCH(bool, listed);
    QFETCH(bool, selectedValid);
    QFETCH(int, seatPointSize);
    const QStringList all = MNThemes::themeLine(themesSample(QStringLiteral("S")))
                                    .split(QLatin1Char('^'));
    MNTheme read;
    // The short line is cut from a complete one, so the number of fields is the sole difference
    // between the rows.
    QCOMPARE(MNThemes::parseThemeLine(all.mid(0, fields).join(QLatin1Char('^')), read), listed);
    QCOMPARE(read.selectedColour.isValid(), selectedValid);
    QCOMPARE(read.seatFont.pointSize(), seatPointSize);
}

void tst_Themes::names_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");

    QTest::newRow("plain") << "Gold" << "Gold";
    QTest::newRow("trimmed") << "  Gold " << "Gold";
    // Trimming comes first and finds carets at both ends, so it takes nothing away. Dropping the
    // carets afterwards bares the two inner spaces, which stay in the saved name.
    QTest::newRow("carets dropped after trimming") << "^ Go^ld ^" << " Gold ";
    QTest::newRow("only carets: invalid") << "^^^" << "";
}

void tst_Themes::names()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QCOMPARE(MNThemes::cleanThemeName(typed), saved);
}

// Takes one library through a first start, the user's own edits, a newer program file and a start
// with nothing new. The steps build on each other: lastMerge is passed by reference and carried
// along, and the user's file keeps what the step before left in it.
void tst_Themes::seedAndMerge()
{
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("user/themes_v2.txt"));
    const QString update = dir.filePath(QStringLiteral("themes_update_v2.txt"));
    MNThemeLibrary library(user, update);
    // Blue is written before Alpha so that two orders can be told apart: the returned list is
    // sorted by name, while the seeded file keeps the order of the program's file.
    themesWrite(update, (MNThemes::themeLine(themesSample(QStringLiteral("Blue"))) + "\r\n"
                         + MNThemes::themeLine(themesSample(QStringLiteral("Alpha"))) + "\r\n")
                                .toUtf8());
    QDir().mkpath(QFileInfo(user).absolutePath());

    // First start: the user's file is the program's.
    QDateTime lastMerge(QDate(2000, 1, 1), QTime(0, 0));
    QCOMPARE(themesNames(library.populate(lastMerge)), QStringList({"Alpha", "Blue"}));
    QCOMPARE(themesRead(user), themesRead(update));
    QVERIFY(lastMerge > QDateTime(QDate(2020, 1, 1), QTime(0, 0)));

    // The user keeps a version of a shipped name and deletes another.
    MNTheme mine = themesSample(QStringLiteral("BLUE"));
    mine.outsideColour = QColor(1, 1, 1);
    QVERIFY(library.saveTheme(mine));
    // The name is given in another case than the one in the file, and the removal still has to
    // find it. After it the user's file holds BLUE alone.
    QVERIFY(library.removeTheme(QStringLiteral("alpha")));

    // A newer program file: only names the list lacks are added.
    themesWrite(update, (MNThemes::themeLine(themesSample(QStringLiteral("blue"))) + "\r\n"
                         + MNThemes::themeLine(themesSample(QStringLiteral("Alpha"))) + "\r\n"
                         + MNThemes::themeLine(themesSample(QStringLiteral("Coral"))) + "\r\n")
                                .toUtf8());
    // Dating the last merge ten seconds before the file's own time makes the file count as newer
    // without waiting for the clock to move on.
    lastMerge = QFileInfo(update).lastModified().addSecs(-10);
    // Alpha is back although the user removed it: the merge looks at the names now in the list and
    // keeps no record of removals. The delivered "blue" is left out because BLUE already holds
    // that name.
    QCOMPARE(themesNames(library.populate(lastMerge)), QStringList({"Alpha", "BLUE", "Coral"}));
    MNTheme blue;
    QVERIFY(library.findTheme(QStringLiteral("Blue"), blue));
    // The sample's colour here would mean that the delivered theme had replaced the user's.
    QCOMPARE(blue.outsideColour, QColor(1, 1, 1));

    // Not newer than the last merge: nothing more is added.
    const QByteArray before = themesRead(user);
    QCOMPARE(library.populate(lastMerge).size(), 3);
    QCOMPARE(themesRead(user), before);
}

void tst_Themes::mergeKnowsNamesInAnyCase_data()
{
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("delivered");
    QTest::addColumn<bool>("added");
    QTest::newRow("ASCII, other case") << QStringLiteral("GARDEN") << QStringLiteral("garden")
                                       << false;
    QTest::newRow("accented, other case") << QStringLiteral("ÉTÉ") << QStringLiteral("été")
                                          << false;
    // A capital whose small letter is two characters: the names differ in length.
    QTest::newRow("dotted capital I") << QStringLiteral("İZMIR") << QStringLiteral("i̇zmir")
                                      << false;
    // One name is the beginning of the other, which a comparison of prefixes would take for the
    // same theme.
    QTest::newRow("longer name") << QStringLiteral("Garden") << QStringLiteral("Gardens")
                                 << true;
    // Equal lengths and a difference in the first letter alone: neither the length nor the ending
    // may decide.
    QTest::newRow("same length, other name") << QStringLiteral("Garden")
                                             << QStringLiteral("Harden") << true;
}

// A delivered theme is added only when the user's file has no theme of its
// name in any case, among many themes of other names.
void tst_Themes::mergeKnowsNamesInAnyCase()
{
    QFETCH(QString, mine);
    QFETCH(QString, delivered);
    QFETCH(bool, added);
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("themes_v2.txt"));
    const QString update = dir.filePath(QStringLiteral("themes_update_v2.txt"));
    QString userText;
    // The 200 themes make the merge find the matching name among many. With the user's own theme
    // the file holds 201, and one more if the delivered theme is added.
    for (int i = 0; i < 200; ++i)
        userText += MNThemes::themeLine(themesSample(QStringLiteral("Other %1").arg(i)))
                + QStringLiteral("\r\n");
    userText += MNThemes::themeLine(themesSample(mine)) + QStringLiteral("\r\n");
    themesWrite(user, userText.toUtf8());
    themesWrite(update, (MNThemes::themeLine(themesSample(delivered)) + "\r\n").toUtf8());
    QFile(update).setFileTime(QDateTime::currentDateTime().addSecs(60),
                              QFileDevice::FileModificationTime);

    MNThemeLibrary library(user, update);
    QDateTime lastMerge(QDate(2000, 1, 1), QTime(0, 0));
    const QStringList names = themesNames(library.populate(lastMerge));
    QCOMPARE(names.size(), added ? 202 : 201);
    // QStringList::contains heeds case, so "garden" is not found through the user's "GARDEN", and
    // a duplicate that slipped in would show.
    QCOMPARE(names.contains(delivered), added);
    QVERIFY(names.contains(mine));
    // The list returned and the file must agree: an added theme is written to the user's file and
    // a known one leaves no trace there.
    QCOMPARE(themesRead(user).contains(delivered.toUtf8()), added);
}

// A delivered file that cannot be read leaves the date of the last merge,
// so its themes come once it can be.
void tst_Themes::unreadableDeliveredThemesTriedAgain()
{
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("themes_v2.txt"));
    const QString update = dir.filePath(QStringLiteral("themes_update_v2.txt"));
    MNThemeLibrary library(user, update);
    themesWrite(user, (MNThemes::themeLine(themesSample(QStringLiteral("Mine"))) + "\r\n").toUtf8());
    const QByteArray coral = MNThemes::themeLine(themesSample(QStringLiteral("Coral"))).toUtf8();
    // The first line is a good theme; the zero byte comes in the line after it. The file is
    // refused as a whole, so Coral is not taken from it either.
    themesWrite(update, coral + "\r\nab" + QByteArray(1, '\0') + "c\r\n");
    QFile(update).setFileTime(QDateTime::currentDateTime().addSecs(60),
                              QFileDevice::FileModificationTime);

    const QDateTime start(QDate(2000, 1, 1), QTime(0, 0));
    QDateTime lastMerge = start;
    QString warning;
    QCOMPARE(themesNames(library.populate(lastMerge, &warning)), QStringList({"Mine"}));
    // Had the date moved on, the repaired file could count as already merged and Coral would be
    // missed for good.
    QCOMPARE(lastMerge, start);
    QVERIFY(warning.contains(update));

    themesWrite(update, coral + "\r\n");
    QFile(update).setFileTime(QDateTime::currentDateTime().addSecs(60),
                              QFileDevice::FileModificationTime);
    // Cleared by hand so that the check below speaks of the second call alone.
    warning.clear();
    QCOMPARE(themesNames(library.populate(lastMerge, &warning)), QStringList({"Coral", "Mine"}));
    QVERIFY(warning.isEmpty());
    QVERIFY(lastMerge > start);
}

void tst_Themes::shippedThemes()
{
    // The themes beside the program reach a new user's list whole.
    const QString shipped = QStringLiteral(MN_PROGRAM_DIR "/themes_update_v2.txt");
    QVERIFY2(QFileInfo::exists(shipped), qPrintable(shipped));
    QTemporaryDir dir;
    MNThemeLibrary library(dir.filePath(QStringLiteral("themes_v2.txt")), shipped);
    QDateTime lastMerge(QDate(2000, 1, 1), QTime(0, 0));
    const QStringList listed = library.populate(lastMerge);
    QVERIFY(listed.size() >= 4);
    QCOMPARE(themesRead(dir.filePath(QStringLiteral("themes_v2.txt"))), themesRead(shipped));
    for (const QString &line : listed) {
        // All twelve fields, read back to the same line.
        QCOMPARE(line.split(QLatin1Char('^')).size(), 12);
        MNTheme theme;
        QVERIFY(MNThemes::parseThemeLine(line, theme));
        QVERIFY(theme.selectedColour.isValid() && theme.outsideColour.isValid());
        // Writing the parsed theme must give the same characters, so a shipped line has to be in
        // exactly the form themeLine writes. A font size above the limits, for one, would be
        // reduced and fail here.
        QCOMPARE(MNThemes::themeLine(theme), line);
    }
}

void tst_Themes::saveReplacesCaseInsensitively()
{
    QTemporaryDir dir;
    MNThemeLibrary library(dir.filePath(QStringLiteral("themes_v2.txt")), QString());
    QVERIFY(library.saveTheme(themesSample(QStringLiteral("Night"))));
    QVERIFY(library.saveTheme(themesSample(QStringLiteral("Day"))));
    // Night is older than Day in the file, so replacing it in place and moving it to the end leave
    // different orders.
    MNTheme changed = themesSample(QStringLiteral("NIGHT"));
    changed.tableTextColour = QColor(9, 9, 9);
    QVERIFY(library.saveTheme(changed));

    const QByteArray data = themesRead(library.userFile());
    // Splitting at the line feed leaves the carriage return at the end of each piece and an empty
    // piece after the last line, hence the checks of how the lines begin.
    const QList<QByteArray> lines = data.split('\n');
    // Two lines, each ending in CR LF, the saved one moved to the end.
    QCOMPARE(data.count("\r\n"), 2);
    QVERIFY(lines.at(0).startsWith("Day^"));
    QVERIFY(lines.at(1).startsWith("NIGHT^"));
    MNTheme read;
    QVERIFY(library.findTheme(QStringLiteral("night"), read));
    QCOMPARE(read.tableTextColour, QColor(9, 9, 9));
}

void tst_Themes::removeKeepsOtherLines()
{
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("themes_v2.txt"));
    const QString a = MNThemes::themeLine(themesSample(QStringLiteral("A")));
    const QString b = MNThemes::themeLine(themesSample(QStringLiteral("B")));
    // Two copies of theme A surround an empty line, a line too short to be a theme and theme B.
    // Removing "a" must take both copies and leave the other three lines byte for byte, even those
    // that are no themes.
    themesWrite(user, (a + "\r\n\r\nshort^line\r\n" + b + "\r\n" + a + "\r\n").toUtf8());
    MNThemeLibrary library(user, QString());
    QVERIFY(library.removeTheme(QStringLiteral("a")));
    QCOMPARE(themesRead(user), (QString("\r\nshort^line\r\n") + b + "\r\n").toUtf8());
    // Nothing to drop: the file is not rewritten.
    const QDateTime written = QFileInfo(user).lastModified();
    // Removing a name that is not there counts as success, since the file is already as asked.
    QVERIFY(library.removeTheme(QStringLiteral("zzz")));
    QCOMPARE(QFileInfo(user).lastModified(), written);
}

void tst_Themes::failedWriteKeepsFile()
{
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("themes_v2.txt"));
    const QString a = MNThemes::themeLine(themesSample(QStringLiteral("A")));
    themesWrite(user, (a + "\r\n").toUtf8());
    // The temporary file of the rewrite cannot be made where a plain file
    // stands in for its folder, whatever the user's rights.
    const QString blocked = dir.filePath(QStringLiteral("blocker/themes_v2.txt"));
    themesWrite(dir.filePath(QStringLiteral("blocker")), "x");
    QString error;
    QVERIFY(!MNThemeLibrary(blocked, QString()).saveTheme(themesSample(QStringLiteral("A")), &error));
    QCOMPARE(error, QStringLiteral("Unable to write theme to '%1'").arg(blocked));
    // Saving over an existing theme writes the new file in one piece.
    MNTheme changed = themesSample(QStringLiteral("a"));
    changed.outsideColour = QColor(2, 3, 4);
    QVERIFY(MNThemeLibrary(user, QString()).saveTheme(changed));
    QCOMPARE(themesRead(user), (MNThemes::themeLine(changed) + "\r\n").toUtf8());
    // The two files are "blocker" and the themes. Hidden files are counted as well, so a temporary
    // file left over from a rewrite would show.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() == 2);
}

// Theme files built to take the reader's time or the window's: a line longer
// than any theme's and a name longer than any typed. Neither is listed, the
// user is told, and a save keeps them in the file.
void tst_Themes::hostileThemeFiles()
{
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("themes_v2.txt"));
    MNThemeLibrary library(user, dir.filePath(QStringLiteral("none.txt")));
    const QByteArray plain = MNThemes::themeLine(themesSample(QStringLiteral("Plain"))).toUtf8();
    // The name is short and the fields after the run of digits are those of a good theme, so the
    // length of the line is what keeps it off the list.
    const QByteArray longLine = "Long^"
            + QByteArray(MNThemeLibrary::MaxLineLength, '1') + plain.mid(plain.indexOf('^'));
    // One character over the limit is the shortest name that has to be refused; the rest of the
    // line is a good theme's.
    const QByteArray longName = QByteArray(MNThemeLibrary::MaxNameLength + 1, 'n')
            + plain.mid(plain.indexOf('^'));
    const QByteArray bytes = plain + "\r\n" + longLine + "\r\n" + longName + "\r\n";
    themesWrite(user, bytes);

    QDateTime lastMerge(QDate(2000, 1, 1), QTime(0, 0));
    QString unlisted;
    QCOMPARE(themesNames(library.populate(lastMerge, nullptr, &unlisted)),
             QStringList { "Plain" });
    // The message is compared by its beginning, and a failure prints at most 200 characters of it.
    QVERIFY2(unlisted.startsWith(QStringLiteral("2 theme(s) of '%1' are not listed")
                                         .arg(QDir::toNativeSeparators(user))),
             qPrintable(unlisted.left(200)));

    QVERIFY(library.saveTheme(themesSample(QStringLiteral("Added"))));
    // The old bytes come first and unchanged: saving adds its line after them and carries along
    // the two lines that the list leaves out.
    QCOMPARE(themesRead(user),
             bytes + MNThemes::themeLine(themesSample(QStringLiteral("Added"))).toUtf8() + "\r\n");
}

void tst_Themes::textureTooLargeIsSaid()
{
    // A theme whose table fill is a 20000 x 20000 texture: loaded with a
    // plain fill, and why is said.
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("themes_v2.txt"));
    MNThemeLibrary library(user, dir.filePath(QStringLiteral("none.txt")));
    MNTheme saved = themesSample(QStringLiteral("Tiles"));
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.fill(QColor(9, 8, 7));
    saved.tablesFill = MNGradient(
            MNPixmap(QPixmap::fromImage(tile), QStringLiteral("t"), QStringLiteral("PNG")), 1.0,
            false);
    QString line = MNThemes::themeLine(saved);
    // The hex of the picture is found by position. Field 1 is the table fill; its first seven
    // values, 0 to 6, are those a plain fill has too, so the texture is value 7, and the hex is
    // the second of that value's pieces between slashes.
    const QString smallHex = line.split(QLatin1Char('^'))
                                     .at(1)
                                     .split(QLatin1Char(','))
                                     .at(7)
                                     .split(QLatin1Char('/'))
                                     .at(1);
    // Just the picture is exchanged, so the line stays well formed. At four bytes a pixel, 20000 x
    // 20000 would need 1,600,000,000 bytes once decoded, which is why its size has to be judged
    // beforehand.
    line.replace(smallHex, QString::fromLatin1(pngHeaderOnly(20000, 20000).toHex()));
    themesWrite(user, line.toUtf8() + "\r\n");

    MNTheme read;
    QString error;
    QString problem;
    QVERIFY(library.findTheme(QStringLiteral("Tiles"), read, &error, &problem));
    // The two strings have different uses: error is for a theme that could not be had, problem for
    // one that was loaded with something missing.
    QVERIFY(error.isEmpty());
    QVERIFY(read.tablesFill.kind() != MNGradient::Texture);
    // The numbers follow the user's locale, with its group separators, so the expected text is
    // built through QLocale too.
    QCOMPARE(problem, QStringLiteral("The texture of the tables' fill cannot be shown: its picture "
                                     "of %1 x %1 pixels is too large to be shown.")
                              .arg(QLocale().toString(20000)));
    // A texture that can be shown says nothing.
    themesWrite(user, MNThemes::themeLine(saved).toUtf8() + "\r\n");
    // The same string is passed again while it still holds the first message, so a theme without a
    // problem must empty it.
    QVERIFY(library.findTheme(QStringLiteral("Tiles"), read, &error, &problem));
    QCOMPARE(read.tablesFill.kind(), int(MNGradient::Texture));
    QCOMPARE(problem, QString());
}

MN_TEST_MAIN(tst_Themes)
#include "tst_themes.moc"

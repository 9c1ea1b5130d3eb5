// Every text file the program reads is decoded alike (a byte-order mark,
// UTF-16 without one, else the chosen or declared encoding), and a file it
// adds to keeps the encoding it was read in.
#include "mnimportmapping.h"
#include "mnimportsource.h"
#include "mnsampletheme.h"
#include "mnstationerylayoutlibrary.h"
#include "mntestmain.h"
#include "mntextfileencoding.h"
#include "mnthemes.h"
#include "mnvcardreader.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Letters of Latin-1 and, from where Windows-1252 differs from it
// (0x80-0x9F), curly quotes and the euro sign: an 8-bit file read as
// Latin-1 would give control characters for them.
const QString encodingsName = QString::fromUtf8("M\xc3\xbcller Zo\xc3\xab \xe2\x80\x9c"
                                                "Bo\xe2\x80\x9d O\xe2\x80\x99Neil "
                                                "\xe2\x82\xac\xe2\x80\x98");

// The text in the named encoding, with or without its mark.
QByteArray encodingsBytes(const QString &text, const QByteArray &encoding, bool mark)
{
    // QStringEncoder is sure to know the Unicode encodings and Latin-1 but not Windows-1252, hence
    // the separate function. That encoding has no byte-order mark, so the mark argument has no
    // effect here. The result is used unchecked: the text must consist of letters Windows-1252
    // has.
    if (encoding == "windows-1252")
        return *encodeWindows1252(text);
    // Without WriteBom the encoder writes no mark, so the rows without one get the bare letters.
    QStringEncoder encoder(encoding.constData(), mark ? QStringConverter::Flag::WriteBom
                                                      : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

void encodingsWrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY leaves with a plain return, so it can stand only in a function returning void, and
    // it ends this helper, not the test that called it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed when it goes out of scope, before the caller hands the path
    // to a reader.
    file.write(bytes);
}

QByteArray encodingsRead(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives no bytes, and the caller's comparison with the expected
    // text then fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What follows the manufacturer on a layout line, the fields parted by "^". A name put in front
// makes a full line. As a plain char array it can be added to bytes directly and to a QString by
// way of QLatin1String.
const char encodingsLayoutTail[] = "^Label^L100^210^297^63.5^38.1^7.25^15.15^2.5^0^3^7";

} // namespace

class tst_TextEncodings : public QObject
{
    Q_OBJECT
private slots:
    void everyReaderDecodesAlike_data();
    void everyReaderDecodesAlike();
    void fileAddedToKeepsItsEncoding_data();
    void fileAddedToKeepsItsEncoding();
    void everyReaderNamesTheLineItCannotDecode_data();
    void everyReaderNamesTheLineItCannotDecode();
    void everyReaderRefusesAMarkItsBytesContradict_data();
    void everyReaderRefusesAMarkItsBytesContradict();
    void largeSourcesReadAsDecodedWhole_data();
    void largeSourcesReadAsDecodedWhole();
};

void tst_TextEncodings::everyReaderDecodesAlike_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<QString>("name");
    // Hundreds of letters whose UTF-16 holds no zero byte, first in the file
    // where the reader takes its name first.
    const QString letters = QString(300, QChar(0x5c71)) + encodingsName;
    // The mark of UTF-32LE is FF FE 00 00 and begins with that of UTF-16LE, FF FE, so the longer
    // one has to be recognised first. In the rows of 300 letters U+5C71 is stored as the bytes 71
    // and 5C, so looking for zero bytes at the start finds nothing.
    const QList<std::tuple<const char *, QByteArray, bool, QString>> encodings {
        { "UTF-8", "UTF-8", false, encodingsName },
        { "UTF-8 with mark", "UTF-8", true, encodingsName },
        { "UTF-16LE with mark", "UTF-16LE", true, encodingsName },
        { "UTF-16BE with mark", "UTF-16BE", true, encodingsName },
        { "UTF-16LE", "UTF-16LE", false, encodingsName },
        { "UTF-16BE", "UTF-16BE", false, encodingsName },
        { "UTF-16LE, 300 letters first", "UTF-16LE", false, letters },
        { "UTF-16BE, 300 letters first", "UTF-16BE", false, letters },
        { "UTF-32LE with mark", "UTF-32LE", true, encodingsName },
        { "Windows-1252", "windows-1252", false, encodingsName },
    };
    // Five readers by ten encodings make fifty rows; the test picks its branch by the reader's
    // name, so a name changed here has to be changed there too.
    for (const char *reader : { "delimited text", "vCard", "stationery layouts", "themes",
                                "mappings" }) {
        for (const auto &[row, encoding, mark, name] : encodings)
            QTest::addRow("%s, %s", reader, row)
                    << QString::fromLatin1(reader) << encoding << mark << name;
    }
}

void tst_TextEncodings::everyReaderDecodesAlike()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, encoding);
    QFETCH(bool, mark);
    QFETCH(QString, name);
    // The directory and the file in it are removed at the end of the row, so no row sees the file
    // of another.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    // Windows-1252 cannot be told by a mark, so the branches differ in how the reader learns of
    // it: as an argument, as a CHARSET, or in the XML declaration. Layouts and themes get no hint
    // and have to find it from the bytes.
    const bool eightBit = encoding == "windows-1252";
    if (reader == QLatin1String("delimited text")) {
        // The name stands first, so in the rows of 300 letters the file opens with them and not
        // with ASCII, which would show zero bytes at once.
        const QString content = QStringLiteral("%1,3\nname,table\n").arg(name);
        encodingsWrite(path, encodingsBytes(content, encoding, mark));
        // An 8-bit file is read in the encoding chosen for it.
        QString problem;
        // UTF-8 is the choice for the UTF-16 and UTF-32 rows too: what the bytes themselves show
        // has to win over the chosen encoding.
        const std::optional<QString> text = readTextSourceFile(
                path, eightBit ? MNTextEncoding::System : MNTextEncoding::Utf8, &problem);
        QVERIFY2(text, qPrintable(problem));
        QCOMPARE(*text, content);
    } else if (reader == QLatin1String("vCard")) {
        // An 8-bit card declares its character set.
        const QString card = QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nFN%1:%2\r\nEND:VCARD\r\n")
                                     .arg(eightBit ? QStringLiteral(";CHARSET=WINDOWS-1252")
                                                   : QString(),
                                          name);
        QString problem;
        // The vCard reader takes the bytes rather than a path, so this branch writes no file.
        const std::optional<QString> text =
                MNVCardReader::decodeFile(encodingsBytes(card, encoding, mark), &problem);
        QVERIFY2(text, qPrintable(problem));
        QVERIFY2(text->contains(QStringLiteral("FN")) && text->contains(name),
                 qPrintable(*text));
    } else if (reader == QLatin1String("stationery layouts")) {
        encodingsWrite(path, encodingsBytes(name + QLatin1String(encodingsLayoutTail)
                                                    + QLatin1String("\r\n"),
                                            encoding, mark));
        MNStationeryLayoutLibrary library;
        QDateTime lastUpdate = QDateTime::currentDateTime();
        // A true result alone does not show that the file was decoded: load() also returns true
        // for a file it cannot decode. The readProblem() below tells the two apart.
        QVERIFY(library.load(path, QString(), lastUpdate));
        QCOMPARE(library.readProblem(), QString());
        QCOMPARE(library.layouts().size(), 1);
        // The manufacturer is the text before the first "^", so a wrongly decoded letter shows
        // here.
        QCOMPARE(library.layouts().constFirst().manufacturer, name);
    } else if (reader == QLatin1String("themes")) {
        const MNTheme theme = sampleTheme(name);
        // A round trip: the theme is written as one line, read back by populate(), and its name
        // taken out of that line again.
        encodingsWrite(path, encodingsBytes(MNThemes::themeLine(theme) + QLatin1String("\r\n"),
                                            encoding, mark));
        MNThemeLibrary library(path, QString());
        QDateTime lastMerge = QDateTime::currentDateTime();
        const QStringList lines = library.populate(lastMerge);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(MNThemes::themeLineName(lines.constFirst()), name);
    } else {
        // An 8-bit file declares its encoding.
        const QString text = (eightBit ? QStringLiteral("<?xml version=\"1.0\" "
                                                        "encoding=\"windows-1252\"?>\n")
                                       : QString())
                + QStringLiteral("<!DOCTYPE import_map>\n<root><mapping name=\"%1\"><field "
                                 "property_name=\"first_name\" field_index=\"0\"/></mapping>"
                                 "</root>\n")
                          .arg(name);
        // Apart from the 8-bit row the XML has no declaration, so UTF-16 without a mark has to be
        // recognised from the bytes alone.
        encodingsWrite(path, encodingsBytes(text, encoding, mark));
        QList<MNImportMapping> mappings;
        QStringList problems;
        QVERIFY2(readImportMappingFile(path, mappings, &problems),
                 qPrintable(problems.join(QLatin1Char('\n'))));
        QCOMPARE(mappings.size(), 1);
        QCOMPARE(mappings.constFirst().name, name);
    }
}

void tst_TextEncodings::fileAddedToKeepsItsEncoding_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<QString>("added");
    // The encoding and mark the file must have after the addition. They equal those it had before,
    // except in the rows with the Polish name.
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<bool>("writtenMark");
    // Pure ASCII, which all the encodings in these rows can hold.
    const QString plain = QStringLiteral("Added");
    // The first and last letters, U+0141 and U+017A, are missing from Windows-1252, while the
    // second is in it. The literal is broken before the "d" because a hex escape runs on over hex
    // digits: "\xb3d" would be read as one.
    const QString polish = QString::fromUtf8("\xc5\x81\xc3\xb3""d\xc5\xba");
    for (const char *file : { "stationery layouts", "themes" }) {
        const QString name = QString::fromLatin1(file);
        QTest::addRow("%s, UTF-16LE with mark", file)
                << name << QByteArray("UTF-16LE") << true << plain << QByteArray("UTF-16LE") << true;
        QTest::addRow("%s, UTF-16BE", file)
                << name << QByteArray("UTF-16BE") << false << plain << QByteArray("UTF-16BE")
                << false;
        QTest::addRow("%s, Windows-1252", file) << name << QByteArray("windows-1252") << false
                                                << plain << QByteArray("windows-1252") << false;
        // What the 8-bit encoding cannot hold turns the whole file into
        // UTF-8 with a mark, which reads back whole.
        QTest::addRow("%s, Windows-1252 given a Polish name", file)
                << name << QByteArray("windows-1252") << false << polish << QByteArray("UTF-8")
                << true;
    }
}

void tst_TextEncodings::fileAddedToKeepsItsEncoding()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, encoding);
    QFETCH(bool, mark);
    QFETCH(QString, added);
    QFETCH(QByteArray, written);
    QFETCH(bool, writtenMark);
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("user.txt"));
    const QString update = dir.filePath(QStringLiteral("update.txt"));
    QStringList expected;
    if (file == QLatin1String("stationery layouts")) {
        // Put together as text first, so that the same string serves for writing the file and for
        // the expected result.
        const QString first = encodingsName + QLatin1String(encodingsLayoutTail);
        const QString second = added + QLatin1String(encodingsLayoutTail);
        encodingsWrite(user, encodingsBytes(first + QLatin1String("\r\n"), encoding, mark));
        // The update file is UTF-8 in all rows, whatever the user's file is in, so the added line
        // has to be converted on its way into the user's file.
        encodingsWrite(update, (second + QLatin1String("\r\n")).toUtf8());
        MNStationeryLayoutLibrary library;
        // A date long past makes the update file, written a moment ago, newer than the last
        // update, so its layout is merged.
        QDateTime lastUpdate(QDate(2000, 1, 1), QTime(0, 0));
        QString error;
        // There is no separate call to write: load() itself stores the merged layout in the user's
        // file, which is read back below.
        QVERIFY2(library.load(user, update, lastUpdate, &error), qPrintable(error));
        QCOMPARE(library.layouts().size(), 2);
        expected = QStringList { first, second };
    } else {
        MNTheme theme = sampleTheme(encodingsName);
        // The line has to be made before the name changes further down, as the same theme object
        // is used again for the added one.
        const QString first = MNThemes::themeLine(theme);
        encodingsWrite(user, encodingsBytes(first + QLatin1String("\r\n"), encoding, mark));
        MNThemeLibrary library(user, QString());
        theme.name = added;
        QString error;
        // The library has not been asked to read the file before, so saving has to find out its
        // encoding and keep the line already there. The new name makes the theme a second line.
        QVERIFY2(library.saveTheme(theme, &error), qPrintable(error));
        expected = QStringList { first, MNThemes::themeLine(theme) };
    }
    // The bytes are read from disk and not through the library, so that the encoding and the mark
    // actually written can be seen.
    const QByteArray bytes = encodingsRead(user);
    const MNDecodedTextFile decoded = decodeTextFile(bytes);
    QCOMPARE(decoded.encoding.name, written);
    QCOMPARE(decoded.encoding.byteOrderMark, writtenMark);
    QCOMPARE(decoded.problem, QString());
    // The old line comes first and unchanged, the new one after it, and both end in CR LF.
    QCOMPARE(decoded.text, expected.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
}

void tst_TextEncodings::everyReaderNamesTheLineItCannotDecode_data()
{
    QTest::addColumn<QString>("reader");
    // Two lines of UTF-8, then one that is not, or one holding a zero byte.
    QTest::addColumn<QByteArray>("third");
    QTest::addColumn<QString>("problem");
    for (const char *reader : { "delimited text", "vCard", "stationery layouts", "themes",
                                "mappings" }) {
        // The parser of XML says it in its own words.
        const bool xml = qstrcmp(reader, "mappings") == 0;
        // The byte EB opens a letter of three bytes in UTF-8 and needs two continuation bytes,
        // which do not follow. In the XML line the text before the name, <mapping name=", takes 15
        // columns and "Bront" the next five, so the byte stands in column 21.
        QTest::addRow("%s, a stray byte", reader)
                << QString::fromLatin1(reader) << QByteArray("Bront\xeb")
                << (xml ? QStringLiteral("incorrectly encoded content. at line 3 column 21")
                        : QStringLiteral("Line 3 is not"));
        // The length is given because the constructor would otherwise stop at the zero byte and
        // leave just "Bront". The seven bytes are five letters, the zero and the "e".
        QTest::addRow("%s, a zero byte", reader)
                << QString::fromLatin1(reader) << QByteArray("Bront\0e", 7)
                << (xml ? QStringLiteral("at line 3 column 21")
                        : QStringLiteral("Line 3 holds a null character (a zero byte)"));
    }
}

// What a reader cannot decode it says, naming the line, and reads nothing in
// its place.
void tst_TextEncodings::everyReaderNamesTheLineItCannotDecode()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, third);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    const QByteArray first = QString(encodingsName).remove(QLatin1Char(',')).toUtf8();
    QString said;
    if (reader == QLatin1String("delimited text")) {
        encodingsWrite(path, first + ",1\nAnn,2\n" + third + ",3\n");
        QVERIFY(!readTextSourceFile(path, MNTextEncoding::Automatic, &said));
    } else if (reader == QLatin1String("vCard")) {
        // The bad bytes are in the N property, the third line of the card, so the expected line
        // number is the same as for the other readers.
        QVERIFY(!MNVCardReader::decodeFile("BEGIN:VCARD\r\nFN:" + first + "\r\nN:" + third
                                                   + ";Ann\r\nEND:VCARD\r\n",
                                           &said));
    } else if (reader == QLatin1String("stationery layouts")) {
        encodingsWrite(path, first + encodingsLayoutTail + "\r\nAcme" + encodingsLayoutTail
                               + "\r\n" + third + encodingsLayoutTail + "\r\n");
        MNStationeryLayoutLibrary library;
        QDateTime lastUpdate = QDateTime::currentDateTime();
        // Loading reports success though nothing was read; the empty list and readProblem() carry
        // the failure. The two good lines before the bad one are not kept either.
        QVERIFY(library.load(path, QString(), lastUpdate));
        QVERIFY(library.layouts().isEmpty());
        said = library.readProblem();
        // Nothing is written over what could not be read.
        library.addLayout(MNStationeryLayout());
        QVERIFY(!library.write(path));
    } else if (reader == QLatin1String("themes")) {
        const MNTheme theme = sampleTheme(QStringLiteral("Plain"));
        encodingsWrite(path, MNThemes::themeLine(sampleTheme(QString::fromUtf8(first))).toUtf8()
                               + "\r\n" + MNThemes::themeLine(theme).toUtf8() + "\r\n"
                               + MNThemes::themeLine(sampleTheme(QStringLiteral("Qzx"))).toUtf8()
                                         .replace("Qzx", third)
                               + "\r\n");
        MNThemeLibrary library(path, QString());
        QDateTime lastMerge = QDateTime::currentDateTime();
        QString warning;
        // The reason arrives in the last argument, apart from the warning, and the list stays
        // empty although two themes before it are sound.
        QVERIFY(library.populate(lastMerge, &warning, &said).isEmpty());
        // Nothing is written over what could not be read.
        QVERIFY(!library.saveTheme(theme));
    } else {
        encodingsWrite(path, "<!DOCTYPE import_map><root><mapping name=\"" + first
                               + "\"/>\n<mapping name=\"Ann\"/>\n<mapping name=\"" + third
                               + "\"/></root>\n");
        QList<MNImportMapping> mappings;
        QStringList problems;
        // Has to be registered before the call that logs the warning. Qt Test also fails the row
        // if the announced message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not read")));
        QVERIFY(!readImportMappingFile(path, mappings, &problems));
        // The two mappings before the bad one must not be handed over either.
        QVERIFY(mappings.isEmpty());
        said = problems.join(QLatin1Char('\n'));
    }
    // Case is ignored and only a part of the message is looked for, as the rows give just its
    // telling words.
    QVERIFY2(said.contains(problem, Qt::CaseInsensitive), qPrintable(said));
}

void tst_TextEncodings::everyReaderRefusesAMarkItsBytesContradict_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("mark");
    // UTF-8 text after the mark: each line of an even number of bytes, whose
    // CR LF a little-endian mark pairs into U+0A0D, which Unicode leaves
    // unassigned; or the whole of an odd number, which leaves a byte unpaired.
    QTest::addColumn<bool>("evenLines");
    QTest::addColumn<QString>("problem");
    for (const char *reader : { "delimited text", "vCard", "stationery layouts", "themes",
                                "mappings" }) {
        const bool xml = qstrcmp(reader, "mappings") == 0;
        const QString name = QString::fromLatin1(reader);
        QTest::addRow("%s, UTF-16LE mark, even lines", reader)
                << name << QByteArray("\xff\xfe") << true
                << (xml ? QStringLiteral("at line 1") : QStringLiteral("Line 1 is not valid UTF-16LE text"));
        QTest::addRow("%s, UTF-16LE mark, odd bytes", reader)
                << name << QByteArray("\xff\xfe") << false
                << (xml ? QStringLiteral("at line 1") : QStringLiteral("Line 1 is not valid UTF-16LE text"));
        // Big-endian has no row with even lines: there CR LF pairs into U+0D0A, an assigned
        // letter, so the line ends would not show the contradiction.
        QTest::addRow("%s, UTF-16BE mark, odd bytes", reader)
                << name << QByteArray("\xfe\xff") << false
                << (xml ? QStringLiteral("at line 1") : QStringLiteral("Line 1 is not valid UTF-16BE text"));
    }
}

// A byte-order mark before text of another encoding is a problem of the
// file, said with its line: nothing is read as the letters the mark would
// make of the bytes.
void tst_TextEncodings::everyReaderRefusesAMarkItsBytesContradict()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, mark);
    QFETCH(bool, evenLines);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    // The lines as UTF-8 bytes, each ended by CR LF, padded with a blank to
    // the parity the row asks for.
    const auto utf8 = [&](const QStringList &lines) {
        // The mark is two bytes long and so does not change whether the total is even or odd.
        QByteArray bytes = mark;
        for (const QString &line : lines) {
            QByteArray text = line.toUtf8();
            // A line of 41 bytes gets a blank and has 42. With the mark and each line end two
            // bytes long, every CR LF then starts at an even offset and is read as one unit.
            if (evenLines && text.size() % 2 != 0)
                text += ' ';
            bytes += text + "\r\n";
        }
        // One blank before the final CR LF is enough to make the whole odd: 60 bytes become 61. An
        // odd total is left as it is.
        if (!evenLines && bytes.size() % 2 == 0)
            bytes.insert(bytes.size() - 2, ' ');
        return bytes;
    };
    QString said;
    if (reader == QLatin1String("delimited text")) {
        // No encoding is chosen, so the mark is the one statement about the encoding, and the
        // bytes do not bear it out.
        encodingsWrite(path, utf8({ QStringLiteral("%1,3").arg(encodingsName),
                                    QStringLiteral("name,table") }));
        QVERIFY(!readTextSourceFile(path, MNTextEncoding::Automatic, &said));
    } else if (reader == QLatin1String("vCard")) {
        QVERIFY(!MNVCardReader::decodeFile(utf8({ QStringLiteral("BEGIN:VCARD"),
                                                   QStringLiteral("FN:%1").arg(encodingsName),
                                                   QStringLiteral("END:VCARD") }),
                                            &said));
    } else if (reader == QLatin1String("stationery layouts")) {
        encodingsWrite(path, utf8({ encodingsName + QLatin1String(encodingsLayoutTail),
                                    QStringLiteral("Acme") + QLatin1String(encodingsLayoutTail) }));
        MNStationeryLayoutLibrary library;
        QDateTime lastUpdate = QDateTime::currentDateTime();
        // As with a line that cannot be decoded, load() returns true and the problem has to be
        // asked for separately.
        QVERIFY(library.load(path, QString(), lastUpdate));
        QVERIFY(library.layouts().isEmpty());
        said = library.readProblem();
    } else if (reader == QLatin1String("themes")) {
        encodingsWrite(path, utf8({ MNThemes::themeLine(sampleTheme(encodingsName)),
                                    MNThemes::themeLine(sampleTheme(QStringLiteral("Plain"))) }));
        MNThemeLibrary library(path, QString());
        QDateTime lastMerge = QDateTime::currentDateTime();
        QString warning;
        QVERIFY(library.populate(lastMerge, &warning, &said).isEmpty());
    } else {
        encodingsWrite(path, utf8({ QStringLiteral("<!DOCTYPE import_map><root>"),
                                    QStringLiteral("<mapping name=\"%1\"/></root>")
                                            .arg(encodingsName) }));
        QList<MNImportMapping> mappings;
        QStringList problems;
        // The warning is expected as part of the refusal and has to be announced before the file
        // is read.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not read")));
        QVERIFY(!readImportMappingFile(path, mappings, &problems));
        QVERIFY(mappings.isEmpty());
        said = problems.join(QLatin1Char('\n'));
    }
    QVERIFY2(said.contains(problem), qPrintable(said));
}

MN_TEST_MAIN(tst_TextEncodings)
void tst_TextEncodings::largeSourcesReadAsDecodedWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Kept as a number and cast to MNTextEncoding in the test. By their names the rows use 1 for
    // UTF-8 chosen and 4 for Windows-1252 chosen.
    QTest::addColumn<int>("encoding");
    // Sources of megabytes, read a megabyte at a time: letters of two,
    // three and four bytes across the borders, a mark where the text starts
    // and one inside it, and bytes that are not UTF-8 or hold a zero late.
    constexpr int block = 1 << 20;
    // The line is 8 bytes long, so 131072 of them fill a block of 1048576 bytes exactly, and a
    // line ends right at the border.
    const QByteArray lines = QByteArray("Ann,Lee\n").repeated(block / 8);
    for (const QByteArray &letter : { QByteArray("\xc3\xa9"), QByteArray("\xe2\x82\xac"),
                                      QByteArray("\xf0\x9f\x98\x80") }) {
        // Counts the bytes of the letter that fall before the border. For the euro sign 1 and 2
        // cut it in two, and 3 puts it whole at the end of the first block.
        for (int before = 1; before <= letter.size(); ++before) {
            const QByteArray bytes = lines.left(block - before) + letter + ",x\n" + lines;
            QTest::addRow("%d-byte letter, %d byte(s) before the border", int(letter.size()),
                          before)
                    << bytes << 0;
        }
    }
    // The three bytes of the mark shift the text, so the borders now fall inside a line and not at
    // its end.
    QTest::newRow("mark") << "\xef\xbb\xbf" + lines + lines << 0;
    QTest::newRow("mark, chosen UTF-8") << "\xef\xbb\xbf" + lines << 1;
    QTest::newRow("two marks") << "\xef\xbb\xbf\xef\xbb\xbf" + lines << 0;
    // The same three bytes open the second block here. A reader that looked for a mark at the
    // start of each block would drop them, while decoding the whole sees them in the middle.
    QTest::newRow("a mark inside, at the border")
            << lines.left(block) + "\xef\xbb\xbf" + lines << 0;
    // The bad line follows two full blocks, 262144 lines, so the line number in the message is
    // right only if lines are counted on across blocks.
    QTest::newRow("a stray byte late") << lines + lines + "Bront\xeb,1\n" << 0;
    // The first two bytes of the euro sign with nothing after them: bytes held back for the next
    // block have to be reported when none comes.
    QTest::newRow("a letter cut short at the end") << lines + "\xe2\x82" << 0;
    QTest::newRow("a zero byte late") << lines + lines + QByteArray("x\0y\n", 4) << 0;
    // Half a block of ASCII doubles to a full block in UTF-16, and the two bytes of the mark push
    // the last character over the border.
    QTest::newRow("utf-16 with its mark")
            << encodingsBytes(QString::fromUtf8(lines.left(block / 2)), "UTF-16LE", true) << 0;
    // The same byte that is an error in UTF-8 is a letter in the chosen encoding, so this row has
    // to give text.
    QTest::newRow("windows-1252 chosen") << lines + "Bront\xeb\n" << 4;
    QTest::newRow("empty") << QByteArray() << 0;
}

// A source of megabytes read as decoding it whole reads it: the same text,
// or the same words for what cannot be read.
void tst_TextEncodings::largeSourcesReadAsDecodedWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("guests.csv"));
    encodingsWrite(path, bytes);
    // The measure for the row is what decodeText() makes of all the bytes at once. The rows
    // therefore state no expected text, and a change in decodeText() moves both sides only if the
    // block reader follows it.
    const MNDecodedTextFile whole = decodeText(bytes, MNTextEncoding(encoding));
    QString said;
    const std::optional<QString> text = readTextSourceFile(path, MNTextEncoding(encoding), &said);
    if (whole.problem.isEmpty()) {
        QVERIFY2(text, qPrintable(said));
        // The sizes are compared first because they give a readable failure; the texts of
        // megabytes are then compared with a bare yes or no.
        QCOMPARE(text->size(), whole.text.size());
        QVERIFY(*text == whole.text);
    } else {
        QVERIFY(!text);
        // The message from the file reader is the decoder's own with the path put in front, so the
        // line number in it has to agree as well.
        QCOMPARE(said, QStringLiteral("Unable to read '%1'. %2").arg(path, whole.problem));
    }
}

#include "tst_textencodings.moc"

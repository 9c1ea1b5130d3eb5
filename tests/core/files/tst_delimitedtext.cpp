// Delimited text: fields unquoted as written, records cut with quotes guarding
// line breaks only in CSV, and fields quoted for writing.
#include "mndelimitedtext.h"
#include "mntestmain.h"

#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTest>

// Covers the way from bytes to fields and back: decoding a file's bytes to text, cutting text into
// records and fields, and quoting fields for writing. Most tests are tables of small cases. The
// generated test instead compares the record reader with a plain line-by-line version kept in this
// file. That version calls the same splitting and masking functions that the first tables check,
// so when both kinds of test fail, look at the tables first.
class TestDelimitedText : public QObject
{
    Q_OBJECT
private slots:
    void splitLine_data();
    void splitLine();
    void mask_data();
    void mask();
    void quote_data();
    void quote();
    void joinForcesEveryField();
    void records_data();
    void records();
    void readerStopsWhenAsked();
    void recordsOfGeneratedTexts_data();
    void recordsOfGeneratedTexts();
    void decoding_data();
    void decoding();
};

void TestDelimitedText::splitLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("quoted comma") << "a,\"b,c\",d"
                                  << "," << QStringList { "a", "b,c", "d" };
    // Inside quotes a doubled quote stands for one, and the outer pair is removed.
    QTest::newRow("doubled quotes") << "\"He said \"\"hi\"\"\""
                                    << "," << QStringList { "He said \"hi\"" };
    QTest::newRow("empty middle") << "A,,B"
                                  << "," << QStringList { "A", "", "B" };
    // An empty line still has one field, an empty one, rather than none.
    QTest::newRow("empty line") << ""
                                << "," << QStringList { "" };
    // With a single unpaired quote, the text up to and including it is dropped and the rest is
    // split as usual: here "y" remains, and in the "odd quote" row a,"b,c gives "b" and "c".
    QTest::newRow("text before quote") << "x\"y"
                                       << "," << QStringList { "y" };
    // Blanks outside the quotes of a quoted field are dropped, while those of an unquoted field
    // are part of its text.
    QTest::newRow("blanks round quotes") << " \"a\" ,  a"
                                         << "," << QStringList { "a", "  a" };
    QTest::newRow("odd quote") << "a,\"b,c"
                               << "," << QStringList { "b", "c" };
    QTest::newRow("semicolon") << "Smith;\"a;b\";c"
                               << ";" << QStringList { "Smith", "a;b", "c" };
    // A separator that means something in a pattern is taken as text.
    QTest::newRow("dot separator") << "a.b\".\"c"
                                   << "." << QStringList { "a", "." };
    // A separator may be longer than one character, and within quotes it is still plain text.
    QTest::newRow("word separator") << "x and \"y and z\""
                                    << " and " << QStringList { "x", "y and z" };
    QTest::newRow("line break in field") << "\"a\nb\",c"
                                         << "," << QStringList { "a b", "c" };
}

void TestDelimitedText::splitLine()
{
    QFETCH(QString, line);
    QFETCH(QString, separator);
    QFETCH(QStringList, fields);
    QCOMPARE(splitOutsideQuotes(line, separator), fields);
}

void TestDelimitedText::mask_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked");
    // Each masked separator is replaced by one character, so the text keeps its length and the
    // separators outside quotes stay.
    QTest::newRow("inside") << "a,\"b,c\",d"
                            << "a,\"b c\",d";
    // The doubled quote after "a" doesn't close the field, so the comma behind it is still inside
    // and gets masked.
    QTest::newRow("written quote") << "\"a\"\",b\",c"
                                   << "\"a\"\" b\",c";
    // The last character is left as it is, even when a quote is still open.
    QTest::newRow("last never") << "\"a,"
                                << "\"a,";
    QTest::newRow("short") << ","
                           << ",";
}

void TestDelimitedText::mask()
{
    QFETCH(QString, text);
    QFETCH(QString, masked);
    QCOMPARE(maskSeparatorsInQuotes(text, QLatin1Char(','), QLatin1Char(' ')), masked);
}

void TestDelimitedText::quote_data()
{
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << false << "abc"
                           << "abc";
    QTest::newRow("separator") << false << "a,b"
                               << "\"a,b\"";
    QTest::newRow("quote") << false << "a\"b"
                           << "\"a\"\"b\"";
    QTest::newRow("forced") << true << "abc"
                            << "\"abc\"";
    // A line break alone brings no quotes. It turns into one blank, and "\r\n" counts as one
    // break, so no double blank appears.
    QTest::newRow("line break only") << false << "a\r\nb\nc"
                                     << "a b c";
}

void TestDelimitedText::quote()
{
    QFETCH(bool, force);
    QFETCH(QString, field);
    QFETCH(QString, written);
    QCOMPARE(quoteField(force, field, QStringLiteral(",")), written);
    // What is written reads back as the field (line breaks aside).
    if (!field.contains(QLatin1Char('\n')))
        QCOMPARE(splitOutsideQuotes(written, QStringLiteral(",")), QStringList { field });
}

void TestDelimitedText::joinForcesEveryField()
{
    // Forcing quotes even an empty field, written as a bare pair of quotes.
    QCOMPARE(joinFields(true, { "a", "b\"c", "" }, QStringLiteral(";")),
             QStringLiteral("\"a\";\"b\"\"c\";\"\""));
    // Here ";" is the separator, so "a;b" needs quotes while "c" does not.
    QCOMPARE(joinFields(false, { "a;b", "c" }, QStringLiteral(";")), QStringLiteral("\"a;b\";c"));
}

using Records = QList<QStringList>;

void TestDelimitedText::records_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("csv");
    QTest::addColumn<QString>("recordSeparator");
    QTest::addColumn<QString>("fieldSeparator");
    QTest::addColumn<Records>("records");
    QTest::newRow("quoted line break")
            << "Name,Notes\r\nAnn,\"first\r\nsecond\"\r\nBob,x\r\n"
            << true << ""
            << "," << Records { { "Name", "Notes" }, { "Ann", "first second" }, { "Bob", "x" } };
    // Records of nothing but blanks or tabs are skipped, wherever they stand in the text.
    QTest::newRow("blank lines") << "\n  \na,b\n\n\t\nc\n\n"
                                 << true << ""
                                 << "," << Records { { "a", "b" }, { "c" } };
    QTest::newRow("old Mac line ends") << "a\rb" << true << ""
                                       << "," << Records { { "a" }, { "b" } };
    // CSV rules with another field separator: the quoted ";" stays in its field.
    QTest::newRow("csv semicolon") << "a;\"b;c\"\n\"d\";e" << true << ""
                                   << ";" << Records { { "a", "b;c" }, { "d", "e" } };
    QTest::newRow("custom keeps quotes") << "\"a\";\"b\"" << false << "\n"
                                         << ";" << Records { { "\"a\"", "\"b\"" } };
    // A stray quote in custom text must not swallow the records after it.
    QTest::newRow("custom stray quote")
            << "a\"b\tc\nd\te\nf\tg" << false << "\n"
            << "\t" << Records { { "a\"b", "c" }, { "d", "e" }, { "f", "g" } };
    // The middle record holds two blanks and is skipped, and the separator at the end starts no
    // further record.
    QTest::newRow("two-character records") << "a,b||  ||c,d||" << false << "||"
                                           << "," << Records { { "a", "b" }, { "c", "d" } };
}

void TestDelimitedText::records()
{
    QFETCH(QString, text);
    QFETCH(bool, csv);
    QFETCH(QString, recordSeparator);
    QFETCH(QString, fieldSeparator);
    QFETCH(Records, records);
    Records read;
    readDelimitedRecords(text, csv ? MNDelimitedFormat::Csv : MNDelimitedFormat::Custom,
                         recordSeparator, fieldSeparator, [&](const QStringList &fields) {
                             read.append(fields);
                             // True asks for the next record; readerStopsWhenAsked covers the
                             // other answer.
                             return true;
                         });
    QCOMPARE(read, records);
}

void TestDelimitedText::readerStopsWhenAsked()
{
    int seen = 0;
    // The callback answers true for "a" and false for "b", so "c" must not be delivered and the
    // count stays at 2.
    readDelimitedRecords(QStringLiteral("a\nb\nc\n"), MNDelimitedFormat::Csv, QString(),
                         QStringLiteral(","), [&](const QStringList &) { return ++seen < 2; });
    QCOMPARE(seen, 2);
}

namespace {

// A text of records made of plain, empty, blank and quoted fields (quotes
// doubled or stray, separators and line breaks inside quotes), with "\n",
// "\r\n" or "\r" line ends, some runs of separators or blank lines alone.
QString generatedText(QRandomGenerator &random, const QString &separator,
                      const QString &recordSeparator)
{
    // Both common separators, line breaks and single and doubled quotes are among the pieces, so
    // that they meet in places a hand-written table would hardly cover.
    static const QStringList pieces { "a", "Ann", " ", "\t", "\"", "\"\"", ",", ";", "\u00e9",
                                      "\n", "\r\n", "x y" };
    const auto piece = [&] { return pieces.at(random.bounded(int(pieces.size()))); };
    // CSV rows pass no record separator and get a mix of the three line ends; custom rows end
    // records with their own separator only.
    const QStringList lineEnds = recordSeparator.isEmpty() ? QStringList { "\n", "\r\n", "\r" }
                                                           : QStringList { recordSeparator };
    QString text;
    // The upper bound is excluded: 1 to 7 records, each with 0 to 5 fields. A record without
    // fields becomes a blank line.
    const int records = random.bounded(1, 8);
    for (int r = 0; r < records; ++r) {
        const int fields = random.bounded(0, 6);
        for (int f = 0; f < fields; ++f) {
            if (f > 0)
                text += separator;
            // Draws 0 to 5, so the default branch takes two of the six cases; case 0 leaves the
            // field empty.
            switch (random.bounded(6)) {
            case 0:
                break;
            case 1:
                text += QStringLiteral("\"\"");
                break;
            case 2: {
                // Wholly quoted, what it holds made of any pieces.
                QString inner;
                // Up to two pieces, each followed by the separator about one time in three. A
                // piece may itself be a quote, so even these fields are not always well formed.
                for (int k = random.bounded(3); k > 0; --k)
                    inner += piece() + (random.bounded(3) == 0 ? separator : QString());
                text += QLatin1Char('"') + inner + QLatin1Char('"');
                break;
            }
            case 3:
                text += QStringLiteral("Ann Lee");
                break;
            default:
                // One to three raw pieces without quotes round them, which is where stray quotes
                // and line breaks in the middle of a field come from.
                for (int k = random.bounded(1, 4); k > 0; --k)
                    text += piece();
                break;
            }
        }
        // The last record gets a line end only about half the time, so texts with and without a
        // closing one both occur.
        if (r + 1 < records || random.bounded(2))
            text += lineEnds.at(random.bounded(int(lineEnds.size())));
    }
    return text;
}

// The records cut line by line: line ends made "\n"; for CSV, line breaks
// inside quotes made blanks first and every line split outside quotes;
// blank lines left out. Stops before a record of more than maxFields.
QList<QStringList> recordsLineByLine(QString text, bool csv, const QString &recordSeparator,
                                     const QString &separator, qsizetype maxFields,
                                     qsizetype *tooMany)
{
    // "\r\n" has to go first; with "\r" replaced first, each Windows line end would become two
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Masking runs over the whole text before it is cut, because a quoted field may span several
    // lines. Cut first, its line breaks would already have ended the record.
    if (csv)
        text = maskSeparatorsInQuotes(text, QLatin1Char('\n'), QLatin1Char(' '));
    QList<QStringList> records;
    *tooMany = 0;
    // For CSV the record separator passed in is ignored, and an empty one means "\n" as well.
    const QString recordEnd = csv || recordSeparator.isEmpty() ? QStringLiteral("\n") : recordSeparator;
    for (const QString &line : text.split(recordEnd)) {
        // Tested before the fields are counted, so a blank line can't break the limit. With tab as
        // the separator, a line of tabs alone counts as blank too, not as several empty fields.
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = csv ? splitOutsideQuotes(line, separator) : line.split(separator);
        // With a limit of 2, the record a,b,c is left out, tooMany becomes 3 and cutting ends
        // there; the records before it are kept. Zero means that no record was too long.
        if (fields.size() > maxFields) {
            *tooMany = fields.size();
            break;
        }
        records << fields;
    }
    return records;
}

} // namespace

void TestDelimitedText::recordsOfGeneratedTexts_data()
{
    QTest::addColumn<bool>("csv");
    QTest::addColumn<QString>("recordSeparator");
    QTest::addColumn<QString>("separator");
    QTest::newRow("csv comma") << true << "" << ",";
    QTest::newRow("csv semicolon") << true << "" << ";";
    QTest::newRow("csv tab") << true << "" << "\t";
    QTest::newRow("csv word") << true << "" << "and";
    QTest::newRow("custom tab") << false << "\n" << "\t";
    // ";" is also one of the random pieces, so here records end in the middle of fields as well.
    QTest::newRow("custom tab, one-character records") << false << ";" << "\t";
    QTest::newRow("custom comma, two-character records") << false << "||" << ",";
}

// Records of every shape read as the line-by-line rules read them, with and
// without a limit on fields.
void TestDelimitedText::recordsOfGeneratedTexts()
{
    QFETCH(bool, csv);
    QFETCH(QString, recordSeparator);
    QFETCH(QString, separator);
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int i = 0; i < 4000; ++i) {
        const QString text = generatedText(random, separator, recordSeparator);
        // Every third text gets a limit of 1 to 4 fields. The others pass -1, which the reader
        // takes as no limit, while the line-by-line version is given the largest qsizetype
        // instead.
        const qsizetype maxFields = i % 3 == 0 ? random.bounded(1, 5) : -1;
        qsizetype tooMany = 0;
        const QList<QStringList> expected =
                recordsLineByLine(text, csv, recordSeparator, separator,
                                  maxFields < 0 ? std::numeric_limits<qsizetype>::max() : maxFields,
                                  &tooMany);
        QList<QStringList> read;
        qsizetype readTooMany = 0;
        readDelimitedRecords(
                text, csv ? MNDelimitedFormat::Csv : MNDelimitedFormat::Custom, recordSeparator,
                separator,
                [&](const QStringList &fields) {
                    read << fields;
                    return true;
                },
                maxFields, &readTooMany);
        // Both the records before the stop and the size of the record that was too long must
        // agree. The text is shown percent-encoded, so line breaks, tabs and accents can be told
        // apart in the message.
        QVERIFY2(read == expected && readTooMany == tooMany,
                 qPrintable(QStringLiteral("text ")
                            + QString::fromLatin1(text.toUtf8().toPercentEncoding())
                            + QStringLiteral(", at most %1 fields").arg(maxFields)));
    }
}

void TestDelimitedText::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // As the row names show, 0 is automatic, 1 is UTF-8, 2 is UTF-16 and 4 is the system encoding.
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("text");
    // Why the text cannot be read, naming its line; empty when it can.
    QTest::addColumn<QString>("problem");
    const QString accented = QStringLiteral("Zo\u00eb");
    // Byte order mark of little-endian UTF-16, so the loop appends the low byte of each character
    // first: "Z" becomes 5A 00.
    QByteArray utf16le("\xff\xfe", 2);
    for (const QChar c : accented) {
        utf16le.append(char(c.unicode() & 0xff));
        utf16le.append(char(c.unicode() >> 8));
    }
    QTest::newRow("automatic utf-8") << accented.toUtf8() << 0 << accented << QString();
    QTest::newRow("automatic bom utf-16") << utf16le << 0 << accented << QString();
    QTest::newRow("utf-16") << utf16le << 2 << accented << QString();
    QTest::newRow("utf-8 skips its bom")
            << QByteArray("\xef\xbb\xbfZo\xc3\xab") << 1 << accented << QString();
    // UTF-16 without a mark whose first 512 bytes hold no zero byte: told by
    // the pattern of the whole text, whatever encoding is chosen.
    const QString letters = QString(300, QChar(0x5c71)) + QStringLiteral(",1\nAnn,2\nBob,3\n");
    // Each letter is the bytes 5C and 71, so 300 of them fill 600 bytes without a zero. The first
    // zero bytes come with the ASCII text after them, beyond the first 512.
    for (const int encoding : { 0, 1, 4 }) {
        // QStringEncoder writes no byte order mark unless asked to, which is what this case needs.
        QTest::addRow("utf-16le without a mark, 300 letters first, encoding %d", encoding)
                << QByteArray(QStringEncoder(QStringConverter::Utf16LE).encode(letters))
                << encoding << letters << QString();
        QTest::addRow("utf-16be without a mark, 300 letters first, encoding %d", encoding)
                << QByteArray(QStringEncoder(QStringConverter::Utf16BE).encode(letters))
                << encoding << letters << QString();
    }
#ifndef Q_OS_WIN
    // An 8-bit export from a Windows spreadsheet: accents, curly quote, euro.
    QTest::newRow("system reads windows-1252")
            << QByteArray("Zo\xeb O\x92Neil \x80 5") << 4
            << QStringLiteral("Zo\u00eb O\u2019Neil \u20ac 5") << QString();
    // Every byte where Windows-1252 differs from Latin-1, each between
    // letters; the five it leaves undefined keep their C1 code points.
    const QString high = QString::fromUtf8(
            "\u20ac\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008dŽ\u008f\u0090‘’“”•–—˜™š›œ\u009džŸ");
    // One character for each byte from 0x80 to 0x9F, which keeps the index in the loop below
    // within range: 0x92 takes character 18, the curly apostrophe.
    QCOMPARE(high.size(), 32);
    for (int byte = 0x80; byte < 0xA0; ++byte)
        QTest::addRow("windows-1252 byte 0x%X", byte)
                << QByteArray("a") + char(byte) + "b" << 4
                << QStringLiteral("a") + high.at(byte - 0x80) + QStringLiteral("b") << QString();
    // Neither EB byte starts a valid UTF-8 sequence, and there is no valid accented letter beside
    // them. The row after this one has such a letter, C3 AB, and stays UTF-8.
    QTest::newRow("automatic falls back to system for 8-bit bytes")
            << QByteArray("Zo\xeb Bront\xeb") << 0 << QStringLiteral("Zo\u00eb Bront\u00eb")
            << QString();
    // UTF-8 text with one stray byte stays UTF-8, and the byte is named.
    QTest::newRow("automatic keeps utf-8 with one stray byte")
            << QByteArray("Zo\xc3\xab \xff") << 0 << QStringLiteral("Zo\u00eb \ufffd")
            << QStringLiteral("Line 1 is not valid UTF-8 text.");
    QTest::newRow("stray byte on the third line, carriage returns alone")
            << QByteArray("Zo\xc3\xab\rAnn\r\nBob \xff\n") << 0
            << QStringLiteral("Zo\u00eb\rAnn\r\nBob \ufffd\n")
            << QStringLiteral("Line 3 is not valid UTF-8 text.");
    // A zero byte is no 8-bit text: it never reaches a name.
    QTest::newRow("8-bit text with a zero byte")
            << QByteArray("Zo\xeb\nAnn\0Lee\n", 12) << 4
            << QStringLiteral("Zo\u00eb\nAnn\ufffdLee\n")
            << QStringLiteral("Line 2 holds a null character (a zero byte), which no "
                              "windows-1252 text holds: the encoding of the text cannot be "
                              "told.");
#endif
    // With UTF-8 chosen outright there is no fall back to an 8-bit encoding: the EB byte becomes a
    // replacement character and is reported.
    QTest::newRow("utf-8 stays utf-8 whatever it holds")
            << QByteArray("Zo\xeb") << 1 << QStringLiteral("Zo\ufffd")
            << QStringLiteral("Line 1 is not valid UTF-8 text.");
    // The literal is split after the mark because "A" is a hex digit and would otherwise join the
    // escape before it. The length is given since the bytes contain zeros. The lone surrogate D800
    // is followed by a line break, so it becomes one replacement character and the break survives.
    QTest::newRow("utf-16 with an unpaired surrogate")
            << QByteArray("\xff\xfe" "A\0\n\0B\0\x00\xd8\n\0", 12) << 0
            << QStringLiteral("A\nB\ufffd\n")
            << QStringLiteral("Line 2 is not valid UTF-16LE text.");
    // Nine bytes: the mark, three whole characters and one byte of a fourth, which must show up as
    // a replacement character instead of vanishing.
    QTest::newRow("utf-16 cut short")
            << QByteArray("\xff\xfe" "A\0\n\0B\0C", 9) << 0
            << QStringLiteral("A\nB\ufffd")
            << QStringLiteral("Line 2 is not valid UTF-16LE text.");
    // Zero bytes on both sides of their pairs, lines of their own: no
    // UTF-16, and the encoding cannot be told.
    QTest::newRow("zero bytes in no pattern")
            << QByteArray("Ann,1\nBob,\0\0\0\0\0\0\0\0,2\n", 21) << 0
            << QStringLiteral("Ann,1\nBob,\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd,2\n")
            << QStringLiteral("Line 2 holds a null character (a zero byte), which no UTF-8 text "
                              "holds: the encoding of the text cannot be told.");
    // A few zero bytes on one side in text of lines of its own: no UTF-16.
    QTest::newRow("stray zero bytes on one side")
            << QByteArray("Ann,1\nBox\0y\0z\0w\0,2\n", 19) << 0
            << QStringLiteral("Ann,1\nBox\ufffdy\ufffdz\ufffdw\ufffd,2\n")
            << QStringLiteral("Line 2 holds a null character (a zero byte), which no UTF-8 text "
                              "holds: the encoding of the text cannot be told.");
}

void TestDelimitedText::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, text);
    QFETCH(QString, problem);
    const MNDecodedTextFile decoded = decodeText(bytes, MNTextEncoding(encoding));
    // Compared before the text, so a failing row shows the reported reason first.
    QCOMPARE(decoded.problem, problem);
    QCOMPARE(decoded.text, text);
    // Holds for every row, with or without a problem: a zero byte that is no part of a UTF-16
    // character comes out as a replacement character.
    QVERIFY(!decoded.text.contains(QChar(0)));
}

MN_TEST_GUILESS_MAIN(TestDelimitedText)
#include "tst_delimitedtext.moc"

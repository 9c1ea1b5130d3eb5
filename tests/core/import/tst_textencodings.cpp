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
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString encodingsName = QString::fromUtf8("M\xc3\xbcller Zo\xc3\xab");

// The text in the named encoding, with or without its mark.
QByteArray encodingsBytes(const QString &text, const QByteArray &encoding, bool mark)
{
    if (encoding == "windows-1252")
        return *encodeWindows1252(text);
    QStringEncoder encoder(encoding.constData(), mark ? QStringConverter::Flag::WriteBom
                                                      : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

void encodingsWrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray encodingsRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
};

void tst_TextEncodings::everyReaderDecodesAlike_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<bool>("mark");
    const QList<std::tuple<const char *, QByteArray, bool>> encodings {
        { "UTF-8", "UTF-8", false },          { "UTF-8 with mark", "UTF-8", true },
        { "UTF-16LE with mark", "UTF-16LE", true }, { "UTF-16BE with mark", "UTF-16BE", true },
        { "UTF-16LE", "UTF-16LE", false },     { "UTF-16BE", "UTF-16BE", false },
        { "UTF-32LE with mark", "UTF-32LE", true }, { "Windows-1252", "windows-1252", false },
    };
    for (const char *reader : { "delimited text", "vCard", "stationery layouts", "themes",
                                "mappings" }) {
        for (const auto &[name, encoding, mark] : encodings)
            QTest::addRow("%s, %s", reader, name) << QString::fromLatin1(reader) << encoding << mark;
    }
}

void tst_TextEncodings::everyReaderDecodesAlike()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, encoding);
    QFETCH(bool, mark);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    const bool eightBit = encoding == "windows-1252";
    if (reader == QLatin1String("delimited text")) {
        encodingsWrite(path, encodingsBytes(QStringLiteral("name,table\n%1,3\n").arg(encodingsName),
                                            encoding, mark));
        // An 8-bit file is read in the encoding chosen for it.
        const std::optional<QString> text = readTextSourceFile(
                path, eightBit ? MNTextEncoding::System : MNTextEncoding::Utf8);
        QVERIFY(text);
        QCOMPARE(*text, QStringLiteral("name,table\n%1,3\n").arg(encodingsName));
    } else if (reader == QLatin1String("vCard")) {
        // An 8-bit card declares its character set.
        const QString card = QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nFN%1:%2\r\nEND:VCARD\r\n")
                                     .arg(eightBit ? QStringLiteral(";CHARSET=WINDOWS-1252")
                                                   : QString(),
                                          encodingsName);
        QString problem;
        const std::optional<QString> text =
                MNVCardReader::decodeFile(encodingsBytes(card, encoding, mark), &problem);
        QVERIFY2(text, qPrintable(problem));
        QVERIFY2(text->contains(QStringLiteral("FN")) && text->contains(encodingsName),
                 qPrintable(*text));
    } else if (reader == QLatin1String("stationery layouts")) {
        encodingsWrite(path, encodingsBytes(encodingsName + QLatin1String(encodingsLayoutTail)
                                                    + QLatin1String("\r\n"),
                                            encoding, mark));
        MNStationeryLayoutLibrary library;
        QDateTime lastUpdate = QDateTime::currentDateTime();
        QVERIFY(library.load(path, QString(), lastUpdate));
        QCOMPARE(library.readProblem(), QString());
        QCOMPARE(library.layouts().size(), 1);
        QCOMPARE(library.layouts().constFirst().manufacturer, encodingsName);
    } else if (reader == QLatin1String("themes")) {
        const MNTheme theme = sampleTheme(encodingsName);
        encodingsWrite(path, encodingsBytes(MNThemes::themeLine(theme) + QLatin1String("\r\n"),
                                            encoding, mark));
        MNThemeLibrary library(path, QString());
        QDateTime lastMerge = QDateTime::currentDateTime();
        const QStringList lines = library.populate(lastMerge);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(MNThemes::themeLineName(lines.constFirst()), encodingsName);
    } else {
        // An 8-bit file declares its encoding.
        const QString text = (eightBit ? QStringLiteral("<?xml version=\"1.0\" "
                                                        "encoding=\"windows-1252\"?>\n")
                                       : QString())
                + QStringLiteral("<!DOCTYPE import_map>\n<root><mapping name=\"%1\"><field "
                                 "property_name=\"first_name\" field_index=\"0\"/></mapping>"
                                 "</root>\n")
                          .arg(encodingsName);
        encodingsWrite(path, encodingsBytes(text, encoding, mark));
        QList<MNImportMapping> mappings;
        QStringList problems;
        QVERIFY2(readImportMappingFile(path, mappings, &problems),
                 qPrintable(problems.join(QLatin1Char('\n'))));
        QCOMPARE(mappings.size(), 1);
        QCOMPARE(mappings.constFirst().name, encodingsName);
    }
}

void tst_TextEncodings::fileAddedToKeepsItsEncoding_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<bool>("writtenMark");
    const QString plain = QStringLiteral("Added");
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
        const QString first = encodingsName + QLatin1String(encodingsLayoutTail);
        const QString second = added + QLatin1String(encodingsLayoutTail);
        encodingsWrite(user, encodingsBytes(first + QLatin1String("\r\n"), encoding, mark));
        encodingsWrite(update, (second + QLatin1String("\r\n")).toUtf8());
        MNStationeryLayoutLibrary library;
        QDateTime lastUpdate(QDate(2000, 1, 1), QTime(0, 0));
        QString error;
        QVERIFY2(library.load(user, update, lastUpdate, &error), qPrintable(error));
        QCOMPARE(library.layouts().size(), 2);
        expected = QStringList { first, second };
    } else {
        MNTheme theme = sampleTheme(encodingsName);
        const QString first = MNThemes::themeLine(theme);
        encodingsWrite(user, encodingsBytes(first + QLatin1String("\r\n"), encoding, mark));
        MNThemeLibrary library(user, QString());
        theme.name = added;
        QString error;
        QVERIFY2(library.saveTheme(theme, &error), qPrintable(error));
        expected = QStringList { first, MNThemes::themeLine(theme) };
    }
    const QByteArray bytes = encodingsRead(user);
    const MNDecodedTextFile decoded = decodeTextFile(bytes);
    QCOMPARE(decoded.encoding.name, written);
    QCOMPARE(decoded.encoding.byteOrderMark, writtenMark);
    QCOMPARE(decoded.problem, QString());
    QCOMPARE(decoded.text, expected.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
}

MN_TEST_MAIN(tst_TextEncodings)
#include "tst_textencodings.moc"

// Saved import mappings and their file, and the custom field a column
// suggests.
#include "mnguestproperty.h"
#include "mnimportmapping.h"
#include "mntestmain.h"

#include "mnhostileimports.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QHashSeed>
#include <QTest>

namespace {

// The sample holds a value for each part of a mapping the tests look for. fileFormat() checks its
// separator, weighting, selections and column numbers as literal text, and roundTrip() checks its
// columns and proximity, so a value changed here has to be changed there too.
MNImportMapping importMappingSample(const QString &name)
{
    MNImportMapping mapping;
    mapping.name = name;
    mapping.setField(0, QStringLiteral("first_name"));
    // Columns 1 and 2 stay unset between 0 and 3. fileFormat() uses the gap to see that an unset
    // column gets no element, and roundTrip() that the map read back holds just the keys 0 and 3.
    mapping.setField(3, QStringLiteral("custom_Meal choice"));
    mapping.ignoreFirst = 1;
    mapping.format = QStringLiteral("excel_csv");
    mapping.columnSeparator = QStringLiteral(";");
    mapping.textEncoding = QStringLiteral("UTF-8");
    mapping.groupByLastName = true;
    MNCustomGuestField field(MNGuestProperty::Selection, QStringLiteral("Meal choice"),
                             {QStringLiteral("Fish"), QStringLiteral("Meat")}, QVariant(1),
                             QString(), 2.5, 0);
    // Values 0 and 1 are the field's only pair, so the file gets one proximity element. The 3
    // differs from the neutral 2, which would be left out of the file.
    field.setAffinity(0, 1, 3);
    mapping.customFields << field;
    return mapping;
}

// Puts the bytes on disk exactly as given, with no text mode, so that byte order marks, UTF-16 and
// line ends reach the reader unchanged. The file is closed when the QFile goes out of scope,
// before the caller opens the path.
QString importMappingWrite(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short write counts as a failure too. qFatal() ends the whole run because QVERIFY returns
    // without a value and so does not fit a function that returns a path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture");
    return path;
}

// The text with each start tag's attributes in name order: the DOM the
// writer builds keeps its attributes in a hash, in no fixed order.
QString importMappingSortedAttributes(const QByteArray &text)
{
    // Matches start tags and self-closed tags. A name may not contain '/', '!' or '?', which
    // leaves end tags, comments, the document type and instructions alone. Quoted values are
    // matched whole, so a '>' inside one does not end the tag. The groups are the name, all
    // attributes, and the closing slash if there is one.
    static const QRegularExpression tag(
            QStringLiteral("<([^\\s/>!?]+)((?:\\s+[^\\s=]+=(?:\"[^\"]*\"|'[^']*'))*)(/?)>"));
    static const QRegularExpression attribute(
            QStringLiteral("[^\\s=]+=(?:\"[^\"]*\"|'[^']*')"));
    const QString in = QString::fromUtf8(text);
    QString out;
    qsizetype at = 0;
    // Each round copies the text since the last tag and then rebuilds the tag. For <a y="2"
    // x="1"/> the attributes found are y="2" and x="1"; sorted and joined they give <a x="1"
    // y="2"/>. Blanks between attributes shrink to one space.
    for (const QRegularExpressionMatch &m : tag.globalMatch(in)) {
        QStringList names;
        for (const QRegularExpressionMatch &a : attribute.globalMatch(m.captured(2)))
            names << a.captured();
        // The whole name="value" strings are sorted. Which order comes out does not matter, as
        // long as both texts compared have gone through this function.
        names.sort();
        out += in.mid(at, m.capturedStart() - at) + QLatin1Char('<') + m.captured(1)
                + (names.isEmpty() ? QString() : QLatin1Char(' ') + names.join(QLatin1Char(' ')))
                + m.captured(3) + QLatin1Char('>');
        at = m.capturedEnd();
    }
    // What follows the last tag is added here. If no tag matched, the position is still 0 and the
    // text comes back whole.
    return out + in.mid(at);
}

} // namespace

// Each private slot is one test. A slot ending in _data fills the table for the slot named before
// the suffix, which then runs once for each row and fetches its columns by name. Tests that use
// files make their own temporary directory, so no test depends on the files of another.
class TestImportMapping : public QObject
{
    Q_OBJECT
private slots:
    void fileFormat();
    void sameFileInEveryRun();
    void roundTrip();
    void lenientReading();
    void readInOnePassAsWhole_data();
    void readInOnePassAsWhole();
    void updateFileMergedOnce();
    void updateDateMovesOnlyWhenMerged_data();
    void updateDateMovesOnlyWhenMerged();
    void damagedMappingsSkippedAndKept_data();
    void damagedMappingsSkippedAndKept();
    void columnsHeldSparselyWithinOneBudget();
    void proximityBudgetSharedByAllMappings_data();
    void proximityBudgetSharedByAllMappings();
    void sameNameTwiceNeverLost();
    void savingKeepsWhatWasNotRead_data();
    void savingKeepsWhatWasNotRead();
    void unreadableFileNeverRewritten_data();
    void unreadableFileNeverRewritten();
    void typeGuess_data();
    void typeGuess();
    void columnValues();
};

// Whatever seed the process's hashes have, the same settings give the same
// file: two saves of unchanged settings never differ.
void TestImportMapping::sameFileInEveryRun()
{
    const QList<MNImportMapping> mappings { importMappingSample(QStringLiteral("My list")) };
    // A new random seed changes the order in which hashes are walked, which is what could change
    // the order of attributes. The first bytes are made under one seed and compared with those
    // made under eight more, as a single new seed could give the same order by chance.
    QHashSeed::resetRandomGlobalSeed();
    const QByteArray first = importMappingFileBytes(mappings);
    for (int run = 0; run < 8; ++run) {
        QHashSeed::resetRandomGlobalSeed();
        QCOMPARE(importMappingFileBytes(mappings), first);
    }
}

void TestImportMapping::fileFormat()
{
    // Just the name is set: that is enough for the writer to take this mapping for the built-in
    // one and leave it out.
    MNImportMapping builtIn;
    builtIn.name = builtInImportMappingName();
    const QString text = QString::fromUtf8(
            importMappingFileBytes({builtIn, importMappingSample(QStringLiteral("My list"))}));
    QVERIFY2(text.startsWith(QStringLiteral("<!DOCTYPE import_map>")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("<version value=\"2\"/>")));
    QCOMPARE(text.count(QStringLiteral("<mapping ")), 1); // the built-in one is never written
    // Names are percent-encoded, so the space becomes %20.
    QVERIFY(text.contains(QStringLiteral("name=\"My%20list\"")));
    // The blank after "<field" keeps <field_separator> out of the count, which leaves the two
    // columns set in the sample.
    QCOMPARE(text.count(QStringLiteral("<field ")), 2);
    QVERIFY(text.contains(QStringLiteral("field_index=\"3\"")));
    QVERIFY(!text.contains(QStringLiteral("field_index=\"1\"")));
    // The values are joined with a comma and the joined text is then encoded, so the comma itself
    // shows up as %2C.
    QVERIFY(text.contains(QStringLiteral("selections=\"Fish%2CMeat\"")));
    QVERIFY(text.contains(QStringLiteral("weighting=\"2.5\"")));
    QCOMPARE(text.count(QStringLiteral("<custom_affinity ")), 1); // neutral pairs are left out
    QVERIFY(text.contains(QStringLiteral(" value=\"3\"")));
    QVERIFY(text.contains(QStringLiteral("<field_separator value=\"%3B\"/>")));
}

// Writes the sample to a path where no file exists yet, reads it into an empty list and compares.
// A setting that the writer or the reader drops shows up here as a difference.
void TestImportMapping::roundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("imports.xml"));
    const MNImportMapping sample = importMappingSample(QStringLiteral("My list"));
    QVERIFY(writeImportMappingFile(path, {sample}));
    QList<MNImportMapping> read;
    // True here means that a mapping was added. The second call further down finds the name
    // already in the list and gives false, although the file is the same readable one.
    QVERIFY(readImportMappingFile(path, read));
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().name, sample.name);
    QVERIFY(read.first() == sample);
    QCOMPARE(read.first().columns,
             (QMap<int, QString>{{0, "first_name"}, {3, "custom_Meal choice"}}));
    // The sample set the proximity for the pair (0, 1). Reading it as (1, 0) shows that the order
    // of the two values does not matter.
    QCOMPARE(read.first().customFields.first().affinity(1, 0), 3);
    // A name already present is not read again.
    QVERIFY(!readImportMappingFile(path, read));
    QCOMPARE(read.size(), 1);
}

// One file full of oddities that must not cost the user the rest of the mapping: a root of another
// name, column numbers that are none, a format given twice, an unknown field type and proximities
// out of range. The document type, not the name of the root, makes it a mapping file.
void TestImportMapping::lenientReading()
{
    QTemporaryDir dir;
    const QString path = importMappingWrite(
            dir, QStringLiteral("imports.xml"),
            "<!DOCTYPE import_map><anything><mapping name=\"a\">"
            "<field property_name=\"meal\" field_index=\"-1\"/>"
            "<field property_name=\"meal\" field_index=\"x\"/>"
            "<field property_name=\"notes\" field_index=\"2\"/>"
            "<format value=\"custom\"/><format value=\"excel_xls\"/>"
            "<guest_custom_fields><guest_custom_field type=\"9\" name=\"Odd\"/>"
            "<guest_custom_field type=\"0\" name=\"Yes\"><custom_affinity index1=\"0\" "
            "index2=\"5\" value=\"1\"/><custom_affinity index1=\"0\" index2=\"1\" value=\"7\"/>"
            "</guest_custom_field></guest_custom_fields>"
            "</mapping><mapping name=\"custom\"/></anything>");
    QList<MNImportMapping> read;
    QVERIFY(readImportMappingFile(path, read));
    // The second mapping has the name of the built-in settings, "custom", and is not added.
    QCOMPARE(read.size(), 1);
    // The fields with index -1 and "x" are dropped one by one, while the mapping goes on with
    // column 2.
    QCOMPARE(read.first().columns, (QMap<int, QString>{{2, "notes"}}));
    // Of the two format elements, the second one gives the format.
    QCOMPARE(read.first().format, QStringLiteral("excel_xls"));
    QCOMPARE(read.first().customFields.size(), 2);
    // Type 9 is not known, so the field is kept as a text field instead of being dropped.
    QCOMPARE(read.first().customFields.at(0).type(), int(MNGuestProperty::Text));
    // Neither the pair with index 5 nor the one with value 7 leaves a proximity behind.
    QVERIFY(!read.first().customFields.at(1).hasAffinities());

    // A well-formed file of another document type gives false, and its mapping "b" does not get
    // into the list.
    const QString other = importMappingWrite(dir, QStringLiteral("other.xml"),
                                             "<!DOCTYPE korvel><root><mapping name=\"b\"/></root>");
    QVERIFY(!readImportMappingFile(other, read));
    const QString broken = importMappingWrite(dir, QStringLiteral("broken.xml"), "<!DOCTYPE import_map><root");
    // This has to come before the call that warns. QTest also fails the test if the message does
    // not turn up, so the line checks that the warning gives the position of the error.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not read: .*line 1")));
    QVERIFY(!readImportMappingFile(broken, read));
}

using MNImportColumns = QMap<int, QString>;

// The rows vary what stands before and around the mapping: encodings, byte order marks, comments
// and the form of the document type. The "read" column says whether the reader should take the
// file at all, and "columns" what it should then find.
void TestImportMapping::readInOnePassAsWhole_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("read");
    QTest::addColumn<MNImportColumns>("columns");
    // One mapping named "a" with first_name in column 0, the same for most rows, so that a
    // difference in the result comes from what is put in front of it.
    const QByteArray body = "<root><version value=\"2\"/>" + mnhostileimports::mapping("a")
            + "</root>";
    const MNImportColumns first = {{0, "first_name"}};
    QTest::newRow("declaration, comment and instruction before the type")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved -->\n<?p x?>\n"
               "<!DOCTYPE import_map>\n" + body << true << first;
    QTest::newRow("byte order mark") << "\xef\xbb\xbf<!DOCTYPE import_map>" + body << true << first;
    // The type has two blanks before its name and refers to a DTD file. The temporary directory
    // holds no such file, so the mapping has to be readable without it.
    QTest::newRow("external type") << "<!DOCTYPE  import_map SYSTEM \"m.dtd\">" + body << true
                                   << first;
    // A file in UTF-16 is read in its own encoding, with or without a byte order mark.
    const QString utf16Text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                             "<!DOCTYPE import_map>")
            + QString::fromUtf8(body);
    // No mark is written here: the encoding has to be found from the bytes of the declaration. The
    // second encoder uses the other byte order and writes the mark, so the two rows cover both
    // orders.
    QStringEncoder toUtf16Le(QStringConverter::Utf16LE);
    QStringEncoder toUtf16Be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    // encode() returns a helper object that does the work when converted. QByteArray() converts it
    // here, as the row needs exactly the type of its column.
    QTest::newRow("UTF-16, no byte order mark") << QByteArray(toUtf16Le.encode(utf16Text)) << true
                                                << first;
    QTest::newRow("UTF-16 with a byte order mark")
            << QByteArray(toUtf16Be.encode(utf16Text)) << true << first;
    // The name begins with import_map but goes on, so comparing just the beginning would wrongly
    // accept it.
    QTest::newRow("longer type name") << "<!DOCTYPE import_maps>" + body << false
                                      << MNImportColumns();
    QTest::newRow("no type") << body << false << MNImportColumns();
    // The right type appears here as text within a comment. A plain search of the bytes would find
    // it, yet the file has no type of its own and is refused.
    QTest::newRow("type after a comment inside the root")
            << "<root><!-- <!DOCTYPE import_map> -->" + mnhostileimports::mapping("a") + "</root>"
            << false << MNImportColumns();
    // Values of other names, texts and comments are passed over; a field
    // inside another element is not the mapping's own.
    QTest::newRow("other values, texts, nested field")
            << QByteArray("<!DOCTYPE import_map><root><mapping name=\"a\" x=\"1\">text<!-- c -->"
               "<field y=\"&amp;\" property_name=\"first_name\" field_index=\"0\">t</field>"
               "<wrap><field property_name=\"notes\" field_index=\"5\"/></wrap>"
               "<field property_name=\"last%20name\" field_index=\"3\" z=\"\"/>"
               "</mapping></root>")
            << true << MNImportColumns{{0, "first_name"}, {3, "last name"}};
}

void TestImportMapping::readInOnePassAsWhole()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, read);
    // The alias is needed in this macro: the comma in QMap<int, QString> would split its
    // arguments.
    QFETCH(MNImportColumns, columns);
    QTemporaryDir dir;
    const QString path = importMappingWrite(dir, QStringLiteral("imports.xml"), content);
    QList<MNImportMapping> mappings;
    QStringList problems;
    QCOMPARE(readImportMappingFile(path, mappings, &problems), read);
    // This holds for the refused rows as well: a file with another type or none is passed over
    // without a problem being reported.
    QVERIFY(problems.isEmpty());
    QCOMPARE(mappings.size(), read ? 1 : 0);
    if (read) {
        QCOMPARE(mappings.first().name, QStringLiteral("a"));
        // In the last row, column 5 is absent because its field stands in another element, and
        // "last%20name" comes back decoded as "last name".
        QCOMPARE(mappings.first().columns, columns);
    }
}

// Walks through three starts of the program with the same two files and one date: no user file
// yet, a changed update file, and an unchanged one. The date is handed from one call to the next,
// so the steps depend on their order.
void TestImportMapping::updateFileMergedOnce()
{
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("imports.xml"));
    const QString update = dir.filePath(QStringLiteral("imports_update.xml"));
    QVERIFY(writeImportMappingFile(update, {importMappingSample(QStringLiteral("Delivered"))}));
    // The date of the last merge, kept in a local variable that the setter writes to. It starts in
    // the year 2000, long before the update file was written, so the first load takes that file as
    // new.
    QDateTime stamp(QDate(2000, 1, 1), QTime(0, 0));
    const auto setStamp = [&stamp](const QDateTime &when) { stamp = when; };

    // First start: the user's file is a copy, read once.
    QList<MNImportMapping> mappings = loadImportMappings(user, update, stamp, setStamp);
    // The built-in settings come first, followed by the one delivered mapping.
    QCOMPARE(mappings.size(), 2);
    QCOMPARE(mappings.at(0).name, builtInImportMappingName());
    QVERIFY(QFileInfo::exists(user));

    // The user keeps a mapping of a delivered name; a changed update file
    // adds only the new names.
    MNImportMapping mine = importMappingSample(QStringLiteral("Shared"));
    // The sample has 1 here. The 7 marks the user's own version, so the check further down can
    // tell which of the two "Shared" mappings survived.
    mine.ignoreFirst = 7;
    // Index 1 is "Delivered", since the built-in settings stand at 0. The user's file now holds
    // "Delivered" and "Shared".
    QVERIFY(writeImportMappingFile(user, {mappings.at(1), mine}));
    QVERIFY(writeImportMappingFile(update, {importMappingSample(QStringLiteral("Shared")),
                                            importMappingSample(QStringLiteral("New one"))}));
    QFile(update).setFileTime(QDateTime::currentDateTime().addSecs(60),
                              QFileDevice::FileModificationTime);
    mappings = loadImportMappings(user, update, stamp, setStamp);
    QStringList names;
    for (const MNImportMapping &mapping : mappings)
        names << mapping.name;
    // The user's mappings keep the order of their file, and the new name goes to the end.
    // "Delivered" stays although the new update file no longer has it.
    QCOMPARE(names, QStringList({"custom", "Delivered", "Shared", "New one"}));
    QCOMPARE(mappings.at(2).ignoreFirst, 7);
    QList<MNImportMapping> written;
    readImportMappingFile(user, written);
    // Four mappings in the list but three in the file: the merge was saved, without the built-in
    // settings.
    QCOMPARE(written.size(), 3);

    // Unchanged since: not read again.
    QFile(user).remove();
    // With no mappings in the user's file, anything in the list beyond the built-in settings could
    // only have come from the update file.
    QVERIFY(writeImportMappingFile(user, {}));
    QFile(update).setFileTime(stamp.addSecs(-60), QFileDevice::FileModificationTime);
    QCOMPARE(loadImportMappings(user, update, stamp, setStamp).size(), 1);
}

// Each row replaces one of the two files with bytes that are no XML. An empty value means that the
// file stays as the test wrote it.
void TestImportMapping::updateDateMovesOnlyWhenMerged_data()
{
    QTest::addColumn<QByteArray>("userBytes");
    QTest::addColumn<QByteArray>("updateBytes");
    const QByteArray notXml("this is no settings file <<<");
    QTest::newRow("delivered file unreadable") << QByteArray() << notXml;
    QTest::newRow("user's file unreadable, so not written") << notXml << QByteArray();
}

// A merge that could not happen leaves the date, so the delivered settings
// come at the next start once the files can be read.
void TestImportMapping::updateDateMovesOnlyWhenMerged()
{
    QFETCH(QByteArray, userBytes);
    QFETCH(QByteArray, updateBytes);
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("imports.xml"));
    const QString update = dir.filePath(QStringLiteral("imports_update.xml"));
    QVERIFY(writeImportMappingFile(user, {importMappingSample(QStringLiteral("Mine"))}));
    QVERIFY(writeImportMappingFile(update, {importMappingSample(QStringLiteral("Delivered"))}));
    // Returns a bool instead of checking by itself, so that the QVERIFY around the call ends the
    // test. The file is closed on return, before the loader opens it.
    const auto overwrite = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                && file.write(bytes) == bytes.size();
    };
    if (!userBytes.isEmpty())
        QVERIFY(overwrite(user, userBytes));
    if (!updateBytes.isEmpty())
        QVERIFY(overwrite(update, updateBytes));
    QFile(update).setFileTime(QDateTime::currentDateTime().addSecs(60),
                              QFileDevice::FileModificationTime);
    QFile userFile(user);
    QVERIFY(userFile.open(QIODevice::ReadOnly));
    // Taken after the replacement, so in the second row these are the unreadable bytes, and they
    // must survive the load as well.
    const QByteArray userBefore = userFile.readAll();
    userFile.close();

    const QDateTime start(QDate(2000, 1, 1), QTime(0, 0));
    QDateTime stamp = start;
    const auto setStamp = [&stamp](const QDateTime &when) { stamp = when; };
    QStringList problems;
    loadImportMappings(user, update, stamp, setStamp, &problems);
    // Both failures leave the old date in place. Were it moved on, the next start would take the
    // update file as merged and the delivered settings would not come.
    QCOMPARE(stamp, start);
    QVERIFY(!problems.isEmpty());
    QVERIFY(userFile.open(QIODevice::ReadOnly));
    QCOMPARE(userFile.readAll(), userBefore);
    userFile.close();

    // Both readable again: merged, and the date moves on.
    QFile::remove(user);
    // An unreadable file has to be removed before it can be written anew: writeImportMappingFile()
    // refuses to replace one, as unreadableFileNeverRewritten() checks.
    QFile::remove(update);
    QVERIFY(writeImportMappingFile(user, {}));
    QVERIFY(writeImportMappingFile(update, {importMappingSample(QStringLiteral("Delivered"))}));
    QFile(update).setFileTime(QDateTime::currentDateTime().addSecs(60),
                              QFileDevice::FileModificationTime);
    // The list still holds the problems of the first load, and the check below is about the second
    // one alone.
    problems.clear();
    const QList<MNImportMapping> mappings = loadImportMappings(user, update, stamp, setStamp,
                                                              &problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    // The user's file was written empty this time, so the list is the built-in settings and
    // "Delivered".
    QCOMPARE(mappings.size(), 2);
    QCOMPARE(mappings.at(1).name, QStringLiteral("Delivered"));
    QVERIFY(stamp > start);
}

// Each row gives one mapping that breaks a limit, and the exact message for it. The messages count
// columns from one, the file from zero.
void TestImportMapping::damagedMappingsSkippedAndKept_data()
{
    namespace hi = mnhostileimports;
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<QString>("problem");
    // Index 2000000000 is column 2000000001 in the message. The highest index allowed is 16383,
    // which is column 16384.
    QTest::newRow("column 2,000,000,000")
            << hi::farColumnMapping(2000000000)
            << "The saved import settings 'far' were not read: it names column 2000000001, "
               "past the last one a source can have (16384).";
    QTest::newRow("selection of 60,000 values")
            << hi::selectionMapping(60000)
            << "The saved import settings 'values' were not read: its custom field 'S' has "
               "60000 values, at most 1000.";
}

// Puts a damaged mapping next to a good one, in the same file. The good one has to be read, the
// damaged one reported, and a later save must not lose it.
void TestImportMapping::damagedMappingsSkippedAndKept()
{
    QFETCH(QByteArray, damaged);
    QFETCH(QString, problem);
    // The messages are compared letter for letter. In the C locale numbers have no group
    // separators, so it is 60000 and not 60,000. The default holds for the whole process and stays
    // set for the tests that follow.
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    const QString path = importMappingWrite(
            dir, QStringLiteral("imports.xml"),
            mnhostileimports::mappingFile(mnhostileimports::mapping("good") + damaged));
    QList<MNImportMapping> read;
    QStringList problems;
    QVERIFY(readImportMappingFile(path, read, &problems));
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().name, QStringLiteral("good"));
    // One damaged mapping leads to two entries. The first names it and is the one compared.
    QCOMPARE(problems.size(), 2);
    QCOMPARE(problems.first(), problem);

    // Saving keeps what was not read, as it was.
    read << importMappingSample(QStringLiteral("new"));
    // The list passed holds just "good" and "new". The damaged mapping is not in it, so the writer
    // has to take it from the file already at the path before replacing that file.
    QVERIFY(writeImportMappingFile(path, read));
    QList<MNImportMapping> again;
    problems.clear();
    QVERIFY(readImportMappingFile(path, again, &problems));
    QCOMPARE(again.size(), 2);
    QCOMPARE(problems.first(), problem);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // For the long selection, the last of the values v0 to v59999 is looked for together with its
    // closing quote, which shows that the list was not cut short. For the other row it is the
    // column number as it was written.
    QVERIFY(written.contains(damaged.contains("v59999") ? QByteArray("%2Cv59999\"")
                                                        : QByteArray("\"2000000000\"")));
}

// Two limits on one reader: a far column must not cost memory for all those before it, and the
// columns named in a file are counted across its mappings.
void TestImportMapping::columnsHeldSparselyWithinOneBudget()
{
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    // 10,000 mappings naming the last column each hold one key, not 16,384.
    QByteArray all;
    // Each mapping names one column, so 10,000 count towards the limit of 50,000. Counted up to
    // the last column instead, they would come to 163,840,000 and be refused.
    for (int i = 0; i < 10000; ++i)
        all += " <mapping name=\"m" + QByteArray::number(i)
                + "\"><field property_name=\"notes\" field_index=\"16383\"/></mapping>\n";
    const QString far = importMappingWrite(dir, QStringLiteral("far.xml"),
                                           mnhostileimports::mappingFile(all));
    QList<MNImportMapping> read;
    QStringList problems;
    QVERIFY(readImportMappingFile(far, read, &problems));
    QCOMPARE(read.size(), 10000);
    QVERIFY(problems.isEmpty());
    QCOMPARE(read.last().columns.size(), 1);
    // The count is the highest column plus one, 16383 + 1, while the map behind it has a single
    // entry. A column in between that was not named gives an empty text.
    QCOMPARE(read.last().columnCount(), 16384);
    QCOMPARE(read.last().field(16383), QStringLiteral("notes"));
    QCOMPARE(read.last().field(16382), QString());

    // The columns of all mappings together are bounded: four mappings of
    // 16,384 columns pass 50,000 (the same column named again counts again,
    // as it is read again).
    all.clear();
    for (int m = 0; m < 4; ++m) {
        all += " <mapping name=\"wide" + QByteArray::number(m) + "\">";
        // The first three mappings name 3 x 16,384 = 49,152 columns, which leaves 848. The fourth
        // names column 0 over and over: it would hold a single key, but its 849th field passes the
        // limit all the same.
        for (int c = 0; c < 16384; ++c)
            all += "<field property_name=\"notes\" field_index=\""
                    + QByteArray::number(m == 3 ? 0 : c) + "\"/>";
        all += "</mapping>\n";
    }
    const QString wide = importMappingWrite(dir, QStringLiteral("wide.xml"),
                                            mnhostileimports::mappingFile(all));
    // The list still has the 10,000 mappings of the first file, and names in it are not read
    // again. The size checked below needs an empty start.
    read.clear();
    problems.clear();
    QVERIFY(readImportMappingFile(wide, read, &problems));
    // The limit costs the mapping that passes it, not the three already read.
    QCOMPARE(read.size(), 3);
    QCOMPARE(read.last().columns.size(), 16384);
    QCOMPARE(problems.first(),
             QStringLiteral("The saved import settings 'wide3' were not read: the mappings "
                            "together name more than 50000 columns."));
}

// Five equal mappings are read for each row. The count expected is 4 where the pair builds a grid,
// so that the fifth goes past the shared limit, and 5 where it builds none.
void TestImportMapping::proximityBudgetSharedByAllMappings_data()
{
    QTest::addColumn<QByteArray>("pair");
    QTest::addColumn<int>("readCount");
    const QByteArray pair = "<custom_affinity index1=\"0\" index2=\"1\" value=\"3\"/>";
    QTest::newRow("proximity in the field") << pair << 4;
    // Wrapping the pair in other elements must not get it past the count. The test also checks
    // that the pair took effect in the last mapping read, so it is both counted and applied.
    QTest::newRow("proximity one level deeper") << "<group>" + pair + "</group>" << 4;
    QTest::newRow("proximity two levels deeper") << "<a><b>" + pair + "</b></a>" << 4;
    // A neutral pair builds no grid: nothing to count.
    QTest::newRow("neutral proximity")
            << QByteArray("<custom_affinity index1=\"0\" index2=\"1\" value=\"2\"/>") << 5;
    // Past the values: never applied.
    QTest::newRow("proximity past the values")
            << QByteArray("<custom_affinity index1=\"0\" index2=\"1000\" value=\"3\"/>") << 5;
}

void TestImportMapping::proximityBudgetSharedByAllMappings()
{
    QFETCH(QByteArray, pair);
    QFETCH(int, readCount);
    QLocale::setDefault(QLocale::c());
    // Each mapping's field of 1,000 values takes 1,000,000 cells once a
    // proximity is set: four use up the file's 4,000,000.
    QByteArray values;
    // A thousand values is the most one field may have. Each mapping is therefore acceptable by
    // itself, and just the limit shared by all of them can turn one down.
    for (int i = 0; i < 1000; ++i)
        values += (i ? "%2C" : "") + QByteArray("v") + QByteArray::number(i);
    QByteArray all;
    // The mappings m0 to m3 take exactly 4,000,000 together, which is still allowed. The fifth,
    // m4, is the first to go past it.
    for (int m = 0; m < 5; ++m)
        all += mnhostileimports::mapping(
                "m" + QByteArray::number(m),
                "<guest_custom_fields><guest_custom_field type=\"4\" name=\"S\" index=\"0\" "
                "selections=\"" + values + "\">" + pair
                        + "</guest_custom_field></guest_custom_fields>");
    QTemporaryDir dir;
    const QString path =
            importMappingWrite(dir, QStringLiteral("imports.xml"), mnhostileimports::mappingFile(all));
    QList<MNImportMapping> read;
    QStringList problems;
    QVERIFY(readImportMappingFile(path, read, &problems));
    QCOMPARE(read.size(), readCount);
    if (readCount == 4) {
        QVERIFY(read.last().customFields.first().hasAffinities());
        QCOMPARE(problems.first(),
                 QStringLiteral("The saved import settings 'm4' were not read: its custom "
                                "fields' value proximities take more than the 4000000 that all "
                                "mappings together may take."));
        // Saving keeps the one not read.
        QVERIFY(writeImportMappingFile(path, read));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The list saved did not contain m4, so its name can be here only because the writer
        // copied it from the old file.
        QVERIFY(file.readAll().contains("name=\"m4\""));
    } else {
        QVERIFY(problems.isEmpty());
        // A neutral pair, or one with index 1000 where the last value is 999, leaves the field as
        // if no proximity had been given.
        QVERIFY(!read.last().customFields.first().hasAffinities());
    }
}

// Follows doubled names through a merge. A mapping whose name is taken gets a free one and is
// saved under it; one with the name of the built-in settings stays in the file without being
// listed.
void TestImportMapping::sameNameTwiceNeverLost()
{
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    // The second "List" cannot become "List (2)", because a later mapping has that name already.
    // The names further down the file therefore have to be known before a new one is chosen.
    const QString user = importMappingWrite(
            dir, QStringLiteral("imports.xml"),
            mnhostileimports::mappingFile(
                    "<mapping name=\"List\"><field property_name=\"first_name\" "
                    "field_index=\"0\"/></mapping>"
                    "<mapping name=\"List\"><field property_name=\"last_name\" "
                    "field_index=\"4\"/></mapping>"
                    "<mapping name=\"List (2)\"><field property_name=\"notes\" "
                    "field_index=\"1\"/></mapping>"
                    "<mapping name=\"custom\"><field property_name=\"notes\" "
                    "field_index=\"7\"/></mapping>"));
    const QString update = dir.filePath(QStringLiteral("imports_update.xml"));
    QVERIFY(writeImportMappingFile(update, {importMappingSample(QStringLiteral("Delivered"))}));
    QFile(update).setFileTime(QDateTime::currentDateTime().addSecs(60),
                              QFileDevice::FileModificationTime);

    // What File > Import does when it opens: the changed update file is
    // merged and the user's file written again.
    QStringList problems;
    // No setter for the date is passed here, just {}. The merge and the save still have to take
    // place, as the checks below show.
    const QList<MNImportMapping> mappings = loadImportMappings(
            user, update, QDateTime(QDate(2000, 1, 1), QTime(0, 0)), {}, &problems);
    QStringList names;
    for (const MNImportMapping &mapping : mappings)
        names << mapping.name;
    QCOMPARE(names, QStringList({"custom", "List", "List (3)", "List (2)", "Delivered"}));
    // Column 4 belongs to the second "List" of the file, so it is that one which got the new name,
    // and its content came along.
    QCOMPARE(mappings.at(2).field(4), QStringLiteral("last_name"));
    QVERIFY(problems.contains(QStringLiteral(
            "Two saved import settings are named 'List': the second is listed as 'List (3)'.")));
    QVERIFY(problems.contains(QStringLiteral("The saved import settings 'custom' were not read: "
                                             "it is the name of the built-in settings.")));

    // The new name is in the file too, so the next reading finds no doubles and the name stays the
    // same from start to start.
    QList<MNImportMapping> written;
    QVERIFY(readImportMappingFile(user, written));
    names.clear();
    for (const MNImportMapping &mapping : written)
        names << mapping.name;
    QCOMPARE(names, QStringList({"List", "List (3)", "List (2)", "Delivered"}));
    QCOMPARE(written.at(1).field(4), QStringLiteral("last_name"));
    QFile file(user);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // This is the user's own mapping, not the built-in one: it was not read, so the save copied it
    // over.
    QVERIFY(file.readAll().contains("<mapping name=\"custom\">"));
}

void TestImportMapping::savingKeepsWhatWasNotRead_data()
{
    namespace hi = mnhostileimports;
    QTest::addColumn<QByteArray>("content");
    // The mapping the save puts in (by that name, replacing one of it).
    QTest::addColumn<QByteArray>("saved");
    // The mappings of the list as the save writes them (their attributes in
    // any order), and after them, as they are, those of the file not read;
    // both empty when the save is refused and the file stays as it was.
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("kept");
    // A mapping of the file read and written again unchanged keeps the form
    // it had; the one saved is written whole.
    const auto again = [](const QByteArray &name) { return hi::mapping(name); };
    // The text of the mapping built by the test, with a field in column 1 and every other setting
    // as a new MNImportMapping has it. A changed default has to be changed here too. The name goes
    // in without encoding, which suits "new" and "a".
    const auto saved = [](const QByteArray &name) {
        return " <mapping name=\"" + name + "\">\n"
               "  <field property_name=\"last_name\" field_index=\"1\"/>\n"
               "  <guest_custom_fields/>\n  <ignore_first value=\"0\"/>\n"
               "  <field_separator value=\"%2C\"/>\n  <record_separator value=\"%0A\"/>\n"
               "  <text_encoding value=\"Automatic\"/>\n  <group_by_lastname value=\"0\"/>\n"
               "  <single_guest_per_row value=\"0\"/>\n </mapping>\n";
    };
    // Column 20000 is past the last one allowed, 16384, so this mapping is refused while its text
    // stays short.
    const QByteArray far = hi::farColumnMapping(20000);
    const QByteArray custom = " <mapping name=\"custom\">\n  <field property_name=\"notes\" "
                              "field_index=\"7\"/>\n </mapping>\n";
    // In the file the order is a, far, custom, b. After the save, the mappings that were read come
    // first, in list order, with the new one at the end; the two not read follow in the order they
    // had.
    QTest::newRow("readable and unreadable mixed")
            << hi::mappingFile(hi::mapping("a") + far + custom + hi::mapping("b"))
            << QByteArray("new")
            << again("a") + again("b") + saved("new") << far + custom;
    // The old "a" is taken out and the new one added at the end, so "a" now comes after "b". The
    // mapping not read still goes last.
    QTest::newRow("a mapping replaced by name")
            << hi::mappingFile(hi::mapping("a") + far + hi::mapping("b")) << QByteArray("a")
            << again("b") + saved("a") << far;
    // Those inside a mapping not read stay in it.
    const QByteArray inside = " <mapping name=\"far\">\n  <!-- kept -->\n  <?app y?>\n"
                              "  <field property_name=\"notes\" field_index=\"20000\"/>\n"
                              " </mapping>\n";
    // The comments and instructions outside the mapping are not in the expected file; those inside
    // it are part of its text and stay.
    QTest::newRow("comments and instructions")
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE import_map>\n<!-- saved -->\n"
               "<root>\n <?app x?>\n <!-- far one -->\n" + inside + "</root>\n"
            << QByteArray("new") << saved("new") << inside;
    const QByteArray wish = hi::mapping("far", "  <wish colour=\"blue\">text</wish>\n"
                                               "  <field property_name=\"notes\" "
                                               "field_index=\"20000\"/>\n");
    // Those of the root are kept too, after the mappings; those of a mapping
    // read and written again unchanged stay in it.
    const QByteArray extra = " <extra a=\"1\">\n  <more/>\n </extra>\n";
    // The unknown element stood first in the file but is written last, after the mapping not read.
    // The old version element is not kept: the file has the writer's own, with value 2.
    QTest::newRow("unknown elements")
            << hi::mappingFile(extra + hi::mapping("a", "  <wish x=\"1\"/>\n") + wish
                               + " <version value=\"3\"/>\n")
            << QByteArray("new") << hi::mapping("a", "  <wish x=\"1\"/>\n") + saved("new")
            << wish + extra;
    // A mapping not read is written as the file had it.
    const QByteArray oneLine = "<mapping name='far' note='&lt;&#65;'><field property_name="
                               "'notes' field_index='20000'/></mapping>";
    // Single quotes and references stay as they were typed, which shows that the text is copied
    // and not built again from the parsed values. The writer adds just the blank in front and the
    // line end.
    QTest::newRow("one line, single quotes, references")
            << "<!DOCTYPE import_map><root>" + oneLine + "</root>" << QByteArray("new")
            << saved("new") << ' ' + oneLine + '\n';
    // The group around the mapping is not written. The mapping itself moves up to stand directly
    // in the root.
    QTest::newRow("self-closed, in another element")
            << hi::mappingFile(" <group>\n  <mapping name=\"custom\"/>\n </group>\n")
            << QByteArray("new") << saved("new") << QByteArray(" <mapping name=\"custom\"/>\n");
    // Copied once, with the mapping it holds.
    const QByteArray holding = hi::mapping("far", "  <field property_name=\"notes\" "
                                                  "field_index=\"20000\"/>\n" + custom);
    // Both the outer mapping and the "custom" one in it are refused. Copying each by itself would
    // write the inner one twice.
    QTest::newRow("a mapping not read inside another")
            << hi::mappingFile(holding) << QByteArray("new") << saved("new") << holding;
    // Within the reader's limit in characters (two million), past it in
    // bytes: read, so saved over.
    const QByteArray longNotes = hi::mapping(
            "far", "  <field property_name=\"notes\" field_index=\"20000\" notes=\""
                    + QByteArray("\xc3\xa9").repeated(1500000) + "\"/>\n");
    QTest::newRow("value of 3 MB in 1.5 million characters")
            << hi::mappingFile(longNotes) << QByteArray("new") << saved("new") << longNotes;
    // Other encodings are written back in UTF-8, without the declaration.
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>"
                                        "<!DOCTYPE import_map>\n<root>\n"
                                        " <mapping name=\"Gr\u00fc\u00dfe \U0001F600\">\n"
                                        "  <field property_name=\"notes\" field_index=\"20000\"/>\n"
                                        " </mapping>\n</root>\n");
    // Gives the same text in any encoding, with the matching name put in for %1 in the
    // declaration. The mapping's name has a character beyond 16 bits, which takes two units in
    // UTF-16 and four bytes in UTF-8.
    const auto encoded = [&text](QStringConverter::Encoding encoding, bool mark, const char *name) {
        QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom
                                              : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(text.arg(QLatin1String(name))));
    };
    // The literal is broken before the "e" because a hex escape goes on for as long as hex digits
    // follow, and "e" is one. The rows below do the same for the same reason.
    const QByteArray decoded = " <mapping name=\"Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x98\x80\">\n"
                               "  <field property_name=\"notes\" field_index=\"20000\"/>\n"
                               " </mapping>\n";
    QTest::newRow("UTF-8 with a byte order mark")
            << encoded(QStringConverter::Utf8, true, "UTF-8") << QByteArray("new") << saved("new")
            << decoded;
    QTest::newRow("UTF-16, no byte order mark")
            << encoded(QStringConverter::Utf16LE, false, "UTF-16") << QByteArray("new")
            << saved("new") << decoded;
    QTest::newRow("UTF-16 with a byte order mark")
            << encoded(QStringConverter::Utf16BE, true, "UTF-16") << QByteArray("new")
            << saved("new") << decoded;
    QTest::newRow("UTF-32 with a byte order mark")
            << encoded(QStringConverter::Utf32LE, true, "UTF-32") << QByteArray("new")
            << saved("new") << decoded;
    // The parser finds no UTF-32 without a mark: the file is not read.
    QTest::newRow("UTF-32, no byte order mark, refused")
            << encoded(QStringConverter::Utf32BE, false, "UTF-32") << QByteArray("new")
            << QByteArray() << QByteArray();
    // Here each of the two letters is a single byte, fc and df. They come back as c3 bc and c3 9f,
    // as the saved file is in UTF-8.
    QTest::newRow("ISO-8859-1 declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE import_map>"
                          "<root><mapping name=\"Gr\xfc\xdf" "e\"><field property_name=\"notes\" "
                          "field_index=\"20000\"/></mapping></root>")
            << QByteArray("new")
            << saved("new")
            << QByteArray(" <mapping name=\"Gr\xc3\xbc\xc3\x9f" "e\"><field "
                          "property_name=\"notes\" field_index=\"20000\"/></mapping>\n");
    // Declaring an entity is enough to have the whole file refused, even though nothing refers to
    // it. The save then has to leave the file alone.
    QTest::newRow("entities, refused")
            << "<!DOCTYPE import_map [<!ENTITY e \"x\">]><root>" + far + "</root>"
            << QByteArray("new") << QByteArray() << QByteArray();
    // A mapping copied out of the elements that declared its prefixes takes
    // their declarations along; the new file reads as the old one did.
    const QByteArray prefixed = hi::mapping("far", "  <x:wish y:colour=\"blue\"/>\n"
                                                   "  <field property_name=\"notes\" "
                                                   "field_index=\"20000\"/>\n");
    // The prefix z is declared by the group around this mapping, not by the root, and the group
    // also gives y another meaning.
    const QByteArray nested = hi::mapping("deep", "  <z:wish/>\n  <field property_name=\"notes\" "
                                                  "field_index=\"20000\"/>\n");
    // The first mapping takes over the three declarations of the root. The second gets y as
    // "urn:y2", since the nearest declaration wins, and z from its group as well. It is also
    // trimmed and given one blank and a line end, the form in which the writer sets down a copied
    // mapping.
    QTest::newRow("prefixes declared around a mapping not read")
            << "<!DOCTYPE import_map>\n<root xmlns:x=\"urn:x\" xmlns:y=\"urn:y&amp;1\" "
               "xmlns=\"urn:d\">\n"
                    + prefixed + " <group xmlns:z=\"urn:z\" xmlns:y=\"urn:y2\">\n " + nested
                    + " </group>\n</root>\n"
            << QByteArray("new") << saved("new")
            << QByteArray(prefixed).replace("<mapping ",
                                "<mapping xmlns=\"urn:d\" xmlns:x=\"urn:x\" "
                                "xmlns:y=\"urn:y&amp;1\" ")
                    + QByteArray(nested).trimmed().replace("<mapping ",
                                               "<mapping xmlns=\"urn:d\" xmlns:x=\"urn:x\" "
                                               "xmlns:y=\"urn:y2\" xmlns:z=\"urn:z\" ")
                               .prepend(' ')
                               .append('\n');
}

// Saves over a file that holds mappings the reader refuses, then compares the complete result. The
// rows with nothing in "written" are those where the save itself has to be refused.
void TestImportMapping::savingKeepsWhatWasNotRead()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, saved);
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, kept);
    QTemporaryDir dir;
    const QString path = importMappingWrite(dir, QStringLiteral("imports.xml"), content);
    // As the wizard saves: the file's mappings, the one of the name taken
    // out, the new one at the end.
    QList<MNImportMapping> mappings;
    // Set for the refused rows alone, as an expected message that does not come fails the test.
    if (written.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not read")));
    // The result is not checked: in several rows all the mappings are refused, so that nothing is
    // added to the list.
    readImportMappingFile(path, mappings);
    // The column holds just the name of the mapping to save, not its text.
    const QString name = QString::fromUtf8(saved);
    mappings.removeIf([&name](const MNImportMapping &m) { return m.name == name; });
    MNImportMapping mapping;
    mapping.name = name;
    mapping.setField(1, QStringLiteral("last_name"));
    mappings << mapping;
    QCOMPARE(writeImportMappingFile(path, mappings), !written.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    if (written.isEmpty()) {
        // A refused save leaves the file byte for byte as it was, and there is nothing further to
        // compare.
        QCOMPARE(after, content);
        return;
    }
    const QByteArray head = "<!DOCTYPE import_map>\n<root>\n <version value=\"2\"/>\n";
    // Compares the whole file, so anything lost, doubled or added shows. Sorting the attributes on
    // both sides takes their order out of the comparison.
    QCOMPARE(importMappingSortedAttributes(after),
             importMappingSortedAttributes(head + written + kept + "</root>\n"));
    // The copied part is compared once more without sorting, because there even the order of the
    // attributes has to be the one the file had.
    QVERIFY(after.endsWith(kept + "</root>\n"));
    // And the file saved reads again, with the one saved.
    QList<MNImportMapping> reread;
    QStringList problems;
    // The problems just serve as the message on failure. They are not required to be empty, as the
    // mappings that were kept are refused again in this reading.
    QVERIFY2(readImportMappingFile(path, reread, &problems), qPrintable(problems.join('\n')));
    QVERIFY(std::any_of(reread.cbegin(), reread.cend(),
                        [&name](const MNImportMapping &m) { return m.name == name; }));
}

// Files that are refused as a whole, unlike the damaged mappings above, which cost just
// themselves. Each row gives a part of the message, to be found both when reading and when saving.
void TestImportMapping::unreadableFileNeverRewritten_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("problem");
    QTest::newRow("nested 100,000 deep")
            << mnhostileimports::deepMapping(100000)
            << "The file nests its elements too deeply to be read: more than 64 levels.";
    QTest::newRow("entities") << QByteArray("<!DOCTYPE import_map [<!ENTITY e \"x\">]><root/>")
                              << "The file declares its own entities";
    const QString tooManyParts = QStringLiteral("The file has too many parts to be read");
    QTest::newRow("comments") << mnhostileimports::mappingFile(QByteArray("<!---->").repeated(500001))
                              << tooManyParts;
    QTest::newRow("processing instructions")
            << mnhostileimports::mappingFile(QByteArray("<?p?>").repeated(500001)) << tooManyParts;
    // Each repeat is an element and a text, so 250,001 repeats make 500,002 parts, about as many
    // as in the two rows before.
    QTest::newRow("texts") << mnhostileimports::mappingFile(
            QByteArray("<a/>t").repeated(250001)) << tooManyParts;
    // The parser compares an element's attributes pairwise: counted first.
    QByteArray attributes = "<mapping";
    // The names a0 to a199999 all differ, because an attribute given twice would already be an
    // error in the XML and would hide the limit under test.
    for (int i = 0; i < 200000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    QTest::newRow("200,000 attributes in one element")
            << mnhostileimports::mappingFile(attributes + "/>")
            << "The file has too many values to be read: more than 256 attributes in one "
               "<mapping> element.";
    // The end tags are missing. Just the beginning of the message is given, as the rest is the
    // wording of the parser.
    QTest::newRow("cut short") << QByteArray("<!DOCTYPE import_map><root><mapping name=\"a\">")
                               << "Error: ";
}

// Reading and saving must agree: what cannot be read is not written over either, and both name the
// same cause.
void TestImportMapping::unreadableFileNeverRewritten()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = importMappingWrite(dir, QStringLiteral("imports.xml"), content);
    QList<MNImportMapping> read;
    QStringList problems;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not read")));
    QVERIFY(!readImportMappingFile(path, read, &problems));
    // A file refused as a whole gives exactly one problem, however many parts it has.
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(problem), qPrintable(problems.first()));
    QString error;
    // The writer has to read the old file to find what it must keep. If it cannot, it gives the
    // reason and writes nothing.
    QVERIFY(!writeImportMappingFile(path, {importMappingSample(QStringLiteral("new"))}, &error));
    QVERIFY2(error.contains(problem), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
}

// Each row is the cells of one column and the type they should suggest. Several rows would fit
// more than one type and so fix which one wins.
void TestImportMapping::typeGuess_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("type");
    // Upper and lower case count alike, and the empty cell does not spoil the guess.
    QTest::newRow("yes/no") << QStringList{"Yes", "No", "yes", ""} << int(MNGuestProperty::YesNo);
    // These are numbers too, but a column of just 1 and 0 is taken as yes and no. The row with 1,
    // 2 and 3 below is taken as numbers.
    QTest::newRow("ones and zeros") << QStringList{"1", "0"} << int(MNGuestProperty::YesNo);
    // The values begin with f, t and n, the first letters of common answers. A first letter is not
    // enough, so they remain a selection.
    QTest::newRow("names are no answers")
            << QStringList{"Fish", "Turkey", "Tom", "Nancy"} << int(MNGuestProperty::Selection);
    QTest::newRow("numbers") << QStringList{"1", "2", "3"} << int(MNGuestProperty::Number);
    QTest::newRow("currency") << QStringList{"$10.50", QString::fromUtf8("\xc2\xa3" "3")}
                              << int(MNGuestProperty::Currency);
    // The commas within one cell make these tags, although the other cell holds a single word.
    QTest::newRow("tags") << QStringList{"red, green, blue", "red"} << int(MNGuestProperty::Tags);
    QTest::newRow("selection") << QStringList{"A", "B", "A"} << int(MNGuestProperty::Selection);
    // A selection needs at least two different values. Here there is one, given twice, so the
    // column is plain text.
    QTest::newRow("one value") << QStringList{"A", "A"} << int(MNGuestProperty::Text);
    QTest::newRow("empty") << QStringList{"", ""} << int(MNGuestProperty::Text);
}

void TestImportMapping::typeGuess()
{
    QFETCH(QStringList, cells);
    QFETCH(int, type);
    // The guess gets both lists: the tidied values, which may be cut short, and the texts as the
    // cells had them.
    const MNColumnValues values = collectColumnValues(cells);
    QCOMPARE(guessCustomFieldType(values.values, values.rawTexts), type);
}

void TestImportMapping::columnValues()
{
    const MNColumnValues values = collectColumnValues(
            {"B", "A", "", "A", "line\nbreak", "a very long value that goes past thirty"});
    // The values are distinct and sorted, with capitals before small letters. The long one is cut
    // after 30 characters, at "pa", and the line break has become a space. The empty cell is not
    // among them.
    QCOMPARE(values.values,
             QStringList({"A", "B", "a very long value that goes pa", "line break"}));
    QCOMPARE(values.emptyCount, 1);
    // "A" is in two cells, each of the others in one.
    QCOMPARE(values.mostFrequent, QStringLiteral("A"));
    // Five cells have text, but "A" counts once, which leaves four. The empty cell is not included
    // here either.
    QCOMPARE(values.rawTexts.size(), 4);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the code moc
// makes for it has to be included here, after the class.
MN_TEST_GUILESS_MAIN(TestImportMapping)
#include "tst_importmapping.moc"

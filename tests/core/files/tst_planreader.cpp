// Reading plan files: result codes and recovery, what a failed read leaves,
// defaults, damaged values and indexes, the plan of every older version and
// the conversions it needs.
#include "mnplanreader.h"
#include "mnplanwriter.h"

#include "mndocument.h"
#include "mnguestproperty.h"
#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnpixmap.h"
#include "mnplanfixture.h"
#include "mnstationerydocument.h"
#include "mntable.h"
#include "mntablesizes.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mntestmain.h"
#include "mnxmldocument.h"

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Qt Test cases that write small plan files into a temporary folder, or take stored plans from the
// test data, read them with readPlanFile and compare the document, view settings and flags it
// fills. Many tests build the XML with plan() and read it through Read, which keeps what one read
// gives back; tests that need earlier content, signal spies, a progress callback or the count of
// dropped pictures call readPlanFile themselves. The folder and the settings store are shared by
// the slots of the test object, while the picture budget and the chair size are set through free
// functions and outlive a single document. Values in the XML are percent-encoded, so %2C inside
// one reads as a comma.
const QByteArray Header = "<!DOCTYPE korvel>\n<root>\n <version value=\"23\"/>\n";

// A plan of the current version holding body under its root.
QByteArray plan(const QByteArray &body, const QByteArray &header = Header)
{
    // Only the closing root tag is added, so a header passed in must leave the root element open
    // and body must close whatever it opens.
    return header + body + "</root>\n";
}

// Keeps the order of the list it is given, so one comparison checks both who is there and in which
// order they stand. Each pointer must name a guest: an empty seat's nullptr would be dereferenced.
QStringList names(const QList<MNGuest *> &guests)
{
    QStringList list;
    for (const MNGuest *guest : guests)
        list << guest->firstName();
    return list;
}

// Reads a fixture of tests/data/plans.
struct Read
{
    // The document lives inside the struct, so guests, tables and pictures fetched from it stay
    // valid only while the Read object does.
    MNDocument doc;
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    // Starts at a number no tested file carries, so a read that left the version unset would show
    // in the comparison.
    int version = -1;
    QString error;
    int result = -1;

    // Reads at once and does not judge the outcome, so a test of a refused file can look at the
    // result, the error and the untouched document alike.
    explicit Read(const QString &path)
    {
        result = readPlanFile(doc, path, vs, differentVersion, alignment, &error, &version);
    }
};

} // namespace

// Each slot builds its own document, but the slots share one temporary folder and one settings
// store, so a setting changed by one slot is still changed for the slots that run after it.
class TestPlanReader : public QObject
{
    Q_OBJECT

private:
    // Puts bytes under name in the temporary folder and returns the full path. A name used again,
    // as data-driven tests do for every row, replaces the file before it.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // Stops the whole run, because a test reading a file that was not written would report a
        // misleading result code.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write a test file");
        file.write(bytes);
        // The local QFile closes as the function returns, which flushes its buffer, so the bytes
        // are on disk before the reader opens the path.
        return path;
    }
    QString fixture(const QString &name) { return testDataPath(QStringLiteral("plans/") + name); }

    // Removed with its contents when the test object is destroyed, so paths from write() hold for
    // the whole run.
    QTemporaryDir m_dir;
    // Holds the settings store the tests reach through store(). What settingsDefaults sets there
    // stays set, which is why damagedSettingsTakeDefaults compares with the store's value and not
    // with a fixed number.
    MNTestSettings m_settings;

private slots:
    // Qt Test runs these slots in the order declared. A slot named like a test with _data added is
    // run first to fill the rows, and the test then runs once per row.
    void resultCodes_data();
    void resultCodes();
    void failedReadKeepsThePlan();
    void byteOrderMarks_data();
    void byteOrderMarks();
    void customFieldsAGuestHolds_data();
    void customFieldsAGuestHolds();
    void versions_data();
    void versions();
    void unnamedSuffixes_data();
    void unnamedSuffixes();
    void stationeryAlignment_data();
    void stationeryAlignment();
    void signalsAndFinalState();
    void settingsDefaults();
    void damagedSettingsTakeDefaults();
    void currentPlan();
    void guestsAndGroups();
    void tables();
    void floorPlanObjects();
    void customFields();
    void picturesListedTwice();
    void texturesKeptOnlyWhenUsed();
    void textureIndexOfAFill_data();
    void textureIndexOfAFill();
    void picturesPastTheBudget_data();
    void picturesPastTheBudget();
    void standInsDecodeWithinTheBudget();
    void longValuesReadAsTheParserReadsThem_data();
    void longValuesReadAsTheParserReadsThem();
    void damagedIndexesArePassedOver();
    void damagedCodesAndCounts();
    void oldVersions_data();
    void oldVersions();
    void fontsConvertedOnce();
};

// The errorText column tells refusals by the XML parser, which carry a message with a position,
// from well-formed files that are simply no plan, which give the bad-format code without a
// message.
void TestPlanReader::resultCodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("errorText");

    QTest::newRow("plan") << plan(" <guests/>\n") << int(PlanReadOk) << false;
    // An empty file has a code of its own and is not reported as badly formed XML.
    QTest::newRow("empty file") << QByteArray() << int(PlanReadEmptyFile) << false;
    // The plan is complete once its root element closes, so what follows costs nothing but a
    // message: this is the one row that succeeds and still has an error text.
    QTest::newRow("text after the plan") << plan(" <guests/>\n") + "garbage <x> after\n"
                                         << int(PlanReadOk) << true;
    // Built without plan(), because the file has to end while both the root and the guests element
    // are still open.
    QTest::newRow("cut before the end")
            << QByteArray(Header + " <guests>\n  <guest first_name=\"A\"/>\n")
            << int(PlanReadBadFormat) << true;
    // Well-formed XML with the right root and version: the document type alone is enough to refuse
    // it.
    QTest::newRow("other document type")
            << QByteArray("<!DOCTYPE other>\n<root>\n <version value=\"23\"/>\n</root>\n")
            << int(PlanReadBadFormat) << false;
    QTest::newRow("no document type") << QByteArray("<root>\n <version value=\"23\"/>\n</root>\n")
                                      << int(PlanReadBadFormat) << false;
    // The document type is right here and the root element is not, so both have to match before a
    // file counts as a plan.
    QTest::newRow("other root element")
            << QByteArray("<!DOCTYPE korvel>\n<plan>\n <version value=\"23\"/>\n</plan>\n")
            << int(PlanReadBadFormat) << false;
    QTest::newRow("not XML") << QByteArray("PK\x03\x04 zip data") << int(PlanReadBadFormat) << true;
    // Values long enough to be read apart from the parser are judged as it
    // judges them.
    const QByteArray padding(300, 'x');
    // XML forbids a bare "<" inside an attribute value. It comes after 300 other characters, so a
    // shortcut for long values that only looked for the closing quote would let it through.
    QTest::newRow("markup in a long value")
            << plan(" <notes value=\"" + padding + "<b>\"/>\n") << int(PlanReadBadFormat) << true;
    // XML itself defines only amp, lt, gt, quot and apos. The name nbsp belongs to HTML, and
    // without a declaration in the document it is an error.
    QTest::newRow("unknown reference in a long value")
            << plan(" <notes value=\"" + padding + "&nbsp;\"/>\n") << int(PlanReadBadFormat)
            << true;
}

// Writes the row's bytes, reads them into a fresh document and checks the code, both flags and the
// shape of the message. After that it tries a path where no file exists, which needs no row since
// nothing is written for it.
void TestPlanReader::resultCodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QFETCH(bool, errorText);

    MNDocument doc;
    MNViewSettings vs;
    // Both flags start as true so that the checks below prove the reader clears them, even when it
    // refuses the file before it has seen a version or a text item.
    bool differentVersion = true;
    bool alignment = true;
    QString error;
    const QString path = write(QStringLiteral("codes.mn"), bytes);
    QCOMPARE(readPlanFile(doc, path, vs, differentVersion, alignment, &error), result);
    QVERIFY(!differentVersion);
    QVERIFY(!alignment);
    // The message has to be there exactly when the row expects one, so a stray text on a clean
    // read fails as well.
    QCOMPARE(!error.isEmpty(), errorText);
    // The wording depends on the parser, so only the frame is checked: the opening, the line and
    // column, and the closing full stop.
    if (errorText)
        QVERIFY2(error.startsWith(QLatin1String("Error: "))
                         && error.contains(QLatin1String(" at line "))
                         && error.contains(QLatin1String(" column "))
                         && error.endsWith(QLatin1Char('.')),
                 qPrintable(error));

    // A missing file cannot be opened.
    QCOMPARE(readPlanFile(doc, m_dir.filePath(QStringLiteral("missing.mn")), vs, differentVersion,
                          alignment),
             int(PlanReadCannotOpen));
}

// Crosses five marks with five encodings, 25 rows, and adds one for UTF-8 without a mark. The
// refusal column holds the full expected message, and an empty one means the file is read.
void TestPlanReader::byteOrderMarks_data()
{
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<QByteArray>("encoding"); // of the text
    QTest::addColumn<QString>("refusal");     // empty: read

    // The UTF-32 marks give their length because they contain zero bytes. Without it QByteArray
    // would stop at the first zero: the little-endian mark would shrink to UTF-16LE's two bytes
    // and the big-endian one to nothing.
    const QList<std::pair<const char *, QByteArray>> marks {
        { "UTF-8", QByteArray("\xef\xbb\xbf") },
        { "UTF-16LE", QByteArray("\xff\xfe") },
        { "UTF-16BE", QByteArray("\xfe\xff") },
        { "UTF-32LE", QByteArray("\xff\xfe\x00\x00", 4) },
        { "UTF-32BE", QByteArray("\x00\x00\xfe\xff", 4) },
    };
    QTest::newRow("UTF-8 without a mark") << QByteArray() << QByteArray("UTF-8") << QString();
    // Every text under every mark: its own is read, any other refused.
    for (const auto &[markName, mark] : marks) {
        for (const auto &[textName, unused] : marks) {
            // The names are C strings, so they are compared by content; == would compare the
            // addresses.
            const bool own = qstrcmp(markName, textName) == 0;
            // The message names the mark first and the text second. A UTF-8 mark before UTF-16LE
            // text, for instance, is refused with "the byte-order mark of UTF-8, but its text is
            // written in UTF-16LE".
            QString refusal = own ? QString()
                                  : QStringLiteral("The file begins with the byte-order mark of "
                                                   "%1, but its text is written in %2.")
                                            .arg(QLatin1String(markName), QLatin1String(textName));
            // UTF-16LE's mark and the two zero bytes UTF-32BE text opens
            // with are UTF-32LE's mark, and what follows is no text at all.
            if (qstrcmp(markName, "UTF-16LE") == 0 && qstrcmp(textName, "UTF-32BE") == 0)
                refusal = QStringLiteral("The file begins with the byte-order mark of UTF-32LE, "
                                         "but its text is not written in UTF-32LE.");
            // Puts both encodings into the row name, since either alone would repeat five times.
            QTest::addRow("%s text under the mark of %s", textName, markName)
                    << mark << QByteArray(textName) << refusal;
        }
    }
}

// Encodes one small plan in the row's encoding, puts the row's mark in front and expects either
// the guest or the exact refusal.
void TestPlanReader::byteOrderMarks()
{
    QFETCH(QByteArray, mark);
    QFETCH(QByteArray, encoding);
    QFETCH(QString, refusal);

    // The plan is plain ASCII, its accented letter being percent-encoded, so the bytes of a row
    // differ by the encoding and the mark alone and not by what the text says.
    const QString text = QString::fromUtf8(
            plan(" <guests>\n  <guest first_name=\"Zo%C3%AB\" last_name=\"Lee\"/>\n </guests>\n"));
    QStringEncoder encoder(encoding.constData());
    // Fails here if Qt does not know the encoding name, rather than later with a file whose bytes
    // mean nothing.
    QVERIFY(encoder.isValid());
    // The encoder adds no mark of its own unless asked to, so the row's mark is the only one and
    // may disagree with the text that follows.
    const QString path = write(QStringLiteral("marked.mn"), mark + QByteArray(encoder(text)));
    Read read(path);
    if (refusal.isEmpty()) {
        QCOMPARE(read.result, int(PlanReadOk));
        // The name arrives with its accent, which takes two steps in order: decoding the file's
        // bytes to text, then resolving %C3%AB in the value to one letter.
        QCOMPARE(names(read.doc.guests()), QStringList { QStringLiteral("Zo\u00eb") });
        return;
    }
    QCOMPARE(read.result, int(PlanReadBadFormat));
    QCOMPARE(read.error, refusal);
    // A refused file leaves the document empty, without guests read before the trouble was
    // noticed.
    QCOMPARE(read.doc.guestCount(), 0);
}

// Each of the two limits is tested at its last allowed value and one above it, so a comparison
// that is off by one fails one row of the pair.
void TestPlanReader::customFieldsAGuestHolds_data()
{
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("selections"); // of the last field, a Selection field
    QTest::addColumn<QString>("refusal"); // empty: read

    // The expected messages format their numbers with the default locale, so digit grouping
    // follows the machine's settings; a fixed text would fail where the separators differ.
    const QLocale locale;
    QTest::newRow("as many fields as a guest holds") << MNPlanMaxCustomFields << 3 << QString();
    QTest::newRow("one field more")
            << MNPlanMaxCustomFields + 1 << 3
            << QStringLiteral("The plan has %1 custom fields, more than a plan file keeps for "
                              "every guest: at most %2.")
                       .arg(locale.toString(MNPlanMaxCustomFields + 1),
                            locale.toString(MNPlanMaxCustomFields));
    // Two fields are enough here and stay far from the field limit, so the number of choices is
    // the only thing under test.
    QTest::newRow("as many values to choose from as are kept")
            << 2 << MNPlanMaxSelectionValues << QString();
    QTest::newRow("one value more")
            << 2 << MNPlanMaxSelectionValues + 1
            << QStringLiteral("The custom field \"Choice\" has more values to choose from than a "
                              "plan file keeps: at most %1.")
                       .arg(locale.toString(MNPlanMaxSelectionValues));
}

// What a plan would hold and never save again (each guest is written with a
// value of every field) or save only in part is refused, never cut short;
// what is read saves again.
void TestPlanReader::customFieldsAGuestHolds()
{
    // Builds a plan with fields - 1 simple fields followed by one Selection field named Choice,
    // reads it, and either matches the refusal or saves the plan again.
    QFETCH(int, fields);
    QFETCH(int, selections);
    QFETCH(QString, refusal);
    QByteArray body = " <guest_custom_fields>\n";
    // Stops one short, since the last field is written separately below. With fields = 2 the loop
    // writes F0 at index 0 and Choice then takes index 1.
    for (int i = 0; i + 1 < fields; ++i)
        body += "  <guest_custom_field type=\"1\" name=\"F" + QByteArray::number(i)
                + "\" index=\"" + QByteArray::number(i) + "\"/>\n";
    QByteArrayList values;
    for (int v = 0; v < selections; ++v)
        values << "v" + QByteArray::number(v);
    // The choices go into one attribute joined by encoded commas: three selections give
    // v0%2Cv1%2Cv2, which reads as v0, v1 and v2.
    body += "  <guest_custom_field type=\"" + QByteArray::number(int(MNGuestProperty::Selection))
            + "\" name=\"Choice\" index=\"" + QByteArray::number(fields - 1)
            + "\" selections=\"" + values.join("%2C") + "\"/>\n";
    body += " </guest_custom_fields>\n <guests>\n  <guest first_name=\"Ann\" last_name=\"Lee\"/>\n"
            " </guests>\n";
    const QString path = write(QStringLiteral("fields.mn"), plan(body));
    Read read(path);
    if (!refusal.isEmpty()) {
        QCOMPARE(read.result, int(PlanReadBadFormat));
        QCOMPARE(read.error, refusal);
        // The refusal covers the plan as a whole: not even the fields within the limit are left in
        // the document.
        QCOMPARE(read.doc.customFields().size(), 0);
        return;
    }
    QCOMPARE(read.result, int(PlanReadOk));
    QCOMPARE(read.doc.customFields().size(), fields);
    // Choice was written with index fields - 1, so finding it under that id also shows that the
    // stored index was taken over.
    const MNCustomGuestField *choice = read.doc.customFieldById(fields - 1);
    QVERIFY(choice);
    // The count must match exactly, so a list cut down to the limit without a word would be
    // noticed.
    QCOMPARE(choice->allowedValues().size(), selections);
    QString error;
    // Saving closes the circle: a plan at the very limit that could be read but not written would
    // leave its user unable to save it.
    QCOMPARE(writePlanFile(read.doc, m_dir.filePath(QStringLiteral("again.mn")), read.vs, false,
                           QStringLiteral("test"), &error),
             int(PlanWriteOk));
}

// Reads three unreadable paths into a document that already holds a plan, and checks after each
// that the plan, its path, the view settings and the modified signal are untouched.
void TestPlanReader::failedReadKeepsThePlan()
{
    MNDocument doc;
    buildSmallPlan(doc);
    // The path and the task are given values of their own, so a reader that reset either to its
    // default would be noticed.
    doc.setPath(QStringLiteral("/plans/live.mn"));
    MNViewSettings vs;
    vs.task = 3;
    // Attached after the plan is built, so the signals from building it are not counted.
    QSignalSpy modified(&doc, &MNDocument::eventModified);
    bool differentVersion = false;
    bool alignment = false;

    // The three fail at different stages: nothing to parse, a parse error after the header has
    // already been accepted, and a file that cannot be opened. The second would expose a reader
    // that fills the document while it parses.
    const QStringList failing { write(QStringLiteral("empty.mn"), QByteArray()),
                                write(QStringLiteral("cut.mn"), Header + " <guests>\n"),
                                m_dir.filePath(QStringLiteral("missing.mn")) };
    for (const QString &path : failing) {
        QVERIFY(readPlanFile(doc, path, vs, differentVersion, alignment) != PlanReadOk);
        // The counts of guests, groups and tables are those buildSmallPlan creates, so a change to
        // that fixture has to be matched here.
        QCOMPARE(doc.guestCount(), 8);
        QCOMPARE(doc.groupCount(), 3);
        QCOMPARE(doc.tableCount(), 2);
        QCOMPARE(doc.path(), QStringLiteral("/plans/live.mn"));
        QCOMPARE(vs.task, 3);
    }
    // Checked once after the loop, because the count runs over all three reads.
    QCOMPARE(modified.count(), 0);
}

// The rows separate the version number handed back from the flag for another version, since for a
// value that is not a number the two do not go together.
void TestPlanReader::versions_data()
{
    QTest::addColumn<QByteArray>("versionElement");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("different");

    // A plan without a version element, or with an empty one, counts as current and is not
    // reported as different.
    QTest::newRow("none") << QByteArray() << 23 << false;
    QTest::newRow("empty") << QByteArray(" <version/>\n") << 23 << false;
    QTest::newRow("current") << QByteArray(" <version value=\"23\"/>\n") << 23 << false;
    // The versions just below and just above the current one are both reported as different, but
    // only the older one gets its content converted.
    QTest::newRow("older") << QByteArray(" <version value=\"22\"/>\n") << 22 << true;
    QTest::newRow("newer") << QByteArray(" <version value=\"24\"/>\n") << 24 << true;
    // Read as a plan of this version (none of the old-file conversions), and
    // reported as another version.
    QTest::newRow("not a number") << QByteArray(" <version value=\"2x\"/>\n") << 23 << true;
}

// Reads one guest whose display name is A**b. In an old file the part after ** is a note, so what
// becomes of the name shows whether the old-file conversions ran.
void TestPlanReader::versions()
{
    QFETCH(QByteArray, versionElement);
    QFETCH(int, version);
    QFETCH(bool, different);

    // Spelled out without plan(), whose default header would put a version element of its own into
    // rows that must have none.
    const QString path = write(QStringLiteral("version.mn"),
                               "<!DOCTYPE korvel>\n<root>\n" + versionElement
                                       + " <guests>\n  <guest display_name=\"A**b\"/>\n </guests>\n"
                                         "</root>\n");
    Read read(path);
    QCOMPARE(read.result, int(PlanReadOk));
    QCOMPARE(read.version, version);
    QCOMPARE(read.differentVersion, different);
    // Only files before the current version have their display notes converted.
    QCOMPARE(read.doc.guests().at(0)->displayName(),
             version < 23 ? QStringLiteral("A<br/><i>b</i>") : QStringLiteral("A**b"));
}

// The suffix decides whether the document keeps the path it was read from. Files ending in mnb or
// mnt are read like any plan but leave the document without a path.
void TestPlanReader::unnamedSuffixes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("keepsPath");

    QTest::newRow("plan") << QStringLiteral("a.mn") << true;
    QTest::newRow("backup") << QStringLiteral("a.mnb") << false;
    QTest::newRow("template") << QStringLiteral("a.mnt") << false;
    // The suffix is compared with case, so capitals make this an ordinary plan that keeps its
    // path.
    QTest::newRow("backup in capitals") << QStringLiteral("a.MNB") << true;
}

void TestPlanReader::unnamedSuffixes()
{
    QFETCH(QString, name);
    QFETCH(bool, keepsPath);

    const QString path = write(name, plan(QByteArray()));
    Read read(path);
    QCOMPARE(read.result, int(PlanReadOk));
    // The document stores the path with the platform's own separators, so the expected path is
    // converted before comparing; on Windows the two spellings differ.
    QCOMPARE(read.doc.path(), keepsPath ? QDir::toNativeSeparators(path) : QString());
}

// The flag is raised for files before version 10 that hold a text item aligned to a side. The
// hAlign numbers are Qt's: 1 is left, 2 is right and 4 is centred horizontally.
void TestPlanReader::stationeryAlignment_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QByteArray>("textItem");
    QTest::addColumn<bool>("changed");

    const QByteArray left = "<text_item text=\"Left\" hAlign=\"1\"/>";
    QTest::newRow("left, version 9") << 9 << left << true;
    QTest::newRow("right, version 2")
            << 2 << QByteArray("<text_item text=\"R\" hAlign=\"2\"/>") << true;
    QTest::newRow("centred, version 9")
            << 9 << QByteArray("<text_item text=\"C\" hAlign=\"4\"/>") << false;
    // An item that names no alignment does not raise the flag, although the file is old enough.
    QTest::newRow("no alignment given, version 9")
            << 9 << QByteArray("<text_item text=\"C\"/>") << false;
    // A text item without text is no item.
    QTest::newRow("left without text, version 9")
            << 9 << QByteArray("<text_item hAlign=\"1\"/>") << false;
    // Together with the version 9 row this pins the boundary: the same item raises the flag in
    // version 9 and no longer in version 10.
    QTest::newRow("left, version 10") << 10 << left << false;
    QTest::newRow("left, current version") << 23 << left << false;
}

void TestPlanReader::stationeryAlignment()
{
    QFETCH(int, version);
    QFETCH(QByteArray, textItem);
    QFETCH(bool, changed);

    // A centred item always follows the one under test, so a flag overwritten by each item, and
    // not kept once raised, would end up false in the rows that expect true.
    const QString path =
            write(QStringLiteral("aligned.mn"),
                  plan(" <stationery>\n  <text_items>\n   " + textItem + "\n   "
                               + "<text_item text=\"Centred\" hAlign=\"4\"/>\n  </text_items>\n"
                               + " </stationery>\n",
                       "<!DOCTYPE korvel>\n<root>\n <version value=\"" + QByteArray::number(version)
                               + "\"/>\n"));
    Read read(path);
    QCOMPARE(read.result, int(PlanReadOk));
    QCOMPARE(read.alignment, changed);
}

// Reads the full plan twice into one document. The first read checks which signals go out and how
// often, the second that progress never runs backwards and ends at its total.
void TestPlanReader::signalsAndFinalState()
{
    MNDocument doc;
    // The spies are attached before the read, so they count what the whole read emits.
    QSignalSpy loading(&doc, &MNDocument::loadingGuests);
    QSignalSpy newGuest(&doc, &MNDocument::eventNewGuest);
    QSignalSpy newTable(&doc, &MNDocument::eventNewTable);
    QSignalSpy name(&doc, &MNDocument::eventDocumentNameChange);
    QSignalSpy fields(&doc, &MNDocument::eventEditCustomFields);
    QSignalSpy modified(&doc, &MNDocument::eventModified);
    QSignalSpy needsSaving(&doc, &MNDocument::eventNeedsSavingChange);
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;

    const QString path = fixture(QStringLiteral("full_v23.mn"));
    QCOMPARE(readPlanFile(doc, path, vs, differentVersion, alignment), int(PlanReadOk));
    QCOMPARE(loading.count(), 1);
    // The loading signal carries the number of guests, and it goes out once in place of five
    // separate signals for new guests.
    QCOMPARE(loading.at(0).at(0).toInt(), 5);
    QCOMPARE(newGuest.count(), 0);
    QCOMPARE(newTable.count(), 0);
    // The document starts with nothing to save and ends that way, so listeners are not told of a
    // change in between.
    QCOMPARE(needsSaving.count(), 0);
    QCOMPARE(name.count(), 1);
    // The signal has to carry the path the document ends up with, so the path must be set before
    // the signal is sent.
    QCOMPARE(name.at(0).at(0).toString(), doc.path());
    QCOMPARE(fields.count(), 1);
    QCOMPARE(modified.count(), 1);
    QVERIFY(!doc.needsSaving());
    // Scores are current: Ann and Bob, next to each other, wished to be.
    QVERIFY(doc.assignedGuestCount() == 5);

    // The progress runs to its total.
    int lastDone = -1;
    int lastTotal = 0;
    // Reads over the plan loaded just before, so this also covers replacing the content of a
    // document that is not empty.
    QCOMPARE(readPlanFile(doc, path, vs, differentVersion, alignment, nullptr, nullptr,
                          [&](int done, int total) {
                              // On failure the macro returns from the lambda only: the failure is
                              // recorded and the read runs on to its end.
                              QVERIFY(done >= lastDone);
                              lastDone = done;
                              lastTotal = total;
                          }),
             int(PlanReadOk));
    // Also proves that the callback ran at all, since the total would otherwise still be 0.
    QVERIFY(lastTotal > 230);
    QCOMPARE(lastDone, lastTotal);
}

// Reads a plan with nothing but its version, so each value checked below is one the reader had to
// supply itself.
void TestPlanReader::settingsDefaults()
{
    m_settings.store()->setDefaultUnits(1);
    // Set to a value that differs from the default, so the later check shows that a read replaces
    // this shared chair size and does not merely leave it alone.
    setChairSizeMetres(1.5);
    MNDocument doc;
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    QCOMPARE(readPlanFile(doc, write(QStringLiteral("bare.mn"), plan(QByteArray())), vs,
                          differentVersion, alignment),
             int(PlanReadOk));

    QCOMPARE(doc.roomWidth(), 20.0);
    QCOMPARE(doc.roomLength(), 20.0);
    // The size passes through a float, and 0.87f widened to double is about 0.870000005. QCOMPARE
    // allows doubles a relative difference of about 1e-12, so comparing with a plain 0.87 would
    // fail.
    QCOMPARE(doc.chairSize(), double(0.87f));
    QCOMPARE(chairSizeMetres(), double(0.87f));
    // This default comes from the settings store filled at the start of the test, not from a
    // constant.
    QCOMPARE(doc.units(), 1);
    QVERIFY(doc.drawGridOn());
    QVERIFY(!doc.printGridOn());
    QVERIFY(!doc.snapToGridOn());
    double roomWidth, roomLength, chairSize, snapSize;
    bool drawGrid, printGrid, snapGrid;
    int gridSize;
    // The grid and snap sizes are fetched through output parameters, in the plan's own units; the
    // remaining outputs are not looked at here.
    doc.dimensionsInUnits(doc.units(), roomWidth, roomLength, chairSize, drawGrid, printGrid,
                          snapGrid, gridSize, snapSize);
    QCOMPARE(gridSize, 1);
    QCOMPARE(snapSize, 0.5);
    QCOMPARE(doc.floorPlanCustomNameFormat(), QStringLiteral("{title} {first} {last} {suffix}"));
    QCOMPARE(doc.korvelCustomNameFormat(), QStringLiteral("{title} {first} {last} {suffix}"));
    // The day the plan was read: today, or yesterday just past midnight.
    QVERIFY(doc.eventDate() == QDate::currentDate()
            || doc.eventDate() == QDate::currentDate().addDays(-1));
    QCOMPARE(doc.fixedCost(), 0);
    QCOMPARE(doc.costPerAdult(), 0);
    QVERIFY(doc.floorPlanBackgroundImage().picture.isNull());
    QCOMPARE(doc.floorPlanSelectedColour(), MNDocument::highlightColour());
    QCOMPARE(doc.floorPlanSeatsEdgeColour(), QColor(214, 165, 90));
    QCOMPARE(doc.floorPlanSeatsColour(), MNGradient(Qt::white, QColor(229, 220, 184), 0));
    QCOMPARE(doc.tableChartBackground(), MNGradient(QColor(Qt::white)));
    QCOMPARE(doc.vduChartTitleFont().pointSize(), 18);
    QVERIFY(!doc.vduChartFooterText().isEmpty());
    // The first object placed in a plan without a stored counter gets 1000, which the tables test
    // relies on when it expects 1000 and 1001.
    QCOMPARE(doc.nextZOrder(), 1000.0);
    QCOMPARE(doc.groupCount(), 0);
    // A plan file without an id is given one on reading.
    QVERIFY(!doc.id().isEmpty());
}

// Each setting is damaged in its own way: text, a negative, nan, zero, an unknown code, an
// unreadable date, a colour with two parts of three, and bytes that are no picture. The read
// succeeds and each setting falls back by itself.
void TestPlanReader::damagedSettingsTakeDefaults()
{
    MNDocument doc;
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    const QByteArray body = " <chair_size value=\"abc\"/>\n <room_x_size value=\"-5\"/>\n"
                            " <room_y_size value=\"nan\"/>\n <draw_grid_size value=\"0\"/>\n"
                            " <snap_grid_size value=\"-1\"/>\n <units value=\"7\"/>\n"
                            " <date value=\"never\"/>\n"
                            " <floorplan_colour_seats_edge value=\"1%2C2\"/>\n"
                            " <floor_plan_background_image data=\"00ff\" width=\"-3\"/>\n";
    QCOMPARE(readPlanFile(doc, write(QStringLiteral("damaged.mn"), plan(body)), vs,
                          differentVersion, alignment),
             int(PlanReadOk));
    // A chair of no size would fold every automatic table to nothing.
    QCOMPARE(doc.chairSize(), double(0.87f));
    QCOMPARE(doc.roomWidth(), 20.0);
    QCOMPARE(doc.roomLength(), 20.0);
    double roomWidth, roomLength, chairSize, snapSize;
    bool drawGrid, printGrid, snapGrid;
    int gridSize;
    doc.dimensionsInUnits(doc.units(), roomWidth, roomLength, chairSize, drawGrid, printGrid,
                          snapGrid, gridSize, snapSize);
    // The grid size of 0 and the snap size of -1 end at the values a plan without these elements
    // gets, 1 and 0.5.
    QCOMPARE(gridSize, 1);
    QCOMPARE(snapSize, 0.5);
    // A units code of 7 is not accepted, and the choice falls to the settings store, whatever an
    // earlier test left in it.
    QCOMPARE(doc.units(), m_settings.store()->defaultUnits());
    // An unreadable date is not the same as an absent one: a plan without a date takes the day it
    // is read, while this one is left with no valid date.
    QVERIFY(!doc.eventDate().isValid());
    // A colour with a part short is replaced as a whole; the two numbers given are not combined
    // with a default third.
    QCOMPARE(doc.floorPlanSeatsEdgeColour(), QColor(214, 165, 90));
    // Data that is no picture is kept as read behind a stand-in.
    const MNFloorPlanBackgroundImage &background = doc.floorPlanBackgroundImage();
    QVERIFY(background.source.standsFor(background.picture));
    // The hex text 00ff gives two bytes, the first of them zero, so the expected array needs its
    // length spelled out or it would be empty.
    QCOMPARE(background.source.bytes(), QByteArray("\x00\xff", 2));
}

// Goes through the settings, appearance, view state, filters and proximities of the full plan. The
// values differ from the defaults wherever possible, so a setting that was skipped would show.
void TestPlanReader::currentPlan()
{
    Read read(fixture(QStringLiteral("full_v23.mn")));
    MNDocument &doc = read.doc;
    QCOMPARE(read.result, int(PlanReadOk));
    QVERIFY(!read.differentVersion);
    QCOMPARE(read.version, 23);
    QVERIFY(read.error.isEmpty());

    QCOMPARE(doc.eventName(), QStringLiteral("Summer Gala"));
    QCOMPARE(doc.venue(), QStringLiteral("Old Mill"));
    QCOMPARE(doc.eventDate(), QDate(2026, 12, 13));
    QCOMPARE(doc.eventNotes(), QStringLiteral("Line one\nLine two"));
    QCOMPARE(doc.fixedCost(), 500);
    QCOMPARE(doc.costPerAdult(), 40);
    QCOMPARE(doc.costPerChild(), 20);
    QCOMPARE(doc.roomWidth(), double(30.0f));
    QCOMPARE(doc.roomLength(), double(25.0f));
    // Sizes are kept with float precision, so the expected value is a widened float too; 0.9 has
    // no exact form in either type, and the two differ.
    QCOMPARE(doc.chairSize(), double(0.9f));
    QCOMPARE(chairSizeMetres(), double(0.9f));
    QCOMPARE(doc.units(), 1);
    QVERIFY(!doc.drawGridOn());
    QVERIFY(doc.printGridOn());
    QVERIFY(doc.snapToGridOn());
    QCOMPARE(doc.floorPlanCustomNameFormat(), QStringLiteral("{first}"));
    QCOMPARE(doc.korvelCustomNameFormat(), QStringLiteral("{last}"));
    const MNFloorPlanBackgroundImage &background = doc.floorPlanBackgroundImage();
    QCOMPARE(background.name, QStringLiteral("hall"));
    QVERIFY(background.constrained);
    QCOMPARE(background.width, 12.0);
    QCOMPARE(background.height, 8.0);
    QCOMPARE(background.picture.size(), QSize(2, 2));

    // Appearance
    QCOMPARE(doc.floorPlanSeatsColour(), MNGradient(QColor(255, 0, 0), QColor(0, 0, 255), 2));
    QCOMPARE(doc.floorPlanSelectedColour(), QColor(1, 2, 3));
    // Taken from the file, where a plan without a counter would start at 1000.
    QCOMPARE(doc.nextZOrder(), 1234.0);
    QCOMPARE(doc.floorPlanTableFont().pointSize(), 11);
    // Copied from the floor plan's table font.
    QCOMPARE(doc.korvelTableFont().pointSize(), 11);
    QCOMPARE(doc.korvelLegendColour(), QColor(10, 20, 30));
    QCOMPARE(doc.tableChartHeader().text(), QStringLiteral("Top table"));
    QVERIFY(doc.tableChartHeader().bold());
    QCOMPARE(doc.tableChartHeader().colour(), QColor(200, 0, 0));
    QVERIFY(doc.tableChartFooter().text().isEmpty());
    QCOMPARE(doc.vduChartTitleText(), QStringLiteral("Welcome"));

    // View state
    QCOMPARE(read.vs.task, 2);
    QCOMPARE(read.vs.frontTopTab, QStringLiteral("table_plan"));
    // The widths are compared as a whole list, so a surplus or dropped column fails too.
    QCOMPARE(read.vs.guests.columnWidths, QList<int>({ 100, 50 }));
    // A path holding a comma survives as one entry.
    QCOMPARE(read.vs.report.plans,
             QStringList({ QStringLiteral("a.mn"), QStringLiteral("b,c.mn") }));

    // Filters and lists
    QCOMPARE(names(doc.guestFilter()),
             QStringList({ QStringLiteral("Ann"), QStringLiteral("Carl") }));
    // Filters are stored as indexes in the file and become pointers here, so they can only be
    // resolved once guests and groups exist.
    QCOMPARE(doc.groupFilter().size(), 1);
    QCOMPARE(doc.groupFilter().at(0)->name(), QStringLiteral("Jones & Brown"));
    QCOMPARE(doc.hiddenCheckInFields(),
             QStringList({ QStringLiteral("Meal"), QStringLiteral("Remark") }));
    QCOMPARE(doc.visualizationColours().numColours(QStringLiteral("Gender")), 2);
    QCOMPARE(doc.visualizationColours().nextColour(QStringLiteral("Gender")), 3);

    // Proximities
    QCOMPARE(doc.proximityCount(), 2);
    // The value of a pair is fetched by its two guests, so the indexes in the file must have been
    // matched to the right people.
    QCOMPARE(doc.proximity(doc.guests().at(0), doc.guests().at(1)), 0);
    QCOMPARE(doc.proximity(doc.guests().at(4), doc.guests().at(2)), 3);
}

// Checks guests and their groups in the full plan, then two small plans: one whose guests have no
// usable group and one with repeated and blank ids.
void TestPlanReader::guestsAndGroups()
{
    Read read(fixture(QStringLiteral("full_v23.mn")));
    const MNDocument &doc = read.doc;
    QCOMPARE(doc.guestCount(), 5);
    QCOMPARE(doc.groupCount(), 2);
    const MNGuest *ann = doc.guests().at(0);
    QCOMPARE(ann->id(), QStringLiteral("G00000000000001"));
    QCOMPARE(ann->gender(), int(MNGuest::Female));
    // Compares pointers, so the guest has to belong to the very group object the document lists.
    QCOMPARE(ann->group(), doc.groups().at(0));
    // The three custom values come back as text whatever the type of their field, and the last
    // keeps its comma, which must not split it.
    QCOMPARE(ann->customValue(*doc.customFieldById(0)).toString(), QStringLiteral("1"));
    QCOMPARE(ann->customValue(*doc.customFieldById(1)).toString(), QStringLiteral("true"));
    QCOMPARE(ann->customValue(*doc.customFieldById(2)).toString(), QStringLiteral("hi, there"));
    QVERIFY(doc.guests().at(1)->isVip());
    QCOMPARE(doc.guests().at(2)->rsvp(), int(MNGuest::RsvpDeclined));
    QCOMPARE(doc.guests().at(3)->age(), int(MNGuest::Child));
    QCOMPARE(doc.guests().at(4)->notes(), QStringLiteral("multi\nline"));
    // Members follow their stored positions.
    QCOMPARE(names(doc.groups().at(0)->guests()), QStringList({ "Ann", "Bob" }));
    QCOMPARE(names(doc.groups().at(1)->guests()), QStringList({ "Dora", "Carl", "Eve" }));
    QCOMPARE(doc.groups().at(1)->name(), QStringLiteral("Jones & Brown"));

    // Guests without a group, or with one that cannot be found, join the
    // first group, made as "all" when there is none.
    const QByteArray body = " <groups/>\n <guests>\n  <guest first_name=\"A\"/>\n"
                            "  <guest first_name=\"B\" group=\"x\"/>\n"
                            "  <guest first_name=\"C\" group=\"4\"/>\n </guests>\n";
    // The three guests take different ways to the same place: A names no group, B names x, which
    // is no number, and C names index 4 in an empty list.
    Read lonely(write(QStringLiteral("lonely.mn"), plan(body)));
    QCOMPARE(lonely.doc.groupCount(), 1);
    QCOMPARE(lonely.doc.groups().at(0)->name(), QStringLiteral("all"));
    QCOMPARE(names(lonely.doc.groups().at(0)->guests()), QStringList({ "A", "B", "C" }));

    // Ids are taken as they are, repeated or not; blank ones are made.
    const QByteArray ids = " <groups><group name=\"G\"/></groups>\n <guests>\n"
                           "  <guest id=\"ABC\" group=\"0\"/>\n  <guest id=\"ABC\" group=\"0\"/>\n"
                           "  <guest id=\"%20%20\" group=\"0\"/>\n </guests>\n";
    Read same(write(QStringLiteral("ids.mn"), plan(ids)));
    QCOMPARE(same.doc.guests().at(0)->id(), QStringLiteral("ABC"));
    QCOMPARE(same.doc.guests().at(1)->id(), QStringLiteral("ABC"));
    // The id given is two encoded blanks, so it has to be decoded before it is judged empty. The
    // 15 characters show that a new one was made.
    QCOMPARE(same.doc.guests().at(2)->id().size(), 15);
    // The group element carries no id at all and gets one just as a guest does.
    QVERIFY(!same.doc.groups().at(0)->id().isEmpty());
}

// Checks the five tables of the full plan first, then a plan of odd tables: old shapes, empty and
// repeated seat entries, seat counts given by side, and shape codes that are not known.
void TestPlanReader::tables()
{
    Read read(fixture(QStringLiteral("full_v23.mn")));
    const MNDocument &doc = read.doc;
    QCOMPARE(doc.tableCount(), 5);

    const MNTable *round = doc.tables().at(0);
    QCOMPARE(round->shape(), int(MNTable::Circular));
    QCOMPARE(round->seatCount(), 4);
    QCOMPARE(round->guest(0), doc.guests().at(0));
    QCOMPARE(round->guest(1), doc.guests().at(1));
    QCOMPARE(round->guest(2), nullptr);
    // Metres win over plan units.
    QCOMPARE(round->position(), QPointF(167, 334));
    QVERIFY(round->usesCustomSeatNumbers());
    // The second label contains a comma and must still come back as one label; split in two, it
    // would shift every label after it.
    QCOMPARE(round->customSeatNumbers(),
             QStringList({ QStringLiteral("A"), QStringLiteral("B,1"), QStringLiteral("C"),
                           QStringLiteral("D") }));

    const MNTable *rect = doc.tables().at(1);
    QCOMPARE(rect->seatCount(), 6);
    QVERIFY(rect->isVipTable(-1));
    QVERIFY(!rect->isAutoSize());
    QCOMPARE(rect->angle(), 90);
    QCOMPARE(rect->seatsNumberedFrom(), 5);
    QVERIFY(!rect->seatsNumberedClockwise());
    QCOMPARE(rect->gradient().kind(), MNGradient::Texture);

    const MNTable *eShaped = doc.tables().at(2);
    QCOMPARE(eShaped->sections().size(), 2);
    QVERIFY(eShaped->sections().at(0).isVipTable());
    QVERIFY(!eShaped->sections().at(1).autoSize());
    // The seats of both sections together. Seat numbers run on across the sections, which is why a
    // guest is looked up below by a single number.
    QCOMPARE(eShaped->seatCount(), 6);
    QVERIFY(eShaped->numberSeatsBySection());
    QCOMPARE(eShaped->guest(0), doc.guests().at(3));
    QCOMPARE(eShaped->guest(4), doc.guests().at(4));

    QCOMPARE(doc.tables().at(3)->seatCount(), 3);
    QCOMPARE(doc.tables().at(3)->end1Curve(), 20);
    const MNTable *custom = doc.tables().at(4);
    QCOMPARE(custom->seatCount(), 6);
    QCOMPARE(custom->end2Curve(), 15);

    // Old head tables; entries of seats; sides from counts.
    const QByteArray body = " <guests>\n" + QByteArray(" <guest/>\n").repeated(8)
            + " </guests>\n <tables>\n"
              "  <table shape=\"3\" angle=\"45\" assigned=\"-1\"/>\n"
              "  <table shape=\"0\" assigned=\"4%2C-1%2C7\"/>\n"
              "  <table shape=\"0\" assigned=\"5%2C%2C4\"/>\n"
              "  <table shape=\"1\" seats_across=\"3\" seats_down=\"1\"/>\n"
              "  <table shape=\"12\"><section/><section/><section/></table>\n"
              "  <table shape=\"15\"/>\n  <table shape=\"-1\"/>\n </tables>\n";
    Read shapes(write(QStringLiteral("shapes.mn"), plan(body)));
    const QList<MNTable *> &tables = shapes.doc.tables();
    // Seven tables are in the file, and the last two, with shape codes 15 and -1, are dropped
    // without failing the read.
    QCOMPARE(tables.size(), 5);
    QCOMPARE(tables.at(0)->shape(), int(MNTable::Head));
    // An angle of 45 is not kept for this old head table, which ends at 90.
    QCOMPARE(tables.at(0)->angle(), 90);
    // The list 4, -1, 7 gives three seats: -1 keeps a seat but leaves it empty, unlike an empty
    // entry, which makes no seat.
    QCOMPARE(tables.at(1)->seatCount(), 3);
    QCOMPARE(tables.at(1)->guest(1), nullptr);
    QCOMPARE(tables.at(1)->guest(2), shapes.doc.guests().at(7));
    // Empty entries are dropped: two seats.
    QCOMPARE(tables.at(2)->seatCount(), 2);
    QCOMPARE(tables.at(2)->guest(0), shapes.doc.guests().at(5));
    // Guest 4, named twice, ends on the later seat.
    QCOMPARE(tables.at(2)->guest(1), shapes.doc.guests().at(4));
    // Guest 4 sat here first, until the next table's list named the same guest. A guest has one
    // seat, so the earlier one is cleared and not shared.
    QCOMPARE(tables.at(1)->guest(0), nullptr);
    // The seat count follows from the sides, each counted twice: 2 * (3 + 1) = 8.
    QCOMPARE(tables.at(3)->seatCount(), 8);
    const QList<MNSection> sections = tables.at(4)->sections();
    QCOMPARE(sections.size(), 3);
    // None of the three sections has attributes, so the VIP mark on the first is a default of its
    // position, not something read.
    QVERIFY(sections.at(0).isVipTable());
    QVERIFY(!sections.at(1).isVipTable());
    QVERIFY(!sections.at(2).isVipTable());
    // Tables without a stored order take the next numbers from 1000 upwards, in the order they
    // stand in the file.
    QCOMPARE(tables.at(0)->z(), 1000.0);
    QCOMPARE(tables.at(1)->z(), 1001.0);
}

// Shapes, texts, walls, images and colour keys of the full plan. Expected positions are in plan
// units, 167 to the metre.
void TestPlanReader::floorPlanObjects()
{
    Read read(fixture(QStringLiteral("full_v23.mn")));
    MNDocument &doc = read.doc;

    QCOMPARE(doc.shapeCount(), 1);
    const MNShape *shape = doc.shapes().at(0);
    QCOMPARE(shape->shape(), int(MNShape::Rectangle));
    // X_metres 1.5 wins over X 10.
    QCOMPARE(shape->position().x(), 250.5);
    QCOMPARE(shape->position().y(), 501.0);
    QCOMPARE(shape->font().pointSize(), 12);
    QCOMPARE(shape->outsideColour(), QColor(0, 0, 255));
    QCOMPARE(shape->angle(), 10);

    // The blank text is not added; the other keeps its spaces.
    QCOMPARE(doc.textCount(), 1);
    QCOMPARE(doc.texts().at(0)->name(), QStringLiteral(" Dance floor "));
    QCOMPARE(doc.texts().at(0)->font().pointSize(), 20);

    QCOMPARE(doc.wallCount(), 1);
    QCOMPARE(doc.walls().at(0)->points(),
             QList<QPointF>({ QPointF(0, 0), QPointF(10, 0), QPointF(10, 5) }));
    // The thickness comes back as 0.2, and unlike the positions it is not scaled by 167.
    QCOMPARE(doc.walls().at(0)->thickness(), 0.2);

    // The second image names a picture that is not stored.
    QCOMPARE(doc.imageCount(), 1);
    const MNFloorPlanImage *image = doc.floorPlanImages().at(0);
    QCOMPARE(image->pixmap()->name(), QStringLiteral("map"));
    QVERIFY(!image->isConstrained());
    // 4 * 167 = 668 on both axes.
    QCOMPARE(image->position(), QPointF(668, 668));

    QCOMPARE(doc.floorPlanColourKey()->position(), QPointF(334, 501));
    QCOMPARE(doc.korvelColourKey()->z(), 8.0);
}

// Reads the fields of the full plan, then two damaged fields to see which affinities, ids and
// guest values survive.
void TestPlanReader::customFields()
{
    Read read(fixture(QStringLiteral("full_v23.mn")));
    const QList<MNCustomGuestField> &fields = read.doc.customFields();
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields.at(0).type(), int(MNGuestProperty::Selection));
    // A choice holding a comma stays one choice.
    QCOMPARE(fields.at(0).allowedValues(),
             QStringList({ QStringLiteral("Fish, chips"), QStringLiteral("Veg") }));
    QCOMPARE(fields.at(0).affinity(0, 1), 3);
    QCOMPARE(fields.at(1).affinity(1, 1), 0);
    QCOMPARE(fields.at(1).weighting(), 2.5);
    QCOMPARE(fields.at(2).id(), 2);

    // Three kinds of damage in one plan: an unknown field type, index 0 used by both fields, and
    // affinities that name a choice or a value out of range. The guest also carries a value for a
    // third field that does not exist.
    const QByteArray body =
            " <guest_custom_fields>\n"
            "  <guest_custom_field type=\"9\" name=\"Odd\" index=\"0\"/>\n"
            "  <guest_custom_field type=\"4\" name=\"Pick\" index=\"0\" selections=\"a%2Cb%2Cc\">\n"
            "   <custom_affinity index1=\"0\" index2=\"5\" value=\"0\"/>\n"
            "   <custom_affinity index1=\"0\" index2=\"1\" value=\"9\"/>\n"
            "   <custom_affinity index1=\"1\" index2=\"2\" value=\"4\"/>\n"
            "  </guest_custom_field>\n </guest_custom_fields>\n"
            " <guests><guest custom_value_1=\"x\" custom_value_2=\"2\""
            " custom_value_3=\"y\"/></guests>\n";
    Read odd(write(QStringLiteral("fields.mn"), plan(body)));
    const QList<MNCustomGuestField> &oddFields = odd.doc.customFields();
    // Type 9 is unknown; the field is kept as a text field and not dropped, since the guests'
    // values go by field position.
    QCOMPARE(oddFields.at(0).type(), int(MNGuestProperty::Text));
    // No affinity is given for the first and third choice, so this shows the neutral value, 2.
    QCOMPARE(oddFields.at(1).affinity(0, 2), 2);
    // The file says 9 for this pair. The value is ignored and not cut down to the highest allowed,
    // so the pair stays at the neutral 2.
    QCOMPARE(oddFields.at(1).affinity(0, 1), 2);
    QCOMPARE(oddFields.at(1).affinity(1, 2), 4);
    // Indexes given twice are replaced by the fields' positions.
    QCOMPARE(oddFields.at(0).id(), 0);
    QCOMPARE(oddFields.at(1).id(), 1);
    const MNGuest *guest = odd.doc.guests().at(0);
    // The third value belongs to no field, so only two slots are kept.
    QCOMPARE(MNCustomValueSlots::of(*guest).size(), 2);
    // The numbers in the attribute names start at 1 while field positions start at 0:
    // custom_value_1 goes to the first field and custom_value_2 to the second.
    QCOMPARE(guest->customValue(oddFields.at(0)).toString(), QStringLiteral("x"));
    QCOMPARE(guest->customValue(oddFields.at(1)).toString(), QStringLiteral("2"));
}

// Equal pictures are stored once, but guests name them by their place in the file's list, so the
// reader has to translate the file's indexes and cannot use them on the shortened list.
void TestPlanReader::picturesListedTwice()
{
    // The guest pictures list the red picture twice; Bob's index 2 still
    // names the blue one.
    Read read(fixture(QStringLiteral("full_v23.mn")));
    const MNDocument &doc = read.doc;
    // Two pictures are left, at positions 0 and 1, so Bob's index 2 used directly would point past
    // the end.
    QCOMPARE(doc.guestPictures().size(), 2);
    const MNPixmap *ann = doc.guests().at(0)->picture();
    const MNPixmap *bob = doc.guests().at(1)->picture();
    QVERIFY(ann && bob);
    QCOMPARE(ann->toImage().pixelColor(0, 0), QColor(255, 0, 0));
    QCOMPARE(bob->toImage().pixelColor(0, 0), QColor(0, 0, 255));
    QCOMPARE(doc.guests().at(2)->picture(), nullptr);
}

// Checks that dropping an unused texture does not upset the fills that name a later one by its
// index in the file.
void TestPlanReader::texturesKeptOnlyWhenUsed()
{
    // Two textures; only the second is used, by the floor-plan tables' fill
    // and by one table.
    Read read(fixture(QStringLiteral("full_v23.mn")));
    const MNDocument &doc = read.doc;
    QCOMPARE(doc.textures().size(), 1);
    QCOMPARE(doc.textures().at(0)->toImage().pixelColor(0, 0), QColor(0, 0, 255));
    const MNGradient fill = doc.floorPlanTablesColour();
    QCOMPARE(fill.kind(), MNGradient::Texture);
    QCOMPARE(fill.texture().toImage().pixelColor(1, 1), QColor(0, 0, 255));
    // The table's fill holds index 1 in the file while the document keeps a single texture, at
    // position 0; the blue pixel shows that the index was translated.
    QCOMPARE(doc.tables().at(1)->gradient().texture().toImage().pixelColor(0, 0),
             QColor(0, 0, 255));
}

namespace {

// A 16 x 16 picture of its own colour: 1,024 bytes decoded.
QByteArray pictureHex(int n)
{
    QImage image(16, 16, QImage::Format_RGB32);
    // textureIndexOfAFill works out the same colour from n to recognise a texture, so the two
    // formulas have to be changed together.
    image.fill(QColor(40 * n % 256, 90, 200 - 30 * n));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Plan files carry picture data as hex text, so the PNG bytes are written out that way.
    return bytes.toHex();
}

QByteArray pictureElement(const char *tag, int n)
{
    return "  <" + QByteArray(tag) + " name=\"p" + QByteArray::number(n)
            + "\" format=\"PNG\" data=\"" + pictureHex(n) + "\"/>\n";
}

// Gives each guest the picture with the same number. One group is included and every guest is put
// in it, so no group has to be made up on reading.
QByteArray guestPictures(int count)
{
    QByteArray images = " <guest_images>\n";
    QByteArray guests = " <guests>\n";
    for (int i = 0; i < count; ++i) {
        images += pictureElement("image", i);
        guests += "  <guest first_name=\"g" + QByteArray::number(i) + "\" image=\""
                + QByteArray::number(i) + "\" group=\"0\"/>\n";
    }
    return images + " </guest_images>\n <groups>\n  <group name=\"G\"/>\n </groups>\n" + guests
            + " </guests>\n";
}

// The picture budget of the plans read while it lives.
class PictureBudget
{
public:
    // Changes a setting that holds for all plan reads in the process, not for one document, so two
    // of these objects must not be alive at once.
    explicit PictureBudget(qint64 bytes) { setPlanPictureBudget(bytes); }
    // Runs also when a failed QCOMPARE leaves the test early, so a tiny budget cannot leak into
    // the tests that follow.
    ~PictureBudget() { setPlanPictureBudget(-1); }
    // A copy would reset the budget when it is destroyed, while the first object is still meant to
    // hold it.
    PictureBudget(const PictureBudget &) = delete;
    PictureBudget &operator=(const PictureBudget &) = delete;
};

} // namespace

// A fill's texture index is a number like the fill's other parts: one that
// is not a number reads as 0, the file's first texture, which is kept.
void TestPlanReader::textureIndexOfAFill_data()
{
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<int>("texture");
    QTest::newRow("first") << QByteArray("0") << 0;
    QTest::newRow("second") << QByteArray("1") << 1;
    QTest::newRow("not a number") << QByteArray("x") << 0;
    // The whole part has to be a number: 1b is not read as 1 but as 0, so it ends at the first
    // texture.
    QTest::newRow("number and letters") << QByteArray("1b") << 0;
}

void TestPlanReader::textureIndexOfAFill()
{
    QFETCH(QByteArray, index);
    QFETCH(int, texture);
    // A fill is ten numbers joined by encoded commas, and the eighth names the texture. The other
    // nine stay the same in every row.
    const QByteArray fillText = "255%2C255%2C255%2C255%2C255%2C255%2C0%2C" + index + "%2C1%2C0";
    // The same fill text is used twice, for the floor plan's tables in general and for one table,
    // since the two are read from different places in the file.
    const QByteArray body = " <textures>\n" + pictureElement("texture", 0)
            + pictureElement("texture", 1) + " </textures>\n <floorplan_colour_tables value=\""
            + fillText + "\"/>\n <tables>\n  <table table=\"T\" shape=\"0\" assigned=\"-1%2C-1\" "
            + "colour=\"" + fillText + "\"/>\n </tables>\n";
    Read read(write(QStringLiteral("textured.mn"), plan(body)));
    QCOMPARE(read.result, int(PlanReadOk));
    const MNDocument &doc = read.doc;
    // Matches pictureHex: texture 0 is (0, 90, 200) and texture 1 is (40, 90, 170). PNG loses
    // nothing, so the pixel can be compared exactly.
    const QColor colour(40 * texture % 256, 90, 200 - 30 * texture);
    // Only the texture used is kept.
    QCOMPARE(doc.textures().size(), 1);
    QCOMPARE(doc.textures().at(0)->toImage().pixelColor(0, 0), colour);
    for (const MNGradient &fill : { doc.floorPlanTablesColour(), doc.tables().at(0)->gradient() }) {
        QCOMPARE(fill.kind(), MNGradient::Texture);
        QCOMPARE(fill.texture().toImage().pixelColor(0, 0), colour);
    }
}

// Pictures of every kind take from one budget of decoded memory in the order
// the file is read (background, textures, floor-plan pictures, guest
// pictures, stationery): those past it are counted as left out and shown as
// stand-ins that keep the bytes read.
void TestPlanReader::picturesPastTheBudget_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("dropped");
    // Pictures shown as read: background (0 or 1), textures, floor-plan
    // pictures, guest pictures, stationery pictures.
    QTest::addColumn<QList<int>>("kept");

    // Three pictures of 1,024 bytes against a budget of 2,500: the first two use 2,048 and the
    // third would need 3,072, so one is dropped.
    QTest::newRow("guest pictures") << plan(guestPictures(3)) << 1 << QList<int> { 0, 0, 0, 2, 0 };

    QByteArray images = " <images>\n";
    QByteArray objects = " <floorplan_images>\n";
    for (int i = 0; i < 3; ++i) {
        images += pictureElement("image", i);
        // Each stored picture is placed once, because the test counts pictures through the objects
        // on the floor plan.
        objects += "  <floorplan_image image=\"" + QByteArray::number(i)
                + "\" X_metres=\"1\" Y_metres=\"1\" size_across=\"1\" size_down=\"1\"/>\n";
    }
    QTest::newRow("floor-plan pictures")
            << plan(images + " </images>\n" + objects + " </floorplan_images>\n") << 1
            << QList<int> { 0, 0, 2, 0, 0 };

    QByteArray textures = " <textures>\n";
    QByteArray tables = " <tables>\n";
    for (int i = 0; i < 3; ++i) {
        textures += pictureElement("texture", i);
        // Each texture is used by a table of its own; a texture without a user would be dropped
        // for that reason and spoil the count.
        tables += "  <table table=\"T" + QByteArray::number(i)
                + "\" shape=\"0\" assigned=\"-1%2C-1\" "
                  "colour=\"255%2C255%2C255%2C255%2C255%2C255%2C0%2C"
                + QByteArray::number(i) + "%2C1%2C0\"/>\n";
    }
    QTest::newRow("textures") << plan(textures + " </textures>\n" + tables + " </tables>\n") << 1
                              << QList<int> { 0, 2, 0, 0, 0 };

    const QByteArray background = " <floor_plan_background_image name=\"room\" format=\"PNG\" "
                                  "width=\"10\" height=\"10\" data=\""
            + pictureHex(7) + "\"/>\n";
    // The background takes its share first, which leaves room for one of the two guest pictures.
    QTest::newRow("background, then guest pictures")
            << plan(background + guestPictures(2)) << 1 << QList<int> { 1, 0, 0, 1, 0 };

    QByteArray stationery = " <stationery>\n  <images>\n";
    for (int i = 0; i < 3; ++i)
        stationery += " " + pictureElement("image", 10 + i);
    stationery += "  </images>\n </stationery>\n";
    QTest::newRow("stationery pictures") << plan(stationery) << 1 << QList<int> { 0, 0, 0, 0, 2 };
    // The guests' two pictures use up the budget, so all three stationery pictures are left out
    // although they would have been first in a plan without guests.
    QTest::newRow("guest pictures, then stationery")
            << plan(guestPictures(2) + stationery) << 3 << QList<int> { 0, 0, 0, 2, 0 };
}

// Reads the row's plan under a small budget and counts, for each kind, the pictures shown as read.
// Pictures that only keep their source bytes are tallied across all kinds and compared with the
// reader's own count.
void TestPlanReader::picturesPastTheBudget()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, dropped);
    QFETCH(QList<int>, kept);

    // Two of the pictures fit, a third does not.
    const PictureBudget budget(2500);
    const QString path = write(QStringLiteral("budget.mn"), bytes);
    MNDocument doc;
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    // Starts below any count, so the comparison shows that the reader filled it in.
    int droppedPictures = -1;
    QCOMPARE(readPlanFile(doc, path, vs, differentVersion, alignment, nullptr, nullptr, {},
                          &droppedPictures),
             int(PlanReadOk));
    QCOMPARE(droppedPictures, dropped);

    // Every picture is there; those left out stand in for the bytes read.
    int standIns = 0;
    // Returns 1 for a picture shown as read and 0 otherwise, so the loops can add it up. As a side
    // effect it counts the pictures that keep their source bytes.
    const auto shownAsRead = [&standIns](const MNPixmap *picture) {
        if (!picture || picture->isNull())
            return 0;
        // A kept source is what marks a picture that was left out: it holds the bytes of the file
        // while something smaller is shown.
        if (picture->keptSource()) {
            ++standIns;
            return 0;
        }
        return 1;
    };
    int guestPictures = 0;
    for (const MNGuest *guest : doc.guests())
        guestPictures += shownAsRead(guest->picture());
    int stationery = 0;
    for (const MNPixmap *image : doc.stationeryDocument().images())
        stationery += shownAsRead(image);
    int textures = 0;
    for (const MNPixmap *texture : doc.textures())
        textures += shownAsRead(texture);
    int images = 0;
    for (const MNFloorPlanImage *image : doc.floorPlanImages())
        images += shownAsRead(image->pixmap());
    const MNFloorPlanBackgroundImage &background = doc.floorPlanBackgroundImage();
    int backgrounds = background.picture.isNull() ? 0 : 1;
    // The background keeps its source beside the picture and not in an MNPixmap, so the lambda
    // does not fit and the same split is made by hand.
    if (background.source.standsFor(background.picture)) {
        ++standIns;
        backgrounds = 0;
    }
    // The order has to match the kept column: background, textures, floor-plan pictures, guest
    // pictures, stationery.
    const QList<int> actual { backgrounds, textures, images, guestPictures, stationery };
    QCOMPARE(actual, kept);
    // Each dropped picture must have turned up as one that keeps its bytes. A smaller tally would
    // mean that a picture vanished from the document.
    QCOMPARE(standIns, dropped);
    // The first ones read are the ones kept.
    if (guestPictures > 0)
        QVERIFY(!doc.guests().at(0)->picture()->keptSource());
    if (stationery > 0)
        QVERIFY(!doc.stationeryDocument().images().at(0)->keptSource());
}

// A picture past the budget is read scaled down only while the pixels the
// file's pictures decode in all stay within the budget: a JPEG is decoded at
// a fraction of its size, so its stand-in fits where a PNG's, decoded whole
// first, does not and is a plain tile. Each is still counted as left out.
void TestPlanReader::standInsDecodeWithinTheBudget()
{
    QByteArray images = " <images>\n";
    QByteArray objects = " <floorplan_images>\n";
    // The first PNG fills most of the budget; the second PNG and the JPEG then meet the same
    // shortage and differ only in how they can be decoded.
    const QList<QByteArray> formats { "PNG", "PNG", "JPG" };
    for (int i = 0; i < int(formats.size()); ++i) {
        // At four bytes a pixel each picture decodes to 2048 * 2048 * 4 = 16,777,216 bytes,
        // whatever its size in the file.
        QImage image(2048, 2048, QImage::Format_RGB32);
        image.fill(QColor(60 * i, 120, 200 - 60 * i));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, formats.at(i).constData()));
        images += "  <image name=\"p" + QByteArray::number(i) + "\" format=\"" + formats.at(i)
                + "\" data=\"" + bytes.toHex() + "\"/>\n";
        objects += "  <floorplan_image image=\"" + QByteArray::number(i)
                + "\" X_metres=\"1\" Y_metres=\"1\" size_across=\"1\" size_down=\"1\"/>\n";
    }
    // One whole 2048 x 2048 picture (16 MB) and a 1024 x 1024 stand-in fit.
    const PictureBudget budget(qint64(20) << 20);
    const QString path =
            write(QStringLiteral("standins.mn"),
                  plan(images + " </images>\n" + objects + " </floorplan_images>\n"));
    MNDocument doc;
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    int droppedPictures = -1;
    QCOMPARE(readPlanFile(doc, path, vs, differentVersion, alignment, nullptr, nullptr, {},
                          &droppedPictures),
             int(PlanReadOk));
    // The JPEG counts as dropped as well, although it is shown at half size, because it is not
    // shown as stored.
    QCOMPARE(droppedPictures, 2);
    QCOMPARE(doc.floorPlanImages().size(), 3);
    QList<QSize> shown;
    QList<bool> standIns;
    for (const MNFloorPlanImage *image : doc.floorPlanImages()) {
        shown << image->pixmap()->size();
        standIns << (image->pixmap()->keptSource() != nullptr);
    }
    // The outer parentheses keep the macro from taking the commas inside the braces as separators
    // between its arguments.
    QCOMPARE(shown, (QList<QSize> { QSize(2048, 2048), QSize(16, 16), QSize(1024, 1024) }));
    QCOMPARE(standIns, (QList<bool> { false, true, true }));
}

// Values long enough to be read apart from the parser give the text the
// parser gives a value: references replaced, line ends and tabs made blanks,
// every character kept.
void TestPlanReader::longValuesReadAsTheParserReadsThem_data()
{
    // Each row is a piece of raw attribute text. The expected result is not written down, since
    // the test asks Qt's XML parser for it.
    QTest::addColumn<QByteArray>("raw");

    // Ends in a blank, so the value under test also ends in one, and trimming would be noticed.
    QTest::newRow("plain") << QByteArray("Ann Bob ");
    // Covers the five names XML defines and a character given once in decimal and once in hex:
    // &#65; is A and &#x42; is B.
    QTest::newRow("references") << QByteArray("a &amp; b &lt; c &gt; d &quot; e &apos; f &#65;&#x42;");
    // In XML a carriage return followed by a line feed is one line end, so the first gap becomes
    // one blank and not two.
    QTest::newRow("line ends and tabs") << QByteArray("one\r\ntwo\rthree\nfour\tfive");
    // In XML a line end written as a reference stays a line end, unlike one typed into the value,
    // so references must be replaced after the blanks are made and not before.
    QTest::newRow("references to line ends") << QByteArray("&#10;&#13;&#9;&#xA;");
    // Characters of two, three and four bytes in UTF-8, the last taking two units in a QString,
    // and an apostrophe, which is allowed inside double quotes.
    QTest::newRow("other scripts") << QByteArray("\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80 '");
    // Percent codes mean nothing to XML and are resolved in a later step. The lone percent sign
    // and %zz are no valid codes and have to come out as the decoder leaves them.
    QTest::newRow("percent-encoded") << QByteArray("%C3%A9%20%25%2C 100% %zz");
}

void TestPlanReader::longValuesReadAsTheParserReadsThem()
{
    QFETCH(QByteArray, raw);

    // The 300 characters in the middle make the value long, and the piece stands on both sides of
    // them, so its special characters are met at the very start and the very end.
    const QByteArray value = raw + QByteArray(300, 'x') + raw;
    // What the parser makes of the value, decoded as every value is.
    QDomDocument reference;
    QVERIFY(reference.setContent("<r v=\"" + value + "\"/>"));
    // The same decoding is applied to the parser's result as to values in a plan, so a difference
    // can come only from the way the long value was read.
    const QString expected =
            MNXMLDocument::decoded(reference.documentElement().attribute(QStringLiteral("v")));

    // The value goes into a guest's notes, with other attributes before and after it, so a long
    // value that ended at the wrong place would also disturb the group that follows.
    const QString path = write(QStringLiteral("long.mn"),
                               plan(" <groups>\n  <group name=\"G\"/>\n </groups>\n <guests>\n"
                                    "  <guest first_name=\"A\" notes=\""
                                    + value + "\" group=\"0\"/>\n </guests>\n"));
    Read read(path);
    QCOMPARE(read.result, int(PlanReadOk));
    QCOMPARE(read.doc.guestCount(), 1);
    QCOMPARE(read.doc.guests().at(0)->notes(), expected);
}

// One plan full of indexes that point nowhere. The read succeeds, and each bad entry is passed
// over without taking the good entries next to it along.
void TestPlanReader::damagedIndexesArePassedOver()
{
    // With one group and two guests, the valid guest indexes are 0 and 1 and the only group index
    // is 0. No pictures are stored, so every picture index here is out of range.
    const QByteArray body =
            " <groups><group name=\"G\"/></groups>\n"
            " <guests>\n  <guest first_name=\"A\" group=\"0\" image=\"9\"/>\n"
            "  <guest first_name=\"B\" group=\"-2\"/>\n </guests>\n"
            " <tables>\n  <table shape=\"0\" assigned=\"1%2C99%2C-7%2Cx%2C2147483647\"/>\n"
            "  <table shape=\"1\" seats_across=\"1\" seats_down=\"0\""
            " assigned=\"0%2C-1%2C-1%2C1%2C1\"/>\n </tables>\n"
            " <floorplan_images><floorplan_image image=\"0\"/><floorplan_image image=\"-1\"/>"
            "</floorplan_images>\n"
            " <affinities>\n  <affinity guest1=\"0\" guest2=\"5\" value=\"0\"/>\n"
            "  <affinity guest1=\"-1\" guest2=\"0\" value=\"0\"/>\n"
            "  <affinity guest1=\"1\" guest2=\"1\" value=\"0\"/>\n"
            "  <affinity guest1=\"0\" guest2=\"1\" value=\"6\"/>\n"
            "  <affinity guest1=\"1\" guest2=\"0\" value=\"4\"/>\n </affinities>\n"
            " <selection_filters>\n  <guest_selection_filter><selected index=\"7\"/>"
            "<selected index=\"1\"/><selected index=\"-1\"/></guest_selection_filter>\n"
            "  <group_selection_filter><selected index=\"3\"/></group_selection_filter>\n"
            " </selection_filters>\n";
    Read read(write(QStringLiteral("indexes.mn"), plan(body)));
    QCOMPARE(read.result, int(PlanReadOk));
    const MNDocument &doc = read.doc;
    QCOMPARE(doc.guestCount(), 2);
    QCOMPARE(doc.guests().at(0)->picture(), nullptr);
    // B asks for group -2 and is put into the first group, as a guest without a group would be.
    QCOMPARE(doc.guests().at(1)->group(), doc.groups().at(0));

    const MNTable *round = doc.tables().at(0);
    // All five entries make a seat, including those that name nobody, so a bad index does not
    // shift the guests after it.
    QCOMPARE(round->seatCount(), 5);
    // Guest 1 (B) is named first; "x" reads as guest 0 (A), who then moves
    // to the next table.
    QCOMPARE(round->guest(0), doc.guests().at(1));
    QCOMPARE(round->guest(1), nullptr);
    QCOMPARE(round->guest(2), nullptr);
    // The seat that x gave to A, emptied again when the next table's list named guest 0.
    QCOMPARE(round->guest(3), nullptr);
    QCOMPARE(round->guest(4), nullptr);
    // Entries beyond the two seats are ignored, so B keeps the round table.
    const MNTable *rect = doc.tables().at(1);
    // 2 * (1 + 0) = 2: the sides decide the number of seats, not the five entries of the list.
    QCOMPARE(rect->seatCount(), 2);
    QCOMPARE(rect->guest(0), doc.guests().at(0));
    QCOMPARE(rect->guest(1), nullptr);
    QCOMPARE(doc.guests().at(1)->table(), round);

    QCOMPARE(doc.imageCount(), 0);
    // Of five entries one survives. The others name guest 5, guest -1, a guest paired with itself,
    // and the value 6, which is out of range.
    QCOMPARE(doc.proximityCount(), 1);
    // The file gives the pair as 1 and 0 and it is asked for here as 0 and 1, so the order of the
    // two guests does not matter.
    QCOMPARE(doc.proximity(doc.guests().at(0), doc.guests().at(1)), 4);
    // Of the indexes 7, 1 and -1 only 1 names a guest.
    QCOMPARE(names(doc.guestFilter()), QStringList({ "B" }));
    QVERIFY(doc.groupFilter().isEmpty());
}

// Codes that are not known fall back to a neutral one, and numbers far out of range are bounded,
// so the read ends with a plan that can be drawn.
void TestPlanReader::damagedCodesAndCounts()
{
    // The plan also lists 150 sections for one table and claims nine colours for a field that
    // lists two, so counts are tested both as numbers and as repeated elements.
    const QByteArray body =
            " <guests>\n  <guest accepted=\"9\" gender=\"other\" age=\"ancient\"/>\n"
            "  <guest accepted=\"-3\"/>\n </guests>\n"
            " <tables>\n  <table shape=\"1\" seats_across=\"2000000000\" seats_down=\"-4\"/>\n"
            "  <table shape=\"12\">"
            + QByteArray("<section seats_across=\"5\"/>").repeated(150)
            + "</table>\n  <table shape=\"0\" X=\"1e300\" Y=\"nan\" size_across=\"-2\"/>\n"
              " </tables>\n"
              " <floorplan_shapes><shape shape=\"7\" font=\"Sans%2C99999\"/></floorplan_shapes>\n"
              " <viz_colours>"
              "<viz_colour name=\"Meal\" num_colours=\"9\" next_colour=\"2147483647\">"
              "<viz_colour value=\"Fish\" colour1=\"1%2C2%2C3\" colour2=\"1%2C2\"/>"
              "<viz_colour value=\"Veg\" colour1=\"1%2C2%2C3\" colour2=\"4%2C5%2C6\"/>"
              "</viz_colour></viz_colours>\n";
    Read read(write(QStringLiteral("codes.mn"), plan(body)));
    QCOMPARE(read.result, int(PlanReadOk));
    const MNDocument &doc = read.doc;
    QCOMPARE(doc.guests().at(0)->rsvp(), int(MNGuest::RsvpUnset));
    QCOMPARE(doc.guests().at(0)->gender(), int(MNGuest::GenderUndefined));
    QCOMPARE(doc.guests().at(0)->age(), int(MNGuest::Adult));
    QCOMPARE(doc.guests().at(1)->rsvp(), int(MNGuest::RsvpUnset));
    // Counts are bounded, so a damaged file cannot ask for billions of seats.
    QVERIFY(doc.tables().at(0)->seatCount() <= 4000);
    QVERIFY(doc.tables().at(1)->sections().size() <= 100);
    const QPointF far = doc.tables().at(2)->position();
    // Checked before the bound, so that a nan, which XML text can carry as easily as a number,
    // fails with a clear cause.
    QVERIFY(std::isfinite(far.x()) && std::isfinite(far.y()));
    QVERIFY(qAbs(far.x()) <= 1.0e7);
    // Shape 7 is not known, and the object is kept as a square and not dropped.
    QCOMPARE(doc.shapes().at(0)->shape(), int(MNShape::Square));
    QVERIFY(doc.shapes().at(0)->font().pointSize() <= 1000);
    MNVisualizationColours colours = doc.visualizationColours();
    // The file claims nine, but the two colours listed are what counts. Fish is among them
    // although its second colour lacks a part.
    QCOMPARE(colours.numColours(QStringLiteral("Meal")), 2);
    // The stored number is the largest a 32-bit int can hold, so counting on from it would
    // overflow; the reader has to bring it down first.
    QVERIFY(colours.nextColour(QStringLiteral("Meal")) < 2000000);
}

void TestPlanReader::oldVersions_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("version");
    // The expected order of the group's members. In the rows up to version 18 the file's order
    // gives way to one with the VIP first and the child last, whatever the file lists first.
    QTest::addColumn<QStringList>("members");

    // Zed (child), Amy, Bob (VIP) in file order.
    QTest::newRow("7") << "plan_v7.mn" << 7 << QStringList({ "Bob", "Nora", "Amy", "Zed" });
    QTest::newRow("8") << "plan_v8.mn" << 8 << QStringList({ "Bob", "Amy", "Zed" });
    QTest::newRow("11") << "plan_v11.mn" << 11 << QStringList({ "Bob", "Amy", "Zed" });
    QTest::newRow("14") << "plan_v14.mn" << 14 << QStringList({ "Bob", "Amy", "Zed" });
    QTest::newRow("16") << "plan_v16.mn" << 16 << QStringList({ "Bob", "Amy", "Zed" });
    QTest::newRow("18") << "plan_v18.mn" << 18 << QStringList({ "Bob", "Amy", "Zed" });
    // Kept in the order read, whatever positions are stored.
    QTest::newRow("21") << "plan_v21.mn" << 21 << QStringList({ "Zed", "Amy", "Bob" });
    // By the stored positions 0, 2, 1.
    QTest::newRow("22") << "plan_v22.mn" << 22 << QStringList({ "Zed", "Bob", "Amy" });
}

// What holds for every old version is checked first, then the switch looks at the conversions of
// one version. Versions 18 and 21 have no case of their own and end with the common checks.
void TestPlanReader::oldVersions()
{
    QFETCH(QString, file);
    QFETCH(int, version);
    QFETCH(QStringList, members);

    Read read(fixture(file));
    QCOMPARE(read.result, int(PlanReadOk));
    QVERIFY(read.differentVersion);
    QCOMPARE(read.version, version);
    const MNDocument &doc = read.doc;
    QCOMPARE(doc.groupCount(), 1);
    QCOMPARE(names(doc.groups().at(0)->guests()), members);
    const MNViewSettings &vs = read.vs;

    switch (version) {
    // The braces give head a scope of its own; without them the later case labels would jump past
    // its initialisation, which C++ does not allow.
    case 7: {
        QCOMPARE(doc.eventName(), QStringLiteral("Old times"));
        QCOMPARE(doc.chairSize(), double(0.8f));
        // Name orders 8 and up moved by three.
        QCOMPARE(vs.floorPlan.nameOrder, 11);
        QCOMPARE(vs.tableChart.nameOrder, 12);
        // Orders that were moved end at 11 or above, so a 7 here shows one that was left as
        // stored.
        QCOMPARE(vs.schematic.nameOrder, 7);
        QCOMPARE(vs.floorPlan.showSeats, 7);
        QCOMPARE(vs.floorPlan.showPlaceSettings, 3);
        QCOMPARE(vs.vduChart.display, 1);
        QCOMPARE(vs.vduChart.by, 1);
        QCOMPARE(vs.guests.columnWidths.size(), 13);
        QCOMPARE(vs.guests.columnWidths.at(11), 111);
        QCOMPARE(vs.guests.columnWidths.at(12), 75);
        QCOMPARE(vs.guests.columnWidths.at(0), 100);
        // The old single font, shrunk once for every plan font.
        QCOMPARE(doc.floorPlanTableFont().pointSize(), 8);
        QCOMPARE(doc.floorPlanSeatFont().pointSize(), 8);
        QCOMPARE(doc.korvelTableFont().pointSize(), 8);
        QCOMPARE(doc.korvelSeatFont().pointSize(), 8);
        QCOMPARE(doc.korvelLegendFont().pointSize(), 8);
        QCOMPARE(doc.shapes().at(0)->font().pointSize(), 8);
        // The old file's position is used in plan units as it stands; nothing is multiplied by
        // 167.
        QCOMPARE(doc.shapes().at(0)->position(), QPointF(50, 60));
        QVERIFY(!doc.shapes().at(0)->id().isEmpty());
        const MNTable *head = doc.tables().at(0);
        QCOMPARE(head->shape(), int(MNTable::Head));
        QCOMPARE(head->angle(), 180);
        QCOMPARE(head->position(), QPointF(100, 200));
        // Old plans carry no usable table id here, so one is made, of the same length as the ids
        // made for guests.
        QCOMPARE(head->id().size(), 15);
        // The three seats are passed to names() directly, so each of them must hold a guest.
        QCOMPARE(names({ head->guest(0), head->guest(1), head->guest(2) }),
                 QStringList({ "Zed", "Amy", "Bob" }));
        // The text after the two asterisks becomes a second line in italics, as for A**b in the
        // versions test.
        QCOMPARE(doc.guests().at(3)->displayName(), QStringLiteral("Nora<br/><i>the bride</i>"));
        break;
    }
    case 8:
        QCOMPARE(vs.floorPlan.nameOrder, 8);
        QCOMPARE(vs.tablePlan.nameOrder, 11);
        QCOMPARE(vs.affinity.nameOrder, 12);
        break;
    case 11:
        QCOMPARE(vs.floorPlan.nameOrder, 16);
        QCOMPARE(vs.tablePlan.nameOrder, 17);
        QCOMPARE(vs.tablePlan.showPlaceSettings, 3);
        QCOMPARE(vs.groups.columnWidths.size(), 13);
        QCOMPARE(vs.groups.columnWidths.at(12), 0);
        QCOMPARE(doc.floorPlanSeatFont().pointSize(), 8);
        // Differs from the floor plan's 8, so this font is not a copy of the floor-plan seat font.
        QCOMPARE(doc.korvelSeatFont().pointSize(), 9);
        break;
    case 14:
        QCOMPARE(vs.floorPlan.nameOrder, 9);
        QCOMPARE(vs.tablePlan.nameOrder, 18);
        QCOMPARE(vs.tablePlan.showSeats, 4);
        QCOMPARE(vs.floorPlan.showPlaceSettings, 2);
        QCOMPARE(doc.texts().at(0)->font().pointSize(), 9);
        break;
    case 16:
        QCOMPARE(vs.vduChart.display, 0);
        QCOMPARE(vs.vduChart.by, 1);
        QCOMPARE(vs.floorPlan.nameOrder, 17);
        QCOMPARE(vs.floorPlan.showSeats, 11);
        QCOMPARE(doc.floorPlanSeatFont().pointSize(), 12);
        break;
    case 22:
        QCOMPARE(vs.vduChart.display, 0);
        QCOMPARE(vs.vduChart.by, 0);
        // Version 22 is the last one before the current version, and its display names still go
        // through the conversion.
        QCOMPARE(doc.guests().at(2)->displayName(),
                 QStringLiteral("Bob Young<br/><i>best man</i>"));
        break;
    default:
        break;
    }
}

// Guards the order of two steps that both touch the seat font: shrinking the old size, and filling
// in the table plan's font from the floor plan's.
void TestPlanReader::fontsConvertedOnce()
{
    // A version 14 plan with a 12-point floor-plan seat font and no table
    // plan seat font: the copy is made from the converted font and is not
    // shrunk again (8 points, not 5).
    Read read(fixture(QStringLiteral("plan_v14.mn")));
    QCOMPARE(read.doc.floorPlanSeatFont().pointSize(), 8);
    // A 5 here would mean that the copy was shrunk after being taken from a font already brought
    // from 12 down to 8.
    QCOMPARE(read.doc.korvelSeatFont().pointSize(), 8);
    QCOMPARE(read.doc.korvelLegendFont().pointSize(), 8);
}

// The class with Q_OBJECT is defined in a source file and not in a header, so its generated moc
// code has to be included at the end, where the class is complete.
MN_TEST_MAIN(TestPlanReader)
#include "tst_planreader.moc"

/*
 * Checks element identity and contact data: notes, barcode text, object ids, revision numbers, and
 * the fields of guest and group contacts. Rows from a _data function feed the test of the same
 * name, which builds its objects anew for each row. The id tests depend on a counter in the
 * settings store, so they create an MNTestSettings before asking for an id, and some measure how
 * far the counter has moved. The contact tests need no settings: they build values, derive lists
 * or copies and compare the text exactly.
 */
#include "mncontact.h"
#include "mnobject.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <thread>
#include <vector>

namespace {

// Gives the tests an object they can construct. It adds just a name, so ids, notes, barcodes and
// lineage come from MNObject itself.
class TestObject : public MNObject
{
public:
    TestObject(const QString &id, const QString &notes) : MNObject(id, notes) { }
    QString name() const override { return QStringLiteral("test"); }
};

bool isGeneratedId(const QString &id)
{
    // The 15 digits are 8 for seconds, 3 for milliseconds and 4 for the object number. Lower case
    // does not match.
    static const QRegularExpression form(QStringLiteral("^[0-9A-F]{15}$"));
    return form.match(id).hasMatch();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test: it fills the table from which the slot without the suffix is run once per row.
class tst_objects : public QObject
{
    Q_OBJECT

private slots:
    void notesAndCopies();
    void singleLineNotes_data();
    void singleLineNotes();
    void barcodeId_data();
    void barcodeId();

    void revisionsNeverRepeatAcrossThreads();
    void generatedIdTakesTimeAndOneObjectNumber();
    void objectNumberWrapsAt0xFFFF_data();
    void objectNumberWrapsAt0xFFFF();
    void ensureObjectId_data();
    void ensureObjectId();
    void ensureObjectIdMakesIdForBlank();

    void guestContactFields();
    void groupContactFields();
    void contactPhoneAndEmail();
    void contactsSingleLined();
    void contactEquality();
};

void tst_objects::notesAndCopies()
{
    TestObject original(QStringLiteral("ID1"), QStringLiteral("first\nsecond"));
    QCOMPARE(original.id(), QStringLiteral("ID1"));
    QCOMPARE(original.notes(), QStringLiteral("first\nsecond"));

    // A copy stands for the same element, under the same id.
    TestObject copy(original);
    QCOMPARE(copy.id(), original.id());
    QCOMPARE(copy.notes(), original.notes());

    copy.setId(QStringLiteral("ID2"));
    copy.setNotes(QStringLiteral("changed"));
    QCOMPARE(original.id(), QStringLiteral("ID1"));
    QCOMPARE(original.notes(), QStringLiteral("first\nsecond"));

    original = copy;
    QCOMPARE(original.id(), QStringLiteral("ID2"));
    QCOMPARE(original.notes(), QStringLiteral("changed"));
}

// With notes(true) a line feed turns into one blank and nothing else changes. So "a\r\nb" keeps
// its carriage return, and "\na\n" keeps a blank at each end because nothing is trimmed.
void tst_objects::singleLineNotes_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("singleLine");

    QTest::newRow("line feed") << "a\nb"
                               << "a b";
    QTest::newRow("carriage return kept") << "a\r\nb"
                                          << "a\r b";
    QTest::newRow("not trimmed") << "\na\n"
                                 << " a ";
    QTest::newRow("one line") << "plain"
                              << "plain";
}

void tst_objects::singleLineNotes()
{
    QFETCH(QString, notes);
    QFETCH(QString, singleLine);
    const TestObject object(QStringLiteral("X"), notes);
    QCOMPARE(object.notes(true), singleLine);
    QCOMPARE(object.notes(false), notes);
}

// The ends are trimmed, braces and hyphens dropped, letters put in upper case, and characters
// outside the accepted set turned into hyphens: " {ab-12} " gives AB12. Hyphens of the id must go
// before the replacements come in, or the new ones would be dropped too.
void tst_objects::barcodeId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("barcode");

    QTest::newRow("braces, hyphen, blanks") << " {ab-12} "
                                            << "AB12";
    QTest::newRow("guid") << "{3f2504e0-4f89-11d3-9a0c-0305e82c3301}"
                          << "3F2504E04F8911D39A0C0305E82C3301";
    QTest::newRow("generated") << "5F3A1B2C0E70001"
                               << "5F3A1B2C0E70001";
    QTest::newRow("code 39 symbols") << "A $%+./ 9"
                                     << "A $%+./ 9";
    QTest::newRow("comma in range") << "a,b"
                                    << "A,B";
    QTest::newRow("accented letter") << QString::fromUtf8("Zo\u00EB") << "ZO-";
    // The asterisk must not stay in the text, since barcodeId(true) frames the barcode with one at
    // each end and Code 39 uses it as start and stop mark.
    QTest::newRow("other symbols") << "x_y#z*w"
                                   << "X-Y-Z-W";
    QTest::newRow("inner tab") << "a\tb"
                               << "A-B";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blank") << "   "
                           << "";
}

void tst_objects::barcodeId()
{
    QFETCH(QString, id);
    QFETCH(QString, barcode);
    const TestObject object(id, QString());
    QCOMPARE(object.barcodeId(false), barcode);
    QCOMPARE(object.barcodeId(true), QStringLiteral("*%1*").arg(barcode));
}

void tst_objects::revisionsNeverRepeatAcrossThreads()
{
    // Plans are read and copied on worker threads too: every thread's
    // revisions, over many of its blocks, and the elements' lineages are
    // never given twice, and none is 0.
    constexpr int kThreads = 4;
    constexpr int kEach = 20000;
    // One list per worker plus a last one for the main thread. The outer vector has its full size
    // before a thread starts and each thread appends to its own list, so no lock is needed.
    std::vector<std::vector<quint64>> taken(kThreads + 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it. Odd steps take a revision
        // and even steps the lineage of a new object, so a number shared between the two kinds
        // shows up as a repeat.
        threads.emplace_back([&taken, t] {
            for (int i = 0; i < kEach; ++i)
                taken[size_t(t)].push_back(i % 2 ? MNObject::newRevision()
                                                 : TestObject(QString(), QString()).lineage());
        });
    }
    for (int i = 0; i < kEach; ++i)
        taken[kThreads].push_back(MNObject::newRevision());
    // The lists may be read only after their writers have finished. A std::thread destroyed while
    // still joinable would end the program.
    for (std::thread &thread : threads)
        thread.join();

    QSet<quint64> seen;
    for (const std::vector<quint64> &revisions : taken) {
        for (quint64 revision : revisions) {
            QVERIFY(revision != 0);
            QVERIFY2(!seen.contains(revision), qPrintable(QString::number(revision)));
            seen.insert(revision);
        }
    }
    QCOMPARE(seen.size(), (kThreads + 1) * kEach);
}

void tst_objects::generatedIdTakesTimeAndOneObjectNumber()
{
    MNTestSettings settings;
    // Reading the next number also uses it up. If before is N, the id takes N + 1 and the second
    // read returns N + 2.
    const int before = settings.store()->nextObjectNum();
    const qint64 secsBefore = QDateTime::currentSecsSinceEpoch();
    const QString id = generateUniqueId();
    const qint64 secsAfter = QDateTime::currentSecsSinceEpoch();
    const int after = settings.store()->nextObjectNum();

    QVERIFY2(isGeneratedId(id), qPrintable(id));
    QCOMPARE(after, before + 2);
    // The last four digits hold the object number modulo 0xFFFF: with before = 41 the id ends in
    // 002A.
    QCOMPARE(id.mid(11).toInt(nullptr, 16), (before + 1) % 0xFFFF);
    const qint64 secs = id.left(8).toLongLong(nullptr, 16);
    QVERIFY(secs >= secsBefore && secs <= secsAfter);
    QVERIFY(id.mid(8, 3).toInt(nullptr, 16) < 1000);

    // Ids made in the same millisecond still differ through the object number.
    const QString first = newObjectId();
    const QString second = newObjectId();
    QVERIFY(isGeneratedId(first));
    QVERIFY(first != second);
    // The two ids above took before + 3 and before + 4, so this read gets before + 5.
    QCOMPARE(settings.store()->nextObjectNum(), before + 5);
}

// The remainder is taken by 65535, not 65536: 65534 gives FFFE, 65535 gives 0000 and 65536 gives
// 0001. FFFF therefore never appears as a suffix.
void tst_objects::objectNumberWrapsAt0xFFFF_data()
{
    QTest::addColumn<int>("objectNumber");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("1") << 1 << "0001";
    QTest::newRow("0xABCD") << 0xABCD << "ABCD";
    QTest::newRow("65534") << 65534 << "FFFE";
    QTest::newRow("65535") << 65535 << "0000";
    QTest::newRow("65536") << 65536 << "0001";
    // The remainder has to come out non-negative: -1 counts back from 65535 to 65534, which is
    // FFFE. The % of C++ alone would give -1, and going through a 32-bit unsigned value would give
    // 0.
    QTest::newRow("negative in store") << -1 << "FFFE";
}

void tst_objects::objectNumberWrapsAt0xFFFF()
{
    QFETCH(int, objectNumber);
    QFETCH(QString, suffix);
    MNTestSettings settings;
    settings.store()->setValue(QStringLiteral("misc/next_object_num"), objectNumber);
    const QString id = generateUniqueId();
    QVERIFY2(isGeneratedId(id), qPrintable(id));
    QCOMPARE(id.right(4), suffix);
}

// An id that is already there is trimmed and otherwise left alone, whatever its length or case.
// The guid keeps its braces and hyphens, which barcodeId would drop.
void tst_objects::ensureObjectId_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("id");

    QTest::newRow("blanks around") << "  5F3A1B2C0E70001 \n"
                                   << "5F3A1B2C0E70001";
    QTest::newRow("old long id kept") << "{3f2504e0-4f89-11d3-9a0c-0305e82c3301}"
                                      << "{3f2504e0-4f89-11d3-9a0c-0305e82c3301}";
    QTest::newRow("case kept") << "aBc"
                               << "aBc";
}

void tst_objects::ensureObjectId()
{
    QFETCH(QString, stored);
    QFETCH(QString, id);
    MNTestSettings settings;
    const int before = settings.store()->nextObjectNum();
    // The leading :: picks the free function; without it the name would find this class's own test
    // slot.
    QCOMPARE(::ensureObjectId(stored), id);
    // Had a new id been made, the counter would have moved one further, to before + 2.
    QCOMPARE(settings.store()->nextObjectNum(), before + 1);
}

// Blank or null text yields a generated id, and two calls in a row yield different ones because
// each takes its own object number.
void tst_objects::ensureObjectIdMakesIdForBlank()
{
    MNTestSettings settings;
    const QString fromBlanks = ::ensureObjectId(QStringLiteral("   "));
    const QString fromEmpty = ::ensureObjectId(QString());
    QVERIFY2(isGeneratedId(fromBlanks), qPrintable(fromBlanks));
    QVERIFY2(isGeneratedId(fromEmpty), qPrintable(fromEmpty));
    QVERIFY(fromBlanks != fromEmpty);
}

void tst_objects::guestContactFields()
{
    const MNGuestContact mobileOnly(QString(), QString(), QStringLiteral("0123"), QString());
    // With false, empty fields are left out; with true, each of the four keeps its position, so a
    // field can be found by its index.
    QCOMPARE(mobileOnly.fields(false), QStringList { QStringLiteral("0123") });
    QCOMPARE(mobileOnly.fields(true),
             (QStringList { QString(), QString(), QStringLiteral("0123"), QString() }));

    const MNGuestContact all(QStringLiteral("w"), QStringLiteral("h"), QStringLiteral("m"),
                             QStringLiteral("e"));
    QCOMPARE(all.fields(false), (QStringList { "w", "h", "m", "e" }));
    QCOMPARE(MNGuestContact().fields(false), QStringList());
    QCOMPARE(MNGuestContact().fields(true).size(), 4);
}

void tst_objects::groupContactFields()
{
    const MNGroupContact contact(QStringLiteral("1 High St"), QString(), QStringLiteral(" "),
                                 QStringLiteral("Kent"), QStringLiteral("CT1"), QString(),
                                 QString(), QStringLiteral("555"), QString(),
                                 QStringLiteral("a@b.c"));
    // A field of blanks is not empty: it stays, untrimmed.
    QCOMPARE(contact.fields(false),
             (QStringList { "1 High St", " ", "Kent", "CT1", "555", "a@b.c" }));
    QCOMPARE(contact.fields(true),
             (QStringList { "1 High St", "", " ", "Kent", "CT1", "", "", "555", "", "a@b.c" }));

    // Copies share nothing.
    MNGroupContact copy(contact);
    copy = MNGroupContact();
    QCOMPARE(contact.city(), QStringLiteral(" "));
    QCOMPARE(copy.fields(false), QStringList());
}

// Phones and email follow different rules: a phone made of blanks counts as none, while an email
// of one blank counts as given. One filled number is enough for hasPhone.
void tst_objects::contactPhoneAndEmail()
{
    const QString blanks = QStringLiteral("  ");
    const MNGroupContact blankPhones(QString(), QString(), QString(), QString(), QString(),
                                     QString(), blanks, blanks, blanks, QStringLiteral(" "));
    QVERIFY(!blankPhones.hasPhone());
    QVERIFY(blankPhones.hasEmail());

    const MNGroupContact homePhone(QString(), QString(), QString(), QString(), QString(), QString(),
                                   QString(), QStringLiteral("1"), QString(), QString());
    QVERIFY(homePhone.hasPhone());
    QVERIFY(!homePhone.hasEmail());

    QVERIFY(!MNGuestContact(blanks, blanks, blanks, QString()).hasPhone());
    QVERIFY(!MNGuestContact(blanks, blanks, blanks, QString()).hasEmail());
    QVERIFY(MNGuestContact(QString(), QString(), QStringLiteral("07"), QString()).hasPhone());
    QVERIFY(MNGuestContact(QString(), QString(), QString(), QStringLiteral(" ")).hasEmail());
}

// Line feeds become blanks and the ends are trimmed, so " 12\n34 " gives "12 34" and a lone line
// feed gives an empty string. notes(true) differs in that it leaves blanks at the ends. The result
// is a new contact; the source keeps its line feeds.
void tst_objects::contactsSingleLined()
{
    const MNGuestContact guest(QStringLiteral(" 12\n34 "), QStringLiteral("\n"),
                               QStringLiteral("x"), QStringLiteral("a@b.c\n"));
    QCOMPARE(guest.singleLined().fields(true), (QStringList { "12 34", "", "x", "a@b.c" }));

    const MNGroupContact group(QStringLiteral("Flat 2\nThe Mill"), QString(), QString(), QString(),
                               QString(), QString(), QString(), QString(), QString(),
                               QStringLiteral(" e "));
    const MNGroupContact lined = group.singleLined();
    QCOMPARE(lined.address1(), QStringLiteral("Flat 2 The Mill"));
    QCOMPARE(lined.email(), QStringLiteral("e"));
    QCOMPARE(group.address1(), QStringLiteral("Flat 2\nThe Mill"));
}

// Contacts compare on the exact text: case counts, and so does a trailing blank. A null string and
// an empty one are equal, as in QString itself.
void tst_objects::contactEquality()
{
    const MNGuestContact guest(QStringLiteral("1"), QString(), QString(), QStringLiteral("a@b.c"));
    QVERIFY(guest
            == MNGuestContact(QStringLiteral("1"), QLatin1String(""), QString(),
                              QStringLiteral("a@b.c")));
    QVERIFY(!(
            guest
            == MNGuestContact(QStringLiteral("1"), QString(), QString(), QStringLiteral("A@b.c"))));
    QVERIFY(!(guest
              == MNGuestContact(QStringLiteral("1 "), QString(), QString(),
                                QStringLiteral("a@b.c"))));

    const MNGroupContact group(QStringLiteral("a"), QString(), QStringLiteral("Leeds"), QString(),
                               QString(), QString(), QString(), QString(), QString(), QString());
    MNGroupContact assigned;
    assigned = group;
    QVERIFY(assigned == group);
    QVERIFY(!(group
              == MNGroupContact(QStringLiteral("a"), QString(), QStringLiteral("leeds"), QString(),
                                QString(), QString(), QString(), QString(), QString(), QString())));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below, after the definition.
MN_TEST_GUILESS_MAIN(tst_objects)
#include "tst_objects.moc"

// vCards read into a plan: names and titles, the properties read, groups and
// their addresses, duplicate answers, the file's line joining, and cards the
// program writes coming back unchanged.
#include "mncontact.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestnameindex.h"
#include "mnplanbuilder.h"
#include "mnsignallog.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnvcard.h"
#include "mnvcardreader.h"
#include "mntestmain.h"

#include "mnhostileimports.h"

#include <QStringEncoder>
#include <QTest>

#include <memory>

namespace {

// Wraps the given property lines between BEGIN, VERSION and END. The result ends in a line break,
// so cards can be joined with + to make a file of several: {"FN:Cher"} gives
// "BEGIN:VCARD\nVERSION:3.0\nFN:Cher\nEND:VCARD\n". Without that final break the next BEGIN would
// run on from END on one line.
QString vCardOf(const QStringList &properties)
{
    return (QStringList { QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:3.0") }
            + properties + QStringList { QStringLiteral("END:VCARD") })
                   .join(QLatin1Char('\n'))
            + QLatin1Char('\n');
}

// Reads the text as a file's, answering every duplicate question with answer.
QList<MNGuest *> readVCardText(MNDocument &doc, const QString &text, int answer = 0,
                               int *questions = nullptr)
{
    // The callback ignores the two names it is given and counts its calls through the pointer when
    // the caller passed one. The pointer is copied into the lambda, so the counter must outlive
    // the reader.
    MNVCardReader reader(&doc, [answer, questions](const QString &, const QString &) {
        if (questions)
            ++*questions;
        return answer;
    });
    // finish() has to follow the last text, because the closing work on groups is done there. The
    // callers use the returned guests after this reader is gone, so the guests must live as long
    // as the document, not the reader.
    reader.readFileText(text);
    reader.finish();
    return reader.addedGuests();
}

} // namespace

// Qt Test pairs each test slot with the slot of the same name ending in _data and runs the test
// once for each row made there. It calls init() before and cleanup() after every such run, so each
// row starts with an empty plan and no row can rely on what another one read.
class TestVCardReader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void names_data();
    void names();
    void properties_data();
    void properties();
    void phoneTypes_data();
    void phoneTypes();
    void phoneUriDecodedThenCut_data();
    void phoneUriDecodedThenCut();
    void genderFromTheCardOverridesTheTitle();
    void cardsOfOneCategoryShareAGroup();
    void groupsGivenNoDefaultsAreListed();
    void groupAddress_data();
    void groupAddress();
    void firstAddressIsKept();
    void cardWithoutNameIsSkipped();
    void duplicateAnswers_data();
    void duplicateAnswers();
    void cancelKeepsTheGuestsReadBefore();
    void nameIndexAgreesWithTheDocument_data();
    void nameIndexAgreesWithTheDocument();
    void fileEntries_data();
    void fileEntries();
    void droppedTextIsReadLineByLine();
    void droppedTextDetection_data();
    void droppedTextDetection();
    void panesCatchUpOnce();
    void programCardsReadBackUnchanged();
    void escapedNotesReadBackUnchanged_data();
    void escapedNotesReadBackUnchanged();
    void fileDecodedByMarkAndCharset_data();
    void fileDecodedByMarkAndCharset();
    void everyCardIsOneGuestOrCounted_data();
    void everyCardIsOneGuestOrCounted();
    void damagedCardCostsOnlyItself_data();
    void damagedCardCostsOnlyItself();

private:
    // Members are destroyed in reverse order of declaration, so the document goes before the
    // settings, just as in cleanup(). Swapping the two declarations would change that.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
};

void TestVCardReader::init()
{
    // The settings come first and have their default titles filled in before the document is made
    // and any card is read, since several tests turn on how a title is recognised.
    m_settings = std::make_unique<MNTestSettings>();
    m_settings->store()->initDefaultTitlesAndSuffixes();
    m_doc = std::make_unique<MNDocument>();
}

void TestVCardReader::cleanup()
{
    // The document goes first, the reverse of init(), so it never outlives the settings it was
    // made under.
    m_doc.reset();
    m_settings.reset();
}

void TestVCardReader::names_data()
{
    // The properties are the lines put between VERSION and END. The other columns are the four
    // name parts that names() expects of the one guest.
    QTest::addColumn<QStringList>("properties");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<QString>("displayName");

    // The parts of N are family name, given name, further names, prefix and suffix, in that order.
    // The title here comes from the fourth part and keeps its full stop.
    QTest::newRow("structured with title")
            << QStringList { "N:Smith;John;;Mr.;" } << "Mr." << "John" << "Smith"
            << "Mr. John Smith";
    // The third part of N has no field of its own in a guest. It is added to the first name after
    // a space, so "John" and "Paul" become "John Paul".
    QTest::newRow("middle name") << QStringList { "N:Smith;John;Paul;;" } << ""
                                 << "John Paul" << "Smith" << "John Paul Smith";
    // The suffix component is not taken for a suffix.
    QTest::newRow("suffix component")
            << QStringList { "N:Smith;John;;;Jr." } << "" << "John Jr." << "Smith"
            << "John Jr. Smith";
    // With no N the formatted name is split up: a known title is taken off the front, the last
    // word becomes the last name and what lies between is the first name. "Dr Jane Doe" gives
    // "Dr", "Jane" and "Doe".
    QTest::newRow("formatted name only")
            << QStringList { "FN:Dr Jane Doe" } << "Dr" << "Jane" << "Doe" << "Dr Jane Doe";
    // An N holding nothing but separators counts as no structured name, so the parts come from FN
    // as in the row above. Without that rule the card would pass for one without a name.
    QTest::newRow("empty structured name")
            << QStringList { "N:;;;;", "FN:Dr Jane Doe" } << "Dr" << "Jane" << "Doe"
            << "Dr Jane Doe";
    // "Mr." with its full stop is not taken for a title when it stands in FN, though the first row
    // accepts it from N. It stays in the first name, which becomes "Mr. John".
    QTest::newRow("written-out title needs its exact form")
            << QStringList { "FN:Mr. John Smith" } << "" << "Mr. John" << "Smith"
            << "Mr. John Smith";
    // When both are given, N fills the first and last name and FN only the display name, so the
    // two may disagree.
    QTest::newRow("formatted name is the display name")
            << QStringList { "N:Smith;John;;;", "FN:Johnny" } << "" << "John" << "Smith"
            << "Johnny";
    // The source doubles each backslash, so the card holds "O\;Brien". The parts must be split at
    // bare semicolons before the escapes are undone; the other way round would cut the name into
    // "O" and "Brien".
    QTest::newRow("escaped separator in a component")
            << QStringList { "N:O\\;Brien;Ann;;;", "FN:Ann O\\;Brien" } << "" << "Ann"
            << "O;Brien" << "Ann O;Brien";
    // A single word goes to the last name, and the first name stays empty.
    QTest::newRow("one word") << QStringList { "FN:Cher" } << "" << "" << "Cher" << "Cher";
}

void TestVCardReader::names()
{
    QFETCH(QStringList, properties);
    QFETCH(QString, title);
    QFETCH(QString, firstName);
    QFETCH(QString, lastName);
    QFETCH(QString, displayName);

    const QList<MNGuest *> added = readVCardText(*m_doc, vCardOf(properties));
    QCOMPARE(added.size(), 1);
    const MNGuest *guest = added.constFirst();
    QCOMPARE(guest->title(), title);
    QCOMPARE(guest->firstName(), firstName);
    QCOMPARE(guest->lastName(), lastName);
    QCOMPARE(guest->displayName(), displayName);
    // Whatever the form of the name, a guest read from a card is a named one, and no reply is
    // recorded for it.
    QVERIFY(!guest->isAnon());
    QCOMPARE(guest->rsvp(), int(MNGuest::RsvpUnset));
}

void TestVCardReader::properties_data()
{
    // The field is a key of the table that properties() builds from the guest; the value is what
    // must be found under it.
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    // The value runs to the end of the line, whatever colons it holds.
    QTest::newRow("note with a time") << "NOTE:Arrive at 7:30" << "notes" << "Arrive at 7:30";
    QTest::newRow("web address") << "NOTE:see https://a.example/x" << "notes"
                                 << "see https://a.example/x";
    // The encoded =0D=0A is a carriage return and a line feed, which must reach the notes as one
    // "\n".
    QTest::newRow("quoted-printable note")
            << "NOTE;ENCODING=QUOTED-PRINTABLE:Line one=0D=0ALine two" << "notes"
            << "Line one\nLine two";
    // =3D stands for the equals sign itself, and =C3=A9 is one letter written as two UTF-8 bytes.
    // The bytes have to be gathered before they are decoded as text, as neither means anything
    // alone.
    QTest::newRow("quoted-printable equals and letters")
            << "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:a=3Db caf=C3=A9" << "notes"
            << QString::fromUtf8("a=b café");
    // The card's own text is a\; b\, c\nd\\e. Each backslash takes just the character after it:
    // the "\n" turns into a line break, and the double backslash leaves a single one before the
    // "e".
    QTest::newRow("escaped note") << "NOTE:a\\; b\\, c\\nd\\\\e" << "notes" << "a; b, c\nd\\e";
    QTest::newRow("lower-case key") << "note:quiet" << "notes" << "quiet";
    QTest::newRow("job title is the suffix") << "TITLE:MBE" << "suffix" << "MBE";
    QTest::newRow("special") << "SPECIAL:Wheelchair" << "special" << "Wheelchair";
    QTest::newRow("e-mail") << "EMAIL;TYPE=INTERNET:a@b.example" << "email" << "a@b.example";
    // The parts of ORG are joined with a space, so the semicolon does not appear in the group's
    // name.
    QTest::newRow("organisation names the group") << "ORG:Acme;Sales" << "group" << "Acme Sales";
    // The escaped comma belongs to the name and does not divide two categories, so the card yields
    // one group called "Smith, Jones".
    QTest::newRow("categories name the group")
            << "CATEGORIES:Smith\\, Jones" << "group" << "Smith, Jones";
    // A property the reader does not know is passed over: the card is still read, and nothing of
    // the line turns up in the notes.
    QTest::newRow("unknown property") << "X-SOMETHING:1" << "notes" << "";
    // A ":" inside a quoted parameter is not the start of the value.
    QTest::newRow("quoted colon in a parameter")
            << "ADR;LABEL=\"Mail Drop: 5\";TYPE=HOME:;;123 Main Street;Springfield;IL;62701;USA"
            << "address" << "123 Main Street|Springfield|IL|62701|USA";
    // Cutting at the first colon would leave b":at 7:30 as the note. The colon within quotes is
    // skipped, the one after them starts the value, and the colon in the time belongs to the
    // value.
    QTest::newRow("quoted colon before a note")
            << "NOTE;X-SOURCE=\"a:b\":at 7:30" << "notes" << "at 7:30";
    // The encoding is named after the quoted colon, so the whole parameter list must be read past
    // the quotes; otherwise the note would keep its =0D=0A codes.
    QTest::newRow("quoted colon in a quoted-printable note")
            << "NOTE;X-SOURCE=\"a:b\";ENCODING=QUOTED-PRINTABLE:one=0D=0Atwo" << "notes"
            << "one\ntwo";
}

void TestVCardReader::properties()
{
    QFETCH(QString, property);
    QFETCH(QString, field);
    QFETCH(QString, value);

    const QList<MNGuest *> added =
            readVCardText(*m_doc, vCardOf({ QStringLiteral("N:Smith;Ann;;;"), property }));
    QCOMPARE(added.size(), 1);
    const MNGuest *guest = added.constFirst();
    // The table is filled for every row, whichever field the row asks about, so the group is
    // checked for null before its name or address is read. The address is joined with "|" and
    // leaves out the second address line.
    const QHash<QString, QString> fields {
        { QStringLiteral("notes"), guest->notes() },
        { QStringLiteral("suffix"), guest->suffix() },
        { QStringLiteral("special"), guest->special() },
        { QStringLiteral("email"), guest->contact().email() },
        { QStringLiteral("group"), guest->group() ? guest->group()->name() : QString() },
        { QStringLiteral("address"),
          guest->group() ? QStringList { guest->group()->contact().address1(),
                                         guest->group()->contact().city(),
                                         guest->group()->contact().state(),
                                         guest->group()->contact().zip(),
                                         guest->group()->contact().country() }
                                   .join(QLatin1Char('|'))
                         : QString() },
    };
    // A key that is not in the table gives an empty string, so a misspelt field name would let a
    // row that expects an empty value pass.
    QCOMPARE(fields.value(field), value);
}

void TestVCardReader::phoneTypes_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QStringList>("phones"); // work, home, mobile

    // VOICE names none of the three fields and must not hide the HOME beside it.
    QTest::newRow("type list") << "TEL;TYPE=HOME,VOICE:123" << QStringList { "", "123", "" };
    QTest::newRow("bare types") << "TEL;HOME;VOICE:123" << QStringList { "", "123", "" };
    // Every parameter is a type, wherever it stands.
    QTest::newRow("type after another") << "TEL;VOICE;HOME:123" << QStringList { "", "123", "" };
    // A parameter may occur more than once. The second TYPE adds to the first, so WORK is found
    // here although VOICE came before it.
    QTest::newRow("repeated type") << "TEL;TYPE=VOICE;TYPE=WORK:123"
                                   << QStringList { "123", "", "" };
    QTest::newRow("lower case") << "tel;type=cell:123" << QStringList { "", "", "123" };
    // One number can fill several fields: WORK and CELL together put "123" in both the first and
    // the third place.
    QTest::newRow("two types") << "TEL;TYPE=WORK,CELL:123" << QStringList { "123", "", "123" };
    // With no type, or with VOICE alone as in the next row, the number goes to none of the three
    // fields, and no field is chosen as a default.
    QTest::newRow("no type") << "TEL:123" << QStringList { "", "", "" };
    QTest::newRow("voice only") << "TEL;VOICE:123" << QStringList { "", "", "" };
    // vCard 4.0 writes a number as a URI: the number is its number part, an
    // extension kept as text shows it; a URI of another kind is no phone.
    const QList<std::pair<const char *, int>> phoneKinds {
        { "work", 0 }, { "home", 1 }, { "cell", 2 }
    };
    // Each entry holds the row's name, the value as the card writes it and the number expected. An
    // empty number means that the value is no phone and all three fields stay empty.
    const QList<std::tuple<const char *, const char *, const char *>> uris {
        { "number", "tel:+1-555-555-0103", "+1-555-555-0103" },
        { "scheme in capitals", "TEL:+1-555-555-0103", "+1-555-555-0103" },
        { "extension", "tel:+1-555-555-0103;ext=123", "+1-555-555-0103 ext. 123" },
        { "local number in its context", "tel:0103;phone-context=example.com", "0103" },
        { "extension and context", "tel:0103;phone-context=+1-555-555;ext=7", "0103 ext. 7" },
        { "percent-encoded", "tel:+44%2020%207946%200958", "+44 20 7946 0958" },
        { "SIP address", "sip:ann@example.com", "" },
        { "mail address", "mailto:ann@example.com", "" },
    };
    // Every URI is tried with every kind, which makes 3 x 8 = 24 rows, and each kind adds one more
    // for the form without a value type, 27 in all.
    for (const auto &[kind, position] : phoneKinds) {
        for (const auto &[row, value, number] : uris) {
            // The list starts empty for each row and only the place of this kind is filled, so a
            // number that lands in the wrong field fails the row as surely as one that is missing.
            QStringList phones { "", "", "" };
            phones[position] = QLatin1String(number);
            QTest::addRow("%s, URI: %s", kind, row)
                    << QStringLiteral("TEL;VALUE=uri;TYPE=%1:%2").arg(QLatin1String(kind), QLatin1String(value))
                    << phones;
        }
        // vCard 4.0 may leave out the value type, and put the types in quotes.
        QStringList phones { "", "", "" };
        // Here only the "tel:" at the start of the value tells that it is a URI. The quoted
        // "voice,cell" has to lose its quotes and be split at the comma for the kind to be found,
        // and ";ext=5" becomes " ext. 5".
        phones[position] = QStringLiteral("+1-555-555-0102 ext. 5");
        QTest::addRow("%s, URI without its value type", kind)
                << QStringLiteral("TEL;TYPE=\"voice,%1\";PREF=1:tel:+1-555-555-0102;ext=5")
                           .arg(QLatin1String(kind))
                << phones;
    }
    // A number written as text keeps every character.
    QTest::newRow("text with a colon") << "TEL;WORK:Ext:12" << QStringList { "Ext:12", "", "" };
}

void TestVCardReader::phoneTypes()
{
    QFETCH(QString, property);
    QFETCH(QStringList, phones);
    const QList<MNGuest *> added =
            readVCardText(*m_doc, vCardOf({ QStringLiteral("N:Smith;Ann;;;"), property }));
    QCOMPARE(added.size(), 1);
    const MNGuestContact contact = added.constFirst()->contact();
    // The order work, home, mobile is that of the expected lists, whose places are filled by
    // position. It must change in both or in neither.
    QCOMPARE((QStringList { contact.workPhone(), contact.homePhone(), contact.mobilePhone() }),
             phones);
}

void TestVCardReader::phoneUriDecodedThenCut_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("phone");
    // Tells whether the card must be listed as one whose phone number had characters taken out of
    // it.
    QTest::addColumn<bool>("reported");

    // An encoded ";" cuts the URI as a written one does.
    QTest::newRow("encoded extension")
            << "TEL;VALUE=uri;TYPE=HOME:tel:+1-555-0104%3Bext%3D5" << "+1-555-0104 ext. 5" << false;
    // Once decoded, the value reads "tel:0104;phone-context=example.com", and the context is
    // dropped as if it had been written plainly. That is no cleaning, so the card is not reported.
    QTest::newRow("encoded context")
            << "TEL;VALUE=uri;TYPE=HOME:tel:0104%3Bphone-context=example.com" << "0104" << false;
    // Blanks are allowed in a number: they are kept, and the card is not reported.
    QTest::newRow("encoded blanks") << "TEL;VALUE=uri;TYPE=HOME:tel:+44%2020%207946"
                                    << "+44 20 7946" << false;
    // What no number holds is left out, and the card is named.
    QTest::newRow("encoded zero byte")
            << "TEL;VALUE=uri;TYPE=HOME:tel:+1-555%000104" << "+1-5550104" << true;
    // Both characters of the break go and nothing takes their place, so "+1-555" and "0104" close
    // up to "+1-5550104".
    QTest::newRow("encoded line break")
            << "TEL;VALUE=uri;TYPE=HOME:tel:+1-555%0D%0A0104" << "+1-5550104" << true;
    // The three bytes %E2%80%AE are U+202E in UTF-8, a mark that makes the text after it display
    // from right to left. Only the mark is removed; the digits stay in the order in which they are
    // stored, "4010-555-1+".
    QTest::newRow("encoded right-to-left override")
            << "TEL;VALUE=uri;TYPE=HOME:tel:%E2%80%AE4010-555-1+" << "4010-555-1+" << true;
    // The marks around the 12 are U+2067 and U+2069. The extension has to be cleaned as well as
    // the number, because both end up in the same phone field.
    QTest::newRow("encoded isolate in the extension")
            << "TEL;VALUE=uri;TYPE=HOME:tel:+1-555-0104;ext=%E2%81%A712%E2%81%A9"
            << "+1-555-0104 ext. 12" << true;
    QTest::newRow("override in a number as text")
            << QStringLiteral("TEL;HOME:+1-555-%1-0104").arg(QChar(0x202E)) << "+1-555--0104"
            << true;
    // The escape turns into a real line break only when the value is unescaped, so the cleaning
    // has to come after that step to catch it.
    QTest::newRow("escaped line break in a number as text")
            << "TEL;HOME:+1-555\\n0104" << "+1-5550104" << true;
    QTest::newRow("tab in a number as text") << "TEL;HOME:+1-555\t0104" << "+1-5550104" << true;
    QTest::newRow("number as text") << "TEL;HOME:+1 (555) 0104" << "+1 (555) 0104" << false;
}

void TestVCardReader::phoneUriDecodedThenCut()
{
    QFETCH(QString, property);
    QFETCH(QString, phone);
    QFETCH(bool, reported);
    // The reader is made here and not through readVCardText(), because the test must still ask it
    // for the list of cleaned cards after reading.
    MNVCardReader reader(m_doc.get(), [](const QString &, const QString &) { return 0; });
    // The second card has a plain number in every row. It shows that reading goes on after a
    // cleaned card and that the report is not carried over to the next one.
    reader.readFileText(vCardOf({ QStringLiteral("FN:Ann Smith"),
                                  QStringLiteral("N:Smith;Ann;;;"), property })
                        + vCardOf({ QStringLiteral("N:Lee;Bo;;;"),
                                    QStringLiteral("TEL;CELL:+1-555-0199") }));
    reader.finish();
    QCOMPARE(reader.addedGuests().size(), 2);
    QCOMPARE(reader.addedGuests().constFirst()->contact().homePhone(), phone);
    QCOMPARE(reader.addedGuests().constLast()->contact().mobilePhone(),
             QStringLiteral("+1-555-0199"));
    // The list names the card, not the number, and a card whose number needed no cleaning is
    // absent from it.
    QCOMPARE(reader.cardsWithPhonesCleaned(),
             reported ? QStringList { QStringLiteral("Ann Smith") } : QStringList());
}

void TestVCardReader::genderFromTheCardOverridesTheTitle()
{
    // The first two titles contradict their cards on purpose. The numbering differs as well: 1 on
    // the card becomes gender 2 of the guest, and 2 becomes 1. A 0 says nothing, so the third
    // guest keeps what the title Master gives.
    const QList<MNGuest *> added = readVCardText(
            *m_doc,
            vCardOf({ QStringLiteral("N:Smith;Jo;;Mr;"), QStringLiteral("X-WAB-GENDER:1") })
                    + vCardOf({ QStringLiteral("N:Smith;Al;;Mrs;"),
                                QStringLiteral("X-WAB-GENDER:2") })
                    + vCardOf({ QStringLiteral("N:Smith;Cy;;Master;"),
                                QStringLiteral("X-WAB-GENDER:0") }));
    QCOMPARE(added.size(), 3);
    QCOMPARE(added.at(0)->gender(), 2);
    QCOMPARE(added.at(1)->gender(), 1);
    // No gender on the card: the title's defaults, a boy.
    QCOMPARE(added.at(2)->gender(), 1);
    QCOMPARE(added.at(2)->age(), 1);
}

void TestVCardReader::cardsOfOneCategoryShareAGroup()
{
    const QList<MNGuest *> added = readVCardText(
            *m_doc,
            vCardOf({ QStringLiteral("N:Smith;Ann;;;"), QStringLiteral("CATEGORIES:Family") })
                    + vCardOf({ QStringLiteral("N:Jones;Bob;;;"),
                                QStringLiteral("CATEGORIES:Family") })
                    + vCardOf({ QStringLiteral("N:Brown;Cy;;;") }));
    QCOMPARE(added.size(), 3);
    // Three cards make two groups: the first two share "Family", and the third gets one of its
    // own, named by the raw text of its N value, semicolons included.
    QCOMPARE(m_doc->groupCount(), 2);
    MNGroup *family = m_doc->findGroupByName(QStringLiteral("Family"));
    QVERIFY(family);
    // The members are compared as a list, so they must also stand in the order of the cards.
    QCOMPARE(m_doc->groupMembers(family), (QList<MNGuest *> { added.at(0), added.at(1) }));
    // Neither categories nor organisation: the name.
    QCOMPARE(added.at(2)->group()->name(), QStringLiteral("Brown;Cy;;;"));
}

void TestVCardReader::groupsGivenNoDefaultsAreListed()
{
    // 600 cards of one category: 179,700 default pairs, past the limit.
    QString text;
    // The number in the first name keeps the guests apart, while the common category puts all of
    // them into one group.
    for (int i = 0; i < 600; ++i)
        text += vCardOf({ QStringLiteral("N:Lee;Ann%1;;;").arg(i),
                          QStringLiteral("CATEGORIES:Phone") });
    // These two guests form a second group with just one pair, well within the limit.
    text += vCardOf({ QStringLiteral("N:Day;Bob;;;"), QStringLiteral("CATEGORIES:Family") })
            + vCardOf({ QStringLiteral("N:Day;Cy;;;"), QStringLiteral("CATEGORIES:Family") });
    // No callback is needed, as no two cards bear the same name and so no duplicate question comes
    // up.
    MNVCardReader reader(m_doc.get(), {});
    reader.readFileText(text);
    // The message is still empty after the whole text has been read; the groups that go without
    // defaults are known only after finish().
    QVERIFY(reader.groupsWithoutDefaultsMessage().isEmpty());
    reader.finish();
    QCOMPARE(reader.addedGuests().size(), 602);
    // %L1 writes the count in the style of the default locale, so the expected text is built with
    // the same marker instead of a fixed "600".
    QCOMPARE(reader.groupsWithoutDefaults(),
             QStringList { QStringLiteral("'Phone' (%L1 members)").arg(600) });
    // Only the last line is compared, which leaves the wording of the message above it free to
    // change.
    QVERIFY(reader.groupsWithoutDefaultsMessage().endsWith(
            QStringLiteral("\n'Phone' (%L1 members)").arg(600)));
    // The small group has its defaults.
    QCOMPARE(m_doc->proximityCount(), 1);
}

void TestVCardReader::groupAddress_data()
{
    // The first address line that the group has before the card is read. Empty means a group
    // without address lines.
    QTest::addColumn<QString>("existingAddress1");
    QTest::addColumn<QString>("adr");
    QTest::addColumn<QStringList>("address"); // address1, address2, city, state, zip, country

    // The parts of ADR are post office box, extended address, street, town, region, postal code
    // and country. With the first two empty, the street moves up into the first address line.
    QTest::newRow("street only") << "" << "ADR;TYPE=HOME:;;1 High St;Leeds;Yorks;LS1;UK"
                                 << QStringList { "1 High St", "", "Leeds", "Yorks", "LS1", "UK" };
    // Box and extended address share the first line, joined by a space, and push the street to the
    // second: "PO Box 5" and "Flat 2" give "PO Box 5 Flat 2".
    QTest::newRow("post office box")
            << "" << "ADR:PO Box 5;Flat 2;1 High St;Leeds;;;"
            << QStringList { "PO Box 5 Flat 2", "1 High St", "Leeds", "", "", "" };
    QTest::newRow("escaped comma") << "" << "ADR:;;1 High St\\, Rear;Leeds;;;"
                                   << QStringList { "1 High St, Rear", "", "Leeds", "", "", "" };
    // The "ITEM1." before the property's name only ties lines together and is not part of the
    // name, so the line is read as a plain ADR.
    QTest::newRow("item form") << "" << "ITEM1.ADR;TYPE=HOME:;;2 Low Rd;York;;;"
                               << QStringList { "2 Low Rd", "", "York", "", "", "" };
    // A group that has an address keeps it.
    QTest::newRow("group has an address")
            << "9 Old Lane" << "ADR:;;1 High St;Leeds;;;"
            << QStringList { "9 Old Lane", "", "", "Old state", "", "" };
    // A group without address lines takes the card's, even an empty one.
    QTest::newRow("card without address")
            << "" << "NOTE:x" << QStringList { "", "", "", "", "", "" };
}

void TestVCardReader::groupAddress()
{
    QFETCH(QString, existingAddress1);
    QFETCH(QString, adr);
    QFETCH(QStringList, address);

    // Every row starts with a state and a home phone in the group. The state shows that the
    // address is replaced or kept as a whole: it survives only where the group had an address
    // line, and is overwritten, even by nothing, where it had none.
    MNGroup *family = m_doc->addGroup(
            QString(),
            MNGroupContact(existingAddress1, QString(), QString(), QStringLiteral("Old state"),
                           QString(), QString(), QString(), QStringLiteral("0113"), QString(),
                           QString()),
            QStringLiteral("Family"), QStringLiteral("notes"));
    readVCardText(*m_doc,
                  vCardOf({ QStringLiteral("N:Smith;Ann;;;"), QStringLiteral("CATEGORIES:Family"),
                            adr }));
    const MNGroupContact contact = family->contact();
    QCOMPARE((QStringList { contact.address1(), contact.address2(), contact.city(),
                            contact.state(), contact.zip(), contact.country() }),
             address);
    // Phones and e-mail of the group stay; so do its name and notes.
    QCOMPARE(contact.homePhone(), QStringLiteral("0113"));
    QCOMPARE(family->notes(), QStringLiteral("notes"));
    // The card's category matched the group already there by name, so no second "Family" was
    // added.
    QCOMPARE(m_doc->groupCount(), 1);
}

void TestVCardReader::firstAddressIsKept()
{
    // The first ADR in the card wins whatever its type; the one marked WORK after it changes
    // nothing.
    const QList<MNGuest *> added = readVCardText(
            *m_doc,
            vCardOf({ QStringLiteral("N:Smith;Ann;;;"), QStringLiteral("ADR:;;1 High St;Leeds;;;"),
                      QStringLiteral("ADR;WORK:;;5 Mill Rd;York;;;") }));
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.constFirst()->group()->contact().address1(), QStringLiteral("1 High St"));
}

void TestVCardReader::cardWithoutNameIsSkipped()
{
    const QList<MNGuest *> added = readVCardText(
            *m_doc,
            vCardOf({ QStringLiteral("EMAIL:a@b.example") })
                    + vCardOf({ QStringLiteral("FN:Ann Smith") }));
    QCOMPARE(added.size(), 1);
    // The e-mail of the card without a name went with it.
    QVERIFY(added.constFirst()->contact().email().isEmpty());
    // The skipped card leaves no guest without a name behind in the plan.
    QCOMPARE(m_doc->guestCount(), 1);
}

void TestVCardReader::fileDecodedByMarkAndCharset_data()
{
    namespace hi = mnhostileimports;
    QTest::addColumn<QByteArray>("bytes");
    // "last|first|notes" of the one guest, or the start of the problem.
    QTest::addColumn<QString>("expected");
    // The argument chooses the byte order: false is little endian, true big endian. The rows
    // without a mark drop its two bytes with mid(2), so the order has to be told from the text
    // itself.
    QTest::newRow("UTF-16 LE with its mark")
            << hi::utf16Card(false) << QString::fromUtf8("M\u00fcller|Zo\u00eb|");
    QTest::newRow("UTF-16 BE with its mark")
            << hi::utf16Card(true) << QString::fromUtf8("M\u00fcller|Zo\u00eb|");
    QTest::newRow("UTF-16 LE without a mark")
            << hi::utf16Card(false).mid(2) << QString::fromUtf8("M\u00fcller|Zo\u00eb|");
    QTest::newRow("UTF-16 BE without a mark")
            << hi::utf16Card(true).mid(2) << QString::fromUtf8("M\u00fcller|Zo\u00eb|");
    // This text opens with line breaks and a small letter, and its names lie outside ASCII.
    // Telling the byte order may therefore not depend on a capital B as the first character.
    const QString lowerCase = QString::fromUtf8("\r\n\r\nbegin:vcard\r\nversion:3.0\r\n"
                                                "n:\u5c71\u7530;\u592a\u90ce;;;\r\nend:vcard\r\n");
    QTest::newRow("UTF-16 LE without a mark, lower case after blank lines")
            << QByteArray(QStringEncoder(QStringConverter::Utf16LE).encode(lowerCase))
            << QString::fromUtf8("\u5c71\u7530|\u592a\u90ce|");
    QTest::newRow("UTF-16 BE without a mark, lower case after blank lines")
            << QByteArray(QStringEncoder(QStringConverter::Utf16BE).encode(lowerCase))
            << QString::fromUtf8("\u5c71\u7530|\u592a\u90ce|");
    // The mark must be removed, or the first line would not read BEGIN:VCARD. In these literals a
    // \x escape takes in every hex digit that follows, so a letter from a to f straight after one
    // would change the byte.
    QTest::newRow("UTF-8 with its mark")
            << QByteArray("\xef\xbb\xbf") + hi::card("N:M\xc3\xbcller;Zo\xc3\xab;;;\r\n")
            << QString::fromUtf8("M\u00fcller|Zo\u00eb|");
    QTest::newRow("CHARSET=WINDOWS-1252, plain and quoted-printable")
            << hi::windows1252Card() << QString::fromUtf8("M\u00fcller|Zo\u00eb|Caf\u00e9");
    QTest::newRow("CHARSET=ISO-8859-1")
            << hi::card("N;CHARSET=ISO-8859-1:M\xfcller;Zo\xeb;;;\r\n")
            << QString::fromUtf8("M\u00fcller|Zo\u00eb|");
    // The value starts at the first colon outside quotes, the set named
    // after a parameter that holds one.
    QTest::newRow("CHARSET after a quoted colon")
            << hi::card("N;X-SOURCE=\"a:b\";CHARSET=ISO-8859-1:M\xfcller;Zo\xeb;;;\r\n")
            << QString::fromUtf8("M\u00fcller|Zo\u00eb|");
    // A zero byte is no text of any card: it never reaches a name.
    QTest::newRow("zero byte in a UTF-8 card")
            << hi::card(QByteArray("N:Lee;Ann;;;\r\nNOTE:a\0b\r\n", 24))
            << "problem:Line 4 holds a null character (a zero byte), which no UTF-8 text holds: "
               "the encoding of the text cannot be told.";
    // Dropping one byte leaves half a 16-bit unit at the end. The text must then be refused, not
    // read without its last character.
    QTest::newRow("UTF-16 LE without a mark, cut short")
            << hi::utf16Card(false).mid(2).chopped(1)
            << "problem:Line 5 is not valid UTF-16LE text.";
    QTest::newRow("8-bit text naming no charset")
            << hi::card("N:M\xfcller;Zo\xeb;;;\r\n")
            << "problem:Line 3 is not UTF-8 text and names no character set.";
    // A set that is named but unknown is a problem of its own, and the message repeats the name;
    // the text is not read by some other set instead.
    QTest::newRow("a charset that cannot be read")
            << hi::card("N;CHARSET=X-NOTHING:M\xfcller;;;;\r\n")
            << "problem:Line 3 is in the character set 'X-NOTHING', which cannot be read.";
    // Read line by line: what one line names holds for the lines that
    // continue it, and an unreadable line late in the file adds nothing.
    QTest::newRow("UTF-8 file naming ISO-8859-1 stays UTF-8")
            << hi::card("N;CHARSET=ISO-8859-1:M\xc3\xbcller;Zo\xc3\xab;;;\r\n")
            << QString::fromUtf8("M\u00fcller|Zo\u00eb|");
    // The folded line loses its one leading blank, so "Café" and "à la" close up. Neither that
    // line nor the one after the soft break names a set, yet both hold ISO-8859-1 bytes; unless
    // they took the set of the line they continue, the file would be refused.
    QTest::newRow("folded and soft-broken lines keep their set")
            << hi::card("N;CHARSET=ISO-8859-1:M\xfcller;Zo\xeb;;;\r\n"
                        "NOTE;CHARSET=ISO-8859-1:Caf\xe9\r\n \xe0 la\r\n"
                        "X-Q;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1:a=\r\n\xe9\r\n")
            << QString::fromUtf8("M\u00fcller|Zo\u00eb|Caf\u00e9\u00e0 la");
    QTest::newRow("unreadable line after a whole card")
            << hi::card("N;CHARSET=ISO-8859-1:M\xfcller;Zo\xeb;;;\r\n")
                    + hi::card("N:Lee;Ann;;;\r\nNOTE:caf\xe9\r\n")
            << "problem:Line 8 is not UTF-8 text and names no character set.";
    // The blank lines after the mark are skipped, N may stop after two parts, and END counts
    // although no line break follows it.
    QTest::newRow("mark, blank lines and no final line break")
            << QByteArray("\xef\xbb\xbf\r\n\r\nBEGIN:VCARD\r\nN;CHARSET=ISO-8859-1:M\xfcller;Zo\xeb\r\n"
                          "END:VCARD")
            << QString::fromUtf8("M\u00fcller|Zo\u00eb|");
}

void TestVCardReader::fileDecodedByMarkAndCharset()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QString problem;
    // The bytes go two ways: here they are decoded as a whole, to be read later as text, and below
    // readFile() takes them directly. Both ways must accept the same files, give the same problem
    // and bring the same guest.
    const std::optional<QString> text = MNVCardReader::decodeFile(bytes, &problem);
    // The file read as File > Import reads it: a line at a time, nothing
    // added when a line cannot be read.
    MNDocument plan;
    QString readProblem;
    QStringList read;
    {
        // This way reads into a plan of its own. In one shared document the second reading would
        // meet the guest of the first as a duplicate.
        MNVCardReader reader(&plan, {});
        const bool readable = reader.readFile(bytes, &readProblem);
        QCOMPARE(readable, bool(text));
        reader.finish();
        for (const MNGuest *guest : reader.addedGuests())
            read << guest->lastName() + QLatin1Char('|') + guest->firstName() + QLatin1Char('|')
                            + guest->notes();
    }
    // The first eight characters, "problem:", only mark the row as one that must fail. The rest is
    // the exact message, and both ways must give it.
    if (expected.startsWith(QLatin1String("problem:"))) {
        QVERIFY(!text);
        QCOMPARE(problem, expected.mid(8));
        QCOMPARE(readProblem, problem);
        // Whole cards that came before the bad line leave no guest behind, even though finish()
        // was called.
        QCOMPARE(plan.guestCount(), 0);
        return;
    }
    QVERIFY2(text, qPrintable(problem));
    const QList<MNGuest *> added = readVCardText(*m_doc, *text);
    QCOMPARE(added.size(), 1);
    const MNGuest *guest = added.constFirst();
    QCOMPARE(guest->lastName() + QLatin1Char('|') + guest->firstName() + QLatin1Char('|')
                     + guest->notes(),
             expected);
    QCOMPARE(read, QStringList { expected });
}

void TestVCardReader::everyCardIsOneGuestOrCounted_data()
{
    namespace hi = mnhostileimports;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("guests");
    // In each row the cards found are the guests plus the cards without a name: 2 = 1 + 1 where
    // the e-mail card has none. An AGENT card inside another is not counted, and a stray END makes
    // no card.
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("withoutName");
    QTest::newRow("soft break just before END")
            << hi::softBreakBeforeEnd() << QStringList { "Ann Lee", "Bob Day" } << 2 << 0;
    QTest::newRow("BEGIN without END")
            << hi::beginWithoutEnd() << QStringList { "Ann Lee", "Bob Day", "Cy Cole" } << 3 << 0;
    QTest::newRow("five stray ENDs") << hi::strayEnds(5) << QStringList { "Ann Lee" } << 1 << 0;
    QTest::newRow("AGENT card inside a card")
            << hi::agentCard() << QStringList { "Ann Boss" } << 1 << 0;
    QTest::newRow("a card without a name")
            << hi::card("EMAIL:a@b.example\r\n") + hi::card("N:Lee;Ann;;;\r\n")
            << QStringList { "Ann Lee" } << 2 << 1;
    // One long run without a line break must end with no card and no guest, not with an error from
    // decoding, since the test requires decodeFile() to succeed.
    QTest::newRow("no line breaks") << hi::noLineBreaks(4096) << QStringList() << 0 << 0;
}

void TestVCardReader::everyCardIsOneGuestOrCounted()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, guests);
    QFETCH(int, found);
    QFETCH(int, withoutName);
    const std::optional<QString> text = MNVCardReader::decodeFile(bytes);
    QVERIFY(text);
    MNVCardReader reader(m_doc.get(), {});
    reader.readFileText(*text);
    reader.finish();
    QStringList names;
    for (const MNGuest *guest : reader.addedGuests())
        names << guest->firstName() + QLatin1Char(' ') + guest->lastName();
    QCOMPARE(names, guests);
    QCOMPARE(reader.cardsFound(), found);
    QCOMPARE(reader.cardsWithoutName(), withoutName);
    // Looking for AGENT in the bytes picks out the one row about a card inside a card. The e-mail
    // checked there must be that of the outer card, as only the outer card becomes a guest.
    if (bytes.contains("AGENT"))
        QCOMPARE(reader.addedGuests().constFirst()->contact().email(),
                 QStringLiteral("ann@example.com"));
}

void TestVCardReader::damagedCardCostsOnlyItself_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("guests");
    QTest::addColumn<QStringList>("damaged");
    // Two whole cards follow the damage in most rows. Both must come through as guests, which
    // shows that the reader finds its footing again at the next BEGIN.
    const QByteArray after = "BEGIN:VCARD\r\nN:Day;Bob;;;\r\nEND:VCARD\r\n"
                             "BEGIN:VCARD\r\nN:Cole;Cy;;;\r\nEND:VCARD\r\n";
    // A BEGIN right after AGENT opens an inner card; any other BEGIN starts a new card of its own,
    // even while cards are still open. So Bob's BEGIN ends both open cards, Ann is kept and
    // reported, and Hal never becomes a guest.
    QTest::newRow("AGENT card without its END, outer END missing too")
            << "BEGIN:VCARD\r\nFN:Ann Boss\r\nN:Boss;Ann;;;\r\nAGENT:\r\nBEGIN:VCARD\r\n"
               "N:Helper;Hal;;;\r\n"
               + after
            << QStringList { "Ann Boss", "Bob Day", "Cy Cole" } << QStringList { "Ann Boss" };
    // One END serves two open cards here, so one of them stays open when Bob's card begins. Ann is
    // still added, but her card is listed as damaged.
    QTest::newRow("AGENT card without its END")
            << "BEGIN:VCARD\r\nN:Boss;Ann;;;\r\nAGENT:\r\nBEGIN:VCARD\r\nN:Helper;Hal;;;\r\n"
               "END:VCARD\r\n"
               + after
            << QStringList { "Ann Boss", "Bob Day", "Cy Cole" } << QStringList { "Ann Boss" };
    // Two inner cards are open when the next card of its own begins. Only the outermost is kept
    // and reported, once, under its own name.
    QTest::newRow("two AGENT levels, the inner open")
            << "BEGIN:VCARD\r\nFN:Ann Boss\r\nAGENT:\r\nBEGIN:VCARD\r\nN:Helper;Hal;;;\r\n"
               "AGENT:\r\nBEGIN:VCARD\r\nN:Aide;Al;;;\r\n"
               + after
            << QStringList { "Ann Boss", "Bob Day", "Cy Cole" } << QStringList { "Ann Boss" };
    QTest::newRow("a card without its END")
            << "BEGIN:VCARD\r\nFN:Ann Lee\r\n" + after
            << QStringList { "Ann Lee", "Bob Day", "Cy Cole" } << QStringList { "Ann Lee" };
    // Here no further BEGIN ends the open card, so the end of the file has to. Ann is added last
    // and reported.
    QTest::newRow("the last card without its END")
            << after + "BEGIN:VCARD\r\nN:Lee;Ann;;;\r\n"
            << QStringList { "Bob Day", "Cy Cole", "Ann Lee" } << QStringList { "Ann Lee" };
    // Without a name the card brings no guest, and the report falls back on its place in the file:
    // "card 1".
    QTest::newRow("an unnamed card without its END")
            << "BEGIN:VCARD\r\nEMAIL:a@b.example\r\n" + after
            << QStringList { "Bob Day", "Cy Cole" } << QStringList { "card 1" };
    QTest::newRow("a whole AGENT card is no damage")
            << "BEGIN:VCARD\r\nN:Boss;Ann;;;\r\nAGENT:\r\nBEGIN:VCARD\r\nN:Helper;Hal;;;\r\n"
               "END:VCARD\r\nEND:VCARD\r\n"
               + after
            << QStringList { "Ann Boss", "Bob Day", "Cy Cole" } << QStringList();
}

void TestVCardReader::damagedCardCostsOnlyItself()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, guests);
    QFETCH(QStringList, damaged);
    MNVCardReader reader(m_doc.get(), {});
    QVERIFY(reader.readFile(bytes));
    reader.finish();
    QStringList names;
    for (const MNGuest *guest : reader.addedGuests())
        names << guest->firstName() + QLatin1Char(' ') + guest->lastName();
    QCOMPARE(names, guests);
    QCOMPARE(reader.damagedCards(), damaged);
}

void TestVCardReader::duplicateAnswers_data()
{
    // The number the callback returns: 0 to 4 for the five answers, -1 for a question closed
    // without one.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("added");
    QTest::addColumn<bool>("cancelled");

    // The plan holds Ann Smith; the cards bring her twice, then Bob Jones,
    // then her once more.
    QTest::newRow("yes") << 0 << 3 << 4 << false;
    // Ann's three cards each raise a question and are left out; Bob's raises none and is the one
    // guest added.
    QTest::newRow("no") << 1 << 3 << 1 << false;
    // The first answer holds for the other two cards of Ann as well, so one question is enough and
    // all four cards are added.
    QTest::newRow("yes to all") << 2 << 1 << 4 << false;
    QTest::newRow("no to all") << 3 << 1 << 1 << false;
    // The very first card is a duplicate, so the cancel comes before anything is added, and Bob's
    // card is not read either. Closing the question has the same effect.
    QTest::newRow("cancel") << 4 << 1 << 0 << true;
    QTest::newRow("closed") << -1 << 1 << 0 << true;
}

void TestVCardReader::duplicateAnswers()
{
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(int, added);
    QFETCH(bool, cancelled);

    MNPlanBuilder(*m_doc).guest(QStringLiteral("Ann"), QStringLiteral("Smith")).add();
    // Case and outer blanks differ from the guest in the plan, yet the card must count as a
    // duplicate of Ann Smith.
    const QString ann = vCardOf({ QStringLiteral("N:smith ;ANN;;;") });
    const QString text = ann + ann + vCardOf({ QStringLiteral("N:Jones;Bob;;;") }) + ann;
    int asked = 0;
    QStringList names;
    MNVCardReader reader(m_doc.get(), [&](const QString &first, const QString &last) {
        ++asked;
        names << first + QLatin1Char('|') + last;
        return answer;
    });
    reader.readFileText(text);
    reader.finish();
    QCOMPARE(asked, questions);
    // The question shows the name as the card spells it, with only the blanks trimmed: "smith "
    // arrives as "smith". Every row asks at least once, so the list is never empty here.
    QCOMPARE(names.constFirst(), QStringLiteral("ANN|smith"));
    QCOMPARE(reader.addedGuests().size(), added);
    QCOMPARE(reader.cancelled(), cancelled);
    QCOMPARE(m_doc->guestCount(), 1 + added);
}

void TestVCardReader::cancelKeepsTheGuestsReadBefore()
{
    MNPlanBuilder(*m_doc).guest(QStringLiteral("Ann"), QStringLiteral("Smith")).add();
    // The third card is the duplicate that brings the question and with it the cancel. Bob and Cy
    // come before it and Di after it.
    const QString text = vCardOf({ QStringLiteral("N:Jones;Bob;;;"),
                                   QStringLiteral("CATEGORIES:Jones") })
            + vCardOf({ QStringLiteral("N:Jones;Cy;;;"), QStringLiteral("CATEGORIES:Jones") })
            + vCardOf({ QStringLiteral("N:Smith;Ann;;;") })
            + vCardOf({ QStringLiteral("N:Brown;Di;;;") });
    MNVCardReader reader(m_doc.get(), [](const QString &, const QString &) { return 4; });
    reader.readFileText(text);
    // The cancel is known as soon as the text is read. finish() is called all the same, because
    // the guests already added still need their group defaults.
    QVERIFY(reader.cancelled());
    reader.finish();
    QCOMPARE(reader.addedGuests().size(), 2);
    // Ann from the plan, Bob and Cy. Di's card was not reached, so the group that would bear her
    // raw N value must not exist either.
    QCOMPARE(m_doc->guestCount(), 3);
    QVERIFY(!m_doc->findGroupByName(QStringLiteral("Brown;Di;;;")));
    // The group defaults reach the guests read before the cancel.
    const MNGuest *bob = reader.addedGuests().at(0);
    const MNGuest *cy = reader.addedGuests().at(1);
    QVERIFY(m_doc->proximity(const_cast<MNGuest *>(bob), const_cast<MNGuest *>(cy))
            != MNGuest::Neutral);
}

void TestVCardReader::nameIndexAgreesWithTheDocument_data()
{
    // There is no column for the expected answer: a row only gives a name to look up, and the test
    // asks that two ways of looking it up agree.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");

    QTest::newRow("same") << "" << "Ann" << "Smith";
    QTest::newRow("case and blanks") << "" << " ann" << "SMITH ";
    QTest::newRow("titles agree") << "Dr" << "Ann" << "Smith";
    QTest::newRow("titles differ") << "Mrs" << "Ann" << "Smith";
    QTest::newRow("untitled guest matches any title") << "Prof" << "Bob" << "Jones";
    QTest::newRow("other first name") << "" << "Anne" << "Smith";
    QTest::newRow("names swapped") << "" << "Smith" << "Ann";
    QTest::newRow("split elsewhere") << "" << "Ann Smith" << "";
    QTest::newRow("blank title") << " " << "Cy" << "Brown";
    QTest::newRow("nobody") << "" << "" << "";
}

void TestVCardReader::nameIndexAgreesWithTheDocument()
{
    QFETCH(QString, title);
    QFETCH(QString, first);
    QFETCH(QString, last);
    MNPlanBuilder plan(*m_doc);
    plan.guest(QStringLiteral("Ann"), QStringLiteral("Smith")).title(QStringLiteral("Dr")).add();
    plan.guest(QStringLiteral("Bob"), QStringLiteral("Jones")).add();
    plan.guest(QStringLiteral("Cy"), QStringLiteral("Brown")).title(QStringLiteral("Mr")).add();
    // The index is made after all three guests are in the plan, one titled Dr, one Mr and one
    // without a title, so the rows can set each case against a title.
    const MNGuestNameIndex index(m_doc.get());
    // A change to the rule for duplicates has to be made in both the index and the document. Since
    // only their agreement is checked, the same mistake in both would go unnoticed here.
    QCOMPARE(index.contains(title, first, last),
             m_doc->isDuplicateGuest(title, first, last, nullptr));
}

void TestVCardReader::fileEntries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");

    // Blanks around a line and the CR of its break are not part of the entry.
    QTest::newRow("trimmed") << "  BEGIN:VCARD  \r\nN:A;B\r\n"
                             << QStringList { "BEGIN:VCARD", "N:A;B" };
    QTest::newRow("continued without a colon")
            << "NOTE:first part\nsecond part\nEND:VCARD"
            << QStringList { "NOTE:first partsecond part", "END:VCARD" };
    // Folding adds one blank at the start of the line, and only that one is removed. The second
    // blank is the space between "at" and "7:30", and the colon in the time does not make the line
    // a new entry.
    QTest::newRow("folded line keeps its text")
            << "NOTE:Arrive at\r\n  7:30 please\r\nEND:VCARD"
            << QStringList { "NOTE:Arrive at 7:30 please", "END:VCARD" };
    // The "=" at the end joins the next line even though that line holds a colon and would
    // otherwise pass for an entry of its own. Nothing is put between the parts: "Line" and "one"
    // become "Lineone".
    QTest::newRow("soft line break")
            << "NOTE;ENCODING=QUOTED-PRINTABLE:Line=\r\none: two\r\nEND:VCARD"
            << QStringList { "NOTE;ENCODING=QUOTED-PRINTABLE:Lineone: two", "END:VCARD" };
    // The value is not quoted-printable, so its last "=" is plain text. Taking it for a soft break
    // would swallow END:VCARD and leave the card open.
    QTest::newRow("equals at the end of a plain value")
            << "NOTE:a=\nEND:VCARD" << QStringList { "NOTE:a=", "END:VCARD" };
    QTest::newRow("text before the first entry")
            << "garbage\nBEGIN:VCARD" << QStringList { "BEGIN:VCARD" };
}

void TestVCardReader::fileEntries()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QStringList read = MNVCardReader::fileEntries(text);
    // Empty entries say nothing about the joining tested here, so they are removed before the
    // lists are compared.
    read.removeAll(QString());
    QCOMPARE(read, entries);
}

void TestVCardReader::droppedTextIsReadLineByLine()
{
    // Dropped text: a continuation line is not joined.
    MNVCardReader reader(m_doc.get(), {});
    // The two cards use different line breaks and different case, and both must be read. The line
    // "two" has no colon and is left out, where readFileText() would have joined it to the note.
    reader.readDroppedText(QStringLiteral("BEGIN:VCARD\r\nN:Smith;Ann;;;\r\nNOTE:one\r\ntwo\r\n"
                                          "END:VCARD\r\nbegin:vcard\nfn:Bob Jones\nend:vcard\n"));
    reader.finish();
    QCOMPARE(reader.addedGuests().size(), 2);
    QCOMPARE(reader.addedGuests().at(0)->notes(), QStringLiteral("one"));
    QCOMPARE(reader.addedGuests().at(1)->lastName(), QStringLiteral("Jones"));
}

void TestVCardReader::droppedTextDetection_data()
{
    // Two separate questions: whether the text begins with a card, and whether it holds one from
    // BEGIN to END anywhere. Neither follows from the other, as the rows without an end and with a
    // later card show.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<bool>("contains");

    QTest::newRow("card") << QByteArray("BEGIN:VCARD\nFN:A\nEND:VCARD") << true << true;
    QTest::newRow("lower case") << QByteArray("begin:vcard\nfn:A\nend:vcard") << true << true;
    QTest::newRow("leading blank line") << QByteArray("\r\nBEGIN:VCARD\nEND:VCARD") << true << true;
    QTest::newRow("no end") << QByteArray("BEGIN:VCARD\nFN:A") << true << false;
    QTest::newRow("plain text") << QByteArray("Ann Smith\nBob Jones") << false << false;
    QTest::newRow("card later in the text")
            << QByteArray("Hello\nBEGIN:VCARD\nEND:VCARD") << false << true;
    QTest::newRow("empty") << QByteArray() << false << false;
}

void TestVCardReader::droppedTextDetection()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, starts);
    QFETCH(bool, contains);
    // The first check works on the raw bytes and the second on decoded text, so the row's bytes
    // are turned into a string only for the second.
    QCOMPARE(MNVCardReader::startsWithVCard(bytes), starts);
    QCOMPARE(MNVCardReader::containsVCards(QString::fromUtf8(bytes)), contains);
}

void TestVCardReader::panesCatchUpOnce()
{
    // The plan is marked as saved before the log is attached, so the log holds only what the
    // import sends, and the need to save at the end can come only from the import.
    markPlanSaved(m_doc.get());
    MNSignalLog log(m_doc.get());
    QString text;
    for (int i = 0; i < 5; ++i)
        text += vCardOf({ QStringLiteral("N:Smith;Guest %1;;;").arg(i),
                          QStringLiteral("CATEGORIES:Family") });
    QCOMPARE(readVCardText(*m_doc, text).size(), 5);
    // Five new guests and a new group send no signal of their own; one refresh stands for all of
    // them. The count of eventModified is only given a lower bound.
    QCOMPARE(log.count(QStringLiteral("eventNewGuest")), 0);
    QCOMPARE(log.count(QStringLiteral("eventEditGroups")), 0);
    QCOMPARE(log.count(QStringLiteral("eventRefresh")), 1);
    QVERIFY(log.count(QStringLiteral("eventModified")) >= 1);
    QVERIFY(m_doc->needsSaving());
    // Nothing read: nothing announced.
    log.clear();
    // A card without a name adds no guest, so it must not send a refresh. The log was cleared
    // first so that the refresh from before is not counted.
    readVCardText(*m_doc, QStringLiteral("BEGIN:VCARD\nEND:VCARD\n"));
    QCOMPARE(log.count(QStringLiteral("eventRefresh")), 0);
}

void TestVCardReader::programCardsReadBackUnchanged()
{
    MNDocument source;
    // The values hold commas, semicolons and, in the guest's last name, a backslash. Writing the
    // card must escape them and reading must undo it, or a value would be cut or moved into the
    // next part.
    MNGroup *group = source.addGroup(
            QString(),
            MNGroupContact(QStringLiteral("1 High St, Rear"), QStringLiteral("Flat 2; top"),
                           QStringLiteral("Leeds"), QStringLiteral("Yorks"),
                           QStringLiteral("LS1 1AA"), QStringLiteral("UK"), QStringLiteral("111"),
                           QStringLiteral("222"), QStringLiteral("333"),
                           QStringLiteral("a@b.example")),
            QStringLiteral("Smith, Jones; and Co"), QString());
    MNGuest *guest = MNPlanBuilder(source)
                             .guest(QStringLiteral("Ann, Marie"), QStringLiteral("O;Brien\\x"))
                             .title(QStringLiteral("Dr"))
                             .displayName(QStringLiteral("Dr Ann O;Brien"))
                             .group(group)
                             .add();
    // The card is written from one document and read into another, so the guest meets no duplicate
    // and the group has to be built from the card alone.
    const QList<MNGuest *> added = readVCardText(*m_doc, MNVCard::guestCard(&source, guest));
    QCOMPARE(added.size(), 1);
    const MNGuest *read = added.constFirst();
    QCOMPARE(read->title(), guest->title());
    QCOMPARE(read->firstName(), guest->firstName());
    QCOMPARE(read->lastName(), guest->lastName());
    QCOMPARE(read->displayName(), guest->displayName());
    QCOMPARE(read->group()->name(), group->name());
    const MNGroupContact contact = read->group()->contact();
    const MNGroupContact written = group->contact();
    QCOMPARE((QStringList { contact.address1(), contact.address2(), contact.city(),
                            contact.state(), contact.zip(), contact.country() }),
             (QStringList { written.address1(), written.address2(), written.city(),
                            written.state(), written.zip(), written.country() }));
    // The guest was given no contact of its own. The card carries the group's phones and e-mail,
    // and these come back as the guest's own.
    QCOMPARE(read->contact(),
             MNGuestContact(QStringLiteral("111"), QStringLiteral("222"), QStringLiteral("333"),
                            QStringLiteral("a@b.example")));
}

void TestVCardReader::escapedNotesReadBackUnchanged_data()
{
    QTest::addColumn<QString>("notes");
    QTest::newRow("separators and a break") << "Seat; near, the door\nNo nuts";
    // These codes are part of the note itself. In the quoted-printable form their "=" has to be
    // written as =3D, and in the plain form they must not be decoded.
    QTest::newRow("equals and codes") << "x=1 =0D=0A =3D";
    // The note is C:\new\;x. Its backslashes must be doubled on writing, or "\n" would come back
    // as a line break and "\;" as a bare semicolon.
    QTest::newRow("backslashes") << "C:\\new\\;x";
    QTest::newRow("colons") << "Arrive 7:30: sharp";
    QTest::newRow("several breaks") << "a\n\nb\n";
}

void TestVCardReader::escapedNotesReadBackUnchanged()
{
    QFETCH(QString, notes);
    // Each note is tried in both written forms, quoted-printable and backslash escapes, and must
    // come back the same from either. SPECIAL is written with backslash escapes in both passes.
    for (const bool quoted : { true, false }) {
        const QString property = quoted
                ? QStringLiteral("NOTE;ENCODING=QUOTED-PRINTABLE:")
                        + MNVCard::quotedPrintableText(notes)
                : QStringLiteral("NOTE:") + MNVCard::escapeText(notes);
        // A new document for each pass, so that the second Ann Smith is not a duplicate of the
        // first.
        MNDocument doc;
        const QList<MNGuest *> added = readVCardText(
                doc,
                vCardOf({ QStringLiteral("N:Smith;Ann;;;"), property,
                          QStringLiteral("SPECIAL:") + MNVCard::escapeText(notes) }));
        QCOMPARE(added.size(), 1);
        // Leading and trailing breaks go with the value's trimming; the
        // special requirements are one line.
        QCOMPARE(added.constFirst()->notes(), notes.trimmed());
        // Each break becomes one space and is not merged with its neighbour: "a\n\nb\n" is trimmed
        // to "a\n\nb" and ends as "a", two spaces and "b".
        QCOMPARE(added.constFirst()->special(),
                 notes.trimmed().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
}

// The test class has Q_OBJECT and is defined in a .cpp file, so the code that moc generates for it
// must be included here, after the class.
MN_TEST_GUILESS_MAIN(TestVCardReader)
#include "tst_vcardreader.moc"

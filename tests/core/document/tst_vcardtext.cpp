/*
 * Checks the text rules of MNVCard: backslash escapes, the splitting of a property into
 * components, quoted-printable coding and the parameter that announces it. For the table-driven
 * checks a _data slot fills named rows, and Qt Test runs the slot of the same name once for each
 * row. Escaping, components and quoted-printable text are checked in both directions, so that what
 * is written also reads back. The last test builds a one-guest plan and expects the same escapes
 * in the lines of a whole card.
 */
#include "mncontact.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnplanbuilder.h"
#include "mntestsupport.h"
#include "mnvcard.h"
#include "mntestmain.h"

#include <QtTest>

#include <memory>

class tst_VCardText : public QObject
{
    Q_OBJECT
private slots:
    void escaping_data();
    void escaping();
    void unescapingLeavesOtherBackslashes_data();
    void unescapingLeavesOtherBackslashes();
    void components_data();
    void components();
    void quotedPrintable_data();
    void quotedPrintable();
    void decodingQuotedPrintable_data();
    void decodingQuotedPrintable();
    void quotedPrintableParameter_data();
    void quotedPrintableParameter();
    void guestCardEscapesItsValues();
};

void tst_VCardText::escaping_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("escaped");
    // What reads back is the value, except that carriage returns go.
    QTest::addColumn<QString>("readBack");

    QTest::newRow("plain") << "Anna Smith" << "Anna Smith" << "Anna Smith";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("semicolon") << "Smith;Jones" << "Smith\\;Jones" << "Smith;Jones";
    QTest::newRow("comma") << "Jones, Family" << "Jones\\, Family" << "Jones, Family";
    // In C++ source each pair of backslashes is one character: the value is C:\new and its escaped
    // form C:\\new. Left single, the backslash and the n after it would read back as a line break.
    QTest::newRow("backslash") << "C:\\new" << "C:\\\\new" << "C:\\new";
    QTest::newRow("line break") << "a\nb" << "a\\nb" << "a\nb";
    // The pair \r\n becomes one escaped break, not two, so the value comes back one character
    // shorter.
    QTest::newRow("windows line break") << "a\r\nb" << "a\\nb" << "a\nb";
    // A break in a value would start a property of its own.
    QTest::newRow("injected property")
            << "x\nEND:VCARD\nBEGIN:VCARD" << "x\\nEND:VCARD\\nBEGIN:VCARD"
            << "x\nEND:VCARD\nBEGIN:VCARD";
    QTest::newRow("colon and equals") << "7:30 a=b" << "7:30 a=b" << "7:30 a=b";
    // The value is two characters, a backslash and an n, with no line break in it. Doubling the
    // backslash keeps it apart from the escaped break of the row "line break".
    QTest::newRow("backslash before n") << "\\n" << "\\\\n" << "\\n";
    QTest::newRow("non-latin") << QString::fromUtf8("Zoë; Łukasz")
                               << QString::fromUtf8("Zoë\\; Łukasz")
                               << QString::fromUtf8("Zoë; Łukasz");
}

void tst_VCardText::escaping()
{
    QFETCH(QString, value);
    QFETCH(QString, escaped);
    QFETCH(QString, readBack);
    QCOMPARE(MNVCard::escapeText(value), escaped);
    QCOMPARE(MNVCard::unescapeText(escaped), readBack);
    // An escaped value has to stay one component. "Smith\;Jones" must not be cut at its semicolon,
    // and the empty text gives a list with one empty string.
    QCOMPARE(MNVCard::splitComponents(escaped), QStringList { readBack });
}

void tst_VCardText::unescapingLeavesOtherBackslashes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");

    // escapeText leaves a colon bare, as the row "colon and equals" shows, but reading also
    // accepts an escaped one.
    QTest::newRow("escaped colon") << "7\\:30" << "7:30";
    QTest::newRow("upper-case N") << "a\\Nb" << "a\nb";
    // Here \t is a backslash and a t, not a tab. An escape that isn't known keeps both of its
    // characters.
    QTest::newRow("unknown escape") << "a\\tb" << "a\\tb";
    QTest::newRow("trailing backslash") << "a\\" << "a\\";
    // Reading goes from left to right: the first two backslashes make one, and the n that follows
    // is then plain text, not the end of a line-break escape.
    QTest::newRow("double then n") << "\\\\n" << "\\n";
}

void tst_VCardText::unescapingLeavesOtherBackslashes()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    QCOMPARE(MNVCard::unescapeText(text), value);
}

void tst_VCardText::components_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("components");

    // Four semicolons make five components. Empty ones count, in the middle and at the end, since
    // a component is known by its position alone.
    QTest::newRow("name") << "Smith;John;;Mr.;" << QStringList { "Smith", "John", "", "Mr.", "" };
    QTest::newRow("escaped separator")
            << "Smith\\;Jones;Ann" << QStringList { "Smith;Jones", "Ann" };
    // The text is a\\;b. The two backslashes belong together, so the semicolon after them does
    // separate; looking just at the character before it would wrongly take it as escaped.
    QTest::newRow("escaped backslash ends a component")
            << "a\\\\;b" << QStringList { "a\\", "b" };
    QTest::newRow("address") << ";;1 High St\\, Flat 2;Leeds;;LS1;UK"
                             << QStringList { "", "", "1 High St, Flat 2", "Leeds", "", "LS1", "UK" };
    QTest::newRow("empty") << "" << QStringList { "" };
}

void tst_VCardText::components()
{
    QFETCH(QString, text);
    QFETCH(QStringList, components);
    QCOMPARE(MNVCard::splitComponents(text), components);
    // Joining must escape what splitting undoes. The joined text itself isn't compared, just the
    // list that comes out of it again.
    QCOMPARE(MNVCard::splitComponents(MNVCard::joinComponents(components)), components);
}

void tst_VCardText::quotedPrintable_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("encoded");

    QTest::newRow("two lines") << "a\nb" << "a=0D=0Ab";
    // Both kinds of line break are written as =0D=0A, so \r\n and \n can't be told apart
    // afterwards.
    QTest::newRow("windows lines") << "a\r\nb" << "a=0D=0Ab";
    QTest::newRow("equals sign") << "x=1" << "x=3D1";
    // An equals sign in the value is coded as =3D. Left bare, this text would decode to a line
    // break.
    QTest::newRow("text that looks like a code") << "=0D=0A" << "=3D0D=3D0A";
    // The backslash escapes apply here as well, because the decoded text still goes through
    // unescapeText.
    QTest::newRow("semicolon and comma") << "a;b, c" << "a\\;b\\, c";
    QTest::newRow("backslash") << "C:\\x" << "C:\\\\x";
    QTest::newRow("non-latin") << QString::fromUtf8("café") << QString::fromUtf8("café");
}

void tst_VCardText::quotedPrintable()
{
    QFETCH(QString, value);
    QFETCH(QString, encoded);
    QCOMPARE(MNVCard::quotedPrintableText(value), encoded);
    QString expected = value;
    expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Reading undoes the coding first and the backslash escapes second. The decoder gives \n for
    // =0D=0A, which is why the expected value has its \r\n replaced.
    QCOMPARE(MNVCard::unescapeText(MNVCard::decodeQuotedPrintable(encoded)), expected);
}

void tst_VCardText::decodingQuotedPrintable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");

    // C3 and A9 are the two UTF-8 bytes of one character, so neighbouring codes have to be decoded
    // together and not one by one.
    QTest::newRow("utf-8 bytes") << "caf=C3=A9" << QString::fromUtf8("café");
    QTest::newRow("lower-case digits") << "caf=c3=a9" << QString::fromUtf8("café");
    QTest::newRow("line break") << "Line one=0D=0ALine two" << "Line one\nLine two";
    QTest::newRow("lone carriage return") << "a=0Db" << "a\nb";
    // An equals sign right before a line break marks a line that goes on; both characters
    // disappear.
    QTest::newRow("soft line break") << "long=\nline" << "longline";
    QTest::newRow("not a code") << "a=ZZb" << "a=ZZb";
    QTest::newRow("equals at the end") << "a=" << "a=";
    // A code needs two digits. With fewer left the text stays as it is, and the decoder must not
    // read beyond its end.
    QTest::newRow("one digit at the end") << "a=4" << "a=4";
    QTest::newRow("no codes") << "plain text" << "plain text";
}

void tst_VCardText::decodingQuotedPrintable()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(MNVCard::decodeQuotedPrintable(text), decoded);
}

void tst_VCardText::quotedPrintableParameter_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<bool>("quoted");

    QTest::newRow("encoding") << "NOTE;ENCODING=QUOTED-PRINTABLE" << true;
    QTest::newRow("lower case, with charset")
            << "note;charset=utf-8;encoding=quoted-printable" << true;
    QTest::newRow("bare 2.1 form") << "NOTE;QUOTED-PRINTABLE" << true;
    QTest::newRow("none") << "NOTE" << false;
    // Naming an encoding isn't enough, it has to be quoted-printable.
    QTest::newRow("base64") << "PHOTO;ENCODING=BASE64" << false;
}

void tst_VCardText::quotedPrintableParameter()
{
    QFETCH(QString, parameters);
    QFETCH(bool, quoted);
    QCOMPARE(MNVCard::isQuotedPrintable(parameters), quoted);
}

void tst_VCardText::guestCardEscapesItsValues()
{
    MNTestSettings settings;
    MNDocument doc;
    MNGroup *group = doc.addGroup(QString(),
                                  MNGroupContact(QStringLiteral("1 High St, Flat 2"), QString(),
                                                 QStringLiteral("Leeds"), QString(), QString(),
                                                 QString(), QString(), QString(), QString(),
                                                 QStringLiteral("a@b.example")),
                                  QStringLiteral("Smith; Jones"), QString());
    MNGuest *guest = MNPlanBuilder(doc)
                             .guest(QStringLiteral("Ann;Marie\\x"), QStringLiteral("Smith"))
                             .displayName(QStringLiteral("Ann, Smith"))
                             .title(QStringLiteral("Dr"))
                             .group(group)
                             .add();
    const QString card = MNVCard::guestCard(&doc, guest);
    // Searching the list compares whole lines, so a property with something extra before or after
    // its text isn't found.
    const QStringList lines = card.split(QLatin1Char('\n'));
    // The semicolons between the parts stay bare, while the one inside the first name is escaped.
    // That difference is what lets a reader find the five parts again.
    QVERIFY(lines.contains(QStringLiteral("N:Smith;Ann\\;Marie\\\\x;;Dr;")));
    QVERIFY(lines.contains(QStringLiteral("FN:Ann\\, Smith")));
    QVERIFY(lines.contains(QStringLiteral("ADR;HOME:;1 High St\\, Flat 2;;Leeds;;;")));
    QVERIFY(lines.contains(QStringLiteral("CATEGORIES:Smith\\; Jones")));
    QVERIFY(lines.contains(QStringLiteral("EMAIL;INTERNET:a@b.example")));
    QCOMPARE(lines.constFirst(), QStringLiteral("BEGIN:VCARD"));
    QVERIFY(card.endsWith(QStringLiteral("END:VCARD\n")));
}

MN_TEST_GUILESS_MAIN(tst_VCardText)
#include "tst_vcardtext.moc"

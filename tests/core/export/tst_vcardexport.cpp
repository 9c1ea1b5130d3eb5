// The guests' vCards as the export writes them, and read back by the import.
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnplanbuilder.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnvcard.h"
#include "mnvcardreader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The tests go from the exact bytes of a written file, through the text of single cards, to a card
// read into a second document and a file that can't be opened.
class TestVCardExport : public QObject
{
    Q_OBJECT
private slots:
    void exampleCard();
    void versionAndSecondGroup();
    void notesAndAddressReadBack();
    void unwritableFile();
};

void TestVCardExport::exampleCard()
{
    MNTestSettings settings;
    MNDocument doc;
    MNGroup *smiths = doc.addGroup(QString(),
                                   MNGroupContact(QString(), QString(), QString(), QString(),
                                                  QString(), QString(), QString(), QString(),
                                                  QString(), QStringLiteral("anna@example.org")),
                                   QStringLiteral("Smith"), QString());
    MNGuest *anna = MNPlanBuilder(doc)
                            .guest(QStringLiteral("Anna"), QStringLiteral("Smith"))
                            .title(QStringLiteral("Dr"))
                            .gender(MNGuest::Female)
                            .group(smiths)
                            .add();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Mensaro_guests.vcf"));
    // The last argument selects version 3.0, as the second line of the file shows.
    QVERIFY(doc.writeVCardFile({anna}, path, true));
    QFile file(path);
    // Opened without text mode, so that a \r written on any platform would still be there to be
    // seen below.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The whole file is compared, which fixes the order of the properties and the absence of empty
    // ones such as an address. The email is the group's, as the guest is given none.
    QCOMPARE(bytes, QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Smith;Anna;;Dr;\nFN:")
                            + anna->displayName().toUtf8()
                            + "\nX-WAB-GENDER:1\nEMAIL;INTERNET:anna@example.org\n"
                              "CATEGORIES:Smith\nEND:VCARD\n");
    // One break for each of the eight properties, the last one included.
    QCOMPARE(bytes.count('\n'), 8);
    QVERIFY(!bytes.contains('\r'));
}

void TestVCardExport::versionAndSecondGroup()
{
    MNTestSettings settings;
    MNDocument doc;
    MNPlanBuilder plan(doc);
    // This group has no members. It is there to make the name "Jones" occur twice.
    plan.group(QStringLiteral("Jones"));
    MNGroup *second = plan.group(QStringLiteral("Jones"));
    MNGuest *guest = plan.guest(QStringLiteral("Tom"), QStringLiteral("Jones")).group(second).add();
    const QString three = MNVCard::guestCard(&doc, guest, true);
    const QString two = MNVCard::guestCard(&doc, guest, false);
    // A category is just a name, so the second group of the same name gets a number to keep the
    // two apart.
    QVERIFY(three.split(QLatin1Char('\n')).contains(QStringLiteral("CATEGORIES:Jones 2")));
    // The version line is the one difference allowed between the two forms.
    QString expected = three;
    expected.replace(QStringLiteral("VERSION:3.0"), QStringLiteral("VERSION:2.1"));
    QCOMPARE(two, expected);
}

void TestVCardExport::notesAndAddressReadBack()
{
    MNTestSettings settings;
    MNDocument doc;
    MNGroup *group = doc.addGroup(QString(),
                                  MNGroupContact(QString(), QString(), QStringLiteral("York"),
                                                 QString(), QString(), QString(), QString(),
                                                 QString(), QString(), QString()),
                                  QStringLiteral("Lee"), QString());
    // Each special character could do harm of its own: the semicolon could split the value, the
    // break could end it, and what follows the break looks like a telephone property.
    const QString notes = QStringLiteral("Gate 2; then left\nTEL:000 = no, 50%");
    MNGuest *guest = MNPlanBuilder(doc)
                             .guest(QStringLiteral("Ann"), QStringLiteral("Lee"))
                             .notes(notes)
                             .group(group)
                             .add();
    const QString card = MNVCard::guestCard(&doc, guest);
    const QStringList lines = card.split(QLatin1Char('\n'));
    // The town is the fourth of seven address parts; the empty ones are written too, since their
    // number gives it its place.
    QVERIFY(lines.contains(QStringLiteral("ADR;HOME:;;;York;;;")));
    // The break and the property in the notes stay inside one line.
    QVERIFY(!lines.contains(QStringLiteral("TEL:000 = no, 50%")));

    MNDocument target;
    {
        MNVCardReader reader(&target, [](const QString &, const QString &) { return 0; });
        reader.readFileText(card);
        reader.finish();
        // QCOMPARE leaves the test when it fails, so first() below isn't reached if no guest was
        // added.
        QCOMPARE(reader.addedGuests().size(), 1);
    }
    const MNGuest *back = target.guestList().first();
    QCOMPARE(back->notes(), notes);
    QCOMPARE(back->firstName(), QStringLiteral("Ann"));
    QCOMPARE(back->lastName(), QStringLiteral("Lee"));
}

void TestVCardExport::unwritableFile()
{
    MNDocument doc;
    MNGuest *guest = MNPlanBuilder(doc).guest(QStringLiteral("Ann")).add();
    // Has to come before the call that warns. Qt Test also fails the test if the announced message
    // doesn't appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Unable to write to")));
    // The folder doesn't exist, so the file can't be created, and the failure must come back as
    // false.
    QVERIFY(!doc.writeVCardFile({guest}, QStringLiteral("/nonexistent/folder/cards.vcf"), true));
}

MN_TEST_GUILESS_MAIN(TestVCardExport)
#include "tst_vcardexport.moc"

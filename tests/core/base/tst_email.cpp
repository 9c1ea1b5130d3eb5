// Mail handed to the user's mail program: the mailto link's parts and the
// compose command's arguments, with and without an attachment.
#include "mnemail.h"
#include "mntestmain.h"
#include "mnweblinks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

class TestEmail : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void mailtoKeepsEachPart_data();
    void mailtoKeepsEachPart();
    void mailtoOrderAndEmptyParts();
    void attachmentTravelsAsOneArgument();
    void missingAttachment();
    void mailPartsAreEncoded_data();
    void mailPartsAreEncoded();
    void xdgEmailArguments();
};

void TestEmail::cleanup()
{
    setMailCommandTestHook(nullptr);
    setOpenUrlTestHook(nullptr);
}

void TestEmail::mailtoKeepsEachPart_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::newRow("ampersand and cc") << "Plan & seats" << "a&cc=evil@example.org";
    QTest::newRow("hash") << "#1" << "see #2";
    QTest::newRow("equals and question") << "a=b?" << "x?y=z";
    QTest::newRow("line breaks") << "one" << "line 1\nline 2";
    QTest::newRow("unicode") << QString::fromUtf8("Zoë") << QString::fromUtf8("Łódź €");
}

void TestEmail::mailtoKeepsEachPart()
{
    QFETCH(QString, subject);
    QFETCH(QString, body);
    const QUrl link = mailtoLink(QString(), QString(), QString(), subject, body);
    QCOMPARE(link.scheme(), QStringLiteral("mailto"));
    const QUrlQuery query(link);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    QVERIFY(!query.hasQueryItem(QStringLiteral("cc")));
    QVERIFY(link.fragment().isEmpty());
}

void TestEmail::mailtoOrderAndEmptyParts()
{
    QCOMPARE(mailtoLink(QString(), QString(), QString(), QString(), QString())
                     .toString(QUrl::FullyEncoded),
             QStringLiteral("mailto:?subject="));
    QCOMPARE(mailtoLink(QStringLiteral("ann@example.org"), QStringLiteral("bob@example.org"),
                        QStringLiteral("cy@example.org"), QStringLiteral("S"), QStringLiteral("B"))
                     .toString(QUrl::FullyEncoded),
             QStringLiteral("mailto:ann@example.org?subject=S&body=B&cc=bob@example.org"
                            "&bcc=cy@example.org"));
    QStringList opened;
    setOpenUrlTestHook([&opened](const QString &address) {
        opened << address;
        return true;
    });
    QVERIFY(openMailtoLink(QString(), QString(), QString(), QStringLiteral("My table plan"),
                           QStringLiteral("https://web.example/A&B")));
    QCOMPARE(opened, QStringList{QStringLiteral(
                             "mailto:?subject=My%20table%20plan&body=https%3A%2F%2Fweb.example%2FA%26B")});
}

void TestEmail::attachmentTravelsAsOneArgument()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8("plan; rm -rf ~ & Zoë.mn"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QList<MNMailCommand> commands;
    setMailCommandTestHook([&commands](const MNMailCommand &command) {
        commands << command;
        return true;
    });
    QString error;
    QVERIFY(sendMailWithAttachment(QString(), QStringLiteral("Table Plan"),
                                   QStringLiteral("Body & more"), path, &error, true));
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands.first().arguments,
             (QStringList{"--utf8", "--subject", "Table Plan", "--body", "Body & more", "--attach",
                          QFileInfo(path).absoluteFilePath()}));
}

void TestEmail::missingAttachment()
{
    bool started = false;
    setMailCommandTestHook([&started](const MNMailCommand &) { return started = true; });
    QString error;
    QVERIFY(!sendMailWithAttachment(QString(), QStringLiteral("S"), QStringLiteral("B"),
                                    QStringLiteral("/no/such/plan.mn"), &error, true));
    QCOMPARE(error, QStringLiteral("Attachment not found"));
    QVERIFY(!started);
}

void TestEmail::mailPartsAreEncoded_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("body");
    QTest::addColumn<QString>("lineBreak");
    QTest::addColumn<QString>("expected");

    QTest::newRow("subject only") << "support request: Mensaro v7.3.0 on Debian 12"
                                  << QStringList() << "%0A"
                                  << "mailto:s@x.org?subject=support%20request%3A%20Mensaro%20v7.3.0%20on%20Debian%2012";
    QTest::newRow("fields cannot be added")
            << "a&cc=evil@x.org" << QStringList { "b#c", "d&bcc=e" } << "%0A"
            << "mailto:s@x.org?subject=a%26cc%3Devil%40x.org&body=b%23c%0Ad%26bcc%3De";
    QTest::newRow("empty lines make no body")
            << "S" << QStringList { QString(), QString() } << "%0A" << "mailto:s@x.org?subject=S";
    QTest::newRow("report break")
            << "Mensaro problem report" << QStringList { "Id: V7.3.0;a;b", "Version: 7.3.0" }
            << "%3cbr%3e"
            << "mailto:s@x.org?subject=Mensaro%20problem%20report&body=Id%3A%20V7.3.0%3Ba%3Bb%3cbr%3eVersion%3A%207.3.0";
}

void TestEmail::mailPartsAreEncoded()
{
    QFETCH(QString, subject);
    QFETCH(QStringList, body);
    QFETCH(QString, lineBreak);
    QFETCH(QString, expected);
    MNMailMessage message;
    message.to = QStringLiteral("s@x.org");
    message.subject = subject;
    message.bodyLines = body;
    message.encodedLineBreak = lineBreak;
    const QString address = mailtoAddress(message);
    QCOMPARE(address, expected);
    const QUrl url(address);
    QVERIFY(url.isValid());
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    QVERIFY(!query.hasQueryItem(QStringLiteral("cc")));
    QVERIFY(!query.hasQueryItem(QStringLiteral("bcc")));
}

void TestEmail::xdgEmailArguments()
{
    MNMailMessage message;
    message.to = QStringLiteral("s@x.org");
    message.subject = QStringLiteral("a \"b\"; $(c)");
    message.bodyLines = { QStringLiteral("one"), QStringLiteral("two") };
    QCOMPARE(::xdgEmailArguments(message),
             (QStringList { "--utf8", "--subject", "a \"b\"; $(c)", "--body", "one\ntwo",
                            "s@x.org" }));
    message.bodyLines.clear();
    message.cc = QStringLiteral("c@x.org");
    QCOMPARE(::xdgEmailArguments(message),
             (QStringList { "--utf8", "--cc", "c@x.org", "--subject", "a \"b\"; $(c)",
                            "s@x.org" }));
}

MN_TEST_GUILESS_MAIN(TestEmail)
#include "tst_email.moc"

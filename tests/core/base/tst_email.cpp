// Mail handed to the user's mail program: the mailto link's parts and the
// compose command's arguments, with and without an attachment.
#include "mndesktopopen.h"
#include "mnemail.h"
#include "mnfakedesktop.h"
#include "mntestmain.h"
#include "mnweblinks.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

// Stands for the desktop's own URL service when no helper is installed.
class EmailTestUrlService : public QObject
{
    Q_OBJECT
public:
    // Addresses in the order they arrived, fully encoded so that they can be compared as plain
    // text.
    QStringList opened;
public slots:
    // QDesktopServices finds this by its name "open" and hands it a QUrl, so it must stay a slot
    // with this signature.
    void open(const QUrl &url) { opened << url.toString(QUrl::FullyEncoded); }
};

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
    void mailProgramExitIsTheAnswer_data();
    void mailProgramExitIsTheAnswer();
    void openerExitIsTheAnswer_data();
    void openerExitIsTheAnswer();
    void helperOutlivingItsCallerCallsNothing();
    void withoutHelpersTheDesktopServiceOpens();
};

// Qt Test calls this after each test function and each data row, also when it failed. The hooks
// capture locals of the test by reference, so one left set would write to variables that no longer
// exist.
void TestEmail::cleanup()
{
    setMailCommandTestHook(nullptr);
    setOpenUrlTestHook(nullptr);
}

void TestEmail::mailtoKeepsEachPart_data()
{
    // The rows hold characters that have a meaning in a link: an ampersand starts a new field, a
    // hash starts the fragment, and a question mark starts the query.
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::newRow("ampersand and cc") << "Plan & seats" << "a&cc=evil@example.org";
    QTest::newRow("hash") << "#1" << "see #2";
    QTest::newRow("equals and question") << "a=b?" << "x?y=z";
    QTest::newRow("line breaks") << "one" << "line 1\nline 2";
    QTest::newRow("unicode") << QString::fromUtf8("Zoë") << QString::fromUtf8("Łódź €");
}

// Builds the link, parses it again and expects the same texts back. An unescaped "&cc=" would show
// up as a field of its own, and an unescaped hash would move the rest of the text into the
// fragment.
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
    // With nothing given the subject field stays, though empty, while body, cc and bcc are
    // dropped.
    QCOMPARE(mailtoLink(QString(), QString(), QString(), QString(), QString())
                     .toString(QUrl::FullyEncoded),
             QStringLiteral("mailto:?subject="));
    // The order of the fields is fixed here: subject, body, cc, bcc, with the recipient in front
    // of the question mark.
    QCOMPARE(mailtoLink(QStringLiteral("ann@example.org"), QStringLiteral("bob@example.org"),
                        QStringLiteral("cy@example.org"), QStringLiteral("S"), QStringLiteral("B"))
                     .toString(QUrl::FullyEncoded),
             QStringLiteral("mailto:ann@example.org?subject=S&body=B&cc=bob@example.org"
                            "&bcc=cy@example.org"));
    QStringList opened;
    // The hook receives the address in place of the desktop, and its true is what openMailtoLink()
    // passes on as success.
    setOpenUrlTestHook([&opened](const QString &address) {
        opened << address;
        return true;
    });
    QVERIFY(openMailtoLink(QString(), QString(), QString(), QStringLiteral("My table plan"),
                           QStringLiteral("https://web.example/A&B")));
    // Within the body the colon, the slashes and the ampersand of the web address are escaped as
    // well, so it stays one field.
    QCOMPARE(opened, QStringList{QStringLiteral(
                             "mailto:?subject=My%20table%20plan&body=https%3A%2F%2Fweb.example%2FA%26B")});
}

void TestEmail::attachmentTravelsAsOneArgument()
{
    // The name holds a semicolon, an ampersand, a tilde, spaces and a non-ASCII letter. As a
    // single element of the argument list it needs no quoting and must arrive unchanged.
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8("plan; rm -rf ~ & Zoë.mn"));
    QFile file(path);
    // The file has to exist, since a missing one is turned down before a command is made, as
    // missingAttachment() shows.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QList<MNMailCommand> commands;
    setMailCommandTestHook([&commands](const MNMailCommand &command) {
        commands << command;
        return true;
    });
    bool sent = false;
    sendMailWithAttachment(QString(), QStringLiteral("Table Plan"), QStringLiteral("Body & more"),
                           path, this, [&sent](bool ok, const QString &) { sent = ok; });
    // No waiting is needed: with the hook in place the answer arrives before
    // sendMailWithAttachment() returns.
    QVERIFY(sent);
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands.first().arguments,
             (QStringList{"--utf8", "--subject", "Table Plan", "--body", "Body & more", "--attach",
                          QFileInfo(path).absoluteFilePath()}));
}

void TestEmail::missingAttachment()
{
    bool started = false;
    // The assignment is also the return value, so the hook notes the call and reports success at
    // once.
    setMailCommandTestHook([&started](const MNMailCommand &) { return started = true; });
    QString error;
    sendMailWithAttachment(QString(), QStringLiteral("S"), QStringLiteral("B"),
                           QStringLiteral("/no/such/plan.mn"), this,
                           [&error](bool, const QString &text) { error = text; });
    QCOMPARE(error, QStringLiteral("Attachment not found"));
    // The file is checked before the command, so the mail program is not bothered with a path that
    // does not exist.
    QVERIFY(!started);
}

void TestEmail::mailPartsAreEncoded_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("body");
    QTest::addColumn<QString>("lineBreak");
    QTest::addColumn<QString>("expected");

    // Spaces turn into %20 and not into a plus sign, and the colon into %3A.
    QTest::newRow("subject only") << "support request: Mensaro v7.3.0 on Debian 12"
                                  << QStringList() << "%0A"
                                  << "mailto:s@x.org?subject=support%20request%3A%20Mensaro%20v7.3.0%20on%20Debian%2012";
    // The ampersand, equals sign and hash become %26, %3D and %23, so neither the subject nor a
    // body line can add a recipient. The two lines are joined by %0A.
    QTest::newRow("fields cannot be added")
            << "a&cc=evil@x.org" << QStringList { "b#c", "d&bcc=e" } << "%0A"
            << "mailto:s@x.org?subject=a%26cc%3Devil%40x.org&body=b%23c%0Ad%26bcc%3De";
    QTest::newRow("empty lines make no body")
            << "S" << QStringList { QString(), QString() } << "%0A" << "mailto:s@x.org?subject=S";
    // The line break is given already encoded and goes in as it stands: %3cbr%3e keeps its lower
    // case and its percent signs are not escaped again.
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
    // The finished address is also parsed by Qt, to show that the subject survives and that no cc
    // or bcc appears.
    const QUrl url(address);
    QVERIFY(url.isValid());
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    QVERIFY(!query.hasQueryItem(QStringLiteral("cc")));
    QVERIFY(!query.hasQueryItem(QStringLiteral("bcc")));
}

void TestEmail::xdgEmailArguments()
{
    // Quotes and "$(c)" stay as they are, because each element of the list is one argument and no
    // shell syntax is added. The body lines are joined by a real line break here, not by an
    // encoded one.
    MNMailMessage message;
    message.to = QStringLiteral("s@x.org");
    message.subject = QStringLiteral("a \"b\"; $(c)");
    message.bodyLines = { QStringLiteral("one"), QStringLiteral("two") };
    // The leading colons pick the free function, which the slot of the same name would otherwise
    // hide.
    QCOMPARE(::xdgEmailArguments(message),
             (QStringList { "--utf8", "--subject", "a \"b\"; $(c)", "--body", "one\ntwo",
                            "s@x.org" }));
    // Without body lines the --body option is left out altogether. The cc option comes before the
    // subject, and the recipient stays last.
    message.bodyLines.clear();
    message.cc = QStringLiteral("c@x.org");
    QCOMPARE(::xdgEmailArguments(message),
             (QStringList { "--utf8", "--cc", "c@x.org", "--subject", "a \"b\"; $(c)",
                            "s@x.org" }));
}

void TestEmail::mailProgramExitIsTheAnswer_data()
{
    // The columns give the helper's exit code, the success reported for it and the text shown to
    // the user. Each failing code has its own wording, with the number at the end.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("error");
    QTest::newRow("compose window") << 0 << true << "";
    QTest::newRow("no mail program") << 3 << false << "Unable to find email application, error code 3";
    QTest::newRow("file gone") << 2 << false << "Attachment not found, error code 2";
    QTest::newRow("attachment unreadable") << 5 << false << "Attachment open failure, error code 5";
    QTest::newRow("action failed") << 4 << false << "Unable to open email window, error code 4";
}

void TestEmail::mailProgramExitIsTheAnswer()
{
    QFETCH(int, exitCode);
    QFETCH(bool, sent);
    QFETCH(QString, error);
    MNFakeDesktop desktop;
    desktop.setHelper(QStringLiteral("xdg-email"), exitCode);
    // A mailto fallback would reach the desktop: it must not happen here.
    QStringList opened;
    setOpenUrlTestHook([&opened](const QString &address) {
        opened << address;
        return true;
    });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan & co.mn"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    int answers = 0;
    // Starting from the opposite of the expected value keeps the later comparison from passing
    // unless the callback really delivered its answer.
    bool gotSent = !sent;
    QString gotError;
    sendMailWithAttachment(QString(), QStringLiteral("Table Plan"), QStringLiteral("B"), path, this,
                           [&](bool ok, const QString &text) {
                               ++answers;
                               gotSent = ok;
                               gotError = text;
                           });
    // The helper is a process of its own, so its answer comes through the event loop. The macro
    // keeps that loop running until the count is 1 or thirty seconds have passed.
    QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 30000);
    QCOMPARE(gotSent, sent);
    QCOMPARE(gotError, error);
    QCOMPARE(desktop.arguments(QStringLiteral("xdg-email")),
             (QStringList { "--utf8", "--subject", "Table Plan", "--body", "B", "--attach", path }));

    // The same exit code is then tried on a mail without an attachment, which goes through
    // openMailLink() and answers with a plain bool.
    MNMailMessage message;
    message.to = QStringLiteral("s@x.org");
    message.subject = QStringLiteral("S");
    int linkAnswers = 0;
    bool linkOpened = !sent;
    openMailLink(message, this, [&](bool ok) {
        ++linkAnswers;
        linkOpened = ok;
    });
    QTRY_COMPARE_WITH_TIMEOUT(linkAnswers, 1, 30000);
    QCOMPARE(linkOpened, sent);
    // Even a failing exit code counts as the answer: neither call went on to open a mailto link.
    QVERIFY(opened.isEmpty());
}

void TestEmail::openerExitIsTheAnswer_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::newRow("opened") << 0;
    QTest::newRow("no application") << 3;
    QTest::newRow("failed") << 4;
}

// Exit code 0 alone means opened. A folder and a web address both go through xdg-open, and both
// must hand it exactly one argument.
void TestEmail::openerExitIsTheAnswer()
{
    QFETCH(int, exitCode);
    MNFakeDesktop desktop;
    desktop.setHelper(QStringLiteral("xdg-open"), exitCode);
    QTemporaryDir dir;
    int answers = 0;
    bool opened = exitCode != 0;
    openLocalFileThen(dir.path(), this, [&](bool ok) {
        ++answers;
        opened = ok;
    });
    QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 30000);
    QCOMPARE(opened, exitCode == 0);
    QCOMPARE(desktop.arguments(QStringLiteral("xdg-open")), QStringList { dir.path() });

    // The count starts again, so the wait below is for the answer to the second call.
    answers = 0;
    openUrlThen(QStringLiteral("https://www.mensaro.app/a b"), this, [&](bool ok) {
        ++answers;
        opened = ok;
    });
    QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 30000);
    QCOMPARE(opened, exitCode == 0);
    QCOMPARE(desktop.arguments(QStringLiteral("xdg-open")),
             QStringList { "https://www.mensaro.app/a%20b" });
}

void TestEmail::helperOutlivingItsCallerCallsNothing()
{
    // A callback belongs to the object passed with it. Once that object is gone the helper's exit
    // must not call it, as its captures may be gone too.
    MNFakeDesktop desktop;
    desktop.setHelper(QStringLiteral("xdg-open"), 3);
    int calls = 0;
    int lastCode = 0;
    {
        // This caller is destroyed at the end of the block, before the event loop has had a chance
        // to deliver the exit.
        QObject caller;
        runDesktopHelper(QStandardPaths::findExecutable(QStringLiteral("xdg-open")), {}, &caller,
                         [&calls](int) { ++calls; });
    }
    // A second helper started after it ends after it too.
    QObject caller;
    runDesktopHelper(QStandardPaths::findExecutable(QStringLiteral("xdg-open")), {}, &caller,
                     [&](int code) {
                         ++calls;
                         lastCode = code;
                     });
    // One call in all: it comes from the second helper, while the first one stayed silent.
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 30000);
    QCOMPARE(lastCode, 3);
    // A program that cannot be started still answers, with -1, so callers do not wait in vain.
    runDesktopHelper(QStringLiteral("/no/such/helper"), {}, &caller, [&](int code) {
        ++calls;
        lastCode = code;
    });
    QTRY_COMPARE_WITH_TIMEOUT(calls, 2, 30000);
    QCOMPARE(lastCode, -1);
}

// With neither xdg-open nor xdg-email installed, links, files and mail go to
// the desktop's URL service and its answer is taken.
void TestEmail::withoutHelpersTheDesktopServiceOpens()
{
    QTemporaryDir emptyBin;
    // PATH belongs to the whole process, so its old value is kept to be put back for the tests
    // that follow.
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    QVERIFY(QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty());
    EmailTestUrlService service;
    // The three schemes cover the web address, the folder and the mail below. The last argument
    // names the slot of the service.
    for (const char *scheme : { "https", "file", "mailto" })
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &service, "open");
    QList<bool> answers;
    const auto answer = [&answers](bool opened) { answers << opened; };
    openUrlThen(QStringLiteral("https://www.mensaro.app/a b"), this, answer);
    QTemporaryDir folder;
    openLocalFileThen(folder.path(), this, answer);
    MNMailMessage message;
    message.to = QStringLiteral("s@x.org");
    message.subject = QStringLiteral("S & T");
    openMailLink(message, this, answer);
    // The handlers are removed while the service still exists, and PATH is restored before the
    // comparisons, since a failing QCOMPARE leaves the function at once.
    for (const char *scheme : { "https", "file", "mailto" })
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    qputenv("PATH", oldPath);
    // The answers are there without waiting, because no helper process is involved.
    QCOMPARE(answers, (QList<bool> { true, true, true }));
    QCOMPARE(service.opened,
             (QStringList { "https://www.mensaro.app/a%20b",
                            QUrl::fromLocalFile(folder.path()).toString(QUrl::FullyEncoded),
                            "mailto:s@x.org?subject=S%20%26%20T" }));
}

MN_TEST_GUILESS_MAIN(TestEmail)
#include "tst_email.moc"

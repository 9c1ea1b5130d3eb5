/*
 * Tests the update check and the problem and crash reports by their results. Plain functions are
 * run over rows of input and expected output, while the HTTP code talks to servers on the loopback
 * address that answer well, badly or not at all. Two of those servers are built here: one floods
 * the client from its own thread, the other runs in the test's event loop and repeats bytes
 * without end. The crash test forks a child that dies by a signal, then reads the record it left.
 * Many expected strings hold the running version, 7.3.0, and the HTTP wait unit is process-wide
 * state that is reset after each test.
 */
#include "mnappinfo.h"
#include "mnloopbackhttp.h"
#include "mnproblemreport.h"
#include "mnsystem.h"
#include "mntestmain.h"
#include "mnupdatecheck.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Serves one reply far beyond the cap from a thread of its own, as fast as
// the client takes it, and stops once the client has taken nothing for a
// while: what it managed to write is what the client buffered.
class FloodingServer : public QThread
{
public:
    // 160 MiB. The test allows less than 64 MiB to leave the server, so a client that buffered the
    // whole body would miss the bound by a wide margin.
    static constexpr qint64 kBody = qint64(160) << 20;
    // Stays 0 until the server listens. These three fields are set in the server thread and read
    // in the test's thread, so they are atomic.
    std::atomic<quint16> port { 0 };
    // Set once the request has been read and the reply's head queued; from then on the test may
    // stop handling events.
    std::atomic<bool> writing { false };
    // Body bytes that have left the socket's own buffer. The final value is there once the thread
    // has ended.
    std::atomic<qint64> written { 0 };

protected:
    // The server and socket are made here so that they belong to this thread. It has no event
    // loop: progress comes from the blocking waitFor calls. A failed listen ends the thread with
    // port still 0, which the test recognises by isFinished().
    void run() override
    {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost))
            return;
        // Published after listen() has succeeded, so a port other than 0 can be connected to at
        // once.
        port = server.serverPort();
        if (!server.waitForNewConnection(120000))
            return;
        // Owned by the server object, so returning from run() also ends the connection.
        QTcpSocket *socket = server.nextPendingConnection();
        QByteArray request;
        // The head may arrive in pieces, so it is gathered up to its blank line.
        while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(120000))
            request += socket->readAll();
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
                      + QByteArray::number(kBody) + "\r\n\r\n");
        writing = true;
        // 1 MiB, so the whole body takes 160 rounds.
        const QByteArray chunk(1 << 20, ' ');
        for (qint64 sent = 0; sent < kBody; sent += chunk.size()) {
            socket->write(chunk);
            // Emptying the buffer before the next chunk keeps at most about one chunk queued here.
            // Without this the server would pile the body up itself, and written would say nothing
            // about the client.
            while (socket->bytesToWrite() > 0) {
                // Three seconds without a byte accepted count as a client that takes no more; a
                // closed connection ends the wait too.
                if (!socket->waitForBytesWritten(3000)) {
                    // The part still queued is taken off: with 4 MiB sent before, and 300 KiB of
                    // the current 1 MiB chunk left over, the result is 5 MiB less 300 KiB.
                    written = sent + chunk.size() - socket->bytesToWrite();
                    return;
                }
            }
            written = sent + chunk.size();
        }
    }
};

// Answers every request with a head (status line and headers) and then
// the same bytes again and again for as long as the client reads them:
// header lines without end, or a chunk size line that never ends. Notes
// when the client closes the connection.
class EndlessHeadServer : public QObject
{
public:
    // The repeated bytes must not be empty, since the refill divides by their size. The object
    // works through signals, so the thread that made it has to keep its event loop turning.
    EndlessHeadServer(const QByteArray &head, const QByteArray &again) : m_head(head), m_again(again)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // Moves the socket from m_server's ownership to this object's, so it is deleted
                // with the other QObject children, after the members are gone.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    // One buffer and one answering flag serve the whole object, so a single
                    // connection gets the reply; a test needs a new server for each row.
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n") || m_answering)
                        return;
                    // Set before writing, so that a later readyRead cannot connect a second refill
                    // handler.
                    m_answering = true;
                    // Sending the head causes the first bytesWritten, which sets the refill below
                    // going; each refill then causes the next.
                    socket->write(m_head);
                    connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] {
                        // Refilling below 64 KiB keeps the stream going without letting the queue
                        // grow when the client stops reading. A refill is just over 16 KiB: a
                        // single repeated byte gives 16384 / 1 + 1 = 16385 bytes, and the added 1
                        // keeps the count above zero for long patterns.
                        if (socket->bytesToWrite() < 64 * 1024) {
                            socket->write(m_again.repeated(16 * 1024 / m_again.size() + 1));
                        }
                    });
                });
                // Nothing in this class closes the socket, so while the server lives this marks an
                // end that came from the client.
                connect(socket, &QTcpSocket::disconnected, this, [this] { m_closed = true; });
            }
        });
    }
    QString address() const
    {
        // listen() was given no port, so the system picked a free one and it has to be asked for
        // here.
        return QStringLiteral("http://127.0.0.1:%1/check").arg(m_server.serverPort());
    }
    bool closed() const { return m_closed; }

private:
    QTcpServer m_server;
    QByteArray m_head;
    QByteArray m_again;
    QByteArray m_request;
    bool m_answering = false;
    bool m_closed = false;
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// rows for the slot of the same name without it, and cleanup() runs after each row.
class tst_Support : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void requestAddress_data();
    void requestAddress();
    void installationIdIsHashed();
    void serviceAddresses_data();
    void serviceAddresses();
    void replies_data();
    void replies();
    void upgradeAddressCarriesTheRunningVersion();
    void loopbackCheckSendsTheQueryAndReadsTheReply();
    void chunkedRepliesAreRead_data();
    void chunkedRepliesAreRead();
    void silentServiceGivesNoReplyAndTheLoopTurns();
    void replyLimits_data();
    void replyLimits();
    void endlessHeadIsCutOffAndClosed_data();
    void endlessHeadIsCutOffAndClosed();
    void replyIsBoundedWhileTheWindowIsBusy();
    void deepReplyIsRefused();
    void replyOfManyAttributesIsRefused();
    void reportHead();
    void checksum_data();
    void checksum();
    void reportTail();
    void crashLeavesARecord_data();
    void crashLeavesARecord();
};

// Runs even when a failed check has returned early from a test, so the 30 ms unit of the silent
// service test cannot leak into the tests after it.
void tst_Support::cleanup()
{
    setHttpWaitUnitForTests(0);
}

// A check the user asked for sends f=m. An automatic one sends its interval: 0 gives 7, 1 gives
// 30, and another value such as 2 gives u.
void tst_Support::requestAddress_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("os");
    QTest::addColumn<QString>("expected"); // after the address, with <id> for the hashed id

    QTest::newRow("asked for") << false << 0 << "Windows 10"
                               << "?f=m&m=<id>&p=Windows%2010&s=3&v=7.3.0";
    QTest::newRow("weekly") << true << 0 << "Debian 12" << "?f=7&m=<id>&p=Debian%2012&s=3&v=7.3.0";
    QTest::newRow("monthly") << true << 1 << "Debian 12"
                             << "?f=30&m=<id>&p=Debian%2012&s=3&v=7.3.0";
    // Left as they are, "&" and "=" would split the value into more query items and "#" would
    // start a fragment, so all three must arrive percent-encoded.
    QTest::newRow("other interval") << true << 2 << "a&b=c#d"
                                    << "?f=u&m=<id>&p=a%26b%3Dc%23d&s=3&v=7.3.0";
}

void tst_Support::requestAddress()
{
    QFETCH(bool, automatic);
    QFETCH(int, interval);
    QFETCH(QString, os);
    QFETCH(QString, expected);
    const QString id = QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427");
    const QString address = QStringLiteral("https://updates.example.org/check");
    // The hash is filled in by the function itself, so this test covers order and encoding; the
    // hash has its own test below.
    expected.replace(QLatin1String("<id>"), hashedInstallationId(id));
    QCOMPARE(updateRequestAddress(address, updateQueryItems(automatic, interval, 3, os, id)),
             address + expected);
}

void tst_Support::installationIdIsHashed()
{
    const QString id = QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427");
    const QString hashed = hashedInstallationId(id);
    // The length is fixed, the plain id must not show through, and the same id must give the same
    // hash in each call, or one installation would look like several.
    QCOMPARE(hashed.size(), 32);
    QVERIFY(!hashed.contains(QLatin1String("1b4e28ba")));
    QCOMPARE(hashedInstallationId(id), hashed);
    QVERIFY(hashedInstallationId(QStringLiteral("other")) != hashed);
    // No id gives no hash, rather than the hash of an empty text that all such installations would
    // share.
    QVERIFY(hashedInstallationId(QString()).isEmpty());
}

// Two rules are tested on each address: whether it may be used as the update service, and the
// narrower one whether it lies on the product's own site.
void tst_Support::serviceAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("service");
    QTest::addColumn<bool>("productSite");

    QTest::newRow("https") << "https://updates.mensaro.app/check" << true << true;
    QTest::newRow("plain http elsewhere") << "http://updates.mensaro.app/check" << false << false;
    // Plain http passes for the loopback host, which is what lets the tests here use their own
    // servers.
    QTest::newRow("loopback http") << "http://127.0.0.1:8080/check" << true << false;
    QTest::newRow("localhost http") << "http://localhost:8080/check" << true << false;
    // The site's name merely begins this host name, so a comparison by prefix would take it for
    // the product site.
    QTest::newRow("other host") << "https://mensaro.app.evil.example/x" << true << false;
    // Ends in the same letters but without a dot before them: a comparison by suffix has to
    // include the dot.
    QTest::newRow("look-alike") << "https://evilmensaro.app/x" << true << false;
    // What stands before "@" is user info; the host is the part after it.
    QTest::newRow("user info") << "https://www.mensaro.app@evil.example/x" << true << false;
    QTest::newRow("site") << "https://www.mensaro.app/download.html" << true << true;
    QTest::newRow("ftp") << "ftp://www.mensaro.app/x" << false << false;
    QTest::newRow("no host") << "https:///x" << false << false;
}

void tst_Support::serviceAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, service);
    QFETCH(bool, productSite);
    QCOMPARE(isAllowedUpdateServiceAddress(address), service);
    QCOMPARE(isProductSiteAddress(address), productSite);
}

void tst_Support::replies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("version");

    // The two-argument arg() fills both places in one pass, so percent signs inside the encoded
    // url row are not taken for place markers.
    const auto stable = [](const QString &version, const QString &url) {
        return QStringLiteral("<?xml version=\"1.0\"?><root><windows><stable version=\"%1\" "
                              "url=\"%2\"/></windows></root>")
                .arg(version, url);
    };
    const QString site = QStringLiteral("https://www.mensaro.app/download.html");
    QTest::newRow("same") << stable("7.3.0", site) << int(MNUpdateReply::Latest) << "7.3.0";
    QTest::newRow("patch newer") << stable("7.3.1", site) << int(MNUpdateReply::Newer) << "7.3.1";
    QTest::newRow("minor newer") << stable("7.4.0", site) << int(MNUpdateReply::Newer) << "7.4.0";
    QTest::newRow("major newer") << stable("8.0.0", site) << int(MNUpdateReply::Newer) << "8.0.0";
    // The parts are compared from the left: 2 is below 3, so the higher last part, 9 against 0,
    // does not count.
    QTest::newRow("patch older") << stable("7.2.9", site) << int(MNUpdateReply::Older) << "7.2.9";
    QTest::newRow("major older") << stable("6.9.9", site) << int(MNUpdateReply::Older) << "6.9.9";
    // Splitting "7..4.0" at the dots and dropping the empty part leaves 7, 4, 0, which is newer
    // than 7.3.0. The version is still reported as it was sent.
    QTest::newRow("empty part dropped")
            << stable("7..4.0", site) << int(MNUpdateReply::Newer) << "7..4.0";
    // Exactly three numeric parts are needed. The text is kept in version even when the outcome is
    // NoVersion.
    QTest::newRow("two parts") << stable("7.4", site) << int(MNUpdateReply::NoVersion) << "7.4";
    QTest::newRow("four parts")
            << stable("7.4.0.1", site) << int(MNUpdateReply::NoVersion) << "7.4.0.1";
    QTest::newRow("not a number")
            << stable("7.4.x", site) << int(MNUpdateReply::NoVersion) << "7.4.x";
    // A newer version is not offered without a url on the product site, as this row and the next
    // show.
    QTest::newRow("no url") << stable("7.4.0", QString()) << int(MNUpdateReply::NoVersion)
                            << "7.4.0";
    QTest::newRow("url elsewhere") << stable("7.4.0", "https://evil.example/get.exe")
                                   << int(MNUpdateReply::NoVersion) << "7.4.0";
    // The url is percent-decoded before it is checked; in its encoded form it would have no scheme
    // or host to compare.
    QTest::newRow("encoded url") << stable("7.3.0", "https%3A%2F%2Fwww.mensaro.app%2Fdl.html")
                                 << int(MNUpdateReply::Latest) << "7.3.0";
    // The root element is found below other elements too; it need not be the outermost one.
    QTest::newRow("root nested")
            << "<reply><outer><root><windows><stable version=\"7.3.0\" url=\"" + site
                       + "\"/></windows></root></outer></reply>"
            << int(MNUpdateReply::Latest) << "7.3.0";
    QTest::newRow("no stable") << "<root><windows/></root>" << int(MNUpdateReply::NoVersion)
                               << "";
    QTest::newRow("not xml") << "<root><windows>" << int(MNUpdateReply::NotXml) << "";
    // The first windows element decides. Being empty, it ends the search, although the second
    // holds a usable entry.
    QTest::newRow("second windows ignored")
            << "<root><windows/><windows><stable version=\"7.3.0\" url=\"" + site
                       + "\"/></windows></root>"
            << int(MNUpdateReply::NoVersion) << "";
    // The stable element has to be a direct child of windows.
    QTest::newRow("stable deeper ignored")
            << "<root><windows><x><stable version=\"7.3.0\" url=\"" + site
                       + "\"/></x></windows></root>"
            << int(MNUpdateReply::NoVersion) << "";
    // Empty text has an outcome of its own, apart from NotXml. It is also what httpGetText()
    // returns when the service stays silent.
    QTest::newRow("empty") << "" << int(MNUpdateReply::NoReply) << "";
}

void tst_Support::replies()
{
    QFETCH(QString, reply);
    QFETCH(int, outcome);
    QFETCH(QString, version);
    // The running version is passed in, so these rows do not depend on the version of the build.
    const MNUpdateReply parsed = parseUpdateReply(reply, 7, 3, 0);
    QCOMPARE(int(parsed.outcome), outcome);
    QCOMPARE(parsed.version, version);
    // A parse error must come with a message and a line counted from 1, so that it can be shown.
    if (outcome == MNUpdateReply::NotXml)
        QVERIFY(!parsed.xmlError.isEmpty() && parsed.errorLine > 0);
}

void tst_Support::upgradeAddressCarriesTheRunningVersion()
{
    QCOMPARE(upgradeAddress(QStringLiteral("https://www.mensaro.app/dl.html")),
             QStringLiteral("https://www.mensaro.app/dl.html?v=7_3_0"));
    // A url with a query gets a second "?", as the service expects.
    QCOMPARE(upgradeAddress(QStringLiteral("https://www.mensaro.app/dl?x=1")),
             QStringLiteral("https://www.mensaro.app/dl?x=1?v=7_3_0"));
}

void tst_Support::loopbackCheckSendsTheQueryAndReadsTheReply()
{
    MNLoopbackHttp server;
    const QByteArray body = "<root><windows><stable version=\"7.3.1\" "
                            "url=\"https://www.mensaro.app/download.html\"/></windows></root>";
    server.setReply(body, 50);
    const auto items = updateQueryItems(false, 0, 4, QStringLiteral("Debian 12"),
                                        QStringLiteral("abc"));
    const QString text = httpGetText(server.address(), items, 10);
    QCOMPARE(text, QString::fromUtf8(body));
    // Exactly one request is expected, with its items in this order, the blank sent as %20 and the
    // id in hashed form.
    QCOMPARE(server.requests(),
             QStringList { QStringLiteral("/check?f=m&m=%1&p=Debian%2012&s=4&v=7.3.0")
                                   .arg(hashedInstallationId(QStringLiteral("abc"))) });
    QCOMPARE(int(parseUpdateReply(text, 7, 3, 0).outcome), int(MNUpdateReply::Newer));
}

namespace {

// A reply of 107 (hexadecimal 6b) bytes.
QByteArray chunkedBody()
{
    // The markup takes 101 bytes, so 6 blanks are added; XML allows white space after the root
    // element. Markup longer than 107 bytes would make the padding count negative and the chunk
    // sizes in the rows wrong.
    QByteArray body = "<root><windows><stable version=\"7.3.1\" "
                      "url=\"https://www.mensaro.app/download.html\"/></windows></root>";
    return body + QByteArray(107 - body.size(), ' ');
}

} // namespace

// Each list entry is a separate write by the server, so a row can cut the stream at a chosen byte.
void tst_Support::chunkedRepliesAreRead_data()
{
    QTest::addColumn<QList<QByteArray>>("parts");
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n"
                            "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    const QByteArray body = chunkedBody();
    // The line end that closes the chunk's data, then the chunk of size zero, then the blank line
    // that ends the reply.
    const QByteArray end = "\r\n0\r\n\r\n";
    QTest::newRow("size in lower case, at once")
            << QList<QByteArray> { head + "6b\r\n" + body + end };
    QTest::newRow("size in upper case, at once")
            << QList<QByteArray> { head + "6B\r\n" + body + end };
    QTest::newRow("size with an extension") << QList<QByteArray> { head + "6b;x=1\r\n" + body + end };
    // The size line is cut between its digits: a reader that used the "6" at once would take 6
    // bytes instead of 107.
    QTest::newRow("two writes") << QList<QByteArray> { head + "6", "b\r\n" + body.left(50),
                                                       body.mid(50) + end };
    // Hexadecimal 40 is 64 and 2B is 43, together the 107 bytes of the body.
    QTest::newRow("two chunks") << QList<QByteArray> { head + "40\r\n" + body.left(64) + "\r\n",
                                                       "2B\r\n" + body.mid(64) + end };
    // Header lines after the end chunk must not turn up in the text.
    QTest::newRow("end chunk with trailers")
            << QList<QByteArray> { head + "6b\r\n" + body
                                   + "\r\n0\r\nX-Checksum: 1\r\nX-Other: 2\r\n\r\n" };
    QTest::newRow("end chunk of leading zeros")
            << QList<QByteArray> { head + "06b\r\n" + body + "\r\n000\r\n\r\n" };
    // Leading zeros are as many as the server writes: the value counts.
    QTest::newRow("sixteen digits, leading zeros")
            << QList<QByteArray> { head + "000000000000006b\r\n" + body + end };
    // 30 + 8 zeros and "40" make forty digits with the value 64, cut inside the zeros. A limit on
    // the number of digits would refuse this valid size.
    QTest::newRow("forty digits, leading zeros, in two writes")
            << QList<QByteArray> { head + QByteArray(30, '0'), QByteArray(8, '0') + "40\r\n"
                                           + body.left(64) + "\r\n0000000000000000002B\r\n"
                                           + body.mid(64) + end };
}

// A chunked reply is read as the same body sent with its length.
void tst_Support::chunkedRepliesAreRead()
{
    QFETCH(QList<QByteArray>, parts);
    MNLoopbackHttp server;
    server.setRawResponseParts(parts);
    const QString text = httpGetText(server.address(), {}, 60);
    QCOMPARE(text, QString::fromUtf8(chunkedBody()));
    QCOMPARE(int(parseUpdateReply(text, 7, 3, 0).outcome), int(MNUpdateReply::Newer));
}

void tst_Support::silentServiceGivesNoReplyAndTheLoopTurns()
{
    MNLoopbackHttp server;
    server.setSilent();
    // Ten "seconds" of 30 ms each; a timer keeps firing while the check waits.
    setHttpWaitUnitForTests(30);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    // Fires far more often than the check needs, yet one tick is enough below, as a busy machine
    // may deliver few.
    ticker.start(1);
    const QString text = httpGetText(server.address(), {}, 10);
    QVERIFY(text.isEmpty());
    // Shows that the request did reach the server, so the empty text comes from its silence and
    // not from a failed connection; nor was the request sent again.
    QCOMPARE(server.requests().size(), 1);
    QVERIFY2(ticks >= 1, qPrintable(QString::number(ticks)));
}

// The kind chooses how replyLimits() sets up its server. For kinds beginning with "chunk " the
// rest of the text is sent as the size line.
void tst_Support::replyLimits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("timedOut");
    QTest::addColumn<bool>("tooLarge");
    QTest::addColumn<int>("bodySize"); // of the text read; -1 none
    // Announced far beyond the cap: refused by its length, without waiting.
    QTest::newRow("never ends") << "endless" << false << true << -1;
    // One byte more than the cap; the next row shows that the cap itself is still accepted.
    QTest::newRow("beyond the cap") << "large" << false << true << -1;
    QTest::newRow("at the cap") << "cap" << false << false << int(kUpdateReplyMaxBytes);
    QTest::newRow("redirect to another host") << "redirect" << false << false << -1;
    // A chunk's size is its value, however many zeros stand before it.
    QTest::newRow("chunk at the cap, leading zeros")
            << "chunk 0000000000100000" << false << false << int(kUpdateReplyMaxBytes);
    // Hexadecimal 100001 is 1,048,577, one more than the 1,048,576 of the row above, which must
    // equal kUpdateReplyMaxBytes for that row to hold.
    QTest::newRow("chunk past the cap, leading zeros")
            << "chunk 0000000000100001" << false << true << -1;
    // A 1 and sixteen zeros are 2 to the power of 64, one more than 64 bits can hold. Wrapped
    // round it would be 0 and read as the end chunk, so it must count as too large.
    QTest::newRow("chunk size of seventeen digits")
            << "chunk 10000000000000000" << false << true << -1;
    // A malformed size ends the load without text, but it is neither a timeout nor an excess, so
    // both flags stay false.
    QTest::newRow("chunk size that is no number") << "chunk 6x" << false << false << -1;
}

void tst_Support::replyLimits()
{
    QFETCH(QString, kind);
    QFETCH(bool, timedOut);
    QFETCH(bool, tooLarge);
    QFETCH(int, bodySize);
    MNLoopbackHttp server;
    // The target of the redirect. In the other rows it is idle, and the last check holds there
    // without effort.
    MNLoopbackHttp elsewhere;
    if (kind == QLatin1String("endless")) {
        server.setEndless();
    } else if (kind == QLatin1String("large")) {
        server.setReply(QByteArray(int(kUpdateReplyMaxBytes) + 1, 'x'));
    } else if (kind == QLatin1String("cap")) {
        server.setReply(QByteArray(int(kUpdateReplyMaxBytes), 'x'));
    } else if (kind.startsWith(QLatin1String("chunk "))) {
        const QByteArray size = kind.mid(6).toLatin1();
        bool ok = false;
        const qint64 bytes = size.toLongLong(&ok, 16);
        // The size line is sent as written, but the data is held to 2 MiB, which is above both
        // sizes that fit. "6x" and the seventeen digits fail to convert and send no data, as the
        // size line alone must decide.
        server.setRawResponse("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n"
                              "Connection: close\r\n\r\n"
                              + size + "\r\n"
                              + QByteArray(ok ? int(std::min<qint64>(bytes, 2 << 20)) : 0, 'x')
                              + "\r\n0\r\n\r\n");
    } else {
        // 127.0.0.1 and localhost are different hosts to a browser too.
        const QString target = elsewhere.address().replace(QLatin1String("127.0.0.1"),
                                                           QLatin1String("localhost"));
        elsewhere.setReply("<root/>");
        server.setRawResponse("HTTP/1.1 302 Found\r\nLocation: " + target.toLatin1()
                              + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
    HttpLoader loader;
    // Long enough for every case on a busy machine: none ends by the clock.
    loader.setTimeout(120000);
    loader.setMaxBytes(kUpdateReplyMaxBytes);
    // Connected before the start, so that a finished signal sent early is counted too.
    QSignalSpy finished(&loader, &HttpLoader::finished);
    QVERIFY(loader.startGet(server.address(), {}));
    // Ends when it is emitted, even before the wait would begin.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 120000);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(loader.timedOut(), timedOut);
    QCOMPARE(loader.tooLarge(), tooLarge);
    // -1 in the row stands for no text, which the loader gives as an empty string of size 0.
    QCOMPARE(loader.text().size(), qMax(0, bodySize));
    // A redirect to another host must not be followed: the second server sees no request.
    QVERIFY(elsewhere.requests().isEmpty());
}

// A reply whose head or chunk size never ends is cut off by its size, the
// way a body is: the check ends without waiting for its time limit, and the
// connection is closed, so nothing more is read or kept.
void tst_Support::endlessHeadIsCutOffAndClosed_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("again");
    QTest::newRow("header lines without end")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n")
            << QByteArray("X-Filler: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n");
    // No line end ever comes, so a limit checked per finished line would not catch this; the
    // unfinished line has to be counted as well.
    QTest::newRow("one header line without end")
            << QByteArray("HTTP/1.1 200 OK\r\nX-Filler: ") << QByteArray("a");
    // The head is complete here, so the chunk reader has to set the limit. The digits go on as
    // 100, 1000 and so on, with no line end to make them a size.
    QTest::newRow("chunk size line without end")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10")
            << QByteArray("0");
    // The size, hexadecimal 10 or 16 bytes, is small and valid; it is the rest of its line that
    // does not end.
    QTest::newRow("chunk extension without end")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10;x=")
            << QByteArray("y");
}

void tst_Support::endlessHeadIsCutOffAndClosed()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, again);
    // Lives in this thread and is served by the event loop that the waiting macros below keep
    // turning.
    EndlessHeadServer server(head, again);
    HttpLoader loader;
    // Far beyond the test: only the size may end it.
    loader.setTimeout(600000);
    loader.setMaxBytes(kUpdateReplyMaxBytes);
    QSignalSpy finished(&loader, &HttpLoader::finished);
    QVERIFY(loader.startGet(server.address(), {}));
    // Ends when it is emitted, even before the wait would begin.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 120000);
    QVERIFY(loader.tooLarge());
    QVERIFY(!loader.timedOut());
    QVERIFY(loader.text().isEmpty());
    // Closed, not left to fill: the server sees the end.
    QTRY_VERIFY_WITH_TIMEOUT(server.closed(), 120000);
}

// A check at start-up waits while the window is busy: what reaches the
// program meanwhile must stay bounded, not grow with the reply.
void tst_Support::replyIsBoundedWhileTheWindowIsBusy()
{
    // Needs a thread of its own, because this one is about to block and could not serve it.
    FloodingServer server;
    server.start();
    // Also stops when the thread has ended, so a failed listen shows at once instead of after a
    // minute.
    QTRY_VERIFY_WITH_TIMEOUT(server.port != 0 || server.isFinished(), 60000);
    QVERIFY(server.port != 0);
    HttpLoader loader;
    loader.setTimeout(120000);
    loader.setMaxBytes(kUpdateReplyMaxBytes);
    QSignalSpy finished(&loader, &HttpLoader::finished);
    QVERIFY(loader.startGet(QStringLiteral("http://127.0.0.1:%1/check").arg(quint16(server.port)), {}));
    // Events must still be handled up to here: connecting and sending the request need them.
    QTRY_VERIFY_WITH_TIMEOUT(server.writing, 60000);
    // The window busy: no event is handled until the server can write no more.
    QVERIFY(server.wait(300000));
    // The bound leaves generous room for the system's socket buffers, which fill even when the
    // program reads nothing.
    QVERIFY2(server.written.load() < (qint64(64) << 20), qPrintable(QString::number(server.written.load())));
    // With events handled again the loader gets to see the excess. The server has closed its end
    // by now, and the result must still be "too large", not a partial text.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 120000);
    QVERIFY(loader.tooLarge());
    QVERIFY(loader.text().isEmpty());
}

void tst_Support::deepReplyIsRefused()
{
    // Nested far beyond any real reply: refused as not XML, without building
    // a tree of it.
    const int depth = 100000;
    QString text;
    // 3 characters for each opening tag and 4 for each closing one; the 200 cover the part in the
    // middle.
    text.reserve(depth * 7 + 200);
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("<a>");
    // Well formed and newer than 7.3.0, so without a limit on depth the reply would be accepted as
    // Newer.
    text += QStringLiteral("<root><windows><stable version=\"7.3.1\" "
                           "url=\"https://www.mensaro.app/dl.html\"/></windows></root>");
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("</a>");
    const MNUpdateReply reply = parseUpdateReply(text, 7, 3, 0);
    QCOMPARE(int(reply.outcome), int(MNUpdateReply::NotXml));
    QVERIFY(!reply.xmlError.isEmpty());
}

// One element of 200,000 attributes (2.4 MB, within the cap of a read
// reply): refused from its text, before the parser compares them pairwise.
void tst_Support::replyOfManyAttributesIsRefused()
{
    QString stable = QStringLiteral("<stable version=\"7.3.1\" url=\"https://www.mensaro.app/dl.html\"");
    // The names run from a0 to a199999 without a repeat, so a complaint about duplicate attributes
    // cannot be what refuses the text.
    for (int i = 0; i < 200000; ++i)
        stable += QStringLiteral(" a%1=\"\"").arg(i);
    const MNUpdateReply reply =
            parseUpdateReply(QStringLiteral("<root><windows>%1/></windows></root>").arg(stable), 7, 3, 0);
    QCOMPARE(int(reply.outcome), int(MNUpdateReply::NotXml));
    // NotXml alone could come from another parse error; the message shows that the attribute count
    // was the reason.
    QVERIFY2(reply.xmlError.contains(QLatin1String("attributes in one <stable> element")),
             qPrintable(reply.xmlError));
}

void tst_Support::reportHead()
{
    const QStringList lines =
            problemReportHead(QStringLiteral("signal 11"), QStringLiteral("7f3a0c"));
    QCOMPARE(lines.size(), 7);
    // The first line joins version, code and address with semicolons, and the lines after it
    // repeat them one by one.
    QCOMPARE(lines.at(0), QStringLiteral("Id: V7.3.0;signal 11;7f3a0c"));
    QCOMPARE(lines.at(1), QStringLiteral("Version: 7.3.0"));
    QCOMPARE(lines.at(2), QStringLiteral("Build: ") + buildDateTime());
    QCOMPARE(lines.at(3), QStringLiteral("OS: ") + osVersionText());
    QCOMPARE(lines.at(4), QStringLiteral("Exception code: signal 11"));
    QCOMPARE(lines.at(5), QStringLiteral("Exception Addr: 7f3a0c"));
    QVERIFY(QRegularExpression(QStringLiteral("^Checksum: \\d{10}$")).match(lines.at(6)).hasMatch());
    // The sum covers the six lines before it, joined with nothing between them, so line ends play
    // no part. A new line in the head has to come before the checksum and be counted in here.
    QCOMPARE(lines.at(6), QStringLiteral("Checksum: ") + textChecksum(lines.mid(0, 6).join(QString()), 10));
    // The build date reads "Mmm d yyyy hh:mm:ss", single blanks.
    QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z][a-z]{2} \\d{1,2} \\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                     .match(buildDateTime())
                     .hasMatch(),
             qPrintable(buildDateTime()));
}

// No fixed sums are listed; the rows are checked for form, repeatability and the relation between
// widths.
void tst_Support::checksum_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");

    QTest::newRow("empty") << "" << 10;
    QTest::newRow("report-like") << "Id: V7.3.0;exception;bad_alloc" << 10;
    QTest::newRow("outside Latin-1") << QStringLiteral("caf\u00e9 \u4e2d") << 10;
    QTest::newRow("cut") << "Id: V7.3.0;exception;bad_alloc" << 4;
}

void tst_Support::checksum()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    const QString sum = textChecksum(text, width);
    QCOMPARE(sum.size(), width);
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+$")).match(sum).hasMatch());
    QCOMPARE(textChecksum(text, width), sum);
    // Holds for these texts; a sum of ten digits cannot differ for every pair of texts.
    QVERIFY(textChecksum(text + QLatin1Char('x'), 10) != textChecksum(text, 10));
    // A narrower sum is the right end of the ten-digit one: width 4 keeps its last four digits.
    QCOMPARE(textChecksum(text, 10).right(qMin(width, 10)), sum.right(qMin(width, 10)));
}

void tst_Support::reportTail()
{
    const QStringList tail = problemReportTail(QStringLiteral("Saving & printing #2"));
    QCOMPARE(tail.size(), 8);
    QCOMPARE(tail.at(0), QStringLiteral("^^^^ do not modify text above this line ^^^^"));
    // The description goes in as typed, with "&" and "#" unescaped, since the report is plain
    // text.
    QCOMPARE(tail.at(1), QStringLiteral("Description: Saving & printing #2"));
    QCOMPARE(tail.at(2), QString(51, QLatin1Char('-')));
    QVERIFY(tail.at(3).contains(supportEmailAddress()));
    // The spacer lines hold one blank each and are not empty strings.
    QCOMPARE(tail.mid(4), (QStringList { " ", "Thank you", " ", "Veltar Digital Ltd" }));
    // Without a description the label stays, so the lines after it keep their positions.
    QCOMPARE(problemReportTail(QString()).at(1), QStringLiteral("Description: "));
}

// An empty plan sets an empty path over an earlier one. "-" is a marker for this test: a path is
// set and then cleared with a null string.
void tst_Support::crashLeavesARecord_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("plan"); // open at the crash
    QTest::newRow("segmentation fault") << int(SIGSEGV) << "";
    QTest::newRow("abort") << int(SIGABRT) << "";
    // A letter outside ASCII, blanks and "&" must come back from the record unchanged.
    QTest::newRow("with a plan open")
            << int(SIGSEGV) << QString::fromUtf8("/home/zoë/Plans/Wedding & party.mn");
    QTest::newRow("plan closed again") << int(SIGABRT) << "-";
}

void tst_Support::crashLeavesARecord()
{
    QFETCH(int, signalNumber);
    QFETCH(QString, plan);
#ifdef MENSARO_SANITIZER_BUILD
    // The sanitizer takes the crash signals for its own report.
    QSKIP("A sanitizer build handles crash signals itself.");
#endif
    // The child dies by a signal and runs no destructors, so the directory is removed by the
    // parent alone, after the record has been read.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crash_record.txt"));
    // With no file there the record is invalid, so a valid one further down must come from the
    // child.
    QVERIFY(!takeCrashRecord(path).isValid());
    // The crash happens in a copy of the process, which leaves the test run itself alive to look
    // at the result.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // A crash on purpose should not leave a core file behind.
        const rlimit noCore { 0, 0 };
        setrlimit(RLIMIT_CORE, &noCore);
        // Installed in the child, so the signal handling of the test process stays as it was.
        installCrashHandler(path);
        if (plan == QLatin1String("-")) {
            setCrashPlanPath(QStringLiteral("/tmp/earlier.mn"));
            setCrashPlanPath(QString());
        } else {
            // The earlier path shows that the last call counts, whatever was set before it.
            setCrashPlanPath(QStringLiteral("/tmp/earlier.mn"));
            setCrashPlanPath(plan);
        }
        if (signalNumber == SIGSEGV) {
            // Both the pointer and its target are volatile, so the compiler must keep the write
            // through null; plain ones it could remove as undefined behaviour.
            volatile int *volatile nowhere = nullptr;
            *nowhere = 1;
        }
        // Ends in abort() and so in SIGABRT by default. It also keeps the child from returning
        // into the test runner: had the write above not crashed, the signal compared below would
        // be the wrong one.
        std::terminate();
    }
    int status = 0;
    // Waits for the child's end, so the record is read after the handler has done its work.
    QCOMPARE(waitpid(child, &status, 0), child);
    // The child must die by the signal itself, not by an ordinary exit: the handler may write its
    // record but must not swallow the crash.
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), signalNumber);
    const MNCrashRecord record = takeCrashRecord(path);
    QVERIFY(record.isValid());
    QCOMPARE(record.code, QStringLiteral("signal %1").arg(signalNumber));
    QCOMPARE(record.version, versionString());
    // Only the write through null has a known fault address; an abort has none to compare.
    if (signalNumber == SIGSEGV)
        QCOMPARE(record.address, QStringLiteral("0"));
    QCOMPARE(record.planPath, plan == QLatin1String("-") ? QString() : plan);
    // Taken once: the next start offers nothing.
    QVERIFY(!QFile::exists(path));
    // Taking the record removes its file, so a second call finds the same state as before the
    // crash.
    QVERIFY(!takeCrashRecord(path).isValid());
}

MN_TEST_GUILESS_MAIN(tst_Support)
#include "tst_support.moc"

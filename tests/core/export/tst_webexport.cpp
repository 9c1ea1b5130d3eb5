// The web export: the plan's code, the picture's scale, the XML document and
// the multipart body as a server receives it.
#include "formpost.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnpngwriter.h"
#include "mntestmain.h"
#include "mnwebexport.h"

#include <QDate>
#include <QDomDocument>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Takes one HTTP request on the loopback interface and answers 200.
class WebExportLoopbackServer : public QObject
{
public:
    WebExportLoopbackServer()
    {
        // Everything runs on signals in the test's own thread, so the server works just while the
        // test runs an event loop, as QSignalSpy::wait does.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // A request may arrive in several pieces. Each is added to the buffer, and the
                // checks below start again from its beginning.
                m_request += socket->readAll();
                const int end = m_request.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                // HTTP header names may be written in any case.
                const QRegularExpression length(QStringLiteral("Content-Length: *(\\d+)"),
                                                QRegularExpression::CaseInsensitiveOption);
                const auto match = length.match(QString::fromLatin1(m_request.left(end)));
                // The blank line itself takes 4 bytes. With end at 100 and a length of 50 the
                // answer waits until 154 bytes are there. Without a Content-Length no answer is
                // sent, and the client's wait runs out.
                if (!match.hasMatch() || m_request.size() - end - 4 < match.captured(1).toInt())
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                // The socket closes after the answer still in its buffer has been sent.
                socket->disconnectFromHost();
                m_complete = true;
            });
        });
        // With no port given the system picks a free one, so tests can't clash over it. url() asks
        // the server for the number.
        m_server.listen(QHostAddress::LocalHost);
    }
    ~WebExportLoopbackServer() override { m_server.close(); }

    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/plans/update").arg(m_server.serverPort()));
    }
    bool complete() const { return m_complete; }
    // headers() and body() cut at the first blank line and count on complete() being true. Before
    // that the search can give -1, and body() would start at byte 3.
    QByteArray headers() const { return m_request.left(m_request.indexOf("\r\n\r\n")); }
    QByteArray body() const { return m_request.mid(m_request.indexOf("\r\n\r\n") + 4); }

private:
    QTcpServer m_server;
    QByteArray m_request;
    bool m_complete = false;
};

// Looks at direct children only. A missing one gives a null element whose attributes read as
// empty, so the comparisons fail without a crash.
QDomElement webExportChild(const QDomElement &parent, const QString &name)
{
    return parent.firstChildElement(name);
}

} // namespace

class TestWebExport : public QObject
{
    Q_OBJECT
private slots:
    void codeIsRandomPerPlan();
    void imageScale_data();
    void imageScale();
    void documentStructure();
    void minimalLeavesOutDetails();
    void bodyPostedToServer();
    void bodyOfFieldsOnly();
    void unreadableFileIsRefused();
    void headerNamesAreEscaped();
    void uploadNeedsHttps_data();
    void uploadNeedsHttps();
    void opaquePngHoldsTheSamePixels_data();
    void opaquePngHoldsTheSamePixels();
};

void TestWebExport::codeIsRandomPerPlan()
{
    MNDocument first;
    MNDocument second;
    // The path gives the plan a name whose hex digits can be searched for in the code below.
    first.setPath(QStringLiteral("/plans/wedding.mn"));
    const QString code = first.ensureWebExportCode();
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(code).hasMatch(),
             qPrintable(code));
    // The code is made on the first call and kept. A later call has to return the same one.
    QCOMPARE(first.ensureWebExportCode(), code);
    QVERIFY(second.ensureWebExportCode() != code);
    // Nothing predictable of the plan goes into it.
    QVERIFY(!code.contains(first.id()));
    QVERIFY(!code.contains(QString::fromLatin1(QByteArray("wedding").toHex().toUpper())));
    // The copy is asked through webExportCode, because ensureWebExportCode would give it a code
    // even if none had been copied.
    MNDocument copy(first);
    QCOMPARE(copy.webExportCode(), code);
}

void TestWebExport::imageScale_data()
{
    QTest::addColumn<QRectF>("source");
    QTest::addColumn<QSize>("image");
    // The longer side is brought to 1920: 1920 / 3000 is 0.64, and 1000 * 0.64 gives 640. The
    // rectangle's offset has no influence.
    QTest::newRow("wide") << QRectF(-50, 10, 3000, 1000) << QSize(1920, 640);
    QTest::newRow("tall") << QRectF(0, 0, 1000, 3000) << QSize(640, 1920);
    // Both sides are below 1920, so the scale is 1; a small plan isn't enlarged.
    QTest::newRow("small") << QRectF(0, 0, 800, 600) << QSize(800, 600);
}

void TestWebExport::imageScale()
{
    QFETCH(QRectF, source);
    QFETCH(QSize, image);
    const double scale = webExportImageScale(source);
    QCOMPARE(QSize(qRound(source.width() * scale), qRound(source.height() * scale)), image);
}

void TestWebExport::documentStructure()
{
    MNDocument doc;
    const MNPlanFixture fixture = buildSmallPlan(doc);
    doc.setEventInfo(QStringLiteral("Summer ball"), QString(), QDate(), QString());
    MNWebExportImage image;
    image.source = QRectF(100, 200, 1000, 500);
    image.scale = 0.5;
    image.width = 500;
    image.height = 250;
    // Stands in for the drawn plan: it knows a position for the first guest and returns false for
    // the others, leaving pos untouched.
    const auto locate = [&fixture](const MNGuest *guest, QPointF *pos) {
        if (guest != fixture.guests.first())
            return false;
        *pos = QPointF(301, 401);
        return true;
    };
    const QByteArray xml = webExportXml(doc, true, QStringLiteral("ABC123"),
                                        QStringLiteral("now"), image, locate);
    QVERIFY(!xml.startsWith("<?xml"));
    QDomDocument dom;
    QVERIFY(dom.setContent(xml));
    QCOMPARE(dom.doctype().name(), QStringLiteral("korvel_web"));
    const QDomElement root = dom.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("root"));
    QStringList children;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children << e.tagName();
    // The order of the sections is checked too, not just their presence.
    QCOMPARE(children, (QStringList{"info", "guests", "groups", "tables", "floorplan_image"}));

    const QDomElement info = webExportChild(root, QStringLiteral("info"));
    QCOMPARE(info.attribute(QStringLiteral("id")), QStringLiteral("ABC123"));
    // Text is percent-encoded in attributes, a blank as %20.
    QCOMPARE(info.attribute(QStringLiteral("title")), QStringLiteral("Summer%20ball"));
    QCOMPARE(info.attribute(QStringLiteral("version")), QStringLiteral("1"));

    const QDomElement guests = webExportChild(root, QStringLiteral("guests"));
    QCOMPARE(guests.elementsByTagName(QStringLiteral("guest")).size(), fixture.guests.size());
    const QDomElement ann = guests.firstChildElement();
    QCOMPARE(ann.attribute(QStringLiteral("first_name")), QStringLiteral("Ann"));
    // Positions are in pixels of the picture: the source's corner is subtracted and the scale
    // applied. For x that is (301 - 100) * 0.5 = 100.5, for y (401 - 200) * 0.5 = 100.5, and both
    // round up to 101.
    QCOMPARE(ann.attribute(QStringLiteral("x")), QStringLiteral("101"));
    QCOMPARE(ann.attribute(QStringLiteral("y")), QStringLiteral("101"));
    // A group is referred to by a number counted from 0.
    QCOMPARE(ann.attribute(QStringLiteral("group")), QStringLiteral("0"));
    QCOMPARE(ann.attribute(QStringLiteral("vip")), QStringLiteral("0"));
    QCOMPARE(ann.attribute(QStringLiteral("description")),
             doc.webGuestDescription(fixture.guests.first(), true));
    // Gina has no group and sits on no drawn seat.
    const QDomElement gina = guests.childNodes().at(6).toElement();
    QVERIFY(!gina.hasAttribute(QStringLiteral("group")));
    // Missing values come in two forms: the group attribute is left out, while a position that
    // isn't known is written as -1.
    QCOMPARE(gina.attribute(QStringLiteral("x")), QStringLiteral("-1"));

    const QDomElement picture = webExportChild(root, QStringLiteral("floorplan_image"));
    QCOMPARE(picture.attribute(QStringLiteral("width")), QStringLiteral("500"));
    QCOMPARE(picture.attribute(QStringLiteral("height")), QStringLiteral("250"));
    QCOMPARE(picture.attribute(QStringLiteral("format")), QStringLiteral("PNG"));
}

void TestWebExport::minimalLeavesOutDetails()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    plan.group(QStringLiteral("The Lees"));
    plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).vip().add();
    // The second argument switches the details off. The locator is empty here, and the export has
    // to cope with having none to call.
    const QByteArray xml = webExportXml(doc, false, QStringLiteral("C"), QString(),
                                        MNWebExportImage(), MNWebSeatLocator());
    // Ann is marked as a VIP, so a missing attribute means it was left out and not that there was
    // nothing to say.
    QVERIFY(!xml.contains("vip="));
    QVERIFY(xml.contains("rsvp=\"0\""));
    // -1 marks a guest without a table; the attribute itself stays.
    QVERIFY(xml.contains("table=\"-1\""));
    QVERIFY(xml.contains("name=\"The%20Lees\""));
}

void TestWebExport::bodyPostedToServer()
{
    QTemporaryDir dir;
    const QString xmlPath = dir.filePath(QStringLiteral("upload.xml"));
    const QString pngPath = dir.filePath(QStringLiteral("upload.xml.png"));
    const QByteArray xmlBytes("<root>\xc3\xa9</root>\n");
    // The length is given because the data holds zero bytes, where a plain literal would end. 17
    // is the 16 bytes written here and the literal's closing zero.
    const QByteArray pngBytes("\x89PNG\r\n\x1a\n\0\0binary", 17);
    for (const auto &file : {qMakePair(xmlPath, xmlBytes), qMakePair(pngPath, pngBytes)}) {
        // The file is closed at the end of each round, so its bytes are on disk before addFile
        // reads them.
        QFile out(file.first);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(file.second), file.second.size());
    }

    WebExportLoopbackServer server;
    FormPost post;
    post.setUserAgent(QStringLiteral("Mensaro"));
    post.addField(QStringLiteral("hexCode"), QStringLiteral("00FF"));
    QVERIFY(post.addFile(QStringLiteral("xmlFile"), xmlPath, QStringLiteral("text/xml")));
    QVERIFY(post.addFile(QStringLiteral("imageFile"), pngPath, QStringLiteral("image/png")));
    QNetworkReply *reply = post.postData(server.url());
    // Set up before any event loop runs, so the signal can't slip by unseen.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // The client and the loopback server both do their work during this wait, for at most ten
    // seconds.
    QVERIFY(finished.wait(10000));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QVERIFY(server.complete());
    QCOMPARE(post.replyData(), QByteArray("ok"));

    const QRegularExpression typeLine(
            QStringLiteral("Content-Type: multipart/form-data; boundary=(-{27}\\d+)\r"),
            QRegularExpression::CaseInsensitiveOption);
    // headers() ends before the last \r\n, so a \r is added: the pattern needs one after the
    // digits even if this header is the last.
    const auto match = typeLine.match(QString::fromLatin1(server.headers() + "\r"));
    QVERIFY2(match.hasMatch(), server.headers().constData());
    QVERIFY(server.headers().contains("User-Agent: Mensaro"));
    // The boundary changes from post to post, so the expected body is built with the one the
    // header announces.
    const QByteArray b = match.captured(1).toLatin1();
    // Parts come in the order they were added, and a file is named without its folder. The \r\n
    // before a boundary belongs to the boundary and not to the part, so the files' bytes, a final
    // \n included, arrive unchanged.
    const QByteArray expected = "--" + b + "\r\n"
            "Content-Disposition: form-data; name=\"hexCode\"\r\n"
            "Content-Transfer-Encoding: 8bit\r\n\r\n"
            "00FF"
            "\r\n--" + b + "\r\n"
            "Content-Disposition: form-data; name=\"xmlFile\"; filename=\"upload.xml\"\r\n"
            "Content-Type: text/xml\r\n\r\n" + xmlBytes +
            "\r\n--" + b + "\r\n"
            "Content-Disposition: form-data; name=\"imageFile\"; filename=\"upload.xml.png\"\r\n"
            "Content-Type: image/png\r\n\r\n" + pngBytes +
            "\r\n--" + b + "--\r\n";
    QCOMPARE(server.body(), expected);
}

void TestWebExport::bodyOfFieldsOnly()
{
    FormPost post;
    post.addField(QStringLiteral("name"), QStringLiteral("Zoë"));
    // A given boundary makes the whole body predictable. Field values are sent as UTF-8, so the
    // last letter of the name takes two bytes.
    QCOMPARE(post.body("B"), QByteArray("--B\r\nContent-Disposition: form-data; name=\"name\"\r\n"
                                        "Content-Transfer-Encoding: 8bit\r\n\r\nZo\xc3\xab"
                                        "\r\n--B--\r\n"));
    // A boundary never occurs in what it separates.
    post.addField(QStringLiteral("x"), QString::fromLatin1(post.newBoundary()));
    const QByteArray boundary = post.newBoundary();
    // The run of 27 dashes is what the posted header is matched against as well.
    QVERIFY(boundary.startsWith(QByteArray(27, '-')));
    QVERIFY(!post.body("B").contains(boundary));
}

void TestWebExport::unreadableFileIsRefused()
{
    FormPost post;
    QVERIFY(!post.addFile(QStringLiteral("xmlFile"), QStringLiteral("/nonexistent/upload.xml"),
                          QStringLiteral("text/xml")));
    // The refused file leaves no trace: without parts the body is just the closing boundary.
    QCOMPARE(post.body("B"), QByteArray("\r\n--B--\r\n"));
}

void TestWebExport::headerNamesAreEscaped()
{
    // A quote would end the name early and a break would begin a header of its own, so these three
    // characters are percent-encoded. The colon and the blank stay as they are.
    QCOMPARE(FormPost::headerName(QStringLiteral("a\"b\r\nX: y")), QByteArray("a%22b%0D%0AX: y"));
}

void TestWebExport::uploadNeedsHttps_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("https") << "https://web.example.org/plans/update" << true;
    QTest::newRow("plain http") << "http://web.example.org/plans/update" << false;
    // Plain HTTP is accepted for the loopback address, where the data doesn't leave the machine.
    // The server in this test relies on the same kind of address.
    QTest::newRow("loopback") << "http://127.0.0.1:8080/plans/update" << true;
    QTest::newRow("ftp") << "ftp://web.example.org/" << false;
}

void TestWebExport::uploadNeedsHttps()
{
    QFETCH(QString, url);
    QFETCH(bool, accepted);
    QCOMPARE(isSecureUploadUrl(QUrl(url)), accepted);
}

void TestWebExport::opaquePngHoldsTheSamePixels_data()
{
    QTest::addColumn<QImage>("image");
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(QColor(12, 200, 7));
    QTest::newRow("one pixel") << one;
    // Every byte value in every channel, on a width that is no multiple of 4.
    QImage noise(37, 23, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            // The unsigned product wraps at 32 bits, and the fixed start value gives the same
            // noise in each run, so a failure can be repeated.
            seed = seed * 1103515245u + 12345u;
            // Shifting by 8 leaves 24 bits for the three colours; the top byte is set to opaque.
            noise.setPixel(x, y, 0xff000000u | (seed >> 8));
        }
    }
    QTest::newRow("noise") << noise;
    QImage flat(300, 200, QImage::Format_RGB32);
    flat.fill(QColor(250, 248, 240));
    for (int y = 50; y < 120; ++y) {
        // Every seventh pixel of a row has the second colour, shifted by one from row to row,
        // which gives slanted lines on a plain ground.
        for (int x = 40; x < 260; ++x)
            flat.setPixel(x, y, (x + y) % 7 ? 0xff202020u : 0xffc0a060u);
    }
    // 11811 dots per metre are 300 dots per inch. The test below recognises this picture by the
    // number.
    flat.setDotsPerMeterX(11811);
    flat.setDotsPerMeterY(11811);
    QTest::newRow("flat plan with a resolution") << flat;
    // 37 pixels of 3 bytes are 111 bytes, but QImage pads its lines to 112. The padding byte
    // mustn't get into the file.
    QTest::newRow("24-bit source") << noise.convertToFormat(QImage::Format_RGB888);
    // Noise that packs to several times the writer's chunk, so the picture
    // spans many IDAT chunks.
    QImage big(700, 600, QImage::Format_RGB32);
    // 700 * 600 pixels of three random colour bytes are 1,260,000 bytes that hardly compress.
    for (int y = 0; y < big.height(); ++y) {
        for (int x = 0; x < big.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            big.setPixel(x, y, 0xff000000u | (seed >> 8));
        }
    }
    QTest::newRow("many chunks") << big;
}

// The quick writer's file reads back as the very same picture.
void TestWebExport::opaquePngHoldsTheSamePixels()
{
    QFETCH(QImage, image);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(writeOpaquePng(image, buffer));
    QImage back;
    QVERIFY(back.loadFromData(buffer.data(), "PNG"));
    // The tag is a C string; wrapped in QByteArray it is compared by its text and not by its
    // address.
    if (QByteArray(QTest::currentDataTag()) == "many chunks")
        QVERIFY(buffer.data().count("IDAT") > 1);
    QCOMPARE(back.size(), image.size());
    // The PNG reader may choose another pixel format, so both pictures are brought to the same one
    // before they are compared.
    QVERIFY(back.convertToFormat(QImage::Format_RGB32)
            == image.convertToFormat(QImage::Format_RGB32));
    if (image.dotsPerMeterX() == 11811)
        QCOMPARE(back.dotsPerMeterX(), 11811);

    // Transparency is left to the general writer.
    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QBuffer other;
    other.open(QIODevice::WriteOnly);
    QVERIFY(!writeOpaquePng(clear, other));
    // The refusal comes before the first byte is written, so the caller can hand the same device
    // to another writer.
    QCOMPARE(other.size(), 0);
}

MN_TEST_GUILESS_MAIN(TestWebExport)
#include "tst_webexport.moc"

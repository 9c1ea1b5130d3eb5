/*
 * Asks the update service for the version it offers and compares that with the running one.
 * updateQueryItems and updateRequestAddress form the address, HttpLoader fetches it with a small
 * HTTP/1.1 client of its own over a TCP or TLS socket, and parseUpdateReply turns the XML into an
 * outcome. In the loader, bytes go from onReadyRead through takeHead and takeBody, which keep
 * their place in m_stage, and success, failure and timeout alike end in finish. httpGetText wraps
 * that in a blocking call. The address checks are separate: the loader does not call them, so its
 * caller has to.
 */
#include "mnupdatecheck.h"

#include "mnxmlscan.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QHostAddress>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>

#include <limits>
#include <optional>

namespace {

int s_updateWaitUnit = 1000;
// A real reply is a few hundred bytes and three elements deep.
const int kUpdateReplyMaxDepth = 64;
const int kUpdateReplyWaitSeconds = 10;
// What Qt may hold of a reply before it is read.
const qint64 kUpdateReadBufferBytes = 64 * 1024;

// The host of the product's site and of its update service.
const char kUpdateProductDomain[] = "mensaro.app";

bool updateIsLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Stands for a chunk size of more hexadecimal digits than any reply needs.
constexpr qint64 kUpdateChunkSizeTooLarge = std::numeric_limits<qint64>::max();

// A chunk's size: hexadecimal digits only, as many leading zeros as the
// server writes. Nothing for a text that is no size; a value past 15
// digits (far past any cap) is kUpdateChunkSizeTooLarge.
std::optional<qint64> updateChunkSize(QByteArrayView text)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    int digits = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        // Leading zeros do not count toward the 15 digits, so "0001a" has two: 1, then 1 * 16 + 10
        // = 26.
        if (value == 0 && digit == 0)
            continue;
        // Fifteen digits fill at most 60 bits, so the sum below cannot overflow. Once too large
        // the value stays so, but the remaining characters are still checked.
        if (++digits > 15)
            value = kUpdateChunkSizeTooLarge;
        else
            value = value * 16 + digit;
    }
    return value;
}

QString updateAttribute(const QXmlStreamAttributes &attributes, const QString &name)
{
    return QUrl::fromPercentEncoding(attributes.value(name).toUtf8());
}

} // namespace

QString hashedInstallationId(const QString &installationId)
{
    // Without an id the item stays empty rather than carrying the hash of the bare prefix, which
    // would be the same for everyone.
    if (installationId.isEmpty())
        return QString();
    const QByteArray salted = QByteArrayLiteral("mensaro-update:") + installationId.toUtf8();
    return QString::fromLatin1(
            QCryptographicHash::hash(salted, QCryptographicHash::Sha256).toHex().left(32));
}

QMap<QString, QString> updateQueryItems(bool automatic, int interval, int session,
                                        const QString &osText, const QString &installationId)
{
    QString kind = QStringLiteral("m");
    if (automatic)
        kind = interval == 0 ? QStringLiteral("7")
                             : (interval == 1 ? QStringLiteral("30") : QStringLiteral("u"));
    // A QMap keeps its keys sorted, so the address lists f, m, p, s and v in that order however
    // they are inserted.
    QMap<QString, QString> items;
    items.insert(QStringLiteral("f"), kind);
    items.insert(QStringLiteral("m"), hashedInstallationId(installationId));
    items.insert(QStringLiteral("p"), osText);
    items.insert(QStringLiteral("s"), QString::number(session));
    items.insert(QStringLiteral("v"),
                 QStringLiteral("%1.%2.%3")
                         .arg(MENSARO_VERSION_MAJOR)
                         .arg(MENSARO_VERSION_MINOR)
                         .arg(MENSARO_VERSION_PATCH));
    return items;
}

QString updateRequestAddress(const QString &address, const QMap<QString, QString> &items)
{
    // address must have no query of its own, as the first item brings the "?". Keys and values are
    // encoded, so a "&" or "=" in the system's name stays part of its value.
    QString text = address;
    bool first = true;
    for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
        text += first ? QLatin1Char('?') : QLatin1Char('&');
        first = false;
        text += QString::fromLatin1(QUrl::toPercentEncoding(it.key())) + QLatin1Char('=')
                + QString::fromLatin1(QUrl::toPercentEncoding(it.value()));
    }
    return text;
}

bool isAllowedUpdateServiceAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && updateIsLoopbackHost(url.host());
}

bool isProductSiteAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || !url.userInfo().isEmpty())
        return false;
    const QString host = url.host().toLower();
    const QString domain = QLatin1String(kUpdateProductDomain);
    // The dot before the domain matters: a subdomain matches, while a longer name that only ends
    // in the same letters does not.
    return host == domain || host.endsWith(QLatin1Char('.') + domain);
}

MNUpdateReply parseUpdateReply(const QString &text, int major, int minor, int patch)
{
    MNUpdateReply reply;
    if (text.isEmpty())
        return reply;
    // The parser would compare an element's attributes pairwise: counted
    // before it sees them.
    const MNXmlLimits limits;
    MNXmlAttributeCount count(limits.maxElementAttributes, limits.maxAttributes);
    if (!count.feed(QStringView(text))) {
        reply.xmlError = count.message();
        reply.errorLine = 1;
        reply.outcome = MNUpdateReply::NotXml;
        return reply;
    }
    // One streaming pass: the reply comes from the network, so its depth is
    // capped before anything is built from it.
    QXmlStreamReader xml(text);
    int depth = 0;
    int rootDepth = 0;
    int windowsDepth = 0;
    bool rootSeen = false;
    bool windowsSeen = false;
    bool stableSeen = false;
    QXmlStreamAttributes stable;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > kUpdateReplyMaxDepth) {
                xml.raiseError(QStringLiteral("The reply is nested too deeply"));
                break;
            }
            const QStringView name = xml.qualifiedName();
            // Each level is taken once: the first root, then windows at rootDepth + 1, then stable
            // at windowsDepth + 1. Elements of the last two names at other depths are passed over.
            if (!rootSeen && name == QLatin1String("root")) {
                rootSeen = true;
                rootDepth = depth;
            } else if (rootSeen && !windowsSeen && depth == rootDepth + 1
                       && name == QLatin1String("windows")) {
                windowsSeen = true;
                windowsDepth = depth;
            } else if (windowsSeen && !stableSeen && depth == windowsDepth + 1
                       && name == QLatin1String("stable")) {
                stableSeen = true;
                stable = xml.attributes();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Only the first "windows" of the first "root" counts.
            if (depth == rootDepth)
                rootDepth = -2;
            // With -2 a child would need a depth of -1, which never occurs, so a stable that
            // follows the closing windows is not taken.
            if (depth == windowsDepth)
                windowsDepth = -2;
            --depth;
        }
    }
    // A reply that breaks off or is ill-formed anywhere is refused as a whole, even if stable was
    // read before the error.
    if (xml.hasError()) {
        reply.xmlError = xml.errorString();
        reply.errorLine = int(qMax<qint64>(1, xml.lineNumber()));
        reply.errorColumn = int(xml.columnNumber());
        reply.outcome = MNUpdateReply::NotXml;
        return reply;
    }
    reply.outcome = MNUpdateReply::NoVersion;
    if (!stableSeen)
        return reply;
    // Version and url are filled before they are checked, so a reply of NoVersion can still carry
    // them; the outcome tells whether they passed.
    reply.version = updateAttribute(stable, QStringLiteral("version"));
    reply.url = updateAttribute(stable, QStringLiteral("url"));
    const QStringList parts = reply.version.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (reply.url.isEmpty() || parts.size() != 3 || !isProductSiteAddress(reply.url))
        return reply;
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok, 10);
        if (!ok)
            return reply;
    }
    const int running[3] = { major, minor, patch };
    reply.outcome = MNUpdateReply::Latest;
    // The first differing part decides: 2.4.9 against a running 2.5.0 is Older at 4 < 5, and the 9
    // is not looked at. Parts are compared as numbers, so 2.10.0 is newer than 2.9.0.
    for (int i = 0; i < 3; ++i) {
        if (numbers[i] != running[i]) {
            reply.outcome = numbers[i] > running[i] ? MNUpdateReply::Newer : MNUpdateReply::Older;
            break;
        }
    }
    return reply;
}

QString upgradeAddress(const QString &url)
{
    return QStringLiteral("%1?v=%2_%3_%4")
            .arg(url)
            .arg(MENSARO_VERSION_MAJOR)
            .arg(MENSARO_VERSION_MINOR)
            .arg(MENSARO_VERSION_PATCH);
}

HttpLoader::HttpLoader(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        finish(false);
    });
}

HttpLoader::~HttpLoader()
{
    blockSignals(true);
    closeSocket();
}

void HttpLoader::setTimeout(int milliseconds)
{
    m_timeoutMs = milliseconds;
}

void HttpLoader::setMaxBytes(qint64 bytes)
{
    m_maxBytes = bytes;
}

void HttpLoader::closeSocket()
{
    if (!m_socket)
        return;
    QAbstractSocket *socket = m_socket;
    // Forgotten and disconnected first, because abort() can emit disconnected at once and would
    // come back into onClosed. deleteLater, since this may run inside one of the socket's own
    // signals.
    m_socket = nullptr;
    socket->disconnect(this);
    // Closed at once: nothing more is read from the sender.
    socket->abort();
    socket->deleteLater();
}

bool HttpLoader::startGet(const QString &address, const QMap<QString, QString> &queryItems)
{
    closeSocket();
    m_finished = false;
    m_timedOut = false;
    m_tooLarge = false;
    m_redirects = 0;
    m_text.clear();
    // A failure here emits finished before startGet returns, so whoever waits for the signal must
    // be connected already.
    if (!request(QUrl(updateRequestAddress(address, queryItems), QUrl::TolerantMode))) {
        finish(false);
        return false;
    }
    // Started once per startGet and not in request, so the limit covers the connection, the
    // redirects and the body together. 0 means no limit.
    if (m_timeoutMs > 0)
        m_timer.start(m_timeoutMs);
    return true;
}

// Opens one connection and resets what belongs to it. A redirect comes here again, so m_redirects,
// the timer and m_finished are left to startGet.
bool HttpLoader::request(const QUrl &url)
{
    closeSocket();
    m_url = url;
    m_pending.clear();
    m_body.clear();
    m_stage = Stage::Head;
    m_received = 0;
    m_remaining = -1;
    m_chunked = false;
    const bool secure = url.scheme() == QLatin1String("https");
    if (!url.isValid() || url.host().isEmpty()
        || (!secure && url.scheme() != QLatin1String("http")))
        return false;
    QAbstractSocket *socket = nullptr;
    if (secure) {
        if (!QSslSocket::supportsSsl())
            return false;
        socket = new QSslSocket(this);
    } else {
        socket = new QTcpSocket(this);
    }
    m_socket = socket;
    // Bounded at the socket: while the window is busy (a check at start-up)
    // and nothing is read, the system holds back the rest.
    socket->setReadBufferSize(kUpdateReadBufferBytes);
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority
                                      | QUrl::RemoveFragment);
    // A host followed straight by "?f=7" has no path and must be asked for as "/?f=7".
    if (!target.startsWith('/'))
        target.prepend('/');
    QByteArray host = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::RemovePath
                                    | QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (host.startsWith('/'))
        host.remove(0, 1);
    const QByteArray head = "GET " + target + " HTTP/1.1\r\nHost: " + host
            + "\r\nUser-Agent: Mensaro/" + QByteArray::number(MENSARO_VERSION_MAJOR) + '.'
            + QByteArray::number(MENSARO_VERSION_MINOR) + '.'
            + QByteArray::number(MENSARO_VERSION_PATCH)
            + "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
    connect(socket, &QAbstractSocket::readyRead, this, &HttpLoader::onReadyRead);
    connect(socket, &QAbstractSocket::disconnected, this, &HttpLoader::onClosed);
    // The far side closing the connection is reported as an error but is also how a reply without
    // a length ends, so onClosed judges it.
    connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            onClosed();
        else {
            qWarning("Couldn't download url, socket error %d", int(error));
            finish(false);
        }
    });
    if (secure) {
        auto *ssl = static_cast<QSslSocket *>(socket);
        connect(ssl, &QSslSocket::encrypted, this, [ssl, head] { ssl->write(head); });
        ssl->connectToHostEncrypted(url.host(), quint16(url.port(443)));
    } else {
        connect(socket, &QAbstractSocket::connected, this, [socket, head] { socket->write(head); });
        socket->connectToHost(url.host(), quint16(url.port(80)));
    }
    return true;
}

void HttpLoader::onReadyRead()
{
    // Read in steps: what arrives is counted before it is kept.
    while (m_socket && !m_finished && m_socket->bytesAvailable() > 0) {
        const QByteArray piece = m_socket->read(qMin<qint64>(m_socket->bytesAvailable(), 64 * 1024));
        m_received += piece.size();
        m_pending += piece;
        // Headers without end, or a chunk size line without end, pass the
        // limits as a body would.
        const bool headTooLong = m_stage == Stage::Head && m_pending.size() > kUpdateReplyMaxHeadBytes
                && !m_pending.left(kUpdateReplyMaxHeadBytes + 4).contains("\r\n\r\n");
        // The 4 extra bytes above let a head of exactly the limit pass with its closing
        // "\r\n\r\n". m_received counts raw bytes, so the framing of chunks counts too: a one-byte
        // chunk "1\r\nx\r\n" costs 6.
        if (headTooLong
            || (m_maxBytes > 0 && m_received > kUpdateReplyMaxHeadBytes + m_maxBytes)) {
            m_tooLarge = true;
            finish(false);
            return;
        }
        if (m_stage == Stage::Head && !takeHead())
            return;
        if (m_stage != Stage::Head && !takeBody())
            return;
    }
}

// Returns false when the caller must stop: the reply is finished, or a redirect has put a new
// socket and empty buffers in place. True with m_stage still Head means that the head is not
// complete yet and nothing was taken.
bool HttpLoader::takeHead()
{
    const qsizetype end = m_pending.indexOf("\r\n\r\n");
    if (end < 0)
        return true;
    const QList<QByteArray> lines = m_pending.left(end).split('\n');
    m_pending.remove(0, end + 4);
    const QList<QByteArray> status = lines.value(0).trimmed().split(' ');
    bool ok = false;
    const int code = status.value(1).toInt(&ok);
    if (!status.value(0).startsWith("HTTP/1.") || !ok) {
        finish(false);
        return false;
    }
    QByteArray location;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length")
            m_remaining = value.toLongLong(&ok);
        else if (name == "transfer-encoding")
            m_chunked = value.toLower().contains("chunked");
        else if (name == "location")
            location = value;
    }
    if (code >= 300 && code < 400 && !location.isEmpty()) {
        // The service answers itself: only a redirect on the same host is
        // followed, a few times.
        const QUrl target = m_url.resolved(QUrl::fromEncoded(location, QUrl::TolerantMode));
        // The order counts: request comes last and so connects only if the other checks hold. Five
        // redirects are followed; the sixth fails.
        if (++m_redirects > 5 || target.scheme() != m_url.scheme() || target.host() != m_url.host()
            || target.port() != m_url.port() || !request(target)) {
            qWarning("Couldn't download url, redirected elsewhere");
            finish(false);
        }
        return false;
    }
    if (code < 200 || code >= 300) {
        qWarning("Couldn't download url, status %d", code);
        finish(false);
        return false;
    }
    // Chunked wins over a Content-Length: the first chunk's size replaces what m_remaining holds.
    if (m_chunked) {
        m_stage = Stage::ChunkSize;
    } else {
        m_stage = Stage::Body;
        if (m_maxBytes > 0 && m_remaining > m_maxBytes) {
            m_tooLarge = true;
            finish(false);
            return false;
        }
    }
    // Body bytes that arrived with the head are already in m_pending and may be the whole body,
    // with no further signal to come.
    return takeBody();
}

// Works through m_pending as far as it goes and keeps the stage for the next read. True waits for
// more bytes, false means finish was called. "5\r\nhello\r\n0\r\n\r\n" passes as the size 5, the
// data, its line end, the size 0 and the empty trailer line, and m_body holds "hello".
bool HttpLoader::takeBody()
{
    for (;;) {
        switch (m_stage) {
        case Stage::Head:
            return true;
        case Stage::Body: {
            const qint64 take = m_remaining < 0 ? m_pending.size()
                                                : qMin<qint64>(m_remaining, m_pending.size());
            m_body += m_pending.left(take);
            m_pending.remove(0, take);
            if (m_remaining >= 0)
                m_remaining -= take;
            if (m_maxBytes > 0 && m_body.size() > m_maxBytes) {
                m_tooLarge = true;
                finish(false);
                return false;
            }
            // Also ends a reply of Content-Length 0, for which no body byte will arrive.
            if (m_remaining == 0) {
                finish(true);
                return false;
            }
            return true;
        }
        case Stage::ChunkSize:
        case Stage::Trailer: {
            const qsizetype end = m_pending.indexOf("\r\n");
            if (end < 0)
                return true;
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 2);
            if (m_stage == Stage::Trailer) {
                if (line.isEmpty()) {
                    finish(true);
                    return false;
                }
                continue;
            }
            // The size, then any extensions after a ";".
            const qsizetype extensions = line.indexOf(';');
            const QByteArray size = (extensions < 0 ? line : line.left(extensions)).trimmed();
            const std::optional<qint64> read = updateChunkSize(size);
            if (!read) {
                finish(false);
                return false;
            }
            // The value is either below 2^60 or the too-large marker, and the marker is tested
            // first, so the sum below cannot overflow.
            m_remaining = *read;
            // A size past what any reply may hold, however it is written.
            if (m_remaining == kUpdateChunkSizeTooLarge
                || (m_maxBytes > 0 && m_body.size() + m_remaining > m_maxBytes)) {
                m_tooLarge = true;
                finish(false);
                return false;
            }
            m_stage = m_remaining == 0 ? Stage::Trailer : Stage::ChunkData;
            continue;
        }
        case Stage::ChunkData: {
            const qint64 take = qMin<qint64>(m_remaining, m_pending.size());
            m_body += m_pending.left(take);
            m_pending.remove(0, take);
            m_remaining -= take;
            if (m_remaining > 0)
                return true;
            m_stage = Stage::ChunkEnd;
            continue;
        }
        case Stage::ChunkEnd:
            // The line end can be split between two reads, so one byte alone decides nothing.
            if (m_pending.size() < 2)
                return true;
            if (!m_pending.startsWith("\r\n")) {
                finish(false);
                return false;
            }
            m_pending.remove(0, 2);
            m_stage = Stage::ChunkSize;
            continue;
        }
    }
}

// A close is a good end only for a body whose length was not given. With part of a Content-Length
// still to come, or in the midst of headers or chunks, the reply is cut short and fails.
void HttpLoader::onClosed()
{
    if (m_finished || !m_socket)
        return;
    // Bytes still waiting are read first.
    onReadyRead();
    if (m_finished)
        return;
    // A body without a length ends with the connection.
    finish(m_stage == Stage::Body && m_remaining < 0);
}

void HttpLoader::finish(bool ok)
{
    // A timeout, a socket error and a completed body can each lead here; the first one counts, and
    // finished is emitted at most once per startGet.
    if (m_finished)
        return;
    m_timer.stop();
    closeSocket();
    if (m_tooLarge)
        qWarning("Couldn't download url, the reply passed %lld bytes", m_maxBytes);
    else if (m_timedOut)
        qWarning("Couldn't download url, no reply in time");
    m_text = ok ? QString::fromUtf8(m_body) : QString();
    m_body.clear();
    m_pending.clear();
    m_finished = true;
    emit finished();
}

int updateReplyWaitMilliseconds()
{
    return kUpdateReplyWaitSeconds * s_updateWaitUnit;
}

QString httpGetText(const QString &address, const QMap<QString, QString> &queryItems,
                    int seconds)
{
    HttpLoader loader;
    loader.setTimeout(qMax(1, seconds) * s_updateWaitUnit);
    loader.setMaxBytes(kUpdateReplyMaxBytes);
    QEventLoop loop;
    QObject::connect(&loader, &HttpLoader::finished, &loop, &QEventLoop::quit);
    if (!loader.startGet(address, queryItems))
        return QString();
    // A quit sent before exec is lost, so a request that has already ended must not enter the
    // loop. exec handles the application's other events meanwhile.
    if (!loader.isFinished())
        loop.exec();
    return loader.text();
}

void setHttpWaitUnitForTests(int milliseconds)
{
    // Zero or less restores whole seconds; a unit of 1 makes the 10 second wait 10 milliseconds.
    s_updateWaitUnit = milliseconds > 0 ? milliseconds : 1000;
}

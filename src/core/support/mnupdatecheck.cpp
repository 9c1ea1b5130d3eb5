#include "mnupdatecheck.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>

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

QString updateAttribute(const QXmlStreamAttributes &attributes, const QString &name)
{
    return QUrl::fromPercentEncoding(attributes.value(name).toUtf8());
}

} // namespace

QString hashedInstallationId(const QString &installationId)
{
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
    return host == domain || host.endsWith(QLatin1Char('.') + domain);
}

MNUpdateReply parseUpdateReply(const QString &text, int major, int minor, int patch)
{
    MNUpdateReply reply;
    if (text.isEmpty())
        return reply;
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
            if (depth == windowsDepth)
                windowsDepth = -2;
            --depth;
        }
    }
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
        abortReply();
    });
}

HttpLoader::~HttpLoader()
{
    // A pending request is dropped first: deleting the manager with a
    // transfer under way waits for its network thread. Nobody listens now.
    blockSignals(true);
    abortReply();
    delete m_manager;
}

void HttpLoader::setTimeout(int milliseconds)
{
    m_timeoutMs = milliseconds;
}

void HttpLoader::setMaxBytes(qint64 bytes)
{
    m_maxBytes = bytes;
}

void HttpLoader::abortReply()
{
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}

bool HttpLoader::startGet(const QString &address, const QMap<QString, QString> &queryItems)
{
    abortReply();
    m_finished = false;
    m_timedOut = false;
    m_tooLarge = false;
    m_text.clear();
    m_body.clear();
    m_reply = nullptr;
    delete m_manager;
    m_manager = new QNetworkAccessManager(this);
    connect(m_manager, &QNetworkAccessManager::finished, this, &HttpLoader::slotFinished);
    const QUrl url(updateRequestAddress(address, queryItems), QUrl::TolerantMode);
    QNetworkRequest request(url);
    // The service answers itself: a redirect to another host is not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    m_reply = m_manager->get(request);
    if (!m_reply) {
        m_finished = true;
        emit finished();
        return false;
    }
    // Bounded at the socket: while the window is busy (a check at start-up)
    // and readyRead waits, Qt would otherwise keep buffering the reply.
    m_reply->setReadBufferSize(kUpdateReadBufferBytes);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        if (!m_reply)
            return;
        // Read in steps so a reply that never ends cannot fill the memory.
        while (!m_tooLarge && m_reply && m_reply->bytesAvailable() > 0) {
            m_body += m_reply->read(qMin<qint64>(m_reply->bytesAvailable(), 64 * 1024));
            if (m_maxBytes > 0 && m_body.size() > m_maxBytes) {
                m_tooLarge = true;
                m_body.clear();
                abortReply();
            }
        }
    });
    if (m_timeoutMs > 0)
        m_timer.start(m_timeoutMs);
    return true;
}

void HttpLoader::slotFinished(QNetworkReply *reply)
{
    m_timer.stop();
    if (!reply) {
        qWarning("Couldn't download url, no reply");
        m_text.clear();
    } else if (m_tooLarge) {
        qWarning("Couldn't download url, the reply passed %lld bytes", m_maxBytes);
        m_text.clear();
    } else if (m_timedOut) {
        qWarning("Couldn't download url, no reply in time");
        m_text.clear();
    } else if (reply->error() != QNetworkReply::NoError) {
        qWarning("Couldn't download url, error code %d", int(reply->error()));
        m_text.clear();
    } else {
        m_body += reply->readAll();
        m_text = m_maxBytes > 0 && m_body.size() > m_maxBytes ? QString()
                                                              : QString::fromUtf8(m_body);
    }
    m_body.clear();
    if (reply == m_reply)
        m_reply = nullptr;
    if (reply)
        reply->deleteLater();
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
    if (!loader.isFinished())
        loop.exec();
    return loader.text();
}

void setHttpWaitUnitForTests(int milliseconds)
{
    s_updateWaitUnit = milliseconds > 0 ? milliseconds : 1000;
}

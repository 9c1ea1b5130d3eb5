#include "mnupdatecheck.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

int s_updateWaitUnit = 1000;

// The host of the product's site and of its update service.
const char kUpdateProductDomain[] = "mensaro.app";

bool updateIsLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QDomElement updateFirstChild(const QDomElement &parent, const QString &name)
{
    return parent.isNull() ? QDomElement() : parent.firstChildElement(name);
}

QString updateAttribute(const QDomElement &element, const QString &name)
{
    return QUrl::fromPercentEncoding(element.attribute(name).toUtf8());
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
    QDomDocument document;
    if (!document.setContent(text, &reply.xmlError, &reply.errorLine, &reply.errorColumn)) {
        reply.outcome = MNUpdateReply::NotXml;
        return reply;
    }
    reply.outcome = MNUpdateReply::NoVersion;
    const QDomNodeList roots = document.elementsByTagName(QStringLiteral("root"));
    const QDomElement root = roots.isEmpty() ? QDomElement() : roots.at(0).toElement();
    const QDomElement stable = updateFirstChild(
            updateFirstChild(root, QStringLiteral("windows")), QStringLiteral("stable"));
    if (stable.isNull())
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

HttpLoader::HttpLoader(QObject *parent) : QObject(parent) { }

HttpLoader::~HttpLoader()
{
    delete m_manager;
}

bool HttpLoader::startGet(const QString &address, const QMap<QString, QString> &queryItems)
{
    m_finished = false;
    m_text.clear();
    delete m_manager;
    m_manager = new QNetworkAccessManager(this);
    connect(m_manager, &QNetworkAccessManager::finished, this, &HttpLoader::slotFinished);
    const QUrl url(updateRequestAddress(address, queryItems), QUrl::TolerantMode);
    QNetworkRequest request(url);
    // The service answers at once or not at all: no redirects to elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!m_manager->get(request)) {
        m_finished = true;
        emit finished();
        return false;
    }
    return true;
}

void HttpLoader::slotFinished(QNetworkReply *reply)
{
    if (!reply) {
        qWarning("Couldn't download url, no reply");
        m_text.clear();
    } else if (reply->error() != QNetworkReply::NoError) {
        qWarning("Couldn't download url, error code %d", int(reply->error()));
        m_text.clear();
    } else {
        m_text = QString::fromUtf8(reply->readAll());
    }
    m_finished = true;
    emit finished();
}

QString httpGetText(const QString &address, const QMap<QString, QString> &queryItems,
                    int seconds)
{
    HttpLoader loader;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    timeout.setTimerType(Qt::PreciseTimer);
    QObject::connect(&loader, &HttpLoader::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (!loader.startGet(address, queryItems))
        return QString();
    timeout.start(qMax(0, seconds) * s_updateWaitUnit);
    if (!loader.isFinished())
        loop.exec();
    // A reply after the limit counts as none; the loader drops the request.
    return loader.isFinished() ? loader.text() : QString();
}

void setHttpWaitUnitForTests(int milliseconds)
{
    s_updateWaitUnit = milliseconds > 0 ? milliseconds : 1000;
}

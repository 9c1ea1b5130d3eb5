// The update service's request and reply, and the loader that fetches it.
#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QAbstractSocket;

// The five query items of a check. Automatic checks name their interval
// ("7", "30", "u"), a check asked for by the user sends "m". The id is the
// installation's, hashed so the service cannot link it to saved plans.
QMap<QString, QString> updateQueryItems(bool automatic, int interval, int session,
                                        const QString &osText, const QString &installationId);
QString hashedInstallationId(const QString &installationId);

// The address followed by the items in key order, keys and values
// percent-encoded.
QString updateRequestAddress(const QString &address, const QMap<QString, QString> &items);

// Only an encrypted address may carry the check, except plain HTTP to this
// machine (a test server).
bool isAllowedUpdateServiceAddress(const QString &address);
// The reply's download page is opened only on the product's own site.
bool isProductSiteAddress(const QString &address);

struct MNUpdateReply
{
    enum Outcome { NoReply, NotXml, NoVersion, Latest, Older, Newer };
    Outcome outcome = NoReply;
    QString version; // as received
    QString url;
    QString xmlError;
    int errorLine = 0;
    int errorColumn = 0;
};

// Reads root/windows/stable (version, url) and compares the version with
// the running one, major first.
MNUpdateReply parseUpdateReply(const QString &text, int major = MENSARO_VERSION_MAJOR,
                               int minor = MENSARO_VERSION_MINOR,
                               int patch = MENSARO_VERSION_PATCH);

// The download page for the url, tagged with the running version.
QString upgradeAddress(const QString &url);

// One GET at a time; the reply text, or empty on any failure: an error, a
// redirect to another host, no reply within the time limit, or a reply
// beyond the size limit (both cut the transfer off). The request is spoken
// over a socket of its own, so every byte that arrives (status line,
// headers, chunk sizes, body) is counted, and a transfer cut off ends at
// once: the connection is closed.
class HttpLoader : public QObject
{
    Q_OBJECT
public:
    explicit HttpLoader(QObject *parent = nullptr);
    ~HttpLoader() override;

    // 0: no limit. Set before startGet.
    void setTimeout(int milliseconds);
    void setMaxBytes(qint64 bytes);

    virtual bool startGet(const QString &address, const QMap<QString, QString> &queryItems);
    virtual bool isFinished() const { return m_finished; }
    virtual QString text() const { return m_text; }
    bool timedOut() const { return m_timedOut; }
    bool tooLarge() const { return m_tooLarge; }

signals:
    void finished();

private:
    enum class Stage { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer };
    bool request(const QUrl &url);
    void closeSocket();
    void onReadyRead();
    void onClosed();
    // False when the reply is done with (finished or cut off).
    bool takeHead();
    bool takeBody();
    void finish(bool ok);

    QPointer<QAbstractSocket> m_socket;
    QTimer m_timer;
    QUrl m_url;
    QByteArray m_pending;
    QByteArray m_body;
    QString m_text;
    Stage m_stage = Stage::Head;
    qint64 m_received = 0;
    qint64 m_remaining = -1;
    qint64 m_maxBytes = 0;
    int m_redirects = 0;
    int m_timeoutMs = 0;
    bool m_chunked = false;
    bool m_finished = false;
    bool m_timedOut = false;
    bool m_tooLarge = false;
};

// The largest update reply read; a real one is a few hundred bytes.
constexpr qint64 kUpdateReplyMaxBytes = 1024 * 1024;
// What the status line and headers of a reply may take, counted with the
// body against the limit.
constexpr qint64 kUpdateReplyMaxHeadBytes = 64 * 1024;
// How long the check waits for the reply (ten seconds; tests shorten it).
int updateReplyWaitMilliseconds();

// Waits for the reply in a local event loop, at most the given seconds;
// empty when it failed or came too late.
QString httpGetText(const QString &address, const QMap<QString, QString> &queryItems,
                    int seconds);
// Tests shorten the wait (milliseconds per second of the caller's limit).
void setHttpWaitUnitForTests(int milliseconds);

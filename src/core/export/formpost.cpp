/*
 * Gathers text fields and files in parallel lists, one index per part, and sends them as a single
 * POST. postData() drives the chain: newBoundary() checks a candidate against the queued contents,
 * body() lays out the parts, the queues are emptied and a new network manager sends the request.
 * The answer arrives later through the event loop, when readData() stores it for replyData().
 */
#include "formpost.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>

FormPost::FormPost() : QObject(nullptr) {}

void FormPost::addField(const QString &name, const QString &value)
{
    m_fieldNames << name;
    m_fieldValues << value;
}

bool FormPost::addFile(const QString &fieldName, const QString &path, const QString &contentType)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    // readAll() returns whatever it got before a failure, so the error state is what tells a
    // partial read from a complete one.
    if (file.error() != QFileDevice::NoError)
        return false;
    QString name = path;
    if (name.contains(QLatin1Char('/')))
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    else if (name.contains(QLatin1Char('\\')))
        name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    // The four file lists grow together, and only after the read has succeeded, because body()
    // pairs them by index.
    m_fileContents << content;
    m_fileFieldNames << fieldName;
    m_fileNames << name;
    m_fileContentTypes << contentType;
    return true;
}

QByteArray FormPost::headerName(const QString &name)
{
    QByteArray bytes = name.toUtf8();
    bytes.replace('"', "%22");
    bytes.replace('\r', "%0D");
    bytes.replace('\n', "%0A");
    return bytes;
}

QByteArray FormPost::newBoundary() const
{
    for (;;) {
        QByteArray boundary(27, '-');
        // Each 32-bit number has at most ten digits, so a boundary has at most 57 characters,
        // within the 70 that MIME allows.
        for (int i = 0; i < 3; ++i)
            boundary += QByteArray::number(QRandomGenerator::system()->generate());
        bool clash = false;
        for (const QByteArray &content : m_fileContents)
            clash = clash || content.contains(boundary);
        for (const QString &value : m_fieldValues)
            clash = clash || value.toUtf8().contains(boundary);
        if (!clash)
            return boundary;
    }
}

QByteArray FormPost::body(const QByteArray &boundary) const
{
    const QByteArray crlf("\r\n");
    QByteArray data;
    bool first = true;
    const auto startPart = [&] {
        // The line break before a boundary belongs to the delimiter, not to the preceding content,
        // so the first part goes without one.
        if (!first)
            data += crlf;
        first = false;
        data += "--" + boundary + crlf;
    };
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        startPart();
        data += "Content-Disposition: form-data; name=\"" + headerName(m_fieldNames.at(i)) + "\""
                + crlf;
        data += "Content-Transfer-Encoding: 8bit" + crlf + crlf;
        data += m_fieldValues.at(i).toUtf8();
    }
    for (int i = 0; i < m_fileFieldNames.size(); ++i) {
        startPart();
        data += "Content-Disposition: form-data; name=\"" + headerName(m_fileFieldNames.at(i))
                + "\"; filename=\"" + headerName(m_fileNames.at(i)) + "\"" + crlf;
        data += "Content-Type: " + headerName(m_fileContentTypes.at(i)) + crlf + crlf;
        data += m_fileContents.at(i);
    }
    data += crlf + "--" + boundary + "--" + crlf;
    return data;
}

QNetworkReply *FormPost::postData(const QUrl &url)
{
    const QByteArray boundary = newBoundary();
    const QByteArray data = body(boundary);
    // The body is already a separate byte array here, so the queues can be reused for the next
    // post. The user agent is kept.
    m_fieldNames.clear();
    m_fieldValues.clear();
    m_fileFieldNames.clear();
    m_fileNames.clear();
    m_fileContentTypes.clear();
    m_fileContents.clear();

    auto *manager = new QNetworkAccessManager(this);
    connect(manager, &QNetworkAccessManager::finished, this, &FormPost::readData);
    QNetworkRequest request(url);
    if (!m_userAgent.isEmpty())
        request.setRawHeader("User-Agent", m_userAgent.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray("multipart/form-data; boundary=") + boundary);
    request.setHeader(QNetworkRequest::ContentLengthHeader, QByteArray::number(data.size()));
    return manager->post(request, data);
}

void FormPost::readData(QNetworkReply *reply)
{
    m_replyData = reply->readAll();
}

// An HTML form posted the way a browser does: text fields and files in one
// multipart/form-data body.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class FormPost : public QObject
{
    Q_OBJECT
public:
    FormPost();

    void setUserAgent(const QString &agent) { m_userAgent = agent; }
    void addField(const QString &name, const QString &value);
    // Reads the whole file now. False (and nothing queued) when it cannot be
    // read, so that a file is never sent empty by mistake.
    bool addFile(const QString &fieldName, const QString &path, const QString &contentType);

    // A boundary that occurs in none of the queued contents: the 27 hyphens
    // and three random numbers.
    QByteArray newBoundary() const;
    // The body of the queued parts for a boundary.
    QByteArray body(const QByteArray &boundary) const;

    // Builds the body, empties the queues and posts it. The reply belongs to
    // this object's network manager.
    QNetworkReply *postData(const QUrl &url);

    QByteArray replyData() const { return m_replyData; }
    void setErrorCode(int code) { m_errorCode = code; }
    int errorCode() const { return m_errorCode; }

    // The name as it goes into a part header: quotes and line breaks
    // percent-encoded as browsers do.
    static QByteArray headerName(const QString &name);

private slots:
    void readData(QNetworkReply *reply);

private:
    QByteArray m_replyData;
    QString m_userAgent;
    QStringList m_fieldNames;
    QStringList m_fieldValues;
    QStringList m_fileFieldNames;
    QStringList m_fileNames;
    QStringList m_fileContentTypes;
    QList<QByteArray> m_fileContents;
    int m_errorCode = 0;
};

// A tiny HTTP server on the loopback interface for the update check: it
// records each request line and answers with a chosen body after a chosen
// delay, with bytes of its own, with a body that never ends, or never.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

class MNLoopbackHttp : public QObject
{
public:
    explicit MNLoopbackHttp(QObject *parent = nullptr) : QObject(parent)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRead(socket); });
            }
        });
    }

    // The address of the service: http://127.0.0.1:<port>/check
    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1/check").arg(m_server.serverPort());
    }
    // The body to answer; silent never answers.
    void setReply(const QByteArray &body, int delayMs = 0)
    {
        m_body = body;
        m_delayMs = delayMs;
        m_silent = false;
    }
    void setSilent() { m_silent = true; }
    // Answers with these bytes as they are (status line and headers too).
    void setRawResponse(const QByteArray &response)
    {
        m_raw = response;
        m_silent = false;
    }
    // Answers with these bytes as they are, one part per turn of the event
    // loop, so the client reads them as they come.
    void setRawResponseParts(const QList<QByteArray> &parts)
    {
        m_parts = parts;
        m_raw.clear();
        m_silent = false;
    }
    // A body announced as 100 MB that comes a kilobyte at a time, forever.
    void setEndless()
    {
        m_endless = true;
        m_silent = false;
    }
    // The request targets received, e.g. "/check?f=m&...".
    QStringList requests() const { return m_requests; }

private:
    void onRead(QTcpSocket *socket)
    {
        m_buffer[socket] += socket->readAll();
        const QByteArray &data = m_buffer[socket];
        if (!data.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = data.left(data.indexOf("\r\n")).split(' ');
        m_requests << QString::fromLatin1(requestLine.value(1));
        if (m_silent)
            return;
        if (m_endless) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
                          "100000000\r\n\r\n<root>");
            auto *drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket,
                    [socket] { socket->write(QByteArray(1024, ' ')); });
            drip->start(5);
            return;
        }
        if (!m_parts.isEmpty()) {
            writeParts(socket, m_parts);
            return;
        }
        if (!m_raw.isEmpty()) {
            socket->write(m_raw);
            socket->disconnectFromHost();
            return;
        }
        const QByteArray response = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
                + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body;
        QTimer::singleShot(m_delayMs, socket, [socket, response] {
            socket->write(response);
            socket->disconnectFromHost();
        });
    }

    void writeParts(QTcpSocket *socket, QList<QByteArray> parts)
    {
        socket->write(parts.takeFirst());
        if (parts.isEmpty()) {
            socket->disconnectFromHost();
            return;
        }
        QTimer::singleShot(20, socket, [this, socket, parts] { writeParts(socket, parts); });
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffer;
    QList<QByteArray> m_parts;
    QByteArray m_body;
    QByteArray m_raw;
    QStringList m_requests;
    int m_delayMs = 0;
    bool m_silent = false;
    bool m_endless = false;
};

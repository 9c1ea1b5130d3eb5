// Files and vCard text dropped on the panes, posted to the main window so
// that the import, with its dialogs and messages, starts only once the drag
// has ended.
#pragma once

#include <QByteArray>
#include <QEvent>
#include <QList>
#include <QString>
#include <QUrl>

class MNDropFilesEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = QEvent::Type(1009);

    explicit MNDropFilesEvent(const QList<QUrl> &urls) : QEvent(EventType), m_urls(urls) { }
    QList<QUrl> urls() const { return m_urls; }

private:
    QList<QUrl> m_urls;
};

class MNDropDataEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = QEvent::Type(1010);

    MNDropDataEvent(const QString &format, const QByteArray &data)
        : QEvent(EventType), m_format(format), m_data(data)
    {
    }
    QString format() const { return m_format; }
    QByteArray data() const { return m_data; }

private:
    QString m_format;
    QByteArray m_data;
};

// Records the signals of an object (a document, a view ...) in the order they
// arrive, by name, with their arguments.
#pragma once

#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QVariant>

#include <functional>

class MNSignalLog : public QObject
{
public:
    struct Entry
    {
        QString name;
        QVariantList arguments;
    };
    using Labels = QList<QPair<const char *, QString>>;

    // Every signal the sender's own classes declare, each under its own name
    // ("eventModified").
    explicit MNSignalLog(QObject *sender);
    // Only the signals given by name, each under its label:
    // { { "eventScoreChange", "score" }, ... }.
    MNSignalLog(QObject *sender, const Labels &labels);

    // What names records for a signal instead of its name or label, from the
    // signal's arguments ("beforeGuest:Ann").
    std::function<QString(const Entry &)> describe;

    QStringList names;
    QList<Entry> entries;
    // Runs as each signal arrives, after it is recorded: a test can look at
    // the sender's state while it signals.
    std::function<void(const Entry &)> onSignal;

    void clear();
    int count(const QString &name) const { return int(names.count(name)); }
    // The argument at index of every signal recorded under the name.
    template<class T> QList<T> arguments(const QString &name, int index = 0) const
    {
        QList<T> result;
        for (const Entry &entry : entries) {
            if (entry.name == name && index < entry.arguments.size())
                result << entry.arguments.at(index).value<T>();
        }
        return result;
    }

    // The argument at index of the last signal recorded under the name; a
    // default value when there was none.
    template<class T> T last(const QString &name, int index = 0) const
    {
        const QList<T> all = arguments<T>(name, index);
        return all.isEmpty() ? T() : all.constLast();
    }

    int qt_metacall(QMetaObject::Call call, int id, void **arguments) override;

private:
    void listen(QObject *sender, int signalIndex, const QString &name);

    struct Listened
    {
        QMetaMethod signal;
        QString name;
    };
    QList<Listened> m_listened;
};

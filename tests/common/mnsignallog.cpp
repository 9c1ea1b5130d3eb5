/*
 * Records the signals of one object, in order, with copies of their arguments. The constructors
 * choose the signals, listen() connects each to a method number of its own, and qt_metacall turns
 * that number back into an index into m_listened. There it logs the name and entry and then calls
 * onSignal.
 */
#include "mnsignallog.h"

#include <QMetaMethod>
#include <QList>

MNSignalLog::MNSignalLog(QObject *sender)
{
    const QMetaObject *meta = sender->metaObject();
    // Starting past QObject's own methods leaves out destroyed and objectNameChanged; the
    // constructor with labels searches from 0 and can name them.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            listen(sender, i, QString::fromLatin1(meta->method(i).name()));
    }
}

MNSignalLog::MNSignalLog(QObject *sender, const Labels &labels)
{
    const QMetaObject *meta = sender->metaObject();
    for (const auto &label : labels) {
        int found = -1;
        // Stops at the first signal of that name, so an overloaded name listens to the lowest
        // index only.
        for (int i = 0; i < meta->methodCount() && found < 0; ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal
                && meta->method(i).name() == label.first)
                found = i;
        }
        // A misspelt name must not leave a test silently deaf.
        if (found < 0)
            qFatal("MNSignalLog: the sender has no signal %s", label.first);
        listen(sender, found, label.second);
    }
}

void MNSignalLog::listen(QObject *sender, int signalIndex, const QString &name)
{
    // Each signal calls a method number of its own past QObject's, which
    // qt_metacall below takes, as QSignalSpy does.
    const int slot = QObject::staticMetaObject.methodCount() + int(m_listened.size());
    // Appended after slot was computed from the size, so the slot's offset is this entry's index:
    // 0 for the first signal.
    m_listened.append({ sender->metaObject()->method(signalIndex), name });
    // A direct call runs during the emission, while the argument pointers are still valid.
    QMetaObject::connect(sender, signalIndex, this, slot, Qt::DirectConnection);
}

void MNSignalLog::clear()
{
    names.clear();
    entries.clear();
}

int MNSignalLog::qt_metacall(QMetaObject::Call call, int id, void **arguments)
{
    // QObject takes its own methods and subtracts their count, so what remains is the index into
    // m_listened.
    id = QObject::qt_metacall(call, id, arguments);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod)
        return id;
    if (id < m_listened.size()) {
        const Listened &listened = m_listened.at(id);
        Entry entry { listened.name, {} };
        for (int i = 0; i < listened.signal.parameterCount(); ++i) {
            const QMetaType type = listened.signal.parameterMetaType(i);
            // arguments[0] is kept for the return value, so parameter i is at i + 1. The QVariant
            // copies the value; a type unknown to the meta system gives an empty one.
            entry.arguments << (type.isValid() ? QVariant(type, arguments[i + 1]) : QVariant());
        }
        names << (describe ? describe(entry) : entry.name);
        entries << entry;
        if (onSignal)
            onSignal(entries.constLast());
    }
    // A negative id tells the caller that the call has been handled.
    return -1;
}

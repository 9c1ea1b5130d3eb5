#include "mnsignallog.h"

#include "mndocument.h"

#include <QMetaMethod>

SignalLog::SignalLog(MNDocument *doc)
{
    const QMetaObject *meta = doc->metaObject();
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("record()"));
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            connect(doc, meta->method(i), this, slot);
    }
}

void SignalLog::record()
{
    names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name());
}

#include "mncursors.h"

#include "mnfiles.h"

#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QPixmap>

namespace {

int busyCount = 0;
int handCount = 0;

// The override cursors pushed here, oldest first. Qt keeps one stack for the
// whole application, so an entry is popped only when its owner is done and it
// is still on top; a cursor someone else pushed is never taken down.
struct PushedCursor
{
    quint64 id;
    Qt::CursorShape shape;
    bool live;
};

QList<PushedCursor> pushedCursors;
quint64 nextCursorId = 1;
// The entry showing the wait or hand cursor; 0 when none.
quint64 countedCursorId = 0;

bool haveGuiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

quint64 pushCursor(const QCursor &cursor)
{
    QGuiApplication::setOverrideCursor(cursor);
    const quint64 id = nextCursorId++;
    pushedCursors.append({ id, cursor.shape(), true });
    return id;
}

PushedCursor *findCursor(quint64 id)
{
    for (PushedCursor &entry : pushedCursors) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

void popFinishedCursors()
{
    while (!pushedCursors.isEmpty() && !pushedCursors.constLast().live) {
        const QCursor *top = QGuiApplication::overrideCursor();
        if (!top) {
            // Someone restored our cursors for us: nothing of ours is left.
            pushedCursors.clear();
            break;
        }
        if (top->shape() != pushedCursors.constLast().shape)
            break;
        QGuiApplication::restoreOverrideCursor();
        pushedCursors.removeLast();
    }
    if (countedCursorId != 0 && !findCursor(countedCursorId))
        countedCursorId = 0;
}

QCursor handCursor()
{
    return QCursor(cachedPixmap(QStringLiteral(":/pngs/hand_16.png")));
}

} // namespace

void beginBusyCursor()
{
    ++busyCount;
    updateOverrideCursor();
}

void endBusyCursor()
{
    // More ends than begins must not leave the count negative, or the next
    // begin would show nothing.
    busyCount = qMax(0, busyCount - 1);
    updateOverrideCursor();
}

void beginHandCursor()
{
    ++handCount;
    updateOverrideCursor();
}

void endHandCursor()
{
    handCount = qMax(0, handCount - 1);
    updateOverrideCursor();
}

int busyCursorCount()
{
    return busyCount;
}

int handCursorCount()
{
    return handCount;
}

void updateOverrideCursor()
{
    if (!haveGuiApplication())
        return;
    if (busyCount > 0 || handCount > 0) {
        // A cursor already up stays: the wait cursor outlasts the busy count
        // while the hand is still wanted.
        if (PushedCursor *counted = findCursor(countedCursorId)) {
            counted->live = true;
            return;
        }
        if (QGuiApplication::overrideCursor())
            return;
        countedCursorId = pushCursor(busyCount > 0 ? QCursor(Qt::WaitCursor) : handCursor());
        return;
    }
    if (PushedCursor *counted = findCursor(countedCursorId))
        counted->live = false;
    popFinishedCursors();
}

MNArrowCursor::MNArrowCursor()
{
    if (haveGuiApplication())
        m_id = pushCursor(QCursor(Qt::ArrowCursor));
}

MNArrowCursor::~MNArrowCursor()
{
    if (m_id == 0)
        return;
    if (PushedCursor *entry = findCursor(m_id))
        entry->live = false;
    popFinishedCursors();
    // A busy operation still running gets its wait cursor back.
    updateOverrideCursor();
}

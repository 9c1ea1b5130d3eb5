#include "mnobject.h"

#include "mnusersettings.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>

namespace {
std::atomic<quint64> g_nextRevision { 1 };
} // namespace

quint64 MNObject::newRevision()
{
    // Each thread takes them in blocks: a plan's copy asks for one per
    // element, and a shared counter's every step would hold up the copy's
    // reads of a scattered plan. Revisions are only ever compared for
    // equality, so their order across threads does not matter.
    constexpr quint64 kBlock = 4096;
    thread_local quint64 next = 0;
    thread_local quint64 end = 0;
    if (next == end) {
        next = g_nextRevision.fetch_add(kBlock, std::memory_order_relaxed);
        end = next + kBlock;
    }
    return next++;
}

MNObject::MNObject(const QString &id, const QString &notes)
    : m_notes(notes), m_id(id), m_revision(newRevision()), m_lineage(newRevision())
{
}

MNObject::MNObject(const MNObject &other)
    : m_notes(other.m_notes),
      m_id(other.m_id),
      m_revision(other.m_revision),
      m_lineage(newRevision())
{
}

MNObject &MNObject::operator=(const MNObject &other)
{
    m_notes = other.m_notes;
    m_id = other.m_id;
    m_revision = other.m_revision;
    return *this;
}

void MNObject::touch()
{
    m_revision = newRevision();
}

MNObject::~MNObject() = default;

QString MNObject::notes(bool singleLine) const
{
    if (!singleLine)
        return m_notes;
    QString text = m_notes;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

void MNObject::setNotes(const QString &notes)
{
    m_notes = notes;
    touch();
}

QString MNObject::barcodeId(bool withStartStop) const
{
    // Anything outside the Code 39 character set becomes "-".
    static const QRegularExpression notCode39(QStringLiteral("[^A-Z0-9 $%+-./]"));

    QString text = m_id.trimmed().toUpper();
    text.remove(QLatin1Char('{'));
    text.remove(QLatin1Char('}'));
    text.remove(QLatin1Char('-'));
    text.replace(notCode39, QStringLiteral("-"));
    if (withStartStop)
        return QStringLiteral("*%1*").arg(text);
    return text;
}

namespace {

// The next object number reduced modulo 0xFFFF, never negative, so the id keeps
// its width even if the stored number is not sane. Without a settings store a
// counter of this process stands in.
int objectNumberPart()
{
    static int fallback = 0;
    const int num = userSettings() ? userSettings()->nextObjectNum() : fallback++;
    const int part = num % 0xFFFF;
    return part < 0 ? part + 0xFFFF : part;
}

} // namespace

QString generateUniqueId()
{
    const qint64 msecs = QDateTime::currentMSecsSinceEpoch();
    const QLatin1Char zero('0');

    QString id = QStringLiteral("%1").arg(msecs / 1000, 8, 16, zero);
    id += QStringLiteral("%1").arg(msecs % 1000, 3, 16, zero);
    id += QStringLiteral("%1").arg(objectNumberPart(), 4, 16, zero);
    return id.toUpper();
}

QString generatePlanId()
{
    static std::atomic<qint64> last { 0 };
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    qint64 previous = last.load();
    qint64 msecs = 0;
    do {
        msecs = std::max(now, previous + 1);
    } while (!last.compare_exchange_weak(previous, msecs));
    const QLatin1Char zero('0');
    QString id = QStringLiteral("%1").arg(msecs / 1000, 8, 16, zero);
    id += QStringLiteral("%1").arg(msecs % 1000, 3, 16, zero);
    return id.toUpper();
}

QString newObjectId()
{
    return generateUniqueId();
}

QString ensureObjectId(const QString &storedId)
{
    const QString id = storedId.trimmed();
    return id.isEmpty() ? generateUniqueId() : id;
}

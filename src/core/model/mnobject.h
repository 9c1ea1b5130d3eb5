// Base of every plan element that plan files store with an identifier.
#pragma once

#include <QString>

class MNObject
{
public:
    MNObject(const QString &id, const QString &notes);
    // A copy holds its source's values and revision, and a lineage of its own.
    MNObject(const MNObject &other);
    MNObject &operator=(const MNObject &other);
    virtual ~MNObject();

    virtual QString name() const = 0;
    // With singleLine, every line feed becomes a space.
    virtual QString notes(bool singleLine = false) const;
    virtual void setNotes(const QString &notes);

    QString id() const { return m_id; }
    void setId(const QString &id)
    {
        m_id = id;
        touch();
    }
    // The id as Code 39 text, wrapped in the "*" start and stop characters when
    // withStartStop is set.
    QString barcodeId(bool withStartStop) const;

    // Every change of the element's own values gives it a revision never
    // given before; a copy keeps its source's. Two elements of one revision
    // hold the same own values, so a comparison may pass them by.
    quint64 revision() const { return m_revision; }
    // Never given to two elements, except that a plan's copy gives each of
    // its elements its source's: an element of a plan and one of its copy
    // of the same lineage stand for each other.
    quint64 lineage() const { return m_lineage; }
    void carryLineage(const MNObject &source) { m_lineage = source.m_lineage; }
    void renewLineage() { m_lineage = newRevision(); }
    // For a plan's copy, once it has linked the element as its source is.
    void carryRevision(const MNObject &source) { m_revision = source.m_revision; }
    // A revision never given before.
    static quint64 newRevision();
    // Asks for the memory a copy of the element reads beyond the element
    // itself, ahead of the copy.
    void prefetchShared() const { prefetchMemory(m_id.constData()); }
    static void prefetchMemory(const void *address)
    {
#if defined(__GNUC__)
        __builtin_prefetch(address);
#else
        Q_UNUSED(address);
#endif
    }

protected:
    void touch();

private:
    QString m_notes;
    QString m_id;
    quint64 m_revision;
    quint64 m_lineage;
};

// 15 upper-case hex digits: seconds since 1970 (8), milliseconds (3) and the
// next object number of the settings store modulo 0xFFFF (4).
QString generateUniqueId();
// A plan's identifier: 11 upper-case hex digits, seconds since 1970 (8) and
// milliseconds (3). Never the same twice in a process: within one
// millisecond the milliseconds count on past the clock.
QString generatePlanId();
QString newObjectId();
// The stored id trimmed, or a fresh one when that leaves nothing.
QString ensureObjectId(const QString &storedId);

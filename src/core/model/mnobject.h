// Base of every plan element that plan files store with an identifier.
#pragma once

#include <QString>

class MNObject
{
public:
    MNObject(const QString &id, const QString &notes);
    MNObject(const MNObject &other);
    MNObject &operator=(const MNObject &other) = default;
    virtual ~MNObject();

    virtual QString name() const = 0;
    // With singleLine, every line feed becomes a space.
    virtual QString notes(bool singleLine = false) const;
    virtual void setNotes(const QString &notes);

    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    // The id as Code 39 text, wrapped in the "*" start and stop characters when
    // withStartStop is set.
    QString barcodeId(bool withStartStop) const;

private:
    QString m_notes;
    QString m_id;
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

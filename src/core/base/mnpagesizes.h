// The one table of named paper sizes, in millimetres.
#pragma once

#include <QList>
#include <QString>

class QPageSize;

struct MNPageSize
{
    QString name;
    double width = 0.0;
    double height = 0.0;
};

class MNPageSizes
{
public:
    MNPageSizes();
    virtual ~MNPageSizes();

    const QList<MNPageSize> &sizes() const { return m_sizes; }

    // Name of the first entry within 0.5 mm of the size, as stored or turned
    // through a right angle (then *rotated is true); empty when none matches.
    QString nameForSize(double width, double height, bool *rotated = nullptr) const;

private:
    void addSize(const QString &name, double width, double height);

    QList<MNPageSize> m_sizes;
};

// The process-wide table, built on first use and never destroyed.
MNPageSizes *pageSizes();

// The table's name for a page size a printer reports; empty for sizes the
// printers' vocabulary has no name for.
QString pageSizeName(const QPageSize &pageSize);

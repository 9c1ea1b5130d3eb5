// The grid of the multi-level sort dialog: up to five levels, each a column
// and an order chosen in combo boxes.
#pragma once

#include "mntablewidget.h"

#include <QList>
#include <QPair>
#include <QStringList>

class MNSortGuestsTable : public MNTableWidget
{
    Q_OBJECT
public:
    explicit MNSortGuestsTable(QWidget *parent);
    ~MNSortGuestsTable() override;

    void setColumnNames(const QStringList &names);
    const QStringList &columnNames() const { return m_columnNames; }
    // Levels whose column is not among the names are dropped.
    void setSortLevels(const QList<QPair<int, int>> &levels);
    void setLevelRow(int row, int column, int order);
    QList<QPair<int, int>> sortLevels() const;
    QString columnNameOfRow(int row) const;
    QStringList levelColumnNames() const;

public slots:
    void add() override;
    void del() override;

private:
    void fitColumns();

    QStringList m_columnNames;
    QStringList m_orderNames;
};

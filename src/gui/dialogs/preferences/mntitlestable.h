// The editable grids of the preferences' titles and suffixes: one row per
// entry, at most 200 rows through the owner's Add button and the lists
// added in bulk.
#pragma once

#include "mntablewidget.h"

#include <QStringList>

class MNTitlesTable : public MNTableWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxRows = 200;

    explicit MNTitlesTable(QWidget *parent);

    // Grows the grid when row lies past its end; emits no contentChanged.
    void setRow(int row, const QString &title, int gender, int age, bool vip);
    // Leaves the outputs alone for a row outside the grid or a missing cell.
    void row(int row, QString &title, int &gender, int &age, bool &vip) const;
    // Appends the entries not in the grid already (exact comparison with the
    // texts as they were before), trimmed; stops with a message at the limit.
    void addTitles(const QStringList &titles);

public slots:
    void add() override;
};

class MNSuffixesTable : public MNTableWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxRows = 200;

    explicit MNSuffixesTable(QWidget *parent);

    void setRow(int row, const QString &suffix);
    void row(int row, QString &suffix) const;
    void addSuffixes(const QStringList &suffixes);

public slots:
    void add() override;
};

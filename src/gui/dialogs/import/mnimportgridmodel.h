// The import wizard's grid as a model over the source's cells: row 0 holds
// each column's import field (its number, shown by its text), grid row r
// shows data row r - 1. Headers are made when the view asks, so a million
// rows cost no item and no label each, and a column no widget.
#pragma once

#include "mnimportcells.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class MNImportGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit MNImportGridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool insertColumns(int column, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeColumns(int column, int count, const QModelIndex &parent = QModelIndex()) override;

    // The cell's text in grid coordinates; row 0 and cells outside are empty.
    QString text(int row, int column) const;
    QStringView textView(int row, int column) const;
    // As an edit by the user: cellEdited follows.
    void setText(int row, int column, const QString &text);
    // The data cells of a column from grid row 1 on, without cellEdited.
    void setColumnTexts(int column, const QStringList &texts);
    // The column heading shown: the header text, or "column n".
    QString columnHeading(int column) const;
    void setColumnHeaders(const QStringList &headers);

    // No rows, no columns, not even the combo row.
    void clear();
    // The combo row and the data rows, as wide as the cells.
    void setCells(MNImportCells cells);
    // Grows to the given grid size (the combo row included); never shrinks.
    void growTo(int rows, int columns);
    const MNImportCells &cells() const { return m_cells; }

    // The import field of a column (0, "<ignore>", outside the columns) and
    // the texts the fields are shown by.
    int field(int column) const { return m_fields.value(column); }
    // chosen: as the user's choice, which fieldChosen follows when the field
    // changes; else quietly.
    void setField(int column, int field, bool chosen);
    const QStringList &fieldLabels() const { return m_fieldLabels; }
    void setFieldLabels(const QStringList &labels);

signals:
    // A cell changed by the user (or setText).
    void cellEdited(int row, int column);
    void fieldChosen(int column);

private:
    MNImportCells m_cells;
    QStringList m_headers;
    QVector<int> m_fields;
    QStringList m_fieldLabels;
    // Whether row 0, the combo row, exists.
    bool m_comboRow = false;
};

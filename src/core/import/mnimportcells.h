// The cells of an import source, held once for the wizard's grid and the
// import run: every text in one buffer and a small span per cell, so that a
// million rows cost little more than their text.
#pragma once

#include <QBitArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// No grid holds more cells (rows times columns) than this: 128 MB of spans.
constexpr qint64 MaxImportGridCells = 16'000'000;

class MNImportCells
{
    friend class MNImportCellsBuilder;

public:
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    qint64 cellCount() const { return qint64(m_rows) * m_columns; }
    bool isEmpty() const { return m_rows == 0; }

    // Empty outside the cells. A view lasts until the next change.
    QStringView view(int row, int column) const;
    QString text(int row, int column) const { return view(row, column).toString(); }
    QStringList row(int row) const;
    // Whether every cell of the row is empty or blank.
    bool isBlankRow(int row) const;
    // The rows whose cell in the column holds more than blanks: each marked
    // in marks at its row plus offset, and counted. One pass over the
    // spans, an empty cell told by its span alone.
    int markFilledCells(int column, QBitArray &marks, int offset) const;

    // Reserves room for that many characters and cells more (the cells'
    // room advised for huge pages).
    void reserve(qsizetype characters, qsizetype cells);
    // A row at the end; more fields than columns widen every row.
    void appendRow(const QStringList &fields);
    void appendRow(const QList<QStringView> &fields);
    void setText(int row, int column, QStringView text);
    void insertRows(int row, int count);
    void removeRows(int row, int count);
    void insertColumns(int column, int count);
    void removeColumns(int column, int count);
    void setColumnCount(int count);

    static MNImportCells fromRows(const QList<QStringList> &rows, int columnCount = 0);
    QList<QStringList> toRows() const;

private:
    // offset into m_text, or with SourceBit into m_source; texts of 2 G
    // characters and more are never held.
    struct Span
    {
        quint32 offset = 0;
        quint32 length = 0;
    };
    static constexpr quint32 SourceBit = 0x80000000u;
    Span store(QStringView text);
    // Drops the characters no cell uses any longer.
    void compact();

    // The text the cells were read from, shared, never changed: a field
    // that needed no change is a span of it, not a copy.
    QString m_source;
    QString m_text;
    QList<Span> m_spans;
    int m_rows = 0;
    int m_columns = 0;
    // Characters of m_text no cell refers to.
    qsizetype m_unused = 0;
};

// Rows of any width gathered first and laid out once, so that rows growing
// wider one by one never move the rows before them.
class MNImportCellsBuilder
{
public:
    void reserve(qsizetype characters, qsizetype cells);
    // Fields that are views of this text are kept as spans of it.
    void setSource(const QString &text);
    void appendRow(const QStringList &fields);
    void appendRow(const QList<QStringView> &fields);
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    // The cells the grid will hold: rows times the widest row.
    qint64 cellCount() const { return qint64(m_rows) * m_columns; }
    // Every row as wide as the widest, or columnCount when wider.
    MNImportCells take(int columnCount = 0);

private:
    void endRow(int width);
    qsizetype rowEnd(qsizetype row) const;

    MNImportCells m_cells;
    int m_rows = 0;
    int m_columns = 0;
    // While every row is as wide as the first, where a row ends follows
    // from its number; the ends are kept only once rows differ.
    int m_firstWidth = 0;
    bool m_sameWidths = true;
    QList<qsizetype> m_rowEnds;
};

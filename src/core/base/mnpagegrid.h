// A large table of a page held as the calls that would have built it: a
// few dozen bytes a cell where the DOM takes kilobytes. The page writes it
// out as the same markup and text as those calls give, a block of rows at a
// time; the text panes draw its rows themselves.
#pragma once

#include <QColor>
#include <QDomElement>
#include <QList>
#include <QString>

class MNHTMLDocument;

class MNPageGrid
{
public:
    // What follows a cell's own text inside it.
    struct Part
    {
        enum Kind : quint8 { Break, BoldText, Space, Span };
        Kind kind = Space;
        QString text;
        // A span's background (its text then white); invalid for none.
        QColor background;
    };
    struct Cell
    {
        QString text;
        QColor textColour;
        QColor background;
        bool bold = false;
        // An index into alignNames().
        quint8 align = 0;
        int colspan = 0;
        int firstPart = 0;
        int partCount = 0;
    };

    // Rows are banded as the page bands them when it takes the grid.
    MNPageGrid(int border, int cellpadding, const QColor &alternateRowColour = QColor());

    int border() const { return m_border; }
    int cellpadding() const { return m_cellpadding; }

    void addRow();
    // As MNHTMLDocument::addStyledCell with the page font, top alignment
    // and no width, size, italics or underline.
    void addCell(const QString &text, const QString &align, const QColor &textColour,
                 const QColor &background, bool bold, int colspan = 0);
    // Appended to the last cell.
    void addBreak();
    void addBoldText(const QString &text);
    void addSpace();
    void addSpan(const QString &text, const QColor &background);

    // "", "left", "center", "right".
    static const QList<QString> &alignNames();

    int rowCount() const { return int(m_rowStarts.size()); }
    int totalCellCount() const { return int(m_cells.size()); }
    int columnCount() const { return m_columns; }
    // The cells of row: [first, first + count).
    int firstCell(int row) const { return m_rowStarts.at(row); }
    int cellCount(int row) const;
    const Cell &cell(int index) const { return m_cells.at(index); }
    // The cell's background, or the band's when it has none.
    QColor background(int row, const Cell &cell) const;
    const Part &part(int index) const { return m_parts.at(index); }
    // A row's texts, its cells separated by tabs (breaks as blanks).
    QString rowText(int row) const;

    // Appends rows [from, to) to tbody as the builder's calls would.
    void writeRows(MNHTMLDocument &page, QDomElement tbody, int from, int to) const;

private:
    int m_border;
    int m_cellpadding;
    QColor m_alternateRowColour;
    int m_columns = 0;
    QList<int> m_rowStarts;
    QList<Cell> m_cells;
    QList<Part> m_parts;
};

// A large table of a page held as the calls that would have built it: a
// few dozen bytes a cell where the DOM takes kilobytes. The page writes it
// out as the same markup and text as those calls give, a block of rows at a
// time; the text panes draw its rows themselves.
#pragma once

#include <QColor>
#include <QFont>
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
        enum Kind : quint8 { Break, BoldText, Space, Span, Text };
        Kind kind = Space;
        QString text;
        // A span's background (its text then white); invalid for none.
        QColor background;
        bool operator==(const Part &other) const
        {
            return kind == other.kind && text == other.text && background == other.background;
        }
    };
    // The report frame's lines on a cell, written into its style.
    enum Border : quint8 { NoBorder = 0, LeftBorder = 1, TopBorder = 2 };
    struct Cell
    {
        QString text;
        QColor textColour;
        QColor background;
        bool bold = false;
        // An index into alignNames().
        quint8 align = 0;
        quint8 borders = NoBorder;
        // The parts follow the text inside its bold and colour, as a
        // heading continued on a line of its own.
        bool partsInText = false;
        bool italic = false;
        bool underline = false;
        // The cell's width in per cent of the table; -1 for none.
        qint16 widthPercent = -1;
        int colspan = 0;
        // Written only when set (a chart's heading names it).
        int rowspan = 0;
        // The font family the cell names; empty for the page's font.
        QString family;
        int firstPart = 0;
        int partCount = 0;
        bool operator==(const Cell &other) const
        {
            return text == other.text && textColour == other.textColour
                    && background == other.background && bold == other.bold
                    && align == other.align && borders == other.borders
                    && partsInText == other.partsInText && italic == other.italic
                    && underline == other.underline && widthPercent == other.widthPercent
                    && colspan == other.colspan && rowspan == other.rowspan
                    && family == other.family && firstPart == other.firstPart
                    && partCount == other.partCount;
        }
    };

    // Rows are banded as the page bands them when it takes the grid.
    MNPageGrid(int border, int cellpadding, const QColor &alternateRowColour = QColor());

    int border() const { return m_border; }
    int cellpadding() const { return m_cellpadding; }

    // The first rows and columns that head the others (a matrix's names):
    // a printout repeats them on every page that shows the rest.
    void setHeadings(int rows, int columns)
    {
        m_headingRows = qMax(0, rows);
        m_headingColumns = qMax(0, columns);
    }
    int headingRows() const { return m_headingRows; }
    int headingColumns() const { return m_headingColumns; }

    void addRow();
    // As MNHTMLDocument::addStyledCell with the page font, top alignment
    // and no size, italics or underline; a width only in per cent, and the
    // borders put in front of the cell's style.
    void addCell(const QString &text, const QString &align, const QColor &textColour,
                 const QColor &background, bool bold, int colspan = 0,
                 quint8 borders = NoBorder, int widthPercent = -1);
    // As MNHTMLDocument::addStyledCell with the font's family, weight and
    // style, top alignment and no size.
    void addFontCell(const QString &text, const QString &align, const QColor &textColour,
                     const QColor &background, const QFont &font, bool bold, int colspan = 0);
    // The last cell's spans.
    void setSpans(int colspan, int rowspan);
    // The font the page's calls would give a cell (see addFontCell).
    QFont cellFont(const Cell &cell) const;
    // Appended to the last cell.
    void addBreak();
    void addBoldText(const QString &text);
    void addSpace();
    void addSpan(const QString &text, const QColor &background);
    void addText(const QString &text);
    // The last cell's parts go inside its formatting (see Cell::partsInText).
    void setPartsInText();

    // "", "left", "center", "right".
    static const QList<QString> &alignNames();
    // What the borders put in front of a cell's style.
    static QString borderStyle(quint8 borders);
    static QString widthText(int percent) { return QString::number(percent) + QLatin1Char('%'); }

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

    // The same rows, cells and bands: a page built again from an unchanged
    // plan draws as it did.
    bool operator==(const MNPageGrid &other) const;
    bool operator!=(const MNPageGrid &other) const { return !(*this == other); }

    // Appends rows [from, to) to tbody as the builder's calls would.
    void writeRows(MNHTMLDocument &page, QDomElement tbody, int from, int to) const;

private:
    int m_border;
    int m_cellpadding;
    int m_headingRows = 0;
    int m_headingColumns = 0;
    QColor m_alternateRowColour;
    int m_columns = 0;
    QList<int> m_rowStarts;
    QList<Cell> m_cells;
    QList<Part> m_parts;
};

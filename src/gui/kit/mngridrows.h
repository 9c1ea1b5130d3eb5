// The rows of a page's grids in a text document: each row is one block
// holding one object character, which this sizes and paints. Qt's own
// tables take tens of microseconds a cell to lay out; a row here costs
// about what one short line of text does, so reports of a hundred thousand
// cells show in well under a second. Cells wrap their words, keep their
// colours and borders, and a printed page breaks only between rows. A grid
// in a table's cell (a chart's column) is one object instead, as wide as
// its content, drawing only the rows in sight.
#pragma once

#include "mnpagegrid.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QTextObjectInterface>

#include <memory>

class MNHTMLDocument;
class QTextCursor;
class QTextDocument;

class MNGridRows : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    static constexpr int kObjectType = QTextFormat::UserObject + 41;

    explicit MNGridRows(QObject *parent = nullptr);
    ~MNGridRows() override;

    // Replaces each grid marker paragraph of document (set from
    // page.toStringWithGridMarkers()) by the grid's rows; the grids are kept
    // for as long as the document shows them.
    void show(const MNHTMLDocument &page, QTextDocument &document);
    // Whether the rows shown are those of page's grids, cell for cell.
    bool showsGridsOf(const MNHTMLDocument &page) const;
    // Lets document (a copy of the shown one, for printing) draw the rows.
    void attach(QTextDocument &document);
    bool isEmpty() const { return m_grids.isEmpty(); }

    // Takes the grids of other, a document's shown rows, to draw a copy of
    // that document laid out for paper: their layout for the paper leaves
    // the shown one alone.
    void takeGridsOf(const MNGridRows &other);
    // The copy gained count blocks before its grids (a blank it starts with).
    void moveBlocks(int count);
    // Whether a grid has heading rows that a printout repeats.
    bool hasHeadedGrid() const;
    // Whether a grid stands in a table's cell as one object (see unfold).
    bool hasNestedGrid() const;
    // On a copy this draws (see takeGridsOf): each grid standing in a cell
    // becomes a table of one column, a row of it for each of the grid's, so
    // a printed page breaks between rows.
    void unfold(QTextDocument &document);
    // For paper, on a copy this draws (see takeGridsOf), laid out at its text
    // width: each grid with heading rows goes into a table of one column
    // whose heading rows start every page the grid runs on to. A headed grid
    // wider than the text is cut into bands of columns no wider than it, each
    // band led by the heading columns, all bands with the same rows. Returns
    // the number of bands (1 when no grid needs more).
    int paginate(QTextDocument &document);
    // The band of columns the banded grids draw, from 0.
    void setBand(int band);

    // The plain text of [from, to) of document as toPlainText gives it,
    // with each row written as its cells separated by tabs.
    QString text(const QTextDocument &document, int from, int to) const;

    QSizeF intrinsicSize(QTextDocument *document, int position,
                         const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override;

private:
    struct Words;
    struct Grid;
    Grid *gridAt(const QTextFormat &format);
    int rowAt(const QTextDocument &document, int position, const QTextFormat &format) const;
    // The measured words of a cell, cached by content.
    const Words &words(Grid &grid, int cellIndex);
    void prepareColumns(Grid &grid, QTextDocument *document);
    // The words of every cell measured, and each column's widths.
    void measure(Grid &grid, QTextDocument *document);
    // Column edges for a table width; stretched, spare width is shared out.
    static void layColumns(Grid &grid, qreal width, bool stretched);
    // A grid in a cell: its columns as wide as their content.
    void prepareNested(Grid &grid, QTextDocument *document);
    // A grid in a cell drawn whole: its rows' tops at its width.
    void prepareRowTops(Grid &grid);
    qreal rowHeight(Grid &grid, int row);
    void drawRow(QPainter *painter, Grid &grid, int row, const QRectF &rect);
    // The bands of a headed grid at the document's width; the count.
    int prepareBands(Grid &grid, QTextDocument *document);
    // A banded row's height: its tallest cell in any band.
    qreal bandedRowHeight(Grid &grid, int row);
    // The height of a cell's words wrapped at width.
    qreal cellHeight(Grid &grid, int cellIndex, qreal width);
    // Draws words [from, to) of a cell as one line in reading order.
    static void drawBidiLine(QPainter *painter, const Grid &grid, const Words &content, int from,
                             int to, qreal left, qreal top, qreal width, const QString &align,
                             const QColor &colour);

    // At the cursor, a table of one column whose rows each hold one of the
    // grid's rows, the first headingRows repeated on every page; padded, the
    // cells hold the grid's inset above and below its rows, as a page's
    // table in a cell does.
    void insertRowTable(QTextCursor &cursor, Grid &grid, int index, int headingRows, bool padded);
    // A word's width in a font, measured once.
    qreal advance(const QFont &font, bool bold, const QString &text);

    QList<std::shared_ptr<Grid>> m_grids;
    static constexpr qsizetype kMaxAdvances = 200000;
    QHash<QString, qreal> m_advances[2];
    QFont m_measuredFonts[2];
};

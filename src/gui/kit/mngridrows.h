// The rows of a page's grids in a text document: each row is one block
// holding one object character, which this sizes and paints. Qt's own
// tables take tens of microseconds a cell to lay out; a row here costs
// about what one short line of text does, so reports of a hundred thousand
// cells show in well under a second. Cells wrap their words, keep their
// colours and borders, and a printed page breaks only between rows.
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
    // Lets document (a copy of the shown one, for printing) draw the rows.
    void attach(QTextDocument &document);
    bool isEmpty() const { return m_grids.isEmpty(); }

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
    // Draws words [from, to) of a cell as one line in reading order.
    static void drawBidiLine(QPainter *painter, const Grid &grid, const Words &content, int from,
                             int to, qreal left, qreal top, qreal width, const QString &align,
                             const QColor &colour);

    QList<std::shared_ptr<Grid>> m_grids;
};

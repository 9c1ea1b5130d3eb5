/*
 * Draws a printout's pages as a grid of small cells and turns clicks into page numbers. Painting,
 * clicking and the size hint all take their geometry from MNPrintPages with the same counts and
 * aspect. Every move and every hit goes through moveTo, which stores the page, repaints and emits
 * currentPageChanged.
 */
#include "mnpreviewnavlabel.h"

#include "mnprintpages.h"

#include <QMouseEvent>
#include <QPainter>

MNPreviewNavLabel::MNPreviewNavLabel(QWidget *parent) : QLabel(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void MNPreviewNavLabel::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void MNPreviewNavLabel::setGrid(int across, int down, double aspect)
{
    m_across = across > 0 ? across : 1;
    m_down = down > 0 ? down : 1;
    if (aspect > 0.0)
        m_aspect = aspect;
    // With page 6 of a 3 x 2 grid current, a change to 2 x 2 makes page 4 the current one.
    if (pageCount() < m_currentPage)
        m_currentPage = pageCount();
    updateGeometry();
    update();
}

void MNPreviewNavLabel::moveTo(int page)
{
    m_currentPage = page;
    update();
    emit currentPageChanged(m_currentPage);
}

void MNPreviewNavLabel::moveLeft()
{
    moveTo(m_currentPage - 1);
}

void MNPreviewNavLabel::moveRight()
{
    moveTo(m_currentPage + 1);
}

void MNPreviewNavLabel::moveUp()
{
    // Pages are numbered row by row, so one row is m_across pages: with 3 across, page 5 moves up
    // to page 2.
    moveTo(m_currentPage - m_across);
}

void MNPreviewNavLabel::moveDown()
{
    moveTo(m_currentPage + m_across);
}

QSize MNPreviewNavLabel::sizeHint() const
{
    return MNPrintPages::navigatorSizeHint(width(), height(), m_across, m_down, m_aspect);
}

void MNPreviewNavLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    const MNPrintPages::Grid grid =
            MNPrintPages::navigatorGrid(width(), height(), m_across, m_down, m_aspect);
    const QPoint at = event->position().toPoint();
    const int page = MNPrintPages::pageAt(grid, m_across, m_down, at.x(), at.y());
    // A click beside the grid gives no positive page number and changes nothing.
    if (page > 0)
        moveTo(page);
}

void MNPreviewNavLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    // An outline drawn with a pen reaches one pixel past the width and height it is given, so the
    // grid is laid out one pixel smaller to keep its right and bottom lines inside the label.
    const int w = qMax(0, width() - 1);
    const int h = qMax(0, height() - 1);
    const MNPrintPages::Grid grid = MNPrintPages::navigatorGrid(w, h, m_across, m_down, m_aspect);
    QPainter painter(this);
    painter.setPen(m_colour);
    painter.setBrush(m_colour);
    painter.drawRect(rect());
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    const int gridWidth = m_across * grid.cellWidth;
    const int gridHeight = m_down * grid.cellHeight;
    painter.drawRect(grid.left, grid.top, gridWidth, gridHeight);
    for (int i = 0; i <= m_across; ++i) {
        const int x = grid.left + i * grid.cellWidth;
        painter.drawLine(x, grid.top, x, grid.top + gridHeight);
    }
    for (int j = 0; j <= m_down; ++j) {
        const int y = grid.top + j * grid.cellHeight;
        painter.drawLine(grid.left, y, grid.left + gridWidth, y);
    }
    if (m_currentPage >= 1) {
        // Page numbers start at 1, cells at 0: with 3 across, page 5 gives column 4 % 3 = 1 and
        // row 4 / 3 = 1, the middle cell of the second row.
        const int column = (m_currentPage - 1) % m_across;
        const int row = (m_currentPage - 1) / m_across;
        painter.fillRect(grid.left + column * grid.cellWidth, grid.top + row * grid.cellHeight,
                         grid.cellWidth, grid.cellHeight, Qt::black);
    }
}

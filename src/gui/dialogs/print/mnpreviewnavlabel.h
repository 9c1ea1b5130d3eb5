// The page map of the print preview: across x down cells of the page's
// shape, the current page filled black. A click picks a page.
#pragma once

#include <QColor>
#include <QLabel>

class MNPreviewNavLabel : public QLabel
{
    Q_OBJECT
public:
    explicit MNPreviewNavLabel(QWidget *parent = nullptr);

    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_across * m_down; }
    int across() const { return m_across; }
    int down() const { return m_down; }
    void setColour(const QColor &colour);
    // Counts below 1 count as 1; an aspect (page width / height) that is not
    // positive keeps the previous one. The current page stays within the
    // grid. Emits nothing.
    void setGrid(int across, int down, double aspect);

    // One page in reading order or one row; the navigator's arrows keep
    // these within the pages.
    void moveLeft();
    void moveRight();
    void moveUp();
    void moveDown();

    QSize sizeHint() const override;

signals:
    void currentPageChanged(int page);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void moveTo(int page);

    int m_across = 1;
    int m_down = 1;
    int m_currentPage = 1;
    double m_aspect = 1.0;
    QColor m_colour = Qt::gray;
};

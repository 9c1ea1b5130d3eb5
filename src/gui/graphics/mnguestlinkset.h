// The link lines the floor plan's proximity and distancing displays draw:
// one straight, half transparent line between the seats of two guests, kept
// in a list so that they can be counted and removed at once. A line deleted
// with the scene's other items leaves the list by itself.
#pragma once

#include <QColor>
#include <QList>

class MNGraphicsScene;
class MNGuest;
class QGraphicsItem;

class MNGuestLinkSet
{
public:
    explicit MNGuestLinkSet(MNGraphicsScene *scene);
    ~MNGuestLinkSet();
    MNGuestLinkSet(const MNGuestLinkSet &) = delete;
    MNGuestLinkSet &operator=(const MNGuestLinkSet &) = delete;

    // Nothing when either guest has no seat the scene shows.
    void add(MNGuest *first, MNGuest *second, const QColor &colour, int widthOffset);
    int count() const { return int(m_lines.size()); }
    const QList<QGraphicsItem *> &lines() const { return m_lines; }
    void clear();

    // Called by a line as it is deleted.
    void forget(QGraphicsItem *line);

private:
    MNGraphicsScene *m_scene;
    QList<QGraphicsItem *> m_lines;
};

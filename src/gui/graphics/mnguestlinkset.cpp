/*
 * Draws lines between guests' seats and keeps a list of them that stays correct whoever deletes a
 * line. add() both lists a line and hands it to the scene, which then owns it; a line deleted
 * elsewhere reports back through forget(), while clear() deletes the lines itself without that
 * report.
 */
#include "mnguestlinkset.h"

#include "mngraphicsscene.h"
#include "mnseatgraphicsitem.h"

#include <QGraphicsLineItem>
#include <QPen>

namespace {

const double kLinkZ = 9999.0;

class LinkLineItem : public QGraphicsLineItem
{
public:
    LinkLineItem(MNGuestLinkSet *owner, const QLineF &line)
        : QGraphicsLineItem(line), m_owner(owner)
    {
    }
    ~LinkLineItem() override
    {
        if (m_owner)
            m_owner->forget(this);
    }
    void detach() { m_owner = nullptr; }

private:
    MNGuestLinkSet *m_owner;
};

} // namespace

MNGuestLinkSet::MNGuestLinkSet(MNGraphicsScene *scene) : m_scene(scene) { }

MNGuestLinkSet::~MNGuestLinkSet()
{
    clear();
}

void MNGuestLinkSet::add(MNGuest *first, MNGuest *second, const QColor &colour, int widthOffset)
{
    MNSeatGraphicsItem *from = m_scene->seatItemOfGuest(first);
    MNSeatGraphicsItem *to = m_scene->seatItemOfGuest(second);
    if (!from || !to)
        return;
    QColor penColour = colour;
    penColour.setAlpha(128);
    QPen pen(QBrush(penColour), 5 + widthOffset, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    // The end points are read once from the seats' scene positions, so after a seat moves its
    // lines have to be added anew.
    auto *line = new LinkLineItem(this, QLineF(from->scenePos(), to->scenePos()));
    line->setPen(pen);
    line->setZValue(kLinkZ);
    m_lines.append(line);
    m_scene->addItem(line);
}

void MNGuestLinkSet::clear()
{
    const QList<QGraphicsItem *> lines = m_lines;
    // The member list is emptied and each line detached before its delete, so that no destructor
    // calls forget() while the lines are being removed.
    m_lines.clear();
    for (QGraphicsItem *line : lines) {
        static_cast<LinkLineItem *>(line)->detach();
        delete line;
    }
}

void MNGuestLinkSet::forget(QGraphicsItem *line)
{
    m_lines.removeOne(line);
}

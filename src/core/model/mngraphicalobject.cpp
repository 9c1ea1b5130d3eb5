/*
 * Keeps an element's position, z and angle on top of its MNObject data; each setter stores the
 * value as given and calls touch(), even when it is the same.
 */
#include "mngraphicalobject.h"

MNGraphicalObject::MNGraphicalObject(const QString &id, const QString &notes,
                                     const QPointF &position, double z, int angle)
    : MNObject(id, notes), m_position(position), m_z(z), m_angle(angle)
{
}

// The base is built from the id and notes alone, as for a new object.
MNGraphicalObject::MNGraphicalObject(const MNGraphicalObject &other)
    : MNObject(other.id(), other.notes()),
      m_position(other.m_position),
      m_z(other.m_z),
      m_angle(other.m_angle)
{
}

MNGraphicalObject::~MNGraphicalObject() = default;

QPointF MNGraphicalObject::position() const
{
    return m_position;
}

void MNGraphicalObject::setPosition(const QPointF &position)
{
    m_position = position;
    touch();
}

double MNGraphicalObject::z() const
{
    return m_z;
}

void MNGraphicalObject::setZ(double z)
{
    m_z = z;
    touch();
}

int MNGraphicalObject::angle() const
{
    return m_angle;
}

void MNGraphicalObject::setAngle(int angle)
{
    m_angle = angle;
    touch();
}

// A plan element with a place on the floor plan: tables and the drawing
// objects (shapes, texts, pictures, walls, colour keys).
#pragma once

#include "mnobject.h"

#include <QPointF>

class MNGraphicalObject : public MNObject
{
public:
    // position is in plan units, angle in whole degrees.
    MNGraphicalObject(const QString &id, const QString &notes, const QPointF &position, double z,
                      int angle);
    MNGraphicalObject(const MNGraphicalObject &other);
    MNGraphicalObject &operator=(const MNGraphicalObject &other) = default;
    ~MNGraphicalObject() override;

    virtual QPointF position() const;
    virtual void setPosition(const QPointF &position);
    virtual double z() const;
    virtual void setZ(double z);
    virtual int angle() const;
    virtual void setAngle(int angle);

private:
    QPointF m_position;
    double m_z = 0.0;
    int m_angle = 0;
};

// Where a table's top, seats and place markers lie on a picture pane, for
// every table shape. Lengths are plan units in the table item's own
// coordinates: origin at the table's centre, x to the right, y downwards,
// before the table is turned. Like every table size, it takes pi as 3.142.
#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

class MNTable;

struct MNSeatPlace
{
    QPointF position;
    // Where the seat faces, in whole degrees: 0 above the table facing down,
    // 90 right of it, 180 below, 270 left; on an arc the angle of the place.
    int angle = 0;
};

// A place setting or seat number painted on the table top.
struct MNPlaceMarker
{
    QPointF position;
    double angle = 0.0;
    int seat = 0;
};

// Where a label goes: the whole table (section -1) or one section of an
// E-shaped table.
struct MNTableLabelBox
{
    QRectF rect;
    int section = -1;
};

class MNTableGeometry
{
public:
    // chairSize in metres, as the plan keeps it.
    MNTableGeometry(const MNTable &table, double chairSize);

    double width() const { return m_width; }
    double depth() const { return m_depth; }
    double chairSize() const { return m_chair; }

    QRectF objectRect() const;
    // One place per seat, in seat order. Rows of seats move up by a quarter
    // chair for the symbols that draw only the seat's front half.
    QList<MNSeatPlace> seatPlaces(int seatDisplayMode) const;
    // One marker per seat, in seat order; none for rows of seats.
    QList<MNPlaceMarker> placeMarkers() const;
    // The table top as drawn; empty for the old head-table codes.
    QPainterPath outline() const;
    // What a click must hit, given the item's bounding rectangle.
    QPainterPath hitShape(const QRectF &boundingRect) const;
    // None for rows of seats.
    QList<MNTableLabelBox> labelBoxes() const;

    // The plate radius of a place setting, 0.1 m.
    static double plateRadius();
    static double radians(double degrees);
    static double degrees(double radians);
    // Half away from zero.
    static int wholeDegrees(double degrees);
    // Whether a curved end or row of seats with the curve (whole degrees)
    // follows an arc; a curve whose arc has no finite radius counts as
    // straight.
    static bool isArcCurve(int curve);

private:
    class PlaceList;
    struct Prong
    {
        int section = 0;
        double right = 0.0;
        double width = 0.0;
        double length = 0.0;
    };
    // The prongs of an E-shaped table from the rightmost one leftwards.
    QList<Prong> prongs() const;
    double spineDepth() const;
    void collectPlaces(PlaceList &list, int seatDisplayMode) const;

    const MNTable &m_table;
    double m_chairMetres;
    double m_width;
    double m_depth;
    double m_chair;
};

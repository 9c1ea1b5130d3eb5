// The drawing items of a stationery design: texts with substitution fields
// and pictures, placed by their centre on one card or label. Lengths are
// millimetres from the card's top-left corner; rotations whole degrees.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class MNPixmap;
class MNStationeryDocument;

class MNStationeryDrawingItem
{
public:
    enum Kind { Text = 0, UserImage = 1, YouAreHere = 2, ColourSpot = 3, GuestImage = 4 };

    MNStationeryDrawingItem(double x, double y, int rotation);
    virtual ~MNStationeryDrawingItem();

    // A new item of the same kind and settings for target, selected flag
    // and identity included; a user image pools its picture in target.
    virtual MNStationeryDrawingItem *clone(MNStationeryDocument &target) const = 0;
    // Who the item is, kept by its copies in undo steps; never given to
    // another item in the same run.
    quint64 identity() const { return m_identity; }
    void setIdentity(quint64 identity) { m_identity = identity; }
    static quint64 newIdentity();
    virtual int type() const = 0;
    virtual void setSelected(bool selected) { m_selected = selected; }
    virtual bool isSelected() const { return m_selected; }
    virtual double x() const { return m_x; }
    virtual double y() const { return m_y; }
    // The size when upright, in millimetres.
    virtual void naturalSize(double &width, double &height) const = 0;
    virtual bool contains(double px, double py) const;
    virtual void moveBy(double dx, double dy);
    virtual void setRotation(int degrees) { m_rotation = degrees; }
    virtual int rotation() const { return m_rotation; }
    virtual void setPosition(double x, double y);
    // Nothing to show: the canvas neither hits nor keeps such an item.
    virtual bool isEmpty() const = 0;
    virtual bool hasFields() const = 0;
    // The raw text with its substitution fields; empty for pictures.
    virtual QString text() const;

protected:
    void copyBaseTo(MNStationeryDrawingItem &copy) const;

private:
    double m_x;
    double m_y;
    int m_rotation;
    bool m_selected = false;
    quint64 m_identity;
};

class MNStationeryTextDrawingItem : public MNStationeryDrawingItem
{
public:
    // Millimetres per point of the text's design size.
    static constexpr double MillimetresPerPoint = 0.34861111111111115;

    MNStationeryTextDrawingItem(double x, double y, int rotation, const QColor &colour,
                                const QString &text, const QFont &font, int alignment,
                                bool wordWrap, bool html);

    MNStationeryDrawingItem *clone(MNStationeryDocument &target) const override;
    int type() const override { return Text; }
    void naturalSize(double &width, double &height) const override;
    bool contains(double px, double py) const override;
    bool isEmpty() const override { return m_text.isEmpty(); }
    bool hasFields() const override;
    QString text() const override { return m_text; }

    void setText(const QString &text)
    {
        m_text = text;
        m_measured = false;
    }
    QFont font() const { return m_font; }
    void setFont(const QFont &font)
    {
        m_font = font;
        m_measured = false;
    }
    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour) { m_colour = colour; }
    // Qt::AlignLeft (1), Qt::AlignRight (2) or Qt::AlignHCenter (4): which
    // point of the text the position is.
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment) { m_alignment = alignment; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }
    bool isHtml() const { return m_html; }
    void setHtml(bool on) { m_html = on; }
    int pointSize() const { return m_font.pointSize(); }
    void setPointSize(int size)
    {
        m_font.setPointSize(size);
        m_measured = false;
    }
    bool isBold() const { return m_font.weight() > 500; }
    void setBold(bool on)
    {
        m_font.setWeight(on ? QFont::Bold : QFont::Normal);
        m_measured = false;
    }
    bool isItalic() const { return m_font.style() != QFont::StyleNormal; }
    void setItalic(bool on)
    {
        m_font.setStyle(on ? QFont::StyleItalic : QFont::StyleNormal);
        m_measured = false;
    }
    bool isUnderline() const { return m_font.underline(); }
    void setUnderline(bool on)
    {
        m_font.setUnderline(on);
        m_measured = false;
    }
    // naturalSize and the number of lines it holds.
    void measure(double &width, double &height, double &lines) const;

private:
    QString m_text;
    QFont m_font;
    int m_alignment;
    QColor m_colour;
    bool m_wordWrap;
    bool m_html;
    // The text laid out once for its text and font: every paint and every
    // hit test of a design of thousands of texts asks for it.
    mutable bool m_measured = false;
    mutable double m_measuredWidth = 0;
    mutable double m_measuredHeight = 0;
    mutable double m_measuredLines = 0;
};

// The picture kinds: a width and a height.
class MNStationeryImageDrawingItem : public MNStationeryDrawingItem
{
public:
    MNStationeryImageDrawingItem(double x, double y, int rotation, double width, double height);

    void naturalSize(double &width, double &height) const override;
    bool hasFields() const override { return false; }
    virtual double width() const { return m_width; }
    virtual void setWidth(double width) { m_width = width; }
    virtual double height() const { return m_height; }
    virtual void setHeight(double height) { m_height = height; }
    // Resizing keeps the aspect ratio.
    virtual bool isConstrained() const { return false; }
    // The picture comes from the plan for each record, not from a file.
    virtual bool isAutomatic() const { return true; }
    // Shows the colours of a guest property.
    virtual bool hasField() const { return false; }
    // Offers round or square pictures.
    virtual bool hasShape() const { return false; }

protected:
    void copyImageTo(MNStationeryImageDrawingItem &copy) const;

private:
    double m_width;
    double m_height;
};

// A picture of the design's pool; the design owns the picture.
class MNStationeryUserImageDrawingItem : public MNStationeryImageDrawingItem
{
public:
    MNStationeryUserImageDrawingItem(double x, double y, int rotation, MNPixmap *picture,
                                     double width, double height, bool constrained);

    MNStationeryDrawingItem *clone(MNStationeryDocument &target) const override;
    int type() const override { return UserImage; }
    bool isEmpty() const override { return !m_image; }
    bool isConstrained() const override { return m_constrained; }
    bool isAutomatic() const override { return false; }
    virtual void setConstrained(bool on) { m_constrained = on; }
    virtual MNPixmap *image() const { return m_image; }
    void setImage(MNPixmap *picture) { m_image = picture; }

private:
    MNPixmap *m_image;
    bool m_constrained;
};

// The floor plan with the record's guests or table marked.
class MNStationeryYouAreHereImageDrawingItem : public MNStationeryImageDrawingItem
{
public:
    MNStationeryYouAreHereImageDrawingItem(double x, double y, int rotation, double width,
                                           double height);

    MNStationeryDrawingItem *clone(MNStationeryDocument &target) const override;
    int type() const override { return YouAreHere; }
    bool isEmpty() const override { return false; }
};

// Circles in the colours a guest property gives the record's guest.
class MNStationeryColourSpotDrawingItem : public MNStationeryImageDrawingItem
{
public:
    MNStationeryColourSpotDrawingItem(double x, double y, int rotation, double width,
                                      double height, const QString &fieldName);

    MNStationeryDrawingItem *clone(MNStationeryDocument &target) const override;
    int type() const override { return ColourSpot; }
    bool isEmpty() const override { return false; }
    bool hasField() const override { return true; }
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name) { m_fieldName = name; }

private:
    QString m_fieldName;
};

// The pictures of the record's guests side by side.
class MNStationeryGuestImageDrawingItem : public MNStationeryImageDrawingItem
{
public:
    MNStationeryGuestImageDrawingItem(double x, double y, int rotation, double width,
                                      double height, bool circular);

    MNStationeryDrawingItem *clone(MNStationeryDocument &target) const override;
    int type() const override { return GuestImage; }
    bool isEmpty() const override { return false; }
    bool hasShape() const override { return true; }
    bool isCircular() const { return m_circular; }
    void setCircular(bool on) { m_circular = on; }

private:
    bool m_circular;
};

// Checks of the icons list rows draw: the square a view gives them and what a
// row icon shows in it.
#pragma once

#include <QAbstractItemView>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

// The square in which the view draws its rows' icons: its icon size, else
// the style's small icon size.
inline QSize rowIconSize(const QAbstractItemView &view)
{
    if (view.iconSize().isValid())
        return view.iconSize();
    const int side = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
    return QSize(side, side);
}

// A picture of one colour.
inline QPixmap filledPixmap(int width, int height, const QColor &colour)
{
    QPixmap picture(width, height);
    picture.fill(colour);
    return picture;
}

// The icon as the view draws it in a row.
inline QImage rowIconImage(const QIcon &icon, const QAbstractItemView &view)
{
    const QSize size = rowIconSize(view);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size));
    return image;
}

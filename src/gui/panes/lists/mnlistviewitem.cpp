#include "mnlistviewitem.h"

#include <QCache>
#include <QPainter>
#include <QPixmap>

namespace {

const Qt::ItemFlags kRowFlags = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;

// The side of the panes' own icons.
constexpr int kIconSide = 32;

} // namespace

QIcon MNListViewItem::pictureIcon(const QPixmap &picture)
{
    if (picture.isNull())
        return QIcon();
    // Rows are refilled often and share a few pictures: each one's icon is
    // made once, and all its rows share it.
    static QCache<qint64, QIcon> icons(256);
    if (const QIcon *known = icons.object(picture.cacheKey()))
        return *known;
    // A view never draws an icon larger than its picture: a 4-pixel picture
    // would take 4 pixels and move the row's text out of line.
    QIcon icon;
    if (picture.width() == picture.height() && picture.width() >= kIconSide) {
        icon = QIcon(picture);
    } else {
        const int side = qMax(kIconSide, qMax(picture.width(), picture.height()));
        const QPixmap fitted =
                picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmap square(side, side);
        square.fill(Qt::transparent);
        {
            QPainter painter(&square);
            painter.drawPixmap((side - fitted.width()) / 2, (side - fitted.height()) / 2, fitted);
        }
        icon = QIcon(square);
    }
    icons.insert(picture.cacheKey(), new QIcon(icon));
    return icon;
}

MNListViewItem::MNListViewItem(int type) : QTreeWidgetItem(type)
{
    setFlags(kRowFlags);
}

MNListViewItem::MNListViewItem(QTreeWidget *parent, int type) : QTreeWidgetItem(parent, type)
{
    setFlags(kRowFlags);
}

MNListViewItem::MNListViewItem(QTreeWidgetItem *parent, int type) : QTreeWidgetItem(parent, type)
{
    setFlags(kRowFlags);
}

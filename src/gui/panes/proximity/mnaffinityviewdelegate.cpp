#include "mnaffinityviewdelegate.h"

#include "mnaffinitytable.h"
#include "mnguest.h"
#include "mnsignalblocker.h"
#include "mnwidgethelpers.h"

#include <QComboBox>
#include <QIcon>
#include <QPainter>

#include <algorithm>

MNAffinityViewDelegate::MNAffinityViewDelegate(MNAffinityTable *grid)
    : MNDelegate(grid), m_grid(grid)
{
}

bool MNAffinityViewDelegate::isLockedDiagonal(const QModelIndex &index) const
{
    return !m_grid->diagonalEditable() && index.row() == index.column();
}

QRect MNAffinityViewDelegate::iconRect(const QRect &cell)
{
    const int side = std::min({ cell.width(), cell.height(), 16 });
    if (side <= 0)
        return QRect();
    // The same margin on both sides of each direction: an odd spare pixel
    // stays inside the target, one pixel wider or taller than the side.
    const int dx = (cell.width() - side) / 2;
    const int dy = (cell.height() - side) / 2;
    return cell.adjusted(dx, dy, -dx, -dy);
}

void MNAffinityViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    // Only the level is drawn: no text and no selection or focus decoration.
    if (isLockedDiagonal(index)) {
        const bool current = index == m_grid->currentIndex();
        painter->fillRect(option.rect, current ? highlightColour() : alternateBaseColour());
        return;
    }
    const int level = m_grid->proximityAt(index.row(), index.column());
    if (level == MNGuest::Neutral)
        return;
    const QPixmap icon = MNGuest::proximityIcon(level);
    const QRect target = iconRect(option.rect);
    if (icon.isNull() || target.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(target, icon);
    painter->restore();
}

QWidget *MNAffinityViewDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                              const QModelIndex &index) const
{
    if (isLockedDiagonal(index))
        return nullptr;
    QComboBox *combo = createComboEditor(parent);
    // Arrow and Return keys in the open list move to the neighbouring cell.
    combo->installEventFilter(m_grid);
    return combo;
}

void MNAffinityViewDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    // Filling must not look like a choice, which would commit at once.
    MNSignalBlocker blocker(combo);
    combo->clear();
    for (int level : MNGuest::proximityOrder())
        combo->addItem(QIcon(MNGuest::proximityIcon(level, true)), MNGuest::proximityName(level));
    int position = MNGuest::proximityToIndex(m_grid->proximityAt(index.row(), index.column()));
    if (position < 0)
        position = MNGuest::proximityToIndex(MNGuest::Neutral);
    combo->setCurrentIndex(position);
}

void MNAffinityViewDelegate::setModelData(QWidget *editor, QAbstractItemModel *,
                                          const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    m_grid->setProximityAt(index.row(), index.column(),
                           MNGuest::proximityFromIndex(combo->currentIndex()));
}

// Paints each cell of a proximity grid as the icon of its level and edits it
// with a list of the six levels. The grid records a chosen level in the plan
// with its own undo step; the delegate never touches the plan.
#pragma once

#include "mndelegate.h"

#include <QRect>

class MNAffinityTable;

class MNAffinityViewDelegate : public MNDelegate
{
    Q_OBJECT
public:
    // The grid is also the parent.
    explicit MNAffinityViewDelegate(MNAffinityTable *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

    // Where a level's icon goes in a cell: centred, the cell less the same
    // margin on either side, the margins leaving the shorter side (at most
    // 16 pixels), or a pixel more where the spare is odd.
    static QRect iconRect(const QRect &cell);

private:
    // A cell pairing a guest with himself, which holds no level.
    bool isLockedDiagonal(const QModelIndex &index) const;

    MNAffinityTable *m_grid;
};

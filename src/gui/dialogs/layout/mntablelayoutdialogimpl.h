// The "Table Layout" dialog: lays the selected tables out on a grid (so many
// across and down, a spacing, aligned or offset rows, filled from a corner,
// by rows or columns, typewriter or snake) in a preview of the floor plan.
// The plan is not touched; the caller applies tablePositions().
#pragma once

#include "mndialog.h"
#include "mntablelayoutgrid.h"

#include <QList>
#include <QPair>
#include <QPointF>

#include <memory>

class MNDocument;
class MNTable;
class QGraphicsItem;
class QGraphicsPathItem;
class QGraphicsScene;

namespace Ui {
class MNTableLayoutDialog;
}

class MNTableLayoutDialogImpl : public MNDialog
{
    Q_OBJECT
public:
    // tableIndexes: positions in the plan's table list, at least two.
    MNTableLayoutDialogImpl(QWidget *parent, MNDocument *document, QList<int> tableIndexes);
    ~MNTableLayoutDialogImpl() override;

    // Each laid-out table with its new position (plan units), in layout order.
    QList<QPair<MNTable *, QPointF>> tablePositions() const;
    // The grid the controls now describe, spacings in plan units.
    MNTableLayoutGrid grid() const;
    QString helpTopic() const override;

    // An order arrow: a fraction of the way from from to to, centred, with
    // a two-stroke head.
    static QGraphicsPathItem *createOrderArrow(const QPointF &from, const QPointF &to,
                                               const QColor &colour, double headLength,
                                               double fraction);

protected slots:
    void updateFromNumAcross();
    void updateFromNumDown();
    void updateFromGridSize();
    void updateTablesFromControls();
    void tableOrderClicked();
    void scalePreview();
    void calculateXSnap();
    void calculateYSnap();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setInitialValues();
    double spacingX() const;
    double spacingY() const;
    void clearArrows();
    QString number(double value) const;

    std::unique_ptr<Ui::MNTableLayoutDialog> m_ui;
    MNDocument *m_document;
    QGraphicsScene *m_scene = nullptr;
    QList<MNTable *> m_tables;
    QList<QGraphicsItem *> m_items;
    QList<QGraphicsPathItem *> m_arrows;
    bool m_snap = false;
    double m_snapSize = 0.0;
    int m_unit = 0;
};

// The view of the Floor Plan pane, over the floor plan scene it owns for the
// whole run.
#pragma once

#include "mngraphicsview.h"

class MNFloorPlanGraphicsScene;

class MNFloorPlanGraphicsView : public MNGraphicsView
{
    Q_OBJECT
public:
    MNFloorPlanGraphicsView(QWidget *parent, MNDocument *document);
    ~MNFloorPlanGraphicsView() override;

    MNFloorPlanGraphicsScene *floorPlanScene() const { return m_floorPlanScene; }

    void zoomToFit() override;
    QString viewName() const override { return QStringLiteral("floor_plan"); }
    void clearView() override;

protected:
    QString emptyHint() const override;

private:
    MNFloorPlanGraphicsView(QWidget *parent, MNDocument *document, MNFloorPlanGraphicsScene *scene);

    MNFloorPlanGraphicsScene *m_floorPlanScene;
};

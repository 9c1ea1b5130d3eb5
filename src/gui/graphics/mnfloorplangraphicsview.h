// The view of the Floor Plan pane, over the floor plan scene it owns for the
// whole run.
#pragma once

#include "mngraphicsview.h"

class MNFloorPlanGraphicsScene;
class MNWallDlgImpl;
class MNWallDrawingFilter;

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

    // Wall drawing: the "Insert Line" window, and the presses, moves,
    // double-clicks and Escape that draw a wall while it is open.
public:
    void openWallWindow();
    void closeWallWindow();
    bool isWallWindowOpen() const { return m_wallWindow != nullptr; }
    MNWallDlgImpl *wallWindow() const { return m_wallWindow; }

protected slots:
    void wallDlgPropertyChanged();
    void wallDlgDestroyed();

private:
    friend class MNWallDrawingFilter;
    // Each answers whether the event was a wall-drawing step.
    bool wallMousePress(QMouseEvent *event);
    void wallMouseMove(QMouseEvent *event);
    bool wallMouseDoubleClick(QMouseEvent *event);
    bool wallEscape();

    MNWallDlgImpl *m_wallWindow = nullptr;
    MNWallDrawingFilter *m_wallDrawingFilter = nullptr;
};

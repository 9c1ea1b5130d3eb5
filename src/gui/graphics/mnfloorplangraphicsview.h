// The view of the Floor Plan pane, over the floor plan scene it owns for the
// whole run.
#pragma once

#include "mngraphicsview.h"

class MNFloorPlanGraphicsScene;
class MNRenameTablesWindow;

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

    // ---- Renumbering tool: each table clicked while its window is open gets
    // the window's next name; all of it is one undo step.
public:
    // Opens the window at the view's top-left corner, or shows it again.
    // False when the shell offers none.
    bool openRenameTablesWindow();
    void closeRenameTablesWindow();
    MNRenameTablesWindow *renameTablesWindow() const { return m_renameTablesWindow; }
    // The table at a point of the viewport gets the next name.
    void renameTableAt(const QPoint &viewportPos);

public slots:
    void renameTablesDlgDestroyed();

private:
    MNRenameTablesWindow *m_renameTablesWindow = nullptr;
    QObject *m_renameClickFilter = nullptr;
    // Taken at the first name that changes while the window is open.
    bool m_renameUndoTaken = false;
};

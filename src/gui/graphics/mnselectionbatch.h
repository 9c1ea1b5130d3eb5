// Opened round a change that removes, rebuilds or reselects a scene's items:
// an item that goes while selected leaves the selection quietly, and the
// selection changes made through the calls below wait as well; the last
// batch of the scene to close announces the selection once, when it changed.
// A large selection going item by item would otherwise have every pane look
// at it once per item.
#pragma once

class QGraphicsItem;
class QGraphicsScene;

class MNSelectionBatch
{
public:
    explicit MNSelectionBatch(QGraphicsScene *scene);
    ~MNSelectionBatch();
    MNSelectionBatch(const MNSelectionBatch &) = delete;
    MNSelectionBatch &operator=(const MNSelectionBatch &) = delete;

    static bool isOpen(const QGraphicsScene *scene);
    // Selection changes of the scenes' and views' own code: within a batch
    // they wait for its announcement, otherwise they are announced at once.
    static void clearSelection(QGraphicsScene *scene);
    static void setSelected(QGraphicsItem *item, bool selected);
    // An item about to leave its scene, deleted or taken out.
    static void itemLeaving(QGraphicsItem *item);

private:
    QGraphicsScene *m_scene;
};

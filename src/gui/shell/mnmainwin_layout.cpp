// The floor plan's objects: inserting and editing shapes, texts and
// pictures, the fill picker the dialogs show, its texture dialog, the
// sections dialog of the table dialog, previews, and laying tables out.
#include "mnmainwinimpl.h"

#include "mnbusylock.h"
#include "mndocument.h"
#include "mneshapedtabledlgimpl.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplanobjects.h"
#include "mngradientwidgetimpl.h"
#include "mngraphicsitem.h"
#include "mnimagedlgimpl.h"
#include "mnnewitemswarning.h"
#include "mnpanetabs.h"
#include "mnshapedlgimpl.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntablelayoutdialogimpl.h"
#include "mntextdlgimpl.h"
#include "mntexturedlgimpl.h"
#include "mnundostack.h"

#include <QApplication>
#include <QPointer>

MNFillPicker *MNMainWinImpl::createFillPicker(QWidget *parent)
{
    return new MNGradientWidgetImpl(parent);
}

bool MNMainWinImpl::editTextureFill(QWidget *parent, MNDocument *document, MNGradient &fill)
{
    MNTextureDlgImpl dialog(parent, document, fill);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    fill = dialog.gradient();
    return true;
}

bool MNMainWinImpl::insertNewShape()
{
    return runInsertCommand(InsertKind::Shapes, [this] {
        MNShapeDlgImpl dialog(this, m_document.get());
        dialog.exec();
    });
}

bool MNMainWinImpl::insertNewText()
{
    return runInsertCommand(InsertKind::Texts, [this] {
        MNTextDlgImpl dialog(this, m_document.get());
        dialog.exec();
    });
}

bool MNMainWinImpl::insertNewImage()
{
    return runInsertCommand(InsertKind::Images, [this] {
        MNImageDlgImpl dialog(this, m_document.get());
        dialog.exec();
    });
}

// The floor plan's items reach these while no busy task's window is up; the
// lock keeps other commands out while the dialog runs. A double-click holds
// no command lock: each ends through the unchanged-step check itself.
bool MNMainWinImpl::editShape(MNShape *shape)
{
    if (!shape || !m_document->shapes().contains(shape))
        return false;
    MNBusyLock lock;
    {
        MNShapeDlgImpl dialog(this, m_document.get(), shape);
        dialog.exec();
    }
    settlePlanChanges();
    return true;
}

bool MNMainWinImpl::editText(MNText *text)
{
    if (!text || !m_document->texts().contains(text))
        return false;
    MNBusyLock lock;
    {
        MNTextDlgImpl dialog(this, m_document.get(), text);
        dialog.exec();
    }
    settlePlanChanges();
    return true;
}

bool MNMainWinImpl::editImage(MNFloorPlanImage *image)
{
    if (!image || !m_document->floorPlanImages().contains(image))
        return false;
    MNBusyLock lock;
    {
        MNImageDlgImpl dialog(this, m_document.get(), image);
        dialog.exec();
    }
    settlePlanChanges();
    return true;
}

void MNMainWinImpl::newFloorPlanObjectPlaced(MNGraphicalObject *object,
                                             const MNFreePlaces::Result &place)
{
    MNFloorPlanGraphicsScene *scene =
            m_topPane ? m_topPane->getFloorPlanView()->floorPlanScene() : nullptr;
    if (scene && object) {
        scene->clearSelection();
        if (MNGraphicsItem *item = scene->findObjectItem(object))
            item->setSelected(true);
    }
    updateActionsOnViewChange();
    warnAboutNewItems(place.overlapping, place.outside);
}

bool MNMainWinImpl::editTableSections(QWidget *parent, MNDocument *document,
                                      QList<MNSection> &sections, int unit, double &overallWidth,
                                      double &overallDepth)
{
    MNEShapedTableDlgImpl dialog(parent, document, &sections, unit);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    overallWidth = dialog.totalSizeAcross(unit);
    overallDepth = dialog.totalSizeDown(unit);
    return true;
}

QGraphicsScene *MNMainWinImpl::createFloorPlanPreviewScene(QObject *owner, MNDocument *document)
{
    const MNFloorPlanGraphicsScene *floorPlan =
            m_topPane ? m_topPane->getFloorPlanView()->floorPlanScene() : nullptr;
    if (document == m_document.get()) {
        // The live plan's preview (the table layout) shows plain chairs and
        // spaces its tables as the floor plan does.
        MNFloorPlanGraphicsScene *scene =
                MNFloorPlanGraphicsScene::createFloorPlanScene(owner, true, document);
        scene->setParent(owner);
        if (floorPlan && floorPlan->tableSpacing() != 0) {
            scene->setTableSpacing(floorPlan->tableSpacing());
            scene->updateOnRefresh();
        }
        return scene;
    }
    // A plan of the dialog's own shows its seats as the floor plan does.
    auto *scene = new MNFloorPlanGraphicsScene(owner, document);
    if (floorPlan)
        scene->setSeatDisplay(floorPlan->seatDisplay());
    scene->updateOnRefresh();
    return scene;
}

QRectF MNMainWinImpl::floorPlanPreviewRect(const QGraphicsScene *scene) const
{
    if (const auto *floorPlan = qobject_cast<const MNFloorPlanGraphicsScene *>(scene))
        return floorPlan->itemsBoundingRect(false, true);
    return MNShellServices::floorPlanPreviewRect(scene);
}

QGraphicsItem *MNMainWinImpl::floorPlanPreviewItem(QGraphicsScene *scene,
                                                   const MNGraphicalObject *object) const
{
    auto *floorPlan = qobject_cast<MNFloorPlanGraphicsScene *>(scene);
    return floorPlan && object ? floorPlan->findObjectItem(object) : nullptr;
}

bool MNMainWinImpl::layoutTables(const QList<MNTable *> &tables)
{
    QList<int> indexes;
    for (MNTable *table : tables) {
        const int index = m_document->tables().indexOf(table);
        if (index >= 0 && !indexes.contains(index))
            indexes << index;
    }
    if (indexes.size() < 2)
        return false;
    MNCommandLock lock;
    if (!lock.acquired())
        return false;
    // "Table Order..." in the dialog reorders the plan within this command:
    // OK keeps it in the layout's one step; Cancel takes it back.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    addUndoCheckpoint(tr("Layout tables"));
    QList<QPair<MNTable *, QPointF>> positions;
    bool accepted = false;
    {
        MNTableLayoutDialogImpl dialog(this, m_document.get(), indexes);
        accepted = dialog.exec() == QDialog::Accepted;
        if (accepted)
            positions = dialog.tablePositions();
    }
    if (!accepted) {
        if (undoStack()->revertCommand())
            afterUndoRestore(focus);
        return true;
    }
    // Stored together, where the layout put them: one rescoring for the lot.
    QList<QPair<MNGraphicalObject *, QPointF>> stored;
    for (const auto &placed : positions)
        stored.append(qMakePair(placed.first, placed.second));
    m_document->setExactObjectPositions(stored);
    // The floor plan shows the tables where they now are: nothing rebuilds
    // it, and a table dragged later stores the place its picture shows.
    if (MNFloorPlanGraphicsScene *scene =
                m_topPane ? m_topPane->getFloorPlanView()->floorPlanScene() : nullptr) {
        for (const auto &placed : positions) {
            if (MNTableGraphicsItem *item = scene->findTableItem(placed.first))
                item->setPos(placed.first->position());
        }
    }
    updateActionsOnViewChange();
    return true;
}

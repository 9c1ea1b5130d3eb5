// A stand-in for the main window in the floor-plan object dialog tests: it
// records undo steps and the objects handed over for selecting, and gives the
// dialogs the real fill picker.
#pragma once

#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mngradientwidgetimpl.h"
#include "mngraphicsitem.h"
#include "mnstubshell.h"

#include <QStringList>

#include <functional>
#include <memory>

// Tests drive a dialog and then read the public members to see what reached the shell. The shell
// owns the document the dialogs work on, so a dialog has to be gone before its shell is.
class MNLayoutDlgTestShell : public MNStubShell
{
public:
    MNDocument *getDocument() const override { return m_document.get(); }
    MNDocument &doc() { return *m_document; }
    void addUndoCheckpoint(const QString &label) override { undoLabels << label; }

    MNFillPicker *createFillPicker(QWidget *parent) override
    {
        return new MNGradientWidgetImpl(parent);
    }
    // The placement result is ignored; the object pointer is kept in call order and stays owned by
    // others.
    void newFloorPlanObjectPlaced(MNGraphicalObject *object, const MNFreePlaces::Result &) override
    {
        selected << object;
    }
    QGraphicsScene *createFloorPlanPreviewScene(QObject *owner, MNDocument *document) override
    {
        auto *scene = new MNFloorPlanGraphicsScene(owner, document);
        scene->updateOnRefresh();
        return scene;
    }
    // A scene of another class gives null here, as the cast fails.
    QGraphicsItem *floorPlanPreviewItem(QGraphicsScene *scene,
                                        const MNGraphicalObject *object) const override
    {
        auto *floorPlan = qobject_cast<MNFloorPlanGraphicsScene *>(scene);
        return floorPlan ? floorPlan->findObjectItem(object) : nullptr;
    }
    // Every dialog but the table order one counts as missing, and that one too until a test sets
    // tableOrderDialog.
    bool isDialogAvailable(MNShellDialog dialog) const override
    {
        return dialog == MNShellDialog::TableOrder && bool(tableOrderDialog);
    }
    // Calling an empty std::function would throw, so without a callback this returns false.
    bool runTableOrderDialog() override { return tableOrderDialog && tableOrderDialog(); }
    QString getImageFolder() const override { return imageFolder; }
    void setImageFolder(const QString &path) override { imageFolder = path; }
    QString getTextureFolder() const override { return textureFolder; }
    void setTextureFolder(const QString &path) override { textureFolder = path; }

    QStringList undoLabels;
    std::function<bool()> tableOrderDialog;
    QList<MNGraphicalObject *> selected;
    QString imageFolder;
    QString textureFolder;

private:
    // Made with the shell, so getDocument() is never null and doc() can dereference it.
    std::unique_ptr<MNDocument> m_document = std::make_unique<MNDocument>();
};

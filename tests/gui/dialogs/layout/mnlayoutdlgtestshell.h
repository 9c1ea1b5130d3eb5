// A stand-in for the main window in the floor-plan object dialog tests: it
// records undo steps and the objects handed over for placing, and gives the
// dialogs the real fill picker.
#pragma once

#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mngradientwidgetimpl.h"
#include "mngraphicsitem.h"
#include "mnshellservices.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class MNLayoutDlgTestShell : public QMainWindow, public MNShellServices
{
public:
    QMainWindow *shellWindow() override { return this; }
    MNDocument *getDocument() const override { return m_document.get(); }
    MNDocument &doc() { return *m_document; }
    void addUndoCheckpoint(const QString &label) override { undoLabels << label; }
    void setProgressPercent(int, bool) override { }
    void setProgress(int, int) override { }
    MNView *getActiveView() const override { return nullptr; }
    void setActiveView(MNView *) override { }
    bool isFloorPlanViewVisible() const override { return false; }
    QAction *commandAction(MNCommand) const override { return nullptr; }
    bool savePlan() override { return false; }
    bool openPlanFile(const QString &, bool, bool) override { return false; }
    void applyChangedPreferences(QWidget *, PreferencesPage) override { }
    bool shuffleGuests(const QList<MNGuest *> &, int, bool) override { return false; }
    void showSuggestionMenu(QMenu *) override { }
    void checkForAddGuestBalloonTip() override { }

    MNFillPicker *createFillPicker(QWidget *parent) override
    {
        return new MNGradientWidgetImpl(parent);
    }
    QPointF newFloorPlanObjectCentre(const MNDocument *) const override { return centre; }
    void placeNewFloorPlanObject(MNGraphicalObject *object, double margin,
                                 const QPointF &at) override
    {
        placed << object;
        placedMargin = margin;
        placedAt = at;
    }
    QGraphicsScene *createFloorPlanPreviewScene(QObject *owner, MNDocument *document) override
    {
        auto *scene = new MNFloorPlanGraphicsScene(owner, document);
        scene->updateOnRefresh();
        return scene;
    }
    QGraphicsItem *floorPlanPreviewItem(QGraphicsScene *scene,
                                        const MNGraphicalObject *object) const override
    {
        auto *floorPlan = qobject_cast<MNFloorPlanGraphicsScene *>(scene);
        return floorPlan ? floorPlan->findObjectItem(object) : nullptr;
    }
    bool isDialogAvailable(MNShellDialog dialog) const override
    {
        return dialog == MNShellDialog::TableOrder && bool(tableOrderDialog);
    }
    bool runTableOrderDialog() override { return tableOrderDialog && tableOrderDialog(); }
    QString getImageFolder() const override { return imageFolder; }
    void setImageFolder(const QString &path) override { imageFolder = path; }
    QString getTextureFolder() const override { return textureFolder; }
    void setTextureFolder(const QString &path) override { textureFolder = path; }

    QStringList undoLabels;
    std::function<bool()> tableOrderDialog;
    QPointF centre = QPointF(500, 400);
    QList<MNGraphicalObject *> placed;
    double placedMargin = 0;
    QPointF placedAt;
    QString imageFolder;
    QString textureFolder;

private:
    std::unique_ptr<MNDocument> m_document = std::make_unique<MNDocument>();
};

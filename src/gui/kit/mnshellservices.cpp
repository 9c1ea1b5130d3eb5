/*
 * Gives the shell's services their defaults and joins the rest of the program to the running
 * shell. The optional services do nothing here and answer false, null, zero or empty, so a shell
 * overrides just those it offers. The undo services are real: they look up the history of the
 * current document on each call and do nothing when there is none. The free functions at file
 * scope find the shell through shellServices() and check that a service is available before they
 * use it.
 */
#include "mnshellservices.h"

#include "mnbusylock.h"
#include "mndocument.h"
#include "mnmessages.h"
#include "mnundostack.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QStringList>
#include <QWidget>

// A checkpoint goes only to the document the shell has open. A call for another document, or for
// none, is dropped, so it cannot add a step to the wrong history.
void MNShellServices::addUndoCheckpointFor(const MNDocument *document, const QString &label)
{
    if (document && document == getDocument())
        addUndoCheckpoint(label);
}

// Pairs with continueUndoStepFor(): a caller keeps this number and hands it back later to go on
// with the same step. Without a history it is 0.
quint64 MNShellServices::currentUndoStep() const
{
    const MNUndoStack *history = MNUndoStack::of(getDocument());
    return history ? history->currentStep() : 0;
}

// The document is compared with the current one because step numbers come from the current
// document's history and mean nothing in another.
void MNShellServices::continueUndoStepFor(const MNDocument *document, quint64 step)
{
    if (document && document == getDocument()) {
        if (MNUndoStack *history = MNUndoStack::of(document))
            history->continueStep(step);
    }
}

QList<QAction *> MNShellServices::proximityActions() const
{
    QList<QAction *> actions;
    for (MNCommand command :
         { MNCommand::ProximityLoves, MNCommand::ProximityLikes, MNCommand::ProximityCouples,
           MNCommand::ProximityNeutral, MNCommand::ProximityDislikes, MNCommand::ProximityHates }) {
        // A command without an action is skipped, so the list may be shorter than the commands
        // asked for. Its order is kept, from loves to hates, but a position in it does not
        // identify a command.
        if (QAction *action = commandAction(command))
            actions.append(action);
    }
    return actions;
}

// With this default, printing and help count as unavailable: isPrintingAvailable(),
// printThroughShell(), isHelpAvailable() and showHelpTopic() all ask here first. A shell that
// overrides runPrintDialog() or the member showHelpTopic() must also answer true here for its
// dialog.
bool MNShellServices::isDialogAvailable(MNShellDialog) const
{
    return false;
}

bool MNShellServices::editGuest(MNGuest *)
{
    return false;
}

bool MNShellServices::editGroup(MNGroup *)
{
    return false;
}

bool MNShellServices::editTable(MNTable *)
{
    return false;
}

bool MNShellServices::insertNewGuestIntoGroup(MNGroup *)
{
    return false;
}

bool MNShellServices::changeGroupOfGuests(const QList<MNGuest *> &)
{
    return false;
}

bool MNShellServices::runTableOrderDialog()
{
    return false;
}

bool MNShellServices::postDroppedData(const QMimeData *)
{
    return false;
}

MNFillPicker *MNShellServices::createFillPicker(QWidget *)
{
    return nullptr;
}

bool MNShellServices::hasTableSectionsDialog() const
{
    return false;
}

// The sections and the two numbers are passed by reference for the dialog to change; here they
// stay as the caller set them.
bool MNShellServices::editTableSections(QWidget *, MNDocument *, QList<MNSection> &, int, double &,
                                        double &)
{
    return false;
}

bool MNShellServices::hasCustomSeatsDialog() const
{
    return false;
}

bool MNShellServices::editCustomSeatNumbers(QWidget *, const MNCustomSeatsRequest &, QStringList &)
{
    return false;
}

void MNShellServices::newTablesPlaced(const QList<MNTable *> &, const MNFreePlaces::Result &) { }

void MNShellServices::checkForAddTableBalloonTip() { }
void MNShellServices::checkShowAddTablesBalloonTip() { }
// The guarded form of settlePlanChanges(): a document that is not the current one leaves the
// history alone.
void MNShellServices::settlePlanChangesFor(const MNDocument *document)
{
    if (document && document == getDocument())
        settlePlanChanges();
}

MNRenameTablesWindow *MNShellServices::createRenameTablesWindow(QWidget *)
{
    return nullptr;
}

MNMagnificationWindow *MNShellServices::createMagnificationWindow(QWidget *, int, double)
{
    return nullptr;
}

MNBackgroundSizingWindow *MNShellServices::createBackgroundSizingWindow(QWidget *, int)
{
    return nullptr;
}

bool MNShellServices::runFeatureMeasurementDialog(QWidget *, MNFeatureMeasurement &)
{
    return false;
}

bool MNShellServices::runDimensionsDialog(QWidget *, MNDocument *, bool *)
{
    return false;
}

void MNShellServices::updateSelectionFromDlg(bool) { }

bool MNShellServices::hasFloorPlanObjectDialogs() const
{
    return false;
}

// ---- Floor-plan objects and fills.

bool MNShellServices::hasTextureDialog() const
{
    return false;
}

bool MNShellServices::editTextureFill(QWidget *, MNDocument *, MNGradient &)
{
    return false;
}

bool MNShellServices::insertNewShape()
{
    return false;
}

bool MNShellServices::insertNewText()
{
    return false;
}

bool MNShellServices::insertNewImage()
{
    return false;
}

bool MNShellServices::editShape(MNShape *)
{
    return false;
}

bool MNShellServices::editText(MNText *)
{
    return false;
}

bool MNShellServices::editImage(MNFloorPlanImage *)
{
    return false;
}

void MNShellServices::newFloorPlanObjectPlaced(MNGraphicalObject *, const MNFreePlaces::Result &)
{
}

// An empty string stands for no remembered folder, and the setters below drop what they are given.
QString MNShellServices::getImageFolder() const
{
    return QString();
}

QString MNShellServices::getImportFolder() const
{
    return QString();
}

void MNShellServices::setImportFolder(const QString &) { }

void MNShellServices::setPlansFolder(const QString &) { }

void MNShellServices::setImageFolder(const QString &) { }

QString MNShellServices::getTextureFolder() const
{
    return QString();
}

void MNShellServices::setTextureFolder(const QString &) { }

QGraphicsScene *MNShellServices::createFloorPlanPreviewScene(QObject *, MNDocument *)
{
    return nullptr;
}

// Works for any scene, since it asks the scene for the bounds of its items. Without a scene, as
// createFloorPlanPreviewScene() returns by default, the rectangle is null.
QRectF MNShellServices::floorPlanPreviewRect(const QGraphicsScene *scene) const
{
    return scene ? scene->itemsBoundingRect() : QRectF();
}

QGraphicsItem *MNShellServices::floorPlanPreviewItem(QGraphicsScene *,
                                                     const MNGraphicalObject *) const
{
    return nullptr;
}

bool MNShellServices::layoutTables(const QList<MNTable *> &)
{
    return false;
}

MNShellServices *shellServices()
{
    // Top-level widgets exist only under a QApplication. With a plain QCoreApplication, or before
    // any application object is made, the cast gives null and there is no shell.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // MNShellServices is no QWidget, so this casts sideways to another base of the same
        // window, which needs dynamic_cast. The first window that matches is taken, and the result
        // is good only while that window lives.
        if (auto *shell = dynamic_cast<MNShellServices *>(window))
            return shell;
    }
    return nullptr;
}

// Each begin needs its endPlanCommand(). Both look up the history of the document current at the
// time of the call, so the document must not change in between.
void MNShellServices::beginPlanCommand()
{
    if (MNUndoStack *history = MNUndoStack::of(getDocument()))
        history->beginCommand();
}

bool MNShellServices::planCommandRunning() const
{
    const MNUndoStack *history = MNUndoStack::of(getDocument());
    // False when there is no history, so a caller need not tell that case from an idle one.
    return history && history->inCommand();
}

void MNShellServices::endPlanCommand()
{
    if (MNUndoStack *history = MNUndoStack::of(getDocument()))
        history->endCommand();
}

void MNShellServices::settlePlanChanges()
{
    if (MNUndoStack *history = MNUndoStack::of(getDocument()))
        history->settle();
}

void MNShellServices::viewChoiceChanged()
{
    if (MNUndoStack *history = MNUndoStack::of(getDocument()))
        history->viewStateChanged();
}
bool MNShellServices::runColoursAndFontsDialog(QWidget *, MNDocument *, int, const QString &)
{
    return false;
}

void openColoursAndFonts(QWidget *parent, MNDocument *document, int page,
                         const QString &colouring)
{
    // Asked before the lock below is taken, so a second request while the program is busy ends in
    // a message and not in a second dialog.
    if (isApplicationBusy()) {
        showApplicationBusyMessage();
        return;
    }
    MNShellServices *shell = shellServices();
    if (!shell || !document)
        return;
    // Held until the function returns, which is after the dialog has closed.
    MNBusyLock lock;
    shell->runColoursAndFontsDialog(parent, document, page, colouring);
}

QPrinter *MNShellServices::getPrinter() const
{
    return nullptr;
}

// Separate from the availability of the print dialog: a shell may offer the dialog on a machine
// without a printer, and printThroughShell() tells the user so.
bool MNShellServices::isPrinterUsable() const
{
    return false;
}

bool MNShellServices::runPrintDialog(QWidget *, MNPrintable *, MNDocument *)
{
    return false;
}

QString MNShellServices::askPrintFileName(QWidget *)
{
    return QString();
}

int MNShellServices::printerPageWidth() const
{
    return 0;
}

bool MNShellServices::editHeaderFooter(QWidget *, MNHeaderFooter &, const QString &)
{
    return false;
}

bool isPrintingAvailable()
{
    MNShellServices *services = shellServices();
    return services && services->isDialogAvailable(MNShellDialog::Print);
}

bool printThroughShell(QWidget *parent, MNPrintable *printable, MNDocument *document)
{
    MNShellServices *services = shellServices();
    // A missing shell, dialog or printable fails without a message. Only after these checks is a
    // missing printer reported, since then the request itself could have been met.
    if (!services || !services->isDialogAvailable(MNShellDialog::Print) || !printable)
        return false;
    if (!services->isPrinterUsable()) {
        showCriticalMessage(QCoreApplication::translate(
                                    "MNShellServices",
                                    "No printer detected. Please install a printer and re-start "
                                    "Mensaro."),
                            QCoreApplication::translate("MNShellServices", "OK"));
        return false;
    }
    return services->runPrintDialog(parent, printable, document);
}

void MNShellServices::checkStationeryBarcodeIds() { }

QString MNShellServices::getStationeryFolder() const
{
    return QString();
}

void MNShellServices::setStationeryFolder(const QString &) { }

bool MNShellServices::runStationeryLayoutDialog(QWidget *, MNDocument *, MNStationeryLayout &,
                                                int &)
{
    return false;
}

bool MNShellServices::runVisualizationColoursDialog(QWidget *, MNDocument *, const QString &)
{
    return false;
}

bool MNShellServices::runBulkEditProximities(QWidget *, MNDocument *, int)
{
    return false;
}

// The text, colour and font are passed by reference and keep their values when the answer is
// false.
bool MNShellServices::editVduTitleFooter(QWidget *, const QString &, QString &, QColor &, QFont &)
{
    return false;
}

bool MNShellServices::showHelpTopic(const QString &)
{
    return false;
}

bool isHelpAvailable()
{
    const MNShellServices *services = shellServices();
    return services && services->isDialogAvailable(MNShellDialog::Help);
}

bool showHelpTopic(const QString &topic)
{
    MNShellServices *services = shellServices();
    // The checks run from left to right, so the shell is not asked for an empty topic or when it
    // has no help. The last call is the member of the same name, not this function again.
    return services && !topic.isEmpty() && services->isDialogAvailable(MNShellDialog::Help)
            && services->showHelpTopic(topic);
}
void MNShellServices::highlightGuestsOnFloorPlan(const QList<MNGuest *> &) { }
bool MNShellServices::choosePlans(QWidget *, const QString &, QStringList &)
{
    return false;
}

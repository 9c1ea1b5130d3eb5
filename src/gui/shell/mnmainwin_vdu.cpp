// The proximity pages' bulk edits, the scrolling chart's title dialog and
// check-in at the door.
#include "mnbulkeditcustomproximitydialogimpl.h"
#include "mnbulkeditproximitydialogimpl.h"
#include "mnbusylock.h"
#include "mncheckindlgimpl.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnpanetabs.h"
#include "mndocument.h"
#include "mnmainwinimpl.h"
#include "mntitlefooterdlgimpl.h"

// A negative customFieldIndex opens the general dialog; zero and above open the custom one with
// the index handed on, so 0 is a real field. False means no document, a refused lock or a dialog
// not accepted, and the caller cannot tell which.
bool MNMainWinImpl::runBulkEditProximities(QWidget *parent, MNDocument *document,
                                           int customFieldIndex)
{
    if (!document)
        return false;
    MNCommandLock lock;
    if (!lock.acquired())
        return false;
    if (customFieldIndex < 0) {
        MNBulkEditProximityDialogImpl dialog(parent ? parent : this, document);
        return dialog.exec() == QDialog::Accepted;
    }
    MNBulkEditCustomProximityDialogImpl dialog(parent ? parent : this, document,
                                               customFieldIndex);
    return dialog.exec() == QDialog::Accepted;
}

// The three references work both ways: they fill the dialog and are overwritten together only on
// acceptance, so a cancelled dialog leaves the caller's values as they were.
bool MNMainWinImpl::editVduTitleFooter(QWidget *parent, const QString &caption, QString &text,
                                       QColor &colour, QFont &font)
{
    MNTitleFooterDlgImpl dialog(parent ? parent : this, caption, text, colour, font);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.text();
    colour = dialog.colour();
    font = dialog.font();
    return true;
}

void MNMainWinImpl::highlightGuestsOnFloorPlan(const QList<MNGuest *> &guests)
{
    // A request made while the floor plan is out of sight is dropped, not kept for later.
    if (!m_topPane || !isFloorPlanViewVisible())
        return;
    if (MNFloorPlanGraphicsScene *scene = m_topPane->getFloorPlanView()->floorPlanScene())
        scene->highlightGuests(guests);
}

void MNMainWinImpl::fileCheckIn()
{
    // Declared before the dialog, the lock outlives it and covers the whole modal run.
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    MNCheckInDlgImpl dialog(this, m_document.get());
    dialog.exec();
}

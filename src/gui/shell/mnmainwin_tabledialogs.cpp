// The dialogs that change several tables at once, the table order, the
// floor plan's renumbering tool and the guest and group choosers.
#include "mnmainwinimpl.h"

#include "mnbusylock.h"
#include "mndocument.h"
#include "mnedittablecolourdlgimpl.h"
#include "mnedittableseatsdlgimpl.h"
#include "mnedittablesizedlgimpl.h"
#include "mngroupselectiondlgimpl.h"
#include "mnguestselectiondlgimpl.h"
#include "mnrenametablesdlgimpl.h"
#include "mntableorderimpl.h"

// Opens the modal dialogs that work on several tables, guests or groups. Each is made on the stack
// with the window and the document, and changes the plan itself: no result of exec is read. Only
// editTableColour checks for a busy window and an empty selection; the others leave such checks to
// their callers.
void MNMainWinImpl::editTableColour()
{
    if (refuseIfBusy())
        return;
    const QList<MNTable *> tables = selectedTables();
    if (tables.isEmpty())
        return;
    // Taken after both early returns and held until the dialog closes.
    MNBusyLock lock;
    MNEditTableColourDlgImpl dialog(this, m_document.get(), tables, defaultTableFill());
    dialog.exec();
}

void MNMainWinImpl::runTablesDialog(bool seats, const QList<MNTable *> &tables)
{
    if (seats) {
        MNEditTableSeatsDlgImpl dialog(this, m_document.get(), tables);
        dialog.exec();
    } else {
        MNEditTableSizeDlgImpl dialog(this, m_document.get(), tables);
        dialog.exec();
    }
}

void MNMainWinImpl::runTableOrderDialogItself()
{
    MNTableOrderImpl dialog(this, m_document.get());
    dialog.exec();
}

// Made on the heap and returned without being shown, so it outlives this call.
MNRenameTablesWindow *MNMainWinImpl::createRenameTablesWindow(QWidget *parent)
{
    return new MNRenameTablesDlgImpl(parent);
}

void MNMainWinImpl::updateSelectionFromDlg(bool guests)
{
    if (guests) {
        MNGuestSelectionDlgImpl dialog(this, m_document.get());
        dialog.exec();
    } else {
        MNGroupSelectionDlgImpl dialog(this, m_document.get());
        dialog.exec();
    }
}

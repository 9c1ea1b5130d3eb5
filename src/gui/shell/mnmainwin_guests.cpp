// The guest commands of the main window: insert a guest, a couple, a family
// or friends, edit a guest or a group, insert a guest into a group.
#include "mnmainwinimpl.h"

#include "mnbusylock.h"
#include "mndocument.h"
#include "mnguestdlgimpl.h"
#include "mnguestfamilydlgimpl.h"

void MNMainWinImpl::insertNewGuest()
{
    runInsertCommand(InsertKind::Guests, [this] {
        MNGuestDlgImpl dialog(this, m_document.get());
        dialog.exec();
    });
}

void MNMainWinImpl::insertNewGuestCouple()
{
    runInsertCommand(InsertKind::Guests, [this] {
        MNGuestFamilyDlgImpl dialog(this, m_document.get(), MNGuestFamilyDlgImpl::Couple);
        dialog.exec();
    });
}

void MNMainWinImpl::insertNewGuestFamily()
{
    runInsertCommand(InsertKind::Guests, [this] {
        MNGuestFamilyDlgImpl dialog(this, m_document.get(), MNGuestFamilyDlgImpl::Family);
        dialog.exec();
    });
}

void MNMainWinImpl::insertNewGuestFriends()
{
    runInsertCommand(InsertKind::Guests, [this] {
        MNGuestFamilyDlgImpl dialog(this, m_document.get(), MNGuestFamilyDlgImpl::Friends);
        dialog.exec();
    });
}

bool MNMainWinImpl::insertNewGuestIntoGroup(MNGroup *group)
{
    if (!group || !m_document->groupList().contains(group))
        return false;
    return runInsertCommand(InsertKind::Guests, [this, group] {
        MNGuestDlgImpl dialog(this, group, m_document.get());
        dialog.exec();
    });
}

bool MNMainWinImpl::editGuest(MNGuest *guest)
{
    if (!guest || !m_document->guestList().contains(guest))
        return false;
    // Edit > Properties reaches here holding the busy lock already.
    MNBusyLock lock;
    {
        MNGuestDlgImpl dialog(this, m_document.get(), guest);
        dialog.exec();
    }
    // A double-click holds no command lock: it ends here.
    settlePlanChanges();
    return true;
}

bool MNMainWinImpl::editGroup(MNGroup *group)
{
    if (!group || !m_document->groupList().contains(group))
        return false;
    MNBusyLock lock;
    {
        MNGuestDlgImpl dialog(this, m_document.get(), group);
        dialog.exec();
    }
    settlePlanChanges();
    return true;
}

// The main window's bulk guest editing and event data: the Guest Property
// menu, custom fields, find and replace, change group, the multi-level sort
// of the guests pane, event information and numbers and budget.
#include "mnmainwinimpl.h"

#include "mnbusylock.h"
#include "mnchangegroupdlgimpl.h"
#include "mncustomfieldsdlgimpl.h"
#include "mndocument.h"
#include "mnguestproperty.h"
#include "mnguestviewfilterimpl.h"
#include "mninfodlgimpl.h"
#include "mnmultieditguestproperties.h"
#include "mnnumbersandbudgetdlgimpl.h"
#include "mnreplacedlgimpl.h"
#include "mnsortguestsdlgimpl.h"
#include "ui_mnmainwin.h"

#include <QMenu>

// Binds the window's guest editing entries to guest properties and runs the bulk-editing and event
// dialogs. Creating the menus gives each fixed entry a property id, and often a value, then walks
// the finished menus to collect the entries enabled and disabled with the selection. The sort
// registration hands the guests pane a callback that converts its sort keys for the dialog and
// back. The menu commands take the command lock first and give up without it, while changing group
// relies on a caller that already holds the lock and the undo step.
void MNMainWinImpl::createGuestPropertyMenus()
{
    // A second call must not bind the same actions again, so an existing object ends it here.
    if (m_multiEdit)
        return;
    m_multiEdit = std::make_unique<MNMultiEditGuestProperties>(this, m_document.get(),
                                                               m_ui->m_editGuestPropertyMenu);
    MNMultiEditGuestProperties *menu = m_multiEdit.get();
    using P = MNGuestProperty;
    menu->addChooseAction(m_ui->m_editFirstNameAction, P::FirstNameId);
    menu->addChooseAction(m_ui->m_editLastNameAction, P::LastNameId);
    menu->addChooseAction(m_ui->m_editDisplayNameAction, P::DisplayNameId);
    menu->addChooseAction(m_ui->m_editNotesAction, P::NotesId);
    menu->addChooseAction(m_ui->m_editGuestWorkPhoneAction, P::WorkPhoneId);
    menu->addChooseAction(m_ui->m_editGuestHomePhoneAction, P::HomePhoneId);
    menu->addChooseAction(m_ui->m_editGuestMobilePhoneAction, P::MobileId);
    menu->addChooseAction(m_ui->m_editGuestEmailAction, P::EmailId);
    menu->addYesNoActions(m_ui->m_editAnonYesAction, m_ui->m_editAnonNoAction,
                          m_ui->m_editAnonChooseAction, P::AnonId);
    menu->addYesNoActions(m_ui->m_editVIPYesAction, m_ui->m_editVIPNoAction,
                          m_ui->m_editVIPChooseAction, P::VipId);
    menu->addYesNoActions(m_ui->m_editLockedYesAction, m_ui->m_editLockedNoAction,
                          m_ui->m_editLockedChooseAction, P::LockedId);
    menu->addValueAction(m_ui->m_editGenderUndefinedAction, P::GenderId, 0);
    menu->addValueAction(m_ui->m_editGenderMaleAction, P::GenderId, 1);
    menu->addValueAction(m_ui->m_editGenderFemaleAction, P::GenderId, 2);
    menu->addChooseAction(m_ui->m_editGenderChooseAction, P::GenderId);
    menu->addValueAction(m_ui->m_editAgeAdultAction, P::AgeId, 0);
    menu->addValueAction(m_ui->m_editAgeChildAction, P::AgeId, 1);
    menu->addChooseAction(m_ui->m_editAgeChooseAction, P::AgeId);
    menu->addValueAction(m_ui->m_editRSVPUnsetAction, P::RsvpId, 0);
    // The values do not follow the menu's order: Sent is 2 and stands before Accepted, which is 1.
    // Renumbering them to match the menu would set the wrong answer on guests.
    menu->addValueAction(m_ui->m_editRSVPSentAction, P::RsvpId, 2);
    menu->addValueAction(m_ui->m_editRSVPAcceptedAction, P::RsvpId, 1);
    menu->addValueAction(m_ui->m_editRSVPDeclinedAction, P::RsvpId, 3);
    menu->addValueAction(m_ui->m_editRSVPCancelledAction, P::RsvpId, 4);
    menu->addValueAction(m_ui->m_editRSVPArrivedAction, P::RsvpId, 5);
    menu->addChooseAction(m_ui->m_editRSVPChooseAction, P::RsvpId);
    menu->setTitleMenu(m_ui->m_editTitleMenu);
    menu->setSuffixMenu(m_ui->m_editSuffixMenu);
    menu->setMealMenu(m_ui->m_editMealMenu);
    menu->setSpecialMenu(m_ui->m_editSpecialReqMenu);
    menu->setImageMenu(m_ui->m_editGuestImageMenu);

    // The fixed entries are commands of the window, enabled with the menu
    // when the active pane has selected guests. The submenus filled from the
    // plan (Custom, and those rebuilt as they open) delete their entries
    // whenever they are remade, so none of theirs is kept here.
    QList<QMenu *> menus { m_ui->m_editGuestPropertyMenu };
    // Submenus join the end of the list as they are met, so nested ones are reached too and the
    // loop ends when none is left.
    while (!menus.isEmpty()) {
        const QList<QAction *> actions = menus.takeFirst()->actions();
        for (QAction *action : actions) {
            // An action that opens a submenu is not collected itself; just the entries inside it
            // are.
            if (QMenu *sub = action->menu()) {
                if (sub != menu->customMenu())
                    menus << sub;
            } else if (action->parent() == this
                       && menu->actionValue(action).first != MNGuestProperty::InvalidId) {
                // An entry gets here when the window is its parent and the menu knows a property
                // for it, so it must be bound above before this walk.
                m_commandActions.insert(action);
                m_guestPropertyEntries << action;
            }
        }
    }
    // Custom entries come and go with the plan's fields, so the commands' state is worked out
    // again after each rebuild.
    connect(menu, &MNMultiEditGuestProperties::customMenuChanged, this,
            &MNMainWinImpl::updateActionsOnViewChange);
    updateActionsOnViewChange();
}

void MNMainWinImpl::registerGuestSortDialog()
{
    // The callback captures nothing and gets parent, document and keys with each call, so it does
    // not depend on this window staying alive.
    MNGuestViewFilterImpl::setSortGuestsDialog([](QWidget *parent, MNDocument *document,
                                                  const QStringList &columnLabels,
                                                  QList<MNSortKey> &keys) {
        QList<QPair<int, int>> levels;
        // The dialog takes 0 for ascending and 1 for descending. A key of column 3, descending,
        // goes in as (3, 1) and comes back as column 3, descending.
        for (const MNSortKey &key : std::as_const(keys))
            levels.append({ key.first, key.second == Qt::AscendingOrder ? 0 : 1 });
        MNSortGuestsDlgImpl dialog(parent, document, columnLabels, levels);
        // Cancel leaves the caller's keys untouched, as they are cleared after this test.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        keys.clear();
        // The order of levels is kept, the first staying the main key; a direction other than 0
        // counts as descending.
        for (const auto &level : dialog.sortLevels())
            keys.append(
                    { level.first, level.second == 0 ? Qt::AscendingOrder : Qt::DescendingOrder });
        return true;
    });
}

void MNMainWinImpl::fileInformation()
{
    // Being a local, the lock is held for as long as the dialog is open.
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    MNInfoDlgImpl dialog(this, m_document.get());
    dialog.exec();
}

void MNMainWinImpl::fileNumbersAndBudget()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    MNNumbersAndBudgetDlgImpl dialog(this, m_document.get());
    dialog.exec();
}

void MNMainWinImpl::editReplaceText()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    // Every Apply of one opening is one step; none when nothing was replaced.
    addUndoCheckpoint(tr("Replace text"));
    {
        // The inner block destroys the dialog before the step is settled, so the plan is judged
        // after the dialog is gone.
        MNReplaceDlgImpl dialog(this, m_document.get());
        dialog.exec();
    }
    settlePlanChanges();
}

void MNMainWinImpl::editCustomFields()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    // The panes are rebuilt with the new columns and fields.
    const KeptSelections selections = keepSelections();
    MNCustomFieldsDlgImpl dialog(this, m_document.get(), true);
    // Cancel skips the restoring, and the selections stay as they are.
    if (dialog.exec() == QDialog::Accepted)
        restoreSelections(selections);
}

bool MNMainWinImpl::changeGroupOfGuests(const QList<MNGuest *> &guests)
{
    if (guests.isEmpty())
        return false;
    // Edit > Change Group holds the busy lock and the undo step already.
    MNBusyLock lock;
    MNChangeGroupDlgImpl dialog(this, m_document.get(), guests);
    dialog.exec();
    // True says the dialog was shown, even if it was cancelled; false means there were no guests
    // to ask about.
    return true;
}

/*
 * Keeps a hash from menu actions to property and value pairs, and turns a triggered action into a
 * change on the selected guests. Entries enter the hash through record(), which also routes the
 * action's triggered signal to menuSelected(); that slot looks up its sender and hands the pair to
 * applyValue(). There the value opens the dialog, asks for a picture file first, or goes straight
 * to the document behind an undo checkpoint. Menus that are refilled must first pass through
 * forgetMenuActions(), so that the hash drops its keys before the actions go.
 */
#include "mnmultieditguestproperties.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnguestproperty.h"
#include "mnmultieditguestpropertiesdlgimpl.h"
#include "mnmultieditrules.h"
#include "mnpixmap.h"
#include "mnshellservices.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mnview.h"

#include <QAction>
#include <QFileDialog>
#include <QIcon>
#include <QMenu>

#include <limits>

namespace {

// Serves both as the visible label and as the recorded value that means "ask in the dialog", so a
// text entry that reads "..." also opens the dialog.
const QString kChoose = QStringLiteral("...");
constexpr int MaxPictures = 200;
constexpr int PictureNameLength = 18;
// Unlike ChoosePictureFile, this number is not intercepted in applyValue(); it travels on to
// setGuestsProperty() as the value.
constexpr int DefaultPicture = std::numeric_limits<int>::max();
constexpr int ChoosePictureFile = -1;

// The type is tested before the text, so a recorded bool, index or picture can never be taken for
// the "..." entry.
bool isChoose(const QVariant &value)
{
    return value.typeId() == QMetaType::QString && value.toString() == kChoose;
}

} // namespace

// The object has no QObject parent, so whoever creates it must also delete it. The first
// updateCustomFields() runs before anyone can connect to customMenuChanged, so the creator has to
// read customMenu() for the initial state.
MNMultiEditGuestProperties::MNMultiEditGuestProperties(QWidget *window, MNDocument *document,
                                                       QMenu *guestPropertyMenu)
    : QObject(nullptr),
      m_window(window),
      m_document(document),
      m_guestPropertyMenu(guestPropertyMenu)
{
    connect(m_document, &MNDocument::eventEditCustomFields, this,
            &MNMultiEditGuestProperties::updateCustomFields);
    updateCustomFields();
}

MNMultiEditGuestProperties::~MNMultiEditGuestProperties() = default;

// Recording an action again replaces its pair, and the unique connection keeps one click from
// running menuSelected() twice.
void MNMultiEditGuestProperties::record(QAction *action, int property, const QVariant &value)
{
    m_actionValues.insert(action, { property, value });
    connect(action, &QAction::triggered, this, &MNMultiEditGuestProperties::menuSelected,
            Qt::UniqueConnection);
}

void MNMultiEditGuestProperties::addChooseAction(QAction *action, int property)
{
    record(action, property, kChoose);
}

void MNMultiEditGuestProperties::addValueAction(QAction *action, int property,
                                                const QVariant &value)
{
    record(action, property, value);
}

// The two fixed answers are stored as bools, which applyValue() writes directly; only the third
// action leads to the dialog.
void MNMultiEditGuestProperties::addYesNoActions(QAction *yes, QAction *no, QAction *choose,
                                                 int property)
{
    record(yes, property, true);
    record(no, property, false);
    record(choose, property, kChoose);
}

// The menu is only remembered here and gets its entries on aboutToShow, so its contents match the
// document at the time of opening. The other menu setters work the same way.
void MNMultiEditGuestProperties::setTitleMenu(QMenu *menu)
{
    m_titleMenu = menu;
    connect(menu, &QMenu::aboutToShow, this, &MNMultiEditGuestProperties::updateTitleMenu);
}

void MNMultiEditGuestProperties::setSuffixMenu(QMenu *menu)
{
    m_suffixMenu = menu;
    connect(menu, &QMenu::aboutToShow, this, &MNMultiEditGuestProperties::updateSuffixMenu);
}

void MNMultiEditGuestProperties::setMealMenu(QMenu *menu)
{
    m_mealMenu = menu;
    connect(menu, &QMenu::aboutToShow, this, &MNMultiEditGuestProperties::updateMealMenu);
}

void MNMultiEditGuestProperties::setSpecialMenu(QMenu *menu)
{
    m_specialMenu = menu;
    connect(menu, &QMenu::aboutToShow, this, &MNMultiEditGuestProperties::updateSpecialMenu);
}

void MNMultiEditGuestProperties::setImageMenu(QMenu *menu)
{
    m_imageMenu = menu;
    connect(menu, &QMenu::aboutToShow, this, &MNMultiEditGuestProperties::updateImageMenu);
}

QPair<int, QVariant> MNMultiEditGuestProperties::actionValue(QAction *action) const
{
    return m_actionValues.value(action, { MNGuestProperty::InvalidId, QVariant() });
}

// Empties a menu and everything below it. Hash keys are removed before clear() deletes the actions
// the menu owns; a key left behind would be a dangling pointer, and a new action allocated at the
// same address could inherit the old pair.
void MNMultiEditGuestProperties::forgetMenuActions(QMenu *menu)
{
    const QList<QAction *> actions = menu->actions();
    QList<QMenu *> submenus;
    for (QAction *action : actions) {
        m_actionValues.remove(action);
        if (QMenu *sub = action->menu()) {
            // Entries of a submenu are in the same hash, so they have to be dropped level by level
            // as well.
            forgetMenuActions(sub);
            // A submenu with another parent is emptied but not deleted, because this menu does not
            // own it.
            if (sub->parent() == menu)
                submenus << sub;
        }
    }
    menu->clear();
    // clear() leaves the submenus it made; they would pile up with each rebuild.
    for (QMenu *sub : std::as_const(submenus))
        sub->deleteLater();
}

// A null menu, one never set or already destroyed, is ignored. For the others the old entries go
// first, then each text becomes one action.
void MNMultiEditGuestProperties::updateMenu(QMenu *menu, int prop, const QStringList &texts)
{
    if (!menu)
        return;
    MNBusyCursor busy;
    forgetMenuActions(menu);
    const QStringList entries = MNMultiEdit::menuChoices(texts);
    for (const QString &text : entries) {
        // The empty entry clears the property; a blank line would not say so.
        const QString title = text.isEmpty() ? tr("<none>")
                : text == kChoose            ? text
                                             : withAcceleratorPrefix(text);
        record(menu->addAction(title), prop, text);
    }
}

void MNMultiEditGuestProperties::updateTitleMenu()
{
    updateMenu(m_titleMenu, MNGuestProperty::TitleId,
               m_document->titleChoices(true, true, false, false, false));
}

void MNMultiEditGuestProperties::updateSuffixMenu()
{
    updateMenu(m_suffixMenu, MNGuestProperty::SuffixId,
               m_document->suffixChoices(true, true, false, false, false));
}

void MNMultiEditGuestProperties::updateMealMenu()
{
    updateMenu(m_mealMenu, MNGuestProperty::MealId, m_document->usedMealValues());
}

void MNMultiEditGuestProperties::updateSpecialMenu()
{
    updateMenu(m_specialMenu, MNGuestProperty::SpecialId, m_document->usedSpecialValues());
}

void MNMultiEditGuestProperties::updateImageMenu()
{
    if (!m_imageMenu)
        return;
    MNBusyCursor busy;
    forgetMenuActions(m_imageMenu);
    const QList<MNPixmap> pictures = m_document->guestImageChoices(true);
    // Pictures past the first 200 are left out of the menu. The cut follows the document's order,
    // since sorting by name happens only as entries are inserted.
    for (int i = 0; i < pictures.size() && i < MaxPictures; ++i) {
        const MNPixmap &picture = pictures.at(i);
        const QString name = picture.name(PictureNameLength);
        auto *action = new QAction(QIcon(scaledPixmap(picture, 32)), name, m_imageMenu);
        QAction *before = nullptr;
        // Finds the first entry whose name sorts later, ignoring case. With "Bob" and "dana"
        // present, "Carl" stops at "dana" and goes in front of it. If none sorts later, before
        // stays null and insertAction() appends; equal names keep the document's order because the
        // comparison is strict.
        for (QAction *existing : m_imageMenu->actions()) {
            if (existing->text().toLower() > name.toLower()) {
                before = existing;
                break;
            }
        }
        m_imageMenu->insertAction(before, action);
        // The entry holds the picture: a backup written while the menu is
        // open drops unused pictures and moves the others up the list.
        record(action, MNGuestProperty::PictureId, QVariant::fromValue(picture));
    }
    // Both fixed entries are added after the loop, so they stay at the end and take no part in the
    // sorting.
    record(m_imageMenu->addAction(tr("<default>")), MNGuestProperty::PictureId, DefaultPicture);
    record(m_imageMenu->addAction(kChoose), MNGuestProperty::PictureId, ChoosePictureFile);
}

void MNMultiEditGuestProperties::updateCustomFields()
{
    MNBusyCursor busy;
    const QList<MNCustomGuestField> &fields = m_document->customFields();
    // With no fields left the submenu is removed altogether; if there was none, nothing changed
    // and no signal is sent.
    if (fields.isEmpty()) {
        if (m_customMenu) {
            forgetMenuActions(m_customMenu);
            // Deleting the menu also nulls the QPointer, so customMenu() already returns null when
            // listeners receive the signal.
            delete m_customMenu;
            emit customMenuChanged();
        }
        return;
    }
    if (m_customMenu) {
        // An existing submenu is emptied and reused, which keeps its place in the parent menu and
        // leaves pointers to it valid.
        forgetMenuActions(m_customMenu);
    } else {
        m_customMenu = new QMenu(withAcceleratorPrefix(tr("Custom")), m_guestPropertyMenu);
        m_customMenu->setObjectName(QStringLiteral("m_customMenu"));
        m_customMenu->setIcon(QIcon(QStringLiteral(":/pngs/custom_field_32.png")));
        m_customMenu->setToolTip(tr("Edit custom field values for all selected guests."));
        if (m_guestPropertyMenu)
            m_guestPropertyMenu->addMenu(m_customMenu);
    }
    for (const MNCustomGuestField &field : fields) {
        const QString tip = tr("Edit %1 for all selected guests").arg(field.name());
        if (field.type() == MNGuestProperty::YesNo || field.type() == MNGuestProperty::Selection) {
            QMenu *sub = m_customMenu->addMenu(withAcceleratorPrefix(field.name()));
            sub->setToolTip(tip);
            sub->setStatusTip(tip);
            if (field.type() == MNGuestProperty::YesNo) {
                record(sub->addAction(withAcceleratorPrefix(tr("Yes"))), field.id(), true);
                record(sub->addAction(withAcceleratorPrefix(tr("No"))), field.id(), false);
            } else {
                const QStringList values = field.allowedValues();
                // The recorded value is the position in allowedValues(), not the text: with "Red"
                // and "Blue", choosing "Blue" sets 1. The dialog uses the same numbering for
                // custom selections.
                for (int v = 0; v < values.size(); ++v)
                    record(sub->addAction(values.at(v)), field.id(), v);
            }
            record(sub->addAction(kChoose), field.id(), kChoose);
        } else {
            // Other field types have no short list of answers, so they get a single "name..."
            // entry that leads to the dialog.
            QAction *action = m_customMenu->addAction(
                    QStringLiteral("%1%2").arg(withAcceleratorPrefix(field.name()), kChoose));
            action->setToolTip(tip);
            action->setStatusTip(tip);
            record(action, field.id(), kChoose);
        }
    }
    emit customMenuChanged();
}

// Returns an empty list when there is no shell or no active view, which makes applyValue() do
// nothing. Seated guests, tables and seats are requested only because getSelection() fills all
// four lists.
QList<MNGuest *> MNMultiEditGuestProperties::selectedGuests() const
{
    QList<MNGuest *> guests;
    MNShellServices *shell = shellServices();
    MNView *view = shell ? shell->getActiveView() : nullptr;
    if (!view)
        return guests;
    QList<MNGuest *> seated;
    QList<MNTable *> tables;
    QList<TableSeat> seats;
    view->getSelection(guests, seated, tables, seats);
    return guests;
}

// Depends on sender(), so it works only when reached through an action's signal; a plain call
// finds no action and returns.
void MNMultiEditGuestProperties::menuSelected()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || !m_actionValues.contains(action))
        return;
    // The pair is copied, so it stays usable even if the hash is changed while applyValue() runs.
    const QPair<int, QVariant> recorded = m_actionValues.value(action);
    applyValue(selectedGuests(), recorded.first, recorded.second);
}

void MNMultiEditGuestProperties::applyValue(const QList<MNGuest *> &guests, int property,
                                            const QVariant &value)
{
    if (guests.isEmpty())
        return;
    // The dialog makes its own undo checkpoint when accepted. Returning here without one means
    // that cancelling leaves no empty undo step.
    if (isChoose(value)) {
        MNMultiEditGuestPropertiesDlgImpl dialog(m_window, m_document, guests, property);
        dialog.exec();
        return;
    }
    QString pictureFile;
    if (property == MNGuestProperty::PictureId && value.toInt() == ChoosePictureFile) {
        pictureFile = QFileDialog::getOpenFileName(m_window, QString(), QString(),
                                                   MNDocument::guestPictureFileFilter(), nullptr,
                                                   fileDialogOptions());
        // Cancelling the file dialog ends the call before the checkpoint, so neither the guests
        // nor the undo history change.
        if (pictureFile.isEmpty())
            return;
    }
    MNBusyCursor busy;
    MNShellServices *shell = shellServices();
    // The checkpoint has to come before setGuestsProperty(), or it would capture the plan with the
    // change already made.
    if (shell)
        shell->addUndoCheckpointFor(m_document, tr("Edit guest property"));
    m_document->setGuestsProperty(guests, property, value, pictureFile);
    // Changes are settled only if the edited document is the one the shell currently has.
    if (shell && m_document == shell->getDocument())
        shell->settlePlanChanges();
}

/*
 * Edits guest cells in place with a line edit, combo box or spin box, chosen by column and, past
 * the fixed columns, by the custom field's type. createEditor, setEditorData and setModelData
 * switch over the same columns and have to agree on the widget and on what a combo position means.
 * A commit compares the editor's value with the guest's, returns if they match, and otherwise sets
 * a checkpoint before it changes the document. Text columns go through GuestValues and editGuest;
 * lock, VIP, RSVP, group and custom values have setters of their own.
 */
#include "mnguestsdelegate.h"

#include "mnbusylock.h"
#include "mndocument.h"
#include "mneditablelistview.h"
#include "mnfiles.h"
#include "mnfixedpoint.h"
#include "mngetstringdlgimpl.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnguestslistview.h"
#include "mnmessages.h"
#include "mnpixmap.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QIcon>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSpinBox>

#include <climits>

namespace {

using Column = MNGuestsListView::Column;

QIcon pngIcon(const char *path)
{
    return QIcon(cachedPixmap(QLatin1String(path)));
}

// Every value editGuest takes, read from the guest; a commit replaces some.
struct GuestValues
{
    // Reads the guest as it is before the edit. A guest without a picture gets an empty MNPixmap,
    // so the null pointer isn't followed. lastName and notes are read with false; that is the form
    // save writes back.
    explicit GuestValues(const MNGuest *guest)
        : anon(guest->isAnon()),
          displayName(guest->displayName()),
          title(guest->title()),
          firstName(guest->firstName()),
          lastName(guest->lastName(false)),
          suffix(guest->suffix()),
          meal(guest->meal()),
          gender(guest->gender()),
          age(guest->age()),
          locked(guest->isLocked()),
          notes(guest->notes(false)),
          picture(guest->picture() ? MNPixmap(*guest->picture()) : MNPixmap()),
          vip(guest->isVip()),
          rsvp(guest->rsvp()),
          special(guest->special()),
          contact(guest->contact()),
          customValues(guest->customValues())
    {
    }

    // editGuest takes the whole set at once, so an unedited value must be passed as it was read.
    // The arguments have to keep editGuest's order: many neighbours are of type QString, and two
    // of them swapped would still compile.
    void save(MNDocument *document, MNGuest *guest) const
    {
        document->editGuest(guest, anon, displayName, title, firstName, lastName, suffix, meal,
                            gender, age, locked, notes, picture, vip, rsvp, special, contact,
                            customValues);
    }

    bool anon;
    QString displayName;
    QString title;
    QString firstName;
    QString lastName;
    QString suffix;
    QString meal;
    int gender;
    int age;
    bool locked;
    QString notes;
    MNPixmap picture;
    bool vip;
    int rsvp;
    QString special;
    MNGuestContact contact;
    MNCustomValues customValues;
};

// The display name follows the name parts while it is the default one.
// values holds the edited part already; newDefault receives the default
// the edited parts give.
QString followingDisplayName(const MNDocument *document, const MNGuest *guest,
                             const GuestValues &values, QString *newDefault)
{
    // The texts of the custom fields are needed too, since the pattern for the default name may
    // use them.
    const QHash<QString, QString> texts = document->customValueTexts(guest);
    *newDefault = MNGuest::defaultDisplayName(values.title, values.firstName, values.lastName,
                                              values.suffix, &texts, true);
    // Asks about the guest as stored, so this has to run before save. If the default is first plus
    // last name, a guest shown as "Ann Lee" becomes "Anna Lee" when the first name changes to
    // Anna, while one shown as "Auntie" stays "Auntie".
    const bool followsDefault = guest->displayName() == document->defaultDisplayName(guest);
    return followsDefault ? *newDefault : guest->displayName();
}

// A custom value against the one its editor was filled with, in the
// editor's own type: an amount "60" shown as 60.00 and left so is unchanged.
bool sameAsEditorShowed(int type, const QVariant &stored, const QVariant &edited)
{
    switch (type) {
    case MNGuestProperty::YesNo:
        return stored.toBool() == edited.toBool();
    case MNGuestProperty::Number:
    case MNGuestProperty::Selection:
        return stored.toInt() == edited.toInt();
    case MNGuestProperty::Currency:
        // Both sides are brought to whole hundredths, so a tiny difference in the spin box's
        // double doesn't count as an edit.
        return MNFixedPoint::fromVariant(stored).hundredths()
                == MNFixedPoint::fromDouble(edited.toDouble()).hundredths();
    default:
        return stored.toString() == edited.toString();
    }
}

} // namespace

MNGuestsListViewDelegate::MNGuestsListViewDelegate(MNEditableListView *view)
    : MNDelegate(view), m_view(view)
{
}

// The common gate of creating, filling and committing an editor, so a row that has stopped being
// editable is refused at commit too. The type test has to come before the static_cast. A row
// returned from here has a guest.
MNGuestListViewItem *MNGuestsListViewDelegate::editableGuestRow(const QModelIndex &index) const
{
    if (!m_view)
        return nullptr;
    QTreeWidgetItem *item = m_view->itemFromIndex(index);
    if (!item || item->type() != MNListViewItem::GuestItem
        || !m_view->isColumnEditable(index.column(), item))
        return nullptr;
    auto *row = static_cast<MNGuestListViewItem *>(item);
    return row->guest() ? row : nullptr;
}

// Has to be called before the document is changed, so that undo returns to the state before the
// edit. Without a shell or a view no checkpoint is set, and the caller's edit goes ahead all the
// same.
void MNGuestsListViewDelegate::checkpoint(const QString &label) const
{
    if (MNShellServices *shell = shellServices(); shell && m_view)
        shell->addUndoCheckpointFor(m_view->document(), label);
}

QWidget *MNGuestsListViewDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                const QModelIndex &index) const
{
    MNGuestListViewItem *row = editableGuestRow(index);
    if (!row)
        return nullptr;
    const MNGuest *guest = row->guest();
    const int column = index.column();
    QWidget *editor = nullptr;
    switch (column) {
    case Column::DisplayNameColumn:
    case Column::TitleColumn:
    case Column::SuffixColumn:
        // An anonymous guest gets no editor in these three columns. Its first and last name remain
        // editable, and a name typed there makes it a named guest on commit.
        if (!guest->isAnon())
            editor = createLineEditor(parent);
        break;
    case Column::FirstColumn:
    case Column::LastColumn:
    case Column::MealColumn:
    case Column::SpecialColumn:
    case Column::WorkPhoneColumn:
    case Column::HomePhoneColumn:
    case Column::MobileColumn:
    case Column::EmailColumn:
    case Column::NotesColumn:
        editor = createLineEditor(parent);
        break;
    case Column::LockedColumn:
    case Column::VipColumn:
    case Column::RsvpColumn:
        editor = createComboEditor(parent);
        break;
    case Column::GroupColumn:
        // Members in the groups list change group by dragging.
        if (!row->parent())
            editor = createComboEditor(parent);
        break;
    default: {
        // Custom fields follow the fixed columns: column FixedColumnCount is field 0, the next one
        // field 1. A column outside the field list gets no editor.
        const int field = column - Column::FixedColumnCount;
        const QList<MNCustomGuestField> &fields = m_view->document()->customFields();
        if (field < 0 || field >= fields.size())
            break;
        // The widget chosen for a type has to be the one setEditorData casts to; with another one
        // the cast gives null and the editor stays unfilled.
        switch (fields.at(field).type()) {
        case MNGuestProperty::YesNo:
        case MNGuestProperty::Selection:
            editor = createComboEditor(parent);
            break;
        case MNGuestProperty::Number:
            editor = createSpinEditor(parent);
            break;
        case MNGuestProperty::Currency:
            editor = createDoubleSpinEditor(parent);
            break;
        case MNGuestProperty::Text:
        case MNGuestProperty::Tags:
            editor = createLineEditor(parent);
            break;
        default:
            break;
        }
        break;
    }
    }
    // Keyboard moves between editable cells.
    if (editor)
        editor->installEventFilter(m_view);
    return editor;
}

void MNGuestsListViewDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    MNGuestListViewItem *row = editableGuestRow(index);
    if (!row || !editor)
        return;
    const MNGuest *guest = row->guest();
    MNDocument *document = m_view->document();
    const int column = index.column();
    // Does nothing when the editor isn't a line edit, so the text columns can call it without a
    // test. With all text selected, the first key typed replaces the old value.
    auto setLine = [editor](const QString &text) {
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            edit->setText(text);
            edit->selectAll();
        }
    };
    // Null for line edits and spin boxes, which is why each combo column tests it.
    auto *combo = qobject_cast<QComboBox *>(editor);
    switch (column) {
    case Column::DisplayNameColumn:
        setLine(guest->displayName());
        return;
    case Column::TitleColumn:
        setLine(guest->title());
        return;
    case Column::FirstColumn:
        setLine(guest->firstName());
        return;
    case Column::LastColumn:
        // setModelData compares the typed text with this same lastName(false), so a name left as
        // shown counts as unchanged.
        setLine(guest->lastName(false));
        return;
    case Column::SuffixColumn:
        setLine(guest->suffix());
        return;
    case Column::MealColumn:
        setLine(guest->meal());
        return;
    case Column::SpecialColumn:
        setLine(guest->special());
        return;
    case Column::WorkPhoneColumn:
        setLine(guest->contact().workPhone());
        return;
    case Column::HomePhoneColumn:
        setLine(guest->contact().homePhone());
        return;
    case Column::MobileColumn:
        setLine(guest->contact().mobilePhone());
        return;
    case Column::EmailColumn:
        setLine(guest->contact().email());
        return;
    case Column::NotesColumn:
        setLine(guest->notes(true));
        return;
    case Column::LockedColumn:
        if (combo) {
            combo->clear();
            // The order of the entries is an agreement with setModelData: position 0 means
            // unlocked, position 1 locked. The VIP and Yes/No combos likewise have "off" at 0 and
            // "on" at 1.
            combo->addItem(pngIcon(":/pngs/blank_32.png"), QString());
            combo->addItem(pngIcon(":/pngs/lock_32.png"), tr("locked"));
            combo->setCurrentIndex(guest->isLocked() ? 1 : 0);
        }
        return;
    case Column::VipColumn:
        if (combo) {
            combo->clear();
            combo->addItem(pngIcon(":/pngs/blank_32.png"), QString());
            combo->addItem(pngIcon(":/pngs/star_32.png"), tr("VIP"));
            combo->setCurrentIndex(guest->isVip() ? 1 : 0);
        }
        return;
    case Column::RsvpColumn:
        if (combo) {
            combo->clear();
            // Positions 0 to 5 are the range setModelData accepts. It maps them back through the
            // same rsvpFromIndex, so both sides share one order.
            for (int position = 0; position < 6; ++position) {
                const int status = MNGuest::rsvpFromIndex(position);
                combo->addItem(QIcon(MNGuest::rsvpIcon(status)), MNGuest::rsvpName(status, true));
            }
            combo->setCurrentIndex(MNGuest::rsvpToIndex(guest->rsvp()));
        }
        return;
    case Column::GroupColumn:
        if (combo) {
            combo->clear();
            const QList<MNGroup *> groups = document->sortedGroups();
            // A null group still gets an entry, with empty text, so that combo positions stay
            // equal to positions in sortedGroups. The commit refuses such an entry.
            for (const MNGroup *group : groups)
                combo->addItem(group ? group->name() : QString());
            // indexOf gives -1 when the guest's group isn't in the list; the first entry is shown
            // then.
            const int position = groups.indexOf(document->groupOf(guest));
            combo->setCurrentIndex(position < 0 ? 0 : position);
        }
        return;
    default:
        break;
    }

    const int field = column - Column::FixedColumnCount;
    if (field < 0 || field >= document->customFields().size())
        return;
    const MNCustomGuestField &customField = document->customField(field);
    const QVariant value = guest->customValue(customField);
    switch (customField.type()) {
    case MNGuestProperty::YesNo:
        if (combo) {
            combo->clear();
            combo->addItem(pngIcon(":/pngs/blank_32.png"), tr("No"));
            combo->addItem(pngIcon(":/pngs/grey_tick_32.png"), tr("Yes"));
            combo->setCurrentIndex(value.toBool() ? 1 : 0);
        }
        break;
    case MNGuestProperty::Number:
        if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
            // The range has to come before the value: a new QSpinBox runs from 0 to 99 and
            // setValue clamps, so a stored 250 would otherwise show as 99 and a negative number as
            // 0.
            spin->setRange(INT_MIN, INT_MAX);
            spin->setValue(value.toInt());
            spin->selectAll();
        }
        break;
    case MNGuestProperty::Currency:
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
            // Decimals and range come before the value, because setValue rounds to the one and
            // clamps to the other. Two decimals match the hundredths that sameAsEditorShowed
            // compares.
            spin->setDecimals(2);
            spin->setRange(MNFixedPoint::minimum().toDouble(), MNFixedPoint::maximum().toDouble());
            spin->setValue(MNFixedPoint::fromVariant(value).toDouble());
            spin->selectAll();
        }
        break;
    case MNGuestProperty::Selection:
        if (combo) {
            combo->clear();
            combo->addItems(customField.allowedValues());
            // The extra entry stands last, at the position equal to the number of allowed values.
            // With 3 values it is position 3, which commitCustomField takes as the request to
            // prompt for a new one.
            combo->addItem(QIcon(), tr("<new value>"));
            combo->setCurrentIndex(value.toInt());
        }
        break;
    case MNGuestProperty::Text:
    case MNGuestProperty::Tags:
        setLine(value.toString());
        break;
    default:
        break;
    }
}

void MNGuestsListViewDelegate::setModelData(QWidget *editor, QAbstractItemModel *,
                                            const QModelIndex &index) const
{
    MNGuestListViewItem *row = editableGuestRow(index);
    if (!row || !editor)
        return;
    MNGuest *guest = row->guest();
    MNDocument *document = m_view->document();
    // An in-place edit holds no command lock: it ends through the check
    // itself, so a commit that changed nothing leaves no step.
    const auto endOfEdit = qScopeGuard([document] {
        if (MNShellServices *shell = shellServices())
            shell->settlePlanChangesFor(document);
    });
    const int column = index.column();
    const QVariant value = editorValue(editor);
    // Text and position are two readings of one editor value: line edit columns use the first,
    // combo columns the second.
    const QString text = value.toString();
    const int position = value.toInt();
    // Taken before anything changes. Each case that saves it replaces only what its column edits,
    // so the remaining values go back as they were.
    GuestValues values(guest);
    QString newDefault;

    switch (column) {
    case Column::DisplayNameColumn:
        // As in the other cases, the test for a change comes before the checkpoint, so an editor
        // closed without a change sets none.
        if (text == guest->displayName())
            return;
        checkpoint(tr("Edit guest display name"));
        // A name that differs from the default stops following the name parts:
        // followingDisplayName keeps it in later edits of title, first name, last name or suffix.
        values.displayName = text;
        values.save(document, guest);
        return;
    case Column::TitleColumn:
    case Column::SuffixColumn: {
        const bool title = column == Column::TitleColumn;
        if (text == (title ? guest->title() : guest->suffix()))
            return;
        (title ? values.title : values.suffix) = text;
        // At this point values holds the new part and the guest still the old one.
        // followingDisplayName needs both, so this stands between the assignment above and the
        // save.
        values.displayName = followingDisplayName(document, guest, values, &newDefault);
        checkpoint(title ? tr("Edit guest title") : tr("Edit guest suffix"));
        values.save(document, guest);
        return;
    }
    case Column::FirstColumn:
    case Column::LastColumn: {
        const bool first = column == Column::FirstColumn;
        if (text == (first ? guest->firstName() : guest->lastName(false)))
            return;
        (first ? values.firstName : values.lastName) = text;
        values.displayName = followingDisplayName(document, guest, values, &newDefault);
        // A name typed for an anonymous guest makes it a named guest.
        if (guest->isAnon() && !text.trimmed().isEmpty()) {
            // The default built from the edited parts is taken here even if the guest was shown
            // under another name. Text made only of blanks doesn't count as a name and leaves the
            // guest anonymous.
            values.anon = false;
            values.displayName = newDefault;
        }
        checkpoint(first ? tr("Edit guest first name") : tr("Edit guest last name"));
        values.save(document, guest);
        return;
    }
    case Column::LockedColumn:
        // Other positions, such as the -1 of a combo box without a current entry, change nothing.
        if (position != 0 && position != 1)
            return;
        if ((position == 1) == guest->isLocked())
            return;
        checkpoint(position == 0 ? tr("Unlock guest") : tr("Lock guest"));
        document->setGuestLocked(guest, position == 1, true);
        return;
    case Column::VipColumn:
        if (position != 0 && position != 1)
            return;
        if ((position == 1) == guest->isVip())
            return;
        checkpoint(position == 0 ? tr("Unset guest VIP status") : tr("Set guest VIP status"));
        document->setGuestVip(guest, position == 1);
        return;
    case Column::RsvpColumn: {
        if (position < 0 || position > 5)
            return;
        const int status = MNGuest::rsvpFromIndex(position);
        // Compared as a status, not as a position, because the guest stores the status.
        if (status == guest->rsvp())
            return;
        checkpoint(tr("Set guest RSVP status"));
        document->setGuestRsvp(guest, status);
        return;
    }
    case Column::MealColumn:
        if (text == guest->meal())
            return;
        checkpoint(tr("Edit guest meal"));
        values.meal = text;
        values.save(document, guest);
        return;
    case Column::SpecialColumn:
        if (text == guest->special())
            return;
        checkpoint(tr("Edit guest special requirements"));
        values.special = text;
        values.save(document, guest);
        return;
    case Column::WorkPhoneColumn:
    case Column::HomePhoneColumn:
    case Column::MobileColumn:
    case Column::EmailColumn: {
        // The contact is replaced as a whole. All four parts are copied out, the one belonging to
        // the column is overwritten through target, and the other three go back unchanged.
        const MNGuestContact old = guest->contact();
        QString workPhone = old.workPhone();
        QString homePhone = old.homePhone();
        QString mobile = old.mobilePhone();
        QString email = old.email();
        QString *target = column == Column::WorkPhoneColumn ? &workPhone
                : column == Column::HomePhoneColumn         ? &homePhone
                : column == Column::MobileColumn            ? &mobile
                                                            : &email;
        if (text == *target)
            return;
        *target = text;
        const QString label = column == Column::WorkPhoneColumn ? tr("Edit guest work phone")
                : column == Column::HomePhoneColumn             ? tr("Edit guest home phone")
                : column == Column::MobileColumn                ? tr("Edit guest mobile")
                                                                : tr("Edit guest email");
        checkpoint(label);
        values.contact = MNGuestContact(workPhone, homePhone, mobile, email);
        values.save(document, guest);
        return;
    }
    case Column::GroupColumn: {
        // The same sorted list that filled the combo box, fetched again: a position names the same
        // group only as long as that list has stayed the same while the editor was open.
        const QList<MNGroup *> groups = document->sortedGroups();
        if (position < 0 || position >= groups.size() || !groups.at(position))
            return;
        if (groups.at(position) == document->groupOf(guest))
            return;
        checkpoint(tr("Edit guest group"));
        document->moveGuestToGroup(groups.at(position), guest);
        return;
    }
    case Column::NotesColumn:
        // Compared in the form the editor was filled with, notes(true). Commits of other columns
        // write back the notes(false) held in the snapshot.
        if (text == guest->notes(true))
            return;
        checkpoint(tr("Edit guest notes"));
        values.notes = text;
        values.save(document, guest);
        return;
    default:
        break;
    }
    // Reached only for columns past the fixed ones; the offset is the one createEditor and
    // setEditorData use.
    const int fieldPosition = column - Column::FixedColumnCount;
    if (fieldPosition >= 0 && fieldPosition < document->customFields().size())
        commitCustomField(editor, guest, document->customField(fieldPosition));
}

void MNGuestsListViewDelegate::commitCustomField(QWidget *editor, MNGuest *guest,
                                                 MNCustomGuestField field) const
{
    MNDocument *document = m_view->document();
    const int type = field.type();
    const QString name = field.name();
    const QVariant old = guest->customValue(field);
    QVariant value = editorValue(editor);
    // Yes/No values are stored as truth values, not combo positions.
    if (type == MNGuestProperty::YesNo)
        value = QVariant(value.toInt() == 1);

    // The range test depends on the order of the type constants from YesNo to Tags; a type outside
    // it is not committed. The comparison comes after the Yes/No conversion above, so that a truth
    // value is compared with a truth value.
    if (type < MNGuestProperty::YesNo || type > MNGuestProperty::Tags
        || sameAsEditorShowed(type, old, value))
        return;
    // The new-value prompt is a command of its own: the edit holds one
    // around it, so that the value it adds and the guest's value are one
    // step under this name.
    const MNPlanCommandScope command;
    checkpoint(tr("Edit custom field %1").arg(name));

    if (type == MNGuestProperty::Selection) {
        // The list as it is before a value is added. Its size is the position of the "<new value>"
        // entry, so the test below is true for that entry but for none of the real values.
        const QStringList allowed = field.allowedValues();
        if (value.toInt() >= allowed.size()) {
            MNGetStringDlgImpl prompt(m_view, tr("New selection value"), tr("Value:"), QString(),
                                      QString(), true, 30);
            // Cancelling leaves both the guest's value and the list of allowed values as they
            // were.
            if (prompt.exec() != QDialog::Accepted)
                return;
            const QString typed = prompt.text().trimmed();
            // Trimmed text that is already in the list reuses its position, so typing an existing
            // value adds no second entry.
            const int existing = allowed.indexOf(typed);
            int newPosition = existing;
            auto *combo = qobject_cast<QComboBox *>(editor);
            if (existing < 0) {
                // field is passed by value, so the new value is appended to the document's own
                // field, found through its id.
                document->modifiableCustomField(document->customFieldPosition(field.id()))
                        .appendAllowedValue(typed);
                // The old size is the position of the value just appended. In the combo box it
                // goes in ahead of "<new value>": with 3 values it lands at position 3 and pushes
                // that entry to 4.
                newPosition = int(allowed.size());
                if (combo)
                    combo->insertItem(newPosition, typed);
            }
            if (combo) {
                // Blocked signals keep this correction from reaching the combo box's listeners as
                // another choice by the user.
                MNSignalBlocker quiet(combo);
                combo->setCurrentIndex(newPosition);
            }
            value = newPosition;
            // The prompt can lead back to the value the guest already has; there is nothing left
            // to set then.
            if (old == value)
                return;
        }
    }

    // Asked before the value is set. Afterwards the default may already contain the new value, and
    // a display name that had followed it would no longer match.
    const bool followsDefault = guest->displayName() == document->defaultDisplayName(guest);
    document->setGuestCustomValue(guest, field, value, true);
    // A display-name pattern may name custom fields.
    if (followsDefault) {
        // A fresh snapshot, taken after setGuestCustomValue: one made earlier would carry the old
        // custom value, and save would write it back over the new one.
        GuestValues values(guest);
        values.displayName = document->defaultDisplayName(guest);
        values.save(document, guest);
    }
}

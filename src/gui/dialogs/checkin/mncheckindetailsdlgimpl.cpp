/*
 * Pairs each check box with a field name and turns the boxes' states into the list of hidden
 * fields. The constructor registers the built-in boxes, adds one box per custom guest field of the
 * plan, then unticks those the plan already hides. Two members carry this: a list that fixes the
 * box order and a hash from box to name. The dialog does not write to the plan itself; its caller
 * takes hiddenFields() after acceptance.
 */
#include "mncheckindetailsdlgimpl.h"

#include "mncheckin.h"
#include "mndocument.h"
#include "ui_mncheckindetailsdlg.h"

#include <QCheckBox>

MNCheckInDetailsDlgImpl::MNCheckInDetailsDlgImpl(QWidget *parent, MNDocument *document)
    : MNDialog(parent), m_document(document), m_ui(std::make_unique<Ui::MNCheckInDetailsDlg>())
{
    m_ui->setupUi(this);
    setupDialog(true);

    // Box order, the order the hidden names are written in.
    const QList<QCheckBox *> builtIn = {
        m_ui->m_titleCheckBox,        m_ui->m_firstNameCheckBox,
        m_ui->m_lastNameCheckBox,     m_ui->m_suffixCheckBox,
        m_ui->m_displayNameCheckBox,  m_ui->m_genderCheckBox,
        m_ui->m_ageCheckBox,          m_ui->m_mealCheckBox,
        m_ui->m_specialCheckBox,      m_ui->m_guestContactCheckBox,
        m_ui->m_notesCheckBox,        m_ui->m_vipCheckBox,
        m_ui->m_rsvpCheckBox,         m_ui->m_assignedCheckBox,
        m_ui->m_groupNameCheckBox,    m_ui->m_groupMembersCheckBox,
        m_ui->m_groupNotesCheckBox,   m_ui->m_groupContactCheckBox,
        m_ui->m_idCheckBox
    };
    // Boxes and names are matched by position alone: the first name goes to the title box, the
    // nineteenth to the ID box. The name list therefore needs at least as many entries as there
    // are boxes, in the same order, or the wrong field gets hidden.
    const QStringList names = checkInBuiltInFieldNames();
    for (int i = 0; i < builtIn.size(); ++i)
        registerBox(builtIn.at(i), names.at(i));
    addCustomFieldCheckBoxes();
    // Runs after the custom boxes exist, because it can untick registered boxes and no others.
    applyHiddenFields(m_document->hiddenCheckInFields());

    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNDialog::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_ui->m_selectAllPushButton, &QPushButton::clicked, this,
            &MNCheckInDetailsDlgImpl::selectAll);
    connect(m_ui->m_unselectAllPushButton, &QPushButton::clicked, this,
            &MNCheckInDetailsDlgImpl::unselectAll);
    connect(m_ui->m_invertSelectionPushButton, &QPushButton::clicked, this,
            &MNCheckInDetailsDlgImpl::invertSelection);
    adjustSize();
    clearModified();
}

MNCheckInDetailsDlgImpl::~MNCheckInDetailsDlgImpl() = default;

QString MNCheckInDetailsDlgImpl::helpPage() const
{
    return QStringLiteral("Show_guest_details_window.htm");
}

void MNCheckInDetailsDlgImpl::registerBox(QCheckBox *box, const QString &name)
{
    m_checkBoxes.append(box);
    m_names.insert(box, name);
}

void MNCheckInDetailsDlgImpl::addCustomFieldCheckBoxes()
{
    QGridLayout *grid = m_ui->m_guestCheckBoxLayout;
    const int columns = qMax(1, grid->columnCount());
    QWidget *previous = m_ui->m_groupNotesCheckBox;
    for (const MNCustomGuestField &field : m_document->customFields()) {
        const QString name = field.name();
        auto *box = new QCheckBox(name, this);
        // The replacement works on a temporary copy, as QString::replace() edits in place and the
        // unchanged name is still needed for the tool tip and the key.
        box->setObjectName(QStringLiteral("m_custom_%1")
                                   .arg(QString(name).replace(QLatin1Char(' '),
                                                              QLatin1Char('_'))));
        box->setToolTip(tr("Show guest custom field %1.").arg(name));
        box->setChecked(true);
        registerBox(box, checkInCustomFieldKey(name));
        m_customCheckBoxes.append(box);
        // The item count serves as the next free cell, which holds while the grid is filled row by
        // row without gaps. With 3 columns and 11 items, the new box goes to row 3, column 2, both
        // counted from 0.
        const int k = grid->count();
        grid->addWidget(box, k / columns, k % columns);
        setTabOrder(previous, box);
        previous = box;
    }
    // Closes the tab chain after the last custom box; without custom fields it links the group
    // notes box straight to the button.
    setTabOrder(previous, m_ui->m_selectAllPushButton);
}

void MNCheckInDetailsDlgImpl::applyHiddenFields(const QStringList &hidden)
{
    // Works from the boxes, not from the hidden names, so a name without a box is ignored.
    // hiddenFields() will not return such a name either, and it drops out of the plan when the
    // dialog is accepted.
    for (QCheckBox *box : std::as_const(m_checkBoxes)) {
        if (hidden.contains(m_names.value(box)))
            box->setChecked(false);
    }
}

QStringList MNCheckInDetailsDlgImpl::hiddenFields() const
{
    QStringList hidden;
    for (QCheckBox *box : m_checkBoxes) {
        const QString name = m_names.value(box);
        if (!box->isChecked() && !name.isEmpty())
            hidden.append(name);
    }
    return hidden;
}

template<typename F>
void MNCheckInDetailsDlgImpl::setAll(F state)
{
    // Remembers the boxes blocked here, so that a box whose signals were already blocked stays
    // blocked afterwards. Disabled boxes keep their state.
    QList<QCheckBox *> blocked;
    for (QCheckBox *box : std::as_const(m_checkBoxes)) {
        if (!box->isEnabled())
            continue;
        if (!box->signalsBlocked()) {
            box->blockSignals(true);
            blocked.append(box);
        }
        // The functor maps the old state to the new one, which lets inversion share this loop with
        // the two fixed states.
        box->setChecked(state(box->isChecked()));
    }
    for (QCheckBox *box : std::as_const(blocked))
        box->blockSignals(false);
}

void MNCheckInDetailsDlgImpl::selectAll()
{
    setAll([](bool) { return true; });
}

void MNCheckInDetailsDlgImpl::unselectAll()
{
    setAll([](bool) { return false; });
}

void MNCheckInDetailsDlgImpl::invertSelection()
{
    setAll([](bool checked) { return !checked; });
}

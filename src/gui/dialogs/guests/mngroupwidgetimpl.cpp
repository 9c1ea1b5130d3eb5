/*
 * Builds the form for a group's name, notes, member order and ten contact fields, and passes the
 * contact values in and out as one object. The form starts as a plain name editor; handing it a
 * list of group names brings out the choice between creating a group and adding to an existing
 * one. Edits to the name, notes, order and contact fields all end in setModified, which sets a
 * flag and emits modified for the holder. Filling the fields from code takes the same path, so a
 * holder that loads a group has to clear the flag afterwards.
 */
#include "mngroupwidgetimpl.h"

#include "mngroupmemberssortwidgetimpl.h"
#include "mnwidgethelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// The parent owns the editor; the caller just keeps the pointer. The name is read as Latin-1, so
// it must not hold other characters.
QLineEdit *contactEdit(const char *name, const QString &toolTip, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setToolTip(toolTip);
    return edit;
}

} // namespace

MNGroupWidgetImpl::MNGroupWidgetImpl(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MNGroupWidget"));
    m_newAddGroupComboBox = new QComboBox(this);
    m_newAddGroupComboBox->setObjectName(QStringLiteral("m_newAddGroupComboBox"));
    m_newAddGroupComboBox->addItems({ tr("create new"), tr("add to existing") });
    m_newAddGroupComboBox->setToolTip(
            tr("Choose whether to add guest(s) to new or existing group."));
    m_groupNewAddLabel = new QLabel(tr("Group:"), this);
    m_groupNewAddLabel->setObjectName(QStringLiteral("m_groupNewAddLabel"));
    m_groupNewAddLabel->setBuddy(m_newAddGroupComboBox);
    m_groupNameEdit = new QLineEdit(this);
    m_groupNameEdit->setObjectName(QStringLiteral("m_groupNameEdit"));
    m_groupNameEdit->setToolTip(
            tr("<html><head/><body><p>Group name.</p><p>Changing this will rename the group, it "
               "won't create a new group.</p></body></html>"));
    m_groupNameLabel = new QLabel(tr("Name:"), this);
    m_groupNameLabel->setObjectName(QStringLiteral("m_groupNameLabel"));
    m_groupNameLabel->setBuddy(m_groupNameEdit);
    m_groupNameCombo = new QComboBox(this);
    m_groupNameCombo->setObjectName(QStringLiteral("m_groupNameCombo"));
    m_groupNameCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_groupNotesEdit = new QTextEdit(this);
    m_groupNotesEdit->setObjectName(QStringLiteral("m_groupNotesEdit"));
    m_groupNotesEdit->setToolTip(tr("Notes for group."));
    // Tab moves on to the next field instead of putting a tab character into the notes.
    m_groupNotesEdit->setTabChangesFocus(true);
    // Pasted text loses its formatting here, which suits a holder that reads the notes as plain
    // text.
    m_groupNotesEdit->setAcceptRichText(false);
    m_notesLabel = new QLabel(tr("Notes:"), this);
    m_notesLabel->setObjectName(QStringLiteral("m_notesLabel"));
    m_notesLabel->setBuddy(m_groupNotesEdit);
    // Made before the members order, so Tab goes from the notes to Stamp.
    m_stampButton = new QPushButton(tr("Stamp>>"), this);
    m_stampButton->setObjectName(QStringLiteral("m_stampButton"));
    m_stampButton->setToolTip(tr("Add date/time stamp to notes.\nOptionally include a user name "
                                 "set in 'Preferences>General>User name for stamp'."));
    // The width comes from the caption plus four letters, measured in the button's own font, so a
    // longer translation gets a wider button.
    m_stampButton->setFixedWidth(m_stampButton->fontMetrics().horizontalAdvance(
            m_stampButton->text() + QStringLiteral("xxxx")));
    m_groupMembersOrderWidget = new MNGroupMembersSortWidgetImpl(this);
    m_groupMembersOrderWidget->setObjectName(QStringLiteral("m_groupMembersOrderWidget"));
    m_orderLabel = new QLabel(tr("Order:"), this);
    m_orderLabel->setObjectName(QStringLiteral("m_orderLabel"));
    m_orderLabel->setBuddy(m_groupMembersOrderWidget);

    m_address1Edit = contactEdit("m_address1Edit",
                                 tr("First line of address for group, e.g. house number and "
                                    "street."),
                                 this);
    m_address2Edit = contactEdit("m_address2Edit", tr("Second line of address for group."), this);
    m_cityEdit = contactEdit("m_cityEdit", tr("Town or city for group."), this);
    m_stateEdit = contactEdit("m_stateEdit", tr("State or county for group."), this);
    m_zipEdit = contactEdit("m_zipEdit", tr("ZIP code or postcode for group."), this);
    m_countryEdit = contactEdit("m_countryEdit", tr("Country for group."), this);
    m_workPhoneEdit = contactEdit("m_workPhoneEdit", tr("Work phone number for group."), this);
    m_homePhoneEdit = contactEdit("m_homePhoneEdit", tr("Home phone number for group."), this);
    m_mobileEdit = contactEdit("m_mobileEdit", tr("Mobile phone number for group."), this);
    m_emailEdit = contactEdit("m_emailEdit",
                              tr("Comma separated list of email addresses for group."), this);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->addWidget(m_groupNewAddLabel, 0, 0);
    // The name editor and the list of existing names share this row with equal stretch. Hidden
    // widgets take no space in a layout, so whichever one is shown fills the rest of the row.
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_newAddGroupComboBox);
    nameRow->addWidget(m_groupNameLabel);
    nameRow->addWidget(m_groupNameEdit, 1);
    nameRow->addWidget(m_groupNameCombo, 1);
    grid->addLayout(nameRow, 0, 1, 1, 3);
    grid->addWidget(m_notesLabel, 1, 0);
    grid->addWidget(m_stampButton, 2, 0, Qt::AlignTop);
    // Spans two rows, so the notes label and the Stamp button can sit one above the other beside
    // it.
    grid->addWidget(m_groupNotesEdit, 1, 1, 2, 1);
    grid->addWidget(m_orderLabel, 1, 2, Qt::AlignTop);
    grid->addWidget(m_groupMembersOrderWidget, 1, 3, 2, 1);
    const QList<QPair<QString, QLineEdit *>> contacts = {
        { tr("Address 1:"), m_address1Edit },   { tr("Address 2:"), m_address2Edit },
        { tr("Town/City:"), m_cityEdit },       { tr("State/County:"), m_stateEdit },
        { tr("ZIP/Postcode:"), m_zipEdit },     { tr("Country:"), m_countryEdit },
        { tr("Work phone:"), m_workPhoneEdit }, { tr("Home phone:"), m_homePhoneEdit },
        { tr("Mobile:"), m_mobileEdit },        { tr("Email:"), m_emailEdit },
    };
    for (int i = 0; i < contacts.size(); ++i) {
        auto *label = new QLabel(contacts.at(i).first, this);
        label->setBuddy(contacts.at(i).second);
        // Two contacts share a row, starting at row 3: even indexes use columns 0 and 1, odd ones
        // 2 and 3. Email, at i = 9, lands in row 3 + 4 = 7 with its label in column 2 and its
        // editor in column 3. An eleventh entry would run into the note in row 8.
        grid->addWidget(label, 3 + i / 2, 2 * (i % 2));
        grid->addWidget(contacts.at(i).second, 3 + i / 2, 2 * (i % 2) + 1);
    }
    auto *note = new QLabel(tr("Note: All guests in the same group share these details."), this);
    note->setObjectName(QStringLiteral("label"));
    grid->addWidget(note, 8, 0, 1, 4);

    // activated fires for a choice by the user, not for setCurrentIndex. Code that presets the
    // choice has to show, hide and enable the fields itself.
    connect(m_newAddGroupComboBox, &QComboBox::activated, this,
            &MNGroupWidgetImpl::changeCreateAddGroupStatus);
    connect(m_stampButton, &QPushButton::clicked, this, &MNGroupWidgetImpl::stamp);
    // textChanged also fires for setText, so filling the form from code counts as a change until
    // clearModified is called.
    connect(m_groupNameEdit, &QLineEdit::textChanged, this, &MNGroupWidgetImpl::setModified);
    connect(m_groupNotesEdit, &QTextEdit::textChanged, this, &MNGroupWidgetImpl::setModified);
    connect(m_groupMembersOrderWidget, &MNGroupMembersSortWidgetImpl::modified, this,
            &MNGroupWidgetImpl::setModified);
    for (QLineEdit *edit : contactEdits())
        connect(edit, &QLineEdit::textChanged, this, &MNGroupWidgetImpl::setModified);

    // The form without a choice of groups: one label, reading Name:, and the name editor.
    // setGroupNames undoes this except for the list of names, which stays hidden until adding to
    // an existing group is chosen.
    m_newAddGroupComboBox->hide();
    m_groupNameCombo->hide();
    m_groupNameLabel->hide();
    m_groupNewAddLabel->setText(tr("Name:"));
    m_newAddGroupComboBox->setFocus();
    m_modified = false;
}

// The order matters: setContact pairs these editors with its texts by index.
QList<QLineEdit *> MNGroupWidgetImpl::contactEdits() const
{
    return { m_address1Edit, m_address2Edit,  m_cityEdit,      m_stateEdit,  m_zipEdit,
             m_countryEdit,  m_workPhoneEdit, m_homePhoneEdit, m_mobileEdit, m_emailEdit };
}

// Turns the plain name form into the one that offers existing groups. Meant to be called once,
// since a second call would put its names in front of the earlier ones instead of replacing them.
void MNGroupWidgetImpl::setGroupNames(const QStringList &names)
{
    // With no group to add to, the choice stays hidden and the form keeps creating a new one.
    if (names.isEmpty())
        return;
    m_groupNameCombo->insertItems(0, names);
    m_newAddGroupComboBox->show();
    m_groupNewAddLabel->setText(tr("Group:"));
    m_groupNameLabel->show();
}

// Returns the texts just as typed, without trimming. All ten arguments are strings, so the
// compiler won't notice two of them swapped.
MNGroupContact MNGroupWidgetImpl::contact() const
{
    return MNGroupContact(m_address1Edit->text(), m_address2Edit->text(), m_cityEdit->text(),
                          m_stateEdit->text(), m_zipEdit->text(), m_countryEdit->text(),
                          m_workPhoneEdit->text(), m_homePhoneEdit->text(), m_mobileEdit->text(),
                          m_emailEdit->text());
}

// Replaces all ten contact texts. Each text that differs runs setModified; blocking this widget's
// signals silences modified(), but the flag is still set.
void MNGroupWidgetImpl::setContact(const MNGroupContact &contact)
{
    // Must list the fields in the order of contactEdits and be just as long: the loop below runs
    // over the editors and takes the text at the same index.
    const QStringList texts = { contact.address1(),  contact.address2(),  contact.city(),
                                contact.state(),     contact.zip(),       contact.country(),
                                contact.workPhone(), contact.homePhone(), contact.mobilePhone(),
                                contact.email() };
    const QList<QLineEdit *> edits = contactEdits();
    for (int i = 0; i < edits.size(); ++i)
        edits.at(i)->setText(texts.at(i));
}

void MNGroupWidgetImpl::setContactEnabled(bool enabled)
{
    for (QLineEdit *edit : contactEdits())
        edit->setEnabled(enabled);
}

// Swaps the name editor for the list of existing names or back, and enables the notes, order and
// stamp for a new group. The contact fields are left to the holder, which has setContactEnabled
// for them.
void MNGroupWidgetImpl::changeCreateAddGroupStatus()
{
    const int position = m_newAddGroupComboBox->currentIndex();
    // The index is -1 when nothing is chosen. 0 and 1 follow the order in which the constructor
    // added the two entries, so the entries can't be reordered alone.
    if (position != 0 && position != 1)
        return;
    const bool create = position == 0;
    m_groupNameEdit->setVisible(create);
    m_groupNameCombo->setVisible(!create);
    // Notes typed for a new group don't belong to an existing one. They are not kept, so switching
    // back to a new group starts with empty notes.
    if (!create)
        m_groupNotesEdit->clear();
    for (QWidget *widget :
         { static_cast<QWidget *>(m_notesLabel), static_cast<QWidget *>(m_groupNotesEdit),
           static_cast<QWidget *>(m_groupMembersOrderWidget),
           static_cast<QWidget *>(m_stampButton) })
        widget->setEnabled(create);
}

// The flag is set before the signal goes out, so a receiver that asks isModified gets true. The
// signal is sent on every change, not just the first.
void MNGroupWidgetImpl::setModified()
{
    m_modified = true;
    emit modified();
}

// Works on the notes editor itself, so a change to its text reaches setModified through
// textChanged.
void MNGroupWidgetImpl::stamp()
{
    prependTimeStamp(m_groupNotesEdit);
}

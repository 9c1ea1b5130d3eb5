/*
 * One dialog serves four tasks, told apart by m_mode: inserting a guest, inserting one into a
 * given group, and editing a guest or a group. Each constructor builds the full form, lets the
 * set-up for its mode remove what it doesn't need, and has finishSetUp connect the shared parts
 * and clear the modified state. In the edit modes setGuest or setGroup copies the plan's values
 * into the editors, apply writes them back, and navigate repeats the loading for a neighbour.
 * While the user types, the group and display names are derived from the other fields until the
 * user edits them by hand.
 */
#include "mnguestdlgimpl.h"

#include "mnballoontips.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mngroup.h"
#include "mngroupmemberssortwidgetimpl.h"
#include "mngroupwidgetimpl.h"
#include "mnguest.h"
#include "mnguestwidgetimpl.h"
#include "mnmessages.h"
#include "mnobject.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnusersettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Plans this large build the navigation list at the first step, not at
// opening.
constexpr int navigationListLimit = 200;

} // namespace

// The insert constructors end with setUpInsert, which calls finishSetUp itself; the two edit
// constructors call it on their own after loading.
MNGuestDlgImpl::MNGuestDlgImpl(QWidget *parent, MNDocument *document)
    : MNDialog(parent, true), m_mode(Mode::InsertGuest), m_document(document)
{
    MNBusyCursor busy;
    buildForm();
    setWindowTitle(tr("Insert Guest"));
    setUpInsert();
}

MNGuestDlgImpl::MNGuestDlgImpl(QWidget *parent, MNGroup *group, MNDocument *document)
    : MNDialog(parent, true),
      m_mode(Mode::InsertIntoGroup),
      m_document(document),
      m_givenGroup(group)
{
    MNBusyCursor busy;
    buildForm();
    setWindowTitle(tr("Insert Guest into Group"));
    setUpInsert();
}

// Loading comes before finishSetUp, whose clearModified then makes the freshly filled form count
// as unchanged.
MNGuestDlgImpl::MNGuestDlgImpl(QWidget *parent, MNDocument *document, MNGuest *guest)
    : MNDialog(parent, true), m_mode(Mode::EditGuest), m_document(document)
{
    MNBusyCursor busy;
    buildForm();
    setWindowTitle(tr("Guest Properties"));
    setUpEditGuest();
    if (guest)
        setGuest(guest);
    m_okButton->setDefault(true);
    finishSetUp();
    // Marks the group name as the user's own, so that changing the guest's last name doesn't
    // rename the group. It has to follow the loading, because setText resets this flag.
    m_groupWidget->m_groupNameEdit->setModified(true);
    m_guestWidget->m_anonCheckBox->setFocus();
}

MNGuestDlgImpl::MNGuestDlgImpl(QWidget *parent, MNDocument *document, MNGroup *group)
    : MNDialog(parent, true), m_mode(Mode::EditGroup), m_document(document)
{
    MNBusyCursor busy;
    buildForm();
    setWindowTitle(tr("Group Properties"));
    setUpEditGroup();
    if (group)
        setGroup(group);
    m_okButton->setDefault(true);
    finishSetUp();
    m_groupWidget->m_groupNameEdit->setModified(true);
    if (group)
        m_groupWidget->m_groupNameEdit->setFocus();
}

MNGuestDlgImpl::~MNGuestDlgImpl()
{
    // The counterpart of restoreDialogGeometry in finishSetUp. It runs however the dialog was
    // closed, so Cancel keeps the size too.
    saveWidgetGeometry(this);
}

// Creates the widgets for every mode. The set-ups then delete what their mode lacks and set those
// pointers to null, which the later null checks rely on.
void MNGuestDlgImpl::buildForm()
{
    setObjectName(QStringLiteral("MNGuestDlg"));
    resize(900, 390);
    setWindowIcon(QIcon(cachedPixmap(QStringLiteral(":/pngs/unknown_adult_32.png"))));

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("m_tabWidget"));
    m_tabWidget->setFocusPolicy(Qt::TabFocus);
    // Made without a parent: addTab hands the page to the tab widget, which then owns it.
    m_guestTabPage = new QWidget;
    m_guestTabPage->setObjectName(QStringLiteral("m_guestTabPage"));
    m_guestWidget = new MNGuestWidgetImpl(m_guestTabPage);
    m_guestWidget->setObjectName(QStringLiteral("m_guestWidget"));
    m_assignedTextLabelLabel = new QLabel(tr("Assigned:"), m_guestTabPage);
    m_assignedTextLabelLabel->setObjectName(QStringLiteral("m_assignedTextLabelLabel"));
    m_assignedTextLabel = new QLabel(tr("no"), m_guestTabPage);
    m_assignedTextLabel->setObjectName(QStringLiteral("m_assignedTextLabel"));
    m_assignedTextLabel->setMinimumWidth(50);
    m_assignedTextLabel->setToolTip(tr("Table guest has been assigned to (if any)"));
    auto *guestLayout = new QVBoxLayout(m_guestTabPage);
    guestLayout->addWidget(m_guestWidget);
    auto *assigned = new QHBoxLayout;
    assigned->addWidget(m_assignedTextLabelLabel);
    assigned->addWidget(m_assignedTextLabel, 1);
    guestLayout->addLayout(assigned);
    m_tabWidget->addTab(m_guestTabPage, tr("Guest"));

    m_groupTabPage = new QWidget;
    m_groupTabPage->setObjectName(QStringLiteral("m_groupTabPage"));
    m_groupWidget = new MNGroupWidgetImpl(m_groupTabPage);
    m_groupWidget->setObjectName(QStringLiteral("m_groupWidget"));
    auto *groupLayout = new QVBoxLayout(m_groupTabPage);
    groupLayout->addWidget(m_groupWidget);
    m_tabWidget->addTab(m_groupTabPage, tr("Group"));

    // Makes one flat button of the navigation row. The dots show only if the icon turns out to be
    // null.
    const auto navButton = [this](const char *name, const char *icon, const QString &tip) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setText(QStringLiteral("..."));
        button->setIcon(QIcon(cachedPixmap(QLatin1String(icon))));
        button->setIconSize(QSize(24, 24));
        button->setStyleSheet(QStringLiteral("border: 0px;"));
        button->setToolTip(tip);
        return button;
    };
    m_firstButton = navButton("m_firstButton", ":/pngs/nav_first_32.png", tr("Go to first."));
    m_prevButton = navButton("m_prevButton", ":/pngs/nav_prev_32.png", tr("Go to previous."));
    // Has to come after the setText in navButton, since setting a button's text replaces its
    // shortcut.
    m_prevButton->setShortcut(QKeySequence(QStringLiteral("Ctrl+[")));
    m_nextButton = navButton("m_nextButton", ":/pngs/nav_next_32.png", tr("Go to next."));
    m_nextButton->setShortcut(QKeySequence(QStringLiteral("Ctrl+]")));
    m_lastButton = navButton("m_lastButton", ":/pngs/nav_last_32.png", tr("Go to last."));

    m_buttonBox = new QDialogButtonBox(this);
    m_buttonBox->setObjectName(QStringLiteral("m_buttonBox"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabWidget, 1);
    auto *bottom = new QHBoxLayout;
    for (QToolButton *button : { m_firstButton, m_prevButton, m_nextButton, m_lastButton })
        bottom->addWidget(button);
    bottom->addWidget(m_buttonBox, 1);
    layout->addLayout(bottom);
    setWindowTitle(QStringLiteral("Guest[*]"));
}

bool MNGuestDlgImpl::isInsertMode() const
{
    return m_mode == Mode::InsertGuest || m_mode == Mode::InsertIntoGroup;
}

// Prepares the form for a guest who isn't in the plan yet: no lock, no table assignment and no
// stepping through guests. What remains is filled with the document's choices, and the group side
// is preset when a group was given.
void MNGuestDlgImpl::setUpInsert()
{
    m_addButton = m_buttonBox->addButton(tr("Add"), QDialogButtonBox::AcceptRole);
    m_addButton->setDefault(true);
    m_buttonBox->addButton(QDialogButtonBox::Cancel);
    m_buttonBox->addButton(QDialogButtonBox::Help);
    // Deleting a widget also takes it out of its layout. The pointer is cleared because
    // readAndEdit and setGuest test it.
    delete m_guestWidget->m_lockedCheckBox;
    m_guestWidget->m_lockedCheckBox = nullptr;
    delete m_assignedTextLabelLabel;
    delete m_assignedTextLabel;
    m_assignedTextLabelLabel = nullptr;
    m_assignedTextLabel = nullptr;
    // Goes through the addresses of the members so that the members themselves become null;
    // finishSetUp looks at these four later.
    for (QToolButton **button : { &m_firstButton, &m_prevButton, &m_nextButton, &m_lastButton }) {
        delete *button;
        *button = nullptr;
    }

    MNGuestWidgetImpl *w = m_guestWidget;
    w->setTitleChoices(m_document->titleChoices(true, true, false, true, false));
    selectComboText(w->m_titleCombo, QString());
    w->setSuffixChoices(m_document->suffixChoices(true, true, false, true, false));
    selectComboText(w->m_suffixCombo, QString());
    w->setMealChoices(m_document->usedMealValues());
    selectComboText(w->m_mealCombo, QString());
    w->setSpecialChoices(m_document->usedSpecialValues());
    selectComboText(w->m_specialCombo, QString());
    w->setPictureChoices(m_document->guestImageChoices(true));
    w->setCustomFields(m_document, nullptr);

    // Kept for updateGroupAndDisplayNames, which makes the proposed group name unique against this
    // list. It is taken once, when the dialog opens.
    m_groupNames = m_document->groupNames(true);
    m_groupWidget->setGroupNames(m_groupNames);

    // Setting the index from code doesn't emit activated, so the slots that normally switch the
    // group tab don't run and the same state is made by hand here. A null group leaves the form as
    // for a plain insert.
    if (m_mode == Mode::InsertIntoGroup && m_givenGroup) {
        m_groupWidget->m_newAddGroupComboBox->setCurrentIndex(1);
        selectComboText(m_groupWidget->m_groupNameCombo, m_givenGroup->name());
        m_groupWidget->m_groupNameLabel->hide();
        m_groupWidget->m_groupNameEdit->hide();
        m_groupWidget->m_groupNameCombo->show();
        m_groupWidget->m_groupNotesEdit->setEnabled(false);
        m_groupWidget->m_groupMembersOrderWidget->setEnabled(false);
        m_groupWidget->setContactEnabled(false);
    }

    connect(m_addButton, &QPushButton::clicked, this, &MNGuestDlgImpl::accept);
    connectNameFields();
    // Qt calls slots in the order they were connected. The group widget's own slot, connected in
    // its constructor, switches the name fields first, then this one sets the contact fields, and
    // the names are derived last from the final state.
    connect(m_groupWidget->m_newAddGroupComboBox, &QComboBox::activated, this,
            &MNGuestDlgImpl::changeCreateAddGroupStatus);
    connect(m_groupWidget->m_newAddGroupComboBox, &QComboBox::activated, this,
            &MNGuestDlgImpl::updateGroupAndDisplayNames);
    connect(m_groupWidget->m_groupNameEdit, &QLineEdit::textChanged, this,
            &MNGuestDlgImpl::updateGroupAndDisplayNames);
    // The chosen group matters to an anonymous guest, whose display name is made from the group's
    // name.
    connect(m_groupWidget->m_groupNameCombo, &QComboBox::activated, this,
            &MNGuestDlgImpl::updateGroupAndDisplayNames);

    // The group name waits for the first name typed (or Anon).
    finishSetUp();
    w->onUpdateDefaultGuestImage();
    // A new guest is named first: typing goes into the first name.
    w->m_firstNameLineEdit->setFocus();
    if (m_mode == Mode::InsertGuest) {
        // Passing this as the context drops the timer if the dialog is destroyed within the five
        // seconds, so the lambda can't run on a deleted dialog.
        QTimer::singleShot(5000, this, [this] {
            QPushButton *help = helpButton();
            if (help && help->isVisible())
                showBalloonTip(help, QStringLiteral("help_button"), tr("Help button"),
                               tr("Click help buttons to get online help."), QString(), 10000);
        });
    }
}

// The fields the group and display names are made from.
void MNGuestDlgImpl::connectNameFields()
{
    MNGuestWidgetImpl *w = m_guestWidget;
    // Goes to updateAnon rather than straight to the names, because the name fields have to be
    // emptied and switched first. It derives the names afterwards.
    connect(w->m_anonCheckBox, &QCheckBox::toggled, this, &MNGuestDlgImpl::updateAnon);
    // editTextChanged covers both a typed title and one picked from the list.
    connect(w->m_titleCombo, &QComboBox::editTextChanged, this,
            &MNGuestDlgImpl::updateGroupAndDisplayNames);
    connect(w->m_suffixCombo, &QComboBox::editTextChanged, this,
            &MNGuestDlgImpl::updateGroupAndDisplayNames);
    connect(w->m_firstNameLineEdit, &QLineEdit::textChanged, this,
            &MNGuestDlgImpl::updateGroupAndDisplayNames);
    connect(w->m_lastNameLineEdit, &QLineEdit::textChanged, this,
            &MNGuestDlgImpl::updateGroupAndDisplayNames);
    // Custom field texts are passed to the default display name, so a change in one may alter it.
    connect(w, &MNGuestWidgetImpl::customFieldChanged, this,
            &MNGuestDlgImpl::updateGroupAndDisplayNames);
}

// Sets up the buttons and connections for editing a guest. It runs before the guest is loaded, so
// setGuest blocks the editors' signals while it fills them.
void MNGuestDlgImpl::setUpEditGuest()
{
    m_okButton = m_buttonBox->addButton(QDialogButtonBox::Ok);
    m_buttonBox->addButton(QDialogButtonBox::Cancel);
    m_buttonBox->addButton(QDialogButtonBox::Help);
    m_applyButton = m_buttonBox->addButton(QDialogButtonBox::Apply);
    // With 199 guests the list is made now; with 200 it waits for the first call of navigate.
    // Until then updateNavigationButtons leaves the buttons enabled, so that first step can be
    // taken.
    if (m_document->guestCount() < navigationListLimit)
        buildNavigationList();

    connectNameFields();
    // Renaming the group also changes the display name of an anonymous member.
    connect(m_groupWidget->m_groupNameEdit, &QLineEdit::textChanged, this,
            &MNGuestDlgImpl::updateGroupAndDisplayNames);
    connect(m_okButton, &QPushButton::clicked, this, &MNGuestDlgImpl::accept);
    connect(m_applyButton, &QPushButton::clicked, this, &MNGuestDlgImpl::apply);
    connect(m_firstButton, &QToolButton::clicked, this, &MNGuestDlgImpl::navFirst);
    connect(m_prevButton, &QToolButton::clicked, this, &MNGuestDlgImpl::navPrev);
    connect(m_nextButton, &QToolButton::clicked, this, &MNGuestDlgImpl::navNext);
    connect(m_lastButton, &QToolButton::clicked, this, &MNGuestDlgImpl::navLast);
}

// Reduces the form to the group tab. From here on a null m_guestWidget tells the shared methods
// that there is no guest side.
void MNGuestDlgImpl::setUpEditGroup()
{
    m_okButton = m_buttonBox->addButton(QDialogButtonBox::Ok);
    m_buttonBox->addButton(QDialogButtonBox::Cancel);
    m_buttonBox->addButton(QDialogButtonBox::Help);
    m_applyButton = m_buttonBox->addButton(QDialogButtonBox::Apply);
    // The guest page was added first, so it has index 0. removeTab doesn't delete the page, and
    // deleting it destroys the guest widget and both labels inside it, hence the cleared pointers.
    m_tabWidget->removeTab(0);
    delete m_guestTabPage;
    m_guestTabPage = nullptr;
    m_guestWidget = nullptr;
    m_assignedTextLabel = nullptr;
    m_assignedTextLabelLabel = nullptr;
    if (m_document->groupCount() < navigationListLimit)
        buildNavigationList();
    connect(m_okButton, &QPushButton::clicked, this, &MNGuestDlgImpl::accept);
    connect(m_applyButton, &QPushButton::clicked, this, &MNGuestDlgImpl::apply);
    connect(m_firstButton, &QToolButton::clicked, this, &MNGuestDlgImpl::navFirst);
    connect(m_prevButton, &QToolButton::clicked, this, &MNGuestDlgImpl::navPrev);
    connect(m_nextButton, &QToolButton::clicked, this, &MNGuestDlgImpl::navNext);
    connect(m_lastButton, &QToolButton::clicked, this, &MNGuestDlgImpl::navLast);
}

// The last step in every mode, after the mode's widgets have been removed and any loading is done.
// It links both tabs to the dialog's modified state and ends with that state cleared.
void MNGuestDlgImpl::finishSetUp()
{
    setupDialog(true);
    if (m_guestWidget) {
        const MNUserSettings *settings = userSettings();
        // The argument is true when the setting is on and the mode isn't EditGuest, so names
        // already in the plan are not subject to it. Missing settings count as off.
        m_guestWidget->setNameValidators(m_mode != Mode::EditGuest && settings
                                         && settings->capitaliseNames());
    }
    if (QPushButton *cancel = m_buttonBox->button(QDialogButtonBox::Cancel)) {
        connect(cancel, &QPushButton::clicked, this, &MNGuestDlgImpl::reject);
        // Gives the navigation buttons the height of Cancel, which sits in the same row. In the
        // insert modes all four pointers are null.
        for (QToolButton *button : { m_firstButton, m_prevButton, m_nextButton, m_lastButton }) {
            if (button)
                button->setFixedHeight(cancel->sizeHint().height());
        }
    }
    connect(m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNGuestDlgImpl::help);
    connect(m_tabWidget, &QTabWidget::currentChanged, this, [this] {
        hideBalloonTip();
        QComboBox *chooser = m_groupWidget->m_newAddGroupComboBox;
        // The chooser stays hidden until the group widget receives at least one group name, so a
        // plan without groups gives no tip.
        if (m_tabWidget->currentWidget() == m_groupTabPage && m_mode != Mode::EditGuest
            && chooser->isVisible())
            showBalloonTip(chooser, QStringLiteral("add_guest_to_group"),
                           tr("Add to existing group"),
                           tr("Change this drop-down list to add a new guest to an existing "
                              "group."),
                           QString(), 10000);
    });
    if (m_guestWidget)
        connect(m_guestWidget, &MNGuestWidgetImpl::modified, this, [this] { setModified(); });
    connect(m_groupWidget, &MNGroupWidgetImpl::modified, this, [this] { setModified(); });
    // Leaves room for the window frame: with 1040 pixels available the dialog gets at most 940.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setMaximumHeight(screen->availableGeometry().height() - 100);
    // The natural size comes first so that a saved geometry can override it. The other way round,
    // adjustSize would undo the restored size.
    adjustSize();
    restoreDialogGeometry(this);
    clearModified();
    markBalloonTipDone(QStringLiteral("add_guest"));
}

// Caps the preferred width: a hint of 900 becomes 600, one of 450 stays. The user can still make
// the dialog wider.
QSize MNGuestDlgImpl::sizeHint() const
{
    QSize hint = QDialog::sizeHint();
    if (hint.width() > 600)
        hint.setWidth(600);
    return hint;
}

// The dialog and its two widgets each hold a modified state, and all have to be reset together.
// There is no guest widget when a group is edited.
void MNGuestDlgImpl::clearModified()
{
    if (m_guestWidget)
        m_guestWidget->clearModified();
    m_groupWidget->clearModified();
    MNDialog::clearModified();
}

QString MNGuestDlgImpl::helpPage() const
{
    // Both insert modes fall through to the page returned at the end.
    switch (m_mode) {
    case Mode::EditGuest:
        return QStringLiteral("Guest_properties_window.htm");
    case Mode::EditGroup:
        return QStringLiteral("Group_properties_window.htm");
    default:
        break;
    }
    return QStringLiteral("Insert_guest_window.htm");
}

// Closes the dialog only if apply succeeded, so refused input stays on screen to be corrected.
void MNGuestDlgImpl::accept()
{
    if (apply())
        QDialog::accept();
}

// ---- loading

void MNGuestDlgImpl::setGuest(MNGuest *guest)
{
    // Copies one guest from the plan into the editors and makes it the current one. Callers clear
    // the modified state afterwards. A null guest changes nothing.
    MNGuestWidgetImpl *w = m_guestWidget;
    if (!guest || !w)
        return;
    // Silences the editors until the method returns. Otherwise each value filled in would derive
    // the names anew from a mix of the previous guest and this one.
    MNSignalBlocker blocker;
    for (QWidget *widget : w->focusWidgets())
        blocker.add(widget);
    blocker.add(m_groupWidget->m_groupNameEdit).add(m_groupWidget->m_groupNotesEdit);
    blocker.add(w);

    // Must come before the names are filled, because updateAnon empties them. It is called
    // directly since the check box is blocked and its toggled signal doesn't arrive.
    w->m_anonCheckBox->setChecked(guest->isAnon());
    updateAnon();
    w->setTitleChoices(m_document->titleChoices(true, true, false, true, false));
    selectComboText(w->m_titleCombo, guest->title());
    w->m_firstNameLineEdit->setText(guest->firstName());
    w->m_lastNameLineEdit->setText(guest->lastName());
    w->setSuffixChoices(m_document->suffixChoices(true, true, false, true, false));
    selectComboText(w->m_suffixCombo, guest->suffix());
    w->m_displayNameLineEdit->setText(guest->displayName());
    // Here the modified flag means that the name was chosen by hand. A stored name equal to the
    // default keeps following the name fields, while a different one, such as a nickname, is left
    // alone when they change. It has to follow setText, which resets the flag.
    w->m_displayNameLineEdit->setModified(guest->displayName()
                                          != m_document->defaultDisplayName(guest));
    w->setMealChoices(m_document->usedMealValues());
    selectComboText(w->m_mealCombo, guest->meal());
    w->m_genderComboBox->setCurrentIndex(guest->gender());
    w->m_ageComboBox->setCurrentIndex(guest->age());
    // Plain text: notes that look like markup come back as they were.
    w->m_notesTextEdit->setPlainText(guest->notes(false));
    w->setPictureChoices(m_document->guestImageChoices(true));
    w->setPicture(guest->displayPicture());
    w->m_vipCheckBox->setChecked(guest->isVip());
    // The list position differs in kind from the stored value; apply converts back with
    // rsvpFromIndex.
    w->m_rsvpComboBox->setCurrentIndex(MNGuest::rsvpToIndex(guest->rsvp()));
    w->setSpecialChoices(m_document->usedSpecialValues());
    selectComboText(w->m_specialCombo, guest->special());
    const MNGuestContact contact = guest->contact();
    w->m_workPhoneEdit->setText(contact.workPhone());
    w->m_homePhoneEdit->setText(contact.homePhone());
    w->m_mobilePhoneEdit->setText(contact.mobilePhone());
    w->m_emailEdit->setText(contact.email());
    if (w->m_lockedCheckBox)
        w->m_lockedCheckBox->setChecked(guest->isLocked());
    if (m_assignedTextLabel)
        m_assignedTextLabel->setText(m_document->tableAndSeatText(guest, true, tr("No")));
    w->setCustomFields(m_document, guest);
    if (MNGroup *group = m_document->groupOf(guest))
        loadGroupTab(group);
    // Set before the buttons are updated, since they depend on this guest's position in the list.
    m_guest = guest;
    updateNavigationButtons();
}

// Fills the group tab for both edit modes. The contact editors aren't blocked, so they still set
// the group widget's modified flag; the constructors and navigate clear it after loading.
void MNGuestDlgImpl::loadGroupTab(MNGroup *group)
{
    MNSignalBlocker blocker;
    blocker.add(m_groupWidget)
            .add(m_groupWidget->m_groupNameEdit)
            .add(m_groupWidget->m_groupNotesEdit);
    m_groupWidget->setContact(group->contact());
    // Resets the editor's own modified flag, which is why the callers set it to true again once
    // loading is done.
    m_groupWidget->m_groupNameEdit->setText(group->name());
    m_groupWidget->m_groupNotesEdit->setPlainText(group->notes(false));
    m_groupWidget->m_groupMembersOrderWidget->setGroup(group);
}

// Loads a group as the current one. Null leaves the form and the current group as they were.
void MNGuestDlgImpl::setGroup(MNGroup *group)
{
    if (!group)
        return;
    loadGroupTab(group);
    setWindowIcon(QIcon(group->icon()));
    m_group = group;
    updateNavigationButtons();
}

// ---- names

void MNGuestDlgImpl::updateAnon()
{
    // Runs when Anon is switched on or off and empties the name fields both ways, so names typed
    // before switching it on don't come back when it is switched off.
    MNGuestWidgetImpl *w = m_guestWidget;
    if (!w)
        return;
    {
        // Blocks only within these braces: clearing four fields would otherwise derive the names
        // four times from half-emptied input. The single call below does it once.
        MNSignalBlocker blocker;
        blocker.add(w->m_titleCombo).add(w->m_firstNameLineEdit).add(w->m_lastNameLineEdit);
        blocker.add(w->m_suffixCombo).add(w->m_displayNameLineEdit);
        w->m_titleCombo->setEditText(QString());
        w->m_suffixCombo->setEditText(QString());
        w->m_firstNameLineEdit->clear();
        w->m_lastNameLineEdit->clear();
    }
    // Gives up a display name typed by hand; with the flag set, updateGroupAndDisplayNames would
    // keep it.
    w->m_displayNameLineEdit->setModified(false);
    updateGroupAndDisplayNames();
    w->m_displayNameLineEdit->setModified(false);
    // An anonymous guest's display name comes from the group, so it is locked together with the
    // name fields.
    const bool named = !w->m_anonCheckBox->isChecked();
    for (QWidget *widget :
         { static_cast<QWidget *>(w->m_titleCombo), static_cast<QWidget *>(w->m_firstNameLineEdit),
           static_cast<QWidget *>(w->m_lastNameLineEdit), static_cast<QWidget *>(w->m_suffixCombo),
           static_cast<QWidget *>(w->m_displayNameLineEdit) })
        widget->setEnabled(named);
}

void MNGuestDlgImpl::updateGroupAndDisplayNames()
{
    // Derives the group name and then the display name, each only while its editor isn't marked as
    // modified. Typing sets that mark and setText clears it, so a name typed by the user stays.
    MNGuestWidgetImpl *w = m_guestWidget;
    if (!w)
        return;
    QLineEdit *groupName = m_groupWidget->m_groupNameEdit;
    // Uses the last name, then the first name, then a placeholder. With no last name and the first
    // name Ann, the proposal is Ann, made unique against the names known at opening.
    if (!groupName->isModified()) {
        QString base = w->m_lastNameLineEdit->text();
        if (base.isEmpty())
            base = w->m_firstNameLineEdit->text();
        if (base.isEmpty())
            base = tr("Unnamed");
        // The editor's textChanged is connected to this method, so without the block setting the
        // text would call it again.
        MNSignalBlocker blocker(groupName);
        groupName->setText(MNDocument::makeUniqueName(m_groupNames, base));
    }
    if (w->m_displayNameLineEdit->isModified())
        return;
    QString display;
    if (w->m_anonCheckBox->isChecked()) {
        // Reads the name from the field in use: the list when adding to an existing group,
        // otherwise the editor. In the edit modes the chooser stays at 0, so the editor counts.
        const QString name = m_groupWidget->m_newAddGroupComboBox->currentIndex() != 0
                ? m_groupWidget->m_groupNameCombo->currentText()
                : groupName->text();
        display = MNGuest::anonymousNameForGroup(name.trimmed());
    } else {
        const QHash<QString, QString> values = w->customFieldTexts(m_document);
        display = MNGuest::defaultDisplayName(
                w->m_titleCombo->currentText(), w->m_firstNameLineEdit->text(),
                w->m_lastNameLineEdit->text(), w->m_suffixCombo->currentText(), &values, true);
    }
    w->m_displayNameLineEdit->setText(display);
    // A derived name must not count as typed, or the next change of a name field would leave it
    // out of date.
    w->m_displayNameLineEdit->setModified(false);
}

// Runs besides the group widget's slot of the same name, which leaves the contact fields alone. An
// existing group keeps its details when a guest is added, so they can't be edited then.
void MNGuestDlgImpl::changeCreateAddGroupStatus()
{
    const bool create = m_groupWidget->m_newAddGroupComboBox->currentIndex() == 0;
    m_groupWidget->m_groupNotesEdit->setEnabled(create);
    m_groupWidget->setContactEnabled(create);
}

// ---- applying

bool MNGuestDlgImpl::confirmNotDuplicate(const MNGuest *except)
{
    // Returns true if the guest may be saved: no duplicate, or the user accepts one. The guest
    // being edited is passed as the exception so that it doesn't match itself; an insert passes
    // null. Anonymous guests have no name to compare.
    MNGuestWidgetImpl *w = m_guestWidget;
    if (w->m_anonCheckBox->isChecked())
        return true;
    const QString title = w->m_titleCombo->currentText();
    const QString first = w->m_firstNameLineEdit->text();
    const QString last = w->m_lastNameLineEdit->text();
    if (!m_document->isDuplicateGuest(title, first, last, except))
        return true;
    // An empty title or last name leaves a blank at the end of the text, which trimmed removes.
    // Filling all three places in one call keeps a % sign typed in a name from being taken as a
    // place marker.
    const QString name = QStringLiteral("%1 %2 %3").arg(title, first, last).trimmed();
    // 1 is the second button, No; any other result lets the guest through.
    return showConfigurableWarning(userSettings(), QStringLiteral("warning/duplicate_guest"),
                                   tr("Allow guest with duplicate name '%1'?").arg(name), tr("Yes"),
                                   tr("No"))
            != 1;
}

// Writes the form to the plan and returns whether it did. Checks and questions come before the
// undo checkpoint and the first change, so a refusal leaves neither a changed plan nor an empty
// undo step.
bool MNGuestDlgImpl::apply()
{
    MNGuestWidgetImpl *w = m_guestWidget;
    // Spaces alone count as no name, while one of the two names is enough. Without a guest tab the
    // check is skipped.
    if (w && !w->m_anonCheckBox->isChecked() && w->m_firstNameLineEdit->text().trimmed().isEmpty()
        && w->m_lastNameLineEdit->text().trimmed().isEmpty()) {
        showCriticalMessage(tr("No first name or last name supplied."), tr("OK"));
        return false;
    }
    const MNGroupContact groupContact = m_groupWidget->contact();
    const QString groupName = m_groupWidget->m_groupNameEdit->text();
    const QString groupNotes = m_groupWidget->m_groupNotesEdit->toPlainText();
    const QList<MNGuest *> memberOrder = m_groupWidget->m_groupMembersOrderWidget->orderedMembers();
    // Can be null; the changes are then made without an undo checkpoint.
    MNShellServices *shell = shellServices();

    const auto readAndEdit = [&](MNGuest *guest) {
        // Only the values the user changed: the editors show some in another
        // form than the plan holds them ("60" as 60.00).
        const MNCustomValues values = w->customFieldValues(m_document, true);
        m_document->editGuest(guest, w->m_anonCheckBox->isChecked(),
                              w->m_displayNameLineEdit->text(), w->m_titleCombo->currentText(),
                              w->m_firstNameLineEdit->text(), w->m_lastNameLineEdit->text(),
                              w->m_suffixCombo->currentText(), w->m_mealCombo->currentText(),
                              w->m_genderComboBox->currentIndex(), w->m_ageComboBox->currentIndex(),
                              w->m_lockedCheckBox && w->m_lockedCheckBox->isChecked(),
                              w->m_notesTextEdit->toPlainText(), w->picture(),
                              w->m_vipCheckBox->isChecked(),
                              MNGuest::rsvpFromIndex(w->m_rsvpComboBox->currentIndex()),
                              w->m_specialCombo->currentText(), w->contact(), values);
    };

    if (m_mode == Mode::EditGuest) {
        // The question is asked before the busy cursor appears, so the user doesn't answer it
        // under a wait cursor.
        if (!m_guest || !confirmNotDuplicate(m_guest))
            return false;
        MNBusyCursor busy;
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("Edit guest"));
        readAndEdit(m_guest);
        // Editing a guest also saves the group tab, under the same checkpoint. A guest without a
        // group has nowhere to put those values.
        if (MNGroup *group = m_document->groupOf(m_guest))
            m_document->editGroup(group, groupContact, groupName, groupNotes, memberOrder);
    } else if (m_mode == Mode::EditGroup) {
        if (!m_group)
            return false;
        MNBusyCursor busy;
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("Edit group"));
        m_document->editGroup(m_group, groupContact, groupName, groupNotes, memberOrder);
    } else {
        // An existing group that cannot be found (renamed meanwhile, or a
        // name typed in) is refused rather than leaving the guest groupless.
        MNGroup *group = nullptr;
        const bool addToExisting = m_groupWidget->m_newAddGroupComboBox->currentIndex() == 1;
        if (addToExisting) {
            const QString chosen = m_groupWidget->m_groupNameCombo->currentText();
            // The given group is used directly as long as its name is still the chosen one. If the
            // user has picked another group from the list, that one is looked up by name instead.
            group = m_givenGroup && m_givenGroup->name() == chosen
                    ? m_givenGroup
                    : m_document->findGroupByName(chosen);
            if (!group) {
                showCriticalMessage(tr("Group '%1' not found.").arg(chosen), tr("OK"));
                return false;
            }
        }
        // Asked once the group is settled, so the user isn't questioned about an insert that would
        // be refused anyway.
        if (!confirmNotDuplicate(nullptr))
            return false;
        MNBusyCursor busy;
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("Insert guest"));
        // Created after the checkpoint, so the new group and its guest belong to one undo step.
        // The contact details and notes are used here alone; an existing group isn't given them.
        if (!group)
            group = m_document->addGroup(newObjectId(), groupContact, groupName, groupNotes);
        // Reads the values without the restriction used for edits, as a new guest has no stored
        // values to preserve.
        const MNCustomValues values = w->customFieldValues(m_document);
        m_document->addGuest(newObjectId(), w->m_anonCheckBox->isChecked(),
                             w->m_displayNameLineEdit->text(), w->m_titleCombo->currentText(),
                             w->m_firstNameLineEdit->text(), w->m_lastNameLineEdit->text(),
                             w->m_suffixCombo->currentText(), w->m_mealCombo->currentText(),
                             w->m_genderComboBox->currentIndex(), w->m_ageComboBox->currentIndex(),
                             false, w->m_notesTextEdit->toPlainText(), w->picture(),
                             w->m_vipCheckBox->isChecked(),
                             MNGuest::rsvpFromIndex(w->m_rsvpComboBox->currentIndex()),
                             w->m_specialCombo->currentText(), w->contact(), values, group, true);
        if (group)
            m_document->groupEdited(group);
    }
    // After Apply the dialog stays open, and a following navigation step must not ask about
    // changes already saved.
    clearModified();
    return true;
}

// ---- navigation

void MNGuestDlgImpl::buildNavigationList()
{
    // Fills the list for the current mode once; later calls find it filled and do nothing. The
    // order is therefore fixed from then on, even if a name saved later would sort elsewhere.
    if (m_mode == Mode::EditGuest && m_guestNavigation.isEmpty())
        m_guestNavigation = m_document->guestsByFilter(MNGuest::LastFirst, MNGuest::FilterAll,
                                                       false, nullptr, false, false);
    else if (m_mode == Mode::EditGroup && m_groupNavigation.isEmpty())
        m_groupNavigation = m_document->sortedGroups();
}

// Treats every mode but EditGuest as group editing, so callers rule out the insert modes first.
int MNGuestDlgImpl::navigationSize() const
{
    return m_mode == Mode::EditGuest ? m_guestNavigation.size() : m_groupNavigation.size();
}

// Gives -1 if the current guest or group isn't in the list.
int MNGuestDlgImpl::navigationPosition() const
{
    return m_mode == Mode::EditGuest ? m_guestNavigation.indexOf(m_guest)
                                     : m_groupNavigation.indexOf(m_group);
}

void MNGuestDlgImpl::updateNavigationButtons()
{
    // In the insert modes the buttons don't exist. An empty list may simply not be built yet, so
    // the buttons stay as they are.
    if (isInsertMode() || navigationSize() == 0)
        return;
    const int n = navigationSize();
    const int p = navigationPosition();
    // With three entries, position 0 disables First and Previous, and position 2 disables Next and
    // Last. A single entry disables all four.
    m_firstButton->setEnabled(n >= 2 && p > 0);
    m_prevButton->setEnabled(n >= 2 && p > 0);
    m_nextButton->setEnabled(n >= 2 && p < n - 1);
    m_lastButton->setEnabled(n >= 2 && p < n - 1);
}

// step: -2 first, -1 previous, 1 next, 2 last.
void MNGuestDlgImpl::navigate(int step)
{
    // Moves to another guest or group after settling unsaved changes, which loading would
    // overwrite.
    if (isInsertMode())
        return;
    if (isModified()) {
        const int answer =
                showWarningMessage(tr("Save changes?"), tr("Save"), tr("Discard"), tr("Cancel"), 2);
        // 0 is Save, 1 Discard and 2 Cancel. A save that apply refuses also stays on the current
        // entry, so the input isn't lost.
        if (answer == 2 || (answer == 0 && !apply()))
            return;
    }
    // For a large plan the list is made here. Since this follows the save, it is sorted by the
    // names just written.
    buildNavigationList();
    const int n = navigationSize();
    if (n == 0)
        return;
    // May be -1 for an entry not in the list. With five entries, Next then goes to 0, while
    // Previous stays at -1 and is turned into 4 below.
    int p = navigationPosition();
    switch (step) {
    case -2:
        p = 0;
        break;
    case -1:
        if (p > 0)
            --p;
        break;
    case 1:
        // Stops at the last entry instead of wrapping round, just as Previous stops at the first.
        if (p < n - 1)
            ++p;
        break;
    default:
        p = n - 1;
        break;
    }
    if (p >= n)
        p = 0;
    if (p < 0)
        p = n - 1;
    MNBusyCursor busy;
    if (m_mode == Mode::EditGuest)
        setGuest(m_guestNavigation.at(p));
    else
        setGroup(m_groupNavigation.at(p));
    // Loading the contact fields has marked the group widget as modified; without this the next
    // step would ask to save changes nobody made.
    clearModified();
    // Loading has reset the flag, so it is set again to keep the group from being renamed after
    // the guest, as in the constructor.
    m_groupWidget->m_groupNameEdit->setModified(true);
}

void MNGuestDlgImpl::navFirst()
{
    navigate(-2);
}

void MNGuestDlgImpl::navPrev()
{
    navigate(-1);
}

void MNGuestDlgImpl::navNext()
{
    navigate(1);
}

void MNGuestDlgImpl::navLast()
{
    navigate(2);
}

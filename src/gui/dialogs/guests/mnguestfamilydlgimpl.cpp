/*
 * Lets the user add a couple, a family or a group of friends in one step, with one form per member
 * on the first tab and the shared group on the second. The spin box drives numGuestsChanged(),
 * which creates or removes forms and wires the new ones. Their name signals lead to updateNames(),
 * which derives the group name and the display names. A line edit's isModified() flag separates
 * generated text, which may be replaced, from typed text, which is kept. Add runs apply(), which
 * makes its checks first and only then sets an undo checkpoint, adds the group and guests and
 * stores their proximities.
 */
#include "mnguestfamilydlgimpl.h"

#include "mnadddeleteguestbuttonsimpl.h"
#include "mnballoontips.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mngroup.h"
#include "mngroupwidgetimpl.h"
#include "mnguest.h"
#include "mnguestsscrollview.h"
#include "mnguestwidgetimpl.h"
#include "mnmessages.h"
#include "mnnotimerspinbox.h"
#include "mnobject.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnusersettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

// The kind is clamped to 1..3 because it later indexes a three-entry table as m_kind - 1: a 0
// becomes 1 and a 7 becomes 3.
MNGuestFamilyDlgImpl::MNGuestFamilyDlgImpl(QWidget *parent, MNDocument *document, int kind)
    : MNDialog(parent, true), m_document(document), m_kind(qBound(1, kind, 3))
{
    MNBusyCursor busy;
    setObjectName(QStringLiteral("MNGuestFamilyDlg"));
    resize(900, 564);
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("m_tabWidget"));
    m_tabWidget->setFocusPolicy(Qt::TabFocus);
    auto *guestsTab = new QWidget;
    guestsTab->setObjectName(QStringLiteral("m_guestsTab"));
    m_numSpinBox = new MNNoTimerSpinBox(guestsTab);
    m_numSpinBox->setObjectName(QStringLiteral("m_numSpinBox"));
    // Zero is a legal count, so the member list can be empty. Code that takes members.first() has
    // to test for that.
    m_numSpinBox->setRange(0, 50);
    m_numSpinBox->setToolTip(tr("Total number of members in the family/group."));
    m_numSpinBoxLabel = new QLabel(tr("Members:"), guestsTab);
    m_numSpinBoxLabel->setObjectName(QStringLiteral("m_numSpinBoxLabel"));
    m_numSpinBoxLabel->setBuddy(m_numSpinBox);
    m_scrollView = new MNGuestsScrollView(guestsTab);
    auto *guestsLayout = new QVBoxLayout(guestsTab);
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(m_numSpinBoxLabel);
    countRow->addWidget(m_numSpinBox);
    countRow->addStretch();
    guestsLayout->addLayout(countRow);
    guestsLayout->addWidget(m_scrollView, 1);
    m_tabWidget->addTab(guestsTab, tr("Guests"));
    auto *groupTab = new QWidget;
    groupTab->setObjectName(QStringLiteral("m_groupTab"));
    m_groupWidget = new MNGroupWidgetImpl(groupTab);
    m_groupWidget->setObjectName(QStringLiteral("m_groupWidget"));
    auto *groupLayout = new QVBoxLayout(groupTab);
    groupLayout->addWidget(m_groupWidget);
    m_tabWidget->addTab(groupTab, tr("Group"));
    m_buttonBox = new QDialogButtonBox(this);
    m_buttonBox->setObjectName(QStringLiteral("m_buttonBox"));
    m_addButton = m_buttonBox->addButton(tr("Add"), QDialogButtonBox::AcceptRole);
    m_addButton->setDefault(true);
    m_buttonBox->addButton(QDialogButtonBox::Cancel);
    m_buttonBox->addButton(QDialogButtonBox::Help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabWidget, 1);
    layout->addWidget(m_buttonBox);
    // Qt shows the modified marker in place of "[*]". A title without it cannot show the state
    // that setModified() reports, so the real title set below carries it too.
    setWindowTitle(QStringLiteral("[*]"));

    setupDialog(true);
    // Add has the accept role, so the button box emits accepted() for it as well. Only the click
    // is connected here; connecting both would run accept() twice.
    connect(m_addButton, &QPushButton::clicked, this, &MNGuestFamilyDlgImpl::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &MNGuestFamilyDlgImpl::reject);
    connect(m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNGuestFamilyDlgImpl::help);

    // Delays the rebuild until the count has been still for 100 ms. Typing 12 passes through 1,
    // and without the delay the forms would be cut to one and then built up again.
    m_countTimer = new QTimer(this);
    m_countTimer->setSingleShot(true);
    m_countTimer->setInterval(100);
    connect(m_countTimer, &QTimer::timeout, this, &MNGuestFamilyDlgImpl::numGuestsChanged);
    connect(m_numSpinBox, &QSpinBox::valueChanged, this,
            &MNGuestFamilyDlgImpl::numGuestsChangedAsynch);

    // The kind and the choice lists are handed over before numGuestsChanged() below asks for the
    // first forms.
    m_scrollView->setKind(m_kind);
    m_scrollView->setTitleChoices(m_document->titleChoices(true, true, false, true, false));
    m_scrollView->setSuffixChoices(m_document->suffixChoices(true, true, false, true, false));
    m_scrollView->setMealChoices(m_document->usedMealValues());
    m_scrollView->setSpecialChoices(m_document->usedSpecialValues());

    struct KindText
    {
        QString title;
        const char *icon;
        int members;
    };
    // In the order of the kinds, with the number of members the dialog starts with: 2 for a
    // couple, 4 for a family, 2 for a group.
    const KindText texts[] = {
        { tr("Insert Couple"), ":/pngs/couple_32.png", 2 },
        { tr("Insert Family"), ":/pngs/family_32.png", 4 },
        { tr("Insert Group"), ":/pngs/group_32.png", 2 },
    };
    const KindText &text = texts[m_kind - 1];
    {
        // valueChanged is already connected to the delayed rebuild. Blocking it keeps this first
        // value from starting the timer, since the forms are built directly below.
        MNSignalBlocker blocker(m_numSpinBox);
        setWindowTitle(text.title + QStringLiteral("[*]"));
        setWindowIcon(QIcon(cachedPixmap(QLatin1String(text.icon))));
        m_numSpinBox->setValue(text.members);
        // A couple has no count to choose. The hidden spin box still holds 2, and
        // numGuestsChanged() and apply() go on reading it.
        if (m_kind == Couple) {
            m_numSpinBox->hide();
            m_numSpinBoxLabel->hide();
        }
    }
    numGuestsChanged();
    const QList<MNGuestWidgetImpl *> &members = m_scrollView->members();
    // Connected after numGuestsChanged() has connected the same signal, so the first member's
    // names are refreshed before the last name is handed on to the others. Friends are left out,
    // as they need not share a last name.
    if (m_kind != Friends && !members.isEmpty())
        connect(members.first()->m_lastNameLineEdit, &QLineEdit::textChanged, this,
                &MNGuestFamilyDlgImpl::updateLastName);
    // Typing goes into the first partner's first name, as for a single guest.
    if (m_kind == Couple && !members.isEmpty())
        members.first()->m_firstNameLineEdit->setFocus();
    for (MNGuestWidgetImpl *member : members)
        connect(member, &MNGuestWidgetImpl::customFieldChanged, this,
                &MNGuestFamilyDlgImpl::updateGroupAndDisplayNames);

    // Names already taken. updateNames() checks a generated group name against this list, which is
    // read once and not refreshed while the dialog is open.
    m_groupNames = m_document->groupNames(true);
    m_groupWidget->setGroupNames(m_groupNames);
    connect(m_groupWidget->m_newAddGroupComboBox, &QComboBox::activated, this,
            &MNGuestFamilyDlgImpl::changeCreateAddGroupStatus);
    connect(m_groupWidget->m_newAddGroupComboBox, &QComboBox::activated, this,
            &MNGuestFamilyDlgImpl::updateGroupAndDisplayNames);
    // Typing a group name has to reach the anonymous members, whose display names are built from
    // it. Names that updateNames() sets itself do not pass through here, because it blocks the
    // field's signals.
    connect(m_groupWidget->m_groupNameEdit, &QLineEdit::textChanged, this,
            &MNGuestFamilyDlgImpl::updateGroupAndDisplayNames);
    connect(m_groupWidget->m_groupNameCombo, &QComboBox::activated, this,
            &MNGuestFamilyDlgImpl::updateGroupAndDisplayNames);
    // Brings the spin box into line when the number changes inside the scroll view. Setting a
    // value it already has emits nothing, so the two cannot keep triggering each other.
    connect(m_scrollView, &MNGuestsScrollView::changedNumGuests, m_numSpinBox, &QSpinBox::setValue);

    // Connected only after the dialog has filled in its own starting count, so that only later
    // changes mark it as modified.
    connect(m_numSpinBox, &QSpinBox::valueChanged, this, [this] { setModified(); });
    connect(m_groupWidget, &MNGroupWidgetImpl::modified, this, [this] { setModified(); });
    // Members and group tab are reset first and the dialog last, so a change reported on the way
    // does not leave the new dialog marked as modified.
    for (MNGuestWidgetImpl *member : members)
        member->clearModified();
    m_groupWidget->clearModified();
    clearModified();
    m_numSpinBox->selectAll();
    // For a couple the spin box is hidden and the focus already went to the first partner's first
    // name.
    if (m_kind != Couple)
        m_numSpinBox->setFocus();
    markBalloonTipDone(QStringLiteral("add_guest"));
    connect(m_tabWidget, &QTabWidget::currentChanged, this, [this, groupTab] {
        hideBalloonTip();
        if (m_tabWidget->currentWidget() == groupTab)
            showBalloonTip(
                    m_groupWidget->m_address1Edit, QStringLiteral("contacts"), tr("Contacts"),
                    tr("All guests in a group share the group contact details."), QString(), 10000);
    });
    const MNUserSettings *settings = userSettings();
    // Fitting the height is for a dialog with no stored size. A size the user has chosen wins, and
    // without settings no fitting is done. showEvent() does the work, since the forms have to be
    // laid out before they can be measured.
    m_fitTwoMembers = m_scrollView->numGuests() > 1 && settings
            && !settings->contains(dialogSizeKey(this));
    restoreDialogGeometry(this);
}

void MNGuestFamilyDlgImpl::showEvent(QShowEvent *event)
{
    // Measured once laid out: two members whole, the width as it was.
    if (m_fitTwoMembers && !m_scrollView->members().isEmpty()) {
        // Cleared at once so that a later show of the same dialog keeps whatever size it has by
        // then.
        m_fitTwoMembers = false;
        const int member = m_scrollView->members().first()->sizeHint().height();
        // Two forms with three gaps and the button row, plus all of the dialog that lies outside
        // the scroll view. With forms of 240, gaps of 10, a row of 30, a dialog of 564 and a view
        // of 420, this gives 480 + 30 + 30 + 144 = 684. The dialog then grows by 120 and moves up
        // by 60.
        const int wanted = 2 * member + 3 * MNGuestsScrollView::spacing()
                + m_scrollView->buttonsRowHeight() + height() - m_scrollView->height();
        // Can be negative, in which case the dialog shrinks and moves down by half the difference.
        const int grown = qMin(wanted, maximumHeight()) - height();
        if (grown != 0) {
            resize(width(), height() + grown);
            // Still centred where it was placed.
            move(x(), y() - grown / 2);
        }
    }
    MNDialog::showEvent(event);
}

MNGuestFamilyDlgImpl::~MNGuestFamilyDlgImpl()
{
    // Saved on destruction, so the geometry is kept whether the dialog ended with Add or with
    // Cancel.
    saveWidgetGeometry(this);
}

QString MNGuestFamilyDlgImpl::helpPage() const
{
    switch (m_kind) {
    case Couple:
        return QStringLiteral("Insert_couple_window.htm");
    case Family:
        return QStringLiteral("Insert_family_window.htm");
    default:
        break;
    }
    return QStringLiteral("Insert_group_window.htm");
}

void MNGuestFamilyDlgImpl::numGuestsChangedAsynch()
{
    // Starting a running timer restarts it, so a burst of changes leads to one rebuild, 100 ms
    // after the last of them.
    m_countTimer->start();
}

void MNGuestFamilyDlgImpl::numGuestsChanged()
{
    // apply() also calls this directly. Stopping the timer keeps a pending timeout from doing the
    // same work a second time.
    m_countTimer->stop();
    // Forms below this index were wired by an earlier call, and connecting them again would run
    // each slot twice. Going from 2 to 5 wires indexes 2, 3 and 4; going from 5 to 3 wires none.
    const int before = m_scrollView->numGuests();
    // Hidden during the change so that the forms are not painted one by one as they come and go.
    m_scrollView->hide();
    m_scrollView->setNumGuests(m_numSpinBox->value(), m_document);
    m_scrollView->show();
    const QList<MNGuestWidgetImpl *> &members = m_scrollView->members();
    for (int i = before; i < members.size(); ++i) {
        MNGuestWidgetImpl *member = members.at(i);
        connect(member->m_anonCheckBox, &QCheckBox::toggled, this,
                &MNGuestFamilyDlgImpl::updateAnon);
        connect(member->m_titleCombo, &QComboBox::editTextChanged, this,
                &MNGuestFamilyDlgImpl::updateGroupAndDisplayNames);
        connect(member->m_firstNameLineEdit, &QLineEdit::textChanged, this,
                &MNGuestFamilyDlgImpl::updateGroupAndDisplayNames);
        connect(member->m_lastNameLineEdit, &QLineEdit::textChanged, this,
                &MNGuestFamilyDlgImpl::updateGroupAndDisplayNames);
        connect(member->m_suffixCombo, &QComboBox::editTextChanged, this,
                &MNGuestFamilyDlgImpl::updateGroupAndDisplayNames);
        connect(member, &MNGuestWidgetImpl::modified, this, [this] { setModified(); });
        // Lets eventFilter() see when the user clicks into the last name.
        member->m_lastNameLineEdit->installEventFilter(this);
        // Skipped on the first call, which the constructor makes before m_groupNames is loaded.
        // Members added later get their display names here.
        if (before > 0)
            updateNames(member);
        member->clearModified();
    }
    // The tab order is a chain of pairs and the form fields change with the count, so it is
    // rebuilt on each call: spin box, form fields, Add, Cancel, Help, then the tabs.
    QWidget *previous = m_numSpinBox;
    QList<QWidget *> chain = m_scrollView->focusWidgets();
    chain << m_addButton << m_buttonBox->button(QDialogButtonBox::Cancel)
          << m_buttonBox->button(QDialogButtonBox::Help) << m_tabWidget;
    for (QWidget *next : chain) {
        if (!next)
            continue;
        setTabOrder(previous, next);
        previous = next;
    }
}

void MNGuestFamilyDlgImpl::changeCreateAddGroupStatus()
{
    // Index 0 creates a group and index 1 uses an existing one. Notes and contact are disabled for
    // an existing group because apply() reads them only when it creates one.
    const bool create = m_groupWidget->m_newAddGroupComboBox->currentIndex() == 0;
    m_groupWidget->m_groupNotesEdit->setEnabled(create);
    m_groupWidget->setContactEnabled(create);
}

void MNGuestFamilyDlgImpl::updateNames(MNGuestWidgetImpl *member)
{
    const QList<MNGuestWidgetImpl *> &members = m_scrollView->members();
    QLineEdit *groupName = m_groupWidget->m_groupNameEdit;
    bool groupRenamed = false;
    // Only the first member names the group, and only until the user types a group name.
    if (!members.isEmpty() && member == members.first() && !groupName->isModified()) {
        // Falls back from last name to first name to "Unnamed". In a family, Smith gives "Smith
        // family"; with no last name, Anna gives "Anna family". makeUniqueName() then deals with a
        // name that is already in m_groupNames.
        QString base = member->m_lastNameLineEdit->text();
        if (base.isEmpty())
            base = member->m_firstNameLineEdit->text();
        if (base.isEmpty())
            base = tr("Unnamed");
        const QString pattern = m_kind == Couple ? tr("%1 couple")
                : m_kind == Family               ? tr("%1 family")
                                                 : tr("%1 group");
        const QString name = MNDocument::makeUniqueName(m_groupNames, pattern.arg(base));
        // Compared before setText(), after which the two would always be equal.
        groupRenamed = name != groupName->text();
        // Without the block, the new text would come back through updateGroupAndDisplayNames() and
        // run updateNames() for every member. setText() also leaves the field unmodified, so the
        // name keeps following the first member.
        MNSignalBlocker blocker(groupName);
        groupName->setText(name);
    }
    // Runs after the group name is set, because an anonymous member's display name is built from
    // it.
    updateDisplayName(member);
    // The field's signals are blocked above: anonymous members are named
    // after the group here instead.
    if (groupRenamed) {
        for (MNGuestWidgetImpl *other : members) {
            if (other != member && other->m_anonCheckBox->isChecked())
                updateDisplayName(other);
        }
    }
}

void MNGuestFamilyDlgImpl::updateDisplayName(MNGuestWidgetImpl *member)
{
    // A display name the user has typed is left alone. applyAnon() resets the flag when it wants
    // the name generated again.
    if (member->m_displayNameLineEdit->isModified())
        return;
    QLineEdit *groupName = m_groupWidget->m_groupNameEdit;
    QString display;
    if (member->m_anonCheckBox->isChecked()) {
        // With an existing group chosen the name comes from the combo; the edit field holds the
        // name for a new group.
        const QString name = m_groupWidget->m_newAddGroupComboBox->currentIndex() == 1
                ? m_groupWidget->m_groupNameCombo->currentText()
                : groupName->text();
        display = MNGuest::anonymousNameForGroup(name.trimmed());
    } else {
        const QHash<QString, QString> values = member->customFieldTexts(m_document);
        display = MNGuest::defaultDisplayName(member->m_titleCombo->currentText(),
                                              member->m_firstNameLineEdit->text(),
                                              member->m_lastNameLineEdit->text(),
                                              member->m_suffixCombo->currentText(), &values, true);
    }
    member->m_displayNameLineEdit->setText(display);
    // Keeps the text marked as generated, so that the next change to the names may replace it.
    member->m_displayNameLineEdit->setModified(false);
}

void MNGuestFamilyDlgImpl::updateGroupAndDisplayNames()
{
    // The slot serves many fields and finds the member through the sender's parent. A sender whose
    // parent is not a current member, such as a field on the group tab, leads to a refresh of all
    // members.
    QObject *source = sender();
    auto *member = source ? qobject_cast<MNGuestWidgetImpl *>(source->parent()) : nullptr;
    // A combo's line edit reports through the combo, whose parent is the member.
    if (member && m_scrollView->members().contains(member)) {
        updateNames(member);
        return;
    }
    for (MNGuestWidgetImpl *each : m_scrollView->members())
        updateNames(each);
}

void MNGuestFamilyDlgImpl::updateLastName()
{
    const QList<MNGuestWidgetImpl *> &members = m_scrollView->members();
    if (members.isEmpty())
        return;
    MNGuestWidgetImpl *first = members.first();
    // The name spreads only while the user is typing in the first member's field, not when the
    // dialog changes that field itself.
    if (first->m_anonCheckBox->isChecked() || !first->m_lastNameLineEdit->hasFocus())
        return;
    const QString last = first->m_lastNameLineEdit->text();
    for (int i = 1; i < members.size(); ++i) {
        MNGuestWidgetImpl *member = members.at(i);
        // Anonymous members have no last name, and one the user typed for a member stays.
        if (member->m_anonCheckBox->isChecked() || member->m_lastNameLineEdit->isModified())
            continue;
        // setText() leaves the field unmodified, so the next letter can replace it again: the
        // others go from "S" to "Sm" to "Smi" along with the first. Its textChanged signal also
        // refreshes that member's display name.
        member->m_lastNameLineEdit->setText(last);
    }
}

bool MNGuestFamilyDlgImpl::eventFilter(QObject *watched, QEvent *event)
{
    // A last name the dialog filled in is selected whole when the user clicks
    // into it, as Tab does, so typing the name replaces it instead of adding
    // to it. The click's own press would clear a selection made now.
    const QList<MNGuestWidgetImpl *> &members = m_scrollView->members();
    // The event type is tested first because the cast to QFocusEvent is valid only for a focus
    // event. The first member's field is left out: its name is typed by the user, not filled in.
    if (event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason && members.size() > 1
        && watched != members.first()->m_lastNameLineEdit) {
        auto *field = qobject_cast<QLineEdit *>(watched);
        if (field && !field->isModified() && !field->text().isEmpty()) {
            // A zero timer runs once control is back in the event loop, after the press has been
            // handled. With the field as context, the call is dropped if the field is deleted
            // before then.
            QTimer::singleShot(0, field, [field] {
                // Checked again because things may have moved on: the focus may have left, or the
                // user may have typed or selected something.
                if (field->hasFocus() && !field->isModified() && !field->hasSelectedText())
                    field->selectAll();
            });
        }
    }
    // The event is passed on in every case, so the field still handles its focus as usual.
    return MNDialog::eventFilter(watched, event);
}

void MNGuestFamilyDlgImpl::updateAnon()
{
    // Finds the member by its check box. Blocked check boxes do not get here, so one click by the
    // user leads to one run of applyAnon().
    auto *box = qobject_cast<QCheckBox *>(sender());
    const QList<MNGuestWidgetImpl *> &members = m_scrollView->members();
    for (MNGuestWidgetImpl *member : members) {
        if (member->m_anonCheckBox == box) {
            applyAnon(member);
            return;
        }
    }
}

// Runs down the column: each later member takes this member's flag.
void MNGuestFamilyDlgImpl::applyAnon(MNGuestWidgetImpl *member)
{
    const QList<MNGuestWidgetImpl *> &members = m_scrollView->members();
    // Starts with the member itself. With four members, a tick at index 1 sets 1, 2 and 3 and
    // leaves 0 as it was. If the member is not in the list, indexOf() gives -1 and nothing
    // happens.
    for (int i = members.indexOf(member); i >= 0 && i < members.size(); ++i) {
        MNGuestWidgetImpl *m = members.at(i);
        const bool anon = member->m_anonCheckBox->isChecked();
        {
            // Setting the check box would otherwise emit toggled() and start applyAnon() again for
            // each later member, and each cleared field would refresh the names half way through.
            // The block ends before updateNames(), which then runs once on settled fields.
            MNSignalBlocker blocker;
            blocker.add(m->m_titleCombo).add(m->m_firstNameLineEdit).add(m->m_lastNameLineEdit);
            blocker.add(m->m_suffixCombo).add(m->m_displayNameLineEdit).add(m->m_anonCheckBox);
            m->m_anonCheckBox->setChecked(anon);
            // The name fields are cleared in both directions, so unticking the box gives empty
            // fields and not the earlier names.
            m->m_titleCombo->setEditText(QString());
            m->m_firstNameLineEdit->clear();
            m->m_lastNameLineEdit->clear();
            m->m_suffixCombo->setEditText(QString());
        }
        // Drops even a display name typed by hand. Otherwise updateDisplayName() would return
        // early and keep a name that no longer fits the flag.
        m->m_displayNameLineEdit->setModified(false);
        updateNames(m);
        for (QWidget *widget : { static_cast<QWidget *>(m->m_titleCombo),
                                 static_cast<QWidget *>(m->m_firstNameLineEdit),
                                 static_cast<QWidget *>(m->m_lastNameLineEdit),
                                 static_cast<QWidget *>(m->m_suffixCombo),
                                 static_cast<QWidget *>(m->m_displayNameLineEdit) })
            widget->setEnabled(!anon);
    }
}

void MNGuestFamilyDlgImpl::accept()
{
    // The dialog stays open when apply() refuses, so the user can correct the entry.
    if (apply())
        QDialog::accept();
}

bool MNGuestFamilyDlgImpl::apply()
{
    // A count changed just before Add is acted on now, not lost.
    if (m_countTimer->isActive() || m_scrollView->numGuests() != m_numSpinBox->value())
        numGuestsChanged();
    // Read only after a pending count has been applied, so it matches the number in the spin box.
    const QList<MNGuestWidgetImpl *> members = m_scrollView->members();
    QStringList duplicates;
    for (int i = 0; i < members.size(); ++i) {
        MNGuestWidgetImpl *m = members.at(i);
        // Anonymous members need no name and are not checked for duplicates.
        if (m->m_anonCheckBox->isChecked())
            continue;
        // One of the two names is enough, and blanks alone do not count as a name. The message
        // counts from 1, so index 0 is reported as guest 1.
        if (m->m_firstNameLineEdit->text().trimmed().isEmpty()
            && m->m_lastNameLineEdit->text().trimmed().isEmpty()) {
            showCriticalMessage(tr("No first name or last name supplied for guest %1.").arg(i + 1),
                                tr("OK"));
            return false;
        }
        const QString title = m->m_titleCombo->currentText();
        const QString first = m->m_firstNameLineEdit->text();
        const QString last = m->m_lastNameLineEdit->text();
        // Duplicates are only collected here, so the user gets one question naming all of them
        // instead of one per guest.
        if (m_document->isDuplicateGuest(title, first, last))
            duplicates << QStringLiteral("%1 %2 %3").arg(title, first, last).trimmed();
    }
    // An existing group is looked up before anything changes. Still null after the checks means
    // that a new group has to be created.
    MNGroup *group = nullptr;
    const bool addToExisting = m_groupWidget->m_newAddGroupComboBox->currentIndex() == 1;
    if (addToExisting) {
        const QString chosen = m_groupWidget->m_groupNameCombo->currentText();
        group = m_document->findGroupByName(chosen);
        // Never guests without a group.
        if (!group) {
            showCriticalMessage(tr("Group '%1' not found.").arg(chosen), tr("OK"));
            return false;
        }
    }
    // Asked last, so nobody has to confirm an entry that would then be refused. Any answer but the
    // first button leaves the document as it was.
    if (!duplicates.isEmpty()
        && showConfigurableWarning(userSettings(), QStringLiteral("warning/duplicate_guest"),
                                   tr("Add guest(s) with duplicate name(s): %1?")
                                           .arg(duplicates.join(QLatin1Char(','))),
                                   tr("Yes"), tr("No"))
                != 0)
        return false;

    MNBusyCursor busy;
    const QString undo = m_kind == Couple ? tr("Insert couple")
            : m_kind == Family            ? tr("Insert family")
                                          : tr("Insert friends");
    // The checkpoint comes before the first change, so undoing it takes back the group, the guests
    // and their proximities together. Without shell services the guests are added with no
    // checkpoint.
    if (MNShellServices *shell = shellServices())
        shell->addUndoCheckpointFor(m_document, undo);
    if (!group)
        group = m_document->addGroup(newObjectId(), m_groupWidget->contact(),
                                     m_groupWidget->m_groupNameEdit->text(),
                                     m_groupWidget->m_groupNotesEdit->toPlainText());
    // Guests are added in the order of the forms. The list collects them because the proximities
    // can be set only once both guests of a pair exist.
    QList<MNGuest *> added;
    for (MNGuestWidgetImpl *m : members) {
        const MNCustomValues values = m->customFieldValues(m_document);
        added << m_document->addGuest(
                newObjectId(), m->m_anonCheckBox->isChecked(), m->m_displayNameLineEdit->text(),
                m->m_titleCombo->currentText(), m->m_firstNameLineEdit->text(),
                m->m_lastNameLineEdit->text(), m->m_suffixCombo->currentText(),
                m->m_mealCombo->currentText(), m->m_genderComboBox->currentIndex(),
                m->m_ageComboBox->currentIndex(), false, m->m_notesTextEdit->toPlainText(),
                m->picture(), m->m_vipCheckBox->isChecked(),
                MNGuest::rsvpFromIndex(m->m_rsvpComboBox->currentIndex()),
                m->m_specialCombo->currentText(), m->contact(), values, group, false);
    }
    // Reported once, after the guests are in the group, instead of once per guest.
    if (group)
        m_document->groupEdited(group);
    setDefaultProximities(added);
    // Comes after the proximities so that the new score takes them into account.
    m_document->rescore();
    clearModified();
    return true;
}

// Every pair is stored quietly and the panes hear of them once: a group of
// 50 friends has 1,225 pairs.
void MNGuestFamilyDlgImpl::setDefaultProximities(const QList<MNGuest *> &guests)
{
    // May be null; each case below then falls back to a fixed level.
    const MNUserSettings *settings = userSettings();
    const auto level = [&](const MNGuest *a, const MNGuest *b) {
        switch (m_kind) {
        case Couple:
            return settings ? settings->coupleProximity() : int(MNGuest::NextTo);
        case Family:
            // Age is the index picked in the form's age box: 0 is treated as adult and 1 as child.
            // Only pairs of 0 and 0 or 1 and 1 have a level of their own; every other pair, such
            // as 0 and 1, takes the adult-child level.
            if (a->age() == 0 && b->age() == 0)
                return settings ? settings->familyAdultAdultProximity() : int(MNGuest::NextTo);
            if (a->age() == 1 && b->age() == 1)
                return settings ? settings->familyChildChildProximity() : int(MNGuest::NearTo);
            return settings ? settings->familyAdultChildProximity() : int(MNGuest::NearTo);
        default:
            break;
        }
        return settings ? settings->groupProximity() : int(MNGuest::NearTo);
    };
    // The couple level is meant for one pair, so with any other number of guests nothing is set.
    if (m_kind == Couple && guests.size() != 2)
        return;
    bool changed = false;
    for (int i = 0; i < guests.size(); ++i) {
        // Starts after i, so no guest is paired with itself and each pair comes up once: four
        // guests give 3 + 2 + 1 = 6 pairs.
        for (int j = i + 1; j < guests.size(); ++j) {
            const int wanted = level(guests.at(i), guests.at(j));
            // A neutral level is not stored, and if every pair is neutral no signal is sent below.
            if (wanted == MNGuest::Neutral)
                continue;
            m_document->setProximity(guests.at(i), guests.at(j), wanted, false, false);
            changed = true;
        }
    }
    if (changed) {
        // Stands in for the notifications held back in the loop, so listeners refresh once for the
        // whole batch.
        emit m_document->eventBulkEditAffinities();
        emit m_document->eventModified();
    }
}

/*
 * Keeps a column of guest forms whose length its owner sets, so that several guests can be typed
 * in one go. setNumGuests adds or removes forms at the bottom, fills new ones from the stored
 * choice lists and gives them start values by kind, so the kind and the choices have to be set
 * before it. A choice finished in one form comes back as a signal and is offered in the others
 * too. The add and delete buttons change nothing themselves: they emit a wished count and leave it
 * to the owner to call setNumGuests. The page keys move the focus between forms.
 */
#include "mnguestsscrollview.h"

#include "mnadddeleteguestbuttonsimpl.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnguestwidgetimpl.h"
#include "mnmessages.h"
#include "mnsignalblocker.h"
#include "mnusersettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MNGuestsScrollView::MNGuestsScrollView(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("m_scrollView"));
    setWidgetResizable(true);
    m_content = new QWidget(this);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setSpacing(spacing());
    m_layout->setContentsMargins(spacing(), spacing(), spacing(), spacing());
    // The stretch stays last in the layout: setNumGuests inserts forms and the button row before
    // it, which keeps a short column at the top.
    m_layout->addStretch();
    setWidget(m_content);
    addShortcut(this, QKeySequence::MoveToNextPage, this, &MNGuestsScrollView::onPageDown);
    addShortcut(this, QKeySequence::MoveToPreviousPage, this, &MNGuestsScrollView::onPageUp);
}

int MNGuestsScrollView::focusedMember() const
{
    const QWidget *focus = QApplication::focusWidget();
    for (int i = 0; focus && i < m_members.size(); ++i) {
        if (m_members.at(i)->isAncestorOf(focus))
            return i;
    }
    return -1;
}

void MNGuestsScrollView::onPageDown()
{
    const int i = focusedMember();
    // With no form focused focusedMember gives -1, and the last form has no next one; both leave
    // the focus where it is.
    if (i < 0 || i >= m_members.size() - 1)
        return;
    ensureWidgetVisible(m_members.at(i + 1), 50, 50);
    m_members.at(i + 1)->firstFocusWidget()->setFocus();
}

void MNGuestsScrollView::onPageUp()
{
    const int i = focusedMember();
    if (i < 1)
        return;
    ensureWidgetVisible(m_members.at(i - 1), 50, 50);
    // Going back enters the previous form at its end, the mirror of onPageDown, which enters the
    // next one at its start.
    m_members.at(i - 1)->lastFocusWidget()->setFocus();
}

void MNGuestsScrollView::setNumGuests(int count, MNDocument *document)
{
    MNBusyCursor busy;
    MNUpdatesDisabler updates(this);
    // Forms are taken from the end, so the first ones keep what was typed. The count must be 0 or
    // more, since takeLast needs a form to take.
    while (m_members.size() > count)
        delete m_members.takeLast();
    const MNUserSettings *settings = userSettings();
    while (m_members.size() < count) {
        auto *member = new MNGuestWidgetImpl(m_content);
        member->setTitleChoices(m_titleChoices);
        member->setSuffixChoices(m_suffixChoices);
        member->setMealChoices(m_mealChoices);
        selectComboText(member->m_mealCombo, QString());
        member->setSpecialChoices(m_specialChoices);
        selectComboText(member->m_specialCombo, QString());
        if (document) {
            member->setPictureChoices(document->guestImageChoices(true));
            member->setCustomFields(document, nullptr);
        }
        connect(member, &MNGuestWidgetImpl::titleTextChanged, this,
                &MNGuestsScrollView::addTitleChoice);
        connect(member, &MNGuestWidgetImpl::suffixTextChanged, this,
                &MNGuestsScrollView::addSuffixChoice);
        connect(member, &MNGuestWidgetImpl::mealTextChanged, this,
                &MNGuestsScrollView::addMealChoice);
        connect(member, &MNGuestWidgetImpl::specialTextChanged, this,
                &MNGuestsScrollView::addSpecialChoice);
        selectComboText(member->m_suffixCombo, QString());
        // The size is the new form's position because the form joins the list further down: 0 for
        // the first, 1 for the second.
        applyStartValues(member, m_members.size());
        // Start values are set by code, which does not fire the combos' activated signal, so the
        // matching default picture has to be asked for here.
        member->onUpdateDefaultGuestImage();
        member->setNameValidators(settings && settings->capitaliseNames());
        member->m_lockedCheckBox->hide();
        // Cleared after the filling, since choices and start values can themselves raise the flag.
        member->clearModified();
        m_layout->insertWidget(m_members.size(), member);
        m_members << member;
    }
    for (int i = 0; i < m_members.size(); ++i)
        m_members.at(i)->setDrawBottomLine(i < m_members.size() - 1);

    if (m_kind == 2 || m_kind == 3) {
        // This may run inside a click on one of these buttons, so the old row is hidden and
        // deleted later rather than at once.
        if (m_buttons) {
            m_buttons->hide();
            m_buttons->deleteLater();
        }
        m_buttons = new MNAddDeleteGuestButtonsImpl(m_content);
        m_layout->insertWidget(m_members.size(), m_buttons);
        m_buttons->m_deleteGuestButton->setEnabled(!m_members.isEmpty());
        connect(m_buttons->m_addGuestButton, &QPushButton::clicked, this,
                &MNGuestsScrollView::addGuest);
        connect(m_buttons->m_deleteGuestButton, &QPushButton::clicked, this,
                &MNGuestsScrollView::deleteGuest);
    }
}

void MNGuestsScrollView::applyStartValues(MNGuestWidgetImpl *member, int position)
{
    const MNUserSettings *settings = userSettings();
    QString title;
    int gender = 0;
    int age = 0;
    bool vip = false;
    if (m_kind == 1 || m_kind == 2) {
        if (position == 0) {
            title = settings ? settings->coupleFirstTitle() : QStringLiteral("Mr");
            gender = 1;
        } else if (position == 1) {
            title = settings ? settings->coupleSecondTitle() : QStringLiteral("Mrs");
            gender = 2;
        } else {
            age = 1;
        }
        if (!title.isEmpty() && settings)
            settings->titleDefaults(title, gender, age, vip);
        if (position > 0 && !m_members.isEmpty())
            member->m_lastNameLineEdit->setText(m_members.first()->m_lastNameLineEdit->text());
    }
    {
        // Blocked so that the title does not run updateGenderAgeVipFromTitle in the form; gender,
        // age and VIP are set below from the values worked out here.
        MNSignalBlocker blocker(member->m_titleCombo);
        selectComboText(member->m_titleCombo, title);
    }
    member->m_genderComboBox->setCurrentIndex(gender);
    member->m_ageComboBox->setCurrentIndex(age);
    if (vip)
        member->m_vipCheckBox->setChecked(true);
}

QList<QWidget *> MNGuestsScrollView::focusWidgets() const
{
    QList<QWidget *> widgets;
    for (MNGuestWidgetImpl *member : m_members)
        widgets << member->focusWidgets();
    if (m_buttons)
        widgets << m_buttons->m_addGuestButton << m_buttons->m_deleteGuestButton;
    return widgets;
}

int MNGuestsScrollView::buttonsRowHeight() const
{
    return m_buttons ? m_buttons->sizeHint().height() + spacing() : 0;
}

void MNGuestsScrollView::offerChoice(QStringList &list, const QString &text,
                                     QComboBox *(*combo)(MNGuestWidgetImpl *))
{
    // The comparison is exact, so "Dr" and "dr" are two choices.
    if (text.isEmpty() || list.contains(text))
        return;
    list << text;
    list.sort(Qt::CaseSensitive);
    MNSignalBlocker blocker;
    for (MNGuestWidgetImpl *member : m_members) {
        QComboBox *box = combo(member);
        // Clearing and refilling a combo alters its text. With combo and line edit silent no form
        // reacts, and the text it had is put back at the end.
        blocker.add(box).add(box->lineEdit());
        const QString current = box->currentText();
        box->clear();
        box->addItems(list);
        selectComboText(box, current);
    }
}

void MNGuestsScrollView::addTitleChoice(const QString &title)
{
    offerChoice(m_titleChoices, title, [](MNGuestWidgetImpl *m) { return m->m_titleCombo; });
}

void MNGuestsScrollView::addSuffixChoice(const QString &suffix)
{
    offerChoice(m_suffixChoices, suffix, [](MNGuestWidgetImpl *m) { return m->m_suffixCombo; });
}

void MNGuestsScrollView::addMealChoice(const QString &meal)
{
    offerChoice(m_mealChoices, meal, [](MNGuestWidgetImpl *m) { return m->m_mealCombo; });
}

void MNGuestsScrollView::addSpecialChoice(const QString &special)
{
    offerChoice(m_specialChoices, special, [](MNGuestWidgetImpl *m) { return m->m_specialCombo; });
}

void MNGuestsScrollView::addGuest()
{
    emit changedNumGuests(m_members.size() + 1);
    if (!m_members.isEmpty())
        m_members.last()->firstFocusWidget()->setFocus();
}

void MNGuestsScrollView::deleteGuest()
{
    emit changedNumGuests(m_members.size() - 1);
    // Read after the signal because setNumGuests makes a new row; focusing its delete button lets
    // the user press it again.
    if (m_buttons)
        m_buttons->m_deleteGuestButton->setFocus();
}

MNAddDeleteGuestButtonsImpl *MNGuestsScrollView::buttonsRow() const
{
    return m_buttons;
}

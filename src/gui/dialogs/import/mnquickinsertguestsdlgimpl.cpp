/*
 * Turns typed lines into guests in a scratch plan, lets the user edit them there and moves them
 * into the open plan on OK. next() fills the scratch plan and shows the preview, back() empties it
 * and returns to the text, and accept() hands its contents over. showPage switches the widgets of
 * the two pages and sets the buttons. Until accept() the dialog adds nothing to the open plan
 * itself, so leaving it any other way discards the scratch plan with the dialog.
 */
#include "mnquickinsertguestsdlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mngroupproximitydefaults.h"
#include "mngroupslistview.h"
#include "mnimportwarningdlgimpl.h"
#include "mnmessages.h"
#include "mnquickadd.h"
#include "mnshellservices.h"
#include "mnundostack.h"
#include "ui_mnquickinsertguestsdlg.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

MNQuickInsertGuestsDlgImpl::MNQuickInsertGuestsDlgImpl(QWidget *parent, MNDocument *document)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNQuickInsertGuestsDlg>()),
      m_document(document),
      m_scratch(std::make_unique<MNDocument>())
{
    m_ui->setupUi(this);
    setupDialog(true);
    // Back asks before it throws away edits made in the preview: the
    // preview's own history tells them from the preview as filled.
    new MNUndoStack(m_scratch.get(), m_scratch.get());

    m_guestsView = new MNGroupsListView(this, m_scratch.get());
    // Locked and RSVP mean nothing before the guests are in the plan.
    m_guestsView->hideColumn(MNGuestsListView::LockedColumn);
    m_guestsView->hideColumn(MNGuestsListView::RsvpColumn);
    m_guestsView->setAllowEdits(true);
    m_guestsView->setToolTip(tr("<b>Guests to be imported</b><br/>Click on a guest or group field "
                                "to edit it. Click <b>OK</b> to accept and <b>Back</b> to change "
                                "the guest data."));
    // The view is created in code, so it is placed by hand just above the button box.
    m_ui->verticalLayout->insertWidget(m_ui->verticalLayout->indexOf(m_ui->m_buttonBox),
                                       m_guestsView);

    m_okButton = m_ui->m_buttonBox->button(QDialogButtonBox::Ok);
    // Back and Next have the action role, so the button box emits neither accepted nor rejected
    // for them and the dialog stays open.
    m_backButton = m_ui->m_buttonBox->addButton(tr("< Back"), QDialogButtonBox::ActionRole);
    m_nextButton = m_ui->m_buttonBox->addButton(tr("Next >"), QDialogButtonBox::ActionRole);

    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this,
            &MNQuickInsertGuestsDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this,
            &MNQuickInsertGuestsDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_nextButton, &QPushButton::clicked, this, &MNQuickInsertGuestsDlgImpl::next);
    connect(m_backButton, &QPushButton::clicked, this, &MNQuickInsertGuestsDlgImpl::back);
    connect(m_ui->m_textEdit, &QTextEdit::textChanged, this,
            &MNQuickInsertGuestsDlgImpl::updateNextButton);
    connect(m_ui->m_titlesButton, &QPushButton::pressed, this,
            &MNQuickInsertGuestsDlgImpl::changeTitles);
    connect(m_ui->m_suffixesButton, &QPushButton::pressed, this,
            &MNQuickInsertGuestsDlgImpl::changeSuffixes);
    // Both buttons open preferences pages, so they are off when the shell has no such dialog or
    // there are no shell services.
    const bool preferences =
            shellServices() && shellServices()->isDialogAvailable(MNShellDialog::Preferences);
    m_ui->m_titlesButton->setEnabled(preferences);
    m_ui->m_suffixesButton->setEnabled(preferences);

    // Needs the view and all three buttons, so it comes after they are made.
    showPage(0);
    m_ui->m_textEdit->setFocus();
    connect(m_ui->m_textEdit, &QTextEdit::textChanged, this, [this] { setModified(); });
    restoreDialogGeometry(this);
    clearModified();
}

MNQuickInsertGuestsDlgImpl::~MNQuickInsertGuestsDlgImpl()
{
    // Qt deletes child widgets in the base class destructor, which runs after m_scratch has been
    // destroyed. Left to that, the view would outlive its plan.
    saveWidgetGeometry(this);
    // The view goes before the plan it shows.
    delete m_guestsView;
    m_guestsView = nullptr;
}

QString MNQuickInsertGuestsDlgImpl::helpTopic() const
{
    return QStringLiteral("Quick_add_guests_window.htm");
}

void MNQuickInsertGuestsDlgImpl::showPage(int page)
{
    m_page = page;
    const bool typing = page == 0;
    for (QWidget *widget : { static_cast<QWidget *>(m_ui->m_label1),
                             static_cast<QWidget *>(m_ui->m_label2),
                             static_cast<QWidget *>(m_ui->m_label3),
                             static_cast<QWidget *>(m_ui->m_titlesButton),
                             static_cast<QWidget *>(m_ui->m_suffixesButton),
                             static_cast<QWidget *>(m_ui->m_textEdit) })
        widget->setVisible(typing);
    m_ui->m_label4->setVisible(!typing);
    m_guestsView->setVisible(!typing);
    m_backButton->setEnabled(!typing);
    // A preview without guests, as when every line was skipped, leaves only Back and Cancel to go
    // on with.
    m_okButton->setEnabled(!typing && m_scratch->guestCount() > 0);
    // Slots and paints that run from here already find m_page and the Back and OK buttons set for
    // the new page.
    QCoreApplication::processEvents();
    // Must come last, as it derives the state of Next from the Back and OK buttons set above.
    updateNextButton();
}

void MNQuickInsertGuestsDlgImpl::updateNextButton()
{
    // Back is enabled on the preview page alone, so its state stands for the page here. Text made
    // up of blanks and line breaks doesn't enable Next.
    m_nextButton->setEnabled(!m_backButton->isEnabled()
                             && !m_ui->m_textEdit->toPlainText().trimmed().isEmpty());
    // Enter should press the button that leads on: OK in a preview with guests, otherwise Next.
    // The other one gives up its default mark first, so that two buttons don't hold it.
    QPushButton *preferred = m_okButton->isEnabled() ? m_okButton : m_nextButton;
    QPushButton *other = preferred == m_okButton ? m_nextButton : m_okButton;
    other->setDefault(false);
    preferred->setDefault(true);
}

void MNQuickInsertGuestsDlgImpl::next()
{
    QStringList groupsWithoutDefaults;
    {
        // The block limits the busy cursor to the filling; it is over before the page changes and
        // the warning below is shown.
        MNBusyCursor busy;
        // Takes both plans: the open one and the scratch one, which back() empties and accept()
        // hands over. The callback passes each duplicate question to the user, with this dialog as
        // parent, and returns the number of the answer.
        MNQuickAdd::addLines(
                *m_document, *m_scratch, m_ui->m_textEdit->toPlainText(),
                [this](const QString &firstName, const QString &lastName, bool allowAll) {
                    return MNImportWarningDlgImpl::askAboutDuplicate(this, firstName, lastName,
                                                                     allowAll);
                },
                &groupsWithoutDefaults);
    }
    // Filling the preview isn't an edit by the user. Restarting the history here lets back() ask
    // only about changes made afterwards.
    if (MNUndoStack *preview = MNUndoStack::of(m_scratch.get()))
        preview->reset();
    // The page is switched first, so the warning appears over the finished preview.
    showPage(1);
    if (!groupsWithoutDefaults.isEmpty())
        showWarningMessage(groupsWithoutDefaultsMessage(groupsWithoutDefaults), tr("OK"));
}

void MNQuickInsertGuestsDlgImpl::back()
{
    // The question is put only if the preview was edited. Answer 0 is the first button, Discard;
    // any other result stays on the preview.
    if (m_scratch->needsSaving()
        && showWarningMessage(tr("Discard changes?"), tr("Discard"), tr("Cancel")) != 0)
        return;
    // Emptied so that the next press of Next doesn't add to the old guests. The typed text stays,
    // ready to be changed.
    m_scratch->clear(false, true);
    showPage(0);
}

void MNQuickInsertGuestsDlgImpl::changeTitles()
{
    // The services are checked again on each press, since the button was enabled from their state
    // at construction.
    if (shellServices())
        shellServices()->applyChangedPreferences(this, MNShellServices::PreferencesPage::Titles);
}

void MNQuickInsertGuestsDlgImpl::changeSuffixes()
{
    if (shellServices())
        shellServices()->applyChangedPreferences(this, MNShellServices::PreferencesPage::Suffixes);
}

void MNQuickInsertGuestsDlgImpl::accept()
{
    // The checkpoint has to be taken before the plan changes, so that one undo brings back the
    // plan without the new guests. Without shell services the guests are added with no checkpoint.
    if (shellServices())
        shellServices()->addUndoCheckpointFor(m_document, tr("Quick Add Guests"));
    m_document->takeContentsOf(*m_scratch);
    MNDialog::accept();
}

/*
 * Offers the export kinds that the plan and the supplied facts allow, and reports the chosen one
 * with its follow-up options. The constructor counts the plan's contents, enables the buttons
 * accordingly and then preselects in three passes, where a later pass overrides an earlier one.
 * The radio buttons are the sole record of the choice, and choice() translates them into the enum.
 * onUpdateCheckboxStatus() keeps the option boxes consistent with the selected kind, both at the
 * start and on clicks. Accepting stores the options for the next time.
 */
#include "mnexportchoicedlgimpl.h"

#include "mndocument.h"
#include "mnstationerydocument.h"
#include "mnusersettings.h"
#include "ui_mnexportchoicedlg.h"

MNExportChoiceDlgImpl::MNExportChoiceDlgImpl(QWidget *parent, MNDocument *document,
                                             const MNExportChoiceFacts &facts)
    : MNDialog(parent, true), m_ui(std::make_unique<Ui::MNExportChoiceDlg>()), m_document(document)
{
    m_ui->setupUi(this);
    setupDialog(false);
    MNUserSettings *settings = userSettings();
    // Without user settings the boxes keep the states given by the form.
    if (settings) {
        m_ui->m_displayDocumentCheckBox->setChecked(settings->exportDisplay());
        m_ui->m_displayFolderCheckBox->setChecked(settings->exportFolder());
        m_ui->m_copyToClipboardCheckBox->setChecked(settings->exportClipboard());
        m_ui->m_addToEmailCheckBox->setChecked(settings->exportEmail());
    }
    // The button's own caption is the template, and arg() uses up its placeholder, so this works
    // once per dialog.
    m_ui->m_webDetailedExportButton->setText(
            m_ui->m_webDetailedExportButton->text().arg(facts.webAddress));
    m_ui->m_webMinimalExportButton->setText(
            m_ui->m_webMinimalExportButton->text().arg(facts.webAddress));

    // A null document counts as an empty one. The report and dashboard buttons can still be
    // enabled then, as they depend on the facts alone.
    const int guests = document ? document->guestList().size() : 0;
    const int tables = document ? document->tableList().size() : 0;
    // Tables count as objects too. A plan with one text and no table has 1 object, which enables
    // the floor plan but not the table plans or the table chart.
    const int objects = document ? tables + document->shapeCount() + document->textCount()
                                           + document->imageCount()
                                 : 0;
    const int stationeryItems = document ? document->stationeryDocument().items().size() : 0;

    m_ui->m_guestTextCSVButton->setEnabled(guests > 0);
    m_ui->m_guestVCardButton->setEnabled(guests > 0 && facts.vCardAvailable);
    m_ui->m_guestChartButton->setEnabled(guests > 0 && facts.guestChartExists);
    m_ui->m_floorPlanButton->setEnabled(objects > 0);
    m_ui->m_korvelAllButton->setEnabled(tables > 0);
    m_ui->m_korvelCurrentButton->setEnabled(tables > 0);
    m_ui->m_tableChartButton->setEnabled(tables > 0);
    m_ui->m_stationeryButton->setEnabled(stationeryItems > 0 && facts.stationeryAvailable);
    m_ui->m_statsButton->setEnabled(facts.reportHasText);
    m_ui->m_dashboardButton->setEnabled(facts.dashboardHasContent);
    // Guests or objects are enough for a web export, but a running one disables both web buttons.
    const bool web = !facts.webExportInProgress && guests + objects > 0;
    m_ui->m_webDetailedExportButton->setEnabled(web);
    m_ui->m_webMinimalExportButton->setEnabled(web);

    // Checks the first enabled button in the given order and leaves the selection alone if none is
    // enabled. Checking one radio button unchecks its siblings, which is what lets the later
    // passes override this one.
    const auto checkFirst = [](std::initializer_list<QRadioButton *> buttons) {
        for (QRadioButton *button : buttons) {
            if (button->isEnabled()) {
                button->setChecked(true);
                return true;
            }
        }
        return false;
    };
    // General fallback. With no guests and 3 objects, the guest data button is skipped and the
    // floor plan is selected.
    checkFirst({m_ui->m_guestTextCSVButton, m_ui->m_floorPlanButton, m_ui->m_statsButton,
                m_ui->m_dashboardButton});

    QRadioButton *front = nullptr;
    // Maps the front pane to its export kind. For the table plan pane this is the export of all
    // tables, not the current one.
    switch (facts.frontPane) {
    case MNExportChoiceFacts::FloorPlanPane:
        front = m_ui->m_floorPlanButton;
        break;
    case MNExportChoiceFacts::TablePlanPane:
        front = m_ui->m_korvelAllButton;
        break;
    case MNExportChoiceFacts::TableChartPane:
        front = m_ui->m_tableChartButton;
        break;
    case MNExportChoiceFacts::GuestChartPane:
        front = m_ui->m_guestChartButton;
        break;
    case MNExportChoiceFacts::StationeryPane:
        front = m_ui->m_stationeryButton;
        break;
    case MNExportChoiceFacts::ReportPane:
        front = m_ui->m_statsButton;
        break;
    case MNExportChoiceFacts::DashboardPane:
        front = m_ui->m_dashboardButton;
        break;
    case MNExportChoiceFacts::NoFrontPane:
        break;
    }
    // If the front pane's export is disabled, the fallback selection above stays; front is null
    // when there is no front pane.
    if (front && front->isEnabled())
        front->setChecked(true);

    // The last web export again, but never a choice that cannot be made now.
    if (settings) {
        // Last pass, so a remembered web export wins over the front pane. With the floor plan in
        // front and the detailed flag set, the detailed web export is selected if it is enabled.
        if (settings->exportLastToWebDetailed())
            checkFirst({m_ui->m_webDetailedExportButton});
        else if (settings->exportLastToWebMinimal())
            checkFirst({m_ui->m_webMinimalExportButton});
    }

    // Called directly because setChecked() does not emit clicked(), the signal that triggers this
    // slot later. Without it, stored options could stay ticked for a kind that does not offer
    // them.
    onUpdateCheckboxStatus();

    const QList<QRadioButton *> radios = m_ui->m_groupBox->findChildren<QRadioButton *>();
    for (QRadioButton *radio : radios)
        connect(radio, &QRadioButton::clicked, this, &MNExportChoiceDlgImpl::onUpdateCheckboxStatus);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNExportChoiceDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNExportChoiceDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNExportChoiceDlgImpl::help);
    adjustSize();
}

MNExportChoiceDlgImpl::~MNExportChoiceDlgImpl() = default;

QString MNExportChoiceDlgImpl::helpTopic() const
{
    return QStringLiteral("Export_window.htm");
}

// Returns null when no radio button in the group box is checked, so callers have to test the
// result.
QRadioButton *MNExportChoiceDlgImpl::checkedButton() const
{
    const QList<QRadioButton *> radios = m_ui->m_groupBox->findChildren<QRadioButton *>();
    for (QRadioButton *radio : radios)
        if (radio->isChecked())
            return radio;
    return nullptr;
}

MNExportChoiceDlgImpl::Choice MNExportChoiceDlgImpl::choice() const
{
    // A radio button added to the form needs a row here as well; without one, checking it yields
    // NoChoice.
    const QList<QPair<QRadioButton *, Choice>> buttons = {
        {m_ui->m_guestTextCSVButton, GuestData},       {m_ui->m_guestVCardButton, GuestVCard},
        {m_ui->m_floorPlanButton, FloorPlan},          {m_ui->m_korvelAllButton, TablePlanAll},
        {m_ui->m_korvelCurrentButton, TablePlanCurrent}, {m_ui->m_tableChartButton, TableChart},
        {m_ui->m_guestChartButton, GuestChart},        {m_ui->m_stationeryButton, Stationery},
        {m_ui->m_statsButton, Report},                 {m_ui->m_dashboardButton, Dashboard},
        {m_ui->m_webDetailedExportButton, WebDetailed}, {m_ui->m_webMinimalExportButton, WebMinimal}};
    for (const auto &button : buttons)
        if (button.first->isChecked())
            return button.second;
    return NoChoice;
}

void MNExportChoiceDlgImpl::onUpdateCheckboxStatus()
{
    const bool vcard = m_ui->m_guestVCardButton->isChecked();
    const bool web = m_ui->m_webDetailedExportButton->isChecked()
                     || m_ui->m_webMinimalExportButton->isChecked();
    // Unticks a box as well as disabling it, so an unavailable option never reads as chosen.
    // Enabling does not restore the tick: after switching from vCard to guest data, the display
    // box is available but clear.
    const auto enable = [](QCheckBox *box, bool on) {
        box->setEnabled(on);
        if (!on)
            box->setChecked(false);
    };
    enable(m_ui->m_displayDocumentCheckBox, !vcard);
    enable(m_ui->m_copyToClipboardCheckBox, !vcard);
    enable(m_ui->m_addToEmailCheckBox, !vcard);
    // The folder option is tied to the web exports, the other three to the vCard export.
    enable(m_ui->m_displayFolderCheckBox, !web);
}

void MNExportChoiceDlgImpl::accept()
{
    // This hides the dialog and sets its result but does not destroy the widgets, so they can
    // still be read below. Cancelling does not come through here and stores nothing.
    QDialog::accept();
    if (MNUserSettings *settings = userSettings()) {
        settings->setExportDisplay(m_ui->m_displayDocumentCheckBox->isChecked());
        settings->setExportFolder(m_ui->m_displayFolderCheckBox->isChecked());
        settings->setExportClipboard(m_ui->m_copyToClipboardCheckBox->isChecked());
        settings->setExportEmail(m_ui->m_addToEmailCheckBox->isChecked());
        // Both flags are rewritten on each acceptance. An export of another kind clears them, so
        // the next dialog goes back to the front pane's choice.
        settings->setExportLastToWebDetailed(m_ui->m_webDetailedExportButton->isChecked());
        settings->setExportLastToWebMinimal(m_ui->m_webMinimalExportButton->isChecked());
    }
}

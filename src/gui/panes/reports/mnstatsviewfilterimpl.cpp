/*
 * Runs the bar of controls that chooses a report and its options, and passes each choice to the
 * report view. A user's pick goes through three steps in a fixed order: compare it with the report
 * shown, set the report, then mark the plan as changed if the pick was a new one. Multi-plan types
 * only empty the view when picked; their report is built by the Go button from the list of chosen
 * plans. Restoring a stored report fills the controls with signals blocked and asks the view once.
 */
#include "mnstatsviewfilterimpl.h"

#include "mnballoontips.h"
#include "mncursors.h"
#include "mnmessages.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmessages.h"
#include "mnpastetextview.h"
#include "mnpropertychoice.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnstatsview.h"
#include "ui_mnstatsviewfilter.h"

namespace {

// The Type list: its texts in position order and the code of each.
struct ReportType
{
    // Marked for translation in the table and translated when the list is filled, so the table
    // itself keeps the source text.
    const char *text;
    int code;
};
// The position in the list is not the code: Troubleshooting is at position 1 with code 4. Rows can
// be reordered freely as long as each text keeps its code, since reportCodeAt and positionOfCode
// both read this table.
const ReportType kReportTypes[] = {
    { QT_TRANSLATE_NOOP("MNStatsViewFilterImpl", "Summary"), 0 },
    { QT_TRANSLATE_NOOP("MNStatsViewFilterImpl", "Troubleshooting"), 4 },
    { QT_TRANSLATE_NOOP("MNStatsViewFilterImpl", "Catering"), 8 },
    { QT_TRANSLATE_NOOP("MNStatsViewFilterImpl", "Multi-plan (summary)"), 3 },
    { QT_TRANSLATE_NOOP("MNStatsViewFilterImpl", "Multi-plan (pairs)"), 5 },
    { QT_TRANSLATE_NOOP("MNStatsViewFilterImpl", "Multi-plan (matrix)"), 6 },
    { QT_TRANSLATE_NOOP("MNStatsViewFilterImpl", "Multi-plan (guest seating)"), 7 },
    { QT_TRANSLATE_NOOP("MNStatsViewFilterImpl", "Detailed (summary)"), 1 },
    { QT_TRANSLATE_NOOP("MNStatsViewFilterImpl", "Detailed (guests)"), 2 },
};
const int kReportTypeCount = int(std::size(kReportTypes));

// Qt::MatchFixedString compares the whole text and ignores case. A text that is not in the list
// leaves the current choice as it was.
void selectTextIgnoringCase(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchFixedString);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

} // namespace

// The signals used are activated, which Qt sends for a user's pick and not for setCurrentIndex, so
// filling or restoring the combos in code does not count as a change by the user.
MNStatsViewFilterImpl::MNStatsViewFilterImpl(QWidget *parent, MNStatsView *view)
    : QWidget(parent), m_ui(std::make_unique<Ui::MNStatsViewFilter>())
{
    m_ui->setupUi(this);
    m_ui->m_showCombo->addItems(MNGuest::filterNames());
    m_ui->m_showCombo->setCurrentIndex(MNGuest::filterToIndex(4));
    for (const ReportType &type : kReportTypes)
        m_ui->m_reportTypeCombo->addItem(tr(type.text));
    m_ui->m_reportTypeCombo->setCurrentIndex(0);

    // Before the report follows the bar: is the user's choice another one?
    for (QComboBox *combo : { m_ui->m_reportTypeCombo, m_ui->m_displayCombo, m_ui->m_byCombo,
                              m_ui->m_showCombo })
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this] {
            // This has to be worked out before setReport stores the new choice; afterwards
            // showsReport would answer true and no change would ever be seen.
            m_choiceChanged = m_view
                    && !m_view->showsReport(reportCode(), displayText(), forCode(), byText());
        });
    // Qt calls slots in the order they were connected, so these run after the comparison above and
    // before onUserModified below. Moving any of the three groups breaks the marking of changes.
    connect(m_ui->m_reportTypeCombo, QOverload<int>::of(&QComboBox::activated), this,
            &MNStatsViewFilterImpl::onReportTypeComboChange);
    connect(m_ui->m_displayCombo, QOverload<int>::of(&QComboBox::activated), this,
            &MNStatsViewFilterImpl::onReportChange);
    connect(m_ui->m_byCombo, QOverload<int>::of(&QComboBox::activated), this,
            &MNStatsViewFilterImpl::onReportChange);
    connect(m_ui->m_showCombo, QOverload<int>::of(&QComboBox::activated), this,
            &MNStatsViewFilterImpl::onForChange);
    for (QComboBox *combo : { m_ui->m_reportTypeCombo, m_ui->m_displayCombo, m_ui->m_byCombo,
                              m_ui->m_showCombo })
        connect(combo, QOverload<int>::of(&QComboBox::activated), this,
                &MNStatsViewFilterImpl::onUserModified);
    connect(m_ui->m_termsButton, &QPushButton::clicked, this,
            &MNStatsViewFilterImpl::onClickTermsButton);
    connect(m_ui->m_choosePlansButton, &QPushButton::clicked, this,
            &MNStatsViewFilterImpl::onClickChoosePlans);
    connect(m_ui->m_multiPlanGoButton, &QPushButton::clicked, this,
            &MNStatsViewFilterImpl::onClickMultiPlanGoButton);

    // These start hidden, and applyVisibility brings back the ones the chosen type needs. That
    // first happens through setView, so a bar without a view keeps them hidden.
    for (QWidget *widget :
         std::initializer_list<QWidget *> { m_ui->m_displayComboLabel, m_ui->m_displayCombo,
                                             m_ui->m_byComboLabel, m_ui->m_byCombo,
                                             m_ui->m_showComboLabel, m_ui->m_showCombo,
                                             m_ui->m_choosePlansButton,
                                             m_ui->m_multiPlanMatchByLabel,
                                             m_ui->m_multiPlanMatchByCombo,
                                             m_ui->m_multiPlanSummaryDetailedCheckBox,
                                             m_ui->m_multiPlanPairLabel,
                                             m_ui->m_multiPlanPairNextNearCombo,
                                             m_ui->m_multiPlanPairTimesSpinBox,
                                             m_ui->m_multiPlanShowSeatsCheckBox,
                                             m_ui->m_multiPlanGoButton,
                                             m_ui->m_extraControlsWidget })
        widget->hide();
    for (QComboBox *combo : { m_ui->m_displayCombo, m_ui->m_byCombo, m_ui->m_showCombo,
                              m_ui->m_multiPlanMatchByCombo, m_ui->m_multiPlanPairNextNearCombo })
        fitComboWidthToItems(combo);

    // What the shell offers: the colours dialog, the terms page of the
    // preferences, the multi-plan runs.
    const MNShellServices *shell = shellServices();
    // Enabling is settled once here, while applyVisibility only shows and hides. Without a shell
    // the buttons that need one of its dialogs stay disabled, and offerAddPlansTip reads that
    // state before pointing at the plans button.
    m_ui->m_visualizationButton->setEnabled(
            shell && shell->isDialogAvailable(MNShellDialog::VisualizationColours));
    m_ui->m_termsButton->setEnabled(shell && shell->isDialogAvailable(MNShellDialog::Preferences));
    connect(m_ui->m_visualizationButton, &QAbstractButton::clicked, this,
            &MNStatsViewFilterImpl::onClickVisualizationButton);
    const bool multiPlan = shell && shell->isDialogAvailable(MNShellDialog::MultiPlanReports);
    m_ui->m_choosePlansButton->setEnabled(multiPlan);
    m_ui->m_multiPlanGoButton->setEnabled(multiPlan);
    connect(m_ui->m_wordExportButton, &QPushButton::clicked, this,
            &MNStatsViewFilterImpl::onPasteToWord);
    connect(m_ui->m_excelExportButton, &QPushButton::clicked, this,
            &MNStatsViewFilterImpl::onPasteToExcel);

    // Comes last because setView asks for a report, which needs the combos and connections in
    // place. Without a document m_view stays null, and the slots that use the view's report test
    // for that.
    if (view && view->document())
        setView(view);
}

// Defined here, where the included ui header makes the Ui class complete, as unique_ptr needs for
// deleting it.
MNStatsViewFilterImpl::~MNStatsViewFilterImpl() = default;

// A view of another type gives null from the cast, and the bar then has no report to drive.
// Otherwise the combos are filled, put on their defaults and the first report is requested through
// fillReportTypes.
void MNStatsViewFilterImpl::setView(MNView *view)
{
    m_view = dynamic_cast<MNStatsView *>(view);
    if (!m_view || !m_view->document())
        return;
    // The unique connection keeps a second call with the same document from running the slot twice
    // for each field edit.
    connect(m_view->document(), &MNDocument::eventEditCustomFields, this,
            &MNStatsViewFilterImpl::onUpdateCustomFields, Qt::UniqueConnection);
    fillPropertyCombo(m_ui->m_displayCombo, false);
    fillPropertyCombo(m_ui->m_byCombo, true);
    // The defaults are chosen before fillReportTypes, which fills both combos again but keeps
    // their choice, so the first report is already asked for with Meal and Table. A default that
    // is not in the list is passed over.
    const int meal = m_ui->m_displayCombo->findText(QStringLiteral("Meal"), Qt::MatchExactly);
    if (meal >= 0)
        m_ui->m_displayCombo->setCurrentIndex(meal);
    const int table = m_ui->m_byCombo->findText(QStringLiteral("Table"), Qt::MatchExactly);
    if (table >= 0)
        m_ui->m_byCombo->setCurrentIndex(table);
    fillReportTypes();
}

// A position outside the table, such as the -1 of a combo without a choice, gives code 0, the
// Summary.
int MNStatsViewFilterImpl::reportCodeAt(int position)
{
    return position >= 0 && position < kReportTypeCount ? kReportTypes[position].code : 0;
}

// The inverse of reportCodeAt: code 4 gives position 1 and code 2 gives position 8. An unknown
// code gives position 0, which is the Summary as well.
int MNStatsViewFilterImpl::positionOfCode(int code)
{
    for (int position = 0; position < kReportTypeCount; ++position) {
        if (kReportTypes[position].code == code)
            return position;
    }
    return 0;
}

int MNStatsViewFilterImpl::reportCode() const
{
    return reportCodeAt(m_ui->m_reportTypeCombo->currentIndex());
}

QString MNStatsViewFilterImpl::displayText() const
{
    return m_ui->m_displayCombo->currentText();
}

QString MNStatsViewFilterImpl::byText() const
{
    return m_ui->m_byCombo->currentText();
}

int MNStatsViewFilterImpl::forCode() const
{
    return MNGuest::filterFromIndex(m_ui->m_showCombo->currentIndex());
}

bool MNStatsViewFilterImpl::multiPlanDetailed() const
{
    return m_ui->m_multiPlanSummaryDetailedCheckBox->isChecked();
}

// This is the list position; the report run takes anything above 0 as matching by name, so the
// order of the items matters.
int MNStatsViewFilterImpl::matchBy() const
{
    return m_ui->m_multiPlanMatchByCombo->currentIndex();
}

// Also a list position: the Go button takes position 1 as "next to" and any other as not.
int MNStatsViewFilterImpl::pairKind() const
{
    return m_ui->m_multiPlanPairNextNearCombo->currentIndex();
}

int MNStatsViewFilterImpl::pairTimes() const
{
    return m_ui->m_multiPlanPairTimesSpinBox->value();
}

bool MNStatsViewFilterImpl::showSeats() const
{
    return m_ui->m_multiPlanShowSeatsCheckBox->isChecked();
}

// Fills the type list again and keeps the chosen position, which clear would lose. The property
// combos are refilled before the type slot runs, because that slot reads them to ask for the
// report.
void MNStatsViewFilterImpl::fillReportTypes()
{
    const int position = m_ui->m_reportTypeCombo->currentIndex();
    {
        MNSignalBlocker quiet(m_ui->m_reportTypeCombo);
        m_ui->m_reportTypeCombo->clear();
        for (const ReportType &type : kReportTypes)
            m_ui->m_reportTypeCombo->addItem(tr(type.text));
        m_ui->m_reportTypeCombo->setCurrentIndex(
                position >= 0 && position < kReportTypeCount ? position : 0);
    }
    fillPropertyCombo(m_ui->m_displayCombo, false);
    fillPropertyCombo(m_ui->m_byCombo, true);
    // Shows the report once (the type slot asks for it).
    onReportTypeComboChange();
    fitComboWidthToItems(m_ui->m_reportTypeCombo);
}

// Refills the combo from the plan while keeping the choice. The text and data are read before
// clear wipes them. Without a view or document the list ends up empty, or with just "N/A".
void MNStatsViewFilterImpl::fillPropertyCombo(QComboBox *combo, bool withNA)
{
    const QString current = combo->currentText();
    // A custom field's item carries the field's identity: the choice stays
    // on its field through renames and moves, and goes by its text only
    // once the field is gone.
    const QVariant currentField = combo->currentData();
    MNSignalBlocker quiet(combo);
    combo->clear();
    if (m_view && m_view->document()) {
        const MNDocument *plan = m_view->document();
        const QList<const MNGuestProperty *> properties = plan->guestProperties(true, false, false);
        for (const MNGuestProperty *property : properties) {
            const MNPropertyChoice choice = MNPropertyChoice::of(plan, *property);
            // Built-in properties get no data, so they are matched by text later; only a custom
            // field carries something that outlives a rename.
            combo->addItem(property->name(), choice.isField()
                                                     ? QVariant::fromValue(choice.fieldIdentity())
                                                     : QVariant());
        }
    }
    // The text is left untranslated because the view compares it literally to recognise the choice
    // of no grouping.
    if (withNA)
        combo->addItem(QStringLiteral("N/A"));
    // If a chosen field "Diet" is renamed "Food", its text is no longer found but its identity is,
    // so the choice moves to "Food". When neither matches, the combo stays on the item Qt selected
    // while filling, the first one.
    int index = currentField.isValid() ? combo->findData(currentField) : -1;
    if (index < 0)
        index = combo->findText(current, Qt::MatchExactly);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

// Shows just the controls the chosen type uses. Updates are held back while the many widgets
// change, so the bar does not flicker through half-done layouts.
void MNStatsViewFilterImpl::applyVisibility()
{
    const int code = reportCode();
    const bool detailed = code == MNStatsView::DetailedSummary || code == MNStatsView::DetailedGuests;
    const bool multiPlan = MNStatsView::isMultiPlanCode(code);
    MNUpdatesDisabler frozen(this);
    m_ui->m_visualizationButton->setVisible(code == MNStatsView::Catering);
    m_ui->m_extraControlsWidget->setVisible(detailed || multiPlan);
    for (QWidget *widget : std::initializer_list<QWidget *> {
                 m_ui->m_displayComboLabel, m_ui->m_displayCombo, m_ui->m_byComboLabel,
                 m_ui->m_byCombo, m_ui->m_showComboLabel, m_ui->m_showCombo })
        widget->setVisible(detailed);
    for (QWidget *widget : std::initializer_list<QWidget *> {
                 m_ui->m_choosePlansButton, m_ui->m_multiPlanMatchByLabel,
                 m_ui->m_multiPlanMatchByCombo, m_ui->m_multiPlanGoButton })
        widget->setVisible(multiPlan);
    m_ui->m_multiPlanSummaryDetailedCheckBox->setVisible(code == MNStatsView::MultiPlanSummary);
    // Pairs and matrix share the next-to choice, but only pairs has a minimum number of times, so
    // the spin box is tested apart.
    const bool pairs = code == MNStatsView::MultiPlanPairs || code == MNStatsView::MultiPlanMatrix;
    m_ui->m_multiPlanPairLabel->setVisible(pairs);
    m_ui->m_multiPlanPairNextNearCombo->setVisible(pairs);
    m_ui->m_multiPlanPairTimesSpinBox->setVisible(code == MNStatsView::MultiPlanPairs);
    m_ui->m_multiPlanShowSeatsCheckBox->setVisible(code == MNStatsView::MultiPlanGuestSeating);
}

// The controls are arranged before the tip is offered, since the tip points at a button that may
// have been hidden until now.
void MNStatsViewFilterImpl::onReportTypeComboChange()
{
    applyVisibility();
    onReportChange();
    offerAddPlansTip();
}

// The tip is offered for the multi-plan summary and pairs only, while no plans are chosen and the
// button can be used.
void MNStatsViewFilterImpl::offerAddPlansTip()
{
    const int code = reportCode();
    if ((code == MNStatsView::MultiPlanSummary || code == MNStatsView::MultiPlanPairs)
        && m_chosenPlans.isEmpty() && m_ui->m_choosePlansButton->isEnabled())
        showBalloonTip(m_ui->m_choosePlansButton, QStringLiteral("add_multi_plans"),
                       tr("Add Plans"), tr("Click this button to add plans."));
}

// Always passes the whole state of the bar, not just the control that changed. For a multi-plan
// type the visible page is emptied and stays so until Go is clicked.
void MNStatsViewFilterImpl::onReportChange()
{
    if (m_view)
        m_view->setReport(reportCode(), displayText(), forCode(), byText());
}

void MNStatsViewFilterImpl::onForChange()
{
    // The shell is asked to update the selection before the report is requested, because this
    // filter depends on which guests are selected.
    if (forCode() == MNGuest::FilterSelected) {
        if (MNShellServices *shell = shellServices())
            shell->updateSelectionFromDlg(true);
    }
    onReportChange();
}

// Reads the flag set by the first slot of the same pick and clears it, so it cannot leak into the
// next one. Only the four combos lead here; the multi-plan options do not mark the plan.
void MNStatsViewFilterImpl::onUserModified()
{
    // The report shown already, chosen again: nothing to save.
    if (m_view && m_choiceChanged)
        m_view->markNeedsSaving();
    m_choiceChanged = false;
}

// The combos come first, as the report is asked for with their texts. If the chosen field was
// deleted, the request goes out with whatever choice the refill fell back to.
void MNStatsViewFilterImpl::onUpdateCustomFields()
{
    fillPropertyCombo(m_ui->m_displayCombo, false);
    fillPropertyCombo(m_ui->m_byCombo, true);
    onReportChange();
}

void MNStatsViewFilterImpl::onClickVisualizationButton()
{
    MNShellServices *services = shellServices();
    if (!services || !m_view || !m_view->document())
        return;
    // Colours the dialog applies reach the page through the plan's signal;
    // an accepted dialog that changed nothing still refreshes it once.
    const int builds = m_view->buildCount();
    const bool accepted = services->runVisualizationColoursDialog(this, m_view->document(),
                                                                  QStringLiteral("Meal"));
    if (accepted && m_view->buildCount() == builds)
        m_view->updateOnRefresh();
}

void MNStatsViewFilterImpl::onClickTermsButton()
{
    if (MNShellServices *shell = shellServices())
        shell->applyChangedPreferences(this, MNShellServices::PreferencesPage::Terms);
}

// Has to be called after each change of the chosen plans, as the button's count and tip are not
// derived from the list in any other way.
void MNStatsViewFilterImpl::updateChoosePlansText()
{
    m_ui->m_choosePlansButton->setText(tr("Choose plans%1 (%2 selected)")
                                               .arg(QStringLiteral("..."))
                                               .arg(m_chosenPlans.size()));
    // The files themselves, one a line.
    QString tip = tr("Click to choose the plans to include.");
    for (const QString &path : std::as_const(m_chosenPlans))
        tip += QLatin1Char('\n') + path;
    m_ui->m_choosePlansButton->setToolTip(tip);
}

// The dialog works on a copy, so refusing it leaves the earlier choice as it was. True means
// accepted, not that plans were chosen: the list may be empty, and callers test that themselves.
bool MNStatsViewFilterImpl::choosePlans()
{
    MNShellServices *shell = shellServices();
    if (!shell)
        return false;
    QStringList paths = m_chosenPlans;
    const QString current =
            m_view && m_view->document() ? m_view->document()->path() : QString();
    if (!shell->choosePlans(this, current, paths))
        return false;
    m_chosenPlans = paths;
    m_chosenPlansSeen = true;
    updateChoosePlansText();
    return true;
}

void MNStatsViewFilterImpl::onClickChoosePlans()
{
    if (choosePlans() && !m_chosenPlans.isEmpty())
        showBalloonTip(m_ui->m_multiPlanGoButton, QStringLiteral("multi_plan_go"),
                       tr("Create report"), tr("Click this button to create the report."));
}

// A list set this way counts as seen, so Go uses it without opening the dialog first, unlike a
// list restored by showReport.
void MNStatsViewFilterImpl::setChosenPlans(const QStringList &paths)
{
    m_chosenPlans = paths;
    m_chosenPlansSeen = true;
    updateChoosePlansText();
}

void MNStatsViewFilterImpl::onClickMultiPlanGoButton()
{
    markBalloonTipDone(QStringLiteral("multi_plan_go"));
    // A tip on this bar would point at what was just done.
    if (MNBalloonTip *tip = MNBalloonTip::currentBalloon()) {
        if (tip->parentWidget() && isAncestorOf(tip->parentWidget()))
            hideBalloonTip();
    }
    // Plans restored with a stored report are first shown to the user for confirmation, and
    // refusing stops the run. The test for an empty list comes after this, since the user may have
    // removed every plan in the dialog.
    if (!m_chosenPlansSeen && !m_chosenPlans.isEmpty() && !choosePlans())
        return;
    if (m_chosenPlans.isEmpty()) {
        showCriticalMessage(tr("No plans chosen. Click the 'Choose plans%1' button to choose "
                               "plans to report on.")
                                    .arg(QStringLiteral("...")),
                            tr("OK"));
        return;
    }
    if (!m_view)
        return;
    MNBusyCursor busy;
    // The spin box holds the number of times to be exceeded, while the report wants the least
    // number that counts, hence the + 1: a value of 1 lists pairs that sat together at least 2
    // times.
    m_view->buildMultiPlanReport(m_chosenPlans, reportCode(), matchBy(), multiPlanDetailed(),
                                 pairKind() == 1, pairTimes() + 1, showSeats());
}

// Puts a stored report back into the bar. Values that do not fit a combo are passed over and leave
// its present choice, and the report is then asked for with what the combos really show, so the
// bar and the page agree.
void MNStatsViewFilterImpl::showReport(int code, const QString &displayText,
                                       const QString &byText, int forCode,
                                       const QStringList &planFiles, bool detailed, int matchBy,
                                       int pairKind, int times, bool showSeats, bool rebuild)
{
    // A code from a plan file may be anything.
    code = MNStatsView::validCode(code);
    // Blocks the signals of every control set below until the method returns, so no slot sees a
    // half-restored bar.
    MNSignalBlocker quiet;
    quiet.add(m_ui->m_reportTypeCombo)
            .add(m_ui->m_displayCombo)
            .add(m_ui->m_byCombo)
            .add(m_ui->m_showCombo)
            .add(m_ui->m_multiPlanSummaryDetailedCheckBox)
            .add(m_ui->m_multiPlanPairNextNearCombo)
            .add(m_ui->m_multiPlanPairTimesSpinBox)
            .add(m_ui->m_multiPlanMatchByCombo)
            .add(m_ui->m_multiPlanShowSeatsCheckBox);
    // With the code made valid above, 42 becomes 0 and selects position 0, while 4 selects
    // position 1.
    m_ui->m_reportTypeCombo->setCurrentIndex(positionOfCode(code));
    selectTextIgnoringCase(m_ui->m_displayCombo, displayText);
    selectTextIgnoringCase(m_ui->m_byCombo, byText);
    const int forIndex = MNGuest::filterToIndex(forCode);
    if (forIndex >= 0 && forIndex < m_ui->m_showCombo->count())
        m_ui->m_showCombo->setCurrentIndex(forIndex);
    m_ui->m_multiPlanSummaryDetailedCheckBox->setChecked(detailed);
    if (pairKind >= 0 && pairKind < m_ui->m_multiPlanPairNextNearCombo->count())
        m_ui->m_multiPlanPairNextNearCombo->setCurrentIndex(pairKind);
    // The raw spin box value goes in here, without the + 1 that the Go button adds, so restoring
    // what pairTimes returned gives the same setting.
    m_ui->m_multiPlanPairTimesSpinBox->setValue(times);
    if (matchBy >= 0 && matchBy < m_ui->m_multiPlanMatchByCombo->count())
        m_ui->m_multiPlanMatchByCombo->setCurrentIndex(matchBy);
    m_ui->m_multiPlanShowSeatsCheckBox->setChecked(showSeats);
    m_chosenPlans = planFiles;
    // Restored files have not been seen by the user yet, so Go will open the dialog for them. An
    // empty list has nothing to confirm.
    m_chosenPlansSeen = planFiles.isEmpty();
    updateChoosePlansText();
    applyVisibility();
    // One report from the restored controls: the type slot would ask for
    // it a second time.
    if (m_view)
        m_view->setReport(code, this->displayText(), this->forCode(), this->byText(), rebuild);
    offerAddPlansTip();
}

// Both export buttons use the same function with the same view; just the target passed tells them
// apart.
void MNStatsViewFilterImpl::onPasteToExcel()
{
    pasteTextViewIntoApplication(m_view, MNPasteTarget::Spreadsheet);
}

void MNStatsViewFilterImpl::onPasteToWord()
{
    pasteTextViewIntoApplication(m_view, MNPasteTarget::WordProcessor);
}

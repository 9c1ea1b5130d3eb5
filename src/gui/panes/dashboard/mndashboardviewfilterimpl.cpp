/*
 * Keeps the bar's controls, the dashboard's charts and the plan's saved choices in step. A user's
 * change runs a handler that passes the new value to m_view, and the plan is marked as changed.
 * The check boxes follow the document's chart records: box i, key i in m_boxKeys and chart i of
 * the view stand for the same record, so these lists must change together. When the custom fields
 * change or saved options are put back, the boxes are set with their signals blocked, and the view
 * is then told directly, so that the plan is not marked.
 */
#include "mndashboardviewfilterimpl.h"

#include "mndashboardchartdata.h"
#include "mndashboardview.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnsettledvalue.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "ui_mndashboardviewfilter.h"

#include <QCheckBox>
#include <QSet>
#include <QTimer>

namespace {

constexpr int kDashboardBoxesPerRow = 4;
constexpr int kDashboardInitiallyChecked = 4;

// What each chart stands for: a built-in chart by its fixed name, a custom
// field's chart by the field's identity, which a rename or a move keeps and
// a new field never shares.
QStringList dashboardChartKeys(const QList<DashboardChartData> &records)
{
    // The order is that of the records, so key i belongs to box i. An identity of 0 means a
    // built-in chart; a field with identity 7 gives "field:7". The two prefixes keep a field from
    // ever sharing a key with a built-in chart.
    QStringList keys;
    for (const DashboardChartData &record : records) {
        keys << (record.fieldIdentity != 0
                         ? QStringLiteral("field:%1").arg(record.fieldIdentity)
                         : QStringLiteral("chart:") + record.name);
    }
    return keys;
}

} // namespace

MNDashboardViewFilterImpl::MNDashboardViewFilterImpl(QWidget *parent, MNDashboardView *view)
    : QWidget(parent), m_ui(std::make_unique<Ui::MNDashboardViewFilter>())
{
    m_ui->setupUi(this);
    connect(m_ui->m_revealButton, &MNRevealButton::reveal, this,
            &MNDashboardViewFilterImpl::onReveal);
    connect(m_ui->m_chartTypeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MNDashboardViewFilterImpl::onChartTypeChanged);
    connect(m_ui->m_legendComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MNDashboardViewFilterImpl::onLegendChanged);
    connect(m_ui->m_numColsSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MNDashboardViewFilterImpl::onColumnsChanged);
    // The charts follow every number as it is typed; the plan is marked once
    // the number settles elsewhere than it began.
    connect(new MNSettledValue(m_ui->m_numColsSpinBox), &MNSettledValue::changed, this,
            &MNDashboardViewFilterImpl::markNeedsSaving);
    connect(m_ui->m_visualizationButton, &QPushButton::clicked, this,
            &MNDashboardViewFilterImpl::onVisualizationClicked);
    connect(m_ui->m_termsButton, &QPushButton::clicked, this,
            &MNDashboardViewFilterImpl::onTermsButtonClicked);

    // The combo boxes, the spin box and m_checkBoxGridLayout must exist by now, because setView
    // fills the grid and reads the column count.
    setView(view);
    {
        MNUpdatesDisabler noUpdates(this);
        m_ui->m_revealWidget->hide();
        scheduleHeightAdjustment();
    }
    fitComboWidthToItems(m_ui->m_chartTypeComboBox);
    fitComboWidthToItems(m_ui->m_legendComboBox);
    updateDialogButtons();
}

MNDashboardViewFilterImpl::~MNDashboardViewFilterImpl() = default;

void MNDashboardViewFilterImpl::setView(MNDashboardView *view)
{
    // Without this, field changes in the former view's document would go on rebuilding the boxes
    // for the new view.
    if (m_view && m_view->document())
        disconnect(m_view->document(), nullptr, this, nullptr);
    m_view = view;
    // With no view or no document the boxes stay as they are.
    if (!view || !view->document())
        return;
    // Each view set here starts with the first charts checked, whatever the boxes showed before.
    updateChartCheckBoxes(true);
    connect(view->document(), &MNDocument::eventEditCustomFields, this,
            &MNDashboardViewFilterImpl::onUpdateCustomFields, Qt::UniqueConnection);
}

int MNDashboardViewFilterImpl::chartType() const
{
    return m_ui->m_chartTypeComboBox->currentIndex();
}

int MNDashboardViewFilterImpl::legend() const
{
    return m_ui->m_legendComboBox->currentIndex();
}

int MNDashboardViewFilterImpl::columns() const
{
    return m_ui->m_numColsSpinBox->value();
}

QList<bool> MNDashboardViewFilterImpl::chartFlags() const
{
    QList<bool> flags;
    // The flags stand in chart order, one per box, which is how restoreOptions reads them back.
    for (const QCheckBox *box : m_checkBoxes)
        flags << box->isChecked();
    return flags;
}

void MNDashboardViewFilterImpl::markNeedsSaving()
{
    if (m_view)
        m_view->markNeedsSaving();
}

void MNDashboardViewFilterImpl::updateDialogButtons()
{
    // With no shell services both buttons are disabled.
    MNShellServices *shell = shellServices();
    m_ui->m_visualizationButton->setEnabled(
            shell && shell->isDialogAvailable(MNShellDialog::VisualizationColours));
    m_ui->m_termsButton->setEnabled(shell && shell->isDialogAvailable(MNShellDialog::Preferences));
}

void MNDashboardViewFilterImpl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Availability is asked again at each showing, as it may have changed since the bar was built.
    updateDialogButtons();
}

void MNDashboardViewFilterImpl::updateChartCheckBoxes(bool initial)
{
    if (!m_view || !m_view->document())
        return;

    // A box follows its chart, not the chart's title or its place: a changed
    // term, a renamed or moved field keeps its state, a new field comes
    // unchecked, and a field that comes back (an undo) has the state it left
    // with.
    for (int i = 0; i < m_checkBoxes.size() && i < m_boxKeys.size(); ++i)
        m_knownStates.insert(m_boxKeys.at(i), m_checkBoxes.at(i)->isChecked());

    const QList<DashboardChartData> records = m_view->document()->dashboardChartData(true);
    // m_boxKeys still holds the old keys here; the loop above needed them to file each state under
    // the right chart.
    const QStringList keys = dashboardChartKeys(records);
    for (int i = 0; i < records.size(); ++i) {
        const QString &title = records.at(i).title;
        QCheckBox *box = nullptr;
        // Boxes are reused by place, so a box may now stand for another chart. If the record at
        // place 4 goes, box 4 takes the title of the one that was at 5, and its state is looked up
        // by key further down.
        if (i < m_checkBoxes.size()) {
            box = m_checkBoxes.at(i);
            box->setText(title);
        } else {
            box = new QCheckBox(title, m_ui->m_revealWidget);
            // Four boxes fill a row: box 6 goes to row 1, column 2.
            m_ui->m_checkBoxGridLayout->addWidget(box, i / kDashboardBoxesPerRow,
                                                  i % kDashboardBoxesPerRow);
            m_checkBoxes.append(box);
            // Only a new box is connected; connecting a reused one again would run the handler
            // twice for one click.
            connect(box, &QCheckBox::toggled, this,
                    &MNDashboardViewFilterImpl::onChartCheckBoxToggled);
        }
        box->setToolTip(tr("Check to show a chart for %1.").arg(title));
    }
    // Deleting from the end keeps the remaining boxes at the places of their records. Qt takes a
    // deleted widget out of its layout.
    while (m_checkBoxes.size() > records.size())
        delete m_checkBoxes.takeLast();
    m_boxKeys = keys;

    {
        // An unblocked setChecked would run onChartCheckBoxToggled, which marks the plan and sends
        // the view states that are only half set.
        MNSignalBlocker blocker;
        for (QCheckBox *box : std::as_const(m_checkBoxes))
            blocker.add(box);
        for (int i = 0; i < m_checkBoxes.size(); ++i) {
            // A key without a known state gives false, so a field added later starts unchecked.
            const bool checked = initial ? i < kDashboardInitiallyChecked
                                         : m_knownStates.value(keys.at(i), false);
            m_checkBoxes.at(i)->setChecked(checked);
        }
    }

    // The charts must be rebuilt before their visibility is set, since the view ignores an index
    // outside its charts.
    m_view->refresh();
    for (int i = 0; i < m_checkBoxes.size(); ++i)
        m_view->setChartVisible(i, m_checkBoxes.at(i)->isChecked());
    m_view->setColumns(m_ui->m_numColsSpinBox->value());
    // Whoever changed the fields marked the plan: the boxes follow the plan
    // (an undo, an opened plan) without changing it.
    scheduleHeightAdjustment();
}

void MNDashboardViewFilterImpl::restoreOptions(int chartType, int legend, int columns,
                                               const QList<bool> &shown)
{
    // Brings the boxes in line with the document's present charts first, so that each flag below
    // meets the chart at its place.
    updateChartCheckBoxes(false);
    // With the handlers silent nothing marks the plan, but nothing reaches the view either, so
    // each value is also handed to it directly below.
    MNSignalBlocker blocker;
    blocker.add(m_view)
            .add(m_ui->m_chartTypeComboBox)
            .add(m_ui->m_legendComboBox)
            .add(m_ui->m_numColsSpinBox);
    for (QCheckBox *box : std::as_const(m_checkBoxes))
        blocker.add(box);
    // Codes from a damaged file show as the first entry; the dashboard draws
    // them so as well.
    m_ui->m_chartTypeComboBox->setCurrentIndex(
            chartType >= 0 && chartType < m_ui->m_chartTypeComboBox->count() ? chartType : 0);
    m_ui->m_legendComboBox->setCurrentIndex(
            legend >= 0 && legend < m_ui->m_legendComboBox->count() ? legend : 0);
    m_ui->m_numColsSpinBox->setValue(columns);
    if (m_view) {
        // The view gets the codes as they came, while the column count is read back from the spin
        // box, which has limited it to its own range.
        m_view->setChartType(chartType);
        m_view->setLegend(legend);
        m_view->setColumns(m_ui->m_numColsSpinBox->value());
    }
    // Stops at the shorter list, so surplus flags are ignored.
    for (int i = 0; i < m_checkBoxes.size() && i < shown.size(); ++i) {
        m_checkBoxes.at(i)->setChecked(shown.at(i));
        if (m_view)
            m_view->setChartVisible(i, shown.at(i));
    }
    if (m_view)
        m_view->setColumns(m_ui->m_numColsSpinBox->value());
}

void MNDashboardViewFilterImpl::onChartTypeChanged()
{
    if (!m_view)
        return;
    m_view->setChartType(m_ui->m_chartTypeComboBox->currentIndex());
    markNeedsSaving();
}

void MNDashboardViewFilterImpl::onLegendChanged()
{
    if (!m_view)
        return;
    m_view->setLegend(m_ui->m_legendComboBox->currentIndex());
    markNeedsSaving();
}

void MNDashboardViewFilterImpl::onColumnsChanged()
{
    if (!m_view)
        return;
    // The plan is not marked here, unlike in the other handlers; the MNSettledValue set up in the
    // constructor sees to that.
    m_view->setColumns(m_ui->m_numColsSpinBox->value());
}

void MNDashboardViewFilterImpl::onChartCheckBoxToggled()
{
    if (!m_view)
        return;
    // The slot is not told which box changed, so the state of every box is sent.
    for (int i = 0; i < m_checkBoxes.size(); ++i)
        m_view->setChartVisible(i, m_checkBoxes.at(i)->isChecked());
    m_view->setColumns(m_ui->m_numColsSpinBox->value());
    markNeedsSaving();
}

void MNDashboardViewFilterImpl::onUpdateCustomFields()
{
    // Passing false carries the states over by key; true would reset the user's choice to the
    // first four.
    updateChartCheckBoxes(false);
}

void MNDashboardViewFilterImpl::onVisualizationClicked()
{
    MNShellServices *shell = shellServices();
    // The button's state dates from the last showing, so availability is checked again. The view
    // is needed too, as the dialog works on its document.
    if (!m_view || !shell || !shell->isDialogAvailable(MNShellDialog::VisualizationColours))
        return;
    if (shell->runVisualizationColoursDialog(this, m_view->document(), QStringLiteral("Gender")))
        m_view->refresh();
}

void MNDashboardViewFilterImpl::onTermsButtonClicked()
{
    MNShellServices *shell = shellServices();
    // The terms dialog can run without a view; only the refresh afterwards needs one.
    if (!shell || !shell->isDialogAvailable(MNShellDialog::Preferences))
        return;
    shell->applyChangedPreferences(this, MNShellServices::PreferencesPage::Terms);
    if (m_view)
        m_view->refresh();
}

void MNDashboardViewFilterImpl::onReveal(bool show)
{
    // Holds back painting while the widgets change, so that no half-changed bar is drawn.
    MNUpdatesDisabler noUpdates(this);
    m_ui->m_revealWidget->setVisible(show);
    scheduleHeightAdjustment();
}

void MNDashboardViewFilterImpl::scheduleHeightAdjustment()
{
    updateGeometry();
    // A zero timer fires once control is back in the event loop, so the height is measured after
    // the present change is complete. Having this object as its context, the call is dropped if
    // the bar is destroyed first.
    QTimer::singleShot(0, this, &MNDashboardViewFilterImpl::onAdjustHeight);
}

void MNDashboardViewFilterImpl::onAdjustHeight()
{
    // A hidden reveal widget takes no room in the layout's size hint, so the bar shrinks to its
    // first row when it is closed.
    setFixedHeight(sizeHint().height());
}

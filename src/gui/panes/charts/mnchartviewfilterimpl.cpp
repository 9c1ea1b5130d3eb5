#include "mnchartviewfilterimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnpastetextview.h"
#include "mnsharedwidgets.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mntextview.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QCheckBox *chartBarBox(QWidget *parent, const char *name, const QString &text,
                       const QString &toolTip, bool checked)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(toolTip);
    box->setChecked(checked);
    return box;
}

QPushButton *chartBarIconButton(QWidget *parent, const char *name, const QString &icon,
                                const QString &toolTip)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(icon));
    button->setToolTip(toolTip);
    return button;
}

QLabel *chartBarLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

} // namespace

MNChartViewFilterImpl::MNChartViewFilterImpl(QWidget *parent, MNTextView *view) : QWidget(parent)
{
    build();
    m_columnsTimer = new QTimer(this);
    m_columnsTimer->setSingleShot(true);
    m_columnsTimer->setInterval(ColumnsDelayMs);
    // One rebuild for a run of steps: each step restarts the wait.
    connect(m_columnsTimer, &QTimer::timeout, this, &MNChartViewFilterImpl::numColsChanged);

    connect(m_revealButton, &MNRevealButton::reveal, this, &MNChartViewFilterImpl::reveal);
    connect(m_colsSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MNChartViewFilterImpl::numColsChangedAsynch);
    connect(m_nameOrderCombo, QOverload<int>::of(&QComboBox::activated), this,
            &MNChartViewFilterImpl::nameOrderChanged);
    connect(m_byCombo, QOverload<int>::of(&QComboBox::activated), this,
            &MNChartViewFilterImpl::byGuestOrGroupChanged);
    connect(m_filterCombo, QOverload<int>::of(&QComboBox::activated), this,
            &MNChartViewFilterImpl::showFilterChanged);
    connect(m_sortCombo, QOverload<int>::of(&QComboBox::activated), this,
            &MNChartViewFilterImpl::sortOrderChanged);
    const QList<QPair<QCheckBox *, void (MNChartViewFilterImpl::*)(bool)>> boxes = {
        { m_colHeadersCheckBox, &MNChartViewFilterImpl::showColHeadersChanged },
        { m_tableCheckBox, &MNChartViewFilterImpl::showTablesChanged },
        { m_tableSectionsCheckBox, &MNChartViewFilterImpl::showTablesSectionsChanged },
        { m_seatNumbers, &MNChartViewFilterImpl::showSeatNumbersChanged },
        { m_showNotes, &MNChartViewFilterImpl::showNotesChanged },
        { m_showMeal, &MNChartViewFilterImpl::showMealChanged },
        { m_showSpecial, &MNChartViewFilterImpl::showSpecialChanged },
        { m_showRSVP, &MNChartViewFilterImpl::showRSVPChanged },
        { m_groupCheckBox, &MNChartViewFilterImpl::showGroupChanged },
        { m_numInGroupCheckBox, &MNChartViewFilterImpl::showNumInGroupChanged },
    };
    for (const auto &box : boxes)
        connect(box.first, &QCheckBox::toggled, this, box.second);
    connect(m_titleButton, &QPushButton::clicked, this, &MNChartViewFilterImpl::setHeader);
    connect(m_footerButton, &QPushButton::clicked, this, &MNChartViewFilterImpl::setFooter);
    connect(m_tableOrderButton, &QPushButton::clicked, this,
            &MNChartViewFilterImpl::changeTableOrder);
    connect(m_coloursAndFontsButton, &QPushButton::clicked, this,
            &MNChartViewFilterImpl::setColoursAndFont);
    connect(m_termsButton, &QPushButton::clicked, this,
            &MNChartViewFilterImpl::onClickTermsButton);

    // Buttons whose dialogs other parts of the program bring.
    const MNShellServices *shell = shellServices();
    m_coloursAndFontsButton->setEnabled(
            shell && shell->isDialogAvailable(MNShellDialog::ColoursAndFonts));
    m_termsButton->setEnabled(shell && shell->isDialogAvailable(MNShellDialog::Preferences));
    m_tableOrderButton->setEnabled(shell && shell->isDialogAvailable(MNShellDialog::TableOrder));
    connect(m_wordExportButton, &QPushButton::clicked, this, &MNChartViewFilterImpl::pasteToWord);
    connect(m_excelExportButton, &QPushButton::clicked, this,
            &MNChartViewFilterImpl::pasteToExcel);

    {
        MNSignalBlocker quiet;
        quiet.add(m_nameOrderCombo).add(m_numInGroupCheckBox);
        fillNameOrderCombo();
        updateNumInGroupBox();
    }
    Q_UNUSED(view);
}

void MNChartViewFilterImpl::finishConstruction(MNTextView *view)
{
    for (QComboBox *combo : { m_nameOrderCombo, m_filterCombo, m_byCombo, m_sortCombo })
        fitComboWidthToItems(combo);
    if (view)
        setView(view);
    reveal(false);
}

MNChartViewFilterImpl::~MNChartViewFilterImpl() = default;

void MNChartViewFilterImpl::build()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MNChartViewFilter"));
    setWindowTitle(QStringLiteral("MNChartViewFilter"));
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("vboxLayout"));
    outer->setSpacing(5);
    outer->setContentsMargins(0, 0, 0, 0);

    m_visibleWidget = new QWidget(this);
    m_visibleWidget->setObjectName(QStringLiteral("m_visibleWidget"));
    auto *visibleLayout = new QVBoxLayout(m_visibleWidget);
    visibleLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    visibleLayout->setSpacing(0);
    visibleLayout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout_3"));
    row->setSpacing(5);
    visibleLayout->addLayout(row);
    QWidget *bar = m_visibleWidget;

    m_revealButton = new MNRevealButton(bar);
    m_revealButton->setObjectName(QStringLiteral("m_revealButton"));
    m_nameOrderCombo = new QComboBox(bar);
    m_nameOrderCombo->setObjectName(QStringLiteral("m_nameOrderComboBox"));
    m_nameOrderCombo->setMinimumWidth(90);
    m_nameOrderCombo->setToolTip(tr("Guest name format."));
    m_byCombo = new QComboBox(bar);
    m_byCombo->setObjectName(QStringLiteral("m_byCombo"));
    m_byCombo->addItems({ tr("Guest"), tr("Group") });
    m_byCombo->setToolTip(tr("Display by guest or group."));
    m_filterCombo = new QComboBox(bar);
    m_filterCombo->setObjectName(QStringLiteral("m_filterComboBox"));
    m_filterCombo->setToolTip(tr("Which guests to display."));
    m_sortCombo = new QComboBox(bar);
    m_sortCombo->setObjectName(QStringLiteral("m_sortComboBox"));
    m_sortCombo->addItems({ tr("Seat number"), tr("Name"), tr("VIP then name") });
    m_sortCombo->setToolTip(tr("Sort each table by seat number, guest/group name or VIP status "
                               "then guest/group name."));
    m_colsSpinBox = new QSpinBox(bar);
    m_colsSpinBox->setObjectName(QStringLiteral("m_colsSpinBox"));
    m_colsSpinBox->setMinimum(1);
    m_colsSpinBox->setValue(1);
    m_colsSpinBox->setToolTip(tr("Number of columns to display."));
    m_coloursAndFontsButton =
            chartBarIconButton(bar, "m_coloursAndFontsButton",
                               QStringLiteral(":/pngs/colours_and_fonts_32.png"),
                               tr("Change fonts and colours."));
    m_wordExportButton = chartBarIconButton(
            bar, "m_wordExportButton", QStringLiteral(":/pngs/msword_32.png"),
            tr("Paste to new Microsoft Word document (Word must be installed)."));
    m_excelExportButton = chartBarIconButton(
            bar, "m_excelExportButton", QStringLiteral(":/pngs/msexcel_32.png"),
            tr("Paste to new Microsoft Excel document (Excel must be installed)."));

    row->addWidget(m_revealButton);
    row->addStretch();
    row->addWidget(chartBarLabel(bar, "textLabel1_2", tr("Display:"), m_nameOrderCombo));
    row->addWidget(m_nameOrderCombo);
    row->addWidget(chartBarLabel(bar, "textLabel1_3", tr("By:"), m_byCombo));
    row->addWidget(m_byCombo);
    m_filterLabel = chartBarLabel(bar, "m_filterComboLabel", tr("For:"), m_filterCombo);
    row->addWidget(m_filterLabel);
    row->addWidget(m_filterCombo);
    m_sortLabel = chartBarLabel(bar, "m_sortLabel", tr("Sort by:"), m_sortCombo);
    row->addWidget(m_sortLabel);
    row->addWidget(m_sortCombo);
    row->addWidget(chartBarLabel(bar, "textLabel1", tr("Columns:"), m_colsSpinBox));
    row->addWidget(m_colsSpinBox);
    row->addWidget(m_coloursAndFontsButton);
    auto *paste = new QHBoxLayout();
    paste->setObjectName(QStringLiteral("horizontalLayout_2"));
    paste->setSpacing(0);
    paste->addWidget(m_wordExportButton);
    paste->addWidget(m_excelExportButton);
    row->addLayout(paste);
    row->addStretch();
    outer->addWidget(m_visibleWidget);

    m_revealWidget = new QWidget(this);
    m_revealWidget->setObjectName(QStringLiteral("m_revealWidget"));
    auto *revealLayout = new QVBoxLayout(m_revealWidget);
    revealLayout->setObjectName(QStringLiteral("verticalLayout"));
    revealLayout->setSpacing(5);
    revealLayout->setContentsMargins(0, 0, 0, 0);
    auto *boxRow = new QHBoxLayout();
    boxRow->setObjectName(QStringLiteral("horizontalLayout"));
    boxRow->setSpacing(5);
    m_checkBoxLayout = new QGridLayout();
    m_checkBoxLayout->setObjectName(QStringLiteral("m_checkBoxLayout"));
    m_checkBoxLayout->setSpacing(5);
    boxRow->addStretch();
    boxRow->addLayout(m_checkBoxLayout);
    boxRow->addStretch();
    revealLayout->addLayout(boxRow);
    QWidget *panel = m_revealWidget;
    m_colHeadersCheckBox = chartBarBox(panel, "m_colHeadersCheckBox", tr("headers"),
                                       tr("Show column headers."), true);
    m_tableCheckBox =
            chartBarBox(panel, "m_tableCheckBox", tr("table"), tr("Show table names."), true);
    m_tableSectionsCheckBox =
            chartBarBox(panel, "m_tableSectionsCheckBox", tr("section"),
                        tr("show table section names (E-shaped tables only)."), false);
    m_seatNumbers =
            chartBarBox(panel, "m_seatNumbers", tr("seat"), tr("Show seat numbers."), false);
    m_showNotes = chartBarBox(panel, "m_showNotes", tr("notes"), tr("Show notes."), false);
    m_showMeal = chartBarBox(panel, "m_showMeal", tr("meal"), tr("Show meal choice."), false);
    m_showSpecial =
            chartBarBox(panel, "m_showSpecial", tr("special"), tr("Show special notes."), false);
    m_showRSVP = chartBarBox(panel, "m_showRSVP", tr("RSVP"), tr("Show RSVP status."), false);
    m_groupCheckBox = chartBarBox(panel, "m_groupCheckBox", tr("group"), tr("Show group."), false);
    m_numInGroupCheckBox =
            chartBarBox(panel, "m_numInGroupCheckBox", tr("num. guests"),
                        tr("Show the number of members in the group."), false);
    placeOptionBoxes({ m_colHeadersCheckBox, m_tableCheckBox, m_tableSectionsCheckBox,
                       m_seatNumbers, m_showNotes, m_showMeal, m_showSpecial, m_showRSVP,
                       m_groupCheckBox, m_numInGroupCheckBox });

    auto *buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("hboxLayout"));
    buttonRow->setSpacing(5);
    m_titleButton = new QPushButton(tr("Title..."), panel);
    m_titleButton->setObjectName(QStringLiteral("m_titleButton"));
    m_titleButton->setShortcut(QKeySequence(QStringLiteral("Alt+T")));
    m_titleButton->setToolTip(tr("Change chart title."));
    m_footerButton = new QPushButton(tr("Footer..."), panel);
    m_footerButton->setObjectName(QStringLiteral("m_footerButton"));
    m_footerButton->setShortcut(QKeySequence(QStringLiteral("Alt+R")));
    m_footerButton->setToolTip(tr("Change chart footer (please mention our web site in your "
                                  "footer)."));
    m_tableOrderButton = new QPushButton(tr("Table order..."), panel);
    m_tableOrderButton->setObjectName(QStringLiteral("m_tableOrderButton"));
    m_tableOrderButton->setShortcut(QKeySequence(QStringLiteral("Alt+O")));
    m_tableOrderButton->setToolTip(tr("Change the order in which tables appear."));
    m_termsButton = new QPushButton(tr("Terms..."), panel);
    m_termsButton->setObjectName(QStringLiteral("m_termsButton"));
    m_termsButton->setToolTip(tr("Change words in the 'Guest chart' pane."));
    buttonRow->addStretch();
    for (QPushButton *button :
         { m_titleButton, m_footerButton, m_tableOrderButton, m_termsButton })
        buttonRow->addWidget(button);
    buttonRow->addStretch();
    revealLayout->addLayout(buttonRow);
    outer->addWidget(m_revealWidget);

    QWidget *previous = m_revealButton;
    for (QWidget *next : std::initializer_list<QWidget *> {
                 m_nameOrderCombo, m_byCombo, m_filterCombo, m_sortCombo, m_colsSpinBox,
                 m_coloursAndFontsButton, m_wordExportButton, m_excelExportButton,
                 m_colHeadersCheckBox, m_tableCheckBox, m_tableSectionsCheckBox, m_seatNumbers,
                 m_showNotes, m_showMeal, m_showSpecial, m_showRSVP, m_groupCheckBox,
                 m_numInGroupCheckBox, m_titleButton, m_footerButton, m_tableOrderButton,
                 m_termsButton }) {
        setTabOrder(previous, next);
        previous = next;
    }
}

void MNChartViewFilterImpl::removeControl(QCheckBox *&box)
{
    delete box;
    box = nullptr;
}

void MNChartViewFilterImpl::placeOptionBoxes(const QList<QCheckBox *> &boxes)
{
    for (QCheckBox *box : boxes)
        m_checkBoxLayout->removeWidget(box);
    for (int i = 0; i < boxes.size(); ++i)
        m_checkBoxLayout->addWidget(boxes.at(i), 0, i);
}

void MNChartViewFilterImpl::setView(MNView *view)
{
    m_view = dynamic_cast<MNTextView *>(view);
    if (!m_view || !m_view->document())
        return;
    connect(m_view->document(), &MNDocument::eventEditCustomFields, this,
            &MNChartViewFilterImpl::updateCustomFields, Qt::UniqueConnection);
    updateCustomFields();
}

bool MNChartViewFilterImpl::isGroupMode() const
{
    return m_byCombo->currentIndex() == 1;
}

void MNChartViewFilterImpl::markNeedsSaving()
{
    if (m_view)
        m_view->markNeedsSaving();
}

void MNChartViewFilterImpl::fillNameOrderCombo()
{
    m_nameOrderCombo->clear();
    if (isGroupMode())
        m_nameOrderCombo->addItems({ tr("Member names"), tr("Group name") });
    else
        m_nameOrderCombo->addItems(MNGuest::nameOrderNames());
}

void MNChartViewFilterImpl::updateNumInGroupBox()
{
    if (!m_numInGroupCheckBox)
        return;
    if (isGroupMode()) {
        m_numInGroupCheckBox->setEnabled(true);
    } else {
        m_numInGroupCheckBox->setChecked(false);
        m_numInGroupCheckBox->setEnabled(false);
    }
}

void MNChartViewFilterImpl::updateGroupBox()
{
    if (isGroupMode() && m_nameOrderCombo->currentIndex() == 1) {
        m_groupCheckBox->setChecked(false);
        m_groupCheckBox->setEnabled(false);
    } else {
        m_groupCheckBox->setEnabled(true);
    }
}

void MNChartViewFilterImpl::reveal(bool revealed)
{
    MNUpdatesDisabler frozen(this);
    m_revealWidget->setVisible(revealed);
    setFixedHeight(sizeHint().height());
}

void MNChartViewFilterImpl::numColsChangedAsynch()
{
    m_columnsTimer->start();
}

void MNChartViewFilterImpl::numColsChanged()
{
    markNeedsSaving();
    if (m_view)
        m_view->setNumColumns(m_colsSpinBox->value());
}

void MNChartViewFilterImpl::nameOrderChanged(int index)
{
    // The order shown already, chosen again: nothing to save.
    if (m_view && m_view->options().nameOrder == MNGuest::nameOrderFromIndex(index))
        return;
    markNeedsSaving();
    if (m_view)
        m_view->setNameOrder(MNGuest::nameOrderFromIndex(index));
    updateGroupBox();
}

void MNChartViewFilterImpl::selectFromDialog()
{
    if (MNShellServices *shell = shellServices())
        shell->updateSelectionFromDlg(!isGroupMode());
}

void MNChartViewFilterImpl::byGuestOrGroupChanged()
{
    // The same choice again keeps its name order.
    if (m_view && m_view->options().byGuest == !isGroupMode())
        return;
    fillNameOrderCombo();
    m_nameOrderCombo->setCurrentIndex(0);
    if (m_filterCombo->isVisibleTo(this)
        && MNGuest::filterFromIndex(m_filterCombo->currentIndex()) == MNGuest::FilterSelected)
        selectFromDialog();
    updateNumInGroupBox();
    markNeedsSaving();
    if (m_view)
        m_view->setByGuest(!isGroupMode(),
                           MNGuest::nameOrderFromIndex(m_nameOrderCombo->currentIndex()));
    updateGroupBox();
}

void MNChartViewFilterImpl::showFilterChanged()
{
    const int code = MNGuest::filterFromIndex(m_filterCombo->currentIndex());
    if (code == MNGuest::FilterSelected)
        selectFromDialog();
    if (m_view && m_view->options().guestFilter == code)
        return;
    markNeedsSaving();
    if (m_view)
        m_view->setGuestFilter(code);
}

void MNChartViewFilterImpl::sortOrderChanged(int index)
{
    if (m_view && m_view->options().sortOrder == index)
        return;
    markNeedsSaving();
    if (m_view)
        m_view->setSortOrder(index);
}

#define MN_CHART_BAR_OPTION(slot, setter)                                                          \
    void MNChartViewFilterImpl::slot(bool on)                                                      \
    {                                                                                              \
        markNeedsSaving();                                                                         \
        if (m_view)                                                                                \
            m_view->setter(on);                                                                    \
    }
MN_CHART_BAR_OPTION(showColHeadersChanged, setShowColumnHeaders)
MN_CHART_BAR_OPTION(showTablesChanged, setShowTables)
MN_CHART_BAR_OPTION(showTablesSectionsChanged, setShowTableSections)
MN_CHART_BAR_OPTION(showSeatNumbersChanged, setShowSeatNumbers)
MN_CHART_BAR_OPTION(showNotesChanged, setShowNotes)
MN_CHART_BAR_OPTION(showMealChanged, setShowMeal)
MN_CHART_BAR_OPTION(showSpecialChanged, setShowSpecial)
MN_CHART_BAR_OPTION(showRSVPChanged, setShowRsvp)
MN_CHART_BAR_OPTION(showGroupChanged, setShowGroup)
MN_CHART_BAR_OPTION(showNumInGroupChanged, setShowNumberInGroup)
#undef MN_CHART_BAR_OPTION

void MNChartViewFilterImpl::customCheckBoxToggled(bool on)
{
    const int index = int(m_customBoxes.indexOf(qobject_cast<QCheckBox *>(sender())));
    if (index < 0)
        return;
    if (m_view)
        m_view->setShowCustomField(index, on);
    markNeedsSaving();
}

void MNChartViewFilterImpl::editHeaderOrFooter(bool title)
{
    MNShellServices *shell = shellServices();
    if (!shell || !m_view)
        return;
    MNHeaderFooter value = title ? m_view->header() : m_view->footer();
    if (!shell->editHeaderFooter(shell->shellWindow(), value,
                                 title ? tr("Chart Title[*]") : tr("Chart Footer[*]")))
        return;
    shell->addUndoCheckpoint(title ? tr("Change chart title") : tr("Change chart footer"));
    markNeedsSaving();
    if (title)
        m_view->setHeader(value);
    else
        m_view->setFooter(value);
    // A bar button holds no command lock: OK with the text as it was is no
    // step and no change to save.
    shell->settlePlanChangesFor(m_view->document());
    m_view->updateOnRefresh();
}

void MNChartViewFilterImpl::setHeader()
{
    editHeaderOrFooter(true);
}

void MNChartViewFilterImpl::setFooter()
{
    editHeaderOrFooter(false);
}

void MNChartViewFilterImpl::changeTableOrder()
{
    const MNDocument *plan = m_view ? m_view->document() : nullptr;
    if (!plan || plan->tableCount() < 2) {
        showCriticalMessage(tr("you need at least 2 tables before you change the table order."),
                            tr("OK"));
        return;
    }
    if (MNShellServices *shell = shellServices())
        shell->runTableOrderDialog();
}

void MNChartViewFilterImpl::runColoursAndFonts(int page)
{
    openColoursAndFonts(this, m_view ? m_view->document() : nullptr, page, QString());
}

void MNChartViewFilterImpl::onClickTermsButton()
{
    if (MNShellServices *shell = shellServices())
        shell->applyChangedPreferences(this, MNShellServices::PreferencesPage::Terms);
}

QList<bool> MNChartViewFilterImpl::customFieldFlags() const
{
    QList<bool> flags;
    for (const QCheckBox *box : m_customBoxes)
        flags << box->isChecked();
    return flags;
}

void MNChartViewFilterImpl::updateCustomFields()
{
    MNSignalBlocker quiet(m_view);
    qDeleteAll(m_customBoxes);
    m_customBoxes.clear();

    const MNDocument *plan = m_view ? m_view->document() : nullptr;
    const QList<MNCustomGuestField> fields =
            plan ? plan->customFields() : QList<MNCustomGuestField>();
    // The view keeps each flag with its field, wherever the field now
    // stands; the boxes show them.
    QList<bool> flags;
    if (m_view) {
        m_view->followCustomFields();
        flags = m_view->options().customFields;
    }
    flags.resize(fields.size(), false);

    const int columns = std::max(10, m_checkBoxLayout->columnCount());
    QWidget *previous = m_numInGroupCheckBox;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        auto *box = new QCheckBox(fields.at(i).name(), m_revealWidget);
        box->setChecked(flags.at(i));
        box->setToolTip(tr("Show custom field."));
        connect(box, &QCheckBox::toggled, this, &MNChartViewFilterImpl::customCheckBoxToggled);
        const int items = m_checkBoxLayout->count();
        m_checkBoxLayout->addWidget(box, items / columns, items % columns);
        setTabOrder(previous, box);
        previous = box;
        m_customBoxes << box;
    }
    if (m_view)
        m_view->setCustomFieldsShown(flags);
    if (m_revealWidget->isVisibleTo(this))
        setFixedHeight(sizeHint().height());
}

void MNChartViewFilterImpl::restoreOptions(const MNChartOptions &options)
{
    MNSignalBlocker quiet;
    quiet.add(m_view).add(m_colsSpinBox).add(m_nameOrderCombo).add(m_byCombo).add(m_filterCombo)
            .add(m_sortCombo).add(m_tableCheckBox).add(m_tableSectionsCheckBox)
            .add(m_seatNumbers).add(m_showNotes).add(m_showMeal).add(m_showSpecial)
            .add(m_groupCheckBox).add(m_numInGroupCheckBox);
    for (QCheckBox *box : { m_colHeadersCheckBox, m_showRSVP }) {
        if (box)
            quiet.add(box);
    }
    for (QCheckBox *box : std::as_const(m_customBoxes))
        quiet.add(box);

    MNChartOptions restored = options;
    restored.columns = std::max(1, options.columns);
    m_colsSpinBox->setValue(restored.columns);
    m_showNotes->setChecked(options.showNotes);
    m_showMeal->setChecked(options.showMeal);
    m_showSpecial->setChecked(options.showSpecial);
    if (m_showRSVP)
        m_showRSVP->setChecked(options.showRsvp);
    if (m_colHeadersCheckBox)
        m_colHeadersCheckBox->setChecked(options.showColumnHeaders);
    m_tableCheckBox->setChecked(options.showTables);
    m_tableSectionsCheckBox->setChecked(options.showTableSections);
    m_seatNumbers->setChecked(options.showSeatNumbers);

    m_byCombo->setCurrentIndex(options.byGuest ? 0 : 1);
    fillNameOrderCombo();
    // A code from a plan file may be anything.
    restored.nameOrder = qBound(0, options.nameOrder, 10);
    // In group mode every code but 0 reads as the group's name.
    const int nameIndex = isGroupMode() ? (restored.nameOrder == 0 ? 0 : 1)
                                        : MNGuest::nameOrderToIndex(restored.nameOrder);
    m_nameOrderCombo->setCurrentIndex(
            nameIndex >= 0 && nameIndex < m_nameOrderCombo->count() ? nameIndex : 0);
    const int filterIndex = MNGuest::filterToIndex(options.guestFilter);
    if (filterIndex >= 0 && filterIndex < m_filterCombo->count())
        m_filterCombo->setCurrentIndex(filterIndex);

    m_groupCheckBox->setChecked(options.showGroup);
    m_numInGroupCheckBox->setChecked(options.showNumberInGroup);
    updateNumInGroupBox();
    restored.showNumberInGroup = m_numInGroupCheckBox->isChecked();

    QList<bool> flags = options.customFields;
    flags.resize(m_customBoxes.size() > 0 ? m_customBoxes.size() : flags.size());
    for (qsizetype i = 0; i < m_customBoxes.size(); ++i)
        m_customBoxes.at(i)->setChecked(flags.at(i));
    restored.customFields = flags;

    restored.sortOrder =
            options.sortOrder >= 0 && options.sortOrder < m_sortCombo->count() ? options.sortOrder
                                                                               : 0;
    m_sortCombo->setCurrentIndex(restored.sortOrder);
    updateGroupBox();
    restored.showGroup = m_groupCheckBox->isChecked();
    if (m_view)
        m_view->restoreOptions(restored);
}

MNTableChartViewFilterImpl::MNTableChartViewFilterImpl(QWidget *parent, MNTextView *view)
    : MNChartViewFilterImpl(parent, view)
{
    removeControl(m_colHeadersCheckBox);
    removeControl(m_showRSVP);
    placeOptionBoxes({ m_tableCheckBox, m_tableSectionsCheckBox, m_seatNumbers, m_showNotes,
                       m_showMeal, m_showSpecial, m_groupCheckBox, m_numInGroupCheckBox });
    m_filterLabel->hide();
    m_filterCombo->hide();
    m_termsButton->hide();
    finishConstruction(view);
}

void MNTableChartViewFilterImpl::setColoursAndFont()
{
    runColoursAndFonts(1);
}

MNGuestChartViewFilterImpl::MNGuestChartViewFilterImpl(QWidget *parent, MNTextView *view)
    : MNChartViewFilterImpl(parent, view)
{
    {
        MNSignalBlocker quiet(m_filterCombo);
        m_filterCombo->addItems(MNGuest::filterNames());
        m_filterCombo->setCurrentIndex(MNGuest::filterToIndex(MNGuest::FilterAll));
    }
    m_sortLabel->hide();
    m_sortCombo->hide();
    m_tableOrderButton->hide();
    finishConstruction(view);
}

void MNGuestChartViewFilterImpl::setColoursAndFont()
{
    runColoursAndFonts(2);
}

void MNChartViewFilterImpl::pasteToExcel()
{
    pasteTextViewIntoApplication(m_view, MNPasteTarget::Spreadsheet);
}

void MNChartViewFilterImpl::pasteToWord()
{
    pasteTextViewIntoApplication(m_view, MNPasteTarget::WordProcessor);
}

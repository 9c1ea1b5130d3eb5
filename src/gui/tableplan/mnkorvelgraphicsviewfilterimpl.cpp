/*
 * Turns the controls of the filter strip into settings of the one-table scene and keeps the
 * controls in step with it. A user's change of a setting runs from the control through a slot to
 * the scene and on to markNeedsSaving, which stays silent while a stored state is put back. In the
 * other direction, signals of the scene enable the navigation buttons and refresh the lists of
 * tables. The view state is read off the controls; restoring it sets the blocked controls first
 * and the scene after them. The constructor calls setView before it fills the name orders, which
 * depend on the view's document and scene.
 */
#include "mnkorvelgraphicsviewfilterimpl.h"

#include "mnbusylock.h"
#include "mncursors.h"
#include "mncustomvizbuttonswidget.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnnameordercombo.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnmessages.h"
#include "mnseatdisplay.h"
#include "mnsharedwidgets.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mntable.h"
#include "ui_mnkorvelviewfilter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QSet>

#include <optional>

namespace {

// The row of the name order combo that asks for a custom format. It is compared with the activated
// row, so it has to follow any change in the order of the rows.
const int kNameOrderCustom = 16;
// Cells in one row of the grid of legend check boxes; updateCustomFields derives the place of each
// new box from it.
const int kLegendColumns = 11;
// Applies to the lists of tables only; the table keeps its full name.
const int kMaxShownName = 50;

// The icon of the resource, or a word when the picture is not there.
void setButtonLook(QPushButton *button, const char *icon, const QString &fallback)
{
    // The sizes are tried in this order and the first file that exists wins, so the larger picture
    // is used only when the smaller one is missing.
    for (const char *size : { "32", "64" }) {
        const QString path =
                QStringLiteral(":/pngs/%1_%2.png").arg(QLatin1String(icon), QLatin1String(size));
        if (QFile::exists(path)) {
            button->setIcon(QIcon(path));
            return;
        }
    }
    button->setText(fallback);
}

} // namespace

MNKorvelGraphicsViewFilterImpl::MNKorvelGraphicsViewFilterImpl(QWidget *parent,
                                                               MNKorvelGraphicsView *view)
    : QWidget(parent), m_ui(std::make_unique<Ui::MNKorvelViewFilter>())
{
    // Creates the controls, so it has to come before f is used below.
    m_ui->setupUi(this);
    Ui::MNKorvelViewFilter *f = m_ui.get();

    setButtonLook(f->m_zoomCentreButton, "zoom_back", tr("Fit"));
    setButtonLook(f->m_zoomInButton, "zoom_in", QStringLiteral("+"));
    setButtonLook(f->m_zoomOutButton, "zoom_out", QStringLiteral("-"));
    setButtonLook(f->m_firstNavButton, "nav_first", QStringLiteral("|<"));
    setButtonLook(f->m_prevNavButton, "nav_prev", QStringLiteral("<"));
    setButtonLook(f->m_nextNavButton, "nav_next", QStringLiteral(">"));
    setButtonLook(f->m_lastNavButton, "nav_last", QStringLiteral(">|"));
    setButtonLook(f->m_colourButton, "colours_and_fonts", tr("Colours"));
    setButtonLook(f->m_lovesButton, "heart", tr("Next to"));
    setButtonLook(f->m_likesButton, "happy", tr("Near"));
    setButtonLook(f->m_couplesButton, "yinyang", tr("Near not next"));
    setButtonLook(f->m_dislikesButton, "sad", tr("Not next to"));
    setButtonLook(f->m_hatesButton, "skull", tr("Not near"));
    setButtonLook(f->m_allAffinitiesButton, "all_affinity", tr("All"));
    setButtonLook(f->m_clashesButton, "thunderbolt", tr("Issues"));
    setButtonLook(f->m_criticalClashesButton, "critical_issues", tr("Critical"));
    setButtonLook(f->m_heatmapButton, "heatmap", tr("Heat"));
    setButtonLook(f->m_genderButton, "gender", tr("Gender"));
    setButtonLook(f->m_groupsButton, "group", tr("Groups"));
    setButtonLook(f->m_mealButton, "meal", tr("Meal"));
    setButtonLook(f->m_ageButton, "unknown_adult_and_child", tr("Age"));
    setButtonLook(f->m_vipButton, "star", tr("VIP"));
    setButtonLook(f->m_specialButton, "exclamation", tr("Special"));
    setButtonLook(f->m_rsvpButton, "tick", tr("RSVP"));
    setButtonLook(f->m_lockedButton, "lock", tr("Locked"));
    setButtonLook(f->m_colourKeyButton, "colour_key", tr("Key"));
    f->m_zoomCentreButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal));
    f->m_zoomInButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus));
    f->m_zoomOutButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    f->m_prevNavButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    f->m_nextNavButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketRight));

    connect(f->m_revealButton, &MNRevealButton::reveal, this,
            &MNKorvelGraphicsViewFilterImpl::reveal);
    connect(f->m_zoomCentreButton, &QPushButton::clicked, this,
            &MNKorvelGraphicsViewFilterImpl::zoomCentre);
    connect(f->m_zoomInButton, &QPushButton::clicked, this,
            &MNKorvelGraphicsViewFilterImpl::zoomIn);
    connect(f->m_zoomOutButton, &QPushButton::clicked, this,
            &MNKorvelGraphicsViewFilterImpl::zoomOut);
    connect(f->m_firstNavButton, &QPushButton::clicked, this,
            &MNKorvelGraphicsViewFilterImpl::navFirst);
    connect(f->m_prevNavButton, &QPushButton::clicked, this,
            &MNKorvelGraphicsViewFilterImpl::navPrev);
    connect(f->m_nextNavButton, &QPushButton::clicked, this,
            &MNKorvelGraphicsViewFilterImpl::navNext);
    connect(f->m_lastNavButton, &QPushButton::clicked, this,
            &MNKorvelGraphicsViewFilterImpl::navLast);
    // This signal also comes when code moves the row, not just on a user's choice. Code that only
    // wants to show another row therefore has to block the combo, or it would navigate.
    connect(f->m_navComboBox, &QComboBox::currentIndexChanged, this,
            &MNKorvelGraphicsViewFilterImpl::navComboChanged);
    connect(f->m_colourButton, &QPushButton::clicked, this,
            &MNKorvelGraphicsViewFilterImpl::changeColours);
    // The signal activated comes only from the user, so setCurrentIndex and refilling do not run
    // this slot or the three connected below. It also comes when the row already chosen is picked
    // again, which is why those slots compare with the scene where that matters.
    connect(f->m_directionCombo, &QComboBox::activated, this,
            &MNKorvelGraphicsViewFilterImpl::setArrowDirection);
    connect(f->m_seatDisplayCombo, &QComboBox::activated, this,
            &MNKorvelGraphicsViewFilterImpl::changeSeatDisplay);
    connect(f->m_nameOrderComboBox, &QComboBox::activated, this,
            &MNKorvelGraphicsViewFilterImpl::nameOrderChanged);
    connect(f->m_placesComboBox, &QComboBox::activated, this,
            &MNKorvelGraphicsViewFilterImpl::showPlaceSettings);
    connect(f->m_hideEmptySeatsCheckBox, &QCheckBox::toggled, this,
            &MNKorvelGraphicsViewFilterImpl::hideEmptySeats);

    // Each of these buttons works only while it is held down: the press draws its own kind of
    // lines through the slot listed here, and the release is the same hideAffinity for all of
    // them.
    const struct
    {
        QPushButton *button;
        void (MNKorvelGraphicsViewFilterImpl::*show)();
    } held[] = { { f->m_lovesButton, &MNKorvelGraphicsViewFilterImpl::showLovesAffinity },
                 { f->m_likesButton, &MNKorvelGraphicsViewFilterImpl::showLikesAffinity },
                 { f->m_couplesButton, &MNKorvelGraphicsViewFilterImpl::showCouplesAffinity },
                 { f->m_dislikesButton, &MNKorvelGraphicsViewFilterImpl::showDislikesAffinity },
                 { f->m_hatesButton, &MNKorvelGraphicsViewFilterImpl::showHatesAffinity },
                 { f->m_allAffinitiesButton, &MNKorvelGraphicsViewFilterImpl::showAllAffinity },
                 { f->m_clashesButton, &MNKorvelGraphicsViewFilterImpl::showConflicts },
                 { f->m_criticalClashesButton,
                   &MNKorvelGraphicsViewFilterImpl::showCriticalConflicts } };
    for (const auto &entry : held) {
        connect(entry.button, &QPushButton::pressed, this, entry.show);
        connect(entry.button, &QPushButton::released, this,
                &MNKorvelGraphicsViewFilterImpl::hideAffinity);
    }

    // The signal toggled comes for setChecked as well as for a click. The colourings rely on that:
    // unchecking another button in code runs that button's slot, which switches its colouring off
    // in the scene.
    const struct
    {
        QAbstractButton *button;
        void (MNKorvelGraphicsViewFilterImpl::*slot)(bool);
    } toggles[] = { { f->m_heatmapButton, &MNKorvelGraphicsViewFilterImpl::showHeatmap },
                    { f->m_genderButton, &MNKorvelGraphicsViewFilterImpl::showGender },
                    { f->m_groupsButton, &MNKorvelGraphicsViewFilterImpl::showGroups },
                    { f->m_mealButton, &MNKorvelGraphicsViewFilterImpl::showMeal },
                    { f->m_ageButton, &MNKorvelGraphicsViewFilterImpl::showAge },
                    { f->m_vipButton, &MNKorvelGraphicsViewFilterImpl::showVIP },
                    { f->m_specialButton, &MNKorvelGraphicsViewFilterImpl::showSpecial },
                    { f->m_rsvpButton, &MNKorvelGraphicsViewFilterImpl::showRSVP },
                    { f->m_lockedButton, &MNKorvelGraphicsViewFilterImpl::showLocked },
                    { f->m_colourKeyButton, &MNKorvelGraphicsViewFilterImpl::showColourKey },
                    { f->m_legendCheckBox, &MNKorvelGraphicsViewFilterImpl::showLegend },
                    { f->m_headerCheckBox, &MNKorvelGraphicsViewFilterImpl::showLegendHeader },
                    { f->m_seatNumbersCheckBox,
                      &MNKorvelGraphicsViewFilterImpl::showLegendSeatNumbers },
                    { f->m_vipCheckBox, &MNKorvelGraphicsViewFilterImpl::showLegendVIP },
                    { f->m_genderCheckBox, &MNKorvelGraphicsViewFilterImpl::showLegendGender },
                    { f->m_ageCheckBox, &MNKorvelGraphicsViewFilterImpl::showLegendAge },
                    { f->m_mealCheckBox, &MNKorvelGraphicsViewFilterImpl::showLegendMeal },
                    { f->m_specialCheckBox, &MNKorvelGraphicsViewFilterImpl::showLegendSpecial },
                    { f->m_notesCheckBox, &MNKorvelGraphicsViewFilterImpl::showLegendNotes },
                    { f->m_groupCheckBox, &MNKorvelGraphicsViewFilterImpl::showLegendGroup } };
    for (const auto &entry : toggles)
        connect(entry.button, &QAbstractButton::toggled, this, entry.slot);
    // Here too a change made by code runs the slot, so restoreViewState blocks this combo while it
    // sets the stored position.
    connect(f->m_legendPositionComboBox, &QComboBox::currentIndexChanged, this,
            &MNKorvelGraphicsViewFilterImpl::setLegendPosition);
    connect(f->m_termsButton, &QPushButton::clicked, this,
            &MNKorvelGraphicsViewFilterImpl::onTermsButtonClicked);

    // Has to come before fillNameOrderCombo, which reads the document through m_view and the order
    // shown through m_scene.
    setView(view);
    {
        // Painting is held back while the panel is hidden, so the change of layout does not
        // flicker.
        MNUpdatesDisabler noUpdates(this);
        f->m_revealWidget->hide();
    }
    fillNameOrderCombo();
    // They start disabled and wait for the scene's navigation signals, which setView has connected
    // to them.
    for (QPushButton *button :
         { f->m_firstNavButton, f->m_prevNavButton, f->m_nextNavButton, f->m_lastNavButton })
        button->setEnabled(false);
    // A row of this combo is not the number of a display mode. Rows are filled through
    // seatDisplayModeForComboIndex, and each reader of the combo has to use the same mapping.
    for (int i = 0; i < MNSeatDisplay::Count; ++i)
        f->m_seatDisplayCombo->addItem(seatDisplayName(seatDisplayModeForComboIndex(i)));
    f->m_seatDisplayCombo->setMaxVisibleItems(MNSeatDisplay::Count);

    // The widget exists only from here on, so methods that may be reached without it, such as
    // updateColourKeyStatus, test the pointer.
    m_customViz = new MNCustomVizButtonsWidget(f->m_revealWidget);
    m_customViz->setObjectName(QStringLiteral("m_customVizButtons"));
    // One past the index of the second row puts the custom field buttons directly below that row.
    f->m_revealLayout->insertWidget(f->m_revealLayout->indexOf(f->m_revealRow2) + 1, m_customViz);
    connect(m_customViz, &MNCustomVizButtonsWidget::showCustomType, this,
            &MNKorvelGraphicsViewFilterImpl::showCustomField);

    // A second pair of keys beside Ctrl+[ and Ctrl+], which belong to the buttons. These call the
    // slots directly and not through the buttons.
    addShortcut(this, QKeySequence(Qt::ALT | Qt::Key_Left), this,
                &MNKorvelGraphicsViewFilterImpl::navPrev);
    addShortcut(this, QKeySequence(Qt::ALT | Qt::Key_Right), this,
                &MNKorvelGraphicsViewFilterImpl::navNext);
    // Done after the combos have been filled, as the width is taken from their items.
    for (QComboBox *combo : { f->m_navComboBox, f->m_directionCombo, f->m_seatDisplayCombo,
                              f->m_nameOrderComboBox, f->m_placesComboBox })
        fitComboWidthToItems(combo);
    // There is no colouring yet for a key to explain; updateColourKeyStatus enables the button
    // once one is checked.
    f->m_colourKeyButton->setEnabled(false);
    updateShellButtons();
}

// Defined here, where the Ui class is a complete type, because the unique_ptr has to delete it.
MNKorvelGraphicsViewFilterImpl::~MNKorvelGraphicsViewFilterImpl() = default;

// The same buttons as in the constructor's table of held buttons. A button added there has to be
// added here too, or the seat display would not enable and disable it.
QList<QPushButton *> MNKorvelGraphicsViewFilterImpl::heldButtons() const
{
    const Ui::MNKorvelViewFilter *f = m_ui.get();
    return { f->m_lovesButton,    f->m_likesButton,          f->m_couplesButton,
             f->m_dislikesButton, f->m_hatesButton,          f->m_allAffinitiesButton,
             f->m_clashesButton,  f->m_criticalClashesButton };
}

void MNKorvelGraphicsViewFilterImpl::showEvent(QShowEvent *event)
{
    // Asked anew at each showing, so a dialog that the shell can open by now is offered without
    // rebuilding the strip.
    updateShellButtons();
    QWidget::showEvent(event);
}

void MNKorvelGraphicsViewFilterImpl::updateShellButtons()
{
    // Only what the shell can open is offered.
    MNShellServices *shell = shellServices();
    m_ui->m_colourButton->setEnabled(shell && shell->isDialogAvailable(MNShellDialog::ColoursAndFonts));
    m_ui->m_termsButton->setEnabled(shell && shell->isDialogAvailable(MNShellDialog::Preferences));
}

// To be called once for a view: each call adds connections and drops none. A null view or a view
// without a scene ends the call before anything is connected.
void MNKorvelGraphicsViewFilterImpl::setView(MNKorvelGraphicsView *view)
{
    m_view = view;
    if (!view)
        return;
    m_scene = view->korvelScene();
    if (!m_scene)
        return;
    // Fills the lists first, so that row 0 of the arrow combo exists when it is chosen on the next
    // line.
    updateTables();
    m_ui->m_directionCombo->setCurrentIndex(0);
    Ui::MNKorvelViewFilter *f = m_ui.get();
    connect(view, &MNGraphicsView::zoomChanged, this,
            &MNKorvelGraphicsViewFilterImpl::updateZoomAvailable);
    // The navigation signals carry the new enabled state themselves, so they go straight to the
    // buttons without a slot of this class.
    connect(m_scene, &MNKorvelGraphicsScene::navFirstAvailable, f->m_firstNavButton,
            &QWidget::setEnabled);
    connect(m_scene, &MNKorvelGraphicsScene::navLastAvailable, f->m_lastNavButton,
            &QWidget::setEnabled);
    connect(m_scene, &MNKorvelGraphicsScene::navNextAvailable, f->m_nextNavButton,
            &QWidget::setEnabled);
    connect(m_scene, &MNKorvelGraphicsScene::navPrevAvailable, f->m_prevNavButton,
            &QWidget::setEnabled);
    connect(m_scene, &MNKorvelGraphicsScene::navComboAvailable, f->m_navComboBox,
            &QWidget::setEnabled);
    connect(m_scene, &MNKorvelGraphicsScene::updateTables, this,
            &MNKorvelGraphicsViewFilterImpl::updateTables);
    connect(m_scene, &MNKorvelGraphicsScene::currentTableChanged, this,
            &MNKorvelGraphicsViewFilterImpl::currentTableChanged);
    if (MNDocument *plan = view->document())
        connect(plan, &MNDocument::eventEditCustomFields, this,
                &MNKorvelGraphicsViewFilterImpl::updateCustomFields);
}

void MNKorvelGraphicsViewFilterImpl::markNeedsSaving()
{
    // While m_restoring is set, controls and scene are only brought into line with what the plan
    // already holds, so nothing new has to be saved.
    if (m_view && !m_restoring)
        m_view->markNeedsSaving();
}

// Unchecking runs the button's own slot, unless its signals are blocked, and that slot clears the
// setting in the scene. Callers therefore need not tell the scene themselves.
void MNKorvelGraphicsViewFilterImpl::uncheck(QPushButton *button)
{
    if (button->isChecked())
        button->setChecked(false);
}

QString MNKorvelGraphicsViewFilterImpl::shownTableName(const QString &name)
{
    // A name of 50 characters stays whole, while one of 60 becomes its first 49 characters and
    // three dots.
    if (name.size() > kMaxShownName)
        return name.left(kMaxShownName - 1) + QStringLiteral("...");
    return name;
}

// Tables

namespace {

// Each row of the lists of tables holds its table's id. The lists follow
// every change of the plan's tables, row for table; a row stands for the
// table at its place only while that table has its id, so a list out of
// step is made again rather than read.
QVariant tableKey(const MNTable *table)
{
    return table->id();
}

QString rowTableId(const QComboBox *combo, int row)
{
    return combo->itemData(row).toString();
}

// Gives a row only when the table is found, the combo has a row at that place and the row carries
// the table's id. The result -1 covers both a null table and a list out of step, so a caller that
// needs to tell them apart has to test the pointer itself.
int rowOfTable(const QComboBox *combo, const QList<MNTable *> &tables, const MNTable *table)
{
    // The cast is needed because the list holds pointers to non-const tables; the pointer is only
    // compared.
    const int row = table ? int(tables.indexOf(const_cast<MNTable *>(table))) : -1;
    if (row < 0 || row >= combo->count() || rowTableId(combo, row) != table->id())
        return -1;
    return row;
}

// The rows of tables that are no longer among the tables, when these are
// the old ones with some left out, in the same order; nullopt when any table
// is new or moved.
std::optional<QList<int>> rowsLeftOut(const QComboBox *combo, const QList<MNTable *> &tables)
{
    // Walks the rows once while next marks the first table not yet matched. With rows A, B, C, D
    // and tables A, C, D, row 1 finds no match and the result is {1}.
    QList<int> gone;
    qsizetype next = 0;
    for (int row = 0; row < combo->count(); ++row) {
        if (next < tables.size() && rowTableId(combo, row) == tables.at(next)->id())
            ++next;
        else
            gone.append(row);
    }
    // A table still unmatched is new or has moved. With rows A, B, C, D and tables A, D, C the
    // walk passes C while it waits for D, ends with next at 2 of 3, and the lists have to be made
    // again.
    if (next != tables.size())
        return std::nullopt;
    return gone;
}

} // namespace

void MNKorvelGraphicsViewFilterImpl::updateTables()
{
    Ui::MNKorvelViewFilter *f = m_ui.get();
    // Both rows are noted before the lists change, since removing or clearing items moves the
    // current row. They are fallbacks: the scene's arrow and shown table come first where they are
    // known.
    int d = f->m_directionCombo->currentIndex();
    int e = f->m_navComboBox->currentIndex();
    // Rows come and go below, and each change of the navigation combo's current row would
    // otherwise run navComboChanged in the middle of the update.
    MNSignalBlocker quiet;
    quiet.add(f->m_directionCombo).add(f->m_navComboBox);
    QStringList names;
    QList<MNTable *> tables;
    if (m_view && m_view->document()) {
        tables = m_view->document()->tables();
        names.reserve(tables.size());
        for (const MNTable *table : std::as_const(tables))
            names << shownTableName(table->name());
    }
    const QStringList directions = { tr("None"), tr("Up"), tr("Right"), tr("Down"), tr("Left") };
    // In the arrow combo the tables follow the fixed directions, so table row r stands at 5 + r;
    // the third table, row 2, is at 7.
    const int fixed = int(directions.size());
    const std::optional<QList<int>> gone = rowsLeftOut(f->m_navComboBox, tables);
    bool measure = true;
    // Removing single rows is possible only while both lists match row for row. The count also
    // rules out an arrow combo that has not yet been filled with the directions and tables.
    if (gone && f->m_directionCombo->count() == fixed + f->m_navComboBox->count()) {
        // Tables deleted one by one: each goes from the lists alone, and only
        // a renamed table's name is measured again (the lists only ever
        // widen).
        for (auto row = gone->crbegin(); row != gone->crend(); ++row) {
            // Rows are taken from the highest down, so those still to go keep their numbers: with
            // rows 1 and 3 gone, 3 leaves first and 1 is still the right row.
            f->m_navComboBox->removeItem(*row);
            f->m_directionCombo->removeItem(fixed + *row);
        }
        measure = false;
        for (int row = 0; row < names.size(); ++row) {
            // After the removals the rows stand for the tables one by one, so a row number can be
            // used directly as an index into the names.
            if (f->m_navComboBox->itemText(row) == names.at(row))
                continue;
            f->m_navComboBox->setItemText(row, names.at(row));
            f->m_directionCombo->setItemText(fixed + row, names.at(row));
            measure = true;
        }
    } else {
        // The directions go in before the tables to keep the offset of five. Only the rows of
        // tables carry an id as their data.
        f->m_directionCombo->clear();
        f->m_directionCombo->addItems(directions);
        f->m_navComboBox->clear();
        for (int row = 0; row < names.size(); ++row) {
            f->m_directionCombo->addItem(names.at(row), tableKey(tables.at(row)));
            f->m_navComboBox->addItem(names.at(row), tableKey(tables.at(row)));
        }
    }
    // The arrow's table, wherever it stands now.
    if (m_scene)
        d = m_scene->arrowDirection();
    // A direction past the end falls back to the last row: with 5 directions and 2 tables there
    // are 7 rows, so 8 becomes 6. A negative value becomes row 0 on the way into the combo.
    if (d >= f->m_directionCombo->count())
        d = f->m_directionCombo->count() - 1;
    f->m_directionCombo->setCurrentIndex(qMax(0, d));
    const int count = f->m_navComboBox->count();
    // The table shown, wherever it stands now.
    const int shownRow =
            m_scene ? rowOfTable(f->m_navComboBox, tables, m_scene->currentTable()) : -1;
    // The table the scene shows decides the row. Without one the earlier row is kept as far as it
    // still exists, and a combo that had no row takes the first.
    if (shownRow >= 0) {
        f->m_navComboBox->setCurrentIndex(shownRow);
    } else if (e != -1) {
        // Old row 4 with 3 tables left becomes row 2. With no tables left it becomes -1, which
        // means no row to the combo.
        if (e < 0 || e > count - 1)
            e = count - 1;
        f->m_navComboBox->setCurrentIndex(e);
    } else if (count > 0) {
        f->m_navComboBox->setCurrentIndex(0);
    }
    if (measure) {
        fitComboWidthToItems(f->m_directionCombo);
        fitComboWidthToItems(f->m_navComboBox);
    }
}

// Runs whenever the scene changes its table, also when the change came from outside this strip,
// such as a selection handed to the view. It moves only the combo and never the scene.
void MNKorvelGraphicsViewFilterImpl::currentTableChanged()
{
    if (!m_scene)
        return;
    QComboBox *nav = m_ui->m_navComboBox;
    MNTable *shown = m_scene->currentTable();
    const QList<MNTable *> tables =
            m_view && m_view->document() ? m_view->document()->tables() : QList<MNTable *>();
    const int row = rowOfTable(nav, tables, shown);
    if (shown && row < 0) {
        // A list that does not hold the table shown is brought up to date.
        updateTables();
        // The row has been set by updateTables, which looks up the shown table itself.
        return;
    }
    // With no table shown the row is -1, which leaves the combo without a choice. The combo is
    // blocked because its signal would send the scene to the table it has just reached.
    if (row != nav->currentIndex()) {
        MNSignalBlocker quiet(nav);
        nav->setCurrentIndex(row);
    }
}

void MNKorvelGraphicsViewFilterImpl::navFirst()
{
    if (!m_scene)
        return;
    m_scene->navFirst();
    // Comes after the move, because the fit measures the items the scene holds at that moment.
    m_view->zoomToFit();
}

void MNKorvelGraphicsViewFilterImpl::navLast()
{
    if (!m_scene)
        return;
    m_scene->navLast();
    m_view->zoomToFit();
}

void MNKorvelGraphicsViewFilterImpl::navPrev()
{
    if (!m_scene)
        return;
    m_scene->navPrev();
    m_view->zoomToFit();
}

void MNKorvelGraphicsViewFilterImpl::navNext()
{
    if (!m_scene)
        return;
    m_scene->navNext();
    m_view->zoomToFit();
}

// Unlike the four buttons, the combo names its table by row, so the row is checked against the
// plan's tables before the scene is told to move.
void MNKorvelGraphicsViewFilterImpl::navComboChanged()
{
    if (!m_scene || !m_view || !m_view->document())
        return;
    // The table of the row, while the list is in step with the tables.
    const int index = m_ui->m_navComboBox->currentIndex();
    const QList<MNTable *> tables = m_view->document()->tables();
    // Past the end of the tables value() gives null and rowOfTable then answers -1, so a surplus
    // row also counts as out of step. The lists are then refreshed and the scene stays where it
    // is.
    if (index < 0 || rowOfTable(m_ui->m_navComboBox, tables, tables.value(index)) != index) {
        updateTables();
        return;
    }
    // The check above has shown that the row number is also the table's index among the document's
    // tables.
    m_scene->setCurrentTable(index);
    m_view->zoomToFit();
}

// Zoom

void MNKorvelGraphicsViewFilterImpl::zoomIn()
{
    if (m_view)
        m_view->zoomIn();
}

void MNKorvelGraphicsViewFilterImpl::zoomOut()
{
    if (m_view)
        m_view->zoomOut();
}

void MNKorvelGraphicsViewFilterImpl::zoomCentre()
{
    if (m_view)
        m_view->zoomToFit();
}

// Connected to the view's zoomChanged, which zoomToFit emits too, so the buttons are right after a
// fit as well as after a single step.
void MNKorvelGraphicsViewFilterImpl::updateZoomAvailable()
{
    if (!m_view)
        return;
    m_ui->m_zoomInButton->setEnabled(m_view->canZoomIn());
    m_ui->m_zoomOutButton->setEnabled(m_view->canZoomOut());
}

// Seats and names

void MNKorvelGraphicsViewFilterImpl::changeSeatDisplay(int position)
{
    // Comes before the early return, so the buttons match the combo even when the scene already
    // has this display. It reads the combo itself, which holds the new row by now.
    updateSeatDisplayDependents();
    const auto mode = MNSeatDisplay::Enum(seatDisplayModeForComboIndex(position));
    // The display shown already, chosen again: nothing to save.
    if (!m_scene || m_scene->seatDisplay() == mode)
        return;
    m_scene->update();
    m_scene->displaySeats(mode);
    markNeedsSaving();
}

// Derives from the chosen seat display which buttons make sense. Colourings and marks need a
// display with the plain symbol, while the held buttons need one that shows names; the two
// conditions are asked separately.
void MNKorvelGraphicsViewFilterImpl::updateSeatDisplayDependents()
{
    Ui::MNKorvelViewFilter *f = m_ui.get();
    const int mode = seatDisplayModeForComboIndex(f->m_seatDisplayCombo->currentIndex());
    const bool coloured = seatDisplayShowsPlainSymbol(mode);
    // Unchecked before being disabled, since a greyed button that stayed checked would still count
    // in viewState. Outside a restore, the toggled signal also clears the setting in the scene.
    if (!coloured) {
        for (QPushButton *button : { f->m_heatmapButton, f->m_groupsButton, f->m_genderButton,
                                     f->m_ageButton, f->m_mealButton })
            uncheck(button);
        if (m_customViz && m_customViz->anyChecked())
            m_customViz->uncheckAll();
    }
    for (QPushButton *button : { f->m_heatmapButton, f->m_groupsButton, f->m_genderButton,
                                 f->m_ageButton, f->m_mealButton })
        button->setEnabled(coloured);
    if (m_customViz)
        m_customViz->setEnabled(coloured);
    // Marks follow the same rule as the colourings: they are unchecked and disabled together when
    // the symbol is not shown.
    for (QPushButton *button :
         { f->m_vipButton, f->m_lockedButton, f->m_specialButton, f->m_rsvpButton }) {
        if (!coloured)
            uncheck(button);
        button->setEnabled(coloured);
    }
    const bool names = seatDisplayShowsName(mode);
    // The held buttons are only enabled or disabled; they keep no checked state that would have to
    // be cleared.
    for (QPushButton *button : heldButtons())
        button->setEnabled(names);
}

void MNKorvelGraphicsViewFilterImpl::nameOrderChanged(int position)
{
    if (!m_scene)
        return;
    // The format editor opens only for the custom row and only with a view. Its result is kept
    // because a new format counts as a change even when the order number stays the same.
    const bool formatChanged =
            position == kNameOrderCustom && m_view && m_view->editCustomNameFormat();
    const int order = MNGuest::nameOrderFromIndex(position);
    // The order shown already, its format as it was: nothing to save.
    if (!formatChanged && m_scene->nameOrder() == order)
        return;
    m_scene->setNameOrder(order);
    markNeedsSaving();
}

void MNKorvelGraphicsViewFilterImpl::fillNameOrderCombo()
{
    const MNDocument *document = m_view ? m_view->document() : nullptr;
    QComboBox *names = m_ui->m_nameOrderComboBox;
    // The scene holds a custom field's name order by the field, wherever the
    // field stands now; once the field is gone the labels go back to the
    // first order.
    const int shown = m_scene ? m_scene->nameOrder()
                              : MNGuest::nameOrderFromIndex(names->currentIndex());
    // Tells a field that has left the plan from an order that is not tied to a field at all, which
    // isField excludes.
    const bool fieldGone = m_scene && m_scene->nameOrderField().isField()
            && !m_scene->nameOrderField().isIn(document);
    // The leading :: picks the free function, as the plain name would find this method. The call
    // stands first in the condition, so the combo is filled even when the field is gone. The reset
    // to order 0 is not marked for saving here.
    if ((!::fillNameOrderCombo(names, document, shown) || fieldGone) && m_scene)
        m_scene->setNameOrder(0);
}

// Colourings

void MNKorvelGraphicsViewFilterImpl::showHeatmap(bool show)
{
    Ui::MNKorvelViewFilter *f = m_ui.get();
    // Heatmap, gender, groups, meal and the custom field exclude one another. The others are
    // unchecked before this one is set in the scene, and their slots run with show false, which
    // skips this block and so ends the chain.
    if (show) {
        uncheck(f->m_genderButton);
        uncheck(f->m_groupsButton);
        uncheck(f->m_mealButton);
        if (m_customViz->anyChecked())
            m_customViz->uncheckAll();
    }
    if (m_scene)
        m_scene->setShowHeatmap(show);
    // The key's status is not updated here, because the heatmap does not count for it; the slots
    // of the gender, groups and meal buttons do that when they are unchecked above.
    markNeedsSaving();
}

void MNKorvelGraphicsViewFilterImpl::showGender(bool show)
{
    Ui::MNKorvelViewFilter *f = m_ui.get();
    // If meal was on, its slot runs from here while the gender button already counts as checked.
    // The check in updateColourKeyStatus therefore still finds a colouring, and a key that is
    // switched on stays on through the change.
    if (show) {
        uncheck(f->m_heatmapButton);
        uncheck(f->m_groupsButton);
        uncheck(f->m_mealButton);
        if (m_customViz->anyChecked())
            m_customViz->uncheckAll();
    }
    if (m_scene)
        m_scene->setShowGender(show);
    // Needed for switching off as well: once the last colouring goes, the key has to go with it.
    updateColourKeyStatus();
    markNeedsSaving();
}

void MNKorvelGraphicsViewFilterImpl::showGroups(bool show)
{
    Ui::MNKorvelViewFilter *f = m_ui.get();
    if (show) {
        uncheck(f->m_heatmapButton);
        uncheck(f->m_genderButton);
        uncheck(f->m_mealButton);
        if (m_customViz->anyChecked())
            m_customViz->uncheckAll();
    }
    if (m_scene)
        m_scene->setShowGroups(show);
    updateColourKeyStatus();
    markNeedsSaving();
}

void MNKorvelGraphicsViewFilterImpl::showMeal(bool show)
{
    Ui::MNKorvelViewFilter *f = m_ui.get();
    if (show) {
        uncheck(f->m_heatmapButton);
        uncheck(f->m_genderButton);
        uncheck(f->m_groupsButton);
        if (m_customViz->anyChecked())
            m_customViz->uncheckAll();
    }
    if (m_scene)
        m_scene->setShowMeal(show);
    updateColourKeyStatus();
    markNeedsSaving();
}

void MNKorvelGraphicsViewFilterImpl::showCustomField(int index)
{
    Ui::MNKorvelViewFilter *f = m_ui.get();
    // An index of -1 means that no field is shown. The other colourings are left alone then, since
    // clearing the strip may be part of switching one of them on, and unchecking it here would
    // undo the user's choice.
    if (index != -1) {
        uncheck(f->m_heatmapButton);
        uncheck(f->m_genderButton);
        uncheck(f->m_groupsButton);
        uncheck(f->m_mealButton);
    }
    if (m_scene) {
        MNBusyCursor busy;
        m_scene->setShownCustomField(index);
    }
    updateColourKeyStatus();
    markNeedsSaving();
}

void MNKorvelGraphicsViewFilterImpl::updateColourKeyStatus()
{
    Ui::MNKorvelViewFilter *f = m_ui.get();
    const bool enable = f->m_genderButton->isChecked() || f->m_mealButton->isChecked()
            || f->m_groupsButton->isChecked() || (m_customViz && m_customViz->checkedIndex() >= 0);
    // Unchecked before being disabled, so that no key stays switched on without a colouring.
    // Unless the button is blocked, this runs showColourKey(false), which tells the scene.
    if (!enable && f->m_colourKeyButton->isChecked())
        f->m_colourKeyButton->setChecked(false);
    f->m_colourKeyButton->setEnabled(enable);
}

// Marks and options

void MNKorvelGraphicsViewFilterImpl::showAge(bool show)
{
    // Age and the marks below uncheck nothing, so they can be on together with one another and
    // with a colouring.
    if (m_scene)
        m_scene->setShowAge(show);
    markNeedsSaving();
}

void MNKorvelGraphicsViewFilterImpl::showVIP(bool show)
{
    if (m_scene)
        m_scene->setShowVip(show);
    markNeedsSaving();
}

void MNKorvelGraphicsViewFilterImpl::showSpecial(bool show)
{
    if (m_scene)
        m_scene->setShowSpecial(show);
    markNeedsSaving();
}

void MNKorvelGraphicsViewFilterImpl::showRSVP(bool show)
{
    if (m_scene)
        m_scene->setShowRsvp(show);
    markNeedsSaving();
}

void MNKorvelGraphicsViewFilterImpl::showLocked(bool show)
{
    if (m_scene)
        m_scene->setShowLocked(show);
    markNeedsSaving();
}

void MNKorvelGraphicsViewFilterImpl::showPlaceSettings(int placeSetting)
{
    // The combo also reports a row that was chosen already; without this test that would mark the
    // plan as changed.
    if (m_scene && m_scene->showPlaceSettings() == placeSetting)
        return;
    if (m_scene)
        m_scene->setShowPlaceSettings(placeSetting);
    markNeedsSaving();
}

void MNKorvelGraphicsViewFilterImpl::hideEmptySeats(bool on)
{
    // No comparison with the scene is needed here, as a check box sends toggled only when its
    // state really changes.
    if (m_scene) {
        MNBusyCursor busy;
        m_scene->setHideEmptySeats(on);
    }
    markNeedsSaving();
}

void MNKorvelGraphicsViewFilterImpl::showColourKey(bool on)
{
    // Reached by a click and also from updateColourKeyStatus, when the last colouring goes while
    // the key is on.
    if (m_scene) {
        MNBusyCursor busy;
        m_scene->setShowColourKey(on);
    }
    markNeedsSaving();
}

// Proximity lines while a button is held

void MNKorvelGraphicsViewFilterImpl::heldModifiers(bool &selectedOnly, bool &includeCustom)
{
    // Read once at the press. Letting go of Shift or Alt while the button stays down changes
    // nothing, because the next event handled is the release.
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    selectedOnly = modifiers & Qt::ShiftModifier;
    includeCustom = modifiers & Qt::AltModifier;
}

// The slot calls the scene's method of the same name, so a name listed below has to exist in both
// classes. The modifiers are read at the moment of the press and passed on as the two flags.
#define MN_HELD_SLOT(Name)                                                                         \
    void MNKorvelGraphicsViewFilterImpl::Name()                                                    \
    {                                                                                              \
        if (!m_scene)                                                                              \
            return;                                                                                \
        MNBusyCursor busy;                                                                         \
        bool selectedOnly = false;                                                                 \
        bool includeCustom = false;                                                                \
        heldModifiers(selectedOnly, includeCustom);                                                \
        m_scene->Name(selectedOnly, includeCustom);                                                \
    }
MN_HELD_SLOT(showLovesAffinity)
MN_HELD_SLOT(showLikesAffinity)
MN_HELD_SLOT(showCouplesAffinity)
MN_HELD_SLOT(showDislikesAffinity)
MN_HELD_SLOT(showHatesAffinity)
MN_HELD_SLOT(showAllAffinity)
MN_HELD_SLOT(showConflicts)
MN_HELD_SLOT(showCriticalConflicts)
#undef MN_HELD_SLOT

void MNKorvelGraphicsViewFilterImpl::hideAffinity()
{
    // Needs no record of which button was held, since the release of each of them ends here.
    if (!m_scene)
        return;
    MNBusyCursor busy;
    m_scene->hideAffinity();
}

// Legend

void MNKorvelGraphicsViewFilterImpl::enableLegendOptions(bool enabled)
{
    Ui::MNKorvelViewFilter *f = m_ui.get();
    // The list type is spelled out because the pointers are of different classes, combo box and
    // check boxes, from which no common type could be deduced. The boxes keep their ticks while
    // disabled, so the options return as they were when the legend is shown again.
    for (QWidget *widget : std::initializer_list<QWidget *> {
                 f->m_legendPositionComboBox, f->m_headerCheckBox, f->m_seatNumbersCheckBox,
                 f->m_vipCheckBox, f->m_genderCheckBox, f->m_ageCheckBox, f->m_mealCheckBox,
                 f->m_specialCheckBox, f->m_notesCheckBox, f->m_groupCheckBox })
        widget->setEnabled(enabled);
}

void MNKorvelGraphicsViewFilterImpl::showLegend(bool show)
{
    // Comes before the scene is told and does not depend on it, so the options follow the check
    // box even without a scene.
    enableLegendOptions(show);
    if (m_scene)
        m_scene->setShowLegend(show);
    markNeedsSaving();
}

void MNKorvelGraphicsViewFilterImpl::setLegendPosition(int position)
{
    if (m_scene)
        m_scene->setLegendPosition(position);
    markNeedsSaving();
}

// The setter is named separately here, since the scene's names differ from those of the slots.
// Each slot stores one option and then reports the change.
#define MN_LEGEND_SLOT(Name, Setter)                                                               \
    void MNKorvelGraphicsViewFilterImpl::Name(bool show)                                           \
    {                                                                                              \
        if (m_scene)                                                                               \
            m_scene->Setter(show);                                                                 \
        markNeedsSaving();                                                                         \
    }
MN_LEGEND_SLOT(showLegendHeader, setLegendShowHeader)
MN_LEGEND_SLOT(showLegendSeatNumbers, setLegendShowSeatNumbers)
MN_LEGEND_SLOT(showLegendVIP, setLegendShowVip)
MN_LEGEND_SLOT(showLegendGender, setLegendShowGender)
MN_LEGEND_SLOT(showLegendAge, setLegendShowAge)
MN_LEGEND_SLOT(showLegendMeal, setLegendShowMeal)
MN_LEGEND_SLOT(showLegendSpecial, setLegendShowSpecial)
MN_LEGEND_SLOT(showLegendNotes, setLegendShowNotes)
MN_LEGEND_SLOT(showLegendGroup, setLegendShowGroup)
#undef MN_LEGEND_SLOT

void MNKorvelGraphicsViewFilterImpl::customLegendCheckBoxToggled()
{
    // The scene is given the states of all boxes and not just the one that was toggled, so the
    // place in the list tells it which field is meant.
    if (m_scene)
        m_scene->setLegendCustomFields(customLegendStates());
    markNeedsSaving();
}

QList<bool> MNKorvelGraphicsViewFilterImpl::customLegendStates() const
{
    // The order is that of the boxes, which updateCustomFields creates in the order of the plan's
    // custom fields; entry 2 therefore stands for the third field.
    QList<bool> states;
    for (const QCheckBox *box : m_customLegendBoxes)
        states.append(box->isChecked());
    return states;
}

QList<bool> MNKorvelGraphicsViewFilterImpl::customVizStates() const
{
    // An empty list stands for a strip that does not exist yet.
    return m_customViz ? m_customViz->checkedStates() : QList<bool>();
}

void MNKorvelGraphicsViewFilterImpl::setArrowDirection(int direction)
{
    // Picking the same row again is reported too and must not mark the plan. The value is the row
    // of the arrow combo: 0 to 4 are the fixed directions and 5 is the first table.
    if (!m_scene || m_scene->arrowDirection() == direction)
        return;
    m_scene->setArrowDirection(direction);
    // Follows the setter, so the refresh already works with the new direction.
    m_scene->updateOnRefresh();
    markNeedsSaving();
}

void MNKorvelGraphicsViewFilterImpl::updateCustomFields()
{
    if (!m_view || !m_view->document())
        return;
    // Keeps the view from sending signals during the rebuild, in addition to m_restoring, which
    // stops this class from marking the plan.
    MNSignalBlocker quietView(m_view);
    MNDocument *plan = m_view->document();
    // A strip button pressed again by the rebuild changes nothing of the plan.
    const bool wasRestoring = m_restoring;
    // The earlier value is put back at the end instead of false, so a call that comes in the
    // middle of a restore does not end it too soon.
    m_restoring = true;
    // The list of name orders depends on the custom fields, so it is made again along with the
    // buttons and check boxes.
    fillNameOrderCombo();
    {
        MNBusyCursor busy;
        // The shown field is cleared before the strip is rebuilt, because its index may stand for
        // another field once fields have been added, removed or moved.
        if (m_scene)
            m_scene->setShownCustomField(-1);
        // A refresh after the fields changed, also after a plan was read: the
        // plan itself is not changed by it, so it is not marked. The button
        // of the field shown is pressed again wherever the field now stands.
        m_customViz->setFields(plan->customFields(), m_ui->m_termsButton);
        // The rebuilt strip may have lost its checked button, and with it the only colouring that
        // the key explains.
        updateColourKeyStatus();
    }
    // A legend column stays with its field; the columns of new fields start
    // off.
    QSet<quint64> shownColumns;
    // Ticks are remembered by the field's identity and not by position. With fields A and B and
    // only B ticked, removing A moves B from place 1 to 0, and its new box is still ticked.
    for (int i = 0; i < m_customLegendBoxes.size() && i < m_customLegendFields.size(); ++i) {
        if (m_customLegendBoxes.at(i)->isChecked())
            shownColumns.insert(m_customLegendFields.at(i));
    }
    // A deleted box also leaves the grid layout, so the count taken below starts again from the
    // fixed boxes. The identities are cleared together with the boxes, as the two lists run in
    // parallel.
    qDeleteAll(m_customLegendBoxes);
    m_customLegendBoxes.clear();
    m_customLegendFields.clear();
    QGridLayout *grid = m_ui->m_checkBoxLayout;
    // The tab order of the new boxes begins after this fixed box, and each new box then becomes
    // the predecessor of the next.
    QWidget *previous = m_ui->m_notesCheckBox;
    for (const MNCustomGuestField &field : plan->customFields()) {
        auto *box = new QCheckBox(field.name(), m_ui->m_revealWidget);
        // Ticked before the signal is connected, so that the slot does not run with a list of
        // boxes that is only half built.
        box->setChecked(shownColumns.contains(field.identity()));
        m_customLegendFields.append(field.identity());
        box->setToolTip(field.description());
        connect(box, &QCheckBox::toggled, this,
                &MNKorvelGraphicsViewFilterImpl::customLegendCheckBoxToggled);
        // The number of cells already used gives the next free place: with 13 items in the grid
        // and 11 columns, the box goes to row 1, column 2.
        const int n = grid->count();
        grid->addWidget(box, n / kLegendColumns, n % kLegendColumns);
        setTabOrder(previous, box);
        previous = box;
        m_customLegendBoxes.append(box);
    }
    // One call after all boxes exist, so the scene gets a list that matches the new fields. An
    // empty list takes the place of the old one when no fields are left.
    if (m_scene)
        m_scene->setLegendCustomFields(customLegendStates());
    m_restoring = wasRestoring;
}

void MNKorvelGraphicsViewFilterImpl::changeColours()
{
    if (m_scene && m_view)
        openColoursAndFonts(this, m_view->document(), 3, m_scene->colourKeyProperty());
}

void MNKorvelGraphicsViewFilterImpl::onTermsButtonClicked()
{
    if (MNShellServices *shell = shellServices())
        shell->applyChangedPreferences(this, MNShellServices::PreferencesPage::Terms);
}

void MNKorvelGraphicsViewFilterImpl::reveal(bool show)
{
    // Showing or hiding the panel moves the widgets around it; with updates off this is painted in
    // one go.
    MNUpdatesDisabler noUpdates(this);
    m_ui->m_revealWidget->setVisible(show);
}

// View state

MNKorvelViewState MNKorvelGraphicsViewFilterImpl::viewState() const
{
    // Everything is read off the controls and nothing from the scene. That works because the slots
    // pass each change on to the scene, so a control changed with its signals blocked has to be
    // matched there by hand.
    const Ui::MNKorvelViewFilter *f = m_ui.get();
    MNKorvelViewState s;
    // Name order and seat display are stored as their own values and not as rows, and
    // restoreViewState maps them back.
    s.nameOrder = MNGuest::nameOrderFromIndex(f->m_nameOrderComboBox->currentIndex());
    s.heatmap = f->m_heatmapButton->isChecked();
    s.gender = f->m_genderButton->isChecked();
    s.age = f->m_ageButton->isChecked();
    s.vip = f->m_vipButton->isChecked();
    s.groups = f->m_groupsButton->isChecked();
    s.seatDisplay = seatDisplayModeForComboIndex(f->m_seatDisplayCombo->currentIndex());
    s.locked = f->m_lockedButton->isChecked();
    s.special = f->m_specialButton->isChecked();
    // A combo without a current row reports -1, which is stored as 0.
    s.arrowDirection = qMax(0, f->m_directionCombo->currentIndex());
    s.legend = f->m_legendCheckBox->isChecked();
    s.legendPosition = qMax(0, f->m_legendPositionComboBox->currentIndex());
    s.legendHeader = f->m_headerCheckBox->isChecked();
    s.legendSeatNumbers = f->m_seatNumbersCheckBox->isChecked();
    s.legendVip = f->m_vipCheckBox->isChecked();
    s.legendGender = f->m_genderCheckBox->isChecked();
    s.legendAge = f->m_ageCheckBox->isChecked();
    s.legendMeal = f->m_mealCheckBox->isChecked();
    s.legendSpecial = f->m_specialCheckBox->isChecked();
    s.legendNotes = f->m_notesCheckBox->isChecked();
    s.meal = f->m_mealButton->isChecked();
    s.colourKey = f->m_colourKeyButton->isChecked();
    s.rsvp = f->m_rsvpButton->isChecked();
    s.places = qMax(0, f->m_placesComboBox->currentIndex());
    s.legendGroup = f->m_groupCheckBox->isChecked();
    s.hideEmptySeats = f->m_hideEmptySeatsCheckBox->isChecked();
    // Both custom lists go by the position of the field, so they fit only the set of fields the
    // controls were built for.
    s.customViz = customVizStates();
    s.customLegend = customLegendStates();
    return s;
}

void MNKorvelGraphicsViewFilterImpl::restoreViewState(const MNKorvelViewState &s)
{
    Ui::MNKorvelViewFilter *f = m_ui.get();
    // The lists have to be up to date first, because the stored arrow is a row of the arrow combo
    // and is bounded by its count below.
    updateTables();
    // The blockers keep the slots from running; the flag covers whatever still reaches
    // markNeedsSaving, so reading a plan does not mark it as changed.
    m_restoring = true;
    MNSignalBlocker quiet;
    if (m_view)
        quiet.add(m_view);
    // Lists the controls that are set below. A control that joins the state has to be added here
    // as well, or setting it would run its slot and change the scene in the middle of the restore.
    const QList<QObject *> controls = { f->m_nameOrderComboBox,
                                        f->m_seatDisplayCombo,
                                        f->m_heatmapButton,
                                        f->m_genderButton,
                                        f->m_ageButton,
                                        f->m_vipButton,
                                        f->m_specialButton,
                                        f->m_groupsButton,
                                        f->m_lockedButton,
                                        f->m_mealButton,
                                        f->m_rsvpButton,
                                        f->m_colourKeyButton,
                                        f->m_placesComboBox,
                                        m_customViz,
                                        f->m_directionCombo,
                                        f->m_legendCheckBox,
                                        f->m_legendPositionComboBox,
                                        f->m_headerCheckBox,
                                        f->m_seatNumbersCheckBox,
                                        f->m_vipCheckBox,
                                        f->m_genderCheckBox,
                                        f->m_ageCheckBox,
                                        f->m_mealCheckBox,
                                        f->m_specialCheckBox,
                                        f->m_notesCheckBox,
                                        f->m_groupCheckBox,
                                        f->m_hideEmptySeatsCheckBox };
    for (QObject *control : controls)
        quiet.add(control);
    // The boxes of the custom fields are created at run time and so cannot stand in the fixed list
    // above.
    for (QCheckBox *box : std::as_const(m_customLegendBoxes))
        quiet.add(box);

    const int namePosition = MNGuest::nameOrderToIndex(s.nameOrder);
    // An order that has no row in the combo shows as the first row instead of leaving the combo
    // empty.
    f->m_nameOrderComboBox->setCurrentIndex(
            namePosition >= 0 && namePosition < f->m_nameOrderComboBox->count() ? namePosition : 0);
    f->m_seatDisplayCombo->setCurrentIndex(comboIndexForSeatDisplayMode(s.seatDisplay));
    f->m_heatmapButton->setChecked(s.heatmap);
    f->m_genderButton->setChecked(s.gender);
    f->m_ageButton->setChecked(s.age);
    f->m_vipButton->setChecked(s.vip);
    f->m_specialButton->setChecked(s.special);
    f->m_groupsButton->setChecked(s.groups);
    f->m_lockedButton->setChecked(s.locked);
    f->m_mealButton->setChecked(s.meal);
    f->m_rsvpButton->setChecked(s.rsvp);
    f->m_colourKeyButton->setChecked(s.colourKey);
    // Stored rows are kept within the rows the combo has now: with 4 rows, a stored 9 selects row
    // 3.
    f->m_placesComboBox->setCurrentIndex(qBound(0, s.places, f->m_placesComboBox->count() - 1));
    // Set before the scene is, as checkedIndex further down is read from this strip.
    m_customViz->setCheckedStates(s.customViz);
    f->m_directionCombo->setCurrentIndex(
            qBound(0, s.arrowDirection, f->m_directionCombo->count() - 1));
    f->m_legendCheckBox->setChecked(s.legend);
    // The legend has the positions 0 to 2; a stored value outside them goes to the nearer end.
    f->m_legendPositionComboBox->setCurrentIndex(qBound(0, s.legendPosition, 2));
    f->m_headerCheckBox->setChecked(s.legendHeader);
    f->m_seatNumbersCheckBox->setChecked(s.legendSeatNumbers);
    f->m_vipCheckBox->setChecked(s.legendVip);
    f->m_genderCheckBox->setChecked(s.legendGender);
    f->m_ageCheckBox->setChecked(s.legendAge);
    f->m_mealCheckBox->setChecked(s.legendMeal);
    f->m_specialCheckBox->setChecked(s.legendSpecial);
    f->m_notesCheckBox->setChecked(s.legendNotes);
    f->m_groupCheckBox->setChecked(s.legendGroup);
    // Called directly, because the blocked legend check box does not run showLegend, which
    // otherwise does this.
    enableLegendOptions(s.legend);
    // Stops at the shorter list. Boxes beyond the stored states keep what they have, and surplus
    // states are passed over.
    for (int i = 0; i < s.customLegend.size() && i < m_customLegendBoxes.size(); ++i)
        m_customLegendBoxes.at(i)->setChecked(s.customLegend.at(i));
    f->m_hideEmptySeatsCheckBox->setChecked(s.hideEmptySeats);

    if (m_scene) {
        // The options are stored as they are; one rebuild follows.
        MNGraphicsScene *base = m_scene;
        // The class name in the call runs the base version even where the scene's own class
        // overrides the method.
        base->MNGraphicsScene::setNameOrder(s.nameOrder);
        m_scene->setSeatDisplay(MNSeatDisplay::Enum(s.seatDisplay));
        base->setShowHeatmap(s.heatmap);
        base->setShowGender(s.gender);
        base->setShowAge(s.age);
        base->setShowVip(s.vip);
        base->setShowSpecial(s.special);
        base->setShowGroups(s.groups);
        base->setShowLocked(s.locked);
        base->setShowMeal(s.meal);
        base->setShowRsvp(s.rsvp);
        base->setShowPlaceSettings(s.places);
        // The scene takes one index, not the stored list of states, so the strip's answer is used.
        base->setShownCustomField(m_customViz->checkedIndex());
        MNLegendOptions legend;
        legend.header = s.legendHeader;
        legend.seatNumbers = s.legendSeatNumbers;
        legend.vip = s.legendVip;
        legend.gender = s.legendGender;
        legend.age = s.legendAge;
        legend.meal = s.legendMeal;
        legend.special = s.legendSpecial;
        legend.notes = s.legendNotes;
        legend.group = s.legendGroup;
        legend.customFields = s.customLegend;
        // Switch, position and options go over in one call, in place of the separate setters that
        // the slots use.
        m_scene->storeLegendOptions(s.legend, s.legendPosition, legend);
        base->MNGraphicsScene::setHideEmptySeats(s.hideEmptySeats);
        // Takes the row the combo accepted and not the stored one: with 7 rows, a stored 8 has
        // become 6 by now.
        m_scene->setArrowDirection(f->m_directionCombo->currentIndex());
    }
    // Runs with the controls still blocked, so a button unchecked here does not reach the scene
    // through its slot. That is why the settings are given to the scene a second time below.
    updateSeatDisplayDependents();
    updateColourKeyStatus();
    if (m_scene) {
        // What the seat display switched off stays off in the scene too.
        MNGraphicsScene *base = m_scene;
        base->setShowHeatmap(f->m_heatmapButton->isChecked());
        base->setShowGender(f->m_genderButton->isChecked());
        base->setShowGroups(f->m_groupsButton->isChecked());
        base->setShowAge(f->m_ageButton->isChecked());
        base->setShowMeal(f->m_mealButton->isChecked());
        base->setShowVip(f->m_vipButton->isChecked());
        base->setShowLocked(f->m_lockedButton->isChecked());
        base->setShowSpecial(f->m_specialButton->isChecked());
        base->setShowRsvp(f->m_rsvpButton->isChecked());
        base->setShownCustomField(m_customViz->checkedIndex());
        // Comes after the colourings have reached the scene, and reads the button because
        // updateColourKeyStatus may have unchecked it.
        m_scene->setShowColourKey(f->m_colourKeyButton->isChecked());
    }
    // The controls stay blocked until quiet goes out of scope at the end of the method, so nothing
    // can run a slot between the two.
    m_restoring = false;
}

/*
 * Drives the floor plan's bar of buttons, combos and check boxes, which hands the user's choices
 * to a view and its scene and marks the plan as needing saving. The constructor wires the
 * controls; setView attaches them to a view, which may be absent, replaced or destroyed while the
 * bar lives on. User choices arrive through slots, whereas applyViewSettings sets the controls
 * with signals blocked and passes the same values on itself. Rotating, aligning and moving to back
 * take a command lock and ask for an undo checkpoint first.
 */
#include "mnfloorplangraphicsviewfilterimpl.h"

#include "mnballoontips.h"
#include "mnbusylock.h"
#include "mncursors.h"
#include "mncustomvizbuttonswidget.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplanobjects.h"
#include "mngraphicsitem.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnnameordercombo.h"
#include "mnproximitylines.h"
#include "mnseatdisplay.h"
#include "mnsharedwidgets.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnspacinggraphicsitem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntexthelpers.h"
#include "mnweblinklabel.h"
#include "mnweblinks.h"
#include "ui_mnfloorplanviewfilter.h"

#include <QAction>
#include <QGuiApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

#include <array>
#include <utility>

namespace {

// Milliseconds between the bar being shown and its video tip.
const int kVideoTipDelay = 5000;
// Must match the rows below: more rows do not compile, while fewer leave zeroed rows with a null
// text.
const int kTableDisplayCount = 12;
// The name order combo's "Custom name..." item.
const int kCustomNamePosition = 16;

// One entry of the table display combo; the row's place in the table is its position in the combo.
struct TableDisplayRow
{
    // The code that the scene and the view settings use. It differs from the combo position, so
    // rows can be reordered without changing the meaning of a code.
    int mode;
    // Untranslated source text; filterText looks up the translation when the combo is filled.
    const char *text;
};

// Holds each mode from 0 to 11 exactly once, which makes the two lookup functions below inverses
// of each other. The order is the one the user sees: position 4, "Name+arrived", is mode 8, and
// the last position, "None", is mode 7.
constexpr std::array<TableDisplayRow, kTableDisplayCount> TableDisplays = { {
        { 0, QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Name") },
        { 1, QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Name+seats") },
        { 2, QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Name+assigned") },
        { 3, QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Name+unassigned") },
        { 8, QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Name+arrived") },
        { 9, QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Name+unarrived") },
        { 4, QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Seats") },
        { 5, QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Assigned") },
        { 6, QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Unassigned") },
        { 10, QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Arrived") },
        { 11, QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Unarrived") },
        { 7, QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "None") },
} };

// Short captions for buttons whose picture the program does not carry.
struct Caption
{
    // The button's object name in the form. A name that matches no button is passed over without a
    // message.
    const char *button;
    const char *text;
};

constexpr Caption Captions[] = {
    { "m_zoomCentreButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Fit") },
    { "m_zoomInButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "+") },
    { "m_zoomOutButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "-") },
    { "m_magnifyCursorButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Magnify") },
    { "m_dimensionsButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Size") },
    { "m_sizeBackgroundButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Scale") },
    { "m_wallsButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Lines") },
    { "m_addTextButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Text") },
    { "m_addShapeButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Shape") },
    { "m_addImageButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Image") },
    { "m_renameTablesButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Rename") },
    { "m_tableLayoutButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Layout") },
    { "m_vertAlignButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "V-align") },
    { "m_horizAlignButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "H-align") },
    { "m_rotateClockwiseButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Rotate") },
    { "m_rotateAntiClockwiseButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Rotate back") },
    { "m_moveToBackButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "To back") },
    { "m_colourButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Colours") },
    { "m_lovesButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Next to") },
    { "m_likesButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Near") },
    { "m_couplesButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Near, not next") },
    { "m_dislikesButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Not next to") },
    { "m_hatesButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Not near") },
    { "m_allAffinitiesButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "All") },
    { "m_clashesButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Issues") },
    { "m_criticalClashesButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Critical") },
    { "m_heatmapButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Heatmap") },
    { "m_genderButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Gender") },
    { "m_groupsButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Groups") },
    { "m_mealButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Meal") },
    { "m_ageButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Age") },
    { "m_vipButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "VIP") },
    { "m_specialButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Special") },
    { "m_rsvpButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "RSVP") },
    { "m_lockedButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Locked") },
    { "m_guidesButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Guides") },
    { "m_tableSpacingButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Spacing") },
    { "m_colourKeyButton", QT_TRANSLATE_NOOP("MNFloorPlanViewFilter", "Key") },
};

// The context has to be the one given to QT_TRANSLATE_NOOP above, or the lookup fails and the
// source text comes back.
QString filterText(const char *text)
{
    return QCoreApplication::translate("MNFloorPlanViewFilter", text);
}

// Checks or unchecks the button through its own slot; nothing when it
// already is.
void setCheckedWithSignal(QAbstractButton *button, bool checked)
{
    if (button->isChecked() != checked)
        button->setChecked(checked);
}

} // namespace

// Turns a combo position into a mode, so 4 gives 8. A combo without a current entry reports -1,
// which gives mode 0; a position past the table is returned unchanged.
int tableDisplayModeForComboIndex(int position)
{
    if (position < 0)
        return 0;
    if (position >= kTableDisplayCount)
        return position;
    return TableDisplays[size_t(position)].mode;
}

// The way back: mode 8 gives position 4. An unknown mode falls back to position 0, "Name".
int comboIndexForTableDisplayMode(int mode)
{
    for (int position = 0; position < kTableDisplayCount; ++position) {
        if (TableDisplays[size_t(position)].mode == mode)
            return position;
    }
    return 0;
}

// Builds the bar in a fixed order: form and search field, connections, view, combo entries,
// custom-field strip, and last the widths and height that depend on all of these. The view may be
// null.
MNFloorPlanGraphicsViewFilterImpl::MNFloorPlanGraphicsViewFilterImpl(QWidget *parent,
                                                                     MNFloorPlanGraphicsView *view)
    : QWidget(parent), m_ui(std::make_unique<Ui::MNFloorPlanViewFilter>())
{
    m_ui->setupUi(this);
    // The search field takes its hint at construction, which the form cannot give.
    m_findLineEdit = new MNFindEdit(this, tr("Search floor plan"));
    m_findLineEdit->setObjectName(QStringLiteral("m_findLineEdit"));
    m_findLineEdit->setToolTip(tr("Type the name of the floor plan item you wish to find. Selects "
                                  "matching, visible text only. (Ctrl+F)"));
    m_findLineEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_findLineEdit->setMinimumWidth(160);
    // Inserting at one less than the label's index puts the field in front of the item that
    // preceded the label. With the label at 8 the field goes to 7, and the item from 7 moves to 8.
    m_ui->row1->insertWidget(m_ui->row1->indexOf(m_ui->m_videoLabel) - 1, m_findLineEdit);
    // The field was made after the form, so it would come last in the tab order; these two calls
    // put it between the colour button and the seat display combo.
    setTabOrder(m_ui->m_colourButton, m_findLineEdit);
    setTabOrder(m_findLineEdit, m_ui->m_seatDisplayCombo);
    m_ui->m_freezeFloorPlanCheckBox->setText(tr("Freeze floor plan"));
    captionButtonsWithoutPictures();

    connect(m_ui->m_revealButton, &MNRevealButton::reveal, this,
            &MNFloorPlanGraphicsViewFilterImpl::reveal);
    connect(m_ui->m_zoomCentreButton, &QPushButton::clicked, this,
            &MNFloorPlanGraphicsViewFilterImpl::zoomCentre);
    connect(m_ui->m_zoomInButton, &QPushButton::clicked, this,
            &MNFloorPlanGraphicsViewFilterImpl::zoomIn);
    connect(m_ui->m_zoomOutButton, &QPushButton::clicked, this,
            &MNFloorPlanGraphicsViewFilterImpl::zoomOut);
    connect(m_ui->m_rotateClockwiseButton, &QPushButton::clicked, this,
            &MNFloorPlanGraphicsViewFilterImpl::rotateClockwise);
    connect(m_ui->m_rotateAntiClockwiseButton, &QPushButton::clicked, this,
            &MNFloorPlanGraphicsViewFilterImpl::rotateAntiClockwise);
    connect(m_ui->m_moveToBackButton, &QPushButton::clicked, this,
            &MNFloorPlanGraphicsViewFilterImpl::moveToBack);
    connect(m_ui->m_wallsButton, &QPushButton::clicked, this,
            &MNFloorPlanGraphicsViewFilterImpl::drawWall);
    connect(m_ui->m_renameTablesButton, &QPushButton::clicked, this,
            &MNFloorPlanGraphicsViewFilterImpl::renameTables);
    connect(m_ui->m_tableLayoutButton, &QPushButton::clicked, this,
            &MNFloorPlanGraphicsViewFilterImpl::layoutTables);
    connect(m_ui->m_dimensionsButton, &QPushButton::clicked, this,
            &MNFloorPlanGraphicsViewFilterImpl::changeDimensions);
    connect(m_ui->m_colourButton, &QPushButton::clicked, this,
            &MNFloorPlanGraphicsViewFilterImpl::changeColours);
    connect(m_ui->m_vertAlignButton, &QPushButton::clicked, this,
            &MNFloorPlanGraphicsViewFilterImpl::onVertAlign);
    connect(m_ui->m_horizAlignButton, &QPushButton::clicked, this,
            &MNFloorPlanGraphicsViewFilterImpl::onHorizAlign);
    // The shell is looked up at each click, so one that appears after the bar was built is still
    // found.
    connect(m_ui->m_addTextButton, &QPushButton::clicked, this, [] {
        if (MNShellServices *shell = shellServices())
            shell->insertNewText();
    });
    connect(m_ui->m_addShapeButton, &QPushButton::clicked, this, [] {
        if (MNShellServices *shell = shellServices())
            shell->insertNewShape();
    });
    connect(m_ui->m_addImageButton, &QPushButton::clicked, this, [] {
        if (MNShellServices *shell = shellServices())
            shell->insertNewImage();
    });
    // Unlike clicked, toggled also fires when code changes the check mark. That is why
    // applyViewSettings has to block the controls' signals.
    connect(m_ui->m_freezeFloorPlanCheckBox, &QCheckBox::toggled, this,
            &MNFloorPlanGraphicsViewFilterImpl::freezeFloorPlan);
    connect(m_ui->m_magnifyCursorButton, &QPushButton::toggled, this,
            &MNFloorPlanGraphicsViewFilterImpl::magnifyUnderCursor);
    connect(m_ui->m_sizeBackgroundButton, &QPushButton::clicked, this,
            &MNFloorPlanGraphicsViewFilterImpl::sizeBackgroundImage);
    connect(m_ui->m_guidesButton, &QPushButton::toggled, this,
            &MNFloorPlanGraphicsViewFilterImpl::showGuides);
    // The spacing window edits the shared spacing values; off hides it.
    connect(m_ui->m_tableSpacingButton, &QPushButton::toggled, this, [this](bool on) {
        // The button's state is kept in a member too, alongside the other spacing values that
        // applyViewSettings stores.
        m_tableSpacingShown = on;
        if (m_view)
            m_view->showTableSpacing(on);
        markNeedsSaving();
    });
    // Fires for each edit, clearing by code included, so the search follows the typing.
    connect(m_findLineEdit, &QLineEdit::textChanged, this,
            &MNFloorPlanGraphicsViewFilterImpl::search);
    makeWebLinkLabel(m_ui->m_videoLabel, floorPlanVideoPageAddress());

    // These combos use activated, which answers the user and not setCurrentIndex. It also fires
    // when the entry already shown is picked again, so the slots compare with the present state
    // before marking the plan.
    connect(m_ui->m_seatDisplayCombo, &QComboBox::activated, this,
            &MNFloorPlanGraphicsViewFilterImpl::changeSeatDisplay);
    connect(m_ui->m_nameOrderComboBox, &QComboBox::activated, this,
            &MNFloorPlanGraphicsViewFilterImpl::nameOrderChanged);
    connect(m_ui->m_placesComboBox, &QComboBox::activated, this,
            &MNFloorPlanGraphicsViewFilterImpl::showPlaceSettings);
    connect(m_ui->m_tableDisplayCombo, &QComboBox::activated, this,
            &MNFloorPlanGraphicsViewFilterImpl::changeTableDisplay);
    connect(m_ui->m_hideEmptySeatsCheckBox, &QCheckBox::toggled, this,
            &MNFloorPlanGraphicsViewFilterImpl::hideEmptySeats);

    // Buttons that act while held: pressing shows one kind of line, and letting go of whichever
    // button hides the lines.
    const std::pair<QPushButton *, void (MNFloorPlanGraphicsViewFilterImpl::*)()> holdDown[] = {
        { m_ui->m_lovesButton, &MNFloorPlanGraphicsViewFilterImpl::showLovesAffinity },
        { m_ui->m_likesButton, &MNFloorPlanGraphicsViewFilterImpl::showLikesAffinity },
        { m_ui->m_couplesButton, &MNFloorPlanGraphicsViewFilterImpl::showCouplesAffinity },
        { m_ui->m_dislikesButton, &MNFloorPlanGraphicsViewFilterImpl::showDislikesAffinity },
        { m_ui->m_hatesButton, &MNFloorPlanGraphicsViewFilterImpl::showHatesAffinity },
        { m_ui->m_allAffinitiesButton, &MNFloorPlanGraphicsViewFilterImpl::showAllAffinity },
        { m_ui->m_clashesButton, &MNFloorPlanGraphicsViewFilterImpl::showConflicts },
        { m_ui->m_criticalClashesButton,
          &MNFloorPlanGraphicsViewFilterImpl::showCriticalConflicts },
    };
    for (const auto &entry : holdDown) {
        connect(entry.first, &QPushButton::pressed, this, entry.second);
        connect(entry.first, &QPushButton::released, this,
                &MNFloorPlanGraphicsViewFilterImpl::hideAffinity);
    }
    // Buttons that stay down: each slot gets the new state and is called for both directions.
    const std::pair<QPushButton *, void (MNFloorPlanGraphicsViewFilterImpl::*)(bool)> toggles[] = {
        { m_ui->m_heatmapButton, &MNFloorPlanGraphicsViewFilterImpl::showHeatmap },
        { m_ui->m_genderButton, &MNFloorPlanGraphicsViewFilterImpl::showGender },
        { m_ui->m_groupsButton, &MNFloorPlanGraphicsViewFilterImpl::showGroups },
        { m_ui->m_mealButton, &MNFloorPlanGraphicsViewFilterImpl::showMeal },
        { m_ui->m_ageButton, &MNFloorPlanGraphicsViewFilterImpl::showAge },
        { m_ui->m_vipButton, &MNFloorPlanGraphicsViewFilterImpl::showVIP },
        { m_ui->m_specialButton, &MNFloorPlanGraphicsViewFilterImpl::showSpecial },
        { m_ui->m_rsvpButton, &MNFloorPlanGraphicsViewFilterImpl::showRSVP },
        { m_ui->m_lockedButton, &MNFloorPlanGraphicsViewFilterImpl::showLocked },
        { m_ui->m_colourKeyButton, &MNFloorPlanGraphicsViewFilterImpl::showColourKey },
    };
    for (const auto &entry : toggles)
        connect(entry.first, &QPushButton::toggled, this, entry.second);

    // The main window's actions decide the rotate and move-to-back buttons.
    if (MNShellServices *shell = shellServices()) {
        // QAction::changed fires for any property of the action, so the slots read the enabled
        // state afresh. These connections are made once, for actions that exist at this point.
        if (QAction *action = shell->commandAction(MNCommand::EditMoveToBack))
            connect(action, &QAction::changed, this,
                    &MNFloorPlanGraphicsViewFilterImpl::updateMoveToBackStatus);
        for (MNCommand command :
             { MNCommand::EditRotateClockwise, MNCommand::EditRotateAntiClockwise }) {
            if (QAction *action = shell->commandAction(command))
                connect(action, &QAction::changed, this,
                        &MNFloorPlanGraphicsViewFilterImpl::updateRotateStatus);
        }
    }

    // Runs before the view is set, as attaching a view does not by itself enable these three
    // buttons.
    disableUnavailableCommands();
    // Guide lines are on until a plan says otherwise.
    m_ui->m_guidesButton->setChecked(true);
    // Comes after the guides button is checked, so that the toggle finds no view and marks no
    // plan. setView passes over the name order combo while it is empty and the strip while it does
    // not exist; both are filled further down.
    setView(view);

    {
        MNUpdatesDisabler noUpdates(this);
        m_ui->m_revealWidget->hide();
    }
    // Entries are added by combo position, and the mode behind each one comes from the mapping
    // that the slots also use.
    for (int position = 0; position < MNSeatDisplay::Count; ++position)
        m_ui->m_seatDisplayCombo->addItem(seatDisplayName(seatDisplayModeForComboIndex(position)));
    m_ui->m_seatDisplayCombo->setMaxVisibleItems(MNSeatDisplay::Count);
    fillNameOrderCombo();
    // Filled in table order, which is what lets tableDisplayModeForComboIndex use the combo
    // position as a row number.
    for (const TableDisplayRow &row : TableDisplays)
        m_ui->m_tableDisplayCombo->addItem(filterText(row.text));

    // The strip of custom-field colourings goes below the display options.
    m_customVizButtonsContainer = new QWidget(m_ui->m_revealWidget);
    m_customVizButtonsContainer->setObjectName(QStringLiteral("m_customVizButtonsContainer"));
    auto *stripLayout = new QHBoxLayout(m_customVizButtonsContainer);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    m_ui->verticalLayout->addWidget(m_customVizButtonsContainer);
    m_customVizButtons = new MNCustomVizButtonsWidget(m_customVizButtonsContainer);
    m_customVizButtons->setObjectName(QStringLiteral("m_customVizButtons"));
    stripLayout->addWidget(m_customVizButtons);
    connect(m_customVizButtons, &MNCustomVizButtonsWidget::showCustomType, this,
            &MNFloorPlanGraphicsViewFilterImpl::showCustomField);
    // The view was attached before the strip existed, so the strip gets the document's fields
    // here.
    if (m_view && m_view->document())
        m_customVizButtons->setFields(m_view->document()->customFields(),
                                      m_ui->m_tableSpacingButton);

    // The widths are taken from the entries, so the combos must be filled by now.
    fitComboWidthToItems(m_ui->m_nameOrderComboBox);
    fitComboWidthToItems(m_ui->m_seatDisplayCombo);
    fitComboWidthToItems(m_ui->m_tableDisplayCombo);
    fitComboWidthToItems(m_ui->m_placesComboBox);
    // Measured with the reveal part hidden; reveal works the height out again whenever that part
    // opens or closes.
    setMinimumHeight(sizeHint().height());
}

// Defined here because deleting the form through its unique_ptr needs the complete class from the
// ui header.
MNFloorPlanGraphicsViewFilterImpl::~MNFloorPlanGraphicsViewFilterImpl() = default;

// Gives a short text to each listed button whose icon has no size available, and leaves buttons
// with a real picture alone. It needs the form set up, since it finds the buttons by object name.
void MNFloorPlanGraphicsViewFilterImpl::captionButtonsWithoutPictures()
{
    for (const Caption &caption : Captions) {
        auto *button = findChild<QPushButton *>(QLatin1String(caption.button));
        if (button && button->icon().availableSizes().isEmpty())
            button->setText(filterText(caption.text));
    }
}

void MNFloorPlanGraphicsViewFilterImpl::disableUnavailableCommands()
{
    // The buttons of dialogs and windows that the shell provides stay off
    // until it says it has them (updateShellButtons,
    // updateBackgroundImageSizeButton).
    m_ui->m_dimensionsButton->setEnabled(false);
    m_ui->m_colourButton->setEnabled(false);
    m_ui->m_sizeBackgroundButton->setEnabled(false);
}

void MNFloorPlanGraphicsViewFilterImpl::setCommandEnabled(QWidget *control, bool enabled)
{
    control->setEnabled(enabled);
}

// Attaches the bar to another view, or to none when view is null. m_view and m_scene are changed
// together, so the methods below can test either one. A stored magnifier setting is passed to the
// new view, and the document's custom fields are read in.
void MNFloorPlanGraphicsViewFilterImpl::setView(MNFloorPlanGraphicsView *view)
{
    // The recorded connections of the former view go first; otherwise its scene and document would
    // go on driving this bar.
    for (const QMetaObject::Connection &connection : std::as_const(m_viewConnections))
        disconnect(connection);
    m_viewConnections.clear();
    m_view = view;
    m_scene = view ? view->floorPlanScene() : nullptr;
    // Needs no view, so it runs before the early return.
    updateRenameTablesButton();
    if (!m_view || !m_scene)
        return;
    // A plan's magnifier values may have come before the view.
    view->setMagnification(m_magnifierSize, m_magnificationLevel);
    m_viewConnections << connect(view, &MNGraphicsView::zoomChanged, this,
                                 &MNFloorPlanGraphicsViewFilterImpl::updateZoomAvailable)
                      << connect(m_scene, &QGraphicsScene::selectionChanged, this,
                                 &MNFloorPlanGraphicsViewFilterImpl::setLayoutTablesEnabled)
                      << connect(m_scene, &QGraphicsScene::selectionChanged, this,
                                 &MNFloorPlanGraphicsViewFilterImpl::onHorizVertAlignEnabled)
                      // The bar may outlive the view it serves.
                      << connect(view, &QObject::destroyed, this, [this, view] {
                             // The scene was taken from this view, so both pointers go at once and
                             // later slots find null instead of a dead object. The comparison
                             // keeps a view attached since then.
                             if (m_view == view) {
                                 m_view = nullptr;
                                 m_scene = nullptr;
                             }
                         });
    if (MNDocument *document = view->document()) {
        // The background picture can come or go when the document is refreshed or cleared, and the
        // scale button depends on it.
        m_viewConnections
                << connect(document, &MNDocument::eventEditCustomFields, this,
                           &MNFloorPlanGraphicsViewFilterImpl::updateCustomFields)
                << connect(document, &MNDocument::eventRefresh, this,
                           &MNFloorPlanGraphicsViewFilterImpl::updateBackgroundImageSizeButton)
                << connect(document, &MNDocument::eventClear, this,
                           &MNFloorPlanGraphicsViewFilterImpl::updateBackgroundImageSizeButton);
    }
    // The status bar shows the lines' counts.
    if (MNShellServices *shell = shellServices()) {
        if (QMainWindow *window = shell->shellWindow()) {
            // With the status bar as the context object, the connection also ends if the bar is
            // destroyed before the scene.
            if (QStatusBar *bar = window->statusBar())
                m_viewConnections << connect(m_scene, &MNGraphicsScene::statusMessage, bar,
                                             [bar](const QString &text) {
                                                 if (text.isEmpty())
                                                     bar->clearMessage();
                                                 else
                                                     bar->showMessage(text);
                                             });
        }
    }
    // The new document may have other custom fields, which can serve as name orders. While the
    // constructor runs the combo is still empty and is left for later.
    if (m_ui->m_nameOrderComboBox->count() > 0)
        fillNameOrderCombo();
    if (m_customVizButtons && view->document())
        m_customVizButtons->setFields(view->document()->customFields(), m_ui->m_tableSpacingButton);
}

// The wish is kept in a member because a widget's own isVisible is false whenever a parent is
// hidden, whatever was asked for here.
void MNFloorPlanGraphicsViewFilterImpl::setVideoLinkVisible(bool visible)
{
    m_videoLinkVisible = visible;
    m_ui->m_videoLabel->setVisible(visible);
}

bool MNFloorPlanGraphicsViewFilterImpl::isVideoLinkVisible() const
{
    return m_videoLinkVisible;
}

// Clearing a field that holds text fires textChanged, so search runs with an empty string and the
// view is told to look for nothing.
void MNFloorPlanGraphicsViewFilterImpl::clearSearch()
{
    m_findLineEdit->clear();
}

// Runs each time the bar is shown and asks the shell again what it can open. The tip's timer is
// tied to this object, so it does not fire after the bar is destroyed.
void MNFloorPlanGraphicsViewFilterImpl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The main window may offer the renaming tool only once it is complete.
    updateRenameTablesButton();
    updateShellButtons();
    QTimer::singleShot(kVideoTipDelay, this,
                       &MNFloorPlanGraphicsViewFilterImpl::showVideoBalloonTip);
}

void MNFloorPlanGraphicsViewFilterImpl::showVideoBalloonTip()
{
    showBalloonTip(m_ui->m_videoLabel, QStringLiteral("floor_plan_video"), tr("Watch video"),
                   tr("Click this link to see a video on creating a floor plan."), QString(),
                   10000);
}

// The view passes the mark on; without a view there is no plan to mark and nothing happens.
void MNFloorPlanGraphicsViewFilterImpl::markNeedsSaving()
{
    if (m_view)
        m_view->markNeedsSaving();
}

// State refresh rules

void MNFloorPlanGraphicsViewFilterImpl::updateZoomAvailable()
{
    if (!m_view)
        return;
    setCommandEnabled(m_ui->m_zoomInButton, m_view->canZoomIn());
    setCommandEnabled(m_ui->m_zoomOutButton, m_view->canZoomOut());
}

// Copies the enabled state of the main window's two actions, so the bar and the menu agree. If the
// shell or an action is missing, the button stays as it is.
void MNFloorPlanGraphicsViewFilterImpl::updateRotateStatus()
{
    MNShellServices *shell = shellServices();
    if (!shell)
        return;
    if (QAction *action = shell->commandAction(MNCommand::EditRotateClockwise))
        setCommandEnabled(m_ui->m_rotateClockwiseButton, action->isEnabled());
    if (QAction *action = shell->commandAction(MNCommand::EditRotateAntiClockwise))
        setCommandEnabled(m_ui->m_rotateAntiClockwiseButton, action->isEnabled());
}

// Follows the matching main window action in the same way as the rotate buttons.
void MNFloorPlanGraphicsViewFilterImpl::updateMoveToBackStatus()
{
    MNShellServices *shell = shellServices();
    if (!shell)
        return;
    if (QAction *action = shell->commandAction(MNCommand::EditMoveToBack))
        setCommandEnabled(m_ui->m_moveToBackButton, action->isEnabled());
}

// Runs after each selection change; the view decides whether the selection can be aligned, and one
// answer serves both directions.
void MNFloorPlanGraphicsViewFilterImpl::onHorizVertAlignEnabled()
{
    if (!m_view)
        return;
    const bool alignable = m_view->canAlignSelection();
    setCommandEnabled(m_ui->m_vertAlignButton, alignable);
    setCommandEnabled(m_ui->m_horizAlignButton, alignable);
}

// Asks the view for the whole selection but uses just the tables. Two is also the least that
// layoutTables accepts.
void MNFloorPlanGraphicsViewFilterImpl::setLayoutTablesEnabled()
{
    if (!m_view)
        return;
    QList<MNGuest *> guests;
    QList<MNGuest *> seatedGuests;
    QList<MNTable *> tables;
    QList<TableSeat> seats;
    m_view->getSelection(guests, seatedGuests, tables, seats);
    setCommandEnabled(m_ui->m_tableLayoutButton, tables.size() >= 2);
}

// Enabled when there is a background picture, a shell, and a sizing window the shell can open.
// Without a view or document the button is left as it was.
void MNFloorPlanGraphicsViewFilterImpl::updateBackgroundImageSizeButton()
{
    if (!m_view || !m_view->document())
        return;
    // Scaling needs the shell's sizing window as well as a picture.
    MNShellServices *shell = shellServices();
    setCommandEnabled(m_ui->m_sizeBackgroundButton,
                      !m_view->document()->floorPlanBackgroundImage().picture.isNull() && shell
                              && shell->isDialogAvailable(MNShellDialog::BackgroundSizing));
}

// Uses the strip without a null test, so it must not be called before the constructor has made it.
void MNFloorPlanGraphicsViewFilterImpl::uncheckCustomFields()
{
    if (m_customVizButtons->anyChecked())
        m_customVizButtons->uncheckAll();
}

void MNFloorPlanGraphicsViewFilterImpl::updateRenameTablesButton()
{
    MNShellServices *shell = shellServices();
    m_ui->m_renameTablesButton->setEnabled(
            shell && shell->isDialogAvailable(MNShellDialog::RenameTables));
}

// The colour key explains gender, meal, groups or a custom field; heatmap and age do not enable
// it. When the last of those four goes, a checked key is unchecked as well, which with signals on
// runs showColourKey(false) and takes it off the scene.
void MNFloorPlanGraphicsViewFilterImpl::updateColourKeyStatus()
{
    const bool colouring = m_ui->m_genderButton->isChecked() || m_ui->m_mealButton->isChecked()
            || m_ui->m_groupsButton->isChecked() || m_customVizButtons->checkedIndex() >= 0;
    if (!colouring && m_ui->m_colourKeyButton->isChecked())
        m_ui->m_colourKeyButton->setChecked(false);
    m_ui->m_colourKeyButton->setEnabled(colouring);
}

// Brings the name order combo and the strip in line with the document's current fields.
void MNFloorPlanGraphicsViewFilterImpl::updateCustomFields()
{
    fillNameOrderCombo();
    // Testing the scene covers the view too, because setView and its destroyed handler set and
    // clear the two together.
    if (!m_scene || !m_view->document())
        return;
    MNBusyCursor busy;
    // The button of the field shown is pressed again wherever the field now
    // stands, and shows it again; a colouring whose field is gone goes. The
    // plan is not marked: whatever changed the fields has marked it already,
    // and a plan opened or undone announces its fields too.
    m_customVizButtons->setFields(m_view->document()->customFields(), m_ui->m_tableSpacingButton);
    // No field checked any more, so the scene is told -1, its value for none.
    if (!m_customVizButtons->anyChecked())
        m_scene->setShownCustomField(-1);
    updateColourKeyStatus();
}

// Enables the controls that make sense for the seat display chosen in the combo. It reads the
// combo and not the scene, so changeSeatDisplay can call it before the scene has switched. Three
// groups are treated differently: colourings, markers and the hold-down line buttons.
void MNFloorPlanGraphicsViewFilterImpl::updateMarkerButtons()
{
    const int mode = seatDisplayModeForComboIndex(m_ui->m_seatDisplayCombo->currentIndex());
    const bool seats = seatDisplayShowsPlainSymbol(mode);
    QAbstractButton *const colourings[] = { m_ui->m_groupsButton, m_ui->m_heatmapButton,
                                            m_ui->m_genderButton, m_ui->m_ageButton,
                                            m_ui->m_mealButton };
    // Without plain seat symbols the colourings are really switched off: each unchecked button
    // fires its slot, which updates the scene.
    if (!seats) {
        for (QAbstractButton *button : colourings)
            setCheckedWithSignal(button, false);
        uncheckCustomFields();
    }
    for (QAbstractButton *button : colourings)
        button->setEnabled(seats);
    m_customVizButtonsContainer->setEnabled(seats);

    QAbstractButton *const markers[] = { m_ui->m_vipButton, m_ui->m_lockedButton,
                                         m_ui->m_specialButton, m_ui->m_rsvpButton };
    if (!seats) {
        // The scene keeps these options for when seats are shown again.
        MNSignalBlocker quiet;
        for (QAbstractButton *button : markers)
            quiet.add(button);
        // Unchecked with signals blocked, so showVIP and the other slots do not run and the
        // scene's options stay set.
        for (QAbstractButton *button : markers)
            button->setChecked(false);
    }
    for (QAbstractButton *button : markers)
        button->setEnabled(seats);

    // The line buttons depend on names being shown, a separate condition from plain seat symbols.
    const bool names = seatDisplayShowsName(mode);
    for (QPushButton *button :
         { m_ui->m_lovesButton, m_ui->m_likesButton, m_ui->m_couplesButton, m_ui->m_dislikesButton,
           m_ui->m_hatesButton, m_ui->m_allAffinitiesButton, m_ui->m_clashesButton,
           m_ui->m_criticalClashesButton })
        button->setEnabled(names);
}

// Painting is off during the change, so the part and the bar's new height appear together. The
// minimum height is worked out after the part is shown or hidden, because the size hint depends on
// it.
void MNFloorPlanGraphicsViewFilterImpl::reveal(bool show)
{
    MNUpdatesDisabler noUpdates(this);
    if (show) {
        m_ui->m_revealWidget->show();
        markBalloonTipDone(QStringLiteral("floor_plan_reveal"));
    } else {
        m_ui->m_revealWidget->hide();
    }
    setMinimumHeight(sizeHint().height());
}

// Spaces around the text are dropped before the search; an emptied field is passed on as well, so
// the view hears that the search has ended.
void MNFloorPlanGraphicsViewFilterImpl::search(const QString &s)
{
    if (m_view)
        m_view->findText(s.trimmed());
}

// Hold-down buttons

void MNFloorPlanGraphicsViewFilterImpl::showProximityKind(int kind)
{
    if (!m_scene)
        return;
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    MNBusyCursor busy;
    m_scene->displayProximities(kind, proximityColour(kind, 255), keys & Qt::ShiftModifier,
                                keys & Qt::AltModifier);
}

void MNFloorPlanGraphicsViewFilterImpl::showLovesAffinity()
{
    showProximityKind(0);
}

void MNFloorPlanGraphicsViewFilterImpl::showLikesAffinity()
{
    showProximityKind(1);
}

// The kinds are codes, not button positions: the buttons pass 0, 1, 5, 3 and 4 in turn.
void MNFloorPlanGraphicsViewFilterImpl::showCouplesAffinity()
{
    showProximityKind(5);
}

void MNFloorPlanGraphicsViewFilterImpl::showDislikesAffinity()
{
    showProximityKind(3);
}

void MNFloorPlanGraphicsViewFilterImpl::showHatesAffinity()
{
    showProximityKind(4);
}

// Covers several kinds at once, so it calls the scene directly instead of passing one kind and
// colour to showProximityKind.
void MNFloorPlanGraphicsViewFilterImpl::showAllAffinity()
{
    if (!m_scene)
        return;
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    MNBusyCursor busy;
    m_scene->showAllAffinity(keys & Qt::ShiftModifier, keys & Qt::AltModifier);
}

// Shows the conflict lines, all or the critical ones, while the button is held. Shift limits them
// to the selection and Alt includes custom ones. When the scene reports false, a message suited to
// those two choices follows.
void MNFloorPlanGraphicsViewFilterImpl::showIssues(bool critical)
{
    if (!m_scene)
        return;
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    const bool selectedOnly = keys & Qt::ShiftModifier;
    const bool includeCustom = keys & Qt::AltModifier;
    bool complete = true;
    {
        // The inner scope ends the busy cursor before a message can open, so the user does not
        // answer it under a wait cursor.
        MNBusyCursor busy;
        complete = critical ? m_scene->showCriticalConflicts(selectedOnly, includeCustom)
                            : m_scene->showConflicts(selectedOnly, includeCustom);
    }
    if (!complete)
        showCriticalMessage(MNProximityLines::tooManyConflictsText(selectedOnly, includeCustom),
                            tr("OK"));
}

void MNFloorPlanGraphicsViewFilterImpl::showConflicts()
{
    showIssues(false);
}

void MNFloorPlanGraphicsViewFilterImpl::showCriticalConflicts()
{
    showIssues(true);
}

// The release handler of all eight hold-down buttons; it clears the lines whichever button drew
// them.
void MNFloorPlanGraphicsViewFilterImpl::hideAffinity()
{
    if (m_scene)
        m_scene->hideProximityLines();
}

// Colourings and markers

void MNFloorPlanGraphicsViewFilterImpl::uncheckOtherColourings(QAbstractButton *keep)
{
    for (QAbstractButton *button : { static_cast<QAbstractButton *>(m_ui->m_heatmapButton),
                                     static_cast<QAbstractButton *>(m_ui->m_genderButton),
                                     static_cast<QAbstractButton *>(m_ui->m_groupsButton),
                                     static_cast<QAbstractButton *>(m_ui->m_mealButton) }) {
        if (button != keep)
            setCheckedWithSignal(button, false);
    }
}

// Turns the other colourings off before its own goes on, so the scene is not asked to show two at
// once. The key needs no update here: if gender, groups or meal was on, unchecking it has already
// run updateColourKeyStatus.
void MNFloorPlanGraphicsViewFilterImpl::showHeatmap(bool show)
{
    if (!m_scene)
        return;
    MNBusyCursor busy;
    if (show) {
        uncheckOtherColourings(m_ui->m_heatmapButton);
        uncheckCustomFields();
    }
    m_scene->setShowHeatmap(show);
    markNeedsSaving();
}

// Exchanges the colouring and then reviews the key. Moving from groups to gender keeps a shown
// key: the gender button is already checked when this slot starts, so showGroups(false), run from
// here, still finds a colouring that needs it.
void MNFloorPlanGraphicsViewFilterImpl::showGender(bool show)
{
    if (!m_scene)
        return;
    MNBusyCursor busy;
    if (show) {
        uncheckOtherColourings(m_ui->m_genderButton);
        uncheckCustomFields();
    }
    m_scene->setShowGender(show);
    updateColourKeyStatus();
    markNeedsSaving();
}

// Works as showGender does, including the key surviving a change from another colouring that uses
// it.
void MNFloorPlanGraphicsViewFilterImpl::showGroups(bool show)
{
    if (!m_scene)
        return;
    MNBusyCursor busy;
    if (show) {
        uncheckOtherColourings(m_ui->m_groupsButton);
        uncheckCustomFields();
    }
    m_scene->setShowGroups(show);
    updateColourKeyStatus();
    markNeedsSaving();
}

// The third of the fixed colourings with a key, exchanged in the same way.
void MNFloorPlanGraphicsViewFilterImpl::showMeal(bool show)
{
    if (!m_scene)
        return;
    MNBusyCursor busy;
    if (show) {
        uncheckOtherColourings(m_ui->m_mealButton);
        uncheckCustomFields();
    }
    m_scene->setShowMeal(show);
    updateColourKeyStatus();
    markNeedsSaving();
}

// Called by the strip with a field's index, or -1 when no field is shown any more.
void MNFloorPlanGraphicsViewFilterImpl::showCustomField(int index)
{
    if (!m_scene)
        return;
    MNBusyCursor busy;
    // The strip is not one of the four buttons, so none of them is kept. With -1 there is nothing
    // to make room for and they are left alone.
    if (index != -1)
        uncheckOtherColourings(nullptr);
    // The strip shows its field again after the fields changed: the same
    // choice, nothing to save.
    const bool changed = index != m_scene->shownCustomField();
    // Has to come after the comparison above, which reads the field shown until now.
    m_scene->setShownCustomField(index);
    updateColourKeyStatus();
    if (changed)
        markNeedsSaving();
}

// Age can be combined with another colouring, so nothing else is unchecked, and the colour key
// does not depend on it.
void MNFloorPlanGraphicsViewFilterImpl::showAge(bool show)
{
    if (!m_scene)
        return;
    MNBusyCursor busy;
    m_scene->setShowAge(show);
    markNeedsSaving();
}

// This and the three marker slots below switch independent options of the scene, so any mix of
// them can be on.
void MNFloorPlanGraphicsViewFilterImpl::showVIP(bool show)
{
    if (!m_scene)
        return;
    MNBusyCursor busy;
    m_scene->setShowVip(show);
    markNeedsSaving();
}

void MNFloorPlanGraphicsViewFilterImpl::showSpecial(bool show)
{
    if (!m_scene)
        return;
    MNBusyCursor busy;
    m_scene->setShowSpecial(show);
    markNeedsSaving();
}

void MNFloorPlanGraphicsViewFilterImpl::showRSVP(bool show)
{
    if (!m_scene)
        return;
    MNBusyCursor busy;
    m_scene->setShowRsvp(show);
    markNeedsSaving();
}

void MNFloorPlanGraphicsViewFilterImpl::showLocked(bool show)
{
    if (!m_scene)
        return;
    MNBusyCursor busy;
    m_scene->setShowLocked(show);
    markNeedsSaving();
}

// Combos and check boxes

void MNFloorPlanGraphicsViewFilterImpl::showPlaceSettings(int placeSetting)
{
    // The setting shown already, chosen again: nothing to save.
    if (!m_scene || m_scene->showPlaceSettings() == placeSetting)
        return;
    m_scene->setShowPlaceSettings(placeSetting);
    markNeedsSaving();
}

// Switches the scene to the chosen mode and marks the plan when the mode is a new one.
void MNFloorPlanGraphicsViewFilterImpl::changeSeatDisplay(int display)
{
    // Done before the early return, so the buttons match the combo even when the scene already
    // shows this mode. For a mode without plain symbols, the colourings are thereby off before the
    // scene switches.
    updateMarkerButtons();
    const auto mode = MNSeatDisplay::Enum(seatDisplayModeForComboIndex(display));
    if (!m_view || !m_scene || m_scene->seatDisplay() == mode)
        return;
    MNUpdatesDisabler noUpdates(m_view);
    m_scene->displaySeats(mode);
    markNeedsSaving();
}

// Maps the position to the scene's code first, so choosing position 4 sets mode 8. Picking the
// mode already shown does not mark the plan.
void MNFloorPlanGraphicsViewFilterImpl::changeTableDisplay(int index)
{
    const int mode = tableDisplayModeForComboIndex(index);
    if (!m_scene || m_scene->tableDisplay() == mode)
        return;
    MNBusyCursor busy;
    m_scene->setTableDisplay(mode);
    markNeedsSaving();
}

// Takes a combo position. Entries other than "Custom name..." skip the format dialog; that entry
// opens it each time, even when it is the one already shown.
void MNFloorPlanGraphicsViewFilterImpl::nameOrderChanged(int nameOrder)
{
    if (!m_view)
        return;
    // Each choice of "Custom name..." edits the format; the labels follow
    // it whether or not the dialog was cancelled.
    const bool formatChanged =
            nameOrder == kCustomNamePosition && m_view->editCustomNameFormat();
    // The scene works with order codes, not combo positions, so the position is translated before
    // the comparison.
    const int order = MNGuest::nameOrderFromIndex(nameOrder);
    // The order shown already, its format as it was: nothing to save.
    if (!formatChanged && m_scene && m_scene->nameOrder() == order)
        return;
    m_view->setNameOrder(order);
    markNeedsSaving();
}

// Refills the combo for the current document and keeps the order shown. Without a scene, the
// combo's own selection stands in for that order.
void MNFloorPlanGraphicsViewFilterImpl::fillNameOrderCombo()
{
    const MNDocument *document = m_view ? m_view->document() : nullptr;
    QComboBox *names = m_ui->m_nameOrderComboBox;
    // The scene holds a custom field's name order by the field, wherever the
    // field stands now; once the field is gone the labels go back to the
    // first order.
    const int shown = m_scene ? m_scene->nameOrder()
                              : MNGuest::nameOrderFromIndex(names->currentIndex());
    const bool fieldGone = m_scene && m_scene->nameOrderField().isField()
            && !m_scene->nameOrderField().isIn(document);
    // The leading :: calls the free function of the same name instead of this method. It stands
    // first in the condition so that the combo is refilled even when the field is known to be
    // gone.
    if ((!::fillNameOrderCombo(names, document, shown) || fieldGone) && m_view && m_scene)
        m_view->setNameOrder(0);
}

void MNFloorPlanGraphicsViewFilterImpl::hideEmptySeats(bool on)
{
    if (!m_scene)
        return;
    MNBusyCursor busy;
    m_scene->setHideEmptySeats(on);
    markNeedsSaving();
}

// Guide lines belong to the view and not the scene, so a view is all this needs.
void MNFloorPlanGraphicsViewFilterImpl::showGuides(bool on)
{
    if (m_view)
        m_view->setShowGuideLines(on);
    markNeedsSaving();
}

void MNFloorPlanGraphicsViewFilterImpl::showColourKey(bool on)
{
    if (!m_scene)
        return;
    MNBusyCursor busy;
    m_scene->setShowColourKey(on);
    m_scene->selectColourKeyItem();
    markNeedsSaving();
}

// Commands

void MNFloorPlanGraphicsViewFilterImpl::zoomCentre()
{
    if (!m_view)
        return;
    m_view->zoomToFit();
    updateZoomAvailable();
}

void MNFloorPlanGraphicsViewFilterImpl::zoomIn()
{
    if (m_view)
        m_view->zoomIn();
}

void MNFloorPlanGraphicsViewFilterImpl::zoomOut()
{
    if (m_view)
        m_view->zoomOut();
}

// As the Edit menu runs the same commands: not while another task runs, and
// one that changes nothing (refused on a frozen plan) leaves no step once its
// command lock ends.
void MNFloorPlanGraphicsViewFilterImpl::runViewCommand(const QString &undoLabel,
                                                       void (MNFloorPlanGraphicsView::*command)())
{
    if (!m_view)
        return;
    // Taken before the checkpoint, so a command refused because another one is running asks for no
    // undo step.
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    MNBusyCursor busy;
    // Comes before the command so that undo returns to the plan as it was.
    if (MNShellServices *shell = shellServices())
        shell->addUndoCheckpointFor(m_view->document(), undoLabel);
    (m_view->*command)();
}

void MNFloorPlanGraphicsViewFilterImpl::rotateClockwise()
{
    runViewCommand(tr("Rotate clockwise"), &MNFloorPlanGraphicsView::rotateClockwise);
}

void MNFloorPlanGraphicsViewFilterImpl::rotateAntiClockwise()
{
    runViewCommand(tr("Rotate anti-clockwise"), &MNFloorPlanGraphicsView::rotateAntiClockwise);
}

// Passes the state to the view and marks the plan, since being frozen is one of the settings
// applyViewSettings restores.
void MNFloorPlanGraphicsViewFilterImpl::freezeFloorPlan(bool on)
{
    if (!m_view)
        return;
    MNBusyCursor busy;
    m_view->setFrozen(on);
    markNeedsSaving();
}

// Returns true after telling the user that the plan is frozen, and the caller must then stop. The
// message needs a %1, which is filled with the check box's own caption so that both use the same
// words.
bool MNFloorPlanGraphicsViewFilterImpl::refuseWhileFrozen(const QString &message) const
{
    if (!m_ui->m_freezeFloorPlanCheckBox->isChecked())
        return false;
    showCriticalMessage(message.arg(m_ui->m_freezeFloorPlanCheckBox->text()), tr("OK"));
    return true;
}

// The view is tested first, so a bar without one shows no message. With snapping off the user gets
// a tip, but the window opens all the same.
void MNFloorPlanGraphicsViewFilterImpl::drawWall()
{
    if (!m_view || refuseWhileFrozen(tr("Uncheck '%1' to add lines.")))
        return;
    if (m_view->document() && !m_view->document()->snapToGridOn())
        showBalloonTip(m_ui->m_dimensionsButton, QStringLiteral("wall_snap_grid"), tr("Snap grid"),
                       tr("You might want to enable 'Snap to grid' in the 'Dimensions' window to "
                          "make line drawing easier."),
                       QString(), 10000);
    m_view->openWallWindow();
}

void MNFloorPlanGraphicsViewFilterImpl::renameTables()
{
    // Renaming moves nothing, so a frozen plan allows it.
    if (m_view)
        m_view->openRenameTablesWindow();
}

// Collects the selected tables and leaves the layout itself to the shell.
void MNFloorPlanGraphicsViewFilterImpl::layoutTables()
{
    if (!m_scene || refuseWhileFrozen(tr("Uncheck '%1' to layout tables.")))
        return;
    // The tables in the order the scene lists them.
    QList<MNTable *> tables;
    // The selection can hold other items, which the cast drops. The contains test keeps a table
    // from being listed twice.
    for (QGraphicsItem *item : m_scene->selectedItems()) {
        auto *tableItem = dynamic_cast<MNTableGraphicsItem *>(item);
        if (tableItem && tableItem->table() && !tables.contains(tableItem->table()))
            tables << tableItem->table();
    }
    if (tables.size() < 2) {
        showCriticalMessage(tr("Select at least 2 tables to layout."), tr("OK"));
        return;
    }
    if (MNShellServices *shell = shellServices())
        shell->layoutTables(tables);
}

// Shared by both align buttons. When the lock is not free it returns silently; the frozen message
// appears just when the command could otherwise have run.
void MNFloorPlanGraphicsViewFilterImpl::align(bool horizontally)
{
    if (!m_view)
        return;
    MNCommandLock lock;
    if (!lock.acquired() || refuseWhileFrozen(tr("Uncheck '%1' to align items.")))
        return;
    MNBusyCursor busy;
    // Already in line, the step goes again when the lock ends.
    if (MNShellServices *shell = shellServices())
        shell->addUndoCheckpointFor(m_view->document(), horizontally ? tr("Align horizontal")
                                                                     : tr("Align vertical"));
    // The view reports whether anything moved, and the plan is marked only then.
    if (horizontally ? m_view->alignHorizontally() : m_view->alignVertically())
        markNeedsSaving();
}

void MNFloorPlanGraphicsViewFilterImpl::onHorizAlign()
{
    align(true);
}

void MNFloorPlanGraphicsViewFilterImpl::onVertAlign()
{
    align(false);
}

void MNFloorPlanGraphicsViewFilterImpl::moveToBack()
{
    runViewCommand(tr("Move to back"), &MNFloorPlanGraphicsView::moveToBack);
}

// View settings

int MNFloorPlanGraphicsViewFilterImpl::nameOrderCode() const
{
    return MNGuest::nameOrderFromIndex(m_ui->m_nameOrderComboBox->currentIndex());
}

// Gives the mode behind the combo position, which applyViewSettings can turn back into a position.
int MNFloorPlanGraphicsViewFilterImpl::seatDisplayMode() const
{
    return seatDisplayModeForComboIndex(m_ui->m_seatDisplayCombo->currentIndex());
}

// Gives the mode and not the position, so "Name+arrived" at position 4 is reported as 8.
int MNFloorPlanGraphicsViewFilterImpl::tableDisplayMode() const
{
    return tableDisplayModeForComboIndex(m_ui->m_tableDisplayCombo->currentIndex());
}

// Position and value are the same here, so nothing is translated.
int MNFloorPlanGraphicsViewFilterImpl::placeSettings() const
{
    return m_ui->m_placesComboBox->currentIndex();
}

bool MNFloorPlanGraphicsViewFilterImpl::heatmapShown() const
{
    return m_ui->m_heatmapButton->isChecked();
}

bool MNFloorPlanGraphicsViewFilterImpl::genderShown() const
{
    return m_ui->m_genderButton->isChecked();
}

bool MNFloorPlanGraphicsViewFilterImpl::ageShown() const
{
    return m_ui->m_ageButton->isChecked();
}

bool MNFloorPlanGraphicsViewFilterImpl::vipShown() const
{
    return m_ui->m_vipButton->isChecked();
}

bool MNFloorPlanGraphicsViewFilterImpl::groupsShown() const
{
    return m_ui->m_groupsButton->isChecked();
}

bool MNFloorPlanGraphicsViewFilterImpl::lockedShown() const
{
    return m_ui->m_lockedButton->isChecked();
}

bool MNFloorPlanGraphicsViewFilterImpl::specialShown() const
{
    return m_ui->m_specialButton->isChecked();
}

bool MNFloorPlanGraphicsViewFilterImpl::mealShown() const
{
    return m_ui->m_mealButton->isChecked();
}

bool MNFloorPlanGraphicsViewFilterImpl::rsvpShown() const
{
    return m_ui->m_rsvpButton->isChecked();
}

bool MNFloorPlanGraphicsViewFilterImpl::colourKeyShown() const
{
    return m_ui->m_colourKeyButton->isChecked();
}

bool MNFloorPlanGraphicsViewFilterImpl::isFrozen() const
{
    return m_ui->m_freezeFloorPlanCheckBox->isChecked();
}

bool MNFloorPlanGraphicsViewFilterImpl::emptySeatsHidden() const
{
    return m_ui->m_hideEmptySeatsCheckBox->isChecked();
}

// The states in the form that setCheckedStates takes back in applyViewSettings.
QList<bool> MNFloorPlanGraphicsViewFilterImpl::customFieldStates() const
{
    return m_customVizButtons->checkedStates();
}

bool MNFloorPlanGraphicsViewFilterImpl::guidesShown() const
{
    return m_ui->m_guidesButton->isChecked();
}

bool MNFloorPlanGraphicsViewFilterImpl::tableSpacingShown() const
{
    return m_ui->m_tableSpacingButton->isChecked();
}

// Sets every control from a plan's stored settings without the slots running, so opening a plan
// does not mark it as changed. As the slots stay quiet, each value is also passed to the view or
// scene directly. Without a view the controls and members still take the values, and the getters
// can return them.
void MNFloorPlanGraphicsViewFilterImpl::applyViewSettings(
        int nameOrder, bool heatmap, bool gender, bool age, bool vip, bool groups, int seatDisplay,
        bool locked, bool special, bool meal, bool rsvp, int tableDisplay, int placeSettings,
        int magnifierSize, double magnificationLevel, bool tableSpacingShown,
        bool spacingShowsTables, double withSeatsSpacing, double withoutSeatsSpacing,
        double seatsSpacing, const QColor &spacingColour, int spacingTransparency, bool guides,
        bool colourKey, bool frozen, bool hideEmptySeats, const QList<bool> &customFieldStates)
{
    // Showing the colour key raises and places it; the plan keeps its own
    // values and is not changed by being opened: one command that ends where
    // it began.
    const MNPlanCommandScope command;
    MNDocument *document = m_scene ? m_scene->document() : nullptr;
    // Asking the scene for a key the plan lacks would make one.
    MNColourKey *key = m_scene && document && document->hasFloorPlanColourKey()
            ? m_scene->colourKey()
            : nullptr;
    // Remembered now and put back at the very end, after the calls that can move the key.
    const double keyZ = key ? key->z() : 0.0;
    const QPointF keyPosition = key ? key->position() : QPointF();

    // Keeps signals blocked until the method returns, so the calls at the end run quietly too. It
    // covers the widgets that exist inside the reveal part now; widgets made later have to be
    // added separately.
    MNSignalBlocker quiet;
    QList<QWidget *> controls = m_ui->m_revealWidget->findChildren<QWidget *>();
    for (QWidget *control : std::as_const(controls))
        quiet.add(control);
    if (m_view) {
        quiet.add(m_view);
        // Windows of the previous plan's tools go first, so the spacing window opened below starts
        // from this plan's values.
        m_view->closeToolWindows();
    }

    QComboBox *names = m_ui->m_nameOrderComboBox;
    const int namePosition = MNGuest::nameOrderToIndex(nameOrder);
    // An order without an entry in the combo shows the first entry.
    names->setCurrentIndex(namePosition >= 0 && namePosition < names->count() ? namePosition : 0);
    if (m_view && m_scene)
        m_view->setNameOrder(nameOrder);

    // The parameter is a mode, but modes and positions both run from 0 to 11, so the combo's count
    // limits it as well. A value outside becomes 0.
    if (tableDisplay < 0 || tableDisplay >= m_ui->m_tableDisplayCombo->count())
        tableDisplay = 0;
    m_ui->m_tableDisplayCombo->setCurrentIndex(comboIndexForTableDisplayMode(tableDisplay));
    if (m_view && m_scene)
        m_view->setTableDisplay(tableDisplay);

    // An unknown seat mode becomes 0 for the combo and the scene alike.
    const int seatMode = seatDisplay >= 0 && seatDisplay < MNSeatDisplay::Count ? seatDisplay : 0;
    m_ui->m_seatDisplayCombo->setCurrentIndex(comboIndexForSeatDisplayMode(seatMode));
    if (m_scene)
        m_scene->setSeatDisplay(MNSeatDisplay::Enum(seatMode));

    const std::pair<QAbstractButton *, bool> buttons[] = {
        { m_ui->m_heatmapButton, heatmap },
        { m_ui->m_genderButton, gender },
        { m_ui->m_ageButton, age },
        { m_ui->m_vipButton, vip },
        { m_ui->m_specialButton, special },
        { m_ui->m_groupsButton, groups },
        { m_ui->m_lockedButton, locked },
        { m_ui->m_mealButton, meal },
        { m_ui->m_colourKeyButton, colourKey },
        { m_ui->m_rsvpButton, rsvp },
    };
    // With signals blocked this changes just the buttons; the scene gets the same values in the
    // calls that follow.
    for (const auto &entry : buttons)
        entry.first->setChecked(entry.second);
    if (m_scene) {
        m_scene->setShowHeatmap(heatmap);
        m_scene->setShowGender(gender);
        m_scene->setShowAge(age);
        m_scene->setShowVip(vip);
        m_scene->setShowSpecial(special);
        m_scene->setShowGroups(groups);
        m_scene->setShowLocked(locked);
        m_scene->setShowMeal(meal);
        m_scene->setShowColourKey(colourKey);
        m_scene->setShowRsvp(rsvp);
    }

    m_ui->m_placesComboBox->setCurrentIndex(
            placeSettings >= 0 && placeSettings < m_ui->m_placesComboBox->count() ? placeSettings
                                                                                  : 0);
    if (m_scene)
        m_scene->setShowPlaceSettings(placeSettings);

    // The strip is built for the opened plan's fields before it takes their
    // states; the field shown is the first checked.
    if (m_view && m_view->document()) {
        m_customVizButtons->setFields(m_view->document()->customFields(),
                                      m_ui->m_tableSpacingButton);
        // setFields can make new buttons after the controls were collected above, so they are
        // blocked here before their states are set.
        quiet.add(m_customVizButtons);
        for (QWidget *button : m_customVizButtons->findChildren<QWidget *>())
            quiet.add(button);
    }
    // The strip stays quiet, so the scene is told about the checked field separately, with -1 when
    // there is none.
    m_customVizButtons->setCheckedStates(customFieldStates);
    if (m_scene)
        m_scene->setShownCustomField(m_customVizButtons->checkedIndex());

    // Kept in members as well, so that setView can hand them to a view attached later.
    m_magnifierSize = magnifierSize;
    m_magnificationLevel = magnificationLevel;
    if (m_view)
        m_view->setMagnification(magnifierSize, magnificationLevel);
    // The getters return these spacing values while there is no view; with one they ask the view
    // or the shared values.
    m_tableSpacingShown = tableSpacingShown;
    m_spacingShowsTables = spacingShowsTables;
    m_withSeatsSpacing = withSeatsSpacing;
    m_withoutSeatsSpacing = withoutSeatsSpacing;
    m_seatsSpacing = seatsSpacing;
    m_spacingColour = spacingColour;
    m_spacingTransparency = spacingTransparency;
    m_ui->m_guidesButton->setChecked(guides);
    if (m_view)
        m_view->setShowGuideLines(guides);
    m_ui->m_tableSpacingButton->setChecked(tableSpacingShown);
    if (m_view) {
        // Must come before showTableSpacing, since a new spacing window reads the shared values
        // when it is built.
        m_view->setSpacingSettings(spacingShowsTables, withSeatsSpacing, withoutSeatsSpacing,
                                   seatsSpacing, spacingColour, spacingTransparency);
        m_view->showTableSpacing(tableSpacingShown);
    }
    m_ui->m_freezeFloorPlanCheckBox->setChecked(frozen);
    if (m_view)
        m_view->setFrozen(frozen);
    m_ui->m_hideEmptySeatsCheckBox->setChecked(hideEmptySeats);
    if (m_scene)
        m_scene->setHideEmptySeats(hideEmptySeats);

    // Both calls read the controls, the first the seat display combo and the second the colouring
    // buttons, so they come after all of them are set.
    updateMarkerButtons();
    updateColourKeyStatus();

    // Last of all, because showing the key raised and placed it. Undoing that leaves the plan's
    // own values as they were stored.
    if (key) {
        key->setZ(keyZ);
        key->setPosition(keyPosition);
    }
}

// With a view, the shared value counts, as it includes what the user changed in the spacing
// window. Without one, the value stored by applyViewSettings is returned; the distance getters
// below choose in the same way.
bool MNFloorPlanGraphicsViewFilterImpl::spacingShowsTables() const
{
    return m_view ? MNSpacingGraphicsItem::spacesTables() : m_spacingShowsTables;
}

double MNFloorPlanGraphicsViewFilterImpl::withSeatsSpacing() const
{
    return m_view ? m_view->withSeatsSpacing() : m_withSeatsSpacing;
}

double MNFloorPlanGraphicsViewFilterImpl::withoutSeatsSpacing() const
{
    return m_view ? m_view->withoutSeatsSpacing() : m_withoutSeatsSpacing;
}

double MNFloorPlanGraphicsViewFilterImpl::seatsSpacing() const
{
    return m_view ? m_view->seatsSpacing() : m_seatsSpacing;
}

QColor MNFloorPlanGraphicsViewFilterImpl::tableSpacingColour() const
{
    if (!m_view)
        return m_spacingColour;
    // The areas paint with the window's transparency; a colour the user did
    // not change goes back exactly as the plan stored it.
    const QColor shown = m_view->tableSpacingColour();
    // rgb() leaves out transparency: a stored colour with alpha 128 and the same shown colour with
    // alpha 255 match, and the stored one is returned with its 128. The validity test matters
    // because an invalid colour reads as black and would match a black one chosen by the user.
    return m_spacingColour.isValid() && shown.rgb() == m_spacingColour.rgb() ? m_spacingColour
                                                                             : shown;
}

int MNFloorPlanGraphicsViewFilterImpl::tableSpacingTransparency() const
{
    return m_view ? m_view->tableSpacingTransparency() : m_spacingTransparency;
}

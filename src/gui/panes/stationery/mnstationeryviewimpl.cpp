/*
 * Builds and runs the pane in which a document's stationery is designed and previewed. The design
 * itself lives in the document, so the pane keeps just view state: which item to select again,
 * which card was shown and a copy of the design to compare with. An item command takes a named
 * checkpoint, changes the design, repaints both canvases and ends in setModified. When the guest
 * list changes, the filled-in texts are dropped at once, while recounting and repainting may wait
 * until the pane is shown. When a plan is replaced, updateOnClear notes the selection and empties
 * the pane, and clearView then takes up the design that has come in.
 */
#include "mnstationeryviewimpl.h"

#include "mnballoontips.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mntable.h"
#include "mnmessages.h"
#include "mnpagesizes.h"
#include "mnprintpages.h"
#include "mnqueuedrefresh.h"
#include "mnshellservices.h"
#include "mnstationerydocument.h"
#include "mnstationeryfile.h"
#include "mnstationerygeometry.h"
#include "mnstationerylabel.h"
#include "mnstationerypropertieswidget.h"
#include "mnsystem.h"
#include "mnusersettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Checkable buttons are the insert modes, which stay down until the item is placed; the others act
// once per click. The parent given here owns the button, and adding it to a layout later does not
// change who deletes it as long as the layout belongs to that same widget.
QPushButton *iconButton(QWidget *parent, const char *name, const QString &icon,
                        const QString &toolTip, bool checkable)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setToolTip(toolTip);
    button->setCheckable(checkable);
    return button;
}

} // namespace

// The static inside the function is created on first use, so it can be set or read from other
// start-up code without depending on initialisation order. One runner serves all panes, and it is
// default-constructed until setFileDialogRunner replaces it.
MNStationeryViewImpl::FileDialogRunner &stationeryFileDialogRunner()
{
    static MNStationeryViewImpl::FileDialogRunner runner;
    return runner;
}

// Replaces the runner for existing panes as well as later ones, since they share it. Passing a
// default-constructed runner puts back the initial state.
void MNStationeryViewImpl::setFileDialogRunner(FileDialogRunner runner)
{
    stationeryFileDialogRunner() = std::move(runner);
}

// The order of the steps matters. The canvases get their document before the properties panels are
// created from the design canvas and before the cards are counted, and the canvas signals are
// connected after that, so that setting up does not run the handlers for changes and selections.
MNStationeryViewImpl::MNStationeryViewImpl(QWidget *parent, MNDocument *document)
    : QWidget(parent), MNView(document), MNPrintable(false, true, false)
{
    setWindowTitle(tr("Stationery"));
    setObjectName(QStringLiteral("Stationery"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("m_tabWidget"));
    outer->addWidget(m_tabWidget);

    // Design tab
    auto *designTab = new QWidget;
    designTab->setObjectName(QStringLiteral("m_designTab"));
    auto *designLayout = new QVBoxLayout(designTab);
    m_splitter = new QSplitter(Qt::Vertical, designTab);
    m_splitter->setObjectName(QStringLiteral("m_splitter"));
    // The two halves are resized when the handle is let go rather than during the drag, which
    // spares the canvas a repaint for each mouse move.
    m_splitter->setOpaqueResize(false);
    designLayout->addWidget(m_splitter);
    m_designLabel = new MNStationeryLabel(m_splitter);
    m_designLabel->setObjectName(QStringLiteral("m_designLabel"));
    m_designLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_designLabel->setToolTip(tr("Design view of a stationery item. E.g. for place cards."));
    auto *column = new QWidget(m_splitter);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    columnLayout->addLayout(buttons);
    m_propertiesWidget = new MNStationeryPropertiesWidget(column);
    columnLayout->addWidget(m_propertiesWidget);

    m_textButton = iconButton(column, "m_textButton", QStringLiteral(":/pngs/add_text_32.png"),
                              tr("Insert text and substitution fields. Click on this button, "
                                 "click to place and then type the text."),
                              true);
    m_textButton->setShortcut(QKeySequence(tr("Alt+T")));
    m_userImageButton = iconButton(column, "m_userImageButton",
                                   QStringLiteral(":/pngs/image_32.png"),
                                   tr("Insert image. Click on this button then click to place."),
                                   true);
    m_userImageButton->setShortcut(QKeySequence(tr("Alt+M")));
    m_guestImageButton = iconButton(
            column, "m_guestImageButton", QStringLiteral(":/pngs/unknown_adult_32.png"),
            tr("<html><head/><body><p>Insert the image(s) for the guest (per guest) or guests (per "
               "group or table). Click on this button then click to place.</p></body></html>"),
            true);
    m_colourSpotButton = iconButton(
            column, "m_colourSpotButton", QStringLiteral(":/pngs/colour_spot_32.png"),
            tr("<html><head/><body><p>Add colour coded circles e.g.to show meal choice. Click on "
               "this button then click to place.</p><p>Change the colours by clicking the "
               "'Vizualization' button that appears when the item is selected.</p><p>Only "
               "displayed when 'Item per' is set to 'Guest'.</p></body></html>"),
            true);
    m_youAreHereImageButton = iconButton(
            column, "m_youAreHereImageButton", QStringLiteral(":/pngs/you_are_here_32.png"),
            tr("Insert 'you are here' image. Click on this button then click to place."), true);
    m_hCentreButton = iconButton(column, "m_hCentreButton",
                                 QStringLiteral(":/pngs/align_horizontal_32.png"),
                                 tr("Horizontally centre selected item."), false);
    m_hCentreButton->setShortcut(QKeySequence(tr("Alt+C")));
    m_vCentreButton = iconButton(column, "m_vCentreButton",
                                 QStringLiteral(":/pngs/align_vertical_32.png"),
                                 tr("Vertically centre selected item."), false);
    m_vCentreButton->setShortcut(QKeySequence(tr("Alt+Shift+C")));
    m_hSnapButton = iconButton(
            column, "m_hSnapButton", QStringLiteral(":/pngs/snap_horizontal_32.png"),
            tr("<html><head/><body><p>Snap selected item centre horizontally to nearest guide "
               "line. There must be at least 1 guide line.</p></body></html>"),
            false);
    m_vSnapButton = iconButton(
            column, "m_vSnapButton", QStringLiteral(":/pngs/snap_vertical_32.png"),
            tr("<html><head/><body><p>Snap selected item centre vertically to nearest guide "
               "line. There must be at least 1 guide line.</p></body></html>"),
            false);
    m_rotateClockwiseButton = iconButton(
            column, "m_rotateClockwiseButton", QStringLiteral(":/pngs/rotate_32.png"),
            tr("Rotate selected item 90 degrees clockwise (useful for tent cards)."), false);
    m_rotateAntiClockwiseButton = iconButton(
            column, "m_rotateAntiClockwiseButton",
            QStringLiteral(":/pngs/rotate_anticlockwise_32.png"),
            tr("Rotate selected item 90 degrees anti-clockwise (useful for tent cards)."), false);
    m_moveBackButton = iconButton(column, "m_moveBackButton",
                                  QStringLiteral(":/pngs/move_to_back_32.png"),
                                  tr("Move selected item to back (underneath other text)."), false);
    m_moveBackButton->setShortcut(QKeySequence(tr("Alt+K")));
    // The copy is turned half a turn about the card's centre: the other
    // side of a tent card.
    m_mirrorButton = iconButton(column, "m_mirrorButton", QStringLiteral(":/pngs/mirror_32.png"),
                                tr("Add a copy of the selected item, turned upside down on the "
                                   "other half of the card (for tent cards)."),
                                false);
    m_delButton = iconButton(column, "m_delButton", QStringLiteral(":/pngs/delete_32.png"),
                             tr("Delete selected item."), false);
    m_delButton->setShortcut(QKeySequence(tr("Alt+Del")));
    m_guidesSpinBox = new QSpinBox(column);
    m_guidesSpinBox->setObjectName(QStringLiteral("m_guidesSpinBox"));
    m_guidesSpinBox->setRange(0, 40);
    m_guidesSpinBox->setToolTip(tr("Set number of guide lines"));

    buttons->addStretch(1);
    for (QPushButton *b : { m_textButton, m_userImageButton, m_guestImageButton,
                            m_colourSpotButton, m_youAreHereImageButton })
        buttons->addWidget(b);
    buttons->addSpacing(15);
    for (QPushButton *b : { m_hCentreButton, m_vCentreButton, m_hSnapButton, m_vSnapButton,
                            m_rotateClockwiseButton, m_rotateAntiClockwiseButton,
                            m_moveBackButton, m_mirrorButton, m_delButton }) {
        // These buttons act on a selected item and start disabled; showSelection switches them
        // from then on.
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    buttons->addSpacing(15);
    buttons->addWidget(new QLabel(tr("Guides:"), column));
    buttons->addWidget(m_guidesSpinBox);
    buttons->addStretch(1);

    // Preview tab
    auto *previewTab = new QWidget;
    previewTab->setObjectName(QStringLiteral("m_previewTab"));
    auto *previewLayout = new QVBoxLayout(previewTab);
    m_previewLabel = new MNStationeryLabel(previewTab);
    m_previewLabel->setObjectName(QStringLiteral("m_previewLabel"));
    m_previewLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_previewLabel->setToolTip(tr("Preview of a stationery item or page. E.g. for place cards."));
    previewLayout->addWidget(m_previewLabel, 1);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    previewLayout->addLayout(row);
    m_displayComboBox = new QComboBox(previewTab);
    m_displayComboBox->setObjectName(QStringLiteral("m_displayComboBox"));
    m_displayComboBox->addItems({ tr("Page"), tr("Item") });
    m_displayComboBox->setToolTip(tr("Select to preview a page of items or a single item"));
    m_displayForSpinBox = new QSpinBox(previewTab);
    m_displayForSpinBox->setObjectName(QStringLiteral("m_displayForSpinBox"));
    // The upper limit is just a wide starting value. updatePreviewControls sets the real one from
    // the number of pages or cards, and the suffix along with it.
    m_displayForSpinBox->setRange(1, 999999999);
    m_displayForSpinBox->setSuffix(tr(" of 1"));
    m_displayForSpinBox->setMinimumWidth(80);
    m_displayForSpinBox->setToolTip(tr("Select the page/item to preview"));
    m_startItemSpinBox = new QSpinBox(previewTab);
    m_startItemSpinBox->setObjectName(QStringLiteral("m_startItemSpinBox"));
    // The maximum follows the number of places on a sheet and is set in keepStartOnTheSheet.
    m_startItemSpinBox->setMinimum(1);
    m_startItemSpinBox->setToolTip(tr("Position of first stationery item on page"));
    m_cutCheckBox = new QCheckBox(tr("cut marks"), previewTab);
    m_cutCheckBox->setObjectName(QStringLiteral("m_cutCheckBox"));
    m_cutCheckBox->setToolTip(tr("Display cut marks (useful for guillotines)"));
    m_cutCheckBox->setShortcut(QKeySequence(tr("Alt+C")));
    row->addStretch(1);
    row->addWidget(new QLabel(tr("Display:"), previewTab));
    row->addWidget(m_displayComboBox);
    row->addWidget(m_displayForSpinBox);
    row->addWidget(new QLabel(tr("Start position:"), previewTab));
    row->addWidget(m_startItemSpinBox);
    row->addWidget(m_cutCheckBox);
    row->addStretch(1);

    m_tabWidget->addTab(designTab, QIcon(QStringLiteral(":/pngs/design_32.png")), tr("Design"));
    m_tabWidget->addTab(previewTab, QIcon(QStringLiteral(":/pngs/preview_32.png")), tr("Preview"));
    m_tabWidget->setTabToolTip(0, tr("Design stationery"));
    m_tabWidget->setTabToolTip(1, tr("Preview stationery"));
    m_tabWidget->setCurrentIndex(0);

    // Each change of the box starts the countdown again, so typing 12 quickly leads to one update
    // for 12 and none for 1. A running timer also has a meaning of its own: the box holds a value
    // that the design does not have yet. applyPendingPreviewBoxes and followShownCard rely on
    // that.
    m_startItemTimer = new QTimer(this);
    m_startItemTimer->setSingleShot(true);
    m_startItemTimer->setInterval(100);
    connect(m_startItemTimer, &QTimer::timeout, this, &MNStationeryViewImpl::startItemChanged);
    m_displayRecordTimer = new QTimer(this);
    m_displayRecordTimer->setSingleShot(true);
    m_displayRecordTimer->setInterval(100);
    connect(m_displayRecordTimer, &QTimer::timeout, this, &MNStationeryViewImpl::displayRecord);

    connect(m_cutCheckBox, &QCheckBox::stateChanged, this, &MNStationeryViewImpl::cutMarksChanged);
    connect(m_mirrorButton, &QPushButton::clicked, this, &MNStationeryViewImpl::mirrorClicked);
    connect(m_delButton, &QPushButton::clicked, this, &MNStationeryViewImpl::delClicked);
    connect(m_displayForSpinBox, &QSpinBox::valueChanged, this,
            &MNStationeryViewImpl::displayRecordAsynch);
    connect(m_hCentreButton, &QPushButton::clicked, this,
            &MNStationeryViewImpl::moveSelectedHCentre);
    connect(m_vCentreButton, &QPushButton::clicked, this,
            &MNStationeryViewImpl::moveSelectedVCentre);
    connect(m_hSnapButton, &QPushButton::clicked, this, &MNStationeryViewImpl::moveSelectedHSnap);
    connect(m_vSnapButton, &QPushButton::clicked, this, &MNStationeryViewImpl::moveSelectedVSnap);
    // The Edit menu's commands act on the window's active pane; the pane's
    // own buttons act on this pane whichever is active, in a step of their own.
    connect(m_moveBackButton, &QPushButton::clicked, this, [this] {
        // The step is taken only when there is something to move, so clicking with the item
        // already at the back leaves no empty step in Undo.
        if (canMoveToBack())
            checkpoint(tr("Move to back"));
        moveToBack();
    });
    connect(m_rotateClockwiseButton, &QPushButton::clicked, this,
            [this] { rotateClicked(true); });
    connect(m_rotateAntiClockwiseButton, &QPushButton::clicked, this,
            [this] { rotateClicked(false); });
    connect(m_startItemSpinBox, &QSpinBox::valueChanged, this,
            &MNStationeryViewImpl::startItemChangedAsynch);
    connect(m_textButton, &QPushButton::toggled, this, &MNStationeryViewImpl::textToggled);
    connect(m_userImageButton, &QPushButton::toggled, this,
            &MNStationeryViewImpl::userImageToggled);
    connect(m_guestImageButton, &QPushButton::toggled, this,
            &MNStationeryViewImpl::guestImageToggled);
    connect(m_youAreHereImageButton, &QPushButton::toggled, this,
            &MNStationeryViewImpl::youAreHereImageToggled);
    connect(m_colourSpotButton, &QPushButton::toggled, this,
            &MNStationeryViewImpl::colourSpotToggled);
    // The activated signal comes from a choice by the user and not from setting the index in code,
    // so code that changes the box has to call updateDisplayType itself.
    connect(m_displayComboBox, &QComboBox::activated, this,
            &MNStationeryViewImpl::updateDisplayType);
    connect(m_guidesSpinBox, &QSpinBox::valueChanged, this,
            &MNStationeryViewImpl::showGuidesChanged);

    // Both canvases show the same design: the first for editing it, the second filled in as pages.
    m_designLabel->setDocument(document, MNStationeryLabel::DesignMode);
    m_previewLabel->setDocument(document, MNStationeryLabel::PageMode);
    m_propertiesWidget->createPanels(m_designLabel);
    connect(m_propertiesWidget, &MNStationeryPropertiesWidget::modified, this,
            &MNStationeryViewImpl::labelModified);

    m_splitter->setStretchFactor(0, 10);
    m_splitter->setStretchFactor(1, 1);
    updatePreviewControls();

    connect(m_designLabel, &MNStationeryLabel::modified, this, &MNStationeryViewImpl::labelModified);
    connect(m_designLabel, &MNStationeryLabel::finishedInsert, this,
            &MNStationeryViewImpl::unsetAdd);
    connect(m_designLabel, &MNStationeryLabel::selected, this, &MNStationeryViewImpl::selected);
    connect(m_designLabel, &MNStationeryLabel::clicked, this,
            &MNStationeryViewImpl::setToCurrentView);
    connect(m_previewLabel, &MNStationeryLabel::clicked, this,
            &MNStationeryViewImpl::setToCurrentView);

    // A pane without a document is still built completely. The handlers that need the document
    // test for it themselves.
    if (document) {
        const auto changed = &MNStationeryViewImpl::updateOnDocChange;
        connect(document, &MNDocument::eventNewGuest, this, changed);
        connect(document, &MNDocument::eventAfterDeleteGuest, this, changed);
        connect(document, &MNDocument::eventNewGroup, this, changed);
        connect(document, &MNDocument::eventAfterDeleteGroup, this, changed);
        connect(document, &MNDocument::eventNewTable, this, changed);
        connect(document, &MNDocument::eventAfterDeleteTable, this, changed);
        connect(document, &MNDocument::eventEditGuests, this,
                &MNStationeryViewImpl::updateOnDocChange);
        connect(document, &MNDocument::eventEditGroups, this,
                &MNStationeryViewImpl::updateOnDocChange);
        connect(document, &MNDocument::eventGuestsChangeGroup, this,
                &MNStationeryViewImpl::updateOnDocChange);
        connect(document, &MNDocument::eventEditSeats, this,
                &MNStationeryViewImpl::updateOnDocChange);
        connect(document, &MNDocument::eventEditTables, this,
                &MNStationeryViewImpl::updateOnDocChange);
        connect(document, &MNDocument::eventSimpleAutoLayout, this,
                &MNStationeryViewImpl::updateOnDocChange);
        connect(document, &MNDocument::eventInfoChanged, this,
                &MNStationeryViewImpl::updateOnDocChange);
        // A refresh or a change of the visualization colours can affect the items of the design
        // itself, so these go to the fuller update, which looks at the selection again, and not
        // just to the recount of the cards.
        connect(document, &MNDocument::eventRefresh, this, &MNStationeryViewImpl::updateOnRefresh);
        connect(document, &MNDocument::eventVisualizationColoursChanged, this,
                &MNStationeryViewImpl::updateOnRefresh);
        connect(document, &MNDocument::eventClear, this, &MNStationeryViewImpl::updateOnClear);
        connect(document, &MNDocument::eventEditCustomFields, this,
                &MNStationeryViewImpl::updateSubFields);
    }

    addShortcut(this, QKeySequence(Qt::SHIFT | Qt::Key_Ampersand), this,
                &MNStationeryViewImpl::delClicked);
    // Puts the buttons and the properties bar into the state for no selection. The pane is not
    // visible yet, so selected returns before it would make this the active view or move the
    // keyboard focus.
    selected(nullptr);
    fitComboWidthToItems(m_displayComboBox);
    // Comes last because the counting above may already have moved the start position or the shown
    // page into range. The copy taken here includes that, so opening the pane does not count as a
    // change.
    keepDesignAsItIs();
}

MNStationeryViewImpl::~MNStationeryViewImpl() = default;

// Call this after the design has been changed, as it compares the live design with the kept copy.
// Passing true can therefore still leave the flag false. Passing false declares the present design
// to be the saved one. Without a kept copy, as between updateOnClear and clearView, a change
// counts as modified.
void MNStationeryViewImpl::setModified(bool modified)
{
    // Closing the design asks to save it only while it differs from the
    // design as it was opened or saved: a command that changed nothing, or
    // changes that end where they began, leave nothing to save.
    if (!modified)
        keepDesignAsItIs();
    else
        m_modified = !m_designAsWas || !document()
                || !document()->stationeryDocument().sameDesign(*m_designAsWas);
    // The pane's own commands hold no command lock: each ends here, as one
    // step when it changed the design (under its own name when it gave one).
    if (MNShellServices *shell = shellServices()) {
        if (modified)
            shell->addUndoCheckpointFor(document(), tr("Change stationery"));
        shell->settlePlanChangesFor(document());
    }
}

// Makes the present design the one that later changes are measured against and drops the previous
// copy. Calling it in the middle of an edit would hide that edit from the question whether to
// save.
void MNStationeryViewImpl::keepDesignAsItIs()
{
    m_modified = false;
    if (document())
        m_designAsWas = std::make_unique<MNStationeryDocument>(document()->stationeryDocument());
    else
        m_designAsWas.reset();
}

// The commands call this before they touch the design, so that the step holds the state to go back
// to. Without shell services it does nothing and the command still runs.
void MNStationeryViewImpl::checkpoint(const QString &label)
{
    if (MNShellServices *shell = shellServices())
        shell->addUndoCheckpointFor(document(), label);
}

// Only schedules the painting, which Qt does later from the event loop and merges when asked for
// repeatedly. Callers may therefore ask for it before the rest of their work is finished.
void MNStationeryViewImpl::repaintBoth()
{
    m_designLabel->update();
    m_previewLabel->update();
}

// Goes by the index because the entry texts are translated. Page must stay the first entry added
// to the box in the constructor.
bool MNStationeryViewImpl::pageMode() const
{
    return m_displayComboBox->currentIndex() == 0;
}

int MNStationeryViewImpl::recordCount() const
{
    return document() ? document()->stationeryItemCount() : 0;
}

// ---- keeping up with the plan

void MNStationeryViewImpl::refresh()
{
    MNBusyCursor busy;
    // Marked before the steps below, which ask the document for card ids and counts and should not
    // get them from the old texts.
    if (document())
        document()->setStationeryTextsStale(true);
    followSelection();
    repaintBoth();
    // Has to come before updatePreviewControls, which ends by remembering the card at the
    // displayed position. In the other order, the card now standing at the old number would
    // replace the one the user was looking at before it could be looked for.
    followShownCard();
    updatePreviewControls();
}

void MNStationeryViewImpl::updateOnRefresh()
{
    dropStaleTexts();
    // Out of sight too, at once: the strip never shows an item the design
    // no longer holds (a colour spot of a deleted field).
    if (!isVisible())
        followSelection();
    // Undo and Redo (the pane in front queued) load the design into the bar
    // next, which brings the pane up to date (clearView): refreshing here as
    // well would fill in every card's texts twice.
    if (isVisible() && MNQueuedRefreshes::isQueued(this))
        return;
    rebuildView([this] { refresh(); });
}

// When defer returns true, followDocChange has been handed over to run later and must not run here
// as well. The texts are dropped in either case.
void MNStationeryViewImpl::updateOnDocChange()
{
    dropStaleTexts();
    // Hidden, at the next show; after Undo and Redo, once their burst is
    // over: a step tells several changes, and each filling in of every
    // card's texts costs the whole guest list.
    if (MNQueuedRefreshes::defer(this, [this] { followDocChange(); }))
        return;
    followDocChange();
}

// Moves the preview along with the plan and leaves the selection, the properties bar and the
// design canvas alone.
void MNStationeryViewImpl::followDocChange()
{
    m_previewLabel->update();
    followShownCard();
    updatePreviewControls();
}

// Hidden or not: the filled-in texts may name a guest, group or table the
// plan no longer has, and a print or export may read them before the pane
// is shown again.
void MNStationeryViewImpl::dropStaleTexts()
{
    if (document())
        document()->invalidateStationeryRecords();
}

// Does the work of a plan change straight away, without asking whether the pane is visible or a
// refresh is queued, so the counts are right on return even for a hidden pane.
bool MNStationeryViewImpl::rebuildNow()
{
    dropStaleTexts();
    followShownCard();
    updatePreviewControls();
    return false;
}

void MNStationeryViewImpl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The canvas takes four fifths of the height the pane first shows with.
    if (!m_splitterSized && m_splitter->height() > 0) {
        const int h = m_splitter->height();
        // The second size is what remains after the division, so that the two add up to the full
        // height whatever the rounding: a height of 501 gives 400 and 101.
        m_splitter->setSizes({ 4 * h / 5, h - 4 * h / 5 });
        // Set once a real height has been divided. Later showings keep the position to which the
        // user has dragged the handle.
        m_splitterSized = true;
    }
    // The mark is cleared by the refresh, so the next showing keeps the
    // selection.
    if (refreshIfPending([this] { refresh(); }))
        setRefreshPending(false);
}

// Covers presses that reach the pane itself. The two canvases report theirs through their clicked
// signal, which leads to the same call.
void MNStationeryViewImpl::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    setToCurrentView();
}

// The plan's items are about to be replaced (Undo, Redo, another plan).
void MNStationeryViewImpl::updateOnClear()
{
    // The item selected now is looked for again among the items that come.
    if (!m_followPending) {
        // Kept as an identity and not as a pointer, because the items are about to be replaced; 0
        // stands for no selection. A second clear before followSelection has run keeps the first
        // answer, since the items have been unselected by then and the selection would be lost.
        const MNStationeryDrawingItem *item = m_designLabel->selectedItem();
        m_followIdentity = item ? item->identity() : 0;
        m_followPending = true;
    }
    if (document()) {
        for (MNStationeryDrawingItem *item : document()->stationeryDocument().items())
            item->setSelected(false);
    }
    // What was typed for the items going goes with them.
    m_propertiesWidget->dropPendingEdits();
    // A timer left running would write a number typed for the old plan into the new one.
    dropPendingPreviewBoxes();
    // Uses showSelection and not selected, which would clear m_followPending and so forget the
    // item just noted.
    showSelection(nullptr, false);
    if (document())
        document()->setStationeryTextsStale(true);
    // Out of sight, the counts wait for the plan that comes.
    if (!deferRefreshWhileHidden()) {
        updatePreviewControls();
        repaintBoth();
    }
    // From here until clearView takes a new copy, there is no design to compare with.
    m_modified = false;
    m_designAsWas.reset();
}

// Brings the pane up to the design that has just come in. Despite its name it empties nothing;
// updateOnClear has done that. It ends by taking this design as the unmodified one, after the
// start position has been brought into range.
void MNStationeryViewImpl::clearView()
{
    // The design that came in wins over a value still being typed.
    dropPendingPreviewBoxes();
    followSelection();
    if (document())
        document()->setStationeryTextsStale(true);
    // On true the preview waits for the next showing. The flag set here makes rememberShownCard
    // keep the old card and refreshAfterLoad skip the counting, until followShownCard clears it.
    if (deferPreviewWhileHidden()) {
        // The card shown before the plan was replaced is looked for then.
        m_shownCardToFollow = true;
    } else {
        followShownCard();
        updatePreviewControls();
        repaintBoth();
    }
    keepDesignAsItIs();
}

bool MNStationeryViewImpl::deferPreviewWhileHidden()
{
    // Only for the same plan put back (Undo, Redo): another plan's boxes
    // are shown as it comes.
    if (!document())
        return false;
    // Stores the new plan and compares with the previous one in a single step, so the next call
    // compares with this plan whichever way the function returns. The first load of a plan gives
    // false, and putting the same plan back gives true.
    const bool samePlan = document()->id() == std::exchange(m_loadedPlan, document()->id());
    // The second test is reached only for the same plan, so loading a different plan never asks
    // for a deferred refresh here.
    if (!samePlan || !deferRefreshWhileHidden())
        return false;
    // The start position belongs to the design, and clearView copies the design right after this.
    // It is brought into range now and not at the next showing, so the copy already holds the
    // corrected value.
    keepStartOnTheSheet();
    return true;
}

// Works in two ways. After a plan was replaced it looks for the noted identity among the new
// items; otherwise it takes the item that the design says is selected. Either way the buttons and
// the bar are set again, without taking the keyboard focus.
void MNStationeryViewImpl::followSelection()
{
    MNStationeryDrawingItem *item = nullptr;
    if (document()) {
        MNStationeryDocument &d = document()->stationeryDocument();
        if (m_followPending) {
            // New items: the one selected before, when the plan still has
            // it, and no other.
            m_followPending = false;
            // When the identity is 0 or the item is gone, this is null and the loop below
            // unselects everything.
            item = m_followIdentity ? d.itemWithIdentity(m_followIdentity) : nullptr;
            for (MNStationeryDrawingItem *each : d.items())
                each->setSelected(each == item);
        } else {
            item = d.selectedItem();
        }
    }
    showSelection(item, false);
    m_designLabel->update();
}

void MNStationeryViewImpl::updateSubFields()
{
    m_propertiesWidget->updateSubFields();
    // The picture panel's list of properties follows the fields too.
    followSelection();
}

void MNStationeryViewImpl::refreshAfterLoad()
{
    // A plan put back out of sight counts its cards when shown (clearView).
    if (!m_shownCardToFollow)
        updatePreviewControls();
    m_propertiesWidget->updateSubFields();
    repaintBoth();
}

void MNStationeryViewImpl::setUnits(int units)
{
    m_propertiesWidget->setUnits(units);
}

void MNStationeryViewImpl::setToCurrentView()
{
    if (MNShellServices *shell = shellServices())
        shell->setActiveView(this);
}

// The design canvas and the properties bar both report here once the design has changed, so
// setModified at the end compares the new state.
void MNStationeryViewImpl::labelModified()
{
    // A new or edited text needs its fields filled in again.
    if (document())
        document()->setStationeryTextsStale(true);
    m_previewLabel->update();
    setModified(true);
}

// ---- selection and insertion

void MNStationeryViewImpl::selected(MNStationeryDrawingItem *item)
{
    // A selection made now wins over the one noted by updateOnClear. If the mark stayed, the next
    // followSelection would put the old item back.
    m_followPending = false;
    showSelection(item, true);
    // The Edit menu follows the selection.
    // A pane out of sight (a reset of the plan clears its selection) never
    // takes the keyboard from the pane the user works in.
    if (!isVisible())
        return;
    setToCurrentView();
    // With nothing selected the bar itself takes the keyboard, and an empty text, such as one just
    // placed, gets the editor so that typing can start at once. For other items nothing more is
    // done about the focus here.
    if (!item)
        m_propertiesWidget->setFocus();
    else if (item->type() == MNStationeryDrawingItem::Text && item->isEmpty())
        m_propertiesWidget->textEditor()->setFocus();
}

// Shared by selections of the user and by refreshes, which pass false to leave the keyboard focus
// alone. The first four buttons follow the argument, but the others ask the canvas, so the
// selection must be up to date there before this is called.
void MNStationeryViewImpl::showSelection(MNStationeryDrawingItem *item, bool takeFocus)
{
    for (QPushButton *b : { m_hCentreButton, m_vCentreButton, m_mirrorButton, m_delButton })
        b->setEnabled(item != nullptr);
    m_moveBackButton->setEnabled(canMoveToBack());
    m_rotateClockwiseButton->setEnabled(canRotate());
    m_rotateAntiClockwiseButton->setEnabled(canRotate());
    enableSnap();
    m_propertiesWidget->showItem(item, takeFocus);
}

// Snapping needs both an item and at least one guide, so this runs when the selection changes and
// again when the number of guides does.
void MNStationeryViewImpl::enableSnap()
{
    const bool on = m_designLabel->selectedItem() && m_guidesSpinBox->value() > 0;
    m_hSnapButton->setEnabled(on);
    m_vSnapButton->setEnabled(on);
}

// Keeps at most one insert button down: pressing one releases the others, shows the cross cursor
// and tells the canvas what the next click places.
void MNStationeryViewImpl::insertToggled(QPushButton *button, int kind, bool on)
{
    if (!on) {
        unsetCursor();
        return;
    }
    for (QPushButton *b : { m_textButton, m_userImageButton, m_guestImageButton,
                            m_youAreHereImageButton, m_colourSpotButton }) {
        if (b != button && b->isChecked()) {
            // Blocked because releasing the button would otherwise run its own toggled handler in
            // the middle of this one.
            const QSignalBlocker blocker(b);
            b->setChecked(false);
        }
    }
    setCursor(Qt::CrossCursor);
    m_designLabel->setInsertMode(kind);
}

void MNStationeryViewImpl::textToggled(bool on)
{
    if (on)
        markBalloonTipDone(QStringLiteral("add_stationery_text"));
    insertToggled(m_textButton, MNStationeryLabel::InsertText, on);
}

void MNStationeryViewImpl::userImageToggled(bool on)
{
    insertToggled(m_userImageButton, MNStationeryLabel::InsertUserImage, on);
}

void MNStationeryViewImpl::guestImageToggled(bool on)
{
    insertToggled(m_guestImageButton, MNStationeryLabel::InsertGuestImage, on);
}

void MNStationeryViewImpl::youAreHereImageToggled(bool on)
{
    insertToggled(m_youAreHereImageButton, MNStationeryLabel::InsertYouAreHere, on);
}

void MNStationeryViewImpl::colourSpotToggled(bool on)
{
    insertToggled(m_colourSpotButton, MNStationeryLabel::InsertColourSpot, on);
}

// Runs when the canvas has finished an insertion. The signals are blocked while the buttons go up,
// so their handlers stay out of it and the cursor is put back once at the end.
void MNStationeryViewImpl::unsetAdd()
{
    m_designLabel->setInsertMode(MNStationeryLabel::InsertNone);
    for (QPushButton *b : { m_textButton, m_userImageButton, m_guestImageButton,
                            m_youAreHereImageButton, m_colourSpotButton }) {
        const QSignalBlocker blocker(b);
        b->setChecked(false);
    }
    unsetCursor();
}

// ---- item commands

void MNStationeryViewImpl::moveSelectedHCentre()
{
    MNStationeryDrawingItem *item = m_designLabel->selectedItem();
    if (!item || !document())
        return;
    // The tests stand before the checkpoint so that a command with nothing to act on leaves no
    // step in Undo. The other item commands keep the same order.
    checkpoint(tr("Horizontally centre stationery item"));
    // The new x is half the card's width, and the item's own size does not enter into it: on a
    // card 90 wide, x becomes 45. The y value is handed back unchanged.
    item->setPosition(document()->stationeryDocument().itemWidth() / 2, item->y());
    repaintBoth();
    setModified(true);
}

void MNStationeryViewImpl::moveSelectedVCentre()
{
    MNStationeryDrawingItem *item = m_designLabel->selectedItem();
    if (!item || !document())
        return;
    checkpoint(tr("Vertically centre stationery item"));
    item->setPosition(item->x(), document()->stationeryDocument().itemHeight() / 2);
    repaintBoth();
    setModified(true);
}

void MNStationeryViewImpl::moveSelectedHSnap()
{
    MNStationeryDrawingItem *item = m_designLabel->selectedItem();
    const int guides = m_guidesSpinBox->value();
    // The button is disabled without guides, but the number is tested again here, so
    // stationerySnap is not called with a count below 1.
    if (!item || guides <= 0 || !document())
        return;
    checkpoint(tr("Horizontally snap stationery item"));
    // The result depends on the present position, the card's width and the number of guides. Only
    // x changes.
    item->setPosition(stationerySnap(item->x(), document()->stationeryDocument().itemWidth(),
                                     guides),
                      item->y());
    repaintBoth();
    setModified(true);
}

void MNStationeryViewImpl::moveSelectedVSnap()
{
    MNStationeryDrawingItem *item = m_designLabel->selectedItem();
    const int guides = m_guidesSpinBox->value();
    if (!item || guides <= 0 || !document())
        return;
    checkpoint(tr("Vertically snap stationery item"));
    // The same as the horizontal snap, with y and the card's height.
    item->setPosition(item->x(), stationerySnap(item->y(),
                                                document()->stationeryDocument().itemHeight(),
                                                guides));
    repaintBoth();
    setModified(true);
}

// Takes no checkpoint of its own: rotateClicked gives the step its name first, and other callers
// have to do likewise if they want a named step.
void MNStationeryViewImpl::rotateSelected(bool clockwise)
{
    MNStationeryDrawingItem *item = m_designLabel->selectedItem();
    if (!item)
        return;
    // Adding a quarter turn can leave the usual range, as with 270 + 90 = 360 or 0 - 90 = -90, so
    // the sum is normalized before it is stored.
    item->setRotation(normalizedAngle(item->rotation() + (clockwise ? 90 : -90)));
    repaintBoth();
    setModified(true);
    m_rotateClockwiseButton->setEnabled(canRotate());
    m_rotateAntiClockwiseButton->setEnabled(canRotate());
}

void MNStationeryViewImpl::rotateClicked(bool clockwise)
{
    // Tested here although rotateSelected tests it too, because the checkpoint comes in between.
    if (!m_designLabel->selectedItem())
        return;
    checkpoint(clockwise ? tr("Rotate clockwise") : tr("Rotate anti-clockwise"));
    rotateSelected(clockwise);
}

void MNStationeryViewImpl::mirrorClicked()
{
    MNStationeryDrawingItem *item = m_designLabel->selectedItem();
    if (!item || !document())
        return;
    checkpoint(tr("Mirror stationery item"));
    // The checkpoint replaced nothing in the live design: the item stands.
    m_designLabel->unselectAll();
    // Unselecting leaves the original in the design, so the reference passed here is still good.
    // The copy is made from the original after its selection was cleared.
    MNStationeryDrawingItem *copy = mirrorStationeryItem(document()->stationeryDocument(), *item);
    // The copy goes into selectItem unselected, and it ends up as the one selected item, ready to
    // be moved or edited.
    copy->setSelected(false);
    m_designLabel->selectItem(copy);
    repaintBoth();
    setModified(true);
}

void MNStationeryViewImpl::moveToBack()
{
    if (MNStationeryDrawingItem *item = m_designLabel->selectedItem()) {
        document()->stationeryDocument().moveToBack(item);
        repaintBoth();
        setModified(true);
    }
    // Asked again after the move: the item now lies at the back, so the button goes off.
    m_moveBackButton->setEnabled(canMoveToBack());
}

// The Edit menu's command takes its "Delete" step before it calls this, the
// pane's own button "Delete stationery item": one step for one delete.
void MNStationeryViewImpl::deleteSelection()
{
    MNStationeryDrawingItem *item = m_designLabel->selectedItem();
    if (!item || !document())
        return;
    // The design lets go of the item before it is deleted. In the opposite order its list would
    // hold a pointer to freed memory.
    document()->stationeryDocument().removeItem(item);
    delete item;
    repaintBoth();
    // Takes the buttons and the properties bar off the item that no longer exists.
    selected(nullptr);
    setModified(true);
}

void MNStationeryViewImpl::delClicked()
{
    if (!m_designLabel->selectedItem())
        return;
    checkpoint(tr("Delete stationery item"));
    deleteSelection();
}

// Asks the design and not the canvas, so the answer is false without a document.
bool MNStationeryViewImpl::canDelete() const
{
    return document() && document()->stationeryDocument().selectedItem();
}

bool MNStationeryViewImpl::canRotate() const
{
    return m_designLabel->selectedItem() != nullptr;
}

bool MNStationeryViewImpl::canMoveToBack() const
{
    MNStationeryDrawingItem *item = m_designLabel->selectedItem();
    return item && !m_designLabel->isBackItem(item);
}

// ---- page options

void MNStationeryViewImpl::showGuidesChanged()
{
    if (!document())
        return;
    // The number of guides is treated as part of the design, so changing it goes on to
    // setModified. The handlers for the start position and the shown page do not do that.
    document()->stationeryDocument().setGuides(m_guidesSpinBox->value());
    m_designLabel->update();
    enableSnap();
    setModified(true);
}

// The number in the box is kept when switching and then cut to the new range, not converted: item
// 25 with three pages becomes page 3.
void MNStationeryViewImpl::updateDisplayType()
{
    m_previewLabel->setDisplayMode(pageMode() ? MNStationeryLabel::PageMode
                                              : MNStationeryLabel::RecordMode);
    updatePreviewControls();
    m_previewLabel->update();
}

void MNStationeryViewImpl::startItemChangedAsynch()
{
    m_startItemTimer->start();
}

void MNStationeryViewImpl::startItemChanged()
{
    if (!document())
        return;
    document()->stationeryDocument().setStartPosition(m_startItemSpinBox->value());
    // Moving the start can change the number of pages. Ten cards on sheets of ten fit on one page
    // from position 1 but reach a second page from position 2.
    updatePreviewControls();
    m_previewLabel->update();
}

void MNStationeryViewImpl::displayRecordAsynch()
{
    m_displayRecordTimer->start();
}

void MNStationeryViewImpl::displayRecord()
{
    if (!document())
        return;
    document()->stationeryDocument().setDisplayedRecord(m_displayForSpinBox->value());
    // Remembers the card itself and not its number, so that it can be found again after guests
    // were added, removed or sorted differently.
    rememberShownCard();
    m_previewLabel->update();
}

void MNStationeryViewImpl::cutMarksChanged()
{
    if (!document())
        return;
    document()->stationeryDocument().setCutMarks(m_cutCheckBox->isChecked());
    m_previewLabel->update();
    setModified(true);
}

// Index 1 is the horizontal fold, 2 the vertical one, and another index means no fold, so the two
// are never set together. Choosing index 2 while only the vertical fold is set returns early and
// makes no undo step.
void MNStationeryViewImpl::changedDrawFold(int index)
{
    // The fold shown already, chosen again: no change.
    if (!document()
        || (document()->stationeryDocument().hFold() == (index == 1)
            && document()->stationeryDocument().vFold() == (index == 2)))
        return;
    document()->stationeryDocument().setFolds(index == 1, index == 2);
    repaintBoth();
    setModified(true);
}

// An unchanged value returns before setModified, which would otherwise add an undo step for
// nothing.
void MNStationeryViewImpl::setBorder(int thickness)
{
    if (!document() || document()->stationeryDocument().borderThickness() == thickness)
        return;
    document()->stationeryDocument().setBorderThickness(thickness);
    repaintBoth();
    setModified(true);
}

// The rgba values are compared because QColor's own comparison also looks at the colour model: the
// same colour given as HSV would count as different there.
void MNStationeryViewImpl::setBorderColour(const QColor &colour)
{
    // A cancelled chooser tells the colour shown: no change.
    if (!document() || document()->stationeryDocument().borderColour().rgba() == colour.rgba())
        return;
    document()->stationeryDocument().setBorderColour(colour);
    repaintBoth();
    setModified(true);
}

void MNStationeryViewImpl::setBackgroundColour(const QColor &colour)
{
    if (!document()
        || document()->stationeryDocument().backgroundColour().rgba() == colour.rgba())
        return;
    document()->stationeryDocument().setBackgroundColour(colour);
    repaintBoth();
    setModified(true);
}

void MNStationeryViewImpl::setFilter(int filter)
{
    if (!document())
        return;
    // The box gives a position in its list, while the design stores the filter code, so the index
    // is converted before the two are compared.
    const int code = MNGuest::filterFromIndex(filter);
    // "Selected..." again may have chosen other guests: the cards follow,
    // yet the filter is the one saved.
    const bool changed = document()->stationeryDocument().filter() != code;
    if (!changed && code != MNGuest::FilterSelected)
        return;
    document()->stationeryDocument().setFilter(code);
    // A different set of guests means different cards, so the texts are marked stale before the
    // counting below.
    document()->setStationeryTextsStale(true);
    updatePreviewControls();
    m_previewLabel->update();
    if (changed)
        setModified(true);
}

void MNStationeryViewImpl::setSortBy(int sortBy)
{
    if (!document() || document()->stationeryDocument().sortBy() == sortBy)
        return;
    document()->stationeryDocument().setSortBy(sortBy);
    document()->setStationeryTextsStale(true);
    // The page number stays where it is after sorting. The card now found there is the one
    // remembered.
    updatePreviewControls();
    m_previewLabel->update();
    setModified(true);
}

void MNStationeryViewImpl::updatePreviewControls()
{
    if (!document())
        return;
    // Must come first. The boxes are filled from the design further down, and a number typed
    // within the last tenth of a second would be overwritten if it were not stored before.
    applyPendingPreviewBoxes();
    keepStartOnTheSheet();
    MNStationeryDocument &d = document()->stationeryDocument();
    const bool page = pageMode();
    const int perPage = page ? d.itemsPerPage() : 1;
    const int records = recordCount();
    // The places skipped before the start position count too. With 25 cards, sheets of 10 and
    // start position 4, 28 places are used, which makes 3 pages. In item mode each card is a page
    // of its own.
    const int pages = stationeryPageCount(records, perPage, d.startPosition(), page);
    const int count = page && records > 0 ? records + d.startPosition() - 1 : records;
    // Without cards there are no pages, and the upper bound is then raised to 1, since std::clamp
    // needs a lower bound that is not above the upper one.
    if (d.displayedRecord() > pages || d.displayedRecord() < 1)
        d.setDisplayedRecord(std::clamp(d.displayedRecord(), 1, std::max(1, pages)));
    // The boxes show what the design holds, whoever changed it last.
    {
        // Blocked because the change of value would start the delay timer, and a running timer is
        // taken to mean that the user has typed something.
        const QSignalBlocker blocker(m_displayForSpinBox);
        // The maximum goes in before the value, as a spin box cuts a value to the range it has at
        // that moment.
        m_displayForSpinBox->setMaximum(std::max(1, pages));
        m_displayForSpinBox->setValue(d.displayedRecord());
        m_displayForSpinBox->setEnabled(pages > 0);
    }
    m_displayForSpinBox->setSuffix(tr(" of %1").arg(m_displayForSpinBox->maximum()));
    m_startItemSpinBox->setEnabled(page && count > 0);
    m_cutCheckBox->setEnabled(page);
    rememberShownCard();
}

// Gives the zero-based index of the first card on the shown page. With 10 places and start
// position 4, page 1 gives 0, because -3 is raised to 0, and page 2 gives 10 - 3 = 7, as page 1
// holds cards 0 to 6. Needs a document; rememberShownCard tests for it.
int MNStationeryViewImpl::firstShownCard() const
{
    const MNStationeryDocument &d = document()->stationeryDocument();
    if (!pageMode())
        return d.displayedRecord() - 1;
    return std::max(0, (d.displayedRecord() - 1) * d.itemsPerPage() - (d.startPosition() - 1));
}

// Keeps the start position between 1 and the number of places on a sheet: position 9 becomes 8
// when the layout changes to 8 places. The box is blocked for the same reason as the page box, and
// its maximum is again set before its value.
void MNStationeryViewImpl::keepStartOnTheSheet()
{
    if (!document())
        return;
    MNStationeryDocument &d = document()->stationeryDocument();
    const int places = std::max(1, d.itemsPerPage());
    if (d.startPosition() < 1 || d.startPosition() > places)
        d.setStartPosition(std::clamp(d.startPosition(), 1, places));
    const QSignalBlocker blocker(m_startItemSpinBox);
    m_startItemSpinBox->setMaximum(places);
    m_startItemSpinBox->setValue(d.startPosition());
}

void MNStationeryViewImpl::rememberShownCard()
{
    // While a card is still to be looked for, the one kept must not be replaced by whatever now
    // stands at the old position.
    if (!document() || m_shownCardToFollow)
        return;
    m_shownCard = document()->stationeryRecordId(firstShownCard());
    // Stored along with the id so that followShownCard does not look for the card in a different
    // plan.
    m_shownCardPlan = document()->id();
}

// Moves the displayed number to where the remembered card stands now. The callers run
// updatePreviewControls afterwards, which cuts the number to the range and fills the boxes.
void MNStationeryViewImpl::followShownCard()
{
    m_shownCardToFollow = false;
    if (!document() || m_shownCard.isEmpty() || m_shownCardPlan != document()->id())
        return;
    // A page or item just typed is the one to show.
    const bool typed = m_displayRecordTimer && m_displayRecordTimer->isActive();
    // Whether something was typed has to be asked before this call, as it stops the timer. It also
    // stores a newly typed start position, which the calculation below uses.
    applyPendingPreviewBoxes();
    if (typed)
        return;
    // Negative when the plan has no such card any more; the displayed number then stays as it is.
    const int at = document()->stationeryRecordOfId(m_shownCard);
    if (at < 0)
        return;
    MNStationeryDocument &d = document()->stationeryDocument();
    // The reverse of firstShownCard. With start position 4 and 10 places, card 7 gives (7 + 3) /
    // 10 + 1 = page 2, and card 6 gives 9 / 10 + 1 = page 1 by integer division. In item mode card
    // 7 is simply item 8.
    d.setDisplayedRecord(
            pageMode() ? (at + d.startPosition() - 1) / std::max(1, d.itemsPerPage()) + 1 : at + 1);
}

// Stores what the boxes hold without waiting for the delay. Stopping each timer keeps the value
// from being handled a second time, and the timer that is not running leaves its part of the
// design untouched.
void MNStationeryViewImpl::applyPendingPreviewBoxes()
{
    if (!document())
        return;
    MNStationeryDocument &d = document()->stationeryDocument();
    if (m_startItemTimer && m_startItemTimer->isActive()) {
        m_startItemTimer->stop();
        d.setStartPosition(m_startItemSpinBox->value());
    }
    if (m_displayRecordTimer && m_displayRecordTimer->isActive()) {
        m_displayRecordTimer->stop();
        d.setDisplayedRecord(m_displayForSpinBox->value());
    }
}

// The typed numbers are discarded, not stored. The boxes themselves show them until
// updatePreviewControls fills them from the design again.
void MNStationeryViewImpl::dropPendingPreviewBoxes()
{
    if (m_startItemTimer)
        m_startItemTimer->stop();
    if (m_displayRecordTimer)
        m_displayRecordTimer->stop();
}

// ---- MNPrintable

QBrush MNStationeryViewImpl::backgroundBrush() const
{
    return document() ? QBrush(document()->stationeryDocument().backgroundColour())
                      : QBrush(Qt::white);
}

// The size and scale passed in are not used, as the number of pages follows from the cards and the
// sheet layout. The pages are reported as one row, and either pointer may be null. Without a
// document the result is 0 and the pointers are not written to.
int MNStationeryViewImpl::pagesForScale(int, int, double, int *across, int *down) const
{
    if (!document())
        return 0;
    const MNStationeryDocument &d = document()->stationeryDocument();
    const bool page = pageMode();
    const int pages = stationeryPageCount(recordCount(), page ? d.itemsPerPage() : 1,
                                          d.startPosition(), page);
    if (across)
        *across = pages;
    if (down)
        *down = 1;
    return pages;
}

void MNStationeryViewImpl::render(int pageWidth, int pageHeight, double, bool, int hAdjust,
                                  int vAdjust, int page, QPainter *painter)
{
    painter->save();
    if (pageWidth > 0 && pageHeight > 0) {
        painter->setBackground(backgroundBrush());
        // The whole paper is filled before the painter is moved, so the background stays put and
        // an adjustment leaves no bare strip at the edge.
        painter->fillRect(QRect(0, 0, pageWidth, pageHeight), backgroundBrush());
        // Moved, the sheet's cards stay whole on the paper: a card pushed
        // past its edge would lose its guest.
        if (document() && (hAdjust != 0 || vAdjust != 0)) {
            const MNStationeryDocument &d = document()->stationeryDocument();
            // Device units for each unit of the sheet. A sheet without width gives 0 here in place
            // of a division by zero.
            const double perWidth = d.pageWidth() > 0.0 ? pageWidth / d.pageWidth() : 0.0;
            const double perHeight = d.pageHeight() > 0.0 ? pageHeight / d.pageHeight() : 0.0;
            const int across = std::max(1, d.itemsAcross());
            const int down = std::max(1, d.itemsDown());
            // The gaps lie between the cards, so there is one fewer than there are cards: two
            // cards 90 wide with a gap of 5 take up 185.
            const double wide = across * d.itemWidth() + (across - 1) * d.hGap();
            const double high = down * d.itemHeight() + (down - 1) * d.vGap();
            // The margin and the size of the block of cards are converted to device units first,
            // the same units as the adjustment and the paper size.
            painter->translate(MNPrintPages::heldAdjustment(hAdjust, d.leftMargin() * perWidth,
                                                            wide * perWidth, pageWidth),
                               MNPrintPages::heldAdjustment(vAdjust, d.topMargin() * perHeight,
                                                            high * perHeight, pageHeight));
        }
        // The canvas that draws the pages is the one on the Preview tab, so its mode is noted here
        // and put back after drawing.
        const int mode = m_previewLabel->displayMode();
        // The renderer works on whole pages; the canvas is put back unpainted.
        if (mode != MNStationeryLabel::PageMode)
            m_previewLabel->setDisplayMode(MNStationeryLabel::PageMode);
        m_previewLabel->render(painter, pageWidth, pageHeight, true, page);
        if (mode != MNStationeryLabel::PageMode)
            m_previewLabel->setDisplayMode(mode);
    }
    painter->restore();
}

QRectF MNStationeryViewImpl::printRect() const
{
    if (!document())
        return QRectF();
    const MNStationeryDocument &d = document()->stationeryDocument();
    // The sheet size from the design, rounded to whole units and without margins. Without a
    // document the rectangle is empty.
    return QRectF(0, 0, stationeryRound(d.pageWidth()), stationeryRound(d.pageHeight()));
}

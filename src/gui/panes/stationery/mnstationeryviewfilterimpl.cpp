/*
 * Builds the bar for the design-wide settings and moves them both ways between controls and
 * design. User changes go from the controls' signals to the slots of the view, while
 * loadFromDesign copies a design into the controls with signals blocked. The open and layout
 * buttons call the view and carry on only when it reports success. Balloon tips, some timed and
 * some following an action, point to a next step. The view is not created here and may be null, so
 * its uses are guarded.
 */
#include "mnstationeryviewfilterimpl.h"

#include "mnballoontips.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnsharedwidgets.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnstationerydocument.h"
#include "mnstationerylabel.h"
#include "mnstationeryviewimpl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Works on a copy of the palette and sets the background role in every colour group, so the button
// shows the colour in the disabled state as well.
void setButtonColour(MNColourButton *button, const QColor &colour)
{
    QPalette pal = button->palette();
    pal.setColor(QPalette::All, button->backgroundRole(), colour);
    button->setPalette(pal);
}

// Makes an icon button owned by parent. It takes the focus by Tab but not by a click, so using it
// with the mouse leaves the focus where it was.
QPushButton *barButton(QWidget *parent, const char *name, const QString &icon,
                       const QString &toolTip)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setToolTip(toolTip);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Ties the label to its control, which must already exist; the constructor therefore creates the
// controls before it fills the rows.
QLabel *buddyLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Creates both rows, fills the lists, connects its own slots, then the view, and sets the starting
// states last. The second row starts hidden until the reveal button asks for it.
MNStationeryViewFilterImpl::MNStationeryViewFilterImpl(QWidget *parent, MNStationeryViewImpl *view)
    : QWidget(parent)
{
    setWindowTitle(tr("Stationery"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    auto *first = new QHBoxLayout;
    first->setSpacing(6);
    outer->addLayout(first);

    m_revealButton = new MNRevealButton(this);
    m_revealButton->setObjectName(QStringLiteral("m_revealButton"));
    m_revealButton->setFocusPolicy(Qt::StrongFocus);
    m_openButton = barButton(this, "m_openButton", QStringLiteral(":/pngs/stationery_open_32.png"),
                             tr("Load stationery design from file."));
    m_pageLayoutButton = barButton(this, "m_pageLayoutButton",
                                   QStringLiteral(":/pngs/stationery_layout_32.png"),
                                   tr("Change stationery dimensions/layout."));
    m_saveButton = barButton(this, "m_saveButton", QStringLiteral(":/pngs/stationery_save_32.png"),
                             tr("Save stationery design to file."));
    m_perComboBox = new QComboBox(this);
    m_perComboBox->setObjectName(QStringLiteral("m_perComboBox"));
    // The order matters: the index is the design's item-per value, so 0 is guest, 1 is group and 2
    // is table wherever currentIndex is compared.
    m_perComboBox->addItems({ tr("Guest"), tr("Group"), tr("Table") });
    m_perComboBox->setToolTip(tr("Display a stationery item per guest, per group or per table."));
    m_filterComboBox = new QComboBox(this);
    m_filterComboBox->setObjectName(QStringLiteral("m_filterComboBox"));
    m_filterComboBox->setToolTip(tr("Which guests to display."));
    m_sortByComboBox = new QComboBox(this);
    m_sortByComboBox->setObjectName(QStringLiteral("m_sortByComboBox"));
    // loadFromDesign uses the design's sort value directly as the index, so these entries must
    // keep their order.
    m_sortByComboBox->addItems({ tr("Guest/Group"), tr("Table+seat") });
    m_sortByComboBox->setMinimumWidth(90);
    m_sortByComboBox->setToolTip(tr("Order stationery by guest/group name or table+seat."));

    first->addWidget(m_revealButton);
    first->addStretch(1);
    auto *fileButtons = new QHBoxLayout;
    fileButtons->setSpacing(0);
    fileButtons->addWidget(m_openButton);
    fileButtons->addWidget(m_pageLayoutButton);
    fileButtons->addWidget(m_saveButton);
    first->addLayout(fileButtons);
    first->addWidget(buddyLabel(this, "m_stationeryPerLabel", tr("Item per:"), m_perComboBox));
    first->addWidget(m_perComboBox);
    first->addWidget(buddyLabel(this, "m_filterLabel", tr("For:"), m_filterComboBox));
    first->addWidget(m_filterComboBox);
    first->addWidget(buddyLabel(this, "label", tr("Sort by:"), m_sortByComboBox));
    first->addWidget(m_sortByComboBox);
    first->addStretch(1);

    // A widget of its own for the second row, so that reveal can show or hide all its controls in
    // one call.
    m_revealWidget = new QWidget(this);
    m_revealWidget->setObjectName(QStringLiteral("m_revealWidget"));
    auto *second = new QHBoxLayout(m_revealWidget);
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(6);
    m_foldComboBox = new QComboBox(m_revealWidget);
    m_foldComboBox->setObjectName(QStringLiteral("m_foldComboBox"));
    // Index 0, 1 and 2 are set by loadFromDesign from the two fold flags; a new entry or order has
    // to be matched there.
    m_foldComboBox->addItems({ tr("No"), tr("Horizontal"), tr("Vertical") });
    m_foldComboBox->setToolTip(tr("Optionally show fold lines on each item."));
    m_thicknessSpinBox = new QSpinBox(m_revealWidget);
    m_thicknessSpinBox->setObjectName(QStringLiteral("m_thicknessSpinBox"));
    // One step is half a millimetre, so 3 means 1.5 mm and the maximum of 99 means 49.5 mm.
    m_thicknessSpinBox->setRange(0, 99);
    m_thicknessSpinBox->setToolTip(tr("Item border thickness (in units of half mm)."));
    m_borderColourButton = new MNColourButton(m_revealWidget);
    m_borderColourButton->setObjectName(QStringLiteral("m_borderColourButton"));
    m_borderColourButton->setToolTip(tr("Choose a border colour."));
    m_backgroundColourButton = new MNColourButton(m_revealWidget);
    m_backgroundColourButton->setObjectName(QStringLiteral("m_backgroundColourButton"));
    m_backgroundColourButton->setToolTip(tr("Choose a background colour."));
    for (MNColourButton *b : { m_borderColourButton, m_backgroundColourButton }) {
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->setMinimumSize(30, 20);
        b->setFocusPolicy(Qt::TabFocus);
    }
    second->addStretch(1);
    second->addWidget(buddyLabel(m_revealWidget, "m_foldLabel", tr("Fold:"), m_foldComboBox));
    second->addWidget(m_foldComboBox);
    second->addWidget(buddyLabel(m_revealWidget, "m_borderLabel", tr("Border thickness:"),
                                 m_thicknessSpinBox));
    second->addWidget(m_thicknessSpinBox);
    second->addWidget(buddyLabel(m_revealWidget, "m_borderColourLabel", tr("Border colour:"),
                                 m_borderColourButton));
    second->addWidget(m_borderColourButton);
    second->addWidget(buddyLabel(m_revealWidget, "m_backgroundColourLabel",
                                 tr("Background colour:"), m_backgroundColourButton));
    second->addWidget(m_backgroundColourButton);
    second->addStretch(1);
    outer->addWidget(m_revealWidget);

    // Each call puts the second widget after the first, so the chain has to be built from front to
    // back. It runs on from the sort list into the second row, whose controls Tab skips while they
    // are hidden.
    setTabOrder(m_revealButton, m_openButton);
    setTabOrder(m_openButton, m_pageLayoutButton);
    setTabOrder(m_pageLayoutButton, m_saveButton);
    setTabOrder(m_saveButton, m_perComboBox);
    setTabOrder(m_perComboBox, m_filterComboBox);
    setTabOrder(m_filterComboBox, m_sortByComboBox);
    setTabOrder(m_sortByComboBox, m_foldComboBox);
    setTabOrder(m_foldComboBox, m_thicknessSpinBox);
    setTabOrder(m_thicknessSpinBox, m_borderColourButton);
    setTabOrder(m_borderColourButton, m_backgroundColourButton);

    m_filterComboBox->addItems(MNGuest::filterNames());
    // Filter codes and list positions are two numberings; filterToIndex turns a code into a
    // position, and filterFromIndex goes back.
    m_filterComboBox->setCurrentIndex(MNGuest::filterToIndex(4));

    connect(m_revealButton, &MNRevealButton::reveal, this, &MNStationeryViewFilterImpl::reveal);
    connect(m_openButton, &QPushButton::clicked, this, &MNStationeryViewFilterImpl::openStationery);
    connect(m_pageLayoutButton, &QPushButton::clicked, this,
            &MNStationeryViewFilterImpl::pageLayout);
    connect(m_saveButton, &QPushButton::clicked, this, &MNStationeryViewFilterImpl::saveStationery);
    // Connected before setView below. Qt calls slots in the order of connection, so on a new
    // choice updateFromPerCombo, and with it any request for a selection, runs before the view's
    // own slot. The same holds for the filter list.
    connect(m_perComboBox, &QComboBox::activated, this,
            &MNStationeryViewFilterImpl::updateFromPerCombo);
    connect(m_filterComboBox, &QComboBox::activated, this,
            &MNStationeryViewFilterImpl::updateFromFilterCombo);

    setView(view);
    {
        const QSignalBlocker blocker(this);
        setUpdatesEnabled(false);
        m_revealWidget->hide();
        setUpdatesEnabled(true);
    }
    setButtonColour(m_borderColourButton, Qt::black);
    setButtonColour(m_backgroundColourButton, Qt::white);
    m_borderColourButton->setShowAlpha(false);
    m_backgroundColourButton->setShowAlpha(false);
    // Comes after the lists are filled, since the widths depend on the entries.
    for (QComboBox *combo : { m_perComboBox, m_filterComboBox, m_sortByComboBox, m_foldComboBox })
        fitComboWidthToItems(combo);
    // The item-per list stands at 0 here, so both the filter and the sort list start enabled.
    updateComboStates();

    // The page layout dialog comes with the layout library; until then the
    // button is off.
    MNShellServices *shell = shellServices();
    m_pageLayoutButton->setEnabled(shell
                                   && shell->isDialogAvailable(MNShellDialog::StationeryLayout));
}

// Null is allowed and leaves the bar without a view: nothing is connected, and the file buttons
// then do nothing.
void MNStationeryViewFilterImpl::setView(MNStationeryViewImpl *view)
{
    m_view = view;
    if (view)
        connectView();
}

// Needs m_view set. Signals go straight to the view's slots. The lists use activated, which only a
// user's choice emits, whereas valueChanged of the spin box also fires for setValue from code, so
// loadFromDesign has to block it.
void MNStationeryViewFilterImpl::connectView()
{
    connect(m_foldComboBox, &QComboBox::activated, m_view, &MNStationeryViewImpl::changedDrawFold);
    connect(m_backgroundColourButton, &MNColourButton::colourChanged, m_view,
            &MNStationeryViewImpl::setBackgroundColour);
    connect(m_thicknessSpinBox, &QSpinBox::valueChanged, m_view, &MNStationeryViewImpl::setBorder);
    connect(m_borderColourButton, &MNColourButton::colourChanged, m_view,
            &MNStationeryViewImpl::setBorderColour);
    connect(m_perComboBox, &QComboBox::activated, m_view,
            &MNStationeryViewImpl::perGuestOrGroupChanged);
    connect(m_filterComboBox, &QComboBox::activated, m_view, &MNStationeryViewImpl::setFilter);
    connect(m_sortByComboBox, &QComboBox::activated, m_view, &MNStationeryViewImpl::setSortBy);
}

// Guest (0) leaves both lists on, group (1) only the filter, table (2) neither. Call it after
// setting the item-per list from code, because no signal does so then.
void MNStationeryViewFilterImpl::updateComboStates()
{
    m_filterComboBox->setEnabled(m_perComboBox->currentIndex() < 2);
    m_sortByComboBox->setEnabled(m_perComboBox->currentIndex() == 0);
}

// "Selected..." asks which guests (per guest) or which groups (per group);
// per table the filter is off.
void MNStationeryViewFilterImpl::updateFromFilterCombo()
{
    const int per = m_perComboBox->currentIndex();
    // Code 9 is the "Selected..." entry. The position is translated first, as the code is not the
    // row number. The argument is true for guests and false for groups.
    if (per < 2 && MNGuest::filterFromIndex(m_filterComboBox->currentIndex()) == 9) {
        if (MNShellServices *shell = shellServices())
            shell->updateSelectionFromDlg(per == 0);
    }
}

// With "Selected..." still chosen, a switch from guest to group asks again, this time for groups,
// because the earlier choice was of the other kind.
void MNStationeryViewFilterImpl::updateFromPerCombo()
{
    updateFromFilterCombo();
    updateComboStates();
}

void MNStationeryViewFilterImpl::reveal(bool show)
{
    // Painting is off while the row appears or goes, so the change of layout shows in one step.
    setUpdatesEnabled(false);
    m_revealWidget->setVisible(show);
    setUpdatesEnabled(true);
}

// Clears the view, sets the controls, then has the view refresh. The blocker lasts to the end of
// the function, so the view's own signals stay blocked during the refresh too.
void MNStationeryViewFilterImpl::loadFromDesign(const MNStationeryDocument &design)
{
    MNSignalBlocker blocker;
    if (m_view) {
        blocker.add(m_view);
        m_view->clearView();
    }
    blocker.add(m_perComboBox);
    m_perComboBox->setCurrentIndex(design.itemPer());
    blocker.add(m_filterComboBox);
    // The filter is the one list value that needs translating; item-per and sort values are list
    // positions already.
    m_filterComboBox->setCurrentIndex(MNGuest::filterToIndex(design.filter()));
    blocker.add(m_sortByComboBox);
    m_sortByComboBox->setCurrentIndex(design.sortBy());
    blocker.add(m_foldComboBox);
    // The list can show one fold only, and horizontal wins: both flags set gives 1, vertical alone
    // 2, none 0.
    m_foldComboBox->setCurrentIndex(design.hFold() ? 1 : design.vFold() ? 2 : 0);
    blocker.add(m_thicknessSpinBox);
    m_thicknessSpinBox->setValue(design.borderThickness());
    // The guides and cut mark controls belong to the view, but hold design settings too, so they
    // are loaded here under the same blocking.
    if (m_view) {
        blocker.add(m_view->m_guidesSpinBox);
        m_view->m_guidesSpinBox->setValue(design.guides());
        blocker.add(m_view->m_cutCheckBox);
        m_view->m_cutCheckBox->setChecked(design.cutMarks());
    }
    blocker.add(m_borderColourButton);
    setButtonColour(m_borderColourButton, design.borderColour());
    blocker.add(m_backgroundColourButton);
    setButtonColour(m_backgroundColourButton, design.backgroundColour());
    if (m_view)
        m_view->setUnits(design.units());
    // The item-per list was set from code, so the enabled states have to be brought up to date by
    // hand.
    updateComboStates();
    // Last, so that the view refreshes with all controls already holding the new design.
    if (m_view)
        m_view->refreshAfterLoad();
}

// Stops without touching the controls when openDesign returns false. When it returns true, the
// view must have a document, which is read without a further test.
void MNStationeryViewFilterImpl::openStationery()
{
    if (!m_view || !m_view->openDesign())
        return;
    loadFromDesign(m_view->document()->stationeryDocument());
    // Comes after the controls are filled, so a mark set while loading does not stay on a design
    // just opened.
    m_view->setModified(false);
    // The same key as in checkForLoadStationeryBalloonTip: having opened a design, the user no
    // longer needs that tip.
    markBalloonTipDone(QStringLiteral("load_stationery"));
    checkForLayoutStationeryBalloonTip();
}

void MNStationeryViewFilterImpl::pageLayout()
{
    // The tip to save follows only when editPageLayout returns true.
    if (m_view && m_view->editPageLayout())
        checkForSaveStationeryBalloonTip();
}

void MNStationeryViewFilterImpl::saveStationery()
{
    if (m_view)
        m_view->saveDesign();
}

// Starts both timers on each show event. The load tip is due after 1000 and is given 10000, and
// together they make the 11000 of the text tip, so the two do not overlap. With this as context,
// the timers do nothing once the bar is destroyed.
void MNStationeryViewFilterImpl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QTimer::singleShot(1000, this, &MNStationeryViewFilterImpl::checkForLoadStationeryBalloonTip);
    QTimer::singleShot(11000, this,
                       &MNStationeryViewFilterImpl::checkForTextStationeryBalloonTip);
}

void MNStationeryViewFilterImpl::checkForLoadStationeryBalloonTip()
{
    showBalloonTip(m_openButton, QStringLiteral("load_stationery"),
                   tr("Load stationery templates"),
                   tr("Click this button to load templates for place cards and other "
                      "stationery."),
                   QString(), 10000);
}

void MNStationeryViewFilterImpl::checkForLayoutStationeryBalloonTip()
{
    // The constructor disables the button when the layout dialog is not available, and a tip to
    // click it would then lead nowhere.
    if (!m_pageLayoutButton->isEnabled())
        return;
    showBalloonTip(m_pageLayoutButton, QStringLiteral("layout_stationery"),
                   tr("Change stationery layout"),
                   tr("Click this button to change stationery layout/dimensions."), QString(),
                   10000);
}

void MNStationeryViewFilterImpl::checkForSaveStationeryBalloonTip()
{
    showBalloonTip(m_saveButton, QStringLiteral("save_stationery"), tr("Save stationery design"),
                   tr("Click this button to save the stationery design as a template."),
                   QString(), 10000);
}

// Runs long after the bar was shown, so it reads the state afresh: no tip without a view or
// document, or once the design holds an item of any kind. The tip points at a button of the view,
// not of this bar.
void MNStationeryViewFilterImpl::checkForTextStationeryBalloonTip()
{
    if (!m_view || !m_view->document()
        || !m_view->document()->stationeryDocument().items().isEmpty())
        return;
    showBalloonTip(m_view->m_textButton, QStringLiteral("add_stationery_text"), tr("Add text"),
                   tr("Click this button to add text to your stationery design."), QString(),
                   10000);
}

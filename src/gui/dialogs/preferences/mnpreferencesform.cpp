/*
 * Builds the whole widget tree of the Preferences dialog in code. Small file-local templates and
 * functions create each widget, give it an object name and a tool tip, and hand it back. setupUi
 * stores most of those pointers in members and places them in layouts, one tab page after another.
 * It makes no signal connections and reads no stored settings, so the controls hold only starting
 * values when it returns. Several combo boxes, labels and tables are also left unfilled. Qt parent
 * ownership deletes the widgets together with the dialog.
 */
#include "mnpreferencesform.h"

#include "mntitlestable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every helper that makes a control goes through here, so naming and tips are handled in one
// place. T needs a constructor taking just a parent widget. The parent owns the result, so callers
// must not delete it. The object name is the key that findChild and style sheet selectors use,
// which means renaming a string can break lookups even though the member still compiles.
template<typename T> T *prefsNamed(QWidget *parent, const char *name, const QString &tip = QString())
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    // An omitted tip arrives as an empty QString and leaves the widget's tool tip untouched. The
    // "Default display name format" edit relies on this, passing QString() for its tip.
    if (!tip.isEmpty())
        widget->setToolTip(tip);
    return widget;
}

// T appears only in the return type, so it cannot be deduced and each call has to spell it out, as
// in prefsButton<QCheckBox>. It suits any class with setText(QString): check boxes, radio buttons,
// push buttons and tool buttons all pass through it. The text must arrive already translated,
// because these free functions have no tr of their own.
template<typename T>
T *prefsButton(QWidget *parent, const char *name, const QString &text, const QString &tip = QString())
{
    T *button = prefsNamed<T>(parent, name, tip);
    // For Qt buttons, setText also replaces the shortcut: an ampersand in the text defines a new
    // one and its absence clears the old one. Code that wants an explicit shortcut therefore has
    // to set it after this call.
    button->setText(text);
    return button;
}

// Items get no user data, so a choice can be identified only by its index or its translated text.
// List order therefore matters: inserting or moving an entry changes what a given index means.
// Filling an empty combo also makes the first entry current, so index 0 is the starting choice.
QComboBox *prefsCombo(QWidget *parent, const char *name, const QStringList &items,
                      const QString &tip = QString())
{
    auto *combo = prefsNamed<QComboBox>(parent, name, tip);
    combo->addItems(items);
    return combo;
}

// The step affects only the arrows, the wheel and the up and down keys; any whole number inside
// the range can still be typed. With 10 to 99999 and a step of 5, the arrows go 10, 15, 20, yet 12
// is accepted when typed.
QSpinBox *prefsSpin(QWidget *parent, const char *name, int minimum, int maximum, int step,
                    const QString &suffix, const QString &tip)
{
    auto *spin = prefsNamed<QSpinBox>(parent, name, tip);
    // A new QSpinBox holds 0, and setRange pulls the value into the new bounds. A minimum of 10
    // therefore leaves the box at 10, while a minimum of 0 leaves it at 0.
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    // The suffix is display text only: value() still returns the bare number. An empty suffix
    // shows nothing after it.
    spin->setSuffix(suffix);
    return spin;
}

// Shared look for the buttons beside the title and suffix tables: a 24 pixel icon with its text
// underneath and a common minimum width, so that short captions such as "Up" do not give narrower
// buttons than the rest.
QToolButton *prefsToolButton(QWidget *parent, const char *name, const QString &text,
                             const QString &icon, const QString &tip, const QKeySequence &key)
{
    auto *button = prefsButton<QToolButton>(parent, name, text, tip);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Has to come after prefsButton, whose setText call would overwrite the key. For "&Add" the
    // mnemonic already gives Alt+A where mnemonics are enabled, but "Del" has no ampersand and
    // depends entirely on the key passed here. The explicit key also covers macOS, where mnemonics
    // are off by default.
    button->setShortcut(key);
    button->setMinimumWidth(48);
    return button;
}

// Returns a page without a layout, so each caller must install one. A tab's index is simply the
// order of these calls: General is 0, Auto assign 1, Proximities 2, Names 3, Titles 4, and so on
// up to Transfer at 10. Moving a block in setupUi changes the indexes after it, which matters to
// any code that selects a tab by number.
QWidget *prefsPage(QTabWidget *tabs, const char *name, const QString &caption)
{
    auto *page = new QWidget(tabs);
    page->setObjectName(QLatin1String(name));
    // addTab moves the page into the tab widget's internal stack, so from then on its
    // parentWidget() is that stack and not the tab widget itself.
    tabs->addTab(page, caption);
    return page;
}

} // namespace

// Call once, on a dialog that has no layout yet, and before anything touches the member pointers,
// since they are assigned here. A second call would create a duplicate set of widgets and point
// the members at those. Each tab has its own braces so that short names such as p, grid, r and row
// can be reused without leaking into the next tab.
void MNPreferencesForm::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("MNPreferencesDlg"));
    // Qt shows the [*] marker as a modified sign while the window's modified flag is set and hides
    // it otherwise. Translations have to keep the marker, or setWindowModified has no place to
    // show the change.
    dialog->setWindowTitle(tr("Preferences[*]"));
    dialog->setWindowIcon(QIcon(QStringLiteral(":/pngs/prefs_32.png")));
    dialog->resize(611, 606);
    // Passing the dialog to the constructor installs this as its top-level layout. Qt refuses a
    // second layout on the same widget, which is one reason the dialog must arrive without one.
    auto *outer = new QVBoxLayout(dialog);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    m_tabWidget = prefsNamed<QTabWidget>(dialog, "m_tabWidget");
    outer->addWidget(m_tabWidget);
    m_buttonBox = prefsNamed<QDialogButtonBox>(dialog, "m_buttonBox");
    // Qt picks the order and wording of these buttons to suit the platform. The box only emits
    // accepted, rejected and helpRequested; it does not close the dialog itself, so those signals
    // have to be connected by the code that uses this form.
    m_buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                    | QDialogButtonBox::Help);
    outer->addWidget(m_buttonBox);

    // General
    {
        // p is a short alias for the page, while the member keeps the page reachable after setupUi
        // returns. The other tabs follow the same pattern.
        QWidget *p = m_generalTab = prefsPage(m_tabWidget, "m_generalTab", tr("General"));
        auto *grid = new QGridLayout(p);
        int r = 0;
        // Takes the member pointer by reference, so the new check box is stored in the field and
        // placed in the grid in one call. The row counter r is captured by reference too, so the
        // order of calls is the order on screen. Each box spans both columns because it carries
        // its own text; the six calls fill rows 0 to 5.
        const auto check = [&](QCheckBox *&box, const char *name, const QString &text,
                               const QString &tip) {
            box = prefsButton<QCheckBox>(p, name, text, tip);
            grid->addWidget(box, r++, 0, 1, 2);
        };
        check(m_showToolTipsCheckBox, "m_showToolTipsCheckBox", tr("show tool t&ips"),
              tr("Show tool tips (like this one)."));
        check(m_toolbarTextCheckBox, "m_toolbarTextCheckBox", tr("tool bar text"),
              tr("Show text under icons in toolbars."));
        check(m_hideCommonActionsCheckBox, "m_hideCommonActionsCheckBox",
              tr("hide open/recent/save tool bar icons"),
              tr("Hide open, recent and save actions in the tool bar."));
        check(m_exportFloorPlanLargestCheckBox, "m_exportFloorPlanLargestCheckBox",
              tr("&export image as large as possible"),
              tr("Check to export/copy floor and table plan images as large as possible, up to "
                 "a maximum of 4096x4096 pixels. Otherwise they will be exported at standard "
                 "size (seat=100 pixels)."));
        check(m_useNativeFileDialogsCheckBox, "m_useNativeFileDialogsCheckBox",
              tr("use native file open/save windows"),
              tr("Uncheck this to use non-native (Qt) file open/save windows. We recommend you "
                 "keep this checked unless advised by technical support. "));
        check(m_fileLockingCheckBox, "m_fileLockingCheckBox",
              tr("allow file loc&king (for multi-user access)"),
              tr("Allow plan file to be locked for writing when opened."));
        // Adds a label and control pair on the next free row, carrying on from the same counter as
        // the check boxes, so the first pair lands on row 6. The control must already exist. Pass
        // labelOut only when the label itself has to be reached later, for example to hide it
        // together with its control.
        const auto row = [&](const QString &label, QWidget *control, QLabel **labelOut = nullptr) {
            auto *l = new QLabel(label, p);
            // The buddy link lets an ampersand in the label text, including one added by a
            // translation, move the keyboard focus to the control.
            l->setBuddy(control);
            if (labelOut)
                *labelOut = l;
            // The label uses r unchanged and the control's line increments it afterwards.
            // Incrementing on both lines would put the control one row below its label.
            grid->addWidget(l, r, 0);
            grid->addWidget(control, r++, 1);
        };
        // Both icon size combos share this list, so an index means the same in each: 0 small, 1
        // medium, 2 large.
        const QStringList sizes = { tr("Small"), tr("Medium"), tr("Large") };
        m_toolbarIconSizeComboBox = prefsCombo(p, "m_toolbarIconSizeComboBox", sizes,
                                               tr("The size of icons to use for the toolbar."));
        row(tr("Tool bar icon size:"), m_toolbarIconSizeComboBox);
        m_buttonIconSizeComboBox = prefsCombo(p, "m_buttonIconSizeComboBox", sizes,
                                              tr("The size of icons to use for the icon buttons."));
        row(tr("Button icon size:"), m_buttonIconSizeComboBox);
        m_checkForPlanUpdatedCombo = prefsCombo(
                p, "m_checkForPlanUpdatedCombo",
                { tr("Do nothing"), tr("Prompt to reload plan"), tr("Reload plan without prompting") },
                tr("What to do when a read-only plan file is updated."));
        row(tr("When read-only plan updated:"), m_checkForPlanUpdatedCombo,
            &m_checkForPlanUpdatedLabel);
        // Valid only after the row call above, which fills the label pointer through its third
        // argument. The same order applies to m_winStyleLabel further down.
        m_checkForPlanUpdatedLabel->setObjectName(QStringLiteral("m_checkForPlanUpdatedLabel"));
        m_startOpenComboBox = prefsCombo(
                p, "m_startOpenComboBox",
                { tr("Don't open anything"), tr("Show 'Most recent' window"), tr("Open last plan") },
                tr("File opening behaviour at start-up."));
        row(tr("At start-up:"), m_startOpenComboBox);
        m_defaultUnitsComboBox = prefsCombo(p, "m_defaultUnitsComboBox", { tr("Metres"), tr("Feet") },
                                            tr("Default units for new plans."));
        row(tr("Default units:"), m_defaultUnitsComboBox);
        // Created with prefsNamed and not prefsCombo, so it starts without entries and has a
        // current index of -1 until someone fills it. The mouse wheel and preferences location
        // combos on this tab start the same way.
        m_winStyleCombo = prefsNamed<QComboBox>(p, "m_winStyleCombo",
                                                tr("User interface styling. The 'Fusion' style is "
                                                   "generally recommended, \nespecially with "
                                                   "Windows dark mode."));
        row(tr("User interface style:"), m_winStyleCombo, &m_winStyleLabel);
        m_winStyleLabel->setObjectName(QStringLiteral("m_winStyleLabel"));
        // The limits keep the margin between 0 and 25 percent, with 0 as the starting value. The
        // number is a percentage, not pixels, and value() returns it without the sign.
        m_imageMarginSpinBox = prefsSpin(
                p, "m_imageMarginSpinBox", 0, 25, 1, QStringLiteral(" %"),
                tr("Empty margin to add around exported/copied floor/table plan images."));
        row(tr("Export/copy image margin:"), m_imageMarginSpinBox);
        m_mouseWheelComboBox = prefsNamed<QComboBox>(
                p, "m_mouseWheelComboBox",
                tr("Mouse wheel behaviour for the Floor Plan and Table Plan panes."));
        row(tr("Floor/Table Plan pane mouse wheel behaviour:"), m_mouseWheelComboBox);
        // The entries get narrower and then widen again: index 0 lists four statuses, 1 lists
        // three, 2 lists two, and 3 is "any". A larger index therefore does not mean a stricter
        // rule, so compare for specific values and not with less-than or greater-than.
        m_allowAssignmentCombo = prefsCombo(p, "m_allowAssignmentCombo",
                                            { tr("Unset, Sent, Accepted, Arrived"),
                                              tr("Sent, Accepted, Arrived"),
                                              tr("Accepted, Arrived"), tr("any") },
                                            tr("Set what RSVP status seat assignment is allowed for,"));
        row(tr("Allow seat assignment with RSVP:"), m_allowAssignmentCombo);
        m_stampUserLineEdit = prefsNamed<QLineEdit>(
                p, "m_stampUserLineEdit",
                tr("The user name to include when adding date/time stamped notes to 'Notes' "
                   "felds. Can be left empty."));
        row(tr("User name for stamp:"), m_stampUserLineEdit);
        // Index 0 keeps the system scaling, 1 rounds up and 2 rounds down. The tip is HTML, so a
        // translation has to keep its tags balanced to display properly.
        m_uiScalingComboBox = prefsCombo(
                p, "m_uiScalingComboBox", { tr("Standard"), tr("Round up"), tr("Round down") },
                tr("<html><head/><body><p>This setting controls how user interface scaling is "
                   "handled. This typically effects high resolution displays, such as 4K and Mac "
                   "Retina displays. If your operating system scaling is set to 100%, then this "
                   "setting will have no effect. </p><p><span style=\" font-weight:700;\">"
                   "Standard</span> keeps the operating system scaling. E.g. If the display "
                   "scaling is set to 150% then the user interface is scaled 150%. </p><p><span "
                   "style=\" font-weight:700;\">Round up</span> rounds up the scaling to a whole "
                   "number. E.g. If the display scaling is set to 150% then the user interface is "
                   "scaled 200% (looks bigger). </p><p><span style=\" font-weight:700;\">Round "
                   "down</span> rounds down the scaling to a whole number. E.g. If the display "
                   "scaling is set to 150% then the user interface is scaled 100% (looks "
                   "smaller). </p><p>You need to exit and re-start Mensaro for the change to take "
                   "effect. </p></body></html>"));
        row(tr("User interface scaling:"), m_uiScalingComboBox);
        m_swUpdatesComboBox = prefsCombo(
                p, "m_swUpdatesComboBox", { tr("Weekly"), tr("Monthly"), tr("Never") },
                tr("How often to check online for software updates (will only advise, not "
                   "install),"));
        row(tr("Automatically check for software updates:"), m_swUpdatesComboBox);
        m_prefsLocationComboBox = prefsNamed<QComboBox>(p, "m_prefsLocationComboBox",
                                                        tr("Where to store these preferences."));
        row(tr("Store these preferences in:"), m_prefsLocationComboBox);
        // r is now one past the last used row. Six check boxes and thirteen labelled rows occupy 0
        // to 18, so the stretch goes to empty row 19, which soaks up spare height and keeps the
        // controls packed at the top.
        grid->setRowStretch(r, 1);
    }

    // Auto assign
    {
        QWidget *p = m_autoTab = prefsPage(m_tabWidget, "m_autoTab", tr("Auto assign"));
        auto *column = new QVBoxLayout(p);
        // The group box is more than decoration. Radio buttons with the same parent exclude one
        // another, so each set needs its own box as parent. If the table and seat radios were all
        // children of p, choosing a seat order would clear the table order.
        auto *tables = new QGroupBox(tr("Auto assign tables/rows"), p);
        auto *tablesLayout = new QVBoxLayout(tables);
        m_assignTablesAnyOrderRadio = prefsButton<QRadioButton>(
                tables, "m_assignTablesAnyOrderRadio", tr("in any order"),
                tr("Assigns tables in any order. Recommended for seating by proximity, to try to "
                   "maximize the seating score."));
        m_assignTablesForceOrderRadio = prefsButton<QRadioButton>(
                tables, "m_assignTablesForceOrderRadio",
                tr("in the order shown in the Schematic pane"),
                tr("Assign tables using the order shown in the Schematic pane. \n\nThis may result "
                   "in a lower seating score when seating by proximity than choosing 'in any "
                   "order'. \n\nIn some circumstances the table order may not be followed (e.g. if "
                   "you have VIP tables later in the ordering)."));
        tablesLayout->addWidget(m_assignTablesAnyOrderRadio);
        tablesLayout->addWidget(m_assignTablesForceOrderRadio);
        column->addWidget(tables);

        auto *seats = new QGroupBox(tr("Auto assign seats"), p);
        auto *seatsLayout = new QVBoxLayout(seats);
        m_proximityAssignRadioButton = prefsButton<QRadioButton>(
                seats, "m_proximityAssignRadioButton",
                tr("according to guest proximity (recommended)"),
                tr("Auto assign seats according to who they want to sit next/near/not near/not "
                   "next to, VIP status and gender. This is the commonest type of automatic seat "
                   "assignment."));
        // Gives the seat radios a starting choice. Because they are exclusive, checking another
        // one later clears this automatically, with no need to uncheck it first.
        m_proximityAssignRadioButton->setChecked(true);
        m_precedenceAssignRadioButton = prefsButton<QRadioButton>(
                seats, "m_precedenceAssignRadioButton", tr("in the order shown in the Guests pane"),
                tr("Auto assign seats according to the order the guests are shown in the Guests "
                   "pane. First guest to first seat. \n\nYou can change the guest order in the "
                   "Guests pane using multi-level sorting.\n\nThis option is usually used in "
                   "conjunction with 'in the order shown in the Schematic pane' (above)."));
        m_randomAssignRadioButton = prefsButton<QRadioButton>(
                seats, "m_randomAssignRadioButton", tr("randomly"),
                tr("Auto assign guest seats completely at random (i.e. ignoring proximity or "
                   "Guests pane ordering)."));
        // Shares its parent with the three seat radios but stays independent of them, because
        // check boxes are not auto-exclusive by default.
        m_animateAutoAssignCheckBox = prefsButton<QCheckBox>(
                seats, "m_animateAutoAssignCheckBox", tr("animate in Floor Plan"),
                tr("Check to animate auto assignment in the 'Floor Plan' pane (slightly slower)."));
        m_animateAutoAssignCheckBox->setChecked(true);
        seatsLayout->addWidget(m_proximityAssignRadioButton);
        seatsLayout->addWidget(m_precedenceAssignRadioButton);
        seatsLayout->addWidget(m_randomAssignRadioButton);
        seatsLayout->addWidget(m_animateAutoAssignCheckBox);
        column->addWidget(seats);

        // Kept in a member, unlike the tables and seats boxes above, which are locals reachable
        // only through their parent or children. Hiding or disabling this box affects all four
        // stopping choices and their spin boxes together.
        m_stopAfterBox = prefsNamed<QGroupBox>(p, "m_stopAfterBox");
        m_stopAfterBox->setTitle(tr("Stopping criteria"));
        auto *stop = new QGridLayout(m_stopAfterBox);
        // The radio buttons in this box have no text of their own. Their wording sits in separate
        // labels in the grid, which lets a spin box appear in the middle of a sentence, as in
        // "after 10 seconds".
        m_solverMNXDecidesRadioButton = prefsNamed<QRadioButton>(
                m_stopAfterBox, "m_solverMNXDecidesRadioButton",
                tr("Let Mensaro decide when to stop the automatic seat assignment."));
        m_solverMNXDecidesRadioButton->setChecked(true);
        stop->addWidget(m_solverMNXDecidesRadioButton, 0, 0);
        stop->addWidget(new QLabel(tr("decided by Mensaro (recommended)"), m_stopAfterBox), 0, 1, 1, 3);
        m_solverSecondsRadioButton = prefsNamed<QRadioButton>(
                m_stopAfterBox, "m_solverSecondsRadioButton",
                tr("Stop the automatic seat assignment after a fixed time."));
        // The allowed time is 10 to 99999 seconds and the box starts at 10. The suffix is empty
        // because the label in column 3 already shows the unit.
        m_solverSecondsSpinBox = prefsSpin(m_stopAfterBox, "m_solverSecondsSpinBox", 10, 99999, 5,
                                           QString(), tr("Stop after this number of seconds."));
        stop->addWidget(m_solverSecondsRadioButton, 1, 0);
        stop->addWidget(new QLabel(tr("after"), m_stopAfterBox), 1, 1);
        stop->addWidget(m_solverSecondsSpinBox, 1, 2);
        stop->addWidget(new QLabel(tr("seconds"), m_stopAfterBox), 1, 3);
        m_solverGenerationsRadioButton = prefsNamed<QRadioButton>(
                m_stopAfterBox, "m_solverGenerationsRadioButton",
                tr("Stop the automatic seat assignment after a fixed number of solver attempts "
                   "without improvement."));
        // Counts attempts in a row without improvement, not total attempts. Its minimum of 1 rules
        // out a zero limit, and the step of 1 allows fine adjustment at low values.
        m_solverGenerationsSpinBox = prefsSpin(
                m_stopAfterBox, "m_solverGenerationsSpinBox", 1, 99999, 1, QString(),
                tr("Stop after this number of generations without improvement."));
        stop->addWidget(m_solverGenerationsRadioButton, 2, 0);
        stop->addWidget(new QLabel(tr("after"), m_stopAfterBox), 2, 1);
        stop->addWidget(m_solverGenerationsSpinBox, 2, 2);
        stop->addWidget(new QLabel(tr("generations without improvement"), m_stopAfterBox), 2, 3);
        // Refers to the two rows above it, so both spin box values matter when this is chosen.
        // Code that enables the spin boxes according to the selected radio must keep both enabled
        // for this one.
        m_solverEitherRadioButton = prefsNamed<QRadioButton>(
                m_stopAfterBox, "m_solverEitherRadioButton",
                tr("Stop when either of the above 2 conditions is met."));
        stop->addWidget(m_solverEitherRadioButton, 3, 0);
        stop->addWidget(new QLabel(tr("whichever of the above 2 happens first"), m_stopAfterBox), 3,
                        1, 1, 3);
        // Column 3 takes the spare width, which keeps the radio buttons, the word "after" and the
        // spin boxes close together on the left. The text of the first and last rows spans columns
        // 1 to 3 and so lines up with the word "after".
        stop->setColumnStretch(3, 1);
        column->addWidget(m_stopAfterBox);

        m_layoutBox = prefsNamed<QGroupBox>(p, "m_layoutBox");
        m_layoutBox->setTitle(tr("Layout"));
        auto *layout = new QGridLayout(m_layoutBox);
        m_socialDistancingCheckBox = prefsButton<QCheckBox>(
                m_layoutBox, "m_socialDistancingCheckBox", tr("social distancing"),
                tr("Check to social distance guests who do not belong to the same group. Requires "
                   "more seats than guests."));
        m_alternateCheckBox = prefsButton<QCheckBox>(
                m_layoutBox, "m_alternateCheckBox", tr("a&lternate males and females"),
                tr("Check this box to try and alternate male and female guests."));
        // The tip writes the less-than sign in escaped form. Qt treats a tip containing that
        // escape as rich text and shows it as a plain sign. Index 0 is opposite, 1 is left/right
        // and 2 accepts both.
        m_seatOppositeScoringComboBox = prefsCombo(
                m_layoutBox, "m_seatOppositeScoringComboBox",
                { tr("Opposite"), tr("Left/right"), tr("Left/right or opposite") },
                tr("Choose how to seat guests on narrow tables (&lt;=2 metres wide and with the "
                   "same number of seats on each side)."));
        // Index 0 accepts either side, while 1 and 2 fix the side, right and left respectively.
        // The order must stay in step with whatever reads the index.
        m_genderPlacementComboBox = prefsCombo(m_layoutBox, "m_genderPlacementComboBox",
                                               { tr("Female either side of male"),
                                                 tr("Female to right of male"),
                                                 tr("Female to left of male") },
                                               tr("Choose how to place couples."));
        layout->addWidget(m_socialDistancingCheckBox, 0, 0, 1, 2);
        layout->addWidget(m_alternateCheckBox, 1, 0, 1, 2);
        layout->addWidget(new QLabel(tr("On narrow tables prefer near to/next to guests seated:"),
                                     m_layoutBox),
                          2, 0);
        layout->addWidget(m_seatOppositeScoringComboBox, 2, 1);
        layout->addWidget(new QLabel(tr("Prefer next to guests seated:"), m_layoutBox), 3, 0);
        layout->addWidget(m_genderPlacementComboBox, 3, 1);
        column->addWidget(m_layoutBox);
        column->addStretch(1);
    }

    // Proximities
    {
        QWidget *p = m_proximityTab = prefsPage(m_tabWidget, "m_proximityTab", tr("Proximities"));
        auto *outerLayout = new QVBoxLayout(p);
        auto *box = new QGroupBox(tr("Default proximities"), p);
        auto *grid = new QGridLayout(box);
        int r = 0;
        // Builds one line of icon, label and combo, storing the combo through the reference. The
        // combos are left empty, so their entries have to be added before a proximity can be
        // selected.
        const auto row = [&](QComboBox *&combo, const char *name, const QString &picture,
                             const QString &label, const QString &tip) {
            // Without a picture, column 0 of the row stays empty, but the label and combo still go
            // into columns 1 and 2 and so stay aligned. The two family rows involving children use
            // this and read as a continuation of the family row above them, which has the icon.
            if (!picture.isEmpty()) {
                auto *icon = new QLabel(box);
                icon->setPixmap(QPixmap(picture));
                // The size cap and scaled contents work together: the pixmap is shrunk to fit 24
                // by 24. With the cap alone, a larger picture would be cropped.
                icon->setMaximumSize(24, 24);
                icon->setScaledContents(true);
                grid->addWidget(icon, r, 0);
            }
            grid->addWidget(new QLabel(label, box), r, 1);
            combo = prefsNamed<QComboBox>(box, name, tip);
            grid->addWidget(combo, r++, 2);
        };
        row(m_coupleProximityComboBox, "m_coupleProximityComboBox",
            QStringLiteral(":/pngs/couple_32.png"), tr("Couple:"),
            tr("The default proximity for 2 guests in a couple."));
        row(m_familyAdultAdultProximityComboBox, "m_familyAdultAdultProximityComboBox",
            QStringLiteral(":/pngs/family_32.png"), tr("Family Adult <-> Adult:"),
            tr("The default proximity between adult guests in a family."));
        row(m_familyAdultChildProximityComboBox, "m_familyAdultChildProximityComboBox", QString(),
            tr("Family Adult <-> Child:"),
            tr("The default proximity between adult and child guests in a family."));
        row(m_familyChildChildProximityComboBox, "m_familyChildChildProximityComboBox", QString(),
            tr("Family Child <-> Child:"),
            tr("The default proximity between child guests in a family."));
        row(m_groupProximityComboBox, "m_groupProximityComboBox",
            QStringLiteral(":/pngs/group_32.png"), tr("Group:"),
            tr("The default proximity for guests in a group."));
        // Only the combo column grows when the dialog is widened; icons and labels keep their
        // natural width.
        grid->setColumnStretch(2, 1);
        outerLayout->addWidget(box);
        outerLayout->addStretch(1);
    }

    // Names
    {
        QWidget *p = m_namesTab = prefsPage(m_tabWidget, "m_namesTab", tr("Names"));
        auto *grid = new QGridLayout(p);
        m_autoCapitaliseNames = prefsButton<QCheckBox>(
                p, "m_autoCapitaliseNames", tr("automatically capitalise &new guest names"),
                tr("Automatically capitalise names while typing for new guests in a guest "
                   "'Insert' window.  E.g. \"john smith\"->\"John Smith\"."));
        grid->addWidget(m_autoCapitaliseNames, 0, 0, 1, 3);
        // Starts at 1 because the capitalise check box already fills row 0 across all three
        // columns.
        int r = 1;
        // Places a label, an edit and its Reset button on one row. Only the last addWidget
        // increments r, so the three stay together. The button is merely created here; restoring
        // the default text needs a handler for its click.
        const auto row = [&](QLineEdit *&edit, const char *editName, QPushButton *&button,
                             const char *buttonName, const QString &label, const QString &editTip,
                             const QString &buttonTip) {
            grid->addWidget(new QLabel(label, p), r, 0);
            edit = prefsNamed<QLineEdit>(p, editName, editTip);
            grid->addWidget(edit, r, 1);
            button = prefsButton<QPushButton>(p, buttonName, tr("Reset"), buttonTip);
            grid->addWidget(button, r++, 2);
        };
        // Despite its prefix, m_resetTableNameEdit is the field holding the format text, and
        // m_resetTableNameButton is the one that resets it. The row and anonymous guest pairs are
        // named the same way. The words in braces are placeholders the user types literally, so
        // translations of the tip must leave them unchanged.
        row(m_resetTableNameEdit, "m_resetTableNameEdit", m_resetTableNameButton,
            "m_resetTableNameButton", tr("New table name format:"),
            tr("Default name of new tables. {next_table_num} is substituted for the next "
               "available table number. {next_table_letter} is substituted for the next available "
               "table letter."),
            tr("Resets 'New table name format' back to the default"));
        row(m_resetRowNameEdit, "m_resetRowNameEdit", m_resetRowNameButton, "m_resetRowNameButton",
            tr("New seat row name format:"),
            tr("Default name of new seat rows. {next_row_num} is substituted for the next "
               "available row number. {next_row_letter} is substituted for the next available row "
               "letter."),
            tr("Resets 'New seat row name format' back to the default"));
        row(m_resetAnonNameEdit, "m_resetAnonNameEdit", m_resetAnonNameButton,
            "m_resetAnonNameButton", tr("Anonymous guest name format:"),
            tr("Default name of anonymous guests. {group_name} is substituted for the group name."),
            tr("Resets 'Anonymous guest name format' back to the default"));
        row(m_defaultDisplayNameEdit, "m_defaultDisplayNameEdit", m_resetDefaultDisplayNameButton,
            "m_resetDefaultDisplayNameButton", tr("Default display name format:"), QString(),
            tr("<html><head/><body><p>Resets 'Default display name format' back to the "
               "default.</p></body></html>"));
        // Index 0 shows the full first name and index 1 only its initial. There is no Reset button
        // on this row, so the combo spans columns 1 and 2.
        m_memberNameFormatCombo = prefsCombo(
                p, "m_memberNameFormatCombo",
                { tr("Title First Last (e.g. Mr & Mrs John Smith)"),
                  tr("Title F. Last (e.g. Mr & Mrs J. Smith)") },
                tr("Changes how group members are displayed in the 'Table chart', 'Guest chart' and "
                   "'Stationery' panes and when exported as 'formal names'."));
        grid->addWidget(new QLabel(tr("Display group members as:"), p), r, 0);
        grid->addWidget(m_memberNameFormatCombo, r++, 1, 1, 2);
        // The field is one free text string with commas between entries, and nothing is split or
        // validated at this point. Code that reads it should expect extra spaces and an empty
        // field.
        m_particulesEdit = prefsNamed<QLineEdit>(
                p, "m_particulesEdit",
                tr("A comma separated list of particules (a particule is a prefix to a last name, "
                   "for example the 'da' in 'Leonard da Vinci'). \n\nParticules are matched "
                   "regardless of case.\nE.g. 'van' matches 'van', 'Van' and 'VAN'.\n\nParticules "
                   "can be combined.\nE.g. 'van de' will be recognized as a particule if 'van' and "
                   "'de' are listed.\n\nParticules are taken account of when importing names "
                   "where the first name and last name have not been explicitly provided. \nE.g. "
                   "if 'von' is listed as a particule then 'Manfred von Richthofen' will be "
                   "imported as first name='Manfred' and last name='von Richthofen'.\n\n"
                   "Particules at the start of last names can optionally be ignored for sorting "
                   "purposes. \nE.g. 'Ludwig van Beethoven' can be sorted under 'B' instead of "
                   "'V'.\n\n"));
        m_ignoreParticulesInSortCheckBox = prefsButton<QCheckBox>(
                p, "m_ignoreParticulesInSortCheckBox", tr("ignore particules when sorting"),
                tr("If you check this box, particules will be ignored when sortinging by last "
                   "name. \n\nE.g. If 'da' is listed as a particule and the box is checked 'da "
                   "Vinci' will be sorted under 'V'. Otherwise 'da Vinci' will be sorted under "
                   "'D'."));
        grid->addWidget(new QLabel(tr("Particules:"), p), r, 0);
        grid->addWidget(m_particulesEdit, r, 1);
        grid->addWidget(m_ignoreParticulesInSortCheckBox, r++, 2);
        // The four format rows use 1 to 4, the group member row 5 and the particules row 6, so the
        // stretch lands on empty row 7.
        grid->setRowStretch(r, 1);
    }

    // Titles and suffixes share their arrangement.
    const auto listTab = [&](QWidget *p, QTableWidget *table, QList<QWidget *> toolButtons,
                             QList<QWidget *> pushButtons, QComboBox *extra, QComboBox *sortCombo,
                             const QString &sortLabel) {
        // Lays out a page from widgets the caller has already created: the table with its tool
        // buttons to the right, then a row of push buttons, then the sort choice. table and
        // sortCombo must not be null; only extra may be. The outer layout is returned so that a
        // caller can append more below it, as the Titles tab does.
        auto *column = new QVBoxLayout(p);
        // The inner layouts are created without a parent and are owned by nobody until addLayout
        // attaches them. Leaving out that call would leak the layout and leave its widgets
        // unplaced.
        auto *top = new QHBoxLayout;
        top->addWidget(table, 1);
        auto *tools = new QVBoxLayout;
        for (QWidget *button : toolButtons)
            tools->addWidget(button);
        // Keeps the tool buttons at the top beside the first table rows; otherwise they would
        // spread out over the full height.
        tools->addStretch(1);
        top->addLayout(tools);
        column->addLayout(top, 1);
        auto *buttons = new QHBoxLayout;
        for (QWidget *button : pushButtons)
            buttons->addWidget(button);
        // The Suffixes tab passes nullptr here because it has no list of pre-defined entries to
        // offer.
        if (extra)
            buttons->addWidget(extra);
        buttons->addStretch(1);
        column->addLayout(buttons);
        auto *sortRow = new QHBoxLayout;
        sortRow->addWidget(new QLabel(sortLabel, p));
        // The width is worked out when the combo is first shown, so entries added later do not
        // widen it.
        sortCombo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
        sortRow->addWidget(sortCombo);
        sortRow->addStretch(1);
        column->addLayout(sortRow);
        return column;
    };
    // Used by both the title and suffix sort combos, so index 0 means alphabetical and 1 means
    // table order in each.
    const QStringList sortItems = { tr("Alphabetically"), tr("As shown above") };

    // Titles
    {
        QWidget *p = m_titlesTab = prefsPage(m_tabWidget, "m_titlesTab", tr("Titles"));
        m_titlesTable = new MNTitlesTable(p);
        m_titlesTable->setObjectName(QStringLiteral("m_titlesTable"));
        m_titlesTable->setToolTip(tr("List of common titles. These titles will be available in the "
                                     "'Title' drop-down list and will be used during import to "
                                     "separate out the title part of a name."));
        // By default, the keyboard Tab order follows the order in which widgets are created, not
        // their place in the layout. Reordering these statements therefore changes how focus
        // moves, even though listTab places the buttons by its own list.
        m_addTitleButton = prefsToolButton(p, "m_addTitleButton", tr("&Add"),
                                           QStringLiteral(":/pngs/add_32.png"), tr("Add new title."),
                                           QKeySequence(tr("Alt+A")));
        // QKeySequence::Delete is Qt's standard key for deletion, so it follows the platform and
        // needs no translation, unlike the Alt keys.
        m_deleteTitleButton = prefsToolButton(p, "m_deleteTitleButton", tr("Del"),
                                              QStringLiteral(":/pngs/delete_32.png"),
                                              tr("Delete selected title(s)."), QKeySequence::Delete);
        m_upTitleButton = prefsToolButton(p, "m_upTitleButton", tr("&Up"),
                                          QStringLiteral(":/pngs/up_arrow_32.png"),
                                          tr("Move selected title(s) up."), QKeySequence(tr("Alt+U")));
        m_downTitleButton = prefsToolButton(p, "m_downTitleButton", tr("&Down"),
                                            QStringLiteral(":/pngs/down_arrow_32.png"),
                                            tr("Move selected title(s) down."),
                                            QKeySequence(tr("Alt+D")));
        m_sortTitleButton = prefsToolButton(p, "m_sortTitleButton", tr("&Sort"),
                                            QStringLiteral(":/pngs/sort_32.png"),
                                            tr("Sort all titles alphabetically."),
                                            QKeySequence(tr("Alt+S")));
        // Add stays enabled because it needs no selected row, while these wait for suitable table
        // content or selection. Whatever tracks the table has to enable them, and their shortcuts
        // do nothing until then. The braced list compiles only while all its pointers have the
        // same type, here QToolButton.
        for (QWidget *w : { m_deleteTitleButton, m_upTitleButton, m_downTitleButton, m_sortTitleButton })
            w->setEnabled(false);
        m_clearTitlesButton = prefsButton<QPushButton>(p, "m_clearTitlesButton", tr("Clear"),
                                                       tr("Delete all titles."));
        m_importTitlesButton = prefsButton<QPushButton>(p, "m_importTitlesButton",
                                                        tr("Import from current plan"),
                                                        tr("Import titles from current plan."));
        m_titlesPasteButton = prefsButton<QPushButton>(p, "m_titlesPasteButton",
                                                       tr("Add text list..."),
                                                       tr("Add a text list of titles."));
        // Works as a menu more than a setting. Index 0 is a prompt, and 1 to 5 are the actual
        // lists, so a handler should ignore index 0 and return to it after adding a list.
        m_ranksComboBox = prefsCombo(p, "m_ranksComboBox",
                                     { tr("Add pre-defined..."), tr("Masonic ranks"),
                                       tr("US Air Force ranks"), tr("US Air Force ranks (abbrev)"),
                                       tr("US Army ranks"), tr("US Army ranks (abbrev)") },
                                     tr("Add a pre-defined list of titles."));
        m_titlesSortComboBox = prefsCombo(
                p, "m_titlesSortComboBox", sortItems,
                tr("Choose 'As shown above' to sort titles by the order in this tab, rather than "
                   "alphabetically (any titles not listed will be sorted alphabetically, after "
                   "those listed)."));
        // The member pointers are copied into these lists at the moment of the call, so all the
        // buttons and combos must have been created above. The order inside the braces is the
        // order on screen.
        QVBoxLayout *column = listTab(
                p, m_titlesTable,
                { m_addTitleButton, m_deleteTitleButton, m_upTitleButton, m_downTitleButton,
                  m_sortTitleButton },
                { m_clearTitlesButton, m_importTitlesButton, m_titlesPasteButton }, m_ranksComboBox,
                m_titlesSortComboBox, tr("Sort titles in 'Guests' and 'Groups' panes:"));
        // Goes into the column returned by listTab and so appears beneath the sort row.
        auto *couple = new QGroupBox(tr("Default couple"), p);
        auto *coupleRow = new QHBoxLayout(couple);
        m_firstCoupleTitleCombo = prefsNamed<QComboBox>(
                couple, "m_firstCoupleTitleCombo", tr("Default title of first member of a couple."));
        m_secondCoupleTitleCombo = prefsNamed<QComboBox>(
                couple, "m_secondCoupleTitleCombo",
                tr("Default title of second member of a couple."));
        // Editable, so a couple can have a title that is not in the list. Read the choice with
        // currentText(), because the current index need not match text that has been typed but not
        // committed.
        m_firstCoupleTitleCombo->setEditable(true);
        m_secondCoupleTitleCombo->setEditable(true);
        coupleRow->addWidget(m_firstCoupleTitleCombo);
        coupleRow->addWidget(new QLabel(tr("and"), couple));
        coupleRow->addWidget(m_secondCoupleTitleCombo);
        coupleRow->addStretch(1);
        column->addWidget(couple);
    }

    // Suffixes
    {
        QWidget *p = m_suffixesTab = prefsPage(m_tabWidget, "m_suffixesTab", tr("Suffixes"));
        m_suffixesTable = new MNSuffixesTable(p);
        m_suffixesTable->setObjectName(QStringLiteral("m_suffixesTable"));
        m_suffixesTable->setToolTip(tr("List of common suffixes. These suffixes will be available "
                                       "in the 'Suffix' drop-down list and will be used during "
                                       "import to separate out the suffix part of a name."));
        // Uses the same keys as the Titles tab. This does not clash, because Qt ignores shortcuts
        // of widgets that are not visible and only one tab page is shown at a time. If both sets
        // were ever placed on one page, the keys would become ambiguous.
        m_addSuffixButton = prefsToolButton(p, "m_addSuffixButton", tr("&Add"),
                                            QStringLiteral(":/pngs/add_32.png"),
                                            tr("Add new suffix."), QKeySequence(tr("Alt+A")));
        m_deleteSuffixButton = prefsToolButton(p, "m_deleteSuffixButton", tr("Del"),
                                               QStringLiteral(":/pngs/delete_32.png"),
                                               tr("Delete selected suffixes."),
                                               QKeySequence::Delete);
        m_upSuffixButton = prefsToolButton(p, "m_upSuffixButton", tr("&Up"),
                                           QStringLiteral(":/pngs/up_arrow_32.png"),
                                           tr("Move selected suffixes up."),
                                           QKeySequence(tr("Alt+U")));
        m_downSuffixButton = prefsToolButton(p, "m_downSuffixButton", tr("&Down"),
                                             QStringLiteral(":/pngs/down_arrow_32.png"),
                                             tr("Move selected suffixes down."),
                                             QKeySequence(tr("Alt+D")));
        m_sortSuffixButton = prefsToolButton(p, "m_sortSuffixButton", tr("&Sort"),
                                             QStringLiteral(":/pngs/sort_32.png"),
                                             tr("Sort all suffixes alphabetically."),
                                             QKeySequence(tr("Alt+S")));
        // Same starting state as on the Titles tab; the two sets are enabled separately, each
        // according to its own table.
        for (QWidget *w : { m_deleteSuffixButton, m_upSuffixButton, m_downSuffixButton,
                            m_sortSuffixButton })
            w->setEnabled(false);
        m_clearSuffixesButton = prefsButton<QPushButton>(p, "m_clearSuffixesButton", tr("Clear"),
                                                         tr("Clear all suffixes."));
        m_importSuffixesButton = prefsButton<QPushButton>(p, "m_importSuffixesButton",
                                                          tr("Import from current plan"),
                                                          tr("Import suffixes from current plan."));
        m_suffixesPasteButton = prefsButton<QPushButton>(p, "m_suffixesPasteButton",
                                                         tr("Add text list..."),
                                                         tr("Add a text list of suffixes."));
        m_suffixesSortComboBox = prefsCombo(
                p, "m_suffixesSortComboBox", sortItems,
                tr("Choose 'As shown above' to sort suffixes by the order in this tab, rather than "
                   "alphabetically (any suffixes not listed will be sorted alphabetically, after "
                   "those listed)."));
        // No extra combo, hence the nullptr, and the returned layout is not needed because nothing
        // follows the sort row.
        listTab(p, m_suffixesTable,
                { m_addSuffixButton, m_deleteSuffixButton, m_upSuffixButton, m_downSuffixButton,
                  m_sortSuffixButton },
                { m_clearSuffixesButton, m_importSuffixesButton, m_suffixesPasteButton }, nullptr,
                m_suffixesSortComboBox, tr("Sort suffixes in 'Guests' and 'Groups' panes:"));
    }

    // Status bar
    {
        QWidget *p = m_statusBarTab = prefsPage(m_tabWidget, "m_statusBarTab", tr("Status bar"));
        auto *column = new QVBoxLayout(p);
        // Has no text yet, so it takes up little room until the explanation is set.
        m_statusBarLabel = prefsNamed<QLabel>(p, "m_statusBarLabel");
        column->addWidget(m_statusBarLabel);
        auto *form = new QGridLayout;
        m_statusBarLineEdit = prefsNamed<QLineEdit>(p, "m_statusBarLineEdit",
                                                    tr("Customize the text shown in the Status bar."));
        m_statusBarLineEditResetButton = prefsButton<QPushButton>(
                p, "m_statusBarLineEditResetButton", tr("Reset"), tr("Reset to the default."));
        m_previewStatusBarLineEdit = prefsNamed<QLineEdit>(
                p, "m_previewStatusBarLineEdit",
                tr("A preview of the Status bar numbers for the current plan (read-only)."));
        // Read-only and not disabled, so the user can still select and copy the preview. setText
        // continues to work from code, which is how the preview can be refreshed.
        m_previewStatusBarLineEdit->setReadOnly(true);
        form->addWidget(new QLabel(tr("Numbers displayed:"), p), 0, 0);
        form->addWidget(m_statusBarLineEdit, 0, 1);
        form->addWidget(m_statusBarLineEditResetButton, 0, 2);
        form->addWidget(new QLabel(tr("Preview:"), p), 1, 0);
        // Spans columns 1 and 2 because this row has no button, which lines its right edge up with
        // the Reset button above.
        form->addWidget(m_previewStatusBarLineEdit, 1, 1, 1, 2);
        column->addLayout(form);
        column->addStretch(1);
    }

    // Terms
    {
        QWidget *p = m_termsTab = prefsPage(m_tabWidget, "m_termsTab", tr("Terms"));
        auto *column = new QVBoxLayout(p);
        // Held only in a local variable, so later code can reach this label only by its object
        // name.
        auto *intro = prefsNamed<QLabel>(p, "label_8");
        intro->setText(tr("Change the terms below to change the wording that appears inside "
                          "printable panes. The user interface will remain unchanged."));
        // Without wrapping, this long sentence would set the minimum width of the page and,
        // through it, of the dialog.
        intro->setWordWrap(true);
        column->addWidget(intro);
        auto *bar = new QHBoxLayout;
        bar->addWidget(new QLabel(tr("Show terms for:"), p));
        m_termPaneCombo = prefsNamed<QComboBox>(p, "m_termPaneCombo");
        bar->addWidget(m_termPaneCombo);
        bar->addStretch(1);
        m_emailTermsButton = prefsButton<QPushButton>(
                p, "m_emailTermsButton", tr("Email us your translation"),
                tr("Email us your translation so we can use it for a future version of Mensaro"));
        bar->addWidget(m_emailTermsButton);
        m_resetTermDefaults = prefsButton<QPushButton>(p, "m_resetTermDefaults",
                                                       tr("Reset defaults"),
                                                       tr("Set all terms back to Mensaro defaults"));
        // Starts disabled; code that detects changed terms has to enable it.
        m_resetTermDefaults->setEnabled(false);
        bar->addWidget(m_resetTermDefaults);
        column->addLayout(bar);
        m_termsTable = prefsNamed<QTableWidget>(p, "m_termsTable");
        // A single click or a key press is enough to start editing a cell, which suits a table
        // meant for rewording. It applies to every cell whose item is editable, so cells that must
        // not change need that flag removed. Rows and columns are not set here either, so the
        // table begins with none.
        m_termsTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
        m_termsTable->setAlternatingRowColors(true);
        m_termsTable->setShowGrid(true);
        m_termsTable->setSelectionMode(QAbstractItemView::SingleSelection);
        // The corner button would select all cells, which does not fit with the single selection
        // mode set above.
        m_termsTable->setCornerButtonEnabled(false);
        column->addWidget(m_termsTable, 1);
    }

    // Backups
    {
        QWidget *p = m_backupsTab = prefsPage(m_tabWidget, "m_backupsTab", tr("Backups"));
        auto *column = new QVBoxLayout(p);
        auto *box = new QGroupBox(tr("Create a backup file"), p);
        auto *grid = new QGridLayout(box);
        m_backupSavedCheckBox = prefsButton<QCheckBox>(
                box, "m_backupSavedCheckBox", tr("when &saved"),
                tr("Create a backup (.mnb) file whenever a plan is saved."));
        m_backupAutoLayoutCheckBox = prefsButton<QCheckBox>(
                box, "m_backupAutoLayoutCheckBox", tr("on auto assign"),
                tr("Create a backup (.mnb) file before each auto assign."));
        // The caption has no ampersand, so the key is set by hand, after the text for the reason
        // given at prefsButton. "a&lternate" on the Auto assign tab also uses Alt+L, which works
        // because the two pages are never visible together.
        m_backupAutoLayoutCheckBox->setShortcut(QKeySequence(tr("Alt+L")));
        m_backupExportCheckBox = prefsButton<QCheckBox>(
                box, "m_backupExportCheckBox", tr("on export"),
                tr("Create a backup (.mnb) file before each export."));
        m_backupPrintCheckBox = prefsButton<QCheckBox>(box, "m_backupPrintCheckBox", tr("on print"),
                                                       tr("Create a backup (.mnb) file before each "
                                                          "print."));
        m_backupAutoCheckBox = prefsButton<QCheckBox>(
                box, "m_backupAutoCheckBox", tr("&automatically every"),
                tr("Create a backup (.mnb) file periodically when plan has been changed."));
        // Allows 5 to 60 minutes and starts at 5, so the arrows give 5, 10, 15 and on to 60. The
        // suffix begins with a space that separates it from the number, and translations should
        // keep it.
        m_backupAutoSpinBox = prefsSpin(box, "m_backupAutoSpinBox", 5, 60, 5,
                                        tr(" minutes"), tr("Interval for creating backups."));
        // Matches the check box beside it, which starts unchecked. Nothing here links the two, so
        // code that loads settings or reacts to the check box must update this enabled state as
        // well.
        m_backupAutoSpinBox->setEnabled(false);
        grid->addWidget(m_backupSavedCheckBox, 0, 0);
        grid->addWidget(m_backupAutoLayoutCheckBox, 1, 0);
        grid->addWidget(m_backupExportCheckBox, 2, 0);
        grid->addWidget(m_backupPrintCheckBox, 3, 0);
        grid->addWidget(m_backupAutoCheckBox, 4, 0);
        grid->addWidget(m_backupAutoSpinBox, 4, 1);
        grid->addWidget(new QLabel(tr("In folder:"), box), 5, 0);
        m_backupFolderLineEdit = prefsNamed<QLineEdit>(
                box, "m_backupFolderLineEdit", tr("Folder to create backups in. Must already exist."));
        m_backupFolderBrowseButton = prefsButton<QPushButton>(
                box, "m_backupFolderBrowseButton", tr("Browse..."),
                tr("Change folder to create backups in."));
        grid->addWidget(m_backupFolderLineEdit, 5, 1);
        grid->addWidget(m_backupFolderBrowseButton, 5, 2);
        // Empty until a message is set. It spans the full width beneath the folder row, so a long
        // warning does not widen the label column.
        m_backupFolderWarningLabel = prefsNamed<QLabel>(box, "m_backupFolderWarningLabel");
        m_backupFolderWarningLabel->setAlignment(Qt::AlignCenter);
        grid->addWidget(m_backupFolderWarningLabel, 6, 0, 1, 3);
        // Gives the spare width to column 1, mainly so that long folder paths have room.
        grid->setColumnStretch(1, 1);
        column->addWidget(box);
        m_checkForBackupsAtStartCheckBox = prefsButton<QCheckBox>(
                p, "m_checkForBackupsAtStartCheckBox",
                tr("at startup check for unsaved changes in backup files"),
                tr("If checked Mensaro will check at start-up for unsaved changes to the last plan "
                   "in backup files."));
        column->addWidget(m_checkForBackupsAtStartCheckBox);
        auto *hint = prefsNamed<QLabel>(p, "m_backupLabel");
        hint->setText(tr("Select 'File'>Backups...' to examine backups."));
        column->addWidget(hint);
        column->addStretch(1);
    }

    // Warnings
    {
        QWidget *p = m_warningTab = prefsPage(m_tabWidget, "m_warningTab", tr("Warnings"));
        auto *column = new QVBoxLayout(p);
        // Same idea as the check helper on the General tab, but a vertical layout needs no row
        // counter: each call appends below the last. All the boxes begin unchecked, so a warning
        // is shown as on only once stored settings have been applied.
        const auto check = [&](QCheckBox *&box, const char *name, const QString &text,
                               const QString &tip) {
            box = prefsButton<QCheckBox>(p, name, text, tip);
            column->addWidget(box);
        };
        // Ampersand letters have to stay unique within a page. If two visible boxes shared one, Qt
        // would treat the key as ambiguous and move between them without toggling either. This
        // page uses D, T, R, P and S.
        check(m_warnOnDeleteGuestCheckBox, "m_warnOnDeleteGuestCheckBox",
              tr("warn on &delete guest or group"), tr("Warn before deleting a guest or group."));
        check(m_warnOnDeleteTableCheckBox, "m_warnOnDeleteTableCheckBox",
              tr("warn on delete floor plan i&tem"),
              tr("Warn before deleting a table, shape or text from the floor plan."));
        check(m_warnOnAutoLayoutCheckBox, "m_warnOnAutoLayoutCheckBox",
              tr("warn if auto assign will &re-assign guests"),
              tr("Warn if auto assign will re-assign guests who have already been assigned."));
        check(m_warnOnAutoLayoutTableOrderCheckBox, "m_warnOnAutoLayoutTableOrderCheckBox",
              tr("warn if auto assign in table order may have unexpected results"),
              tr("warn if auto assign tables in schematic pane order may be affected by VIP tables "
                 "or previously assigned guests."));
        check(m_warnOnDuplicateGuestNameCheckBox, "m_warnOnDuplicateGuestNameCheckBox",
              tr("warn if guests have du&plicate names"),
              tr("Warn when guests created with duplicate names."));
        check(m_warnPrintWrongSize, "m_warnPrintWrongSize",
              tr("warn if printing &stationery to wrong page size/orientation"),
              tr("Warn if stationery page size and orientation does not match printer settings."));
        check(m_warnDiscardCheckBox, "m_warnDiscardCheckBox",
              tr("warn if closing a window will discard changes"),
              tr("Warn user if closing a window will discard changes (main window always warns)."));
        check(m_warnLargeFloorPlanImageCheckBox, "m_warnLargeFloorPlanImageCheckBox",
              tr("warn on large floor plan images"),
              tr("Warn if images used in the Floor Plan pane are very large."));
        check(m_warnLargeFloorPlanBackgroundImageCheckBox,
              "m_warnLargeFloorPlanBackgroundImageCheckBox",
              tr("warn on large floor plan background images"),
              tr("Warn if the background image for the Floor Plan pane is very large."));
        check(m_warnLargeStationeryImageCheckBox, "m_warnLargeStationeryImageCheckBox",
              tr("warn on large stationery images"),
              tr("Warn if images used in the Stationery pane are very large."));
        check(m_warnPeriodicBackupCheckBox, "m_warnPeriodicBackupCheckBox",
              tr("periodic file backup warning"),
              tr("Uncheck this if you don't want to be reminded periodically to backup your plan "
                 "files to another device. Don't say we didn't warn you!"));
        column->addStretch(1);
    }

    // Transfer
    {
        // This page's member and object name are both plain "tab", unlike the other pages, whose
        // names describe their content. Lookups by name have to use that exact string.
        QWidget *p = tab = prefsPage(m_tabWidget, "tab", tr("Transfer"));
        auto *form = new QFormLayout(p);
        m_exportPrefsButton = prefsButton<QPushButton>(
                p, "m_exportPrefsButton", tr("Export Preferences..."),
                tr("Writes the current Mensaro 'Preferences' to a .mnp file. \nThis .mnp file can "
                   "be imported into Mensaro on another computer (PC or Mac)."));
        m_importPrefsButton = prefsButton<QPushButton>(
                p, "m_importPrefsButton", tr("Import Preferences..."),
                tr("Reads Mensaro 'Preferences' from an .mnp file, that could have been exported "
                   "from Mensaro on another computer (PC or Mac).  \nThe current 'Preferences' "
                   "will be overwritten and this cannot be undone."));
        // addRow with a string creates the label itself and makes the button its buddy, so no
        // separate QLabel is needed as in the grid-based tabs.
        form->addRow(tr("Export current preferences to a .mnp file:"), m_exportPrefsButton);
        form->addRow(tr("Import new preferences from a .mnp file:"), m_importPrefsButton);
    }
    // Opens the dialog on the General tab. Code that wants to restore another tab must select it
    // after setupUi returns.
    m_tabWidget->setCurrentIndex(0);
}

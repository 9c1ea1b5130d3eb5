/*
 * Drives the bar of settings above a scrolling seating chart. A user's change to a control runs a
 * slot here, which passes the value to the pane and marks the plan as needing saving, at once or
 * when the value has settled. In the other direction the pane's signals bring the start button and
 * the cycle time up to date, and an edit of the plan's custom fields refills the display choices.
 * Saved settings come in through restoreSettings, which sets controls and pane side by side with
 * signals held back. The pane has to be given by setView before the display choices are filled,
 * since those come from its document.
 */
#include "mnvduchartviewfilterimpl.h"

#include "mnballoontips.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnguestproperty.h"
#include "mnfiles.h"
#include "mnmarqueelayout.h"
#include "mnmessages.h"
#include "mnsettledvalue.h"
#include "mnsharedwidgets.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnvduchartpane.h"
#include "ui_mnvduchartviewfilter.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QMainWindow>
#include <QTimer>
#include <QToolTip>

namespace {

// The identity of the custom field a display item stands for.
constexpr int kVduFieldRole = Qt::UserRole + 1;

// The colour is kept in the palette under the button's own background role. It is set for all
// colour groups, so that a disabled button or one in an inactive window keeps the same colour.
void vduSetButtonColour(MNColourButton *button, const QColor &colour)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::All, button->backgroundRole(), colour);
    button->setPalette(palette);
    button->update();
}

} // namespace

MNVduChartViewFilterImpl::MNVduChartViewFilterImpl(QWidget *parent, MNVduChartPane *pane)
    : QWidget(parent), m_ui(std::make_unique<Ui::MNVduChartViewFilter>())
{
    m_ui->setupUi(this);
    for (MNColourButton *button : { m_ui->m_textColourButton, m_ui->m_backgroundColourButton,
                                    m_ui->m_contrastColourButton })
        button->setShowAlpha(false);
    vduSetButtonColour(m_ui->m_textColourButton, Qt::white);
    vduSetButtonColour(m_ui->m_backgroundColourButton, Qt::black);
    vduSetButtonColour(m_ui->m_contrastColourButton, Qt::gray);
    m_ui->m_speedSliderLabel->setMinimumWidth(
            QFontMetrics(m_ui->m_speedSliderLabel->font())
                    .horizontalAdvance(tr("xxxx seconds per cycle")));

    connect(m_ui->m_revealButton, &MNRevealButton::reveal, this,
            &MNVduChartViewFilterImpl::reveal);
    connect(m_ui->m_startStopButton, &QPushButton::clicked, this,
            &MNVduChartViewFilterImpl::onStartStop);
    connect(m_ui->m_fullScreenButton, &QPushButton::clicked, this,
            &MNVduChartViewFilterImpl::onFullScreenOn);
    connect(m_ui->m_speedSlider, &QSlider::valueChanged, this,
            &MNVduChartViewFilterImpl::onSliderValueChanged);
    connect(m_ui->m_colsSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MNVduChartViewFilterImpl::onSetNumCols);
    connect(m_ui->m_fontFamilyComboBox, &QFontComboBox::currentFontChanged, this,
            &MNVduChartViewFilterImpl::onFontFamilyOrSizeChanged);
    connect(m_ui->m_fontPointSizeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MNVduChartViewFilterImpl::applyFont);
    // The pane follows every value as it passes; the plan is marked once the
    // value settles elsewhere than it began.
    const auto markWhenSettled = [this](MNSettledValue *settled) {
        // The slots wired to valueChanged of these controls do not mark the plan themselves. If
        // they did, a drag of the slider from 20 to 50 and back to 20 would leave the plan marked
        // for saving.
        connect(settled, &MNSettledValue::changed, this,
                &MNVduChartViewFilterImpl::markNeedsSaving);
    };
    markWhenSettled(new MNSettledValue(m_ui->m_speedSlider));
    markWhenSettled(new MNSettledValue(m_ui->m_colsSpinBox));
    markWhenSettled(new MNSettledValue(m_ui->m_widthSpinBox));
    markWhenSettled(new MNSettledValue(m_ui->m_fontPointSizeSpinBox));
    connect(m_ui->m_displayComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MNVduChartViewFilterImpl::onSetDisplay);
    connect(m_ui->m_byComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MNVduChartViewFilterImpl::onSetBy);
    connect(m_ui->m_backgroundColourButton, &MNColourButton::colourChanged, this,
            &MNVduChartViewFilterImpl::onBackgroundColourChanged);
    connect(m_ui->m_contrastColourButton, &MNColourButton::colourChanged, this,
            &MNVduChartViewFilterImpl::onContrastColourChanged);
    connect(m_ui->m_textColourButton, &MNColourButton::colourChanged, this,
            &MNVduChartViewFilterImpl::onTextColourChanged);
    connect(m_ui->m_contrastCheckBox, &QCheckBox::toggled, this,
            &MNVduChartViewFilterImpl::onContrastToggled);
    connect(m_ui->m_widthSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MNVduChartViewFilterImpl::onSetTextWidth);
    connect(m_ui->m_termsButton, &QPushButton::clicked, this, &MNVduChartViewFilterImpl::onTerms);
    connect(m_ui->m_titleButton, &QPushButton::clicked, this, &MNVduChartViewFilterImpl::onTitle);
    connect(m_ui->m_footerButton, &QPushButton::clicked, this,
            &MNVduChartViewFilterImpl::onFooter);
    connect(m_ui->m_autoSizeCheckBox, &QCheckBox::toggled, this,
            &MNVduChartViewFilterImpl::onAutoSizeToggled);
    connect(m_ui->m_floorPlanComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &MNVduChartViewFilterImpl::onFloorPlanPositionChanged);

    // The order matters from here: fillDisplayCombo reads the custom fields through the pane, and
    // the combo boxes can be fitted to their items only once the items are there.
    setView(pane);
    fillDisplayCombo();
    m_ui->m_speedSliderLabel->hide();
    {
        MNUpdatesDisabler noUpdates(this);
        m_ui->m_revealWidget->hide();
    }
    for (QComboBox *combo : { static_cast<QComboBox *>(m_ui->m_fontFamilyComboBox),
                              m_ui->m_displayComboBox, m_ui->m_byComboBox,
                              m_ui->m_floorPlanComboBox })
        fitComboWidthToItems(combo);
    updateDialogButtons();
}

// Defaulted here and not in a header, because deleting the form through its unique_ptr needs the
// complete type, which the ui header included above gives.
MNVduChartViewFilterImpl::~MNVduChartViewFilterImpl() = default;

// The row in the combo box, not the display code stored with it, and -1 when no item is current.
// restoreSettings takes the same kind of row, so a saved value can be handed straight back to it.
int MNVduChartViewFilterImpl::displayRow() const
{
    return m_ui->m_displayComboBox->currentIndex();
}

// The slider's own units, as restoreSettings takes them. msPerRowForSpeed turns them into a time.
int MNVduChartViewFilterImpl::speed() const
{
    return m_ui->m_speedSlider->value();
}

// A higher speed means less time for a row: 1 gives 10000 ms, 4 gives 2500 and 3 gives 3333, as
// the division drops the remainder. Zero and negative speeds count as 1, which also keeps the
// division from failing.
int MNVduChartViewFilterImpl::msPerRowForSpeed(int speed)
{
    return 10000 / qMax(1, speed);
}

// Changes the pane the bar works on. All links from the old pane to this bar are cut first, so
// that its signals no longer change the bar. A null pane is allowed, and the slots then return
// without passing anything on.
void MNVduChartViewFilterImpl::setView(MNVduChartPane *pane)
{
    if (m_pane)
        disconnect(m_pane, nullptr, this, nullptr);
    m_pane = pane;
    if (!pane || !pane->vduDocument())
        return;
    connect(pane, &MNMarqueeWidget::fullScreenReleased, this,
            &MNVduChartViewFilterImpl::onFullScreenReleased);
    connect(pane, &MNMarqueeWidget::stateChanged, this, &MNVduChartViewFilterImpl::onStateChanged);
    connect(pane, &MNMarqueeWidget::dataChanged, this, &MNVduChartViewFilterImpl::updateCycleTime);
    // Unique, because a second pane on the same document would otherwise add another connection,
    // and each edit of the fields would refill the combo box twice.
    connect(pane->vduDocument(), &MNDocument::eventEditCustomFields, this,
            &MNVduChartViewFilterImpl::onUpdateCustomFields, Qt::UniqueConnection);
}

// Without a shell all three buttons are off. This runs when the bar is built and again each time
// it is shown, so a dialog that becomes available in between is picked up.
void MNVduChartViewFilterImpl::updateDialogButtons()
{
    MNShellServices *shell = shellServices();
    const bool titles = shell && shell->isDialogAvailable(MNShellDialog::VduTitleFooter);
    m_ui->m_titleButton->setEnabled(titles);
    m_ui->m_footerButton->setEnabled(titles);
    m_ui->m_termsButton->setEnabled(shell
                                    && shell->isDialogAvailable(MNShellDialog::Preferences));
}

// The pane passes the mark on to its plan; without a pane there is nothing to mark.
void MNVduChartViewFilterImpl::markNeedsSaving()
{
    if (m_pane)
        m_pane->markVduNeedsSaving();
}

// ---- Display choices

void MNVduChartViewFilterImpl::fillDisplayCombo()
{
    QComboBox *combo = m_ui->m_displayComboBox;
    MNSignalBlocker blocker(combo);
    // Both are read before the clear, which loses them. The code alone would not do for a custom
    // field, as it is made from the field's position and changes when fields are moved.
    const QVariant remembered = combo->currentData();
    const QVariant rememberedField = combo->currentData(kVduFieldRole);
    combo->clear();
    combo->addItem(tr("Last First"), 0);
    combo->addItem(tr("First Last"), 1);
    combo->addItem(tr("Display name"), 2);
    combo->addItem(tr("Group"), 3);
    MNDocument *document = m_pane ? m_pane->vduDocument() : nullptr;
    if (!document)
        return;
    const QList<MNCustomGuestField> &fields = document->customFields();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).type() != MNGuestProperty::Selection)
            continue;
        // The code counts all custom fields, also those left out here, so row and code can differ.
        // With a field of another type at position 0 and Selection fields at 1 and 2, rows 4 and 5
        // carry the codes 5 and 6.
        combo->addItem(fields.at(i).name(), 4 + i);
        combo->setItemData(combo->count() - 1, QVariant::fromValue(fields.at(i).identity()),
                           kVduFieldRole);
    }
    // A field's item is found again by its field, wherever that now stands.
    int row = -1;
    // For a custom field only its identity is looked up. Falling back to the old code could pick
    // whatever field has since taken that position.
    if (rememberedField.isValid())
        row = combo->findData(rememberedField, kVduFieldRole);
    else if (remembered.isValid())
        row = combo->findData(remembered);
    if (row >= 0 && row != combo->currentIndex())
        combo->setCurrentIndex(row);
    // The pane is told directly, as the combo box is blocked. A field moved from position 1 to 0
    // is found again with code 4 instead of 5: the pane gets 4 and the plan is not marked. If the
    // field is gone or no longer a Selection, no row is found, the combo box stands on its first
    // item, and the pane gets 0 and the plan is marked. The pane is not null here, since a
    // document was found through it.
    if (combo->currentData() != remembered) {
        // A moved field keeps its place in the pane; one gone (or none yet)
        // is another choice.
        m_pane->onSetDisplay(combo->currentData().toInt());
        if (row < 0)
            markNeedsSaving();
    }
}

void MNVduChartViewFilterImpl::onUpdateCustomFields()
{
    fillDisplayCombo();
}

void MNVduChartViewFilterImpl::onSetDisplay(int row)
{
    if (!m_pane)
        return;
    // The pane wants the code stored with the item. The row would be wrong as soon as a custom
    // field of another type comes before the chosen one.
    m_pane->onSetDisplay(m_ui->m_displayComboBox->itemData(row).toInt());
    markNeedsSaving();
}

// Here the row itself is the choice, so the order of the items in the form must match the numbers
// the pane uses.
void MNVduChartViewFilterImpl::onSetBy(int row)
{
    if (!m_pane)
        return;
    m_pane->onSetBy(row);
    markNeedsSaving();
}

// ---- Layout, speed, font and colours

void MNVduChartViewFilterImpl::onSetNumCols(int cols)
{
    if (!m_pane)
        return;
    m_pane->onSetNumCols(cols);
    updateCycleTime();
}

void MNVduChartViewFilterImpl::onSetTextWidth(int percent)
{
    if (!m_pane)
        return;
    m_pane->onSetTextWidth(percent);
}

void MNVduChartViewFilterImpl::onSliderValueChanged(int value)
{
    if (!m_pane)
        return;
    // Set before updateCycleTime, which asks the pane for its cycle time and would otherwise show
    // the one for the old speed.
    m_pane->setMsPerRow(msPerRowForSpeed(value));
    updateCycleTime();
}

// Runs for a change of family only. The size box is wired straight to applyFont, and the plan is
// marked for it once the size settles.
void MNVduChartViewFilterImpl::onFontFamilyOrSizeChanged()
{
    if (!m_pane)
        return;
    applyFont();
    markNeedsSaving();
}

void MNVduChartViewFilterImpl::applyFont()
{
    if (!m_pane)
        return;
    // Built afresh from the family name and the size box, so weight and style of the font in the
    // combo box are not carried over.
    QFont font(m_ui->m_fontFamilyComboBox->currentFont().family());
    font.setPointSize(m_ui->m_fontPointSizeSpinBox->value());
    m_pane->setDisplayFont(font);
}

// Colours are compared as packed 8-bit channels, not with QColor's own operator, which also tells
// apart equal colours held in different models, such as white as RGB and white as HSV. The two
// slots for the other colours do the same.
void MNVduChartViewFilterImpl::onTextColourChanged(const QColor &colour)
{
    // A cancelled chooser tells the colour shown: nothing to save.
    if (!m_pane || m_pane->textColour().rgba() == colour.rgba())
        return;
    m_pane->setTextColour(colour);
    markNeedsSaving();
}

void MNVduChartViewFilterImpl::onBackgroundColourChanged(const QColor &colour)
{
    // A cancelled chooser tells the colour shown: nothing to save.
    if (!m_pane || m_pane->backgroundColour().rgba() == colour.rgba())
        return;
    m_pane->setBackgroundColour(colour);
    markNeedsSaving();
}

void MNVduChartViewFilterImpl::onContrastToggled()
{
    const bool on = m_ui->m_contrastCheckBox->isChecked();
    // Done before the pane is looked at, so the colour button follows the check box even when the
    // bar has no pane.
    m_ui->m_contrastColourButton->setVisible(on);
    if (!m_pane)
        return;
    m_pane->setContrast(on);
    markNeedsSaving();
}

void MNVduChartViewFilterImpl::onContrastColourChanged(const QColor &colour)
{
    // A cancelled chooser tells the colour shown: nothing to save.
    if (!m_pane || m_pane->contrastColour().rgba() == colour.rgba())
        return;
    m_pane->setContrastColour(colour);
    markNeedsSaving();
}

void MNVduChartViewFilterImpl::onAutoSizeToggled()
{
    const bool on = m_ui->m_autoSizeCheckBox->isChecked();
    // A size set by hand has no use while the pane fits the font itself, so the box is locked as
    // long as automatic sizing is on.
    m_ui->m_fontPointSizeSpinBox->setEnabled(!on);
    if (!m_pane)
        return;
    m_pane->setAutoSize(on);
    markNeedsSaving();
}

void MNVduChartViewFilterImpl::onFloorPlanPositionChanged()
{
    if (!m_pane)
        return;
    // The row is passed as the position, so the items in the form must stay in the order the pane
    // expects.
    m_pane->setFloorPlanPosition(m_ui->m_floorPlanComboBox->currentIndex());
    markNeedsSaving();
}

// Asks the pane for its time on each call and keeps no copy, so callers first hand their change to
// the pane. It also runs on the pane's dataChanged signal.
void MNVduChartViewFilterImpl::updateCycleTime()
{
    if (!m_pane)
        return;
    const QString text = MNMarqueeLayout::cycleTimeText(m_pane->cycleTime());
    m_ui->m_speedSliderLabel->setText(text);
    // The constructor hides the label, so the time is shown as a tip over the middle of the
    // slider. The pane's data can change while the bar is hidden, and a tip would then pop up over
    // something else.
    if (isVisible()) {
        const QPoint centre = m_ui->m_speedSlider->mapToGlobal(
                m_ui->m_speedSlider->rect().center());
        QToolTip::showText(centre, text, m_ui->m_speedSliderLabel);
    }
}

// ---- Scrolling and full screen

void MNVduChartViewFilterImpl::onStartStop()
{
    markBalloonTipDone(QStringLiteral("vdu_run"));
    if (!m_pane)
        return;
    if (m_pane->animationState() == 2) {
        m_pane->onStop();
    } else {
        // A pause shows the same button; its click stops, and the next start
        // begins from the first row.
        if (m_pane->animationState() == 1) {
            m_pane->onStop();
            onUpdateStartStopButton();
            return;
        }
        // With no rows there is nothing to scroll, so the user is told why and the pane is left as
        // it is.
        if (m_pane->rowCount() == 0) {
            showCriticalMessage(tr("There are currently no named guests assigned to seats."),
                                tr("OK"));
            return;
        }
        m_pane->onStart();
        // The hint about full screen comes two seconds after the start. The timer is bound to this
        // bar, so it does not fire if the bar is deleted before then.
        QTimer::singleShot(2000, this,
                           &MNVduChartViewFilterImpl::onFullScreenMarqueeTextBalloonTip);
    }
    onUpdateStartStopButton();
}

// Reads the state from the pane instead of tracking clicks, so the button is also right when the
// scrolling changes state by itself. States 1 and 2 share the pause icon, in line with
// onStartStop, which stops in both.
void MNVduChartViewFilterImpl::onUpdateStartStopButton()
{
    if (!m_pane)
        return;
    const int state = m_pane->animationState();
    if (state == 1 || state == 2) {
        m_ui->m_startStopButton->setIcon(cachedPixmap(QStringLiteral(":/pngs/pause_32.png")));
        m_ui->m_startStopButton->setToolTip(tr("Pause scrolling text."));
    } else {
        m_ui->m_startStopButton->setIcon(
                cachedPixmap(QStringLiteral(":/pngs/nav_next_32.png")));
        m_ui->m_startStopButton->setToolTip(tr("Start scrolling text."));
    }
}

void MNVduChartViewFilterImpl::onStateChanged()
{
    onUpdateStartStopButton();
}

void MNVduChartViewFilterImpl::onFullScreenOn()
{
    markBalloonTipDone(QStringLiteral("vdu_fullscreen"));
    if (!m_pane)
        return;
    MNShellServices *shell = shellServices();
    // The shell's window is the main window; without one, the window this bar sits in takes its
    // place.
    QWidget *mainWindow = shell && shell->shellWindow() ? static_cast<QWidget *>(
                                  shell->shellWindow())
                                                        : window();
    // The state is a set of flags, so the bit is tested and not the whole value. A window both
    // maximized (2) and full screen (4) has state 6, which an equality test would miss.
    if (mainWindow && (mainWindow->windowState() & Qt::WindowFullScreen)) {
        showWarningMessage(tr("You must exit full screen mode for the Main window before you "
                              "can show the VDU chart full screen."),
                           tr("OK"));
        return;
    }
    m_pane->onFullScreenOn();
}

// A widget that gets another parent drops out of its layout, and coming back to the old parent
// does not put it in again. The pane is therefore added at the end of the box layout, but only if
// it is once more a child of the bar's own parent; if it lives elsewhere it is left alone.
void MNVduChartViewFilterImpl::onFullScreenReleased()
{
    if (!m_pane)
        return;
    QWidget *container = parentWidget();
    if (!container || m_pane->parentWidget() != container)
        return;
    if (auto *layout = qobject_cast<QBoxLayout *>(container->layout()))
        layout->addWidget(m_pane);
}

// ---- Title, footer and terms

void MNVduChartViewFilterImpl::editTitleOrFooter(bool title)
{
    MNShellServices *shell = shellServices();
    if (!m_pane || !shell)
        return;
    MNDocument *document = m_pane->vduDocument();
    // The dialog works on these local values, so a cancel returns with the plan untouched.
    QString text = title ? m_pane->titleText() : m_pane->footerText();
    QColor colour = title ? m_pane->titleColour() : m_pane->footerColour();
    QFont font = title ? m_pane->titleFont() : m_pane->footerFont();
    if (!shell->editVduTitleFooter(this, title ? tr("Title[*]") : tr("Footer[*]"), text, colour,
                                   font))
        return;
    if (document) {
        // The checkpoint must come before the setters below, so that undo leads back to the old
        // text, font and colour.
        shell->addUndoCheckpointFor(document, title ? tr("Change VDU chart title")
                                                    : tr("Change VDU chart footer"));
    }
    markNeedsSaving();
    if (document) {
        if (title)
            document->setVduChartTitle(text, font, colour);
        else
            document->setVduChartFooter(text, font, colour);
        // A bar button holds no command lock: OK with the title as it was is
        // no step and no change to save.
        shell->settlePlanChangesFor(document);
    }
    // The pane draws the title and footer itself and needs a repaint to show the new ones.
    m_pane->update();
}

void MNVduChartViewFilterImpl::onTitle()
{
    editTitleOrFooter(true);
}

void MNVduChartViewFilterImpl::onFooter()
{
    editTitleOrFooter(false);
}

void MNVduChartViewFilterImpl::onTerms()
{
    MNShellServices *shell = shellServices();
    if (!shell || !shell->isDialogAvailable(MNShellDialog::Preferences))
        return;
    // The words for tables and the like appear in the column headings, so a change of terms can
    // change how wide the columns must be. Hence the order below: first the widths, then the font
    // size if it is automatic, then the repaint.
    shell->applyChangedPreferences(this, MNShellServices::PreferencesPage::Terms);
    if (!m_pane)
        return;
    m_pane->computeColumnWidths();
    if (m_ui->m_autoSizeCheckBox->isChecked())
        m_pane->autoSizeFont();
    m_pane->update();
}

// ---- Restoring, revealing, tips

void MNVduChartViewFilterImpl::restoreSettings(int displayRow, int byRow, int columns,
                                               int textWidth, int speed, const QFont &font,
                                               const QColor &textColour,
                                               const QColor &backgroundColour, bool contrast,
                                               const QColor &contrastColour, bool autoSize,
                                               int floorPlanPosition)
{
    // Stays in force to the end of the method, with each control added before it is set. Otherwise
    // a control's signal would run its slot here, and loading a plan would mark it as changed. As
    // the slots do not run, the pane is given each value by a direct call.
    MNSignalBlocker blocker;
    if (m_pane)
        blocker.add(m_pane);
    blocker.add(m_ui->m_displayComboBox);
    // Filled first, so that the saved row is checked against the fields the plan has now. A row
    // out of range leaves the current choice as it is.
    fillDisplayCombo();
    if (displayRow >= 0 && displayRow < m_ui->m_displayComboBox->count()) {
        m_ui->m_displayComboBox->setCurrentIndex(displayRow);
        if (m_pane)
            m_pane->setDisplayChoice(m_ui->m_displayComboBox->itemData(displayRow).toInt());
    }
    blocker.add(m_ui->m_byComboBox);
    if (byRow >= 0 && byRow < m_ui->m_byComboBox->count()) {
        m_ui->m_byComboBox->setCurrentIndex(byRow);
        if (m_pane)
            m_pane->setByChoice(byRow);
    }
    blocker.add(m_ui->m_colsSpinBox);
    m_ui->m_colsSpinBox->setValue(columns);
    blocker.add(m_ui->m_widthSpinBox);
    m_ui->m_widthSpinBox->setValue(textWidth);
    if (m_pane) {
        // Read back from the spin boxes, which hold values to their range, so the pane gets what
        // the bar shows and not a saved number beyond the limits.
        m_pane->onSetNumCols(m_ui->m_colsSpinBox->value());
        m_pane->onSetTextWidth(m_ui->m_widthSpinBox->value());
    }
    blocker.add(m_ui->m_speedSlider);
    m_ui->m_speedSlider->setValue(speed);
    // The display runs at the speed the slider shows, also for a value out of range.
    if (m_pane && speed > 0)
        m_pane->setMsPerRow(msPerRowForSpeed(m_ui->m_speedSlider->value()));
    blocker.add(m_ui->m_fontFamilyComboBox);
    m_ui->m_fontFamilyComboBox->setCurrentFont(font);
    blocker.add(m_ui->m_fontPointSizeSpinBox);
    // A font whose size was set in pixels reports -1 points; the box then keeps its value, while
    // the pane still gets the font as it was saved.
    if (font.pointSize() > 0)
        m_ui->m_fontPointSizeSpinBox->setValue(font.pointSize());
    if (m_pane)
        m_pane->setDisplayFont(font);
    blocker.add(m_ui->m_textColourButton);
    vduSetButtonColour(m_ui->m_textColourButton, textColour);
    blocker.add(m_ui->m_backgroundColourButton);
    vduSetButtonColour(m_ui->m_backgroundColourButton, backgroundColour);
    if (m_pane) {
        m_pane->setTextColour(textColour);
        m_pane->setBackgroundColour(backgroundColour);
    }
    blocker.add(m_ui->m_contrastCheckBox);
    m_ui->m_contrastCheckBox->setChecked(contrast);
    blocker.add(m_ui->m_contrastColourButton);
    vduSetButtonColour(m_ui->m_contrastColourButton, contrastColour);
    // The check box is blocked, so onContrastToggled does not run and the button has to be shown
    // or hidden here. The lock on the size box below is set by hand for the same reason.
    m_ui->m_contrastColourButton->setVisible(contrast);
    if (m_pane) {
        m_pane->setContrast(contrast);
        m_pane->setContrastColour(contrastColour);
    }
    blocker.add(m_ui->m_autoSizeCheckBox);
    m_ui->m_autoSizeCheckBox->setChecked(autoSize);
    m_ui->m_fontPointSizeSpinBox->setEnabled(!autoSize);
    if (m_pane)
        m_pane->setAutoSize(autoSize);
    blocker.add(m_ui->m_floorPlanComboBox);
    if (floorPlanPosition >= 0 && floorPlanPosition < m_ui->m_floorPlanComboBox->count())
        m_ui->m_floorPlanComboBox->setCurrentIndex(floorPlanPosition);
    // Taken from the combo box and not from the argument, so a saved position out of range gives
    // the pane the one the bar shows.
    if (m_pane)
        m_pane->setFloorPlanPosition(m_ui->m_floorPlanComboBox->currentIndex());
}

// Repainting is held back while the settings open or close, so the bar is not drawn halfway
// through the change.
void MNVduChartViewFilterImpl::reveal(bool show)
{
    MNUpdatesDisabler noUpdates(this);
    m_ui->m_revealWidget->setVisible(show);
}

void MNVduChartViewFilterImpl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateDialogButtons();
    // The tip invites the user to start scrolling, which needs rows; without them onStartStop
    // would only answer with a message.
    if (m_pane && m_pane->rowCount() > 0)
        QTimer::singleShot(2000, this, &MNVduChartViewFilterImpl::onRunMarqueeTextBalloonTip);
}

// The key must be the one onStartStop marks as done, since it ties the tip to the click that makes
// it needless.
void MNVduChartViewFilterImpl::onRunMarqueeTextBalloonTip()
{
    showBalloonTip(m_ui->m_startStopButton, QStringLiteral("vdu_run"),
                   tr("Start scrolling text"), tr("Click this button to scroll text."));
}

// Shares its key with onFullScreenOn in the same way. It is set off by a start of the scrolling,
// not by showing the bar.
void MNVduChartViewFilterImpl::onFullScreenMarqueeTextBalloonTip()
{
    showBalloonTip(m_ui->m_fullScreenButton, QStringLiteral("vdu_fullscreen"),
                   tr("Show this pane full screen"),
                   tr("Click this button to show this pane full screen."));
}

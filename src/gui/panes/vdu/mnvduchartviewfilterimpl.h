// The scrolling chart's filter bar: what the display shows and how, start and
// stop, full screen, title, footer and terms. Every change goes to the pane
// at once and marks the plan changed; without a pane the bar only keeps its
// own controls consistent.
#pragma once

#include "mntermspane.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {
class MNVduChartViewFilter;
}

class MNVduChartPane;

class MNVduChartViewFilterImpl : public QWidget, public MNTermsPaneBar
{
    Q_OBJECT
public:
    MNTermsPane termsPane() const override { return MNTermsPane::VduChart; }
    MNVduChartViewFilterImpl(QWidget *parent, MNVduChartPane *pane);
    ~MNVduChartViewFilterImpl() override;

    void setView(MNVduChartPane *pane);
    MNVduChartPane *view() const { return m_pane; }
    Ui::MNVduChartViewFilter *form() const { return m_ui.get(); }

    // The choices a plan file keeps, put back without running the handlers.
    void restoreSettings(int displayRow, int byRow, int columns, int textWidth, int speed,
                         const QFont &font, const QColor &textColour,
                         const QColor &backgroundColour, bool contrast,
                         const QColor &contrastColour, bool autoSize, int floorPlanPosition);

    // What a plan file keeps of the bar itself.
    int displayRow() const;
    int speed() const;

    // The speed slider's value as milliseconds per row.
    static int msPerRowForSpeed(int speed);

protected:
    void showEvent(QShowEvent *event) override;

protected slots:
    void reveal(bool show);
    void onStartStop();
    void onFullScreenOn();
    void onFullScreenReleased();
    void onSetDisplay(int row);
    void onSetBy(int row);
    void onSetNumCols(int cols);
    void onSliderValueChanged(int value);
    void onFontFamilyOrSizeChanged();
    void onBackgroundColourChanged(const QColor &colour);
    void onContrastToggled();
    void onContrastColourChanged(const QColor &colour);
    void onTextColourChanged(const QColor &colour);
    void onSetTextWidth(int percent);
    void updateCycleTime();
    void onTerms();
    void onTitle();
    void onFooter();
    void onUpdateStartStopButton();
    void onStateChanged();
    void onRunMarqueeTextBalloonTip();
    void onFullScreenMarqueeTextBalloonTip();
    void onAutoSizeToggled();
    void onFloorPlanPositionChanged();
    void onUpdateCustomFields();

private:
    void fillDisplayCombo();
    void editTitleOrFooter(bool title);
    void updateDialogButtons();
    void markNeedsSaving();
    // Gives the pane the font the bar shows.
    void applyFont();

    std::unique_ptr<Ui::MNVduChartViewFilter> m_ui;
    QPointer<MNVduChartPane> m_pane;
};

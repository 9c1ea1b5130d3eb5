// The bar above the Floor Plan pane. Its first row carries the zoom and
// layout commands and the search field; the area opened by the "more" button
// holds the display options: how seats, guest texts, places and tables are
// drawn, the hold-down buttons for proximity and issue lines, one seat
// colouring at a time, the guest markers, and the colour key. Its choices are
// saved with the plan and handed back to it when the plan is opened.
#pragma once

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QSet>
#include <QWidget>

#include <memory>

class MNCustomVizButtonsWidget;
class MNFindEdit;
class MNFloorPlanGraphicsScene;
class MNFloorPlanGraphicsView;
class QAbstractButton;
class QPushButton;

namespace Ui {
class MNFloorPlanViewFilter;
}

// The table display mode shown at a position of the bar's table combo; a
// position of 12 or more maps to itself.
int tableDisplayModeForComboIndex(int position);
// The position of a table display mode; 0 for a mode the combo lacks.
int comboIndexForTableDisplayMode(int mode);

class MNFloorPlanGraphicsViewFilterImpl : public QWidget
{
    Q_OBJECT
public:
    MNFloorPlanGraphicsViewFilterImpl(QWidget *parent, MNFloorPlanGraphicsView *view);
    ~MNFloorPlanGraphicsViewFilterImpl() override;

    void setView(MNFloorPlanGraphicsView *view);
    MNFloorPlanGraphicsView *view() const { return m_view; }
    MNFloorPlanGraphicsScene *scene() const { return m_scene; }
    MNFindEdit *findLineEdit() const { return m_findLineEdit; }
    // The strip of custom-field colouring buttons, below the display
    // options, and the widget that holds it.
    QWidget *customVizButtonsContainer() const { return m_customVizButtonsContainer; }
    MNCustomVizButtonsWidget *customVizButtons() const { return m_customVizButtons; }

    // The floor plan's video link.
    void setVideoLinkVisible(bool visible);
    bool isVideoLinkVisible() const;
    void clearSearch();

    // Sets every display control, and the options of the scene, from a
    // plan's stored view settings. No slot of the bar runs, and the plan is
    // not marked as needing saving.
    void applyViewSettings(int nameOrder, bool heatmap, bool gender, bool age, bool vip,
                           bool groups, int seatDisplay, bool locked, bool special, bool meal,
                           bool rsvp, int tableDisplay, int placeSettings, int magnifierSize,
                           double magnificationLevel, bool tableSpacingShown,
                           bool spacingShowsTables, double withSeatsSpacing,
                           double withoutSeatsSpacing, double seatsSpacing,
                           const QColor &spacingColour, int spacingTransparency, bool guides,
                           bool colourKey, bool frozen, bool hideEmptySeats,
                           const QList<bool> &customFieldStates);
    // View settings read when the plan is written.
    int nameOrderCode() const;
    int seatDisplayMode() const;
    int tableDisplayMode() const;
    int placeSettings() const;
    bool heatmapShown() const;
    bool genderShown() const;
    bool ageShown() const;
    bool vipShown() const;
    bool groupsShown() const;
    bool lockedShown() const;
    bool specialShown() const;
    bool mealShown() const;
    bool rsvpShown() const;
    bool colourKeyShown() const;
    bool isFrozen() const;
    bool emptySeatsHidden() const;
    QList<bool> customFieldStates() const;
    int magnifierSize() const;
    double magnificationLevel() const;
    bool guidesShown() const;
    bool tableSpacingShown() const;
    // The spacing values as the view's window last set them.
    bool spacingShowsTables() const;
    double withSeatsSpacing() const;
    double withoutSeatsSpacing() const;
    double seatsSpacing() const;
    QColor tableSpacingColour() const;
    int tableSpacingTransparency() const;

public slots:
    void updateZoomAvailable();
    void updateRotateStatus();
    void updateMoveToBackStatus();
    void onHorizVertAlignEnabled();
    void setLayoutTablesEnabled();
    void updateBackgroundImageSizeButton();
    void updateColourKeyStatus();
    void updateCustomFields();
    void reveal(bool show);
    void search(const QString &s);
    void showVideoBalloonTip();

    // Display options.
    void showLovesAffinity();
    void showLikesAffinity();
    void showCouplesAffinity();
    void showDislikesAffinity();
    void showHatesAffinity();
    void showAllAffinity();
    void hideAffinity();
    void showConflicts();
    void showCriticalConflicts();
    void showHeatmap(bool show);
    void showGender(bool show);
    void showGroups(bool show);
    void showMeal(bool show);
    void showAge(bool show);
    void showVIP(bool show);
    void showSpecial(bool show);
    void showRSVP(bool show);
    void showLocked(bool show);
    void showCustomField(int index);
    void showPlaceSettings(int placeSetting);
    void changeSeatDisplay(int display);
    void changeTableDisplay(int index);
    void nameOrderChanged(int nameOrder);
    void hideEmptySeats(bool on);
    void showColourKey(bool on);
    void showGuides(bool on);

    // Commands.
    void zoomCentre();
    void zoomIn();
    void zoomOut();
    void drawWall();
    void renameTables();
    void layoutTables();
    void onHorizAlign();
    void onVertAlign();
    void freezeFloorPlan(bool on);
    void rotateClockwise();
    void rotateAntiClockwise();
    void moveToBack();
    // Opens the view's background picture scaling tool.
    void sizeBackgroundImage();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillNameOrderCombo();
    void updateMarkerButtons();
    // The scene's proximity lines of one kind, Shift and Alt read as held now.
    void showProximityKind(int kind);
    void showIssues(bool critical);
    // Unchecks the other colourings, each through its own slot.
    void uncheckOtherColourings(QAbstractButton *keep);
    // Unchecks the field buttons, which turns the field's colouring off.
    void uncheckCustomFields();
    // The critical refusal of a layout command while the plan is frozen;
    // true when refused.
    bool refuseWhileFrozen(const QString &message) const;
    void runViewCommand(const QString &undoLabel, void (MNFloorPlanGraphicsView::*command)());
    void align(bool horizontally);
    void updateRenameTablesButton();
    void markNeedsSaving();
    // Buttons whose picture is missing show a short caption instead.
    void captionButtonsWithoutPictures();
    // Buttons of the shell's dialogs start disabled.
    void disableUnavailableCommands();
    void setCommandEnabled(QWidget *control, bool enabled);

    std::unique_ptr<Ui::MNFloorPlanViewFilter> m_ui;
    MNFindEdit *m_findLineEdit = nullptr;
    QWidget *m_customVizButtonsContainer = nullptr;
    MNCustomVizButtonsWidget *m_customVizButtons = nullptr;
    MNFloorPlanGraphicsView *m_view = nullptr;
    MNFloorPlanGraphicsScene *m_scene = nullptr;
    QList<QMetaObject::Connection> m_viewConnections;
    bool m_videoLinkVisible = true;

    // Stored view settings whose tools the pane has not got yet; written
    // back as they were read.
    int m_magnifierSize = 200;
    double m_magnificationLevel = 3.0;
    bool m_tableSpacingShown = false;
    bool m_spacingShowsTables = false;
    double m_withSeatsSpacing = 0.75;
    double m_withoutSeatsSpacing = 0.3;
    double m_seatsSpacing = 2.0;
    QColor m_spacingColour;
    int m_spacingTransparency = 75;

    // ---- Magnifier button: the view's magnifier and its window on or off.
public slots:
    void magnifyUnderCursor(bool on);

    // ---- Dimensions and colours buttons: dialogs the shell provides.
public slots:
    void changeDimensions();
    void changeColours();

private:
    void updateShellButtons();
};

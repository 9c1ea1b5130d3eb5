// The bar of the Table Plan pane: which table is shown, the zoom, how seats
// and names are drawn, the colourings and marks of guests, proximity lines
// while a button is held, the legend and what it lists, and the arrow. Every
// option belongs to the plan: a change marks it as needing saving, and the
// state is saved and restored with it.
#pragma once

#include "mntermspane.h"

#include <QList>
#include <QWidget>

#include <memory>

class MNCustomVizButtonsWidget;
class MNKorvelGraphicsScene;
class MNKorvelGraphicsView;
class QCheckBox;
class QComboBox;
class QPushButton;

namespace Ui {
class MNKorvelViewFilter;
}

// The bar's choices as a plan keeps them; the defaults are a plan's without
// any.
struct MNKorvelViewState
{
    int nameOrder = 0;
    bool heatmap = false;
    bool gender = false;
    bool age = false;
    bool vip = false;
    bool groups = false;
    int seatDisplay = 0;
    bool locked = false;
    bool special = false;
    int arrowDirection = 0;
    bool legend = true;
    int legendPosition = 0;
    bool legendHeader = true;
    bool legendSeatNumbers = true;
    bool legendVip = false;
    bool legendGender = false;
    bool legendAge = false;
    bool legendMeal = false;
    bool legendSpecial = false;
    bool legendNotes = false;
    bool meal = false;
    bool colourKey = false;
    bool rsvp = false;
    int places = 0;
    bool legendGroup = false;
    bool hideEmptySeats = false;
    QList<bool> customViz;
    QList<bool> customLegend;
};

class MNKorvelGraphicsViewFilterImpl : public QWidget, public MNTermsPaneBar
{
    Q_OBJECT
public:
    MNTermsPane termsPane() const override { return MNTermsPane::TablePlan; }
    MNKorvelGraphicsViewFilterImpl(QWidget *parent, MNKorvelGraphicsView *view);
    ~MNKorvelGraphicsViewFilterImpl() override;

    void setView(MNKorvelGraphicsView *view);
    MNKorvelGraphicsView *view() const { return m_view; }
    MNKorvelGraphicsScene *scene() const { return m_scene; }

    // Sets every control and the scene's options without marking the plan.
    void restoreViewState(const MNKorvelViewState &state);
    // The state the plan writer stores.
    MNKorvelViewState viewState() const;
    QList<bool> customVizStates() const;
    QList<bool> customLegendStates() const;
    void updateSeatDisplayDependents();
    void fillNameOrderCombo();
    // Shown names: longer than 50 characters cut to 49 and "...".
    static QString shownTableName(const QString &name);

    MNCustomVizButtonsWidget *customVizButtons() const { return m_customViz; }
    QList<QCheckBox *> customLegendCheckBoxes() const { return m_customLegendBoxes; }
    Ui::MNKorvelViewFilter *form() const { return m_ui.get(); }

public slots:
    void updateZoomAvailable();
    void showLovesAffinity();
    void showLikesAffinity();
    void showCouplesAffinity();
    void showDislikesAffinity();
    void showHatesAffinity();
    void showAllAffinity();
    void showConflicts();
    void showCriticalConflicts();
    void showHeatmap(bool show);
    void showGender(bool show);
    void showAge(bool show);
    void showGroups(bool show);
    void showVIP(bool show);
    void showLocked(bool show);
    void showSpecial(bool show);
    void showMeal(bool show);
    void showRSVP(bool show);
    void showPlaceSettings(int placeSetting);
    void showLegend(bool show);
    void setLegendPosition(int position);
    void showLegendHeader(bool show);
    void showLegendSeatNumbers(bool show);
    void showLegendVIP(bool show);
    void showLegendGender(bool show);
    void showLegendAge(bool show);
    void showLegendMeal(bool show);
    void showLegendSpecial(bool show);
    void showLegendNotes(bool show);
    void showLegendGroup(bool show);
    void hideEmptySeats(bool on);
    void hideAffinity();
    void navFirst();
    void navLast();
    void navPrev();
    void navNext();
    void navComboChanged();
    void currentTableChanged();
    void setArrowDirection(int direction);
    void zoomIn();
    void zoomOut();
    void zoomCentre();
    void changeSeatDisplay(int position);
    void nameOrderChanged(int position);
    void changeColours();
    void reveal(bool show);
    void updateTables();
    void showCustomField(int index);
    void updateCustomFields();
    void customLegendCheckBoxToggled();
    void onTermsButtonClicked();
    void showColourKey(bool on);
    void updateColourKeyStatus();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void markNeedsSaving();
    void uncheck(QPushButton *button);
    void enableLegendOptions(bool enabled);
    void updateShellButtons();
    QList<QPushButton *> heldButtons() const;
    // Whether Shift and Alt are held now.
    static void heldModifiers(bool &selectedOnly, bool &includeCustom);

    std::unique_ptr<Ui::MNKorvelViewFilter> m_ui;
    MNKorvelGraphicsView *m_view = nullptr;
    MNKorvelGraphicsScene *m_scene = nullptr;
    MNCustomVizButtonsWidget *m_customViz = nullptr;
    QList<QCheckBox *> m_customLegendBoxes;
    // The field of each custom legend box, by its identity.
    QList<quint64> m_customLegendFields;
    bool m_restoring = false;
};

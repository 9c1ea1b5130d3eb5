// The Report tab's bar: the report type, the options of the detailed and
// multi-plan reports, and the buttons for colours, terms and pasting. Every
// change goes straight to the pane; the shell stores the choices with the
// plan and hands them back through showReport.
#pragma once

#include "mntermspane.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class MNStatsView;
class MNView;
class QComboBox;

namespace Ui {
class MNStatsViewFilter;
}

class MNStatsViewFilterImpl : public QWidget, public MNTermsPaneBar
{
    Q_OBJECT
public:
    MNTermsPane termsPane() const override { return MNTermsPane::Report; }
    MNStatsViewFilterImpl(QWidget *parent, MNStatsView *view);
    ~MNStatsViewFilterImpl() override;

    void setView(MNView *view);
    MNStatsView *view() const { return m_view; }
    Ui::MNStatsViewFilter *form() const { return m_ui.get(); }

    // Type list position to report code and back; anything else is 0.
    static int reportCodeAt(int position);
    static int positionOfCode(int code);

    QStringList chosenPlans() const { return m_chosenPlans; }
    // Plans the program itself has just written: Go reads them without
    // showing the chooser first.
    void setChosenPlans(const QStringList &paths);
    // The current choices, for the plan's view state.
    int reportCode() const;
    QString displayText() const;
    QString byText() const;
    int forCode() const;
    bool multiPlanDetailed() const;
    int matchBy() const;
    int pairKind() const;
    int pairTimes() const;
    bool showSeats() const;

    // Restores every control from a plan's view state and shows that
    // report, with no slot of the bar running on the way; the pane builds
    // once (with rebuild, now or when shown; without, on the refresh that
    // follows an opened plan).
    void showReport(int code, const QString &displayText, const QString &byText, int forCode,
                    const QStringList &planFiles, bool detailed, int matchBy, int pairKind,
                    int times, bool showSeats, bool rebuild = true);

public slots:
    void onReportTypeComboChange();
    void onReportChange();
    void onForChange();
    void onUserModified();
    void onUpdateCustomFields();
    // The colours dialog; the page follows the colours it leaves.
    void onClickVisualizationButton();
    void onClickTermsButton();
    void onClickChoosePlans();
    void onClickMultiPlanGoButton();
    // The report into a new spreadsheet or word-processor document.
    void onPasteToExcel();
    void onPasteToWord();

private:
    void fillReportTypes();
    void fillPropertyCombo(QComboBox *combo, bool withNA);
    void updateChoosePlansText();
    // Runs the chooser; true when accepted.
    bool choosePlans();
    // Which controls the current report shows.
    void applyVisibility();
    // The "Add Plans" tip, when a plan-choosing report has no plans yet.
    void offerAddPlansTip();

    std::unique_ptr<Ui::MNStatsViewFilter> m_ui;
    MNStatsView *m_view = nullptr;
    QStringList m_chosenPlans;
    // A list restored from a plan file names files someone else may have
    // chosen: the chooser shows it before it is first read.
    bool m_chosenPlansSeen = true;
    // Set as the user picks a combo entry: another report or option than
    // the one shown.
    bool m_choiceChanged = false;
};

// File > Export: what to export and what to do with the document after.
// Exports nothing itself: the opener reads the checked button.
#pragma once

#include "mndialog.h"

#include <QString>

#include <memory>

class MNDocument;
class QRadioButton;

namespace Ui {
class MNExportChoiceDlg;
}

// What the shell knows of the panes when the dialog opens.
struct MNExportChoiceFacts
{
    enum FrontPane {
        NoFrontPane,
        FloorPlanPane,
        TablePlanPane,
        TableChartPane,
        GuestChartPane,
        StationeryPane,
        ReportPane,
        DashboardPane
    };
    bool reportHasText = false;
    bool guestChartExists = false;
    bool dashboardHasContent = false;
    bool webExportInProgress = false;
    // Exports whose writers the program offers.
    bool vCardAvailable = false;
    bool stationeryAvailable = false;
    // The pane in front when the top pane is shown alone, else none.
    FrontPane frontPane = NoFrontPane;
    // The web export service's address, shown in the two web choices.
    QString webAddress;
};

class MNExportChoiceDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNExportChoiceDlgImpl(QWidget *parent, MNDocument *document, const MNExportChoiceFacts &facts);
    ~MNExportChoiceDlgImpl() override;

    QString helpTopic() const override;
    Ui::MNExportChoiceDlg *ui() const { return m_ui.get(); }
    // The checked radio button.
    QRadioButton *checkedButton() const;
    enum Choice {
        NoChoice,
        GuestData,
        GuestVCard,
        FloorPlan,
        TablePlanAll,
        TablePlanCurrent,
        TableChart,
        GuestChart,
        Stationery,
        Report,
        Dashboard,
        WebDetailed,
        WebMinimal
    };
    Choice choice() const;

public slots:
    void accept() override;
    void onUpdateCheckboxStatus();

private:
    std::unique_ptr<Ui::MNExportChoiceDlg> m_ui;
    MNDocument *m_document;
};

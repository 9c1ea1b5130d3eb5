// The "Table/Seat Spacing" tool window over the floor plan: tables or seats,
// the unit shown, the three distances, the colour and transparency of the
// shading, and a button held down to check social distancing. It keeps no
// values of its own beyond the unit and reports every change by a signal.
#pragma once

#include "mnseatdisplay.h"
#include "mntoolwidget.h"

#include <QColor>

#include <memory>

namespace Ui {
class MNTableSpacingDlg;
}

class QDoubleSpinBox;

class MNTableSpacingDlgImpl : public MNToolWidget
{
    Q_OBJECT
public:
    // Distances in metres; units 0 metres, 1 feet.
    MNTableSpacingDlgImpl(QWidget *parent, bool spaceTables, double withSeatsMetres,
                          double withoutSeatsMetres, double seatSpacingMetres, const QColor &colour,
                          int transparencyPercent, int units);
    ~MNTableSpacingDlgImpl() override;

    MNShowSpacing::Enum spacingKind() const;
    int units() const { return m_units; }

    // How long a distance waits before it is reported.
    static constexpr int kReportDelayMs = 100;
    // The largest distance, in metres, whatever the unit shown.
    static constexpr double kMaxSpacingMetres = 10.0;

signals:
    void tableOrSeatsChange(MNShowSpacing::Enum tableOrSeats);
    // Metres.
    void withSeatsSpacingChange(double spacing);
    void withoutSeatsSpacingChange(double spacing);
    void seatsSpacingChange(double spacing);
    void colourChange(QColor color);
    void transparencyChange(int transparency);
    // Plan units.
    void showSocialSpacing(double spacing);
    void hideSocialSpacing();

protected slots:
    void onTableSeatsChange();
    void onUnitsChange();
    void onWithSeatsSpacingChangeAsynch();
    void onWithoutSeatsSpacingChangeAsynch();
    void onSeatsSpacingChangeAsynch();
    void onWithSeatsSpacingChange();
    void onWithoutSeatsSpacingChange();
    void onSeatsSpacingChange();
    void onColourChange(QColor colour);
    void onTransparencyChange(int transparency);
    void onShowSocialDistancing();
    void onHideSocialDistancing();

private:
    void updateEnabledFields();
    void updateTransparencyLabel();
    QList<QDoubleSpinBox *> spinBoxes() const;
    double metres(const QDoubleSpinBox *box) const;

    std::unique_ptr<Ui::MNTableSpacingDlg> m_ui;
    int m_units;
};

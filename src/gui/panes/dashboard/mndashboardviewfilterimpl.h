// The Dashboard's filter bar: chart type, legend and columns in its first
// row; behind the reveal button one check box per chart the plan offers and
// the colours and terms buttons. Every change acts on the dashboard at once
// and marks the plan changed.
#pragma once

#include "mntermspane.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class MNDashboardViewFilter;
}

class MNDashboardView;
class QCheckBox;

class MNDashboardViewFilterImpl : public QWidget, public MNTermsPaneBar
{
    Q_OBJECT
public:
    MNTermsPane termsPane() const override { return MNTermsPane::Dashboard; }
    MNDashboardViewFilterImpl(QWidget *parent, MNDashboardView *view);
    ~MNDashboardViewFilterImpl() override;

    void setView(MNDashboardView *view);
    MNDashboardView *view() const { return m_view; }
    Ui::MNDashboardViewFilter *form() const { return m_ui.get(); }

    // The choices a plan file keeps, put back without running the handlers:
    // boxes beyond the flags keep their state.
    void restoreOptions(int chartType, int legend, int columns, const QList<bool> &shown);
    // What a plan file keeps of the bar.
    int chartType() const;
    int legend() const;
    int columns() const;
    QList<bool> chartFlags() const;
    const QList<QCheckBox *> &chartCheckBoxes() const { return m_checkBoxes; }

    // One box per chart the plan offers. The first time (initial) the first
    // four are checked; later a box keeps its state while its chart stays
    // (see m_boxKeys).
    void updateChartCheckBoxes(bool initial);

private slots:
    void onChartTypeChanged();
    void onLegendChanged();
    void onColumnsChanged();
    void onChartCheckBoxToggled();
    void onUpdateCustomFields();
    void onVisualizationClicked();
    void onTermsButtonClicked();
    void onReveal(bool show);
    void onAdjustHeight();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void markNeedsSaving();
    void updateDialogButtons();
    void scheduleHeightAdjustment();

    std::unique_ptr<Ui::MNDashboardViewFilter> m_ui;
    QPointer<MNDashboardView> m_view;
    QList<QCheckBox *> m_checkBoxes;
    // What each box stands for: a built-in chart's fixed name or a custom
    // field's identity, never the shown title, which the terms change.
    QStringList m_boxKeys;
    // The last state of every chart a box stood for, kept when its field
    // goes, so that an undo brings the field back with it.
    QHash<QString, bool> m_knownStates;
};

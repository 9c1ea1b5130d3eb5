// The Dashboard pane: one pie or donut chart per count the plan document
// offers (guests and seats assigned, RSVP, gender, age, Yes/No and Selection
// fields), laid out in a grid. The filter bar decides which charts show.
#pragma once

#include "mnprintable.h"
#include "mnview.h"

#include <QChart>
#include <QChartView>
#include <QList>
#include <QWidget>

class QGridLayout;
class QPieSeries;

class MNDashboardChart : public QChart
{
    Q_OBJECT
public:
    MNDashboardChart();

    // The chart's pie series, or null when its first series is none.
    QPieSeries *pieSeries() const;
    // Whether the pie series holds at least one slice.
    bool hasSlices() const;
};

class MNDashboardChartView : public QChartView
{
    Q_OBJECT
public:
    MNDashboardChartView(MNDashboardChart *chart, QWidget *parent);

    MNDashboardChart *dashboardChart() const;
    // Shrinks the legend's font, down to a readable least size, until no
    // label is cut; from the chart's own size again at every call. A legend
    // above or below that still cuts a label goes beside the chart, where
    // its labels stand one under another.
    void fitLegend();
    // Where the legend is asked to be (top, right, bottom or left).
    void setLegendAlignment(Qt::Alignment alignment);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Places the legend on side (left or right) as wide as its labels need,
    // shrinking its font down to the least; false when it cannot be whole.
    bool placeLegendBeside(Qt::Alignment side);
    // Places the legend above or below the chart in as many rows as its
    // labels need; false when it cannot be whole there.
    bool placeLegendInRows(Qt::Alignment side);
    void attachLegendAgain();

    qreal m_legendPointSize = -1;
    Qt::Alignment m_legendAlignment;
    // The legend is placed by this view, not by the chart's layout.
    bool m_legendPlacedHere = false;
};

class MNDashboardView : public QWidget, public MNView, public MNPrintable
{
    Q_OBJECT
public:
    enum ChartType { Donut = 0, Pie = 1 };
    enum Legend { LegendTop = 0, LegendRight, LegendBottom, LegendLeft, LegendCallout };

    MNDashboardView(QWidget *parent, MNDocument *document);
    ~MNDashboardView() override;

    // Rebuilds whether shown or not.
    void refresh();
    void setChartType(int type);
    void setLegend(int mode);
    void setColumns(int columns);
    // An index outside the charts is ignored.
    void setChartVisible(int index, bool visible);
    // True unless a shown chart has a slice to draw.
    bool isEmpty() const;
    // What the pane shows when no chart is checked.
    QString emptyHint() const;

    int chartType() const { return m_chartType; }
    int legend() const { return m_legend; }
    int columns() const { return m_columns; }
    const QList<MNDashboardChartView *> &chartViews() const { return m_chartViews; }
    // How many times the charts were rebuilt.
    int buildCount() const { return m_buildCount; }
    // The grid cell (row, column) a chart view sits in; (-1, -1) when it is
    // not laid out.
    QPair<int, int> gridCell(int index) const;

    // MNView
    void deleteSelection() override { }
    void editProperties() override { }
    void unassignSelection() override { }
    void insertSeat() override { }
    void print() override;
    void copyToClipboard() override;
    void rotateClockwise() override { }
    void rotateAntiClockwise() override { }
    void setSelectionProximity(int) override { }
    void changeGroup() override { }
    void moveToBack() override { }
    bool canDelete() const override { return false; }
    bool canEditProperties() const override { return false; }
    bool canUnassign() const override { return false; }
    bool canInsertSeat() const override { return false; }
    bool canShuffleGuests() const override { return false; }
    bool hasSelectedGuests() const override { return false; }
    bool canPrint() const override { return !isEmpty(); }
    bool canCopy() const override { return !isEmpty(); }
    bool canSetProximity() const override { return false; }
    bool canRotate() const override { return false; }
    bool canChangeGroup() const override { return false; }
    bool canMoveToBack() const override { return false; }
    void selectAll() override { }
    void getSelection(QList<MNGuest *> &, QList<MNGuest *> &, QList<MNTable *> &,
                      QList<TableSeat> &) const override
    {
    }
    void selectObjects(const QList<MNGuest *> &, const QList<MNGuest *> &, const QList<MNTable *> &,
                       bool) override
    {
    }
    bool canSelectAll() const override { return false; }
    QString viewName() const override { return QStringLiteral("dashboard"); }
    void clearView() override;

    // MNPrintable
    QBrush backgroundBrush() const override;
    QRectF printRect() const override;
    void render(int pageWidth, int pageHeight, double scale, bool centred, int hAdjust, int vAdjust,
                int page, QPainter *painter) override;

    // The whole pane as a picture; a test may make it fail.
    virtual QPixmap grabDashboard();

public slots:
    void updateOnRefresh();

signals:
    // After a rebuild, or a chart shown or hidden.
    void chartsChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildCharts();
    void applyChartType();
    void applyLegend();
    void layoutCharts();

    QGridLayout *m_layout = nullptr;
    QList<MNDashboardChartView *> m_chartViews;
    int m_chartType = Donut;
    int m_legend = LegendBottom;
    int m_columns = 2;
    int m_buildCount = 0;
};

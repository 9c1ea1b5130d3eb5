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
    // Where the legend goes when its labels are not whole at the side asked
    // for; each later way is tried when the one before leaves a label cut.
    enum LegendPlacement {
        // At the side asked for, its font shrunk down to a readable least.
        LegendAtSide,
        // Above or below the chart in as many rows as its labels need.
        LegendInRows,
        // Beside the chart, as wide as its labels need.
        LegendBeside,
        // At the side asked for at the least font, cut where it must be.
        LegendSqueezed
    };

    MNDashboardChartView(MNDashboardChart *chart, QWidget *parent);

    MNDashboardChart *dashboardChart() const;
    // Where the legend is asked to be (top, right, bottom or left).
    void setLegendAlignment(Qt::Alignment alignment);

    // The ways to place the legend, best first, for the side asked for: a
    // legend asked above or below goes into rows there before it goes beside.
    QList<LegendPlacement> legendPlacements() const;
    // Lays the legend out the first way that shows every label whole, from
    // the chart's own size and font again at every call; the way taken.
    LegendPlacement fitLegend();
    // Lays the legend out this way, at most at pointSize (its own size when
    // not positive), shrinking its font down to the least until every label
    // is whole; false when the labels cannot be whole this way.
    bool placeLegend(LegendPlacement placement, qreal pointSize = -1);
    // The legend's font size now.
    qreal legendPointSize() const;
    // The side of the chart the legend stands on now; none when it shows
    // nothing.
    Qt::Alignment legendSide() const;
    // How far the legend reaches out from its pie: its height above or
    // below it, its width beside it; 0 when it shows nothing.
    qreal legendReach() const;
    // A legend above or below a pie that leaves room between them (a box
    // taller than wide) comes up to the pie, the two together in the middle
    // of the room they had. reach is the row's tallest legend, so that the
    // pies of a row stay level.
    void bringLegendToPie(qreal reach);
    // What the legend's fit depends on: the chart's size, title, labels and
    // the side asked for.
    QString fitKey() const;
    // Draws the chart into place as it shows on screen, whether shown or not.
    void drawInto(QPainter &painter, const QRect &place);

    // The row's fit this chart was last laid out with.
    QString lastRowFit() const { return m_lastRowFit; }
    void setLastRowFit(const QString &fit) { m_lastRowFit = fit; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // "No data" over a chart without a slice.
    void paintNoData(QPainter &painter, const QRect &area) const;
    // Places the legend on side (left or right) as wide as its labels need,
    // shrinking its font down to the least; false when it cannot be whole.
    bool placeLegendBeside(Qt::Alignment side, qreal pointSize);
    // Places the legend above or below the chart in as many rows as its
    // labels need; false when it cannot be whole there.
    bool placeLegendInRows(Qt::Alignment side, qreal pointSize);
    void attachLegendAgain();

    qreal m_legendPointSize = -1;
    Qt::Alignment m_legendAlignment = Qt::AlignBottom;
    // The legend is placed by this view, not by the chart's layout, on this
    // side of the pie.
    bool m_legendPlacedHere = false;
    Qt::Alignment m_placedSide = Qt::AlignBottom;
    // Leaves the chart's layout for a place of this view's.
    void detachLegend(Qt::Alignment side);
    QString m_lastRowFit;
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
    // Brings the pane up to date for a command that reads it (copy, print,
    // export), shown or hidden: a refresh still pending is done and the
    // charts are laid out at the pane's size, their slices drawn at their
    // final sizes.
    void bringUpToDate() override;
    // The pane up to date as a picture; laid out at size for it when one is
    // given (the pane keeps its own size).
    QPixmap picture(const QSize &size = QSize());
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
    bool printsWhatItBuilt() const override { return true; }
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

    // The whole pane as a picture, as it stands; a test may make it fail.
    virtual QPixmap grabDashboard();

public slots:
    void updateOnRefresh();

signals:
    // After a rebuild, or a chart shown or hidden.
    void chartsChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void rebuildCharts();
    void applyChartType();
    void applyLegend();
    void layoutCharts();
    // A change of the counts: the charts follow once the change is whole.
    void countsChanged();
    void rebuildIfDue();
    // Lays out the shown charts' legends, the charts of a row alike (same
    // legend side and font, same pie size). Layout work waits while the pane
    // is hidden, unless a command reads it.
    void fitCharts();
    void fitRow(const QList<MNDashboardChartView *> &row);
    bool laysOut() const;
    // The hint of a pane without a shown chart, and the frame.
    void paintHintAndFrame(QPainter &painter) const;
    // Lets every slice stand at its final size at once.
    void finishAnimations();

    QGridLayout *m_layout = nullptr;
    QList<MNDashboardChartView *> m_chartViews;
    int m_chartType = Donut;
    int m_legend = LegendBottom;
    int m_columns = 2;
    int m_buildCount = 0;
    // A change of the counts waits for its end to rebuild once.
    bool m_rebuildDue = false;
    // A command reads the pane: lay out even while hidden.
    bool m_reading = false;
};

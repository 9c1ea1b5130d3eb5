// The charts the dashboard draws as pies or donuts, as the plan document
// counts them (MNDocument::dashboardChartData).
#pragma once

#include <QColor>
#include <QList>
#include <QString>

// One labelled count. An invalid colour leaves the slice unfilled.
struct DashboardSlice
{
    QString label;
    int count = 0;
    QColor colour;
};

struct DashboardChartData
{
    // Shown as the chart's title.
    QString title;
    // The chart's key, shown in the dashboard filter's check boxes.
    QString name;
    // The identity of the custom field a chart counts; 0 for the charts
    // every plan has.
    quint64 fieldIdentity = 0;
    // Shown as the chart's tool tip.
    QString description;
    QList<DashboardSlice> slices;
};

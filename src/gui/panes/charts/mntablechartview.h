// The Table Chart pane: a printable chart of who sits at which table, one
// block per table (or occupied section) in a chosen number of columns.
#pragma once

#include "mntextview.h"

class MNTableChartView : public MNTextView
{
    Q_OBJECT
public:
    MNTableChartView(QWidget *parent, MNDocument *document);

    // The plan's table chart title and footer.
    MNHeaderFooter header() const override;
    void setHeader(const MNHeaderFooter &header) override;
    MNHeaderFooter footer() const override;
    void setFooter(const MNHeaderFooter &footer) override;
    QString emptyHint() const override;
    QString viewName() const override { return QStringLiteral("table_chart"); }

public slots:
    // Takes the chart's font and colours from the plan first.
    void refresh() override;

protected:
    void buildContent() override;
};

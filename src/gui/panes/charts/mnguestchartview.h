// The Guest Chart pane: a printable alphabetical list of the guests (or of
// their groups) with where each sits, in a chosen number of columns.
#pragma once

#include "mntextview.h"

class MNGuestChartView : public MNTextView
{
    Q_OBJECT
public:
    MNGuestChartView(QWidget *parent, MNDocument *document);

    // The plan's guest chart title and footer.
    MNHeaderFooter header() const override;
    void setHeader(const MNHeaderFooter &header) override;
    MNHeaderFooter footer() const override;
    void setFooter(const MNHeaderFooter &footer) override;
    QString emptyHint() const override;
    QString viewName() const override { return QStringLiteral("guest_chart"); }
    // How many guests the last page listed.
    int listedCount() const { return m_listedCount; }

public slots:
    void setGuestFilter(int filter) override;
    // Takes the chart's font and colours from the plan first.
    void refresh() override;
    // Only the group rows list tables, in plan order.
    void onTableOrderChanges();

protected:
    void buildContent() override;

private:
    int m_listedCount = 0;
};

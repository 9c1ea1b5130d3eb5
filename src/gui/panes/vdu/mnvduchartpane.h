// What the scrolling chart's filter bar asks of the pane it drives beyond the
// display itself: the plan, the display and "by" choices, and marking the
// plan changed. The pane derives from it; tests use a small stand-in.
#pragma once

#include "mnmarqueewidget.h"

class MNDocument;

class MNVduChartPane : public MNMarqueeWidget
{
    Q_OBJECT
public:
    using MNMarqueeWidget::MNMarqueeWidget;

    // The plan shown; null while none.
    virtual MNDocument *vduDocument() const = 0;
    // 0 "Last First", 1 "First Last", 2 display name, 3 group, 4 + i the
    // custom field at position i; rebuilds the rows.
    virtual void onSetDisplay(int display) = 0;
    // 0 table, 1 table and seat; rebuilds the rows.
    virtual void onSetBy(int by) = 0;
    // The same choices taken from a plan file, without rebuilding.
    virtual void setDisplayChoice(int display) = 0;
    virtual void setByChoice(int by) = 0;
    virtual void markVduNeedsSaving() = 0;
};

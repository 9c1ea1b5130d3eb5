// The Report pane: one report of the open plan, chosen by a report code and
// the options its filter bar sets. Single-plan reports follow the plan; the
// multi-plan reports are built only when asked, from chosen plan files.
#pragma once

#include "mnpropertychoice.h"
#include "mntextview.h"

#include <functional>

class QProgressDialog;

class MNStatsView : public MNTextView
{
    Q_OBJECT
public:
    // The report codes, as plans store them.
    enum ReportCode {
        Summary = 0,
        DetailedSummary = 1,
        DetailedGuests = 2,
        MultiPlanSummary = 3,
        Troubleshooting = 4,
        MultiPlanPairs = 5,
        MultiPlanMatrix = 6,
        MultiPlanGuestSeating = 7,
        Catering = 8
    };

    MNStatsView(QWidget *parent, MNDocument *document);

    static bool isMultiPlanCode(int code);
    // A code outside 0-8 is the Summary's.
    static int validCode(int code);

    int reportCode() const { return m_reportCode; }
    // The names the chosen properties have now ("N/A" for no grouping); empty
    // for a custom field the plan no longer has.
    QString displayProperty() const;
    int guestFilter() const { return m_guestFilter; }
    QString groupBy() const;

    // Stores the report and its options, each property as the plan names it
    // now and from then on by what it is; with rebuild the page is built at
    // once when the pane is visible (else when next shown). Without, the
    // refresh that follows builds it; a multi-plan report empties the pane.
    void setReport(int code, const QString &displayProperty, int guestFilter,
                   const QString &groupBy, bool rebuild = true);
    // True when these are the report and options stored: each property
    // compared by what it is, a name the plan has no property of by its text.
    bool showsReport(int code, const QString &displayProperty, int guestFilter,
                     const QString &groupBy) const;
    // Builds the multi-plan report of code from the chosen files (the open
    // plan, when chosen, as it stands) and shows it; failures are written
    // into the report. minimumCount is the times a pair must have sat
    // together. The pane is emptied first; a window shows the progress of
    // the build and of laying the page out, and its Cancel leaves the pane
    // empty. True when the report was shown.
    bool buildMultiPlanReport(const QStringList &planPaths, int code, int matchBy,
                              bool detailed, bool nextTo, int minimumCount, bool showSeats);
    // Called with the progress window at every step it shows, for tests.
    using MultiPlanProgressHook = std::function<void(QProgressDialog *)>;
    static void setMultiPlanProgressHook(MultiPlanProgressHook hook);
    // The width a printed page lays the report out in: the printer's page
    // width (at least 400) less a margin, 950 with no printer.
    int printWidth() const;
    // The shown page fills the pane's width; printing lays it out anew at
    // printWidth.
    void wrapToPaneWidth();

    MNHeaderFooter header() const override { return MNHeaderFooter(); }
    void setHeader(const MNHeaderFooter &) override { }
    MNHeaderFooter footer() const override { return MNHeaderFooter(); }
    void setFooter(const MNHeaderFooter &) override { }
    QString emptyHint() const override;
    QString viewName() const override { return QStringLiteral("report"); }
    // At printWidth, except for the reports that never wrap.
    QRectF printRect() const override;

public slots:
    void updateOnRefresh() override;
    void updateOnAffinityChange();
    // Only the Catering report shows the plan's colours.
    void updateOnColoursChange();
    void showContent() override;

protected:
    void buildContent() override;
    // A multi-plan report stays as built, as it does for updateOnRefresh.
    bool rebuildNow() override;

private:
    void emptyPage();
    // Lays the shown page out to its end in steps, calling step(done, total)
    // after each; false, part laid out, as soon as step answers false.
    bool layOutShownPage(const std::function<bool(int, int)> &step);

    // The name a property had when chosen, and the property it named then,
    // none when the plan had no property of that name.
    struct PropertyChosen
    {
        QString name;
        MNPropertyChoice property;
    };
    PropertyChosen choose(const QString &name) const;
    QString nameNow(const PropertyChosen &chosen) const;
    bool sameChoice(const PropertyChosen &shown, const QString &name) const;

    int m_reportCode = Summary;
    PropertyChosen m_displayProperty { QStringLiteral("Meal"), {} };
    int m_guestFilter = 4;
    PropertyChosen m_groupBy { QStringLiteral("Table"), {} };
    // The printed height of the shown page: laying a large page out again
    // for every page printed would take seconds each time.
    mutable int m_printHeightWidth = -1;
    mutable qreal m_printHeight = 0.0;
};

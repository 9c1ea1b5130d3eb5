// The pane whose words a filter bar's "Terms..." button edits. Bars with such
// a button implement MNTermsPaneBar, so the preferences find the pane from
// the type rather than from a class name.
#pragma once

#include <QString>

enum class MNTermsPane { GuestChart, TablePlan, Report, VduChart, Dashboard };

// The pane's name as the terms list stores it.
inline QString termsPaneName(MNTermsPane pane)
{
    switch (pane) {
    case MNTermsPane::GuestChart:
        return QStringLiteral("Guest chart pane");
    case MNTermsPane::TablePlan:
        return QStringLiteral("Table plan pane");
    case MNTermsPane::Report:
        return QStringLiteral("Report pane");
    case MNTermsPane::VduChart:
        return QStringLiteral("VDU chart pane");
    case MNTermsPane::Dashboard:
        return QStringLiteral("Dashboard pane");
    }
    return QString();
}

class MNTermsPaneBar
{
public:
    virtual ~MNTermsPaneBar() = default;
    virtual MNTermsPane termsPane() const = 0;
};

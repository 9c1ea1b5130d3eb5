// Lists the recently opened plans that still exist so the user can pick one,
// and edits what happens at start-up. The caller opens the chosen plan.
#pragma once

#include "mndialog.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class MNRecentlyOpenedDlg;
}

class MNRecentlyOpenedDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // recentPlans newest first, as the settings keep them; currentPlan is the
    // path of the plan open now, which is not offered.
    MNRecentlyOpenedDlgImpl(QWidget *parent, const QStringList &recentPlans,
                            const QString &currentPlan);
    // Stores the start-up and filter choices and the geometry, however the
    // dialog was closed.
    ~MNRecentlyOpenedDlgImpl() override;

    // The full path of the selected plan; empty without a selection.
    QString selectedPath() const;
    bool openReadOnly() const;

    QString helpPage() const override;

public slots:
    void updateButtonStatus();
    void onChangeDateFilter();

private:
    std::unique_ptr<Ui::MNRecentlyOpenedDlg> m_ui;
    QStringList m_recentPlans;
    QString m_currentPlan;
};

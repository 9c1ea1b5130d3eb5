// The plan chooser of the multi-plan reports: an ordered list of plan files,
// each file at most once, which may include the plan being edited.
#pragma once

#include "mndialog.h"

#include <QStringList>

#include <memory>

class QTreeWidgetItem;

namespace Ui {
class MNSelectMultiplePlansDlg;
}

class MNSelectMultiplePlansDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // currentPlanPath is empty for a plan never saved.
    MNSelectMultiplePlansDlgImpl(QWidget *parent, const QString &currentPlanPath,
                                 const QStringList &planPaths);
    ~MNSelectMultiplePlansDlgImpl() override;

    // Appends the file unless the list already names it.
    void addPlan(const QString &path);
    bool containsPlan(const QString &path) const;
    // Top to bottom, with native separators.
    QStringList planFiles() const;
    // Where Add starts looking.
    void setPlansFolder(const QString &folder) { m_plansFolder = folder; }

    QString helpPage() const override;
    Ui::MNSelectMultiplePlansDlg *form() const { return m_ui.get(); }

public slots:
    void onAdd();
    void onDel();
    void onUp();
    void onDown();
    void onIncludeCurrentToggled(bool checked);
    void onSelectionChanged();
    void updateButtonStatus();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTreeWidgetItem *itemOf(const QString &path) const;
    // Widens the window, as far as the screen allows, until the longest
    // path shows whole.
    void fitLongestPath();

    std::unique_ptr<Ui::MNSelectMultiplePlansDlg> m_ui;
    QString m_currentPlanPath;
    QString m_plansFolder;
};

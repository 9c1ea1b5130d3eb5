// Two lists side by side, Unselected and Selected, with buttons that move
// items across. Items move as they are, with their texts, icons and data, so
// whatever an item stands for stays attached to it. Both lists stay sorted by
// item text.
#pragma once

#include "mndialog.h"

#include <QSize>
#include <QString>

#include <memory>

class QListWidget;
class QListWidgetItem;

namespace Ui {
class MNDoubleListSelectionDlg;
}

class MNDoubleListSelectionDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // An empty helpPage hides the Help button.
    MNDoubleListSelectionDlgImpl(QWidget *parent, const QString &caption, const QString &helpPage);
    ~MNDoubleListSelectionDlgImpl() override;

    QSize sizeHint() const override;
    QString helpTopic() const override;

    QListWidget *unselectedList() const;
    QListWidget *selectedList() const;

public slots:
    void addSelected();
    void addAllSelected();
    void removeSelected();
    void removeAllSelected();
    void updateButtonStatus();

protected:
    // Adds an item to the Unselected list, or to the Selected list.
    void addItem(QListWidgetItem *item, bool selected);

private:
    void moveAllItems(QListWidget *source, QListWidget *target);
    void moveSelectedItems(QListWidget *source, QListWidget *target);

    std::unique_ptr<Ui::MNDoubleListSelectionDlg> m_ui;
    QString m_helpPage;
};

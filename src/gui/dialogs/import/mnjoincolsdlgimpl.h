// Asks in which order and with which separator to join the import grid's
// selected columns into a new one.
#pragma once

#include "mndialog.h"

#include <QList>

#include <memory>

class MNImportDataDlgImpl;

namespace Ui {
class MNJoinColsDlg;
}

class MNJoinColsDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    explicit MNJoinColsDlgImpl(MNImportDataDlgImpl *wizard);
    ~MNJoinColsDlgImpl() override;

    QString helpPage() const override;
    QList<QList<int>> orders() const { return m_orders; }
    // The choices after OK.
    QList<int> chosenOrder() const;
    QString separator() const;
    bool keepsEmptyCells() const;

public slots:
    void updateButtonStatus();

private:
    std::unique_ptr<Ui::MNJoinColsDlg> m_ui;
    QList<QList<int>> m_orders;
};

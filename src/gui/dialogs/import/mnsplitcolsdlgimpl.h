// Asks where to cut the cells of the import grid's selected columns, and owns
// that rule; refuses a separator that splits nothing in some column.
#pragma once

#include "mndialog.h"

#include <QStringList>

#include <memory>

class MNImportDataDlgImpl;

namespace Ui {
class MNSplitColsDlg;
}

class MNSplitColsDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    explicit MNSplitColsDlgImpl(MNImportDataDlgImpl *wizard);
    ~MNSplitColsDlgImpl() override;

    QString helpPage() const override;
    // The rule the wizard applies to every cell: trimmed parts.
    QStringList splitText(const QString &text) const;
    // The new columns the wizard makes for the grid column.
    int partCount(int column) const;
    // Whether every selected column splits; failing (optional) receives the
    // first grid column that does not.
    bool checkColumns(int *failing = nullptr) const;

public slots:
    void accept() override;
    void updateButtonStatus();

private:
    void guessSeparator();

    std::unique_ptr<Ui::MNSplitColsDlg> m_ui;
    MNImportDataDlgImpl *m_wizard;
};

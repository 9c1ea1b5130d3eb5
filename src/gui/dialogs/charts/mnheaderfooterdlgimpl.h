// The Title/Footer Text dialog: a chart title or footer with its size, colour
// and style. The caller reads headerFooter() after an accepted exec().
#pragma once

#include "mndialog.h"
#include "mnheaderfooter.h"

#include <memory>

namespace Ui {
class MNHeaderFooterDlg;
}

class MNHeaderFooterDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNHeaderFooterDlgImpl(QWidget *parent, const MNHeaderFooter &value, const QString &caption);
    ~MNHeaderFooterDlgImpl() override;

    // From the controls; the size is never empty.
    MNHeaderFooter headerFooter() const;
    Ui::MNHeaderFooterDlg *form() const { return m_ui.get(); }

    QString helpPage() const override;

private:
    std::unique_ptr<Ui::MNHeaderFooterDlg> m_ui;
};

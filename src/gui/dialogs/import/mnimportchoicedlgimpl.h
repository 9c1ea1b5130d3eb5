// File > Import...: whether the guests come from a data file (spreadsheet,
// CSV or text) or from a vCard file. The caller reads the choice after an
// accepted exec().
#pragma once

#include "mndialog.h"

#include <memory>

namespace Ui {
class MNImportChoiceDlg;
}

class MNImportChoiceDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    explicit MNImportChoiceDlgImpl(QWidget *parent);
    ~MNImportChoiceDlgImpl() override;

    QString helpPage() const override;
    bool isDataFileChosen() const;
    bool isVCardFileChosen() const;

private:
    std::unique_ptr<Ui::MNImportChoiceDlg> m_ui;
};

// The "Select Gradient" dialog: two colours, a direction dial and a live
// preview of the fill they make.
#pragma once

#include "mndialog.h"
#include "mngradient.h"

#include <memory>

namespace Ui {
class MNGradientDlg;
}

class MNGradientDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNGradientDlgImpl(QWidget *parent, const MNGradient &fill);
    ~MNGradientDlgImpl() override;

    // A gradient when the colours differ, else a solid fill.
    MNGradient gradient() const;
    QString helpTopic() const override;

public slots:
    void updatePreview();

private:
    std::unique_ptr<Ui::MNGradientDlg> m_ui;
};

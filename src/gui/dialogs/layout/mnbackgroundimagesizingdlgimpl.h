// The two windows of scaling the floor plan's background picture: the tool
// window that stays open while the user clicks two points of a feature, and
// the dialog that takes the feature's real length. Neither changes the plan;
// the floor plan view reads them and scales the picture.
#pragma once

#include "mndialog.h"
#include "mnbackgroundsizingwindow.h"

#include <memory>

namespace Ui {
class MNBackgroundImageSizingDlg;
class MNBackgroundImageSizingDlg2;
} // namespace Ui

class MNBackgroundImageSizingDlgImpl : public MNBackgroundSizingWindow
{
    Q_OBJECT
public:
    // direction: 0 free, 1 horizontal, 2 vertical.
    MNBackgroundImageSizingDlgImpl(QWidget *parent, int direction);
    ~MNBackgroundImageSizingDlgImpl() override;

    int direction() const override;

private:
    std::unique_ptr<Ui::MNBackgroundImageSizingDlg> m_ui;
};

class MNBackgroundImageSizingDlg2Impl : public MNDialog
{
    Q_OBJECT
public:
    // units: 0 metres, 1 feet.
    MNBackgroundImageSizingDlg2Impl(QWidget *parent, double distance, int units, bool autoSize);
    ~MNBackgroundImageSizingDlg2Impl() override;

    double distance() const;
    int units() const;
    bool autoSizeRoom() const;

private:
    std::unique_ptr<Ui::MNBackgroundImageSizingDlg2> m_ui;
};

// The "Magnification cursor" tool window: the diameter and the strength of
// the floor plan's magnifier on two sliders. It reports what the user sets;
// the view tells it what changed otherwise.
#pragma once

#include "mnmagnificationwindow.h"

#include <memory>

namespace Ui {
class MNMagnificationDlg;
}

class MNMagnificationDlgImpl : public MNMagnificationWindow
{
    Q_OBJECT
public:
    MNMagnificationDlgImpl(QWidget *parent, int size, double level);
    ~MNMagnificationDlgImpl() override;

    void setSize(int size) override;
    void setLevel(double level) override;
    void showLevel(double level);

    // Diameters run from 100 to 500 pixels and levels from 1.5 to 30 over
    // slider positions 0 to 100.
    static int sizeForPosition(int position);
    static int positionForSize(int size);
    static double levelForPosition(int position);
    static int positionForLevel(double level);

public slots:
    void sizeSliderMoved(int position);
    void levelSliderMoved(int position);

private:
    std::unique_ptr<Ui::MNMagnificationDlg> m_ui;
};

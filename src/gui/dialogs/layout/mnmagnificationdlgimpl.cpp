/*
 * Maps two sliders to a magnifier's size and level and back. A slider move runs a slot that
 * converts the position, rewrites the label and emits the change; setSize() and setLevel() go the
 * other way, from a value to slider and label. Slider steps are coarser than the values, so a
 * value can lose precision on its way through a position.
 */
#include "mnmagnificationdlgimpl.h"

#include "ui_mnmagnificationdlg.h"

#include <cmath>

namespace {

const int kSliderMaximum = 100;

} // namespace

MNMagnificationDlgImpl::MNMagnificationDlgImpl(QWidget *parent, int size, double level)
    : MNMagnificationWindow(parent), m_ui(std::make_unique<Ui::MNMagnificationDlg>())
{
    // The window deletes itself when closed, so it has to live on the heap.
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui->setupUi(this);
    setupWidget(true);
    setSize(size);
    setLevel(level);
    // Connected only now, so that opening announces nothing.
    connect(m_ui->m_magnificationSizeSlider, &QSlider::valueChanged, this,
            &MNMagnificationDlgImpl::sizeSliderMoved);
    connect(m_ui->m_magnificationLevelSlider, &QSlider::valueChanged, this,
            &MNMagnificationDlgImpl::levelSliderMoved);
}

MNMagnificationDlgImpl::~MNMagnificationDlgImpl()
{
    hide();
}

int MNMagnificationDlgImpl::sizeForPosition(int position)
{
    return position * 400 / kSliderMaximum + 100;
}

int MNMagnificationDlgImpl::positionForSize(int size)
{
    // Integer division rounds down: size 150 gives position 12, which maps back to 148.
    return kSliderMaximum * (size - 100) / 400;
}

double MNMagnificationDlgImpl::levelForPosition(int position)
{
    return position * 28.5 / kSliderMaximum + 1.5;
}

int MNMagnificationDlgImpl::positionForLevel(double level)
{
    // Rounds to the nearest step: level 5.0 gives 12.28, so position 12.
    return int(std::lround(kSliderMaximum * (level - 1.5) / 28.5));
}

void MNMagnificationDlgImpl::setSize(int size)
{
    m_ui->m_magnificationSizeSlider->setValue(positionForSize(size));
    // Written after the slider, whose slot may just have put the rounded size there.
    m_ui->m_magnificationSizeLabel->setText(QString::number(size));
}

void MNMagnificationDlgImpl::setLevel(double level)
{
    m_ui->m_magnificationLevelSlider->setValue(positionForLevel(level));
    showLevel(level);
}

void MNMagnificationDlgImpl::showLevel(double level)
{
    m_ui->m_magnificationLevelLabel->setText(
            QStringLiteral("x%1").arg(locale().toString(level, 'f', 1)));
}

void MNMagnificationDlgImpl::sizeSliderMoved(int position)
{
    const int size = sizeForPosition(position);
    m_ui->m_magnificationSizeLabel->setText(QString::number(size));
    emit sizeChange(size);
}

void MNMagnificationDlgImpl::levelSliderMoved(int position)
{
    const double level = levelForPosition(position);
    showLevel(level);
    emit levelChange(level);
}

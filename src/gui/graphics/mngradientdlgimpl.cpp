/*
 * Edits a fill as two colours and a direction. The constructor loads the controls from the given
 * fill, changes to the colour buttons or the dial redraw the preview through updatePreview, and
 * the caller reads gradient() once the dialog is accepted. The controls hold the edited state, so
 * nothing is written back to the caller's fill.
 */
#include "mngradientdlgimpl.h"

#include "mndialoghelpers.h"
#include "ui_mngradientdlg.h"

#include <QPalette>

namespace {

QColor buttonColour(const MNColourButton *button)
{
    return button->colour();
}

void setButtonColour(MNColourButton *button, const QColor &colour)
{
    QPalette pal = button->palette();
    pal.setColor(QPalette::All, button->backgroundRole(), colour);
    button->setPalette(pal);
}

} // namespace

MNGradientDlgImpl::MNGradientDlgImpl(QWidget *parent, const MNGradient &fill)
    : MNDialog(parent, true), m_ui(std::make_unique<Ui::MNGradientDlg>())
{
    m_ui->setupUi(this);
    setupDialog(true);
    setButtonColour(m_ui->m_colour1Button, fill.colour1());
    setButtonColour(m_ui->m_colour2Button, fill.colour2());
    m_ui->m_angleDial->setValue(fill.direction());
    // The controls were filled before their signals are connected, so the first preview has to be
    // drawn by hand.
    updatePreview();

    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNGradientDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNGradientDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNGradientDlgImpl::help);
    connect(m_ui->m_colour1Button, &MNColourButton::colourChanged, this,
            &MNGradientDlgImpl::updatePreview);
    connect(m_ui->m_colour2Button, &MNColourButton::colourChanged, this,
            &MNGradientDlgImpl::updatePreview);
    connect(m_ui->m_angleDial, &QDial::valueChanged, this, &MNGradientDlgImpl::updatePreview);
    restoreDialogGeometry(this);
}

MNGradientDlgImpl::~MNGradientDlgImpl()
{
    // Runs however the dialog was closed, so a cancelled dialog also keeps its geometry.
    saveWidgetGeometry(this);
}

MNGradient MNGradientDlgImpl::gradient() const
{
    const QColor colour1 = buttonColour(m_ui->m_colour1Button);
    const QColor colour2 = buttonColour(m_ui->m_colour2Button);
    // Two equal colours make a solid fill and the dial is ignored: red and red at direction 7 give
    // plain red.
    if (colour1 == colour2)
        return MNGradient(colour1);
    return MNGradient(colour1, colour2, m_ui->m_angleDial->value());
}

QString MNGradientDlgImpl::helpTopic() const
{
    return QStringLiteral("Select_gradient_window.htm");
}

void MNGradientDlgImpl::updatePreview()
{
    m_ui->m_previewLabel->setGradient(MNGradient(buttonColour(m_ui->m_colour1Button),
                                                 buttonColour(m_ui->m_colour2Button),
                                                 m_ui->m_angleDial->value()));
}

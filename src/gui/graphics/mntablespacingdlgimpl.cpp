/*
 * Lets the user set the spacing of tables or seats, together with the colour and transparency of
 * its display. The constructor fills the controls before connecting them; from then on the slots
 * turn changes into signals. Distances arrive in metres and are reported in metres, or in plan
 * units for the social distancing check, while the spin boxes hold them in the unit of m_units, so
 * that member and the boxes must change together. Distance reports wait on a short timer and read
 * their box when it fires.
 */
#include "mntablespacingdlgimpl.h"

#include "mnsystem.h"
#include "ui_mntablespacingdlg.h"

#include <QTimer>

// The window deletes itself when closed, so it must be created on the heap and no pointer to it
// may be used afterwards. A unit other than MNUnitFeet is taken as metres.
MNTableSpacingDlgImpl::MNTableSpacingDlgImpl(QWidget *parent, bool spaceTables,
                                             double withSeatsMetres, double withoutSeatsMetres,
                                             double seatSpacingMetres, const QColor &colour,
                                             int transparencyPercent, int units)
    : MNToolWidget(parent),
      m_ui(std::make_unique<Ui::MNTableSpacingDlg>()),
      m_units(units == MNUnitFeet ? MNUnitFeet : MNUnitMetres)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui->setupUi(this);
    setupWidget();

    // Nothing is connected yet: opening the window reports nothing.
    if (m_units == MNUnitFeet)
        m_ui->m_unitsCombo->setCurrentIndex(1);
    if (!spaceTables)
        m_ui->m_tablesSeatsComboBox->setCurrentIndex(1);
    // The limit is ten metres in whichever unit is shown.
    const double maximum = convertLength(kMaxSpacingMetres, MNUnitMetres, m_units);
    // The order must match spinBoxes(), since the loop pairs the two by index.
    const double values[] = { withSeatsMetres, withoutSeatsMetres, seatSpacingMetres };
    const QList<QDoubleSpinBox *> boxes = spinBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        boxes.at(i)->setMaximum(maximum);
        boxes.at(i)->setValue(convertLength(values[i], MNUnitMetres, m_units));
    }
    // The button shows the plain colour; transparency belongs to the slider, so an alpha passed in
    // is dropped.
    QColor opaque = colour;
    opaque.setAlpha(255);
    m_ui->m_colourButton->setShowAlpha(false);
    QPalette pal = m_ui->m_colourButton->palette();
    pal.setColor(QPalette::All, m_ui->m_colourButton->backgroundRole(), opaque);
    m_ui->m_colourButton->setPalette(pal);
    m_ui->m_colourButton->setAutoFillBackground(true);
    m_ui->m_transparencySlider->setValue(transparencyPercent);
    // The slider and combo box are not connected yet, so the label and the enabled fields are
    // brought in line by hand.
    updateTransparencyLabel();
    updateEnabledFields();

    connect(m_ui->m_tablesSeatsComboBox, &QComboBox::currentIndexChanged, this,
            &MNTableSpacingDlgImpl::onTableSeatsChange);
    connect(m_ui->m_unitsCombo, &QComboBox::currentIndexChanged, this,
            &MNTableSpacingDlgImpl::onUnitsChange);
    connect(m_ui->m_withSeatsSpacingSpinBox, &QDoubleSpinBox::valueChanged, this,
            &MNTableSpacingDlgImpl::onWithSeatsSpacingChangeAsynch);
    connect(m_ui->m_withoutSeatsSpacingSpinBox, &QDoubleSpinBox::valueChanged, this,
            &MNTableSpacingDlgImpl::onWithoutSeatsSpacingChangeAsynch);
    connect(m_ui->m_seatSpacingSpinBox, &QDoubleSpinBox::valueChanged, this,
            &MNTableSpacingDlgImpl::onSeatsSpacingChangeAsynch);
    connect(m_ui->m_colourButton, &MNColourButton::colourChanged, this,
            &MNTableSpacingDlgImpl::onColourChange);
    connect(m_ui->m_transparencySlider, &QSlider::valueChanged, this,
            &MNTableSpacingDlgImpl::onTransparencyChange);
    connect(m_ui->m_socialDistancingButton, &QPushButton::pressed, this,
            &MNTableSpacingDlgImpl::onShowSocialDistancing);
    connect(m_ui->m_socialDistancingButton, &QPushButton::released, this,
            &MNTableSpacingDlgImpl::onHideSocialDistancing);
    adjustSize();
}

// Defined here because destroying m_ui needs the complete Ui class, which the header only
// declares. The window hides while its controls still exist, as this body runs before the members
// are destroyed.
MNTableSpacingDlgImpl::~MNTableSpacingDlgImpl()
{
    hide();
}

QList<QDoubleSpinBox *> MNTableSpacingDlgImpl::spinBoxes() const
{
    return { m_ui->m_withSeatsSpacingSpinBox, m_ui->m_withoutSeatsSpacingSpinBox,
             m_ui->m_seatSpacingSpinBox };
}

double MNTableSpacingDlgImpl::metres(const QDoubleSpinBox *box) const
{
    return convertLength(box->value(), m_units, MNUnitMetres);
}

MNShowSpacing::Enum MNTableSpacingDlgImpl::spacingKind() const
{
    return m_ui->m_tablesSeatsComboBox->currentIndex() == 0 ? MNShowSpacing::Tables
                                                            : MNShowSpacing::Seats;
}

void MNTableSpacingDlgImpl::updateEnabledFields()
{
    const bool tables = spacingKind() == MNShowSpacing::Tables;
    m_ui->m_withSeatsSpacingLabel->setEnabled(tables);
    m_ui->m_withSeatsSpacingSpinBox->setEnabled(tables);
    m_ui->m_withoutSeatsSpacingLabel->setEnabled(tables);
    m_ui->m_withoutSeatsSpacingSpinBox->setEnabled(tables);
    m_ui->m_seatSpacingLabel->setEnabled(!tables);
    m_ui->m_seatSpacingSpinBox->setEnabled(!tables);
    // The check uses the seat distance, so its button follows that field.
    m_ui->m_socialDistancingButton->setEnabled(!tables);
}

void MNTableSpacingDlgImpl::updateTransparencyLabel()
{
    m_ui->m_transparencyLabel->setText(
            QStringLiteral("%1%").arg(m_ui->m_transparencySlider->value()).rightJustified(4));
}

void MNTableSpacingDlgImpl::onTableSeatsChange()
{
    updateEnabledFields();
    emit tableOrSeatsChange(spacingKind());
}

void MNTableSpacingDlgImpl::onUnitsChange()
{
    const int units = m_ui->m_unitsCombo->currentIndex() == 1 ? MNUnitFeet : MNUnitMetres;
    if (units == m_units)
        return;
    // Only the display changes: the distances stay, so nothing is reported.
    const double maximum = convertLength(kMaxSpacingMetres, MNUnitMetres, units);
    // Each value is read before the range changes, as a lower maximum would cut it. Going from
    // metres to feet, 5 becomes about 16.4, which the old limit of 10 would cut if the new maximum
    // of about 32.8 were not set first. Blocked signals keep the conversion from starting a
    // report.
    for (QDoubleSpinBox *box : spinBoxes()) {
        const bool wasBlocked = box->blockSignals(true);
        const double value = convertLength(box->value(), m_units, units);
        box->setMaximum(maximum);
        box->setValue(value);
        box->blockSignals(wasBlocked);
    }
    // Changed only after the loop, whose conversions still need the old unit.
    m_units = units;
}

void MNTableSpacingDlgImpl::onWithSeatsSpacingChangeAsynch()
{
    QTimer::singleShot(kReportDelayMs, this, &MNTableSpacingDlgImpl::onWithSeatsSpacingChange);
}

void MNTableSpacingDlgImpl::onWithoutSeatsSpacingChangeAsynch()
{
    QTimer::singleShot(kReportDelayMs, this, &MNTableSpacingDlgImpl::onWithoutSeatsSpacingChange);
}

void MNTableSpacingDlgImpl::onSeatsSpacingChangeAsynch()
{
    QTimer::singleShot(kReportDelayMs, this, &MNTableSpacingDlgImpl::onSeatsSpacingChange);
}

void MNTableSpacingDlgImpl::onWithSeatsSpacingChange()
{
    // The unit is looked up now, so a switch during the delay still gives the same distance, apart
    // from the box's rounding.
    emit withSeatsSpacingChange(metres(m_ui->m_withSeatsSpacingSpinBox));
}

void MNTableSpacingDlgImpl::onWithoutSeatsSpacingChange()
{
    emit withoutSeatsSpacingChange(metres(m_ui->m_withoutSeatsSpacingSpinBox));
}

void MNTableSpacingDlgImpl::onSeatsSpacingChange()
{
    emit seatsSpacingChange(metres(m_ui->m_seatSpacingSpinBox));
}

void MNTableSpacingDlgImpl::onColourChange(QColor colour)
{
    emit colourChange(colour);
}

void MNTableSpacingDlgImpl::onTransparencyChange(int transparency)
{
    updateTransparencyLabel();
    emit transparencyChange(transparency);
}

void MNTableSpacingDlgImpl::onShowSocialDistancing()
{
    // Sent at once, straight from the box; releasing the button sends hideSocialSpacing.
    emit showSocialSpacing(convertLength(m_ui->m_seatSpacingSpinBox->value(), m_units, MNUnitPlan));
}

void MNTableSpacingDlgImpl::onHideSocialDistancing()
{
    emit hideSocialSpacing();
}

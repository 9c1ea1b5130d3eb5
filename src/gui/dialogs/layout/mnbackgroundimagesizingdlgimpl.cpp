/*
 * Holds two windows for sizing a background image: one asks for a direction, the other for a
 * distance, its unit and whether to size the room automatically. Both fill their widgets from the
 * constructor's arguments and hand back the current widget values through getters. Neither changes
 * the image or the room itself. The first deletes itself when closed, while the second is a dialog
 * whose owner reads the values after it ends.
 */
#include "mnbackgroundimagesizingdlgimpl.h"

#include "mndialoghelpers.h"
#include "mnweblinklabel.h"
#include "ui_mnbackgroundimagesizingdlg.h"
#include "ui_mnbackgroundimagesizingdlg2.h"

#include <QEvent>

MNBackgroundImageSizingDlgImpl::MNBackgroundImageSizingDlgImpl(QWidget *parent, int direction)
    : MNBackgroundSizingWindow(parent), m_ui(std::make_unique<Ui::MNBackgroundImageSizingDlg>())
{
    // Qt deletes the window once its close is accepted, so it must be created with new, and
    // direction() has to be read before then.
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui->setupUi(this);
    setupWidget(true);
    // An index outside the list, such as -1, leaves the form's own preselection in place.
    if (direction >= 0 && direction < m_ui->m_directionComboBox->count())
        m_ui->m_directionComboBox->setCurrentIndex(direction);
    makeWebLinkLabel(m_ui->m_helpLabel, QStringLiteral("use_an_image_of_the_venue.htm"));
    adjustSize();
    // Over the floor plan's window, as the dialogs open.
    restoreDialogGeometry(this);
}

MNBackgroundImageSizingDlgImpl::~MNBackgroundImageSizingDlgImpl()
{
    // Hidden while m_ui still exists, so that whatever reacts to the hiding finds the window
    // whole.
    hide();
}

int MNBackgroundImageSizingDlgImpl::direction() const
{
    return m_ui->m_directionComboBox->currentIndex();
}

MNBackgroundImageSizingDlg2Impl::MNBackgroundImageSizingDlg2Impl(QWidget *parent, double distance,
                                                                 int units, bool autoSize)
    : MNDialog(parent, true), m_ui(std::make_unique<Ui::MNBackgroundImageSizingDlg2>())
{
    m_ui->setupUi(this);
    setupDialog(true);
    // The spin box limits the value to its range and rounds it to its decimals, so distance() can
    // differ slightly from what was passed in.
    m_ui->m_distanceSpinBox->setValue(distance);
    // As with the direction, a unit outside the list is ignored and the form's choice stays.
    if (units >= 0 && units < m_ui->m_unitsComboBox->count())
        m_ui->m_unitsComboBox->setCurrentIndex(units);
    m_ui->m_autoSizeCheckBox->setChecked(autoSize);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this,
            &MNBackgroundImageSizingDlg2Impl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this,
            &MNBackgroundImageSizingDlg2Impl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this,
            &MNBackgroundImageSizingDlg2Impl::help);
    adjustSize();
}

MNBackgroundImageSizingDlg2Impl::~MNBackgroundImageSizingDlg2Impl() = default;

double MNBackgroundImageSizingDlg2Impl::distance() const
{
    return m_ui->m_distanceSpinBox->value();
}

int MNBackgroundImageSizingDlg2Impl::units() const
{
    // The position in the combo is the unit's number, so the entries must keep the order that
    // callers count in.
    return m_ui->m_unitsComboBox->currentIndex();
}

bool MNBackgroundImageSizingDlg2Impl::autoSizeRoom() const
{
    return m_ui->m_autoSizeCheckBox->isChecked();
}

/*
 * Fills the wall window from the plan's last wall and the user's saved angle setting, then reports
 * changes to its three controls through one propertyChanged signal that carries no values. The
 * receiver reads the current state back through colour(), thickness() and isAngleRestricted().
 * Closing the window destroys it, and the destructor saves the angle setting.
 */
#include "mnwalldlgimpl.h"

#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mnmessages.h"
#include "mnsystem.h"
#include "mnusersettings.h"
#include "ui_mnwalldlg.h"

#include <QKeySequence>

MNWallDlgImpl::MNWallDlgImpl(QWidget *parent, MNDocument *document)
    : MNToolWidget(parent),
      m_ui(std::make_unique<Ui::MNWallDlg>()),
      m_document(document),
      m_units(document ? document->units() : MNUnitMetres)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui->setupUi(this);
    setupWidget();
    m_ui->m_thicknessSpinBox->setSuffix(
            QStringLiteral(" %1").arg(MNDocument::lengthUnitName(m_units, false)));

    // Defaults for a plan without walls. Thickness is handled in metres up to the conversion for
    // the box: 0.1 m becomes about 0.33 when the plan uses feet.
    QColor colour(Qt::darkGray);
    double thicknessMetres = 0.1;
    if (m_document && !m_document->walls().isEmpty()) {
        const MNWall *last = m_document->walls().last();
        colour = last->colour();
        thicknessMetres = last->thickness();
    }
    QPalette pal = m_ui->m_colourButton->palette();
    pal.setColor(QPalette::All, m_ui->m_colourButton->backgroundRole(), colour);
    m_ui->m_colourButton->setPalette(pal);
    m_ui->m_colourButton->setAutoFillBackground(true);
    m_ui->m_thicknessSpinBox->setValue(convertLength(thicknessMetres, MNUnitMetres, m_units));
    const MNUserSettings *settings = userSettings();
    m_ui->m_restrictedAngleCheckBox->setChecked(settings ? settings->restrictWallAngle() : true);

    // Connected after the initial values are in place, so filling the controls emits no
    // propertyChanged.
    connect(m_ui->m_colourButton, &MNColourButton::colourChanged, this,
            &MNWallDlgImpl::propertyChanged);
    connect(m_ui->m_thicknessSpinBox, &QDoubleSpinBox::valueChanged, this,
            &MNWallDlgImpl::propertyChanged);
    connect(m_ui->m_restrictedAngleCheckBox, &QCheckBox::toggled, this,
            &MNWallDlgImpl::propertyChanged);
    addShortcut(this, QKeySequence(Qt::Key_Escape), this, &QWidget::close);
    adjustSize();
}

MNWallDlgImpl::~MNWallDlgImpl()
{
    if (MNUserSettings *settings = userSettings())
        settings->setRestrictWallAngle(m_ui->m_restrictedAngleCheckBox->isChecked());
    hide();
}

QColor MNWallDlgImpl::colour() const
{
    return m_ui->m_colourButton->colour();
}

bool MNWallDlgImpl::isAngleRestricted() const
{
    return m_ui->m_restrictedAngleCheckBox->isChecked();
}

double MNWallDlgImpl::thickness(int unit) const
{
    // m_units was fixed at construction together with the suffix, so a later change of the plan's
    // unit does not alter what the number in the box means.
    return convertLength(m_ui->m_thicknessSpinBox->value(), m_units, unit);
}

QString MNWallDlgImpl::helpTopic() const
{
    return QStringLiteral("Wall_drawing_window.htm");
}

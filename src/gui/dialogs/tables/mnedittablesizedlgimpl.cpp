/*
 * Edits the size of a list of tables together, in metres or feet, with an automatic mode that
 * works the size out from the first table's seats. Table sizes are exchanged in metres, while the
 * two fields hold values in m_units, which updateUnits() converts when another unit is picked. The
 * constructor needs its order: unit, field values, the m_shown snapshot, then the signals.
 * accept() stops if refusal() returns a message, and otherwise stores the exact old size for a
 * field left as shown and the converted field value for an edited one.
 */
#include "mnedittablesizedlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnmessages.h"
#include "mnselectedtables.h"
#include "mnshellservices.h"
#include "mnsystem.h"
#include "mntable.h"
#include "ui_mnedittablesizedlg.h"

#include <QLocale>
#include <QPushButton>

namespace {

// The limits are the single-precision values of the decimals shown, so that
// a size typed as 0.19 passes.
const double kSizeMinimumAccepted = double(0.19f);
// The Shown pair is only for the messages; the checks use the Accepted pair. The gap leaves room
// for two-decimal rounding: 0.65 ft is about 0.198 m and still passes.
const double kSizeMinimumShown = double(0.2f);
// In the same way 328.10 ft, about 100.005 m, passes as 100 m.
const double kSizeMaximumAccepted = double(100.01f);
const double kSizeMaximumShown = 100.0;
// Width divided by depth, so an oval 2.40 wide is 1.50 deep.
const double kOvalRatio = 1.6;

} // namespace

MNEditTableSizeDlgImpl::MNEditTableSizeDlgImpl(QWidget *parent, MNDocument *document,
                                               const QList<MNTable *> &tables)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNEditTableSizeDlg>()),
      m_document(document),
      m_tables(tables)
{
    // Anything but feet, and a missing document, counts as metres. It is set first because
    // setupForShape() converts with it.
    m_units = m_document && m_document->units() == MNUnitFeet ? MNUnitFeet : MNUnitMetres;
    m_ui->setupUi(this);
    setupDialog(true);
    for (QDoubleSpinBox *size : { m_ui->m_sizeAcrossSpinBox, m_ui->m_sizeDownSpinBox }) {
        // Wider than the sizes accepted, so that a size out of bounds reaches refusal() and gets a
        // message instead of being silently cut down by the field.
        size->setRange(0.0, 999.0);
        size->setSingleStep(0.1);
        size->setDecimals(2);
    }
    m_ui->m_label->setText(selectedTablesSummary(m_tables));
    // Index 1 is feet and 0 is metres; unitsIndex() reads the combo by the same rule.
    m_ui->m_unitsComboBox->setCurrentIndex(m_units == MNUnitFeet ? 1 : 0);
    if (!m_tables.isEmpty())
        m_shape = m_tables.first()->shape();
    setupForShape();
    // In automatic mode this replaces the sizes just filled in by setupForShape(). Otherwise it
    // only enables or disables the fields.
    updateDimensions();
    // Read back from the fields after they have rounded to two decimals, so that accept() can test
    // for an untouched field with a plain ==.
    m_shown = { m_ui->m_sizeAcrossSpinBox->value(), m_ui->m_sizeDownSpinBox->value(), m_units,
                m_ui->m_autoSizeCheckBox->isChecked() };

    connect(m_ui->m_autoSizeCheckBox, &QCheckBox::toggled, this,
            &MNEditTableSizeDlgImpl::updateDimensions);
    // activated comes only from a pick by the user, even of the unit already chosen, which
    // updateUnits() then ignores.
    connect(m_ui->m_unitsComboBox, &QComboBox::activated, this,
            &MNEditTableSizeDlgImpl::updateUnits);
    connect(m_ui->m_sizeAcrossSpinBox, &QDoubleSpinBox::valueChanged, this,
            &MNEditTableSizeDlgImpl::updateHeightFromWidth);
    const auto modified = [this] { setModified(); };
    connect(m_ui->m_autoSizeCheckBox, &QCheckBox::toggled, this, modified);
    connect(m_ui->m_sizeAcrossSpinBox, &QDoubleSpinBox::valueChanged, this, modified);
    connect(m_ui->m_sizeDownSpinBox, &QDoubleSpinBox::valueChanged, this, modified);
    // currentIndexChanged comes only when the unit really changes, so picking the same one again
    // does not mark the dialog modified.
    connect(m_ui->m_unitsComboBox, &QComboBox::currentIndexChanged, this, modified);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNEditTableSizeDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNEditTableSizeDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    adjustSize();
    restoreDialogGeometry(this);
    clearModified();
}

MNEditTableSizeDlgImpl::~MNEditTableSizeDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNEditTableSizeDlgImpl::helpTopic() const
{
    return QStringLiteral("Edit_table_size_window.htm");
}

int MNEditTableSizeDlgImpl::unitsIndex() const
{
    return m_ui->m_unitsComboBox->currentIndex() == 1 ? MNUnitFeet : MNUnitMetres;
}

void MNEditTableSizeDlgImpl::setupForShape()
{
    Ui::MNEditTableSizeDlg &ui = *m_ui;
    const bool round = m_shape == MNTable::Circular || m_shape == MNTable::SemiCircular;
    if (round)
        ui.m_sizeAcrossLabel->setText(tr("diameter"));
    else if (m_shape != MNTable::Custom && m_shape != MNTable::Serpentine
             && m_shape != MNTable::HalfSerpentine) {
        // The custom and serpentine shapes take neither branch and keep the label texts of the
        // form.
        ui.m_sizeAcrossLabel->setText(tr("across"));
        ui.m_sizeDownLabel->setText(tr("down"));
    }
    // The hidden field is not read for round shapes; downMetres() derives their depth from the
    // diameter.
    ui.m_sizeDownSpinBox->setVisible(!round);
    ui.m_sizeDownLabel->setVisible(!round);
    ui.m_dimensionTimesLabel->setVisible(!round);

    const MNTable *first = m_tables.value(0);
    if (!first || !m_document)
        return;
    const double chair = m_document->chairSize();
    // No signal is connected yet, so ticking the box here does not run updateDimensions(); the
    // constructor calls it afterwards.
    ui.m_autoSizeCheckBox->setChecked(first->isAutoSize());
    // The field rounds what it is given: 1.83 m in feet is 6.0039 and shows as 6.00.
    ui.m_sizeAcrossSpinBox->setValue(
            convertLength(first->sizeAcross(chair), MNUnitMetres, m_units));
    ui.m_sizeDownSpinBox->setValue(convertLength(first->sizeDown(chair), MNUnitMetres, m_units));
}

void MNEditTableSizeDlgImpl::updateDimensions()
{
    Ui::MNEditTableSizeDlg &ui = *m_ui;
    const bool autoSize = ui.m_autoSizeCheckBox->isChecked();
    ui.m_sizeAcrossSpinBox->setEnabled(!autoSize);
    // An oval's depth is locked even when sizes are typed, because it follows from the width.
    ui.m_sizeDownSpinBox->setEnabled(!autoSize && m_shape != MNTable::Oval);
    const MNTable *first = m_tables.value(0);
    // When automatic sizing is switched off, the last computed sizes stay in the fields as a
    // starting point.
    if (!autoSize || !first || !m_document)
        return;

    // The first table's seats stand for the whole list in this preview.
    int across = first->seatsAcross();
    int down = first->seatsDown();
    int across2 = first->seatsAcross2();
    int down2 = first->seatsDown2();
    int end1 = 0;
    int end2 = 0;
    switch (m_shape) {
    case MNTable::Circular:
    case MNTable::Head:
    case MNTable::Oval:
    case MNTable::SeatRow:
        // These shapes are sized by their whole seat count, passed as the first side with the
        // others at 0.
        across = first->seatCount();
        down = across2 = down2 = 0;
        break;
    case MNTable::Banquet:
        down = across2 = down2 = 0;
        break;
    case MNTable::Rectangular:
    case MNTable::SemiCircular:
        across2 = down2 = 0;
        break;
    case MNTable::Custom:
        end1 = first->end1Curve();
        end2 = first->end2Curve();
        break;
    default:
        break;
    }
    const double chair = m_document->chairSize();
    const double width = MNTable::autoSizeAcrossFor(m_shape, across, down, across2, down2, {}, end1,
                                                    end2, chair);
    double depth =
            MNTable::autoSizeDownFor(m_shape, across, down, across2, down2, {}, end1, end2, chair);
    // For a circle and an oval the depth is taken from the width, replacing the value computed
    // above.
    if (m_shape == MNTable::Circular)
        depth = width;
    else if (m_shape == MNTable::Oval)
        depth = width / kOvalRatio;
    ui.m_sizeAcrossSpinBox->setValue(convertLength(width, MNUnitMetres, m_units));
    ui.m_sizeDownSpinBox->setValue(convertLength(depth, MNUnitMetres, m_units));
}

// Works in either unit, since the ratio has none: 3.20 across gives 2.00 down.
void MNEditTableSizeDlgImpl::updateHeightFromWidth()
{
    if (m_shape == MNTable::Oval)
        m_ui->m_sizeDownSpinBox->setValue(m_ui->m_sizeAcrossSpinBox->value() / kOvalRatio);
}

void MNEditTableSizeDlgImpl::updateUnits()
{
    const int chosen = unitsIndex();
    if (chosen == m_units)
        return;
    Ui::MNEditTableSizeDlg &ui = *m_ui;
    // Both fields are read before either is set: setting the width of an oval changes its depth at
    // once, and the conversion needs the old m_units.
    const double across = convertLength(ui.m_sizeAcrossSpinBox->value(), m_units, chosen);
    const double down = convertLength(ui.m_sizeDownSpinBox->value(), m_units, chosen);
    m_units = chosen;
    ui.m_sizeAcrossSpinBox->setValue(across);
    // An oval's depth follows the width already.
    if (m_shape != MNTable::Oval)
        ui.m_sizeDownSpinBox->setValue(down);
}

double MNEditTableSizeDlgImpl::acrossMetres() const
{
    return convertLength(m_ui->m_sizeAcrossSpinBox->value(), unitsIndex(), MNUnitMetres);
}

double MNEditTableSizeDlgImpl::downMetres() const
{
    // A circle is as deep as it is wide, and a half circle is half as deep: a diameter of 3.0
    // gives 1.5.
    const double across = acrossMetres();
    if (m_shape == MNTable::Circular)
        return across;
    if (m_shape == MNTable::SemiCircular)
        return across * 0.5;
    return convertLength(m_ui->m_sizeDownSpinBox->value(), unitsIndex(), MNUnitMetres);
}

// Compares in metres whatever unit is shown, in the order minimum, maximum, then the serpentine
// rule, and returns at the first failure.
QString MNEditTableSizeDlgImpl::refusal() const
{
    const Ui::MNEditTableSizeDlg &ui = *m_ui;
    const int units = unitsIndex();
    // Gives a limit in the unit shown, with two decimals: 0.2 m reads as 0.66 in feet.
    const auto fixed = [units](double metres) {
        return QLocale().toString(convertLength(metres, MNUnitMetres, units), 'f', 2);
    };
    const double a = acrossMetres();
    const double c = downMetres();
    // Checked while shown, enabled or not, so automatic and derived sizes count too.
    const bool acrossShown = ui.m_sizeAcrossSpinBox->isVisibleTo(this);
    // isVisibleTo() tells whether a field would show with the dialog, so the checks also work
    // before the dialog is on screen, when isVisible() would be false.
    const bool downShown = ui.m_sizeDownSpinBox->isVisibleTo(this);
    if ((acrossShown && a < kSizeMinimumAccepted) || (downShown && c < kSizeMinimumAccepted))
        return tr("The minimum table size is %1.").arg(fixed(kSizeMinimumShown));
    if ((acrossShown && a > kSizeMaximumAccepted) || (downShown && c > kSizeMaximumAccepted))
        return tr("The maximum table size is %1.").arg(fixed(kSizeMaximumShown));
    // A serpentine needs a diameter of at least three times its width: 0.75 m asks for 2.25 m, and
    // exactly that much passes.
    if ((m_shape == MNTable::Serpentine || m_shape == MNTable::HalfSerpentine) && 3.0 * c > a) {
        // In the unit the fields show, as the other messages.
        return tr("The diameter of a %1 table of this width must be at least %2.")
                .arg(MNTable::shapeName(m_shape, true),
                     QLocale().toString(convertLength(3.0 * c, MNUnitMetres, units), 'g', 6));
    }
    return QString();
}

void MNEditTableSizeDlgImpl::accept()
{
    // Checked before the checkpoint, so a refused size leaves no undo step and the dialog stays
    // open.
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        showCriticalMessage(refused, tr("OK"));
        return;
    }
    if (m_document) {
        MNBusyCursor busy;
        MNShellServices *shell = shellServices();
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("Edit Table Size"));
        // A field left as shown keeps the size it showed, not its two-decimal
        // form: OK untouched changes nothing.
        const MNTable *first = m_tables.value(0);
        const double chair = m_document->chairSize();
        // After a change of unit the snapshot no longer compares with the fields, so both are
        // converted. With the unit unchanged, a 1.83 m table shown as 6.00 ft keeps 1.83 instead
        // of becoming 1.8288.
        const bool sameUnits = unitsIndex() == m_shown.units;
        const double across = first && sameUnits
                        && m_ui->m_sizeAcrossSpinBox->value() == m_shown.across
                ? first->sizeAcross(chair)
                : acrossMetres();
        // Each field is judged alone, so editing the width leaves an untouched depth exact.
        double down = first && sameUnits && m_ui->m_sizeDownSpinBox->value() == m_shown.down
                ? first->sizeDown(chair)
                : downMetres();
        // Worked out again from the width chosen above, which may be the exact old size and not
        // the rounded field.
        if (m_shape == MNTable::Circular)
            down = across;
        else if (m_shape == MNTable::SemiCircular)
            down = across * 0.5;
        m_document->setTablesSize(m_tables, m_ui->m_autoSizeCheckBox->isChecked(), across, down);
        if (shell)
            shell->settlePlanChangesFor(m_document);
    }
    MNDialog::accept();
}

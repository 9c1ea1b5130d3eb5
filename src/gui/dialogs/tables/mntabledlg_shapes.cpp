// The table dialog's fields per shape: which show and how they read, how
// seat counts carry over to a new shape, the total, the automatic sizes, the
// units, and the line on seats and guests.
#include "mntabledlgimpl.h"

#include "mnballoontips.h"
#include "mndocument.h"
#include "mnshellservices.h"
#include "mnsystem.h"
#include "mntablesizes.h"
#include "ui_mntabledlg.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const int kSectionsBalloonDelay = 3000;
const int kSectionsBalloonTime = 10000;
// The first limit is for a total the user types, the second for one worked out from side fields or
// sections.
const int kTypedTotalMaximum = 100;
const int kShapeTotalMaximum = 2000;
// Width over depth: an Oval 2.4 across is 1.5 down.
const double kShapeOvalRatio = 1.6;

// Shapes whose seats are entered as a single number. For the others the total field is disabled
// and filled from the side fields or the sections.
bool isTypedTotal(int shape)
{
    return shape == MNTable::Circular || shape == MNTable::Head || shape == MNTable::Oval
            || shape == MNTable::SeatRow;
}

bool isOneOf(int shape, std::initializer_list<int> shapes)
{
    return std::find(shapes.begin(), shapes.end(), shape) != shapes.end();
}

} // namespace

int MNTableDlgImpl::unitsIndex() const
{
    // Any index but 1, including -1 for no selection, reads as 0, so convertLength gets a units
    // code of 0 or 1.
    return m_ui->m_unitsComboBox->currentIndex() == 1 ? 1 : 0;
}

double MNTableDlgImpl::chairSizeInUnits() const
{
    return convertLength(m_document->chairSize(), MNUnitMetres, unitsIndex());
}

// Converts what the field shows, with the field's rounding. That is why applyEdit keeps the
// table's own size while the field and units are unchanged.
double MNTableDlgImpl::sizeAcrossMetres() const
{
    return convertLength(m_ui->m_sizeAcrossSpinBox->value(), unitsIndex(), MNUnitMetres);
}

double MNTableDlgImpl::sizeDownMetres() const
{
    return convertLength(m_ui->m_sizeDownSpinBox->value(), unitsIndex(), MNUnitMetres);
}

void MNTableDlgImpl::setSectionsButtonText(int count)
{
    m_ui->m_eShapedEditButton->setText(tr("%1 sections%2").arg(count).arg(QStringLiteral("...")));
}

// Moves the dialog from the shape in m_currentShape to the one at index. The old shape decides how
// seats carry over, so m_currentShape is read first and overwritten only at the end. Within that,
// the counts are carried before the total is recomputed, and the total's final maximum is set
// after the field has been enabled or disabled.
void MNTableDlgImpl::shapeSelected(int index)
{
    const int s = shapeForIndex(index);
    const int k = m_currentShape;
    Ui::MNTableDlg &ui = *m_ui;

    setWindowIcon(QIcon(MNTable::shapeIcon(s)));
    const QString name = MNTable::shapeName(s, true);
    const QString table = s == MNTable::SeatRow ? QString() : tr(" Table");
    // Qt replaces [*] with the modified mark while the window is flagged as modified, so
    // translations must keep it.
    setWindowTitle(m_table ? tr("%1%2 Properties[*]").arg(name, table)
                           : tr("Insert %1%2[*]").arg(name, table));

    // End curves.
    if (s == MNTable::Custom) {
        ui.m_end1CurvatureLabel->setText(tr("End 1 curve:"));
        ui.m_end1CurvatureSpinBox->setRange(0, 180);
        ui.m_end1CurvatureSpinBox->setToolTip(
                tr("Set this value to >0 to create a round ended table."));
        ui.m_end2CurvatureSpinBox->setRange(0, 180);
    } else if (s == MNTable::SeatRow) {
        ui.m_end1CurvatureLabel->setText(tr("Curve:"));
        ui.m_end1CurvatureSpinBox->setRange(0, 180);
        ui.m_end1CurvatureSpinBox->setToolTip(
                tr("Set this value to non-zero to create a curved row of seats."));
    } else {
        // Hidden curves are zeroed because the labels request copies both fields whatever the
        // shape. Coming back to a curved shape therefore starts from straight ends.
        ui.m_end1CurvatureSpinBox->setValue(0);
        ui.m_end2CurvatureSpinBox->setValue(0);
    }
    const bool end1 = s == MNTable::Custom || s == MNTable::SeatRow;
    const bool end2 = s == MNTable::Custom;
    ui.m_end1CurvatureLabel->setVisible(end1);
    ui.m_end1CurvatureSpinBox->setVisible(end1);
    ui.m_end2CurvatureLabel->setVisible(end2);
    ui.m_end2CurvatureSpinBox->setVisible(end2);

    ui.m_vipTableCheckBox->setText(s == MNTable::SeatRow ? tr("VIP seats") : tr("VIP table"));
    ui.m_vipTableCheckBox->setVisible(s != MNTable::EShaped);
    ui.m_autoSizeCheckBox->setVisible(s != MNTable::EShaped);
    ui.m_spaceSeatsEvenlyCheckBox->setVisible(s == MNTable::Circular);
    ui.m_numberBySectionCheckBox->setVisible(s == MNTable::EShaped && !isCustomNumbering());

    if (s != MNTable::EShaped) {
        ui.m_sizeLabel->setBuddy(ui.m_autoSizeCheckBox);
        // A computed total may pass the typed cap while the counts carry over.
        if (!isTypedTotal(s))
            ui.m_seatsTotalSpinBox->setMaximum(kShapeTotalMaximum);
        // Must come before updateTotal, since it splits the total that the old shape left in the
        // field.
        carrySeatCounts(k, s);

        // Side fields: how many, and what each is called.
        int sides = 0;
        QStringList suffixes;
        switch (s) {
        case MNTable::Rectangular:
        case MNTable::Banquet:
            sides = 2;
            suffixes = { tr(" across"), tr(" down") };
            break;
        case MNTable::SemiCircular:
            sides = 2;
            suffixes = { tr(" straight"), tr(" around") };
            break;
        case MNTable::Custom:
            sides = 4;
            suffixes = { tr(" across"), tr(" down"), tr(" across"), tr(" down") };
            break;
        case MNTable::Serpentine:
        case MNTable::HalfSerpentine:
            sides = 4;
            suffixes = { tr(" outside"), tr(" end"), tr(" inside"), tr(" end") };
            break;
        default:
            break;
        }
        QSpinBox *fields[] = { ui.m_seatsAcrossSpinBox, ui.m_seatsDownSpinBox,
                               ui.m_seatsAcrossSpinBox_2, ui.m_seatsDownSpinBox_2 };
        QWidget *times[] = { ui.m_timesTextLabel, ui.m_timesTextLabel_2, ui.m_timesTextLabel_3 };
        for (int i = 0; i < 4; ++i) {
            fields[i]->setVisible(i < sides);
            if (i < sides)
                fields[i]->setSuffix(suffixes.at(i));
        }
        // One sign stands between neighbouring fields: two sides show one, four sides show three,
        // none shows none.
        for (int i = 0; i < 3; ++i)
            times[i]->setVisible(i + 1 < sides);
        // A Banquet table has no end seats: carrySeatCounts sets this field to 0 and it stays
        // visible but locked.
        ui.m_seatsDownSpinBox->setEnabled(s != MNTable::Banquet);
        ui.m_equalsTextLabel->setVisible(sides > 0);
        ui.m_seatsTotalSpinBox->setEnabled(isTypedTotal(s));

        const bool roundAcross = s == MNTable::Circular || s == MNTable::SemiCircular
                || s == MNTable::Serpentine || s == MNTable::HalfSerpentine;
        ui.m_sizeAcrossLabel->setText(roundAcross ? tr("diameter") : tr("across"));
        // A round table is as deep as its diameter and a semicircular one half as deep, as
        // applyEdit works out, so neither needs a depth field.
        const bool depth = s != MNTable::Circular && s != MNTable::SemiCircular;
        ui.m_sizeDownSpinBox->setVisible(depth);
        ui.m_sizeDownLabel->setVisible(depth);
        ui.m_dimensionTimesLabel->setVisible(depth);
        const bool serpentine = s == MNTable::Serpentine || s == MNTable::HalfSerpentine;
        ui.m_sizeDownLabel->setText(serpentine ? tr("width") : tr("down"));
        // A typed total is the user's own figure and must not be overwritten from side fields that
        // are hidden.
        if (!isTypedTotal(s))
            updateTotal();
    } else {
        // The automatic size box is hidden for this shape, so the label's mnemonic has to lead to
        // the sections button instead.
        ui.m_sizeLabel->setBuddy(ui.m_eShapedEditButton);
        // Passing this as the context drops the call if the dialog is destroyed during the delay.
        QTimer::singleShot(kSectionsBalloonDelay, this,
                           &MNTableDlgImpl::onShowSectionButtonBalloon);
        for (QWidget *widget : std::initializer_list<QWidget *> {
                     ui.m_seatsAcrossSpinBox, ui.m_seatsDownSpinBox, ui.m_seatsAcrossSpinBox_2,
                     ui.m_seatsDownSpinBox_2, ui.m_timesTextLabel, ui.m_timesTextLabel_2,
                     ui.m_timesTextLabel_3, ui.m_equalsTextLabel })
            widget->hide();
        ui.m_seatsTotalSpinBox->setEnabled(false);
        ui.m_sizeAcrossLabel->setText(tr("across"));
        ui.m_sizeDownLabel->setText(tr("down"));
        for (QWidget *widget : std::initializer_list<QWidget *> {
                     ui.m_sizeDownSpinBox, ui.m_sizeDownLabel, ui.m_dimensionTimesLabel })
            widget->show();
        ui.m_sizeDownSpinBox->setEnabled(true);
        // Existing sections are kept; only an empty list is filled with defaults, which may also
        // change the total.
        if (m_sections.isEmpty())
            createDefaultSections();
        setSectionsButtonText(m_sections.size());
    }

    ui.m_eShapedEditButton->setVisible(s == MNTable::EShaped);
    // Sections belong to EShaped alone. Once cleared, a later return to that shape builds new
    // defaults from the total of that moment.
    if (s != MNTable::EShaped)
        m_sections.clear();
    // Relies on the enabled state set above. Lowering the maximum also clamps the value: an
    // EShaped total of 120 becomes 100 when the shape changes to Circular.
    ui.m_seatsTotalSpinBox->setMaximum(ui.m_seatsTotalSpinBox->isEnabled() ? kTypedTotalMaximum
                                                                           : kShapeTotalMaximum);
    m_currentShape = s;
}

// Spreads the seats of old shape k over the side fields of new shape s. Pairs that no branch names
// keep their fields as they are, for instance Custom to Serpentine, where all four counts stay in
// place.
void MNTableDlgImpl::carrySeatCounts(int k, int s)
{
    Ui::MNTableDlg &ui = *m_ui;
    const int n = ui.m_seatsTotalSpinBox->value();
    const int a = ui.m_seatsAcrossSpinBox->value();
    const int b = ui.m_seatsDownSpinBox->value();
    const int c = ui.m_seatsAcrossSpinBox_2->value();
    const int d = ui.m_seatsDownSpinBox_2->value();
    // Each field set at most once, from the values as they were.
    int across = a;
    int down = b;
    int across2 = c;
    int down2 = d;
    // These shapes have only a total. Their hidden side fields may still hold counts from an
    // earlier shape, so the split has to start from n.
    const bool roundish = isOneOf(k, { MNTable::Circular, MNTable::Oval, MNTable::EShaped });

    switch (s) {
    case MNTable::Rectangular:
        // Banquet needs no branch: its across count already stands for two long sides and its down
        // count is 0, so the total stays the same.
        if (roundish || isOneOf(k, { MNTable::Head, MNTable::SemiCircular, MNTable::SeatRow }))
            splitForFourSides(n, across, down);
        break;
    case MNTable::Custom:
        if (roundish) {
            splitForFourSides(n, across, down);
            // The split gives one side of each facing pair; Custom counts all four sides
            // separately, so each is copied to its opposite.
            across2 = across;
            down2 = down;
        } else if (k == MNTable::Rectangular) {
            // Rectangular fields count double, Custom ones once: 4 across and 2 down become 4, 2,
            // 4, 2, which is 12 seats either way.
            across2 = a;
            down2 = b;
        } else if (k == MNTable::Head || k == MNTable::SeatRow) {
            across = n;
            down = across2 = down2 = 0;
        } else if (k == MNTable::Banquet) {
            across2 = a;
            down2 = 0;
        } else if (k == MNTable::SemiCircular) {
            // The straight side's seats stay in across and those around the curve go to the
            // opposite side, keeping a + b seats.
            across2 = b;
            down = down2 = 0;
        }
        break;
    case MNTable::Banquet:
        // Half the seats go on each long side, so an odd total grows: 9 gives 4.5, rounded to 5 a
        // side, 10 in all. Coming from Banquet itself, or when the dialog has no shape yet, the
        // across field already holds the count.
        if (k != MNTable::Banquet && k != NoShapeYet)
            across = roundAwayFromZero(n * 0.5);
        down = 0;
        break;
    case MNTable::SemiCircular:
        if (roundish) {
            // On this shape across is the straight side and down the curve. Seats from a round
            // table all go around the curve, while those from the shapes in the next branch all go
            // along the straight side.
            across = 0;
            down = n;
        } else if (isOneOf(k,
                           { MNTable::Rectangular, MNTable::Custom, MNTable::Head,
                             MNTable::SeatRow })) {
            across = n;
            down = 0;
        } else if (k == MNTable::Banquet) {
            // The second long side moves to the curve; the first stays in across, so 2 * a seats
            // remain.
            down = a;
        } else if (k == MNTable::Serpentine || k == MNTable::HalfSerpentine) {
            // The outside seats go around the curve; the inside and both ends share the straight
            // side. Counts of 6, 1, 4, 1 become 6 straight and 6 around.
            across = b + c + d;
            down = a;
        } else if (k == NoShapeYet) {
            // Integer division gives the curve the odd seat: 7 becomes 3 straight and 4 around.
            across = n / 2;
            down = n - across;
        }
        break;
    case MNTable::Serpentine:
    case MNTable::HalfSerpentine:
        if (roundish) {
            // The inside gets three fewer than half: 12 seats give 3 inside and 9 outside. Up to 7
            // seats nothing is left for the inside, and all go outside.
            const int inside = n / 2 - 3;
            if (inside > 0) {
                across2 = inside;
                across = n - inside;
            } else {
                across = n;
                across2 = 0;
            }
            down = down2 = 0;
        } else if (k == MNTable::Rectangular) {
            across2 = a;
            down2 = b;
        } else if (k == MNTable::Head || k == MNTable::SeatRow) {
            across = n;
            down = across2 = down2 = 0;
        } else if (k == MNTable::Banquet) {
            across2 = a;
            down2 = 0;
        } else if (k == MNTable::SemiCircular) {
            // The curve's seats become the outside and the straight side's the inside, with both
            // ends empty.
            across2 = a;
            across = b;
            down = down2 = 0;
        }
        break;
    default:
        // Shapes with a typed total keep the seats they had.
        return;
    }
    ui.m_seatsAcrossSpinBox->setValue(across);
    ui.m_seatsDownSpinBox->setValue(down);
    ui.m_seatsAcrossSpinBox_2->setValue(across2);
    ui.m_seatsDownSpinBox_2->setValue(down2);
}

// Treats the current total as a Circular table and converts that to sections. The total is then
// replaced by the converted one, which need not equal it.
void MNTableDlgImpl::createDefaultSections()
{
    const MNTable::SeatCounts counts =
            MNTable::convertSeatCounts(MNTable::Circular, m_ui->m_seatsTotalSpinBox->value(), 0, 0,
                                       0, 0, MNTable::EShaped, m_document->chairSize());
    m_sections = counts.sections;
    // The maximum is raised first, because the spin box would cut a larger value down to its old
    // limit.
    m_ui->m_seatsTotalSpinBox->setMaximum(kShapeTotalMaximum);
    m_ui->m_seatsTotalSpinBox->setValue(counts.total);
}

// Adds up the side fields by shape. A Rectangular or Banquet field stands for two facing sides,
// those of the other shapes for one side each: 4 and 2 make 12 seats on a Rectangular table but 6
// on a SemiCircular one.
void MNTableDlgImpl::updateTotal()
{
    const Ui::MNTableDlg &ui = *m_ui;
    const int a = ui.m_seatsAcrossSpinBox->value();
    const int b = ui.m_seatsDownSpinBox->value();
    const int c = ui.m_seatsAcrossSpinBox_2->value();
    const int d = ui.m_seatsDownSpinBox_2->value();
    int total = -1;
    switch (shape()) {
    case MNTable::Rectangular:
        total = 2 * a + 2 * b;
        break;
    case MNTable::Custom:
    case MNTable::Serpentine:
    case MNTable::HalfSerpentine:
        total = a + b + c + d;
        break;
    case MNTable::Banquet:
        total = 2 * a;
        break;
    case MNTable::SemiCircular:
        total = a + b;
        break;
    default:
        // Typed totals and EShaped totals do not come from the side fields, so they are left
        // alone.
        return;
    }
    ui.m_seatsTotalSpinBox->setValue(total);
}

// Sets which size fields can be edited and, with automatic sizing, fills them from the seat
// counts. Sizes are worked out in metres and converted to the units shown only when written to the
// fields.
void MNTableDlgImpl::updateDimensions()
{
    Ui::MNTableDlg &ui = *m_ui;
    const int s = shape();
    const bool autoSize = ui.m_autoSizeCheckBox->isChecked();
    ui.m_sizeAcrossSpinBox->setEnabled(!autoSize);
    // An Oval's depth always follows its width, so it stays locked even when sizes are typed.
    ui.m_sizeDownSpinBox->setEnabled(!autoSize && s != MNTable::Oval);

    if (autoSize) {
        const int n = ui.m_seatsTotalSpinBox->value();
        const int a = ui.m_seatsAcrossSpinBox->value();
        const int b = ui.m_seatsDownSpinBox->value();
        const int c = ui.m_seatsAcrossSpinBox_2->value();
        const int d = ui.m_seatsDownSpinBox_2->value();
        const int end1 = ui.m_end1CurvatureSpinBox->value();
        const int end2 = ui.m_end2CurvatureSpinBox->value();
        const double chair = m_document->chairSize();
        const auto width = [&](int code, int w, int x, int y, int z, int e1, int e2) {
            return MNTable::autoSizeAcrossFor(code, w, x, y, z, m_sections, e1, e2, chair);
        };
        const auto depth = [&](int code, int w, int x, int y, int z, int e1, int e2) {
            return MNTable::autoSizeDownFor(code, w, x, y, z, m_sections, e1, e2, chair);
        };
        double across = 0.0;
        double down = 0.0;
        switch (s) {
        case MNTable::Circular:
            across = down = width(s, n, 0, 0, 0, 0, 0);
            break;
        case MNTable::Custom:
            across = width(s, a, b, c, d, end1, end2);
            down = depth(s, a, b, c, d, end1, end2);
            break;
        case MNTable::Head:
        case MNTable::SeatRow:
            across = width(s, n, 0, 0, 0, end1, 0);
            // Called with zero counts and curves, so neither the number of seats nor the curve
            // affects this depth.
            down = depth(s, 0, 0, 0, 0, 0, 0);
            break;
        case MNTable::SemiCircular:
            across = width(s, a, b, 0, 0, 0, 0);
            down = depth(s, a, b, 0, 0, 0, 0);
            break;
        case MNTable::Oval:
            // The depth is left out here because updateHeightFromWidth derives it below.
            across = width(s, n, 0, 0, 0, 0, 0);
            break;
        case MNTable::EShaped:
            across = width(s, 0, 0, 0, 0, 0, 0);
            down = depth(s, 0, 0, 0, 0, 0, 0);
            break;
        default:
            across = width(s, a, b, c, d, 0, 0);
            down = depth(s, a, b, c, d, 0, 0);
            break;
        }
        // The width has to be in its field before the Oval branch, which reads it back from there.
        ui.m_sizeAcrossSpinBox->setValue(convertLength(across, MNUnitMetres, unitsIndex()));
        if (s == MNTable::Oval)
            updateHeightFromWidth();
        else
            ui.m_sizeDownSpinBox->setValue(convertLength(down, MNUnitMetres, unitsIndex()));
    }
    // Comes last because it compares the width field, as just updated, with the width the seats
    // need.
    updateSeatSpacing();
}

void MNTableDlgImpl::updateSeatSpacing()
{
    Ui::MNTableDlg &ui = *m_ui;
    const int n = ui.m_seatsTotalSpinBox->value();
    // The n > 1 test also protects the formula: 0 would divide by zero, and 1 would give a sine
    // close to zero.
    if (shape() == MNTable::Circular && n > 1) {
        // Seats may bunch only where the table is at least 10% wider than
        // its seats need.
        const double c = chairSizeInUnits();
        // Chair centres lie on a circle of the table's diameter plus one chair, and neighbours
        // must be a chair apart, so (needed + c) * sin(pi / n) = c. With 8 seats and chairs of
        // 0.5, about 0.81 is needed, and the choice opens above about 0.89. The chair is in the
        // units shown because the width field is too.
        const double needed = c / std::sin(3.142 / n) - c;
        if (ui.m_sizeAcrossSpinBox->value() > 1.1 * needed) {
            ui.m_spaceSeatsEvenlyCheckBox->setEnabled(true);
            return;
        }
    }
    // All other cases, a tight round table included, are forced to even spacing and the box is
    // locked.
    ui.m_spaceSeatsEvenlyCheckBox->setChecked(true);
    ui.m_spaceSeatsEvenlyCheckBox->setEnabled(false);
}

void MNTableDlgImpl::updateHeightFromWidth()
{
    if (shape() == MNTable::Oval)
        m_ui->m_sizeDownSpinBox->setValue(m_ui->m_sizeAcrossSpinBox->value() / kShapeOvalRatio);
}

// The combo box already shows the new units when this runs, so m_units remembers which units the
// numbers in the fields are still in.
void MNTableDlgImpl::updateUnits()
{
    const int units = unitsIndex();
    if (units == m_units)
        return;
    const int old = m_units;
    m_units = units;
    // Both sizes are read before either is written, so a change that the new width brings about in
    // the depth field is not converted a second time.
    const double across = m_ui->m_sizeAcrossSpinBox->value();
    const double down = m_ui->m_sizeDownSpinBox->value();
    m_ui->m_sizeAcrossSpinBox->setValue(convertLength(across, old, units));
    m_ui->m_sizeDownSpinBox->setValue(convertLength(down, old, units));
}

void MNTableDlgImpl::onClickedEditEShaped()
{
    MNShellServices *shell = shellServices();
    if (!shell)
        return;
    double width = 0.0;
    double depth = 0.0;
    // Width and depth go into the fields without conversion, so the shell must return them in the
    // units passed to it. If it returns false, the total and sizes stay as they were.
    if (!shell->editTableSections(this, m_document, m_sections, unitsIndex(), width, depth))
        return;
    int total = 0;
    for (const MNSection &section : std::as_const(m_sections))
        total += section.seatCount();
    m_ui->m_seatsTotalSpinBox->setValue(total);
    m_ui->m_sizeAcrossSpinBox->setValue(width);
    m_ui->m_sizeDownSpinBox->setValue(depth);
    setSectionsButtonText(m_sections.size());
}

void MNTableDlgImpl::onShowSectionButtonBalloon()
{
    showBalloonTip(m_ui->m_eShapedEditButton, QStringLiteral("sections_button"),
                   tr("Configure E-shaped table sections"),
                   tr("Click this button to change the number of E-shaped table sections."),
                   QString(), kSectionsBalloonTime);
}

// Describes the seats the plan would have after inserting: 3 tables of 8 added to 16 existing
// seats make 40. The tool tip works backwards, from the guests still without a seat to the number
// of tables.
void MNTableDlgImpl::updateNumTablesLabel()
{
    const int t = m_ui->m_numTablesSpinBox->value();
    const int n = m_ui->m_seatsTotalSpinBox->value();
    const int seats = m_document->totalSeatCount();
    const int guests = m_document->guestCount();
    const int accepted = m_document->acceptedGuestCount();
    m_ui->m_numTablesLabel->setText(tr("giving a total of %1 seats for %2 guests (%3 accepted)")
                                            .arg(t * n + seats)
                                            .arg(guests)
                                            .arg(accepted));
    QString tip;
    // Without seats per table there is nothing to suggest, and the divisions below would be by
    // zero.
    if (n == 0) {
        tip = tr("The number of tables/rows to create.");
    } else {
        if (guests > seats) {
            // For 36 guests, 16 seats and tables of 8, 20 / 8 = 2.5 is rounded to 3 tables, giving
            // 40 seats.
            const int x = roundAwayFromZero(double(guests - seats) / n);
            tip = tr("Create %1 to give a total of %2 seats for %3 guests.")
                          .arg(x)
                          .arg(x * n + seats)
                          .arg(guests);
        } else {
            tip = tr("Already have %1 seats for %2 guests.").arg(seats).arg(guests);
        }
        tip += QLatin1Char('\n');
        // Worked out separately, since the seats may already suffice for those who accepted but
        // not for everyone invited.
        if (accepted > seats) {
            const int y = roundAwayFromZero(double(accepted - seats) / n);
            tip += tr("Create %1 to give a total of %2 seats for %3 accepted guests.")
                           .arg(y)
                           .arg(y * n + seats)
                           .arg(accepted);
        } else {
            tip += tr("Already have %1 seats for %2 accepted guests.").arg(seats).arg(accepted);
        }
    }
    m_ui->m_numTablesSpinBox->setToolTip(tip);
    // That check box depends on the number of tables, and its tip quotes the seats per table, so
    // it is refreshed along with this label.
    onUpdateStartEachNewCheckbox();
}

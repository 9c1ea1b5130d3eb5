/*
 * Edits the seat counts of a list of tables together and previews the seat total of the whole
 * plan. The first table's shape decides which fields show and whether the total is typed or added
 * up from the sides. The constructor sums the seats of the plan and of the tables outside the
 * list, fills the fields, and only then connects the signals. A change to a side runs through
 * updateTotal() to the total field and on to the label. accept() refuses when a locked seat would
 * go, else passes four side counts to the document.
 */
#include "mnedittableseatsdlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnmessages.h"
#include "mnselectedtables.h"
#include "mnshellservices.h"
#include "mntable.h"
#include "ui_mnedittableseatsdlg.h"

#include <QPushButton>

#include <algorithm>

namespace {

// The usual limits. setupForShape() raises the side limit and the total limit when a listed table
// already has more.
const int kSideMaximum = 100;
const int kEditedTotalMaximum = 100;
// For totals added up from the sides, which go beyond the typed limit: a rectangle with 100 on
// each side comes to 400.
const int kComputedTotalMaximum = 2000;

} // namespace

MNEditTableSeatsDlgImpl::MNEditTableSeatsDlgImpl(QWidget *parent, MNDocument *document,
                                                 const QList<MNTable *> &tables)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNEditTableSeatsDlg>()),
      m_document(document),
      m_tables(tables)
{
    m_ui->setupUi(this);
    setupDialog(true);
    // Without a document both sums stay 0, and the label then counts the listed tables alone.
    if (m_document) {
        const QList<MNTable *> all = m_document->filteredTables(false, false);
        for (const MNTable *table : all) {
            m_planSeats += table->seatCount();
            // Compared by pointer, so the list must hold the document's own table objects.
            if (!m_tables.contains(table))
                m_otherSeats += table->seatCount();
        }
    }
    m_ui->m_selectedLabel->setText(selectedTablesSummary(m_tables));
    if (!m_tables.isEmpty())
        m_shape = m_tables.first()->shape();
    setupForShape();
    // For shapes with a typed total setupForShape() does not reach the label, so it is filled in
    // here.
    updateNumSeatsLabel();

    connect(m_ui->m_seatsAcrossSpinBox, &QSpinBox::valueChanged, this,
            &MNEditTableSeatsDlgImpl::updateTotal);
    connect(m_ui->m_seatsDownSpinBox, &QSpinBox::valueChanged, this,
            &MNEditTableSeatsDlgImpl::updateTotal);
    connect(m_ui->m_seatsAcrossSpinBox_2, &QSpinBox::valueChanged, this,
            &MNEditTableSeatsDlgImpl::updateTotal);
    connect(m_ui->m_seatsDownSpinBox_2, &QSpinBox::valueChanged, this,
            &MNEditTableSeatsDlgImpl::updateTotal);
    connect(m_ui->m_seatsTotalSpinBox, &QSpinBox::valueChanged, this,
            &MNEditTableSeatsDlgImpl::updateNumSeatsLabel);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNEditTableSeatsDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNEditTableSeatsDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    adjustSize();
    restoreDialogGeometry(this);
    // Needed because updateNumSeatsLabel() has already called setModified() while the dialog was
    // being built.
    clearModified();
}

MNEditTableSeatsDlgImpl::~MNEditTableSeatsDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNEditTableSeatsDlgImpl::helpTopic() const
{
    return QStringLiteral("Edit_table_seats_window.htm");
}

bool MNEditTableSeatsDlgImpl::isTotalEdited() const
{
    // These shapes take the default branch in updateTotal() and in accept(). A shape left out of
    // this list needs its own case in both, or its disabled total would never be worked out.
    return m_shape == MNTable::Circular || m_shape == MNTable::Head || m_shape == MNTable::Oval
            || m_shape == MNTable::SeatRow;
}

void MNEditTableSeatsDlgImpl::setupForShape()
{
    Ui::MNEditTableSeatsDlg &ui = *m_ui;
    // value(0) gives a null pointer for an empty list, where first() must not be called.
    const MNTable *first = m_tables.value(0);
    const bool sides = !isTotalEdited();
    const bool secondPair = m_shape == MNTable::Custom || m_shape == MNTable::Serpentine
            || m_shape == MNTable::HalfSerpentine;

    // No field may hold less than a listed table has already, or opening and
    // pressing OK would cut seats nobody edited.
    int largestSide = kSideMaximum;
    int largestTotal = 0;
    for (const MNTable *table : std::as_const(m_tables)) {
        // The largest count on any side becomes the limit of all four fields: one table with 120
        // across lets each side go to 120.
        largestSide = std::max({ largestSide, table->seatsAcross(), table->seatsDown(),
                                 table->seatsAcross2(), table->seatsDown2() });
        largestTotal = std::max(largestTotal, table->seatCount());
    }
    // The limits must be set before the values below, because QSpinBox cuts a value down to its
    // maximum.
    for (QSpinBox *side : { ui.m_seatsAcrossSpinBox, ui.m_seatsDownSpinBox,
                            ui.m_seatsAcrossSpinBox_2, ui.m_seatsDownSpinBox_2 })
        side->setMaximum(largestSide);

    ui.m_seatsAcrossSpinBox->setVisible(sides);
    ui.m_timesTextLabel->setVisible(sides);
    ui.m_seatsDownSpinBox->setVisible(sides);
    ui.m_timesTextLabel_2->setVisible(secondPair);
    ui.m_seatsAcrossSpinBox_2->setVisible(secondPair);
    ui.m_timesTextLabel_3->setVisible(secondPair);
    ui.m_seatsDownSpinBox_2->setVisible(secondPair);
    ui.m_equalsTextLabel->setVisible(sides);
    // A disabled field still takes setValue(), so the computed total can be shown but not typed
    // over.
    ui.m_seatsTotalSpinBox->setEnabled(!sides);

    switch (m_shape) {
    case MNTable::SemiCircular:
        ui.m_seatsAcrossSpinBox->setSuffix(tr(" straight"));
        ui.m_seatsDownSpinBox->setSuffix(tr(" around"));
        break;
    case MNTable::Serpentine:
    case MNTable::HalfSerpentine:
        ui.m_seatsAcrossSpinBox->setSuffix(tr(" outside"));
        ui.m_seatsDownSpinBox->setSuffix(tr(" end"));
        ui.m_seatsAcrossSpinBox_2->setSuffix(tr(" inside"));
        ui.m_seatsDownSpinBox_2->setSuffix(tr(" end"));
        break;
    default:
        ui.m_seatsAcrossSpinBox->setSuffix(tr(" across"));
        ui.m_seatsDownSpinBox->setSuffix(tr(" down"));
        ui.m_seatsAcrossSpinBox_2->setSuffix(tr(" across"));
        ui.m_seatsDownSpinBox_2->setSuffix(tr(" down"));
        break;
    }
    // A banquet table has seats along its two long sides only, so this field is locked and held at
    // 0.
    ui.m_seatsDownSpinBox->setEnabled(m_shape != MNTable::Banquet);

    if (first) {
        ui.m_seatsAcrossSpinBox->setValue(first->seatsAcross());
        ui.m_seatsDownSpinBox->setValue(m_shape == MNTable::Banquet ? 0 : first->seatsDown());
        ui.m_seatsAcrossSpinBox_2->setValue(first->seatsAcross2());
        ui.m_seatsDownSpinBox_2->setValue(first->seatsDown2());
    }
    // A circular table with 130 seats raises the typed limit from 100 to 130, so its count is
    // shown whole.
    const int maximum = sides ? std::max(kComputedTotalMaximum, largestTotal)
                              : std::max(kEditedTotalMaximum, largestTotal);
    ui.m_seatsTotalSpinBox->setMaximum(maximum);
    if (sides)
        updateTotal();
    else if (first)
        ui.m_seatsTotalSpinBox->setValue(first->seatCount());
}

void MNEditTableSeatsDlgImpl::updateTotal()
{
    const Ui::MNEditTableSeatsDlg &ui = *m_ui;
    const int across = ui.m_seatsAcrossSpinBox->value();
    const int down = ui.m_seatsDownSpinBox->value();
    const int across2 = ui.m_seatsAcrossSpinBox_2->value();
    const int down2 = ui.m_seatsDownSpinBox_2->value();
    // Stays -1 for shapes whose total is typed, which keeps the code below from overwriting that
    // field.
    int total = -1;
    switch (m_shape) {
    case MNTable::Rectangular:
        // The fields give one side of each pair: 4 across and 2 down make 2 * (4 + 2) = 12 seats.
        total = 2 * (across + down);
        break;
    case MNTable::Banquet:
        total = 2 * across;
        break;
    case MNTable::SemiCircular:
        total = across + down;
        break;
    case MNTable::Custom:
    case MNTable::Serpentine:
    case MNTable::HalfSerpentine:
        // Here the four sides are counted one by one: 5, 1, 3 and 1 make 10 seats.
        total = across + down + across2 + down2;
        break;
    default:
        break;
    }
    if (total >= 0)
        ui.m_seatsTotalSpinBox->setValue(total);
    // setValue() emits nothing when the total stays the same, and while the dialog is being built
    // the signal is not connected yet, so the label is refreshed directly.
    updateNumSeatsLabel();
}

void MNEditTableSeatsDlgImpl::updateNumSeatsLabel()
{
    // With tables of 10, 8 and 8 seats and the two eights selected, the plan has 26 and the others
    // 10. A new count of 6 gives 2 * 6 + 10 = 22, a change of -4.
    const int total = int(m_tables.size()) * m_ui->m_seatsTotalSpinBox->value() + m_otherSeats;
    // A negative number brings its own minus sign, so a plus is added only from zero up; no change
    // reads "+0".
    const int change = total - m_planSeats;
    m_ui->m_numSeatsLabel->setText(tr("Giving a total of %1 seats (%2%3)")
                                           .arg(total)
                                           .arg(change >= 0 ? QStringLiteral("+") : QString())
                                           .arg(change));
    setModified();
}

// Works in two passes: all tables are checked for locked seats before anything is stored, so a
// refusal leaves the document as it was.
void MNEditTableSeatsDlgImpl::accept()
{
    // The counts shown go to every listed table, edited or not: the line
    // above OK has already said what that does to the plan's total.
    if (!m_document) {
        MNDialog::accept();
        return;
    }
    const Ui::MNEditTableSeatsDlg &ui = *m_ui;
    const int total = ui.m_seatsTotalSpinBox->value();
    QStringList locked;
    for (MNTable *table : std::as_const(m_tables)) {
        // Seats are numbered from 0, so those at total and above would go. Cutting 10 seats to 8
        // checks seats 9 and 8, and a table that grows or stays the same is not checked at all.
        // The break lists each table once.
        for (int seat = table->seatCount() - 1; seat >= total; --seat) {
            if (m_document->isSeatLocked(table, seat)) {
                locked << table->name();
                break;
            }
        }
    }
    if (!locked.isEmpty()) {
        showCriticalMessage(
                tr("You must unlock guests on the following %1 before you can remove seats: %2.")
                        .arg(locked.size() == 1 ? tr("table") : tr("tables"),
                             locked.join(QStringLiteral(", "))),
                tr("OK"));
        // Returns without closing, so the counts entered stay in the dialog.
        return;
    }

    MNBusyCursor busy;
    int across = ui.m_seatsAcrossSpinBox->value();
    int down = ui.m_seatsDownSpinBox->value();
    int across2 = ui.m_seatsAcrossSpinBox_2->value();
    int down2 = ui.m_seatsDownSpinBox_2->value();
    // Hidden fields still hold the first table's values, so sides the shape does not use are set
    // to 0 before they are stored.
    switch (m_shape) {
    case MNTable::Rectangular:
    case MNTable::SemiCircular:
        across2 = down2 = 0;
        break;
    case MNTable::Banquet:
        down = across2 = down2 = 0;
        break;
    case MNTable::Custom:
    case MNTable::Serpentine:
    case MNTable::HalfSerpentine:
        break;
    default:
        // Shapes with a typed total keep the whole count as the first side: 12 seats are stored as
        // 12, 0, 0, 0.
        across = total;
        down = across2 = down2 = 0;
        break;
    }
    MNShellServices *shell = shellServices();
    if (shell)
        shell->addUndoCheckpointFor(m_document, tr("Edit Table Seats"));
    m_document->setTablesSeatCounts(m_tables, across, down, across2, down2);
    if (shell)
        shell->settlePlanChangesFor(m_document);
    MNDialog::accept();
}

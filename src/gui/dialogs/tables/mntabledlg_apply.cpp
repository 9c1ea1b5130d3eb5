// The table dialog's apply: the checks that refuse sizes and seats, then the
// edit of one table or the insertion of a batch, each behind one undo step.
#include "mntabledlgimpl.h"

#include "mncursors.h"
#include "mndocument.h"
#include "mnmessages.h"
#include "mnobject.h"
#include "mnshellservices.h"
#include "mnsystem.h"
#include "mntablesizes.h"
#include "ui_mntabledlg.h"

#include <QLocale>

namespace {

// The limits are the single-precision values of the decimals shown, so that
// a size typed as 0.19 passes.
const double kMinimumAccepted = double(0.19f);
const double kMinimumShown = double(0.2f);
const double kMaximumAccepted = double(100.01f);
const double kMaximumShown = 100.0;
const double kTolerance = double(0.01f);

} // namespace

QString MNTableDlgImpl::refusal() const
{
    const Ui::MNTableDlg &ui = *m_ui;
    const int units = unitsIndex();
    const auto shown = [units](double metres) {
        return QLocale().toString(convertLength(metres, MNUnitMetres, units), 'f', 2);
    };
    const double w = sizeAcrossMetres();
    const double d = sizeDownMetres();
    // Hidden fields (the depth of a round table) may hold stale values.
    const bool acrossShown = ui.m_sizeAcrossSpinBox->isVisibleTo(this);
    const bool downShown = ui.m_sizeDownSpinBox->isVisibleTo(this);

    if ((acrossShown && w < kMinimumAccepted) || (downShown && d < kMinimumAccepted))
        return tr("The minimum table size is %1.").arg(shown(kMinimumShown));
    if ((acrossShown && w > kMaximumAccepted) || (downShown && d > kMaximumAccepted))
        return tr("The maximum table size is %1.").arg(shown(kMaximumShown));

    const int s = shape();
    if ((s == MNTable::Serpentine || s == MNTable::HalfSerpentine) && w < 3.0 * d) {
        return tr("The diameter of a %1 table of this width must be at least %2.")
                .arg(MNTable::shapeName(s, true), shown(3.0 * d));
    }
    if (s == MNTable::Custom) {
        const int end1 = ui.m_end1CurvatureSpinBox->value();
        const int end2 = ui.m_end2CurvatureSpinBox->value();
        double least = kMinimumShown;
        if (end1 > 0)
            least += arcSagitta(end1, d);
        if (end2 > 0)
            least += arcSagitta(end2, d);
        if (w < least - kTolerance) {
            return tr("The width of a %1 table with this curvature must be at least %2.")
                    .arg(MNTable::shapeName(MNTable::Custom, true), shown(least));
        }
    }
    if (m_table) {
        const int total = ui.m_seatsTotalSpinBox->value();
        for (int seat = m_table->seatCount() - 1; seat >= total; --seat) {
            if (m_document->isSeatLocked(m_table, seat)) {
                return tr("You must unlock guests on table '%1' before you can remove these "
                          "seats.")
                        .arg(m_table->name());
            }
        }
    }
    return QString();
}

bool MNTableDlgImpl::apply()
{
    if (!m_document)
        return false;
    const QString message = refusal();
    if (!message.isEmpty()) {
        showCriticalMessage(message, tr("OK"));
        return false;
    }
    if (m_table)
        applyEdit();
    else
        applyInsert();
    clearModified();
    return true;
}

void MNTableDlgImpl::applyEdit()
{
    const Ui::MNTableDlg &ui = *m_ui;
    MNBusyCursor busy;
    const bool custom = isCustomNumbering();
    if (custom)
        MNTable::fitSeatNumberList(ui.m_seatsTotalSpinBox->value(), m_customSeatNumbers);
    const int s = shape();
    int across = 0;
    int down = 0;
    int across2 = 0;
    int down2 = 0;
    sideCounts(false, across, down, across2, down2);
    const double chair = m_document->chairSize();
    const bool sameUnits = unitsIndex() == m_shownSizes.units;
    const double w = sameUnits && ui.m_sizeAcrossSpinBox->value() == m_shownSizes.across
            ? m_table->sizeAcross(chair)
            : sizeAcrossMetres();
    double d = sameUnits && ui.m_sizeDownSpinBox->value() == m_shownSizes.down
            ? m_table->sizeDown(chair)
            : sizeDownMetres();
    if (s == MNTable::Circular)
        d = w;
    else if (s == MNTable::SemiCircular)
        d = w / 2.0;

    if (MNShellServices *shell = shellServices())
        shell->addUndoCheckpointFor(m_document, tr("Edit table"));
    m_document->editTable(
            m_table, ui.m_nameLineEdit->text(), s, across, down, across2, down2, m_sections,
            ui.m_notesTextEdit->toPlainText(), ui.m_vipTableCheckBox->isChecked(),
            ui.m_autoSizeCheckBox->isChecked(), w, d, ui.m_angleSpinBox->value(), custom,
            m_customSeatNumbers, ui.m_seatsStartAtSpinBox->value(),
            ui.m_seatsDirectionCombo->currentIndex() == 0,
            s == MNTable::EShaped && ui.m_numberBySectionCheckBox->isChecked(),
            ui.m_spaceSeatsEvenlyCheckBox->isChecked(), chosenFill(),
            s == MNTable::Custom || s == MNTable::SeatRow ? ui.m_end1CurvatureSpinBox->value() : 0,
            s == MNTable::Custom ? ui.m_end2CurvatureSpinBox->value() : 0);
    // The fields now show the table as applied: a later OK or Apply measures
    // what was typed against these.
    m_shownSizes = { ui.m_sizeAcrossSpinBox->value(), ui.m_sizeDownSpinBox->value(),
                     unitsIndex() };
}

void MNTableDlgImpl::applyInsert()
{
    Ui::MNTableDlg &ui = *m_ui;
    MNBusyCursor busy;
    MNShellServices *shell = shellServices();
    if (shell)
        shell->addUndoCheckpointFor(m_document, tr("New table(s)"));

    const bool custom = isCustomNumbering();
    if (custom)
        MNTable::fitSeatNumberList(ui.m_seatsTotalSpinBox->value(), m_customSeatNumbers);
    const int s = shape();
    int across = 0;
    int down = 0;
    int across2 = 0;
    int down2 = 0;
    sideCounts(true, across, down, across2, down2);
    const double w = sizeAcrossMetres();
    const double d = s == MNTable::Circular ? w : sizeDownMetres();
    const bool continueNumbers =
            ui.m_startNewSeatCheckBox->isEnabled() && ui.m_startNewSeatCheckBox->isChecked();
    const QString notes = ui.m_notesTextEdit->toPlainText();
    const MNGradient fill = chosenFill();
    const int end1 =
            s == MNTable::Custom || s == MNTable::SeatRow ? ui.m_end1CurvatureSpinBox->value() : 0;
    const int end2 = s == MNTable::Custom ? ui.m_end2CurvatureSpinBox->value() : 0;
    int firstNumber = ui.m_seatsStartAtSpinBox->value();

    const bool vip = ui.m_vipTableCheckBox->isChecked();
    const bool autoSize = ui.m_autoSizeCheckBox->isChecked();
    const int angle = ui.m_angleSpinBox->value();
    const bool clockwise = ui.m_seatsDirectionCombo->currentIndex() == 0;
    const bool bySection = s == MNTable::EShaped && ui.m_numberBySectionCheckBox->isChecked();
    const bool evenly = ui.m_spaceSeatsEvenlyCheckBox->isChecked();
    const int count = qMax(1, ui.m_numTablesSpinBox->value());

    // The places come from the plan before the tables exist, so every pane
    // shows each table where it stays, whichever pane is showing. The tables
    // of a batch are alike: one of them gives the room each needs.
    const MNTable model(QString(), s, QString(), across, down, across2, down2, m_sections,
                        QPointF(), 0.0, QString(), vip, autoSize, w, d, angle, custom,
                        m_customSeatNumbers, firstNumber, clockwise, bySection, evenly, fill, end1,
                        end2);
    const MNFreePlaces::Result places =
            m_document->findFreePlaces(QList<QRectF>(count, m_document->floorPlanExtent(&model)),
                                       m_document->chairSize(MNUnitPlan));

    QList<MNTable *> added;
    added.reserve(count);
    const QString firstName = ui.m_nameLineEdit->text();
    // The tables after the first, and the next Add, take the next free names.
    const QStringList nextNames = s == MNTable::SeatRow
            ? m_document->nextSeatRowNames(count, { firstName })
            : m_document->nextTableNames(count, { firstName });
    for (int i = 0; i < count; ++i) {
        if (count > 1)
            // The tables are made in the first half; the panes take the rest.
            setStatusProgressRatio(i, 2 * count);
        const double z = m_document->takeNextZOrder();
        const QString name = i == 0 ? firstName : nextNames.value(i - 1);
        const QPointF &place = places.positions.at(i);
        // One table comes into the panes on its own; a batch at once, after
        // its last table.
        MNTable *table = count == 1
                ? m_document->addTable(newObjectId(), s, name, across, down, across2, down2,
                                       m_sections, place, z, notes, vip, autoSize, w, d, angle,
                                       custom, m_customSeatNumbers, firstNumber, clockwise,
                                       bySection, evenly, fill, end1, end2)
                : new MNTable(newObjectId(), s, name, across, down, across2, down2, m_sections,
                              place, z, notes, vip, autoSize, w, d, angle, custom,
                              m_customSeatNumbers, firstNumber, clockwise, bySection, evenly, fill,
                              end1, end2);
        added.append(table);
        if (continueNumbers)
            firstNumber += table->seatCount();
    }
    ui.m_nameLineEdit->setText(nextNames.value(count - 1));
    if (count > 1)
        m_document->addTables(added);
    m_document->rescore();
    m_document->noteOutsideChange();
    // Done without a paint of its own: the panes paint the new tables once,
    // selected.
    if (count > 1 && shell)
        shell->setProgressPercent(100, false);
    if (shell)
        shell->newTablesPlaced(added, places);
}

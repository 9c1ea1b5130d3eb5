/*
 * Keeps the working sections in the grid's own cells and reads them back whenever a section list,
 * a total or the preview is wanted, so there is no second copy to keep in step. Row 0 is the top
 * bar and the rows from 1 on are sprigs; value ranges, totals and buttons all rest on that order.
 * A changed seat count, size or automatic flag goes through onWidgetChanged to applyCellChange,
 * which recomputes the sizes that depend on it. Adding, deleting and moving rows refresh the
 * preview themselves. Sizes stand in m_unit inside the grid and become metres on their way out.
 */
#include "mneshapedtabledlgimpl.h"

#include "mnballoontips.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnlayoutdlghelpers.h"
#include "mnobject.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnsystem.h"
#include "mntablesizes.h"
#include "ui_mneshapedtabledlg.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QSpinBox>
#include <QTimer>

using namespace MNLayoutDlg;

namespace {

// Sprigs only: with the top bar the spin box can ask for 26 rows.
const int kMaxSprigs = 25;
const int kSprigDelayMs = 100;

} // namespace

// Loads the rows before the dialog's own signals are connected, so that filling the grid starts
// neither the timer nor the change handlers. A unit other than feet counts as metres. The caller
// keeps ownership of sections, which may be null and must live until the dialog is closed.
MNEShapedTableDlgImpl::MNEShapedTableDlgImpl(QWidget *parent, MNDocument *document,
                                             QList<MNSection> *sections, int unit)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNEShapedTableDlg>()),
      m_sections(sections),
      m_unit(unit == MNUnitFeet ? MNUnitFeet : MNUnitMetres),
      m_preview(std::make_unique<MNDocument>()),
      m_sprigsTimer(new QTimer(this))
{
    m_ui->setupUi(this);
    setupDialog(true);
    m_ui->m_tableWidget->setShowGrid(true);
    m_ui->m_tableWidget->setAlternatingRowColors(true);
    m_ui->m_tableWidget->setHorizontalHeaderLabels(
            { tr("Name"), tr("Seats across"), tr("Seats down left"), tr("Seats down right"),
              tr("Auto Size"), tr("Size across"), tr("Size down"), tr("VIP") });

    // The preview needs the plan's looks and room only: copying every guest
    // and picture of a large plan would be wasted.
    if (document) {
        m_preview->setFloorPlanLook(document->floorPlanLook());
        // A local copy, so switching the grid off here leaves the live plan's grid as it was.
        MNDimensions dimensions = document->dimensions(MNUnitMetres);
        dimensions.drawGrid = false;
        m_preview->setDimensions(MNUnitMetres, dimensions);
    }
    m_preview->setDrawGridOn(false);
    m_ui->m_graphicsView->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The preview is for looking at only; clicks and drags must not select or move its table.
    m_ui->m_graphicsView->setInteractive(false);
    m_ui->m_unitsLabel->setText(tr("Units: %1").arg(MNDocument::lengthUnitName(m_unit, false)));
    m_ui->m_spinBox->setMaximum(kMaxSprigs);

    // The sprig count acts a moment after the last change; the timer belongs
    // to the dialog, so it cannot fire after it.
    m_sprigsTimer->setSingleShot(true);
    m_sprigsTimer->setInterval(kSprigDelayMs);
    connect(m_sprigsTimer, &QTimer::timeout, this,
            &MNEShapedTableDlgImpl::onUpdateNumSprigsSpinBox);

    // Loading.
    const QList<MNSection> loaded = m_sections ? *m_sections : QList<MNSection>();
    // One section is the top bar, so four sections show as 3 sprigs. An empty or null list gives 0
    // sprigs and a grid without rows, which is why the totals and the recompute methods check the
    // row count.
    m_ui->m_spinBox->setValue(qMax(0, int(loaded.size()) - 1));
    m_ui->m_tableWidget->setRowCount(loaded.size());
    const double chair = chairSize();
    bool symmetric = true;
    for (int i = 0; i < loaded.size(); ++i) {
        const MNSection &section = loaded.at(i);
        // The top bar's width depends on the sprigs below it, so it is worked out from the whole
        // list, while a sprig knows its own width.
        const double across =
                i == 0 ? sectionedTableSizeAcross(loaded, chair) : section.sizeAcross(chair);
        buildRow(
                i, section.name(), section.seatsAcross(), section.seatsDown(), section.seatsDown2(),
                section.autoSize(), convertLength(across, MNUnitMetres, m_unit),
                convertLength(section.sizeDown(chair), MNUnitMetres, m_unit), section.isVipTable());
        // One section with unequal sides is enough to start with symmetry off; otherwise the
        // larger side would overwrite the smaller one on opening.
        symmetric = symmetric && section.seatsDown() == section.seatsDown2();
    }
    renumberHeaders(0);
    {
        MNSignalBlocker blocker(m_ui->m_seatsDownSymmetricCheckBox);
        m_ui->m_seatsDownSymmetricCheckBox->setChecked(symmetric);
    }
    // Called by hand because the blocked check box sends no signal. It hides or shows the
    // right-hand column and sets the heading to match the loaded state.
    onSymmetricToggled();
    updateFromTableWidget();

    connect(m_ui->m_spinBox, &QSpinBox::valueChanged, this,
            &MNEShapedTableDlgImpl::onUpdateNumSprigsSpinBoxAsynch);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNEShapedTableDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNEShapedTableDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this,
            &MNEShapedTableDlgImpl::help);
    connect(m_ui->m_addButton, &QToolButton::clicked, this, &MNEShapedTableDlgImpl::onAddRow);
    connect(m_ui->m_upButton, &QToolButton::clicked, this, &MNEShapedTableDlgImpl::onMoveUp);
    connect(m_ui->m_downButton, &QToolButton::clicked, this, &MNEShapedTableDlgImpl::onMoveDown);
    connect(m_ui->m_delButton, &QToolButton::clicked, this, &MNEShapedTableDlgImpl::onDelete);
    connect(m_ui->m_tableWidget, &QTableWidget::currentCellChanged, this,
            &MNEShapedTableDlgImpl::onCurrentCellChanged);
    connect(m_ui->m_tableWidget, &QTableWidget::cellChanged, this,
            &MNEShapedTableDlgImpl::onCellChanged);
    connect(m_ui->m_seatsDownSymmetricCheckBox, &QCheckBox::toggled, this,
            &MNEShapedTableDlgImpl::onSymmetricToggled);
    markBalloonTipDone(QStringLiteral("sections_button"));
    adjustSize();
    // Comes after adjustSize, so that a geometry the user left behind wins over the computed one.
    restoreDialogGeometry(this);
    // Loading has gone through onSymmetricToggled, which marks the dialog modified; this has to
    // stay the last step.
    clearModified();
}

// The scene can't be left to QObject's clean-up of children: that runs in the base class, after
// the member m_preview has been destroyed, and the scene would then refer to a plan that is gone.
MNEShapedTableDlgImpl::~MNEShapedTableDlgImpl()
{
    saveWidgetGeometry(this);
    // The scene shows the private plan: it goes first.
    delete m_scene;
    m_scene = nullptr;
}

QString MNEShapedTableDlgImpl::helpPage() const
{
    return QStringLiteral("Table_section_properties_window.htm");
}

double MNEShapedTableDlgImpl::chairSize() const
{
    // Asked of the preview plan, which exists even when the dialog was given no document.
    return m_preview->chairSize();
}

// ---- cells

void MNEShapedTableDlgImpl::buildRow(int row, const QString &name, int across, int down, int down2,
                                     bool autoSize, double sizeAcross, double sizeDown, bool vip)
{
    // Creates the row's cells anew; cell widgets already there are replaced and deleted by the
    // grid, so pointers to them must not be kept across a call. The grid's signals are blocked
    // because setItem would send cellChanged and draw the preview from a half-built row.
    QTableWidget *grid = m_ui->m_tableWidget;
    MNSignalBlocker blocker(grid);
    const bool top = row == 0;
    grid->setItem(row, NameColumn, new QTableWidgetItem(name));

    const auto makeSpin = [this, grid, row](int column, int minimum, int maximum, int value) {
        auto *spin = new QSpinBox(grid);
        // The range goes first so that it limits the value, and the signal is connected last so
        // that the starting value doesn't count as a change.
        spin->setRange(minimum, maximum);
        spin->setValue(value);
        connect(spin, &QSpinBox::valueChanged, this, &MNEShapedTableDlgImpl::onWidgetChanged);
        grid->setCellWidget(row, column, spin);
    };
    // The top bar is long across and has at most 2 seats at each end; a sprig is the reverse. A
    // sprig copied from a top bar with 8 seats across therefore starts with 2.
    makeSpin(AcrossColumn, top ? 1 : 0, top ? 99 : 2, across);
    makeSpin(DownColumn, 0, top ? 2 : 99, down);
    makeSpin(Down2Column, 0, top ? 2 : 99, down2);

    auto *autoBox = new QCheckBox(grid);
    autoBox->setChecked(autoSize);
    connect(autoBox, &QCheckBox::toggled, this, &MNEShapedTableDlgImpl::onWidgetChanged);
    grid->setCellWidget(row, AutoSizeColumn, autoBox);

    const auto makeSize = [this, grid, row, autoSize](int column, double value) {
        auto *size = new QDoubleSpinBox(grid);
        size->setDecimals(2);
        // The limits are 0.2 and 100 metres in either unit, so a size outside them, such as the
        // 0.0 that sizeAt gives for a missing row, is pulled to the nearest limit.
        size->setRange(convertLength(0.2, MNUnitMetres, m_unit),
                       convertLength(100.0, MNUnitMetres, m_unit));
        size->setValue(value);
        // Typed sizes and automatic ones exclude each other; applyCellChange keeps this state
        // right when the flag is switched later.
        size->setEnabled(!autoSize);
        connect(size, &QDoubleSpinBox::valueChanged, this, &MNEShapedTableDlgImpl::onWidgetChanged);
        grid->setCellWidget(row, column, size);
    };
    makeSize(SizeAcrossColumn, sizeAcross);
    makeSize(SizeDownColumn, sizeDown);

    auto *vipBox = new QCheckBox(grid);
    vipBox->setChecked(vip);
    grid->setCellWidget(row, VipColumn, vipBox);
}

int MNEShapedTableDlgImpl::intAt(int row, int column) const
{
    // A missing widget or a row outside the grid reads as 0. onUpdateNumSprigsSpinBox relies on
    // this when it builds row 0 from the row above it, which is -1.
    auto *spin = qobject_cast<QSpinBox *>(m_ui->m_tableWidget->cellWidget(row, column));
    return spin ? spin->value() : 0;
}

bool MNEShapedTableDlgImpl::boolAt(int row, int column) const
{
    auto *box = qobject_cast<QCheckBox *>(m_ui->m_tableWidget->cellWidget(row, column));
    return box && box->isChecked();
}

double MNEShapedTableDlgImpl::sizeAt(int row, int column) const
{
    auto *size = qobject_cast<QDoubleSpinBox *>(m_ui->m_tableWidget->cellWidget(row, column));
    return size ? size->value() : 0.0;
}

QString MNEShapedTableDlgImpl::nameAt(int row) const
{
    const QTableWidgetItem *item = m_ui->m_tableWidget->item(row, NameColumn);
    return item ? item->text() : QString();
}

void MNEShapedTableDlgImpl::setSize(int row, int column, double value)
{
    // Signals are left on, so a new value comes back through onWidgetChanged and refreshes labels
    // and preview. This ends by itself: a changed sprig width recomputes the top bar, a changed
    // top bar recomputes nothing, and setting an equal value sends no signal.
    if (auto *size = qobject_cast<QDoubleSpinBox *>(m_ui->m_tableWidget->cellWidget(row, column)))
        size->setValue(value);
}

QList<MNSection> MNEShapedTableDlgImpl::sectionsFromRows() const
{
    QList<MNSection> sections;
    for (int row = 0; row < m_ui->m_tableWidget->rowCount(); ++row) {
        // The row order becomes the section order, top bar first. Sizes are converted here because
        // sections hold metres, while the boxes hold the dialog's unit.
        sections.append(
                MNSection(nameAt(row), intAt(row, AcrossColumn), intAt(row, DownColumn),
                          intAt(row, Down2Column), boolAt(row, AutoSizeColumn),
                          convertLength(sizeAt(row, SizeAcrossColumn), m_unit, MNUnitMetres),
                          convertLength(sizeAt(row, SizeDownColumn), m_unit, MNUnitMetres),
                          boolAt(row, VipColumn)));
    }
    return sections;
}

// ---- totals

double MNEShapedTableDlgImpl::totalSizeAcross(int unit) const
{
    // The top bar runs over all sprigs, so its width alone is the width of the table.
    if (m_ui->m_tableWidget->rowCount() == 0)
        return 0.0;
    return convertLength(sizeAt(0, SizeAcrossColumn), m_unit, unit);
}

double MNEShapedTableDlgImpl::totalSizeDown(int unit) const
{
    const int rows = m_ui->m_tableWidget->rowCount();
    if (rows == 0)
        return 0.0;
    // Sprigs stand side by side, so only the longest adds to the depth. A top bar of 0.80 with
    // sprigs of 1.80 and 2.40 gives 3.20.
    double sprigs = 0.0;
    for (int row = 1; row < rows; ++row)
        sprigs = qMax(sprigs, sizeAt(row, SizeDownColumn));
    return convertLength(sizeAt(0, SizeDownColumn) + sprigs, m_unit, unit);
}

int MNEShapedTableDlgImpl::totalSeats() const
{
    int total = 0;
    // The right-hand column counts even while it is hidden. With symmetry on, a sprig with 1 seat
    // across and 3 down adds 1 + 3 + 3 = 7.
    for (int row = 0; row < m_ui->m_tableWidget->rowCount(); ++row)
        total += intAt(row, AcrossColumn) + intAt(row, DownColumn) + intAt(row, Down2Column);
    return total;
}

void MNEShapedTableDlgImpl::updateTotalSeats()
{
    m_ui->m_totalLabel->setText(QString::number(totalSeats()));
}

void MNEShapedTableDlgImpl::updateSizeLabels()
{
    const QString unit = MNDocument::lengthUnitName(m_unit, true);
    m_ui->m_sizeAcrossLabel->setText(
            QStringLiteral("%1 %2").arg(locale().toString(totalSizeAcross(m_unit), 'f', 2), unit));
    m_ui->m_sizeDownLabel->setText(
            QStringLiteral("%1 %2").arg(locale().toString(totalSizeDown(m_unit), 'f', 2), unit));
}

void MNEShapedTableDlgImpl::updateFromTableWidget()
{
    updateTotalSeats();
    updateSizeLabels();
    updatePreview();
}

// ---- automatic sizes

void MNEShapedTableDlgImpl::recomputeSizeAcross(int row)
{
    // Does nothing for a row outside the grid or one whose size the user sets by hand, so callers
    // may call it for the top bar without asking first.
    if (row < 0 || row >= m_ui->m_tableWidget->rowCount() || !boolAt(row, AutoSizeColumn))
        return;
    const double chair = chairSize();
    // The top bar needs the present state of all rows, so sprig widths have to be up to date
    // before this is called for row 0.
    const double metres = row == 0 ? sectionedTableSizeAcross(sectionsFromRows(), chair)
                                   : MNSection::autoSizeAcross(intAt(row, AcrossColumn), chair);
    setSize(row, SizeAcrossColumn, convertLength(metres, MNUnitMetres, m_unit));
    // Called as well as the signal from setSize, which stays away when the value is the same as
    // before.
    updateSizeLabels();
}

void MNEShapedTableDlgImpl::recomputeSizeDown(int row)
{
    if (row < 0 || row >= m_ui->m_tableWidget->rowCount() || !boolAt(row, AutoSizeColumn))
        return;
    // Both sides go into the length, so a mirrored seat count must already be in its cell when
    // this runs.
    const double metres =
            MNSection::autoSizeDown(intAt(row, DownColumn), intAt(row, Down2Column), chairSize());
    setSize(row, SizeDownColumn, convertLength(metres, MNUnitMetres, m_unit));
    updateSizeLabels();
}

// ---- changes

void MNEShapedTableDlgImpl::onWidgetChanged()
{
    // Looks the sender up in the grid instead of remembering its row at creation, because deleting
    // a row above it shifts the row number and a remembered one would point to another section.
    const QWidget *source = qobject_cast<QWidget *>(sender());
    QTableWidget *grid = m_ui->m_tableWidget;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            if (grid->cellWidget(row, column) == source) {
                applyCellChange(row, column);
                return;
            }
        }
    }
}

void MNEShapedTableDlgImpl::onCellChanged(int row, int column)
{
    // Names are the cells held as items rather than widgets; they change no size and no total,
    // only the preview.
    if (column == NameColumn) {
        updatePreview();
        setModified();
        return;
    }
    applyCellChange(row, column);
}

void MNEShapedTableDlgImpl::applyCellChange(int row, int column)
{
    QTableWidget *grid = m_ui->m_tableWidget;
    switch (column) {
    case AcrossColumn:
        // The sprig comes before the top bar, whose automatic width is made from the sprigs'
        // widths.
        recomputeSizeAcross(row);
        if (row > 0)
            recomputeSizeAcross(0);
        updateTotalSeats();
        break;
    case DownColumn:
    case Down2Column:
        // With symmetry on, the edited side is copied to the other before the length is
        // recomputed. Changing the left from 3 to 5 gives 5 and 5 and then one recompute. The
        // blocker keeps the copied value from coming back here as a second change.
        if (isSymmetric()) {
            const int other = column == DownColumn ? Down2Column : DownColumn;
            if (auto *spin = qobject_cast<QSpinBox *>(grid->cellWidget(row, other))) {
                MNSignalBlocker blocker(spin);
                spin->setValue(intAt(row, column));
            }
        }
        recomputeSizeDown(row);
        updateTotalSeats();
        break;
    case AutoSizeColumn: {
        const bool autoSize = boolAt(row, AutoSizeColumn);
        // Switching the flag off leaves the last automatic sizes in the boxes as a starting point
        // for typing.
        if (autoSize) {
            recomputeSizeAcross(row);
            recomputeSizeDown(row);
            if (row > 0)
                recomputeSizeAcross(0);
        }
        for (int sizeColumn : { SizeAcrossColumn, SizeDownColumn }) {
            if (QWidget *size = grid->cellWidget(row, sizeColumn))
                size->setEnabled(!autoSize);
        }
        break;
    }
    case SizeAcrossColumn:
    case SizeDownColumn:
        // A width typed for a sprig can widen the top bar too, if that one is automatic.
        if (column == SizeAcrossColumn && row > 0)
            recomputeSizeAcross(0);
        updateSizeLabels();
        break;
    default:
        // Columns not handled above leave at once, without redrawing the preview or marking the
        // dialog modified.
        return;
    }
    updatePreview();
    setModified();
}

bool MNEShapedTableDlgImpl::isSymmetric() const
{
    return m_ui->m_seatsDownSymmetricCheckBox->isChecked();
}

void MNEShapedTableDlgImpl::onSymmetricToggled()
{
    QTableWidget *grid = m_ui->m_tableWidget;
    QTableWidgetItem *header = grid->horizontalHeaderItem(DownColumn);
    if (isSymmetric()) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            // The larger side wins, so that switching symmetry on takes no seats away: 3 left and
            // 5 right become 5 and 5. The smaller number isn't kept, and switching symmetry off
            // again leaves 5 on both sides.
            const int larger = qMax(intAt(row, DownColumn), intAt(row, Down2Column));
            for (int column : { DownColumn, Down2Column }) {
                if (auto *spin = qobject_cast<QSpinBox *>(grid->cellWidget(row, column))) {
                    MNSignalBlocker blocker(spin);
                    spin->setValue(larger);
                }
            }
        }
        // The column is only hidden. Its cells are still read for totals and sections, so they
        // must go on holding the same value as the left side.
        grid->setColumnHidden(Down2Column, true);
        if (header)
            header->setText(tr("Seats down"));
        updateSizeLabels();
        updateTotalSeats();
        updatePreview();
    } else {
        grid->setColumnHidden(Down2Column, false);
        if (header)
            header->setText(tr("Seats down left"));
    }
    setModified();
}

// ---- rows

void MNEShapedTableDlgImpl::onUpdateNumSprigsSpinBoxAsynch()
{
    // Starting a running timer begins its wait anew, so holding the spin box's arrow down changes
    // the rows once, after the last step.
    m_sprigsTimer->start();
}

void MNEShapedTableDlgImpl::onUpdateNumSprigsSpinBox()
{
    // accept calls this directly while the timer may be running; without the stop the same work
    // could be done a second time.
    m_sprigsTimer->stop();
    QTableWidget *grid = m_ui->m_tableWidget;
    const int rows = m_ui->m_spinBox->value() + 1;
    const int before = grid->rowCount();
    if (rows != before) {
        grid->setUpdatesEnabled(false);
        // Fewer rows are cut from the bottom, and their contents are lost. The loop below then has
        // nothing to do.
        grid->setRowCount(rows);
        for (int row = before; row < rows; ++row) {
            // A new sprig copies the row above it, which may itself be new: going from 3 rows to
            // 5, row 3 copies row 2 and row 4 copies row 3. The name is a fresh default and the
            // VIP mark isn't taken over.
            const int above = row - 1;
            buildRow(row, MNSection::defaultName(row), intAt(above, AcrossColumn),
                     intAt(above, DownColumn), intAt(above, Down2Column),
                     boolAt(above, AutoSizeColumn), sizeAt(above, SizeAcrossColumn),
                     sizeAt(above, SizeDownColumn), false);
        }
        renumberHeaders(before);
        grid->setUpdatesEnabled(true);
    }
    // More or fewer sprigs change the automatic width of the top bar, even though none of its own
    // cells changed.
    recomputeSizeAcross(0);
    updateTotalSeats();
    updateSizeLabels();
    updatePreview();
    m_ui->m_addButton->setEnabled(m_ui->m_spinBox->value() < m_ui->m_spinBox->maximum());
    updateButtons();
    setModified();
}

void MNEShapedTableDlgImpl::renumberHeaders(int from)
{
    QTableWidget *grid = m_ui->m_tableWidget;
    for (int row = qMax(0, from); row < grid->rowCount(); ++row) {
        // The heading tells the row's place, not the section's name. After the row of sprig 2 is
        // removed, the former sprig 3 still carries its old heading and has to be numbered again.
        const QString text = row == 0 ? tr("Top") : tr("Sprig %1").arg(row);
        if (QTableWidgetItem *header = grid->verticalHeaderItem(row))
            header->setText(text);
        else
            grid->setVerticalHeaderItem(row, new QTableWidgetItem(text));
    }
}

void MNEShapedTableDlgImpl::onAddRow()
{
    // Goes through the spin box, so adding has the same limit and the same delay as typing a
    // number. At the maximum the value stays and nothing happens.
    m_ui->m_spinBox->setValue(m_ui->m_spinBox->value() + 1);
}

void MNEShapedTableDlgImpl::onDelete()
{
    QTableWidget *grid = m_ui->m_tableWidget;
    const int row = grid->currentRow();
    // Refuses the top bar and having no current row (-1). It also stops at 3 rows, so this button
    // leaves at least the top bar and two sprigs.
    if (row <= 0 || row >= grid->rowCount() || grid->rowCount() <= 3)
        return;
    grid->removeRow(row);
    {
        // The rows are already right; the count follows without a rebuild.
        MNSignalBlocker blocker(m_ui->m_spinBox);
        m_ui->m_spinBox->setValue(grid->rowCount() - 1);
    }
    renumberHeaders(row);
    // Selects the sprig that moved into the gap, or the new last one if the last row was deleted.
    grid->setCurrentCell(qMin(row, grid->rowCount() - 1), NameColumn);
    recomputeSizeAcross(0);
    updateButtons();
    updateSizeLabels();
    updateTotalSeats();
    updatePreview();
    m_ui->m_addButton->setEnabled(m_ui->m_spinBox->value() < m_ui->m_spinBox->maximum());
    setModified();
}

void MNEShapedTableDlgImpl::swapRows(int first, int second)
{
    struct Row
    {
        QString name;
        int across, down, down2;
        bool autoSize;
        double sizeAcross, sizeDown;
        bool vip;
    };
    const auto read = [this](int row) {
        return Row { nameAt(row),
                     intAt(row, AcrossColumn),
                     intAt(row, DownColumn),
                     intAt(row, Down2Column),
                     boolAt(row, AutoSizeColumn),
                     sizeAt(row, SizeAcrossColumn),
                     sizeAt(row, SizeDownColumn),
                     boolAt(row, VipColumn) };
    };
    // Both rows are read before either is written, because the first buildRow replaces the cells
    // the other row's new values come from. Both must be sprigs: the top bar's ranges differ and
    // would cut the values.
    const Row a = read(first);
    const Row b = read(second);
    buildRow(first, b.name, b.across, b.down, b.down2, b.autoSize, b.sizeAcross, b.sizeDown, b.vip);
    buildRow(second, a.name, a.across, a.down, a.down2, a.autoSize, a.sizeAcross, a.sizeDown,
             a.vip);
}

void MNEShapedTableDlgImpl::onMoveUp()
{
    QTableWidget *grid = m_ui->m_tableWidget;
    const int row = grid->currentRow();
    // Covers no current row, the top bar, and the first sprig, which would otherwise change places
    // with the top bar.
    if (row < 2)
        return;
    swapRows(row - 1, row);
    // The selection follows the moved sprig, so clicking again moves the same one further.
    grid->setCurrentCell(row - 1, NameColumn);
    updateButtons();
    updatePreview();
    setModified();
}

void MNEShapedTableDlgImpl::onMoveDown()
{
    QTableWidget *grid = m_ui->m_tableWidget;
    const int row = grid->currentRow();
    if (row <= 0 || row >= grid->rowCount() - 1)
        return;
    swapRows(row, row + 1);
    grid->setCurrentCell(row + 1, NameColumn);
    updateButtons();
    updatePreview();
    setModified();
}

void MNEShapedTableDlgImpl::onCurrentCellChanged()
{
    updateButtons();
}

void MNEShapedTableDlgImpl::updateButtons()
{
    QTableWidget *grid = m_ui->m_tableWidget;
    const int row = grid->currentRow();
    const int rows = grid->rowCount();
    // These conditions match the checks in onDelete, onMoveUp and onMoveDown, so an enabled button
    // has something to do. Change them together.
    const bool sprig = row > 0 && row < rows;
    m_ui->m_delButton->setEnabled(sprig && rows > 3);
    m_ui->m_upButton->setEnabled(sprig && row > 1);
    m_ui->m_downButton->setEnabled(sprig && row < rows - 1);
}

// ---- OK

void MNEShapedTableDlgImpl::accept()
{
    // A sprig count changed a moment ago counts as well.
    if (m_sprigsTimer->isActive())
        onUpdateNumSprigsSpinBox();
    // Leaving the current cell makes the grid commit a name still being edited. It has to happen
    // before the rows are read, or that text would be missing from the result.
    m_ui->m_tableWidget->setCurrentItem(nullptr);
    // The only place that writes to the caller's list; Cancel leaves it untouched.
    if (m_sections)
        *m_sections = sectionsFromRows();
    MNDialog::accept();
}

// ---- preview

void MNEShapedTableDlgImpl::updatePreview()
{
    // The first call that gets a scene adds the one preview table, and later calls edit that
    // table, so the scene and view are kept. If no scene can be made, the preview box is hidden
    // and the rest of the dialog works without it.
    const QList<MNSection> sections = sectionsFromRows();
    const double across = totalSizeAcross(MNUnitMetres);
    const double down = totalSizeDown(MNUnitMetres);
    if (!m_scene && m_preview->tables().isEmpty()) {
        MNShellServices *shell = shellServices();
        m_scene = shell ? shell->createFloorPlanPreviewScene(this, m_preview.get()) : nullptr;
        if (!m_scene) {
            m_ui->groupBox->hide();
            return;
        }
        const QRectF rect = m_scene->sceneRect();
        m_preview->addTable(newObjectId(), MNTable::EShaped, tr("Preview"), totalSeats(), 0, 0, 0,
                            sections, QPointF(rect.width() / 2, rect.height() / 2), 0, QString(),
                            true, true, across, down, 0, false, QStringList(), 1, true, false, true,
                            MNGradient(), 0, 0);
        m_ui->m_graphicsView->setScene(m_scene);
    } else if (m_scene && m_preview->tables().size() == 1) {
        MNTable *table = m_preview->tables().first();
        // Only seats, sections and sizes are new; the other properties are handed back as the
        // table has them, because editTable takes the full set.
        m_preview->editTable(table, table->name(), table->shape(), totalSeats(), 0, 0, 0, sections,
                             table->notes(), true, table->isAutoSize(), across, down,
                             table->angle(), table->usesCustomSeatNumbers(),
                             table->customSeatNumbers(), table->seatsNumberedFrom(),
                             table->seatsNumberedClockwise(), table->numberSeatsBySection(),
                             table->spaceSeatsEvenly(), table->gradient(), 0, 0);
    }
    scalePreview();
}

void MNEShapedTableDlgImpl::scalePreview()
{
    if (!m_scene)
        return;
    MNShellServices *shell = shellServices();
    QRectF rect = (shell ? shell->floorPlanPreviewRect(m_scene) : m_scene->itemsBoundingRect())
                          .normalized();
    // Leaves a margin of a twentieth on each side: 10 by 4 becomes 11 by 4.4.
    rect.adjust(-rect.width() / 20, -rect.height() / 20, rect.width() / 20, rect.height() / 20);
    // An empty rectangle gives no scale to fit to, so the view keeps the one it had.
    if (!rect.isEmpty())
        m_ui->m_graphicsView->fitInView(rect, Qt::KeepAspectRatio);
    m_ui->m_graphicsView->viewport()->update();
}

void MNEShapedTableDlgImpl::showEvent(QShowEvent *event)
{
    MNDialog::showEvent(event);
    // The fit depends on the view's size, which isn't final until the dialog is laid out and
    // shown; fits made during construction are replaced here.
    scalePreview();
}

void MNEShapedTableDlgImpl::resizeEvent(QResizeEvent *event)
{
    MNDialog::resizeEvent(event);
    scalePreview();
}

/*
 * Arranges preview items for the selected tables on a grid and reports where they ended up. The
 * constructor gathers tables and items into two lists that run in step, guesses a grid from where
 * the items stand, fills the controls from it and only then connects them. After that a change of
 * count, spacing, alignment or order leads to updateTablesFromControls(), which reads the controls
 * through grid(), moves the items and redraws the arrows. Lengths are shown in the document's unit
 * and converted to plan units for the layout. Only preview items are moved here; tablePositions()
 * reads the result from them.
 */
#include "mntablelayoutdialogimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mnusersettings.h"
#include "ui_mntablelayoutdialog.h"

#include <QGraphicsItem>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

MNTableLayoutDialogImpl::MNTableLayoutDialogImpl(QWidget *parent, MNDocument *document,
                                                 QList<int> tableIndexes)
    : MNDialog(parent, true, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::MNTableLayoutDialog>()),
      m_document(document)
{
    m_ui->setupUi(this);
    setupDialog(true);
    if (MNUserSettings *settings = userSettings()) {
        // The stored type is forced to 0 or 1, the two cases scalePreview() tells apart, so a
        // stray setting cannot name an entry beyond them.
        m_ui->m_previewComboBox->setCurrentIndex(qBound(0, settings->tableLayoutPreviewType(), 1));
        m_ui->m_showOrderingCheckBox->setChecked(settings->tableLayoutShowOrdering());
    } else {
        m_ui->m_showOrderingCheckBox->setChecked(true);
    }
    // Layout order starts as plan order, whatever order the caller passed the indexes in. The
    // guess, the grid places and the arrows all follow it.
    std::sort(tableIndexes.begin(), tableIndexes.end());

    m_unit = m_document ? m_document->units() : 0;
    // Snapping needs a size above zero because setInitialValues() divides by it.
    if (m_document)
        m_snap = m_document->snapToGrid(m_unit, m_snapSize) && m_snapSize > 0;
    const QString unitName = MNDocument::lengthUnitName(m_unit, false);
    if (m_snap) {
        m_ui->m_xDoubleSpacingSpinBox->hide();
        m_ui->m_yDoubleSpacingSpinBox->hide();
        // While snapping, a spacing is a whole number of grid steps and never less than one.
        m_ui->m_xIntSpacingSpinBox->setMinimum(1);
        m_ui->m_yIntSpacingSpinBox->setMinimum(1);
        calculateXSnap();
        calculateYSnap();
        m_ui->m_gridSnapLabel->setText(QStringLiteral("%1 %2").arg(number(m_snapSize), unitName));
    } else {
        m_ui->m_xIntSpacingSpinBox->hide();
        m_ui->m_yIntSpacingSpinBox->hide();
        const double step = m_unit == MNUnitFeet ? 0.25 : 0.1;
        for (QDoubleSpinBox *box :
             { m_ui->m_xDoubleSpacingSpinBox, m_ui->m_yDoubleSpacingSpinBox }) {
            box->setMinimum(0);
            // setInitialValues() reads this step back to round the guessed spacing, so it has to
            // be set before that call.
            box->setSingleStep(step);
        }
        m_ui->m_gridSnapLabel->setText(tr("Off"));
    }

    MNShellServices *shell = shellServices();
    // Without a shell or a document there is no scene, so both lists stay empty and the dialog
    // opens with nothing to lay out.
    m_scene = shell && m_document ? shell->createFloorPlanPreviewScene(this, m_document) : nullptr;
    // An index outside the plan's list, or a table that gets no preview item, is left out of both
    // lists. That keeps m_tables.at(i) and m_items.at(i) the same table, which the rest of the
    // class relies on.
    for (int index : qAsConst(tableIndexes)) {
        if (!m_document || index < 0 || index >= m_document->tables().size())
            continue;
        MNTable *table = m_document->tables().at(index);
        QGraphicsItem *item = m_scene ? shell->floorPlanPreviewItem(m_scene, table) : nullptr;
        if (!item)
            continue;
        item->setSelected(true);
        m_tables << table;
        m_items << item;
    }
    // Neither count can exceed the number of tables, and the limit stays at 1 for an empty list.
    // This must come before setInitialValues(), because a spin box clamps a value to the range it
    // has at that moment.
    m_ui->m_numXSpinBox->setMaximum(qMax(1, int(m_items.size())));
    m_ui->m_numYSpinBox->setMaximum(qMax(1, int(m_items.size())));
    if (m_scene) {
        m_ui->m_graphicsView->setScene(m_scene);
        m_ui->m_graphicsView->setRenderHints(QPainter::Antialiasing
                                             | QPainter::SmoothPixmapTransform);
    }
    m_ui->m_unitsLabel->setText(tr("%1 between table centres").arg(unitName));
    {
        MNBusyCursor busy;
        // Runs ahead of the connections below, so filling the controls starts no handler; the
        // function itself makes the calls it needs.
        setInitialValues();
    }

    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNTableLayoutDialogImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNTableLayoutDialogImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this,
            &MNTableLayoutDialogImpl::help);
    connect(m_ui->m_numXSpinBox, &QSpinBox::valueChanged, this,
            &MNTableLayoutDialogImpl::updateFromNumAcross);
    connect(m_ui->m_numYSpinBox, &QSpinBox::valueChanged, this,
            &MNTableLayoutDialogImpl::updateFromNumDown);
    for (QComboBox *combo :
         { m_ui->m_alignComboBox, m_ui->m_xOrderFromComboBox, m_ui->m_yOrderFromComboBox,
           m_ui->m_orderFromDirectionComboBox, m_ui->m_orderFromSequenceComboBox })
        connect(combo, &QComboBox::currentIndexChanged, this,
                &MNTableLayoutDialogImpl::updateTablesFromControls);
    for (QDoubleSpinBox *box : { m_ui->m_xDoubleSpacingSpinBox, m_ui->m_yDoubleSpacingSpinBox })
        connect(box, &QDoubleSpinBox::valueChanged, this,
                &MNTableLayoutDialogImpl::updateTablesFromControls);
    connect(m_ui->m_xIntSpacingSpinBox, &QSpinBox::valueChanged, this,
            &MNTableLayoutDialogImpl::calculateXSnap);
    connect(m_ui->m_xIntSpacingSpinBox, &QSpinBox::valueChanged, this,
            &MNTableLayoutDialogImpl::updateTablesFromControls);
    connect(m_ui->m_yIntSpacingSpinBox, &QSpinBox::valueChanged, this,
            &MNTableLayoutDialogImpl::calculateYSnap);
    connect(m_ui->m_yIntSpacingSpinBox, &QSpinBox::valueChanged, this,
            &MNTableLayoutDialogImpl::updateTablesFromControls);
    // The order dialog belongs to the table editing; without it the button
    // would do nothing.
    m_ui->m_tableOrderButton->setEnabled(shell
                                         && shell->isDialogAvailable(MNShellDialog::TableOrder));
    connect(m_ui->m_tableOrderButton, &QPushButton::clicked, this,
            &MNTableLayoutDialogImpl::tableOrderClicked);
    connect(m_ui->m_previewComboBox, &QComboBox::currentIndexChanged, this,
            &MNTableLayoutDialogImpl::scalePreview);
    connect(m_ui->m_showOrderingCheckBox, &QCheckBox::toggled, this,
            &MNTableLayoutDialogImpl::updateTablesFromControls);

    // The preview type and the ordering check box are left out: they change the view, not the
    // layout, so they do not mark the dialog as modified.
    const auto modified = [this] { setModified(); };
    for (QSpinBox *box : { m_ui->m_numXSpinBox, m_ui->m_numYSpinBox, m_ui->m_xIntSpacingSpinBox,
                           m_ui->m_yIntSpacingSpinBox })
        connect(box, &QSpinBox::valueChanged, this, modified);
    for (QDoubleSpinBox *box : { m_ui->m_xDoubleSpacingSpinBox, m_ui->m_yDoubleSpacingSpinBox })
        connect(box, &QDoubleSpinBox::valueChanged, this, modified);
    for (QComboBox *combo :
         { m_ui->m_alignComboBox, m_ui->m_xOrderFromComboBox, m_ui->m_yOrderFromComboBox,
           m_ui->m_orderFromDirectionComboBox, m_ui->m_orderFromSequenceComboBox })
        connect(combo, &QComboBox::currentIndexChanged, this, modified);
    restoreDialogGeometry(this);
    clearModified();
}

MNTableLayoutDialogImpl::~MNTableLayoutDialogImpl()
{
    // Both view choices are stored however the dialog was closed, cancelling included.
    if (MNUserSettings *settings = userSettings()) {
        settings->setTableLayoutPreviewType(m_ui->m_previewComboBox->currentIndex());
        settings->setTableLayoutShowOrdering(m_ui->m_showOrderingCheckBox->isChecked());
    }
    // The scene owns the arrows added to it and deletes them along with itself, so only the list
    // is emptied here.
    m_arrows.clear();
    delete m_scene;
    m_scene = nullptr;
    saveWidgetGeometry(this);
}

QString MNTableLayoutDialogImpl::helpTopic() const
{
    return QStringLiteral("Table_Layout_window.htm");
}

// Uses the fewest digits that read back as the same value, so 2.0 shows as 2 and 0.25 keeps both
// decimals, written in the dialog's locale.
QString MNTableLayoutDialogImpl::number(double value) const
{
    return locale().toString(value, 'g', QLocale::FloatingPointShortest);
}

// Index 0 means left, top, by rows and typewriter, and grid() reads the combos by the same rule.
// guess() never reports a snake order, so the sequence starts at 0.
void MNTableLayoutDialogImpl::setInitialValues()
{
    QList<QPointF> positions;
    QList<QSizeF> sizes;
    for (const QGraphicsItem *item : qAsConst(m_items)) {
        positions << item->pos();
        sizes << item->boundingRect().size();
    }
    const MNTableLayoutGrid guess = MNTableLayout::guess(positions, sizes);
    m_ui->m_xOrderFromComboBox->setCurrentIndex(guess.fromLeft ? 0 : 1);
    m_ui->m_yOrderFromComboBox->setCurrentIndex(guess.fromTop ? 0 : 1);
    m_ui->m_orderFromDirectionComboBox->setCurrentIndex(guess.vertically ? 1 : 0);
    m_ui->m_orderFromSequenceComboBox->setCurrentIndex(0);
    m_ui->m_numXSpinBox->setValue(guess.across);
    m_ui->m_numYSpinBox->setValue(guess.down);
    m_ui->m_alignComboBox->setCurrentIndex(guess.offset ? 1 : 0);
    const double across = convertLength(guess.spacingX, MNUnitPlan, m_unit);
    const double down = convertLength(guess.spacingY, MNUnitPlan, m_unit);
    if (m_snap) {
        // The guess becomes the nearest whole number of steps: 7.3 with a snap size of 2 is 3.65
        // steps, so the box gets 4, a spacing of 8. A spacing of 0, which a single column gives,
        // is raised to the box's minimum of 1.
        m_ui->m_xIntSpacingSpinBox->setValue(int(std::lround(across / m_snapSize)));
        m_ui->m_yIntSpacingSpinBox->setValue(int(std::lround(down / m_snapSize)));
        // No signal is connected yet at this point, so the suffixes have to be renewed by hand.
        calculateXSnap();
        calculateYSnap();
    } else {
        const double step = m_ui->m_xDoubleSpacingSpinBox->singleStep();
        // Rounded to a multiple of the step: in feet, 6.4 / 0.25 = 25.6 becomes 26 steps, so the
        // box shows 6.5.
        m_ui->m_xDoubleSpacingSpinBox->setValue(std::round(across / step) * step);
        m_ui->m_yDoubleSpacingSpinBox->setValue(std::round(down / step) * step);
    }
    // The preview opens with the guessed grid already applied, so tables that stood slightly off
    // it are moved at once.
    updateTablesFromControls();
    updateFromGridSize();
}

// The typed column count stands and the rows follow from it. The row box is blocked so that
// updateFromNumDown() does not answer back: with 7 tables and 5 across, the rows become 2, and 2
// rows would in turn set the columns to 4, overwriting the 5.
void MNTableLayoutDialogImpl::updateFromNumAcross()
{
    {
        MNSignalBlocker blocker(m_ui->m_numYSpinBox);
        m_ui->m_numYSpinBox->setValue(
                MNTableLayout::linesFor(m_items.size(), m_ui->m_numXSpinBox->value()));
    }
    updateFromGridSize();
    updateTablesFromControls();
}

// Mirrors updateFromNumAcross(): here the row count stands, the columns follow, and the column box
// is the one kept silent.
void MNTableLayoutDialogImpl::updateFromNumDown()
{
    {
        MNSignalBlocker blocker(m_ui->m_numXSpinBox);
        m_ui->m_numXSpinBox->setValue(
                MNTableLayout::linesFor(m_items.size(), m_ui->m_numYSpinBox->value()));
    }
    updateFromGridSize();
    updateTablesFromControls();
}

void MNTableLayoutDialogImpl::updateFromGridSize()
{
    const bool across = m_ui->m_numXSpinBox->value() > 1;
    const bool down = m_ui->m_numYSpinBox->value() > 1;
    m_ui->m_xDoubleSpacingSpinBox->setEnabled(across);
    m_ui->m_xIntSpacingSpinBox->setEnabled(across);
    m_ui->m_xOrderFromComboBox->setEnabled(across);
    m_ui->m_yDoubleSpacingSpinBox->setEnabled(down);
    m_ui->m_yIntSpacingSpinBox->setEnabled(down);
    m_ui->m_yOrderFromComboBox->setEnabled(down);
    // With a single row or column, filling by rows or by columns, typewriter or snake, gives the
    // same places, so these choices open only when there is more than one of each.
    m_ui->m_alignComboBox->setEnabled(across && down);
    m_ui->m_orderFromDirectionComboBox->setEnabled(across && down);
    m_ui->m_orderFromSequenceComboBox->setEnabled(across && down);
}

// Takes the value from whichever kind of box is in use: whole steps times m_snapSize, or a length
// as typed. Either way it is in m_unit, while the item positions are in plan units, hence the
// conversion.
double MNTableLayoutDialogImpl::spacingX() const
{
    const double value = m_snap ? m_ui->m_xIntSpacingSpinBox->value() * m_snapSize
                                : m_ui->m_xDoubleSpacingSpinBox->value();
    return convertLength(value, m_unit, MNUnitPlan);
}

double MNTableLayoutDialogImpl::spacingY() const
{
    const double value = m_snap ? m_ui->m_yIntSpacingSpinBox->value() * m_snapSize
                                : m_ui->m_yDoubleSpacingSpinBox->value();
    return convertLength(value, m_unit, MNUnitPlan);
}

// Makes the box spell out the product: 3 steps of 2 read "3 x 2 horizontally=6". The suffix holds
// the computed length, so this must run again whenever the value changes.
void MNTableLayoutDialogImpl::calculateXSnap()
{
    m_ui->m_xIntSpacingSpinBox->setSuffix(
            tr(" x %1 horizontally=%2")
                    .arg(number(m_snapSize),
                         number(m_ui->m_xIntSpacingSpinBox->value() * m_snapSize)));
}

void MNTableLayoutDialogImpl::calculateYSnap()
{
    m_ui->m_yIntSpacingSpinBox->setSuffix(
            tr(" x %1 vertically=%2")
                    .arg(number(m_snapSize),
                         number(m_ui->m_yIntSpacingSpinBox->value() * m_snapSize)));
}

// The combos are read by entry index, so reordering their entries in the form would silently
// change the layout.
MNTableLayoutGrid MNTableLayoutDialogImpl::grid() const
{
    MNTableLayoutGrid grid;
    grid.across = m_ui->m_numXSpinBox->value();
    grid.down = m_ui->m_numYSpinBox->value();
    grid.offset = m_ui->m_alignComboBox->currentIndex() == 1;
    grid.fromLeft = m_ui->m_xOrderFromComboBox->currentIndex() == 0;
    grid.fromTop = m_ui->m_yOrderFromComboBox->currentIndex() == 0;
    grid.vertically = m_ui->m_orderFromDirectionComboBox->currentIndex() == 1;
    grid.snake = m_ui->m_orderFromSequenceComboBox->currentIndex() == 1;
    grid.spacingX = spacingX();
    grid.spacingY = spacingY();
    return grid;
}

void MNTableLayoutDialogImpl::clearArrows()
{
    for (QGraphicsPathItem *arrow : qAsConst(m_arrows)) {
        // Taking an item out of the scene hands its ownership to the caller, which is why the
        // delete has to follow.
        if (m_scene)
            m_scene->removeItem(arrow);
        delete arrow;
    }
    m_arrows.clear();
}

// Works from where the items stand now, not from the tables' places in the plan. The first item
// lands exactly on the corner the grid fills from, so that corner stays put from call to call.
// Switching the fill side from left to right starts from the present right edge instead.
void MNTableLayoutDialogImpl::updateTablesFromControls()
{
    MNBusyCursor busy;
    clearArrows();
    QList<QPointF> now;
    for (const QGraphicsItem *item : qAsConst(m_items))
        now << item->pos();
    const MNTableLayoutGrid layout = grid();
    const QList<QPointF> placed =
            MNTableLayout::positions(MNTableLayout::positionsRect(now), m_items.size(), layout);
    // positions() returns one point for each item, so placed.at(i) exists throughout the loop.
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setPos(placed.at(i));
    if (m_scene && m_ui->m_showOrderingCheckBox->isChecked()) {
        QColor red(Qt::red);
        red.setAlphaF(0.75);
        const double head = qMin(layout.spacingX, layout.spacingY) / 10;
        // Stops one short of the end because each arrow needs a next item: five tables get four
        // arrows, a single table none.
        for (int i = 0; i + 1 < m_items.size(); ++i) {
            QGraphicsPathItem *arrow = createOrderArrow(m_items.at(i)->pos(),
                                                        m_items.at(i + 1)->pos(), red, head, 0.85);
            m_scene->addItem(arrow);
            m_arrows << arrow;
        }
    }
    scalePreview();
}

// Cuts the same share off both ends: a fraction of 0.85 gives k = 0.075, so an arrow from x = 0 to
// x = 100 runs from 7.5 to 92.5. The new item has no scene or parent, so the caller owns it until
// a scene takes it.
QGraphicsPathItem *MNTableLayoutDialogImpl::createOrderArrow(const QPointF &from, const QPointF &to,
                                                             const QColor &colour,
                                                             double headLength, double fraction)
{
    const double k = (1.0 - fraction) / 2.0;
    const QPointF start = from + (to - from) * k;
    const QPointF end = to - (to - from) * k;
    // Turns the direction round by about pi, so the head strokes run back from the tip, each
    // 0.3142 radians (18 degrees) to one side of the shaft.
    const double a = std::atan2(end.y() - start.y(), end.x() - start.x()) - 3.142;
    QPainterPath path(start);
    path.lineTo(end);
    path.moveTo(end);
    path.lineTo(end + headLength * QPointF(std::cos(a + 0.3142), std::sin(a + 0.3142)));
    path.moveTo(end);
    path.lineTo(end + headLength * QPointF(std::cos(a - 0.3142), std::sin(a - 0.3142)));
    auto *arrow = new QGraphicsPathItem(path);
    arrow->setZValue(9999);
    arrow->setPen(QPen(colour, 10));
    return arrow;
}

void MNTableLayoutDialogImpl::tableOrderClicked()
{
    MNShellServices *shell = shellServices();
    if (!shell || !m_document || !shell->runTableOrderDialog())
        return;
    QList<MNTable *> tables;
    QList<QGraphicsItem *> items;
    // Rebuilds both lists in the plan's present order, skipping tables that are not being laid
    // out: with A, B, C here and a plan order of C, X, A, B, the result is C, A, B.
    for (MNTable *table : m_document->tables()) {
        const int at = m_tables.indexOf(table);
        if (at < 0)
            continue;
        tables << table;
        items << m_items.at(at);
        if (tables.size() == m_tables.size())
            break;
    }
    // An unchanged order needs no new layout. If one of the tables was not found in the plan's
    // list, the old lists are kept whole.
    if (tables == m_tables || tables.size() != m_tables.size())
        return;
    // The two lists are replaced together, since an item is matched to its table by index alone.
    m_tables = tables;
    m_items = items;
    updateTablesFromControls();
    setModified();
}

void MNTableLayoutDialogImpl::scalePreview()
{
    if (!m_scene)
        return;
    QRectF rect;
    if (m_ui->m_previewComboBox->currentIndex() == 1) {
        rect = m_scene->sceneRect();
    } else {
        // Child items may reach beyond their parent's own rectangle, so direct children are joined
        // in as well.
        for (const QGraphicsItem *item : qAsConst(m_items)) {
            rect |= item->sceneBoundingRect();
            for (const QGraphicsItem *child : item->childItems())
                rect |= child->sceneBoundingRect();
        }
    }
    rect = rect.normalized();
    // Adds a margin of 5% on each side: 400 x 200 becomes 440 x 220.
    rect.adjust(-rect.width() / 20, -rect.height() / 20, rect.width() / 20, rect.height() / 20);
    if (!rect.isEmpty())
        m_ui->m_graphicsView->fitInView(rect, Qt::KeepAspectRatio);
    m_ui->m_graphicsView->viewport()->update();
}

// The fit depends on the size of the viewport, so the one made in the constructor is repeated once
// the dialog is shown.
void MNTableLayoutDialogImpl::showEvent(QShowEvent *event)
{
    MNDialog::showEvent(event);
    scalePreview();
}

// The view does not keep its fit by itself when its size changes.
void MNTableLayoutDialogImpl::resizeEvent(QResizeEvent *event)
{
    MNDialog::resizeEvent(event);
    scalePreview();
}

QList<QPair<MNTable *, QPointF>> MNTableLayoutDialogImpl::tablePositions() const
{
    QList<QPair<MNTable *, QPointF>> result;
    for (int i = 0; i < m_items.size(); ++i)
        result << qMakePair(m_tables.at(i), m_items.at(i)->pos());
    return result;
}

/*
 * Lets the user edit one label per seat and shows the result on a table in a private plan. The
 * constructor fills the rows first and then builds the preview from them, since seatLabels() reads
 * the labels back from the widget. Each edit sends the whole table with all its labels to the
 * private plan again, and the current row decides which seat is marked. The scene points into the
 * plan, so it has to go before the plan does.
 */
#include "mncustomseatsdlgimpl.h"

#include "mncustomseatsrequest.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnseatgraphicsitem.h"
#include "mnsignalblocker.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "ui_mncustomseatsdlg.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidgetItem>

namespace {

// Only what the preview draws: the looks and the chair size. A copy of the
// whole plan would cost as much as the plan is large, for nothing.
void copyLooks(const MNDocument &from, MNDocument &to)
{
    to.setFloorPlanLook(from.floorPlanLook());
    to.setKorvelLook(from.korvelLook());
    MNDimensions dimensions = from.dimensions(MNUnitMetres);
    dimensions.drawGrid = false;
    to.setDimensions(MNUnitMetres, dimensions);
}

} // namespace

MNCustomSeatsDlgImpl::MNCustomSeatsDlgImpl(QWidget *parent, const MNCustomSeatsRequest &request)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNCustomSeatsDlg>()),
      m_request(std::make_unique<MNCustomSeatsRequest>(request)),
      m_plan(std::make_unique<MNDocument>())
{
    m_ui->setupUi(this);
    setupDialog(true);
    // A request without a document leaves the private plan with its default looks.
    if (request.document)
        copyLooks(*request.document, *m_plan);
    m_plan->setDrawGridOn(false);

    QTableWidget *table = m_ui->m_customNumbersTableWidget;
    table->setShowGrid(true);
    table->setAlternatingRowColors(true);
    table->horizontalHeader()->setStretchLastSection(true);
    m_ui->m_graphicsView->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_ui->m_graphicsView->setInteractive(false);

    // Row i stands for seat i, counted from 0, while its header says i + 1.
    table->setRowCount(request.labels.size());
    QStringList headers;
    for (int i = 0; i < request.labels.size(); ++i) {
        headers.append(tr("seat %1").arg(i + 1));
        table->setItem(i, 0, new QTableWidgetItem(request.labels.at(i)));
    }
    table->setVerticalHeaderLabels(headers);
    table->resizeColumnsToContents();

    // Connected after the rows are filled: each setItem() above would otherwise count as an edit,
    // before there is a table to change.
    connect(table, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { onSeatSelectionChanged(row, column); });
    connect(table, &QTableWidget::cellChanged, this, &MNCustomSeatsDlgImpl::onSeatTextEdited);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);

    buildPreview();
    scalePreview();
    clearModified();
    restoreDialogGeometry(this);
}

MNCustomSeatsDlgImpl::~MNCustomSeatsDlgImpl()
{
    saveWidgetGeometry(this);
    // The scene has no parent and is deleted by hand, after the view has let go of it. This must
    // happen here in the body, because m_plan, which the scene was given, is destroyed with the
    // members afterwards.
    m_ui->m_graphicsView->setScene(nullptr);
    delete m_scene;
    m_scene = nullptr;
}

QString MNCustomSeatsDlgImpl::helpPage() const
{
    return QStringLiteral("Custom_seat_numbering_window.htm");
}

QStringList MNCustomSeatsDlgImpl::seatLabels() const
{
    QStringList labels;
    const QTableWidget *table = m_ui->m_customNumbersTableWidget;
    for (int row = 0; row < table->rowCount(); ++row) {
        // A cell without an item counts as an empty label, so the list keeps one entry per row and
        // the later labels stay with their seats.
        const QTableWidgetItem *item = table->item(row, 0);
        labels.append(item ? item->text() : QString());
    }
    return labels;
}

void MNCustomSeatsDlgImpl::buildPreview()
{
    m_scene = new MNFloorPlanGraphicsScene(nullptr, m_plan.get());
    m_scene->setSeatDisplay(MNSeatDisplay::CircularName);
    m_scene->setNameOrder(11);
    const QRectF r = m_scene->sceneRect();
    const QPointF centre(r.width() / 2.0, r.height() / 2.0);
    const MNCustomSeatsRequest &q = *m_request;
    // The labels come from the rows and everything else from the kept request. onSeatTextEdited()
    // passes the same values again, so a change to one call belongs in the other too.
    m_table = m_plan->addTable(newObjectId(), q.shape, q.tableName, q.seatsAcross, q.seatsDown,
                               q.seatsAcross2, q.seatsDown2, q.sections, centre, 0.0, QString(),
                               false, q.autoSize, q.sizeAcross, q.sizeDown, q.angle, true,
                               seatLabels(), 1, true, false, q.spaceSeatsEvenly, q.fill,
                               q.end1Curve, q.end2Curve);
    m_ui->m_graphicsView->setScene(m_scene);
}

void MNCustomSeatsDlgImpl::onSeatTextEdited()
{
    // Without a table only the modified state is set.
    if (m_table) {
        const MNCustomSeatsRequest &q = *m_request;
        m_plan->editTable(m_table, q.tableName, q.shape, q.seatsAcross, q.seatsDown, q.seatsAcross2,
                          q.seatsDown2, q.sections, QString(), false, q.autoSize, q.sizeAcross,
                          q.sizeDown, q.angle, true, seatLabels(), 1, true, false,
                          q.spaceSeatsEvenly, q.fill, q.end1Curve, q.end2Curve);
        // The seats were made anew: the current row's mark goes on again.
        const QTableWidget *table = m_ui->m_customNumbersTableWidget;
        if (table->currentColumn() == 0 && table->currentRow() >= 0)
            markSeat(table->currentRow());
    }
    setModified();
}

void MNCustomSeatsDlgImpl::markSeat(int row)
{
    // Runs with a table item that may have been remade since the last call, so the item is looked
    // up each time. The old marks go even when the row has no seat, which leaves at most one seat
    // marked.
    MNTableGraphicsItem *item = m_scene ? m_scene->findTableItem(m_table) : nullptr;
    if (!item)
        return;
    MNSeatGraphicsItem *seat = item->seatItem(row);
    m_scene->clearHighlights();
    if (seat)
        seat->setMarked(true);
}

void MNCustomSeatsDlgImpl::onSeatSelectionChanged(int row, int column)
{
    if (column == 0)
        markSeat(row);
}

void MNCustomSeatsDlgImpl::scalePreview()
{
    if (!m_scene)
        return;
    QRectF r = m_scene->itemsBoundingRect(false, true).normalized();
    // A tenth is added on each side: 200 by 100 becomes 240 by 120, and the outermost seats do not
    // touch the view's border.
    r.adjust(-r.width() / 10.0, -r.height() / 10.0, r.width() / 10.0, r.height() / 10.0);
    m_ui->m_graphicsView->fitInView(r, Qt::KeepAspectRatio);
    m_ui->m_graphicsView->viewport()->update();
}

void MNCustomSeatsDlgImpl::showEvent(QShowEvent *event)
{
    MNDialog::showEvent(event);
    // The view has its real size only now, so the scale found in the constructor is worked out
    // again. Making the first cell current marks the first seat through onSeatSelectionChanged().
    scalePreview();
    if (m_ui->m_customNumbersTableWidget->rowCount() > 0)
        m_ui->m_customNumbersTableWidget->setCurrentCell(0, 0);
}

void MNCustomSeatsDlgImpl::resizeEvent(QResizeEvent *event)
{
    MNDialog::resizeEvent(event);
    // The marks come off before the scene is measured, and the current row's goes back on once the
    // new scale is set.
    if (m_scene)
        m_scene->clearHighlights();
    scalePreview();
    const QTableWidget *table = m_ui->m_customNumbersTableWidget;
    if (table->currentColumn() == 0 && table->currentRow() >= 0)
        markSeat(table->currentRow());
}

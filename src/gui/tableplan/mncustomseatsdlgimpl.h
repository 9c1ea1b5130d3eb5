// The dialog in which the user types a label for each seat of a table (a
// number or a name), with a preview of the table carrying the labels. It
// changes nothing in the plan: the caller reads the labels after OK.
#pragma once

#include "mndialog.h"

#include <QStringList>

#include <memory>

class MNDocument;
class MNFloorPlanGraphicsScene;
class MNTable;
struct MNCustomSeatsRequest;

namespace Ui {
class MNCustomSeatsDlg;
}

class MNCustomSeatsDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // The request's labels give one row each.
    MNCustomSeatsDlgImpl(QWidget *parent, const MNCustomSeatsRequest &request);
    ~MNCustomSeatsDlgImpl() override;

    // The text of every row, in row (clockwise seat) order.
    QStringList seatLabels() const;
    QString helpPage() const override;

    // The preview's plan: the caller's look on an otherwise empty plan.
    MNDocument *previewDocument() const { return m_plan.get(); }
    MNFloorPlanGraphicsScene *previewScene() const { return m_scene; }
    MNTable *previewTable() const { return m_table; }
    Ui::MNCustomSeatsDlg *form() const { return m_ui.get(); }

public slots:
    void onSeatSelectionChanged(int row, int column);
    void onSeatTextEdited();
    void scalePreview();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildPreview();
    void markSeat(int row);

    std::unique_ptr<Ui::MNCustomSeatsDlg> m_ui;
    std::unique_ptr<MNCustomSeatsRequest> m_request;
    std::unique_ptr<MNDocument> m_plan;
    MNFloorPlanGraphicsScene *m_scene = nullptr;
    MNTable *m_table = nullptr;
};

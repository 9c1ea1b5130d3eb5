// Sets the seats on each side of all the selected tables at once, which
// share one shape, and shows what that does to the plan's seat total.
#pragma once

#include "mndialog.h"

#include <QList>

#include <memory>

class MNDocument;
class MNTable;

namespace Ui {
class MNEditTableSeatsDlg;
}

class MNEditTableSeatsDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNEditTableSeatsDlgImpl(QWidget *parent, MNDocument *document, const QList<MNTable *> &tables);
    ~MNEditTableSeatsDlgImpl() override;

    QString helpTopic() const override;

public slots:
    void accept() override;
    void updateTotal();
    void updateNumSeatsLabel();

private:
    void setupForShape();
    // Shapes whose total is typed rather than added up from the sides.
    bool isTotalEdited() const;

    std::unique_ptr<Ui::MNEditTableSeatsDlg> m_ui;
    MNDocument *m_document;
    QList<MNTable *> m_tables;
    int m_shape = 0;
    int m_planSeats = 0;
    int m_otherSeats = 0;
};

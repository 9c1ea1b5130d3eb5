// Puts the plan's tables in a new order: the order of the plan and of the
// table chart. Works on a copy of the order and writes it on OK as one undo
// step, and only when it differs.
#pragma once

#include "mndialog.h"

#include <QList>

#include <memory>

class MNDocument;
class MNTable;

namespace Ui {
class MNTableOrder;
}

class MNTableOrderImpl : public MNDialog
{
    Q_OBJECT
public:
    MNTableOrderImpl(QWidget *parent, MNDocument *document);
    ~MNTableOrderImpl() override;

    QString helpTopic() const override;

    // The order as it stands in the dialog.
    const QList<MNTable *> &workingOrder() const { return m_order; }

public slots:
    void accept() override;
    void updateButtons();
    void topButton();
    void upButton();
    void downButton();
    void bottomButton();
    void sortButton();

private:
    void fillList();
    QList<int> selectedRows() const;
    void swapRows(int first, int second);
    // Selects the rows where the moved tables landed, the first one current.
    void afterMove(const QList<int> &rows);

    std::unique_ptr<Ui::MNTableOrder> m_ui;
    MNDocument *m_document;
    QList<MNTable *> m_order;
};

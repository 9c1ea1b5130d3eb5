// The small modal window behind every automatic seat assignment: start and
// best score, seatings tried, and Stop, which ends the run keeping the best
// seating found.
#pragma once

#include "mndialog.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

class MNDocument;
class MNGuest;
class QCloseEvent;
class QEvent;

namespace Ui {
class MNAutoLayoutProgressDlg;
}

class MNAutoLayoutProgressDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNAutoLayoutProgressDlgImpl(QWidget *parent, MNDocument *document);
    ~MNAutoLayoutProgressDlgImpl() override;

    // Shows the dialog modally and runs the method of solver/auto_assign_method
    // (1 random, 2 list order, anything else the genetic search); returns when
    // the method does. The caller destroys the dialog.
    void runAutoAssign();
    // The order for the list-order method (the Guests pane's, without locked
    // and RSVP-barred guests); until set, the plan's movable guests in plan order.
    void setGuestsInListOrder(const QList<MNGuest *> &guests);

    bool isClosed() const { return m_closed; }
    QString helpTopic() const override;

public slots:
    void updateNumbers(int score, int solutions);
    // Esc and Stop end the run the same way as closing the window.
    void reject() override;

protected:
    void customEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void requestStop();
    // The search reports every generation; the numbers change on screen at
    // most ten times a second, and the last ones always show. The busy bar
    // moves as often.
    void showNumbersWhenDue();
    void showPendingNumbers();

    std::unique_ptr<Ui::MNAutoLayoutProgressDlg> m_ui;
    // The run may outlast neither; a plan that goes stops being asked to abort.
    QPointer<MNDocument> m_document;
    bool m_closed = false;
    std::optional<QList<MNGuest *>> m_listOrder;
    std::optional<std::pair<int, int>> m_pendingNumbers;
    QElapsedTimer m_numbersShown;
    QElapsedTimer m_barShown;
    QTimer m_numbersTimer;
};

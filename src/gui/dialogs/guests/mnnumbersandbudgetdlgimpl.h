// The "Numbers and Budget" dialog: expected attendance by RSVP status and the
// chance of each status attending, and the estimated cost of the event.
#pragma once

#include "mnbudgetestimate.h"
#include "mndialog.h"

class MNDocument;
class QDialogButtonBox;
class QLabel;
class QSpinBox;

class MNNumbersAndBudgetDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNNumbersAndBudgetDlgImpl(QWidget *parent, MNDocument *document);
    ~MNNumbersAndBudgetDlgImpl() override;

    QString helpPage() const override;

    // The widget pointers have no initialiser and hold nothing usable until the constructor
    // assigns them, whereas the counts further down start at 0.
    QSpinBox *m_fixedCostSpinBox;
    QSpinBox *m_costPerChildSpinBox;
    QSpinBox *m_costPerAdultSpinBox;
    // Five statuses have an editable chance. Arrived guests have a count and labels but no spin
    // box, which is why chances() stops at code 4.
    QSpinBox *m_unsetSpinBox;
    QSpinBox *m_sentSpinBox;
    QSpinBox *m_acceptedSpinBox;
    QSpinBox *m_declinedSpinBox;
    QSpinBox *m_cancelledSpinBox;
    QLabel *m_unsetGuestsLabel;
    QLabel *m_sentGuestsLabel;
    QLabel *m_acceptedGuestsLabel;
    QLabel *m_declinedGuestsLabel;
    QLabel *m_cancelledGuestsLabel;
    QLabel *m_arrivedGuestsLabel;
    QLabel *m_unsetGuestsSubTotalLabel;
    QLabel *m_sentGuestsSubTotalLabel;
    QLabel *m_acceptedGuestsSubTotalLabel;
    QLabel *m_declinedGuestsSubTotalLabel;
    QLabel *m_cancelledGuestsSubTotalLabel;
    QLabel *m_arrivedGuestsSubTotalLabel;
    QLabel *m_totalAvLabel;
    QLabel *m_costAvLabel;
    QDialogButtonBox *m_buttonBox;

public slots:
    void updateCost();
    void updateProb();
    void costChanged();
    void probChanged();
    // Overrides a virtual slot of QDialog, so closing with OK through a base pointer also lands
    // here.
    void accept() override;

private:
    // Percent by RSVP code 0 to 4.
    QList<int> chances() const;

    MNDocument *m_document;
    int m_unset = 0;
    int m_sent = 0;
    int m_accepted = 0;
    int m_declined = 0;
    int m_cancelled = 0;
    int m_arrived = 0;
    // Held by value, so this header needs the full type and includes mnbudgetestimate.h; the
    // document and widget types are only pointed to, and forward declarations are enough.
    MNAttendanceEstimate m_estimate;
};

/*
 * Moves the given guests round their tables by the number of seats and the direction read from the
 * controls at each press. apply hands the work to the shell when the dialog shows the shell's
 * plan, and otherwise computes the moves and seats the guests on the document itself. accept does
 * the same and then closes, but only if apply returned true.
 */
#include "mnshuffledlgimpl.h"

#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnshellservices.h"
#include "mnshuffle.h"
#include "ui_mnshuffledlg.h"

#include <QPushButton>

MNShuffleDlgImpl::MNShuffleDlgImpl(QWidget *parent, MNDocument *document,
                                   const QList<MNGuest *> &guests)
    : MNDialog(parent),
      m_ui(std::make_unique<Ui::MNShuffleDlg>()),
      m_document(document),
      m_guests(guests)
{
    m_ui->setupUi(this);
    setupDialog(true);
    // The label's text from the form serves as the pattern; its placeholder is replaced by the
    // number of guests.
    m_ui->m_label->setText(m_ui->m_label->text().arg(m_guests.size()));
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNShuffleDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNShuffleDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    if (QPushButton *apply = m_ui->m_buttonBox->button(QDialogButtonBox::Apply))
        connect(apply, &QPushButton::clicked, this, &MNShuffleDlgImpl::apply);
    adjustSize();
    restoreDialogGeometry(this);
}

MNShuffleDlgImpl::~MNShuffleDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNShuffleDlgImpl::helpTopic() const
{
    return QStringLiteral("Shuffle_seats_window.htm");
}

// Returns the shell's answer, or false without a plan. When there are no moves to make it returns
// true, so OK still closes the dialog.
bool MNShuffleDlgImpl::apply()
{
    const int seats = m_ui->m_numSeatsSpinBox->value();
    const bool clockwise = m_ui->m_directionComboBox->currentIndex() == 0;
    // Over the shell's plan the shell shuffles, so the move is undoable.
    MNShellServices *shell = shellServices();
    if (shell && m_document == shell->getDocument())
        return shell->shuffleGuests(m_guests, seats, clockwise);
    if (!m_document)
        return false;
    const QList<GuestTableSeat> moves = shuffleMoves(*m_document, m_guests, seats, clockwise);
    if (!moves.isEmpty())
        m_document->seatGuests(moves, true, true);
    return true;
}

void MNShuffleDlgImpl::accept()
{
    if (apply())
        MNDialog::accept();
}

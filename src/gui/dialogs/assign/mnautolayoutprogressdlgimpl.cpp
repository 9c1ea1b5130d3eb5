/*
 * Runs one automatic seat assignment on the plan behind a modal window that shows its progress.
 * runAutoAssign shows the window and starts the chosen method, passing the dialog along. Progress
 * arrives as MNGAEvent in customEvent, which parks the newest numbers in m_pendingNumbers; they
 * reach the labels straight away or through m_numbersTimer, depending on how long ago the last
 * ones were shown. Closing the window or rejecting the dialog goes through requestStop, which asks
 * the document to abort and sets m_closed.
 */
#include "mnautolayoutprogressdlgimpl.h"

#include "mndocument.h"
#include "mngaevent.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnusersettings.h"
#include "ui_mnautolayoutprogressdlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>

namespace {

// Ten changes a second are as many as a person can read.
constexpr qint64 NumbersIntervalMs = 100;

} // namespace

MNAutoLayoutProgressDlgImpl::MNAutoLayoutProgressDlgImpl(QWidget *parent, MNDocument *document)
    : MNDialog(parent, false,
               Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::MNAutoLayoutProgressDlg>()),
      m_document(document)
{
    m_ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/pngs/wand_32.png")));
    // The run keeps using the dialog between its steps, so closing only hides it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setupDialog(true);
    // The line points at the Help button, which shows only with help.
    m_ui->m_topLabel->setVisible(offersHelp());
    m_ui->m_seatingLabel->hide();
    m_ui->m_seatingLabel2->hide();
    connect(m_ui->m_cancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->m_helpButton, &QPushButton::clicked, this, &MNDialog::help);
    // Both labels start from the plan's present score, so the current score reads sensibly until
    // the first report replaces it.
    const QString start = QString::number(m_document ? m_document->totalScore() : 0);
    m_ui->m_startScoreLabel->setText(start);
    m_ui->m_currentScoreLabel->setText(start);
    addShortcut(this, QKeySequence(Qt::Key_Escape), this, &QWidget::close);
    // Without this filter eventFilter would not see the bar's animation events.
    m_ui->m_progressBar->installEventFilter(this);
    m_numbersTimer.setSingleShot(true);
    connect(&m_numbersTimer, &QTimer::timeout, this,
            &MNAutoLayoutProgressDlgImpl::showPendingNumbers);
    adjustSize();
}

MNAutoLayoutProgressDlgImpl::~MNAutoLayoutProgressDlgImpl() = default;

void MNAutoLayoutProgressDlgImpl::setGuestsInListOrder(const QList<MNGuest *> &guests)
{
    m_listOrder = guests;
}

QString MNAutoLayoutProgressDlgImpl::helpTopic() const
{
    return QStringLiteral("Improve_auto_seat_assignment.htm");
}

void MNAutoLayoutProgressDlgImpl::runAutoAssign()
{
    if (!m_document)
        return;
    // Modality has to be set before show, as Qt does not apply it to a window that is already
    // visible.
    setModal(true);
    show();

    MNUserSettings *settings = userSettings();
    const int method = settings ? settings->autoAssignMethod() : 0;
    switch (method) {
    case 1:
        m_document->assignSeatsRandomly(this);
        break;
    case 2: {
        QList<MNGuest *> guests;
        // A list that was set counts even when it is empty; only an unset one falls back to the
        // movable guests.
        if (m_listOrder) {
            guests = *m_listOrder;
        } else {
            for (MNGuest *guest : m_document->guests()) {
                if (isMovableGuest(guest))
                    guests << guest;
            }
        }
        m_document->assignSeatsInListOrder(this, guests);
        break;
    }
    default:
        // The status bar follows the first population, the long wait before
        // the first improvement shows.
        m_document->assignSeatsAutomatically(
                this, settings ? settings->solverStopCriteria() : 5,
                settings ? settings->solverMaxSeconds() : 600,
                settings ? settings->solverMaxGenerationsUnimproved() : 100,
                [](int done, int total) { setStatusProgressRatio(done, total); });
        break;
    }
    // Reports still queued when the method returns are delivered here at once, so the call below
    // finds the last pair. In the other order that pair would wait for the event loop.
    QCoreApplication::sendPostedEvents(this, MNGAEvent::EventType);
    showPendingNumbers();
}

void MNAutoLayoutProgressDlgImpl::updateNumbers(int score, int solutions)
{
    m_ui->m_currentScoreLabel->setText(QString::number(score));
    m_ui->m_triedLabel->setText(QString::number(solutions));
}

// A new pair overwrites one not yet shown, so numbers in between may be skipped but the newest are
// kept.
void MNAutoLayoutProgressDlgImpl::customEvent(QEvent *event)
{
    if (event->type() != MNGAEvent::EventType)
        return;
    if (const auto *progress = dynamic_cast<const MNGAEvent *>(event)) {
        m_pendingNumbers = std::make_pair(progress->bestScore(), progress->seatings());
        showNumbersWhenDue();
    }
}

bool MNAutoLayoutProgressDlgImpl::eventFilter(QObject *watched, QEvent *event)
{
    // The style moves the busy bar sixty times a second; it shows its steps
    // as often as the numbers change.
    if (watched == m_ui->m_progressBar && event->type() == QEvent::StyleAnimationUpdate) {
        // Returning true swallows the step. With steps at 0, 40, 80 and 120 ms the first passes
        // because the timer is not yet valid, the next two are dropped, and the last passes and
        // restarts the timer.
        if (m_barShown.isValid() && m_barShown.elapsed() < NumbersIntervalMs)
            return true;
        m_barShown.start();
    }
    return MNDialog::eventFilter(watched, event);
}

void MNAutoLayoutProgressDlgImpl::showNumbersWhenDue()
{
    // Before anything was shown the full interval counts as elapsed, so the first report appears
    // without delay.
    const qint64 since = m_numbersShown.isValid() ? m_numbersShown.elapsed() : NumbersIntervalMs;
    if (since >= NumbersIntervalMs)
        showPendingNumbers();
    else if (!m_numbersTimer.isActive())
        m_numbersTimer.start(int(NumbersIntervalMs - since));
}

void MNAutoLayoutProgressDlgImpl::showPendingNumbers()
{
    // Stopped first because this is also called directly, and a timeout still due would then have
    // nothing to show.
    m_numbersTimer.stop();
    if (!m_pendingNumbers)
        return;
    updateNumbers(m_pendingNumbers->first, m_pendingNumbers->second);
    m_pendingNumbers.reset();
    m_numbersShown.start();
}

// m_document turns null when the plan is deleted; then only the flag is set. Nothing here clears
// m_closed again.
void MNAutoLayoutProgressDlgImpl::requestStop()
{
    if (m_document)
        m_document->abortProcessing();
    m_closed = true;
}

void MNAutoLayoutProgressDlgImpl::closeEvent(QCloseEvent *event)
{
    requestStop();
    MNDialog::closeEvent(event);
}

void MNAutoLayoutProgressDlgImpl::reject()
{
    // Nothing is edited here, so there is nothing to ask before closing.
    requestStop();
    QDialog::reject();
}

#include "mnmainwinimpl.h"

#include "mnappinfo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>

MNMainWinImpl::MNMainWinImpl(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MNMainWin"));
    setWindowTitle(productName());

    auto *placeholder = new QLabel(this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setRange(0, 100);
    m_progressBar->setMaximumWidth(200);
    m_progressBar->hide();
    statusBar()->addPermanentWidget(m_progressBar);
}

MNMainWinImpl::~MNMainWinImpl() = default;

void MNMainWinImpl::initialise()
{
    const QSize size(1400, 900);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        const QSize fitted = size.boundedTo(avail.size());
        resize(fitted);
        move(avail.center() - QPoint(fitted.width() / 2, fitted.height() / 2));
    } else {
        resize(size);
    }
}

void MNMainWinImpl::setProgressPercent(int percent, bool processEvents)
{
    if (m_progressBar->value() == percent && m_progressBar->isVisible() == (percent < 100))
        return;
    m_progressBar->setValue(percent);
    m_progressBar->setVisible(percent < 100);
    if (processEvents && percent % 5 == 0)
        QCoreApplication::processEvents();
}

void MNMainWinImpl::setProgress(int done, int total)
{
    if (total <= 0)
        return;
    setProgressPercent(int(qint64(done) * 100 / total), true);
}

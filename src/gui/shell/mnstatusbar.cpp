/*
 * Fills the right-hand end of the status bar and passes new values on to it. The widgets made in
 * the constructor hold the state themselves: the setters write into them, and the numbers and the
 * progress are read back from there. A click on the numbers runs onShowStatusBarPreferences(),
 * which goes on only while m_preferencesAvailable is set.
 */
#include "mnstatusbar.h"

#include "mnmessages.h"
#include "mnsharedwidgets.h"
#include "mnshellservices.h"

#include <QLabel>
#include <QPixmap>
#include <QProgressBar>

MNStatusBar::MNStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setToolTip(tr("<b>Status bar</b><br/>Displays status information."));

    // Permanent widgets stand in the order in which they are added, and temporary messages do not
    // cover them.
    m_viewIconLabel = new QLabel(this);
    m_viewIconLabel->setObjectName(QStringLiteral("viewIconLabel"));
    m_viewIconLabel->setAlignment(Qt::AlignCenter);
    m_viewIconLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_viewIconLabel->setLineWidth(1);
    addPermanentWidget(m_viewIconLabel);
    m_viewIconLabel->hide();

    m_numbersLabel = new MNClickableLabel(this);
    m_numbersLabel->setObjectName(QStringLiteral("numbersLabel"));
    m_numbersLabel->setAlignment(Qt::AlignCenter);
    m_numbersLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_numbersLabel->setLineWidth(1);
    connect(m_numbersLabel, &MNClickableLabel::clicked, this,
            &MNStatusBar::onShowStatusBarPreferences);
    addPermanentWidget(m_numbersLabel);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setMaximumWidth(200);
    m_progressBar->setTextVisible(false);
    addPermanentWidget(m_progressBar);
    m_progressBar->hide();
}

void MNStatusBar::setViewIcon(const QPixmap &pixmap)
{
    m_viewIconLabel->setPixmap(pixmap);
    m_viewIconLabel->setVisible(!pixmap.isNull());
}

void MNStatusBar::setNumbersText(const QString &text)
{
    m_numbersLabel->setText(text);
}

QString MNStatusBar::numbersText() const
{
    return m_numbersLabel->text();
}

void MNStatusBar::setPreferencesAvailable(bool available)
{
    m_preferencesAvailable = available;
    m_numbersLabel->setToolTip(
            available ? tr("Click this label to customize it in the Preferences window.")
                      : QString());
}

void MNStatusBar::setProgress(int value)
{
    // A finished bar goes before it takes the value, so that it does not
    // paint the window for a state about to be left.
    if (value == 100)
        m_progressBar->hide();
    // QProgressBar ignores a value outside its range: after 40, a call with 120 leaves progress()
    // at 40, yet the bar is shown.
    m_progressBar->setValue(value);
    m_progressBar->setVisible(value != 100);
}

int MNStatusBar::progress() const
{
    return m_progressBar->value();
}

void MNStatusBar::onShowStatusBarPreferences()
{
    // The click stays connected for good, so the flag is tested here, at each click. Without shell
    // services nothing happens either.
    if (!m_preferencesAvailable)
        return;
    if (MNShellServices *shell = shellServices())
        shell->applyChangedPreferences(this, MNShellServices::PreferencesPage::StatusBar);
}

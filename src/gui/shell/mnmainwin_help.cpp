// The main window's help: the help window over the compiled help pages.
#include "mnmainwinimpl.h"

#include "mnballoontips.h"
#include "mncursors.h"
#include "mnhelpwindow.h"
#include "mnmessages.h"
#include "mnusersettings.h"
#include "mnweblinks.h"

#include <QApplication>

bool MNMainWinImpl::showHelpTopic(const QString &topic)
{
    MNBusyCursor busy;
    const QString path = helpFilePath();
    if (path.isEmpty())
        return false;
    if (m_helpWindow && m_helpWindow->collectionFile() != path)
        delete m_helpWindow;
    if (!m_helpWindow)
        m_helpWindow = new MNHelpWindow(path, this);
    // Help asked for in a modal dialog must not be blocked by it.
    QWidget *modal = QApplication::activeModalWidget();
    m_helpWindow->attachTo(modal ? modal : this, this);
    if (!m_helpWindow->openTopic(topic)) {
        showCriticalMessage(tr("Unable to display topic '%1' in Help file '%2'.\nThis can be due "
                               "to unusual characters (such as '%') in the name of the folder "
                               "where %3 is installed.")
                                    .arg(topic, path, QStringLiteral("Mensaro")),
                            tr("OK"));
        return false;
    }
    MNUserSettings *settings = userSettings();
    if (settings && settings->firstHelpShow()) {
        const QRect place = firstHelpWindowGeometry(QRect(pos(), size()));
        m_helpWindow->move(place.topLeft());
        m_helpWindow->resize(place.size());
        settings->setFirstHelpShow(false);
    }
    // A tip pointing into the window below would sit over the help.
    hideBalloonTip();
    m_helpWindow->show();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
    return true;
}

QWidget *MNMainWinImpl::helpWindow() const
{
    return m_helpWindow;
}

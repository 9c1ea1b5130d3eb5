/*
 * Runs the main window in a controlled environment by redirecting environment variables and
 * putting hooks in place of message boxes, browser and file viewer. The hooks are global and some
 * capture the object that set them, so each destructor has to take its own back. In the fixture
 * the home and settings members come before the window, which is built only on first use and is
 * dropped first.
 */
#include "mnshellfixture.h"

#include "mndesktopopen.h"

#include "mnguestsdelegate.h"
#include "mnguestslistview.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnusersettings.h"
#include "mnweblinks.h"

#include <QDir>

MNTestHome::MNTestHome()
{
    const QString home = m_dir.path();
    const QList<QPair<QByteArray, QString>> values = {
        { "HOME", home },
        { "XDG_CONFIG_HOME", home + QStringLiteral("/config") },
        { "XDG_DATA_HOME", home + QStringLiteral("/data") },
        { "MENSARO_OFFLINE", QStringLiteral("1") },
    };
    for (const auto &value : values) {
        // The old value has to be read before the next line overwrites it.
        m_previous.append({ value.first, qgetenv(value.first.constData()) });
        qputenv(value.first.constData(), value.second.toLocal8Bit());
    }
}

MNTestHome::~MNTestHome()
{
    for (const auto &previous : std::as_const(m_previous)) {
        // qgetenv gives an empty array for an unset variable, so an empty previous value is put
        // back as unset.
        if (previous.second.isEmpty())
            qunsetenv(previous.first.constData());
        else
            qputenv(previous.first.constData(), previous.second);
    }
}

MNMessageLog::MNMessageLog()
{
    // The entry is logged before the answer is chosen, so an answer function already finds its own
    // box in entries.
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        Entry entry { request.icon, request.title, request.text, request.buttons };
        entry.buttons.removeAll(QString());
        entries.append(entry);
        if (m_answerBy)
            return m_answerBy(request);
        // The index counts in the request's full list, not in the entry's list without empty
        // buttons: with "Yes", "" and "No", answering "No" gives 2. No match gives -1, which
        // becomes the first button.
        const int index = m_answer.isEmpty() ? -1 : int(request.buttons.indexOf(m_answer));
        return index >= 0 ? index : 0;
    });
}

MNMessageLog::~MNMessageLog()
{
    setMessageBoxTestHook(nullptr);
}

QStringList MNMessageLog::texts() const
{
    QStringList result;
    for (const Entry &entry : entries)
        result << entry.text;
    return result;
}

QStringList MNMessageLog::withButtons() const
{
    QStringList result;
    for (const Entry &entry : entries)
        result << (QStringList { entry.text } + entry.buttons).join(QLatin1Char('|'));
    return result;
}

QStringList MNMessageLog::withIcons() const
{
    QStringList result;
    for (const Entry &entry : entries) {
        result << (QStringList { QString::number(entry.icon), entry.text } + entry.buttons)
                          .join(QLatin1Char('|'));
    }
    return result;
}

MNShellFixture::MNShellFixture()
{
    MNUserSettings *store = settings();
    store->setShowGettingStarted(false);
    store->setRecentShowAtStart(0);
    store->setBackupCheckAtStartup(false);
    // No test starts the desktop's browser.
    setOpenUrlTestHook([this](const QString &address) {
        m_openedAddresses << address;
        return true;
    });
    // Nor a viewer for an exported file.
    setOpenLocalFileTestHook([this](const QString &path) {
        m_openedFiles << path;
        return true;
    });
}

MNShellFixture::~MNShellFixture()
{
    // The window goes while the hooks still stand, so a message box or link raised during its
    // closing is still caught.
    m_window.reset();
    // Tests set these runners themselves; clearing them here keeps one test's runner from
    // answering in the next.
    MNMainWinImpl::setPreferencesDialogRunner(nullptr);
    MNMainWinImpl::setTableSeatsDialogRunner(nullptr);
    MNMainWinImpl::setTableSizeDialogRunner(nullptr);
    MNMainWinImpl::setOpenFileDialogRunner(nullptr);
    MNMainWinImpl::setSaveFileDialogRunner(nullptr);
    MNMainWinImpl::setImportFileDialogRunner(nullptr);
    MNGuestsListView::setDroppedDataHandler(nullptr);
    setConfigurableWarningTestHook(nullptr);
    MNMainWinImpl::setPrintersInstalledTestHook(nullptr);
    setOpenUrlTestHook(nullptr);
    setOpenLocalFileTestHook(nullptr);
}

MNMainWinImpl *MNShellFixture::window()
{
    if (!m_window)
        m_window = newWindow();
    return m_window.get();
}

MNDocument *MNShellFixture::document()
{
    return window()->getDocument();
}

// The caller owns this window and should drop it before the fixture goes, because the destructor
// resets only m_window.
std::unique_ptr<MNMainWinImpl> MNShellFixture::newWindow()
{
    auto window = std::make_unique<MNMainWinImpl>();
    window->initialise();
    return window;
}

void MNShellFixture::closeWindow()
{
    m_window.reset();
}

#include "mnapplication.h"
#include "mnwidgethelpers.h"

#include "mnappinfo.h"
#include "mncursors.h"
#include "mnsettingsstore.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnusersettings.h"

#include <QFile>
#include <QIcon>
#include <QPalette>
#include <QStyle>
#include <exception>

namespace {

// How much of the selection colour the inactive selection keeps.
const float kInactiveHighlightShare = 0.35f;

float mixed(float highlight, float base)
{
    return kInactiveHighlightShare * highlight + (1.0f - kInactiveHighlightShare) * base;
}

} // namespace

MNApplication::MNApplication(int &argc, char **argv)
    : QApplication(argc, argv), m_applicationDir(QCoreApplication::applicationDirPath())
{
    setApplicationName(productName());
    setApplicationVersion(versionString());
    setOrganizationName(QStringLiteral("VeltarDigital"));
    setWindowIcon(QIcon(QStringLiteral(":/pngs/app_logo_32.png")));

    const QString ini = iniFilePath();
    m_settings = QFile::exists(ini) ? new MNUserSettings(ini) : new MNUserSettings();
    setUserSettings(m_settings);
    setSettingsLocationHandler([this](bool portable, QString *failedPath) {
        return portable ? useIniSettings(iniFilePath(), failedPath)
                        : useRegistrySettings(iniFilePath(), failedPath);
    });

    const QString wanted = m_settings->windowsStyle();
    if (!wanted.isEmpty() && style()->objectName().toLower() != wanted.toLower())
        setStyle(wanted);
    makeInactiveSelectionReadable();
}

void MNApplication::makeInactiveSelectionReadable()
{
    // A selected row in a window that is not active shows a pale shade of the
    // selection colour (the lists draw an even fainter tint of it), so its
    // text is the normal text colour rather than the white meant for the
    // full selection colour. An explicitly set palette also survives a later
    // change of the style.
    QPalette colours = palette();
    const QColor highlight = colours.color(QPalette::Active, QPalette::Highlight);
    const QColor base = colours.color(QPalette::Active, QPalette::Base);
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     QColor::fromRgbF(mixed(highlight.redF(), base.redF()),
                                      mixed(highlight.greenF(), base.greenF()),
                                      mixed(highlight.blueF(), base.blueF())));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::Text));
    setPalette(colours);
}

MNApplication::~MNApplication()
{
    setSettingsLocationHandler(nullptr);
    setUserSettings(nullptr);
    delete m_settings;
    m_settings = nullptr;
}

void MNApplication::replaceSettings(MNUserSettings *settings)
{
    MNUserSettings *old = m_settings;
    m_settings = settings;
    setUserSettings(m_settings);
    delete old;
}

bool MNApplication::useIniSettings(const QString &iniPath, QString *failedPath)
{
    MNBusyCursor busy;
    MNUserSettings *ini = copySettingsToIni(*m_settings, iniPath, failedPath);
    if (!ini)
        return false;
    replaceSettings(ini);
    return true;
}

bool MNApplication::useRegistrySettings(const QString &iniPath, QString *failedPath)
{
    MNBusyCursor busy;
    MNUserSettings *native = copySettingsToNativeStore(*m_settings, failedPath);
    if (!native)
        return false;
    // The ini store is closed first: closing writes into its file. A file
    // that cannot be renamed stays and brings the ini store back at the next
    // start, which loses nothing.
    replaceSettings(native);
    retireIniFile(iniPath);
    return true;
}

void MNApplication::reportEventException(const QString &code, const QString &address)
{
    // One report at a time: a failure inside the report's own dialog is only
    // logged.
    static bool reporting = false;
    auto *window = qobject_cast<MNMainWinImpl *>(mainWindow());
    if (reporting || !window)
        return;
    reporting = true;
    window->reportCommandException(code, address);
    reporting = false;
}

bool MNApplication::notify(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && (!m_showToolTips || toolTipsSuppressed()))
        return true;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        qWarning("Unhandled exception in event handler: %s", e.what());
        reportEventException(QStringLiteral("exception"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        qWarning("Unhandled unknown exception in event handler");
        reportEventException(QStringLiteral("unknown exception"),
                             QStringLiteral("unknown exception"));
    }
    return true;
}

void MNApplication::removePlatformPluginPath(int &argc, char **argv)
{
    int out = 0;
    for (int in = 0; in < argc; ++in) {
        if (in > 0 && qstricmp(argv[in], "-platformpluginpath") == 0) {
            ++in; // its value too, when there is one
            continue;
        }
        argv[out++] = argv[in];
    }
    for (int i = out; i < argc; ++i)
        argv[i] = nullptr;
    argc = out;
}

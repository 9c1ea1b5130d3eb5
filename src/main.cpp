/*
 * Brings the program up in stages: a display check, the platform and scaling settings, the
 * application object, an optional splash screen, then the main window and the event loop. The
 * settings come first because Qt reads the platform variable and the rounding policy when the
 * application object is built. The splash pointer, which may be null, is handed to the window.
 */
#include "mnappinfo.h"
#include "mnapplication.h"
#include "mnmainwinimpl.h"
#include "mnresolutionsettings.h"
#include "mnsplashscreen.h"

#include <QColor>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Qt aborts with a terse message when no display can be reached; say plainly
// what is missing instead.
bool hasDisplay()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    const auto set = [](const char *name) {
        const char *v = std::getenv(name);
        // A variable that is set but empty counts as missing.
        return v && *v;
    };
    // QT_QPA_PLATFORM is enough by itself, so a run with "offscreen" passes without a display
    // server.
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char **argv)
{
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "Mensaro needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY "
                     "is set.\nStart it from a desktop session, or under a virtual display "
                     "(for example: xvfb-run ./run.sh).\n");
        return 2;
    }

#ifdef Q_OS_WIN
    // The Windows integration without its dark mode, unless the user chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows::darkmode=0");
#endif

    {
        MNResolutionSettings resolution;
        const int rounding = resolution.highDpiScaleFactorRounding();
        // Only Qt's own policies; anything else in the store is ignored.
        if (rounding >= 1 && rounding <= 4)
            QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
                    static_cast<Qt::HighDpiScaleFactorRoundingPolicy>(rounding));
    }

    // Must run before the constructor below, which parses the same argc and argv.
    MNApplication::removePlatformPluginPath(argc, argv);
    MNApplication app(argc, argv);

    MNSplashScreen *splash = nullptr;
    if (isSplashWanted(app.arguments())) {
        splash = new MNSplashScreen(QPixmap(QStringLiteral(":/pngs/splash.png")));
        showSplashMessage(splash,
                          QCoreApplication::translate("MNSplashScreen", "Mensaro V")
                                  + versionString(),
                          Qt::AlignBottom | Qt::AlignHCenter, QColor(100, 62, 149));
    }

    int result = 0;
    {
        // The inner scope destroys the window while app still exists; widgets must not outlive the
        // application object. The exit code is kept outside it for the return.
        auto window = std::make_unique<MNMainWinImpl>();
        window->initialise(splash, app.arguments());
        QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
        result = app.exec();
    }
    return result;
}

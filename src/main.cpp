#include "mnapplication.h"
#include "mnmainwinimpl.h"
#include "mnresolutionsettings.h"

#include <QGuiApplication>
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
        return v && *v;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// Drops "-platformpluginpath" and its value so no plug-in can be loaded from
// a folder given on the command line.
void dropPlatformPluginPath(int &argc, char **argv)
{
    int out = 0;
    for (int in = 0; in < argc; ++in) {
        if (in > 0 && qstricmp(argv[in], "-platformpluginpath") == 0) {
            ++in; // skip the value too, when there is one
            continue;
        }
        argv[out++] = argv[in];
    }
    for (int i = out; i < argc; ++i)
        argv[i] = nullptr;
    argc = out;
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

    {
        MNResolutionSettings resolution;
        const int rounding = resolution.highDpiScaleFactorRounding();
        // Only Qt's own policies; anything else in the store is ignored.
        if (rounding >= 1 && rounding <= 4)
            QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
                    static_cast<Qt::HighDpiScaleFactorRoundingPolicy>(rounding));
    }

    dropPlatformPluginPath(argc, argv);
    MNApplication app(argc, argv);
    int result = 0;
    {
        auto window = std::make_unique<MNMainWinImpl>();
        window->initialise();
        window->show();
        QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
        result = app.exec();
    }
    return result;
}

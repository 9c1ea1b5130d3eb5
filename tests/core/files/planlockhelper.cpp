// A second process for the plan file tests. "try <plan>" exits 0 when it gets
// the lock, 2 when another process holds it, 3 otherwise; "hold <plan>" keeps
// the lock until its input closes; "crash <plan>" takes the lock and dies
// without releasing it. "rewrite <installation id> <saved by> <in> <out>..."
// reads each plan and writes it again, exiting 0 when every one went well.
#include "mnplanlock.h"
#include "mnplanreader.h"
#include "mnplanwriter.h"

#include "mndocument.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int rewrite(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6 || args.size() % 2 != 0)
        return 4;
    // A settings store of its own, with the installation id of the test.
    QTemporaryDir dir;
    MNUserSettings settings(dir.filePath(QStringLiteral("mensaro.ini")));
    setUserSettings(&settings);
    settings.setInstallationId(args.at(2));
    int result = 0;
    for (int i = 4; i + 1 < args.size(); i += 2) {
        MNDocument doc;
        MNViewSettings viewSettings;
        bool differentVersion = false;
        bool alignment = false;
        if (readPlanFile(doc, args.at(i), viewSettings, differentVersion, alignment) != PlanReadOk
            || writePlanFile(doc, args.at(i + 1), viewSettings, true, args.at(3)) != PlanWriteOk)
            result = 5;
    }
    setUserSettings(nullptr);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "rewrite") == 0)
        return rewrite(argc, argv);
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 4;
    const QString plan = QString::fromLocal8Bit(argv[2]);
    MNPlanLock lock;
    const bool locked = lock.lock(plan);
    if (std::strcmp(argv[1], "try") == 0)
        return locked ? 0 : (lock.error() == MNPlanLock::HeldElsewhere ? 2 : 3);
    if (!locked)
        return 3;
    std::printf("locked\n");
    std::fflush(stdout);
    if (std::strcmp(argv[1], "crash") == 0)
        std::_Exit(0);
    char line[16];
    while (std::fgets(line, sizeof line, stdin)) { }
    return 0;
}

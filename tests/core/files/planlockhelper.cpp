// A second instance for the lock tests: "try <plan>" exits 0 when it gets the
// lock, 2 when another process holds it, 3 otherwise; "hold <plan>" keeps the
// lock until its input closes; "crash <plan>" takes the lock and dies without
// releasing it.
#include "mnplanlock.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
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

// The main() of every test executable: runs the test class its first argument
// names, with the remaining arguments going to QTest as usual.
#include "mntestmain.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, MNTestRunner>> &registry()
{
    static std::vector<std::pair<std::string, MNTestRunner>> tests;
    return tests;
}

std::string testName(const char *file)
{
    std::string name(file);
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

MNTestRegistration::MNTestRegistration(const char *file, MNTestRunner run)
{
    registry().emplace_back(testName(file), run);
}

int main(int argc, char *argv[])
{
    if (argc >= 2) {
        for (const auto &[name, run] : registry()) {
            if (name != argv[1])
                continue;
            // The test gets the program name and the arguments after its own name.
            std::vector<char *> args(argv, argv + argc);
            args.erase(args.begin() + 1);
            args.push_back(nullptr);
            return run(argc - 1, args.data());
        }
    }
    std::fprintf(stderr, "usage: %s TEST [QTest arguments]\ntests:\n", argv[0]);
    for (const auto &test : registry())
        std::fprintf(stderr, "  %s\n", test.first.c_str());
    return 2;
}

// The tests of one folder are built into one executable, whose first argument
// names the test class to run; each test file registers itself with one of
// these in place of QTEST_MAIN.
#pragma once

#include <QTest>

using MNTestRunner = int (*)(int argc, char *argv[]);

// Records the runner of the test file `file` (its base name names the test).
struct MNTestRegistration
{
    MNTestRegistration(const char *file, MNTestRunner run);
};

// The folder's test files may be compiled together as one unit, so the
// runner is a lambda and the registration's name is made unique.
#define MN_TEST_CONCAT_(a, b) a##b
#define MN_TEST_CONCAT(a, b) MN_TEST_CONCAT_(a, b)
#define MN_TEST_REGISTER(...)                                                                      \
    static const MNTestRegistration MN_TEST_CONCAT(mnTestRegistration, __COUNTER__)(__FILE__,      \
                                                                                    __VA_ARGS__);

#define MN_TEST_RUNNER(TestObject, ...)                                                            \
    MN_TEST_REGISTER([](int argc, char *argv[]) -> int {                                           \
        QTest::Internal::callInitMain<TestObject>();                                               \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    })

// A test with a QApplication.
#define MN_TEST_MAIN(TestObject) MN_TEST_RUNNER(TestObject, QTEST_MAIN_SETUP())
// A test with only a QCoreApplication.
#define MN_TEST_GUILESS_MAIN(TestObject) \
    MN_TEST_RUNNER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
// A test that builds its own application object in `run`.
#define MN_TEST_CUSTOM_MAIN(run) MN_TEST_REGISTER(run)

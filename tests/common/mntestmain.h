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

#define MN_TEST_RUNNER(TestObject, ...)                                   \
    static int mnRunTest(int argc, char *argv[])                          \
    {                                                                     \
        QTest::Internal::callInitMain<TestObject>();                      \
        __VA_ARGS__                                                       \
        TestObject tc;                                                    \
        QTEST_SET_MAIN_SOURCE_PATH                                        \
        return QTest::qExec(&tc, argc, argv);                             \
    }                                                                     \
    static const MNTestRegistration mnTestRegistration(__FILE__, mnRunTest);

// A test with a QApplication.
#define MN_TEST_MAIN(TestObject) MN_TEST_RUNNER(TestObject, QTEST_MAIN_SETUP())
// A test with only a QCoreApplication.
#define MN_TEST_GUILESS_MAIN(TestObject) \
    MN_TEST_RUNNER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
// A test that builds its own application object in `run`.
#define MN_TEST_CUSTOM_MAIN(run) \
    static const MNTestRegistration mnTestRegistration(__FILE__, run);

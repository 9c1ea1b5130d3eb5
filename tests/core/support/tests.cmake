# Update check, problem reports, crash records and the mail hand-off.
mn_add_test(tst_support help tst_support.cpp)

# Update check, problem reports and crash records.
mn_add_test(tst_support help tst_support.cpp)

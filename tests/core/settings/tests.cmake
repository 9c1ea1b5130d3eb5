# The settings store, terms and titles.
mn_add_test(tst_usersettings settings tst_usersettings.cpp)
mn_add_test(tst_terms settings tst_terms.cpp)
mn_add_test(tst_titles settings tst_titles.cpp)

# The preferences dialog, its tabs, preference files and the settings location.
mn_add_test(tst_preferencesdlg prefs GUI tst_preferencesdlg.cpp)

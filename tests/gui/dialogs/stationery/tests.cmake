# The stationery layout dialog, its library and the save dialog.
mn_add_test(tst_stationerylayoutdlg stationery GUI tst_stationerylayoutdlg.cpp)

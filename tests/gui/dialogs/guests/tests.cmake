# -- guest entry: the guest editing widget, the group widget and the guest dialog --
mn_add_test(tst_guestwidget dialogs GUI tst_guestwidget.cpp)
mn_add_test(tst_guestdlg dialogs GUI tst_guestdlg.cpp)
mn_add_test(tst_guestfamilydlg dialogs GUI tst_guestfamilydlg.cpp)
mn_add_test(tst_groupwidgets dialogs GUI tst_groupwidgets.cpp)

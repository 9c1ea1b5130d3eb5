# -- guest entry: the guest editing widget, the group widget and the guest dialog --
mn_add_test(tst_guestwidget dialogs GUI tst_guestwidget.cpp)
mn_add_test(tst_guestdlg dialogs GUI tst_guestdlg.cpp)
mn_add_test(tst_guestfamilydlg dialogs GUI tst_guestfamilydlg.cpp)
# On a screen of a common desktop size, so the first size is the dialog's own.
set_tests_properties(tst_guestfamilydlg PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/data/screens/large.json;MENSARO_OFFLINE=1;MENSARO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
mn_add_test(tst_groupwidgets dialogs GUI tst_groupwidgets.cpp)
# -- bulk guest editing and event data --
mn_add_test(tst_customfieldsdlg dialogs GUI tst_customfieldsdlg.cpp)
mn_add_test(tst_multiedit dialogs GUI tst_multiedit.cpp)
mn_add_test(tst_replacedlg dialogs GUI tst_replacedlg.cpp)
mn_add_test(tst_eventdlgs dialogs GUI tst_eventdlgs.cpp)

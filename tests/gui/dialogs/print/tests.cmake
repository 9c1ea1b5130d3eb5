# -- the print dialog, its page preview and page navigator --
mn_add_test(tst_printdlg output GUI tst_printdlg.cpp mnprinttestsupport.h)
mn_add_test(tst_previewnavigator output GUI tst_previewnavigator.cpp)
# -- every dialog of import, reports, output, stationery, appearance and help fits --
mn_add_test(tst_dialogsfit dialogs GUI tst_dialogsfit.cpp mnprinttestsupport.h)
# On a screen of a common desktop size: the dialogs' first sizes follow the screen.
set_tests_properties(tst_dialogsfit PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/data/screens/large.json;MENSARO_OFFLINE=1;MENSARO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")

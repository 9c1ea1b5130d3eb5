# The chart title and footer dialog.
mn_add_test(tst_headerfooterdlg charts GUI tst_headerfooterdlg.cpp)
set_target_properties(tests_gui_dialogs_charts PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/src/gui/dialogs/charts)

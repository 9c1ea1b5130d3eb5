# The chart title and footer dialog.
mn_add_test(tst_headerfooterdlg charts GUI tst_headerfooterdlg.cpp)
# The scrolling chart's title and footer dialog.
mn_add_test(tst_titlefooterdlg charts GUI tst_titlefooterdlg.cpp)
set_target_properties(tests_gui_dialogs_charts PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/src/gui/dialogs/charts)

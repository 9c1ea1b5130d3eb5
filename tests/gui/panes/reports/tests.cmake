# The Report pane and its bar.
mn_add_test(tst_statsview reports GUI tst_statsview.cpp)
set_target_properties(tests_gui_panes_reports PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/src/gui/panes/reports)

# The Dashboard pane and its filter bar, offscreen.
mn_add_test(tst_dashboard charts GUI tst_dashboard.cpp)
set_target_properties(tests_gui_panes_dashboard PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/src/gui/panes/dashboard)

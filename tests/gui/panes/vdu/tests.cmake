# The scrolling chart's display and filter bar, driven through a stand-in pane.
mn_add_test(tst_vduchart charts GUI tst_vduchart.cpp)
set_target_properties(tests_gui_panes_vdu PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/src/gui/panes/vdu)

# The bulk edits of guest proximities and of a custom field's value grid.
mn_add_test(tst_bulkeditproximity dialogs GUI tst_bulkeditproximity.cpp)
set_target_properties(tests_gui_dialogs_proximity PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/src/gui/dialogs/proximity)

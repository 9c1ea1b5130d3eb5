# The plan chooser of the multi-plan reports.
mn_add_test(tst_selectmultipleplansdlg reports GUI tst_selectmultipleplansdlg.cpp)
set_target_properties(tests_gui_dialogs_reports PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/src/gui/dialogs/reports)

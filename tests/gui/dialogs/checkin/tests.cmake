# Which guest details check-in shows.
mn_add_test(tst_checkindetails dialogs GUI tst_checkindetails.cpp)
set_target_properties(tests_gui_dialogs_checkin PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/src/gui/dialogs/checkin)
mn_add_test(tst_checkindlg dialogs GUI tst_checkindlg.cpp)

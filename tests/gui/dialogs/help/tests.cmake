# The help window and the compiled help pages.
mn_add_test(tst_helpwindow help GUI tst_helpwindow.cpp)
target_compile_definitions(tests_gui_dialogs_help PRIVATE MENSARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}/src")
add_dependencies(tests_gui_dialogs_help mensaro_help_collection)

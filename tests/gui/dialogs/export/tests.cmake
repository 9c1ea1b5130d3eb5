# The PDF page dialog, the data export dialog and the export choice.
mn_add_test(tst_exportdialogs output GUI tst_exportdialogs.cpp)
find_package(Qt6 6.4 REQUIRED COMPONENTS PrintSupport)
target_link_libraries(tests_gui_dialogs_export PRIVATE Qt6::PrintSupport)
# -- the data export window on a small laptop's screen --
mn_add_test(tst_exportfit dialogs GUI tst_exportfit.cpp)
set_tests_properties(tst_exportfit PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/data/screens/laptop.json;MENSARO_OFFLINE=1;MENSARO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")

# The PDF page dialog, the data export dialog and the export choice.
mn_add_test(tst_exportdialogs output GUI tst_exportdialogs.cpp)
find_package(Qt6 6.4 REQUIRED COMPONENTS PrintSupport)
target_link_libraries(tests_gui_dialogs_export PRIVATE Qt6::PrintSupport)

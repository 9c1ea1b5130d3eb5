# -- import wizard: source reading, column mapping, grid editing, split and join --
mn_add_test(tst_importwizard import GUI tst_importwizard.cpp)
# -- duplicate guest question, import choice, quick add --
mn_add_test(tst_importdialogs import GUI tst_importdialogs.cpp)
# The hostile sources of bench/ (and the zip writer they use).
target_include_directories(tests_gui_dialogs_import PRIVATE ${PROJECT_SOURCE_DIR}/bench)
target_link_libraries(tests_gui_dialogs_import PRIVATE mn_minizip)
# The delivered mappings file is read from beside the program.
target_compile_definitions(tests_gui_dialogs_import PRIVATE MN_PROGRAM_DIR="${CMAKE_BINARY_DIR}/src")

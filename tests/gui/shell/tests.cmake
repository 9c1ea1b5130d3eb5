# -- start-up, application, main window, form and icons --
mn_add_test(tst_startup shell GUI tst_startup.cpp)
target_compile_definitions(tests_gui_shell PRIVATE MENSARO_PROGRAM="$<TARGET_FILE:mensaro>")
add_dependencies(tests_gui_shell mensaro)
mn_add_test(tst_application shell GUI tst_application.cpp)
mn_add_test(tst_mainwindow shell GUI tst_mainwindow.cpp)
mn_add_test(tst_mainwinform shell GUI tst_mainwinform.cpp)
mn_add_test(tst_startpath shell GUI tst_startpath.cpp)
mn_add_test(tst_dialogplacement shell GUI tst_dialogplacement.cpp)
# On a screen of a common desktop size, so the dialogs fit beside the window's centre.
set_tests_properties(tst_dialogplacement PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/data/screens/large.json;MENSARO_OFFLINE=1;MENSARO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
set_target_properties(tests_gui_shell PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/src/gui/shell)
# -- panes, active view, command enablement --
mn_add_test(tst_panes shell GUI tst_panes.cpp)
mn_add_test(tst_enablement shell GUI tst_enablement.cpp)
# -- undo, recent plans, task tool bar --
mn_add_test(tst_undo shell GUI tst_undo.cpp)
mn_add_test(tst_recentplans shell GUI tst_recentplans.cpp)
mn_add_test(tst_tasktoolbar shell GUI tst_tasktoolbar.cpp)
# -- events, folders, preferences, edit commands --
mn_add_test(tst_mainwinevents shell GUI tst_mainwinevents.cpp)
mn_add_test(tst_folders shell GUI tst_folders.cpp)
mn_add_test(tst_applyprefs shell GUI tst_applyprefs.cpp)
mn_add_test(tst_editcommands shell GUI tst_editcommands.cpp)
mn_add_test(tst_nochangesteps shell GUI tst_nochangesteps.cpp)
mn_add_test(tst_reorderedfields shell GUI tst_reorderedfields.cpp)
# -- what the panes show stays on its field or group as the plan changes --
mn_add_test(tst_panechoices shell GUI tst_panechoices.cpp)
# -- what the panes have selected stays on its elements as the plan is replaced --
mn_add_test(tst_keptselection shell GUI tst_keptselection.cpp)
mn_add_test(tst_seatcommands shell GUI tst_seatcommands.cpp)
mn_add_test(tst_typinginprogress shell GUI tst_typinginprogress.cpp)
mn_add_test(tst_hiddenpanes shell GUI tst_hiddenpanes.cpp)
mn_add_test(tst_floorplanpane shell GUI tst_floorplanpane.cpp)
# -- a random walk of commands checked against the plan writer --
mn_add_test(tst_historywalk shell GUI tst_historywalk.cpp)
mn_add_test(tst_commandwalk shell GUI tst_commandwalk.cpp)
# The walk runs as three CTest entries, each a share of its contexts.
get_test_property(tst_commandwalk ENVIRONMENT mn_walk_env)
add_test(NAME tst_commandwalk_selection COMMAND tests_gui_shell tst_commandwalk)
add_test(NAME tst_commandwalk_tables COMMAND tests_gui_shell tst_commandwalk)
foreach(part plan selection tables)
  if(part STREQUAL plan)
    set(test tst_commandwalk)
    set(contexts "plan")
  elseif(part STREQUAL selection)
    set(test tst_commandwalk_selection)
    set(contexts "two guests,group")
  else()
    set(test tst_commandwalk_tables)
    set(contexts "table,seat,undone")
  endif()
  set_tests_properties(${test} PROPERTIES LABELS "shell;gui" TIMEOUT ${MN_TEST_TIMEOUT}
                       ENVIRONMENT "${mn_walk_env};MN_WALK_CONTEXTS=${contexts}")
endforeach()
# -- File > Print, Page Setup and Order Posters --
mn_add_test(tst_printcommands output GUI tst_printcommands.cpp)
# -- File > Export, its writers, and Email Plan --
mn_add_test(tst_exportcommands output GUI tst_exportcommands.cpp)
# -- the floor plan's display options in the plan's view state --
mn_add_test(tst_floorplanfilterstate shell GUI tst_floorplanfilterstate.cpp)
# -- file commands: open, watch, save --
mn_add_test(tst_fileopen files GUI tst_fileopen.cpp)
target_compile_definitions(tests_gui_shell PRIVATE MN_PLANLOCK_HELPER="$<TARGET_FILE:planlockhelper>")
add_dependencies(tests_gui_shell planlockhelper)
target_include_directories(tests_gui_shell PRIVATE ${PROJECT_SOURCE_DIR}/bench)
mn_add_test(tst_filesave files GUI tst_filesave.cpp)
# -- automatic assignment commands --
mn_add_test(tst_autoassigncommands assign GUI tst_autoassigncommands.cpp)
# -- the Help menu, update check, problem reports, How Do I? --
mn_add_test(tst_helpmenu help GUI tst_helpmenu.cpp)
# -- the rules every pane keeps --
mn_add_test(tst_viewrules shell GUI tst_viewrules.cpp)
# -- the floor plan in the main window: new tables spread, walls drawn and undone --
mn_add_test(tst_floorplanshell graphics GUI tst_floorplanshell.cpp)
# -- the background picture scaled by measuring it, in the main window --
mn_add_test(tst_backgroundsizingshell graphics GUI tst_backgroundsizingshell.cpp)
# -- the Report and Table Chart tabs in the main window --
mn_add_test(tst_reportpanesshell reports GUI tst_reportpanesshell.cpp)
# -- the Proximity page in the main window --
mn_add_test(tst_proximitypaneshell proximity GUI tst_proximitypaneshell.cpp)
set_target_properties(tests_gui_shell PROPERTIES AUTOUIC_SEARCH_PATHS
  "${PROJECT_SOURCE_DIR}/src/gui/shell;${PROJECT_SOURCE_DIR}/src/gui/dialogs/charts;${PROJECT_SOURCE_DIR}/src/gui/panes/proximity;${PROJECT_SOURCE_DIR}/src/gui/dialogs/proximity")
target_compile_definitions(tests_gui_shell PRIVATE MN_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/samples")
find_package(Qt6 6.4 REQUIRED COMPONENTS PrintSupport)
target_link_libraries(tests_gui_shell PRIVATE Qt6::PrintSupport)
# -- the ways into the guest import: drops, File > Import..., vCards, quick add --
mn_add_test(tst_importcommands import GUI tst_importcommands.cpp)

# -- stationery pane: canvas and renderer, design files, page checks, printing, filter bar --
mn_add_test(tst_stationerypane stationery GUI tst_stationerypane.cpp)
# The sample designs shipped beside the program.
target_compile_definitions(tests_gui_panes_stationery PRIVATE MN_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/samples")

# The second process of the lock and round-trip tests.
add_executable(planlockhelper ${CMAKE_CURRENT_LIST_DIR}/planlockhelper.cpp)
target_link_libraries(planlockhelper PRIVATE mensaro_core)
target_precompile_headers(planlockhelper REUSE_FROM mensaro_base)

# -- XML wrapper, plan writer and reader --
mn_add_test(tst_xmldocument files tst_xmldocument.cpp)
mn_add_test(tst_planwriter files tst_planwriter.cpp)
mn_add_test(tst_planreader files tst_planreader.cpp)
mn_add_test(tst_planroundtrip files tst_planroundtrip.cpp)
mn_add_test(tst_planfuzz files tst_planfuzz.cpp)
mn_add_test(tst_sampleplan files tst_sampleplan.cpp)
mn_add_test(tst_planopensave files tst_planopensave.cpp)
mn_add_test(tst_samecontent files tst_samecontent.cpp)
# -- the plan's history and its mark --
mn_add_test(tst_undostack files tst_undostack.cpp)
# -- view state, lock, header and stationery XML, backups --
mn_add_test(tst_planlock files tst_planlock.cpp)
mn_add_test(tst_viewsettings files tst_viewsettings.cpp)
# Also the stationery XML, so both labels find it.
mn_add_test(tst_headerfooterxml "files;stationery" tst_headerfooterxml.cpp)
mn_add_test(tst_stationerylayouts stationery tst_stationerylayouts.cpp)
mn_add_test(tst_backupwriter files tst_backupwriter.cpp)
mn_add_test(tst_backups files tst_backups.cpp)
# -- themes of colours and fonts --
mn_add_test(tst_themes prefs tst_themes.cpp)

# What the tests above need: the plan generators of bench/, the samples and
# the lock-holding program.
target_include_directories(tests_core_files PRIVATE ${PROJECT_SOURCE_DIR}/bench)
target_compile_definitions(tests_core_files PRIVATE MN_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/samples")
# The data files that come with the program, as they lie beside it.
target_compile_definitions(tests_core_files PRIVATE MN_PROGRAM_DIR="${CMAKE_BINARY_DIR}/src")
target_compile_definitions(tests_core_files PRIVATE MN_PLANLOCK_HELPER="$<TARGET_FILE:planlockhelper>")
add_dependencies(tests_core_files planlockhelper)
# -- delimited text read for import and written for export --
mn_add_test(tst_delimitedtext import tst_delimitedtext.cpp)

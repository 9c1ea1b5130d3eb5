# -- candidate seating and genetic search --
mn_add_test(tst_seatingsolution assign tst_seatingsolution.cpp)
mn_add_test(tst_geneticsolver assign tst_geneticsolver.cpp)
# -- drivers, shuffle, suggestions, multi-seating --
mn_add_test(tst_shuffle assign tst_shuffle.cpp)
mn_add_test(tst_suggestions assign tst_suggestions.cpp)
mn_add_test(tst_autoassign assign tst_autoassign.cpp)
mn_add_test(tst_multiseating assign tst_multiseating.cpp)
# -- the same seatings for fixed seeds on large generated plans --
mn_add_test(tst_searchrepeats assign tst_searchrepeats.cpp)
target_include_directories(tests_core_assign PRIVATE ${PROJECT_SOURCE_DIR}/bench)

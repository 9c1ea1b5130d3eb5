# -- table plan pane: one-table scene, legend, view, filter bar, seat labels --
mn_add_test(tst_korvelscene tableplan GUI tst_korvelscene.cpp)
mn_add_test(tst_korvellegend tableplan GUI tst_korvellegend.cpp)
mn_add_test(tst_korvelfilter tableplan GUI tst_korvelfilter.cpp)
mn_add_test(tst_customseatsdlg tableplan GUI tst_customseatsdlg.cpp)
# -- the bars' choices stay on their custom field or table through edits --
mn_add_test(tst_planbarchoices tableplan GUI tst_planbarchoices.cpp)
set_target_properties(tests_gui_tableplan PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/src/gui/tableplan)

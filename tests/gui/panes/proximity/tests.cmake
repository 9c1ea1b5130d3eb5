# The proximity grids: the grid base and its delegate, the custom-field grid,
# the guest grid and its bar.
mn_add_test(tst_affinitydelegate proximity GUI tst_affinitydelegate.cpp)
mn_add_test(tst_customfieldgrid proximity GUI tst_customfieldgrid.cpp)
mn_add_test(tst_affinityview proximity GUI tst_affinityview.cpp)
set_target_properties(tests_gui_panes_proximity PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/src/gui/panes/proximity)
mn_add_test(tst_customfieldpage charts GUI tst_customfieldpage.cpp)

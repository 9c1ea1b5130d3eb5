# -- list base, guests, groups, delegates, filter bar --
mn_add_test(tst_guestslist lists GUI tst_guestslist.cpp)
mn_add_test(tst_groupslist lists GUI tst_groupslist.cpp)
mn_add_test(tst_delegates lists GUI tst_delegates.cpp)
mn_add_test(tst_guestfilter lists GUI tst_guestfilter.cpp)
# -- schematic pane, its drag and drop, filter bar and delegate --
mn_add_test(tst_schematiclist lists GUI tst_schematiclist.cpp)
mn_add_test(tst_schematicdnd lists GUI tst_schematicdnd.cpp)
mn_add_test(tst_schematicfilter lists GUI tst_schematicfilter.cpp)

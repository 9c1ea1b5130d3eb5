mn_add_test(tst_objects model tst_objects.cpp)
mn_add_test(tst_fills model tst_fills.cpp)
# -- guests and groups --
mn_add_test(tst_guest model tst_guest.cpp)
mn_add_test(tst_group model tst_group.cpp)
mn_add_test(tst_sortkeys model tst_sortkeys.cpp)
# -- tables --
mn_add_test(tst_table model tst_table.cpp)
mn_add_test(tst_seats model tst_seats.cpp)
# -- properties, floor-plan objects, colours --
mn_add_test(tst_properties model tst_properties.cpp)
mn_add_test(tst_floorplanobjects model tst_floorplanobjects.cpp)
mn_add_test(tst_viscolours model tst_viscolours.cpp)
# -- groups listed per table --
mn_add_test(tst_partialgroupsort model tst_partialgroupsort.cpp)
mn_add_test(tst_tablegeometry model tst_tablegeometry.cpp)

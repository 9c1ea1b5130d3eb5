# -- lifecycle, additions, counts --
mn_add_test(tst_documentlifecycle document tst_documentlifecycle.cpp)
mn_add_test(tst_documentadd document tst_documentadd.cpp)
# -- seating score, queries, nearby tables --
mn_add_test(tst_seatingscore document tst_seatingscore.cpp)
mn_add_test(tst_seatingqueries document tst_seatingqueries.cpp)
# -- seat operations, unseating --
mn_add_test(tst_seatoperations document tst_seatoperations.cpp)
mn_add_test(tst_unseating document tst_unseating.cpp)
# -- deletions and edits --
mn_add_test(tst_deletions document tst_deletions.cpp)
mn_add_test(tst_edits document tst_edits.cpp)
# -- appearance and settings --
mn_add_test(tst_appearance document tst_appearance.cpp)
mn_add_test(tst_filltext document tst_filltext.cpp)
# -- filling, proximity, merging, replace, clean-up --
mn_add_test(tst_filling document tst_filling.cpp)
mn_add_test(tst_proximityops document tst_proximityops.cpp)
mn_add_test(tst_replace document tst_replace.cpp)
mn_add_test(tst_cleanup document tst_cleanup.cpp)
# -- labels, statistics, stationery, property texts and setting, queries --
mn_add_test(tst_labels document tst_labels.cpp)
mn_add_test(tst_stationerytexts document tst_stationerytexts.cpp)
mn_add_test(tst_stationerydesign stationery tst_stationerydesign.cpp)
mn_add_test(tst_setproperty document tst_setproperty.cpp)
mn_add_test(tst_propertytexts document tst_propertytexts.cpp)
mn_add_test(tst_documentqueries document tst_documentqueries.cpp)
# -- bulk guest edits: custom fields, multi-edit, replace checks, budget, sort levels --
mn_add_test(tst_guestbulkedits document tst_guestbulkedits.cpp)
# -- vCard text: escaping, quoted-printable, the guest's card --
mn_add_test(tst_vcardtext document tst_vcardtext.cpp)
mn_add_test(tst_checkin document tst_checkin.cpp)

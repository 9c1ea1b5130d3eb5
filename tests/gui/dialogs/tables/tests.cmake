# -- table dialog: insert and edit tables, and the table commands --
mn_add_test(tst_tabledlg dialogs GUI tst_tabledlg.cpp mntabledlgtestshell.h)
mn_add_test(tst_tablecommands dialogs GUI tst_tablecommands.cpp)
# -- bulk table dialogs, table order and the renumbering tool --
mn_add_test(tst_bulktabledlgs dialogs GUI tst_bulktabledlgs.cpp)
mn_add_test(tst_tableorder dialogs GUI tst_tableorder.cpp)
mn_add_test(tst_renametables dialogs GUI tst_renametables.cpp)
# -- the fill picker's place in the Tab order of the dialogs holding one --
mn_add_test(tst_fillpickerfocus dialogs GUI tst_fillpickerfocus.cpp)

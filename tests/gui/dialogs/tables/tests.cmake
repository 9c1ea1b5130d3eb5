# -- table dialog: insert and edit tables, and the table commands --
mn_add_test(tst_tabledlg dialogs GUI tst_tabledlg.cpp mntabledlgtestshell.h)
mn_add_test(tst_tablecommands dialogs GUI tst_tablecommands.cpp)

# The Table Chart pane.
mn_add_test(tst_tablechartview charts GUI tst_tablechartview.cpp)

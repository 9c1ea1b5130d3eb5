# The Table Chart pane.
mn_add_test(tst_tablechartview charts GUI tst_tablechartview.cpp)
# The Guest Chart pane and the chart panes' bar.
mn_add_test(tst_guestchartview charts GUI tst_guestchartview.cpp)

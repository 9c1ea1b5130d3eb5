# -- stationery pane: canvas and renderer, design files, page checks, printing, filter bar --
mn_add_test(tst_stationerypane stationery GUI tst_stationerypane.cpp)

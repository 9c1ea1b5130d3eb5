# -- picture panes: scene and item bases, colour key, tables and seats --
mn_add_test(tst_graphicsscene graphics GUI tst_graphicsscene.cpp)
mn_add_test(tst_colourkey graphics GUI tst_colourkey.cpp)
mn_add_test(tst_tableitems graphics GUI tst_tableitems.cpp)
mn_add_test(tst_floorplanscene graphics GUI tst_floorplanscene.cpp)
mn_add_test(tst_guestdrop graphics GUI tst_guestdrop.cpp)
mn_add_test(tst_selectioncommands graphics GUI tst_selectioncommands.cpp)
mn_add_test(tst_fillpicker graphics GUI tst_fillpicker.cpp mnrecordingshell.h)

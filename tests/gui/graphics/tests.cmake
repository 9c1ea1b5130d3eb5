# -- picture panes: scene and item bases, colour key, tables and seats --
mn_add_test(tst_graphicsscene graphics GUI tst_graphicsscene.cpp)
mn_add_test(tst_colourkey graphics GUI tst_colourkey.cpp)
mn_add_test(tst_tableitems graphics GUI tst_tableitems.cpp)
mn_add_test(tst_floorplanscene graphics GUI tst_floorplanscene.cpp)
mn_add_test(tst_guestdrop graphics GUI tst_guestdrop.cpp)
mn_add_test(tst_selectioncommands graphics GUI tst_selectioncommands.cpp)
mn_add_test(tst_guestlinks graphics GUI tst_guestlinks.cpp)
mn_add_test(tst_floorplanview graphics GUI tst_floorplanview.cpp)
# -- proximity, issue and social distancing lines; the floor plan filter bar --
mn_add_test(tst_proximitylines graphics GUI tst_proximitylines.cpp)
mn_add_test(tst_floorplanfilter graphics GUI tst_floorplanfilter.cpp)
# -- floor plan drawing objects, grid and placing, walls --
mn_add_test(tst_drawingobjects graphics GUI tst_drawingobjects.cpp)
mn_add_test(tst_floorplangrid graphics GUI tst_floorplangrid.cpp)
mn_add_test(tst_walls graphics GUI tst_walls.cpp)
mn_add_test(tst_fillpicker graphics GUI tst_fillpicker.cpp mnrecordingshell.h)
# -- spacing areas and assignment arrows --
mn_add_test(tst_spacingarrows graphics GUI tst_spacingarrows.cpp)
mn_add_test(tst_tablespacing graphics GUI tst_tablespacing.cpp)
# -- floor plan keys: nudging and stepping between tables and seats --
mn_add_test(tst_floorplankeys graphics GUI tst_floorplankeys.cpp)
# -- pictures dropped on the floor plan --
mn_add_test(tst_droppedpictures graphics GUI tst_droppedpictures.cpp mnrecordingshell.h)
mn_add_test(tst_magnifier graphics GUI tst_magnifier.cpp mnrecordingshell.h)
mn_add_test(tst_floorplandimensions graphics GUI tst_floorplandimensions.cpp mnrecordingshell.h)
# -- scaling the background picture by measuring it --
mn_add_test(tst_backgroundsizing graphics GUI tst_backgroundsizing.cpp mnrecordingshell.h)

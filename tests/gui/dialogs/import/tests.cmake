# -- import wizard: source reading, column mapping, grid editing, split and join --
mn_add_test(tst_importwizard import GUI tst_importwizard.cpp)
# -- duplicate guest question, import choice, quick add --
mn_add_test(tst_importdialogs import GUI tst_importdialogs.cpp)

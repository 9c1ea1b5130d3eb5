# -- floor-plan object dialogs: shapes, texts, pictures and textures --
mn_add_test(tst_shapedlg dialogs GUI tst_shapedlg.cpp mnlayoutdlgtestshell.h)
mn_add_test(tst_textdlg dialogs GUI tst_textdlg.cpp mnlayoutdlgtestshell.h)
mn_add_test(tst_imagedlg dialogs GUI tst_imagedlg.cpp mnlayoutdlgtestshell.h)
mn_add_test(tst_layouttools dialogs GUI tst_layouttools.cpp)
mn_add_test(tst_eshapedtabledlg dialogs GUI tst_eshapedtabledlg.cpp mnlayoutdlgtestshell.h)
mn_add_test(tst_layoutcommands dialogs GUI tst_layoutcommands.cpp)
mn_add_test(tst_tablelayoutdlg dialogs GUI tst_tablelayoutdlg.cpp mnlayoutdlgtestshell.h)

# -- the print dialog, its page preview and page navigator --
mn_add_test(tst_printdlg output GUI tst_printdlg.cpp mnprinttestsupport.h)
mn_add_test(tst_previewnavigator output GUI tst_previewnavigator.cpp)

# Recently opened plans and Find plans.
mn_add_test(tst_recentlyopeneddlg files GUI tst_recentlyopeneddlg.cpp)
mn_add_test(tst_findplansdlg files GUI tst_findplansdlg.cpp)

# Progress of the automatic assignment and the shuffle dialog.
mn_add_test(tst_autolayoutprogress assign GUI tst_autolayoutprogress.cpp)
mn_add_test(tst_shuffledlg assign GUI tst_shuffledlg.cpp)

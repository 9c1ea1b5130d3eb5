# The visualization colours dialog.
mn_add_test(tst_visualizationdlg prefs GUI tst_visualizationdlg.cpp)

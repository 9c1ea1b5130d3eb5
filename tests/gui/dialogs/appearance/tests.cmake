# The visualization colours dialog.
mn_add_test(tst_visualizationdlg prefs GUI tst_visualizationdlg.cpp)
mn_add_test(tst_dimensionsdlg prefs GUI tst_dimensionsdlg.cpp mnappearanceshell.h)
mn_add_test(tst_coloursandfontsdlg prefs GUI tst_coloursandfontsdlg.cpp mnappearanceshell.h)

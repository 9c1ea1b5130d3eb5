# The look of the plan: colours and fonts, and the floor plan's dimensions.
mn_add_test(tst_dimensionsdlg prefs GUI tst_dimensionsdlg.cpp mnappearanceshell.h)
mn_add_test(tst_coloursandfontsdlg prefs GUI tst_coloursandfontsdlg.cpp mnappearanceshell.h)

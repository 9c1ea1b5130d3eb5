# Report and chart pages, built headless from plans.
mn_add_test(tst_summaryreport reports tst_summaryreport.cpp)
mn_add_test(tst_tablechartpage charts tst_tablechartpage.cpp)
mn_add_test(tst_guestchartpage charts tst_guestchartpage.cpp)
mn_add_test(tst_planreports reports tst_planreports.cpp)
mn_add_test(tst_marqueelayout charts tst_marqueelayout.cpp)
mn_add_test(tst_multiplanreport reports tst_multiplanreport.cpp)

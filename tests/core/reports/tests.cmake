# Report and chart pages, built headless from plans.
mn_add_test(tst_summaryreport reports tst_summaryreport.cpp)
mn_add_test(tst_tablechartpage charts tst_tablechartpage.cpp)
mn_add_test(tst_guestchartpage charts tst_guestchartpage.cpp)
mn_add_test(tst_planreports reports tst_planreports.cpp)

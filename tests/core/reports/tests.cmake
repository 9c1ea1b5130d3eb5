# Report and chart pages, built headless from plans.
mn_add_test(tst_summaryreport reports tst_summaryreport.cpp)
mn_add_test(tst_tablechartpage charts tst_tablechartpage.cpp)
mn_add_test(tst_marqueelayout charts tst_marqueelayout.cpp)

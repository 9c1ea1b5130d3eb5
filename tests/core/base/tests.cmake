# Files and folders, the system, text helpers.
mn_add_test(tst_files base tst_files.cpp)
mn_add_test(tst_system base tst_system.cpp)
mn_add_test(tst_texthelpers base tst_texthelpers.cpp)
# -- timer, recent plans --
mn_add_test(tst_timer base tst_timer.cpp)
mn_add_test(tst_recentplanlist base tst_recentplanlist.cpp)
# -- page arithmetic of printing --
mn_add_test(tst_printpages output tst_printpages.cpp)
# The HTML page builder of reports and charts, and its clipboard data.
mn_add_test(tst_htmldocument reports tst_htmldocument.cpp)
# Web addresses, link targets, the help file and where help first shows.
mn_add_test(tst_weblinks help tst_weblinks.cpp)
# -- mail handed to the mail program --
mn_add_test(tst_email output tst_email.cpp)
# The guarded read of XML files.
mn_add_test(tst_xmlscan files tst_xmlscan.cpp)
# Every picture the sources name is built in.
mn_add_test(tst_resources base tst_resources.cpp)
target_compile_definitions(tests_core_base PRIVATE MN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# Spreadsheet workbooks: reading .xlsx/.xlsm/.xls, writing .xlsx/.xls.
mn_add_test(tst_spreadsheetread import tst_spreadsheetread.cpp)
mn_add_test(tst_spreadsheetwrite import tst_spreadsheetwrite.cpp)

# The tests build their fixtures with the libraries the layer uses.
target_link_libraries(tests_core_spreadsheet PRIVATE mn_minizip mn_xlsxwriter)
# The hostile workbooks of bench/.
target_include_directories(tests_core_spreadsheet PRIVATE ${PROJECT_SOURCE_DIR}/bench)

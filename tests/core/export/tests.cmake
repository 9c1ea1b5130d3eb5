# Guest data records and their text forms, the web export document, its code
# and upload body.
mn_add_test(tst_exportdata output tst_exportdata.cpp)
mn_add_test(tst_webexport output tst_webexport.cpp)
mn_add_test(tst_vcardexport output tst_vcardexport.cpp)

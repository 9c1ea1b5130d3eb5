# Dialog base, messages, guards, drag data, small and shared widgets.
mn_add_test(tst_dialoghelpers kit GUI tst_dialoghelpers.cpp)
mn_add_test(tst_messages kit GUI tst_messages.cpp)
mn_add_test(tst_dialogbase kit GUI tst_dialogbase.cpp)
mn_add_test(tst_guards kit GUI tst_guards.cpp)
mn_add_test(tst_drag kit GUI tst_drag.cpp)
mn_add_test(tst_sharedwidgets kit GUI tst_sharedwidgets.cpp)
mn_add_test(tst_smallwidgets kit GUI tst_smallwidgets.cpp)
# -- common dialogs: text prompt, list chooser, editable grid, list editor --
mn_add_test(tst_getstringdlg dialogs GUI tst_getstringdlg.cpp)
mn_add_test(tst_tablewidget dialogs GUI tst_tablewidget.cpp)
mn_add_test(tst_addlistdlg dialogs GUI tst_addlistdlg.cpp)
mn_add_test(tst_imagepreview kit GUI tst_imagepreview.cpp)
# -- double list chooser with the guest and group choosers --
mn_add_test(tst_doublelistselection dialogs GUI tst_doublelistselection.cpp)
# The custom visualization strip of the picture panes' bars.
mn_add_test(tst_customvizbuttons kit GUI tst_customvizbuttons.cpp)
# The text view base of the report and chart panes; it prints into a PDF printer.
mn_add_test(tst_textview reports GUI tst_textview.cpp)
find_package(Qt6 6.4 REQUIRED COMPONENTS PrintSupport)
target_link_libraries(tests_gui_kit PRIVATE Qt6::PrintSupport)

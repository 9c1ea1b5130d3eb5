# -- import fields, source guesses and reading, column tool rules --
mn_add_test(tst_importsource import tst_importsource.cpp)
mn_add_test(tst_namesplitter import tst_namesplitter.cpp)
mn_add_test(tst_importrun import tst_importrun.cpp)
mn_add_test(tst_importmapping import tst_importmapping.cpp)
# -- vCards read into a plan --
mn_add_test(tst_vcardreader import tst_vcardreader.cpp)
# -- every text file decoded alike, and added to in its own encoding --
mn_add_test(tst_textencodings import tst_textencodings.cpp)
# -- guests typed one party per line --
mn_add_test(tst_quickadd import tst_quickadd.cpp)
# The hostile sources of bench/ (and the zip writer they use).
target_include_directories(tests_core_import PRIVATE ${PROJECT_SOURCE_DIR}/bench)
target_link_libraries(tests_core_import PRIVATE mn_minizip)
# The delivered mappings file is read from beside the program.
target_compile_definitions(tests_core_import PRIVATE MN_PROGRAM_DIR="${CMAKE_BINARY_DIR}/src")

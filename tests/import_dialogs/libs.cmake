# The import's windows on the offscreen platform, found by their object names: the date-range
# windows, the variable picker, the super-user login, the connection progress window, the
# last-run viewer and the seams that plug them into the program, with whole interactive imports
# driven through them. Host-facing cases run on the embedded engine and on the test cluster.
find_package(Qt6 REQUIRED COMPONENTS Test)
set(QOR_TEST_LIBS qor_importer_ui Qt6::Test)
set(QOR_TEST_NEEDS_POSTGRES ON)
list(APPEND srcs ${PROJECT_SOURCE_DIR}/tests/target/target_test_host.cpp
                 ${PROJECT_SOURCE_DIR}/tests/importer_ui_models/dialog_test_host.cpp)

# The models of the import's windows, without windows: date shortcuts and date-range windows,
# variable picker, super-user login, last-run viewer. The host-facing cases run on the embedded
# engine and on the test cluster, with the target suite's test host (dialog_test_host.h seeds it;
# the window tests in tests/import_dialogs use it too).
set(QOR_TEST_LIBS qor_importer_core)
set(QOR_TEST_NEEDS_POSTGRES ON)
list(APPEND srcs ${PROJECT_SOURCE_DIR}/tests/target/target_test_host.cpp)

set(QOR_TEST_LIBS qor_host_seed qor_importer_core qor_collector)
set(QOR_TEST_NEEDS_POSTGRES ON)
# The service tests start the real program: build it with the tests and tell them where it is.
cmake_language(DEFER CALL add_dependencies test_e2e_import m30871)
cmake_language(DEFER CALL target_compile_definitions test_e2e_import PRIVATE "QOR_M30871_PATH=\"$<TARGET_FILE:m30871>\"")

set(QOR_TEST_LIBS qor_importer_ui qor_demo_data_gen)
find_package(Qt6 REQUIRED COMPONENTS Test)
list(APPEND QOR_TEST_LIBS Qt6::Test)
# One test starts the real program: build it with the tests and tell them where it is.
cmake_language(DEFER CALL add_dependencies test_importer_ui m30871)
cmake_language(DEFER CALL target_compile_definitions test_importer_ui PRIVATE "QOR_M30871_PATH=\"$<TARGET_FILE:m30871>\"")

set(QOR_TEST_LIBS qor_importer_core qor_collector qor_m30871ctl qor_demo_data_gen)
set(QOR_TEST_NEEDS_POSTGRES ON)
# A few tests start the built tool as a separate process: build it with the tests and tell them where it is.
cmake_language(DEFER CALL add_dependencies test_ctl m30871ctl)
cmake_language(DEFER CALL target_compile_definitions test_ctl PRIVATE "QOR_M30871CTL_PATH=\"$<TARGET_FILE:m30871ctl>\"")

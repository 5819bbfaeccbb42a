# m52904ctl in-process against an embedded datalog (and, for datalog generate, one on the test
# cluster), the run's files read back with the importer's reader; and the built tool as a process
# for its exit codes.
set(QOR_TEST_LIBS qor_m52904ctl qor_collector qor_importer_source)
set(QOR_TEST_NEEDS_POSTGRES ON)
cmake_language(DEFER CALL add_dependencies test_ctl52904 m52904ctl)
cmake_language(DEFER CALL target_compile_definitions test_ctl52904 PRIVATE "QOR_M52904CTL_PATH=\"$<TARGET_FILE:m52904ctl>\"")

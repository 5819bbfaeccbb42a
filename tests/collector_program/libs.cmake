# The collector's program object and its service mode: the start-up in a temporary program folder,
# and the real m52904 process stopped by SIGTERM during a run on an embedded datalog.
set(QOR_TEST_LIBS qor_collector)
# The stop test starts the real program: build it with the tests and tell them where it is.
cmake_language(DEFER CALL add_dependencies test_collector_program m52904)
cmake_language(DEFER CALL target_compile_definitions test_collector_program PRIVATE "QOR_M52904_PATH=\"$<TARGET_FILE:m52904>\"")

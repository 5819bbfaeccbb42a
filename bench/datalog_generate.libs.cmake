target_link_libraries(bench_datalog_generate PRIVATE qor_m52904ctl qor_test_support Qt6::Sql)
target_compile_definitions(bench_datalog_generate PRIVATE QOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

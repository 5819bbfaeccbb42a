target_link_libraries(bench_collector_hour PRIVATE qor_collector qor_importer_core qor_test_support Qt6::Sql)
target_compile_definitions(bench_collector_hour PRIVATE QOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

target_link_libraries(bench_import_week PRIVATE qor_m30871ctl qor_demo_data_gen qor_host_seed qor_importer_core Qt6::Sql)
target_compile_definitions(bench_import_week PRIVATE QOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The PostgreSQL host runs on the tests' throw-away cluster, started the way the tests start it.
target_sources(bench_import_week PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/postgres_test_cluster.cpp)
target_include_directories(bench_import_week PRIVATE ${PROJECT_SOURCE_DIR})

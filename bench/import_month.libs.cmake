target_link_libraries(bench_import_month PRIVATE qor_m30871ctl qor_demo_data_gen qor_host_seed qor_importer_core Qt6::Sql)
target_compile_definitions(bench_import_month PRIVATE QOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

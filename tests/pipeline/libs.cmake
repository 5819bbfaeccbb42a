# The two programs end to end: the collector's run over a datalog, then the importer's import of
# the files it wrote. The worlds of the collector's and of the importer's end-to-end suites are
# shared with those suites rather than copied.
set(QOR_TEST_LIBS qor_host_seed qor_importer_core qor_importer_source qor_collector)
set(QOR_TEST_NEEDS_POSTGRES ON)
cmake_language(DEFER CALL target_sources test_pipeline PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/collector/collector_world.cpp
  ${PROJECT_SOURCE_DIR}/tests/collector/datalog_scenario.cpp
  ${PROJECT_SOURCE_DIR}/tests/e2e_import/e2e_world.cpp
  ${PROJECT_SOURCE_DIR}/tests/e2e_import/e2e_data_files.cpp
  ${PROJECT_SOURCE_DIR}/tests/e2e_import/e2e_signals.cpp)

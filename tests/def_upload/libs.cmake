set(QOR_TEST_LIBS qor_importer_core qor_m30871ctl PkgConfig::LIBZIP PkgConfig::PUGIXML)
set(QOR_TEST_NEEDS_POSTGRES ON)
# The target suites' test host (an embedded or PostgreSQL host from the deploy scripts) serves here too.
cmake_language(DEFER CALL target_sources test_def_upload PRIVATE ${PROJECT_SOURCE_DIR}/tests/target/target_test_host.cpp)

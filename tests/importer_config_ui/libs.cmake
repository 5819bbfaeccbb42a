# The importer's configuration windows offscreen, found by their object names: the configuration
# protection flow, the collector designation on an embedded host, the tag picker over an embedded
# datalog, and the service windows over an in-memory service manager (and a systemctl that hangs).
set(QOR_TEST_LIBS qor_importer_ui)
list(APPEND srcs ${PROJECT_SOURCE_DIR}/tests/importer_dialogs/designation_host.cpp)

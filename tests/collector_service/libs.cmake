# The collector's scheduler, tray run states and historical import model; the clean-stop cases
# run the real source reader on an embedded datalog, built with the collector suite's world
# (whose data files are read back with the importer's reader).
set(QOR_TEST_LIBS qor_collector qor_importer_source)
list(APPEND srcs ${PROJECT_SOURCE_DIR}/tests/collector/collector_world.cpp
                 ${PROJECT_SOURCE_DIR}/tests/collector/datalog_scenario.cpp)

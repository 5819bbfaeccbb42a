# The collector's source reader end to end: a datalog on the embedded engine and on the test
# cluster, and the files read back with the importer's reader. The importer's core declares the
# collector's configuration keys the tests set up.
set(QOR_TEST_LIBS qor_collector qor_importer_source qor_importer_core)
set(QOR_TEST_NEEDS_POSTGRES ON)

# The importer's dialog models without their windows: the validation rules of every configuration
# dialog against the real configuration store, and the collector designation read from a host on
# the embedded engine and on the test cluster.
set(QOR_TEST_LIBS qor_importer_dialogs qor_importer_core)
set(QOR_TEST_NEEDS_POSTGRES ON)

set(QOR_TEST_LIBS qor_importer_core)
set(QOR_TEST_NEEDS_POSTGRES ON)

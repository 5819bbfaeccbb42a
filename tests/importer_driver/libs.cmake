set(QOR_TEST_LIBS qor_importer_core)

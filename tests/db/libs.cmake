set(QOR_TEST_LIBS qor_importer_target)
set(QOR_TEST_NEEDS_POSTGRES ON)

set(QOR_TEST_LIBS qor_common)

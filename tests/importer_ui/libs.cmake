set(QOR_TEST_LIBS qor_importer_ui qor_demo_data_gen)
find_package(Qt6 REQUIRED COMPONENTS Test)
list(APPEND QOR_TEST_LIBS Qt6::Test)

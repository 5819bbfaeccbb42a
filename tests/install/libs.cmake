# Installation: `cmake --install` of this build into a temporary prefix, then the installed tools
# run from there. The programs must be built before the test installs them.
set(QOR_TEST_LIBS qor_foundation)
cmake_language(DEFER CALL add_dependencies test_install m30871 m30871ctl m52904 m52904ctl qor_demo_data)
cmake_language(DEFER CALL target_compile_definitions test_install PRIVATE
  "QOR_BUILD_DIR=\"${CMAKE_BINARY_DIR}\""
  "QOR_CMAKE_COMMAND=\"${CMAKE_COMMAND}\""
  "QOR_DEMO_DATA_PATH=\"$<TARGET_FILE:qor_demo_data>\"")

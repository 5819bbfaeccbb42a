# `cmake --install <build> --prefix P` lays out the importer's program folder P:
#   P/m30871, P/m30871ctl            the importer and its tool
#   P/collector/m52904, m52904ctl    the collector, in the sub-folder where it finds the importer's
#                                    configuration file in its parent folder
#   P/help/                          the help topic pages (when the checkout has them)
#   P/deploy/host, datalog, ...      the database scripts the tools use (host init, datalog init)
#   P/deploy/systemd/*.service       both units, their paths pointing into P
#   P/deploy/install_services.sh     creates the service account and enables the units (as root)
install(TARGETS m30871 m30871ctl RUNTIME DESTINATION .)
install(TARGETS m52904 m52904ctl RUNTIME DESTINATION collector)
if(EXISTS ${PROJECT_SOURCE_DIR}/help)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/ DESTINATION help)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/deploy/ DESTINATION deploy
        PATTERN "*.cmake" EXCLUDE
        PATTERN "systemd" EXCLUDE
        PATTERN "*.sh" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The units name /opt/m30871 as the program folder; an install elsewhere gets its own paths.
install(CODE "set(QOR_UNIT_SOURCE_DIR \"${PROJECT_SOURCE_DIR}/deploy/systemd\")")
install(CODE [[
  set(units_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/deploy/systemd")
  file(MAKE_DIRECTORY "${units_dir}")
  foreach(unit m30871.service m52904.service)
    file(READ "${QOR_UNIT_SOURCE_DIR}/${unit}" text)
    string(REPLACE "/opt/m30871" "${CMAKE_INSTALL_PREFIX}" text "${text}")
    file(WRITE "${units_dir}/${unit}" "${text}")
    message(STATUS "Installing: ${units_dir}/${unit}")
  endforeach()
]])

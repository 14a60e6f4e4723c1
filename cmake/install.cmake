include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/skaldo)

install(TARGETS skaldo EXPORT skaldo INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/skaldo TYPE INCLUDE)

# No public header includes a dependency, so the exported target is the whole package.
install(EXPORT skaldo NAMESPACE skaldo:: FILE skaldo-config.cmake DESTINATION ${package_dir})
write_basic_package_version_file(skaldo-config-version.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/skaldo-config-version.cmake DESTINATION ${package_dir})

# Relative to the file itself, so that it holds for whichever prefix is given at installation.
file(RELATIVE_PATH pkgconfig_to_includes ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/skaldo.pc.in skaldo.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/skaldo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Installed like other tools of the system: the programs in the binary
# directory, the strategy host beside them, the sample strategies in the
# library directory (found from the programs' own place, so the tree can be
# moved), the strategy header and its pkg-config file, the guide; and a
# Debian package of it all (cpack).
include(GNUInstallDirs)

set(zandova_programas zandova-match zandova-check zandova-strategy-host)
foreach(programa IN ITEMS zandova zandova-replay)
  if(TARGET ${programa})
    list(APPEND zandova_programas ${programa})
  endif()
endforeach()
install(TARGETS ${zandova_programas} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS Tatica1 Tatica2 ${ZANDOVA_NIVEIS} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/zandova)
install(FILES ${PROJECT_SOURCE_DIR}/include/zandova_strategy.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The core as a library for other programs: find_package(zandova) gives
# zandova::core, its public headers (include/zandova/, the strategy header
# beside them) and its compile option that exact rounding needs.
# isolated_strategy.h belongs to the strategy host's library, which is not
# installed.
include(CMakePackageConfigHelpers)
install(TARGETS zandova_core EXPORT zandovaTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/zandova DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.h" PATTERN "isolated_strategy.h" EXCLUDE)
set(zandova_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/zandova)
install(EXPORT zandovaTargets NAMESPACE zandova:: DESTINATION ${zandova_cmake_dir})
file(WRITE ${PROJECT_BINARY_DIR}/zandovaConfig.cmake
     "include(\"\${CMAKE_CURRENT_LIST_DIR}/zandovaTargets.cmake\")\n")
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zandovaConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zandovaConfig.cmake
              ${PROJECT_BINARY_DIR}/zandovaConfigVersion.cmake
        DESTINATION ${zandova_cmake_dir})

# The header is all a strategy needs: the pkg-config file lives with other
# architecture-independent ones, and names the include directory relative
# to itself, so that an installation moved elsewhere still builds.
set(zandova_pc_dir ${CMAKE_INSTALL_DATADIR}/pkgconfig)
file(RELATIVE_PATH ZANDOVA_PC_PARA_INCLUDE ${CMAKE_INSTALL_PREFIX}/${zandova_pc_dir}
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_INCLUDEDIR})
configure_file(${PROJECT_SOURCE_DIR}/cmake/zandova-strategy.pc.in
               ${PROJECT_BINARY_DIR}/zandova-strategy.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zandova-strategy.pc DESTINATION ${zandova_pc_dir})

set(zandova_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/zandova)
install(FILES ${PROJECT_SOURCE_DIR}/docs/strategy-guide.md DESTINATION ${zandova_doc_dir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/guide DESTINATION ${zandova_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zandova)
set(CPACK_PACKAGE_VENDOR "Zandova")
set(CPACK_PACKAGE_CONTACT "Zandova <zandova@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Micro-robot soccer simulator: window, headless runner, strategy checker")
set(CPACK_PACKAGE_DESCRIPTION
    "Two teams of three robots and a ball, each team driven by a strategy written as a\n"
    "shared library. With the sample strategies, the strategy header and its pkg-config file.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

# Installs what a C or C++ consumer needs besides the library and the header:
# a CMake package (find_package(rpcalc) gives the target rpcalc::rpcalc) and
# a pkg-config file (pkg-config --cflags --libs rpcalc).
include(CMakePackageConfigHelpers)

set(RPCALC_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/rpcalc)

install(EXPORT rpcalcTargets
  NAMESPACE rpcalc::
  FILE rpcalcTargets.cmake
  DESTINATION ${RPCALC_CMAKE_INSTALL_DIR})

configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/rpcalcConfig.cmake.in
  ${PROJECT_BINARY_DIR}/rpcalcConfig.cmake
  INSTALL_DESTINATION ${RPCALC_CMAKE_INSTALL_DIR})

# The interface version is part of the major version: a consumer asking for
# 1.x accepts any 1.y.
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/rpcalcConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)

install(FILES
  ${PROJECT_BINARY_DIR}/rpcalcConfig.cmake
  ${PROJECT_BINARY_DIR}/rpcalcConfigVersion.cmake
  DESTINATION ${RPCALC_CMAKE_INSTALL_DIR})

# The .pc file finds its prefix relative to its own directory, so the
# installed tree still works after `cmake --install --prefix` elsewhere or
# after being moved.
set(RPCALC_PC_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(RPCALC_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(RPCALC_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
  set(RPCALC_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
  file(RELATIVE_PATH RPCALC_PC_UP "/prefix/${RPCALC_PC_INSTALL_DIR}" "/prefix")
  string(REGEX REPLACE "/$" "" RPCALC_PC_UP "${RPCALC_PC_UP}")
  set(RPCALC_PC_PREFIX "\${pcfiledir}/${RPCALC_PC_UP}")
  set(RPCALC_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(RPCALC_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/rpcalc.pc.in ${PROJECT_BINARY_DIR}/rpcalc.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/rpcalc.pc DESTINATION ${RPCALC_PC_INSTALL_DIR})

# The Python package. Installed under the library directory, it finds the
# library of the same prefix by itself (PYTHONPATH=<prefix>/<this dir>).
set(RPCALC_PYTHON_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/python3/site-packages"
  CACHE STRING "Where cmake --install puts the rpcalc Python package")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/python/rpcalc
  DESTINATION ${RPCALC_PYTHON_INSTALL_DIR}
  PATTERN __pycache__ EXCLUDE)

# Windows: besides rpcalc.dll.a (the GNU import library that mingw-w64 and
# lld-link read), an import library in the MSVC format, rpcalc.lib, for
# hosts linked with link.exe; made from the same module-definition file.
if(WIN32)
  find_program(RPCALC_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14)
  if(RPCALC_DLLTOOL)
    set(RPCALC_MSVC_IMPORT_LIBRARY ${PROJECT_BINARY_DIR}/rpcalc.lib)
    add_custom_command(
      OUTPUT ${RPCALC_MSVC_IMPORT_LIBRARY}
      COMMAND ${RPCALC_DLLTOOL} -m i386:x86-64 -D rpcalc.dll
              -d ${PROJECT_SOURCE_DIR}/src/frame/rpcalc.def -l ${RPCALC_MSVC_IMPORT_LIBRARY}
      DEPENDS ${PROJECT_SOURCE_DIR}/src/frame/rpcalc.def
      COMMENT "MSVC import library rpcalc.lib")
    add_custom_target(rpcalc_msvc_import_library ALL DEPENDS ${RPCALC_MSVC_IMPORT_LIBRARY})
    install(FILES ${RPCALC_MSVC_IMPORT_LIBRARY} DESTINATION ${CMAKE_INSTALL_LIBDIR})
  else()
    message(STATUS "llvm-dlltool not found: no MSVC import library rpcalc.lib")
  endif()
endif()

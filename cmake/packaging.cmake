# The installed layout and the Debian package: the programs in bin (stripped when the build
# type optimises), their man pages in share/man/man1, the README and LICENSE under
# share/doc/bellwort.
# `tools/package.sh` builds the package with CPack's DEB generator.
include(GNUInstallDirs)

# bellwort_program installs every program into bin: bellwort starts the editors from the
# directory it lies in, so all of them go into one.
set(bellwort_programs bellwort setwell keyloom findlst bellwort-web)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$" AND CMAKE_STRIP)
  foreach(program ${bellwort_programs})
    install(CODE "
      set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\")
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${installed}\"
                      RESULT_VARIABLE stripped)
      if(NOT stripped EQUAL 0)
        message(FATAL_ERROR \"cannot strip \${installed}\")
      endif()")
  endforeach()
endif()

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/LICENSE)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bellwort)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "node monitor and editors for the sysop of a PCBoard BBS")
set(CPACK_PACKAGE_DESCRIPTION
    "Console tools for the sysop of a multi-node PCBoard BBS on Linux terminals: the node
monitor bellwort (live node list, paging and caller alerts, user records, caller logs and
chat files, security levels, the sysop menu and PCBoard's utilities), its editors
setwell, keyloom and findlst, and the read-only web view bellwort-web.")
set(CPACK_PACKAGE_CONTACT "Bellwort maintainers <bellwort@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The C++ run time comes from dpkg-shlibdeps; CUPS and ALSA are opened when a printer or a
# tone needs them, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcups2, libasound2")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

# The installed layout and the Debian package: the programs in bin (stripped when the build
# type optimises), their man pages in share/man/man1, the README, the copyright file and the
# changelog under share/doc/bellwort, the web view's systemd unit in /lib/systemd/system.
# `tools/package.sh` builds the package with CPack's DEB generator.
include(GNUInstallDirs)

# Whoever builds the package for others puts their name here.
set(BELLWORT_MAINTAINER "Bellwort developers <maintainers@users.noreply.c-seed-bdf79eee.example>"
    CACHE STRING "The package's maintainer, NAME <ADDRESS>")

# bellwort_program installs every program into bin: bellwort starts the editors from the
# directory it lies in, so all of them go into one. The compiler's .comment notes go too.
set(bellwort_programs bellwort setwell keyloom findlst bellwort-web)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$" AND CMAKE_STRIP)
  foreach(program ${bellwort_programs})
    install(CODE "
      set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\")
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
                              \"\${installed}\"
                      RESULT_VARIABLE stripped)
      if(NOT stripped EQUAL 0)
        message(FATAL_ERROR \"cannot strip \${installed}\")
      endif()")
  endforeach()
endif()

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The licence as Debian's machine-readable copyright file, made from LICENSE.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license_text)
string(REGEX REPLACE "^MIT License\n\n" "" license_text "${license_text}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${license_text}")
set(copyright_holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^Copyright[^\n]*\n\n" "" license_text "${license_text}")
string(REGEX REPLACE "\n+$" "" license_text "${license_text}")
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text "${license_text}")
file(WRITE ${CMAKE_BINARY_DIR}/package/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: bellwort

Files: *
Copyright: ${copyright_holder}
License: Expat
 ${license_text}
")
install(FILES ${CMAKE_BINARY_DIR}/package/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The changelog, compressed as Debian keeps it (-n: no name or time, so a rebuild is the same).
set(changelog ${CMAKE_BINARY_DIR}/package/changelog)
configure_file(${CMAKE_SOURCE_DIR}/package/changelog.in ${changelog} @ONLY)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND gzip -9 -n -c ${changelog} > ${changelog}.gz
  DEPENDS ${changelog})
add_custom_target(package_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian 12 keeps the units of its packages in /lib, not /usr/lib.
install(FILES ${CMAKE_SOURCE_DIR}/package/bellwort-web@.service
        DESTINATION /lib/systemd/system)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bellwort)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "node monitor and editors for the sysop of a PCBoard BBS")
set(CPACK_PACKAGE_DESCRIPTION
    "Console tools for the sysop of a multi-node PCBoard BBS on Linux terminals:
the node monitor bellwort (live node list, paging and caller alerts, user
records, caller logs and chat files, security levels, the sysop menu and
PCBoard's utilities), its editors setwell, keyloom and findlst, and the
read-only web view bellwort-web.")
set(CPACK_PACKAGE_CONTACT "${BELLWORT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BELLWORT_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The C++ run time comes from dpkg-shlibdeps. CUPS and ALSA are opened only when a printer or
# a tone is set to use them, so they are recommended, not required; man-db shows the pages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcups2, libasound2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "man-db")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

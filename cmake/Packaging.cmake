# Installing the game like any desktop program (`cmake --install`) and its Debian package (`cpack -G DEB`).
# Included by the top-level CMakeLists.txt once the `leapling` executable exists.
#
#   bin/leapling                                   the game
#   share/leapling/                                its content: everything under assets/
#   share/applications/org.leapling.Leapling.desktop, share/metainfo/org.leapling.Leapling.metainfo.xml
#   share/icons/hicolor/SIZExSIZE/apps/org.leapling.Leapling.png
#
# The executable finds share/leapling/ relative to its own folder, so an installed copy works under any prefix.
# A build folder keeps finding the checkout's assets/ unless LEAPLING_SOURCE_CONTENT is off (packages turn it
# off, so what they install is all they use and no build path is baked in).
include(GNUInstallDirs)

option(LEAPLING_SOURCE_CONTENT "Let the executable fall back to the assets of the checkout it was built from" ON)
if(LEAPLING_SOURCE_CONTENT)
  target_compile_definitions(leapling PRIVATE LEAPLING_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
endif()
set(LEAPLING_INSTALL_CONTENTDIR ${CMAKE_INSTALL_DATADIR}/leapling)
file(RELATIVE_PATH LEAPLING_CONTENT_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/leapling)
target_compile_definitions(leapling PRIVATE LEAPLING_INSTALLED_CONTENT="${LEAPLING_CONTENT_FROM_BINDIR}")

set(LEAPLING_APP_ID org.leapling.Leapling)
install(TARGETS leapling RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${LEAPLING_INSTALL_CONTENTDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${LEAPLING_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${LEAPLING_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The Debian package: dependencies computed from the libraries the executable links (dpkg-shlibdeps).
set(LEAPLING_PACKAGE_MAINTAINER "Leapling developers" CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME leapling)
set(CPACK_PACKAGE_VENDOR "Leapling developers")
set(CPACK_PACKAGE_CONTACT "${LEAPLING_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "precision platformer with hand-built levels")
set(CPACK_PACKAGE_DESCRIPTION "Run, jump and wall-jump a small hero in a visor helmet through hand-built \
courses of gaps, steps and wall shafts, bounced by jumper pads, jump orbs and fans, and through water. With \
keyboard or gamepad.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

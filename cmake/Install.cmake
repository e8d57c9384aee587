# What `cmake --install` puts under the prefix: the game as shipped, relocatable.
#
#   bin/tarvelo                              the runner (no test bed, no benchmarks)
#   share/tarvelo/{scenes,templates,controllers,data,shaders}   the source assets (no SVG, no notes)
#   share/tarvelo/{art,art-1x,sounds}        the generated pictures (2x and 1x) and sounds
#   share/man/man6/tarvelo.6.gz              the manual page, from the option table behind --help
#
# The runner finds share/tarvelo from its own folder (../share/tarvelo), so the prefix can be
# moved after installing. The folder names are fixed for that reason.

set(TARVELO_INSTALL_BIN bin)
set(TARVELO_INSTALL_SHARE share/tarvelo)

install(TARGETS tarvelo RUNTIME DESTINATION ${TARVELO_INSTALL_BIN})

foreach(folder scenes templates controllers data shaders)
  install(DIRECTORY "${TARVELO_ASSET_DIR}/${folder}" DESTINATION ${TARVELO_INSTALL_SHARE}
          PATTERN "*.md" EXCLUDE)
endforeach()
install(DIRECTORY "${TARVELO_GENERATED_DIR}/art" "${TARVELO_GENERATED_DIR}/art-1x" DESTINATION ${TARVELO_INSTALL_SHARE}
        FILES_MATCHING PATTERN "*.png")
install(DIRECTORY "${TARVELO_GENERATED_DIR}/sounds" DESTINATION ${TARVELO_INSTALL_SHARE}
        FILES_MATCHING PATTERN "*.ogg")

install(FILES "${CMAKE_BINARY_DIR}/man/tarvelo.6.gz" DESTINATION share/man/man6)

# Desktop integration: the menu entry, the icon (drawn as SVG, rendered at 64 and 256 px at build
# time), the AppStream description. dist/ holds the sources.
set(TARVELO_DIST_DIR "${CMAKE_SOURCE_DIR}/dist")
set(TARVELO_ICON_DIR "${CMAKE_BINARY_DIR}/icons")
set(icon_pngs "")
foreach(size 64 256)
  set(png "${TARVELO_ICON_DIR}/${size}/tarvelo.png")
  add_custom_command(
    OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${TARVELO_ICON_DIR}/${size}"
    COMMAND "${TARVELO_RSVG_CONVERT}" -w ${size} -h ${size} "${TARVELO_DIST_DIR}/tarvelo.svg" -o "${png}"
    DEPENDS "${TARVELO_DIST_DIR}/tarvelo.svg"
    COMMENT "icon: ${size} px"
    VERBATIM)
  list(APPEND icon_pngs "${png}")
  install(FILES "${png}" DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(tarvelo_icons ALL DEPENDS ${icon_pngs})
install(FILES "${TARVELO_DIST_DIR}/tarvelo.svg" DESTINATION share/icons/hicolor/scalable/apps)
install(FILES "${TARVELO_DIST_DIR}/com.kestro.tarvelo.desktop" DESTINATION share/applications)
install(FILES "${TARVELO_DIST_DIR}/com.kestro.tarvelo.metainfo.xml" DESTINATION share/metainfo)

# The documents a Debian package carries: the copyright note and the changelog (compressed).
set(TARVELO_CHANGELOG_GZ "${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz")
add_custom_command(
  OUTPUT "${TARVELO_CHANGELOG_GZ}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/doc"
  COMMAND sh -c "${TARVELO_GZIP} -9nc '${TARVELO_DIST_DIR}/changelog' > '${TARVELO_CHANGELOG_GZ}'"
  DEPENDS "${TARVELO_DIST_DIR}/changelog"
  VERBATIM)
add_custom_target(tarvelo_changelog ALL DEPENDS "${TARVELO_CHANGELOG_GZ}")
install(FILES "${TARVELO_DIST_DIR}/copyright" "${TARVELO_CHANGELOG_GZ}" DESTINATION share/doc/tarvelo)

# The Debian package: `cpack -G DEB` in the build folder (scripts/package). Its dependencies are
# what the binary links at run time (dpkg-shlibdeps) and the font; nothing of the build.
set(CPACK_PACKAGE_NAME tarvelo)
set(CPACK_PACKAGE_VENDOR Kestro)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Kestro <games@kestro.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "touch-screen arcade game about fuel theft")
set(CPACK_PACKAGE_DESCRIPTION "Three short minigames chosen on a turning main-menu wheel: repair the leaks
thieves punch into a pipeline, drive a tanker truck down a road full of
traps, and dive down to a valve crank. Plays with a mouse or a finger.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kestro.com/tarvelo")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The program goes to /usr/games in the package (cmake/PackageGames.cmake).
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/PackageGames.cmake")
include(CPack)

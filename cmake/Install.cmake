# What `cmake --install` puts under the prefix: the game as shipped, relocatable.
#
#   bin/tarvelo                              the runner (no test bed, no benchmarks)
#   share/tarvelo/{scenes,templates,controllers,data,shaders}   the source assets (no SVG, no notes)
#   share/tarvelo/{art,sounds}               the generated pictures and sounds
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
install(DIRECTORY "${TARVELO_GENERATED_DIR}/art" DESTINATION ${TARVELO_INSTALL_SHARE}
        FILES_MATCHING PATTERN "*.png")
install(DIRECTORY "${TARVELO_GENERATED_DIR}/sounds" DESTINATION ${TARVELO_INSTALL_SHARE}
        FILES_MATCHING PATTERN "*.ogg")

install(FILES "${CMAKE_BINARY_DIR}/man/tarvelo.6.gz" DESTINATION share/man/man6)

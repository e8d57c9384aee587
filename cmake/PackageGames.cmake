# Run by CPack before it builds the Debian package (CPACK_PRE_BUILD_SCRIPTS): the Debian policy
# keeps a game's program in /usr/games. The program finds its assets from ../share/tarvelo, which
# is /usr/share/tarvelo from there as from /usr/bin.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/tarvelo")
foreach(program IN LISTS programs)
  get_filename_component(bin "${program}" DIRECTORY)
  get_filename_component(usr "${bin}" DIRECTORY)
  file(MAKE_DIRECTORY "${usr}/games")
  file(RENAME "${program}" "${usr}/games/tarvelo")
  file(REMOVE_RECURSE "${bin}")  # empty now
endforeach()
if(NOT programs)
  message(FATAL_ERROR "package: no bin/tarvelo under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()

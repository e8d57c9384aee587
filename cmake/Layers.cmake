# The layers of the game, one library each, and the rule that their includes only point down.
#
# tarvelo_layer(NAME [LINKS layer...]) in a folder's CMakeLists.txt makes the library tarvelo_NAME
# of every .cpp under that folder. Its headers are visible only to targets that link it: the
# library exposes the include root ${CMAKE_BINARY_DIR}/include/NAME/, which holds one symlink, the
# folder's path under the source tree (engine, games/valvebash, ...), to the folder itself. So
# `#include "shell/HUD.h"` compiles in shell/ and in what links tarvelo_shell, and fails anywhere
# else. No target has the source tree itself as an include root.
#
# Components register themselves from static initialisers, so tarvelo_NAME links its archive
# whole wherever it is linked (the archive itself is tarvelo_NAME_archive, file libtarvelo_NAME.a).
# A layer without sources yet is an interface library: its include root and its links, no archive.
#
# tarvelo_game(NAME) is a minigame under games/NAME: a layer over the shell, the whac-a-mole base
# game, the framework, the screen effects (its scenes name them) and the engine, listed in the global property TARVELO_GAMES for the runner.
# Games never link each other.

function(tarvelo_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tarvelo_layer(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(root "${CMAKE_BINARY_DIR}/include/${name}")
  tarvelo_include_root("${root}" "${folder}")

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    set(archive tarvelo_${name}_archive)
    add_library(${archive} STATIC ${sources})
    set_target_properties(${archive} PROPERTIES OUTPUT_NAME tarvelo_${name})
    target_include_directories(${archive} PUBLIC "${root}")
    target_link_libraries(${archive} PUBLIC ${arg_LINKS})
    tarvelo_warnings(${archive})
    add_library(tarvelo_${name} INTERFACE)
    target_link_libraries(tarvelo_${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${archive}>")
  else()
    add_library(tarvelo_${name} INTERFACE)
    target_include_directories(tarvelo_${name} INTERFACE "${root}")
    target_link_libraries(tarvelo_${name} INTERFACE ${arg_LINKS})
  endif()
  # What the layer links, for its test program (tests/CMakeLists.txt) and the layer listing.
  set_property(TARGET tarvelo_${name} PROPERTY TARVELO_LAYER_LINKS ${arg_LINKS})
  set_property(TARGET tarvelo_${name} PROPERTY TARVELO_LAYER_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY TARVELO_LAYERS ${name})
endfunction()

function(tarvelo_game name)
  get_filename_component(parent "${CMAKE_CURRENT_SOURCE_DIR}" DIRECTORY)
  if(NOT parent STREQUAL "${CMAKE_SOURCE_DIR}/games")
    message(FATAL_ERROR "tarvelo_game(${name}): a minigame lives in games/${name}/")
  endif()
  tarvelo_layer(${name} LINKS tarvelo_shell tarvelo_whacamole tarvelo_framework tarvelo_effects tarvelo_engine)
  set_property(GLOBAL APPEND PROPERTY TARVELO_GAMES tarvelo_${name})
endfunction()

# Makes ROOT an include root that shows the source folder FOLDER (a path under the source tree,
# e.g. games/valvebash) at the same path: ROOT/games/valvebash -> <source>/games/valvebash.
function(tarvelo_include_root root folder)
  set(link "${root}/${folder}")
  get_filename_component(link_parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${link_parent}")
  if(IS_SYMLINK "${link}")
    file(READ_SYMLINK "${link}" target)
    if(target STREQUAL "${CMAKE_SOURCE_DIR}/${folder}")
      return()
    endif()
    file(REMOVE "${link}")
  endif()
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${link}" SYMBOLIC)
endfunction()

# A build step that fails when a source includes a file by a relative path that climbs out of
# its folder (`#include "../shell/HUD.h"`), which would reach around the include roots. Runs
# again whenever a source changes; cheap (a scan of the include lines).
function(tarvelo_include_check)
  set(folders app basegames bench effects engine framework games shell testbed tests tools)
  set(sources "")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_SOURCE_DIR}/${folder}/*.h" "${CMAKE_SOURCE_DIR}/${folder}/*.hpp"
      "${CMAKE_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_SOURCE_DIR}/${folder}/*.c")
    list(APPEND sources ${found})
  endforeach()
  set(list_file "${CMAKE_BINARY_DIR}/include_check/sources.txt")
  set(stamp "${CMAKE_BINARY_DIR}/include_check/passed")
  string(REPLACE ";" "\n" lines "${sources}")
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "${lines}\n")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" -DSOURCES=${list_file} -DSTAMP=${stamp} -P "${CMAKE_SOURCE_DIR}/cmake/IncludeCheck.cmake"
    DEPENDS ${sources} "${list_file}" "${CMAKE_SOURCE_DIR}/cmake/IncludeCheck.cmake"
    COMMENT "include check: no #include climbs out of its folder"
    VERBATIM)
  add_custom_target(tarvelo_include_check ALL DEPENDS "${stamp}")
endfunction()

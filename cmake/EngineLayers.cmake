# The engine's layering, checked at every build: every #include "engine/..." inside engine/
# goes to the includer's own folder or a folder below it in cmake/EngineLayers.txt.
#
# Included at the end of engine/CMakeLists.txt, it adds the target tarvelo_engine_layers,
# which the engine library waits for, and the test engine_layers_check (the check refuses an
# upward include in a scratch tree). Run with `cmake -DENGINE_DIR=... -DLAYERS_FILE=...
# -DSTAMP=... -P EngineLayers.cmake`, it is the check itself; with -DSELF_TEST=DIR, its test.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(_layers_file ${CMAKE_SOURCE_DIR}/cmake/EngineLayers.txt)
  file(GLOB_RECURSE _layer_sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/engine/*.h ${CMAKE_SOURCE_DIR}/engine/*.hpp
    ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.inl)
  set(_stamp ${CMAKE_BINARY_DIR}/engine_layers.stamp)
  add_custom_command(
    OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -DENGINE_DIR=${CMAKE_SOURCE_DIR}/engine -DLAYERS_FILE=${_layers_file}
            -DSTAMP=${_stamp} -P ${CMAKE_SOURCE_DIR}/cmake/EngineLayers.cmake
    DEPENDS ${_layer_sources} ${_layers_file} ${CMAKE_SOURCE_DIR}/cmake/EngineLayers.cmake
    COMMENT "Checking that engine includes only point down (cmake/EngineLayers.txt)"
    VERBATIM)
  add_custom_target(tarvelo_engine_layers ALL DEPENDS ${_stamp})
  if(TARGET tarvelo_engine_archive)
    add_dependencies(tarvelo_engine_archive tarvelo_engine_layers)
  elseif(TARGET tarvelo_engine)
    add_dependencies(tarvelo_engine tarvelo_engine_layers)
  endif()
  add_test(NAME engine_layers_check
           COMMAND ${CMAKE_COMMAND} -DSELF_TEST=${CMAKE_BINARY_DIR}/engine_layers_test -DLAYERS_FILE=${_layers_file}
                   -P ${CMAKE_SOURCE_DIR}/cmake/EngineLayers.cmake)
  return()
endif()

# --- The check's own test (script mode, SELF_TEST set): a scratch tree, good then bad ---
if(SELF_TEST)
  file(REMOVE_RECURSE ${SELF_TEST})
  file(WRITE ${SELF_TEST}/engine/render/Camera.h "#pragma once\n#include \"engine/physics/Body.h\"\n")
  file(WRITE ${SELF_TEST}/engine/physics/Body.h "#pragma once\n#include <vector>\n#include \"engine/math/Vec.h\"\n")
  file(WRITE ${SELF_TEST}/engine/math/Vec.h "#pragma once\n")
  set(_run ${CMAKE_COMMAND} -DENGINE_DIR=${SELF_TEST}/engine -DLAYERS_FILE=${LAYERS_FILE}
      -DSTAMP=${SELF_TEST}/stamp -P ${CMAKE_CURRENT_LIST_FILE})
  execute_process(COMMAND ${_run} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _rc EQUAL 0 OR NOT EXISTS ${SELF_TEST}/stamp)
    message(FATAL_ERROR "includes that point down were refused:\n${_out}")
  endif()
  file(WRITE ${SELF_TEST}/engine/physics/X.cpp "#include \"engine/physics/Body.h\"\n#include \"engine/render/Camera.h\"\n")
  file(WRITE ${SELF_TEST}/engine/math/Y.cpp "  #  include <engine/physics/Body.h>\n// #include \"engine/render/Camera.h\"\n")
  file(REMOVE ${SELF_TEST}/stamp)
  execute_process(COMMAND ${_run} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  set(_want "engine/physics/X.cpp includes engine/render/Camera.h: physics may not include render"
            "engine/math/Y.cpp includes engine/physics/Body.h: math may not include physics")
  foreach(_line IN LISTS _want)
    string(FIND "${_out}" "${_line}" _at)
    if(_at EQUAL -1)
      message(FATAL_ERROR "the check did not report \"${_line}\":\n${_out}")
    endif()
  endforeach()
  if(_rc EQUAL 0 OR EXISTS ${SELF_TEST}/stamp OR _out MATCHES "Y.cpp includes engine/render")
    message(FATAL_ERROR "upward includes passed, or a commented-out one counted:\n${_out}")
  endif()
  file(REMOVE_RECURSE ${SELF_TEST})
  return()
endif()

# --- The check (script mode) ---
file(STRINGS ${LAYERS_FILE} _lines)
set(_order)
foreach(_line IN LISTS _lines)
  string(STRIP "${_line}" _line)
  if(_line STREQUAL "" OR _line MATCHES "^#")
    continue()
  endif()
  list(APPEND _order ${_line})
endforeach()

file(GLOB_RECURSE _files RELATIVE ${ENGINE_DIR} ${ENGINE_DIR}/*.h ${ENGINE_DIR}/*.hpp ${ENGINE_DIR}/*.cpp
     ${ENGINE_DIR}/*.inl)
list(SORT _files)
set(_problems)
foreach(_file IN LISTS _files)
  if(NOT _file MATCHES "^([^/]+)/")
    list(APPEND _problems "engine/${_file}: a source at the root of engine/ belongs in a layer folder")
    continue()
  endif()
  set(_from ${CMAKE_MATCH_1})
  list(FIND _order ${_from} _from_level)
  if(_from_level EQUAL -1)
    list(APPEND _problems "engine/${_file}: engine/${_from}/ is not a layer in cmake/EngineLayers.txt")
    continue()
  endif()
  file(STRINGS ${ENGINE_DIR}/${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]engine/")
  foreach(_include IN LISTS _includes)
    if(NOT _include MATCHES "[\"<](engine/([^/\">]+)/[^\">]*)[\">]")
      continue()
    endif()
    set(_target ${CMAKE_MATCH_1})
    set(_to ${CMAKE_MATCH_2})
    list(FIND _order ${_to} _to_level)
    if(_to_level EQUAL -1)
      list(APPEND _problems "engine/${_file} includes ${_target}: ${_to} is not a layer in cmake/EngineLayers.txt")
    elseif(_to_level GREATER _from_level)
      list(APPEND _problems "engine/${_file} includes ${_target}: ${_from} may not include ${_to}")
    endif()
  endforeach()
endforeach()

if(_problems)
  # One line each, unwrapped, so that editors and scripts can jump to the file.
  foreach(_problem IN LISTS _problems)
    message(NOTICE "${_problem}")
  endforeach()
  list(JOIN _order " < " _shown)
  list(LENGTH _problems _count)
  message(FATAL_ERROR "${_count} include(s) run up the engine's layers (bottom to top: ${_shown})")
endif()
file(TOUCH ${STAMP})

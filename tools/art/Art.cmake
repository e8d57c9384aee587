# Art: every <source>/**/*.svg becomes <output>/<same path>.png at build time, at the SVG's own
# width/height in pixels (see assets/art/README.md for the sprite list and the size conventions).
#
# tarvelo_art(TARGET SOURCE dir OUTPUT dir) adds the custom target TARGET building them; the game's
# art (assets/art -> ${TARVELO_GENERATED_DIR}/art) is made below, the testbed's in testbed/.

find_program(TARVELO_RSVG_CONVERT rsvg-convert REQUIRED)

# The 1x set: each PNG is also halved into <output>-1x/<same path>.png (tools/art/halve.cpp),
# the set drawn on views up to 1.5 times the 540x960 reference (see engine/README.md).
if(NOT TARGET tarvelo_art_halve)
  add_executable(tarvelo_art_halve ${CMAKE_CURRENT_LIST_DIR}/halve.cpp)
  target_link_libraries(tarvelo_art_halve PRIVATE PkgConfig::SDL2)
endif()

function(tarvelo_art target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE;OUTPUT" "")
  if(NOT arg_SOURCE OR NOT arg_OUTPUT)
    message(FATAL_ERROR "tarvelo_art(${target}): needs SOURCE and OUTPUT")
  endif()
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/svg2png.sh")
  file(GLOB_RECURSE svgs CONFIGURE_DEPENDS RELATIVE "${arg_SOURCE}" "${arg_SOURCE}/*.svg")
  list(SORT svgs)
  set(pngs "")
  foreach(rel IN LISTS svgs)
    string(REGEX REPLACE "\\.svg$" ".png" rel_png "${rel}")
    set(in "${arg_SOURCE}/${rel}")
    set(out "${arg_OUTPUT}/${rel_png}")
    get_filename_component(out_dir "${out}" DIRECTORY)
    file(MAKE_DIRECTORY "${out_dir}")
    add_custom_command(
      OUTPUT "${out}"
      COMMAND sh "${script}" "${TARVELO_RSVG_CONVERT}" "${in}" "${out}"
      DEPENDS "${in}" "${script}"
      COMMENT "art: ${rel}"
      VERBATIM)
    set(out1x "${arg_OUTPUT}-1x/${rel_png}")
    get_filename_component(out1x_dir "${out1x}" DIRECTORY)
    file(MAKE_DIRECTORY "${out1x_dir}")
    add_custom_command(
      OUTPUT "${out1x}"
      COMMAND tarvelo_art_halve "${out}" "${out1x}"
      DEPENDS "${out}" tarvelo_art_halve
      COMMENT "art 1x: ${rel}"
      VERBATIM)
    list(APPEND pngs "${out}" "${out1x}")
  endforeach()
  list(LENGTH pngs count)
  message(STATUS "art: ${count} SVG files under ${arg_SOURCE}")
  # Custom-command outputs can only be depended on from a target of the calling directory.
  add_custom_target(${target} DEPENDS ${pngs})
endfunction()

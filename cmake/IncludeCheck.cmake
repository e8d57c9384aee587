# cmake -DSOURCES=<file listing sources> -DSTAMP=<file> -P IncludeCheck.cmake
# Fails, naming each file and line, when a source includes a path with a parent step ("../"):
# headers of another layer are reached through that layer's include root or not at all.
file(STRINGS "${SOURCES}" files)
set(found "")
foreach(f IN LISTS files)
  if(f STREQUAL "")
    continue()
  endif()
  file(STRINGS "${f}" bad REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.[/\\\\]")
  foreach(line IN LISTS bad)
    string(APPEND found "\n  ${f}: ${line}")
  endforeach()
endforeach()
if(found)
  file(REMOVE "${STAMP}")
  message(FATAL_ERROR "include check: these includes climb out of their folder; include the header "
                      "by its path under its layer's include root (\"shell/HUD.h\"), from a layer that "
                      "links it:${found}")
endif()
file(TOUCH "${STAMP}")

# Read by ctest after the discovered tests are added: every test runs without a display
# or a sound card, and LeakSanitizer leaves out leaks inside the system's GL driver
# (lsan.supp). The runner started by a test inherits all of it.
get_cmake_property(_names VARIABLES)
foreach(_name IN LISTS _names)
  if(_name MATCHES "_tests_TESTS$")
    foreach(_test IN LISTS ${_name})
      set_tests_properties("${_test}" PROPERTIES ENVIRONMENT
        "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
    endforeach()
  endif()
endforeach()

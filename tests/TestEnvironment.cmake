# Read by ctest after the discovered tests are added: every test runs without a display
# or a sound card, and LeakSanitizer leaves out leaks inside the system's GL driver
# (lsan.supp). The runner started by a test inherits all of it.
#
# intercept_tls_get_addr=0: this compiler's LeakSanitizer works out where each thread's dynamic
# TLS blocks (the GL driver's) lie from calls to __tls_get_addr, and under this glibc it can
# get one wrong: its log (LSAN_OPTIONS=verbosity=1:log_threads=1) showed the main thread's
# "DTLS 14 at 0x16f2-0x18000027f4", and scanning that crashes the leak check at exit ("Tracer
# caught signal 11"). Whether it happens depends on where the heap puts things, so a test
# program could fail after any change. Without the interception, LeakSanitizer counts what
# the dynamic linker allocated as reachable. A leak of ours is reported as before.
get_cmake_property(_names VARIABLES)
foreach(_name IN LISTS _names)
  if(_name MATCHES "_tests_TESTS$")
    foreach(_test IN LISTS ${_name})
      set_tests_properties("${_test}" PROPERTIES ENVIRONMENT
        "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:intercept_tls_get_addr=0")
    endforeach()
  endif()
endforeach()

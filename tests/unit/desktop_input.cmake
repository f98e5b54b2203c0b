if(NOT LONGSHOT_WINDOW)
  return()
endif()

# Playing with keyboard, mouse and game pad: SDL's events (made by hand, no window) into the named input,
# SDL's key names against the names the game uses, the mission's key map onto the player's input
# record, and the sound settings on the speakers.
longshot_unit_test(desktop_input_tests
  SOURCES unit/input_pump_test.cpp unit/input_sdlkeys_test.cpp unit/desktop_controls_test.cpp
          unit/sound_settings_test.cpp
  LIBS longshot_game longshot_input_sdl)
target_compile_definitions(desktop_input_tests PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

# The same pump on SDL's real queue, in a hidden window: needs a display (run under xvfb-run, label
# "window"). Full stacks on allocation let the leak checker see that Mesa's JIT allocations belong to
# the suppressed graphics libraries.
add_executable(window_input_tests unit/window_input_test.cpp)
target_link_libraries(window_input_tests PRIVATE longshot_input_window GTest::gtest GTest::gtest_main)
gtest_discover_tests(window_input_tests DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS window TIMEOUT 120
             ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/unit/window_lsan.supp"
             ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::fast_unwind_on_malloc=0")

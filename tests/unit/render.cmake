# What the window draws, as data: no display needed.
longshot_unit_test(render_view_tests SOURCES unit/render_view_test.cpp LIBS longshot_render_view)

# The autopilot on every mission (`--bot`), headless.
longshot_unit_test(app_bot_pilot_tests SOURCES unit/app_bot_pilot_test.cpp LIBS longshot_app)

if(LONGSHOT_WINDOW)
  # Pictures drawn in a real window with OpenGL: these need a display (scripts/test runs them under
  # xvfb-run with Mesa's software renderer) and carry the label "window" instead of "unit".
  add_executable(window_tests unit/window_scene_test.cpp unit/window_game_test.cpp)
  target_link_libraries(window_tests PRIVATE longshot_app_window GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(window_tests DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS window TIMEOUT 300
               ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/unit/window_lsan.supp")

  # The window's command-line options (parse errors only: no display needed).
  add_test(NAME window_cli COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/unit/window_cli_test.sh $<TARGET_FILE:longshot>)
  set_tests_properties(window_cli PROPERTIES LABELS unit TIMEOUT 60)
endif()

# The mission scene's controller: wake-up, clock, scoring, end routines, exits, tutorial, pause menu and
# the HUD's health bar.
longshot_unit_test(mission_controller_tests
  SOURCES
    unit/mission_controller_test.cpp
    unit/mission_pause_test.cpp
  LIBS longshot_game)

# The player in a mission: the weapon loadout, the input record with the walk between firing
# positions, the smoothed look and the cursor lock.
longshot_unit_test(player_tests
  SOURCES unit/player_loadout_test.cpp unit/player_input_test.cpp unit/player_look_test.cpp
    unit/player_tutorial_test.cpp
  LIBS longshot_game)

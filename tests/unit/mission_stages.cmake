# The mission's level stages, damage routing, enemy projectiles and ragdolls.
longshot_unit_test(mission_stages_tests
  SOURCES
    unit/mission_stages_test.cpp
    unit/mission_damage_test.cpp
  LIBS longshot_game)

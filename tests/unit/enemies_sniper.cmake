# The rifleman of the mission scene: set-up, alerts, navigation points, shooting, routines, hits, death.
longshot_unit_test(enemies_sniper_tests SOURCES unit/enemies_sniper_test.cpp LIBS longshot_game)

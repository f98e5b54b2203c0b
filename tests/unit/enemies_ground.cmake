# The ground actors of a mission: the patrolling walker, the enemy car and the spawner.
longshot_unit_test(enemies_ground_tests SOURCES unit/enemies_ground_test.cpp LIBS longshot_game)

# Helicopters and sky divers: damage, fall and reports, the gun, the drops, the glide and hand-over.
longshot_unit_test(enemies_air_tests SOURCES unit/enemies_air_test.cpp LIBS longshot_game)

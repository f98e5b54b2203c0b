# Automatic doors: leaves that swing on the trigger zone's enter and exit.
longshot_unit_test(enemies_doors_tests SOURCES unit/enemies_doors_test.cpp LIBS longshot_game)

# The level's wild animals: wandering on the navigation mesh, clips, skins, and a shot one falling.
longshot_unit_test(enemies_animals_tests SOURCES unit/enemies_animals_test.cpp LIBS longshot_game)

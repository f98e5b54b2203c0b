# The weapon showcase: the switcher's steps and each gun's own animation.
longshot_unit_test(showcase_tests SOURCES unit/showcase_test.cpp LIBS longshot_game)

longshot_unit_test(nav_tests SOURCES unit/nav_test.cpp LIBS longshot_nav)

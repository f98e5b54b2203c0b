longshot_unit_test(input_tests SOURCES unit/input_test.cpp unit/input_touch_test.cpp LIBS longshot_input)

# The device location service: answers on the main thread, one look-up at a time.
longshot_unit_test(location_tests SOURCES unit/location_test.cpp LIBS longshot_location)

longshot_unit_test(physics_tests SOURCES unit/physics_test.cpp unit/physics_contacts_test.cpp LIBS longshot_physics)

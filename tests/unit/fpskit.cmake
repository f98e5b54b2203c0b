longshot_unit_test(fpskit_tests
  SOURCES
    unit/fpskit_shot_test.cpp
    unit/fpskit_weapon_test.cpp
    unit/fpskit_order_test.cpp
    unit/fpskit_explosive_test.cpp
    unit/fpskit_player_test.cpp
    unit/fpskit_view_model_test.cpp
  LIBS longshot_fpskit)

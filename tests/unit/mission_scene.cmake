# The mission scene "GamePlay" as the build makes it: hand-off, level, player, HUD, controllers; the
# guns file; the kit hooks and the bullets' layers.
longshot_unit_test(mission_scene_tests SOURCES unit/mission_scene_test.cpp unit/mission_guns_test.cpp
  LIBS longshot_game longshot_physics longshot_nav longshot_fpskit)
target_compile_definitions(mission_scene_tests PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

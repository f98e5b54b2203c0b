# The mission's enemy templates and the builder of a level's actors.
longshot_unit_test(mission_actors_tests SOURCES unit/mission_actors_test.cpp
  LIBS longshot_game longshot_physics longshot_nav longshot_fpskit longshot_render_shapes)
target_compile_definitions(mission_actors_tests PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

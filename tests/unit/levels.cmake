longshot_unit_test(level_tests SOURCES unit/level_reader_test.cpp unit/level_world_test.cpp unit/level_content_test.cpp unit/level_check_test.cpp LIBS longshot_game longshot_physics longshot_nav longshot_render_shapes)
target_compile_definitions(level_tests PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

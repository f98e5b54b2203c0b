# The season screen and the mission scenery.
longshot_unit_test(seasons_tests SOURCES unit/seasons_test.cpp LIBS longshot_game longshot_app)
target_compile_definitions(seasons_tests PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

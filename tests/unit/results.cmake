# The mission results panel in the menu scene: reveal, experience bar, doubling, collect and continue.
longshot_unit_test(results_tests SOURCES unit/results_test.cpp LIBS longshot_game longshot_app)
target_compile_definitions(results_tests PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

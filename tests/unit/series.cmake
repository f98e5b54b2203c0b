# The series mode: its documents and keys, the series screen, and the desert scene it hands over to.
longshot_unit_test(series_tests SOURCES unit/series_mode_test.cpp unit/series_desert_test.cpp LIBS longshot_game longshot_app)
target_compile_definitions(series_tests PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

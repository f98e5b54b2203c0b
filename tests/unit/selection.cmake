# The mission-selection screen of the menu scene: the card, the series, the locks, play and the
# daily mission's wait.
longshot_unit_test(selection_tests SOURCES unit/selection_test.cpp LIBS longshot_game longshot_app)
target_compile_definitions(selection_tests PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

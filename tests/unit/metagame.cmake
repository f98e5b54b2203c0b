# The meta-game of the menu scene: daily tasks, achievements and the daily login gift.
longshot_unit_test(metagame_tests
  SOURCES unit/metagame_tasks_test.cpp unit/metagame_achievements_test.cpp unit/metagame_login_test.cpp
  LIBS longshot_game longshot_app)
target_compile_definitions(metagame_tests PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

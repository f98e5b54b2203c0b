# The mission autopilot: its aim steering, what it sees, which target it picks and how it plays.
longshot_unit_test(mission_bot_tests SOURCES unit/mission_bot_test.cpp LIBS longshot_game)
# The mission's script commands (shoot, weapon, bot) against the real game.
longshot_unit_test(mission_commands_tests SOURCES unit/mission_commands_test.cpp LIBS longshot_app)
target_compile_definitions(mission_commands_tests PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

# SdlKeys.cpp belongs to the window; its table is checked here against the names the game uses.
find_package(SDL2 REQUIRED CONFIG)
longshot_unit_test(input_tests SOURCES unit/input_test.cpp unit/input_touch_test.cpp unit/input_sdlkeys_test.cpp ${PROJECT_SOURCE_DIR}/engine/platform/SdlKeys.cpp LIBS longshot_input SDL2::SDL2)

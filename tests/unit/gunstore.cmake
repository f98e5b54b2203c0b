# The gun store screen of the menu scene: seeding, showing a gun, buying, equipping, the tabs.
longshot_unit_test(gunstore_tests SOURCES unit/gunstore_test.cpp LIBS longshot_game longshot_app)
target_compile_definitions(gunstore_tests PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

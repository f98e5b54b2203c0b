# The menu scene: the hub and the player economy, the shared pop-up, the message box, the menu
# effects and the sound settings.
longshot_unit_test(menus_tests
  SOURCES unit/menus_economy_test.cpp unit/menus_hub_test.cpp unit/menus_popup_test.cpp unit/menus_effects_test.cpp
          unit/settings_test.cpp
  LIBS longshot_game longshot_app)
target_compile_definitions(menus_tests PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

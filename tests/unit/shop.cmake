# The menu's shop and first-run screens in the real menu scene: the free cash panel, the pack store
# and the first-run guide.
longshot_unit_test(shop_tests
  SOURCES unit/freecash_test.cpp unit/inapp_test.cpp unit/tutorial_test.cpp
  LIBS longshot_game longshot_app)
target_compile_definitions(shop_tests PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

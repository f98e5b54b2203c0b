longshot_unit_test(screens_tests
  SOURCES unit/screens_items_test.cpp unit/screens_overlay_test.cpp unit/screens_clicks_test.cpp unit/ads_card_test.cpp
  LIBS longshot_screens)

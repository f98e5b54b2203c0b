# The video-ad service stand-in, the services facade, the loading overlay, the boot loaders and the
# automation commands that drive the ads.
longshot_unit_test(services_tests
  SOURCES unit/ads_service_test.cpp unit/services_test.cpp unit/services_loading_test.cpp
          unit/services_boot_test.cpp unit/services_script_test.cpp unit/services_panel_test.cpp
  LIBS longshot_game longshot_app)

# Consent, the more-games feed and the country look-up, against a real server on 127.0.0.1.
pkg_check_modules(SERVICES_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SERVICES_STB REQUIRED IMPORTED_TARGET stb)
longshot_unit_test(services_online_tests
  SOURCES unit/services_feed_test.cpp unit/services_consent_test.cpp unit/services_country_test.cpp
  LIBS longshot_game longshot_app PkgConfig::SERVICES_HTTPLIB PkgConfig::SERVICES_STB)
target_include_directories(services_online_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_compile_definitions(services_online_tests PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

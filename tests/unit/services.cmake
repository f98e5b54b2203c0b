# The video-ad service stand-in, the services facade, the loading overlay, the boot loaders and the
# automation commands that drive the ads.
longshot_unit_test(services_tests
  SOURCES unit/ads_service_test.cpp unit/services_test.cpp unit/services_loading_test.cpp
          unit/services_boot_test.cpp unit/services_script_test.cpp
  LIBS longshot_game longshot_app)

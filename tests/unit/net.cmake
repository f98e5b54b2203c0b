# The network layer: HTTP against a local server (cpp-httplib on 127.0.0.1), the address check, the URL
# opener, image decoding.
pkg_check_modules(STB_TESTS REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
longshot_unit_test(net_tests
  SOURCES unit/net_http_test.cpp unit/net_url_opener_test.cpp unit/net_image_test.cpp
  LIBS longshot_net PkgConfig::STB_TESTS PkgConfig::HTTPLIB)
target_include_directories(net_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)

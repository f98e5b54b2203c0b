longshot_unit_test(catalogue_tests SOURCES unit/catalogue_test.cpp unit/content_documents_test.cpp LIBS longshot_game)
target_compile_definitions(catalogue_tests PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

longshot_bench(level_bench SOURCES level_bench.cpp LIBS longshot_app)
target_compile_definitions(level_bench PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

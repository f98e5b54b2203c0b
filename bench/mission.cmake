# A whole mission played headless by the autopilot, a frame with every enemy alerted, and the
# autopilot's win rate (mission_bench --benchmark_filter=WinRate).
longshot_bench(mission_bench SOURCES mission_bench.cpp LIBS longshot_app)
target_compile_definitions(mission_bench PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

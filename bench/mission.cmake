# A whole mission played headless by the autopilot, a frame with every enemy alerted, and the
# autopilot's win rate (mission_bench --benchmark_filter=WinRate).
longshot_bench(mission_bench SOURCES mission_bench.cpp LIBS longshot_app)
target_compile_definitions(mission_bench PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

# The Glasgow Primary campaign: every mission's place, enemies, the autopilot's win rate and time, and
# how long an idle player lasts (campaign_bench; the table is kept in docs/levels.md).
longshot_bench(campaign_bench SOURCES campaign_bench.cpp LIBS longshot_app)
target_compile_definitions(campaign_bench PRIVATE LONGSHOT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

// Loading a mission level: reading level 3's file and building its world (objects, colliders and the
// navigation mesh), with a cold navigation cache (the mesh is baked) and a warm one (read back).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/content/Resources.hpp"
#include "engine/core/Application.hpp"
#include "game/level/LevelReader.hpp"
#include "game/level/LevelWorld.hpp"

namespace {

const std::filesystem::path kCacheDir =
    std::filesystem::temp_directory_path() / ("longshot-levelbench-" + std::to_string(::getpid()));

// One load as the mission does it, in a fresh run; false when the level did not load.
bool loadLevel(eng::NavMeshSource expected) {
    eng::Application app;
    app.addSystem<eng::Resources>(LONGSHOT_CONTENT_DIR);
    auto level = game::readLevel(app, game::levelNameFor(2));
    if (!level) return false;
    game::buildLevelWorld(app, *level);
    auto source = game::loadLevelNavigation(app, *level, kCacheDir);
    return source == expected;
}

void BM_LoadLevelColdCache(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(kCacheDir);
        state.ResumeTiming();
        if (!loadLevel(eng::NavMeshSource::Built)) state.SkipWithError("level 3 did not load and bake");
    }
    std::filesystem::remove_all(kCacheDir);
}
BENCHMARK(BM_LoadLevelColdCache)->Unit(benchmark::kMillisecond);

void BM_LoadLevelWarmCache(benchmark::State& state) {
    std::filesystem::remove_all(kCacheDir);
    if (!loadLevel(eng::NavMeshSource::Built)) state.SkipWithError("level 3 did not load and bake");
    for (auto _ : state)
        if (!loadLevel(eng::NavMeshSource::Cache)) state.SkipWithError("level 3 did not load from the cache");
    std::filesystem::remove_all(kCacheDir);
}
BENCHMARK(BM_LoadLevelWarmCache)->Unit(benchmark::kMillisecond);

}  // namespace

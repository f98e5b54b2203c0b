// Loading a mission level: reading level 3's file and building its world (objects, colliders and the
// navigation mesh), with a cold navigation cache (the mesh is baked) and a warm one (read back).
//   BM_MissionLoad/<level index>  a whole mission's load as the game does it, headless: from the menu
//                                 asking for the mission scene to the end of the mission's first frame
//                                 (every actor built and started), with a cold navigation cache and a
//                                 warm one, each the median of five fresh runs. Prints one line: warm,
//                                 cold and cold / warm.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Launch.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "game/level/LevelReader.hpp"
#include "game/level/LevelWorld.hpp"
#include "game/scenes/GamePlayScene.hpp"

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

constexpr float kFrame = 1.f / 60.f;

// A fresh run through the start-up screen into the menu, with level `levelIndex` of the first Primary
// series handed to the mission, and its navigation meshes filed in `navCache`.
std::unique_ptr<eng::Application> runInTheMenu(int levelIndex, const std::filesystem::path& navCache) {
    spdlog::set_level(spdlog::level::warn);
    longshot::LaunchOptions options;
    options.contentDir = LONGSHOT_CONTENT_DIR;
    options.persistentPrefs = false;
    options.seed = 1;
    auto app = longshot::createGame(options);
    app->runState<game::MissionFiles>().navCacheDirectory = navCache;
    app->runUntil([&] { return app->sceneName() == "Main" && !app->loading(); }, 600, kFrame);
    app->prefs().setString("GPSeason", "Glasgow");
    app->prefs().setString("GPSeries", "Primary");
    app->prefs().setInt("GlasgowPrimary_Level", levelIndex + 1);
    app->prefs().setInt("GlasgowPrimary_LevelComp", levelIndex + 2);
    return app;
}

// Milliseconds from the request for the mission scene to the end of the mission's first frame; a
// negative number when the mission did not load.
double loadMission(eng::Application& app) {
    const auto t0 = std::chrono::steady_clock::now();
    app.loadScene(game::kGamePlaySceneName);
    if (!app.runUntil([&] { return app.sceneName() == game::kGamePlaySceneName && !app.loading(); }, 600, kFrame))
        return -1;
    app.frame(kFrame);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_MissionLoad(benchmark::State& state) {
    const int levelIndex = int(state.range(0));
    std::vector<double> cold, warm;
    for (auto _ : state) {
        std::filesystem::remove_all(kCacheDir);
        double both = 0;
        for (std::vector<double>* times : {&cold, &warm}) {
            auto app = runInTheMenu(levelIndex, kCacheDir);
            const double ms = loadMission(*app);
            app->shutdown();
            if (ms < 0) {
                state.SkipWithError("the mission did not load");
                return;
            }
            times->push_back(ms);
            both += ms;
        }
        state.SetIterationTime(both / 1000);  // a cold load and a warm one
    }
    std::filesystem::remove_all(kCacheDir);
    const double w = median(warm), c = median(cold);
    state.counters["warm_ms"] = w;
    state.counters["cold_ms"] = c;
    state.counters["cold_over_warm"] = c / w;
    std::printf("mission load, level index %d: warm %.1f ms, cold %.1f ms, cold / warm = %.2f\n", levelIndex, w, c, c / w);
}
BENCHMARK(BM_MissionLoad)->DenseRange(0, 9)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

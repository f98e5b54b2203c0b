// Frame times in a window: an empty frame (clear and swap), the main menu, and the mission at level
// index 1 (the second Primary mission), each frame from the game's step to the finished picture.
// Reports the median and the 99th percentile of the frame times and the process's peak memory.
// Run under a display, e.g. `xvfb-run -a build/bench/window_bench`.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <sstream>
#include <vector>

#include "app/DataDir.hpp"
#include "app/Launch.hpp"
#include "app/ScriptRunner.hpp"
#include "app/WindowLoop.hpp"
#include "engine/render/RenderSettings.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Clock = std::chrono::steady_clock;

eng::WindowSettings benchWindow() {
    eng::WindowSettings s;
    s.visible = false;
    s.frameCap = 0;
    s.vSyncCount = 0;
    return s;
}

void report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

// One frame of the game in the window, waited for to the end of its drawing.
template <class F>
void timeFrames(benchmark::State& state, F&& frame) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = Clock::now();
        frame();
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    report(state, ms);
}

void BM_EmptyFrame(benchmark::State& state) {
    eng::Window window(benchWindow());
    timeFrames(state, [&] {
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.swap();
    });
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// The game started in a window and brought to a screen by a script, then timed frame by frame.
// `shadows`, when given, overrides the quality's choice.
void gameFrames(benchmark::State& state, const char* script, std::optional<bool> shadows = true) {
    longshot::test::TempDir data;
    longshot::LaunchOptions options;
    options.dataDir = data.path();
    options.contentDir = longshot::defaultContentDir().value_or("content");
    options.seed = 1;
    options.headless = false;
    auto app = longshot::createGame(options);
    eng::Window window(benchWindow());
    longshot::WindowFrames frames(*app, window, longshot::defaultWindowHooks(), data.path());
    std::ostringstream out, err;
    longshot::ScriptRunner runner(*app, out, err);
    std::istringstream in(script);
    if (runner.run(in, "bench") != 0) {
        state.SkipWithError(err.str().c_str());
        app->shutdown();
        return;
    }
    if (shadows) app->runState<eng::RenderSettings>().shadows = *shadows;
    timeFrames(state, [&] {
        app->frame(1.f / 60.f);
        frames.present(1.f / 60.f);
    });
    state.counters["shapes"] = frames.sceneStats().shapes;
    app->shutdown();
}

void BM_MainMenuFrame(benchmark::State& state) { gameFrames(state, "wait 2.5\nexpect scene Main\n"); }
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

constexpr const char* kMission = R"(wait 2
pref set GPSeason string Glasgow
pref set GPSeries string Primary
pref set GlasgowPrimary_Level int 2
pref set GlasgowPrimary_LevelComp int 3
scene GamePlay
wait 1
)";

// Argument 1 with the sun's shadows, 0 without: what the shadows cost.
void BM_MissionFrame(benchmark::State& state) { gameFrames(state, kMission, state.range(0) != 0); }
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMillisecond)->Iterations(300)->Arg(1)->Arg(0);

// The mission at a graphics quality: argument 0 the renderer's default (the player's store untouched:
// low on a software renderer), 1 low, 2 medium, 3 high.
void BM_MissionFrameAtQuality(benchmark::State& state) {
    static constexpr const char* kChoice[] = {"", "pref set GraphicsQuality string Low\n",
                                              "pref set GraphicsQuality string Medium\n",
                                              "pref set GraphicsQuality string High\n"};
    gameFrames(state, (std::string(kChoice[state.range(0)]) + kMission).c_str(), std::nullopt);
}
BENCHMARK(BM_MissionFrameAtQuality)->Unit(benchmark::kMillisecond)->Iterations(300)->Arg(0)->Arg(1)->Arg(3);

}  // namespace

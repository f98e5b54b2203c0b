// Frame times in a window: an empty frame (clear and swap), the renderer's floor (below), the main menu, and the mission at level
// index 1 (the second Primary mission), each frame from the game's step to the finished picture.
// Reports the median, the mean and the 99th percentile of the frame times and the process's peak memory.
// Run under a display, e.g. `xvfb-run -a build/bench/window_bench`.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <sstream>
#include <vector>

#include "app/DataDir.hpp"
#include "app/Launch.hpp"
#include "app/ScriptRunner.hpp"
#include "app/WindowLoop.hpp"
#include "engine/core/DateTime.hpp"
#include "engine/platform/FrameTarget.hpp"
#include "engine/platform/GlProgram.hpp"
#include "engine/render/RenderSettings.hpp"
#include "game/services/PlayerSettings.hpp"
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

// The CPU time of every thread of the process (the software rasteriser's too), in milliseconds.
double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// What each benchmark measured, by name; the goals' ratios are printed from them, each on one line, at
// the end of the run (of the benchmarks the filter let run).
struct Figures {
    double median = 0, p99 = 0, peak = 0;
};
struct RunFigures {
    std::map<std::string, Figures> byName;
    ~RunFigures() {
        const auto& f = byName;
        auto get = [&](const char* name) -> const Figures* {
            auto found = f.find(name);
            return found != f.end() ? &found->second : nullptr;
        };
        const Figures* empty = get("BM_EmptyFrame");
        const Figures* floor = get("BM_FloorFrame");
        const Figures* mission = get("BM_MissionFrameAtQuality/0");
        if (floor && mission) {
            std::printf("window: mission at the default quality / floor frame, median = %.2f\n", mission->median / floor->median);
            std::printf("window: mission at the default quality p99 / floor frame median = %.2f\n", mission->p99 / floor->median);
            std::printf("window: mission peak - floor peak = %.0f MiB\n", mission->peak - floor->peak);
        }
        for (const char* menu : {"BM_MainMenuFrameAtQuality/0", "BM_ReturningMenuFrame"})
            if (const Figures* m = get(menu); m && empty)
                std::printf("window: %s / empty frame, median = %.2f\n", menu, m->median / empty->median);
    }
} g_figures;

// `cpuMs` is the process's CPU time over the frames: on a shared machine the frame times follow the
// load, the work done much less, so A/B comparisons read cpu_ms.
void report(benchmark::State& state, const std::string& name, std::vector<double>& ms, double cpuMs) {
    if (ms.empty()) return;
    state.counters["cpu_ms"] = cpuMs / double(ms.size());
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    // A scene drawn every few frames (the menu's backdrop) shows in the mean, not in the median.
    double total = 0;
    for (double m : ms) total += m;
    state.counters["mean_ms"] = total / double(ms.size());
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
    g_figures.byName[name] = {ms[ms.size() / 2], state.counters["p99_ms"], state.counters["peak_MiB"]};
}

// One frame of the game in the window, waited for to the end of its drawing.
// `name` files the figures for the ratio lines: the benchmark's name with its argument.
template <class F>
void timeFrames(benchmark::State& state, const std::string& name, F&& frame) {
    std::vector<double> ms;
    const double cpuBefore = processCpuMs();
    for (auto _ : state) {
        const auto start = Clock::now();
        frame();
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    report(state, name, ms, processCpuMs() - cpuBefore);
}

void BM_EmptyFrame(benchmark::State& state) {
    eng::Window window(benchWindow());
    timeFrames(state, "BM_EmptyFrame", [&] {
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.swap();
    });
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// The renderer's floor: what every frame of the game costs before it draws anything of its own, at the
// multisampling the game's default quality picks on this renderer. The frame target cleared, three
// full-screen quads lit per pixel (a sun, a highlight and fog, depth-tested and blended as the scene's
// layers are), resolved, shown and swapped.
constexpr const char* kFloorVertex = R"(#version 330 core
uniform float uDepth;
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, uDepth, 1.0);
}
)";
constexpr const char* kFloorFragment = R"(#version 330 core
in vec2 vUv;
uniform vec3 uColor;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vec3(vUv - 0.5, 1.0));
    vec3 sun = normalize(vec3(0.3, 0.8, 0.5));
    float diffuse = max(dot(n, sun), 0.0);
    float highlight = pow(max(dot(reflect(-sun, n), vec3(0.0, 0.0, 1.0)), 0.0), 32.0);
    float fog = clamp(length(vUv - 0.5), 0.0, 1.0);
    vec3 lit = uColor * (0.3 + 0.7 * diffuse) + vec3(highlight);
    fragColor = vec4(mix(lit, vec3(0.6, 0.7, 0.8), 0.5 * fog), 0.8);
}
)";

void BM_FloorFrame(benchmark::State& state) {
    eng::Window window(benchWindow());
    eng::Application app;
    app.runState<game::RendererInfo>() =
        game::RendererInfo::describe(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    game::applyGraphicsQuality(app);
    const int samples = std::min(window.samples(), app.runState<eng::RenderSettings>().multisampling);
    eng::FrameTarget target(samples);
    eng::GlProgram program("floor", kFloorVertex, kFloorFragment);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    timeFrames(state, "BM_FloorFrame", [&] {
        target.begin(window.drawableSize());
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        program.use();
        glBindVertexArray(vao);
        for (int layer = 0; layer < 3; ++layer) {
            program.set("uDepth", 0.5f - 0.25f * float(layer));
            program.set("uColor", eng::Vec3(0.4f + 0.2f * float(layer), 0.5f, 0.6f - 0.1f * float(layer)));
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        target.finishAndShow();
        window.swap();
    });
    glDeleteVertexArrays(1, &vao);
    state.counters["samples"] = samples;
}
BENCHMARK(BM_FloorFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// The game started in a window and brought to a screen by a script, then timed frame by frame.
// `shadows`, when given, overrides the quality's choice.
void gameFrames(benchmark::State& state, const std::string& name, const char* script,
                std::optional<bool> shadows = true) {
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
    timeFrames(state, name, [&] {
        app->frame(1.f / 60.f);
        frames.present(1.f / 60.f);
    });
    state.counters["shapes"] = frames.sceneStats().shapes;
    state.counters["reused_scenes"] = double(frames.reusedScenes());
    state.counters["unchanged_pictures"] = double(frames.unchangedPictures());
    state.counters["kept_screens"] = double(frames.keptScreens());
    app->shutdown();
}

// The script lines that choose a graphics quality: 0 the renderer's default (the player's store
// untouched: low on a software renderer), 1 low, 2 medium, 3 high.
std::string qualityChoice(int64_t choice) {
    static constexpr const char* kChoice[] = {"", "pref set GraphicsQuality string Low\n",
                                              "pref set GraphicsQuality string Medium\n",
                                              "pref set GraphicsQuality string High\n"};
    return kChoice[choice];
}

constexpr const char* kMainMenu = "wait 2.5\nexpect scene Main\n";

void BM_MainMenuFrame(benchmark::State& state) { gameFrames(state, "BM_MainMenuFrame", kMainMenu); }
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// The menu at a graphics quality (see qualityChoice); high draws it multisampled.
void BM_MainMenuFrameAtQuality(benchmark::State& state) {
    gameFrames(state, "BM_MainMenuFrameAtQuality/" + std::to_string(state.range(0)),
               (qualityChoice(state.range(0)) + kMainMenu).c_str(), std::nullopt);
}
BENCHMARK(BM_MainMenuFrameAtQuality)->Unit(benchmark::kMillisecond)->Iterations(300)->Arg(0)->Arg(3);

// The menu as a returning player sees it, at the default quality: past the first run's pop-ups (the
// policy, the guide; the day's gift was taken today), as the README's picture shows it.
void BM_ReturningMenuFrame(benchmark::State& state) {
    const std::string script = "pref set Tutorial string Done\npref set HasLogin int 0\npref set LoginDayTime string " +
                               eng::toLocalIsoText(std::chrono::system_clock::now()) +
                               "\npref set PolicyAgreed float 1\nwait 2\nscene Main\nwait 3\nexpect active MainMenu\n";
    gameFrames(state, "BM_ReturningMenuFrame", script.c_str(), std::nullopt);
}
BENCHMARK(BM_ReturningMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

constexpr const char* kMission = R"(wait 2
pref set GPSeason string Glasgow
pref set GPSeries string Primary
pref set GlasgowPrimary_Level int 2
pref set GlasgowPrimary_LevelComp int 3
scene GamePlay
wait 1
)";

// Argument 1 with the sun's shadows, 0 without: what the shadows cost.
void BM_MissionFrame(benchmark::State& state) {
    gameFrames(state, "BM_MissionFrame/" + std::to_string(state.range(0)), kMission, state.range(0) != 0);
}
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMillisecond)->Iterations(300)->Arg(1)->Arg(0);

// The mission at a graphics quality (see qualityChoice).
void BM_MissionFrameAtQuality(benchmark::State& state) {
    gameFrames(state, "BM_MissionFrameAtQuality/" + std::to_string(state.range(0)),
               (qualityChoice(state.range(0)) + kMission).c_str(), std::nullopt);
}
BENCHMARK(BM_MissionFrameAtQuality)->Unit(benchmark::kMillisecond)->Iterations(300)->Arg(0)->Arg(1)->Arg(3);

}  // namespace

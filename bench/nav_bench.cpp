// Navigation costs on a mission-sized level: a 200 x 200 yard with 100 buildings.
//   building its mesh, loading it back from the cache, planning a path across it, sampling the
//   nearest mesh point, and one frame of 100 walking agents (and of 1000 idle ones).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/NavMeshCache.hpp"
#include "engine/nav/Navigation.hpp"

namespace {

using eng::Vec3;

// Buildings stand on a 10 x 10 grid, 20 apart, centred on x, z = -90 .. 90; the streets between them
// run along x, z = -80, -60, ... 80.
eng::NavMeshGeometry city() {
    eng::NavMeshGeometry g;
    g.addGroundQuad({0, 0, 0}, 200, 200);
    // The seed is fixed, so every call in a run yields the same buildings, and the build, load,
    // path and walking figures all describe one city.
    std::mt19937 draw(7);
    std::uniform_real_distribution<float> footprint(6, 12), height(4, 20), yaw(0, 30);
    for (int i = 0; i < 10; ++i)
        for (int k = 0; k < 10; ++k) {
            const float h = height(draw);
            // The centre is lifted by half the height so that the base rests on the ground at y =
            // 0. A side is under 12, so no corner lies further than 6 * 1.42, about 8.5, from the
            // centre, whatever the yaw; the street lines are 10 away and stay open.
            g.addBox({-90 + 20.f * float(i), h * 0.5f, -90 + 20.f * float(k)}, {footprint(draw), h, footprint(draw)},
                     yaw(draw));
        }
    return g;
}

// Built on the first call and shared from then on. Callers fetch it before their timed loops, so
// the build never counts in their figures.
std::shared_ptr<const eng::NavMesh> cityMesh() {
    static auto mesh = std::make_shared<const eng::NavMesh>(eng::NavMesh::build(city(), {}));
    return mesh;
}

// Street 0 gives -80 and street 8 gives 80. The two axes are drawn separately, so two calls can
// return the same crossing.
Vec3 streetCrossing(std::mt19937& draw) {
    std::uniform_int_distribution<int> street(0, 8);
    return {-80 + 20.f * float(street(draw)), 0, -80 + 20.f * float(street(draw))};
}

void BM_BuildCityMesh(benchmark::State& state) {
    const auto geometry = city();
    int polygons = 0, tiles = 0;
    for (auto _ : state) {
        auto mesh = eng::NavMesh::build(geometry, {});
        polygons = mesh.polygonCount();
        tiles = mesh.tileCount();
        benchmark::DoNotOptimize(polygons);
    }
    state.counters["polygons"] = polygons;
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_BuildCityMesh)->Unit(benchmark::kMillisecond);

void BM_LoadCityMeshFromCache(benchmark::State& state) {
    // The process id keeps two benches running at once out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("longshot-navbench-" + std::to_string(::getpid()));
    const auto geometry = city();
    const eng::NavMeshCache cache(dir);
    // Fills the cache before timing starts; without it the first timed call would have to build
    // the mesh.
    cache.loadOrBuild(geometry, {});
    for (auto _ : state) {
        auto load = cache.loadOrBuild(geometry, {});
        // A rebuild would be timed as if it were a load, so it is reported as an error instead.
        if (load.source != eng::NavMeshSource::Cache) state.SkipWithError("the cache was not used");
        benchmark::DoNotOptimize(load.mesh.polygonCount());
    }
    // The size has to be read before the directory is removed.
    state.counters["file_bytes"] = double(std::filesystem::file_size(cache.fileFor(eng::NavMeshCache::keyOf(geometry, {}))));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadCityMeshFromCache)->Unit(benchmark::kMillisecond);

void BM_PlanPathAcrossCity(benchmark::State& state) {
    eng::Application app;
    auto& nav = eng::Navigation::of(app);
    nav.setMesh(cityMesh());
    auto& o = app.createObject("walker");
    o.transform().setPosition({-80, 0, -80});
    auto& agent = o.addComponent<eng::NavMeshAgent>();
    // No frame runs here, so the agent stays at its corner and every plan starts there. Targets
    // alternate between the far corner, about 226 away in a straight line, and one about 161 away;
    // the time is the average of both.
    bool far = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(agent.setDestination(far ? Vec3(80, 0, 80) : Vec3(-60, 0, 80)));
        far = !far;
    }
}
BENCHMARK(BM_PlanPathAcrossCity)->Unit(benchmark::kMicrosecond);

void BM_NearestMeshPoint(benchmark::State& state) {
    eng::Application app;
    auto& nav = eng::Navigation::of(app);
    nav.setMesh(cityMesh());
    std::mt19937 draw(3);
    std::uniform_real_distribution<float> coord(-100, 100);
    const float reach = float(state.range(0));
    // Drawing the two coordinates is part of the measured time.
    for (auto _ : state) benchmark::DoNotOptimize(nav.nearestPointOrInfinity({coord(draw), 1, coord(draw)}, reach));
}
BENCHMARK(BM_NearestMeshPoint)->Arg(5)->Arg(30)->Unit(benchmark::kMicrosecond);

// One frame with 100 agents walking between street crossings; each that arrives is sent on.
void BM_HundredAgentsWalking(benchmark::State& state) {
    eng::Application app;
    auto& nav = eng::Navigation::of(app);
    nav.setMesh(cityMesh());
    std::mt19937 draw(11);
    std::vector<eng::NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        auto& o = app.createObject("walker" + std::to_string(i));
        o.transform().setPosition(streetCrossing(draw));
        auto& agent = o.addComponent<eng::NavMeshAgent>();
        // At 4 units a second a frame covers about 0.07, so a 20-unit block takes some 300 frames.
        agent.speed = 4;
        agent.setDestination(streetCrossing(draw));
        agents.push_back(&agent);
    }
    long moving = 0;
    for (auto _ : state) {
        app.frame(1.f / 60.f);
        // Sending arrived agents on and counting the moving ones stay outside the frame's time.
        state.PauseTiming();
        for (auto* a : agents) {
            if (a->remainingDistance() <= 0.1f) a->setDestination(streetCrossing(draw));
            moving += glm::length(a->velocity()) > 0 ? 1 : 0;
        }
        state.ResumeTiming();
    }
    // Averaged over the iterations: how many of the 100 agents moved in a typical frame. A low
    // value means the benchmark timed standing agents.
    state.counters["moving_agents"] = benchmark::Counter(double(moving), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HundredAgentsWalking)->Unit(benchmark::kMicrosecond);

// One frame with 1000 agents standing still: half without a path, half stopped on theirs.
void BM_ThousandIdleAgents(benchmark::State& state) {
    eng::Application app;
    auto& nav = eng::Navigation::of(app);
    nav.setMesh(cityMesh());
    std::mt19937 draw(5);
    for (int i = 0; i < 1000; ++i) {
        auto& o = app.createObject("idler" + std::to_string(i));
        o.transform().setPosition(streetCrossing(draw));
        auto& agent = o.addComponent<eng::NavMeshAgent>();
        // Odd numbers get a destination and are then stopped; even ones never receive one.
        if (i % 2) {
            agent.setDestination(streetCrossing(draw));
            agent.setIsStopped(true);
        }
    }
    // One untimed frame first, so that work done only on the agents' first frame stays out of the
    // figure.
    app.frame(1.f / 60.f);
    for (auto _ : state) app.frame(1.f / 60.f);
}
BENCHMARK(BM_ThousandIdleAgents)->Unit(benchmark::kMicrosecond);

}  // namespace

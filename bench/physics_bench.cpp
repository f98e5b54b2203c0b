// Cost of the physics: one step with 200 moving bodies among buildings, and a frame's worth of weapon
// and sight rays (1,000) across a 200 x 200 level with 100 buildings.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace {

using eng::Vec3;

// A 200 x 200 ground mesh and 100 buildings on a 10 x 10 grid, as boxes or as triangle meshes.
void buildLevel(eng::Application& app, bool meshBuildings) {
    auto& ground = app.createObject("Ground");
    ground.addComponent<eng::MeshCollider>().setMesh(
        {{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}}, {0, 1, 2, 0, 2, 3});
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> height(6, 30);
    for (int i = 0; i < 100; ++i) {
        Vec3 size{10, height(rng), 10};
        Vec3 at{-90 + 20.f * float(i % 10), size.y / 2, -90 + 20.f * float(i / 10)};
        auto& b = app.createObject("Building" + std::to_string(i));
        b.transform().setPosition(at);
        if (!meshBuildings) {
            b.addComponent<eng::BoxCollider>().size = size;
            continue;
        }
        Vec3 h = size / 2.f;
        std::vector<Vec3> v;
        for (int k = 0; k < 8; ++k) v.push_back({k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z});
        b.addComponent<eng::MeshCollider>().setMesh(
            v, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
    }
}

// One physics step with 200 boxes and balls falling between the buildings and piling up. Every
// 100 steps they are lifted back up, so most of them are moving most of the time.
void BM_StepWith200Bodies(benchmark::State& state) {
    eng::Application app;
    auto& world = eng::PhysicsWorld::of(app);
    buildLevel(app, false);
    std::vector<eng::GameObject*> bodies;
    for (int i = 0; i < 200; ++i) {
        auto& o = app.createObject("Body" + std::to_string(i));
        o.transform().setPosition({-95 + float(i % 20) * 0.9f, 2 + float(i / 20) * 1.2f, -4});
        if (i % 2)
            o.addComponent<eng::BoxCollider>().size = Vec3(0.8f);
        else
            o.addComponent<eng::SphereCollider>().radius = 0.4f;
        o.addComponent<eng::Rigidbody>();
        bodies.push_back(&o);
    }
    long steps = 0;
    for (auto _ : state) {
        if (++steps % 100 == 0)
            for (size_t i = 0; i < bodies.size(); ++i)
                bodies[i]->transform().setPosition({-95 + float(i % 20) * 0.9f, 2 + float(i / 20) * 1.2f, -4});
        world.fixedStep(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_StepWith200Bodies)->Unit(benchmark::kMicrosecond);

// 1,000 rays of up to 300 units from eye height in random directions: one frame of a busy mission.
void BM_ThousandRaysAcrossTheLevel(benchmark::State& state) {
    eng::Application app;
    auto& world = eng::PhysicsWorld::of(app);
    buildLevel(app, state.range(0) != 0);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-100, 100), dir(-1, 1);
    std::vector<std::pair<Vec3, Vec3>> rays;
    for (int i = 0; i < 1000; ++i) rays.push_back({{coord(rng), 1.7f, coord(rng)}, {dir(rng), dir(rng) * 0.3f, dir(rng)}});
    world.syncTransforms();
    long hits = 0;
    for (auto _ : state) {
        for (auto& [origin, direction] : rays)
            if (world.raycast(origin, direction, 300)) ++hits;
        world.lateUpdate();  // a new frame: the first ray of the next one syncs again
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandRaysAcrossTheLevel)->ArgName("meshBuildings")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

// Cost of the frame loop: many live components, many waiting routines.
#include <benchmark/benchmark.h>

#include "engine/core/Application.hpp"

namespace {

struct Spinner : eng::Component {
    float angle = 0;
    void Update() override { angle += time().deltaTime; }
};

struct Sleeper : eng::Component {
    int wakes = 0;
    eng::Routine nap() {
        for (;;) {
            co_await eng::nextFrame();
            ++wakes;
        }
    }
    eng::Routine longNap() {
        co_await eng::wait(1e9f);
    }
};

// One frame with N components that all update, spread over N / 10 objects.
void BM_FrameWithComponents(benchmark::State& state) {
    eng::Application app;
    const int n = int(state.range(0));
    for (int i = 0; i < n / 10; ++i) {
        auto& o = app.createObject("o" + std::to_string(i));
        for (int k = 0; k < 10; ++k) o.addComponent<Spinner>();
    }
    app.frame();
    for (auto _ : state) app.frame();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000);

// One frame in which N routines each resume once.
void BM_ResumeWaitingRoutines(benchmark::State& state) {
    eng::Application app;
    const int n = int(state.range(0));
    auto& s = app.createObject("s").addComponent<Sleeper>();
    for (int i = 0; i < n; ++i) s.startRoutine(s.nap());
    app.frame();
    for (auto _ : state) app.frame();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000);

// One frame in which N routines wait on a long game-time wait and none resumes.
void BM_IdleWaitingRoutines(benchmark::State& state) {
    eng::Application app;
    const int n = int(state.range(0));
    auto& s = app.createObject("s").addComponent<Sleeper>();
    for (int i = 0; i < n; ++i) s.startRoutine(s.longNap());
    app.frame();
    for (auto _ : state) app.frame();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_IdleWaitingRoutines)->Arg(10000);

}  // namespace

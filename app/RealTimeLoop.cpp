#include "app/RealTimeLoop.hpp"

#include <chrono>
#include <thread>

#include "app/StopSignals.hpp"

namespace longshot {
namespace {

constexpr int kFramesPerSecond = 60;

}  // namespace

long runRealTime(eng::Application& app) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kFrame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kFramesPerSecond));
    // Behind by more than this (a stall, a suspended process), the loop starts afresh instead of
    // running the missed frames back to back.
    constexpr auto kMaxLag = kFrame * 10;

    StopSignals signals;
    long frames = 0;
    auto deadline = Clock::now();
    while (!app.quitRequested()) {
        if (StopSignals::requested()) {
            app.quit();
            break;
        }
        app.frame(1.f / kFramesPerSecond);
        ++frames;
        deadline += kFrame;
        const auto now = Clock::now();
        if (now - deadline > kMaxLag) deadline = now;
        std::this_thread::sleep_until(deadline);
    }
    return frames;
}

}  // namespace longshot

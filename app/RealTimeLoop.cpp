#include "app/RealTimeLoop.hpp"

#include <chrono>
#include <csignal>
#include <thread>

namespace longshot {
namespace {

constexpr int kFramesPerSecond = 60;

volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void requestStop(int) { g_stopRequested = 1; }

// Installs the stop handlers for the loop's lifetime and restores the previous ones after.
class StopSignals {
public:
    StopSignals() {
        g_stopRequested = 0;
        struct sigaction action {};
        action.sa_handler = requestStop;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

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
        if (g_stopRequested) {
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

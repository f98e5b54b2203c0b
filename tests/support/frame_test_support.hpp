#pragma once
// Helpers for tests of timed behaviour: run the frame loop for a while at 60 frames a second.
#include <cmath>
#include <functional>

#include "engine/core/Application.hpp"

namespace frametest {

inline constexpr float kFrame = 1.f / 60.f;

inline int framesFor(float seconds) { return int(std::lround(seconds / kFrame)); }

inline void run(eng::Application& app, float seconds) {
    for (int i = 0, n = framesFor(seconds); i < n; ++i) app.frame(kFrame);
}

// Runs frames until `done` holds and returns the seconds of game time that took, or -1 after `limit`.
inline float secondsUntil(eng::Application& app, const std::function<bool()>& done, float limit = 30.f) {
    double start = app.time().time;
    for (int i = 0, n = framesFor(limit); i < n; ++i) {
        app.frame(kFrame);
        if (done()) return float(app.time().time - start);
    }
    return -1;
}

}  // namespace frametest

#pragma once
// The run configuration of every test that plays: one fixed seed for the run's random draws (the
// riflemen's timing, the guns' spread, the autopilot's reactions), so a failure replays exactly.

#include <cstdint>

#include "engine/core/Application.hpp"

namespace longshot::test {

inline constexpr std::uint64_t kTestSeed = 20261225;

inline eng::AppConfig seededConfig(eng::AppConfig config = {}) {
    if (!config.seed) config.seed = kTestSeed;
    return config;
}

}  // namespace longshot::test

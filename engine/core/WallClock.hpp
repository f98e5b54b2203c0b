#pragma once
// The wall clock. Countdowns that must survive restarts (daily mission, free cash, login gift) read the
// time of day here, never from the system directly, so a test or script can start the clock at any
// moment (--now) and move it forward (the script's `clock +SECONDS`).

#include <chrono>
#include <optional>

namespace eng {

using WallTime = std::chrono::system_clock::time_point;

class WallClock {
public:
    // The real clock, plus any manual advance.
    WallClock() = default;
    // A fixed clock that starts at `start` and advances only with the frames and manual advances.
    explicit WallClock(WallTime start) : fixedNow_(start) {}

    WallTime now() const {
        if (fixedNow_) return *fixedNow_ + offset_;
        return std::chrono::time_point_cast<WallTime::duration>(std::chrono::system_clock::now() + offset_);
    }
    void advance(std::chrono::duration<double> d) {
        offset_ += std::chrono::duration_cast<WallTime::duration>(d);
    }
    // Called once per frame with the real frame time; only a fixed clock needs it.
    void tick(double realSeconds) {
        if (fixedNow_) *fixedNow_ += std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(realSeconds));
    }
    bool isFixed() const { return fixedNow_.has_value(); }

private:
    std::optional<WallTime> fixedNow_;
    WallTime::duration offset_{0};
};

}  // namespace eng

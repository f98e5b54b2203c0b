#pragma once
// The shots the screen shows for a moment: a flash where a gun fired and a tracer along each bullet.
// Whatever fires rays (the kit's guns) publishes each shot here; the window's renderer draws the ones
// younger than its flash and tracer times. Plain data, kept in the run's state for a second at most, so
// headless runs hold it too and tests can read it.

#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Math.hpp"

namespace eng {

struct ShotTrail {
    double time = 0;         // game time of the shot
    Vec3 origin{0};          // where its rays left (the shooter's view)
    Vec3 aim{0, 0, 1};       // the direction it was aimed along
    std::vector<Vec3> ends;  // where each ray met something; none: it flew `range` along `aim`
    float range = 0;
    bool flashInView = false;  // the shooter's gun, held in view, shows the flash on its own muzzle
};

class ShotTrails {
public:
    // How long a shot stays in the list: well past any flash or tracer.
    static constexpr double kKeepSeconds = 1;

    // Adds a shot and forgets those older than kKeepSeconds before it (or later than it: a new run).
    void add(ShotTrail shot);
    const std::vector<ShotTrail>& recent() const { return shots_; }

    static ShotTrails& of(Application& app) { return app.runState<ShotTrails>(); }

private:
    std::vector<ShotTrail> shots_;
};

}  // namespace eng

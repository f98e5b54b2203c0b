/*
 * Keeps a short list of fired shots, pruned against each new shot's own time before it joins.
 */
#include "engine/effects/ShotTrails.hpp"

#include <algorithm>

namespace eng {

void ShotTrails::add(ShotTrail shot) {
    const double now = shot.time;
    std::erase_if(shots_, [now](const ShotTrail& s) { return s.time < now - kKeepSeconds || s.time > now; });
    shots_.push_back(std::move(shot));
}

}  // namespace eng

#pragma once
// The hit marker: shown for a moment each time one of the player's shots or blasts reaches something
// that takes damage. The HUD reads visible(). It counts real time, so it fades also in slow motion.

#include <limits>

#include "engine/core/Component.hpp"

namespace eng::fps {

class HitMarker : public Component {
public:
    float showSeconds = 0.3f;

    void show();
    bool visible() const;
    int hits() const { return hits_; }

private:
    double shownAt_ = -std::numeric_limits<double>::infinity();
    int hits_ = 0;
};

}  // namespace eng::fps

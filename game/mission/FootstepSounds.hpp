#pragma once
// Footsteps: one footfall every stride its object walks over the ground, sounding of what lies under
// the feet (stone, metal, earth; snow in the snow season, whatever the ground is). A jump of more than
// a few metres in one frame (placed at a firing position) is no walk. On the player's body: heard as
// his own, in both ears.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

class FootstepSounds : public eng::Component {
public:
    static constexpr float kStrideMetres = 0.8f;
    static constexpr float kJumpMetres = 3;  // farther in one frame: moved, not walked
    float volume = 0.45f;

    void Start() override;
    void LateUpdate() override;

    // The footfall's clip for what lies under `feet` now.
    StepSound stepUnder(const eng::Vec3& feet);

private:
    eng::Vec3 last_{0};
    float walked_ = 0;
    bool snow_ = false;
};

}  // namespace game

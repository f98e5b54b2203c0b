/*
 * Adds up the ground distance its object covers each frame and plays one footfall per stride, its
 * clip chosen by a ray down to the surface below. Start has to run first: it gives the starting
 * position and reads the season, which is not looked up again.
 */
#include "game/mission/FootstepSounds.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/core/Application.hpp"
#include "engine/physics/Layers.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/mission/SurfaceSounds.hpp"
#include "game/services/SoundChoices.hpp"

namespace game {

namespace {
constexpr float kProbeRise = 0.5f;   // the ground is looked for from this far above the feet
constexpr float kProbeDepth = 2.5f;  // ... down to this far below them
}  // namespace

void FootstepSounds::Start() {
    last_ = transform().position();
    snow_ = prefs().getString("GPSeason") == "Snow";
}

StepSound FootstepSounds::stepUnder(const eng::Vec3& feet) {
    if (snow_) return StepSound::Snow;
    auto hit = eng::PhysicsWorld::of(app()).raycast(feet + eng::kUp * kProbeRise, -eng::kUp, kProbeRise + kProbeDepth,
                                                     eng::layerBit(eng::kDefaultLayer), eng::QueryTriggers::Ignore,
                                                     &gameObject());
    // With nothing under the feet the step sounds as on concrete.
    return stepOn(hit && hit->object ? surfaceOf(*hit->object) : Surface::Concrete);
}

void FootstepSounds::LateUpdate() {
    const eng::Vec3 now = transform().position();
    // Height is left out, so falling or rising straight up makes no steps.
    const float moved = glm::length(eng::Vec2(now.x - last_.x, now.z - last_.z));
    last_ = now;
    if (moved > kJumpMetres) {
        walked_ = 0;
        return;
    }
    walked_ += moved;
    if (walked_ < kStrideMetres) return;
    // The remainder carries over: 0.85 m walked leaves 0.05 for the next stride. A frame plays one
    // footfall at most.
    walked_ -= kStrideMetres;
    const eng::AudioClipPtr& clip = SoundBank::of(app()).steps[size_t(stepUnder(now))];
    if (clip) eng::Audio::of(app()).playClipAtPoint(clip, now, volume);
}

}  // namespace game

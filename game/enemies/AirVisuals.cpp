/*
 * Turns a helicopter's rotors and folds a landed parachute, a little each frame in proportion to
 * deltaTime. Each component keeps one fraction that runs a single way, so neither the wind-down
 * nor the fold reverses.
 */
#include "game/enemies/AirVisuals.hpp"

#include <algorithm>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "game/enemies/HeliAIController.hpp"

namespace game {

namespace {

constexpr float kWindDownSeconds = 2.5f;  // a falling helicopter's rotors stop in this time

void turn(eng::GameObject* object, float degrees, const eng::Vec3& axis) {
    if (!object) return;
    eng::Transform& t = object->transform();
    // Multiplying on the right turns the object about its own axis, however its parent is tilted.
    t.setLocalRotation(t.localRotation() * eng::angleAxis(degrees, axis));
}

}  // namespace

void HeliRotors::Update() {
    const float dt = time().deltaTime;
    if (heli && heli->engine.isDestory) spin_ = std::max(0.f, spin_ - dt / kWindDownSeconds);
    turn(mainRotor.get(), mainDegreesPerSecond * spin_ * dt, eng::kUp);
    turn(tailRotor.get(), tailDegreesPerSecond * spin_ * dt, eng::Vec3(1, 0, 0));
    if (rotorSound) rotorSound->pitch = 0.4f + 0.6f * spin_;
}

void ParachuteFold::Update() {
    if (!parachuteAnim || !parachuteAnim->enabled() || folded_ >= 1) return;
    folded_ = std::min(1.f, folded_ + time().deltaTime / foldSeconds);
    if (canopy) {
        // The canopy sinks and flattens onto the diver's back, then is packed away.
        const float open = 1 - folded_;
        // Height shrinks with the square, so a half-open canopy is 0.5 wide but 0.25 high; the
        // 0.05 floor keeps the scale above zero.
        canopy->transform().setLocalScale({std::max(0.05f, open), std::max(0.05f, open * open), std::max(0.05f, open)});
    }
    if (folded_ >= 1) gameObject().setActive(false);
}

}  // namespace game

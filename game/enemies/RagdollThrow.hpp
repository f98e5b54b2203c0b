#pragma once
// How a dead man's ragdoll leaves his feet: thrown along the last hit's way (the head first after a
// headshot, the chest otherwise), and after a headshot the headgear flies off on its own.

#include "engine/core/GameObject.hpp"

namespace game {

// `direction` is the way the killing hit travelled (zero: he falls backwards, away from his front).
// A ragdoll without an eng::Ragdoll is left alone.
void throwRagdoll(eng::GameObject& ragdoll, eng::Vec3 direction, bool headShot);

}  // namespace game

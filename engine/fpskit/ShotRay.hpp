#pragma once
// One bullet: a ray from the view against the world's geometry and the hit-zone layer (never the
// movement capsules, so it stops at a wall but reaches the hit zones inside a character), and the
// delivery of its damage to whatever it reached.

#include <optional>

#include "engine/core/Application.hpp"
#include "engine/physics/Collision.hpp"

namespace eng::fps {

struct ShotDamage {
    float damage = 0;
    Vec3 direction{0, 0, 1};   // the way the bullet travelled
    Vec3 origin{0};            // where it left (the view)
    GameObject* attacker = nullptr;  // the shooter's root
    bool byPlayer = true;
    float impactForce = 0;     // impulse given to a rigid body it hits
};

// The nearest thing a shot from `origin` along `direction` meets within `range`, skipping the
// shooter's own tree. Triggers are passed through.
std::optional<RaycastHit> castShot(Application& app, const Vec3& origin, const Vec3& direction, float range,
                                   const GameObject* shooter);

// Hands the bullet to the first object from the hit object upward that takes damage: its
// DamageReceivers get ApplyDamage (not an explosion), its HitReceivers damageHit with what the bullet
// is worth to them. Pushes a rigid body it hit. Returns whether anything took the damage.
bool deliverShot(const RaycastHit& hit, const ShotDamage& shot);

}  // namespace eng::fps

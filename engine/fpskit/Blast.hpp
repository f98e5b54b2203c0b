#pragma once
// An explosion: everything within `radius` of the centre takes damage and is pushed.
//
// Damage falls off linearly with distance, from the full `damage` at the centre to half of it at the
// radius; nothing beyond the radius is touched. The distance is measured from the centre to the centre
// of the collider that was reached. Walls shield: a receiver whose collider centre is hidden from the
// blast's centre by level geometry takes nothing. The one who set the blast off (`attacker`) is never
// hurt by it.
//
// What is reached, once per blast each:
//   - every DamageReceiver (hit zones, helicopters): ApplyDamage with isExplosion true; the hit zones of
//     one character each take their share;
//   - every HitReceiver (ground enemies, cars): damageHit with the damage at it;
//   - a player's body: applyDamage with the damage at it, the attacker given;
//   - every moving rigid body: an impulse away from the centre, `force` at the centre, falling off alike.

#include <vector>

#include "engine/core/Application.hpp"

namespace eng::fps {

struct Blast {
    Vec3 center{0};
    float radius = 5;
    float damage = 100;
    float force = 10;
    GameObject* attacker = nullptr;  // the root of who set it off
    bool byPlayer = false;
};

struct BlastReport {
    int receiversReached = 0;         // receivers (of either kind) and player bodies that took damage
    std::vector<GameObject*> damaged; // their objects, in the order they were reached
};

// Damage (or force) `full` at `distance` from the centre of a blast of `radius`; 0 beyond it.
float blastShareAt(float full, float distance, float radius);

BlastReport explode(Application& app, const Blast& blast);

}  // namespace eng::fps

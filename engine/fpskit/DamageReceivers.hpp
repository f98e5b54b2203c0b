#pragma once
// What the game's components implement to take the kit's damage. They are mix-ins: a game component
// derives from eng::Component and from one of these, and the kit finds it with getComponent.
//
// A shot or a blast looks for a receiver on the object it reached and, failing that, on the nearest
// object above it; at that object it calls every receiver kind the object carries.

#include "engine/core/Math.hpp"

namespace eng {
class GameObject;
}

namespace eng::fps {

// Hit zones and helicopters.
class DamageReceiver {
public:
    virtual ~DamageReceiver() = default;
    // `attackDir` is the direction the damage travelled, `attackerPos` where it came from (the view of
    // the weapon, or the centre of a blast), `attacker` the root of whoever caused it (may be null).
    virtual void ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, GameObject* attacker, bool isPlayer,
                             bool isExplosion) = 0;
};

// Ground enemies and cars: they take a bare amount.
class HitReceiver {
public:
    virtual ~HitReceiver() = default;
    virtual void damageHit(float damage) = 0;
    // What one bullet of a weapon dealing `weaponDamage` is worth to this receiver (a car counts every
    // bullet the same). Blasts do not ask: they pass their damage at the receiver.
    virtual float bulletDamage(float weaponDamage) const { return weaponDamage; }
};

}  // namespace eng::fps

#pragma once
// The enemies' projectiles and the ragdolls they leave.
//
// bulletNormal: a plain physics bullet from a rifleman; it flies straight (no gravity) and hurts the
// player's body on contact. Brio_BulletMover: an accelerating projectile that hurts whatever carries one
// of its target tags (the player's body, a helicopter, an enemy hit zone) and leaves an impact effect.
// RagDollManager: removes a ragdoll after a while, and its box collider sooner.

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng {
struct Collision;
}  // namespace eng

namespace game {

class bulletNormal : public eng::Component {
public:
    eng::Vec3 initialVelocity{0};   // world space, worked out at start
    float MuzzleVelocity = 200;     // units per second
    float LifeTime = 2;             // seconds before the bullet goes
    float Damage = 5;               // to the player's body on contact
    eng::Ref<eng::Rigidbody> rig;   // the object's own body when not set

    void Start() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

private:
    eng::Vec3 origin_{0};  // where it left: the HUD shows the player where a hit came from
};

class Brio_BulletMover : public eng::Component {
public:
    int Lifetime = 5;        // seconds; the templates set their own
    float Speed = 80;        // units per second, now
    float SpeedMax = 80;
    float SpeedMult = 1;     // units per second squared
    float damage = 0;        // the templates set it
    eng::Ref<eng::GameObject> hitEffect;   // template of the impact effect
    std::vector<std::string> targetTag;    // tags of what it hurts

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

private:
    eng::GameObject* spawnEffect(const eng::Vec3& position);

    bool spent_ = false;  // the first contact ends the projectile; others in the same step are ignored
    eng::Vec3 origin_{0};  // where it left
    bool effectFaultLogged_ = false;
};

class RagDollManager : public eng::Component {
public:
    bool isDestroy = true;
    float destroyTime = 5;   // seconds the ragdoll lies there

    void Start() override;

private:
    void removeBoxCollider();

    eng::Ref<eng::BoxCollider> box_;
};

}  // namespace game

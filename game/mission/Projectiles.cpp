/*
 * Flies the enemies' projectiles, applies their damage on contact and clears away ragdolls. Both
 * projectiles note their starting position for the player's body to receive with the damage, and
 * schedule their own destruction so that a miss does not stay in the scene. bulletNormal sets its
 * velocity once, while Brio_BulletMover sets it again in each physics step.
 */
#include "game/mission/Projectiles.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/physics/Collision.hpp"
#include "game/mission/Vorm_DamageManager.hpp"

namespace game {

namespace {

constexpr float kHitEffectLife = 3;       // seconds an impact effect stays
constexpr float kRagdollColliderLife = 1;  // the ragdoll's box collider goes before the body settles

// A helicopter takes damage as a receiver of its own; hit zones route theirs to the enemy.
eng::fps::DamageReceiver* helicopterOn(const eng::GameObject& object) {
    // A hit zone can turn up among the damage receivers too, so the cast filters those out and the
    // first other receiver is taken as the helicopter.
    for (auto* receiver : object.getComponents<eng::fps::DamageReceiver>())
        if (!dynamic_cast<Vorm_DamageManager*>(receiver)) return receiver;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// bulletNormal

void bulletNormal::Start() {
    origin_ = transform().position();
    initialVelocity = transform().forward() * MuzzleVelocity;
    // Scheduled before the Rigidbody check, so a bullet without a body is removed as well.
    app().destroy(gameObject(), LifeTime);
    if (!rig) rig = gameObject().getComponent<eng::Rigidbody>();
    if (!rig) {
        eng::logWarning("bulletNormal on {}: no Rigidbody (rig)", name());
        return;
    }
    rig->setMass(1);
    // With neither drag nor gravity the speed holds: 200 units per second for 2 s gives a reach of
    // 400 units.
    rig->setDrag(0);
    rig->setAngularDrag(0);
    // Enemy bullets fly straight at the head they were aimed at.
    rig->setUseGravity(false);
    rig->setVelocity(initialVelocity);
    // The dot product is the squared length; a zero velocity has no direction, and normalizing it
    // would give NaN.
    if (glm::dot(initialVelocity, initialVelocity) > 0) {
        eng::Vec3 dir = glm::normalize(initialVelocity);
        // 0.9999 is the cosine of about 0.8 degrees: a bullet that already faces its flight this
        // closely is not turned.
        if (glm::dot(dir, transform().forward()) < 0.9999f) transform().lookAt(transform().position() + dir);
    }
}

void bulletNormal::OnCollisionEnter(const eng::Collision& collision) {
    eng::GameObject* hit = collision.gameObject;
    if (hit) {
        eng::logMessage("{}", hit->name);
        if (hit->compareTag("Player"))
            if (auto* body = hit->getComponent<eng::fps::PlayerBody>())
                body->applyDamage(Damage, nullptr, false, origin_);
    }
    // Whatever it touched, the bullet is spent.
    gameObject().setActive(false);
}

// ---------------------------------------------------------------------------------------------------
// Brio_BulletMover

void Brio_BulletMover::Start() {
    origin_ = transform().position();
    app().destroy(gameObject(), float(Lifetime));
}

void Brio_BulletMover::FixedUpdate() {
    auto* body = gameObject().getComponent<eng::Rigidbody>();
    if (!body) return;
    // The gain is per second, scaled to the step: from 40 with SpeedMult 100 and a step of 0.02 s
    // the speed becomes 42. With the default 80 for both speeds nothing is added.
    if (Speed < SpeedMax) Speed = std::min(SpeedMax, Speed + SpeedMult * time().fixedDeltaTime);
    // Setting the whole velocity each step overrides what gravity or drag did to it and keeps the
    // flight along the object's forward.
    body->setVelocity(transform().forward() * Speed);
}

// Returns null when no template is set, so callers test the result before they parent the effect.
eng::GameObject* Brio_BulletMover::spawnEffect(const eng::Vec3& position) {
    if (!hitEffect) {
        if (!effectFaultLogged_) eng::logWarning("Brio_BulletMover on {}: hitEffect is not set", name());
        effectFaultLogged_ = true;
        return nullptr;
    }
    eng::GameObject& effect = app().instantiate(*hitEffect, position, eng::Quat(1, 0, 0, 0));
    app().destroy(effect, kHitEffectLife);
    return &effect;
}

void Brio_BulletMover::OnCollisionEnter(const eng::Collision& collision) {
    eng::GameObject* hit = collision.gameObject;
    if (spent_ || !hit) return;
    spent_ = true;
    // Held as a Ref because ApplyDamage may destroy the object; the check in the loop relies on it
    // turning null, where a raw pointer would dangle.
    eng::Ref<eng::GameObject> target(hit);
    for (const std::string& tag : targetTag) {
        if (!target) break;  // something the damage set off removed it
        if (target->compareTag(tag)) {
            eng::GameObject* effect = spawnEffect(target->transform().position());
            // The first match wins, so a target takes the damage through one receiver only: the
            // player's body, then a helicopter, then a hit zone.
            if (auto* body = target->getComponent<eng::fps::PlayerBody>()) {
                body->applyDamage(damage, nullptr, false, origin_);
            } else if (auto* heli = helicopterOn(*target)) {
                // A helicopter flies on after the hit, so the effect becomes its child and moves
                // with it.
                if (effect) effect->transform().setParent(target.get());
                heli->ApplyDamage(damage, eng::Vec3(0), eng::Vec3(0), &gameObject(), true, false);
            } else if (auto* zone = target->getComponent<Vorm_DamageManager>()) {
                zone->ApplyDamage(damage, eng::Vec3(0), eng::Vec3(0), &gameObject(), true, false);
            }
        } else {
            eng::logMessage("else here");
            if (eng::GameObject* effect = spawnEffect(transform().position()))
                effect->transform().setParent(target.get());
            eng::logMessage("{} {}", target->name, target->tag);
        }
        app().destroy(gameObject());
    }
}

// ---------------------------------------------------------------------------------------------------
// RagDollManager

void RagDollManager::Start() {
    if (isDestroy) app().destroy(gameObject(), destroyTime);
    box_ = gameObject().getComponent<eng::BoxCollider>();
    // Independent of isDestroy: a ragdoll that is kept still loses its box collider after a
    // second.
    if (box_) invoke(&RagDollManager::removeBoxCollider, kRagdollColliderLife);
}

void RagDollManager::removeBoxCollider() {
    if (box_) app().destroy(*box_);
}

}  // namespace game

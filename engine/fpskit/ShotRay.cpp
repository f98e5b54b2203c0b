/*
 * Finds what a shot meets and hands over its damage, as two separate calls so that delivery can
 * happen later than the cast. deliverShot works from the stored hit and shot data alone and casts
 * no new ray.
 */
#include "engine/fpskit/ShotRay.hpp"

#include "engine/fpskit/DamageReceivers.hpp"
#include "engine/fpskit/KitSettings.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng::fps {

std::optional<RaycastHit> castShot(Application& app, const Vec3& origin, const Vec3& direction, float range,
                                   const GameObject* shooter) {
    return PhysicsWorld::of(app).raycast(origin, direction, range, KitSettings::of(app).shotMask(),
                                         QueryTriggers::Ignore, shooter);
}

namespace {

bool takesDamage(const GameObject& o) {
    return o.getComponent<DamageReceiver>() != nullptr || o.getComponent<HitReceiver>() != nullptr;
}

}  // namespace

bool deliverShot(const RaycastHit& hit, const ShotDamage& shot) {
    // The push comes before the search for a receiver, so a loose prop moves even when the result
    // is false.
    if (hit.rigidbody && shot.impactForce > 0 && !hit.rigidbody->isKinematic())
        hit.rigidbody->addForce(glm::normalize(shot.direction) * shot.impactForce, ForceMode::Impulse);

    // The climb ends at the nearest object with a receiver, so receivers further up do not get the
    // same hit again.
    GameObject* target = hit.object;
    while (target && !takesDamage(*target)) target = target->parent();
    if (!target) return false;

    // Receivers may destroy things; the object itself stays until the end of the frame.
    for (DamageReceiver* r : target->getComponents<DamageReceiver>())
        r->ApplyDamage(shot.damage, shot.direction, shot.origin, shot.attacker, shot.byPlayer, false);
    for (HitReceiver* r : target->getComponents<HitReceiver>()) r->damageHit(r->bulletDamage(shot.damage));
    return true;
}

}  // namespace eng::fps

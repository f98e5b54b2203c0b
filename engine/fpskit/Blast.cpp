/*
 * Applies one explosion to what a sphere query finds around its centre. Each collider is first
 * tested for cover, then its distance sets the share of force and damage. From the collider the
 * code climbs to the objects that carry receivers, and sets of those already reached keep an
 * object with several colliders from being hit twice. The report gathers what took damage.
 */
#include "engine/fpskit/Blast.hpp"

#include <algorithm>
#include <unordered_set>

#include "engine/fpskit/DamageReceivers.hpp"
#include "engine/fpskit/KitSettings.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng::fps {

namespace {

constexpr float kEdgeShare = 0.5f;  // share of the damage left at the blast's radius

// The shape's offset centre in world space; other collider types fall back to the object's
// position.
Vec3 colliderCenter(const Collider& c) {
    const Transform& t = c.gameObject().transform();
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) return t.transformPoint(b->center);
    if (auto* s = dynamic_cast<const SphereCollider*>(&c)) return t.transformPoint(s->center);
    if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) return t.transformPoint(k->center);
    return t.position();
}

// The first object from `o` upward that carries a receiver kind.
template <class T>
GameObject* holderOf(GameObject* o) {
    while (o && !o->getComponent<T>()) o = o->parent();
    return o;
}

}  // namespace

// Linear from full at the centre to kEdgeShare at the radius, which is itself included: full 100
// and radius 5 give 75 at 2.5 and 50 at 5. The radius test also keeps the division from meeting
// zero.
float blastShareAt(float full, float distance, float radius) {
    if (radius <= 0 || distance > radius) return 0;
    float t = std::clamp(distance / radius, 0.f, 1.f);
    return full * (1 - (1 - kEdgeShare) * t);
}

BlastReport explode(Application& app, const Blast& blast) {
    BlastReport report;
    PhysicsWorld& world = PhysicsWorld::of(app);
    const KitSettings& settings = KitSettings::of(app);
    std::vector<Collider*> touched =
        world.overlapSphere(blast.center, blast.radius, kAllLayers, QueryTriggers::Ignore, blast.attacker);

    // Whether level geometry stands between the centre and the collider's centre. The collider's own
    // body (or object) is left out, so a car's panels do not hide the car.
    auto shielded = [&](const Collider& c, const Vec3& point) {
        Vec3 way = point - blast.center;
        float length = glm::length(way);
        // Too short to give the ray a direction; a collider centred on the blast counts as
        // exposed.
        if (length < 1e-3f) return false;
        const GameObject* self = c.attachedRigidbody() ? &c.attachedRigidbody()->gameObject() : &c.gameObject();
        auto hit = world.raycast(blast.center, way / length, length, settings.groundMask(), QueryTriggers::Ignore, self);
        // The small margin keeps a surface lying right at the target point from counting as cover.
        return hit && hit->distance < length - 1e-3f;
    };

    // Shielded colliders are skipped before these sets are touched, so the first exposed collider
    // decides the share for its body or holder.
    std::unordered_set<const Rigidbody*> pushed;
    std::unordered_set<const GameObject*> damageHolders, hitHolders;
    std::unordered_set<const PlayerBody*> players;
    for (Collider* c : touched) {
        Vec3 at = colliderCenter(*c);
        if (shielded(*c, at)) continue;
        // A large collider can overlap the sphere while its centre lies outside. Clamping gives it
        // the edge share: a centre 7 away from a blast of radius 5 counts as 5, where the raw
        // distance would give 0.
        float distance = std::min(glm::length(at - blast.center), blast.radius);
        Vec3 away = distance > 1e-4f ? glm::normalize(at - blast.center) : kUp;

        if (Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic() && pushed.insert(rb).second)
            rb->addForce(away * blastShareAt(blast.force, distance, blast.radius), ForceMode::Impulse);

        float damage = blastShareAt(blast.damage, distance, blast.radius);
        if (GameObject* h = holderOf<DamageReceiver>(&c->gameObject()); h && damageHolders.insert(h).second) {
            for (DamageReceiver* r : h->getComponents<DamageReceiver>())
                r->ApplyDamage(damage, away, blast.center, blast.attacker, blast.byPlayer, true);
            ++report.receiversReached;
            report.damaged.push_back(h);
        }
        // The receiver kinds are handled independently, so an object carrying two of them is
        // counted twice and appears twice in report.damaged.
        if (GameObject* h = holderOf<HitReceiver>(&c->gameObject()); h && hitHolders.insert(h).second) {
            for (HitReceiver* r : h->getComponents<HitReceiver>()) r->damageHit(damage);
            ++report.receiversReached;
            report.damaged.push_back(h);
        }
        if (PlayerBody* body = c->gameObject().getComponentInParent<PlayerBody>(); body && players.insert(body).second) {
            body->applyDamage(damage, blast.attacker, false, blast.center);
            ++report.receiversReached;
            report.damaged.push_back(&body->gameObject());
        }
    }
    return report;
}

}  // namespace eng::fps

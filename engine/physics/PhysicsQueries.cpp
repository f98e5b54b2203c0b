// Ray and overlap queries of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/BulletWorld.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng {

namespace {

// What a query lets through, collider by collider.
struct QueryFilter {
    // Bit i lets layer i through. A collider on a layer outside 0..31 has no bit, so it is refused
    // even under kAllLayers.
    LayerMask mask;
    QueryTriggers triggers;
    // Null when nothing is to be left out.
    const GameObject* ignore;

    bool accepts(const Collider& c) const {
        if ((layerBit(c.layer()) & mask) == 0) return false;
        if (c.isTrigger && triggers == QueryTriggers::Ignore) return false;
        return !ignore || !c.gameObject().transform().isChildOf(ignore->transform());
    }
    // A first cut by Bullet object, before the shapes are tested. A body's parts are judged one by one.
    bool mayAccept(const btCollisionObject& o) const {
        // A lone collider can be judged right here. A body's object passes whole, since its parts
        // may differ in layer, so the collectors must call accepts again for each part they hit.
        // An object with no owner is refused.
        if (const Collider* c = ownerCollider(o)) return accepts(*c);
        return ownerBody(o) != nullptr;
    }
};

}  // namespace

// Collects ray hits collider by collider: the nearest one, or the nearest of each collider.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const QueryFilter& f, bool all, float length) : filter(f), collectAll(all), length(length) {
        // The exact ray test against boxes and capsules, not the faster one that is off by millimetres.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.mayAccept(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape this index is the child that was hit, which colliderOf matches to
        // the body's parts; -1 means Bullet gave none.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::colliderOf(*r.m_collisionObject, child);
        // Handing back the unchanged fraction keeps the ray at its present length, so a refused
        // collider doesn't hide what lies behind it.
        if (!c || !filter.accepts(*c)) return m_closestHitFraction;
        if (!collectAll && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;

        btVector3 normal = normalInWorld ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.normal = toVec3(normal.normalized());
        // Bullet measures hits as a fraction of the ray: 0.25 on a ray of length 40 is a distance
        // of 10.
        hit.distance = r.m_hitFraction * length;
        hit.collider = c;
        m_collisionObject = r.m_collisionObject;
        if (collectAll) {
            auto same = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider == c; });
            if (same == hits.end())
                hits.push_back(hit);
            else if (hit.distance < same->distance)
                *same = hit;
            return m_closestHitFraction;  // stays 1: keep looking
        }
        // Shortens the ray to this hit, so Bullet can skip whatever lies farther away.
        m_closestHitFraction = r.m_hitFraction;
        hits.assign(1, hit);
        return r.m_hitFraction;
    }

    QueryFilter filter;
    bool collectAll;
    float length;
    // Holds one entry at most unless collectAll is set. The point, object and rigidbody of each
    // hit are filled in by castRay.
    std::vector<RaycastHit> hits;
};

namespace {

std::vector<RaycastHit> castRay(btCollisionWorld& world, const Vec3& origin, const Vec3& direction, float maxDistance,
                                const QueryFilter& filter, bool all) {
    float len2 = glm::dot(direction, direction);
    // Written as negations so that NaN ends here too, along with a zero direction that would
    // divide by zero below.
    if (!(len2 > 0) || !(maxDistance > 0)) return {};
    // Direction may have any length: (0, 0, 5) becomes (0, 0, 1), which keeps maxDistance in world
    // units.
    Vec3 dir = direction / std::sqrt(len2);
    // The collector and the ray's end point must share this capped length, or the fractions would
    // turn into wrong distances.
    float length = std::min(maxDistance, PhysicsWorld::kLongestRay);
    RayCollector collector(filter, all, length);
    world.rayTest(toBt(origin), toBt(origin + dir * length), collector);
    // The collector is never null here, because addSingleResult drops hits without one; the
    // rigidbody may be.
    for (RaycastHit& h : collector.hits) {
        h.point = origin + dir * h.distance;
        h.object = &h.collider->gameObject();
        h.rigidbody = h.collider->attachedRigidbody();
    }
    // Bullet reports hits in no order of distance.
    std::sort(collector.hits.begin(), collector.hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // A member isn't moved implicitly on return, so without std::move the vector would be copied.
    return std::move(collector.hits);
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask layerMask, QueryTriggers triggers, const GameObject* ignore) {
    // A run of queries shares one sync, as syncing clears stale_. Moves still pending on a body
    // are not applied here; they wait for the next step.
    syncIfStale();
    auto hits = castRay(bt_->world, origin, direction, maxDistance, {layerMask, triggers, ignore}, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask layerMask, QueryTriggers triggers,
                                                 const GameObject* ignore) {
    syncIfStale();
    // Gives one hit per collider, nearest first, so a body with two parts on the ray can appear
    // twice.
    return castRay(bt_->world, origin, direction, maxDistance, {layerMask, triggers, ignore}, true);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, LayerMask layerMask,
                                                   QueryTriggers triggers, const GameObject* ignore) {
    syncIfStale();
    if (!(radius > 0)) return {};

    struct Collector : btCollisionWorld::ContactResultCallback {
        Collector(const btCollisionObject& probe, const QueryFilter& f) : probe(probe), filter(f) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.mayAccept(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                                 const btCollisionObjectWrapper* b, int, int indexB) override {
            // Points closer than touching only: Bullet also reports near misses within its margin.
            if (cp.getDistance() > 0) return 0;
            // The probe can arrive on either side. The child index has to come from the other
            // side, the same one as the object.
            bool probeIsA = a->getCollisionObject() == &probe;
            const btCollisionObject& other = *(probeIsA ? b : a)->getCollisionObject();
            Collider* c = PhysicsWorld::colliderOf(other, probeIsA ? indexB : indexA);
            // One collider can yield several contact points, hence the search before adding it.
            if (c && filter.accepts(*c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
            return 0;
        }
        const btCollisionObject& probe;
        // Has to be a copy: the filter passed to the constructor is a temporary that is gone
        // before contactTest runs.
        QueryFilter filter;
        std::vector<Collider*> found;
    };

    // Shape and probe live on the stack and are never added to the world, so there is nothing to
    // remove afterwards; they only have to outlast contactTest.
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    Collector collector(probe, {layerMask, triggers, ignore});
    bt_->world.contactTest(&probe, collector);
    return std::move(collector.found);
}

}  // namespace eng

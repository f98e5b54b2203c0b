// The physics step of PhysicsWorld: Bullet's step, poses back to the transforms, the backstop for fast
// bodies and the contact scan.
#include <optional>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/BulletWorld.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/ContactEvents.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng {

void PhysicsWorld::fixedStep(float dt) {
    sync(true);
    bt_->world.stepSimulation(dt, 0, dt);
    for (Rigidbody* rb : bodies_) stopTunnelling(*rb);
    writeBackPoses();
    // Bullet refreshes bounds before it moves bodies; queries until the next step need them after.
    bt_->world.updateAabbs();
    stale_ = true;
    reportContacts();
}

void PhysicsWorld::writeBackPoses() {
    for (Rigidbody* rb : bodies_) {
        if (rb->kinematic_) continue;
        const btTransform& pose = rb->body_->getWorldTransform();
        if (samePose(pose, toBt(rb->writtenPosition_, rb->writtenRotation_))) continue;
        Transform& t = rb->transform();
        t.setPosition(toVec3(pose.getOrigin()));
        t.setRotation(toQuat(pose.getRotation()));
        rb->writtenPosition_ = t.position();
        rb->writtenRotation_ = t.rotation();
    }
}

// Bullet's continuous collision sweeps a sphere inside the body and can still miss (a body made of
// several parts, a graze at a tiny sphere's edge). As a backstop, a fast body whose part centre crossed
// a solid surface this step is put back against it and the contact is reported.
void PhysicsWorld::stopTunnelling(Rigidbody& rb) {
    if (!rb.continuous_ || rb.kinematic_ || rb.parts_.empty()) return;
    btRigidBody& body = *rb.body_;
    btTransform before = toBt(rb.positionBeforeStep_, rb.rotationBeforeStep_);
    btTransform after = body.getWorldTransform();

    struct Probe : btCollisionWorld::ClosestRayResultCallback {
        Probe(const PhysicsWorld& w, const btRigidBody& b, const btVector3& f, const btVector3& t)
            : ClosestRayResultCallback(f, t), world(w), body(b) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != &body && o->hasContactResponse() && world.mayTouch(body, *o);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            if (!colliderOf(*r.m_collisionObject, child)) return m_closestHitFraction;
            hitChild = child;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
        const PhysicsWorld& world;
        const btRigidBody& body;
        int hitChild = -1;
    };

    // The part whose centre meets a surface first.
    std::optional<Probe> first;
    Collider* own = nullptr;
    for (const Rigidbody::Part& part : rb.parts_) {
        btVector3 local = toBt(part.position);
        Probe probe(*this, body, before * local, after * local);
        if ((probe.m_rayToWorld - probe.m_rayFromWorld).length2() < 1e-12f) continue;
        bt_->world.rayTest(probe.m_rayFromWorld, probe.m_rayToWorld, probe);
        if (probe.hasHit() && (!first || probe.m_closestHitFraction < first->m_closestHitFraction)) {
            first.emplace(probe);
            own = part.collider;
        }
    }
    if (!first) return;

    // Leave that centre a little less than the body's thinnest radius short of the surface, so Bullet
    // finds the two touching at the next step and takes over.
    btVector3 path = first->m_rayToWorld - first->m_rayFromWorld;
    float length = path.length();
    float travelled = first->m_closestHitFraction * length;
    float back = std::min(rb.sweepRadius_ * 0.9f, travelled);
    btVector3 shift = path * ((travelled - back) / length - 1);
    after.setOrigin(after.getOrigin() + shift);
    body.setWorldTransform(after);
    body.setInterpolationWorldTransform(after);
    bt_->world.updateSingleAabb(&body);

    Collider* hit = colliderOf(*first->m_collisionObject, first->hitChild);
    Rigidbody* otherBody = hit->attachedRigidbody();
    events_->add({own, hit, toVec3(first->m_hitPointWorld), toVec3(first->m_hitNormalWorld), rb.velocityBeforeStep_,
                  otherBody ? otherBody->velocityBeforeStep_ : Vec3(0)});
}

void PhysicsWorld::reportContacts() {
    btCollisionDispatcher& d = bt_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *d.getManifoldByIndexInternal(i);
        // Bullet keeps points only while the two are within its contact threshold, except for the
        // predicted contacts of a fast body: those stand for a hit the solver makes happen this step.
        if (m.getNumContacts() == 0) continue;
        const btManifoldPoint* touching = &m.getContactPoint(0);
        Collider* a = colliderOf(*m.getBody0(), touching->m_index0);
        Collider* b = colliderOf(*m.getBody1(), touching->m_index1);
        if (!a || !b) continue;
        Rigidbody* ra = a->attachedRigidbody();
        Rigidbody* rb = b->attachedRigidbody();
        Vec3 point = (toVec3(touching->getPositionWorldOnA()) + toVec3(touching->getPositionWorldOnB())) * 0.5f;
        events_->add({a, b, point, toVec3(touching->m_normalWorldOnB), ra ? ra->velocityBeforeStep_ : Vec3(0),
                      rb ? rb->velocityBeforeStep_ : Vec3(0)});
    }
    events_->deliver();
}

}  // namespace eng

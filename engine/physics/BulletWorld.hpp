#pragma once
// The Bullet objects behind one PhysicsWorld. Internal to engine/physics.

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/PhysicsWorld.hpp"

namespace eng {

class Collider;
class PhysicsWorld;
class Rigidbody;

// What a Bullet collision object stands for: its user pointer is the collider or the body.
enum BulletOwner : int { kOwnerCollider = 1, kOwnerBody = 2 };

inline Collider* ownerCollider(const btCollisionObject& o) {
    return o.getUserIndex() == kOwnerCollider ? static_cast<Collider*>(o.getUserPointer()) : nullptr;
}
inline Rigidbody* ownerBody(const btCollisionObject& o) {
    return o.getUserIndex() == kOwnerBody ? static_cast<Rigidbody*>(o.getUserPointer()) : nullptr;
}

// Bullet asks this before it pairs two objects for contact.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
    const PhysicsWorld& world_;
};

struct BulletWorld {
    explicit BulletWorld(const PhysicsWorld& owner) : filter(owner) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
    }
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
};

struct PhysicsWorld::Joint {
    JointId id;
    Rigidbody* a;
    Rigidbody* b;
    std::unique_ptr<btTypedConstraint> constraint;
};

// Every object enters Bullet in every group with every mask: PairFilter does the filtering.
constexpr int kAllGroups = -1;

}  // namespace eng

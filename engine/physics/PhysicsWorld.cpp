// PhysicsWorld: registration of colliders and bodies, the sync of transforms to Bullet, and who may
// touch whom.
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/BulletWorld.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/ContactEvents.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng {

namespace {

// Where a collider's shape sits in the world: its center placed by the transform, the object's rotation.
btTransform worldFrame(const Collider& c, const Vec3& center) {
    const Transform& t = c.transform();
    return toBt(t.transformPoint(center), t.rotation());
}

int collisionFlags(bool trigger, bool moves) {
    int flags = moves ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    return flags;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    return world_.mayTouch(*static_cast<const btCollisionObject*>(a->m_clientObject),
                           *static_cast<const btCollisionObject*>(b->m_clientObject));
}

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<BulletWorld>(*this)), events_(std::make_unique<ContactEvents>()) {
    matrix_.fill(kAllLayers);
    bt_->world.setGravity(toBt(gravity_));
    // Objects that moved between steps get their bounds refreshed one by one (see sync).
    bt_->world.setForceUpdateAllAabbs(false);
    // Push overlapping bodies apart without adding speed: a body that lands or hits a wall stays in
    // contact rather than bouncing off on the correction.
    bt_->world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world: leave them holding nothing of it.
    for (Joint& j : joints_) bt_->world.removeConstraint(j.constraint.get());
    joints_.clear();
    for (Rigidbody* rb : bodies_) {
        removeBodyFromBullet(*rb);
        for (auto& p : rb->parts_) p.collider->holder_ = nullptr;
        rb->parts_.clear();
        rb->body_.reset();
        rb->world_ = nullptr;
    }
    for (Collider* c : colliders_) {
        removeAlone(*c);
        c->world_ = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::of(Application& app) {
    return app.systemOrAdd<PhysicsWorld>();
}

void PhysicsWorld::setGravity(const Vec3& g) {
    gravity_ = g;
    bt_->world.setGravity(toBt(g));
    for (Rigidbody* rb : bodies_) rb->applyGravity();
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (layerBit(a) == 0 || layerBit(b) == 0) return;
    if (collide) {
        matrix_[a] |= layerBit(b);
        matrix_[b] |= layerBit(a);
    } else {
        matrix_[a] &= ~layerBit(b);
        matrix_[b] &= ~layerBit(a);
    }
    filtersStale_ = stale_ = true;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (layerBit(a) == 0 || layerBit(b) == 0) return false;
    return (matrix_[a] & layerBit(b)) != 0;
}

// ---------------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::addCollider(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.bodyFound_ = {};
    c.worldIndex_ = colliders_.size();
    colliders_.push_back(&c);
    stale_ = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.world_ != this) return;
    events_->forget(c);
    if (c.holder_) dropPart(c);
    removeAlone(c);
    c.shape_.reset();
    colliders_[c.worldIndex_] = colliders_.back();
    colliders_[c.worldIndex_]->worldIndex_ = c.worldIndex_;
    colliders_.pop_back();
    c.world_ = nullptr;
    stale_ = true;
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.world_) return;
    rb.world_ = this;
    rb.worldIndex_ = bodies_.size();
    bodies_.push_back(&rb);

    const Transform& t = rb.transform();
    rb.writtenPosition_ = t.position();
    rb.writtenRotation_ = t.rotation();
    rb.compound_ = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, rb.compound_.get());
    info.m_startWorldTransform = toBt(rb.writtenPosition_, rb.writtenRotation_);
    rb.body_ = std::make_unique<btRigidBody>(info);
    forgetBodiesUnder(rb.gameObject());  // it counts as in the world from here on
    rb.body_->setUserPointer(&rb);
    rb.body_->setUserIndex(kOwnerBody);
    rb.body_->setFlags(rb.body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.parts_.clear();
    rb.shapeStale_ = true;
    rb.sweepRadius_ = 0;
    rb.applyMassAndDamping();
    rb.applyFactors();
    rb.applyContinuous();
    rb.body_->setLinearVelocity(toBt(rb.pendingVelocity_));
    rb.pendingVelocity_ = Vec3(0);
    addBodyToBullet(rb);
    stale_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb, bool treeWhole) {
    if (rb.world_ != this) return;
    std::erase_if(joints_, [&](Joint& j) {
        if (j.a != &rb && j.b != &rb) return false;
        bt_->world.removeConstraint(j.constraint.get());
        return true;
    });
    removeBodyFromBullet(rb);
    for (auto& p : rb.parts_) p.collider->holder_ = nullptr;
    rb.parts_.clear();
    rb.wanted_.clear();
    rb.body_.reset();  // out of the world from here on
    if (treeWhole)
        forgetBodiesUnder(rb.gameObject());
    else
        ++bodiesVersion_;
    rb.compound_.reset();
    bodies_[rb.worldIndex_] = bodies_.back();
    bodies_[rb.worldIndex_]->worldIndex_ = rb.worldIndex_;
    bodies_.pop_back();
    rb.world_ = nullptr;
    stale_ = true;
}

// A body joined or left on `o`: the colliders on it and below it look for their body again (a new
// bullet's body concerns its own colliders only, so the crowd's keep what they found).
void PhysicsWorld::forgetBodiesUnder(GameObject& o) {
    for (const auto& component : o.components())
        if (auto* c = dynamic_cast<Collider*>(component.get())) c->bodyFound_ = {};
    for (GameObject* child : o.children()) forgetBodiesUnder(*child);
}

void PhysicsWorld::addBodyToBullet(Rigidbody& rb) {
    bt_->world.addRigidBody(rb.body_.get(), kAllGroups, kAllGroups);
    rb.builtLayer_ = rb.gameObject().layer;
    rb.applyGravity();
}

void PhysicsWorld::removeBodyFromBullet(Rigidbody& rb) {
    if (rb.body_ && rb.body_->isInWorld()) bt_->world.removeRigidBody(rb.body_.get());
}

// The collider's shape is about to change or go: take the body's Bullet shape apart now (it points at
// the collider's shape) and let the next sync put it together again.
void PhysicsWorld::dropPart(Collider& c) {
    Rigidbody& rb = *c.holder_;
    removeBodyFromBullet(rb);
    auto empty = std::make_unique<btCompoundShape>();
    rb.body_->setCollisionShape(empty.get());
    rb.compound_ = std::move(empty);
    for (auto& p : rb.parts_) p.collider->holder_ = nullptr;
    rb.parts_.clear();
    rb.shapeStale_ = true;
    stale_ = true;
}

void PhysicsWorld::removeAlone(Collider& c) {
    if (!c.alone_) return;
    bt_->world.removeCollisionObject(c.alone_.get());
    c.alone_.reset();
}

void PhysicsWorld::refilterAll() {
    filtersStale_ = false;
    for (Collider* c : colliders_)
        if (c->alone_) {
            bt_->world.removeCollisionObject(c->alone_.get());
            bt_->world.addCollisionObject(c->alone_.get(), kAllGroups, kAllGroups);
        }
    for (Rigidbody* rb : bodies_)
        if (rb->body_->isInWorld()) {
            removeBodyFromBullet(*rb);
            addBodyToBullet(*rb);
        }
}

// ---------------------------------------------------------------------------------------------------
// Sync: transforms and components to Bullet

void PhysicsWorld::syncTransforms() { sync(false); }

void PhysicsWorld::syncIfStale() {
    if (stale_) sync(false);
}

void PhysicsWorld::sync(bool beforeStep) {
    stale_ = false;
    if (filtersStale_) refilterAll();
    for (Rigidbody* rb : bodies_) rb->wanted_.clear();
    for (Collider* c : colliders_) placeCollider(*c);
    for (Rigidbody* rb : bodies_) {
        rebuildBodyShape(*rb);
        syncBodyPose(*rb, beforeStep);
    }
}

void PhysicsWorld::placeCollider(Collider& c) {
    Rigidbody* body = c.attachedRigidbody();
    bool joins = body && !c.isTrigger && c.canMove();
    Collider::ShapeKey key = c.shapeKey();
    const Collider::Placement placement{c.transform().placementStamp(), body, key, c.localCenter(), c.isTrigger,
                                        c.layer()};
    if (c.shape_ && placement == c.placed_ && (joins || c.alone_)) {
        // Nothing moved it or changed it since the last sync: its Bullet object stays as it is, or it
        // takes the same place in its body.
        assert(joins || samePose(c.alone_->getWorldTransform(), worldFrame(c, placement.center)));
        if (joins) body->wanted_.push_back({&c, c.partPosition_, c.partRotation_});
        return;
    }
    c.placed_ = placement;
    Vec3 scale = c.transform().lossyScale();
    bool reshape = !c.shape_ || key != c.builtKey_ || scale != c.builtScale_;

    if (c.holder_ && (reshape || !joins || c.holder_ != body)) dropPart(c);
    if (c.alone_ && (reshape || joins)) removeAlone(c);
    if (reshape) {
        c.shape_ = c.makeShape(scale);
        c.builtKey_ = key;
        c.builtScale_ = scale;
    }
    if (!joins) {
        placeAlone(c, body != nullptr);
        return;
    }
    // A part's place relative to its body's object (which carries no scale of its own in Bullet).
    Vec3 center = placement.center;
    if (&c.gameObject() == &body->gameObject()) {
        c.partPosition_ = center * scale;
        c.partRotation_ = Quat(1, 0, 0, 0);
    } else {
        const Transform& bt = body->transform();
        Quat toBody = glm::inverse(bt.rotation());
        c.partPosition_ = toBody * (c.transform().transformPoint(center) - bt.position());
        c.partRotation_ = glm::normalize(toBody * c.transform().rotation());
    }
    body->wanted_.push_back({&c, c.partPosition_, c.partRotation_});
}

void PhysicsWorld::placeAlone(Collider& c, bool followsBody) {
    btTransform frame = worldFrame(c, c.localCenter());
    int layer = c.layer();
    if (!c.alone_) {
        c.alone_ = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c.alone_;
        o.setUserPointer(&c);
        o.setUserIndex(kOwnerCollider);
        o.setCollisionShape(c.shape_.get());
        o.setWorldTransform(frame);
        o.setCollisionFlags(collisionFlags(c.isTrigger, followsBody));
        if (followsBody) o.forceActivationState(DISABLE_DEACTIVATION);
        bt_->world.addCollisionObject(&o, kAllGroups, kAllGroups);
        c.builtLayer_ = layer;
        return;
    }
    btCollisionObject& o = *c.alone_;
    bool moved = !samePose(o.getWorldTransform(), frame);
    // Once moved by its transform, a collider counts as moving for good.
    bool moves = followsBody || moved || o.isKinematicObject();
    int flags = collisionFlags(c.isTrigger, moves);
    if (flags != o.getCollisionFlags() || layer != c.builtLayer_) {
        // Who may touch it changed: Bullet has to pair it again.
        bt_->world.removeCollisionObject(&o);
        o.setCollisionFlags(flags);
        o.setWorldTransform(frame);
        if (moves) o.forceActivationState(DISABLE_DEACTIVATION);
        bt_->world.addCollisionObject(&o, kAllGroups, kAllGroups);
        c.builtLayer_ = layer;
    } else if (moved) {
        o.setWorldTransform(frame);
        bt_->world.updateSingleAabb(&o);
    }
}

void PhysicsWorld::rebuildBodyShape(Rigidbody& rb) {
    btRigidBody& body = *rb.body_;
    auto sameColliders = [&] {
        if (rb.parts_.size() != rb.wanted_.size()) return false;
        for (size_t i = 0; i < rb.parts_.size(); ++i)
            if (rb.parts_[i].collider != rb.wanted_[i].collider) return false;
        return true;
    };
    auto centred = [](const Rigidbody::Part& p) {
        return samePose(toBt(p.position, p.rotation), btTransform::getIdentity());
    };
    bool direct = rb.parts_.size() == 1 && body.getCollisionShape() != rb.compound_.get();

    if (!rb.shapeStale_ && sameColliders()) {
        if (direct) {
            if (centred(rb.wanted_[0])) return;
            // The single part moved off the body's origin: it needs a compound now.
        } else {
            // Same parts: follow the ones that moved on the object (animated hit zones, say).
            bool moved = false;
            for (size_t i = 0; i < rb.wanted_.size(); ++i) {
                btTransform local = toBt(rb.wanted_[i].position, rb.wanted_[i].rotation);
                if (samePose(rb.compound_->getChildTransform(int(i)), local)) continue;
                rb.compound_->updateChildTransform(int(i), local, false);
                moved = true;
            }
            if (moved) {
                rb.compound_->recalculateLocalAabb();
                rb.parts_ = rb.wanted_;
                bt_->world.updateSingleAabb(&body);
            }
            return;
        }
    }

    // Put the shape together again. A single centred part is the body's shape itself, because Bullet's
    // continuous collision works on convex shapes only, not on compounds.
    removeBodyFromBullet(rb);
    for (auto& p : rb.parts_) p.collider->holder_ = nullptr;
    auto compound = std::make_unique<btCompoundShape>();
    btCollisionShape* shape = compound.get();
    if (rb.wanted_.size() == 1 && centred(rb.wanted_[0])) {
        shape = rb.wanted_[0].collider->shape_.get();
    } else {
        for (auto& p : rb.wanted_) compound->addChildShape(toBt(p.position, p.rotation), p.collider->shape_.get());
    }
    body.setCollisionShape(shape);
    rb.compound_ = std::move(compound);
    rb.parts_ = rb.wanted_;
    rb.sweepRadius_ = 0;
    for (auto& p : rb.parts_) {
        p.collider->holder_ = &rb;
        float r = p.collider->innerRadius(p.collider->builtScale_);
        rb.sweepRadius_ = rb.sweepRadius_ == 0 ? r : std::min(rb.sweepRadius_, r);
    }
    rb.shapeStale_ = false;
    rb.applyMassAndDamping();
    rb.applyContinuous();
    addBodyToBullet(rb);
}

void PhysicsWorld::syncBodyPose(Rigidbody& rb, bool beforeStep) {
    btRigidBody& body = *rb.body_;
    Transform& t = rb.transform();
    bool swept = false;
    if (beforeStep && (rb.pendingPosition_ || rb.pendingRotation_)) {
        if (rb.pendingPosition_) t.setPosition(*rb.pendingPosition_);
        if (rb.pendingRotation_) t.setRotation(*rb.pendingRotation_);
        rb.pendingPosition_.reset();
        rb.pendingRotation_.reset();
        swept = true;
    }
    btTransform pose = toBt(t.position(), t.rotation());
    if (rb.kinematic_) {
        if (!samePose(body.getWorldTransform(), pose)) {
            body.setWorldTransform(pose);
            // Bullet gives a kinematic body the velocity from its last pose to this one: a move sweeps
            // and pushes; a transform set by the game is a teleport and pushes nothing.
            if (!swept) body.setInterpolationWorldTransform(pose);
            bt_->world.updateSingleAabb(&body);
        }
    } else if (swept || !samePose(toBt(rb.writtenPosition_, rb.writtenRotation_), pose)) {
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
        bt_->world.updateSingleAabb(&body);
        rb.writtenPosition_ = t.position();
        rb.writtenRotation_ = t.rotation();
    }
    if (rb.gameObject().layer != rb.builtLayer_) {
        removeBodyFromBullet(rb);
        addBodyToBullet(rb);
    }
    if (beforeStep) {
        rb.velocityBeforeStep_ = toVec3(body.getLinearVelocity());
        rb.positionBeforeStep_ = toVec3(body.getWorldTransform().getOrigin());
        rb.rotationBeforeStep_ = toQuat(body.getWorldTransform().getRotation());
    }
}

// ---------------------------------------------------------------------------------------------------
// Who may touch whom

Collider* PhysicsWorld::colliderOf(const btCollisionObject& o, int childIndex) {
    if (Collider* c = ownerCollider(o)) return c;
    Rigidbody* rb = ownerBody(o);
    if (!rb || rb->parts_.empty()) return nullptr;
    if (rb->parts_.size() == 1) return rb->parts_.front().collider;
    if (childIndex >= 0 && size_t(childIndex) < rb->parts_.size()) return rb->parts_[size_t(childIndex)].collider;
    return nullptr;
}

namespace {

struct Side {
    const GameObject* object = nullptr;
    const Rigidbody* body = nullptr;
    bool trigger = false;
    bool moves = false;
    bool dynamic = false;
};

Side describe(const btCollisionObject& o) {
    if (const Collider* c = ownerCollider(o))
        return {&c->gameObject(), c->attachedRigidbody(), !o.hasContactResponse(), !o.isStaticObject(), false};
    if (const Rigidbody* rb = ownerBody(o))
        return {&rb->gameObject(), rb, false, true, !o.isStaticOrKinematicObject()};
    return {};
}

}  // namespace

bool PhysicsWorld::mayTouch(const btCollisionObject& a, const btCollisionObject& b) const {
    Side sa = describe(a), sb = describe(b);
    if (!sa.object || !sb.object) return false;
    if (sa.body && sa.body == sb.body) return false;  // the parts of one body
    if (!layersCollide(sa.object->layer, sb.object->layer)) return false;
    if ((sa.body && sa.body->ignores(*sb.object)) || (sb.body && sb.body->ignores(*sa.object))) return false;
    if (sa.dynamic || sb.dynamic) return true;
    return (sa.trigger || sb.trigger) && (sa.moves || sb.moves);
}

}  // namespace eng

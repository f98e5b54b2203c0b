/*
 * Keeps the settings of a body and passes them on to Bullet. The fields hold the settings at all
 * times, while the Bullet body exists only as long as the object is in a PhysicsWorld; setters
 * therefore store first and call an apply method only when body_ is there. Velocity set outside
 * the world waits in pendingVelocity_, and target poses wait for the next step. Changes that
 * affect which objects may touch take the body out of Bullet and put it back, so that its pairs
 * are filtered afresh.
 */
#include "engine/physics/Rigidbody.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace eng {

namespace {

// Bullet treats mass 0 as immovable, and addForce divides by the mass, so setMass never goes below
// this.
constexpr float kLightest = 1e-4f;

// Bullet's damping d scales velocity by (1 - d)^t; drag k should scale it by e^(-k t).
float damping(float drag) { return std::clamp(1 - std::exp(-drag), 0.f, 1.f); }

// Gives the per-axis factor Bullet multiplies motion by: freezing only Y yields (1, 0, 1).
btVector3 keep(bool freezeX, bool freezeY, bool freezeZ) {
    return {freezeX ? 0.f : 1.f, freezeY ? 0.f : 1.f, freezeZ ? 0.f : 1.f};
}

}  // namespace

Rigidbody::Rigidbody() = default;

// World, Bullet body, shape parts and pending motion stay at their defaults, so the copy starts
// outside the world and enters it through its own OnEnable. The ignored root is carried over.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      kinematic_(o.kinematic_),
      constraints_(o.constraints_),
      continuous_(o.continuous_),
      ignored_(o.ignored_) {}

Rigidbody::~Rigidbody() {
    if (world_) world_->removeBody(*this, false);
}

void Rigidbody::OnEnable() { PhysicsWorld::of(app()).addBody(*this); }

void Rigidbody::OnDisable() {
    if (world_) world_->removeBody(*this);
}

void Rigidbody::setMass(float kilograms) {
    mass_ = std::max(kilograms, kLightest);
    if (body_) applyMassAndDamping();
}

void Rigidbody::setDrag(float perSecond) {
    drag_ = std::max(0.f, perSecond);
    if (body_) applyMassAndDamping();
}

void Rigidbody::setAngularDrag(float perSecond) {
    angularDrag_ = std::max(0.f, perSecond);
    if (body_) applyMassAndDamping();
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    if (body_) applyGravity();
}

void Rigidbody::setKinematic(bool on) {
    if (on == kinematic_) return;
    kinematic_ = on;
    if (!body_) return;
    // Who the body may touch changes with it: Bullet has to pair it again.
    world_->removeBodyFromBullet(*this);
    // Mass and flags are changed while the body is out of Bullet, so it goes back in with the
    // flags its new kind needs.
    applyMassAndDamping();
    applyContinuous();
    // Bullet derives a kinematic body's velocity from the gap between these two transforms; making
    // them equal keeps the switch from producing a sudden speed.
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
    writtenPosition_ = transform().position();
    writtenRotation_ = transform().rotation();
    world_->addBodyToBullet(*this);
}

void Rigidbody::setConstraints(unsigned freezeFlags) {
    // Drops bits that belong to no axis; bit 0, for example, is unused.
    constraints_ = freezeFlags & FreezeAll;
    if (body_) applyFactors();
}

void Rigidbody::setContinuousCollision(bool on) {
    continuous_ = on;
    if (body_) applyContinuous();
}

Vec3 Rigidbody::velocity() const { return body_ ? toVec3(body_->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::setVelocity(const Vec3& v) {
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    // Bullet integrates the velocity as set: frozen axes are masked here.
    body_->setLinearVelocity(toBt(v) * body_->getLinearFactor());
    // A sleeping body is not moved by Bullet, so it has to be woken for the new velocity to show.
    body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? toVec3(body_->getAngularVelocity()) : Vec3(0); }

void Rigidbody::setAngularVelocity(const Vec3& w) {
    // Unlike linear velocity, spin set outside the world is not kept.
    if (!body_) return;
    body_->setAngularVelocity(toBt(w) * body_->getAngularFactor());
    body_->activate(true);
}

// Outside the world an impulse becomes a speed by way of the mass, 10 newton seconds on 2 kg
// adding 5 m/s, while Force and Acceleration are dropped because they need a step to act over.
void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (kinematic_) return;
    if (!body_) {
        // Out of the world only the instant changes can be kept, for when it enters.
        if (mode == ForceMode::Impulse) pendingVelocity_ += force / mass_;
        if (mode == ForceMode::VelocityChange) pendingVelocity_ += force;
        return;
    }
    btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        // Bullet divides forces by the mass, so multiplying here cancels it out.
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            // The force and impulse calls apply the linear factor themselves; setting a velocity
            // does not, so frozen axes are masked by hand.
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (kinematic_ || !body_) return;
    btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Acceleration: {
            // Torque = inertia x angular acceleration, in the body's own axes.
            const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
            // The transpose of a rotation matrix is its inverse, which takes the torque from world
            // axes to the body's.
            btVector3 local = basis.transpose() * t;
            btVector3 inv = body_->getInvInertiaDiagLocal();
            // The inverse inertia is stored, so dividing by it multiplies by the inertia: 3 rad/s²
            // with an inverse of 0.5 needs a torque of 6. An axis with inverse 0 cannot turn and
            // gets none, which also avoids a division by zero.
            for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
            body_->applyTorque(basis * local);
            break;
        }
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    body_->activate(true);
}

// Only records the target; a second call before the step replaces the first.
void Rigidbody::movePosition(const Vec3& position) { pendingPosition_ = position; }

// Normalised because only a unit quaternion stands for a pure rotation.
void Rigidbody::moveRotation(const Quat& rotation) { pendingRotation_ = glm::normalize(rotation); }

void Rigidbody::ignoreCollisionsWith(GameObject& root) {
    ignored_ = &root;
    if (!body_) return;
    // Pairs made before this call must be filtered again.
    world_->removeBodyFromBullet(*this);
    world_->addBodyToBullet(*this);
}

bool Rigidbody::ignores(const GameObject& object) const {
    const GameObject* root = ignored_.get();
    return root && object.transform().isChildOf(root->transform());
}

bool Rigidbody::isSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

// Needs body_. Runs again whenever mass, drag or the kinematic flag changes, since Bullet keeps
// inertia, flags and gravity as values derived from them.
void Rigidbody::applyMassAndDamping() {
    btRigidBody& b = *body_;
    if (kinematic_) {
        b.setMassProps(0, btVector3(0, 0, 0));
        // A zero mass makes Bullet call the body static; it is kinematic, and must stay awake.
        b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
        // Forced, since the plain setter does not override every state.
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        if (parts_.empty()) {
            // No shape yet: the inertia of a ball half a unit across.
            inertia = btVector3(1, 1, 1) * (0.1f * mass_);
        } else {
            b.getCollisionShape()->calculateLocalInertia(mass_, inertia);
        }
        b.setMassProps(mass_, inertia);
        b.setCollisionFlags(b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                      btCollisionObject::CF_STATIC_OBJECT));
        // DISABLE_DEACTIVATION resists activate(), so a body that was kinematic would never sleep
        // again unless the state is forced back.
        if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
    // setMassProps changes only the local inertia; the world-space tensor has to be recomputed
    // from it.
    b.updateInertiaTensor();
    b.setDamping(damping(drag_), damping(angularDrag_));
    // Comes after the mass, because Bullet stores gravity as a force scaled by the mass at the
    // time of the call.
    if (world_) applyGravity();
}

void Rigidbody::applyGravity() {
    bool falls = useGravity_ && !kinematic_;
    body_->setGravity(falls ? toBt(world_->gravity()) : btVector3(0, 0, 0));
    // A body asleep when gravity comes on would otherwise keep hanging where it is.
    if (falls) body_->activate(true);
}

void Rigidbody::applyFactors() {
    unsigned c = constraints_;
    body_->setLinearFactor(keep(c & FreezePositionX, c & FreezePositionY, c & FreezePositionZ));
    body_->setAngularFactor(keep(c & FreezeRotationX, c & FreezeRotationY, c & FreezeRotationZ));
}

void Rigidbody::applyContinuous() {
    if (continuous_ && sweepRadius_ > 0) {
        // Bullet sweeps only when a step moves the body further than this. With a radius of 0.05
        // and steps of 0.02 s that means above 2.5 m/s, using a sphere of 0.04.
        body_->setCcdMotionThreshold(sweepRadius_);
        // The swept sphere sits inside the body so that a sweep hit leaves the body touching.
        body_->setCcdSweptSphereRadius(sweepRadius_ * 0.8f);
    } else {
        // Zero turns the sweep off, also for a continuous body whose sweepRadius_ is still 0.
        body_->setCcdMotionThreshold(0);
    }
}

}  // namespace eng

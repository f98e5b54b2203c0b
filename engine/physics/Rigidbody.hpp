#pragma once
// A rigid body: makes its object move under gravity, forces and contacts.
//
// The body's shape is made of the solid box, sphere and capsule colliders on its object and on the
// objects below it (down to the next Rigidbody). The body turns about its object's origin. After each
// physics step a moving body writes its pose to the transform; setting the transform of a moving body
// teleports it. A kinematic body is moved by its transform or by movePosition / moveRotation and pushes
// moving bodies out of its way; forces do not move it.
//
// Units: metres (world units), kilograms, seconds; angular values in radians per second.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

class btRigidBody;
class btCompoundShape;

namespace eng {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, applied over the next physics step
    Acceleration,    // metres per second squared over the next step, whatever the mass
    Impulse,         // newton seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

class Rigidbody : public Component {
public:
    // Axes held still: combine with |.
    enum Constraint : unsigned {
        FreezeNone = 0,
        FreezePositionX = 1u << 1,
        FreezePositionY = 1u << 2,
        FreezePositionZ = 1u << 3,
        FreezeRotationX = 1u << 4,
        FreezeRotationY = 1u << 5,
        FreezeRotationZ = 1u << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };

    Rigidbody();
    // A copy (instantiate) keeps the settings, not the motion.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float kilograms);
    // Linear drag: without other forces the velocity decays as e^(-drag * t).
    float drag() const { return drag_; }
    void setDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);
    unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned freezeFlags);
    // Continuous collision for fast, small bodies (bullets, rockets): the body cannot skip through a
    // thin wall between two steps.
    bool continuousCollision() const { return continuous_; }
    void setContinuousCollision(bool on);

    Vec3 velocity() const;
    void setVelocity(const Vec3& metresPerSecond);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& radiansPerSecond);
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // Moves the body to this pose during the next physics step; a kinematic body sweeps there and
    // pushes what is in the way.
    void movePosition(const Vec3& position);
    void moveRotation(const Quat& rotation);

    // The body never touches, nor reports contact with, colliders of `root` and its descendants (a
    // projectile and its shooter).
    void ignoreCollisionsWith(GameObject& root);
    GameObject* ignoredRoot() const { return ignored_.get(); }

    bool isSleeping() const;
    // Whether the body is in the physics world (enabled, object active).
    bool inWorld() const { return body_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // One collider of the body's shape, placed relative to the body's object.
    struct Part {
        Collider* collider;
        Vec3 position;
        Quat rotation;
    };

    void applyMassAndDamping();
    void applyGravity();
    void applyFactors();
    void applyContinuous();
    // Whether `object` lies in the tree this body ignores.
    bool ignores(const GameObject& object) const;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    unsigned constraints_ = FreezeNone;
    bool continuous_ = false;
    Ref<GameObject> ignored_;

    // Bullet state, owned here and managed by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    size_t worldIndex_ = 0;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;  // the shape unless a single centred part stands in
    std::vector<Part> parts_;                     // what the Bullet shape holds now
    std::vector<Part> wanted_;                    // what it should hold, gathered at each sync
    bool shapeStale_ = true;
    int builtLayer_ = -1;                         // the layer its contact pairs were filtered for
    float sweepRadius_ = 0;                       // the thinnest part's inner radius, for CCD
    Vec3 pendingVelocity_{0};                     // set before the body entered the world
    Vec3 writtenPosition_{0};                     // the pose last written to the transform
    Quat writtenRotation_{1, 0, 0, 0};
    std::optional<Vec3> pendingPosition_;         // movePosition / moveRotation, for the next step
    std::optional<Quat> pendingRotation_;
    Vec3 velocityBeforeStep_{0};
    Vec3 positionBeforeStep_{0};
    Quat rotationBeforeStep_{1, 0, 0, 0};
};

}  // namespace eng

#pragma once
// The physics of one run, on Bullet: colliders, bodies, the layer collision matrix, ray and overlap
// queries, contact and trigger events.
//
// Each physics step (0.02 s of game time) the world
//   1. takes the poses of colliders and kinematic bodies from their transforms (and teleports moving
//      bodies whose transform the game set),
//   2. steps Bullet,
//   3. writes the poses of moving bodies back to their transforms,
//   4. calls OnCollisionEnter / OnCollisionExit / OnTriggerEnter / OnTriggerExit for contacts that
//      began or ended in this step (see ContactEvents.hpp for the rules).
// Queries see the poses of the last sync: the step syncs, and so does the first query after anything
// may have moved (a new frame, a new step, a collider added or removed). Code that moves colliders
// and queries again within one update calls syncTransforms() in between.

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Layers.hpp"

class btCollisionObject;
class btTypedConstraint;

namespace eng {

class Collider;
class ContactEvents;
class Rigidbody;
struct BulletWorld;

class PhysicsWorld : public System {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    // How far an unlimited ray reaches.
    static constexpr float kLongestRay = 100000;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of `app`, added on first use.
    static PhysicsWorld& of(Application& app);

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& metresPerSecondSquared);

    // The collision matrix: whether objects on layers a and b touch (queries use masks instead).
    // Every pair of layers touches at first.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // --- queries; `ignore` skips the colliders of that object and everything below it ---
    // The nearest hit along the ray.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kUnlimited,
                                      LayerMask layerMask = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore,
                                      const GameObject* ignore = nullptr);
    // Every collider along the ray, nearest first, each once (at its nearest hit).
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kUnlimited,
                                       LayerMask layerMask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore,
                                       const GameObject* ignore = nullptr);
    // Every collider that touches or lies inside the sphere (blasts), each once.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, LayerMask layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore,
                                         const GameObject* ignore = nullptr);

    // Pushes the transforms of every collider and body to the physics now.
    void syncTransforms();

    // --- joints between two bodies (ragdolls); anchors and axes in world space, taken as the rest pose ---
    using JointId = int;
    // A ball joint: `twistAxis` may turn up to twistDegrees about itself and swing up to swingDegrees away.
    JointId addConeJoint(Rigidbody& a, Rigidbody& b, const Vec3& anchor, const Vec3& twistAxis, float swingDegrees,
                         float twistDegrees);
    // A hinge about `axis`, b turning between minDegrees and maxDegrees relative to a.
    JointId addHingeJoint(Rigidbody& a, Rigidbody& b, const Vec3& anchor, const Vec3& axis, float minDegrees,
                          float maxDegrees);
    // Removing a joint that is gone (one of its bodies left the world) does nothing.
    void removeJoint(JointId id);

    // --- System ---
    void fixedStep(float dt) override;
    void lateUpdate() override { stale_ = true; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class PairFilter;
    friend struct RayCollector;
    struct Joint;

    // Registration, from the components' OnEnable / OnDisable / destructor. Removal is immediate and
    // touches nothing but physics state, so it is safe while objects are being torn down.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& rb);
    // From the destructor `treeWhole` is false: the objects around may be half freed, so every
    // collider looks for its body again rather than those below the body's object.
    void removeBody(Rigidbody& rb, bool treeWhole = true);
    void forgetBodiesUnder(GameObject& o);

    // The sync, in parts.
    void syncIfStale();
    void sync(bool beforeStep);
    void placeCollider(Collider& c);
    void placeAlone(Collider& c, bool followsBody);
    void removeAlone(Collider& c);
    void dropPart(Collider& c);
    void rebuildBodyShape(Rigidbody& rb);
    void syncBodyPose(Rigidbody& rb, bool beforeStep);
    void addBodyToBullet(Rigidbody& rb);
    void removeBodyFromBullet(Rigidbody& rb);
    void refilterAll();

    // After a step.
    void writeBackPoses();
    void stopTunnelling(Rigidbody& rb);
    void reportContacts();

    // Contact filter (collision matrix, ignored shooters, who may touch whom).
    bool mayTouch(const btCollisionObject& a, const btCollisionObject& b) const;
    // The collider a Bullet object stands for; for a body, the part at `childIndex` of its shape.
    static Collider* colliderOf(const btCollisionObject& o, int childIndex);
    JointId addJoint(Rigidbody& a, Rigidbody& b, std::unique_ptr<btTypedConstraint> constraint);

    std::unique_ptr<BulletWorld> bt_;
    std::unique_ptr<ContactEvents> events_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    uint64_t bodiesVersion_ = 1;  // bumped when every collider is to look for its body again
    std::vector<Joint> joints_;
    JointId nextJoint_ = 1;
    std::array<LayerMask, kLayerCount> matrix_;
    Vec3 gravity_{0, -9.81f, 0};
    bool stale_ = true;         // something may have moved since the last sync
    bool filtersStale_ = false; // the matrix changed: pairs must be filtered again
};

}  // namespace eng

#pragma once
// Colliders: the shapes that rays hit, bodies bump into and triggers watch.
//
// A collider sits in the physics world while it is enabled and its object is active. With a Rigidbody
// on its object or an object above it, a solid box, sphere or capsule becomes part of that body and
// moves with it; otherwise it stays where its transform puts it. A collider without a body that is
// moved by setting its transform counts as a moving (kinematic) collider from then on, which lets
// triggers see it (a walker's capsule moved by code, a door leaf).
//
// Dimensions are in the object's local units; the object's world scale applies (a sphere and a
// capsule take the largest of the scale's components across them). Changes to the fields or to the
// scale take effect at the next physics sync.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

class btCollisionObject;
class btCollisionShape;

namespace eng {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports what enters and leaves it (OnTriggerEnter / OnTriggerExit) and stops nothing.
    bool isTrigger = false;

    int layer() const;
    // Whether the collider is in the physics world (enabled, object active).
    bool inWorld() const { return world_ != nullptr; }
    // The body this collider moves with: the nearest enabled Rigidbody on its object or above it.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    Collider(const Collider& other);

    // What decides the shape, before scale; a change rebuilds it.
    using ShapeKey = std::array<float, 4>;
    virtual ShapeKey shapeKey() const = 0;
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const = 0;
    // The shape's center on the object, in local units.
    virtual Vec3 localCenter() const { return Vec3(0); }
    // Radius of the largest sphere about the center that fits in the shape at this scale.
    virtual float innerRadius(const Vec3& scale) const = 0;
    // Whether the shape can be part of a moving body (a triangle mesh cannot).
    virtual bool canMove() const { return true; }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    PhysicsWorld* world_ = nullptr;              // set while the collider is in the world
    size_t worldIndex_ = 0;                       // its place in the world's list
    std::unique_ptr<btCollisionShape> shape_;
    ShapeKey builtKey_{};
    Vec3 builtScale_{0};
    int builtLayer_ = -1;                         // the layer its contact pairs were filtered for
    std::unique_ptr<btCollisionObject> alone_;    // its own world object, when not part of a body
    Rigidbody* holder_ = nullptr;                 // the body whose shape holds this one

    // attachedRigidbody's answer while in the world, kept until a body joins or leaves on the collider's
    // object or above it, or the tree changes: the physics sync asks for every collider twice a step.
    struct BodyFound {
        uint64_t bodiesVersion = 0;
        uint64_t treeVersion = 0;
        Rigidbody* body = nullptr;
    };
    Rigidbody* nearestBody() const;
    mutable BodyFound bodyFound_;

    // What decided the collider's place at the last sync, and the place it had as a part of its body:
    // a collider none of this changed for stays where it is.
    struct Placement {
        uint64_t placementStamp = 0;
        Rigidbody* body = nullptr;
        ShapeKey key{};
        Vec3 center{0};
        bool trigger = false;
        int layer = -1;
        bool operator==(const Placement&) const = default;
    };
    Placement placed_;
    Vec3 partPosition_{0};
    Quat partRotation_{1, 0, 0, 0};
};

class BoxCollider : public Collider {
public:
    Vec3 center{0};
    Vec3 size{1};

protected:
    ShapeKey shapeKey() const override { return {size.x, size.y, size.z, 0}; }
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    Vec3 localCenter() const override { return center; }
    float innerRadius(const Vec3& scale) const override;
};

class SphereCollider : public Collider {
public:
    Vec3 center{0};
    float radius = 0.5f;

protected:
    ShapeKey shapeKey() const override { return {radius, 0, 0, 0}; }
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    Vec3 localCenter() const override { return center; }
    float innerRadius(const Vec3& scale) const override;
};

// Upright capsule (along the object's y axis); `height` is end to end, caps included.
class CapsuleCollider : public Collider {
public:
    Vec3 center{0};
    float radius = 0.5f;
    float height = 2;

protected:
    ShapeKey shapeKey() const override { return {radius, height, 0, 0}; }
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    Vec3 localCenter() const override { return center; }
    float innerRadius(const Vec3& scale) const override;
};

// Static triangle mesh for level geometry: ground, buildings, walls. It never moves with a body
// (under a Rigidbody it follows the object like a moving collider, without pushing anything).
class MeshCollider : public Collider {
public:
    // Triangles as three indices each into `vertices` (local units).
    void setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

protected:
    ShapeKey shapeKey() const override { return {float(version_), 0, 0, 0}; }
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    float innerRadius(const Vec3&) const override { return 0; }
    bool canMove() const override { return false; }

private:
    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;
    uint32_t version_ = 0;
};

}  // namespace eng

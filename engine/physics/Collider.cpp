/*
 * Builds the Bullet shape of each collider type and finds the body a collider belongs to. Enabling
 * a collider adds it to the app's PhysicsWorld; disabling or destroying it takes it out again
 * through world_. Each makeShape works the scale into the shape's own dimensions, and the sphere
 * and capsule take their radius from innerRadius, so the two agree.
 */
#include "engine/physics/Collider.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng {

namespace {

// Bullet keeps a collision margin inside boxes; thin boxes (walls of 0.2 units) need a smaller one so
// the shape keeps its full size.
constexpr float kBoxMargin = 0.04f;

float largest(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// A triangle-mesh shape that owns its triangles (Bullet's mesh shape only points at them). The holder
// base comes first so the triangles exist before the shape is built on them and outlive it.
struct TriangleHolder {
    std::unique_ptr<btTriangleMesh> triangles = std::make_unique<btTriangleMesh>();
};
struct OwningMeshShape : TriangleHolder, btBvhTriangleMeshShape {
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : TriangleHolder{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

}  // namespace

Collider::Collider() = default;

// Only the trigger flag is copied. World membership, shape and cached body start at their
// defaults, because they belong to the original's place in the world.
Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

Collider::~Collider() {
    if (world_) world_->removeCollider(*this);
}

int Collider::layer() const { return gameObject().layer; }

Rigidbody* Collider::attachedRigidbody() const {
    if (!world_) return nearestBody();
    const uint64_t treeVersion = app().treeVersion();
    // The cached body holds only while both counters stand still; a change in either repeats the
    // walk up the parents. A null answer is cached as well.
    if (bodyFound_.bodiesVersion == world_->bodiesVersion_ && bodyFound_.treeVersion == treeVersion) {
        assert(bodyFound_.body == nearestBody() && "a change of bodies or of the tree did not reach the cache");
        return bodyFound_.body;
    }
    bodyFound_ = {world_->bodiesVersion_, treeVersion, nearestBody()};
    return bodyFound_.body;
}

Rigidbody* Collider::nearestBody() const {
    // A body that is not in the world is passed over and the search goes on upwards, so a parent's
    // body can still be found.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->inWorld()) return rb;
    return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::of(app()).addCollider(*this); }

void Collider::OnDisable() {
    if (world_) world_->removeCollider(*this);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) const {
    Vec3 half = glm::abs(size * scale) * 0.5f;
    auto box = std::make_unique<btBoxShape>(toBt(half));
    float thinnest = std::min({half.x, half.y, half.z});
    // A box 0.2 thick has a half of 0.1 and keeps the 0.04 margin; one 0.04 thick has a half of
    // 0.02 and gets 0.01.
    box->setMargin(std::min(kBoxMargin, thinnest * 0.5f));
    return box;
}

float BoxCollider::innerRadius(const Vec3& scale) const {
    Vec3 half = glm::abs(size * scale) * 0.5f;
    return std::min({half.x, half.y, half.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) const {
    return std::make_unique<btSphereShape>(innerRadius(scale));
}

float SphereCollider::innerRadius(const Vec3& scale) const {
    // Absolute values keep mirrored objects valid: radius 0.5 at scale (1, -3, 2) gives 1.5.
    return std::abs(radius) * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) const {
    float r = innerRadius(scale);
    float total = std::abs(height * scale.y);
    // Bullet wants the length between the cap centers. Height 2 with radius 0.5 gives 1; with
    // radius 1.5 the result would be -1, so it is held at 0, a sphere.
    return std::make_unique<btCapsuleShape>(r, std::max(0.f, total - 2 * r));
}

float CapsuleCollider::innerRadius(const Vec3& scale) const { return std::abs(radius) * largest(scale.x, scale.z); }

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // The version is the mesh's shape key, so new triangles count as a change even when their
    // number is the same.
    ++version_;
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vec3& scale) const {
    auto mesh = std::make_unique<btTriangleMesh>();
    // One or two indices left over at the end are ignored, and a triangle pointing past the
    // vertices is skipped.
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
        mesh->addTriangle(toBt(vertices_[a] * scale), toBt(vertices_[b] * scale), toBt(vertices_[c] * scale), false);
    }
    // Bullet cannot build a tree over no triangles: an empty mesh is an empty shape.
    if (mesh->getNumTriangles() == 0) return std::make_unique<btEmptyShape>();
    return std::make_unique<OwningMeshShape>(std::move(mesh));
}

}  // namespace eng

/*
 * Places objects in a tree of parents and children. Position, rotation and scale are stored
 * relative to the parent; world() works out the world values on demand and caches them until
 * moved() marks the object and its subtree stale. The world-space setters convert through the
 * parent as it stands at that moment. Reparenting and reordering edit the child lists that the
 * other methods walk, then tell the application.
 */
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"

namespace eng {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent_;
    return p ? &p->transform_ : nullptr;
}

// Refreshing a stale transform refreshes its ancestors first, so a fresh one does not hang below a
// stale one; moved() relies on that. Scales multiply axis by axis (2 under 3 gives 6), while the
// matrix also carries the shear a turned child gets under an unevenly scaled parent.
const Transform::World& Transform::world() const {
    if (!worldStale_) return world_;
    Mat4 local = glm::translate(Mat4(1.f), localPos_) * glm::mat4_cast(localRot_) * glm::scale(Mat4(1.f), localScale_);
    if (const Transform* p = parent()) {
        const World& up = p->world();
        world_ = {up.matrix * local, glm::normalize(up.rotation * localRot_), up.scale * localScale_};
    } else {
        world_ = {local, localRot_, localScale_};
    }
    worldStale_ = false;
    return world_;
}

void Transform::moved() {
    // The descendants of a stale transform are stale already, so the walk can stop here. Several
    // moves between two reads count as one change.
    if (worldStale_) return;
    worldStale_ = true;
    ++changes_;
    for (GameObject* c : owner_->children_) c->transform_.moved();
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const {
    if (const Transform* p = parent()) return p->transformPoint(localPos_);
    return localPos_;
}

void Transform::setPosition(const Vec3& pos) {
    if (const Transform* p = parent())
        localPos_ = p->inverseTransformPoint(pos);
    else
        localPos_ = pos;
    moved();
}

void Transform::setRotation(const Quat& q) {
    // Undoes the parent's turn first: under a parent turned 90 degrees, a world turn of 120 about
    // the same axis is stored as 30.
    if (const Transform* p = parent())
        localRot_ = glm::normalize(glm::inverse(p->rotation()) * q);
    else
        localRot_ = glm::normalize(q);
    moved();
}

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.f)); }

Vec3 Transform::inverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1.f)); }

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - position();
    // Closer than a millionth of a unit there is no usable direction, so the rotation stays as it
    // is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(lookRotation(dir, worldUp));
}

void Transform::setParent(GameObject* p, bool worldPositionStays) { setParent(p ? &p->transform_ : nullptr, worldPositionStays); }

void Transform::setParent(Transform* newParentT, bool worldPositionStays) {
    GameObject* newParent = newParentT ? newParentT->owner_ : nullptr;
    GameObject* old = owner_->parent_;
    if (newParent == old) return;
    // Refuse cycles: an object cannot become a child of its own descendant.
    for (GameObject* a = newParent; a; a = a->parent_)
        if (a == owner_) return;

    bool wasActive = owner_->activeInHierarchy();
    // The world placement must be read while the old parent is still linked, because it is worked
    // out through that parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (old) {
        auto& sib = old->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), owner_), sib.end());
    }
    owner_->parent_ = newParent;
    if (newParent) newParent->children_.push_back(owner_);
    owner_->refreshActiveInHierarchy();
    // The local values are unchanged, but under another parent they mean another place, so the
    // cached world values of the whole subtree must go.
    moved();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3(1.f);
        // A world scale of 2 under a parent scaled 4 becomes a local 0.5. An axis on which the
        // parent's scale is 0 cannot be divided and takes the world scale as it is.
        setLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    owner_->app().reparented(*owner_, old, wasActive);
}

size_t Transform::childCount() const { return owner_->children_.size(); }

Transform& Transform::child(size_t index) const { return owner_->children_.at(index)->transform_; }

// Follows names downwards, one level per part: "a/b" is the child b of the child a. The first
// living match among the siblings is taken without going back, so a second "a" is not tried if the
// first has no "b". An empty path gives this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (GameObject* c : cur->owner_->children_)
            if (c->name == part && !c->destroyed_) {
                next = &c->transform_;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::isChildOf(const Transform& other) const {
    // The walk starts at the object itself, so a transform counts as a child of itself.
    for (const GameObject* o = owner_; o; o = o->parent_)
        if (o == other.owner_) return true;
    return false;
}

int Transform::siblingIndex() const {
    if (GameObject* p = owner_->parent_) {
        auto& sib = p->children_;
        return int(std::find(sib.begin(), sib.end(), owner_) - sib.begin());
    }
    auto& roots = owner_->app().roots(owner_->slot_);
    auto it = std::find(roots.begin(), roots.end(), owner_);
    return it == roots.end() ? 0 : int(it - roots.begin());
}

void Transform::setSiblingIndex(int index) {
    std::vector<GameObject*>* sib;
    if (GameObject* p = owner_->parent_)
        sib = &p->children_;
    else
        sib = const_cast<std::vector<GameObject*>*>(&owner_->app().roots(owner_->slot_));
    auto it = std::find(sib->begin(), sib->end(), owner_);
    if (it == sib->end()) return;
    sib->erase(it);
    // Clamped after the removal, when the list is one shorter: of 4 siblings, index 9 becomes 3,
    // which is the end.
    index = std::clamp(index, 0, int(sib->size()));
    sib->insert(sib->begin() + index, owner_);
    owner_->app().objectsChanged(*owner_);
}

void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }

Transform& Transform::root() {
    GameObject* o = owner_;
    while (o->parent_) o = o->parent_;
    return o->transform_;
}

}  // namespace eng

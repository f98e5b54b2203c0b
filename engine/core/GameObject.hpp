#pragma once
// Scene objects and their transforms.
//
// Every object has a name, a tag, a layer, an active flag, a transform and components. Objects live in
// one of the application's slots: the loaded scene, the objects that survive scene changes, or the
// template store (templates never wake; instantiate copies them into the scene).

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace eng {

class GameObject;

enum class Slot { Scene, Persistent, Template, Pending };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }

    // Local values, relative to the parent.
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(const Vec3& p) {
        localPos_ = p;
        moved();
    }
    Quat localRotation() const { return localRot_; }
    void setLocalRotation(const Quat& q) {
        localRot_ = glm::normalize(q);
        moved();
    }
    Vec3 localEulerAngles() const { return quatToEuler(localRot_); }
    void setLocalEulerAngles(const Vec3& e) {
        localRot_ = eulerToQuat(e);
        moved();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        moved();
    }

    // World values.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const { return world().rotation; }
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(eulerToQuat(e)); }
    Vec3 lossyScale() const { return world().scale; }
    Mat4 localToWorld() const { return world().matrix; }
    Mat4 worldToLocal() const;

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Rotates by Euler angles about the object's own axes.
    void rotate(const Vec3& eulerDegrees) { setLocalRotation(localRot_ * eulerToQuat(eulerDegrees)); }
    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);
    void lookAt(const Transform& target) { lookAt(target.position()); }

    // Hierarchy.
    Transform* parent() const;
    // With worldPositionStays the object keeps its world position, rotation and scale; without it the
    // local values are kept and the object moves with its new parent.
    void setParent(Transform* parent, bool worldPositionStays = true);
    void setParent(GameObject* parent, bool worldPositionStays = true);
    size_t childCount() const;
    Transform& child(size_t index) const;
    // Direct child by name, or a path of names joined by '/'.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }
    Transform& root();

    // A number that changes whenever the world placement may have changed (this transform's local
    // values, an ancestor's, the parent): whoever keeps something worked out from the placement keeps
    // this number with it and works it out again when the number differs.
    uint64_t placementStamp() const {
        world();  // a fresh placement is marked stale, and counted, by the next change
        return changes_;
    }

private:
    // The world placement, worked out from the parent's on first use and kept until this transform or
    // one above it changes. A stale transform has only stale ones below it, so marking stops early.
    struct World {
        Mat4 matrix{1.f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
    };
    const World& world() const;
    // The local values changed (or the parent did): this transform and everything below it go stale.
    void moved();

    GameObject* owner_;
    Vec3 localPos_{0, 0, 0};
    Quat localRot_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable World world_;
    mutable bool worldStale_ = true;
    uint64_t changes_ = 0;  // the times the placement went stale (see placementStamp)
};

class GameObject : public Object {
public:
    GameObject(Application& app, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Application& app() const { return *app_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    bool compareTag(std::string_view t) const { return tag == t; }
    // Destroyed this frame (or an ancestor was): it is still whole until the frame ends, but no search
    // by type, tag or name finds it any more, so nobody takes up a reference that goes null at once.
    bool markedForDestruction() const;
    Slot slot() const { return slot_; }
    bool isTemplate() const { return slot_ == Slot::Template; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }

    // Adds a component. On a live, active object it wakes at once; during a scene build it wakes with the
    // scene; on an inactive object it wakes when the object is first activated.
    template <class T, class... A>
    T& addComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c), &cloneAs<T>, Component::frameHooksOf<T>());
        return ref;
    }

    template <class T>
    T* getComponent() const {
        if (const TypeHit* hit = typeHit(typeid(T))) {
            assert(hit->found == firstComponent<T>() && "a change of components did not reach the cache");
            return static_cast<T*>(hit->found);
        }
        T* found = firstComponent<T>();
        typeHits_.push_back({&typeid(T), found});
        return found;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->removedFromObject())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first; a child destroyed this frame is passed over
    // with what lies below it (the object asked is searched even while its own tree goes).
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* ch : children_)
            if (!ch->destroyed_)
                if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Named messages: to every component of this object, or of this object and all its descendants.
    // Returns whether any component handled it.
    bool sendMessage(std::string_view message);
    bool broadcastMessage(std::string_view message);

    // Depth-first search below this object (itself included) by name; objects destroyed this frame are
    // passed over with what lies below them.
    GameObject* findInChildren(std::string_view name, bool includeInactive = true);

private:
    friend class Application;
    friend class Transform;

    template <class T>
    static std::unique_ptr<Component> cloneAs(const Component& c) {
        if constexpr (std::is_copy_constructible_v<T>) {
            return std::make_unique<T>(static_cast<const T&>(c));
        } else {
            (void)c;
            return nullptr;
        }
    }
    template <class T>
    T* firstComponent() const {
        for (auto& c : components_)
            if (!c->removedFromObject())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (!c->removedFromObject())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* ch : children_)
            if (!ch->destroyed_) ch->collectInChildren<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> c, std::unique_ptr<Component> (*clone)(const Component&), uint8_t frameHooks);
    // getComponent's answers, by the type asked for (null when there is none), kept until a component
    // is added to the object or leaves it: a search by cast over every component is slow, and the same
    // few types are asked for every frame.
    struct TypeHit {
        const std::type_info* type;
        void* found;  // a T*, for the T of `type`
    };
    const TypeHit* typeHit(const std::type_info& type) const {
        for (const TypeHit& h : typeHits_)
            if (h.type == &type) return &h;
        return nullptr;
    }
    void componentsChanged() { typeHits_.clear(); }
    // Works activeInHierarchy out again for this object and, where it changed, for those below it
    // (after its own flag or its parent changed).
    void refreshActiveInHierarchy();

    Application* app_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // activeSelf_ here and on every ancestor, kept up to date
    bool destroyed_ = false;
    Slot slot_ = Slot::Scene;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<TypeHit> typeHits_;
};

}  // namespace eng

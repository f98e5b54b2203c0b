#pragma once
// Weak references between scene objects and components.
//
// Components hold every reference to another object or component as a Ref<T>. A Ref knows when its
// target has been destroyed and then reads as null, so a field that points at a dead enemy or a closed
// pop-up never dangles. Dereferencing a null Ref throws MissingReference; the engine catches it at the
// boundary of the component callback, logs it and carries on with the other components, so a missing
// scene reference stops only the component that meets it.
//
// When a template is instantiated, every Ref copied inside the new tree that pointed into the template
// is redirected to the matching copy (see Instantiate.cpp), the way a prefab's internal links work.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace eng {

class Object;

// Shared liveness flag of one object or component.
struct LifeToken {
    bool alive = true;
};

class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
// Called by every Ref copy while an instantiate is in progress so the copy can be redirected.
void noteRefCopy(void* ref, void (*remap)(void* ref));
void forgetRefCopy(void* ref);
bool cloning();
Object* remapTarget(Object* original);
}  // namespace detail

// Base of GameObject and Component: something that can be destroyed and referenced weakly.
class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    Object(const Object&) : life_(std::make_shared<LifeToken>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { life_->alive = false; }

    bool alive() const { return life_->alive; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    void markDead() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) { reset(o.get()); }
    Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_) { noteCopy(); }
    Ref& operator=(const Ref& o) {
        ptr_ = o.ptr_;
        life_ = o.life_;
        noteCopy();
        return *this;
    }
    ~Ref() {
        // A temporary copy made while a tree is being copied must not be redirected after it is gone.
        if (detail::cloning()) detail::forgetRefCopy(this);
    }
    Ref& operator=(T* p) {
        reset(p);
        return *this;
    }

    T* get() const { return (ptr_ && life_ && life_->alive) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    void reset(T* p) {
        ptr_ = p;
        life_ = p ? static_cast<const Object*>(p)->lifeToken() : nullptr;
    }
    T& deref() const {
        T* p = get();
        if (!p) throw MissingReference(std::string("missing reference to a ") + typeid(T).name());
        return *p;
    }
    void noteCopy() {
        if (ptr_ && detail::cloning()) detail::noteRefCopy(this, &Ref::remapThunk);
    }
    static void remapThunk(void* self) {
        auto* r = static_cast<Ref*>(self);
        Object* mapped = detail::remapTarget(static_cast<Object*>(r->ptr_));
        if (mapped) r->reset(static_cast<T*>(mapped));
    }

    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace eng

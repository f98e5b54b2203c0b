#pragma once
// A component: behaviour attached to a scene object. The engine calls the lifecycle hooks below; a
// component overrides the ones it needs.
//
// Order of calls for one component: Awake (once, when its object is first active), OnEnable, Start
// (once, before its first frame), then each frame Update and LateUpdate, each physics step FixedUpdate;
// OnDisable when it or its object is switched off; OnDestroy once, at the end of the frame in which it
// was destroyed. Components of one kind can be given an execution order (lower runs first) so that, for
// example, the mission controller wakes and updates before every other mission component.
//
// Component fields that point at other objects or components are Ref<T>, so that copies made by
// instantiate point into the copy and dead targets read as null (see Ref.hpp).

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace eng {

class Application;
class GameObject;
class Transform;
class Input;
class PrefStore;
class Random;
struct Time;
struct Collision;
class Collider;

class Component : public Object {
public:
    Component() = default;
    // A copy (made by instantiate) keeps the fields and the enabled flag, nothing of the lifecycle.
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Application& app() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Destroyed this frame, on its own or with its object (or an ancestor): searches pass it over.
    bool markedForDestruction() const;
    bool isActiveAndEnabled() const;

    // Lower runs first, for every lifecycle call. Mission controllers use a negative order.
    virtual int executionOrder() const { return 0; }

    // --- lifecycle hooks ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // Named messages sent to an object ("UpdateRecords", "TakeIn", ...). Return true when handled.
    virtual bool OnMessage(std::string_view /*message*/) { return false; }

    // --- timed routines ---
    RoutineId startRoutine(Routine routine, std::string_view name = {});
    void stopRoutine(RoutineId id);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

    // --- delayed calls, in game time ---
    template <class T>
    void invoke(void (T::*method)(), float delaySeconds) {
        T* self = static_cast<T*>(this);
        scheduleInvoke(keyOf(method), delaySeconds, [self, method] { (self->*method)(); });
    }
    template <class T>
    void cancelInvoke(void (T::*method)()) {
        cancelInvokeKey(keyOf(method));
    }
    template <class T>
    bool isInvoking(void (T::*method)()) const {
        return isInvokingKey(keyOf(method));
    }
    void cancelInvoke();  // every delayed call of this component

    // --- shortcuts to the run ---
    const Time& time() const;
    Input& input() const;
    PrefStore& prefs() const;
    Random& random() const;

    using InvokeKey = std::array<unsigned char, 2 * sizeof(void*)>;

    // The per-frame hooks a class of component overrides. The frame calls only those: most components
    // (colliders, hit zones, sounds) have no Update, and a crowd has thousands of them.
    enum FrameHook : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kEveryFrameHook = 7 };
    template <class T>
    static constexpr uint8_t frameHooksOf() {
        using Inherited = void (Component::*)();
        return (std::is_same_v<decltype(&T::FixedUpdate), Inherited> ? 0 : kFixedUpdateHook) |
               (std::is_same_v<decltype(&T::Update), Inherited> ? 0 : kUpdateHook) |
               (std::is_same_v<decltype(&T::LateUpdate), Inherited> ? 0 : kLateUpdateHook);
    }

private:
    friend class Application;
    friend class GameObject;

    template <class M>
    static InvokeKey keyOf(M method) {
        static_assert(sizeof(M) <= sizeof(InvokeKey));
        InvokeKey k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    // Destroyed on its own: its object's getComponent no longer returns it.
    bool removedFromObject() const { return destroyed_ || destroyRequested_; }
    void scheduleInvoke(const InvokeKey& key, float delay, std::function<void()> fn);
    void cancelInvokeKey(const InvokeKey& key);
    bool isInvokingKey(const InvokeKey& key) const;

    GameObject* owner_ = nullptr;
    std::unique_ptr<Component> (*clone_)(const Component&) = nullptr;
    uint8_t frameHooks_ = kEveryFrameHook;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;      // destruction carried out (or the object's tree is being freed)
    bool destroyRequested_ = false;  // destroy(component) called; carried out at the end of the frame
    uint64_t seq_ = 0;            // creation order, ties in the execution order
};

}  // namespace eng

#pragma once
// One run of the game: the preference store, the wall clock, the frame clock, input, random draws,
// every scene object, the scene list, the timed routines and delayed calls, and the run-scoped state
// that must outlive scene changes (flags like the mission's "is over"). A fresh Application is a fresh
// run of the game, which is what each test wants.
//
// Frame order (Application::frame):
//   1. Start for every component that woke since the last frame (execution order, then creation order)
//   2. physics steps of 0.02 s game time: FixedUpdate, then each system's fixedStep (contacts, triggers)
//   3. Update
//   4. timed routines resume
//   5. delayed calls run
//   6. LateUpdate, then each system's lateUpdate
//   7. end of frame: delayed destroys that are due, destruction of everything destroyed this frame,
//      scene loading (an immediate load replaces the scene; an asynchronous load advances one stage)
//   8. input edges cleared
//
// Its parts, each in a file of its own: the frame and the lifecycle (Application.cpp), the object store
// (ApplicationObjects.cpp: create, copy, destroy, find), the scene loader (ApplicationScenes.cpp) and
// the scheduler of timed routines and delayed calls (Scheduler.hpp, a class of its own).

#include <cassert>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scheduler.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/TypeSearches.hpp"
#include "engine/core/WallClock.hpp"
#include "engine/prefs/PrefStore.hpp"

namespace eng {



// A piece of the engine that takes part in the frame (physics, navigation, audio, ...).
class System {
public:
    virtual ~System() = default;
    virtual void fixedStep(float /*dt*/) {}
    virtual void lateUpdate() {}
    virtual void sceneUnloaded() {}
    // The run this system belongs to (set when it is added).
    Application& app() const { return *owningApp_; }

private:
    friend class Application;
    Application* owningApp_ = nullptr;
};

// One scene of the build. A scene is made by its stages, run in order; an asynchronous load runs one
// stage per frame and reports progress, an immediate load runs them all at once. No component of the
// scene wakes before every stage has run.
struct SceneDef {
    std::string name;
    int buildIndex = -1;
    std::vector<std::function<void(Application&)>> stages;
};

// Progress of an asynchronous scene load.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0;  // 0 when requested, 0.9 when built, 1 when the scene has replaced the old one
    bool isDone = false;
};

struct AppConfig {
    std::unique_ptr<PrefStore> prefs;        // in-memory store when null
    std::optional<WallTime> now;             // fixed wall clock start; the real clock when absent
    std::optional<uint64_t> seed;
    Vec2 screenSize{1280, 720};
    bool headless = true;
};

class Application {
public:
    explicit Application(AppConfig config = {});
    // Objects are freed before the systems, so a component may still reach its system while it goes.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application whose frame is running (or the most recently created one).
    static Application* current();

    // --- services ---
    PrefStore& prefs() { return *prefs_; }
    WallClock& wallClock() { return wallClock_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    const Time& time() const { return time_; }
    void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    // While suspended (a full-screen ad over the game, as a phone's ad screen does) frames run with no
    // game time at all, whatever the time scale, which stays the game's own: real time, input and the
    // screens go on.
    void setGameSuspended(bool suspended) { gameSuspended_ = suspended; }
    bool gameSuspended() const { return gameSuspended_; }
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 s) { screenSize_ = s; }
    bool headless() const { return headless_; }

    // Run-scoped state: one T per run, made on first use. Class-wide flags of the game live here so
    // they survive scene changes but not the run.
    template <class T>
    T& runState() {
        auto& slot = runState_[std::type_index(typeid(T))];
        if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }

    template <class T, class... A>
    T& addSystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        ref.owningApp_ = this;
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* system() const {
        // Systems are never taken away and new ones come last, so a system once found stays the answer.
        for (const FoundSystem& found : systemsFound_)
            if (found.type == &typeid(T)) return static_cast<T*>(found.system);
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                systemsFound_.push_back({&typeid(T), t});
                return t;
            }
        return nullptr;
    }
    // The run's T, added on first use (what each system's `of(app)` returns).
    template <class T, class... A>
    T& systemOrAdd(A&&... args) {
        if (T* t = system<T>()) return *t;
        return addSystem<T>(std::forward<A>(args)...);
    }

    // --- objects ---
    // A new object, at the root or under `parent` (keeping local placement).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // A template: never wakes, is not found by searches; instantiate copies it. Templates made while a
    // scene is built go with that scene; others last for the run.
    GameObject& createTemplate(std::string name);
    // Copies `original` (a template or a live object) with its whole tree and components. Refs inside
    // the copy that pointed into the original point into the copy. The copy wakes at once if active.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    // Destruction takes effect at the end of the frame (or `delay` seconds of game time later).
    void destroy(GameObject& obj, float delay = 0);
    void destroy(Component& c);
    void dontDestroyOnLoad(GameObject& obj);

    // --- finding ---
    // Active objects of the loaded scene and of the objects that survive scene changes, in scene
    // order. Components are returned whether enabled or not.
    template <class T>
    T* findObjectOfType() const {
        const std::vector<void*>& found = searchByType<T>();
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        const std::vector<void*>& found = searchByType<T>();
        std::vector<T*> out;
        out.reserve(found.size());
        for (void* t : found) out.push_back(static_cast<T*>(t));
        return out;
    }
    GameObject* find(std::string_view name) const;  // active objects only
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    // Every object of the scene and the surviving objects, active or not, depth first in scene order.
    void forEachObject(const std::function<bool(GameObject&)>& visit) const;
    void forEachActive(const std::function<bool(GameObject&)>& visit) const;
    const std::vector<GameObject*>& roots(Slot slot) const { return roots_[int(slot)]; }

    // --- scenes ---
    void registerScene(SceneDef def);
    void registerScene(std::string name, int buildIndex, std::function<void(Application&)> build);
    bool hasScene(std::string_view name) const;
    // Replaces the loaded scene at the end of this frame, cancelling asynchronous loads in progress.
    // Unknown scenes are logged and ignored.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
    const std::string& sceneName() const { return sceneName_; }
    int sceneBuildIndex() const { return sceneIndex_; }
    bool loading() const { return pendingLoad_.has_value() || !asyncLoads_.empty(); }

    // --- the frame ---
    void frame(float realDeltaSeconds = 1.f / 60.f);
    // Runs frames until `done` holds or `maxFrames` have run; returns whether `done` held.
    bool runUntil(const std::function<bool()>& done, int maxFrames, float realDeltaSeconds = 1.f / 60.f);

    // --- application events ---
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void setPaused(bool paused);  // OnApplicationPause to every component
    void setFocused(bool focused);
    // OnApplicationQuit to every component, then every object is destroyed. Called once at the end.
    void shutdown();

    // --- used by components (Component.cpp): the scheduler's (Scheduler.hpp) ---
    RoutineId startRoutine(Component& owner, Routine routine, std::string_view name);
    void stopRoutine(Component& owner, RoutineId id) { scheduler_.stopRoutine(owner, id); }
    void stopRoutine(Component& owner, std::string_view name) { scheduler_.stopRoutine(owner, name); }
    void stopAllRoutines(Component& owner) { scheduler_.stopAllRoutines(owner); }
    size_t routineCount() const { return scheduler_.routineCount(); }
    void scheduleInvoke(Component& owner, const Component::InvokeKey& key, float delay, std::function<void()> fn) {
        scheduler_.scheduleInvoke(owner, key, delay, std::move(fn));
    }
    void cancelInvoke(Component& owner, const Component::InvokeKey* key) { scheduler_.cancelInvoke(owner, key); }
    bool isInvoking(const Component& owner, const Component::InvokeKey& key) const {
        return scheduler_.isInvoking(owner, key);
    }

    // --- used by GameObject / Component ---
    // What the searches by type found may have changed: for every type (the scene as a whole), for the
    // types of the components in `root`'s tree (it came, went, moved in the tree or was switched on or
    // off), or for the types of `c` (it joined or left its object).
    void objectsChanged() { typeSearches_.dropAll(); }
    void objectsChanged(const GameObject& root) { typeSearches_.dropHoldingAnyIn(root); }
    void componentChanged(const Component& c) { typeSearches_.dropHolding(c); }
    // Counts the changes to which object lies under which (reparenting) and the components that leave
    // their objects: what an answer worked out by walking up the tree (a collider's body) depends on.
    uint64_t treeVersion() const { return treeVersion_; }
    void componentAttached(GameObject& obj, Component& c);
    void objectActivated(GameObject& obj);
    void objectDeactivated(GameObject& obj);
    void componentEnabled(Component& c);
    void componentDisabled(Component& c);
    void reparented(GameObject& obj, GameObject* oldParent, bool wasActive);
    long fixedStepCount() const { return fixedSteps_; }

    // Calls `fn` on `c`, logging (not propagating) anything it throws: a fault stops that one call.
    template <class F>
    void guarded(Component& c, const char* what, F&& fn);

private:
    struct DelayedDestroy {
        GameObject* obj;
        std::shared_ptr<LifeToken> life;
        double due;
    };
    struct AsyncLoad {
        const SceneDef* def;
        std::shared_ptr<AsyncOperation> op;
        size_t stagesDone = 0;
    };

    // Every T of the active objects, in scene order (each as a T*), worked out again only after a
    // change that may concern T (TypeSearches.hpp).
    template <class T>
    const std::vector<void*>& searchByType() const {
        TypeSearches::Search& search =
            typeSearches_.of(typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        if (search.current) {
            assert(search.found == everyOfType<T>() && "a change of objects did not reach the cache");
            return search.found;
        }
        typeSearches_.remember(search, everyOfType<T>());
        return search.found;
    }
    template <class T>
    std::vector<void*> everyOfType() const {
        std::vector<void*> found;
        forEachActive([&](GameObject& o) {
            for (T* t : o.getComponents<T>()) found.push_back(t);
            return true;
        });
        return found;
    }

    const SceneDef* sceneByName(std::string_view name) const;
    const SceneDef* sceneByIndex(int index) const;
    void wakeTree(GameObject& root);
    void wakeComponents(std::vector<Component*>& list);
    void disableTree(GameObject& root);
    void runStarts();
    void endOfFrame();
    void destroyNow(GameObject& obj);
    void destroyComponentNow(Component& c);
    void compactLive();
    void freeTemplate(GameObject& t);
    GameObject& cloneTree(const GameObject& src, GameObject* parent, Slot slot);
    void callEach(const char* what, void (Component::*hook)(), int hookIndex);
    void unloadScene();
    void buildScene(const SceneDef& def, Slot slot, size_t fromStage, size_t toStage);
    void activatePending(const SceneDef& def);
    void addRoot(GameObject& obj);
    void removeRoot(GameObject& obj);
    void setSlot(GameObject& obj, Slot slot);
    std::vector<Component*> collectComponents(GameObject& root, bool activeOnly);
    void sortLive();
    // The order of the frame's calls: execution order, then creation order.
    static bool runsBefore(const Component* a, const Component* b);

    std::unique_ptr<PrefStore> prefs_;
    WallClock wallClock_;
    Input input_;
    Random random_;
    Time time_;
    Vec2 screenSize_;
    bool headless_;
    bool gameSuspended_ = false;
    Application* previous_ = nullptr;

    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> owned_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;  // freed once the live lists are compacted
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<GameObject*> templates_;
    std::vector<GameObject*> roots_[4];
    std::vector<Component*> live_;        // awoken, not destroyed; sorted by execution order
    // The live components whose class overrides FixedUpdate, Update or LateUpdate (one list each, by
    // the bit's place in Component::FrameHook), in the same order: most components have none of them.
    static constexpr int kFrameHooks = 3;
    enum { kFixedUpdateList = 0, kUpdateList = 1, kLateUpdateList = 2 };
    static_assert(Component::kFixedUpdateHook == 1 << kFixedUpdateList && Component::kUpdateHook == 1 << kUpdateList &&
                  Component::kLateUpdateHook == 1 << kLateUpdateList);
    std::vector<Component*> hooked_[kFrameHooks];
    std::vector<Component*> needStart_;   // awoken, not yet started
    bool liveDirty_ = false;
    uint64_t nextSeq_ = 1;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;

    Scheduler scheduler_{*this};  // the timed routines and delayed calls
    long fixedSteps_ = 0;
    double fixedAccumulator_ = 0;

    std::vector<std::unique_ptr<SceneDef>> scenes_;
    std::string sceneName_;
    int sceneIndex_ = -1;
    std::optional<const SceneDef*> pendingLoad_;
    std::vector<AsyncLoad> asyncLoads_;
    bool building_ = false;
    Slot buildSlot_ = Slot::Scene;
    std::vector<GameObject*> sceneTemplates_;    // templates of the loaded scene
    std::vector<GameObject*> pendingTemplates_;  // templates of the scene being loaded

    uint64_t treeVersion_ = 1;  // see treeVersion()
    mutable TypeSearches typeSearches_;

    std::vector<std::unique_ptr<System>> systems_;
    // system<T>()'s answers: the engine's services look up their system on every call.
    struct FoundSystem {
        const std::type_info* type;
        void* system;  // a T*, for the T of `type`
    };
    mutable std::vector<FoundSystem> systemsFound_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> runState_;
    bool quitRequested_ = false;
    bool shutDown_ = false;

};

// The preference store of the running application, for the game's static accessors.
PrefStore& currentPrefs();

// Makes `store` the current store for the scope (tests of code that uses currentPrefs()).
class ScopedCurrentPrefs {
public:
    explicit ScopedCurrentPrefs(PrefStore& store);
    ~ScopedCurrentPrefs();
    ScopedCurrentPrefs(const ScopedCurrentPrefs&) = delete;
    ScopedCurrentPrefs& operator=(const ScopedCurrentPrefs&) = delete;

private:
    PrefStore* previous_;
};

void logComponentFault(const Component& c, const char* what, const char* message);
std::string typeName(const std::type_info& type);

template <class F>
void Application::guarded(Component& c, const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        logComponentFault(c, what, e.what());
    } catch (...) {
        logComponentFault(c, what, "unknown error");
    }
}

}  // namespace eng

/*
 * Drives the life of components and the order of work in a frame. Woken components enter the live
 * list, the per-hook lists and the list waiting for Start; each frame sorts the newcomers in, runs
 * pending Starts, then calls the hooks, the systems and the scheduler in a fixed order. Hooks can
 * wake, disable or destroy other components at any point, so flags are set before a call and state
 * is checked again after it. Calls into components go through guarded, so an exception ends that
 * call and not the frame.
 */
#include "engine/core/Application.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefStore.hpp"

namespace eng {

namespace {
// Per thread, so an application is current only on the thread that created it or runs its frames.
thread_local Application* g_current = nullptr;
thread_local PrefStore* g_prefsOverride = nullptr;

// Ties are left equal on purpose: with stable_sort, components of the same execution order wake in
// the order they were collected. runsBefore, used for the frame's calls, breaks ties by creation
// instead.
bool byOrder(const Component* a, const Component* b) {
    int oa = a->executionOrder(), ob = b->executionOrder();
    if (oa != ob) return oa < ob;
    return false;
}
}  // namespace

std::string typeName(const std::type_info& type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : type.name();
    // The demangled name is allocated with malloc and belongs to the caller; freeing null after a
    // failure is harmless.
    std::free(d);
    return out;
}

void logComponentFault(const Component& c, const char* what, const char* message) {
    spdlog::error("{} of {} on \"{}\" stopped: {}", what, typeName(typeid(c)), c.name(), message);
}

// ---------------------------------------------------------------------------------------------------
// Construction

Application::Application(AppConfig config)
    : prefs_(config.prefs ? std::move(config.prefs) : PrefStore::openInMemory()),
      wallClock_(config.now ? WallClock(*config.now) : WallClock()),
      random_(config.seed ? Random(*config.seed) : Random()),
      screenSize_(config.screenSize),
      headless_(config.headless),
      previous_(g_current) {
    installLogRecord();
    g_current = this;
}

Application::~Application() {
    // Coroutine frames go first: their locals may hold Refs into the objects.
    scheduler_.clear();
    // These lists hold raw pointers to components, so they are emptied before the components are
    // freed.
    live_.clear();
    for (auto& list : hooked_) list.clear();
    needStart_.clear();
    // Components go before any object, so a component's destructor still finds its object tree whole.
    for (auto& [obj, holder] : owned_) {
        holder->componentsChanged();
        holder->components_.clear();
    }
    owned_.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
    // The cached answers point into systems_, so they go first.
    systemsFound_.clear();
    systems_.clear();
    // An application created while another was current gives the place back, unless a different
    // one has become current since.
    if (g_current == this) g_current = previous_;
}

Application* Application::current() { return g_current; }

PrefStore& currentPrefs() {
    // The scoped override wins even while an application is running.
    if (g_prefsOverride) return *g_prefsOverride;
    if (g_current) return g_current->prefs();
    throw std::runtime_error("no preference store: no application is running");
}

// Scopes nest by each remembering the store before it, so they must end in reverse order of
// creation.
ScopedCurrentPrefs::ScopedCurrentPrefs(PrefStore& store) : previous_(g_prefsOverride) { g_prefsOverride = &store; }
ScopedCurrentPrefs::~ScopedCurrentPrefs() { g_prefsOverride = previous_; }

// ---------------------------------------------------------------------------------------------------
// Lifecycle

std::vector<Component*> Application::collectComponents(GameObject& root, bool activeOnly) {
    std::vector<Component*> out;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skips the whole subtree, since nothing below an inactive object is active in the
        // hierarchy.
        if (activeOnly && !o->activeInHierarchy()) continue;
        for (auto& c : o->components_)
            if (!c->destroyed_) out.push_back(c.get());
        // Pushed in reverse so the first child is popped first, which gives depth-first order with
        // children in sequence.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

void Application::wakeComponents(std::vector<Component*>& list) {
    std::stable_sort(list.begin(), list.end(), byOrder);
    for (Component* c : list) {
        // Checked for each component because an Awake or OnEnable earlier in this list may have
        // destroyed it or switched its object off.
        if (c->destroyed_ || !c->owner_->activeInHierarchy()) continue;
        if (!c->awoken_) {
            // Set before the call, so if Awake triggers another wake of this component it does not
            // run twice. Awake also runs on a disabled component; OnEnable and Start wait until it
            // is enabled.
            c->awoken_ = true;
            live_.push_back(c);
            for (int hook = 0; hook < kFrameHooks; ++hook)
                if (c->frameHooks_ & (1 << hook)) hooked_[hook].push_back(c);
            needStart_.push_back(c);
            liveDirty_ = true;
            guarded(*c, "Awake", [&] { c->Awake(); });
        }
        // Awake may have disabled or destroyed its own component, so the state is read again.
        // enabledCalled_ pairs each OnEnable with one OnDisable.
        if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && c->owner_->activeInHierarchy()) {
            c->enabledCalled_ = true;
            guarded(*c, "OnEnable", [&] { c->OnEnable(); });
        }
    }
}

void Application::wakeTree(GameObject& root) {
    auto list = collectComponents(root, true);
    wakeComponents(list);
}

void Application::componentAttached(GameObject& obj, Component& c) {
    // Numbered before the early returns, so components that wake later still sort by when they
    // were attached.
    c.seq_ = nextSeq_++;
    if (building_ || obj.slot_ == Slot::Template || obj.slot_ == Slot::Pending) return;
    if (!obj.activeInHierarchy()) return;
    std::vector<Component*> one{&c};
    wakeComponents(one);
}

void Application::objectActivated(GameObject& obj) {
    if (building_) return;
    wakeTree(obj);
}

void Application::disableTree(GameObject& root) {
    // Inactive objects are included because the tree may already count as inactive by now;
    // enabledCalled_ tells which components are owed an OnDisable.
    for (Component* c : collectComponents(root, false)) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            guarded(*c, "OnDisable", [&] { c->OnDisable(); });
        }
        // Deactivating an object stops its components' routines, whereas componentDisabled leaves
        // them running.
        stopAllRoutines(*c);
    }
}

void Application::objectDeactivated(GameObject& obj) { disableTree(obj); }

void Application::componentEnabled(Component& c) {
    if (building_ || c.owner_->slot_ == Slot::Template || c.owner_->slot_ == Slot::Pending) return;
    if (!c.owner_->activeInHierarchy()) return;
    std::vector<Component*> one{&c};
    wakeComponents(one);
}

void Application::componentDisabled(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

bool Application::runsBefore(const Component* a, const Component* b) {
    int oa = a->executionOrder(), ob = b->executionOrder();
    if (oa != ob) return oa < ob;
    // seq_ differs between attached components, so this order has no ties.
    return a->seq_ < b->seq_;
}

void Application::sortLive() {
    if (!liveDirty_) return;
    // Each list is in order up to the components woken since the last sort: those are sorted and
    // merged in (no two components share a place in the order, so this is the full sort's result).
    auto sortTail = [](std::vector<Component*>& list) {
        // With creation numbers 1, 4, 6, 2, 5 at one execution order, the tail starts at 2, is
        // sorted to 2, 5 and merged to 1, 2, 4, 5, 6.
        auto tail = std::is_sorted_until(list.begin(), list.end(), runsBefore);
        std::sort(tail, list.end(), runsBefore);
        std::inplace_merge(list.begin(), tail, list.end(), runsBefore);
    };
    sortTail(live_);
    for (auto& list : hooked_) sortTail(list);
    liveDirty_ = false;
}

void Application::runStarts() {
    // Components woken by a Start get their own Start in the same pass.
    for (int pass = 0; pass < 16 && !needStart_.empty(); ++pass) {
        std::vector<Component*> batch;
        // Swapped out first, because a Start that wakes components appends to needStart_ while the
        // batch is being walked.
        batch.swap(needStart_);
        std::stable_sort(batch.begin(), batch.end(), runsBefore);
        bool progressed = false;
        std::vector<Component*> waiting;
        for (Component* c : batch) {
            if (c->destroyed_ || c->started_) continue;
            if (!c->isActiveAndEnabled()) {
                waiting.push_back(c);  // starts once it is enabled and active
                continue;
            }
            c->started_ = true;
            progressed = true;
            guarded(*c, "Start", [&] { c->Start(); });
        }
        needStart_.insert(needStart_.end(), waiting.begin(), waiting.end());
        // If all that is left is waiting on inactive or disabled components, another pass would
        // change nothing. The limit of 16 passes stops Starts that keep waking new components from
        // holding up the frame.
        if (!progressed) break;
    }
}

void Application::callEach(const char* what, void (Component::*hook)(), int hookIndex) {
    // Components woken during the pass join the list but have not started: their turn is next frame.
    const std::vector<Component*>& list = hooked_[hookIndex];
    // Walked by index with the size read each time, since a hook may wake components and make the
    // vector reallocate.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->started_ || c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy()) continue;
        guarded(*c, what, [&] { (c->*hook)(); });
    }
}

// ---------------------------------------------------------------------------------------------------
// The frame

void Application::frame(float realDt) {
    g_current = this;
    if (realDt < 0) realDt = 0;
    time_.frameCount++;
    time_.unscaledDeltaTime = realDt;
    time_.unscaledTime += realDt;
    // The cap applies before the scale, so one long frame advances game time by at most
    // maximumDeltaTime times timeScale.
    time_.deltaTime = gameSuspended_ ? 0 : std::min(realDt, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    // A running average: from 0.010, a frame of 0.020 moves it to 0.012.
    time_.smoothDeltaTime = time_.smoothDeltaTime * 0.8f + time_.deltaTime * 0.2f;
    wallClock_.tick(realDt);

    // Sorting comes before the Starts, so a component woken by a Start sits at the end of its
    // lists for this frame and takes its sorted place in the next.
    sortLive();
    runStarts();

    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // With steps of 0.02 s and frames of 1/60 s, the first frame runs no step and the second
    // reaches 0.0333, runs one and keeps 0.0133. The small tolerance keeps rounding from delaying
    // a step that is just due.
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < 8) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
        time_.inFixedStep = true;
        time_.fixedTime += time_.fixedDeltaTime;
        callEach("FixedUpdate", &Component::FixedUpdate, kFixedUpdateList);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(time_.fixedDeltaTime);
        ++fixedSteps_;
        time_.inFixedStep = false;
    }
    if (steps == 8) fixedAccumulator_ = 0;  // a long stall: drop the backlog rather than spiral

    callEach("Update", &Component::Update, kUpdateList);
    scheduler_.runRoutines();
    scheduler_.runInvokes();
    callEach("LateUpdate", &Component::LateUpdate, kLateUpdateList);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->lateUpdate();

    endOfFrame();
    input_.endFrame();
}

bool Application::runUntil(const std::function<bool()>& done, int maxFrames, float realDt) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before each frame, so a condition that already holds runs no frame; the test
        // after the loop covers the last one.
        if (done()) return true;
        frame(realDt);
    }
    return done();
}

// ---------------------------------------------------------------------------------------------------
// Application events

void Application::setPaused(bool paused) {
    // live_ holds disabled components and those on inactive objects too, so they are told as well,
    // as are components woken by a handler during the loop.
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (!c->destroyed_) guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void Application::setFocused(bool focused) {
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (!c->destroyed_) guarded(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
    }
}

void Application::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    g_current = this;
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (!c->destroyed_) guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
    for (Slot s : {Slot::Scene, Slot::Persistent}) {
        // A copy, so the walk does not depend on roots_ staying unchanged while objects are
        // destroyed.
        auto roots = roots_[int(s)];
        for (GameObject* r : roots) destroyNow(*r);
    }
    compactLive();
}

// ---------------------------------------------------------------------------------------------------
// Timed routines (the scheduler runs them: Scheduler.cpp)

RoutineId Application::startRoutine(Component& owner, Routine routine, std::string_view name) {
    // From here the coroutine frame belongs to this function, which must either destroy it or hand
    // it to the scheduler.
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (owner.destroyed_ || !owner.owner_ || !owner.owner_->activeInHierarchy() ||
        owner.owner_->slot_ == Slot::Template) {
        spdlog::error("a routine can't be started on \"{}\": the object is inactive", owner.owner_ ? owner.name() : "");
        // The refused routine has no other owner, so its frame is freed here and the caller gets
        // an empty id.
        h.destroy();
        return {};
    }
    return scheduler_.startRoutine(owner, h, name);
}

}  // namespace eng

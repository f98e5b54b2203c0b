/*
 * Runs coroutines and delayed calls for components against the application's frame clock. A
 * routine runs until it awaits; suspendOn then records in its RoutineState what it waits for, and
 * runRoutines tests that record each pass and resumes the coroutine when it is met. Stopping,
 * finishing and cancelling only set flags; the compact methods free the entries later, so neither
 * may run while a routine or a pass over the lists is active.
 */
#include "engine/core/Scheduler.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace eng {

namespace detail {

void suspendOn(RoutineState* s, WaitKind kind, double seconds, std::function<bool()> cond) {
    Application& app = s->owner->app();
    const Time& t = app.time();
    s->wait = kind;
    // runRoutines skips a routine until the frame count passes this value, so a zero-second wait
    // begun in frame 10 resumes in frame 11 at the earliest.
    s->frame = t.frameCount;
    s->condition = std::move(cond);
    switch (kind) {
        case WaitKind::GameTime: s->until = t.time + seconds; break;
        case WaitKind::RealTime: s->until = t.unscaledTime + seconds; break;
        // Holds a step count here, not a time: a wait begun at step 120 is over once the count
        // reaches 121.
        case WaitKind::FixedStep: s->until = double(app.fixedStepCount()); break;
        default: s->until = 0; break;
    }
}

bool startChild(RoutineState* parent, Routine::Handle child) {
    Component& owner = *parent->owner;
    RoutineId id = owner.app().startRoutine(owner, Routine(child), {});
    // startRoutine ran the child up to its first wait; find its state.
    RoutineState* cs = stateOf(child);
    // Returning false makes the awaiting parent continue without suspending, as when the child ran
    // to its end inside startRoutine.
    if (!id || !cs || cs->done) return false;
    cs->parent = parent;
    parent->child = cs;
    parent->wait = WaitKind::Child;
    parent->frame = owner.app().time().frameCount;
    return true;
}

// The handle must belong to a Routine, since its address is reinterpreted as that promise type.
// The result is null until Scheduler::startRoutine has set the state.
RoutineState* stateOf(std::coroutine_handle<> h) {
    if (!h) return nullptr;
    auto typed = Routine::Handle::from_address(h.address());
    return typed.promise().state;
}

}  // namespace detail

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    routineNames_.clear();
    invokes_.clear();
}

// ---------------------------------------------------------------------------------------------------
// Routines

RoutineId Scheduler::startRoutine(Component& owner, Routine::Handle h, std::string_view name) {
    auto state = std::make_unique<RoutineState>();
    state->handle = h;
    state->owner = &owner;
    state->id = RoutineId{nextRoutineId_++};
    // Must be set before the first resume, because an await inside the coroutine reads its state
    // from the promise.
    h.promise().state = state.get();
    RoutineState& s = *state;
    if (!name.empty()) routineNames_[s.id.value] = std::string(name);
    routines_.push_back(std::move(state));
    resume(s);
    return s.id;
}

// Runs the coroutine to its next wait or its end. The old wait is wiped first so that the
// coroutine can record a new one. An exception also ends the routine; it is logged against the
// owner and not passed on, so a parent awaiting a failed child still continues.
void Scheduler::resume(RoutineState& s) {
    s.wait = WaitKind::None;
    s.condition = nullptr;
    s.child = nullptr;
    s.handle.resume();
    if (s.handle.done()) {
        s.done = true;
        if (auto err = s.handle.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                logComponentFault(*s.owner, "routine", e.what());
            } catch (...) {
                logComponentFault(*s.owner, "routine", "unknown error");
            }
        }
    }
}

void Scheduler::runRoutines() {
    const Time& time = app_.time();
    // Routines started during the pass land past n and are left for a later pass; they have
    // already run to their first wait.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // The state lives on the heap, so this pointer survives routines_ growing when a resumed
        // routine starts another.
        RoutineState* s = routines_[i].get();
        if (s->done || s->stopped || s->wait == WaitKind::Child || s->wait == WaitKind::None) continue;
        if (time.frameCount <= s->frame) continue;  // every wait lasts at least until the next frame
        bool ready = false;
        switch (s->wait) {
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::GameTime: ready = time.time >= s->until; break;
            case WaitKind::RealTime: ready = time.unscaledTime >= s->until; break;
            case WaitKind::FixedStep: ready = double(app_.fixedStepCount()) > s->until; break;
            case WaitKind::Until: {
                Component& owner = *s->owner;
                app_.guarded(owner, "routine condition", [&] { ready = s->condition && s->condition(); });
                break;
            }
            default: break;
        }
        // The condition is component code and may have stopped this very routine, so the flag is
        // read again.
        if (!ready || s->stopped) continue;
        resume(*s);
        // A finished child hands control back to its parent at once.
        while (s->done && s->parent && !s->parent->stopped && s->parent->child == s) {
            RoutineState* p = s->parent;
            s->parent = nullptr;
            resume(*p);
            s = p;
        }
    }
}

void Scheduler::stopRoutine(Component& owner, RoutineId id) {
    for (auto& r : routines_)
        if (r->owner == &owner && r->id == id) {
            // Follows the chain of awaited children, so the innermost waiting one stops too. A
            // routine that stops itself still runs on to its next wait.
            for (RoutineState* s = r.get(); s; s = s->child) s->stopped = true;
        }
}

void Scheduler::stopRoutine(Component& owner, std::string_view name) {
    for (auto& r : routines_) {
        if (r->owner != &owner) continue;
        auto it = routineNames_.find(r->id.value);
        if (it != routineNames_.end() && it->second == name)
            for (RoutineState* s = r.get(); s; s = s->child) s->stopped = true;
    }
}

// No walk down the children is needed, as startChild starts them under the parent's owner.
void Scheduler::stopAllRoutines(Component& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner) r->stopped = true;
}

// A parent waiting on a child counts as well as the child, so such a pair adds 2.
size_t Scheduler::routineCount() const {
    return size_t(std::count_if(routines_.begin(), routines_.end(),
                                [](const auto& r) { return !r->done && !r->stopped; }));
}

void Scheduler::compactRoutines() {
    bool any = false;
    for (auto& r : routines_)
        if (r->done || r->stopped) {
            any = true;
            break;
        }
    if (!any) return;
    // Parents waiting on a child that goes now must not keep a dangling pointer.
    for (auto& r : routines_) {
        RoutineState* s = r.get();
        if ((s->done || s->stopped) && s->parent && s->parent->child == s) s->parent->child = nullptr;
        if ((s->done || s->stopped) && s->child) s->child->parent = nullptr;
    }
    std::vector<std::unique_ptr<RoutineState>> keep;
    keep.reserve(routines_.size());
    for (auto& r : routines_) {
        if (r->done || r->stopped) {
            // The name goes with the routine, or routineNames_ would grow with every named start.
            routineNames_.erase(r->id.value);
            if (r->handle) r->handle.destroy();
        } else {
            keep.push_back(std::move(r));
        }
    }
    routines_.swap(keep);
}

// ---------------------------------------------------------------------------------------------------
// Delayed calls

void Scheduler::scheduleInvoke(Component& owner, const Component::InvokeKey& key, float delay,
                                 std::function<void()> fn) {
    const Time& time = app_.time();
    // A negative delay counts as 0. The frame is kept so that even a zero delay waits for a later
    // frame: scheduled in frame 10, it runs in frame 11 at the earliest.
    invokes_.push_back({&owner, owner.lifeToken(), key, time.time + std::max(0.f, delay), time.frameCount, std::move(fn)});
}

void Scheduler::cancelInvoke(Component& owner, const Component::InvokeKey* key) {
    for (auto& d : invokes_)
        if (d.owner == &owner && (!key || d.key == *key)) d.cancelled = true;
}

bool Scheduler::isInvoking(const Component& owner, const Component::InvokeKey& key) const {
    for (auto& d : invokes_)
        if (d.owner == &owner && !d.cancelled && d.life->alive && d.key == key) return true;
    return false;
}

void Scheduler::runInvokes() {
    const Time& time = app_.time();
    size_t n = invokes_.size();
    for (size_t i = 0; i < n && i < invokes_.size(); ++i) {
        DelayedCall& d = invokes_[i];
        if (d.cancelled || !d.life->alive) continue;
        if (time.time < d.due || time.frameCount <= d.frame) continue;
        // Marked before the call, so isInvoking no longer reports it while it runs and the
        // function may schedule the same key again.
        d.cancelled = true;
        // The function is moved out and the owner copied because the call may schedule others, and
        // growing invokes_ would invalidate `d`.
        auto fn = std::move(d.fn);
        Component* owner = d.owner;
        app_.guarded(*owner, "delayed call", fn);
    }
}

void Scheduler::compactInvokes() {
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const DelayedCall& d) { return d.cancelled || !d.life->alive; }),
                   invokes_.end());
}

}  // namespace eng

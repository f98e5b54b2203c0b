#pragma once
// Timed routines: C++20 coroutines that a component starts and the frame loop resumes.
//
//   eng::Routine OnGameOver() {
//       prefs().setString("GameStatus", "GameOver");
//       co_await eng::wait(1.f);          // game time: stands still while the time scale is 0
//       showLoadingBar("gameover");
//   }
//   startRoutine(OnGameOver());
//
// A started routine runs at once up to its first co_await. Waits resume between frames, after the
// per-frame calls. A routine belongs to its component: it ends when the component is destroyed, when its
// object is deactivated, or on stopRoutine / stopAllRoutines. `co_await child()` runs another routine and
// resumes when it has finished.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return bool(h_); }

    // Awaiting a routine inside another one runs it as a child.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle h_;
};

// Identifies one started routine, for stopRoutine.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

enum class WaitKind { None, NextFrame, GameTime, RealTime, FixedStep, Until, Child };

// What the scheduler keeps of one running routine.
struct RoutineState {
    Routine::Handle handle;
    class Component* owner = nullptr;
    RoutineId id;
    WaitKind wait = WaitKind::None;
    double until = 0;                 // for GameTime / RealTime
    long frame = 0;                   // frame in which the wait began (NextFrame)
    std::function<bool()> condition;  // for Until (resume when true)
    RoutineState* child = nullptr;    // for Child
    RoutineState* parent = nullptr;
    bool done = false;
    bool stopped = false;
};

namespace detail {
// Implemented by the scheduler (Scheduler.cpp).
void suspendOn(RoutineState* s, WaitKind kind, double seconds, std::function<bool()> cond);
bool startChild(RoutineState* parent, Routine::Handle child);  // false when the child already finished
RoutineState* stateOf(std::coroutine_handle<> h);
}  // namespace detail

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::suspendOn(h.promise().state, kind, seconds, std::move(condition)); }
    void await_resume() const noexcept {}
};

// Game-time wait, scaled by the time scale.
inline WaitAwaiter wait(float seconds) { return {WaitKind::GameTime, seconds, {}}; }
// Real-time wait, unaffected by the time scale.
inline WaitAwaiter waitRealtime(float seconds) { return {WaitKind::RealTime, seconds, {}}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// Resumes after the next physics step.
inline WaitAwaiter nextFixedStep() { return {WaitKind::FixedStep, 0, {}}; }
// Checked once per frame; resumes in the first frame in which `condition` holds.
inline WaitAwaiter waitUntil(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }

struct Routine::ChildAwaiter {
    Routine::Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Routine::Handle parent) { return detail::startChild(parent.promise().state, child); }
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{release()}; }

}  // namespace eng

#pragma once
// The run's timed routines and delayed calls, in one place: starting, stopping and cancelling them for
// a component, and the two steps of the frame that resume the routines whose wait is over
// (runRoutines, after Update) and make the calls that are due (runInvokes, after the routines). Waits
// are measured on the run's frame clock; a routine or call whose component is gone never runs.
// Application owns one and forwards the component-facing calls to it (Component::startRoutine,
// Component::invoke, ...).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace eng {

class Application;

class Scheduler {
public:
    explicit Scheduler(Application& app) : app_(app) {}
    // Destroys the coroutine frames still held (their locals may hold Refs into the objects).
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- routines ---
    // Runs `routine` at once up to its first wait; the caller has checked that `owner` may start one.
    RoutineId startRoutine(Component& owner, Routine::Handle routine, std::string_view name);
    void stopRoutine(Component& owner, RoutineId id);
    void stopRoutine(Component& owner, std::string_view name);
    void stopAllRoutines(Component& owner);
    size_t routineCount() const;  // running: neither finished nor stopped
    void runRoutines();
    // Frees the routines that finished or were stopped.
    void compactRoutines();

    // --- delayed calls, in game time ---
    void scheduleInvoke(Component& owner, const Component::InvokeKey& key, float delay, std::function<void()> fn);
    // Every call of `owner`, or only those of `key`.
    void cancelInvoke(Component& owner, const Component::InvokeKey* key);
    bool isInvoking(const Component& owner, const Component::InvokeKey& key) const;
    void runInvokes();
    // Forgets the calls that ran, were cancelled or lost their component.
    void compactInvokes();

    // Drops every routine and call (the end of the run).
    void clear();

private:
    struct DelayedCall {
        Component* owner;
        std::shared_ptr<LifeToken> life;
        Component::InvokeKey key;
        double due;
        long frame;
        std::function<void()> fn;
        bool cancelled = false;
    };

    void resume(RoutineState& s);

    Application& app_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    uint64_t nextRoutineId_ = 1;
    std::unordered_map<uint64_t, std::string> routineNames_;
    std::vector<DelayedCall> invokes_;
};

}  // namespace eng

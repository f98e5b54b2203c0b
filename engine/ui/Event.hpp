#pragma once
// Events of widgets (a button's click, a toggle's or slider's value change).
//
// A listener bound to a component method is stored as (Ref to the component, method), so a widget copied
// by instantiate calls the copy of its target, as a template's wiring should. Plain callables are for
// listeners added at run time.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"

namespace eng::ui {

template <class... Args>
class Event {
public:
    // Calls target.method(args...) when the event fires.
    template <class T>
    void addListener(T& target, void (T::*method)(Args...)) {
        listeners_.push_back({Ref<Component>(&target), [method](Component* c, Args... a) { (static_cast<T*>(c)->*method)(a...); }});
    }
    // Calls target.method(bound) when the event fires, ignoring the event's own arguments: a button
    // bound to Hud("pause") or OpenMenu("GunStore").
    template <class T, class B>
    void addListener(T& target, void (T::*method)(B), std::decay_t<B> bound) {
        listeners_.push_back({Ref<Component>(&target), [method, bound](Component* c, Args...) { (static_cast<T*>(c)->*method)(bound); }});
    }
    template <class T>
    void addListener(T& target, void (T::*method)()) requires(sizeof...(Args) > 0) {
        listeners_.push_back({Ref<Component>(&target), [method](Component* c, Args...) { (static_cast<T*>(c)->*method)(); }});
    }
    void addListener(std::function<void(Args...)> fn) {
        listeners_.push_back({Ref<Component>(), [fn = std::move(fn)](Component*, Args... a) { fn(a...); }, true});
    }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Runs every listener whose target still exists, in the order they were added.
    void invoke(Args... args) const {
        auto copy = listeners_;  // a listener may change the list
        for (auto& l : copy) {
            if (l.free)
                l.call(nullptr, args...);
            else if (Component* c = l.target.get())
                l.call(c, args...);
        }
    }

private:
    struct Listener {
        Ref<Component> target;
        std::function<void(Component*, Args...)> call;
        bool free = false;
    };
    std::vector<Listener> listeners_;
};

}  // namespace eng::ui

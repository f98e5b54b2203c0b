/*
 * Connects a component to the object that owns it and, through that object, to the Application,
 * which does the work for routines, delayed calls and enable changes. Those calls pass the
 * component itself along, so the application knows whose they are. The owner is set when the
 * component is attached to an object; the plain forwarders follow that pointer unchecked, so a
 * component's constructor must not use them.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Application.hpp"

namespace eng {

Transform& Component::transform() const { return owner_->transform(); }
Application& Component::app() const { return owner_->app(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::compareTag(std::string_view t) const { return owner_->tag == t; }

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // Before attachment there is no application to tell, so only the flag changes.
    if (!owner_ || destroyed_) return;
    if (on)
        app().componentEnabled(*this);
    else
        app().componentDisabled(*this);
}

bool Component::markedForDestruction() const {
    // A requested removal counts here at once, whereas isActiveAndEnabled looks at destroyed_
    // alone and can stay true until the removal is carried out.
    return removedFromObject() || (owner_ && owner_->markedForDestruction());
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy(); }

RoutineId Component::startRoutine(Routine routine, std::string_view name) { return app().startRoutine(*this, std::move(routine), name); }
void Component::stopRoutine(RoutineId id) { app().stopRoutine(*this, id); }
void Component::stopRoutine(std::string_view name) { app().stopRoutine(*this, name); }
void Component::stopAllRoutines() { app().stopAllRoutines(*this); }

void Component::scheduleInvoke(const InvokeKey& key, float delay, std::function<void()> fn) {
    app().scheduleInvoke(*this, key, delay, std::move(fn));
}
void Component::cancelInvokeKey(const InvokeKey& key) { app().cancelInvoke(*this, &key); }
bool Component::isInvokingKey(const InvokeKey& key) const { return owner_->app().isInvoking(*this, key); }
// A null key stands for all of this component's delayed calls; cancelInvokeKey passes the address
// of one key instead.
void Component::cancelInvoke() { app().cancelInvoke(*this, nullptr); }

const Time& Component::time() const { return owner_->app().time(); }
Input& Component::input() const { return owner_->app().input(); }
PrefStore& Component::prefs() const { return owner_->app().prefs(); }
Random& Component::random() const { return owner_->app().random(); }

}  // namespace eng

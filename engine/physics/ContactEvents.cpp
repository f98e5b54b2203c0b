/*
 * Compares the touches of one step with the pairs already in contact and calls the components'
 * enter and exit hooks. add gathers each pair once, deliver updates pairs_ and queues events, and
 * tell informs one side at a time. pairIndex_ holds positions in pairs_, so it is rebuilt whenever
 * pairs are erased.
 */
#include "engine/physics/ContactEvents.hpp"

#include <functional>

#include "engine/core/Application.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng {

size_t ContactEvents::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.lo);
    return h ^ (std::hash<const void*>()(k.hi) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// Ordering by address gives (a, b) and (b, a) the same key. std::less is used because a plain < on
// unrelated pointers has no guaranteed order.
ContactEvents::Key ContactEvents::keyOf(const Collider& a, const Collider& b) {
    return std::less<const Collider*>()(&a, &b) ? Key{&a, &b} : Key{&b, &a};
}

void ContactEvents::add(const Touch& touch) {
    if (seenKeys_.insert(keyOf(*touch.a, *touch.b)).second) seen_.push_back(touch);
}

void ContactEvents::reindex(const std::vector<Pair>& pairs, Index& index) {
    index.clear();
    for (size_t i = 0; i < pairs.size(); ++i) index.emplace(keyOf(*pairs[i].touch.a, *pairs[i].touch.b), i);
}

void ContactEvents::deliver() {
    // Work out every call first: the calls themselves may add and remove colliders.
    std::vector<Event> events;
    // Every pair ages by one and a touch sets it back to 0. With kStepsApart at 3, two missed
    // steps and then a touch cause no call; the third miss in a row ends the pair.
    for (Pair& p : pairs_) ++p.stepsApart;
    for (const Touch& t : seen_) {
        auto known = pairIndex_.find(keyOf(*t.a, *t.b));
        if (known != pairIndex_.end()) {
            pairs_[known->second].stepsApart = 0;
            continue;
        }
        // Decided once and kept with the pair, so the exit call is of the same kind as the enter
        // call even if isTrigger changes in between.
        bool trigger = t.a->isTrigger || t.b->isTrigger;
        pairIndex_.emplace(keyOf(*t.a, *t.b), pairs_.size());
        pairs_.push_back({t, trigger});
        events.push_back({true, trigger, t.a, t.b, t});
    }
    size_t before = pairs_.size();
    std::erase_if(pairs_, [&](const Pair& p) {
        if (p.stepsApart < kStepsApart) return false;
        // Nothing touches any more, so an exit carries zero point, normal and velocities.
        Touch ended{p.touch.a, p.touch.b, Vec3(0), Vec3(0), Vec3(0), Vec3(0)};
        events.push_back({false, p.trigger, p.touch.a, p.touch.b, ended});
        return true;
    });
    if (pairs_.size() != before) reindex(pairs_, pairIndex_);
    seen_.clear();
    seenKeys_.clear();
    // The lists are settled by now, so a hook that makes forget erase pairs does not disturb this
    // loop.
    for (const Event& e : events) {
        tell(e, true);
        tell(e, false);
    }
}

void ContactEvents::forget(const Collider& c) {
    size_t before = pairs_.size();
    std::erase_if(pairs_, [&](const Pair& p) { return p.touch.a == &c || p.touch.b == &c; });
    if (pairs_.size() != before) reindex(pairs_, pairIndex_);
}

void ContactEvents::tell(const Event& e, bool sideA) {
    Collider* receiver = (sideA ? e.a : e.b).get();
    Collider* other = (sideA ? e.b : e.a).get();
    // An earlier call may have destroyed either collider; the rest of the event is then dropped.
    if (!receiver || !other) return;

    Rigidbody* otherBody = other->attachedRigidbody();
    Collision collision;
    collision.gameObject = otherBody ? &otherBody->gameObject() : &other->gameObject();
    collision.collider = other;
    collision.rigidbody = otherBody;
    collision.point = e.touch.point;
    // The stored normal points towards a, so b gets it reversed. Velocity flips likewise: with a
    // moving at 2 along x and b at rest, a is told -2 and b is told 2.
    collision.normal = sideA ? e.touch.normal : -e.touch.normal;
    collision.relativeVelocity = sideA ? e.touch.velocityB - e.touch.velocityA : e.touch.velocityA - e.touch.velocityB;

    std::vector<GameObject*> listeners{&receiver->gameObject()};
    if (Rigidbody* body = receiver->attachedRigidbody(); body && &body->gameObject() != listeners[0])
        listeners.push_back(&body->gameObject());

    const char* hook = e.trigger ? (e.enter ? "OnTriggerEnter" : "OnTriggerExit")
                                 : (e.enter ? "OnCollisionEnter" : "OnCollisionExit");
    for (GameObject* listener : listeners) {
        // A hook may add or remove components, so the loop runs over a copied list of Refs and
        // looks each one up again just before its call.
        std::vector<Ref<Component>> components;
        for (auto& c : listener->components()) components.emplace_back(c.get());
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            listener->app().guarded(*c, hook, [&] {
                if (e.trigger)
                    e.enter ? c->OnTriggerEnter(*other) : c->OnTriggerExit(*other);
                else
                    e.enter ? c->OnCollisionEnter(collision) : c->OnCollisionExit(collision);
            });
        }
    }
}

}  // namespace eng

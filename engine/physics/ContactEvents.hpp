#pragma once
// Turns the contacts found after each physics step into the components' contact and trigger calls.
//
// The rules:
// - Two colliders are in contact while Bullet holds contact points between them (closer than its
//   contact threshold, 2 cm). A pair is a trigger pair when either collider is a trigger.
// - Which pairs are looked at: two solid colliders when at least one belongs to a moving (dynamic)
//   body; a trigger and any collider when at least one of the two moves (a body, dynamic or
//   kinematic, or a collider moved by setting its transform). Level geometry that never moves sets
//   off no trigger. The collision matrix and ignored shooters filter first.
// - OnCollisionEnter / OnTriggerEnter go out once, after the step in which the contact began;
//   OnCollisionExit / OnTriggerExit once the two have been apart for kStepsApart steps in a row.
//   Bullet drops and remakes the points of a resting contact now and then; the grace keeps a box
//   lying on the ground from leaving and touching it again.
// - Both sides are told: the components of each collider's object, and of its body's object as well
//   when the collider sits below the body.
// - A pair ends silently when one of its colliders leaves the world (disabled, deactivated or
//   destroyed): no exit call.
// - Calls go to the components that are enabled, on active objects, when their call comes up: a
//   projectile that switches itself off on its first contact hears of no other contact of that step,
//   while the things it touched still hear of it.

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace eng {

class Collider;

class ContactEvents {
public:
    static constexpr int kStepsApart = 3;

    // Two colliders touching after a step.
    struct Touch {
        Collider* a;
        Collider* b;
        Vec3 point;
        Vec3 normal;     // from b towards a
        Vec3 velocityA;  // of each side's body, before the step
        Vec3 velocityB;
    };

    // During the scan after a step. A pair is kept once, with its first touch.
    void add(const Touch& touch);
    // Compares this step's touches with the pairs in contact so far and makes the calls.
    void deliver();
    // The collider left the world: its pairs end without a call.
    void forget(const Collider& c);

private:
    struct Key {
        const Collider* lo;
        const Collider* hi;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Pair {
        Touch touch;
        bool trigger;
        int stepsApart = 0;
    };
    struct Event {
        bool enter;
        bool trigger;
        Ref<Collider> a;
        Ref<Collider> b;
        Touch touch;
    };

    static Key keyOf(const Collider& a, const Collider& b);
    // The calls to one side of the pair (a, or b), about the other.
    static void tell(const Event& e, bool sideA);

    using Index = std::unordered_map<Key, size_t, KeyHash>;
    static void reindex(const std::vector<Pair>& pairs, Index& index);

    // This step's touches, between the scan and the delivery (no game code runs in between).
    std::vector<Touch> seen_;
    std::unordered_set<Key, KeyHash> seenKeys_;
    std::vector<Pair> pairs_;  // the pairs in contact
    Index pairIndex_;
};

}  // namespace eng

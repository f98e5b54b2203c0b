#pragma once
// What the physics reports: contacts (OnCollisionEnter / OnCollisionExit) and query hits.
// The pointers are valid for the call or the frame that reported them; keep a Ref to hold on longer.

#include "engine/core/Math.hpp"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;

// One contact, as seen by the object that receives it. Everything here is about the other side.
struct Collision {
    GameObject* gameObject = nullptr;  // the other body's object, or the other collider's when it has no body
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other body, if any
    Vec3 point{0};                     // where the two touch (world)
    Vec3 normal{0};                    // unit, pointing from the other side towards the receiver
    Vec3 relativeVelocity{0};          // the other's velocity minus the receiver's, just before contact
};

// Whether a query reports trigger volumes.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};        // surface normal at the point, facing the ray
    float distance = 0;    // from the ray's origin
    Collider* collider = nullptr;
    GameObject* object = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;
};

}  // namespace eng

#include "game/enemies/RagdollThrow.hpp"

#include "engine/core/Application.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Ragdoll.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace game {

namespace {

constexpr float kBodySpeed = 3.2f;      // metres a second the hit part is thrown at
constexpr float kHeadShotSpeed = 5.5f;  // the head, after a headshot
constexpr float kHeadgearSpeed = 6.5f;

}  // namespace

void throwRagdoll(eng::GameObject& ragdoll, eng::Vec3 direction, bool headShot) {
    auto* body = ragdoll.getComponent<eng::Ragdoll>();
    if (!body) return;
    // Mostly along the ground, a little up so the feet leave it.
    direction.y = 0;
    direction = glm::length(direction) > 1e-4f ? glm::normalize(direction) : -ragdoll.transform().forward();
    const eng::Vec3 throwWay = glm::normalize(direction + eng::Vec3(0, 0.15f, 0));
    body->knock(throwWay * (headShot ? kHeadShotSpeed : kBodySpeed), headShot ? "Head" : "Torso");
    if (!headShot) return;

    eng::GameObject* headgear = ragdoll.findInChildren("Look Headgear");
    if (!headgear) return;
    // Free of the head: it keeps where it is and flies on its own.
    headgear->transform().setParent(&ragdoll.transform());
    auto& collider = headgear->addComponent<eng::SphereCollider>();
    collider.radius = 0.12f;
    collider.center = {0, 0.08f, 0};
    auto& flight = headgear->addComponent<eng::Rigidbody>();
    flight.setMass(0.8f);
    flight.setVelocity(direction * kHeadgearSpeed + eng::Vec3(0, 2.5f, 0));
}

}  // namespace game

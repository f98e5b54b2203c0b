/*
 * Makes two templates that share a ball-shaped body and differ in how they fly and what sets off
 * their Explosive. ball() adds the collider, shape and rigid body, then returns the rigid body so
 * that each maker can set its own mass, gravity or drag.
 */
#include "engine/fpskit/ProjectileTemplates.hpp"

#include <memory>

#include "engine/fpskit/Explosive.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/Shapes.hpp"

namespace eng::fps {

namespace {

Rigidbody& ball(GameObject& t, float radius, const Vec4& color) {
    t.addComponent<SphereCollider>().radius = radius;
    // The mesh takes the collider's radius, so what is drawn matches what collides.
    t.addComponent<ShapeRenderer>(std::make_shared<const Mesh>(makeSphere(radius, 12, 6)), color, "metal");
    auto& rb = t.addComponent<Rigidbody>();
    rb.setContinuousCollision(true);
    return rb;
}

}  // namespace

GameObject& makeRocketTemplate(Application& app, const RocketSettings& s) {
    GameObject& t = app.createTemplate(s.name);
    Rigidbody& rb = ball(t, s.bodyRadius, {0.35f, 0.38f, 0.30f, 1});
    // Gravity would bend the path into an arc.
    rb.setUseGravity(false);
    rb.setMass(2);
    auto& e = t.addComponent<Explosive>();
    e.blastRadius = s.blastRadius;
    e.blastDamage = s.blastDamage;
    e.blastForce = s.blastForce;
    e.maxLifetime = s.maxLifetime;
    e.explodeOnContact = true;
    return t;
}

GameObject& makeGrenadeTemplate(Application& app, const GrenadeSettings& s) {
    GameObject& t = app.createTemplate(s.name);
    Rigidbody& rb = ball(t, s.bodyRadius, {0.25f, 0.30f, 0.20f, 1});
    rb.setMass(s.mass);
    rb.setDrag(0.1f);
    rb.setAngularDrag(1);
    auto& e = t.addComponent<Explosive>();
    e.blastRadius = s.blastRadius;
    e.blastDamage = s.blastDamage;
    e.blastForce = s.blastForce;
    e.fuseTime = s.fuseTime;
    // Both times take the same value, 3 seconds by default, so the lifetime does not run out
    // before the fuse.
    e.maxLifetime = s.fuseTime;
    return t;
}

}  // namespace eng::fps

/*
 * Turns a template and a direction into one projectile in flight: fire supplies the muzzle's
 * forward axis and fireToward does the work for both, returning the copy once it is placed and set
 * up.
 */
#include "engine/fpskit/WeaponLauncher.hpp"

#include "engine/core/Application.hpp"
#include "engine/fpskit/Explosive.hpp"
#include "engine/fpskit/KitSound.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace eng::fps {

namespace {

const GameObject& muzzleOf(const WeaponLauncher& l) { return l.muzzle ? *l.muzzle : l.gameObject(); }

}  // namespace

Vec3 WeaponLauncher::muzzlePosition() const { return muzzleOf(*this).transform().position(); }

GameObject& WeaponLauncher::shooterRoot() const {
    return shooter ? *shooter : transform().root().gameObject();
}

GameObject* WeaponLauncher::fire() { return fireToward(muzzleOf(*this).transform().forward()); }

GameObject* WeaponLauncher::fireToward(const Vec3& direction) {
    GameObject* original = projectile.get();
    // A direction of almost no length cannot be normalized, so it gives null just as a missing
    // template does.
    if (!original || glm::length(direction) < 1e-6f) return nullptr;
    Vec3 dir = glm::normalize(direction);
    Application& a = app();
    Vec3 from = muzzlePosition();
    GameObject& shot = a.instantiate(*original, from, lookRotation(dir));
    GameObject& root = shooterRoot();
    if (auto* rb = shot.getComponent<Rigidbody>()) {
        // Set before the velocity, since the copy appears at the muzzle, which may lie within the
        // shooter's own colliders.
        rb->ignoreCollisionsWith(root);
        rb->setVelocity(dir * speed);
    }
    if (auto* explosive = shot.getComponent<Explosive>()) explosive->owner = &root;
    playKitSound(a, fireSound, from);
    return &shot;
}

}  // namespace eng::fps

/*
 * Turns contact, a burnt fuse or old age into a single detonation. All three lead to detonate(),
 * which deals the blast, shows the hit marker if a player's shot reached something, leaves the
 * effect and sound behind, and destroys the object.
 */
#include "engine/fpskit/Explosive.hpp"

#include "engine/core/Application.hpp"
#include "engine/fpskit/Blast.hpp"
#include "engine/fpskit/HitMarker.hpp"
#include "engine/fpskit/KitSound.hpp"
#include "engine/fpskit/PlayerBody.hpp"

namespace eng::fps {

void Explosive::Awake() { launchedAt_ = time().time; }

void Explosive::Update() {
    double age = time().time - launchedAt_;
    if ((fuseTime > 0 && age >= fuseTime) || age >= maxLifetime) detonate();
}

void Explosive::OnCollisionEnter(const Collision&) {
    if (explodeOnContact) detonate();
}

void Explosive::detonate() {
    if (exploded_) return;
    // Set before the blast goes out, so a call back into detonate() from a damage handler returns
    // at once.
    exploded_ = true;
    Application& a = app();
    Vec3 center = transform().position();
    GameObject* shooter = owner.get();
    bool byPlayer = shooter && shooter->getComponentInChildren<PlayerBody>(true) != nullptr;

    BlastReport report = explode(a, Blast{center, blastRadius, blastDamage, blastForce, shooter, byPlayer});
    if (byPlayer && report.receiversReached > 0)
        if (HitMarker* marker = shooter->getComponentInChildren<HitMarker>(true)) marker->show();

    if (GameObject* e = effect.get()) a.destroy(a.instantiate(*e, center, identityQuat()), effectSeconds);
    playKitSound(a, sound, center);
    a.destroy(gameObject());
}

}  // namespace eng::fps

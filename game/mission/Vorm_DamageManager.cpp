/*
 * Turns a hit on a zone into a sound, damage to the owning enemy and a report of the zone's tag to
 * the mission controller, in that order. typeOfEnemy picks the owner: a SniperEnemies looked up
 * among the parents at Start, or a sky diver set from outside. The sky diver is a raw interface
 * pointer paired with a Ref to the same object as a component, and liveSkyDiver brings the two
 * into agreement before a hit uses them. A hit that finds no owner ends before the controller is
 * told.
 */
#include "game/mission/Vorm_DamageManager.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "game/enemies/SniperEnemies.hpp"
#include "game/mission/GamePlayController.hpp"

namespace game {

namespace {

// The hit sound is heard in full wherever the player stands.
eng::PointSound hitSoundSettings() {
    eng::PointSound s;
    s.volume = 0.6f;
    s.pitch = 1;
    s.spatialBlend = 0;
    s.minDistance = 1;
    s.maxDistance = 500;
    return s;
}

}  // namespace

// The two fault flags are left at false, so a copy gives its own warnings.
Vorm_DamageManager::Vorm_DamageManager(const Vorm_DamageManager& other)
    : eng::Component(other),
      eng::fps::DamageReceiver(other),
      SkyDiverRoutable(other),
      headShot(other.headShot),
      myTransform(other.myTransform),
      typeOfEnemy(other.typeOfEnemy),
      damageManager(other.damageManager),
      skyDiverEnemy(other.skyDiverEnemy) {
    // Held through a Ref so that a copy of the sky diver's tree points at the copied sky diver.
    if (other.skyDiverEnemy && other.skyDiverEnemy == other.trackedSkyDiver_) {
        skyDiverComponent_ = other.skyDiverComponent_;
        trackedSkyDiver_ = other.trackedSkyDiver_;
        trackedIsComponent_ = other.trackedIsComponent_;
    } else {
        // Here the source's field is null or was changed since it was last tracked, so its old Ref
        // can't be used and a new one is made from the field.
        eng::Ref<eng::Component> target(other.skyDiverEnemy ? dynamic_cast<eng::Component*>(other.skyDiverEnemy)
                                                            : nullptr);
        skyDiverComponent_ = target;
        trackedSkyDiver_ = other.skyDiverEnemy;
        trackedIsComponent_ = target.get() != nullptr;
    }
}

void Vorm_DamageManager::OnEnable() { myTransform = &gameObject(); }

void Vorm_DamageManager::Start() {
    if (!damageManager) damageManager = gameObject().getComponentInParent<SniperEnemies>();
    // Called for its effect, not its result: a skyDiverEnemy assigned straight to the field gets
    // its Ref here, before the first hit.
    liveSkyDiver();
}

void Vorm_DamageManager::UseSkyDiver(SkyDiverHitTarget* Script) {
    typeOfEnemy = Type::SkyDiver;
    skyDiverEnemy = Script;
    trackSkyDiver(Script);
}

void Vorm_DamageManager::trackSkyDiver(SkyDiverHitTarget* target) {
    auto* component = target ? dynamic_cast<eng::Component*>(target) : nullptr;
    skyDiverComponent_ = component;
    trackedSkyDiver_ = target;
    trackedIsComponent_ = component != nullptr;
}

SkyDiverHitTarget* Vorm_DamageManager::liveSkyDiver() {
    if (skyDiverEnemy != trackedSkyDiver_) trackSkyDiver(skyDiverEnemy);  // the field was set anew
    // A target that is not a component has no Ref to watch it, so the raw pointer is returned as
    // it stands, null included.
    if (!trackedIsComponent_) return skyDiverEnemy;
    auto* component = skyDiverComponent_.get();
    if (!component) {  // the sky diver is gone
        // Field and tracked pointer are cleared together; if they differed, the next call would
        // take the field for a new target and run dynamic_cast on it.
        skyDiverEnemy = nullptr;
        trackedSkyDiver_ = nullptr;
        trackedIsComponent_ = false;
        return nullptr;
    }
    // After a copy the Ref names the copied sky diver while the field still names the original's.
    auto* target = dynamic_cast<SkyDiverHitTarget*>(component);
    skyDiverEnemy = target;
    trackedSkyDiver_ = target;
    return target;
}

void Vorm_DamageManager::ApplyDamage(float damage, eng::Vec3 attackDir, eng::Vec3 /*attackerPos*/,
                                     eng::GameObject* /*attacker*/, bool /*isPlayer*/, bool /*isExplosion*/) {
    if (headShot) {
        eng::GameObject* at = myTransform ? myTransform.get() : &gameObject();
        eng::Audio::of(app()).playClipAtPoint(headShot, at->transform().position(), hitSoundSettings());
    }

    if (typeOfEnemy == Type::SkyDiver) {
        SkyDiverHitTarget* diver = liveSkyDiver();
        if (!diver) {
            if (!ownerFaultLogged_) eng::logWarning("Vorm_DamageManager on {}: skyDiverEnemy is not set", name());
            ownerFaultLogged_ = true;
            return;
        }
        diver->damageHit(damage);
    } else {
        if (!damageManager) {
            if (!ownerFaultLogged_)
                eng::logWarning("Vorm_DamageManager on {}: damageManager (SniperEnemies) is not set", name());
            ownerFaultLogged_ = true;
            return;
        }
        damageManager->noteHit(attackDir, gameObject().tag == "Head");
        damageManager->damageHit(damage);
    }

    auto* controller = app().findObjectOfType<GamePlayController>();
    if (!controller) {
        if (!controllerFaultLogged_) eng::logWarning("Vorm_DamageManager on {}: no GamePlayController in the scene", name());
        controllerFaultLogged_ = true;
        return;
    }
    // Reached for both kinds of enemy, after the damage has been handed over.
    controller->getHitPoint(gameObject().tag);
}

}  // namespace game

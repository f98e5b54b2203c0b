#pragma once
// A hit zone of an enemy ("Head", "Body" or "Legs"): the kit's shots and blasts and the accelerating
// projectiles call ApplyDamage here. The zone plays its hit sound, hands the damage to the enemy that
// owns it (a rifleman or a sky diver) and tells the mission controller which zone was hit, for the
// head-shot label.

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/fpskit/DamageReceivers.hpp"
#include "game/enemies/SkyDiverRouting.hpp"

namespace game {

class SniperEnemies;

class Vorm_DamageManager : public eng::Component, public eng::fps::DamageReceiver, public SkyDiverRoutable {
public:
    enum class Type { Normal = 0, SkyDiver = 1 };

    Vorm_DamageManager() = default;
    // A copy of a sky diver template keeps its zones pointing at the copied sky diver, not the template's.
    Vorm_DamageManager(const Vorm_DamageManager& other);

    eng::AudioClipPtr headShot;              // played on every hit
    eng::Ref<eng::GameObject> myTransform;   // the zone itself, taken when enabled
    Type typeOfEnemy = Type::Normal;
    eng::Ref<SniperEnemies> damageManager;   // Normal: the nearest rifleman on this object or above, found at start
    SkyDiverHitTarget* skyDiverEnemy = nullptr;  // SkyDiver: set on the scene object or through UseSkyDiver

    void OnEnable() override;
    void Start() override;

    // Only `damage` counts; the rest is the kit's damage call.
    void ApplyDamage(float damage, eng::Vec3 attackDir, eng::Vec3 attackerPos, eng::GameObject* attacker,
                     bool isPlayer, bool isExplosion) override;
    void UseSkyDiver(SkyDiverHitTarget* Script) override;
    void UseRifleman() override { typeOfEnemy = Type::Normal; }

private:
    // The sky diver to hurt, or null when there is none or it is gone.
    SkyDiverHitTarget* liveSkyDiver();
    void trackSkyDiver(SkyDiverHitTarget* target);

    // The sky diver as a component, when it is one, so that its death and template copies are seen.
    eng::Ref<eng::Component> skyDiverComponent_;
    SkyDiverHitTarget* trackedSkyDiver_ = nullptr;
    bool trackedIsComponent_ = false;
    bool ownerFaultLogged_ = false;
    bool controllerFaultLogged_ = false;
};

}  // namespace game

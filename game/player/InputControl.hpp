#pragma once
// The player's input hub, on the player's root ("Player"). It fills the kit's input record each frame
// from the touch controls, the engine's buttons and the automatic walk between firing positions, and
// it owns the mission's weapon loadout: which of the kit's guns the player may use here, which one is
// equipped, and the slot requests that make the kit draw a gun.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/fpskit/FpsInputRecord.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/Walker.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/nav/NavMeshAgent.hpp"

namespace game {

class InputControl : public eng::fps::FpsInputRecord {
public:
    // Remaining distance at which a walk to a firing position counts as arrived.
    static constexpr float kArrivalDistance = 1.0f;
    // How long one press of the prone button holds proneHold.
    static constexpr float kPronePulseSeconds = 0.5f;

    // --- weapon side ---
    std::vector<eng::Ref<eng::fps::Weapon>> Guns;    // every gun the scene offers, scene order
    std::vector<eng::Ref<eng::fps::Weapon>> Sniper;  // the guns available in this mission
    int activeGunIndex = 0;                          // into Sniper
    std::string CurrentGunName = "non";
    // The key naming the equipped gun, drawn at the start: the gun store's rifle slot, or in the
    // desert the series' gun ("current_rifle", "current_shotgun").
    std::string equippedGunKey = "Rifle_CurrentGunName";

    // --- input side ---
    eng::Ref<eng::GameObject> DestPoint;       // the current destination
    std::vector<eng::AudioClipPtr> MovingSound;
    eng::Ref<eng::AudioSource> audioSource;    // added at wake-up
    eng::Ref<eng::GameObject> tempTransform;   // last destination accepted
    bool changePoint = false;                  // walking to a destination
    bool isThirdPerson = false;                // blocks the zoom toggle

    // Cached at wake-up from the player's own object.
    eng::Ref<eng::fps::PlayerBody> player;
    eng::Ref<eng::fps::Walker> walker;
    eng::Ref<eng::NavMeshAgent> navAgent;

    void Awake() override;
    void Update() override;

    void SetPlayerDest(eng::GameObject* point);
    void SetWeaponWithLevel(int levelNo);
    void UpdateGunIndex();
    std::string GetNextGunNumber();
    void ChangeWeapon(int index);
    void RemoveAllWeapons();
    std::string GetGunName() const;
    void CharacterMove();
    void Zooming();
    void SwithcWeapon(bool check);
    void GernadeFire(bool Fire);
    void Prone();
    void CrouchAction();
    void MoveFarward();
    float AccelerateInput(float input) const;

private:
    eng::Routine changeState();
    void arrivedOnLevelOne();
};

}  // namespace game

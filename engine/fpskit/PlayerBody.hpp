#pragma once
// The player's body: health, damage and death. Its object is tagged "Player" when it wakes.
//
// Damage lowers `health`; when it reaches 0 the body is dead: `restarting` is set (the input hub and
// the kit's walker, look and weapons stand still while it is) and the run's "player dead" hook is
// called, once. Damage after death is ignored. revive() gives a fresh life.

#include <limits>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace eng::fps {

class PlayerBody : public Component {
public:
    static constexpr const char* kTag = "Player";

    float health = 100;
    float maxHealth = 100;
    // Set at death until revive(): the player is out of play.
    bool restarting = false;

    // `attacker` may be null (a bullet with no shooter); `melee` marks a blow rather than a projectile.
    // Amounts of 0 or less change nothing.
    void applyDamage(float amount, GameObject* attacker = nullptr, bool melee = false);
    bool dead() const { return dead_; }
    // Out of play: dead or restarting.
    bool down() const { return dead_ || restarting; }
    void revive();

    // The last hit, for the HUD's damage flash and direction.
    double lastDamageTime() const { return lastDamageTime_; }
    GameObject* lastAttacker() const { return lastAttacker_.get(); }
    bool lastHitWasMelee() const { return lastHitMelee_; }

    void Awake() override;

private:
    bool dead_ = false;
    double lastDamageTime_ = -std::numeric_limits<double>::infinity();
    Ref<GameObject> lastAttacker_;
    bool lastHitMelee_ = false;
};

}  // namespace eng::fps

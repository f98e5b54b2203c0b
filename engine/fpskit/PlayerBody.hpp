#pragma once
// The player's body: health, damage and death. Its object is tagged "Player" when it wakes.
//
// Damage lowers `health`; when it reaches 0 the body is dead: `restarting` is set (the input hub and
// the kit's walker, look and weapons stand still while it is) and the run's "player dead" hook is
// called, once. Damage after death is ignored. revive() gives a fresh life.

#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace eng::fps {

class PlayerBody : public Component {
public:
    static constexpr const char* kTag = "Player";

    float health = 100;
    float maxHealth = 100;
    // Set at death until revive(): the player is out of play.
    bool restarting = false;

    // One hit taken: when, and the world point it came from (where the shot left or the blast went
    // off; the attacker's place when only the attacker is known; none when neither is).
    struct Hit {
        double time;
        std::optional<Vec3> from;
    };
    static constexpr size_t kRecentHits = 6;  // the HUD shows the directions of the last few

    // `attacker` may be null (a bullet with no shooter); `melee` marks a blow rather than a projectile;
    // `from` is where the hit came from, when the caller knows. Amounts of 0 or less change nothing.
    void applyDamage(float amount, GameObject* attacker = nullptr, bool melee = false,
                     std::optional<Vec3> from = std::nullopt);
    bool dead() const { return dead_; }
    // Out of play: dead or restarting.
    bool down() const { return dead_ || restarting; }
    void revive();

    // The last hit, for the HUD's damage flash and direction.
    double lastDamageTime() const { return lastDamageTime_; }
    GameObject* lastAttacker() const { return lastAttacker_.get(); }
    bool lastHitWasMelee() const { return lastHitMelee_; }
    // The latest hits, oldest first (at most kRecentHits).
    const std::vector<Hit>& recentHits() const { return recentHits_; }

    void Awake() override;

private:
    bool dead_ = false;
    double lastDamageTime_ = -std::numeric_limits<double>::infinity();
    Ref<GameObject> lastAttacker_;
    bool lastHitMelee_ = false;
    std::vector<Hit> recentHits_;
};

}  // namespace eng::fps

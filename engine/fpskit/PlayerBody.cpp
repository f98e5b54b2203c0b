/*
 * Applies damage, records each hit and moves the body into and out of death. The death flags are
 * set before the hook is called, so the hook sees a dead body and can call revive() itself.
 */
#include "engine/fpskit/PlayerBody.hpp"

#include "engine/core/Application.hpp"
#include "engine/fpskit/KitHooks.hpp"

namespace eng::fps {

void PlayerBody::Awake() { gameObject().tag = kTag; }

void PlayerBody::applyDamage(float amount, GameObject* attacker, bool melee, std::optional<Vec3> from) {
    // Written as !(amount > 0) so that NaN is refused too.
    if (dead_ || !(amount > 0)) return;
    health -= amount;
    lastDamageTime_ = time().time;
    lastAttacker_ = attacker;
    lastHitMelee_ = melee;
    if (!from && attacker) from = attacker->transform().position();
    if (recentHits_.size() == kRecentHits) recentHits_.erase(recentHits_.begin());
    recentHits_.push_back({lastDamageTime_, from});
    if (health > 0) return;
    health = 0;
    dead_ = true;
    restarting = true;
    if (auto& hook = KitHooks::of(app()).playerDead) hook(*this);
}

void PlayerBody::revive() {
    dead_ = false;
    restarting = false;
    health = maxHealth;
}

}  // namespace eng::fps

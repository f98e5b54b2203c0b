#include "game/mission/PlayerDamage.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace game {

void PlayerDamage::Start() {
    if (!GC) GC = app().findObjectOfType<GamePlayController>();
    if (eng::fps::PlayerBody* kit = kitBody())
        followBody(*kit);
    else
        setFill(PlayerHealth / 100);
}

// The body on the object named "Player", else on the one tagged "Player". Searched once: a scene
// without a kit body keeps the bar's own health.
eng::fps::PlayerBody* PlayerDamage::kitBody() {
    if (!body && !searched_) {
        searched_ = true;
        eng::GameObject* player = app().find(eng::fps::PlayerBody::kTag);
        if (!player || !player->getComponentInChildren<eng::fps::PlayerBody>()) player = app().findWithTag("Player");
        if (player) body = player->getComponentInChildren<eng::fps::PlayerBody>();
        if (body)
            lastHealth_ = body->health;
        else
            eng::logMessage("PlayerDamage on \"{}\": no player body, the bar keeps its own health", gameObject().name);
    }
    return body.get();
}

void PlayerDamage::Update() {
    if (eng::fps::PlayerBody* kit = kitBody()) followBody(*kit);
    flash();
}

void PlayerDamage::followBody(eng::fps::PlayerBody& kit) {
    if (kit.health < lastHealth_ && !getAttack) {
        getAttack = true;
        startRoutine(clearAttack(), "getAttack");
    }
    lastHealth_ = kit.health;
    PlayerHealth = kit.health;
    setFill(kit.maxHealth > 0 ? kit.health / kit.maxHealth : 0);
}

// With a kit body the kit owns the death: it calls the player-dead hook once. Without one the bar's own
// health ends the mission, once.
void PlayerDamage::Damage(float dmg) {
    if (eng::fps::PlayerBody* kit = kitBody()) {
        kit->applyDamage(dmg);
        followBody(*kit);
        return;
    }
    PlayerHealth -= dmg;
    if (!getAttack) {
        getAttack = true;
        startRoutine(clearAttack(), "getAttack");
    }
    setFill(PlayerHealth / 100);
    if (PlayerHealth < 1) {
        setFill(0);
        if (deadReported_) return;
        deadReported_ = true;
        if (GC)
            GC->PlayerDead();
        else
            eng::logWarning("PlayerDamage on \"{}\": GC is not set and the scene has no GamePlayController",
                            gameObject().name);
    }
}

eng::Routine PlayerDamage::clearAttack() {
    co_await eng::wait(kFlashSeconds);
    getAttack = false;
}

// The red flash follows getAttack, in real time so it also fades while the game is paused.
void PlayerDamage::flash() {
    if (!bloodEffect) {
        if (!bloodReported_) eng::logWarning("PlayerDamage on \"{}\": bloodEffect is not set", gameObject().name);
        bloodReported_ = true;
        return;
    }
    const float target = getAttack ? 1.f : 0.f;
    const float step = time().unscaledDeltaTime / kFadeSeconds;
    float& alpha = bloodEffect->color.a;
    alpha = alpha < target ? std::min(alpha + step, target) : std::max(alpha - step, target);
}

void PlayerDamage::setFill(float fill) {
    if (HealthBar) {
        HealthBar->setFillAmount(fill);
    } else if (!barReported_) {
        barReported_ = true;
        eng::logWarning("PlayerDamage on \"{}\": HealthBar is not set", gameObject().name);
    }
}

}  // namespace game

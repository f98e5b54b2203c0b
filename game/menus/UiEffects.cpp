/*
 * Plays the menus' reward effects and ends the timed ones. Show starts an effect and raises its
 * flag; Update then adds up frame time for each raised flag until the second is over. The energy
 * effect has no flag, so Update never stops it.
 */
#include "game/menus/UiEffects.hpp"

namespace game {

namespace {
constexpr float kEffectSeconds = 1.0f;
}

void UIEffects::Show(const std::string& typeOfEffect) {
    if (typeOfEffect == "gold") {
        GoldEffect->play(false);
        isGoldEffect = true;
    } else if (typeOfEffect == "cash") {
        CashEffect->play(false);
        isCashEffect = true;
    } else if (typeOfEffect == "energy") {
        EnergyEffect->play(true);
    }
}

// Switched on: nothing shows until asked. Timers and flags stay as they were.
void UIEffects::OnEnable() {
    if (CashEffect) CashEffect->stop(false);
    if (GoldEffect) GoldEffect->stop(false);
    if (EnergyEffect) EnergyEffect->stop(true);
}

void UIEffects::Update() {
    runTimer(isGoldEffect, timerGold, GoldEffect);
    runTimer(isCashEffect, timerCash, CashEffect);
}

void UIEffects::runTimer(bool& running, float& timer, eng::Ref<eng::ParticleEffect>& effect) {
    if (!running) return;
    timer += time().deltaTime;
    if (timer < kEffectSeconds) return;
    // Reset here so that the next showing gets its full second. The stop falls on the first frame
    // at or past the limit: with frames of 0.4 s that is the third, at 1.2 s.
    timer = 0;
    running = false;
    if (effect) effect->stop(false);
}

}  // namespace game

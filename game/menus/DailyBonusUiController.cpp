/*
 * Draws the gift cycle from the index CheckDailyBonuns keeps and turns one button press into one
 * payment. Awake looks up that component, disables the buttons, fills in the amounts and marks the
 * past days; ActiveRewardImage then enables the current day. A press is checked against both the
 * button's state and the stored index before RewardCollected pays and moves the index on.
 */
#include "game/menus/DailyBonusUiController.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "game/menus/CheckDailyBonuns.hpp"
#include "game/services/IntegrationManager.hpp"

namespace game {

namespace {

// Children are found by position, so reordering them in the scene changes what is written; a
// missing child gives null and is skipped.
eng::GameObject* childOf(const eng::ui::Button& button, size_t index) {
    const auto& children = button.gameObject().children();
    return index < children.size() ? children[index] : nullptr;
}

}  // namespace

void DailyBonusUiController::Awake() {
    refCheckDailyBonus = app().findObjectOfType<CheckDailyBonuns>();
    if (!refCheckDailyBonus) return;
    const int current = refCheckDailyBonus->CurrentGiftStatus();
    for (size_t i = 0; i < RewardImages.size(); ++i) {
        if (!RewardImages[i]) continue;
        RewardImages[i]->interactable = false;
        if (eng::GameObject* amount = childOf(*RewardImages[i], 1)) {
            if (auto* text = amount->getComponent<eng::ui::Text>())
                text->text = "X" + std::to_string(i < RewardAmount.size() ? RewardAmount[i] : 0);
            eng::logMessage("name is :{}", amount->name);
        }
        // With index 3 the marks of buttons 0, 1 and 2 show; at index 0 none do, so a new cycle
        // starts unmarked.
        if (eng::GameObject* mark = childOf(*RewardImages[i], 0)) mark->setActive(int(i) < current);
    }
}

void DailyBonusUiController::ActiveRewardImage() {
    if (!refCheckDailyBonus) return;
    const size_t current = size_t(refCheckDailyBonus->CurrentGiftStatus());
    if (current < RewardImages.size() && RewardImages[current]) RewardImages[current]->interactable = true;
}

bool DailyBonusUiController::pressable(int index) const {
    return index >= 0 && size_t(index) < RewardImages.size() && RewardImages[size_t(index)] &&
           RewardImages[size_t(index)]->interactable;
}

// Only the next day's button is pressable, and only until it has been pressed: one gift a collection.
void DailyBonusUiController::collect(int index) {
    if (!refCheckDailyBonus || !pressable(index) || index != refCheckDailyBonus->CurrentGiftStatus()) return;
    eng::ui::Button& button = *RewardImages[size_t(index)];
    // Disabled before the payment, so a second press is turned away by pressable.
    button.interactable = false;
    // A day without an amount in the list pays 0, as its label shows.
    refCheckDailyBonus->RewardCollected(size_t(index) < RewardAmount.size() ? RewardAmount[size_t(index)] : 0);
    if (eng::GameObject* mark = childOf(button, 0)) mark->setActive(true);
    ShowCoins_Effect_And_Sound(index);
    if (index >= 1) {
        if (auto* facade = IntegrationManager::Instance(app())) facade->ShowVanta_SkipableVideo();
    }
}

void DailyBonusUiController::ShowCoins_Effect_And_Sound(int id) {
    if (id < 0 || size_t(id) >= RewardImages.size() || !RewardImages[size_t(id)]) return;
    if (CoinsEffect) {
        eng::GameObject& burst = app().instantiate(*CoinsEffect, &RewardImages[size_t(id)]->gameObject());
        if (auto* effect = burst.getComponent<eng::ParticleEffect>()) effect->play();
        // Removes the burst after a delay, so bursts do not pile up under the button.
        app().destroy(burst, 3);
    }
    // The setting is stored as text; a value other than exactly "True" is silent.
    if (CoinSound && prefs().getString("Sounds") == "True") eng::Audio::of(app()).playClipAtPoint(CoinSound, {0, 0, 0});
    eng::logMessage("particle has been shown");
}

void DailyBonusUiController::ClosePress() { gameObject().setActive(false); }

}  // namespace game
